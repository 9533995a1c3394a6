/*
 * Tests the performance overview in stages: merging chosen flights into the table, collecting one
 * flight's rows, laying out a member's lines, and writing the numbers. The merge tests run on the
 * fixture's flight files and compare the table as text, so the word order in prestaties() has to
 * match verwachteRijen and perVlucht. The progress sinks do more than record: their status texts
 * also decide when a run is cancelled or a forked child dies, so rewording a status text moves
 * those points. The later tests fill tables and lines by hand.
 */
#include "overviews/prestaties.h"

#include "doodbijstap.h"
#include "prestatiefixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The status texts of a run; it stops once it has been told of stopNa
// flights.
struct Statussen : ProgressSink
{
    QStringList teksten;
    // Far above the number of flights in these tests, so a run goes on to its end unless a test
    // lowers it.
    int stopNa = 1000;
    int vluchten = 0;
    void status(const QString &tekst) override
    {
        teksten << tekst;
        // Counts a flight when its computation is announced, not when it is done; the texts per
        // pigeon ("A05 12340001 1e get ...") do not count.
        if (tekst.startsWith("Bereken vlucht: "))
            ++vluchten;
    }
    void progress(qint64, qint64) override {}
    // With stopNa 1 this turns true at the first announcement, while that flight has still to be
    // computed. That the flight is finished all the same is the merge's doing.
    bool cancelled() const override { return vluchten >= stopNa; }
};

// The rows of flight A05, B05, C03 or D01 at position j, as the fixture
// works them out: Jansen's five pigeons, Bakker's two, de Vries's one, in
// the order of member and ring.
QStringList verwachteRijen(const QString &code, int j)
{
    // Position and code become the third and fourth words of a row, for example "1 B05"; perVlucht
    // sorts on the third.
    const QString pos = QString::number(j) + " " + code;
    // After the position and code come Getekende, distance, speed, the flight's pigeon count (8 in
    // each row) and the place. A pigeon without a speed has distance 0.000 too, even where others
    // of the same member have 254.123. Place 0 means no prize: 5-5555555 has a speed but comes
    // fifth with four prizes.
    return {
        "12340001 4-1234567 " + pos + " 2 254.123 1420.500 8 2",
        "12340001 5-1234567 " + pos + " 1 254.123 1456.789 8 1",
        "12340001 5-3456789 " + pos + " 3 254.123 1400.000 8 3",
        "12340001 5-4444444 " + pos + " 4 0.000 0.000 8 0",
        "12340001 5-6666666 " + pos + " 6 0.000 0.000 8 0",
        "12340002 5-2304567 " + pos + " 1 255.877 1400.000 8 4",
        "12340002 5-5555555 " + pos + " 2 255.877 1395.111 8 0",
        "12340003 5-8000001 " + pos + " 1 0.000 0.000 8 0",
    };
}

// The rows of the table sorted by flight position first, as the merge wrote
// them flight after flight.
QStringList perVlucht(QStringList rijen)
{
    // The sort must be stable: rows of one flight compare equal and have to keep their order of
    // member and ring. The positions are compared as text, which is right up to 9; "10" would come
    // before "2".
    std::stable_sort(rijen.begin(), rijen.end(),
                     [](const QString &a, const QString &b) { return a.section(' ', 2, 2) < b.section(' ', 2, 2); });
    return rijen;
}

TEST_F(PrestatieTest, TheListHoldsTheDatedReleasesAsFixedEntries)
{
    // E01 is listed although it has no flight file, since the date alone decides; F01 has no date
    // and is absent. The list runs by code, so A05 stands before the earlier C03.
    EXPECT_EQ(DatumVluchten(dm->tbLossingen),
              QStringList({"A05 Quievrain            14-06-2025", "B05 Quievrain            14-06-2025",
                           "C03 Quievrain            07-06-2025", "D01 Quievrain            21-06-2025",
                           "E01 Quievrain            28-06-2025"}));
    // The sort key turns the date round to year, month, day and puts the code behind it, so that
    // plain text order gives date first and code second.
    EXPECT_EQ(Volgordetekst("D01 Quievrain            21-06-2025"), "20250621D01");
}

TEST_F(PrestatieTest, ChosenFlightsAreNumberedByDateAndOnOneDateByCode)
{
    PrestatieSamenvoeging samenvoeging(*ctx);
    Statussen statussen;
    // Handed over in reverse order on purpose. The keys 20250614A05, 20250614B05 and 20250621D01
    // put them at positions 0, 1 and 2.
    const auto uitkomst = samenvoeging.Samenvoegen(
        {regel("D01", "21-06-2025"), regel("B05", "14-06-2025"), regel("A05", "14-06-2025")}, &statussen);
    EXPECT_TRUE(uitkomst.foutVluchten.isEmpty());
    EXPECT_FALSE(uitkomst.gestopt);
    EXPECT_EQ(perVlucht(prestaties()), verwachteRijen("A05", 0) + verwachteRijen("B05", 1) + verwachteRijen("D01", 2));
    // The table lies in the mode's data folder.
    EXPECT_TRUE(QFile::exists("Data/~Prestat.db"));

    EXPECT_EQ(statussen.teksten.first(), "Bereken vlucht: A05");
    // Pigeons are reported in the order of Getekende, so 5-1234567 comes before 4-1234567, the
    // other way round from the rows of the table.
    EXPECT_EQ(statussen.teksten.mid(1, 2),
              QStringList({"A05 12340001 1e get 5-1234567", "A05 12340001 2e get 4-1234567"}));
    EXPECT_TRUE(statussen.teksten.contains("Bereken vlucht: D01"));
    EXPECT_EQ(statussen.teksten.last(), "Samenvoegen vluchten voltooid");
}

TEST_F(PrestatieTest, AFlightThatDoesNotComputeIsLeftOutAndNamed)
{
    PrestatieSamenvoeging samenvoeging(*ctx);
    // E01 has a release but no flight file, so this message has to be announced before the merge
    // runs. The flight then ends up in foutVluchten while C03 is still merged.
    msg.expect("Bestand Data/QXDNE01 niet gevonden!");
    const auto uitkomst = samenvoeging.Samenvoegen({regel("E01", "28-06-2025"), regel("C03", "07-06-2025")}, nullptr);
    EXPECT_EQ(uitkomst.foutVluchten, QStringList{"E01"});
    EXPECT_EQ(prestaties(), verwachteRijen("C03", 0));
    // One line per code, joined by a line break with none at the end. The codes are used as given:
    // G02 is no release in the fixture.
    EXPECT_EQ(PrestatieSamenvoeging::Foutmelding({"E01", "G02"}),
              "Er is een fout geconstateerd bij het berekenen van de uitslag voor vlucht E01\n"
              "Er is een fout geconstateerd bij het berekenen van de uitslag voor vlucht G02");
    EXPECT_TRUE(PrestatieSamenvoeging::Foutmelding({}).isEmpty());
}

TEST_F(PrestatieTest, ASecondMergeReplacesTheTable)
{
    PrestatieSamenvoeging samenvoeging(*ctx);
    samenvoeging.Samenvoegen({regel("A05", "14-06-2025"), regel("B05", "14-06-2025")}, nullptr);
    // Positions start at 0 again for each merge, and no row of A05 or B05 may remain.
    samenvoeging.Samenvoegen({regel("C03", "07-06-2025")}, nullptr);
    EXPECT_EQ(prestaties(), verwachteRijen("C03", 0));
    // Nothing chosen: an empty table.
    samenvoeging.Samenvoegen({}, nullptr);
    EXPECT_TRUE(prestaties().isEmpty());
}

TEST_F(PrestatieTest, TheMergeStopsBetweenFlights)
{
    PrestatieSamenvoeging samenvoeging(*ctx);
    Statussen statussen;
    statussen.stopNa = 1;
    // The sink asks to stop as soon as A05 is announced. A05 is still completed and its rows end
    // up in the table, D01 is not begun, and gestopt tells the caller that the table is partial.
    const auto uitkomst = samenvoeging.Samenvoegen({regel("A05", "14-06-2025"), regel("D01", "21-06-2025")}, &statussen);
    EXPECT_TRUE(uitkomst.gestopt);
    EXPECT_EQ(prestaties(), verwachteRijen("A05", 0));
    EXPECT_EQ(statussen.teksten.last(), "Samenvoegen vluchten is gestopt");
}

// A merge killed before it is done leaves the table of the merge before it
// whole; killed after it, its own. A merge after it ends clean.
TEST_F(PrestatieTest, AMergeKilledAtAnyStepKeepsThePreviousTable)
{
    // This first merge supplies the table that must survive; its flight C03 is not among those
    // merged later, so old and new rows cannot be confused.
    PrestatieSamenvoeging samenvoeging(*ctx);
    samenvoeging.Samenvoegen({regel("C03", "07-06-2025")}, nullptr);
    const QStringList vorige = verwachteRijen("C03", 0);
    ASSERT_EQ(prestaties(), vorige);
    const QStringList nieuwe = verwachteRijen("A05", 0) + verwachteRijen("B05", 1);

    const struct
    {
        // The start of the status text at which the child dies; klaar tells whether the new table
        // must be in place by then. The step with klaar true has to stay last, because after it
        // the table holds A05 and B05 and no longer the rows in vorige.
        const char *stap;
        bool klaar;
    } stappen[] = {
        {"Bereken vlucht: A05", false},          // the new table just begun
        {"B05 12340001 1e get", false},          // the first flight in it
        {"Samenvoegen vluchten voltooid", true}, // in place
    };
    for (const auto &stap : stappen) {
        SCOPED_TRACE(stap.stap);
        // The child opens the tables anew: no connection crosses the fork.
        for (Table *t : dm->allTables())
            t->close();
        // The merge dies at the status text of its step.
        struct Doodsstap : ProgressSink
        {
            QString stap;
            // Filled in by DoodBijStap through the function passed to it; calling it ends the
            // process in the middle of the merge.
            std::function<void()> haak;
            void status(const QString &tekst) override
            {
                if (tekst.startsWith(stap))
                    haak();
            }
            void progress(qint64, qint64) override {}
        } doodsstap;
        doodsstap.stap = QString::fromUtf8(stap.stap);
        // The first function hands the hook to the sink, the second does the work that is to be
        // cut off. Both hold doodsstap by reference, so it has to outlive the call.
        const KindAfloop afloop = DoodBijStap(
            0, [&doodsstap](std::function<void()> haak) { doodsstap.haak = std::move(haak); },
            [this, &doodsstap] {
                PrestatieSamenvoeging(*ctx).Samenvoegen({regel("A05", "14-06-2025"), regel("B05", "14-06-2025")},
                                                        &doodsstap);
            });
        // Demands that the child really died at its step; otherwise the comparison below would say
        // nothing about an interrupted merge.
        ASSERT_EQ(afloop, KindAfloop::Gedood);
        // prestaties() closes and reopens the table, so the rows come from what the child left on
        // disk.
        EXPECT_EQ(perVlucht(prestaties()), stap.klaar ? nieuwe : vorige);
    }
    // A merge after the killed ones must neither trip over their remains nor leave the new table's
    // temporary file behind.
    samenvoeging.Samenvoegen({regel("D01", "21-06-2025")}, nullptr);
    EXPECT_EQ(prestaties(), verwachteRijen("D01", 0));
    EXPECT_FALSE(QFile::exists("Data/~Prestat.db.new~"));
}

// ----- one flight's rows, from hand-made tables and lines -----

struct VluchtRijenTest : ContextTest
{
    void duif(const char *lid, int getekende, const char *land, const char *jaar, const char *voorloop, const char *nummer)
    {
        Table &t = dm->tbUDP4;
        // The pigeons table is a detail of the participants table through dsUDP1. Switching that
        // off lets a pigeon be added for a member who is not the current participant, or is not in
        // that table at all.
        dm->dsUDP1.setEnabled(false);
        t.ensureOpen();
        t.insert();
        t.setValue("Lidnummer", lid);
        t.setValue("Getekende", getekende);
        t.setValue("Landcode", land);
        t.setValue("RingJaar", jaar);
        t.setValue("RingVoorloop", voorloop);
        t.setValue("RingNummer", nummer);
        t.post();
        dm->dsUDP1.setEnabled(true);
    }

    // A ranked line with its fields in their columns.
    static QString uitslagregel(const char *vernr, const char *lidnr, const char *ring, const char *afstand,
                                const char *snelheid)
    {
        // Columns count from 0 and each field replaces as many characters as it is long. A longer
        // or shorter vernr or lidnr would shift all fields behind it, so both must be exactly 4
        // characters; the others are padded to their width.
        QString r(152, ' ');
        r.replace(33, 4, vernr);
        r.replace(38, 4, lidnr);
        r.replace(92, 9, QString(ring).leftJustified(9));
        r.replace(120, 8, QString(afstand).rightJustified(8));
        r.replace(140, 8, QString(snelheid).rightJustified(8));
        return r;
    }

    // Member, ring, Getekende, distance, speed, place, points and amount. QString::arg writes a
    // decimal point here, whatever the input line used.
    static QStringList rijen(const PrestatieVlucht &v)
    {
        QStringList uit;
        for (const auto &r : v.Rijen())
            uit << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(r.Lidnummer, r.Ringnummer)
                       .arg(r.Getekende)
                       .arg(r.Afstand, 0, 'f', 3)
                       .arg(r.Snelheid, 0, 'f', 3)
                       .arg(r.Plaatscijfer)
                       .arg(r.Punten, 0, 'f', 1)
                       .arg(r.Bedrag, 0, 'f', 2);
        return uit;
    }
};

TEST_F(VluchtRijenTest, EveryBasketedRingOnceWithItsResult)
{
    duif("12340001", 1, "NL", "24", "", "1234567");
    duif("12340001", 2, "NL", "24", "", "1234567"); // the same ring again
    duif("12340001", 3, "NL", "25", "", "7654321");
    // Shown as 5-2304567: the 5 from year 25, the 23 that ends the prefix and the 04567 that ends
    // the number.
    duif("12340002", 1, "D", "25", "123", "0004567");
    // The participants table stands on the first member: every pigeon counts.
    dm->tbUDP1.ensureOpen();
    dm->tbUDP1.insert();
    dm->tbUDP1.setValue("Lidnummer", "12340001");
    dm->tbUDP1.post();

    PrestatieVlucht vlucht("A05", 3, 40);
    Statussen statussen;
    // Has to come first: the basketed pigeons determine which rows exist, and the two steps after
    // it only fill those in. Of the ring entered twice the first entry stays, so there is no text
    // for "2e get".
    vlucht.VoegDuivenToe(dm->tbUDP4, &statussen);
    EXPECT_EQ(statussen.teksten, QStringList({"A05 12340001 1e get 4-1234567", "A05 12340001 3e get 5-7654321",
                                              "A05 12340002 1e get 5-2304567"}));
    // The pigeons table follows its master again.
    EXPECT_EQ(dm->tbUDP4.masterSource(), &dm->dsUDP1);

    // Decimal comma and decimal point are both accepted, and blank fields count as 0. The member
    // number is the two four-digit fields together, 1234 and 0001 giving 12340001.
    vlucht.VoegSnelhedenToe({
        uitslagregel("1234", "0001", "4-1234567", "254,123", "1456,789"),
        uitslagregel("1234", "0002", "5-2304567", "255.877", "1400.5"),
        uitslagregel("1234", "0009", "5-1111111", "250,000", "1500,000"), // not basketed
        uitslagregel("1234", "0001", "5-7654321", "", ""),
    });
    Table &uitslag = dm->tbUitslag;
    uitslag.create(true);
    uitslag.open();
    const struct
    {
        const char *vernr, *lidnr, *ring;
        int plaats;
        double punten, bedrag;
    } prijzen[] = {{"1234", "0001", "4-1234567", 1, 100, 12.5}, {"1234", "0009", "5-1111111", 2, 90, 5}};
    for (const auto &p : prijzen) {
        uitslag.insert();
        uitslag.setValue("Sleutel", QString(p.lidnr) + p.ring);
        uitslag.setValue("Vernr", p.vernr);
        uitslag.setValue("Lidnr", p.lidnr);
        uitslag.setValue("Ringnummer", p.ring);
        uitslag.setValue("Plaatscijfer", p.plaats);
        uitslag.setValue("Punten", p.punten);
        uitslag.setValue("Bedrag", p.bedrag);
        uitslag.post();
    }
    // The prize of 0009 has no basketed pigeon and must not create a row. The two pigeons without
    // a prize keep place, points and amount 0.
    vlucht.VoegUitslagToe(uitslag);
    EXPECT_EQ(rijen(vlucht), QStringList({"12340001 4-1234567 1 254.123 1456.789 1 100.0 12.50",
                                          "12340001 5-7654321 3 0.000 0.000 0 0.0 0.00",
                                          "12340002 5-2304567 1 255.877 1400.500 0 0.0 0.00"}));
}

TEST_F(VluchtRijenTest, AResultFieldThatIsNoNumberIsAnError)
{
    duif("12340001", 1, "NL", "24", "", "1234567");
    PrestatieVlucht vlucht("A05", 0, 1);
    vlucht.VoegDuivenToe(dm->tbUDP4, nullptr);
    // The semicolon makes the distance unreadable. Unlike a blank field it must not pass as 0, and
    // the ring is basketed so that the line belongs to a known pigeon.
    EXPECT_THROW(vlucht.VoegSnelhedenToe({uitslagregel("1234", "0001", "4-1234567", "254;123", "1456,789")}),
                 KorvelError);
}

// ----- the overview ---------------------------------------------------------------------------

struct OverzichtTest : ContextTest
{
    const PrestatieLid jansen{"Jansen, H.", "Dorpsstraat 1", "7121 AB", "Aalten"};
    const QString titel = QStringLiteral(" Prestatie-overzicht:  Jansen, H., Dorpsstraat 1, 7121 AB  Aalten");

    void SetUp() override
    {
        ContextTest::SetUp();
        // The overview takes the date, place of release and weather from the releases and the rest
        // from the performance rows, so these two tables are enough.
        for (Table *t : {&dm->tbLossingen, &dm->tbPrestaties}) {
            t->create(true);
            t->open();
        }
        const struct
        {
            const char *code, *losplaats, *weer;
        } lossingen[] = {{"A05", "Quievrain", "Zonnig"}, {"B05", "Quievrain", ""}};
        for (const auto &l : lossingen) {
            dm->tbLossingen.insert();
            dm->tbLossingen.setValue("Vluchtcode", l.code);
            dm->tbLossingen.setValue("LosDag", "14");
            dm->tbLossingen.setValue("LosMaand", "06");
            dm->tbLossingen.setValue("LosJaar", "2025");
            dm->tbLossingen.setValue("Losplaats", l.losplaats);
            dm->tbLossingen.setValue("Weer", l.weer);
            dm->tbLossingen.post();
        }
    }

    void rij(const char *lid, const char *ring, int j, const char *code, int getekende, double afstand, double snelheid,
             int duiven, int plaats, double punten, double bedrag)
    {
        Table &t = dm->tbPrestaties;
        t.insert();
        t.setValue("Lidnummer", lid);
        t.setValue("Ringnummer", ring);
        t.setValue("VluchtVolgnr", j);
        t.setValue("Vluchtcode", code);
        t.setValue("Volgnr", 0);
        t.setValue("Getekende", getekende);
        t.setValue("Afstand", afstand);
        t.setValue("Snelheid", snelheid);
        t.setValue("AantalDuiven", duiven);
        t.setValue("Plaatscijfer", plaats);
        t.setValue("Punten", punten);
        t.setValue("Bedrag", bedrag);
        t.post();
    }
};

TEST_F(OverzichtTest, ABlockPerRingWithItsFlightsAndTotals)
{
    // Rings and positions are entered out of order; the expected lines have ring 4 before ring 5
    // and positions 0, 1, 2, so the order comes from the table.
    rij("12340001", "5-1234567", 0, "A05", 1, 254.123f, 1456.789f, 12, 1, 100, 1234.56);
    rij("12340001", "4-1234567", 2, "X99", 2, 0, 0, 8, 0, 0, 0); // a release since removed
    rij("12340001", "4-1234567", 0, "A05", 2, 254.123f, 1420.5f, 8, 2, 87.5, 12.5);
    rij("12340001", "4-1234567", 1, "B05", 2, 254.123f, 1380.25f, 8, 0, 0, 0);
    // Other members, before and after in key order.
    rij("12340000", "4-1234567", 0, "A05", 1, 250, 1500, 8, 1, 50, 1);
    rij("12340002", "5-2304567", 0, "A05", 1, 255.877f, 1400, 8, 4, 40, 0);

    PrestatieOverzicht overzicht(*dm);
    // The members 12340000 and 12340002 lie directly on either side in key order, which catches a
    // selection that starts too early or runs on too far.
    const QStringList regels = overzicht.Maak({"1234", "0001"}, jansen);
    const QString blok(122, '=');
    const QStringList verwacht = {
        titel + QString(40, ' ') + "Pag 1",
        "",
        "  Datum      Losplaats            Vlu  Afstand  Snelheid Get     AD  Plc   Punten   Bedrag Weer",
        blok,
        " Ringnummer: 4-1234567",
        "  14-06-2025 Quievrain            A05  254,123  1420,500   2      8    2     87,5    12,50 Zonnig" +
            QString(24, ' '),
        "  14-06-2025 Quievrain            B05  254,123# 1380,250   2      8" + QString(54, ' '),
        QString(34, ' ') + "X99" + QString(20, ' ') + "  2      8" + QString(54, ' '),
        " Totaal       3 vluchten" + QString(15, ' ') + "254,123" + QString(24, ' ') +
            " 1     87,5    12,50 Prijspercentage:  33%",
        blok,
        " Ringnummer: 5-1234567",
        "  14-06-2025 Quievrain            A05  254,123  1456,789   1     12    1    100,0  1234,56 Zonnig" +
            QString(24, ' '),
        " Totaal       1 vluchten" + QString(15, ' ') + "254,123" + QString(24, ' ') +
            " 1    100,0  1234,56 Prijspercentage: 100%",
    };
    // The totals count all three flights of the ring, but the distance only where there is a
    // prize: 254,123 for A05, without the 254,123 of B05, which is marked with #. One prize in
    // three flights gives 33%. X99 has no release, so its date and place stay blank while its code
    // is still printed.
    EXPECT_EQ(regels, verwacht);
}

TEST_F(OverzichtTest, AMemberWithoutRowsGetsOneTotalsLine)
{
    PrestatieOverzicht overzicht(*dm);
    // No ring block and no rule of = signs. Zero flights must give 0% rather than a division by
    // zero, and distance, points and amount stay blank.
    EXPECT_EQ(overzicht.Maak({"1234", "0001"}, jansen),
              QStringList(
                  {titel + QString(40, ' ') + "Pag 1", "", PrestatieOverzicht::Kolomkop,
                   " Totaal       0 vluchten" + QString(46, ' ') + " 0" + QString(18, ' ') + " Prijspercentage:   0%"}));
}

TEST_F(OverzichtTest, The93rdLineStartsPageTwo)
{
    TableTransaction tx{&dm->tbPrestaties};
    // Each row needs its own position; the flight code may repeat, so one release serves all 95
    // lines.
    for (int j = 0; j < 95; ++j)
        rij("12340001", "4-1234567", j, "A05", 2, 0, 0, 8, 0, 0, 0);
    tx.commit();
    PrestatieOverzicht overzicht(*dm);
    const QStringList regels = overzicht.Maak({"1234", "0001"}, jansen);
    // Page 1: heading (3), ring (2), 87 flights; page 2: heading (4), 8
    // flights, totals.
    ASSERT_EQ(regels.size(), 92 + 4 + 8 + 1);
    // Index 91 is the 92nd line, the last of page 1. The flights go on at index 96 without
    // repeating the ring line.
    EXPECT_TRUE(regels[91].startsWith("  14-06-2025 Quievrain"));
    EXPECT_EQ(regels.mid(92, 4), QStringList({titel + QString(40, ' ') + "Pag 2", "", PrestatieOverzicht::Kolomkop, ""}));
    EXPECT_TRUE(regels[96].startsWith("  14-06-2025 Quievrain"));
    EXPECT_TRUE(regels.last().startsWith(" Totaal      95 vluchten"));
}

TEST(PrestatieTotalen, ThePrizePercentageEndsTheLineWhenAskedFor)
{
    // The totals are, in order, flights, prizes, distance, points and amount. 2 of 3 is 66,7 and
    // gives 67%; 1 of 8 is 12,5 and gives 13%. An amount of 0 leaves its column blank but keeps
    // the width, so the percentage stays in place.
    const struct
    {
        const char *naam;
        PrestatieOverzicht::Totalen totalen;
        bool percentage;
        QString einde;
    } gevallen[] = {
        {"two prizes of three", {3, 2, 508.246f, 175, 20}, true, " 2    175,0    20,00 Prijspercentage:  67%"},
        {"one of eight rounds up", {8, 1, 254.123f, 50, 0}, true, " 1     50,0          Prijspercentage:  13%"},
        {"unticked ends after the amount", {3, 2, 508.246f, 175, 20}, false, " 2    175,0    20,00"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Compares just the end of the line; the part with the flights and distance is covered by
        // the overview tests above.
        EXPECT_TRUE(PrestatieOverzicht::Totaalregel(g.totalen, g.percentage).endsWith(g.einde))
            << PrestatieOverzicht::Totaalregel(g.totalen, g.percentage).toStdString();
    }
}

TEST(PrestatieGetallen, FixedWithTheirDecimalsWithinTheSignificantDigits)
{
    const struct
    {
        double waarde;
        // decimalen fixes the digits after the comma, significant limits the digits that carry
        // value. With 3 and 8, 123456.789 keeps 123456,79 and is filled up with a zero to
        // 123456,790; 123456789 has nine digits before the comma, more than 8, and changes to the
        // E notation.
        int decimalen, significant;
        const char *tekst;
    } gevallen[] = {
        {254.123f, 3, 8, "254,123"},
        {1395.111f, 3, 8, "1395,111"},
        {87.5, 1, 7, "87,5"},
        {12.5, 2, 7, "12,50"},
        {200.0 / 3, 0, 3, "67"},
        {12.5, 0, 3, "13"},
        {123456.789, 3, 8, "123456,790"},
        {123456789.0, 3, 8, "1,2345679E8"},
        // Half up on the binary value: 0.125 is exact, 1.005 and 2.675 lie
        // just below their halves.
        {0.125, 2, 7, "0,13"},
        {1.005, 2, 7, "1,00"},
        {2.675, 2, 7, "2,67"},
        {0.5, 0, 3, "1"},
        {99.95, 1, 7, "100,0"},
        {0.0004, 3, 8, "0,000"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.tekst);
        EXPECT_EQ(VastGetal(g.waarde, g.decimalen, g.significant), g.tekst);
    }
}

} // namespace
