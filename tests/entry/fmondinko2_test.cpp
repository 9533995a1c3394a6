// The participant dialog "Inkorfstaat toevoegen" driven from the keyboard.
#include "entry/ui/fmondinko2.h"

#include "masterdata/ui/fmlidsel.h"

#include "ledenfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct OndInko2ToetsenTest : LedenTest
{
    std::unique_ptr<TfmOndInko2> d;
    // What the member pickers that opened stood on, each closed at once.
    QStringList kiezers;
    QTimer sluiter;

    void SetUp() override
    {
        LedenTest::SetUp();
        for (const char *nr : {"0001", "0002", "0003", "0005"})
            lid("1234", nr, QStringLiteral("Lid ") + nr);
        Table &deelnemers = dm->tbUDP1;
        if (!deelnemers.isOpen())
            deelnemers.open();
        deelnemers.insert();
        deelnemers.setValue("Lidnummer", "12340002");
        deelnemers.setValue("Mee", 8);
        deelnemers.post();
        d = std::make_unique<TfmOndInko2>(*ctx);
        QObject::connect(&sluiter, &QTimer::timeout, [this] {
            if (auto *kies = qobject_cast<TfmLidSel *>(QApplication::activeModalWidget())) {
                kiezers << kies->GetLidnummer();
                kies->reject();
            }
        });
        sluiter.start(5);
    }

    void toon(int modus)
    {
        d->SetModus(modus);
        d->show();
        QApplication::setActiveWindow(d.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    }

    static void toets(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
};

// Four digits move on to "Aantal duiven" by themselves; the Tab typed
// after them out of habit does not skip it, and Enter is OK.
TEST_F(OndInko2ToetsenTest, MemberTabCountEnterAddsTheParticipant)
{
    toon(0);
    ASSERT_TRUE(d->edLidnum->hasFocus());
    QTest::keyClicks(d->edLidnum, "0003");
    toets(Qt::Key_Tab);
    EXPECT_TRUE(d->edAantalDuiven->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "12");
    toets(Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->GetInvoer().lidnummer, "12340003");
    EXPECT_EQ(d->GetInvoer().aantalDuiven, "12");
    EXPECT_TRUE(kiezers.isEmpty()) << "Enter opened the member picker";
}

TEST_F(OndInko2ToetsenTest, EnterIsOkWhenTheNumberBasketedIsChanged)
{
    toon(1);
    ASSERT_TRUE(d->edAantalDuiven->hasFocus());
    EXPECT_EQ(d->edAantalDuiven->text(), "8");
    d->edAantalDuiven->selectAll();
    QTest::keyClicks(d->edAantalDuiven, "9");
    toets(Qt::Key_Enter);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->edAantalDuiven->text(), "9");
    EXPECT_TRUE(kiezers.isEmpty());
}

// The member picker opens from its button, on the member typed (after an
// unknown one, on the first one after it).
TEST_F(OndInko2ToetsenTest, ThePickerStandsOnTheNumberTyped)
{
    for (const auto &[getypt, lid] : {std::pair{"0002", "12340002"}, {"0004", "12340005"}, {"", "12340001"}}) {
        SCOPED_TRACE(getypt);
        toon(0);
        if (QString(getypt) == "0004")
            msg.expect("Onbekend lidnummer");
        QTest::keyClicks(d->edLidnum, getypt);
        d->bbZoekLid->click();
        EXPECT_EQ(kiezers, QStringList{lid});
        kiezers.clear();
        d->bbAnnuleren->click();
    }
}

} // namespace
