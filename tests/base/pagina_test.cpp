#include "base/pagina.h"
#include "base/recordingpainter.h"

#include "recordingmessages.h"

#include <gtest/gtest.h>

// The recorder has 10 pixels to a unit; a character is 2 pixels wide and 3
// high per point, so at 10 points "Hi there" is 3 units high and a body row's
// text sits (4.9 - 3) / 2 = 0.95 units below the top of its slot.

namespace {

using Text = RecordingPainter::Text;

const Text *vind(const RecordingPainter::Job &job, const QString &text, int page = 0)
{
    for (const Text &t : job.texts)
        if (t.text == text && (page == 0 || t.page == page))
            return &t;
    return nullptr;
}

// Three columns of 8, 20 and 10 characters; the cell of column 1 numbers the row.
void drieKolommen(TPagina &p)
{
    p.SetKopregel1("Uitslag vlucht A01");
    p.SetKolom(1, 8, "Lidnr", "", false);
    p.SetKolom(2, 20, "Naam", "", true);
    p.SetKolom(3, 10, "Afstand", "", false);
}

TEST(Pagina, RowPastTheLastOfAPageStartsTheNextWithItsHeader)
{
    struct Case
    {
        int afdrukstand;
        int rijenPerBlad;
        int bladX, bladY; // "Blad 2" at 92 or 135 units, bottom rule + 4 + row height
        int rij1Y;
    };
    // Portrait: 223 / 50 = 4.46, "Blad" at 272 + 4 + 4.46; row 1 at 42 + 4.46 + 0.95.
    // Landscape: 135 / 30 = 4.5, "Blad" at 184 + 4 + 4.5; row 1 at 42 + 4.5 + 0.95.
    const Case cases[] = {{0, 50, 920, 2804, 474}, {1, 30, 1350, 1925, 474}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.afdrukstand);
        RecordingPainter rec;
        RecordingMessages msg;
        TPagina p(rec, msg, c.afdrukstand, 3, 10, 1);
        drieKolommen(p);
        p.BeginDocument();
        p.DrukKop();
        for (int i = 1; i <= c.rijenPerBlad + 1; ++i) {
            p.SetCel(1, QString::number(i));
            p.DrukRegel();
        }
        EXPECT_TRUE(p.EindDocument());
        ASSERT_EQ(rec.printedJobs().size(), 1);
        const RecordingPainter::Job &job = rec.jobs()[0];
        EXPECT_EQ(job.title, "Tordel verenigingsprogramma");
        EXPECT_EQ(job.pages, 2);
        const Text *blad2 = vind(job, "Blad 2");
        ASSERT_TRUE(blad2);
        EXPECT_EQ(blad2->page, 2);
        EXPECT_EQ(blad2->x, c.bladX);
        EXPECT_EQ(blad2->y, c.bladY);
        ASSERT_TRUE(vind(job, "Blad 1", 1));
        // The row that broke the page is row 1 of page 2, under a repeated header.
        const Text *laatste = vind(job, QString::number(c.rijenPerBlad + 1));
        ASSERT_TRUE(laatste);
        EXPECT_EQ(laatste->page, 2);
        EXPECT_EQ(laatste->y, c.rij1Y);
        EXPECT_EQ(laatste->x, 20); // column margin 2 units
        EXPECT_EQ(vind(job, "1")->y, c.rij1Y);
        EXPECT_TRUE(vind(job, "Lidnr", 2));
        EXPECT_TRUE(vind(job, "Uitslag vlucht A01", 2));
        EXPECT_EQ(job.texts.size(), 2 * 5 + c.rijenPerBlad + 1);
        EXPECT_EQ(rec.strayCalls(), 0);
    }
}

TEST(Pagina, HeaderPlacesTitlesRulesAndHeadings)
{
    RecordingPainter rec;
    RecordingMessages msg;
    TPagina p(rec, msg, 0, 3, 10, 1);
    drieKolommen(p);
    p.SetKolom(1, 8, "Lidnr", "", true); // column 1 never gets a rule
    p.SetKopregel2(QString(120, 'x'));   // wider than the page
    p.SetKopregelStijl(2, 1);
    p.SetKopregel3("Uitslag");
    p.SetKopregelStijl(3, 2);
    p.SetKopregelStijl(5, 2); // no such line: ignored
    p.BeginDocument();
    p.DrukKop();
    p.EindDocument();
    const RecordingPainter::Job &job = rec.jobs()[0];

    const Text *t1 = vind(job, "Uitslag vlucht A01");
    ASSERT_TRUE(t1);
    EXPECT_EQ(t1->x, 50);
    EXPECT_EQ(t1->y, 70);
    EXPECT_EQ(t1->font, "Courier New");
    EXPECT_EQ(t1->size, 12);
    EXPECT_TRUE(t1->bold);
    const Text *t2 = vind(job, QString(120, 'x'));
    ASSERT_TRUE(t2);
    EXPECT_EQ(t2->x, 50); // centred, but never left of 5 units
    EXPECT_EQ(t2->y, 120);
    // "Uitslag" in Arial 18 is 7 * 36 pixels = 25.2 units: 98 - 12.6 = 85.4.
    const Text *t3 = vind(job, "Uitslag");
    ASSERT_TRUE(t3);
    EXPECT_EQ(t3->x, 854);
    EXPECT_EQ(t3->y, 170);
    EXPECT_EQ(t3->font, "Arial");
    EXPECT_EQ(t3->size, 18);

    // Rules at 33, 46 and 272 across the page, one column rule at column 2:
    // 2 * 2 units of margin + 8 characters of 2 units.
    ASSERT_EQ(job.lines.size(), 4);
    EXPECT_EQ(job.lines[0].y1, 330);
    EXPECT_EQ(job.lines[1].y1, 460);
    EXPECT_EQ(job.lines[2].y1, 2720);
    EXPECT_EQ(job.lines[2].x2, 1960);
    EXPECT_EQ(job.lines[3].x1, 200);
    EXPECT_EQ(job.lines[3].y1, 330);
    EXPECT_EQ(job.lines[3].y2, 2720);

    // Headings at 37 units, in bold at the list's size, 2 units into their column.
    const Text *kop = vind(job, "Afstand");
    ASSERT_TRUE(kop);
    EXPECT_EQ(kop->x, 640 + 20);
    EXPECT_EQ(kop->y, 370);
    EXPECT_EQ(kop->size, 10);
    EXPECT_TRUE(kop->bold);
}

TEST(Pagina, CellsAreCutToTheirColumnAndStayUntilSetAgain)
{
    RecordingPainter rec;
    RecordingMessages msg;
    TPagina p(rec, msg, 0, 3, 10, 2);
    drieKolommen(p);
    p.SetKolom(3, 10, "Afstand in", "kilometers!", false);
    p.SetKolom(4, 10, "Niet", "", false); // outside the column count
    p.SetPaginanummers(false);
    p.BeginDocument();
    p.DrukKop();
    p.SetCel(1, "00010001");
    p.SetCel(2, "");
    p.SetCel(3, "123456789012");
    p.SetCel(0, "nul");
    p.DrukRegel();
    p.SetCel(1, "00010002");
    p.DrukRegel();
    p.EindDocument();
    const RecordingPainter::Job &job = rec.jobs()[0];

    EXPECT_FALSE(vind(job, "Niet"));
    EXPECT_FALSE(vind(job, "nul"));
    EXPECT_FALSE(vind(job, "Blad 1"));
    // Two heading rows: at 34 and 40 units, each cut to the column.
    EXPECT_EQ(vind(job, "Afstand in")->y, 340);
    EXPECT_EQ(vind(job, "kilometers")->y, 400);
    QStringList derde;
    for (const Text &t : job.texts)
        if (t.x == 660 && t.y > 460)
            derde << t.text;
    EXPECT_EQ(derde, QStringList({"1234567890", "1234567890"}));
    // Header: title and 4 headings (empty ones print nothing); rows: 2 cells each.
    EXPECT_EQ(job.texts.size(), 1 + 4 + 2 + 2);
}

TEST(Pagina, TenRowGapsShiftRowsAndFreeText)
{
    // Portrait with gaps: row height 223 / 54; row n at 42 + (n + gaps) * h + 0.95.
    RecordingPainter rec;
    RecordingMessages msg;
    TPagina p(rec, msg, 0, 1, 10, 1);
    p.SetKolom(1, 8, "Lidnr", "", false);
    p.SetTienRegelGroep();
    EXPECT_NEAR(p.GetRegelHoogte(), 4.1296296, 1e-6);
    p.BeginDocument();
    p.DrukKop();
    for (int i = 1; i <= 25; ++i) {
        p.SetCel(1, QString("r%1").arg(i));
        p.DrukRegel();
    }
    p.VolgendeRegel();
    p.TelTienRegelGroepen();
    p.DrukTekstRegel("Een vrije tekst die breder is dan de kolom");
    p.EindDocument();
    const RecordingPainter::Job &job = rec.jobs()[0];
    EXPECT_EQ(vind(job, "r10")->y, 842);  // 42 + 10h + 0.95 = 84.25
    EXPECT_EQ(vind(job, "r11")->y, 925);  // one gap: 42 + 12h + 0.95 = 92.51 (88.38 without)
    EXPECT_EQ(vind(job, "r21")->y, 1379); // two gaps: 42 + 23h + 0.95
    const Text *vrij = vind(job, "Een vrije tekst die breder is dan de kolom");
    ASSERT_TRUE(vrij);        // free text is never cut
    EXPECT_EQ(vrij->y, 1627); // row 27 with two gaps: 42 + 29h + 0.95
    EXPECT_EQ(vrij->x, 20);
}

TEST(Pagina, GapsFillTheBandExactly)
{
    struct Case
    {
        int afdrukstand;
        int rijen;
        int laatsteY; // the last row's slot ends on the band: 42 + 223 (or 135) + 0.95
    };
    for (const Case &c : {Case{0, 50, 2659}, Case{1, 30, 1779}}) {
        SCOPED_TRACE(c.afdrukstand);
        RecordingPainter rec;
        RecordingMessages msg;
        TPagina p(rec, msg, c.afdrukstand, 1, 10, 1);
        p.SetKolom(1, 8, "Lidnr", "", false);
        p.SetTienRegelGroep();
        p.BeginDocument();
        p.DrukKop();
        for (int i = 1; i <= c.rijen; ++i) {
            p.SetCel(1, QString("r%1").arg(i));
            p.DrukRegel();
        }
        p.EindDocument();
        EXPECT_EQ(rec.jobs()[0].pages, 1);
        EXPECT_EQ(vind(rec.jobs()[0], QString("r%1").arg(c.rijen))->y, c.laatsteY);
    }
}

TEST(Pagina, ListTooWideForTheFontAbortsTheJobOnce)
{
    // 35 landscape columns of 10 characters at 10 points take 24 units each.
    auto maak = [](RecordingPainter &rec, RecordingMessages &msg, int kopRijen) {
        auto p = std::make_unique<TPagina>(rec, msg, 1, 40, 10, kopRijen);
        for (int k = 1; k <= 35; ++k)
            p->SetKolom(k, 10, QString("K%1").arg(k), "", false);
        p->BeginDocument();
        p->DrukKop();
        for (int i = 0; i < 40; ++i) {
            for (int k = 1; k <= 35; ++k)
                p->SetCel(k, "x");
            p->DrukRegel();
        }
        p->VolgendeRegel();
        p->TelTienRegelGroepen();
        p->DrukTekstRegel("Einde");
        return p->EindDocument();
    };
    {
        RecordingPainter rec;
        RecordingMessages msg;
        msg.expect("De gekozen lettergrootte is te groot voor deze lijst\n\nwaardoor een gedeelte mogelijk buiten "
                   "de rechtermarge valt!");
        EXPECT_TRUE(maak(rec, msg, 1));
        ASSERT_EQ(rec.jobs().size(), 1);
        EXPECT_TRUE(rec.jobs()[0].aborted);
        EXPECT_TRUE(rec.printedJobs().isEmpty());
        EXPECT_EQ(rec.strayCalls(), 0);
    }
    {
        // With two heading rows there is no check: it prints and runs off the page.
        RecordingPainter rec;
        RecordingMessages msg;
        EXPECT_TRUE(maak(rec, msg, 2));
        ASSERT_EQ(rec.printedJobs().size(), 1);
        EXPECT_EQ(rec.jobs()[0].pages, 2);
        EXPECT_GT(vind(rec.jobs()[0], "K35")->x, 2900);
        EXPECT_TRUE(vind(rec.jobs()[0], "Einde"));
    }
}

TEST(Pagina, EveryCopyIsAJobFromPageOne)
{
    RecordingPainter rec;
    RecordingMessages msg;
    for (int kopie = 0; kopie < 2; ++kopie) {
        TPagina p(rec, msg, 1, 1, 10, 1);
        p.SetKolom(1, 8, "Lidnr", "", false);
        p.BeginDocument();
        p.DrukKop();
        for (int i = 0; i < 31; ++i)
            p.DrukRegel();
        p.EindDocument();
    }
    ASSERT_EQ(rec.printedJobs().size(), 2);
    for (const RecordingPainter::Job &job : rec.jobs()) {
        EXPECT_EQ(job.orientation, PagePainter::Orientation::Landscape);
        EXPECT_TRUE(vind(job, "Blad 1", 1));
        EXPECT_TRUE(vind(job, "Blad 2", 2));
    }
}

} // namespace
