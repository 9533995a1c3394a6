// The calculator window, driven offscreen: the batch shows requests of kind
// "1" in it and waits; the test looks at the window and presses its buttons
// from the wait's own event loop.
#include "calculator/ui/frmherlei.h"

#include "calculator/herleibatch.h"
#include "herleitest.h"
#include "modaal.h"
#include "schermcontrole.h"
#include "tempfolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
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

// Types into a field as a user does: a click into it, all of it selected,
// the new text typed over it or the old one deleted.
void typ(FrmHerlei &venster, const char *veld, const QString &nieuw)
{
    auto *edit = venster.findChild<QLineEdit *>(QLatin1String(veld));
    ASSERT_NE(edit, nullptr) << veld;
    activeer(&venster);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus()) << veld;
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (nieuw.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, nieuw);
    ASSERT_EQ(edit->text(), nieuw) << veld;
}

// Alt and a letter, which must press the button named.
void letter(FrmHerlei &venster, char toets, const char *knop)
{
    auto *k = venster.findChild<QPushButton *>(QLatin1String(knop));
    ASSERT_NE(k, nullptr) << knop;
    QSignalSpy geklikt(k, &QAbstractButton::clicked);
    activeer(&venster);
    QWidget *doel = QApplication::focusWidget() ? QApplication::focusWidget() : &venster;
    QTest::keyClick(doel, toets, Qt::AltModifier);
    // A button pressed by its letter shows itself down a moment first.
    EXPECT_TRUE(geklikt.count() == 1 || geklikt.wait(2000)) << "Alt+" << toets << " " << knop;
}

// The room an edit has for its text without scrolling it: its contents
// within the frame, less the text margins, the two pixels it keeps either
// side and the cursor after the last character.
int tekstruimte(const QLineEdit *edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.state |= QStyle::State_Sunken;
    const QRect inhoud =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).marginsRemoved(edit->textMargins());
    return inhoud.width() - 2 * 2 - 1;
}

// Every field of the window with a text of the length its values have: the
// coordinates 9 characters, dates 10, moments 19 ("DD-MM-YYYY HH:MM:SS"),
// the deviations 5, speeds "#000.0000000" with four digits, distances
// 0000,000000, the net time "DDMMYYYYHHMMSS.ffffff", the highest speeds
// 0000.000, times of day 8, the seconds of a night 5, the answer code 3.
QList<std::pair<QString, QString>> veldteksten()
{
    QList<std::pair<QString, QString>> uit;
    const auto zet = [&uit](const QString &veld, const char *tekst) { uit.append({veld, QLatin1String(tekst)}); };
    for (int i : {0, 1, 6, 7})
        zet(QStringLiteral("TxtEin(%1)").arg(i), "-043200,0");
    zet(QStringLiteral("TxtEin(2)"), "28-08-2017");
    zet(QStringLiteral("TxtEin(3)"), "60");
    zet(QStringLiteral("TxtEin(4)"), "30");
    for (int i : {5, 8, 9, 10, 11})
        zet(QStringLiteral("TxtEin(%1)").arg(i), "28-08-2017 23:58:59");
    for (int i : {26, 27, 28})
        zet(QStringLiteral("TxtEin(%1)").arg(i), "-3601");
    for (const char *v : {"TxtZuivTijd", "TxtZuivTijd2"})
        zet(QLatin1String(v), "28-08-2017 23:58:59");
    for (const char *v : {"TxtSnelheid", "TxtSnelheid2", "TxtSnelheidMetNeut", "TxtSnelheidZonderNeut"})
        zet(QLatin1String(v), "2380,0000000");
    zet(QStringLiteral("TxtZuivereTijd"), "28082017235859.083333");
    zet(QStringLiteral("TxtAfstand"), "1092,858000");
    zet(QStringLiteral("TxtKorsteAfstand"), "9999,999999");
    zet(QStringLiteral("TxtSnelhVoorNeut"), "0000.000");
    zet(QStringLiteral("TxtSnelhInNeut"), "0000.000");
    zet(QStringLiteral("TxtFoutcode"), "028");
    for (int i = 0; i < 7; ++i) {
        zet(QStringLiteral("TxtDatumNeut(%1)").arg(i), "28-08-2017");
        for (const char *v : {"TxtZonOp", "TxtZonOnder", "TxtEindeNeut", "TxtStartNeut"})
            zet(QStringLiteral("%1(%2)").arg(QLatin1String(v)).arg(i), "20:58:00");
        zet(QStringLiteral("TxtNeutVerschil(%1)").arg(i), "26520");
    }
    return uit;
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
            EXPECT_EQ(schermcontrole::onbereikbaar(&scherm), QStringList{});
            // Each field shows its own text and any of its length whole.
            const auto velden = veldteksten();
            EXPECT_EQ(scherm.findChildren<QLineEdit *>().size(), velden.size());
            for (const auto &[veld, voorbeeld] : velden) {
                auto *edit = scherm.findChild<QLineEdit *>(veld);
                ASSERT_NE(edit, nullptr) << qPrintable(veld);
                const int ruimte = tekstruimte(edit);
                EXPECT_LE(edit->fontMetrics().horizontalAdvance(voorbeeld), ruimte) << qPrintable(veld);
                EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), ruimte)
                    << qPrintable(veld) << " " << qPrintable(edit->text());
            }
            // A wider window widens the speed fields as well as the days.
            auto *aankomst = scherm.findChild<QLineEdit *>(QStringLiteral("TxtEin(11)"));
            auto *dag = scherm.findChild<QLineEdit *>(QStringLiteral("TxtDatumNeut(0)"));
            const int aankomstBreed = aankomst->width(), dagBreed = dag->width();
            scherm.resize(scherm.width() + 80, scherm.height());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            EXPECT_GT(aankomst->width(), aankomstBreed);
            EXPECT_GT(dag->width(), dagBreed);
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

// A speed step that fails answers with its code and no speed, also after a
// new distance, where it left the speed of before and answered 000.
TEST_F(VensterTest, AFailedSpeedAnswersItsCodeWithoutASpeed)
{
    const struct
    {
        const char *naam;
        const char *veld;
        const char *tekst;
        const char *code;
        const char *melding;
    } gevallen[] = {
        {"arrival at an hour that does not exist", "TxtEin(11)", "05-08-2017 25:61:00", "005", "Ongeldige kloktijd"},
        {"no arrival", "TxtEin(11)", "", "005", "Ongeldige kloktijd"},
        {"master set on a day that does not exist", "TxtEin(8)", "30-02-2017 20:00:00", "006",
         "ongeldige aanslagtijd moederklok"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        schrijfVerzoeken({handmatig("12340001", "+520000,0")});
        FrmHerlei scherm;
        bijElkeWacht(scherm, [&](int) {
            typ(scherm, g.veld, QLatin1String(g.tekst));
            messages.expect(QLatin1String(g.melding));
            letter(scherm, 's', "Command3");
            EXPECT_EQ(tekst(scherm, "TxtFoutcode"), g.code);
            for (const char *uit : {"TxtSnelheid", "TxtSnelheid2", "TxtZuivTijd", "TxtZuivereTijd", "TxtSnelheidMetNeut"})
                EXPECT_EQ(tekst(scherm, uit), "") << uit;
            // Another loft: a new distance, and still no speed.
            typ(scherm, "TxtEin(0)", QStringLiteral("+521500,0"));
            letter(scherm, 'a', "Command2");
            EXPECT_NE(tekst(scherm, "TxtAfstand"), "140,960688");
            EXPECT_EQ(tekst(scherm, "TxtFoutcode"), g.code);
            EXPECT_EQ(tekst(scherm, "TxtSnelheid"), "");
            letter(scherm, 'v', "Command5");
        });
        HerleiBatch batch(messages, &scherm);
        batch.Draai();
        messages.verify();

        const auto antwoorden = leesAntwoorden();
        ASSERT_EQ(antwoorden.size(), 1);
        const RekUitRecord &a = antwoorden[0];
        EXPECT_EQ(a.veld(RekUit::Foutcode), g.code);
        EXPECT_EQ(a.veld(RekUit::Snelheid1), "0000,000000");
        EXPECT_EQ(a.veld(RekUit::Snelheid2), "0000,000000");
        EXPECT_EQ(a.veld(RekUit::ZuivereTijd1), std::string(17, ' '));
        EXPECT_EQ(a.veld(RekUit::ZuivereTijd2), std::string(17, ' '));
        EXPECT_NE(a.veld(RekUit::Afstand), "0140,960688");
        EXPECT_NE(a.veld(RekUit::Afstand), "0000,000000");
    }
}

// The code stands until the step that set it ends well; then the answer is
// the worked case's again.
TEST_F(VensterTest, AFailureStandsUntilItsStepEndsWell)
{
    schrijfVerzoeken({handmatig("12340001", "+520000,0")});
    bijElkeWacht(venster, [&](int) {
        typ(venster, "TxtEin(11)", QStringLiteral("05-08-2017 25:61:00"));
        messages.expect(QStringLiteral("Ongeldige kloktijd"));
        letter(venster, 's', "Command3");
        letter(venster, 'a', "Command2");
        EXPECT_EQ(tekst(venster, "TxtFoutcode"), "005");
        typ(venster, "TxtEin(11)", QStringLiteral("05-08-2017 10:00:00"));
        letter(venster, 's', "Command3");
        EXPECT_EQ(tekst(venster, "TxtFoutcode"), "000");
        EXPECT_EQ(tekst(venster, "TxtZuivTijd"), "05-08-2017 09:59:57");
        letter(venster, 'v', "Command5");
    });
    HerleiBatch batch(messages, &venster);
    batch.Draai();

    const auto antwoorden = leesAntwoorden();
    ASSERT_EQ(antwoorden.size(), 1);
    const RekUitRecord &a = antwoorden[0];
    EXPECT_EQ(a.veld(RekUit::Foutcode), "000");
    EXPECT_EQ(a.veld(RekUit::Afstand), "0140,960688");
    EXPECT_EQ(a.veld(RekUit::ZuivereTijd1), "0508095957.083333");
    // 140,960688 km in the corrected 10797.083333 seconds.
    std::string snelheid = a.veld(RekUit::Snelheid1);
    snelheid[4] = '.';
    EXPECT_NEAR(std::stod(snelheid), 140960688.0 / 10797.083333 * 60 / 1000, 1e-5);
}

// "Bereken Afstand" computes without the coordinate checks, but a text that
// is no coordinate at all is refused, not read as 0 degrees.
TEST_F(VensterTest, DistanceRefusesATextThatIsNoCoordinate)
{
    const struct
    {
        const char *naam;
        const char *tekst;
        const char *melding; // empty: computed
    } gevallen[] = {
        {"letters", "abc", "\"abc\" bij Liefhebber, GPS noord (Latitude) is geen co\u00f6rdinaat."},
        {"nothing", "", "Geen co\u00f6rdinaat bij Liefhebber, GPS noord (Latitude)."},
        {"in pieces", "+52 00 00", "is geen co\u00f6rdinaat"},
        {"without sign and tenths", "520000", ""},
        {"sixty minutes, unchecked", "+516000,0", ""},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        schrijfVerzoeken({handmatig("12340001", "+520000,0")});
        FrmHerlei scherm;
        bijElkeWacht(scherm, [&](int) {
            typ(scherm, "TxtAfstand", QString());
            typ(scherm, "TxtEin(0)", QLatin1String(g.tekst));
            const bool geweigerd = *g.melding != 0;
            if (geweigerd)
                messages.expect(QString::fromUtf8(g.melding));
            letter(scherm, 'a', "Command2");
            // Both others lie at 52 degrees north, as the request's loft.
            EXPECT_EQ(tekst(scherm, "TxtAfstand"), geweigerd ? "" : "140,960688");
            EXPECT_EQ(tekst(scherm, "TxtFoutcode"), "000");
            letter(scherm, 'v', "Command5");
        });
        HerleiBatch batch(messages, &scherm);
        batch.Draai();
        messages.verify();
    }
}

// Every button a letter of its own, with the rest the window shows.
TEST(FrmHerleiLetters, EveryButtonHasItsOwnLetter)
{
    FrmHerlei venster;
    venster.show();
    EXPECT_EQ(venster.findChildren<QPushButton *>().size(), 10);
    EXPECT_EQ(schermcontrole::snelToetsGebreken(&venster), QStringList{});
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
