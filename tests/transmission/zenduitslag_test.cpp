// Sending a flight without its screen: the packages and their names, the
// checks before a package is made, the copy to a folder and the upload.
#include "transmission/controlegegevens.h"
#include "transmission/zenduitslag.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "results/uitslagberekening.h"

#include "zendfixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Inzending = ZendUitslag::Inzending;

// The package name is built from the kind letter, the flight code and a club number: D, A12 and
// 5123 give DA125123. In mode N the first digit of the club number goes up by five, so 0123
// becomes 5123, while the freight note keeps 0123 in its own name.
TEST_F(ZendTest, AParticipationPackageOfTheNationalCentreCarriesTheRaisedClubNumber)
{
    // Club 0123 runs the national basketing centre for club 1234.
    hoofd.SetVereniging("0123", "De Zwaluw", "Aalten");
    // The flight's participants have member numbers that begin with 1234. With 0123 as the club's
    // own number they all count as guests, and that is what lets the upload at the end of this
    // test go through in mode N.
    hoofd.SetInkorfVerenigingen({"1234"});
    hoofd.SetGroep("N");
    maakVlucht("Data/Inkorf");
    inst->chkVrachtbrieven = true;
    inst->edUplUdpReply1 = "secretaris@example.nl";
    // Takes the place of the freight note screen. It writes the file under the name the packing
    // step looks for, Vracht plus flight code plus club number, and returns true to let the send
    // go on.
    schermen.vrachtbrief = [](const QString &code) {
        writeLines("Data/Vracht" + code + "0123.CSV", {"A120123;1"});
        return true;
    };
    laad(Inzending::Deelname);
    server->antwoord(200, "OK", "Uploaden voltooid\r\n");
    // Both questions have to be answered with Yes before the package exists. The last text is the
    // server's reply, shown without its line end.
    msg.expect(kDeelnameVraag, MessageService::Yes).expect(kInvliegVraag, MessageService::Yes).expect("Uploaden voltooid.");
    Probeer(msg, [&] { zend->Uploaden(UploadAccount::Lees()); });
    EXPECT_EQ(schermen.vrachtbrieven, QStringList{"A12"});
    EXPECT_EQ(zend->GetBestandsVernr(), "5123");
    EXPECT_EQ(zend->Pakketpad(), "Tmp/DA125123.zip");
    EXPECT_EQ(zipMemberNames("Tmp/DA125123.zip"), QStringList({"DA125123.UDP", "VrachtA120123.CSV"}));
    // The first record of the UDP file holds the file's own name: twelve characters from index 93,
    // which is column 94 when counted from 1. It has to carry the raised number too, or the file
    // and its contents would disagree.
    EXPECT_EQ(readLines("Tmp/DA125123.UDP").value(0).mid(93, 12), "DA125123.UDP");
    // Both participants are guests of the centre's own club.
    EXPECT_EQ(zend->GetAantalGastleden(), 2);
    // Zero is expected after a send that succeeds, just as after the refused one in the writer
    // error test, so each way out has to bring the count back.
    EXPECT_EQ(schermen.zandloper, 0);
    EXPECT_EQ(msg.shown()[0].title, "Waarschuwing!");
    EXPECT_EQ(msg.shown()[1].title, "Controle invliegduiven");
    // The club is named by its own number, the package by the raised one.
    ASSERT_EQ(server->verzoeken().size(), 1);
    const QByteArray body = server->verzoeken()[0].body;
    // In a multipart form the value follows its header after one blank line, so the search text
    // includes the line ends. This pins the whole value and not just a part of it.
    EXPECT_TRUE(body.contains("name=\"Vereniging\"\r\n\r\n0123\r\n"));
    EXPECT_TRUE(body.contains("filename=\"DA125123.zip\""));
}

TEST_F(ZendTest, AnOldNoteOrArchiveNeverGoesAlong)
{
    // A note of last season under the same code, and an old archive.
    writeLines("Data/VrachtA121234.CSV", {"oud"});
    QDir().mkpath("Tmp");
    // This is plain text and no zip. Reading the member names afterwards therefore proves that the
    // old file was replaced rather than extended.
    writeLines("Tmp/DA121234.zip", {"oud archief"});
    laad(Inzending::Deelname);
    msg.expect(kDeelnameVraag, MessageService::Yes).expect(kInvliegVraag, MessageService::Yes);
    ASSERT_TRUE(maak());
    EXPECT_TRUE(schermen.vrachtbrieven.isEmpty());
    // The comparison is with the complete member list. The old note lies in Data under a fitting
    // name, but with chkVrachtbrieven not switched on it must stay out.
    EXPECT_EQ(zipMemberNames("Tmp/DA121234.zip"), QStringList{"DA121234.UDP"});

    // A question answered with No ends the send.
    msg.expect(kDeelnameVraag, MessageService::No);
    EXPECT_FALSE(maak());

    // A note asked for but not there: the archive cannot be made.
    inst->chkVrachtbrieven = true;
    // The note written at the start bears the name that would be packed now. Left in place, it
    // could stand in for the missing one and hide the failure.
    QFile::remove("Data/VrachtA121234.CSV");
    msg.expect("Bestanden konden niet worden ingepakt");
    EXPECT_FALSE(maak());
    // The successful send above had left an archive here. After a failed one it must be gone, so
    // that a package from an earlier attempt is not taken for the new one.
    EXPECT_FALSE(QFile::exists("Tmp/DA121234.zip"));
    // Switched off again so that the next failure can only come from the archive's path and not
    // from a missing note.
    inst->chkVrachtbrieven = false;

    // An archive that cannot be replaced is no package at all.
    QDir().mkpath("Tmp/DA121234.zip/vast");
    // The archive's name now belongs to a folder that has a subfolder in it, so it can be neither
    // overwritten nor deleted as a file. The user gets the same message as for a missing note.
    msg.expect("Bestanden konden niet worden ingepakt");
    EXPECT_FALSE(maak());
}

// The club number names every file of the package; it comes from
// Installatie.cfg, which a backup brings back as it was packed.
TEST_F(ZendTest, AClubNumberOfTheInstallationThatIsNotFourDigitsMakesNoPackage)
{
    laad(Inzending::Deelname);
    // Two values contain path parts, CON is a reserved device name on Windows, and the 300 sevens
    // show that digits alone are not enough: the length must be exactly four.
    for (const QString &club : {QString(".."), QString("CON"), QString(300, '7'), QString("12/../..")}) {
        SCOPED_TRACE(club.left(20).toStdString());
        writeLines("Data/Installatie.cfg", {"Verenigingsnummer=" + club});
        // Reading the installation succeeds even with a bad number. The refusal comes only when a
        // package is made, so the check may not be left to the reading step.
        ASSERT_TRUE(hoofd.LeesInstallatie());
        // A long number is compared by its first 40 characters only. The end of the message is
        // tested separately below, which leaves open where the text cuts the 300 digits.
        msg.expect("Het verenigingsnummer \"" + club.left(40));
        EXPECT_FALSE(maak());
        msg.verify();
        EXPECT_TRUE(msg.shown().last().text.endsWith(
            "\" in Installatie.cfg is ongeldig: een verenigingsnummer bestaat uit 4 cijfers."));
    }
    // Checked once after all four values: none of them may have left a file or folder. A Tmp
    // folder that does not exist gives an empty list as well.
    EXPECT_EQ(QDir("Tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(ZendTest, ARacePackageHoldsTheWFileAndTheCostsLine)
{
    laad(Inzending::Wedvlucht);
    ASSERT_TRUE(maak());
    // The check before the send receives the flight code and the release date as day, month and
    // two-digit year: 15 June 2024 becomes 150624.
    EXPECT_EQ(schermen.controles, QStringList{"A12 150624"});
    EXPECT_EQ(uitslagVoor, QStringList{"A12"});
    EXPECT_EQ(zipMemberNames("Tmp/WA121234.zip"), QStringList({"WA121234.UDP", "KS1234.A12"}));
    // Compared byte for byte: twelve digits closed by CR and LF, with nothing before or after
    // them.
    EXPECT_EQ(readBytes("Tmp/KS1234.A12"), QByteArray("002501000003\r\n"));

    // A cancelled pre-send check makes nothing.
    schermen.kosten.reset();
    // An empty kosten stands for the user cancelling the check. The count of result checks below
    // stays at 1, which fixes the order: the cancel takes effect before the result is computed
    // again.
    EXPECT_FALSE(maak());
    EXPECT_EQ(uitslagVoor.size(), 1);
}

TEST_F(ZendTest, ARaceFlightWhoseResultHasRemarksIsRefused)
{
    laad(Inzending::Wedvlucht);
    // The two counts lie on either side of the limit. With 20 remarks all are listed; with 21 the
    // list stops after number 20 and the line about the rest is added.
    for (int aantal : {20, 21}) {
        SCOPED_TRACE(aantal);
        // The report outlives one round of the loop. Without this the second round would hold 41
        // lines instead of 21.
        rapport.clear();
        for (int i = 1; i <= aantal; ++i)
            rapport << QString("fout %1").arg(i);
        msg.expect("Er zijn fouten geconstateerd in de uitslag van vlucht A12");
        EXPECT_FALSE(maak());
        msg.verify();
        const QString tekst = msg.shown().last().text;
        EXPECT_EQ(msg.shown().last().title, "Waarschuwing!");
        EXPECT_TRUE(tekst.contains("fout 20\n"));
        EXPECT_EQ(tekst.contains("Er zijn meer dan 20 foutmeldingen, rest wordt niet weergegeven"), aantal == 21);
        // The remark past the limit must not appear itself; only the closing line tells that there
        // was more.
        EXPECT_FALSE(tekst.contains("fout 21"));
        EXPECT_FALSE(QFile::exists("Tmp/WA121234.zip"));
    }
}

// The other race tests steer the result check through a prepared report. Here the real
// ControleerUitslag runs, to show that its own stop also reaches the user through the refusal and
// leaves no archive.
TEST_F(ZendTest, AComputationThatWasRefusedStopsTheRacePackage)
{
    // The real computation: the release lacks its time.
    zend->SetUitslagcontrole([this](const QString &code) { return ControleerUitslag(*ctx, code); });
    laad(Inzending::Wedvlucht);
    Table &l = dm->tbLossingen;
    // Asserted, because the edit below works on the current record; without a match it would
    // change the wrong release or none.
    ASSERT_TRUE(l.findKey({"A12"}));
    l.edit();
    // Only the hour is emptied and the date stays. One missing part is enough for the message,
    // which speaks of date or time.
    l.setValue("LosUur", "");
    l.post();
    // The stop is named once, in the report that refuses the package.
    msg.expect("Herstel eerst onderstaande fouten:\n\nEr is geen lossingsdatum of tijd ingegeven voor deze vlucht!");
    EXPECT_FALSE(maak());
    msg.verify();
    // Exactly one message: the computation may not show its stop itself as well, or the user would
    // read it twice.
    EXPECT_EQ(msg.shown().size(), 1);
    EXPECT_FALSE(QFile::exists("Tmp/WA121234.zip"));
}

TEST_F(ZendTest, WriterErrorsGoToTheViewerAndNothingIsPacked)
{
    laad(Inzending::Deelname);
    // Switched off while tbUDP4 is searched and changed directly, and on again before the package
    // is made. The helper deelnemer below keeps the same order.
    dm->dsUDP1.setEnabled(false);
    Table &duiven = dm->tbUDP4;
    // The pair of member number and Getekende points to one pigeon, here the second of member
    // 12340056.
    ASSERT_TRUE(duiven.locate({"Lidnummer", "Getekende"}, {"12340056", 2}));
    duiven.edit();
    duiven.setValue("RingJaar", "00");
    duiven.post();
    dm->dsUDP1.setEnabled(true);
    EXPECT_FALSE(maak());
    // The errors arrive as one list for the viewer, not as a message for each error.
    ASSERT_EQ(schermen.foutlijsten.size(), 1);
    EXPECT_TRUE(schermen.foutlijsten[0].join('\n').contains("ongeldig ringjaar"));
    // Not only the archive but also the UDP file itself must be absent, so a file with errors does
    // not remain in Tmp where a later step could pick it up.
    EXPECT_FALSE(QFile::exists("Tmp/DA121234.UDP"));
    EXPECT_FALSE(QFile::exists("Tmp/DA121234.zip"));
    EXPECT_EQ(schermen.zandloper, 0);
}

TEST_F(ZendTest, TheZluCentreSendsOnlyZluFlights)
{
    hoofd.SetGroep("Z");
    // The codes sit on the edges of two ranges, Z24 to Z31 and Z91 to Z98. Each edge is tested
    // from the inside and from just outside: 24 passes and 23 does not, 31 passes and 32 does not.
    // A code with another letter gets a different message.
    const struct
    {
        const char *code;
        const char *melding; // none: the code passes
    } gevallen[] = {
        {"Z91", nullptr},
        {"Z98", nullptr},
        {"Z24", nullptr},
        {"Z31", nullptr},
        {"Z90", "Z90 is geen geldige ZLU-vluchtcode!"},
        {"Z99", "Z99 is geen geldige ZLU-vluchtcode!"},
        {"Z23", "Z23 is geen geldige ZLU-vluchtcode!"},
        {"Z32", "Z32 is geen geldige ZLU-vluchtcode!"},
        {"A12", "De Z-module kan alleen voor ZLU-vluchten worden gebruikt!"},
    };
    // No kind chosen: a code that passes ends without a word.
    zend->SetInzending(Inzending::Geen);
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.code);
        zend->SetVluchtcode(g.code);
        if (g.melding)
            msg.expect(g.melding);
        // False for every code, because no kind was chosen. The return value therefore says
        // nothing about the code; the message, or its absence, does.
        EXPECT_FALSE(maak());
        msg.verify();
        if (g.melding) {
            EXPECT_EQ(msg.shown().last().title, "Geen geldige vluchtcode");
        }
    }
    // Nine codes, four of which pass in silence. A total of five rules out an extra message for
    // any of them.
    EXPECT_EQ(msg.shown().size(), 5);
}

TEST_F(ZendTest, AClubFlightThatTheCentreAlsoHoldsIsRefused)
{
    QDir().mkpath("Data/ZLU");
    // The copy is spelled in lower case on purpose. The centre's file has to be found whatever its
    // case, also on a file system that tells the two apart.
    QFile::copy("Data/QXDNA12", "Data/ZLU/qxdna12");
    zend->KiesVlucht("A12");
    msg.expect("U probeert een verenigingsbestand in te zenden \nterwijl er ook een NIC of ZLU-bestand");
    EXPECT_EQ(laadt(), "geweigerd");
    EXPECT_EQ(msg.shown().last().title, "Fout! Inzending vanuit V-module niet toegestaan voor deze vlucht!");
    // A refusal must leave no flight loaded, otherwise a package could still be made from it.
    EXPECT_FALSE(zend->IsVluchtGeladen());

    // From the centre's own mode it is its flight.
    hoofd.SetGroep("Z");
    // The same files are accepted in mode Z. A12 is no ZLU code, but that is not tested while
    // loading; it is refused when the package is made.
    EXPECT_EQ(laadt(), "geladen");

    // A flight that is no release; a code that cannot name a file.
    hoofd.SetGroep("V");
    zend->KiesVlucht("B07");
    // KiesVlucht takes only codes that have a release and otherwise leaves the code empty.
    // SetVluchtcode below does not filter, so loading has to test the form of the code itself.
    EXPECT_EQ(zend->GetVluchtcode(), "");
    zend->SetVluchtcode("../");
    msg.expect("Vluchtcode moet uit 1 letter + 2 cijfers bestaan!");
    EXPECT_EQ(laadt(), "fout");
}

// ----- the checks ----------------------------------------------------------------------------

struct ControleTest : ZendTest
{
    // Participants straight in the flight tables: member, pigeons basketed,
    // rings of the pigeons.
    void deelnemer(const QString &lidnummer, int mee, const QStringList &ringen)
    {
        Table &d = dm->tbUDP1;
        d.insert();
        d.setValue("Lidnummer", lidnummer);
        d.setValue("Mee", mee);
        d.post();
        // The pigeons are inserted with an explicit member number while dsUDP1 is off. It goes on
        // again at the end, so the checks that follow find it in its normal state.
        dm->dsUDP1.setEnabled(false);
        for (int i = 0; i < ringen.size(); ++i) {
            Table &p = dm->tbUDP4;
            p.insert();
            p.setValue("Lidnummer", lidnummer);
            // Getekende counts from 1, so the first ring in the list belongs to pigeon 1.
            p.setValue("Getekende", i + 1);
            p.setValue("RingNummer", ringen[i]);
            p.post();
        }
        dm->dsUDP1.setEnabled(true);
    }

    // Lines of a clock file with the fields the check reads at their
    // columns (1-based, as the record layouts give them).
    static QString regel(QChar soort, const QList<std::pair<int, QString>> &velden)
    {
        // A blank line of 163 characters: the record type, two digits and 160 spaces. Each field
        // used below falls within that length.
        QString r = QString(soort) + "07" + QString(160, ' ');
        // Columns count from 1 and string positions from 0, hence the minus one. A member number
        // at column 8 fills positions 7 to 14. As many characters are replaced as are written, so
        // later columns do not shift.
        for (const auto &[kolom, waarde] : velden)
            r.replace(kolom - 1, waarde.size(), waarde);
        return r;
    }
    static QString lid(const QString &lidnummer, const QString &mee, const QString &naam = "Naam",
                       const QString &invlieg = "0")
    {
        // The name is padded to 20 characters and fills columns 51 to 70. Padding does not
        // shorten, so a longer name would run on into the columns behind it.
        return regel('1', {{8, lidnummer}, {51, naam.leftJustified(20)}, {134, mee}, {137, invlieg}});
    }
    static QString niveau(const QString &lidnummer, const QString &niv, const QString &mee)
    {
        return regel('2', {{8, lidnummer}, {16, niv}, {20, mee}});
    }
    static QString duif(const QString &lidnummer, const QString &getekende)
    {
        return regel('4', {{8, lidnummer}, {33, getekende}});
    }
    bool controleer(const QStringList &regels)
    {
        writeLines("te_controleren.UDP", regels);
        // True means that the check ran through without a failure; the text of a failure ends up
        // in msg.
        return Probeer(msg, [&] { zend->ControleerUdpBestand("te_controleren.UDP"); });
    }
};

TEST_F(ControleTest, EveryBasketedPigeonNeedsARing)
{
    // Comes before the first deelnemer, which inserts straight into the flight tables. No flight
    // file is loaded in this test.
    TUdp(*ctx).InitLezen();
    // A ring of only zeros counts as missing, just like an empty one. Member 0045 therefore has
    // two good rings for three pigeons and 0046 one for two, while 0047 is complete and must not
    // be named.
    deelnemer("01230045", 3, {"1234567", "0000000", "1234568"});
    deelnemer("01230046", 2, {"2234567", ""});
    deelnemer("01230047", 1, {"3234567"});
    zend->SetVluchtcode("A05");
    // All members with a shortage come together in one message, a line for each, with the member
    // number split by a dot after the club.
    msg.expect("Er ontbreken 1 ringnummers bij lidnummer 0123.0045!\nEr ontbreken 1 ringnummers bij lidnummer "
               "0123.0046!");
    EXPECT_FALSE(Probeer(msg, [&] { zend->ControleerRingnummers(); }));
    EXPECT_EQ(msg.shown().size(), 1);
    EXPECT_EQ(msg.shown()[0].title, "Waarschuwing!");
    // A training flight is never refused.
    for (const char *code : {"T05", "t05"}) {
        // The tables still hold the two incomplete members, so it is the letter of the code that
        // lets the check pass, in either case.
        zend->SetVluchtcode(code);
        EXPECT_TRUE(Probeer(msg, [&] { zend->ControleerRingnummers(); })) << code;
    }
}

TEST_F(ControleTest, TheFileCheckStopsAtTheFirstLineThatFails)
{
    // Each failing file breaks one rule. In the rows with too many pigeon lines the third line
    // repeats number 002: a 003 would be above the two basketed pigeons and would set off the
    // other UDP4 message first. The surplus is counted per participant, so it can only show at the
    // next participant or at the end of the file, and both are covered.
    const struct
    {
        const char *naam;
        QStringList regels;
        const char *melding; // none: the file passes
    } gevallen[] = {
        {"counts that agree", {lid("12340001", "004"), niveau("12340001", "01", "004"), duif("12340001", "001")}, nullptr},
        {"a level above the pigeons basketed",
         {lid("12340001", "004"), niveau("12340001", "01", "005")},
         "UDP2-fout lidnummer 12340001\n\nAantal duiven op niveau 01 is groter dan het totaal aantal ingekorfde "
         "duiven!"},
        {"member 8888", {lid("12348888", "001")}, "UDP1-fout lidnummer 12348888\n\nDit lidnummer is niet toegestaan!"},
        {"member 0000", {lid("12340000", "001")}, "UDP1-fout lidnummer 12340000\n\nDit lidnummer is niet toegestaan!"},
        {"more pigeon lines than pigeons, seen at the next participant",
         {lid("12340001", "002"), duif("12340001", "001"), duif("12340001", "002"), duif("12340001", "002"),
          lid("12340002", "001")},
         "UDP4-fout lidnummer 12340001\n\nEr zijn meer ringnummers aanwezig dan totaal aantal ingekorfde duiven!"
         "\n\nIngekorfd: 2\n\nAantal duifregels: 3"},
        {"more pigeon lines than pigeons at the last participant",
         {lid("12340001", "002"), duif("12340001", "001"), duif("12340001", "002"), duif("12340001", "002")},
         "Ingekorfd: 2\n\nAantal duifregels: 3"},
        {"a pigeon numbered above the pigeons basketed",
         {lid("12340001", "002"), duif("12340001", "003")},
         "UDP4-fout lidnummer 12340001 getekende 003\n\nGetekende is groter dan aantal ingekorfde duiven!"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        if (g.melding)
            msg.expect(g.melding);
        EXPECT_EQ(controleer(g.regels), g.melding == nullptr);
        msg.verify();
    }
    // Only the first failing line is reported (the second participant's
    // level would fail as well).
    msg.expect("Dit lidnummer is niet toegestaan!");
    EXPECT_FALSE(controleer({lid("12348888", "001"), lid("12349999", "001"), niveau("12349999", "01", "009")}));
    // Each report opens with UDP and the record type, so finding UDP once means that one report
    // was given.
    EXPECT_EQ(msg.shown().last().text.count("UDP"), 1);
}

TEST_F(ControleTest, GuestsAndFlyInParticipantsAreCounted)
{
    // Lets every message through, so that the empty list at the end does the testing: the check
    // hands over the fly-in lines but does not show them.
    msg.allowAll();
    EXPECT_TRUE(controleer({lid("01230045", "003", "Jansen", "1"), lid("12340001", "001"), lid("56780001", "001")}));
    // The club's own number is 1234, so the members of 0123 and 5678 are the guests. The first has
    // only fly-in pigeons and is still counted.
    EXPECT_EQ(zend->GetAantalGastleden(), 2);
    // Three fixed lines come first, then one for each fly-in participant. The count 003 is printed
    // as 3, with blanks in place of the zeros.
    EXPECT_EQ(zend->GetInvliegregels(),
              QStringList({"Volgende liefhebbers nemen niet deel aan het concours want hebben uitsluitend "
                           "invliegduiven.\n",
                           "Eventuele constateringen van deze liefhebbers worden bij inzenden verwijderd.",
                           "Reclames op invliegerduiven zijn niet mogelijk.\n",
                           "0123.0045 " + QString("Jansen").leftJustified(20) + "   3 duiven"}));
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST(ControleGegevens, WeekdayAndFourDigits)
{
    // Dates are day, month and two-digit year. 29 February exists in 2024 but not in 2023. Wrong
    // length, a letter or day 32 gives an empty string instead of an error, and so does 010100,
    // although its day and month exist.
    const struct
    {
        const char *datum, *dag;
    } dagen[] = {{"120524", "Zondag"}, {"290223", ""}, {"290224", "Donderdag"}, {"010100", ""},
                 {"1505", ""},         {"1a0524", ""}, {"320124", ""},          {"150624", "Zaterdag"}};
    for (const auto &d : dagen)
        EXPECT_EQ(ControleGegevens::Weekdag(d.datum), d.dag) << d.datum;
    // Short numbers are filled with zeros on the left. Text, an empty string and a negative number
    // all become 0000, so the result is four digits in each case.
    const struct
    {
        const char *in, *uit;
    } getallen[] = {{"7", "0007"}, {"25", "0025"}, {"1234", "1234"}, {"x", "0000"}, {"", "0000"}, {"-5", "0000"}};
    for (const auto &g : getallen)
        EXPECT_EQ(ControleGegevens::VierCijfers(g.in), g.uit) << g.in;
}

// ----- the buttons ---------------------------------------------------------------------------

TEST_F(ZendTest, TheCopyGoesIntoTheChosenFolder)
{
    laad(Inzending::Wedvlucht);
    QDir().mkpath("stick");
    msg.expect("Bestanden schrijven naar map " + QDir::toNativeSeparators(folder.file("stick")) + " ?")
        .expect("Schrijven bestanden gereed ");
    Probeer(msg, [&] { zend->OpslaanNaar(folder.file("stick")); });
    EXPECT_EQ(msg.shown()[0].title, "Opslaan naar schijf");
    // The copy must equal the archive in Tmp byte for byte.
    EXPECT_EQ(readBytes("stick/WA121234.zip"), readBytes("Tmp/WA121234.zip"));

    // The target folder does not exist. After the question the user sees two messages, first the
    // write error and then the closing one, which is why the error's title is looked up one place
    // before the last.
    msg.expect("Bestanden schrijven naar map", MessageService::Ok)
        .expect("Er kon niet naar dit station worden geschreven")
        .expect("Fout bij schrijven bestanden !!! ");
    Probeer(msg, [&] { zend->OpslaanNaar(folder.file("bestaat/niet")); });
    EXPECT_EQ(msg.shown()[msg.shown().size() - 2].title, "Schrijffout!");

    schermen.kosten.reset();
    // Without a package there is nothing to copy, so the question about the folder is not expected
    // either.
    msg.expect("Er is geen verzendbestand aangemaakt");
    Probeer(msg, [&] { zend->OpslaanNaar(folder.file("stick")); });
}

TEST_F(ZendTest, TheUploadGoesOnWithoutAReplyAddressAndSendsThePackage)
{
    laad(Inzending::Wedvlucht);
    server->antwoord(200, "OK", "Uploaden voltooid\r\n");
    // Answering No means going on without a confirmation address; the settings stay closed and the
    // file is still sent.
    msg.expect("Er is nog geen emailadres ingegeven voor ontvangstbevestiting", MessageService::No)
        .expect("Uploaden voltooid.");
    Probeer(msg, [&] { zend->Uploaden(UploadAccount::Lees()); });
    EXPECT_TRUE(schermen.instellingen.isEmpty());
    ASSERT_EQ(server->verzoeken().size(), 1);
    const QByteArray body = server->verzoeken()[0].body;
    EXPECT_TRUE(body.contains("name=\"Vereniging\"\r\n\r\n1234\r\n"));
    // The file part is compared with its header, the blank line and the full bytes of the archive,
    // so a change to the content on its way would show.
    EXPECT_TRUE(
        body.contains("name=\"FileUpload1\";  filename=\"WA121234.zip\"\r\n\r\n" + readBytes("Tmp/WA121234.zip")));

    // With Yes the settings open on their upload page: item 9 in mode V.
    msg.expect("Er is nog geen emailadres", MessageService::Yes).expect("Uploaden voltooid.");
    Probeer(msg, [&] { zend->Uploaden(UploadAccount::Lees()); });
    EXPECT_EQ(schermen.instellingen, QList<int>{9});

    // The reply address from the old installation's file.
    writeLines(FileNames::GavrentCfg, {"1", "2", "3", "secretaris@example.nl   "});
    // The address is on the fourth line of the file and has trailing blanks. In the message a line
    // end follows it directly, so the blanks have to be cut off.
    msg.expect("Uploaden voltooid.\n\nEr wordt over enkele ogenblikken een ontvangstbevestiging en "
               "foutenrapportage verzonden naar:\n\nsecretaris@example.nl\n\nControleer");
    Probeer(msg, [&] { zend->Uploaden(UploadAccount::Lees()); });
    EXPECT_TRUE(server->verzoeken().last().body.contains("name=\"EmailReply1\"\r\n\r\nsecretaris@example.nl\r\n"));

    writeLines("_uplstatus.LOG", {"oud"}); // a spelling of another system
    // Called on the class, without a flight or a package. It must also remove the log whose name
    // is spelled in another case.
    ZendUitslag::RuimOp();
    EXPECT_FALSE(QFile::exists("_uplstatus.LOG"));
    for (const QString &naam :
         {FileNames::UploadUdpAntwoord, FileNames::UploadUdpKopie, FileNames::TstUdpBestand, FileNames::UploadStatusLog})
        EXPECT_FALSE(QFile::exists(naam)) << naam.toStdString();
}

TEST_F(ZendTest, TheNationalCentreSendsOnlyWithGuests)
{
    inst->edUplUdpReply1 = "secretaris@example.nl";
    hoofd.SetGroep("N");
    maakVlucht("Data/Inkorf");
    laad(Inzending::Deelname);
    // The two questions come first: the package is made before the guests are counted. The refusal
    // follows after that and before any contact with the server.
    msg.expect(kDeelnameVraag, MessageService::Yes)
        .expect(kInvliegVraag, MessageService::Yes)
        .expect("Dit bestand bevat geen gastleden!");
    Probeer(msg, [&] { zend->Uploaden(UploadAccount::Lees()); });
    EXPECT_EQ(msg.shown().last().title, "Fout! Inzending vanuit N-module niet toegestaan zonder gastleden!");
    EXPECT_TRUE(server->verzoeken().isEmpty());

    // A package that is not made: nothing is uploaded.
    laad(Inzending::Wedvlucht);
    // The cancelled check yields no package, and the upload then ends with its own message and no
    // request.
    schermen.kosten.reset();
    msg.expect("Er is geen bestand geupload");
    Probeer(msg, [&] { zend->Uploaden(UploadAccount::Lees()); });
    EXPECT_TRUE(server->verzoeken().isEmpty());
}

} // namespace
