// The newspaper list and the recomputation of all flights on the screen
// (offscreen), opened from the main window over the fixture flight B01.
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmafdrukscherm.h"
#include "app/ui/fmhoofd.h"
#include "results/ui/fmherrekenvluchten.h"
#include "results/ui/fmuitslag.h"

#include "naberekening.h"
#include "vluchtfixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the real main window on the fixture's data. The base SetUp has to come first, because the
// window is built from the context that is dereferenced here; the flight code is set before a test
// triggers a menu action.
struct SchermTest : VluchtTest
{
    std::unique_ptr<TfmHoofd> venster;

    void SetUp() override
    {
        VluchtTest::SetUp();
        venster = std::make_unique<TfmHoofd>(*ctx);
        hoofd.SetVluchtcode("B01");
    }
};

TEST_F(SchermTest, NewspaperListOfTheComputedFlightInThePreview)
{
    QStringList krant;
    bool bewerkbaar = false;
    // Registered before the menu action is triggered, since the callback does its work while that
    // action is still running; the locals it fills are compared only afterwards.
    naBerekening(venster.get(), [&](TfmUitslag &u) {
        // The click below does not return while the modal preview is open, so the inspection is
        // queued first and runs inside the preview's own event loop. Its reject() lets the click
        // return.
        QTimer::singleShot(0, [&]() {
            auto *scherm = qobject_cast<TfmAfdrukScherm *>(QApplication::activeModalWidget());
            // A failed ASSERT in a lambda leaves only the lambda; the test itself goes on, and the
            // empty list then fails the comparison below.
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
    // The preview belongs to the shared print services, so the editing allowed for this list must
    // be gone once it closes.
    EXPECT_TRUE(venster->afdrukdiensten().afdrukScherm().RichEdit1->isReadOnly());
}

TEST_F(SchermTest, RecomputeAllFlightsLogsEachFlight)
{
    QStringList log;
    QString status;
    QTimer::singleShot(0, [&]() {
        auto *d = qobject_cast<TfmHerrekenVluchten *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Announced before the click, because the message comes while the click is being handled.
        msg.expect("Herrekenen voltooid");
        d->bbStartRekenen->click();
        log = d->RichEdit1->toPlainText().split('\n');
        status = d->StatusBar1->currentMessage();
        EXPECT_FALSE(d->bbStoppen->isEnabled());
        d->reject();
    });
    venster->actie("mnHerrekenUitslagen")->trigger();
    // The log opens with an empty line, then the flight code, the fixture's expected report and a
    // closing empty line.
    EXPECT_EQ(log, QStringList({"", "B01"}) + readLines(data + "verwacht_pijplijn_fouten") + QStringList{""});
    EXPECT_EQ(status, "Bereken vlucht: B01");
}

} // namespace
