/*
 * Runs the batch calculation on request files in a temporary folder and checks the answers, the
 * settings files and the messages that remain. A test first writes ~RekIn and, where needed,
 * RekIn.cfg with the method line or Herlei.CFG, then queues the expected messages and only then
 * calls Draai. Afterwards it reads ~RekUit and the batch's state. Tests that go through a table
 * build a folder, a message recorder and a batch for each case instead of using those of the
 * fixture. The last tests skip the run: they fill the state by hand and call BouwAntwoord alone.
 */
#include "calculator/herleibatch.h"

#include "herleitest.h"
#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Only the first line of the prompt; the text shown goes on with a list of distances, so an
// expected text need not be complete.
const QString kPrompt = "VUL HIER DE KORSTE AFSTAND IN VOOR DEZE ZLU VLUCHT IN KM.";
const QString kKlaar = "Klaar met rekenen!!";

struct BatchTest : ::testing::Test
{
    // Declared first and so destroyed last: the folder outlives the messages and the batch.
    TempProgramFolder folder;
    TestMeldingen messages;
    // Kept in the fixture because draai returns a reference to the batch's state, which has to
    // stay valid while the test reads it.
    std::unique_ptr<HerleiBatch> batch;

    const HerleiState &draai()
    {
        batch = std::make_unique<HerleiBatch>(messages);
        batch->Draai();
        EXPECT_TRUE(batch->isBeeindigd());
        return batch->state();
    }
};

// A request of kind "2" asks for the distance only; its answer has zero speeds and blank times.
Verzoek afstandVerzoek(const QString &lidnummer = "12340001")
{
    Verzoek v;
    v.soort = "2";
    v.lidnummer = lidnummer;
    return v;
}

// The run needs at least 114 bytes to accept the file, but answers a record only when its line end
// is complete too. So 114 to 116 bytes give an empty answer file without a message, and a part of
// 60 bytes after two whole records is passed over.
TEST_F(BatchTest, RequestFileSizes)
{
    const QByteArray record = afstandVerzoek().regel();
    const struct
    {
        const char *naam;
        QByteArray inhoud;
        bool melding;
        // The -1 belongs to the case with a message, where the answers are not counted.
        int antwoorden;
    } gevallen[] = {
        {"113 bytes", record.left(113), true, -1},
        {"114 bytes", record.left(114), false, 0},
        {"one record without its line end", record.left(115), false, 0},
        {"116 bytes", record.left(116), false, 0},
        {"one whole record", record, false, 1},
        {"two records and a part", record + record + record.left(60), false, 2},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // A folder for each case keeps the files of one case from being read in the next.
        TempProgramFolder map;
        schrijfBestand("~RekIn", g.inhoud);
        schrijfBestand("~RekUit", "oude antwoorden");
        TestMeldingen m;
        if (g.melding)
            m.expect("Invoerbestand is onvolledig of niet gevonden.");
        HerleiBatch b(m);
        b.Draai();
        if (g.melding) {
            EXPECT_EQ(m.shown()[0].title, "Fout met laden bestand.");
            EXPECT_EQ(m.shown()[0].kind, MessageService::Kind::Error);
            // A refused request file must leave the answers of an earlier run as they were.
            EXPECT_EQ(leesBestand("~RekUit"), QByteArray("oude antwoorden"));
        } else {
            EXPECT_EQ(leesAntwoorden().size(), g.antwoorden);
        }
    }
}

TEST_F(BatchTest, MissingRequestFile)
{
    messages.expect("Invoerbestand is onvolledig of niet gevonden.");
    draai();
    // The test writes none of these files itself; they must be there after the run, with nothing
    // in the answer and settings files.
    EXPECT_TRUE(QFileInfo::exists("~RekIn"));
    EXPECT_TRUE(QFileInfo::exists("~RekUit"));
    EXPECT_EQ(QFileInfo("~RekUit").size(), 0);
    EXPECT_TRUE(QFileInfo::exists("Herlei.CFG"));
    EXPECT_EQ(QFileInfo("Herlei.CFG").size(), 0);
}

TEST_F(BatchTest, WorkedCaseFile)
{
    schrijfBestand("~RekIn", leesBestand(QStringLiteral(KORVEL_TESTDATA "/calculator/werkvoorbeeld.rekin")));
    schrijfMethode("OL");
    const HerleiState &s = draai();
    // Compared byte for byte, so a change in field widths, rounding or line ends shows up here.
    EXPECT_EQ(leesBestand("~RekUit"), leesBestand(QStringLiteral(KORVEL_TESTDATA "/calculator/werkvoorbeeld.rekuit")));
    // "OL" carries no shortest distance; the file then holds the largest value that fits the text.
    EXPECT_EQ(leesBestand("KortsteAfst.txt"), QByteArray("9999,999999\r\n"));
    EXPECT_EQ(leesBestand("RekIn.cfg"), QByteArray("OL\r\n"));

    // The windows of the release day at 52°N 5°E.
    EXPECT_EQ(s.TxtDatumNeut[0], "05-08-2017");
    EXPECT_EQ(s.TxtZonOp[0], "06:07:00");
    EXPECT_EQ(s.TxtZonOnder[0], "21:24:00");
    // The window is wider than daylight by 30 minutes on both sides: 06:07 - 0:30 = 05:37 and
    // 21:24 + 0:30 = 21:54.
    EXPECT_EQ(s.TxtEindeNeut[0], "05:37:00");
    EXPECT_EQ(s.TxtStartNeut[0], "21:54:00");
}

// The start of the line picks the rule set, in capitals or small letters, and an empty or unknown
// line gives the same as "OL". After "INT" or "ZLU" the first four digits are whole kilometres and
// the following three are dropped: "ZLU1234567" becomes 1234,000000.
TEST_F(BatchTest, MethodLine)
{
    const struct
    {
        const char *regel;
        int methode;
        bool middag;
        bool zlu;
        // Minutes added after sunset and before sunrise, as the texts of the input fields.
        const char *avond, *ochtend;
        const char *kortste;
    } gevallen[] = {
        {"OL", Methode::ImssNf14, false, false, "30", "30", "9999,999999"},
        {"ML", Methode::ImssNf14, true, false, "30", "30", "9999,999999"},
        {"nat", Methode::ImssNf14, true, false, "30", "30", "9999,999999"},
        {"NVT", Methode::NvtTm2017, false, false, "30", "30", "9999,999999"},
        {"NFO18", Methode::Nfo18, false, false, "30", "30", "9999,999999"},
        {"INT0910000", Methode::IntZlu2017, false, false, "00", "00", "0910,000000"},
        {"zlu0795000 rest of the line", Methode::Zlu, false, true, "60", "30", "0795,000000"},
        {"ZLU1234567", Methode::Zlu, false, true, "60", "30", "1234,000000"},
        {"", Methode::ImssNf14, false, false, "30", "30", "9999,999999"},
        {"iets anders", Methode::ImssNf14, false, false, "30", "30", "9999,999999"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.regel);
        TempProgramFolder map;
        schrijfVerzoeken({afstandVerzoek()});
        schrijfMethode(g.regel);
        TestMeldingen m;
        HerleiBatch b(m);
        b.Draai();
        const HerleiState &s = b.state();
        EXPECT_EQ(s.OptMethode, g.methode);
        EXPECT_EQ(s.ChkMiddagLossing, g.middag);
        EXPECT_EQ(s.ChkZLUvlucht, g.zlu);
        EXPECT_EQ(s.TxtEin[Ein::MinutenNaZonOnder], g.avond);
        EXPECT_EQ(s.TxtEin[Ein::MinutenVoorZonOp], g.ochtend);
        EXPECT_EQ(s.TxtKorsteAfstand, g.kortste);
        EXPECT_EQ(leesBestand("KortsteAfst.txt"), QByteArray(g.kortste) + "\r\n");
        EXPECT_EQ(leesAntwoorden().size(), 1);
    }
}

// "zlu" without digits has no distance, so the run has to ask. The answers fail in turn: nothing
// entered twice, "79" too short, "12345" too long, and "900" of a good length but not one of the
// valid distances. "0795" is accepted: the leading zero counts as a position and stays in the
// text.
TEST_F(BatchTest, ShortestDistancePromptRepeatsUntilAccepted)
{
    schrijfVerzoeken({afstandVerzoek()});
    schrijfMethode("zlu");
    messages.expectInput(kPrompt, QString())
        .expect("FOUTIEVE INVOER OF GEEN INVOER (MAX 4 POS. EN MIN 3 POS!!) . PROBEER OPNIEUW")
        .expectInput(kPrompt, QString(), true)
        .expect("FOUTIEVE INVOER OF GEEN INVOER")
        .expectInput(kPrompt, "79")
        .expect("FOUTIEVE INVOER (MAX 4 POS. EN MIN 3 POS!!) . PROBEER OPNIEUW")
        .expectInput(kPrompt, "12345")
        .expect("FOUTIEVE INVOER (MAX 4 POS.")
        .expectInput(kPrompt, "900")
        .expect("ONGELDIGE AFSTAND VOOR ZLU (910, 795, 1065, 905, 860, EN 920 ZIJN GELDIG). PROBEER OPNIEUW")
        .expectInput(kPrompt, "0795");
    const HerleiState &s = draai();
    EXPECT_EQ(s.TxtKorsteAfstand, "0795,000000");
    EXPECT_EQ(leesBestand("KortsteAfst.txt"), QByteArray("0795,000000\r\n"));

    const auto &shown = messages.shown();
    // Six prompts and the five errors between them.
    ASSERT_EQ(shown.size(), 11);
    EXPECT_EQ(shown[0].title, "Kortste Afstand ZLU invoeren!");
    EXPECT_EQ(shown[0].text,
              kPrompt + QStringLiteral("\n\nPAU         910  KM\nBARCELONA   1065 KM\nST. VINCENT 905  KM\n"
                                       "MARSEILLE   860  KM\nNARBONNE    860  KM\nPERPIGNAN   920  KM"));
    EXPECT_EQ(shown[1].title, "FOUTE INVOER");
    EXPECT_EQ(shown[1].kind, MessageService::Kind::Error);
    // The ninth index is the error on "900": a wrong distance has another title than a wrong
    // length.
    EXPECT_EQ(shown[9].title, "FOUTE AFSTAND.");
}

// Only the four kilometre digits decide whether a distance was given: "ZLU0000950" has 0000 there,
// so it is asked for just as with a bare "ZLU". The reply "910" becomes 910,000000, without a
// leading zero.
TEST_F(BatchTest, ShortestDistanceOfZeroIsAskedFor)
{
    for (const char *regel : {"ZLU", "ZLU0000000", "ZLU0000950", "INT", "INT0000000"}) {
        SCOPED_TRACE(regel);
        TempProgramFolder map;
        schrijfVerzoeken({afstandVerzoek()});
        schrijfMethode(regel);
        TestMeldingen m;
        m.expectInput(kPrompt, "910");
        HerleiBatch b(m);
        b.Draai();
        EXPECT_EQ(b.state().TxtKorsteAfstand, "910,000000");
    }
}

// The first line has to match to the letter; case and a trailing blank matter, while further lines
// do not.
TEST_F(BatchTest, CompletionMessageOnlyForTheExactLine)
{
    const struct
    {
        const char *naam;
        const char *inhoud;
        bool melding;
    } gevallen[] = {
        {"exact line", "ORGANISATIE=REKENAFDELING\r\nrest\r\n", true},
        {"lower case", "organisatie=rekenafdeling\r\n", false},
        {"trailing blank", "ORGANISATIE=REKENAFDELING \r\n", false},
        {"empty", "", false},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        TempProgramFolder map;
        schrijfVerzoeken({afstandVerzoek()});
        schrijfBestand("Herlei.CFG", g.inhoud);
        TestMeldingen m;
        if (g.melding)
            m.expect(kKlaar);
        HerleiBatch b(m);
        b.Draai();
        if (g.melding) {
            EXPECT_EQ(m.shown()[0].title, "Klaar");
            EXPECT_EQ(m.shown()[0].kind, MessageService::Kind::Information);
        }
        // The run only reads this file when it exists; its contents stay the same.
        EXPECT_EQ(leesBestand("Herlei.CFG"), QByteArray(g.inhoud));
    }
}

// Successive requests of one member share the distance worked out for the first. The bad site
// latitude of the second and the loft longitude of 99 degrees in the third therefore raise no
// code, and all three answers hold 140,960688 km. A change that checks every request would break
// this.
TEST_F(BatchTest, OneMemberIsCheckedOnceAndKeepsItsDistance)
{
    Verzoek eerste;
    Verzoek tweede = eerste;
    tweede.aankomst = "0508103000";
    tweede.latLosplaats = "+52A512,3"; // not checked again
    Verzoek derde = eerste;
    derde.lonLiefhebber = "+990000,0";
    schrijfVerzoeken({eerste, tweede, derde});
    draai();
    const auto antwoorden = leesAntwoorden();
    ASSERT_EQ(antwoorden.size(), 3);
    for (const RekUitRecord &a : antwoorden) {
        EXPECT_EQ(a.veld(RekUit::Afstand), "0140,960688");
        EXPECT_EQ(a.veld(RekUit::Foutcode), "000");
    }
}

// The member counts as checked even when the check failed. Its next request is not checked again
// and finds no distance, which gives code 33 instead of a repeated 29. A new member number starts
// afresh.
TEST_F(BatchTest, AFailedCheckLeavesTheNextRequestOfTheMemberWithoutDistance)
{
    Verzoek fout;
    fout.latLiefhebber = "+520000,x";
    Verzoek volgende;
    Verzoek ander;
    ander.lidnummer = "12340002";
    schrijfVerzoeken({fout, volgende, ander});
    draai();
    const auto a = leesAntwoorden();
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].veld(RekUit::Foutcode), "029");
    EXPECT_EQ(a[0].veld(RekUit::Afstand), "0000,000000");
    EXPECT_EQ(a[0].veld(RekUit::Snelheid1), "0000,000000");
    EXPECT_TRUE(isLeegNaBijsnijden(a[0].veld(RekUit::ZuivereTijd1)));
    EXPECT_EQ(a[1].veld(RekUit::Foutcode), "033");
    EXPECT_EQ(a[2].veld(RekUit::Foutcode), "000");
}

// Unlike the other kind of request, these are worked out one by one though the member number is
// the same: the second gets its own distance and the third its own fault code.
TEST_F(BatchTest, DistanceRequestsAreAlwaysChecked)
{
    Verzoek a = afstandVerzoek();
    Verzoek b = a;
    // The same longitude west of Greenwich instead of east, so a valid site with another distance.
    b.lonLosplaats = "-042100,0";
    Verzoek c = a;
    c.latLosplaats = "+52A512,3";
    schrijfVerzoeken({a, b, c});
    draai();
    const auto antwoorden = leesAntwoorden();
    ASSERT_EQ(antwoorden.size(), 3);
    EXPECT_EQ(antwoorden[0].veld(RekUit::Afstand), "0140,960688");
    EXPECT_NE(antwoorden[1].veld(RekUit::Afstand), antwoorden[0].veld(RekUit::Afstand));
    EXPECT_EQ(antwoorden[1].veld(RekUit::Foutcode), "000");
    EXPECT_EQ(antwoorden[2].veld(RekUit::Foutcode), "024");
    for (const RekUitRecord &r : antwoorden) {
        EXPECT_EQ(r.veld(RekUit::Snelheid1), "0000,000000");
        EXPECT_TRUE(isLeegNaBijsnijden(r.veld(RekUit::ZuivereTijd1)));
        EXPECT_TRUE(isLeegNaBijsnijden(r.veld(RekUit::ZuivereTijd2)));
    }
}

// Moments are written as day, month, hour, minute and second, two digits each. The cases break one
// part at a time: hour 25, 31 February, letters for the seconds, minute 60, second 60. The year
// stands in a field of its own, and leaving it blank gives the same code as a blank release.
TEST_F(BatchTest, InvalidMomentsStopTheRequestOnly)
{
    const struct
    {
        const char *naam;
        // Points to the field to spoil, so that one loop can put the bad value into any of them.
        QString Verzoek::*veld;
        const char *waarde;
        const char *code;
    } gevallen[] = {
        {"blank release", &Verzoek::lossing, "          ", "019"},
        {"release time invalid", &Verzoek::lossing, "0508250000", "020"},
        {"master set invalid", &Verzoek::mkAanslag, "3102200000", "006"},
        {"master unset invalid", &Verzoek::mkAfslag, "05082000xx", "007"},
        {"clock's own unset invalid", &Verzoek::lkAfslag, "0508206000", "021"},
        {"arrival invalid", &Verzoek::aankomst, "0508100060", "005"},
        {"year blank", &Verzoek::jaar, "    ", "019"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        TempProgramFolder map;
        Verzoek fout;
        fout.*(g.veld) = g.waarde;
        Verzoek goed;
        // Another member, so that the good request is checked and timed on its own.
        goed.lidnummer = "12340002";
        schrijfVerzoeken({fout, goed});
        TestMeldingen m;
        HerleiBatch b(m);
        b.Draai();
        const auto a = leesAntwoorden();
        ASSERT_EQ(a.size(), 2);
        EXPECT_EQ(a[0].veld(RekUit::Foutcode), g.code);
        EXPECT_EQ(a[0].veld(RekUit::Snelheid1), "0000,000000");
        EXPECT_EQ(a[1].veld(RekUit::Foutcode), "000");
    }
}

TEST_F(BatchTest, KindsShownInTheWindow)
{
    // Without a window a request of kind "1" or "3" goes on at once, as
    // after "Volgende record".
    Verzoek gaatDoor;
    gaatDoor.soort = "1";
    Verzoek stopt = gaatDoor;
    stopt.lidnummer = "12340002";
    stopt.lossing = "          ";
    Verzoek afstand = afstandVerzoek("12340003");
    afstand.soort = "3";
    Verzoek coordinaat = gaatDoor;
    coordinaat.lidnummer = "12340004";
    coordinaat.latLiefhebber = "+600000,0";
    schrijfVerzoeken({gaatDoor, stopt, afstand, coordinaat});
    messages.expect("Ongeldige losdatum");
    draai();
    ASSERT_EQ(messages.shown().size(), 1);
    // The text arrives padded with blanks to 46 positions, as HerleiFoutTekst makes it.
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Ongeldige losdatum").leftJustified(46));
    EXPECT_EQ(messages.shown()[0].what, RecordingMessages::Shown::What::Message);

    const auto a = leesAntwoorden();
    ASSERT_EQ(a.size(), 4);
    // A request that went on is answered under the kind without a window: "1" becomes "0" here and
    // "3" becomes "2" below.
    EXPECT_EQ(a[0].veld(RekUit::Verzoek).substr(0, 1), "0");
    EXPECT_EQ(a[0].veld(RekUit::Foutcode), "000");
    EXPECT_EQ(a[0].veld(RekUit::Snelheid1), "0783,326480");
    EXPECT_EQ(a[1].veld(RekUit::Verzoek).substr(0, 1), "1"); // stopped: keeps its kind
    EXPECT_EQ(a[1].veld(RekUit::Foutcode), "019");
    EXPECT_EQ(a[2].veld(RekUit::Verzoek).substr(0, 1), "2");
    EXPECT_EQ(a[2].veld(RekUit::Afstand), "0140,960688");
    EXPECT_EQ(a[3].veld(RekUit::Foutcode), "022"); // no message for a coordinate
}

// A window whose user looks once, then presses "Volgende record", and
// closes the window at the next request.
class Venster : public HerleiVenster
{
public:
    // Records the visibility it is called with, so the test can count how often the window was
    // shown.
    void toon(HerleiBatch &, bool zichtbaar) override { getoond << zichtbaar; }
    // The batch calls this again as long as the user has not decided anything. The first call does
    // nothing, the second moves on to the next request and the third closes the window.
    void wachtOpGebruiker(HerleiBatch &batch) override
    {
        ++keren;
        if (keren == 2)
            batch.VolgendVerzoek();
        else if (keren == 3)
            batch.VensterGesloten();
    }
    QList<bool> getoond;
    int keren = 0;
};

// Closing the window at the second request ends the whole run: that request gets no answer and the
// third is not reached. The answer of the first, already finished, is kept.
TEST_F(BatchTest, ClosingTheWindowEndsTheRun)
{
    Verzoek eerste;
    eerste.soort = "1";
    Verzoek tweede = eerste;
    tweede.lidnummer = "12340002";
    schrijfVerzoeken({eerste, tweede, Verzoek()});
    Venster venster;
    HerleiBatch b(messages, &venster);
    b.Draai();
    EXPECT_TRUE(b.isBeeindigd());
    EXPECT_EQ(venster.keren, 3);
    // Shown once for each of the two requests, not again for the second wait at the first one.
    EXPECT_EQ(venster.getoond, QList<bool>({true, true}));
    const auto a = leesAntwoorden();
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].veld(RekUit::Verzoek).substr(0, 1), "0");
    EXPECT_EQ(a[0].veld(RekUit::Foutcode), "000");
}

// The padding differs from text to text: code 5 fills up to 47 positions, 16 to 46 and 0 to 45,
// while 35 has none. Code 38 falls back to the text of 0, but 1 and 18 give an empty text.
TEST(HerleiFoutTekst, PaddedAsShown)
{
    EXPECT_EQ(HerleiFoutTekst(5), "Ongeldige kloktijd" + std::string(47 - 18, ' '));
    EXPECT_EQ(HerleiFoutTekst(16), "extreem verloop   > 3600 sec" + std::string(46 - 28, ' '));
    EXPECT_EQ(HerleiFoutTekst(17), "er zijn meer dan 7 dagen tussen lossingsdag en constateringsdag ");
    EXPECT_EQ(HerleiFoutTekst(35), "minuten of seconde groter dan 59 in veld LH Longitude");
    EXPECT_EQ(HerleiFoutTekst(0), "Onverwachte fout in rekenprocedure." + std::string(45 - 35, ' '));
    EXPECT_EQ(HerleiFoutTekst(38), HerleiFoutTekst(0));
    EXPECT_EQ(HerleiFoutTekst(18), "");
    EXPECT_EQ(HerleiFoutTekst(1), "");
}

// One bird arriving at 23:10 in the first night under "OL": nobody arrived
// before the night, so the batch runs again under "NFO18".
Verzoek nachtVogel(const QString &lidnummer, const QString &aankomst)
{
    Verzoek v;
    v.lidnummer = lidnummer;
    // Both clocks are unset on the next evening, after the arrival in the night.
    v.lkAfslag = v.mkAfslag = "0608200000";
    v.aankomst = aankomst;
    return v;
}

// The second run replaces the results of the first: one answer remains, not two, and the
// completion message comes once, after both.
TEST_F(BatchTest, SecondPassUnderNfo18)
{
    schrijfVerzoeken({nachtVogel("12340001", "0508231000")});
    schrijfMethode("OL");
    schrijfBestand("Herlei.CFG", "ORGANISATIE=REKENAFDELING\r\n");
    messages.expect(kKlaar);
    const HerleiState &s = draai();
    EXPECT_EQ(messages.shown().size(), 1);
    // The method file is rewritten as well, so it names the rule set that the answers were made
    // with.
    EXPECT_EQ(leesBestand("RekIn.cfg"), QByteArray("NFO18\r\n"));
    EXPECT_EQ(s.OptMethode, Methode::Nfo18);
    EXPECT_EQ(s.SnelhInNeut, 0);

    // The night of arrival weighted: 1 h 16 min (4560 s) after the start of
    // the night at 21:54, 14 h 54 min (53640 s) after the release, counts for
    // 20 % + 80 % * e^(-0.75 * 76 / 60) = 20 % + 80 % * 0.3867410 of itself:
    // 53640 + 4560 * 0.5093928 = 55962.8313 s. 140960.688 m in 932.713854
    // minutes is 151.1296175 m/min as the field text of seven decimals, which
    // the answer takes to six.
    const auto a = leesAntwoorden();
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].veld(RekUit::Snelheid1), "0151,129618");
    EXPECT_EQ(a[0].veld(RekUit::NFVlag), "N");
    // The weighting of the night changes the speed only; the time in the answer is still the
    // arrival at 23:10.
    EXPECT_EQ(a[0].veld(RekUit::ZuivereTijd1), "0508231000.000000");
}

// Cases in which one run is enough although a bird arrives in the night. The method file must then
// still hold the line the test wrote.
TEST_F(BatchTest, NoSecondPass)
{
    const struct
    {
        const char *naam;
        const char *methode;
        QList<Verzoek> verzoeken;
    } gevallen[] = {
        {"midday release", "ML", {nachtVogel("12340001", "0508231000")}},
        // A bird at the very start of the night window is timed as the night
        // bird is: equal highest speeds.
        {"equal highest speeds", "OL", {nachtVogel("12340001", "0508215400"), nachtVogel("12340002", "0508231000")}},
        {"rule set without highest speeds", "NVT", {nachtVogel("12340001", "0508231000")}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        TempProgramFolder map;
        schrijfVerzoeken(g.verzoeken);
        schrijfMethode(g.methode);
        TestMeldingen m;
        HerleiBatch b(m);
        b.Draai();
        EXPECT_EQ(leesBestand("RekIn.cfg"), QByteArray(g.methode) + "\r\n");
        EXPECT_EQ(leesAntwoorden().size(), g.verzoeken.size());
    }
}

// The distance request needs no table and is answered first. The speed request does need it, and
// its failure ends the run, so even the last request, which again asks only for a distance, gets
// no answer.
TEST_F(BatchTest, MissingYearlyTableEndsWithTheAnswersSoFar)
{
    Verzoek afstand = afstandVerzoek();
    Verzoek snelheid;
    snelheid.lidnummer = "12340002";
    schrijfVerzoeken({afstand, snelheid, afstand});
    schrijfMethode("INT0910000");
    messages.expect("geen geldige ZLU Neutralisatie tabel aanwezig");
    draai();
    EXPECT_EQ(leesAntwoorden().size(), 1);
}

TEST_F(BatchTest, AnswerThatCannotBeWrittenIsReported)
{
    schrijfVerzoeken({afstandVerzoek()});
    // A folder with the name of the answer file makes opening it for writing fail.
    QDir().mkdir("~RekUit");
    const QString melding = "Kan bestand \"~RekUit\" niet schrijven: op die plaats staat een map.";
    messages.expect(melding);
    draai();
    EXPECT_EQ(messages.shown()[0].text, melding);
    EXPECT_EQ(messages.shown()[0].kind, MessageService::Kind::Error);
}

// Fills the state by hand to see how its texts are fitted into the fixed fields of the answer.
TEST_F(BatchTest, AnswerFields)
{
    HerleiBatch b(messages);
    HerleiState &s = b.state();
    Verzoek v;
    s.Verzoek = v.record();
    s.TxtAfstand = "12345,600000";
    s.TxtSnelheid = "1234,5678901";
    s.TxtSnelheid2 = "-012,3456789";
    s.TxtZuivTijd = "04-08-2017 21:30:15";
    s.TxtZuivereTijd = "04082017213015.250000";
    s.Foutcode = 16;
    s.ChkNF = true;
    b.BouwAntwoord();
    const RekUitRecord &a = s.Antwoord;
    EXPECT_EQ(a.veld(RekUit::Verzoek), v.record().tekst());
    // A distance above 9999 is replaced by 9999 itself, because the field has four positions
    // before the comma.
    EXPECT_EQ(a.veld(RekUit::Afstand), "9999,000000");
    EXPECT_EQ(a.veld(RekUit::Snelheid1), "1234,567890");
    // The year is taken out of the time; the fraction can only come from TxtZuivereTijd, as
    // TxtZuivTijd stops at whole seconds.
    EXPECT_EQ(a.veld(RekUit::ZuivereTijd1), "0408213015.250000");
    EXPECT_EQ(a.veld(RekUit::Foutcode), "016");
    // With its sign the number is one position too long: -0012,345679 loses its last digit to fit
    // into 11.
    EXPECT_EQ(a.veld(RekUit::Snelheid2), "-0012,34567");
    EXPECT_EQ(a.veld(RekUit::ZuivereTijd2), "0408213015.250000");
    EXPECT_EQ(a.veld(RekUit::NFVlag), "N");
    EXPECT_EQ(a.regel().size(), RekUitRecord::kRecordBytes);

    s.TxtSnelheid = "-012,3456789";
    s.ChkNF = false;
    b.BouwAntwoord();
    // With a negative first speed the fraction is counted back from the end of the second:
    // 0.999999 - 0.250000 = 0.749999.
    EXPECT_EQ(s.Antwoord.veld(RekUit::ZuivereTijd1), "0408213015.749999");
    EXPECT_EQ(s.Antwoord.veld(RekUit::NFVlag), " ");

    // Empty texts must still fill their fields: zeros for the distance, 17 blanks for a time.
    s.TxtAfstand.leeg();
    s.TxtSnelheid.leeg();
    s.TxtZuivTijd.leeg();
    s.TxtZuivereTijd.leeg();
    b.BouwAntwoord();
    EXPECT_EQ(s.Antwoord.veld(RekUit::Afstand), "0000,000000");
    EXPECT_EQ(s.Antwoord.veld(RekUit::ZuivereTijd1), std::string(17, ' '));
    EXPECT_EQ(s.Antwoord.veld(RekUit::ZuivereTijd2), std::string(17, ' '));
}

// A computed speed goes into the answer as its text would: read as a
// number, capped at 9999, written with six decimals and cut to the field.
TEST_F(BatchTest, ComputedSpeedsAsTheirTexts)
{
    HerleiBatch b(messages);
    HerleiState &s = b.state();
    const struct
    {
        double snelheid;
        const char *tekst; // as the speed field shows it: seven decimals
        const char *veld;
    } gevallen[] = {
        {783.32647994, "783,3264799", "0783,326480"},
        {0.00000004, "000,0000000", "0000,000000"},
        {-0.00000004, "000,0000000", "0000,000000"},   // rounds to zero: no sign
        {-0.00000005, "-000,0000001", "0000,000000"},  // a half away from zero, then zero
        {-12.34567891, "-012,3456789", "-0012,34567"}, // cut to the field
        {9999.0000001, "9999,0000001", "9999,000000"},
        {9998.99999995, "9999,0000000", "9999,000000"},
        {12345.6, "12345,6000000", "9999,000000"},
        {-123456.7, "-123456,7000000", "-123456,700"},
        {1e12, "1000000000000,0000000", "9999,000000"},
        {-1e12, "-1000000000000,0000000", "-1000000000"},
        {0.0, "000,0000000", "0000,000000"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.tekst);
        // The first speed is set as a number and the second as the matching text, so both ways
        // into the answer have to give the same field. The cap works upwards only: 1e12 becomes
        // 9999, but -1e12 keeps its digits and is cut after 11 positions, before the comma.
        s.TxtSnelheid.zetGetal(g.snelheid, 3, 7);
        EXPECT_EQ(s.TxtSnelheid, g.tekst);
        s.TxtSnelheid2 = g.tekst;
        b.BouwAntwoord();
        EXPECT_EQ(s.Antwoord.veld(RekUit::Snelheid1), g.veld);
        EXPECT_EQ(s.Antwoord.veld(RekUit::Snelheid2), g.veld);
    }
}

} // namespace
