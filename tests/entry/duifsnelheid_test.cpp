// The live distance and speed of one pigeon through the calculator.
#include "duif_fixture.h"

#include "base/filenames.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Prepares release A01 and its site for the calculator. The helpers each vary one input of a
// calculation: the release hour, a pigeon's arrival or the earliest report.
struct SnelheidTest : DuifTest
{
    void voorOpenen() override
    {
        Table &l = dm->tbLossingen;
        l.findKey({"A01"});
        l.edit();
        l.setValue("LossingsSoort", 1);
        l.post();
        Table &s = dm->tbLosplaatsen;
        s.findKey({"Quievrain"});
        s.edit();
        // The minus sign puts the site west of Greenwich; it comes back in the request as
        // "-003402,2".
        s.setValue("LongitudePlusMin", "-");
        s.post();
    }

    void losUur(const QString &uur)
    {
        Table &l = dm->tbLossingen;
        l.findKey({"A01"});
        l.edit();
        l.setValue("LosUur", uur);
        l.post();
    }

    // Writes clock, day and time straight into the row without VerwerkAankomsttijd, so a test can
    // also give a clock the participant does not have, or no time at all.
    void aankomst(int get, int klok, const QString &dag, const QString &tijd)
    {
        opDuif(get);
        typ("Kloknummer", QString::number(klok));
        typ("Aankomstdag", dag);
        typ("Aankomsttijd", tijd);
        dm->tbUDP4.post();
    }

    // Edits the row tbLossingen stands on, without a findKey of its own, so release A01 must be
    // current when it is called.
    void vroegste(const QString &maand, const QString &dag, const QString &uur, const QString &minuut)
    {
        Table &l = dm->tbLossingen;
        l.edit();
        l.setValue("VroegsteMaand", maand);
        l.setValue("VroegsteDag", dag);
        l.setValue("VroegsteUur", uur);
        l.setValue("VroegsteMinuut", minuut);
        l.post();
    }
};

TEST_F(SnelheidTest, OneRequestForThePigeonAndTheAnswerInTheLabels)
{
    rekenaar();
    aankomst(1, 1, "0205", "121530");
    EXPECT_TRUE(invoer->BerekenSnelheid());
    // Release 2 May 09:30; the loft 51 55 27.4 N 6 34 11.1 E; the site
    // 50 24 16.0 N 3 40 22.2 W; clock 1, a computer clock.
    const QString verwacht = QStringLiteral("0") + "12340001" + QString(15, ' ') + "20" + jaar.right(2) + "+515527,4" +
                             "+006341,1" + "+502416,0" + "-003402,2" + "0205093000" + "0105063000" + "0405180000" +
                             "0405180005" + "0205121530" + "1";
    EXPECT_EQ(verzoek(), verwacht);
    EXPECT_EQ(readLines(FileNames::RekInCfg), QStringList{"OL"});
    EXPECT_EQ(invoer->Afstand(), " 123,456789");
    EXPECT_EQ(invoer->Snelheid(), "1234,567890");
    EXPECT_EQ(dm->tbUDP3.integer("Kloknummer"), 1);

    // Without an arrival time only the distance is asked for.
    aankomst(2, 2, "", "");
    EXPECT_TRUE(invoer->BerekenSnelheid());
    EXPECT_EQ(verzoek().left(1), "2");
    // The arrival starts at 104: 28 characters of head, four coordinates of 9 and four moments of
    // 10 come before it. Without an arrival those ten places are spaces and the clock kind after
    // them is "0".
    EXPECT_EQ(verzoek().mid(104, 11), QString(10, ' ') + "0");
    EXPECT_EQ(invoer->Afstand(), " 123,456789");
    EXPECT_EQ(invoer->Snelheid(), "");
}

TEST_F(SnelheidTest, AnArrivalBeforeTheEarliestReportIsRefused)
{
    rekenaar();
    vroegste("05", "02", "12", "15");
    // The limit itself is accepted: with 12:15 as earliest report, 12:14:59 is refused and
    // 12:15:00 is computed.
    for (const auto &[tijd, fout] : {std::pair{"121459", true}, {"121500", false}}) {
        SCOPED_TRACE(tijd);
        aankomst(1, 1, "0205", tijd);
        if (fout)
            msg.expect("1234.0001    (1)\nJansen, H.\n\n constatering valt voor vroegste opgave ");
        EXPECT_EQ(invoer->BerekenSnelheid(), !fout);
        EXPECT_EQ(invoer->Afstand().isEmpty(), fout);
        EXPECT_EQ(invoer->Snelheid().isEmpty(), fout);
    }
}

// Every run that fails leaves the labels empty: the answer of an earlier
// pigeon is never shown for this one.
TEST_F(SnelheidTest, NoUsableAnswerClearsTheLabels)
{
    for (const Mislukt &g : mislukteRekenaars()) {
        SCOPED_TRACE(g.naam);
        // A good run comes first in each round, because empty labels after the failure prove
        // nothing unless they were filled before it.
        rekenaar();
        aankomst(1, 1, "0205", "121530");
        ASSERT_TRUE(invoer->BerekenSnelheid());
        ASSERT_FALSE(invoer->Snelheid().isEmpty());

        misluktRekenaar(g);
        EXPECT_FALSE(invoer->BerekenSnelheid());
        EXPECT_EQ(invoer->Afstand(), "");
        EXPECT_EQ(invoer->Snelheid(), "");
    }
}

TEST_F(SnelheidTest, AClockThatIsNotTheParticipantsAsksToClearTheArrival)
{
    rekenaar();
    // The participant has no clock 3. Answering No keeps the arrival but still computes nothing;
    // Yes empties time and day. Neither way is a request written.
    aankomst(1, 3, "0205", "121530");
    msg.expect("Geen geldig kloknummer\n\n12340001 1e get\n\nWilt u de constateringstijd verwijderen?",
               MessageService::No);
    EXPECT_FALSE(invoer->BerekenSnelheid());
    EXPECT_EQ(msg.shown().last().title, "Duif verwijderen");
    EXPECT_EQ(waarde("Aankomsttijd"), "121530");
    msg.expect("Geen geldig kloknummer", MessageService::Yes);
    EXPECT_FALSE(invoer->BerekenSnelheid());
    EXPECT_EQ(waarde("Aankomsttijd"), "");
    EXPECT_EQ(waarde("Aankomstdag"), "");
    EXPECT_FALSE(QFileInfo::exists(FileNames::RekIn));
}

TEST_F(SnelheidTest, NothingIsComputedWithoutReleaseTimeOrCoordinates)
{
    rekenaar();
    aankomst(1, 1, "0205", "121530");
    // The flight is saved first, since LaadVlucht reads it back below and the participant and the
    // arrival must still be there.
    lijst->BewaarVlucht();

    // A release without a time.
    losUur("");
    msg.expect("Er is geen lossingstijd ingegeven voor deze vlucht!");
    lijst->LaadVlucht();
    lijst->GaNaarDeelnemer("12340001");
    opDuif(1);
    // A release without a time is no failure: the message came while loading, and here the result
    // is true with no request written.
    EXPECT_TRUE(invoer->BerekenSnelheid());
    EXPECT_FALSE(QFileInfo::exists(FileNames::RekIn));

    // A participant whose member is unknown has no coordinates of his own:
    // those of the member shown before are not used.
    losUur("09");
    lijst->LaadVlucht();
    lijst->GaNaarDeelnemer("12340001");
    opDuif(1);
    ASSERT_TRUE(invoer->BerekenSnelheid());
    ASSERT_FALSE(invoer->Afstand().isEmpty());
    // The request of the good run is removed, so that the check at the end speaks of the second
    // participant alone.
    QFile::remove(FileNames::RekIn);
    Table &d = dm->tbUDP1;
    d.insert();
    d.setValue("Lidnummer", "12349999");
    d.setValue("Mee", 5);
    d.post();
    lijst->GaNaarDeelnemer("12349999");
    ASSERT_FALSE(lijst->LidCoordinaten());
    klok(1, "0405", "180005", 0);
    duif(1);
    typ("Kloknummer", "1");
    typ("Aankomsttijd", "121530");
    dm->tbUDP4.post();
    EXPECT_TRUE(invoer->BerekenSnelheid());
    EXPECT_FALSE(QFileInfo::exists(FileNames::RekIn));
    EXPECT_EQ(invoer->Afstand(), "");
}

} // namespace
