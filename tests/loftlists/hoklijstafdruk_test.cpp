// The printouts of the loft lists without a screen: the text lists, the two
// NPO forms on the recording painter (10 pixels to a unit, so a position of
// u units is pixel trunc(10 u)) and the run over all members.
#include "loftlists/hoklijstafdruk.h"

#include "base/messages.h"
#include "base/recordingpainter.h"
#include "frame/datmod.h"

#include "hoklijstfixture.h"
#include "qtprint.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Job = RecordingPainter::Job;

// A ring as most tests need it, so that each test sets only the fields it is about. The selections
// keep the defaults of the type.
AfdrukRing ring(const QString &nummer, const QString &geslacht = QStringLiteral("M"), bool geent = false)
{
    AfdrukRing r;
    r.land = QStringLiteral("NL");
    r.jaar = QStringLiteral("24");
    r.nummer = nummer;
    r.geslacht = geslacht;
    r.kleur = QStringLiteral("Blauw");
    r.geent = geent;
    return r;
}

// The member all forms are tried with. The totals are not counted from the rings handed in; a test
// that needs them sets them itself.
AfdrukLid jansen(QList<AfdrukRing> ringen = {})
{
    AfdrukLid lid;
    lid.vernr = QStringLiteral("1234");
    lid.lidnr = QStringLiteral("0001");
    lid.naam = QStringLiteral("Jansen");
    lid.adres = QStringLiteral("Dorpsstraat 1");
    lid.postcode = QStringLiteral("7121 AB");
    lid.plaats = QStringLiteral("Aalten");
    lid.ringen = std::move(ringen);
    return lid;
}

// Rings 24-1000001 .. numbered from 1, cocks.
QList<AfdrukRing> ringen(int aantal, int eerste = 1)
{
    // The first number is 1000000 plus eerste, so ringen(3) gives 1000001 to 1000003.
    QList<AfdrukRing> uit;
    for (int i = 0; i < aantal; ++i)
        uit << ring(QString::number(1000000 + eerste + i));
    return uit;
}

// The club name and its place return in the member block of the loft-list form, behind "Lid van
// P.V." and "Gevestigd te". The year comes in full for the title and in two digits, the way rings
// carry it.
const NPOKop kKop{QStringLiteral("2025"), QStringLiteral("25"), QStringLiteral("De Zwaluw"), QStringLiteral("Aalten")};

// The texts of a page at one pixel row as "x:text", left to right (texts at
// one place in drawing order).
QStringList opRij(const Job &job, int pagina, int y)
{
    // The row must match to the pixel: a text drawn one pixel higher or lower is left out, so a
    // shifted row shows up as an empty or shorter list.
    QList<RecordingPainter::Text> t;
    for (const auto &tekst : job.textsOn(pagina))
        if (tekst.y == y)
            t << tekst;
    std::stable_sort(t.begin(), t.end(), [](const auto &a, const auto &b) { return a.x < b.x; });
    QStringList uit;
    for (const auto &tekst : t)
        uit << QString::number(tekst.x) + ":" + tekst.text;
    return uit;
}

// The first text on any page that is exactly equal, padding included, or null. It points into the
// job, which therefore has to outlive it.
const RecordingPainter::Text *vind(const Job &job, const QString &tekst)
{
    for (const auto &t : job.texts)
        if (t.text == tekst)
            return &t;
    return nullptr;
}

// Counts the lines of one page, so that a form drawn in full on the first page only would be
// noticed.
int lijnenOp(const Job &job, int pagina)
{
    return int(std::count_if(job.lines.begin(), job.lines.end(), [&](const auto &l) { return l.page == pagina; }));
}

} // namespace

// ----- text lists -------------------------------------------------------------------

TEST(HoklijstTekst, AMemberWithoutRingsGetsTheHeadingABlankLineAndZero)
{
    // The line for rings starts with a space, which is all that remains of it without rings. The
    // six heading lines include the blank one that closes them.
    const HoklijstTekst lijst = MaakLijst(HoklijstSoort::Hoklijst, jansen());
    EXPECT_EQ(lijst.regels, QStringList({" Hoklijst van: 1234.0001", "", " Jansen", " Dorpsstraat 1",
                                         " 7121 AB  Aalten", "", " ", "", "(aantal duiven: 0)"}));
    EXPECT_EQ(lijst.titel, "Korvel_Hoklijst_12340001");
    EXPECT_EQ(lijst.kopregels, 6);
}

TEST(HoklijstTekst, SixRingsALineAndAMissingSexKeepsItsColumn)
{
    QList<AfdrukRing> r = ringen(7);
    r[1].geslacht.clear();
    r[2].geslacht = "V";
    const QStringList regels = MaakLijst(HoklijstSoort::Hoklijst, jansen(r)).regels;
    // Six heading lines, two lines of rings, a blank one and the count: seven rings need a second
    // line for the last.
    ASSERT_EQ(regels.size(), 10);
    EXPECT_EQ(regels[6], " 24-1000001M   24-1000002    24-1000003V   24-1000004M   24-1000005M   24-1000006M   ");
    // One leading space and six cells of 14 characters: 1 + 6 x 14 = 85. The ring without a sex
    // has a space in its place, otherwise the cells after it would move.
    EXPECT_EQ(regels[6].size(), 85);
    EXPECT_EQ(regels[7], " 24-1000007M   ");
    EXPECT_EQ(regels[8], "");
    EXPECT_EQ(regels[9], "(aantal duiven: 7)");
}

TEST(HoklijstTekst, TheVaccinationListCountsAndGroupsOnlyVaccinatedRings)
{
    QList<AfdrukRing> r = ringen(10);
    // Indexes 1, 4 and 8 are the rings 1000002, 1000005 and 1000009. They would fall on two lines
    // of the full list, but stand side by side here because the others are left out before the
    // lines are filled.
    for (int i : {1, 4, 8})
        r[i].geent = true;
    const HoklijstTekst lijst = MaakLijst(HoklijstSoort::Entingslijst, jansen(r));
    EXPECT_EQ(lijst.titel, "Korvel_Engintslijst_12340001");
    EXPECT_EQ(lijst.regels.mid(6),
              QStringList({" 24-1000002M   24-1000005M   24-1000009M   ", "", "(aantal duiven: 3)"}));
    EXPECT_EQ(lijst.regels[0], " Entingslijst van: 1234.0001");
}

TEST(HoklijstTekst, TheTotalListPutsEveryMarkUnderItsLabel)
{
    QList<AfdrukRing> r{ring("1000001", "M", true), ring("12345", "")};
    r[0].selecties[9] = true;
    r[1].selecties[0] = true;
    AfdrukLid lid = jansen(r);
    // Set by hand to agree with the marks above, since the helper leaves the totals at their
    // defaults.
    lid.totalen.geent = 1;
    lid.totalen.selecties[0] = 1;
    lid.totalen.selecties[9] = 1;
    const HoklijstTekst lijst = MaakLijst(HoklijstSoort::Totaallijst, lid);
    EXPECT_EQ(lijst.titel, "Korvel_Hoklijst_12340001");
    EXPECT_EQ(lijst.kopregels, 6);
    const QStringList &regels = lijst.regels;
    // The six heading lines, the labels at index 6, the rings at 7 and 8, and the totals at 10.
    ASSERT_EQ(regels.size(), 11);
    EXPECT_EQ(regels[0], " Duiven van: 1234.0001");

    // The labels end in the columns of their marks: Geënt in 21, S1 to S10
    // in 28, 35, .. 91.
    const QString &kop = regels[6];
    EXPECT_EQ(kop.size(), 95);
    EXPECT_EQ(kop.mid(16, 5), "Geënt");
    for (int s = 1; s <= 10; ++s) {
        const QString label = "S" + QString::number(s);
        SCOPED_TRACE(label.toStdString());
        // A label starts its own length before the end of its column. S1 takes the indexes 26 and
        // 27, S10 takes 88 to 90, so the last character of each stands right above its mark.
        EXPECT_EQ(kop.mid(28 + 7 * (s - 1) - label.size(), label.size()), label);
    }

    EXPECT_EQ(regels[7].left(20), " 24-1000001M        ");
    EXPECT_EQ(regels[7].at(20), 'x');
    // The tenth selection is marked with a 0, which keeps the mark one character wide. Column 91
    // is index 90, as the indexes start at 0.
    EXPECT_EQ(regels[7].at(90), '0');
    // Everything between the vaccination mark and the tenth selection, so that a mark in a wrong
    // column is noticed.
    EXPECT_EQ(regels[7].mid(21, 69).trimmed(), "");
    EXPECT_EQ(regels[7].size(), 97);
    // A short number is padded: its marks stay in their columns too.
    EXPECT_EQ(regels[8].left(20), " 24-12345           ");
    EXPECT_EQ(regels[8].at(27), '1');
    EXPECT_EQ(regels[8].size(), 97);

    const QString &tot = regels[10];
    EXPECT_EQ(tot.left(5), " Tot:");
    EXPECT_EQ(tot.mid(5, 6), "     2");
    // The totals are right-aligned to end under the marks: 5 characters for the label, 6 for the
    // number of rings, 10 for the vaccinated ones and 7 for each selection, together 5 + 6 + 10 +
    // 70 = 91.
    EXPECT_EQ(tot.mid(11, 10), "         1");
    EXPECT_EQ(tot.mid(21, 7), "      1");
    // The eight selections S2 to S9, 8 x 7 = 56 characters. A total of zero is left blank.
    EXPECT_EQ(tot.mid(28, 56).trimmed(), "");
    EXPECT_EQ(tot.mid(84, 7), "      1");
    EXPECT_EQ(tot.size(), 91);
}

// ----- the NPO loft-list form -----------------------------------------------------------

TEST(NPOHoklijst, CocksAndHensFortyRowsAPageWithTheWholeFormOnEveryPage)
{
    // Forty-five cocks for forty rows, so the first page is full and five go on to the second.
    QList<AfdrukRing> r = ringen(45);
    r[44].geslacht.clear(); // no sex: a cock
    for (int i = 0; i < 3; ++i) {
        AfdrukRing hen = ring(QString::number(2000001 + i), i == 1 ? "v" : "V");
        hen.land = "BE";
        hen.kleur = "Rood";
        // The hens are put among the cocks, at the indexes 10 to 12, so the form has to divide the
        // rings itself. One of them has a small "v", which counts as a hen too.
        r.insert(10 + i, hen);
    }
    RecordingPainter rec;
    ASSERT_TRUE(DrukNPOHoklijst(rec, jansen(r), kKop));
    ASSERT_EQ(rec.printedJobs().size(), 1);
    const Job job = rec.printedJobs()[0];
    EXPECT_EQ(job.title, "Korvel_Hoklijst_12340001");
    EXPECT_EQ(job.orientation, PagePainter::Orientation::Portrait);
    EXPECT_EQ(job.pages, 2);

    // Row p of a page at trunc(p x 4.25 + 78) units; cocks from 0, hens
    // from 107 units; land, ring and colour at +7, +17, +51.
    EXPECT_EQ(opRij(job, 1, 822), QStringList({"70:NL  ", "170:24-1000001", "510:Blauw     ", "998:1", "1140:BE  ",
                                               "1240:24-2000001", "1580:Rood      "}));
    // Worked out: 10 x (2 x 4.25 + 78) = 865. Rows 1 and 3 come to 822.5 and 907.5 and are cut off
    // to 822 and 907.
    EXPECT_EQ(opRij(job, 1, 865), QStringList({"70:NL  ", "170:24-1000002", "510:Blauw     ", "998:2", "1140:BE  ",
                                               "1240:24-2000002", "1580:Rood      "}));
    // Three texts for the cock, three for the last hen and one row number that both share.
    EXPECT_EQ(opRij(job, 1, 907).size(), 7);
    EXPECT_EQ(opRij(job, 1, 950), QStringList({"70:NL  ", "170:24-1000004", "510:Blauw     ", "998:4"}));
    // The last row of a page: 40 x 4.25 + 78 = 248 units. The number 41 starts again at the top of
    // the next page, so the numbering runs on while the rows begin anew.
    EXPECT_EQ(opRij(job, 1, 2480), QStringList({"70:NL  ", "170:24-1000040", "510:Blauw     ", "980:40"}));
    EXPECT_EQ(opRij(job, 2, 822), QStringList({"70:NL  ", "170:24-1000041", "510:Blauw     ", "980:41"}));
    // The ring whose sex was cleared stands among the cocks, in the fifth row of the second page.
    EXPECT_EQ(opRij(job, 2, 992), QStringList({"70:NL  ", "170:24-1000045", "510:Blauw     ", "980:45"}));
    EXPECT_TRUE(opRij(job, 2, 1035).isEmpty());

    for (int pagina : {1, 2}) {
        SCOPED_TRACE(pagina);
        // The frame is complete on the second page too, although no hens are left for it.
        EXPECT_EQ(lijnenOp(job, pagina), 13);
        EXPECT_EQ(opRij(job, pagina, 70), QStringList({"500:Hoklijst voor het jaar 2025"}));
        EXPECT_EQ(opRij(job, pagina, 550), QStringList({"380:DOFFERS", "1450:DUIVINNEN"}));
        EXPECT_EQ(opRij(job, pagina, 200).size(), 6);
    }
    // The rows are written in the regular face.
    const auto *rij = vind(job, "24-1000045");
    ASSERT_TRUE(rij);
    EXPECT_EQ(rij->font, "Courier New");
    EXPECT_EQ(rij->size, 9);
    EXPECT_FALSE(rij->bold);
}

TEST(NPOHoklijst, RowNumbersMoveLeftByTheirDigits)
{
    RecordingPainter rec;
    // A hundred rings, all cocks: 40 on each of the first two pages and 20 on the third.
    ASSERT_TRUE(DrukNPOHoklijst(rec, jansen(ringen(100)), kKop));
    const Job job = rec.printedJobs()[0];
    EXPECT_EQ(job.pages, 3);
    const struct
    {
        // The rows follow the same rule as above: number 9 at 9 x 4.25 + 78 = 116.25 units, so
        // pixel 1162, and number 100 in the 20th row of page 3 at 163 units, pixel 1630.
        int pagina, y;
        QString nummer;
        int x;
    } gevallen[] = {{1, 1162, "9", 998}, {1, 1205, "10", 980}, {3, 1630, "100", 961}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.nummer.toStdString());
        // Without hens the row number is the rightmost text of its row, and so the last in the
        // list.
        EXPECT_EQ(opRij(job, g.pagina, g.y).last(), QString::number(g.x) + ":" + g.nummer);
    }
}

TEST(NPOHoklijst, TheMemberBlockLabelsValuesAndCoordinates)
{
    AfdrukLid lid = jansen();
    // Seven digits are printed with a point before the last one, 5158300 as 515830.0. The
    // longitude is left empty to show that case beside it.
    lid.latitude = "5158300";
    RecordingPainter rec;
    ASSERT_TRUE(DrukNPOHoklijst(rec, lid, kKop));
    const Job job = rec.printedJobs()[0];
    // Without rings: one page, the form only.
    EXPECT_EQ(job.pages, 1);
    EXPECT_EQ(opRij(job, 1, 822), QStringList());

    // Rows from 20 units, 5 apart; labels at 2 over a colon in the 16th
    // place, values at 33 and 49, the second block at 81, 129 and 167.
    const QString dubbele = "20:               :";
    EXPECT_EQ(opRij(job, 1, 200), QStringList({dubbele, "20:Naam", "330:Jansen", "810:Geboortedatum", "1290:  Klokmerk",
                                               "1670:Kloknummer    "}));
    // Some labels bring their own colon in the 16th place, where it falls on the one already
    // drawn. Labels such as "Naam" have only the drawn one.
    EXPECT_EQ(opRij(job, 1, 250),
              QStringList({dubbele, "20:Adres          :", "330:Dorpsstraat 1", "1290:1.              "}));
    EXPECT_EQ(opRij(job, 1, 300), QStringList({dubbele, "20:Woonplaats", "330:7121 AB", "490:Aalten",
                                               "810:N.P.O.-lidnr.:", "1290:2.              "}));
    EXPECT_EQ(opRij(job, 1, 350),
              QStringList({dubbele, "20:Lid van P.V.   :", "330:De Zwaluw", "810:12340001", "1290:3.              "}));
    // The coordinates end at 116 units: 8 characters of 18 pixels, and a
    // lone "." for an empty one.
    EXPECT_EQ(opRij(job, 1, 400), QStringList({dubbele, "20:Gevestigd te   :", "330:Aalten",
                                               "810:Latitude:", "1016:515830.0", "1290:4.              "}));
    // The lone point takes one character, 1160 - 18 = 1142; the eight characters in the row above
    // start at 1160 - 8 x 18 = 1016.
    EXPECT_EQ(opRij(job, 1, 450),
              QStringList({dubbele, "20:Afdeling       :", "810:Longitude:", "1142:.", "1290:Datum inlevering:"}));

    const auto *titel = vind(job, "Hoklijst voor het jaar 2025");
    ASSERT_TRUE(titel);
    EXPECT_EQ(titel->font, "Arial");
    EXPECT_EQ(titel->size, 16);
    EXPECT_TRUE(titel->bold);
    EXPECT_TRUE(vind(job, "Naam")->bold);
    EXPECT_EQ(vind(job, "Naam")->font, "Courier New");
    EXPECT_FALSE(vind(job, "Jansen")->bold);

    // The headings of the hens are those of the cocks moved by the same 107 units as the rows: 80
    // to 1150, 330 to 1400, and 570 to 1640 for the colour.
    EXPECT_EQ(opRij(job, 1, 640), QStringList({"80:National.", "330:Nummer  ", "1150:National.", "1400:Nummer  "}));
    EXPECT_EQ(opRij(job, 1, 680), QStringList({"80:   +     ", "330:vaste   ", "570:Kleur", "970:Nr.", "1150:   +     ",
                                               "1400:vaste   ", "1640:Kleur"}));
    EXPECT_EQ(opRij(job, 1, 720), QStringList({"80:jaartal ", "330:voetring", "1150:jaartal  ", "1400:voetring"}));

    // The footer boxes: lines of 33 characters from 250 units, 4.25 apart.
    EXPECT_EQ(opRij(job, 1, 2542),
              QStringList({"20:Ringenseries jonge duiven:       ", "670:Ondergetekende verklaart dat de  ",
                           "1320:Ondergetekenden verklaren dat zij"}));
    EXPECT_EQ(opRij(job, 1, 2752),
              QStringList({"20:______________ t/m ______________", "670:Handtekening:____________________",
                           "1320:Handtekening:____________________"}));
    int voet = 0;
    // The 40th row of rings lies at 2480, so anything below 2500 belongs to the footer.
    for (const auto &t : job.texts)
        if (t.y > 2500) {
            ++voet;
            EXPECT_EQ(t.text.size(), 33) << t.text.toStdString();
        }
    // Guards the loop above, which would also pass if no footer had been drawn at all.
    EXPECT_EQ(voet, 16);

    const QList<RecordingPainter::Line> lijnen = job.lines;
    // Looks for a line by its exact end points and in the direction it was drawn; the same line
    // drawn from the other end would not be found.
    const auto heeft = [&](int x1, int y1, int x2, int y2) {
        return std::any_of(lijnen.begin(), lijnen.end(),
                           [&](const auto &l) { return l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2; });
    };
    EXPECT_TRUE(heeft(0, 150, 1960, 150));
    // The two uprights on either side of the column with row numbers, from the headings down to
    // the footer. The last line checked divides the second footer box from the third.
    EXPECT_TRUE(heeft(925, 610, 925, 2530));
    EXPECT_TRUE(heeft(1055, 610, 1055, 2530));
    EXPECT_TRUE(heeft(1310, 2530, 1310, 2800));
}

// ----- the NPO vaccination declaration ------------------------------------------------

TEST(NPOEntingslijst, CellsNumberTheRingAndFillColumnAfterColumn)
{
    // One more than the 30 lines of a column, so the last ring begins a second column.
    QList<AfdrukRing> r = ringen(31);
    r[0].jaar = "25";
    r[0].geslacht.clear(); // this year's ring without a sex: a blank
    r[1].land.clear();
    r[1].geslacht.clear(); // an older ring without a sex: "M"
    r[2].land = "BE  ";
    r[2].geslacht = "V";
    const QStringList regels = MaakNPOEntingsregels(r, "25");
    ASSERT_EQ(regels.size(), 30);
    // Ring 31 stands on the line of ring 1, four spaces after its cell. Lines without a neighbour
    // in the next column end with their own cell.
    EXPECT_EQ(regels[0], QString("  1 NL 25-1000001       ") + "    " + " 31 NL 24-1000031 M     ");
    // A cell keeps its 24 characters whatever is missing. Without a country the text is 17 long
    // and gets 7 spaces behind it, so a following column would not move.
    EXPECT_EQ(regels[1], "  2  24-1000002 M" + QString(7, ' '));
    // The country was given with spaces behind it; they do not widen the cell.
    EXPECT_EQ(regels[2], "  3 BE 24-1000003 V     ");
    EXPECT_EQ(regels[6], "  7 NL 24-1000007 M     ");
    EXPECT_EQ(regels[29], " 30 NL 24-1000030 M     ");
}

TEST(NPOEntingslijst, OneHundredTwentyRingsAPageWithTheStatementsAndBoxOnEach)
{
    // Four columns of 30 fill a page, so the 121st ring needs a second one.
    AfdrukLid lid = jansen(ringen(121));
    // None of these rings is marked as vaccinated, so the 4 in the statement can only come from
    // the totals handed in and not from a count of the rings listed.
    lid.totalen.geent = 4;
    RecordingPainter rec;
    ASSERT_TRUE(DrukNPOEntingslijst(rec, lid, kKop));
    const Job job = rec.printedJobs()[0];
    EXPECT_EQ(job.title, "Korvel_Entingslijst_12340001");
    EXPECT_EQ(job.pages, 2);
    // Rows at 57.5 + 4.5 k units, the columns' parts at 8, 52, 96, 140.
    EXPECT_EQ(opRij(job, 1, 620), QStringList({"80:  1 NL 24-1000001 M     ", "520: 31 NL 24-1000031 M     ",
                                               "960: 61 NL 24-1000061 M     ", "1400: 91 NL 24-1000091 M     "}));
    // The 30th row, at 57.5 + 30 x 4.5 = 192.5 units, still has all four columns filled.
    EXPECT_EQ(opRij(job, 1, 1925).size(), 4);
    EXPECT_EQ(opRij(job, 2, 620), QStringList({"80:121 NL 24-1000121 M     "}));
    EXPECT_TRUE(opRij(job, 2, 665).isEmpty());
    const auto *cel = vind(job, "  1 NL 24-1000001 M     ");
    EXPECT_EQ(cel->font, "Courier New");
    EXPECT_EQ(cel->size, 8);
    EXPECT_TRUE(cel->bold);

    for (int pagina : {1, 2}) {
        SCOPED_TRACE(pagina);
        // The box is drawn in full on the second page as well, for a single ring.
        EXPECT_EQ(lijnenOp(job, pagina), 7);
        EXPECT_EQ(opRij(job, pagina, 80), QStringList({"70:Verklaring van enting van duiven"}));
        EXPECT_EQ(opRij(job, pagina, 160), QStringList({"70:tegen Newcastle Disease (Paramyxo)"}));
        EXPECT_EQ(opRij(job, pagina, 270), QStringList({"70:De ondergetekende Jansen wonende te"}));
        EXPECT_EQ(opRij(job, pagina, 340), QStringList({"70:Dorpsstraat 1, 7121 AB  Aalten"}));
        EXPECT_EQ(
            opRij(job, pagina, 410),
            QStringList({"70:verklaart dat hij eigenaar c.q. houder is van in totaal 4 duiven, verblijvende op:"}));
        EXPECT_EQ(opRij(job, pagina, 550), QStringList({"70:waarvan hieronder de ringnummers volgen"}));
        EXPECT_EQ(opRij(job, pagina, 2020).size(), 1);
        EXPECT_TRUE(opRij(job, pagina, 2230).isEmpty());
        EXPECT_EQ(opRij(job, pagina, 2720).size(), 1);
        EXPECT_TRUE(
            opRij(job, pagina, 2720)[0].startsWith("70:Datum: _____________________  Handtekening dierenarts:"));
    }
    const auto *kop = vind(job, "Verklaring van enting van duiven");
    EXPECT_EQ(kop->font, "Arial");
    EXPECT_EQ(kop->size, 16);
}

TEST(NPOEntingslijst, AMemberWithoutRingsGetsOnePageWithAnEmptyBox)
{
    RecordingPainter rec;
    ASSERT_TRUE(DrukNPOEntingslijst(rec, jansen(), kKop));
    const Job job = rec.printedJobs()[0];
    EXPECT_EQ(job.pages, 1);
    EXPECT_EQ(lijnenOp(job, 1), 7);
    // 620 is the first row of cells; without rings nothing is written there, while the statement
    // and the box are still printed.
    EXPECT_TRUE(opRij(job, 1, 620).isEmpty());
}

// ----- over the tables -------------------------------------------------------------------

namespace {

// Records what the run tells and stops it once told to.
struct Voortgang : ProgressSink
{
    QStringList leden;
    // The number of members that may be reported before the run is told to stop; a negative number
    // lets it go on to the end. With 0 the answer turns to stop as soon as the first member has
    // been reported.
    int stopNa = -1;
    void status(const QString &text) override { leden << text; }
    void progress(qint64, qint64) override {}
    bool cancelled() const override { return stopNa >= 0 && leden.size() > stopNa; }
};

// The register with members of two clubs. The printing object is built on the maintenance object
// and declared after it, so that it is destroyed first.
struct AfdrukTest : HoklijstTest
{
    std::unique_ptr<HoklijstOnderhoud> onderhoud;
    std::unique_ptr<HoklijstAfdruk> afdruk;

    void SetUp() override
    {
        HoklijstTest::SetUp();
        // A number with a quote in it is a number like any other.
        lid("1234", "1'03", "Smit", "Winterswijk");
        lid("5678", "0001", "Bos", "Ede");
        // Member 0002 gets no ring here, so that a run over all members meets one it has nothing
        // to print for.
        ring("1234", "0001", "24", "", "1000001", {{"Geent", true}});
        ring("1234", "0001", "24", "", "1000002", {{"Geslacht", "V"}});
        ring("1234", "1'03", "23", "", "3000001");
        ring("5678", "0001", "22", "", "4000001");
        // A fixed day, so that nothing derived from the year changes with the day the tests are
        // run.
        onderhoud = std::make_unique<HoklijstOnderhoud>(*ctx, QDate(2025, 6, 1));
        afdruk = std::make_unique<HoklijstAfdruk>(*ctx, *onderhoud);
    }

    QStringList titels(const RecordingPainter &rec)
    {
        QStringList uit;
        for (const Job &j : rec.printedJobs())
            uit << j.title;
        return uit;
    }
};

} // namespace

TEST_F(AfdrukTest, TheMemberComesFromTheMembersTableAndTheRingsFromTheView)
{
    // Chooses the view that the rings are read from, so it comes first and with the same number as
    // the call after it.
    onderhoud->ToonLid("1234", "0001");
    const AfdrukLid lid = afdruk->Lid("1234", "0001");
    EXPECT_EQ(lid.naam, "Jansen");
    EXPECT_EQ(lid.plaats, "Aalten");
    ASSERT_EQ(lid.ringen.size(), 2);
    EXPECT_EQ(lid.ringen[1].nummer, "1000002");
    EXPECT_EQ(lid.ringen[1].geslacht, "V");
    EXPECT_EQ(lid.totalen.geent, 1);

    // Unknown: blank particulars under the number asked for.
    onderhoud->ToonLid("1234", "0009");
    const AfdrukLid onbekend = afdruk->Lid("1234", "0009");
    // The number asked for is kept although no member was found, so that the printout still says
    // whose list it is.
    EXPECT_EQ(onbekend.vernr + onbekend.lidnr, "12340009");
    EXPECT_EQ(onbekend.naam, "");
    EXPECT_TRUE(onbekend.ringen.isEmpty());
    // The lines for name and address keep their leading space. The third keeps the two spaces
    // between postcode and place as well, which makes three.
    EXPECT_EQ(MaakLijst(HoklijstSoort::Hoklijst, onbekend).regels.mid(2, 3), QStringList({" ", " ", "   "}));
}

TEST_F(AfdrukTest, TheStatementCountsTheVaccinatedRingsAndTheBoxListsAll)
{
    // Forty rings, of which the first 25 are vaccinated; the two figures differ so that the
    // statement and the list cannot be confused.
    for (int i = 0; i < 40; ++i)
        ring("1234", "0002", "24", "", QString::number(2000001 + i), {{"Land", "NL"}, {"Geent", i < 25}});
    onderhoud->ToonLid("1234", "0002");
    RecordingPainter rec;
    ASSERT_TRUE(afdruk->DrukLid(rec, HoklijstSoort::NPOEntingslijst, afdruk->Lid("1234", "0002"), 1));
    const Job job = rec.printedJobs()[0];
    EXPECT_EQ(opRij(job, 1, 410),
              QStringList({"70:verklaart dat hij eigenaar c.q. houder is van in totaal 25 duiven, verblijvende op:"}));
    // Each cell is a text of its own, so counting the texts with these ring numbers counts the
    // rings listed.
    const int cellen = int(std::count_if(job.texts.begin(), job.texts.end(),
                                         [](const auto &t) { return t.text.contains(" NL 24-20000"); }));
    EXPECT_EQ(cellen, 40);
}

TEST_F(AfdrukTest, EveryMemberWithRingsInKeyOrderEachCopyAJob)
{
    // The member of the window beforehand; the run walks every member.
    onderhoud->ToonLid("1234", "0002");
    RecordingPainter rec;
    Voortgang voortgang;
    AlleLedenUitkomst uitkomst;
    ASSERT_TRUE(afdruk->DrukAlleLeden(rec, HoklijstSoort::Hoklijst, 3, voortgang, uitkomst));
    // Three copies for each of three members, each copy a job with the same title, grouped by
    // member. Member 0002 is missing, having no rings.
    EXPECT_EQ(titels(rec),
              QStringList({"Korvel_Hoklijst_12340001", "Korvel_Hoklijst_12340001", "Korvel_Hoklijst_12340001",
                           "Korvel_Hoklijst_12341'03", "Korvel_Hoklijst_12341'03", "Korvel_Hoklijst_12341'03",
                           "Korvel_Hoklijst_56780001", "Korvel_Hoklijst_56780001", "Korvel_Hoklijst_56780001"}));
    // Each list holds its own member's rings.
    EXPECT_TRUE(vind(rec.printedJobs()[3], " 23-3000001    "));
    // Progress is told for 0002 as well, so the number of reports says nothing about what was
    // printed.
    EXPECT_EQ(voortgang.leden,
              QStringList({"1234.0001 Jansen", "1234.0002 de Vries", "1234.1'03 Smit", "5678.0001 Bos"}));
    EXPECT_EQ(uitkomst.vernr + "." + uitkomst.lidnr, "5678.0001");
    // Counts the members printed and not the copies, of which there are nine.
    EXPECT_EQ(uitkomst.gedrukt, 3);
    EXPECT_FALSE(uitkomst.gestopt);
    // Afterwards: the register shows the last member, the members table
    // stands on its first member.
    EXPECT_EQ(hok->recordCount(), 1);
    EXPECT_EQ(hok->str("Lidnr"), "0001");
    EXPECT_EQ(hok->str("Vernr"), "5678");
    EXPECT_EQ(dm->tbLeden.str("Lidnr"), "0001");
    EXPECT_EQ(dm->tbLeden.str("Vernr"), "1234");
}

TEST_F(AfdrukTest, TheRunKeepsTheMembersFilterAndStopsBetweenMembers)
{
    FilterCondition club;
    club.field = "Vernr";
    club.value = "1234";
    // Leaves out the member of club 5678. The filter stays in force for both runs below.
    dm->tbLeden.setFilter({club});
    RecordingPainter rec;
    Voortgang voortgang;
    voortgang.stopNa = 0;
    AlleLedenUitkomst uitkomst;
    // A run that was stopped still succeeds; whether it reached the end is told by gestopt.
    ASSERT_TRUE(afdruk->DrukAlleLeden(rec, HoklijstSoort::NPOHoklijst, 1, voortgang, uitkomst));
    // The stop is already due when the first member has been reported, yet that member is printed
    // in full. The run ends before the next one.
    EXPECT_EQ(titels(rec), QStringList({"Korvel_Hoklijst_12340001"}));
    EXPECT_TRUE(uitkomst.gestopt);
    EXPECT_EQ(uitkomst.lidnr, "0001");

    RecordingPainter alle;
    Voortgang door;
    AlleLedenUitkomst helemaal;
    ASSERT_TRUE(afdruk->DrukAlleLeden(alle, HoklijstSoort::NPOEntingslijst, 1, door, helemaal));
    // The run to the end shows that the filter was still set after the first one: both members of
    // club 1234 with rings, and none of 5678.
    EXPECT_EQ(titels(alle), QStringList({"Korvel_Entingslijst_12340001", "Korvel_Entingslijst_12341'03"}));
    EXPECT_EQ(helemaal.lidnr, "1'03");
}
