// Where each file dialog of the program starts, reached as a user reaches
// it: from the main window, through the dialog's own button or menu.
#include "app/ui/fmhoofd.h"

#include "base/ui/bestandsdialoog.h"
#include "base/ui/sharedprinter.h"
#include "entry/ui/fmleesudp.h"
#include "entry/ui/fmmeldingen.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmafdrukscherm.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "frame/ui/fmviewer.h"
#include "loftlists/ui/fmhoklijstenonderhoud.h"
#include "masterdata/ui/fmledenbestand.h"
#include "masterdata/ui/fmlosplaatsen.h"
#include "masterdata/ui/fmlossingen.h"
#include "masterdata/ui/fmverenigingen.h"
#include "masterdata/ui/fmvlusel.h"
#include "transmission/ui/fmzenduitslag.h"

#include "guiapp.h"
#include "modaal.h"
#include "programmamap_fixture.h"
#include "vluchtgegevens.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds the main window over a program folder with one release and replaces the file dialog by a
// function that records each request and returns a prepared answer. The tests compare the recorded
// purpose, start folder, suggested name and owner window with what they expect.
struct BestandsdialogenTest : ProgrammamapTest
{
    struct Gevraagd
    {
        Bestandskiezer::Vraag vraag;
        Bestandskiezer::Start start;
        QString boven; // the window the dialog opens over
    };

    std::unique_ptr<TfmHoofd> venster;
    QList<Gevraagd> gevraagd;
    // The path the replaced dialog returns; empty stands for a dialog left without a choice.
    QString antwoord;
    QTimer sluiter;

    void SetUp() override
    {
        ProgrammamapTest::SetUp();
        guiApp();
        dm->tbLossingen.open();
        // The D-file case types A12 in the flight selection, so this release has to exist.
        voegLossingToe(dm->tbLossingen, "A12", "15", "06", "2024");
        // A start folder that does not exist is passed over, as the case of the folder that is
        // gone shows; these two must therefore be there before a dialog can start in them.
        for (const char *map : {"Tramon/Sichern", "gekozen"})
            QDir().mkpath(folder.file(map));
        inst->edTramonDir = folder.file("Tramon");
        // The function reads antwoord at the moment of the call, so a test can change the answer
        // between two openings.
        ctx->bestanden.ZetDialoog(
            [this](QObject *ouder, const Bestandskiezer::Vraag &vraag, const Bestandskiezer::Start &start) {
                const auto *w = qobject_cast<QWidget *>(ouder);
                // The top-level window of the owner is recorded by class name; an owner that is no
                // widget gives an empty name.
                gevraagd.append({vraag, start, w ? QString(w->window()->metaObject()->className()) : QString()});
                return antwoord;
            });
        venster = std::make_unique<TfmHoofd>(*ctx);
        // What an import of the chosen file says is not looked at here; an
        // error list it shows is closed.
        msg.allowAll();
        // A modal list runs its own event loop and would hold up the test until someone closes it.
        // The timer still fires inside that loop and closes the list.
        sluiter.setInterval(5);
        QObject::connect(&sluiter, &QTimer::timeout, []() {
            // Only the viewer is closed here; other modal dialogs are left to the steps a test has
            // prepared for them.
            if (auto *lijst = qobject_cast<TfmViewer *>(QApplication::activeModalWidget()))
                lijst->reject();
        });
        sluiter.start();
    }

    // Opens dialog T with the main window's command and runs doe on it
    // before it is closed.
    template <class T>
    void inDialoog(const char *commando, std::function<void(T &)> doe)
    {
        // Prepared before the command is triggered: trigger comes back only when the modal dialog
        // has closed, so steps given after it would come too late.
        opModaal<T>([doe](T &d) {
            doe(d);
            d.reject();
        });
        venster->actie(commando)->trigger();
    }

    // The printer dialog of the next printout: OK, to a file or not.
    static void printerOk(bool naarBestand)
    {
        opModaal<TfmPrinterInstellingen>([naarBestand](TfmPrinterInstellingen &p) {
            p.chkNaarBestand->setChecked(naarBestand);
            QTest::mouseClick(p.bbOK, Qt::LeftButton);
        });
    }
};

// Opens each dialog four times, with a different state of the settings store each time, and checks
// where it starts. A folder used before wins as long as it exists; otherwise the dialog falls back
// to the place that belongs to its purpose.
TEST_F(BestandsdialogenTest, EachStartsWhereItWasLastUsedForItsPurposeElseWhereItBelongs)
{
    // A machine without printers prints to a PDF file.
    Afdrukdiensten pdf(msg, ctx->bestanden, venster.get(),
                       std::make_unique<SharedPrinter>(QList<PrinterEntry>{{SharedPrinter::PdfNaam, "", "", true}}, 0));
    const QString programmamap = folder.path();
    const QString tramon = folder.file("Tramon");
    using Open = std::function<void()>;
    // One row for each dialog. The field doel does two jobs: it is the purpose the request must
    // carry and the settings key under which the test stores a remembered folder.
    const struct
    {
        const char *naam;
        QString doel;
        QString eerst; // where it starts the first time
        // The file name the dialog must suggest; empty where it suggests none.
        QString voorstel;
        // The class name of the window that must own the dialog.
        const char *boven;
        Open open;
    } gevallen[] = {
        {"clock file",
         Bestandsdoel::UdpInlezen,
         tramon,
         {},
         "TfmLeesUDP",
         [&] {
             // With 1 the dialog starts in the Tramon folder that SetUp put in edTramonDir; the
             // next row uses 0, which takes the folder from the read-out program's own settings.
             inst->rgUDPImportMap = 1;
             inDialoog<TfmLeesUDP>("mnUDP_Inlezen",
                                   [](TfmLeesUDP &d) { QTest::mouseClick(d.bbSelecteerUDP, Qt::LeftButton); });
         }},
        {"clock file from the read-out program",
         Bestandsdoel::UdpInlezenTramon,
         folder.file("Tramon/Sichern"),
         {},
         "TfmLeesUDP",
         [&] {
             inst->rgUDPImportMap = 0;
             // The dialog has to find this setting while it opens: the expected start is the
             // folder Sichern below it, and the tick for the read-out program must be on.
             QSettings("Tordel", "Tramon").setValue("Tramonmap", tramon);
             inDialoog<TfmLeesUDP>("mnUDP_Inlezen", [](TfmLeesUDP &d) {
                 EXPECT_TRUE(d.chkUdpUitTramon->isChecked());
                 QTest::mouseClick(d.bbSelecteerUDP, Qt::LeftButton);
             });
             // Taken away again, so that the rows after this one run without an installed read-out
             // program.
             QSettings("Tordel", "Tramon").remove("Tramonmap");
         }},
        {"members from a clock file",
         Bestandsdoel::LedenImport,
         tramon,
         {},
         "TfmLedenBestand",
         [&] {
             inDialoog<TfmLedenBestand>("mnLedenadministratie",
                                        [](TfmLedenBestand &d) { d.actie("mnImporterenUDP")->trigger(); });
         }},
        {"members to a clock file", Bestandsdoel::LedenExport, programmamap, "WNAW1234.UDP", "TfmLedenBestand",
         [&] {
             inDialoog<TfmLedenBestand>("mnLedenadministratie",
                                        [](TfmLedenBestand &d) { d.actie("mnExporterenUDP")->trigger(); });
         }},
        {"releases from a clock file",
         Bestandsdoel::LossingImport,
         tramon,
         {},
         "TfmLossingen",
         [&] { inDialoog<TfmLossingen>("mnLossingsgegevens", [](TfmLossingen &d) { d.mnImporterenUDP->trigger(); }); }},
        {"release sites",
         Bestandsdoel::LosplaatsenImport,
         programmamap,
         {},
         "TfmLosplaatsen",
         [&] {
             inDialoog<TfmLosplaatsen>("mnLosplaatsen", [](TfmLosplaatsen &d) { d.mnImporterenLosplaatsen->trigger(); });
         }},
        {"clubs",
         Bestandsdoel::VerenigingenImport,
         programmamap,
         {},
         "TfmVerenigingen",
         [&] {
             inDialoog<TfmVerenigingen>("mnVerenigingen",
                                        [](TfmVerenigingen &d) { d.mnImporterenVerenigingen->trigger(); });
         }},
        {"arrivals of the NPO",
         Bestandsdoel::NpoImport,
         programmamap,
         {},
         "TfmMeldingen",
         [&] { venster->fmMeldingen()->bbImportNPO->click(); }},
        {"loft list from a clock file",
         Bestandsdoel::HoklijstImport,
         programmamap,
         {},
         "TfmHoklijstenOnderhoud",
         [&] {
             inDialoog<TfmHoklijstenOnderhoud>(
                 "mnHoklijsten", [](TfmHoklijstenOnderhoud &d) { d.actie("mnImporterenHoklijst")->trigger(); });
         }},
        {"flight as a D-file", Bestandsdoel::UdpExport, programmamap, "DA121234.UDP", "TfmHoofd",
         [&] {
             // The command first asks for a flight. Choosing A12 gives the suggested name its
             // middle part: D, A12 and club 1234 make DA121234.UDP.
             opModaal<TfmVluSel>([](TfmVluSel &s) {
                 QTest::keyClicks(s.edVlucode, "A12");
                 QTest::mouseClick(s.bbOK, Qt::LeftButton);
             });
             venster->actie("mnExporterenUDP_D")->trigger();
         }},
        {"folder of a result sent",
         Bestandsdoel::UitslagOpslaan,
         programmamap,
         {},
         "TfmZendUitslag",
         [&] { venster->fmZendUitslag().bbKiesMap->click(); }},
        {"list saved as text",
         Bestandsdoel::TekstOpslaan,
         programmamap,
         {},
         "TfmAfdrukScherm",
         [&] {
             TfmAfdrukScherm &scherm = venster->afdrukdiensten().afdrukScherm();
             scherm.SetTekst({"Uitslag"});
             // With the file tick on, the print button saves the text and the request carries the
             // purpose TekstOpslaan; the next row leaves the tick off.
             printerOk(true);
             QTest::mouseClick(scherm.bbAfdrukken, Qt::LeftButton);
         }},
        {"list printed as PDF",
         Bestandsdoel::PdfAfdruk,
         programmamap,
         {},
         "TfmAfdrukScherm",
         [&] {
             // Takes the print services made above, whose one printer is the PDF entry, and not
             // those of the main window. The unticked printout therefore has to ask for a PDF
             // file.
             TfmAfdrukScherm &scherm = pdf.afdrukScherm();
             scherm.SetTekst({"Uitslag"});
             printerOk(false);
             QTest::mouseClick(scherm.bbAfdrukken, Qt::LeftButton);
         }},
    };

    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The dialog for sent results picks a folder, the others a file. Both answers lead to the
        // same folder to remember, "gekozen", so one expectation serves all rows.
        const QString gekozen = g.doel == Bestandsdoel::UitslagOpslaan ? folder.file("gekozen")
                                                                       : folder.file("gekozen/bestand");
        const struct
        {
            const char *wanneer;
            // Empty means that the store is left as the round before left it.
            QString onthouden; // what the settings store holds for the purpose before
            QString antwoord;
            QString start;
        } keren[] = {
            {"the first time", {}, gekozen, g.eerst},
            {"after a choice", {}, {}, folder.file("gekozen")},
            {"a Windows folder kept", "c:\\Korvel\\Uitvoer", {}, g.eerst},
            {"a folder kept that is gone", folder.file("weg"), {}, g.eerst},
        };
        // The order counts: the second round finds the folder that the choice in the first has
        // stored. The last two put an unusable folder over it, a Windows path and a folder that
        // does not exist, and both must lead back to g.eerst.
        for (const auto &k : keren) {
            SCOPED_TRACE(k.wanneer);
            if (!k.onthouden.isEmpty())
                QSettings("Tordel", "Korvel").setValue(g.doel, k.onthouden);
            // Emptied for each round, so that the size checked below proves that one opening asks
            // exactly once.
            gevraagd.clear();
            antwoord = k.antwoord;
            g.open();
            activeer(venster.get());
            // An assertion and not an expectation, because the lines below read element 0.
            ASSERT_EQ(gevraagd.size(), 1);
            EXPECT_EQ(gevraagd[0].vraag.doel, g.doel);
            EXPECT_EQ(gevraagd[0].start.map, k.start);
            EXPECT_EQ(gevraagd[0].start.naam, g.voorstel);
            EXPECT_EQ(gevraagd[0].boven, g.boven);
        }
    }
}

// The clock folder of a new installation is a Windows path: here the
// dialog opens in the program folder with an empty name box.
TEST_F(BestandsdialogenTest, TheClockFileDialogNeverShowsAWindowsPath)
{
    // Puts the real dialog back in place of the recording function from SetUp, since its name box
    // is what is looked at.
    ctx->bestanden.ZetDialoog(ToonBestandsdialoog);
    inst->edTramonDir = "c:\\Tramon";
    inst->rgUDPImportMap = 1;
    // Filled while the file dialog is open and compared after both dialogs have closed.
    QString map, naam;
    inDialoog<TfmLeesUDP>("mnUDP_Inlezen", [&](TfmLeesUDP &d) {
        // Prepared inside the steps of the outer dialog and before the click, which returns only
        // when the file dialog has closed.
        opModaal<QFileDialog>([&](QFileDialog &f) {
            map = f.directory().absolutePath();
            // This is the object name Qt gives the name box of its own file dialog.
            auto *vak = f.findChild<QLineEdit *>("fileNameEdit");
            ASSERT_NE(vak, nullptr);
            naam = vak->text();
            QTest::keyClick(vak, Qt::Key_Escape);
        });
        QTest::mouseClick(d.bbSelecteerUDP, Qt::LeftButton);
        // Escape chose nothing, so the edit of the calling dialog must still be empty.
        EXPECT_TRUE(d.edUDPBestand->text().isEmpty());
    });
    EXPECT_EQ(map, folder.path());
    EXPECT_EQ(naam, "");
}

} // namespace
