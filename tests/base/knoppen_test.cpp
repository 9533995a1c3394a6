// Enter on the buttons of the house's button factory, offscreen.
#include "base/ui/knoppen.h"

#include "modaal.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog as most are made: an edit, a button of its own, and OK (the
// default) with Annuleren.
struct ZoekDialoog : QDialog
{
    QLineEdit *edit;
    QPushButton *zoeken;
    OkAnnuleren knoppen{};
    int gezocht = 0;

    ZoekDialoog()
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        zoeken = MaakKnop(this, QStringLiteral("bbZoeken"), QStringLiteral("Zoeken"));
        layout->addWidget(zoeken);
        knoppen = MaakOkAnnuleren(this, layout);
        connect(zoeken, &QPushButton::clicked, this, [this]() { ++gezocht; });
        connect(knoppen.ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(knoppen.annuleren, &QPushButton::clicked, this, &QDialog::reject);
    }
};

TEST(Knoppen, EnterPressesTheFocusedButtonAndInAnEditTheDefault)
{
    const struct
    {
        const char *naam;
        QWidget *(*focus)(ZoekDialoog &);
        Qt::Key toets;
        int gezocht;
        bool open;
        QDialog::DialogCode uitkomst;
    } gevallen[] = {
        {"Enter on a button of its own", [](ZoekDialoog &d) -> QWidget * { return d.zoeken; }, Qt::Key_Return, 1, true,
         QDialog::Rejected},
        {"keypad Enter on it", [](ZoekDialoog &d) -> QWidget * { return d.zoeken; }, Qt::Key_Enter, 1, true,
         QDialog::Rejected},
        {"Enter on Annuleren cancels, not OK", [](ZoekDialoog &d) -> QWidget * { return d.knoppen.annuleren; },
         Qt::Key_Return, 0, false, QDialog::Rejected},
        {"Enter in the edit is OK", [](ZoekDialoog &d) -> QWidget * { return d.edit; }, Qt::Key_Return, 0, false,
         QDialog::Accepted},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        ZoekDialoog d;
        d.show();
        activeer(&d);
        g.focus(d)->setFocus();
        ASSERT_TRUE(g.focus(d)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), g.toets);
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
