#include "app/ui/fmhoofd.h"
#include "entry/ui/fminkorflijst.h"
#include "masterdata/ui/fmvlusel.h"
#include "overviews/ui/fmhandmatigepunten.h"
#include "overviews/ui/fmkampioenschappen.h"
#include "overviews/ui/fmtoonkampioenschap.h"
#include "results/ui/fmuitslag.h"

#include "base/messages.h"
#include "base/recordingpainter.h"
#include "base/textfile.h"
#include "base/ui/bestandsdialoog.h"
#include "base/ui/knoppen.h"
#include "base/ui/sharedprinter.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmafdrukscherm.h"
#include "frame/ui/fmprinterinstellingen.h"

#include "../results/naberekening.h"
#include "guiapp.h"
#include "modaal.h"
#include "pdfprinter.h"
#include "pdftekst.h"
#include "programmamap_fixture.h"
#include "schermcontrole.h"
#include "standin.h"
#include "toetsenbord.h"
#include "vluchtgegevens.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

// Records the outside programs started instead of starting them; the
// calculator runs for real where a test asks for it.
struct OpnemendeStarter : Launcher
{
    QStringList gestart;
    bool rekenprogrammaEcht = false;
    Uitvoering run(const QString &program, const QStringList &arguments, const QString &map, const Wachten &wachten) override
    {
        gestart << program;
        if (rekenprogrammaEcht && QFileInfo(program).fileName() == programmaBestand("Herlei"))
            return Launcher::run(program, arguments, map, wachten);
        return {};
    }
    bool startDetached(const QString &program, const QStringList &, const QString &) override
    {
        gestart << program;
        return true;
    }
};

// What one click did: the dialogs shown (by class, each closed as soon as
// it appeared), the messages, the programs started, the window closed.
struct Uitkomst
{
    QStringList dialogen;
    QStringList meldingen;
    QStringList gestart;
    int gesloten = 0;
};

struct CommandsTest : ProgrammamapTest
{
    OpnemendeStarter starter;
    std::unique_ptr<TfmHoofd> venster;
    int sluitingen = 0;
    // The folder the README's run command prepares, in place of the empty
    // tables of an installation: the example club with its flight A02 flown
    // and current, and the real calculator.
    bool voorbeeldclub = false;

    void vulMap() override
    {
        if (!voorbeeldclub) {
            ProgrammamapTest::vulMap();
            return;
        }
        ASSERT_EQ(QProcess::execute(QStringLiteral(KORVEL_PREPARE), {folder.path()}), 0);
        ASSERT_TRUE(QFile::link(QStringLiteral(HERLEI_PROGRAMMA), folder.file(programmaBestand("Herlei"))));
        starter.rekenprogrammaEcht = true;
    }

    struct SluitTeller : QObject
    {
        int *teller;
        explicit SluitTeller(int *t) : teller(t) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Close)
                ++*teller;
            return false;
        }
    } sluitTeller{&sluitingen};

    void SetUp() override
    {
        ProgrammamapTest::SetUp();
        // A ZLU club sees every mode and every statement.
        hoofd.SetVereniging("1234", "De Zwaluw", "Aalten", {}, true);
        hoofd.SetInkorfVerenigingen({"1234"});
        hoofd.SetSamenspelVerenigingen({"1234"});
        hoofd.SetTramon(folder.file("Tramon"), {}, {}, true);
        QDir().mkpath(folder.file("Tramon"));
        maakStandIn(folder.file("Tramon"), "Tramon", "exit 0");
        ctx = std::make_unique<AppContext>(AppContext{msg, *dm, hoofd, *inst, starter});
        // The file dialogs are the program's own: the walk over every dialog
        // looks at them too.
        ctx->bestanden.ZetDialoog(ToonBestandsdialoog);
        // A start-up without a word: the calculator is there and the season's
        // marker too.
        if (!voorbeeldclub)
            maakStandIn(folder.path(), "Herlei", "exit 0");
        writeLines(QString("Ctrl%1").arg(QDate::currentDate().year()), {"x"});
        venster = std::make_unique<TfmHoofd>(*ctx);
        venster->bediening().setProgrammaBestandenMap(folder.file("elders"));
        venster->FormActivate();
        ASSERT_FALSE(venster->IsEindeGevraagd());
        msg.verify();
        // The current flight, which the releases and the clock-file import
        // leave current when they close on it.
        dm->tbLossingen.open();
        if (voorbeeldclub) {
            hoofd.SetVluchtcode("A02");
        } else {
            voegLossingToe(dm->tbLossingen, "A01", "02", "05", QString::number(QDate::currentDate().year()));
            hoofd.SetVluchtcode("A01");
        }
        venster->installEventFilter(&sluitTeller);
        msg.allowAll();
    }

    Uitkomst klik(const std::function<void()> &klikken)
    {
        Uitkomst u;
        const qsizetype eerder = msg.shown().size();
        starter.gestart.clear();
        sluitingen = 0;
        std::set<QDialog *> gezien;
        QTimer sluiter;
        sluiter.setInterval(0);
        QObject::connect(&sluiter, &QTimer::timeout, [&]() {
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dlg || !gezien.insert(dlg).second)
                return;
            u.dialogen << dlg->metaObject()->className();
            dlg->reject();
        });
        sluiter.start();
        // Closing works on the window on the screen.
        venster->show();
        klikken();
        sluiter.stop();
        for (qsizetype i = eerder; i < msg.shown().size(); ++i)
            u.meldingen << msg.shown().at(i).text;
        u.gestart = starter.gestart;
        u.gesloten = sluitingen;
        return u;
    }

    // The menu items a user can reach in the current mode: visible and
    // enabled, under menus that are too.
    void bereikbareItems(QMenu *menu, QList<QAction *> &items)
    {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            if (a->menu())
                bereikbareItems(a->menu(), items);
            else
                items << a;
        }
    }
};

enum class Soort { Dialoog, NogNiet, Melding, Start, Sluit, DialoogOfNogNiet };
struct Verwacht
{
    Soort soort;
    QString wat; // the dialog's class, the function named, the message's text
};

// Every command of the main window and what it must do. "DialoogOfNogNiet"
// is for a function whose dialog is being added: either that dialog or the
// message that it is not part of this version yet.
const std::map<QString, Verwacht> &verwachtingen()
{
    static const std::map<QString, Verwacht> tabel = {
        {"mnBackup", {Soort::Dialoog, "TfmBackup"}},
        {"mnRestore", {Soort::Dialoog, "TfmRestore"}},
        {"mnIndexeren", {Soort::Dialoog, "TfmReorganiseren"}},
        {"mnAfsluiten", {Soort::Sluit, {}}},
        {"ToolButton11", {Soort::Sluit, {}}},
        {"mnLedenadministratie", {Soort::Dialoog, "TfmLedenBestand"}},
        {"ToolButton1", {Soort::Dialoog, "TfmLedenBestand"}},
        {"mnHoklijsten", {Soort::Dialoog, "TfmHoklijstenOnderhoud"}},
        {"mnLosplaatsen", {Soort::Dialoog, "TfmLosplaatsen"}},
        {"mnAfstandenkaartLiefhebber", {Soort::Dialoog, "TfmAfstandenLiefhebber"}},
        {"mnAfstandenkaartLosplaats", {Soort::Dialoog, "TfmAfstandenLosplaats"}},
        {"mnVerenigingen", {Soort::Dialoog, "TfmVerenigingen"}},
        {"mnInstellingen", {Soort::Dialoog, "TfmInstellingen"}},
        {"ToolButton8", {Soort::Dialoog, "TfmInstellingen"}},
        {"mnLossingsgegevens", {Soort::Dialoog, "TfmLossingen"}},
        {"toolbutLossingen", {Soort::Dialoog, "TfmLossingen"}},
        {"mnTramon", {Soort::Start, "Tramon"}},
        {"toolbutTramon", {Soort::Start, "Tramon"}},
        {"mnUDP_Inlezen", {Soort::Dialoog, "TfmLeesUDP"}},
        {"toolbutUDPlezen", {Soort::Dialoog, "TfmLeesUDP"}},
        {"mnInkorfLijsten", {Soort::Dialoog, "TfmInkorfLijst"}},
        {"toolbutInkorfLijsten", {Soort::Dialoog, "TfmInkorfLijst"}},
        {"toolbutMeldingen", {Soort::Dialoog, "TfmMeldingen"}},
        {"mnVrachtbrief", {Soort::Dialoog, "TfmVrachtbrieven"}},
        {"mnUitslag", {Soort::Dialoog, "TfmUitslag"}},
        {"ToolButton7", {Soort::Dialoog, "TfmUitslag"}},
        {"mnKampioenschappen", {Soort::Dialoog, "TfmKampioenschappen"}},
        {"toolbutKampioenschappen", {Soort::Dialoog, "TfmKampioenschappen"}},
        {"mnVerzamelstaat", {Soort::Dialoog, "TfmVerzamelstaat"}},
        {"mnTotaalstaatPerNiveau", {Soort::Dialoog, "TfmTotaalStaat1"}},
        {"mnTotaalstaatAlleNiveaus", {Soort::Dialoog, "TfmTotaalStaat1"}},
        {"mnTotaalstaatPerLid", {Soort::Dialoog, "TfmTotaalStaat1"}},
        {"mnTotaalstaatZLU", {Soort::Dialoog, "TfmTotaalStaat1"}},
        {"mnUitslagEmail", {Soort::Dialoog, "TfmZendUitslag"}},
        {"toolbutVerzenden", {Soort::Dialoog, "TfmZendUitslag"}},
        {"mnExporterenUDP_D", {Soort::Dialoog, "TfmVluSel"}},
        {"mnExporterenUDP_W", {Soort::Dialoog, "TfmVluSel"}},
        {"toolbutUDPuitNIC", {Soort::Melding, "Er konden geen gegevens worden gevonden"}},
        {"mnHerrekenUitslagen", {Soort::DialoogOfNogNiet, "Herreken alle vluchten|TfmHerrekenVluchten"}},
        {"mnUitslagMetGroepen", {Soort::Dialoog, "TfmUitslagMetGroepen"}},
        {"toolbutGroepen", {Soort::Dialoog, "TfmGroepSelectie"}},
        {"mnHandmatigeExtraPunten", {Soort::Dialoog, "TfmHandmatigePunten"}},
        {"mnSplitsVlucht", {Soort::Dialoog, "TfmSplitsVlucht"}},
        {"mnCopieerVlucht", {Soort::Dialoog, "TfmCopieerVlucht"}},
        {"mnPrestatieOverzichtenSamenvoegen", {Soort::Dialoog, "TfmPresOvSamenvoegen"}},
        {"mnAfdrukkenPrestatieOverzichten",
         {Soort::Melding, "Er zijn nog geen gegevens samengevoegd voor prestatie-overzichten!"}},
        {"mnSeizoensafsluiting", {Soort::Dialoog, "TfmSeizoensAfsluiting"}},
        {"mnHelpBestand", {Soort::Dialoog, "TfmViewer"}},
        {"mnUpdateControle", {Soort::Melding, "updates komen met een nieuwe build"}},
        {"mnInfo", {Soort::Dialoog, "TfmInfo"}},
    };
    return tabel;
}

QString nogNiet(const QString &functie)
{
    return NogNietTekst(QStringLiteral("De functie \"%1\"").arg(functie));
}

void controleer(const QString &naam, const Uitkomst &u)
{
    const auto it = verwachtingen().find(naam);
    if (it == verwachtingen().end()) {
        ADD_FAILURE() << "a command without an expectation";
        return;
    }
    const Verwacht &v = it->second;
    const bool zegtNogNiet = std::any_of(u.meldingen.cbegin(), u.meldingen.cend(), [](const QString &m) {
        return m.contains("nog geen onderdeel van deze versie");
    });
    switch (v.soort) {
    case Soort::Dialoog:
        EXPECT_TRUE(u.dialogen.contains(v.wat)) << u.dialogen.join(", ").toStdString();
        EXPECT_FALSE(zegtNogNiet);
        break;
    case Soort::NogNiet:
        EXPECT_EQ(u.meldingen, QStringList{nogNiet(v.wat)});
        EXPECT_TRUE(u.dialogen.isEmpty());
        break;
    case Soort::DialoogOfNogNiet: {
        const QStringList delen = v.wat.split('|');
        if (u.dialogen.isEmpty())
            EXPECT_EQ(u.meldingen, QStringList{nogNiet(delen[0])});
        else
            EXPECT_TRUE(u.dialogen.contains(delen[1]) && !zegtNogNiet) << u.dialogen.join(", ").toStdString();
        break;
    }
    case Soort::Melding:
        ASSERT_EQ(u.meldingen.size(), 1);
        EXPECT_TRUE(u.meldingen[0].contains(v.wat)) << u.meldingen[0].toStdString();
        EXPECT_TRUE(u.dialogen.isEmpty());
        break;
    case Soort::Start:
        ASSERT_EQ(u.gestart.size(), 1);
        EXPECT_TRUE(u.gestart[0].endsWith("/" + v.wat + "/" + programmaBestand(v.wat))) << u.gestart[0].toStdString();
        EXPECT_TRUE(u.dialogen.isEmpty());
        break;
    case Soort::Sluit:
        EXPECT_EQ(u.gesloten, 1);
        EXPECT_TRUE(u.dialogen.isEmpty());
        break;
    }
}

// Every menu item and tool button a user can reach, in every mode, does
// what the window's command table says; none is silent and none crashes.
TEST_F(CommandsTest, EveryItemOfEveryModeOpensItsDialogOrSaysItComesLater)
{
    auto *werkbalk = venster->findChild<QToolBar *>("ToolBar1");
    ASSERT_NE(werkbalk, nullptr);
    std::set<QString> geklikt;
    for (const char *knop :
         {"spbVereniging", "spbGroepA", "spbGroepB", "spbGroepC", "spbGroepD", "spbInko", "spbSamenspel", "spbZLU"}) {
        QToolButton *modus = venster->modusKnop(knop);
        ASSERT_TRUE(modus->isVisibleTo(venster.get()) && modus->isEnabled()) << knop;
        modus->click();
        const QString groep = hoofd.GetGroep();

        QList<QAction *> items;
        for (QAction *a : venster->menuBar()->actions())
            if (a->menu() && a->isVisible() && a->isEnabled())
                bereikbareItems(a->menu(), items);
        for (QAction *a : items) {
            SCOPED_TRACE((groep + " menu " + a->objectName()).toStdString());
            controleer(a->objectName(), klik([a]() { a->trigger(); }));
            geklikt.insert(a->objectName());
            ASSERT_EQ(hoofd.GetGroep(), groep);
        }
        for (QAction *a : werkbalk->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            auto *widget = qobject_cast<QToolButton *>(werkbalk->widgetForAction(a));
            ASSERT_NE(widget, nullptr);
            SCOPED_TRACE((groep + " tool button " + a->objectName()).toStdString());
            controleer(a->objectName(), klik([widget]() { widget->click(); }));
            geklikt.insert(a->objectName());
        }
    }
    // Each command of the table was reached in some mode.
    for (const auto &[naam, v] : verwachtingen())
        EXPECT_TRUE(geklikt.count(naam)) << naam.toStdString();
}

// The items that had no underlined letter open their dialogs from the
// keyboard: Alt with the menu's letter, then the letter of the item (of a
// submenu first where it lies in one).
TEST_F(CommandsTest, MenuItemsOpenByTheirLetters)
{
    const struct
    {
        const char *toetsen;
        const char *dialoog;
    } gevallen[] = {
        {"lk", "TfmKampioenschappen"},
        {"lv", "TfmVerzamelstaat"},
        {"lfn", "TfmTotaalStaat1"},
        {"lfl", "TfmTotaalStaat1"},
        {"aal", "TfmAfstandenLiefhebber"},
        {"aao", "TfmAfstandenLosplaats"},
        {"eo", "TfmCopieerVlucht"},
        {"el", "TfmSplitsVlucht"},
        {"hh", "TfmViewer"},
        {"hi", "TfmInfo"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.toetsen);
        const Uitkomst u = klik([&]() {
            activeer(venster.get());
            QTest::keyClick(venster.get(), g.toetsen[0], Qt::AltModifier);
            for (const char *t = g.toetsen + 1; *t; ++t) {
                QWidget *menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr);
                QTest::keyClick(menu, *t);
            }
        });
        EXPECT_EQ(u.dialogen, QStringList{g.dialoog});
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// The letters of the mode buttons' captions are the menus': each mode is
// chosen by Alt with its place in the row, as its tooltip says. (A button
// pressed by its key acts a moment later.)
TEST_F(CommandsTest, ModeButtonsArePressedByAltAndTheirPlace)
{
    venster->show();
    activeer(venster.get());
    EXPECT_EQ(venster->modusKnop("spbGroepA")->toolTip(), "Groep A (Alt+2)");
    EXPECT_EQ(venster->modusKnop("spbSamenspel")->toolTip(), "Samenspel (Alt+7)");
    const struct
    {
        char toets;
        const char *groep;
    } gevallen[] = {{'2', "A"}, {'6', "N"}, {'1', "V"}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.toets);
        QTest::keyClick(QApplication::focusWidget(), g.toets, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return hoofd.GetGroep() == g.groep; }));
    }
}

// The clock read-out program is an outside program: where it is not (never
// found, or gone from its folder) the menu item and the tool button say so,
// as the member printing does, naming the folder looked in when there was
// one.
TEST_F(CommandsTest, TheClockReadOutProgramMissingIsSaid)
{
    const QString bestand = "Het bestand \"" + programmaBestand("Tramon") + "\" ontbreekt";
    const struct
    {
        QString map;
        QString melding;
    } gevallen[] = {{folder.file("Tramon") + "/", bestand + " in de map \"" + folder.file("Tramon") + "\"!"},
                    {QString(), bestand + "!"}};
    for (const auto &geval : gevallen) {
        SCOPED_TRACE(geval.map.toStdString());
        QFile::remove(QDir(folder.file("Tramon")).filePath(programmaBestand("Tramon")));
        hoofd.SetTramon(geval.map, {}, {}, false);
        for (const char *naam : {"mnTramon", "toolbutTramon"}) {
            const Uitkomst u = klik([&]() { venster->actie(naam)->trigger(); });
            EXPECT_EQ(u.meldingen, QStringList{geval.melding}) << naam;
            EXPECT_TRUE(u.gestart.isEmpty());
        }
    }
}

// The default font of a desktop (Liberation Sans where only the Liberation
// fonts are installed, DejaVu Sans on most), set before the window and its
// dialogs are made.
struct SchermTest : CommandsTest, ::testing::WithParamInterface<const char *>
{
    QFont eerder;
    // Each dialog of the walk opens where it opens the first time.
    VerseVensters vensters;
    void SetUp() override
    {
        eerder = QApplication::font();
        QApplication::setFont(QFont(QString::fromLatin1(GetParam()), 9));
        voorbeeldclub = true;
        CommandsTest::SetUp();
        // Merged performance data, so that their printing opens its dialog;
        // the first member with a long name, whose dialogs open on him.
        dm->tbPrestaties.create();
        Table &leden = dm->tbLeden;
        leden.ensureOpen();
        ASSERT_TRUE(leden.findKey({"1234", "0001"}));
        leden.edit();
        leden.setValue("Naam", "Jan van der Heijden-Zwanenburg");
        leden.post();
    }
    void TearDown() override
    {
        venster.reset();
        QApplication::setFont(eerder);
        CommandsTest::TearDown();
    }
};

// On the screen of a small laptop (1366 by 768), for the example club with
// its flown flight current, so that the dialogs show its data: every dialog
// a user reaches from the main window shows no label, button, list item,
// column header (of a grid as it is in use, at the width the dialog opens
// at) or title cut off, and no grid headed by field names; fits the screen,
// maximised ones too, with every control on it or in a part that scrolls to
// it and no part squeezed below what its controls need; underlines a letter
// of every button and menu item, no letter twice among what it shows at
// once; opens centred over the window that opened it the first time, and at
// the same size and place each time after.
TEST_P(SchermTest, EveryDialogShowsItsTextsWholeAndOpensWhereItDidBefore)
{
    venster->show();
    ASSERT_EQ(venster->screen()->availableGeometry().size(), QSize(1366, 768));
    schermcontrole::Wandeling wandeling;
    wandeling.hoofdvenster = venster.get();
    // A new fictitious flight each time, so that the grid of its points
    // shows.
    wandeling.inGebruik["TfmHandmatigePunten"] = [](QWidget *dialoog) {
        static int volgnummer = 10;
        const QString code = QStringLiteral("X%1").arg(++volgnummer);
        opModaal<TfmHandmatigePuntenNieuw>([code](TfmHandmatigePuntenNieuw &nieuw) {
            QTest::keyClicks(nieuw.edVluchtcode, code);
            QTest::keyClick(nieuw.edVluchtcode, Qt::Key_Return);
        });
        QTest::mouseClick(dialoog->findChild<QPushButton *>("bbToevoegen"), Qt::LeftButton);
        ASSERT_NE(dialoog->findChild<QTableView *>("DBGrid1")->model(), nullptr);
    };
    // The flown flight is there: the basketing list of mode V opens on its
    // participants, with the first pigeon's speed computed.
    int inkorflijsten = 0;
    wandeling.inGebruik["TfmInkorfLijst"] = [&](QWidget *dialoog) {
        if (hoofd.GetGroep() != "V")
            return;
        ++inkorflijsten;
        const auto &lijst = *static_cast<TfmInkorfLijst *>(dialoog);
        EXPECT_EQ(lijst.DBGrid1->model()->rowCount(), 5);
        EXPECT_FALSE(lijst.lbSnelheid->text().isEmpty());
    };
    for (const QStringList &gevonden :
         {schermcontrole::gebreken(venster.get()), schermcontrole::onbereikbaar(venster.get()),
          schermcontrole::snelToetsGebreken(venster.get())})
        wandeling.fouten["TfmHoofd"] << gevonden;
    auto *werkbalk = venster->findChild<QToolBar *>("ToolBar1");
    for (int ronde = 0; ronde < 2; ++ronde) {
        for (const char *knop : {"spbVereniging", "spbGroepA", "spbInko"}) {
            venster->modusKnop(knop)->click();
            QList<QAction *> items;
            for (QAction *a : venster->menuBar()->actions())
                if (a->menu() && a->isVisible() && a->isEnabled())
                    bereikbareItems(a->menu(), items);
            for (QAction *a : werkbalk->actions())
                if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !items.contains(a))
                    items << a;
            for (QAction *a : items) {
                if (verwachtingen().count(a->objectName()) && verwachtingen().at(a->objectName()).soort == Soort::Sluit)
                    continue;
                // Taking over the national centre's flight opens no dialog; the
                // flight its basketing list saved empty in the first round
                // would replace the flown one.
                if (a->objectName() == "toolbutUDPuitNIC")
                    continue;
                SCOPED_TRACE(a->objectName().toStdString());
                // The releases leave the flight they closed on current.
                hoofd.SetVluchtcode("A02");
                std::unique_ptr<QTimer> wacht(wandeling.wachtOp(1));
                a->trigger();
                venster->show();
                activeer(venster.get());
            }
        }
    }
    for (const auto &[klasse, lijst] : wandeling.fouten)
        EXPECT_TRUE(lijst.isEmpty()) << klasse.toStdString() << ":\n  " << lijst.join("\n  ").toStdString();
    EXPECT_TRUE(wandeling.verschoven.isEmpty()) << wandeling.verschoven.join("\n").toStdString();
    EXPECT_TRUE(wandeling.nietGecentreerd.isEmpty()) << wandeling.nietGecentreerd.join("\n").toStdString();
    EXPECT_GT(inkorflijsten, 0);
    // The walk reached the dialogs behind the dialogs and their menus.
    for (const char *klasse : {"TfmLedenOnderhoud", "TfmLidnummerWijzigingen", "TfmLossingOnd", "TfmLosplaatsenOnd",
                               "TfmPrinterInstellingen", "TfmPresOvAfdrukken", "TfmGroepSelectie", "TfmHoklijstSerie",
                               "TfmEntingenZetten", "TfmOnderhoudRingSelecties", "TfmCopieerVlucht",
                               "TfmKampioenschapToevoegen", "TfmHandmatigePuntenNieuw", "TfmInstellingen"})
        EXPECT_TRUE(wandeling.fouten.count(klasse)) << klasse;
}

INSTANTIATE_TEST_SUITE_P(Lettertypen, SchermTest, ::testing::Values("Liberation Sans", "DejaVu Sans"));

// The walk's letter check finds a letter underlined twice among what a
// window shows at once: a page's buttons with those beside its tab widget,
// also on a page of a tab widget that lies on a page of another; two pages
// of one tab widget never show together. The window is a tab widget with
// the pages 1 and 2, page 2 a tab widget with the pages 3 and 4, and
// "&Sluiten" beside it (page 0).
TEST(Sneltoetsen, ALetterTwiceAmongWhatAWindowShowsAtOnceIsFound)
{
    const struct
    {
        const char *naam;
        std::vector<std::pair<int, const char *>> knoppen;
        bool dubbel;
    } gevallen[] = {
        {"beside the tabs", {{0, "&Samenvoegen"}}, true},
        {"on the page shown", {{1, "&Stoppen"}}, true},
        {"on a page not shown", {{2, "&Stoppen"}}, true},
        {"on a page of the tab widget on a page", {{4, "&Stoppen"}}, true},
        {"on two pages of one tab widget", {{1, "&Bewaren"}, {2, "&Berekenen"}}, false},
        {"on two pages of the tab widget on a page", {{3, "&Bewaren"}, {4, "&Berekenen"}}, false},
        {"a page and a page of the tab widget on it", {{2, "&Bewaren"}, {4, "&Berekenen"}}, true},
        {"the two NPO forms", {{1, "&NPO"}, {1, "N&PO"}}, false},
    };
    for (const auto &geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        QDialog venster;
        QWidget *paginas[] = {&venster, new QWidget, new QWidget, new QWidget, new QWidget};
        for (QWidget *pagina : paginas)
            new QVBoxLayout(pagina);
        auto *buiten = new QTabWidget;
        auto *binnen = new QTabWidget;
        buiten->addTab(paginas[1], "&Een");
        buiten->addTab(paginas[2], "&Twee");
        binnen->addTab(paginas[3], "&Drie");
        binnen->addTab(paginas[4], "&Vier");
        paginas[2]->layout()->addWidget(binnen);
        venster.layout()->addWidget(buiten);
        venster.layout()->addWidget(MaakKnop(&venster, "bbSluiten", "&Sluiten"));
        for (const auto &[pagina, tekst] : geval.knoppen)
            paginas[pagina]->layout()->addWidget(MaakKnop(paginas[pagina], {}, tekst));
        venster.show();
        const QStringList gevonden = schermcontrole::snelToetsGebreken(&venster);
        EXPECT_EQ(!gevonden.isEmpty(), geval.dubbel) << gevonden.join("\n").toStdString();
        EXPECT_EQ(buiten->currentIndex(), 0);
        EXPECT_EQ(binnen->currentIndex(), 0);
    }
}

// The letter check reaches what a user presses besides push buttons and
// menu items: a button that shows an icon or a sign only has a key, Alt with
// a letter that its tooltip names, which counts with the letters the window
// underlines; a tab underlines a letter. The window holds "&Sluiten".
TEST(Sneltoetsen, IconButtonsAndTabsNeedTheirKeysToo)
{
    const auto icoonKnop = [](QWidget *ouder) {
        auto *knop = new QToolButton(ouder);
        knop->setObjectName("bbToevoegen");
        knop->setIcon(ouder->style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        knop->setToolTip("Deelnemer toevoegen");
        return knop;
    };
    const struct
    {
        const char *naam;
        std::function<void(QDialog &)> vul;
        bool gebrek;
    } gevallen[] = {
        {"a tool button with an icon only", [&](QDialog &v) { v.layout()->addWidget(icoonKnop(&v)); }, true},
        {"the same with its key",
         [&](QDialog &v) {
             QToolButton *knop = icoonKnop(&v);
             GeefToets(knop, Qt::Key_G);
             v.layout()->addWidget(knop);
         },
         false},
        {"a key the tooltip does not name",
         [&](QDialog &v) {
             QToolButton *knop = icoonKnop(&v);
             knop->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
             v.layout()->addWidget(knop);
         },
         true},
        {"a key a caption underlines as well",
         [&](QDialog &v) {
             QToolButton *knop = icoonKnop(&v);
             GeefToets(knop, Qt::Key_S);
             v.layout()->addWidget(knop);
         },
         true},
        {"a push button with a sign only", [](QDialog &v) { v.layout()->addWidget(MaakKnop(&v, "bbPlus", "+")); }, true},
        {"a tab without a letter",
         [](QDialog &v) {
             auto *tabs = new QTabWidget(&v);
             tabs->addTab(new QWidget, "Duiven");
             v.layout()->addWidget(tabs);
         },
         true},
        {"a tab with its letter",
         [](QDialog &v) {
             auto *tabs = new QTabWidget(&v);
             tabs->addTab(new QWidget, "Duive&n");
             v.layout()->addWidget(tabs);
         },
         false},
    };
    for (const auto &geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        QDialog venster;
        new QVBoxLayout(&venster);
        venster.layout()->addWidget(MaakKnop(&venster, "bbSluiten", "&Sluiten"));
        geval.vul(venster);
        venster.show();
        const QStringList gevonden = schermcontrole::snelToetsGebreken(&venster);
        EXPECT_EQ(!gevonden.isEmpty(), geval.gebrek) << gevonden.join("\n").toStdString();
    }
}

// The example club that the README's run command prepares, with the real
// calculator and its flight A02 current.
struct VoorbeeldclubTest : CommandsTest
{
    void SetUp() override
    {
        voorbeeldclub = true;
        CommandsTest::SetUp();
        venster->show();
        activeer(venster.get());
    }

    // Alt with the first letter in the main window, then the letters in its
    // menus; doe runs in the dialog of class T that opens.
    template <class T>
    void viaMenu(const char *toetsen, std::function<void(T &)> doe)
    {
        bool geopend = false;
        opModaal<T>([&](T &d) {
            geopend = true;
            doe(d);
            if (d.isVisible())
                d.reject();
        });
        QTest::keyClick(QApplication::focusWidget(), toetsen[0], Qt::AltModifier);
        for (const char *t = toetsen + 1; *t; ++t)
            QTest::keyClick(QApplication::activePopupWidget(), *t);
        EXPECT_TRUE(geopend) << toetsen;
        activeer(venster.get());
    }
};

// A new user computes the result of A02 and adds it to a championship: the
// example's settings count birds, so the standings of A02 rank the members
// whose pigeons came home, each on a line of its own.
TEST_F(VoorbeeldclubTest, TheChampionshipStandingsOfTheFlownFlightHaveRows)
{
    viaMenu<TfmUitslag>("lu", [](TfmUitslag &u) {
        EXPECT_TRUE(QTest::qWaitFor([&u] { return u.IsBerekend(); }, 60000));
        EXPECT_GT(u.DBGrid1->model()->rowCount(), 0);
    });
    const QStringList leden{"Jansen, H.", "Bakker, G.", "de Vries, J.", "Wolters, A.", "Hendriks, M."};
    viaMenu<TfmKampioenschappen>("lk", [&](TfmKampioenschappen &k) {
        // A button pressed by its key acts a moment later.
        bool gekozen = false;
        opModaal<TfmVluSel>([&gekozen](TfmVluSel &kiezer) {
            gekozen = true;
            typToetsen("A02\n");
        });
        QTest::keyClick(QApplication::focusWidget(), 't', Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&gekozen] { return gekozen; }));
        activeer(&k);
        for (const char letter : {'o', 'a'}) {
            SCOPED_TRACE(letter);
            std::optional<QStringList> stand;
            opModaal<TfmToonKampioenschap>([&stand](TfmToonKampioenschap &t) {
                stand = t.Regels();
                t.reject();
            });
            QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&stand] { return stand.has_value(); }));
            activeer(&k);
            QStringList gerangschikt;
            static const QRegularExpression plaats(QStringLiteral("^ +[1-5] (\\S.*\\S) +\\d+\\.\\d $"));
            for (const QString &regel : *stand)
                if (const QRegularExpressionMatch m = plaats.match(regel); m.hasMatch())
                    gerangschikt << m.captured(1).trimmed();
            gerangschikt.sort();
            QStringList verwacht = leden;
            verwacht.sort();
            EXPECT_EQ(gerangschikt, verwacht) << stand->join('\n').toStdString();
        }
    });
}

// The result of A02 computed (Alt+L, U), another flight's choice given up
// with Escape, by its button (Alt+V) or by a click on the flight box: the
// window keeps the result shown, with its name and counts, the main
// window its current flight, and "Krant uitslag" and "Afdrukken" (to a
// PDF file) list its seven lines.
TEST_F(VoorbeeldclubTest, AFlightChoiceGivenUpKeepsTheResultShown)
{
    const QString pdf = folder.file("uitslag.pdf");
    DrukAfNaarPdf(venster->afdrukdiensten().printer(), pdf);
    QStringList namen;
    QStringList krant;
    bool gedrukt = false;
    viaMenu<TfmUitslag>("lu", [&](TfmUitslag &u) {
        ASSERT_TRUE(QTest::qWaitFor([&u] { return u.IsBerekend(); }, 60000));
        // 19 pigeons at ratio 3: 7 prizes.
        const QStringList plaatsen{"1", "2", "3", "4", "5", "6", "7"};
        ASSERT_EQ(kolom(u.DBGrid1, 0), plaatsen);
        namen = kolom(u.DBGrid1, 1);
        const QString vlucht = u.edVlucht->text();
        EXPECT_TRUE(vlucht.startsWith("A02 Quievrain 25-04-")) << vlucht.toStdString();
        const struct
        {
            const char *naam;
            std::function<void()> kies;
        } wegen[] = {
            {"Alt+V", [] { QTest::keyClick(QApplication::focusWidget(), 'v', Qt::AltModifier); }},
            {"a click on the flight box", [&u] { QTest::mouseClick(u.edVlucht, Qt::LeftButton); }},
        };
        for (const auto &weg : wegen) {
            SCOPED_TRACE(weg.naam);
            bool afgebroken = false;
            opModaal<TfmVluSel>([&afgebroken](TfmVluSel &) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                afgebroken = true;
            });
            activeer(&u);
            weg.kies();
            // A button pressed by its key acts a moment later.
            ASSERT_TRUE(QTest::qWaitFor([&] { return afgebroken && QApplication::activeModalWidget() == &u; }));
            ASSERT_NE(u.DBGrid1->model(), nullptr);
            EXPECT_EQ(kolom(u.DBGrid1, 0), plaatsen);
            EXPECT_EQ(kolom(u.DBGrid1, 1), namen);
            EXPECT_EQ(u.edVlucht->text(), vlucht);
            EXPECT_EQ(u.edAantalDeelnemers->text(), "5");
            EXPECT_EQ(u.edAantalDuiven->text(), "19");
            EXPECT_EQ(hoofd.GetVluchtcode(), "A02");
        }

        opModaal<TfmAfdrukScherm>([&krant](TfmAfdrukScherm &scherm) {
            krant = scherm.Regels();
            scherm.reject();
        });
        activeer(&u);
        QTest::keyClick(QApplication::focusWidget(), 'k', Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !krant.isEmpty() && QApplication::activeModalWidget() == &u; }));

        opModaal<TfmPrinterInstellingen>([&gedrukt](TfmPrinterInstellingen &dlg) {
            gedrukt = true;
            QTest::mouseClick(dlg.bbOK, Qt::LeftButton);
        });
        activeer(&u);
        QTest::keyClick(QApplication::focusWidget(), 'a', Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gedrukt && QApplication::activeModalWidget() == &u; }));
    });
    ASSERT_EQ(namen.size(), 7);
    // Each fancier with a prize heads a line of his own in the newspaper
    // list, the counts of the flight in its title.
    EXPECT_TRUE(krant.join('\n').contains("Deelnemers:5   Duiven:19")) << krant.join('\n').toStdString();
    for (const QString &naam : namen)
        EXPECT_TRUE(std::any_of(krant.begin(), krant.end(), [&](const QString &r) { return r.startsWith(" " + naam); }))
            << naam.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const std::optional<QString> tekst = pdfTekst(pdf);
    if (!tekst)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(tekst->contains("A02 Quievrain")) << tekst->toStdString();
    // Every line of the result: each fancier as often as he has a prize.
    for (const QString &naam : namen)
        EXPECT_EQ(tekst->count(naam), namen.count(naam)) << naam.toStdString() << "\n" << tekst->toStdString();
}

// With no flight chosen the window holds no result: nothing of the result
// it showed before stays, and each print says that there is nothing to
// print instead of opening the printer dialog or the preview.
TEST_F(VoorbeeldclubTest, AWindowWithoutAResultHasNothingToPrint)
{
    const QString pdf = folder.file("leeg.pdf");
    DrukAfNaarPdf(venster->afdrukdiensten().printer(), pdf);
    viaMenu<TfmUitslag>("lu", [](TfmUitslag &u) {
        ASSERT_TRUE(QTest::qWaitFor([&u] { return u.IsBerekend(); }, 60000));
        EXPECT_EQ(u.edAantalDuiven->text(), "19");
    });
    // Without a current flight the window opens on the flight selector.
    hoofd.SetVluchtcode(QString());
    bool afgebroken = false;
    opModaal<TfmVluSel>([&afgebroken](TfmVluSel &) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        afgebroken = true;
    });
    QStringList geopend;
    QStringList meldingen;
    // Looked at once the window has returned from the selector.
    naBerekening(venster.get(), [&](TfmUitslag &u) {
        EXPECT_TRUE(afgebroken);
        EXPECT_TRUE(u.DBGrid1->model() == nullptr || u.DBGrid1->model()->rowCount() == 0);
        for (const QLineEdit *vak : {u.edVlucht, u.edAantalDeelnemers, u.edAantalDuiven})
            EXPECT_EQ(vak->text(), QString()) << vak->objectName().toStdString();
        // Whatever opens over the window instead of the message is closed
        // and noted.
        QTimer sluiter;
        sluiter.setInterval(0);
        QObject::connect(&sluiter, &QTimer::timeout, [&]() {
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dlg && dlg != &u) {
                geopend << dlg->metaObject()->className();
                dlg->reject();
            }
        });
        sluiter.start();
        const struct
        {
            char tab; // 0: the tab stays
            char knop;
        } drukken[] = {{'u', 'a'}, {0, 'k'}, {0, 't'}, {0, 'm'}, {'f', 'a'}, {'p', 'a'}, {'s', 'a'}, {'b', 'a'}};
        for (const auto &d : drukken) {
            activeer(&u);
            if (d.tab)
                QTest::keyClick(QApplication::focusWidget(), d.tab, Qt::AltModifier);
            const qsizetype eerder = msg.shown().size();
            QTest::keyClick(QApplication::focusWidget(), d.knop, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return msg.shown().size() > eerder; })) << d.knop;
            for (qsizetype i = eerder; i < msg.shown().size(); ++i)
                meldingen << msg.shown().at(i).text;
        }
        sluiter.stop();
    });
    QTest::keyClick(QApplication::focusWidget(), 'l', Qt::AltModifier);
    QTest::keyClick(QApplication::activePopupWidget(), 'u');
    EXPECT_TRUE(afgebroken);
    EXPECT_TRUE(geopend.isEmpty()) << geopend.join(' ').toStdString();
    const QString geen = "Er is geen vlucht berekend: er is niets af te drukken.";
    EXPECT_EQ(meldingen, (QStringList{geen, geen, geen, geen,
                                      "Het tabblad \"Foutenrapportage\" is leeg: er is niets af te drukken.",
                                      "Het tabblad \"Prijsverdeling\" is leeg: er is niets af te drukken.",
                                      "Het tabblad \"Series\" is leeg: er is niets af te drukken.",
                                      "Het tabblad \"Betaalstaat\" is leeg: er is niets af te drukken."}));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The example club plays no poule on A02: the series and the prize
// distribution of its result hold their headings alone, and "Afdrukken"
// says of each, as of an empty tab, that there is nothing to print, with
// neither the printer dialog nor a print; the payment statement, a line
// per participant, prints.
TEST_F(VoorbeeldclubTest, APouleTabOfHeadingsAloneHasNothingToPrint)
{
    RecordingPainter rec;
    venster->afdrukdiensten().printer().setPainterMaker(
        [&rec](const PrinterEntry &, QWidget *) { return std::make_unique<RecordingPainterRef>(rec); });
    const struct
    {
        char toets;
        const char *tab;
    } tabbladen[] = {{'p', "Prijsverdeling"}, {'s', "Series"}, {'b', "Betaalstaat"}};
    QStringList meldingen;
    QStringList geopend; // the dialogs that opened, with the tab in view
    viaMenu<TfmUitslag>("lu", [&](TfmUitslag &u) {
        ASSERT_TRUE(QTest::qWaitFor([&u] { return u.IsBerekend(); }, 60000));
        const auto tabInBeeld = [&u] { return u.PageControl1->tabText(u.PageControl1->currentIndex()).remove('&'); };
        // The printer dialog is answered with OK; anything else that opens
        // over the window is closed.
        QTimer sluiter;
        sluiter.setInterval(0);
        QObject::connect(&sluiter, &QTimer::timeout, [&]() {
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dlg || dlg == &u)
                return;
            geopend << tabInBeeld() + ": " + dlg->metaObject()->className();
            if (auto *printer = qobject_cast<TfmPrinterInstellingen *>(dlg))
                QTest::mouseClick(printer->bbOK, Qt::LeftButton);
            else
                dlg->reject();
        });
        sluiter.start();
        const qsizetype eerder = msg.shown().size();
        for (const auto &t : tabbladen) {
            SCOPED_TRACE(t.tab);
            activeer(&u);
            QTest::keyClick(QApplication::focusWidget(), t.toets, Qt::AltModifier);
            ASSERT_EQ(tabInBeeld(), t.tab);
            const qsizetype getoond = msg.shown().size();
            const qsizetype gedrukt = rec.printedJobs().size();
            QTest::keyClick(QApplication::focusWidget(), 'a', Qt::AltModifier);
            // A button pressed by its key acts a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return (msg.shown().size() > getoond || rec.printedJobs().size() > gedrukt) &&
                       QApplication::activeModalWidget() == &u;
            }));
        }
        sluiter.stop();
        for (qsizetype i = eerder; i < msg.shown().size(); ++i)
            meldingen << msg.shown().at(i).text;
    });
    EXPECT_EQ(meldingen, (QStringList{"Het tabblad \"Prijsverdeling\" is leeg: er is niets af te drukken.",
                                      "Het tabblad \"Series\" is leeg: er is niets af te drukken."}));
    EXPECT_EQ(geopend, QStringList{"Betaalstaat: TfmPrinterInstellingen"});
    ASSERT_EQ(rec.printedJobs().size(), 1);
    EXPECT_EQ(rec.printedJobs().first().texts.value(0).text, " Betaalstaat   spelsoort: Vereniging");
}

TEST_F(CommandsTest, StatementsArePreparedForTheModeAndTheCurrentFlight)
{
    std::optional<TotaalStaatVoorbereiding> getoond;
    venster->setToonTotaalStaat([&](const TotaalStaatVoorbereiding &v) { getoond = v; });
    hoofd.SetVluchtcode("B07");
    for (const char *modus : {"spbSamenspel", "spbVereniging"}) {
        SCOPED_TRACE(modus);
        venster->modusKnop(modus)->click();
        getoond.reset();
        venster->actie("mnTotaalstaatPerNiveau")->trigger();
        ASSERT_TRUE(getoond);
        EXPECT_EQ(getoond->titel, "Totaalstaat per niveau");
        EXPECT_EQ(getoond->vluchtcode, "B07");
        EXPECT_EQ(getoond->perVerenigingZichtbaar, QString(modus) == "spbSamenspel");
    }
    getoond.reset();
    venster->actie("mnTotaalstaatPerLid")->trigger();
    ASSERT_TRUE(getoond);
    EXPECT_EQ(getoond->soort, 3);
}

TEST_F(CommandsTest, PerformanceOverviewOnlyAfterMerging)
{
    EXPECT_EQ(klik([&]() { venster->actie("mnAfdrukkenPrestatieOverzichten")->trigger(); }).meldingen,
              QStringList{"Er zijn nog geen gegevens samengevoegd voor prestatie-overzichten!"});
    dm->tbPrestaties.create();
    const Uitkomst u = klik([&]() { venster->actie("mnAfdrukkenPrestatieOverzichten")->trigger(); });
    EXPECT_EQ(u.dialogen, QStringList{"TfmPresOvAfdrukken"});
    EXPECT_TRUE(u.meldingen.isEmpty());
    EXPECT_EQ(dm->tbPrestaties.folder(), "Data");
}

TEST_F(CommandsTest, ADialogHungOnAnItemReplacesItsMessage)
{
    int getoond = 0;
    venster->setCommando("mnVerzamelstaat", [&]() { ++getoond; });
    const Uitkomst u = klik([&]() { venster->actie("mnVerzamelstaat")->trigger(); });
    EXPECT_EQ(getoond, 1);
    EXPECT_TRUE(u.meldingen.isEmpty());
    // Another item keeps its own command.
    EXPECT_EQ(klik([&]() { venster->actie("mnAfdrukkenPrestatieOverzichten")->trigger(); }).meldingen,
              QStringList{"Er zijn nog geen gegevens samengevoegd voor prestatie-overzichten!"});
}

} // namespace
