#include "results/uitslaglijst.h"

#include "app/hoofd.h"
#include "base/filenames.h"
#include "base/recordingpainter.h"
#include "base/textfile.h"
#include "results/uitslagberekening.h"

#include "poulefixture.h"

#include <gtest/gtest.h>

namespace {

struct LijstTest : PouleVluchtTest
{
    std::unique_ptr<UitslagBerekening> b;

    void bereken()
    {
        b = std::make_unique<UitslagBerekening>(*ctx);
        b->InitUitslagModule();
        b->SetVluchtcode("B01");
        b->BerekenUitslag(true);
    }
};

// Every text a job drew, a line each: page, x, y, font, size, bold, text.
QStringList opname(const RecordingPainter::Job &job)
{
    QStringList uit;
    for (const RecordingPainter::Text &t : job.texts)
        uit << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(t.page)
                   .arg(t.x)
                   .arg(t.y)
                   .arg(t.font)
                   .arg(t.size)
                   .arg(t.bold ? 1 : 0)
                   .arg(t.text);
    return uit;
}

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
    for (t.first(); !t.eof(); t.next())
        rijen << t.str("Plaatscijfer") + "|" + t.str("Bedrag") + "|" + t.str("Poules");
    const QString streep(22, '-');
    EXPECT_EQ(rijen, (QStringList{"1|2|A- " + streep, "2|3,2|AB " + streep, "3||", "4||", "5|0,8|-B-" + streep, "6||",
                                  "7||"}));

    Table &p = dm->tbPrijzen;
    QStringList prijzen;
    for (p.first(); !p.eof(); p.next())
        prijzen << QStringList{p.str("PouleNr"), p.str("Plaatscijfer"), p.str("PrijsOver"), p.str("Lidnummer"),
                               p.str("Getekende"), p.str("Bedrag")}
                       .join('/');
    EXPECT_EQ(prijzen, (QStringList{"1/1/P/12340005/1/200", "1/2/P/12340001/1/200", "2/2/P/12340001/1/120",
                                    "2/5/P/12340002/1/80", "3/1/P/12340005/1/0", "3/2/P/12340001/1/0",
                                    "3/9999/O//0/100"}));

    const QString blanco(38, ' ');
    EXPECT_EQ(b->GetSerieRegels(),
              (QStringList{" 1234   De Zwaluw Aalten", "", " Specificatie gewonnen series op vlucht: B01 Quievrain 14-06-2025",
                           "",
                           " Poule     Naam                Spel   PC  Get Snelheid   PC  Get Snelheid   PC  Get Snelheid   "
                           "PC  Get Snelheid Tot.Snlh Bedrag ",
                           "",
                           " 02 Serie  Jansen, H.             1    2    1 1456,789    3    2 1420,500" + blanco +
                               " 2877,289   1.20",
                           " 02 Serie  Bakker, G.             1    5    1 1400,000    6    2 1380,250" + blanco +
                               " 2780,250   0.80"}));

    EXPECT_EQ(b->GetPrijsverdelingRegels(),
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
        inst->rgUitslagLayout = layout;
        const UitslagLijstInvoer lijst = UitslagLijst::Verzamel(*ctx, *b, true);
        RecordingPainter rec;
        EXPECT_TRUE(UitslagLijst::Druk(rec, msg, lijst));
        ASSERT_EQ(rec.printedJobs().size(), 1);
        EXPECT_EQ(rec.printedJobs()[0].orientation,
                  layout >= 3 ? PagePainter::Orientation::Landscape : PagePainter::Orientation::Portrait);
        EXPECT_EQ(opname(rec.printedJobs()[0]), readLines(map + QStringLiteral("druk_layout%1").arg(layout)));
        EXPECT_EQ(UitslagLijst::Tekstbestand(lijst),
                  readLines(map + (layout <= 1 ? QStringLiteral("tekst_layout01") : QStringLiteral("tekst_layout234"))));
    }
}

} // namespace
