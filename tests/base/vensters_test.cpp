#include "base/ui/doorschuiven.h"
#include "base/ui/schuifvlak.h"
#include "base/ui/widgetmessages.h"

#include "guiapp.h"
#include "modaal.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList knopteksten(const QList<QAbstractButton *> &knoppen)
{
    QStringList teksten;
    for (const QAbstractButton *k : knoppen)
        teksten << k->text().remove(QLatin1Char('&'));
    teksten.sort();
    return teksten;
}

TEST(QtTeksten, AQuestionBoxAnswersJaOrNee)
{
    WidgetMessages berichten;
    QStringList teksten;
    opModaal<QMessageBox>([&](QMessageBox &box) {
        teksten = knopteksten(box.buttons());
        for (QAbstractButton *k : box.buttons())
            if (k->text().remove(QLatin1Char('&')) == QLatin1String("Nee"))
                QTest::mouseClick(k, Qt::LeftButton);
    });
    const MessageService::Button antwoord = berichten.ask(
        QStringLiteral("Verwijderen?"), QStringLiteral("Lid verwijderen"), MessageService::Kind::Question,
        MessageService::Yes | MessageService::No, MessageService::No);
    EXPECT_EQ(teksten, (QStringList{"Ja", "Nee"}));
    EXPECT_EQ(antwoord, MessageService::No);
}

TEST(QtTeksten, TheFileDialogSpeaksDutch)
{
    QFileDialog dialoog(nullptr, QStringLiteral("Bestand kiezen"));
    dialoog.setOption(QFileDialog::DontUseNativeDialog);
    dialoog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (const QLabel *l : dialoog.findChildren<QLabel *>())
        labels << l->text().remove(QLatin1Char('&'));
    const auto *knoppen = dialoog.findChild<QDialogButtonBox *>();
    ASSERT_NE(knoppen, nullptr);
    EXPECT_EQ(knopteksten(knoppen->buttons()), (QStringList{"Annuleren", "Opslaan"}));
    EXPECT_TRUE(labels.contains("Bestandsnaam:")) << labels.join(" | ").toStdString();
    EXPECT_TRUE(labels.contains("Zoeken in:")) << labels.join(" | ").toStdString();
}

TEST(Vensters, AQuestionBoxIsWideEnoughForItsTitle)
{
    WidgetMessages berichten;
    const QString titel = QStringLiteral("1234.0001 Jan van der Heijden-Zwanenburg");
    int breedte = 0;
    opModaal<QMessageBox>([&](QMessageBox &box) {
        breedte = box.width();
        box.button(QMessageBox::Ok)->click();
    });
    berichten.ask(QStringLiteral("Verwijderen?"), titel, MessageService::Kind::Question, MessageService::Ok);
    QFont vet = QApplication::font();
    vet.setBold(true);
    EXPECT_GT(breedte, QFontMetrics(vet).horizontalAdvance(titel) + 100);
}

// A small dialog of the program's kind, with a name to be known by.
struct Dialoog : QDialog
{
    explicit Dialoog(const QString &titel)
    {
        setObjectName(QStringLiteral("dlgProef"));
        setWindowTitle(titel);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Dag"), this));
        layout->addWidget(new QPushButton(QStringLiteral("OK"), this));
    }
};

TEST(Vensters, ADialogOpensAtTheSizeAndPlaceItHadWhenItClosed)
{
    Dialoog dialoog(QStringLiteral("Proef"));
    dialoog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialoog));
    const QRect eerst = dialoog.geometry();
    dialoog.hide();
    dialoog.show();
    EXPECT_EQ(dialoog.geometry(), eerst);

    const QRect verplaatst(eerst.left() + 40, eerst.top() + 30, eerst.width() + 120, eerst.height() + 50);
    dialoog.setGeometry(verplaatst);
    dialoog.hide();
    dialoog.show();
    EXPECT_EQ(dialoog.geometry(), verplaatst);
    dialoog.hide();

    // Made anew for the next showing, as some dialogs are.
    Dialoog opnieuw(QStringLiteral("Proef"));
    opnieuw.show();
    EXPECT_EQ(opnieuw.geometry(), verplaatst);
}

// A dialog that shows a part for one caller and not for the next (the
// print settings): larger while the part is shown, back to its own size
// once it is hidden again; a size the user gave it stays.
TEST(Vensters, ADialogGrownForAPartShrinksBackWhenThePartIsHidden)
{
    Dialoog dialoog(QStringLiteral("Deel"));
    dialoog.setObjectName(QStringLiteral("dlgDeel"));
    auto *deel = new QLabel(QStringLiteral("Een\ndeel\nvan\nvele\nregels"), &dialoog);
    dialoog.layout()->addWidget(deel);
    deel->hide();
    dialoog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialoog));
    const QRect eerst = dialoog.geometry();
    dialoog.hide();

    deel->show();
    dialoog.show();
    EXPECT_EQ(dialoog.geometry().topLeft(), eerst.topLeft());
    EXPECT_GT(dialoog.height(), eerst.height());
    dialoog.hide();

    deel->hide();
    dialoog.show();
    EXPECT_EQ(dialoog.geometry(), eerst);

    const QRect groter(eerst.topLeft(), eerst.size() + QSize(60, 80));
    dialoog.setGeometry(groter);
    dialoog.hide();
    dialoog.show();
    EXPECT_EQ(dialoog.geometry(), groter);
}

TEST(Vensters, ADialogIsWideEnoughForItsTitle)
{
    const QString titel = QStringLiteral("Een titel die veel langer is dan wat de dialoog toont");
    Dialoog dialoog(titel);
    dialoog.setObjectName(QStringLiteral("dlgLangeTitel"));
    dialoog.show();
    QFont vet = QApplication::font();
    vet.setBold(true);
    EXPECT_GT(dialoog.width(), QFontMetrics(vet).horizontalAdvance(titel) + 100);
}

// A dialog whose show handler fills it, as most of the program's do: the
// label it sets makes it wider than it was made.
struct VultZich : Dialoog
{
    using Dialoog::Dialoog;
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        findChild<QLabel *>()->setText(QStringLiteral("Een regel die veel breder is dan de dialoog eerst was"));
    }
};

QPoint midden(const QWidget *w)
{
    return w->frameGeometry().center();
}

// How far apart two middles are; an odd size rounds a pixel away.
int afstand(const QPoint &a, const QPoint &b)
{
    return (a - b).manhattanLength();
}

// A dialog opens, the first time, centred over the window the user was in
// when it opened: also a small one with a long title (widened for it), one
// that fills itself as it shows, and one kept by a window below the one in
// use. Where it was closed last still wins.
TEST(Vensters, ADialogOpensCentredOverTheWindowThatOpenedIt)
{
    VerseVensters vensters;
    QWidget hoofdvenster;
    hoofdvenster.setWindowTitle(QStringLiteral("Korvel"));
    hoofdvenster.setGeometry(300, 150, 900, 500);
    hoofdvenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hoofdvenster));

    const auto opent = [&](QDialog &dialoog) {
        QPoint waar;
        opModaal<QDialog>([&](QDialog &d) {
            waar = midden(&d);
            d.reject();
        });
        dialoog.exec();
        return waar;
    };
    Dialoog klein(QStringLiteral("Kopieer vlucht naar nieuwe vluchtcode"));
    klein.setParent(&hoofdvenster, Qt::Dialog);
    klein.setObjectName(QStringLiteral("dlgKlein"));
    EXPECT_LE(afstand(opent(klein), midden(&hoofdvenster)), 2);

    VultZich vult(QStringLiteral("Vult"));
    vult.setParent(&hoofdvenster, Qt::Dialog);
    vult.setObjectName(QStringLiteral("dlgVult"));
    EXPECT_LE(afstand(opent(vult), midden(&hoofdvenster)), 2);

    // Kept by the main window, opened from a dialog over it.
    Dialoog gedeeld(QStringLiteral("Printer"));
    gedeeld.setParent(&hoofdvenster, Qt::Dialog);
    gedeeld.setObjectName(QStringLiteral("dlgGedeeld"));
    Dialoog bovenop(QStringLiteral("Ledenadministratie"));
    bovenop.setParent(&hoofdvenster, Qt::Dialog);
    bovenop.setObjectName(QStringLiteral("dlgBovenop"));
    bovenop.setGeometry(40, 60, 500, 400);
    QPoint waarGedeeld, waarBovenop;
    opModaal<QDialog>([&](QDialog &d) {
        waarBovenop = midden(&d);
        waarGedeeld = opent(gedeeld);
        d.reject();
    });
    bovenop.exec();
    EXPECT_LE(afstand(waarGedeeld, waarBovenop), 2);

    // Moved by the user, it opens where it was.
    klein.show();
    klein.move(klein.pos() + QPoint(-120, 80));
    const QPoint verplaatst = midden(&klein);
    klein.hide();
    EXPECT_EQ(opent(klein), verplaatst);
}

// Counts the Show events a dialog's own filter sees, as a dialog's part
// that follows its window's showing would.
struct ToonTeller : QObject
{
    int keren = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++keren;
        return false;
    }
};

struct TeltVullen : VultZich
{
    using VultZich::VultZich;
    int gevuld = 0;
    void showEvent(QShowEvent *event) override
    {
        VultZich::showEvent(event);
        ++gevuld;
    }
};

// The window handling places a dialog after its show handler filled it,
// and takes the Show from no one: the dialog's own filter sees it, and the
// handler runs once a showing.
TEST(Vensters, ADialogsOwnFilterSeesItsShow)
{
    VerseVensters vensters;
    TeltVullen dialoog(QStringLiteral("Teller"));
    ToonTeller teller;
    dialoog.installEventFilter(&teller);
    for (int keer = 1; keer <= 2; ++keer) {
        SCOPED_TRACE(keer);
        dialoog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialoog));
        EXPECT_EQ(teller.keren, keer);
        EXPECT_EQ(dialoog.gevuld, keer);
        EXPECT_EQ(dialoog.width(), dialoog.sizeHint().width());
        dialoog.hide();
    }
}

// Dialogs of one class without a name (the input boxes Qt makes for each
// question) each keep their own place, told apart by their titles; one made
// anew under a title shown before opens where that one closed.
TEST(Vensters, UnnamedDialogsOfOneClassKeepTheirOwnPlaces)
{
    VerseVensters vensters;
    const QString titels[] = {QStringLiteral("Vluchtcode"), QStringLiteral("Wachtwoord")};
    QRect gezet[2];
    for (int i = 0; i < 2; ++i) {
        QInputDialog vraag;
        vraag.setWindowTitle(titels[i]);
        vraag.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vraag));
        gezet[i] = QRect(vraag.pos() + QPoint(-150 + 300 * i, 100 - 200 * i), vraag.size() + QSize(40 * i, 0));
        vraag.setGeometry(gezet[i]);
        vraag.hide();
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(titels[i].toStdString());
        QInputDialog vraag;
        vraag.setWindowTitle(titels[i]);
        vraag.show();
        EXPECT_EQ(vraag.geometry(), gezet[i]);
    }
}

// A dialog whose show handler fills a label inside a group box (a release's
// coordinates): shown again on a row with more to show, it opens as wide as
// it then asks to be, not only as wide as it must.
struct VultGroep : QDialog
{
    QLabel *waarde;
    QString tekst;
    VultGroep()
    {
        setObjectName(QStringLiteral("dlgVultGroep"));
        setWindowTitle(QStringLiteral("Groep"));
        auto *layout = new QVBoxLayout(this);
        auto *groep = new QGroupBox(QStringLiteral("Lossing"), this);
        auto *rij = new QHBoxLayout(groep);
        rij->addWidget(new QLineEdit(groep));
        waarde = new QLabel(groep);
        rij->addWidget(waarde);
        layout->addWidget(groep);
    }
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        waarde->setText(tekst);
    }
};

TEST(Vensters, ADialogFilledInAGroupBoxOpensAtTheSizeItAsks)
{
    VerseVensters vensters;
    VultGroep dialoog;
    dialoog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialoog));
    const QRect eerst = dialoog.geometry();
    dialoog.hide();

    dialoog.tekst = QStringLiteral("Latitude: +50:24:16,0   Longitude: +03:40:22,0   Quievrain, België");
    dialoog.show();
    // As the user sees it, once the layouts settled.
    QApplication::processEvents();
    EXPECT_EQ(dialoog.geometry().topLeft(), eerst.topLeft());
    EXPECT_EQ(dialoog.width(), dialoog.sizeHint().width());
    EXPECT_GT(dialoog.width(), eerst.width());
}

// A dialog with more to show than the screen has room for opens within the
// screen, frame and all, and its page scrolls to what lies below.
TEST(Vensters, ADialogTallerThanTheScreenFitsItAndScrolls)
{
    VerseVensters vensters;
    QDialog dialoog;
    dialoog.setObjectName(QStringLiteral("dlgLang"));
    dialoog.setWindowTitle(QStringLiteral("Instellingen"));
    auto *pagina = new QWidget;
    auto *regels = new QVBoxLayout(pagina);
    for (int i = 0; i < 60; ++i)
        regels->addWidget(new QLineEdit(pagina));
    auto *voorlaatste = new QLineEdit(pagina);
    regels->addWidget(voorlaatste);
    auto *onderste = new QLineEdit(pagina);
    regels->addWidget(onderste);
    auto *layout = new QVBoxLayout(&dialoog);
    layout->addWidget(new Schuifvlak(pagina, &dialoog));
    dialoog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialoog));
    ASSERT_GT(pagina->sizeHint().height(), 768);
    EXPECT_TRUE(dialoog.screen()->availableGeometry().contains(dialoog.frameGeometry()))
        << dialoog.frameGeometry().height();
    // Tab to the last field brings it into view.
    voorlaatste->setFocus();
    QTest::keyClick(voorlaatste, Qt::Key_Tab);
    ASSERT_TRUE(onderste->hasFocus());
    auto *vlak = dialoog.findChild<Schuifvlak *>();
    const QRect zichtbaar(vlak->viewport()->mapToGlobal(QPoint(0, 0)), vlak->viewport()->size());
    EXPECT_TRUE(zichtbaar.contains(QRect(onderste->mapToGlobal(QPoint(0, 0)), onderste->size())));
}

// Three boxes: a day that moves on to the month when full, then the year.
struct Datumvelden : QDialog
{
    QLineEdit *dag = new QLineEdit(this);
    QLineEdit *maand = new QLineEdit(this);
    QLineEdit *jaar = new QLineEdit(this);
    Datumvelden()
    {
        auto *layout = new QHBoxLayout(this);
        for (QLineEdit *e : {dag, maand, jaar})
            layout->addWidget(e);
        Doorschuiven::BijVol(dag, 2, maand);
        Doorschuiven::BijVol(maand, 2, jaar);
    }
};

// A dialog over a window with a field in use: when the dialog closes (a
// message box over it first), the window it opened over is the active
// window again, with the focus in its field, once the code that opened the
// dialog has gone on; a dialog that code opened next keeps the activation.
TEST(Vensters, TheWindowADialogOpenedOverIsActiveAgainWithItsFocus)
{
    QDialog venster;
    venster.setObjectName("venster");
    new QVBoxLayout(&venster);
    auto *eerste = new QLineEdit(&venster);
    auto *veld = new QLineEdit(&venster);
    venster.layout()->addWidget(eerste);
    venster.layout()->addWidget(veld);
    venster.show();
    activeer(&venster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&venster));
    veld->setFocus();

    const struct
    {
        const char *naam;
        bool volgende; // the code that opened the dialog opens another one
    } gevallen[] = {{"the window gets its keys again", false}, {"the next dialog keeps them", true}};
    for (const auto &geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        QDialog dialoog(&venster);
        dialoog.setObjectName("dialoog");
        new QVBoxLayout(&dialoog);
        auto *regel = new QLineEdit(&dialoog);
        dialoog.layout()->addWidget(regel);
        WidgetMessages berichten;
        opModaal<QDialog>([&](QDialog &d) {
            regel->setFocus();
            opModaal<QMessageBox>([](QMessageBox &box) { box.button(QMessageBox::Ok)->click(); });
            berichten.showMessage(QStringLiteral("Voltooid"));
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activeWindow(), &d);
            EXPECT_EQ(QApplication::focusWidget(), regel);
            d.accept();
        });
        dialoog.exec();
        std::unique_ptr<QDialog> volgende;
        if (geval.volgende) {
            volgende = std::make_unique<QDialog>(&venster);
            volgende->setObjectName("volgende");
            volgende->setModal(true);
            volgende->show();
            activeer(volgende.get());
        }
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), geval.volgende ? volgende.get() : &venster);
        if (!geval.volgende) {
            EXPECT_EQ(QApplication::focusWidget(), veld);
        }
    }
}

TEST(Doorschuiven, ATabRightAfterABoxMovedOnDoesNotSkipTheNextBox)
{
    // What is typed, key by key, into the box that has the focus ("|" is
    // Tab), from the day on; where it ends up and where the focus is.
    const struct
    {
        const char *toetsen;
        const char *dag, *maand, *jaar;
        int focus; // 0 day, 1 month, 2 year
    } gevallen[] = {
        {"12|", "12", "", "", 1},
        {"12||", "12", "", "", 2},
        {"125|", "12", "5", "", 2},
        {"1205|", "12", "05", "", 2},
        {"1205|2025", "12", "05", "2025", 2},
        {"1|", "1", "", "", 1},
        {"1|05|", "1", "05", "", 2},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.toetsen);
        Datumvelden d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.dag->setFocus();
        for (const char *t = g.toetsen; *t; ++t) {
            if (*t == '|')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(*t)));
        }
        EXPECT_EQ(d.dag->text(), g.dag);
        EXPECT_EQ(d.maand->text(), g.maand);
        EXPECT_EQ(d.jaar->text(), g.jaar);
        QLineEdit *verwacht[] = {d.dag, d.maand, d.jaar};
        EXPECT_EQ(QApplication::focusWidget(), verwacht[g.focus]);
    }
}

} // namespace
