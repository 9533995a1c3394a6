// The calculator window, driven offscreen: the batch shows requests of kind
// "1" in it and waits; the test looks at the window and presses its buttons
// from the wait's own event loop.
#include "calculator/ui/frmherlei.h"

#include "calculator/herleibatch.h"
#include "herleitest.h"
#include "schermcontrole.h"
#include "tempfolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString tekst(FrmHerlei &venster, const char *veld)
{
    auto *edit = venster.findChild<QLineEdit *>(QLatin1String(veld));
    EXPECT_NE(edit, nullptr) << veld;
    return edit ? edit->text() : QString();
}

void klik(FrmHerlei &venster, const char *knop)
{
    auto *k = venster.findChild<QPushButton *>(QLatin1String(knop));
    ASSERT_NE(k, nullptr) << knop;
    ASSERT_TRUE(k->isEnabled()) << knop;
    k->click();
}

// What the user does at each wait, n counting from 0; it runs from the
// wait's event loop.
void bijElkeWacht(FrmHerlei &venster, std::function<void(int)> doe)
{
    auto n = std::make_shared<int>(0);
    QObject::connect(&venster, &FrmHerlei::wacht, &venster, [doe, n] {
        const int deze = (*n)++;
        QTimer::singleShot(0, [doe, deze] { doe(deze); });
    });
}

struct VensterTest : ::testing::Test
{
    TempProgramFolder folder;
    TestMeldingen messages;
    FrmHerlei venster;

    static Verzoek handmatig(const QString &lidnummer, const QString &latLiefhebber)
    {
        Verzoek v;
        v.soort = QStringLiteral("1");
        v.lidnummer = lidnummer;
        v.latLiefhebber = latLiefhebber;
        return v;
    }
};

TEST_F(VensterTest, ShowsTheFirstRequestAndStepsToTheSecond)
{
    schrijfVerzoeken({handmatig("12340001", "+520000,0"), handmatig("12340002", "+521500,0")});
    QStringList getoond;
    QList<int> antwoordenTijdensWacht;
    bijElkeWacht(venster, [&](int n) {
        EXPECT_TRUE(venster.isVisible());
        getoond << tekst(venster, "TxtEin(0)");
        EXPECT_EQ(tekst(venster, "TxtEin(5)"), "05-08-2017 07:00:00");
        if (n == 0) {
            EXPECT_EQ(tekst(venster, "TxtAfstand"), "140,960688");
        }
        antwoordenTijdensWacht << int(leesAntwoorden().size());
        klik(venster, "Command5");
    });

    HerleiBatch batch(messages, &venster);
    batch.Draai();

    EXPECT_EQ(getoond, QStringList({"+520000,0", "+521500,0"}));
    // The first answer is in the file while the second request waits.
    EXPECT_EQ(antwoordenTijdensWacht, QList<int>({0, 1}));
    const auto antwoorden = leesAntwoorden();
    ASSERT_EQ(antwoorden.size(), 2);
    for (const RekUitRecord &a : antwoorden) {
        EXPECT_EQ(a.veld(RekUit::Verzoek).substr(0, 1), "0");
        EXPECT_EQ(a.veld(RekUit::Foutcode), "000");
    }
    EXPECT_EQ(antwoorden[1].lidnummer(), "12340002");
}

// The window as a request shows it: its title and every text whole, at
// the default fonts of a desktop.
TEST_F(VensterTest, ShowsItsTitleAndTextsWhole)
{
    schrijfVerzoeken({handmatig("12340001", "+520000,0")});
    const QFont eerder = QApplication::font();
    for (const char *letter : {"Liberation Sans", "DejaVu Sans"}) {
        SCOPED_TRACE(letter);
        QApplication::setFont(QFont(QString::fromLatin1(letter), 9));
        FrmHerlei scherm;
        int getoond = 0;
        bijElkeWacht(scherm, [&](int) {
            ++getoond;
            EXPECT_TRUE(scherm.isVisible());
            EXPECT_EQ(scherm.windowTitle(), "HerleidenNeut volgens NPO 2008 - 2021 Versie 1.069");
            EXPECT_EQ(schermcontrole::gebreken(&scherm), QStringList{});
            klik(scherm, "Command5");
        });
        HerleiBatch batch(messages, &scherm);
        batch.Draai();
        EXPECT_EQ(getoond, 1);
    }
    QApplication::setFont(eerder);
}

TEST_F(VensterTest, ClosingEndsWithTheAnswersSoFar)
{
    schrijfVerzoeken({handmatig("12340001", "+520000,0"), handmatig("12340002", "+521500,0"), Verzoek()});
    bijElkeWacht(venster, [&](int n) {
        if (n == 0)
            klik(venster, "Command5");
        else
            venster.close();
    });
    HerleiBatch batch(messages, &venster);
    batch.Draai();
    EXPECT_TRUE(batch.isBeeindigd());
    const auto antwoorden = leesAntwoorden();
    ASSERT_EQ(antwoorden.size(), 1);
    EXPECT_EQ(antwoorden[0].lidnummer(), "12340001");
}

// TESTDATA, then "Bereken Snelheid", then "Volgende record": the answer is
// computed from the test values under the request's own member. (Under the
// rule set "NVT tm 2017", which keeps no highest speeds: this bird in the
// night would otherwise make a second pass under "NFO18".)
TEST_F(VensterTest, TestValuesRecomputedAndAnswered)
{
    schrijfVerzoeken({handmatig("12340007", "+520000,0")});
    schrijfMethode(QStringLiteral("NVT"));
    int wachten = 0;
    bijElkeWacht(venster, [&](int) {
        ++wachten;
        klik(venster, "Command7");
        EXPECT_EQ(tekst(venster, "TxtAfstand"), "1135,197030");
        EXPECT_EQ(tekst(venster, "TxtEin(11)"), "05-08-2017 01:27:41");
        EXPECT_EQ(tekst(venster, "TxtStartNeut(0)"), "22:23:00");
        EXPECT_EQ(tekst(venster, "TxtEindeNeut(2)"), "05:46:00");
        klik(venster, "Command3");
        EXPECT_EQ(tekst(venster, "TxtZuivTijd"), "05-08-2017 01:27:41");
        klik(venster, "Command5");
    });
    HerleiBatch batch(messages, &venster);
    batch.Draai();

    // Released 04-08 07:00:00, in the night of 04-08 on 05-08 at 01:27:41
    // (66461 s): timed at the end of that night, 05:45:00 (81900 s), less
    // the night of 26520 s.
    const double verwacht = 1135197030.0 / (81900 - 26520) * 60 / 1000;
    EXPECT_EQ(wachten, 1);
    const auto antwoorden = leesAntwoorden();
    ASSERT_EQ(antwoorden.size(), 1);
    const RekUitRecord &a = antwoorden[0];
    EXPECT_EQ(a.lidnummer(), "12340007");
    EXPECT_EQ(a.veld(RekUit::Afstand), "1135,197030");
    std::string snelheid = a.veld(RekUit::Snelheid1);
    snelheid[4] = '.';
    EXPECT_NEAR(std::stod(snelheid), verwacht, 1e-6);
    EXPECT_EQ(a.veld(RekUit::ZuivereTijd1), "0508012741.000000");
    EXPECT_EQ(a.veld(RekUit::Foutcode), "000");
}

TEST_F(VensterTest, AStepThatFailsShowsItsCode)
{
    schrijfVerzoeken({handmatig("12340001", "+520000,0")});
    messages.expect(QStringLiteral("fout in berekenen zon op/onder"));
    bijElkeWacht(venster, [&](int) {
        auto *datum = venster.findChild<QLineEdit *>(QStringLiteral("TxtEin(2)"));
        datum->setText(QStringLiteral("32-08-2017"));
        Q_EMIT datum->textEdited(datum->text());
        klik(venster, "Command4");
        klik(venster, "Command5");
    });
    HerleiBatch batch(messages, &venster);
    batch.Draai();
    ASSERT_EQ(leesAntwoorden().size(), 1);
    EXPECT_EQ(leesAntwoorden()[0].veld(RekUit::Foutcode), "026");
}

TEST(FrmHerleiFocus, BlanksAndSelection)
{
    const struct
    {
        const char *voor;
        const char *na;
    } gevallen[] = {
        {"  0  ", "  0"}, // the number is 0: the leading blanks stay
        {"  12", "12"},   {"12  ", "12"}, {"", " "}, {"   ", " "},
    };
    FrmHerlei venster;
    auto *edit = venster.findChild<QLineEdit *>(QStringLiteral("TxtEin(5)"));
    ASSERT_NE(edit, nullptr);
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.voor);
        edit->setText(QLatin1String(g.voor));
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(edit, &focus);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), QLatin1String(g.na));
        EXPECT_EQ(edit->selectedText(), QLatin1String(g.na));
    }
}

} // namespace
