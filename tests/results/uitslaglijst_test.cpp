/*
 * Runs the prize computation over the fixture flight and compares what comes out with values
 * worked out by hand: the result, series and prize tables, three text reports, and the result list
 * on paper and as a text file. bereken() comes first, because it fills both b and the tables in
 * dm. For the result list, Verzamel gathers everything into one UitslagLijstInvoer, and Druk,
 * Tekstbestand and Kopregels work from that alone. Tests can therefore alter the gathered input to
 * reach another mode without computing again. A RecordingPainter takes the printer's place, so
 * that drawn texts, positions and sizes can be compared.
 */
#include "results/uitslaglijst.h"

#include "base/filenames.h"
#include "base/recordingpainter.h"
#include "base/textfile.h"
#include "frame/hoofd.h"
#include "results/poules.h"
#include "results/uitslagberekening.h"

#include "poulefixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct LijstTest : PouleVluchtTest
{
    // Null until bereken() has run. It is kept as a member because the reports and Verzamel are
    // asked of the same object that did the computation.
    std::unique_ptr<UitslagBerekening> b;

    // The flight code has to be set before BerekenUitslag, which is not told the flight itself. A
    // second call would replace the object and drop its results.
    void bereken()
    {
        b = std::make_unique<UitslagBerekening>(*ctx);
        b->InitUitslagModule();
        b->SetVluchtcode("B01");
        b->BerekenUitslag(true);
    }
};

// The poules of the fixture flight through the whole computation, worked
// out by hand: poule 1 pays 2.00 to places 1 and 2 (pot 4.00); poule 2 pays
// 1.20 to Jansen's series (places 2 and 3) and 0.80 to Bakker's (places 5
// and 6, the second neutralised); poule 3 gives prizes in kind to places 1
// and 2 and keeps its guarantee of 1.00.
TEST_F(LijstTest, PoulesPrizeDistributionAndStatementOfTheFixtureFlight)
{
    bereken();
    Table &t = dm->tbUitslag;
    QStringList rijen;
    // The bars keep empty fields visible: "3||" is place 3 without an amount or a poule mark.
    for (t.first(); !t.eof(); t.next())
        rijen << t.str("Plaatscijfer") + "|" + t.str("Bedrag") + "|" + t.str("Poules");
    // Each of the first three positions in Poules stands for a poule and the 22 dashes fill the
    // rest. A letter marks money won, a dash nothing won, and a blank the prize in kind of poule
    // 3. Place 2 has "AB " and 2.00 + 1.20 = 3,2; place 5 has only poule 2, so "-B-" and 0,8.
    const QString streep(22, '-');
    EXPECT_EQ(rijen,
              (QStringList{"1|2|A- " + streep, "2|3,2|AB " + streep, "3||", "4||", "5|0,8|-B-" + streep, "6||", "7||"}));

    Table &p = dm->tbPrijzen;
    QStringList prijzen;
    for (p.first(); !p.eof(); p.next())
        prijzen << QStringList{p.str("PouleNr"),   p.str("Plaatscijfer"), p.str("PrijsOver"),
                               p.str("Lidnummer"), p.str("Getekende"),    p.str("Bedrag")}
                       .join('/');
    // Amounts are in cents here, so 120 is 1.20. A series prize is booked once, on the first place
    // of the series: places 2 and 3 give only 2/2, places 5 and 6 only 2/5. Prizes in kind have a
    // row with amount 0. The guarantee that is kept stands under place 9999 with "O" and no
    // member.
    EXPECT_EQ(prijzen,
              (QStringList{"1/1/P/12340005/1/200", "1/2/P/12340001/1/200", "2/2/P/12340001/1/120",
                           "2/5/P/12340002/1/80", "3/1/P/12340005/1/0", "3/2/P/12340001/1/0", "3/9999/O//0/100"}));

    // The series table: Jansen's places 2 and 3, Bakker's 5 and 6, slots
    // beyond the series empty.
    Table &ser = dm->tbSeries;
    QStringList serieRijen;
    for (ser.first(); !ser.eof(); ser.next()) {
        QStringList velden{ser.str("PouleNr"), ser.str("Lidnummer"), ser.str("SerieNr")};
        // The slots are numbered from 1 in the field names, and each adds a place and a marking
        // number to the row.
        for (int k = 1; k <= 4; ++k)
            velden << ser.str(QStringLiteral("Plaatscijfer%1").arg(k)) << ser.str(QStringLiteral("Getekende%1").arg(k));
        serieRijen << velden.join('/');
        // No series in this flight is longer than two pigeons, so the third speed stays zero in
        // every row.
        EXPECT_EQ(ser.value("Snelheid3").toDouble(), 0.0);
    }
    // Rows come by poule, member and series number. In "2/12340001/1/2/1/3/2/0/0/0/0" series 1 of
    // poule 2 holds place 2 with marking 1 and place 3 with marking 2, then two empty slots.
    // Entries that won nothing are listed too, such as place 7 in poule 1.
    EXPECT_EQ(
        serieRijen,
        (QStringList{"1/12340001/1/2/1/0/0/0/0/0/0", "1/12340001/2/3/2/0/0/0/0/0/0", "1/12340001/3/4/3/0/0/0/0/0/0",
                     "1/12340002/1/5/1/0/0/0/0/0/0", "1/12340002/2/6/2/0/0/0/0/0/0", "1/12340004/1/7/2/0/0/0/0/0/0",
                     "1/12340005/1/1/1/0/0/0/0/0/0", "2/12340001/1/2/1/3/2/0/0/0/0", "2/12340002/1/5/1/6/2/0/0/0/0",
                     "3/12340001/1/2/1/0/0/0/0/0/0", "3/12340005/1/1/1/0/0/0/0/0/0"}));
    // The reads below take the row found here, so the test stops if the key is missing.
    ASSERT_TRUE(ser.findKey({2, "12340001", 1}));
    // The speed has passed through single precision. The expected value must be rounded the same
    // way, since 1456.789 as a double differs from its float by more than this comparison allows.
    EXPECT_DOUBLE_EQ(ser.value("Snelheid1").toDouble(), double(1456.789f));
    EXPECT_DOUBLE_EQ(ser.value("Snelheid2").toDouble(), double(1420.5f));
    // The total is stored as its distance from 9999.999, so a faster series has a smaller value:
    // 1456.789 + 1420.500 = 2877.289 gives 7122.710.
    EXPECT_NEAR(ser.value("TotSnelheidInv").toDouble(), 9999.999 - 2877.289, 1e-3);

    // A computation without entries or prizes leaves both tables empty.
    SchrijfPouletabellen(*dm, PouleBerekening(*inst, msg));
    // The eleven series rows and seven prize rows checked above must be gone: writing replaces the
    // old contents and does not add to them.
    EXPECT_TRUE(dm->tbSeries.isEmpty());
    EXPECT_TRUE(dm->tbPrijzen.isEmpty());

    // Two unused slots of 19 characters each: 5 for the place, 5 for the marking number, a blank
    // and 8 for the speed.
    const QString blanco(38, ' ');
    // Both tables are empty by now, so these lines cannot come from them. Only poule 2 appears,
    // being the one played in series. Speeds have a decimal comma and amounts a point.
    EXPECT_EQ(
        b->GetSerieRegels(),
        (QStringList{
            " 1234   De Zwaluw Aalten", "", " Specificatie gewonnen series op vlucht: B01 Quievrain 14-06-2025", "",
            " Poule     Naam                Spel   PC  Get Snelheid   PC  Get Snelheid   PC  Get Snelheid   "
            "PC  Get Snelheid Tot.Snlh Bedrag ",
            "", " 02 Serie  Jansen, H.             1    2    1 1456,789    3    2 1420,500" + blanco + " 2877,289   1.20",
            " 02 Serie  Bakker, G.             1    5    1 1400,000    6    2 1380,250" + blanco + " 2780,250   0.80"}));

    // The 15 pigeons are 5 + 3 + 2 + 4 + 1; member 0003 is not counted, as both his pigeons only
    // fly in. Poule 2 names each winning series by its first place, 2 and 5, and the 1.00 left
    // over is the row under place 9999.
    EXPECT_EQ(
        b->GetPrijsverdelingRegels(),
        (QStringList{" 1234   De Zwaluw Aalten", "", " Prijsverdeling voor vlucht: B01 Quievrain 14-06-2025", "",
                     " Aantal deelnemers:5   Aantal duiven:15", "", " Poule      Gezet  Gewonnen op plaatscijfers:", "",
                     " 01 Kop         8    1    2 ", " 02 Serie       2    2    5 ", " 03 Natura      2    1    2 ",
                     QString(17, ' ') + "      over:    1.00"}));

    // Jansen pays 3.50 + 0.25 + 0.30 + 0.90 (6 pigeons) + 0.50 + 0.45 +
    // 2.50 and won 3.20; one of his six pigeons flies in.
    EXPECT_EQ(b->GetBetaalstaatRegels(),
              (QStringList{
                  " Betaalstaat   spelsoort: Vereniging",
                  " 1234   De Zwaluw Aalten",
                  "",
                  " B01 Quievrain 14-06-2025",
                  "",
                  " Lidnummer  Naam                 Mee Inv   Inleg Uitslag    Klok  Vracht Rek.gld. Onkost  Poules "
                  "Gewonnen Totaal",
                  "",
                  " 1234.0001  Jansen, H.             5   1    3.50    0.25    0.30    0.90    0.50    0.45    2.50    "
                  "3.20    5.20",
                  " 1234.0002  Bakker, G.             3        2.50            0.30    0.45    0.30    0.35    2.00    "
                  "0.80    5.10",
                  " 1234.0003  de Vries, J.               2                            0.30                            "
                  "        0.30",
                  " 1234.0004  Wolters, A.            2        2.00            0.30    0.30    0.20    0.30    1.00    "
                  "        4.10",
                  " 1234.0005  Hendriks, M.           4        3.00            0.30    0.60    0.40    0.40    0.50    "
                  "2.00    3.20",
                  " 1234.0006  Smit, P.               1        1.50            0.30    0.15    0.10    0.25            "
                  "        2.30",
                  "",
                  " Totaal       5 deelnemers        15   3   12.50    0.25    1.50    2.70    1.50    1.75    6.00    "
                  "6.00   20.20",
              }));
}

// The result list of the fixture flight in each layout, on paper (what the
// page printer drew) and as a text file, against files worked out by hand.
TEST_F(LijstTest, ResultListInEveryLayout)
{
    bereken();
    const QString map = data + "lijsten/";
    for (int layout = 0; layout <= 4; ++layout) {
        SCOPED_TRACE(layout);
        // Must be set before Verzamel: Druk and Tekstbestand see only the gathered input, not the
        // settings. One computation serves all five layouts.
        inst->rgUitslagLayout = layout;
        const UitslagLijstInvoer lijst = UitslagLijst::Verzamel(*ctx, *b, true);
        RecordingPainter rec;
        EXPECT_TRUE(UitslagLijst::Druk(rec, msg, lijst));
        ASSERT_EQ(rec.printedJobs().size(), 1);
        EXPECT_EQ(rec.printedJobs()[0].orientation,
                  layout >= 3 ? PagePainter::Orientation::Landscape : PagePainter::Orientation::Portrait);
        EXPECT_EQ(Opname(rec.printedJobs()[0]), readLines(map + QStringLiteral("druk_layout%1").arg(layout)));
        // The text file has just two forms here, one shared by layouts 0 and 1 and one by 2 to 4,
        // whereas each layout has its own expected page.
        EXPECT_EQ(UitslagLijst::Tekstbestand(lijst),
                  readLines(map + (layout <= 1 ? QStringLiteral("tekst_layout01") : QStringLiteral("tekst_layout234"))));
    }
}

// The column set by mode, points system, layout and settings: the headers
// on paper (and the body font) and the header line of the text file.
TEST_F(LijstTest, ColumnsByModeSystemAndSettings)
{
    bereken();
    const UitslagLijstInvoer basis = UitslagLijst::Verzamel(*ctx, *b, false);
    // The part of the text file's header line that all cases share; the mode and settings change
    // only what stands before and after it.
    const QString vast = " Afstand  AD/AP  Get Ring       Tijd     Snelheid   ";
    const struct
    {
        const char *naam;
        // Changes a copy of the gathered input, so a case states only how it differs from basis.
        std::function<void(UitslagLijstInvoer &)> zet;
        QStringList koppen;
        int letter;
        QString bestand;
    } gevallen[] = {
        {"group places and points; no next place beside them",
         [](UitslagLijstInvoer &l) {
             l.groepsplaatsenOvernemen = true;
             l.plaatscijfersGroepenOvernemen = true;
             l.volgendePlaatscijferAfdrukken = true;
         },
         {"Plc", "Groep", "Naam", " Afstand", " AD/AP ", "Get", "Ring", "Tijd", "Snelheid", "Punten", " Groep"},
         9,
         " PLC Groep Naam                 " + vast + "Punten  Groep"},
        {"mode A with the group setting ticked: smaller type, no group column",
         [](UitslagLijstInvoer &l) {
             l.groep = "A";
             l.plaatscijfersGroepenOvernemen = true;
         },
         {"Plc", "Naam", " Afstand", " AD/AP ", "Get", "Ring", "Tijd", "Snelheid", "Punten"},
         9,
         " PLC Naam                 " + vast + "Punten"},
        {"next place",
         [](UitslagLijstInvoer &l) { l.volgendePlaatscijferAfdrukken = true; },
         {"Plc", "VlgP", "Naam", " Afstand", " AD/AP ", "Get", "Ring", "Tijd", "Snelheid", "Punten"},
         10,
         " PLC VPl Naam                 " + vast + "Punten"},
        {"one point per member: not designated and designated, no group points",
         [](UitslagLijstInvoer &l) {
             l.puntenaftrek = 5;
             l.groepsplaatsenOvernemen = true;
         },
         {"Plc", "Groep", "Naam", " Afstand", " AD/AP ", "Get", "Ring", "Tijd", "Snelheid", " Onaan", "  Aang"},
         10,
         " PLC Groep Naam                 " + vast + "Onaan   Aang"},
        {"layout 1 in mode N: place of residence and club",
         [](UitslagLijstInvoer &l) {
             l.groep = "N";
             l.layout = 1;
             l.woonplaatsInBestand = true;
         },
         {"Plc", "Naam", "Plaats", "Ver", " Afstand", " AD/AP ", "Get", "Ring", "Tijd", "Snelheid", "Punten"},
         9,
         " PLC Naam                 Woonplaats   Ver  " + vast + "Punten"},
        {"layout 0 in mode N: the club only",
         [](UitslagLijstInvoer &l) { l.groep = "N"; },
         {"Plc", "Naam", "Ver", " Afstand", " AD/AP ", "Get", "Ring", "Tijd", "Snelheid", "Punten"},
         10,
         " PLC Naam                 Ver  " + vast + "Punten"},
        {"layout 4: amounts and poules",
         [](UitslagLijstInvoer &l) { l.layout = 4; },
         {"Plc", "Naam", " Afstand", " AD/AP ", "Get", "Ring", "Tijd", "Snelheid", "Punten", " Bedrag", "Poules"},
         9,
         " PLC Naam                 " + vast + "Punten  Bedrag Poules                   "},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // A fresh copy for each case, otherwise the settings of one case would carry over into the
        // next.
        UitslagLijstInvoer lijst = basis;
        g.zet(lijst);
        RecordingPainter rec;
        ASSERT_TRUE(UitslagLijst::Druk(rec, msg, lijst));
        QStringList koppen;
        int letter = 0;
        // The column headers are recognised by their height on the page, 370, so moving that row
        // means changing this test. value(0) returns a copy of the job, which stays alive for the
        // whole loop.
        for (const RecordingPainter::Text &t : rec.printedJobs().value(0).texts)
            if (t.y == 370) {
                koppen << t.text;
                letter = t.size;
            }
        EXPECT_EQ(koppen, g.koppen);
        EXPECT_EQ(letter, g.letter);
        // The column headers are the seventh line of the text file. value() gives an empty string
        // if the file is shorter, so the comparison fails without a crash.
        EXPECT_EQ(UitslagLijst::Tekstbestand(lijst).value(6), g.bestand);
    }
}

// The title lines by mode; a place of "0" prints as an empty cell.
TEST_F(LijstTest, TitlesByModeAndRowsWithoutAPlace)
{
    bereken();
    UitslagLijstInvoer lijst = UitslagLijst::Verzamel(*ctx, *b, false);
    lijst.groepDuiven = "A:12 C:5 ";
    lijst.groepsNaam = "Jeugd";
    const struct
    {
        const char *groep;
        // Paper and file titles differ in their blanks: the file puts one before the club number,
        // and in mode Z two between "Inkorfcentrum" and the number.
        QString papier, bestand;
    } gevallen[] = {
        {"V", "1234   De Zwaluw Aalten", " 1234   De Zwaluw Aalten"},
        {"B", "1234   De Zwaluw Aalten Jeugd", " 1234   De Zwaluw Aalten Jeugd"},
        {"Z", " Inkorfcentrum 1234   De Zwaluw Aalten", " Inkorfcentrum  1234   De Zwaluw Aalten"},
        {"S", " Samenspel De Zwaluw", " Samenspel De Zwaluw"},
    };
    // Set for all four modes, yet only the title of mode S uses it; the others keep "De Zwaluw
    // Aalten". Likewise groepsNaam shows only in mode B.
    lijst.afdruknaam = "De Zwaluw";
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.groep);
        lijst.groep = QString::fromLatin1(g.groep);
        EXPECT_EQ(UitslagLijst::Kopregels(lijst, false).value(1), g.papier);
        EXPECT_EQ(UitslagLijst::Kopregels(lijst, true).value(1), g.bestand);
    }
    // The input is still in mode S from the last case. The trailing blank of groepDuiven is kept.
    EXPECT_EQ(UitslagLijst::Kopregels(lijst, false).value(3), "Weer: Zonnig  Duiven groep A:12 C:5 ");

    lijst.rijen[2].Plaatscijfer = "0";
    EXPECT_TRUE(UitslagLijst::Tekstbestand(lijst).value(10).startsWith("     Jansen, H."));
    RecordingPainter rec;
    ASSERT_TRUE(UitslagLijst::Druk(rec, msg, lijst));
    const QList<RecordingPainter::Job> gedrukt = rec.printedJobs();
    ASSERT_FALSE(gedrukt.isEmpty());
    // Places are drawn at x 20, right-aligned in three characters, so a zero that was not
    // suppressed would be "  0" there.
    for (const RecordingPainter::Text &t : gedrukt[0].texts)
        EXPECT_FALSE(t.x == 20 && t.text == "  0");
}

// Type too wide for the page: the page printer says so on page 1 and
// drops the job; the list reports the copy as not printed.
TEST_F(LijstTest, TooWideTypeAbortsTheJob)
{
    struct BredeLetters : RecordingPainter
    {
        // Only the measured width is tripled; drawing is still recorded as usual. The base class
        // must be named in the call, or the function would call itself without end.
        int textWidth(const QString &tekst) const override { return 3 * RecordingPainter::textWidth(tekst); }
    };
    bereken();
    BredeLetters rec;
    // Has to be announced before Druk, which gives the message while it runs.
    msg.expect("De gekozen lettergrootte is te groot voor deze lijst");
    EXPECT_FALSE(UitslagLijst::Druk(rec, msg, UitslagLijst::Verzamel(*ctx, *b, false)));
    EXPECT_TRUE(rec.printedJobs().isEmpty());
}

} // namespace
