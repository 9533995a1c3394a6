// Enter on the buttons of the house's button factory, offscreen.
#include "base/ui/knoppen.h"

#include "modaal.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog as most are made: an edit, a button of its own, and OK with
// Annuleren; OK is the default where the dialog has one.
struct ZoekDialoog : QDialog
{
    QLineEdit *edit;
    QPushButton *zoeken;
    OkAnnuleren knoppen{};
    int gezocht = 0;

    explicit ZoekDialoog(bool okIsStandaard)
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        zoeken = MaakKnop(this, layout, QStringLiteral("bbZoeken"), QStringLiteral("&Zoeken"));
        knoppen = MaakOkAnnuleren(this, layout, {.okIsStandaard = okIsStandaard});
        connect(zoeken, &QPushButton::clicked, this, [this]() { ++gezocht; });
        connect(knoppen.ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(knoppen.annuleren, &QPushButton::clicked, this, &QDialog::reject);
    }
};

// Enter and Space press the button with the focus; Enter elsewhere presses
// the default button, and nothing in a dialog that has none (not the first
// button, as Qt's auto-default would); Alt with the caption's letter
// presses its button.
TEST(Knoppen, EnterPressesTheFocusedButtonAndElsewhereOnlyTheDefault)
{
    using Focus = QWidget *(*)(ZoekDialoog &);
    const Focus opZoeken = [](ZoekDialoog &d) -> QWidget * { return d.zoeken; };
    const Focus opAnnuleren = [](ZoekDialoog &d) -> QWidget * { return d.knoppen.annuleren; };
    const Focus opEdit = [](ZoekDialoog &d) -> QWidget * { return d.edit; };
    const struct
    {
        const char *naam;
        bool okIsStandaard;
        Focus focus;
        Qt::Key toets;
        Qt::KeyboardModifiers modifiers;
        int gezocht;
        bool open;
        QDialog::DialogCode uitkomst;
    } gevallen[] = {
        {"Enter on a button of its own", true, opZoeken, Qt::Key_Return, {}, 1, true, QDialog::Rejected},
        {"keypad Enter on it", true, opZoeken, Qt::Key_Enter, Qt::KeypadModifier, 1, true, QDialog::Rejected},
        {"Space on it", true, opZoeken, Qt::Key_Space, {}, 1, true, QDialog::Rejected},
        {"Enter on it without a default", false, opZoeken, Qt::Key_Return, {}, 1, true, QDialog::Rejected},
        {"Enter on Annuleren cancels, not OK", true, opAnnuleren, Qt::Key_Return, {}, 0, false, QDialog::Rejected},
        {"Space on Annuleren", true, opAnnuleren, Qt::Key_Space, {}, 0, false, QDialog::Rejected},
        {"Enter in the edit is OK", true, opEdit, Qt::Key_Return, {}, 0, false, QDialog::Accepted},
        {"Enter in the edit without a default", false, opEdit, Qt::Key_Return, {}, 0, true, QDialog::Rejected},
        {"the caption's letter", false, opEdit, Qt::Key_Z, Qt::AltModifier, 1, true, QDialog::Rejected},
        {"OK's letter", false, opEdit, Qt::Key_O, Qt::AltModifier, 0, false, QDialog::Accepted},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        ZoekDialoog d(g.okIsStandaard);
        d.show();
        activeer(&d);
        g.focus(d)->setFocus();
        ASSERT_TRUE(g.focus(d)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), g.toets, g.modifiers);
        // A button pressed by its letter shows itself down a moment first.
        if (g.modifiers & Qt::AltModifier)
            (void)QTest::qWaitFor([&]() { return d.gezocht == g.gezocht && d.isVisible() == g.open; }, 2000);
        EXPECT_EQ(d.gezocht, g.gezocht);
        EXPECT_EQ(d.isVisible(), g.open);
        EXPECT_EQ(d.result(), g.uitkomst);
    }
}

// Outside a dialog no button is a default; Enter still presses the one with
// the focus.
TEST(Knoppen, EnterPressesTheFocusedButtonInAPlainWindow)
{
    QWidget venster;
    auto *layout = new QVBoxLayout(&venster);
    QPushButton *knop = MaakKnop(&venster, QStringLiteral("bbToevoegen"), QStringLiteral("Toevoegen"));
    layout->addWidget(new QLineEdit(&venster));
    layout->addWidget(knop);
    int gedrukt = 0;
    QObject::connect(knop, &QPushButton::clicked, [&]() { ++gedrukt; });
    venster.show();
    activeer(&venster);
    knop->setFocus();
    ASSERT_TRUE(knop->hasFocus());
    QTest::keyClick(knop, Qt::Key_Return);
    QTest::keyClick(knop, Qt::Key_Space);
    EXPECT_EQ(gedrukt, 2);
    // A modifier with Enter is not a press.
    QTest::keyClick(knop, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(gedrukt, 2);
}

} // namespace
