// The collection statement on the screen (offscreen): the grid per level,
// the fly-in check box, the basketing list from a double click, printing.
#include "overviews/ui/fmverzamelstaat.h"

#include "base/ui/klikveld.h"
#include "entry/ui/fminkorflijst.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmvlusel.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "pdftekst.h"
#include "staatfixture.h"
#include "staatvenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fixture's flight stored as "Data/QXDNA01", the flight tables empty.
struct VerzamelstaatVenster : StaatTest
{
    RecordingPainter rec;
    std::unique_ptr<Afdrukdiensten> diensten;
    std::unique_ptr<TfmVerzamelstaat> venster;
    std::unique_ptr<TfmInkorfLijst> inkorflijst;

    void SetUp() override
    {
        guiApp();
        StaatTest::SetUp();
        vulVlucht();
        bewaarVlucht({"0001", "0002", "0003"});
        maakVenster(opnemendePrinter(rec));
    }

    // Used by SetUp and again by a test that wants another printer. The supplier of the basketing
    // list belongs to the form, so each new form has to be given it again.
    void maakVenster(std::unique_ptr<SharedPrinter> printer)
    {
        diensten = std::make_unique<Afdrukdiensten>(msg, ctx->bestanden, nullptr, std::move(printer));
        venster = std::make_unique<TfmVerzamelstaat>(*ctx, *diensten);
        // The list is made when the form first asks for it and kept after that. A null inkorflijst
        // therefore tells the tests that no double click has opened it yet.
        venster->SetInkorfLijst([this]() -> TfmInkorfLijst & {
            if (!inkorflijst) {
                inkorflijst = std::make_unique<TfmInkorfLijst>(*ctx);
                // The release's year: no warning about an old flight.
                inkorflijst->Lijst().SetVandaag(QDate(2025, 6, 20));
            }
            return *inkorflijst;
        });
    }

    // Shows the form as the main window does; doe runs once the grid is
    // filled, and the form is closed afterwards.
    void toon(const QString &vluchtcode, const std::function<void(TfmVerzamelstaat &)> &doe)
    {
        // One form object is shown several times in a test, so what an earlier showing left behind
        // is reset: the loaded mark, the flight code and the text of the flight field.
        venster->SetGeladen(false);
        venster->SetVluchtcode(vluchtcode);
        venster->edVlucht->clear();
        // The grid has no model until it is filled, so a model is the sign that doe can start.
        // This is set up before exec(), which blocks until the form is closed.
        opModaalZodra<TfmVerzamelstaat>([](TfmVerzamelstaat &f) { return f.DBGrid1->model() != nullptr; },
                                        [doe](TfmVerzamelstaat &f) {
                                            doe(f);
                                            f.reject();
                                        });
        venster->exec();
    }

    static QString cel(TfmVerzamelstaat &f, int rij, int kolom)
    {
        return f.DBGrid1->model()->index(rij, kolom).data().toString();
    }
    static void dubbelklik(TfmVerzamelstaat &f, int rij)
    {
        QTableView *grid = f.DBGrid1;
        // visualRect() gives a place within the viewport, and an item view takes its mouse events
        // there, so the clicks go to the viewport and not to the view itself.
        const QPoint punt = grid->visualRect(grid->model()->index(rij, 1)).center();
        // A real double click begins with a normal click, which also makes the row current.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, punt);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, punt);
    }
};

TEST_F(VerzamelstaatVenster, TheGridFollowsTheLevelAndTheFlyInBox)
{
    toon("A01", [](TfmVerzamelstaat &f) {
        EXPECT_EQ(f.edVlucht->text(), "A01 Quievrain 14-06-2025");
        ASSERT_EQ(f.cbNiveau->count(), 14);
        EXPECT_TRUE(f.chkInvliegersWeergeven->isChecked());
        EXPECT_TRUE(f.chkInvliegersWeergeven->isEnabled());
        QAbstractItemModel *m = f.DBGrid1->model();
        // Indexes 0 to 4 are followed by 25 more columns, the last being P25 at index 29.
        ASSERT_EQ(m->columnCount(), 30);
        EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Invl");
        EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), "Uitsl");
        EXPECT_EQ(m->headerData(29, Qt::Horizontal).toString(), "P25");
        EXPECT_EQ(f.DBGrid1->columnWidth(1), 130);
        // Three participants and the totals row, which is at index 3.
        ASSERT_EQ(m->rowCount(), 4);
        // 0001 enters 10 of his 14 at level 1, so 4 fly-ins; 0002 only flies in.
        EXPECT_EQ(cel(f, 0, 2), "10");
        EXPECT_EQ(cel(f, 0, 3), "4");
        EXPECT_EQ(cel(f, 1, 2), "");
        EXPECT_EQ(cel(f, 1, 3), "5");
        // The totals row carries the highest number of eight digits as its key, so it sorts behind
        // the members.
        EXPECT_EQ(cel(f, 3, 0), "99999999");
        // The total counts one participant although three are listed, because someone who only
        // flies in is not counted.
        EXPECT_EQ(cel(f, 3, 1), "Totaal:   1");
        // The fly-ins of 0001 and 0002 together: 4 + 5 = 9.
        EXPECT_EQ(cel(f, 3, 3), "9");

        f.chkInvliegersWeergeven->click();
        EXPECT_EQ(cel(f, 0, 3), "");
        EXPECT_EQ(cel(f, 3, 3), "");

        f.cbNiveau->setFocus();
        QTest::keyClick(f.cbNiveau, Qt::Key_Down);
        // Away from level 1 the box is cleared and locked. Going back to level 1 ticks it again,
        // even though it had been unticked by hand before the level changed.
        EXPECT_FALSE(f.chkInvliegersWeergeven->isChecked());
        EXPECT_FALSE(f.chkInvliegersWeergeven->isEnabled());
        EXPECT_EQ(cel(f, 3, 1), "Totaal:   0");
        QTest::keyClick(f.cbNiveau, Qt::Key_Up);
        EXPECT_TRUE(f.chkInvliegersWeergeven->isChecked());
        EXPECT_EQ(cel(f, 3, 3), "9");
    });
}

TEST_F(VerzamelstaatVenster, ADoubleClickOpensTheBasketingListOnTheParticipant)
{
    toon("A01", [this](TfmVerzamelstaat &f) {
        // The totals row stands for nobody.
        dubbelklik(f, 3);
        EXPECT_FALSE(inkorflijst);

        QString getoond;
        opModaal<TfmInkorfLijst>([&getoond](TfmInkorfLijst &l) {
            // The dialog can be found before its activation is finished, and the participant is
            // read only after that.
            EXPECT_TRUE(QTest::qWaitFor([&l] { return l.IsGeactiveerd(); }));
            // Kept in a variable outside the dialog, so that the check comes after the click; had
            // no dialog opened, it would still be empty and the check would fail.
            getoond = l.Lijst().GetLidnummer();
            l.bbOK->click();
        });
        dubbelklik(f, 2);
        EXPECT_EQ(getoond, "12340003");
        // Built again, on the same participant.
        ASSERT_EQ(f.DBGrid1->model()->rowCount(), 4);
        EXPECT_EQ(f.DBGrid1->currentIndex().row(), 2);
        // Not just the grid but the table's own cursor is back on the participant after the
        // rebuild.
        EXPECT_EQ(dm->tbVerzamelstaat.str("Lidnummer"), "12340003");
    });

    // Not in the groups' modes.
    QDir().mkpath("Data/GroepB");
    QFile::copy("Data/QXDNA01", "Data/GroepB/QXDNA01");
    hoofd.SetGroep("B");
    // The double click in the first half made the list. It is thrown away here, or the check for
    // null below could not tell whether this mode opened it.
    inkorflijst.reset();
    toon("A01", [this](TfmVerzamelstaat &f) {
        dubbelklik(f, 0);
        EXPECT_FALSE(inkorflijst);
    });
}

TEST_F(VerzamelstaatVenster, PrintedWithTheFontOfThePrinterDialog)
{
    toon("A01", [this](TfmVerzamelstaat &f) {
        f.cbVerLijnen->setChecked(true);
        opModaal<TfmPrinterInstellingen>([](TfmPrinterInstellingen &p) {
            // The dialog comes up with font size 8, and the member's number must be printed in
            // that size.
            EXPECT_EQ(p.edLetterGrootte->value(), 8);
            p.edAantal->setValue(2);
            p.bbOK->click();
        });
        f.bbAfdrukken->click();
        const QList<RecordingPainter::Job> gedrukt = rec.printedJobs();
        ASSERT_EQ(gedrukt.size(), 2);
        const RecordingPainter::Job &job = gedrukt[0];
        EXPECT_EQ(job.orientation, PagePainter::Orientation::Landscape);
        bool totaal = false;
        for (const RecordingPainter::Text &t : job.texts) {
            // The key 99999999 is printed like a member number, with a point after the club's four
            // digits.
            totaal = totaal || t.text == "9999.9999";
            if (t.text == "1234.0001") {
                EXPECT_EQ(t.size, 8);
            }
        }
        EXPECT_TRUE(totaal);
        // With the lines box ticked there must be at least one vertical line, one that starts and
        // ends at the same x.
        EXPECT_TRUE(std::any_of(job.lines.cbegin(), job.lines.cend(), [](const auto &l) { return l.x1 == l.x2; }));
    });
}

TEST_F(VerzamelstaatVenster, TheStatementPrintsToAPdfFile)
{
    const QString pad = folder.file("verzamel.pdf");
    ctx->bestanden.ZetDialoog(antwoord(pad));
    // Replaces the form and services of SetUp, which print to the recorder.
    maakVenster(pdfPrinter());
    toon("A01", [](TfmVerzamelstaat &f) {
        opModaal<TfmPrinterInstellingen>([](TfmPrinterInstellingen &p) { p.bbOK->click(); });
        f.bbAfdrukken->click();
    });
    ASSERT_TRUE(QFile::exists(pad));
    const std::optional<QString> tekst = pdfTekst(pad);
    if (!tekst)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(tekst->contains("Verzamelstaat"));
    // The cell reads "Totaal:   1" with three spaces; the text from the PDF is compared with one.
    EXPECT_TRUE(tekst->contains("9999.9999 Totaal: 1"));
}

TEST_F(VerzamelstaatVenster, WithoutAChosenFlightTheGridIsEmpty)
{
    // This first showing fills the grid, so the second one has rows to get rid of. It opens no
    // selector, which is why the answer for that is set up after it.
    toon("A01", [](TfmVerzamelstaat &f) { EXPECT_EQ(f.DBGrid1->model()->rowCount(), 4); });
    opModaal<TfmVluSel>([](TfmVluSel &s) { s.reject(); });
    toon("", [](TfmVerzamelstaat &f) {
        EXPECT_EQ(f.edVlucht->text(), "");
        // Without a flight even the totals row is left out.
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 0);
    });
}

} // namespace
