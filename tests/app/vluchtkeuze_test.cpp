// The flight selector as the main window opens it over the example club of
// a first start (korvel-prepare: A01 still to be basketed, A02 flown),
// driven with the keyboard alone.
#include "app/ui/fmhoofd.h"
#include "frame/hoofd.h"
#include "masterdata/ui/fmvlusel.h"

#include "contextfixture.h"
#include "guiapp.h"
#include "modaal.h"
#include "toetsenbord.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct VluchtkeuzeTest : ContextTest
{
    void vulMap() override { ASSERT_EQ(QProcess::execute(QStringLiteral(KORVEL_PREPARE), {folder.path()}), 0); }

    void SetUp() override
    {
        ContextTest::SetUp();
        ASSERT_TRUE(hoofd.LeesInstallatie());
    }
};

// The list has the focus on the current flight: Enter takes it, the arrows
// move to another, a code typed moves to the first flight that begins with
// it. The code box follows the list as the arrows move it.
TEST_F(VluchtkeuzeTest, TheFlightIsChosenWithTheKeyboard)
{
    const struct
    {
        const char *toetsen;
        const char *vak; // the code box before Enter; null: not looked at
        const char *vlucht;
    } gevallen[] = {
        {"", "A02", "A02"},    {"↑", "A01", "A01"},   {"↑↓", "A02", "A02"},
        {"A01", "A01", "A01"}, {"a", nullptr, "A01"}, {"A0↓", "A02", "A02"},
    };
    guiApp();
    TfmHoofd venster(*ctx);
    venster.bediening().OpenTabellen();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.toetsen);
        Hoofd::SchrijfActieveVluchtcode(QStringLiteral("A02"));
        bool getoond = false;
        opModaal<TfmVluSel>([&](TfmVluSel &kiezer) {
            getoond = true;
            EXPECT_TRUE(kiezer.DBGrid1->hasFocus());
            typToetsen(QString::fromUtf8(g.toetsen));
            if (g.vak) {
                EXPECT_EQ(kiezer.edVlucode->text(), g.vak);
            }
            typToetsen("\n");
        });
        venster.bbSelecteerVlucht->click();
        EXPECT_TRUE(getoond);
        EXPECT_TRUE(venster.edVlucht->text().startsWith(QString::fromLatin1(g.vlucht) + ' '))
            << venster.edVlucht->text().toStdString();
    }

    // Left with Escape after the arrows: the main window keeps its flight,
    // and the selector keeps the code its box showed for the next time.
    const QString eerder = venster.edVlucht->text();
    opModaal<TfmVluSel>([&](TfmVluSel &kiezer) {
        typToetsen("↑");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(kiezer.isVisible());
    });
    venster.bbSelecteerVlucht->click();
    EXPECT_EQ(venster.edVlucht->text(), eerder);
    EXPECT_EQ(Hoofd::LeesActieveVluchtcode().value_or(QString()), "A01");
}

} // namespace
