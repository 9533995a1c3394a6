/*
 * Checks the championship standings of members and of pigeons, from points files per flight to the
 * finished text lines and the printed pages. A test writes short fixed-width points files with
 * qxpt or qxdk, makes a Kampioenschap that names the flights and how many are dropped, and
 * compares the lines the standings object returns. Points are stored in tenths, so 125 in a file
 * is 12.5 on the list. The object keeps its mode, filters and last result between calls: a setting
 * made once also holds for later calls in the same test, and AantalKopregels, Ledenstanden,
 * Duivenstanden and Rapport are read after the call that filled them.
 */
#include "overviews/kampstand.h"

#include "base/errors.h"
#include "base/recordingpainter.h"

#include "standfixture.h"

#include <gtest/gtest.h>

namespace {

// The expected headings and names, blanks included, since whole lines are compared. A name is
// padded to 20 characters; a change of that width also touches the places below that pad with
// leftJustified(20) and the width of 43 for lists side by side.
const QString kKop = " PC Naam                   Totpnt ";
const QString kJansen = "Jansen              ";
const QString kPietersen = "Pietersen           ";
const QString kDuifKop = "  Plc Naam                 Ringnr       Pr   Punten";

// Starts the standings in mode V with room for 50 champions, so that a test with a few pigeons is
// not cut off by that limit. A test that needs another mode or limit sets it itself.
struct Standen : StandTest
{
    std::unique_ptr<Kampioenschapsstanden> standen;

    void SetUp() override
    {
        // Has to come before the rest, which uses ctx and inst of the base class.
        StandTest::SetUp();
        standen = std::make_unique<Kampioenschapsstanden>(*ctx);
        standen->SetGroep("V");
        inst->edAantalDuifkampioenen = "50";
    }

    // The order of the parameters is not that of the fields: the fields are name, two heading
    // lines, dropped flights and flight codes. The name stays "Vitesse" whatever the headings are;
    // the lists print the headings, not this name.
    static Kampioenschap kampioenschap(const QStringList &vluchten, int vervallen = 0,
                                       const QString &kop1 = "Stand Vitesse", const QString &kop2 = {})
    {
        return {"Vitesse", kop1, kop2, vervallen, vluchten};
    }

    // Five flights; Jansen scores in all of them, Pietersen in two, member
    // 0003 only zeros, and a member of another club the most.
    void vijfVluchten()
    {
        // Jansen's points rise with the flight, so his best flights are the last ones; a standing
        // that simply took the first flights would give another total. Index i belongs to flight
        // A0(i+1), so Pietersen scores in A02 and A04.
        const int jansen[] = {100, 200, 300, 400, 500};
        for (int i = 0; i < 5; ++i) {
            QStringList regels{qxpt("12340001", jansen[i], 10)};
            if (i == 1)
                regels << qxpt("12340002", 70, 0);
            if (i == 3)
                regels << qxpt("12340002", 80, 0);
            // Neither of these may appear on a list in mode V: 0003 has no points to show, and
            // 5678 is another club, whose 999 would otherwise put it first.
            regels << qxpt("12340003", 0, 0) << qxpt("56780001", 999, 999);
            bestand("Data", QString("QXPTA0%1").arg(i + 1), regels);
        }
    }
};

// The number of counting flights is the flights less the dropped ones, but at least one, and the
// best ones are taken per member.
TEST_F(Standen, TheBestFlightsCountAndTheCountingLineSaysHowMany)
{
    vijfVluchten();
    const QStringList kop = {" De Zwaluw Aalten", "", " Stand Vitesse", ""};
    const QStringList flights = {"A01", "A02", "A03", "A04", "A05"};

    // Five flights less two dropped leaves three: Jansen 300 + 400 + 500 = 1200, printed as 120.0.
    // Pietersen has two scores, fewer than three, so both count: 70 + 80 = 150, or 15.0.
    std::optional<QStringList> tekst = standen->Ledenstand(kampioenschap(flights, 2), Puntenregel::Waarde::Onaangewezen,
                                                           "QXPT");
    ASSERT_TRUE(tekst);
    EXPECT_EQ(*tekst, kop + QStringList({"    Kampioenschap Onaangewezen   ", "    3 v.d. 5 vluchten tellen", "", kKop,
                                         "", "  1 " + kJansen + "    120.0 ", "  2 " + kPietersen + "     15.0 "}));
    // Club line, empty line and one heading line; the empty line that closes the headings is not
    // counted. The printing uses this number to set the headings in another type.
    EXPECT_EQ(standen->AantalKopregels(), 3);

    // More dropped than flown: one counts.
    tekst = standen->Ledenstand(kampioenschap(flights, 7), Puntenregel::Waarde::Onaangewezen, "QXPT");
    ASSERT_TRUE(tekst);
    // The best single flight is left: 500 for Jansen and 80 for Pietersen.
    EXPECT_EQ(tekst->mid(4), QStringList({"    Kampioenschap Onaangewezen   ", "    1 v.d. 5 vluchten tellen", "", kKop,
                                          "", "  1 " + kJansen + "     50.0 ", "  2 " + kPietersen + "      8.0 "}));

    // No flights: the headings only, the counting line naming 1 of 0.
    tekst = standen->Ledenstand(kampioenschap({}, 2), Puntenregel::Waarde::Aangewezen, "QXPT");
    ASSERT_TRUE(tekst);
    EXPECT_EQ(tekst->mid(4),
              QStringList({"    Kampioenschap Aangewezen   ", "    1 v.d. 0 vluchten tellen", "", kKop, ""}));

    // No dropped flights: no counting line; the designated points of Jansen.
    tekst = standen->Ledenstand(kampioenschap(flights), Puntenregel::Waarde::Aangewezen, "QXPT");
    ASSERT_TRUE(tekst);
    // Jansen has 10 designated points in five flights, 50 in all, printed as 5.0. Pietersen's
    // designated points are all zero, so he is not listed, though he is on the undesignated list.
    EXPECT_EQ(tekst->mid(4),
              QStringList({"    Kampioenschap Aangewezen   ", "", kKop, "", "  1 " + kJansen + "      5.0 "}));
}

TEST_F(Standen, EqualTotalsGoByLidnummerAndUnknownMembersShowQuestionMarks)
{
    // The file gives 0009 before 0002 with the same 125 points, so the expected order cannot come
    // from the order of the lines. 0009 is not in the members table and gets question marks padded
    // to the width of a name; it keeps its place and its total. A total below one point has no
    // leading zero: 5 becomes ".5".
    bestand("Data", "QXPHB01", {qxpt("12340009", 125, 0), qxpt("12340002", 125, 0), qxpt("12340001", 5, 0)});
    const std::optional<QStringList> tekst = standen->Ledenstand(kampioenschap({"B01"}, 0, {}),
                                                                 Puntenregel::HokGemiddelde, "QXPH");
    ASSERT_TRUE(tekst);
    EXPECT_EQ(standen->AantalKopregels(), 2);
    EXPECT_EQ(*tekst, QStringList({" De Zwaluw Aalten", "", "", "    Kampioenschap per hok   ", "", kKop, "",
                                   "  1 " + kPietersen + "     12.5 ",
                                   "  2 " + QString(" ? ? ? ").leftJustified(20) + "     12.5 ",
                                   "  3 " + kJansen + "       .5 "}));
}

TEST_F(Standen, OtherClubsCountOnlyOnTheListOfTheMode)
{
    // Only 5678 is named here, yet the club's own 1234 stays on the list of mode N as well. 9999
    // belongs to neither and must be missing from both lists, although it has the most points.
    hoofd.SetInkorfVerenigingen({"5678"});
    dm->tbLeden.insert();
    dm->tbLeden.setValue("Vernr", "5678");
    dm->tbLeden.setValue("Lidnr", "0001");
    dm->tbLeden.setValue("Naam", "Visser");
    dm->tbLeden.post();
    // The same lines go into both folders, so a difference between the two lists comes from the
    // clubs that count and not from the points.
    const QStringList regels = {qxpt("12340001", 30, 0), qxpt("56780001", 40, 0), qxpt("99990001", 50, 0)};
    bestand("Data", "QXPTA01", regels);
    bestand("Data/Inkorf", "QXPTA01", regels);

    std::optional<QStringList> tekst = standen->Ledenstand(kampioenschap({"A01"}), Puntenregel::Waarde::Onaangewezen,
                                                           "QXPT");
    ASSERT_TRUE(tekst);
    EXPECT_EQ(tekst->mid(8), QStringList({"  1 " + kJansen + "      3.0 "}));

    standen->SetGroep("N");
    tekst = standen->Ledenstand(kampioenschap({"A01"}), Puntenregel::Waarde::Onaangewezen, "QXPT");
    ASSERT_TRUE(tekst);
    EXPECT_EQ(tekst->first(), " Inkorfcentrum De Zwaluw Aalten");
    EXPECT_EQ(tekst->mid(8), QStringList({"  1 " + QString("Visser").leftJustified(20) + "      4.0 ",
                                          "  2 " + kJansen + "      3.0 "}));
}

TEST_F(Standen, TheClubLineFollowsTheMode)
{
    hoofd.SetVereniging("1234", "De Zwaluw", "Aalten", "Combinatie Oost");
    inst->edGroepsNaam = "Groep Noord";
    const std::pair<QString, QString> gevallen[] = {
        {"V", " De Zwaluw Aalten"},
        {"Z", " De Zwaluw Aalten"},
        {"N", " Inkorfcentrum De Zwaluw Aalten"},
        {"S", " Samenspel Combinatie Oost"},
        {"C", " De Zwaluw AaltenGroep Noord"},
    };
    // The number of heading lines is the same in these modes: club, empty line and two headings
    // make four, while Kopregels also holds the closing empty line and so has five.
    for (const auto &[modus, regel] : gevallen) {
        SCOPED_TRACE(modus.toStdString());
        standen->SetGroep(modus);
        standen->MaakKopregels("Stand", "Seizoen 2025");
        EXPECT_EQ(standen->Kopregels(), QStringList({regel, "", " Stand", " Seizoen 2025", ""}));
        EXPECT_EQ(standen->AantalKopregels(), 4);
    }
}

TEST_F(Standen, ColumnsPerFlightAndSideBySide)
{
    // Jansen has designated points in C01 and C03 (125 + 5 = 130, or 13.0), Pietersen in C02.
    // Pietersen alone has undesignated points, which makes the left of the two lists below the
    // shorter one.
    bestand("Data", "QXPTC01", {qxpt("12340001", 0, 125)});
    bestand("Data", "QXPTC02", {qxpt("12340002", 20, 40)});
    bestand("Data", "QXPTC03", {qxpt("12340001", 0, 5)});
    const Kampioenschap k = kampioenschap({"C01", "C02", "C03"});

    standen->SetKolomPerVlucht(true);
    std::optional<QStringList> tekst = standen->Ledenstand(k, Puntenregel::Waarde::Aangewezen, "QXPT");
    ASSERT_TRUE(tekst);
    const QString kolomkop = " PC Naam                   Totpnt      C01      C02      C03 ";
    // A flight without points for the member shows a lone decimal point, in the place where the
    // point of a number would stand, so the columns stay aligned.
    EXPECT_EQ(tekst->mid(4), QStringList({"    Kampioenschap Aangewezen   ", "", kolomkop, "",
                                          "  1 " + kJansen + " " + "    13.0" + " " + " " + "    12.5" + " " +
                                              "      . " + " " + "      .5",
                                          "  2 " + kPietersen + " " + "     4.0" + " " + " " + "      . " + " " +
                                              "     4.0" + " " + "      . "}));

    // Side by side: without columns; the longer right list gets blank left parts.
    tekst = standen->NaastElkaar(k);
    ASSERT_TRUE(tekst);
    // The right list begins at position 43. Lines where the left list is empty or has run out
    // still need 43 blanks, or the right part would shift to the left.
    const QString leeg43(43, ' ');
    auto links = [](const QString &s) { return s.leftJustified(43); };
    EXPECT_EQ(tekst->mid(4),
              QStringList({links("    Kampioenschap Onaangewezen   ") + "    Kampioenschap Aangewezen   ", leeg43,
                           links(kKop) + kKop, leeg43,
                           links("  1 " + kPietersen + "      2.0 ") + "  1 " + kJansen + "     13.0 ",
                           leeg43 + "  2 " + kPietersen + "      4.0 "}));
}

TEST_F(Standen, AMissingPointsFileIsAskedAbout)
{
    bestand("Data", "QXPTA01", {qxpt("12340001", 30, 0)});
    const QString vraag = "Puntenbestand van vlucht A09 niet gevonden! \n\nVoer eerst het berekenen van de uitslag "
                          "voor deze vlucht uit \n\nDoorgaan?";
    // After Yes the standing is made without the file, but the flight still counts in the number
    // of flights: two flights less one dropped gives "1 v.d. 2". After No there is no result at
    // all, and the pigeon standing asks the same question.
    msg.expect(vraag, MessageService::Yes);
    std::optional<QStringList> tekst = standen->Ledenstand(kampioenschap({"A01", "A09"}, 1),
                                                           Puntenregel::Waarde::Onaangewezen, "QXPT");
    ASSERT_TRUE(tekst);
    EXPECT_EQ(tekst->at(5), "    1 v.d. 2 vluchten tellen");
    EXPECT_EQ(msg.shown().last().title, "Puntenbestand niet gevonden");

    msg.expect(vraag, MessageService::No);
    EXPECT_FALSE(standen->Ledenstand(kampioenschap({"A01", "A09"}), Puntenregel::Waarde::Onaangewezen, "QXPT"));
    msg.expect(vraag, MessageService::No);
    EXPECT_FALSE(standen->Duivenstand(kampioenschap({"A09"})));
}

TEST_F(Standen, APointsFieldThatIsNoNumberNamesFileAndLine)
{
    bestand("Data", "QXPTA01", {qxpt("12340001", 30, 0), "12340002000x125" + zeven(0) + zeven(0)});
    try {
        standen->Ledenstand(kampioenschap({"A01"}), Puntenregel::Waarde::Onaangewezen, "QXPT");
        // Reached when no error was thrown; without it the test would pass with none of the checks
        // below run.
        FAIL() << "no error";
    } catch (const KorvelError &e) {
        EXPECT_TRUE(e.message().contains("000x125")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("QXPTA01")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("regel 2")) << e.message().toStdString();
    }
    // Another club's line is not read at all.
    bestand("Data", "QXPTA02", {"56780002000x125"});
    // The club is compared before the points are read. This line is also too short for all its
    // fields, and still gives no error.
    EXPECT_TRUE(standen->Ledenstand(kampioenschap({"A02"}), Puntenregel::Waarde::Onaangewezen, "QXPT"));
}

TEST_F(Standen, AFlightNumberAbove99CountsButHasNoColumn)
{
    // A01 to A99 and then B00 as the hundredth flight. Points files exist for the first and the
    // last; the question about the other 98 is answered by allowAll.
    QStringList vluchten;
    for (int i = 1; i <= 99; ++i)
        vluchten << QString("A%1").arg(i, 2, 10, QChar('0'));
    vluchten << "B00";
    bestand("Data", "QXPTA01", {qxpt("12340001", 10, 0)});
    bestand("Data", "QXPTB00", {qxpt("12340001", 20, 0)});
    msg.allowAll(MessageService::Yes);
    standen->SetKolomPerVlucht(true);
    ASSERT_TRUE(standen->Ledenstand(kampioenschap(vluchten), Puntenregel::Waarde::Onaangewezen, "QXPT"));
    // The message comes once. The hundredth flight is still in the total, 10 + 20 = 30, while
    // perVlucht ends at 99 places with the first flight at index 0.
    EXPECT_EQ(msg.texts().count("Fout: vluchtteller komt boven 100 !!"), 1);
    ASSERT_EQ(standen->Ledenstanden().size(), 1u);
    const auto &s = standen->Ledenstanden()[0];
    EXPECT_EQ(s.totaal, 30);
    ASSERT_EQ(s.perVlucht.size(), 99u);
    EXPECT_EQ(s.perVlucht[0], 10);
}

// Works with pigeon files (QXDK) instead of member files (QXPT). Its vijfVluchten hides the one of
// Standen, so a test on this fixture gets the pigeons and no member points.
struct Duiven : Standen
{
    // 130 pigeons of Jansen in one flight, best first; 120 champions.
    std::optional<QStringList> honderdTwintigVan130()
    {
        QStringList regels;
        // The points 2000 - i are all different and fall with the ring number, so pigeon i has
        // rank i. Ten more pigeons than champions show that the list is cut at the limit.
        for (int i = 1; i <= 130; ++i)
            regels << qxdk("12340001", QString("5-%1").arg(i, 7, 10, QChar('0')), 2000 - i);
        bestand("Data", "QXDKA01", regels);
        inst->edAantalDuifkampioenen = "120";
        return standen->Duivenstand(kampioenschap({"A01"}, 0, "T1", "T2"));
    }

    // Two pigeons of Jansen over five flights: a hen "5-1234567" in three
    // of them, a cock "4-7654321" in all five.
    void vijfVluchten()
    {
        // In tenths the hen gets 100 + 200 + 300 = 600 and the cock 100 in each of five flights,
        // 500. The pigeon of club 5678 has the most points but must stay off the list.
        for (int i = 1; i <= 5; ++i) {
            QStringList regels;
            if (i <= 3)
                regels << qxdk("12340001", "5-1234567", 100 * i, "V");
            regels << qxdk("12340001", "4-7654321", 100) << qxdk("56780001", "5-0000001", 900);
            bestand("Data", QString("QXDKA0%1").arg(i), regels);
        }
    }
};

TEST_F(Duiven, DroppedFlightsOnlyWhenTheBoxIsTicked)
{
    vijfVluchten();
    const QStringList vluchten = {"A01", "A02", "A03", "A04", "A05"};
    const QString kop = "                 Duifkampioenschap   ";

    // The championship drops two flights in both calls; the option decides whether that is used.
    // Ticked, three flights count: the hen keeps 60.0 and the cock falls to 30.0 with 3 in the
    // count column. Not ticked, the cock has all five and 50.0, and the counting line is gone.
    standen->SetDuifkZonderSlechtste(true);
    std::optional<QStringList> tekst = standen->Duivenstand(kampioenschap(vluchten, 2));
    ASSERT_TRUE(tekst);
    EXPECT_EQ(tekst->mid(4), QStringList({kop, QString(13, ' ') + "3 v.d. 5 vluchten tellen", "", kDuifKop, "",
                                          "    1 " + kJansen + " 5-1234567 V   3     60.0",
                                          "    2 " + kJansen + " 4-7654321     3     30.0"}));

    standen->SetDuifkZonderSlechtste(false);
    tekst = standen->Duivenstand(kampioenschap(vluchten, 2));
    ASSERT_TRUE(tekst);
    EXPECT_EQ(tekst->mid(4), QStringList({kop, "", kDuifKop, "", "    1 " + kJansen + " 5-1234567 V   3     60.0",
                                          "    2 " + kJansen + " 4-7654321     5     50.0"}));
}

TEST_F(Duiven, YearlingsByTheLastDigitOfTheRingYear)
{
    vijfVluchten();
    standen->SetFilterJaarlingen(true);
    // Flight A01 holds both pigeons, so the year alone picks the one that is left. With an empty
    // year no pigeon passes the filter, rather than all of them.
    for (const auto &[jaar, ring] : {std::pair<QString, QString>{"5", "5-1234567"}, {"4", "4-7654321"}, {"", ""}}) {
        SCOPED_TRACE(jaar.toStdString());
        standen->SetJaar(jaar);
        ASSERT_TRUE(standen->Duivenstand(kampioenschap({"A01"})));
        if (ring.isEmpty()) {
            EXPECT_TRUE(standen->Duivenstanden().empty());
        } else {
            ASSERT_EQ(standen->Duivenstanden().size(), 1u);
            // The key begins with the eight characters of club and member number; the nine after
            // that are the ring: year digit, dash and seven digits.
            EXPECT_EQ(QByteArray(standen->Duivenstanden()[0].sleutel.data() + 8, 9), ring.toLatin1());
        }
    }
}

TEST_F(Duiven, MarkedPigeonsByTheRingYearOfTheirDigit)
{
    Table &hok = dm->tbHoklijsten;
    hok.create();
    hok.open();
    auto ring = [&](const QString &lidnr, const QString &jaar, const QString &nummer, const QString &markering) {
        hok.insert();
        hok.setValue("Vernr", "1234");
        hok.setValue("Lidnr", lidnr);
        hok.setValue("RingJaar", jaar);
        hok.setValue("RingNummer", nummer);
        hok.setValue("Markering", markering);
        hok.post();
    };
    ring("0001", "19", "1234567", "x"); // digit 9 in 2026 is 2019
    ring("0002", "09", "7654321", "X"); // 2009 is not
    ring("0001", "19", "1111111", "");  // not marked
    // The best pigeon, 9-2222222, is not in the loft list and counts as not marked. Of the four,
    // one has a mark under the right year, member and number, and it gets rank 1 with 30 points,
    // or 3.0.
    bestand("Data", "QXDKA01",
            {qxdk("12340001", "9-1234567", 30), qxdk("12340002", "9-7654321", 20), qxdk("12340001", "9-1111111", 10),
             qxdk("12340002", "9-2222222", 40)});
    // A ring has just one digit for its year, so the full year depends on today's date. A fixed
    // date keeps the outcome the same whenever the test runs.
    standen->SetVandaag(QDate(2026, 3, 1));
    standen->SetFilterGemarkeerd(true);
    const std::optional<QStringList> tekst = standen->Duivenstand(kampioenschap({"A01"}));
    ASSERT_TRUE(tekst);
    EXPECT_EQ(tekst->mid(8), QStringList({"    1 " + kJansen + " 9-1234567     1      3.0"}));
}

TEST_F(Duiven, FiftyPigeonsAPageUpToTheNumberOfChampions)
{
    const std::optional<QStringList> tekst = honderdTwintigVan130();
    ASSERT_TRUE(tekst);
    const QStringList kop = {
        " De Zwaluw Aalten", "", " T1", " T2", "", "                 Duifkampioenschap   ", "", kDuifKop, ""};
    const QString marker = "+" + QString(105, '-');
    // Three blocks with a heading of nine lines each and 50, 50 and 20 pigeons; an empty line and
    // a marker line stand between the blocks, but not after the last. So pigeon 1 is at index 9,
    // pigeon 51 at 9 + 50 + 2 + 9 = 70.
    ASSERT_EQ(tekst->size(), 9 + 50 + 2 + 9 + 50 + 2 + 9 + 20);
    EXPECT_EQ(tekst->mid(0, 9), kop);
    EXPECT_TRUE(tekst->at(9).startsWith("    1 "));
    EXPECT_TRUE(tekst->at(58).startsWith("   50 "));
    EXPECT_EQ(tekst->mid(59, 11), QStringList({"", marker}) + kop);
    EXPECT_TRUE(tekst->at(70).startsWith("   51 "));
    EXPECT_EQ(tekst->mid(120, 11), QStringList({"", marker}) + kop);
    EXPECT_TRUE(tekst->last().startsWith("  120 "));

    // With zero champions the call still gives a result, not a refusal; the report is then shorter
    // than the nine lines of a page heading.
    inst->edAantalDuifkampioenen = "0";
    ASSERT_TRUE(standen->Duivenstand(kampioenschap({"A01"}, 0, "T1", "T2")));
    EXPECT_EQ(standen->Rapport().size(), 4);
}

TEST_F(Duiven, PrintedStandingBreaksAtMarkersAndAtTheLineLimit)
{
    const std::optional<QStringList> tekst = honderdTwintigVan130();
    ASSERT_TRUE(tekst);
    ASSERT_EQ(standen->AantalKopregels(), 4);

    RecordingPainter rec;
    // Upright, four heading lines, size 9 and not bold for the rest. The four comes from
    // AantalKopregels, so the lines set in bold 12 are the club line to the second heading.
    ASSERT_TRUE(DrukRegelsAf(rec, *tekst, StandAfdrukOpmaak(false, 4, 9, false), "Tordel verenigingsprogramma"));
    ASSERT_EQ(rec.printedJobs().size(), 1);
    const RecordingPainter::Job &job = rec.jobs()[0];
    EXPECT_EQ(job.title, "Tordel verenigingsprogramma");
    EXPECT_EQ(job.orientation, PagePainter::Orientation::Portrait);
    // 10 pixels a unit: line p of a page at y = 43 p + 100, x = 100.
    auto y = [](int p) { return 43 * p + 100; };
    // Page 1: the 59 lines up to pigeon 50; the empty line after it does not
    // fit and begins page 2, which then takes the heading after the marker
    // at the second position (no blank sheet).
    const QList<RecordingPainter::Text> p1 = job.textsOn(1);
    ASSERT_EQ(p1.size(), 3 + 2 + 50); // empty lines draw nothing
    EXPECT_EQ(p1[0].text, " De Zwaluw Aalten");
    EXPECT_EQ(p1[0].y, y(1));
    EXPECT_EQ(p1[0].x, 100);
    EXPECT_TRUE(p1[0].bold);
    EXPECT_EQ(p1[0].size, 12);
    EXPECT_EQ(p1[2].text, " T2");
    EXPECT_EQ(p1[2].size, 12);
    EXPECT_EQ(p1[3].text, "                 Duifkampioenschap   ");
    EXPECT_EQ(p1[3].size, 9);
    EXPECT_FALSE(p1[3].bold);
    EXPECT_TRUE(p1.last().text.startsWith("   50 "));
    EXPECT_EQ(p1.last().y, y(59));
    const QList<RecordingPainter::Text> p2 = job.textsOn(2);
    ASSERT_FALSE(p2.isEmpty());
    EXPECT_EQ(p2[0].text, " De Zwaluw Aalten");
    EXPECT_EQ(p2[0].y, y(2));
    EXPECT_EQ(p2[0].size, 9); // the heading again, in the chosen size
    // Heading at 2..10, pigeons 51..99 at 11..59; pigeon 100 breaks the
    // page, the marker after it another one.
    EXPECT_TRUE(p2.last().text.startsWith("   99 "));
    EXPECT_EQ(p2.last().y, y(59));
    const QList<RecordingPainter::Text> p3 = job.textsOn(3);
    ASSERT_EQ(p3.size(), 1);
    EXPECT_TRUE(p3[0].text.startsWith("  100 "));
    EXPECT_EQ(p3[0].y, y(1));
    const QList<RecordingPainter::Text> p4 = job.textsOn(4);
    // The heading after a marker starts at the second line here too: heading at 2 to 10, pigeon
    // 101 at 11 and pigeon 120 at 30.
    EXPECT_EQ(p4[0].y, y(2));
    EXPECT_TRUE(p4.last().text.startsWith("  120 "));
    EXPECT_EQ(p4.last().y, y(30));
    EXPECT_EQ(job.pages, 4);
    // Marker lines steer the page breaks and are not drawn themselves.
    for (const RecordingPainter::Text &t : job.texts)
        EXPECT_FALSE(t.text.startsWith("+----"));

    // Lying: 40 lines a page, the unit across 1/290 of the page width.
    RecordingPainter liggend;
    QStringList lang;
    for (int i = 1; i <= 100; ++i)
        lang << QString("regel %1").arg(i);
    ASSERT_TRUE(DrukRegelsAf(liggend, lang, StandAfdrukOpmaak(true, 0, 10, true), "t"));
    const RecordingPainter::Job &l = liggend.jobs()[0];
    EXPECT_EQ(l.orientation, PagePainter::Orientation::Landscape);
    EXPECT_EQ(l.textsOn(1).size(), 40);
    EXPECT_EQ(l.textsOn(2).size(), 40);
    EXPECT_EQ(l.textsOn(3).size(), 20);
    EXPECT_EQ(l.textsOn(3)[0].y, y(1));
    // With zero heading lines the first line gets the chosen size 10 instead of 12, and bold comes
    // from the last argument.
    EXPECT_TRUE(l.texts[0].bold);
    EXPECT_EQ(l.texts[0].size, 10);
}

TEST_F(Standen, SummedToursAddEachToursOwnTotals)
{
    bestand("Data", "QXPTA01", {qxpt("12340001", 500, 0)});
    bestand("Data", "QXPTA02", {qxpt("12340001", 100, 0)});
    bestand("Data", "QXPTB01", {qxpt("12340001", 300, 0), qxpt("12340002", 100, 0)});
    // Dropped flights are taken off within each tour before the tours are added: T1 keeps the best
    // of 500 and 100, T2 its 300, together 800, printed as 80.0. Pietersen is in T2 alone and is
    // listed with that. The headings come from the call; those of the tours are empty.
    const QList<Kampioenschap> touren = {{"T1", "", "", 1, {"A01", "A02"}}, {"T2", "", "", 0, {"B01"}}};
    const QStringList tekst = standen->TourenLeden(touren, Puntenregel::Waarde::Onaangewezen, "Seizoen", {});
    EXPECT_EQ(tekst, QStringList({" De Zwaluw Aalten", "", " Seizoen", "", "    Kampioenschap Onaangewezen   ", "",
                                  kKop, "", "  1 " + kJansen + "     80.0 ", "  2 " + kPietersen + "     10.0 "}));

    // Nothing selected: the headings only.
    EXPECT_EQ(standen->TourenLeden({}, Puntenregel::Waarde::Samen, {}, {}).mid(3),
              QStringList({"      Kampioenschap Keizer   ", "", kKop, ""}));

    // A row with no partner on the right keeps its padding to 43 characters, so the comparison has
    // to include the blanks at its end.
    const QStringList naast = standen->TourenNaastElkaar(touren, "Seizoen", {});
    // No designated points: the right list has its headings only.
    EXPECT_EQ(naast.at(8), ("  1 " + kJansen + "     80.0 ").leftJustified(43));
    EXPECT_EQ(naast.at(6), kKop.leftJustified(43) + kKop);
}

TEST_F(Duiven, SummedToursOfYearlingsAddTheirCountedFlights)
{
    // Pigeon 4-1111111 has 200 + 300 = 500 over two tours, and its count is the sum of one flight
    // in each. It carries a "V" in the first file, but the summed list shows no sex. 5-2222222 has
    // the most points and drops out because its year digit is not 4.
    bestand("Data", "QXDKA01", {qxdk("12340001", "4-1111111", 200, "V"), qxdk("12340001", "5-2222222", 900)});
    bestand("Data", "QXDKB01", {qxdk("12340001", "4-1111111", 300), qxdk("12340002", "4-3333333", 100)});
    const QList<Kampioenschap> touren = {{"T1", "", "", 0, {"A01"}}, {"T2", "", "", 0, {"B01"}}};
    standen->SetFilterJaarlingen(true);
    standen->SetJaar("4");
    const QStringList tekst = standen->TourenDuiven(touren, "Jaarlingen", {});
    // No sex mark: two blanks between ring and count.
    EXPECT_EQ(tekst.mid(3), QStringList({"", "                 Duifkampioenschap   ", "", kDuifKop, "",
                                         "    1 " + kJansen + " 4-1111111    2     50.0",
                                         "    2 " + kPietersen + " 4-3333333    1     10.0"}));
}

} // namespace
