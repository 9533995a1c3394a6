/*
 * Drives the print dialogs through their widgets and checks where the text ends up: in recorded
 * print jobs, in a text file or in a PDF file. The fixture builds the print services around a
 * made-up printer list, with a painter maker that notes the chosen printer and records into one
 * shared painter. An answer to the printer dialog or the file chooser has to be arranged before
 * the click or call that asks for it. Tests that need another printer list replace the services,
 * after which references to the earlier dialogs are no longer valid.
 */
#include "base/gebruikersinstellingen.h"
#include "base/recordingpainter.h"
#include "base/textfile.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmafdrukscherm.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "frame/ui/fmviewer.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "pdftekst.h"
#include "recordingmessages.h"
#include "tempfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The services are declared last and so destroyed first, while the message recorder, the file
// chooser and the painter they work with still exist.
struct AfdrukDialogen : ::testing::Test
{
    TempProgramFolder folder;
    RecordingMessages msg;
    RecordingPainter rec;
    Bestandskiezer bestanden;
    QStringList gebruiktePrinters;
    std::unique_ptr<Afdrukdiensten> diensten;

    void SetUp() override
    {
        // Qt needs its application object before the first widget is made, so this precedes the
        // building of the services.
        guiApp();
        ZetInstellingenmap(folder.file("instellingen"));
        maak({{"Kantoor", "", ""}, {"Microsoft XPS Document Writer", "", ""}, {"Garage", "", ""}}, 0);
    }

    // Builds new services around these printers, with huidige as the index of the current one; the
    // old services are destroyed by the assignment at the end. The painter maker captures the
    // fixture itself, which therefore has to outlive them.
    void maak(QList<PrinterEntry> printers, int huidige)
    {
        auto printer = std::make_unique<SharedPrinter>(std::move(printers), huidige);
        // Each call gives a new RecordingPainterRef onto the same rec, so the jobs of successive
        // printouts add up in one list.
        printer->setPainterMaker([this](const PrinterEntry &p, QWidget *) {
            gebruiktePrinters << p.naam;
            return std::make_unique<RecordingPainterRef>(rec);
        });
        diensten = std::make_unique<Afdrukdiensten>(msg, bestanden, nullptr, std::move(printer));
    }

    // Answers the printer dialog when it is shown next.
    void beantwoordPrinterdialoog(std::function<void(TfmPrinterInstellingen &)> invullen, bool ok = true)
    {
        TfmPrinterInstellingen &dlg = diensten->printerInstellingen();
        // The zero timer fires once an event loop runs, which is the one the dialog starts when it
        // opens; that is why this call comes before the click that opens it. The lambda copies
        // invullen, but what invullen itself captures by reference must still exist by then.
        QTimer::singleShot(0, &dlg, [&dlg, invullen, ok] {
            invullen(dlg);
            (ok ? dlg.bbOK : dlg.bbAnnuleren)->click();
        });
    }
};

TEST_F(AfdrukDialogen, KindsSetTheControls)
{
    // The first four flags say whether a control is shown, vetAangevinkt whether bold starts
    // ticked, and aantalAan whether the number of copies can be changed.
    struct Case
    {
        int soort;
        bool lettergrootte, afdrukstand, bestand, vet, vetAangevinkt, aantalAan;
        int standaardGrootte;
    };
    const Case cases[] = {
        {1, false, false, true, false, false, true, 10},   {2, true, true, true, true, true, true, 10},
        {3, false, false, false, false, false, true, 10},  {4, true, false, false, false, false, true, 8},
        {5, false, false, false, false, false, true, 10},  {6, false, false, true, false, false, true, 10},
        {7, false, false, false, false, false, true, 10},  {8, false, false, false, false, false, true, 10},
        {9, false, false, true, false, false, false, 10},  {10, false, false, false, false, false, true, 10},
        {11, false, false, false, false, false, true, 10},
    };
    TfmPrinterInstellingen &dlg = diensten->printerInstellingen();
    EXPECT_EQ(dlg.windowTitle(), "Afdrukken");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.soort);
        // What the last caller left is reset by every kind.
        dlg.chkNaarBestand->setChecked(true);
        // Set to the opposite of what is expected, so that IsVet() can only come out right if
        // SetAfdrukSoort wrote the box.
        dlg.chkTekenstijlVet->setChecked(!c.vetAangevinkt);
        dlg.edAantal->setValue(4);
        dlg.edLetterGrootte->setValue(7);
        dlg.SetAfdrukSoort(c.soort);
        // The dialog is not on screen yet, so isVisible() would be false for any control;
        // isHidden() tells what was hidden explicitly.
        EXPECT_EQ(!dlg.edLetterGrootte->isHidden(), c.lettergrootte);
        EXPECT_EQ(!dlg.lbLettergrootte->isHidden(), c.lettergrootte);
        EXPECT_EQ(!dlg.rgAfdrukstand->isHidden(), c.afdrukstand);
        EXPECT_EQ(!dlg.chkNaarBestand->isHidden(), c.bestand);
        EXPECT_EQ(!dlg.chkTekenstijlVet->isHidden(), c.vet);
        EXPECT_EQ(dlg.IsVet(), c.vetAangevinkt);
        EXPECT_FALSE(dlg.IsNaarBestand());
        EXPECT_EQ(dlg.edAantal->isEnabled(), c.aantalAan);
        EXPECT_EQ(dlg.GetAantal(), 1);
        dlg.show();
        // The box was left at 7 above, so the 10, or the 8 of kind 4, must have been put there by
        // setting the kind or by showing the dialog.
        EXPECT_EQ(dlg.GetLetterGrootte(), c.standaardGrootte);
        dlg.hide();
    }
}

TEST_F(AfdrukDialogen, PrinterListIsFilteredAndTheUsersChoiceBecomesCurrent)
{
    // The current printer is index 1, the XPS writer, which the dialog leaves out. Row 1 of the
    // combo box is therefore printer 2, and the dialog has to translate between the two.
    maak({{"Kantoor", "", ""}, {"Microsoft XPS Document Writer", "", ""}, {"Garage", "", ""}}, 1);
    TfmPrinterInstellingen &dlg = diensten->printerInstellingen();
    ASSERT_EQ(dlg.cbPrinters->count(), 2);
    EXPECT_EQ(dlg.cbPrinters->itemText(1), "Garage");
    // The first visible printer is preselected, but the current one stays until the user picks.
    EXPECT_EQ(dlg.cbPrinters->currentIndex(), 0);
    EXPECT_EQ(diensten->printer().GetPrinterIndex(), 1);
    // QComboBox sends activated only for a choice by the user; setCurrentIndex would not send it.
    Q_EMIT dlg.cbPrinters->activated(1);
    EXPECT_EQ(diensten->printer().GetPrinterIndex(), 2);
    diensten->afdrukScherm().AfdrukkenTekst();
    EXPECT_EQ(gebruiktePrinters, QStringList({"Garage"}));
}

TEST_F(AfdrukDialogen, PreviewPrintsEveryCopyAsAJobOfItsOwn)
{
    TfmAfdrukScherm &scherm = diensten->afdrukScherm();
    QStringList regels;
    for (int i = 1; i <= 120; ++i)
        regels << QString("regel %1").arg(i);
    scherm.SetTekst(regels);
    scherm.SetKopRegels(3);
    scherm.SetAfdrukTitel("Uitslag A01");
    EXPECT_TRUE(scherm.RichEdit1->isReadOnly());

    diensten->printerInstellingen().SetAfdrukSoort(2);
    bool lettergrootteVerborgen = false;
    beantwoordPrinterdialoog([&](TfmPrinterInstellingen &dlg) {
        // Kind 2, set before the click, shows both controls. Finding them hidden here proves that
        // the preview sets a kind of its own before it opens the dialog.
        lettergrootteVerborgen = dlg.edLetterGrootte->isHidden() && dlg.rgAfdrukstand->isHidden();
        EXPECT_FALSE(dlg.IsNaarBestand());
        dlg.edAantal->setValue(3);
    });
    scherm.bbAfdrukken->click();
    EXPECT_TRUE(lettergrootteVerborgen);
    ASSERT_EQ(rec.printedJobs().size(), 3);
    for (const RecordingPainter::Job &job : rec.jobs()) {
        EXPECT_EQ(job.title, "Uitslag A01");
        EXPECT_EQ(job.pages, 3);
        EXPECT_EQ(job.textsOn(3).size(), 10);
        // Three heading lines were asked for, so the text at index 2 is the last bold one and the
        // text at index 3 the first plain one.
        EXPECT_TRUE(job.texts[2].bold);
        EXPECT_FALSE(job.texts[3].bold);
    }

    beantwoordPrinterdialoog([](TfmPrinterInstellingen &) {}, false);
    scherm.bbAfdrukken->click();
    // The three jobs of the first round are still the only ones: a cancelled dialog starts none.
    EXPECT_EQ(rec.jobs().size(), 3);
}

TEST_F(AfdrukDialogen, PreviewSavesAsTextAddingTxtOnlyWhenMissing)
{
    TfmAfdrukScherm &scherm = diensten->afdrukScherm();
    scherm.SetTekst({"<b>Uitslag</b> & co", "Boër"});
    EXPECT_EQ(scherm.RichEdit1->toPlainText(), "<b>Uitslag</b> & co\nBoër"); // never rich text
    QString gekozen;
    // Set once for the whole test: the answer follows the value gekozen has when the chooser is
    // asked, so each step below assigns it first.
    bestanden.ZetDialoog(antwoordUit(gekozen));
    const auto opslaanViaDialoog = [&] {
        diensten->printerInstellingen().SetAfdrukSoort(1);
        // With this box ticked, OK leads to saving instead of printing; the empty job list at the
        // end confirms it.
        beantwoordPrinterdialoog([](TfmPrinterInstellingen &dlg) { dlg.chkNaarBestand->setChecked(true); });
        scherm.bbAfdrukken->click();
    };

    gekozen = folder.file("uitslag.txt");
    msg.expect("Opslaan bestand is voltooid");
    opslaanViaDialoog();
    // The text is stored with one byte per character, ë being EB, and with CR LF after each line,
    // the last one included.
    EXPECT_EQ(readBytes(gekozen), QByteArray("<b>Uitslag</b> & co\r\nBo\xEBr\r\n"));
    EXPECT_FALSE(QFile::exists(gekozen + ".txt"));

    // Without an extension the name becomes uitslag2.txt, while uitslag.txt above was left as it
    // was.
    gekozen = folder.file("uitslag2");
    msg.expect("Opslaan bestand is voltooid");
    scherm.OpslaanTekst();
    EXPECT_TRUE(QFile::exists(folder.file("uitslag2.txt")));

    // The folder does not exist, so the file cannot be created and the failure has to be reported.
    gekozen = folder.file("geen/map/uitslag");
    msg.expect("Het bestand kon niet worden opgeslagen!");
    scherm.OpslaanTekst();

    gekozen.clear(); // cancelled: nothing
    scherm.OpslaanTekst();
    EXPECT_TRUE(rec.jobs().isEmpty());
}

TEST_F(AfdrukDialogen, ViewerRemembersItsPrinter)
{
    QSettings settings("Tordel", "Korvel");
    settings.setValue("PrinterIndexViewer", 3); // a printer that was removed
    TfmViewer &viewer = diensten->viewer();
    EXPECT_EQ(viewer.windowTitle(), "Weergave");
    ASSERT_EQ(viewer.cbPrinters->count(), 3); // unfiltered
    viewer.show();
    // With three printers the last index is 2; the stored 3 is out of range and showing the viewer
    // falls back to 0.
    EXPECT_EQ(diensten->printer().GetPrinterIndex(), 0);
    viewer.hide();

    settings.setValue("PrinterIndexViewer", 2);
    // The same viewer object picks up the new value, so the setting is read on each showing and
    // not just at construction.
    viewer.show();
    EXPECT_EQ(viewer.cbPrinters->currentIndex(), 2);
    EXPECT_EQ(diensten->printer().GetPrinterIndex(), 2);
    viewer.hide();

    Q_EMIT viewer.cbPrinters->activated(1);
    // Read through a new QSettings object while the viewer is hidden: the choice is stored when it
    // is made, not when the viewer closes.
    EXPECT_EQ(QSettings("Tordel", "Korvel").value("PrinterIndexViewer").toInt(), 1);
    // The viewer's choice is the printer of every later printout.
    EXPECT_EQ(diensten->printer().GetPrinterIndex(), 1);

    writeBytesAtomic("Foutlst.txt", "Lid 0001 <onbekend> \xE9\xE9n\r\nregel 2\r\n");
    ASSERT_TRUE(viewer.LaadBestand("Foutlst.txt"));
    // The bytes E9 are read as é, the angle brackets stay plain text, and the final CR LF does not
    // add an empty third line.
    EXPECT_EQ(viewer.Regels(), QStringList({"Lid 0001 <onbekend> één", "regel 2"}));
    viewer.bbPrinten->click();
    EXPECT_EQ(gebruiktePrinters, QStringList({"Microsoft XPS Document Writer"}));
    ASSERT_EQ(rec.printedJobs().size(), 1);
    EXPECT_EQ(rec.jobs()[0].title, "Korvel");
    EXPECT_EQ(rec.jobs()[0].texts[0].text, "Lid 0001 <onbekend> één");
}

TEST_F(AfdrukDialogen, WithoutPrintersTheTextGoesToAPdfFile)
{
    // No painter maker is set on this printer, so the printout is really painted and ends in a
    // file on disk.
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{SharedPrinter::PdfNaam, "", "", true}}, 0);
    const QString pad = folder.file("lijst.pdf");
    QString aangeboden;
    bestanden.ZetDialoog([&](QObject *, const Bestandskiezer::Vraag &vraag, const Bestandskiezer::Start &) {
        aangeboden = vraag.naam;
        // Answered without an extension, while the file is looked for as lijst.pdf: the services
        // have to add it.
        return folder.file("lijst");
    });
    diensten = std::make_unique<Afdrukdiensten>(msg, bestanden, nullptr, std::move(printer));
    EXPECT_EQ(diensten->printerInstellingen().cbPrinters->itemText(0), "PDF-bestand");

    QStringList regels = {"Afstandenkaart voor Quievrain", "", "Lidnummer  Naam"};
    // Both %1 places take the same number, padded to four digits: i = 60 gives " 1234.0060  Jansen
    // 0060".
    for (int i = 1; i <= 60; ++i)
        regels << QString(" 1234.%1  Jansen %1").arg(i, 4, 10, QChar('0'));
    ASSERT_TRUE(diensten->DrukTekst(nullptr, "afstandenkaart-Quievrain", regels, 1, "Tordel verenigingsprogramma", 2));
    // The file is offered under the list's own name.
    EXPECT_EQ(aangeboden, "afstandenkaart-Quievrain.pdf");
    ASSERT_TRUE(QFile::exists(pad));
    EXPECT_TRUE(readBytes(pad).startsWith("%PDF"));

    // An empty result means that the text could not be extracted here; the checks above have been
    // made by then and the rest is skipped.
    const std::optional<QString> tekst = pdfTekst(pad);
    if (!tekst)
        GTEST_SKIP() << "pdftotext is not installed";
    // Two copies of two pages each, one after the other in the file.
    EXPECT_EQ(tekst->count("Afstandenkaart voor Quievrain"), 2);
    EXPECT_EQ(tekst->count("1234.0060 Jansen 0060"), 2);
    // pdftotext ends each page with a form feed, so this counts pages.
    EXPECT_EQ(tekst->count('\f'), 4);
}

// The name a list's PDF file is offered under: a value in it (a
// championship's name, a flight code read from a file) never leads out of
// the folder the user chooses.
TEST(PdfNaam, TheListsNameWithoutWhatCouldLeadElsewhere)
{
    // Dots and slashes are replaced one for one, so the six characters "../../" become six
    // underscores. A backslash is replaced too, while spaces and é stay. An empty name stays empty
    // and does not become ".pdf".
    const struct
    {
        const char *naam, *bestand;
    } gevallen[] = {
        {"uitslag-A02", "uitslag-A02.pdf"},
        {"kampioenschap-Fond en Natour", "kampioenschap-Fond en Natour.pdf"},
        {"kampioenschap-../../Data/x", "kampioenschap-______Data_x.pdf"},
        {"hoklijst-René\\x", "hoklijst-René_x.pdf"},
        {"", ""},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(PdfNaam(QString::fromUtf8(g.naam)), QString::fromUtf8(g.bestand));
    }
}

TEST_F(AfdrukDialogen, UnwritablePdfFileIsReported)
{
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{SharedPrinter::PdfNaam, "", "", true}}, 0);
    // The folder does not exist, so writing fails after the user has chosen a name. DrukTekst has
    // to show the message and also return false to its caller.
    bestanden.ZetDialoog(antwoord(folder.file("geen/map/lijst.pdf")));
    diensten = std::make_unique<Afdrukdiensten>(msg, bestanden, nullptr, std::move(printer));
    msg.expect("Het afdrukken is mislukt.");
    EXPECT_FALSE(diensten->DrukTekst(nullptr, "lijst", {"regel"}, 0, "t", 1));
}

} // namespace
