// The newspaper, teletext and report lists, the loft-list check and the
// recomputation of all flights on the screen (offscreen), opened from the
// main window over the fixture flight B01.
#include "app/ui/fmhoofd.h"
#include "frame/instellingen.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmafdrukscherm.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "results/ui/fmherrekenvluchten.h"
#include "results/ui/fmuitslag.h"

#include "../results/naberekening.h"
#include "../results/vluchtfixture.h"
#include "modaal.h"
#include "pdfprinter.h"
#include "pdftekst.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct SchermTest : VluchtTest
{
    std::unique_ptr<TfmHoofd> venster;

    void SetUp() override
    {
        VluchtTest::SetUp();
        venster = std::make_unique<TfmHoofd>(*ctx);
        hoofd.SetVluchtcode("B01");
    }

    // The preview that the click shows: its caption, lines and whether
    // they could be edited; doe runs in it before it is closed.
    struct Voorbeeld
    {
        QString titel;
        QStringList regels;
        bool bewerkbaar = false;
    };
    Voorbeeld toon(QAbstractButton *knop, const std::function<void(TfmAfdrukScherm &)> &doe = {})
    {
        Voorbeeld v;
        QTimer::singleShot(0, [&]() {
            auto *scherm = qobject_cast<TfmAfdrukScherm *>(QApplication::activeModalWidget());
            ASSERT_NE(scherm, nullptr);
            v.titel = scherm->windowTitle();
            v.regels = scherm->Regels();
            v.bewerkbaar = !scherm->RichEdit1->isReadOnly();
            if (doe)
                doe(*scherm);
            scherm->reject();
        });
        knop->click();
        EXPECT_TRUE(venster->afdrukdiensten().afdrukScherm().RichEdit1->isReadOnly());
        return v;
    }
};

TEST_F(SchermTest, NewspaperListOfTheComputedFlightInThePreview)
{
    QStringList krant;
    bool bewerkbaar = false;
    naBerekening(venster.get(), [&](TfmUitslag &u) {
        QTimer::singleShot(0, [&]() {
            auto *scherm = qobject_cast<TfmAfdrukScherm *>(QApplication::activeModalWidget());
            ASSERT_NE(scherm, nullptr);
            EXPECT_EQ(scherm->windowTitle(), "Krante uitslag");
            bewerkbaar = !scherm->RichEdit1->isReadOnly();
            krant = scherm->Regels();
            scherm->reject();
        });
        u.bbKranteUitslag->click();
    });
    venster->actie("mnUitslag")->trigger();

    // The five prizes of the fixture's result without a portion: Hendriks
    // 1, Jansen 2, 3 and 4, Bakker 5; Wolters' fastest bird has no prize,
    // so he is not listed.
    EXPECT_EQ(krant, QStringList({
                         " Uitslag Wedvlucht  ",
                         " 1234   De Zwaluw Aalten",
                         "",
                         " B01 Quievrain 14-06-2025   Los:08.00   Deelnemers:5   Duiven:15",
                         " Weer: ",
                         "",
                         " Naam                 ( AP/Mee)    Plaatscijfers   ",
                         "",
                         " Hendriks, M." + QString(8, ' ') + " (  1/  4) " + "    1",
                         " Jansen, H." + QString(10, ' ') + " (  3/  5) " + "    2    3    4",
                         " Bakker, G." + QString(10, ' ') + " (  1/  3) " + "    5",
                     }));
    EXPECT_TRUE(bewerkbaar);
    EXPECT_TRUE(venster->afdrukdiensten().afdrukScherm().RichEdit1->isReadOnly());
}

// The teletext list and the report list of the computed flight (5 prizes:
// Hendriks 1, Jansen 2, 3 and 4, Bakker 5); the report list printed to a
// PDF file from its preview.
TEST_F(SchermTest, TeletextAndReportListInThePreview)
{
    writeLines("Data/VerAfd.cfg", {"1234 05"});
    inst->rgMeldingslijstLayout = 3;
    const QString pdf = folder.file("meldingslijst.pdf");
    DrukAfNaarPdf(venster->afdrukdiensten().printer(), pdf);
    bool gezien = false;
    naBerekening(venster.get(), [&](TfmUitslag &u) {
        gezien = true;
        const Voorbeeld tele = toon(u.bbTeletekst);
        EXPECT_EQ(tele.titel, "Teletekst uitslag");
        EXPECT_TRUE(tele.bewerkbaar);
        EXPECT_EQ(tele.regels,
                  (QStringList{"De Zwaluw Quievrain", "Hendriks, M.  1", "Jansen, H.  2 3 4", "Bakker, G.  5"}));

        // The offscreen platform does not hand the activation back from the
        // preview.
        u.activateWindow();
        QApplication::setActiveWindow(&u);
        // "Allen" is chosen when the window shows, without a number box.
        EXPECT_TRUE(u.rgMeldingenVoor->button(0)->isChecked());
        EXPECT_FALSE(u.edAfdelSectorNr->isVisible());
        QTest::mouseClick(u.rgMeldingenVoor->button(1), Qt::LeftButton);
        EXPECT_TRUE(u.edAfdelSectorNr->isVisible());
        EXPECT_TRUE(u.edAfdelSectorNr->hasFocus());
        QTest::keyClicks(u.edAfdelSectorNr, "5");
        const Voorbeeld melding = toon(u.bbMeldingslijst, [](TfmAfdrukScherm &scherm) {
            QTimer::singleShot(0, [] {
                auto *dlg = qobject_cast<TfmPrinterInstellingen *>(QApplication::activeModalWidget());
                ASSERT_NE(dlg, nullptr);
                dlg->bbOK->click();
            });
            scherm.bbAfdrukken->click();
        });
        EXPECT_EQ(u.edAfdelSectorNr->text(), "05");
        EXPECT_EQ(melding.titel, "Meldingslijst");
        EXPECT_TRUE(melding.bewerkbaar);
        EXPECT_EQ(melding.regels.mid(0, 9), (QStringList{
                                                " Meldingslijst Wedvlucht  ",
                                                " 1234   De Zwaluw Aalten",
                                                "",
                                                " B01 Quievrain 14-06-2025   Los:08.00   Deelnemers:5   Duiven:15",
                                                " Weer: ",
                                                "",
                                                "pc naam               plaats       mpm",
                                                "",
                                                " 1 Hendriks, M.       Bredevoort  1500 ",
                                            }));
        EXPECT_EQ(melding.regels.size(), 8 + u.DBGrid1->model()->rowCount());

        // A division with no club lists the heading alone.
        QTest::mouseClick(u.rgMeldingenVoor->button(2), Qt::LeftButton);
        u.edAfdelSectorNr->clear();
        EXPECT_EQ(toon(u.bbMeldingslijst).regels.size(), 8);
        EXPECT_EQ(u.edAfdelSectorNr->text(), "00");
        QTest::mouseClick(u.rgMeldingenVoor->button(0), Qt::LeftButton);
        EXPECT_FALSE(u.edAfdelSectorNr->isVisible());
    });
    venster->actie("mnUitslag")->trigger();
    EXPECT_TRUE(gezien);
    ASSERT_TRUE(QFile::exists(pdf));
    const std::optional<QString> tekst = pdfTekst(pdf);
    if (!tekst)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(tekst->contains("Meldingslijst Wedvlucht")) << tekst->toStdString();
    EXPECT_TRUE(tekst->contains("Hendriks, M.")) << tekst->toStdString();
}

// A number typed after another choice, or over the padded number the last
// list left in the box, is the one the list is made for.
TEST_F(SchermTest, TheNumberTypedIsTheNumberOfTheList)
{
    writeLines("Data/VerAfd.cfg", {"1234 05"});
    writeLines("Data/AfdSec.cfg", {"05 12"});
    writeLines("Data/VerRay.cfg", {"1234 03"});
    inst->rgMeldingslijstLayout = 3;
    bool gezien = false;
    naBerekening(venster.get(), [&](TfmUitslag &u) {
        gezien = true;
        const auto typ = [](const QString &tekst) { QTest::keyClicks(QApplication::focusWidget(), tekst); };
        const int vogels = u.DBGrid1->model()->rowCount();
        const struct
        {
            const char *naam;
            int keuze;
            bool inHetVak; // clicked into the box after the choice
            const char *getypt;
            const char *nummer;
            int regels;
        } gevallen[] = {
            {"division 5", 1, false, "5", "05", 8 + vogels},
            {"sector 12 after the division", 2, false, "12", "12", 8 + vogels},
            {"rayon 3 after the sector", 3, false, "3", "03", 8 + vogels},
            {"rayon 7 typed over 03", 3, true, "7", "07", 8},
        };
        for (const auto &g : gevallen) {
            SCOPED_TRACE(g.naam);
            activeer(&u);
            if (!u.rgMeldingenVoor->button(g.keuze)->isChecked())
                QTest::mouseClick(u.rgMeldingenVoor->button(g.keuze), Qt::LeftButton);
            if (g.inHetVak)
                QTest::mouseClick(u.edAfdelSectorNr, Qt::LeftButton);
            ASSERT_TRUE(u.edAfdelSectorNr->hasFocus());
            typ(QString::fromLatin1(g.getypt));
            EXPECT_EQ(toon(u.bbMeldingslijst).regels.size(), g.regels);
            EXPECT_EQ(u.edAfdelSectorNr->text(), g.nummer);
        }
    });
    venster->actie("mnUitslag")->trigger();
    EXPECT_TRUE(gezien);
}

// Without the own club in a club file no bird is listed, and the list says
// why under its heading.
TEST_F(SchermTest, AReportListWithoutTheOwnClubSaysWhy)
{
    writeLines("Data/VerAfd.cfg", {"9999 05"});
    QStringList regels;
    naBerekening(venster.get(), [&](TfmUitslag &u) { regels = toon(u.bbMeldingslijst).regels; });
    venster->actie("mnUitslag")->trigger();
    ASSERT_EQ(regels.size(), 9);
    EXPECT_EQ(regels[8], " Vereniging 1234 staat niet in VerAfd.cfg of VerRay.cfg in de map Data: daarom staan er geen "
                         "duiven op deze lijst.");
}

// Every pigeon of the flight is missing from the empty register; the check
// stands above the computation's report, once however often it is asked.
TEST_F(SchermTest, LoftListCheckAboveTheReport)
{
    QStringList eerste, tweede;
    naBerekening(venster.get(), [&](TfmUitslag &u) {
        u.PageControl1->setCurrentWidget(u.tbUitslag);
        u.bbHoklijstControle->click();
        EXPECT_EQ(u.PageControl1->currentWidget(), u.tbFouten);
        eerste = u.RichEdit1->toPlainText().split('\n');
        u.bbHoklijstControle->click();
        tweede = u.RichEdit1->toPlainText().split('\n');
    });
    venster->actie("mnUitslag")->trigger();
    // 16 pigeons: 5 of Jansen, 2 of Bakker, 1 of de Vries, 2 of Wolters, 4
    // of Hendriks, 1 of Smit and the one of 12349999, who has no
    // participant record.
    ASSERT_EQ(eerste.size(), 16 + readLines(data + "verwacht_pijplijn_fouten").size());
    EXPECT_EQ(eerste.first(), "12340001.001  25-1234567  staat niet op hoklijst");
    EXPECT_EQ(eerste[15], "12349999.001  25-1111111  staat niet op hoklijst");
    EXPECT_EQ(eerste.mid(16), readLines(data + "verwacht_pijplijn_fouten"));
    EXPECT_EQ(tweede, eerste);
}

TEST_F(SchermTest, RecomputeAllFlightsLogsEachFlight)
{
    QStringList log;
    QString status;
    QTimer::singleShot(0, [&]() {
        auto *d = qobject_cast<TfmHerrekenVluchten *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        msg.expect("Herrekenen voltooid");
        d->bbStartRekenen->click();
        log = d->RichEdit1->toPlainText().split('\n');
        status = d->StatusBar1->currentMessage();
        EXPECT_FALSE(d->bbStoppen->isEnabled());
        d->reject();
    });
    venster->actie("mnHerrekenUitslagen")->trigger();
    EXPECT_EQ(log, QStringList({"", "B01"}) + readLines(data + "verwacht_pijplijn_fouten") + QStringList{""});
    EXPECT_EQ(status, "Bereken vlucht: B01");
}

// The box that the flight has no data is followed in the log by why the
// flight was not computed, never by "ok".
TEST_F(SchermTest, RecomputeLogsAFlightWithoutArrivalsAsNotComputed)
{
    zonderDuiven("Data/QXDNB01");
    QStringList log;
    opModaal<TfmHerrekenVluchten>([&](TfmHerrekenVluchten &d) {
        msg.expect("Geen gegevens voor berekening vlucht B01").expect("Herrekenen voltooid");
        QTest::mouseClick(d.bbStartRekenen, Qt::LeftButton);
        log = d.RichEdit1->toPlainText().split('\n');
        d.reject();
    });
    venster->actie("mnHerrekenUitslagen")->trigger();
    EXPECT_EQ(log, QStringList({"", "B01",
                                "Niet berekend: geen gegevens voor berekening (geen duif met een aankomst om te "
                                "berekenen).",
                                ""}));
}

} // namespace
