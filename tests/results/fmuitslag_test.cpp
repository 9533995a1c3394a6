#include "results/ui/fmuitslag.h"

#include "app/ui/fmhoofd.h"
#include "base/filenames.h"
#include "base/gebruikersinstellingen.h"
#include "base/messages.h"
#include "base/recordingpainter.h"
#include "base/ui/sharedprinter.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmvlusel.h"
#include "results/ui/fmextratekst.h"
#include "results/ui/fmgroepselectie.h"
#include "results/ui/fmuitslagmetgroepen.h"

#include "base/ui/printerpainter.h"
#include "base/ui/wachtvenster.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "naberekening.h"
#include "pdftekst.h"
#include "poulefixture.h"
#include "recordingmessages.h"
#include "tempfolder.h"
#include "vluchtfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

QStringList kolom(QTableView *grid, int k)
{
    QStringList uit;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        uit << grid->model()->index(r, k).data().toString();
    return uit;
}

// The example club's folder as "scripts/run.sh" prepares it, and its race
// computed from the main window's "Uitslag" by the real calculator.
TEST(Voorbeeldvlucht, ComputedFromTheMainWindow)
{
    TempProgramFolder map;
    ZetInstellingenmap(map.file("instellingen"));
    QProcess prepare;
    prepare.start(QStringLiteral(KORVEL_PREPARE), {map.path()});
    ASSERT_TRUE(prepare.waitForFinished(60000));
    ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();

    RecordingMessages msg;
    Hoofd hoofd;
    ASSERT_TRUE(hoofd.LeesInstallatie());
    HoofdModus modus(hoofd);
    TDM dm(msg);
    Instellingen inst(dm, msg, modus);
    inst.LaadEnBewaarBijStart();
    Launcher launcher;
    AppContext ctx{msg, dm, hoofd, inst, launcher};
    TfmHoofd venster(ctx);
    venster.bediening().OpenTabellen();
    hoofd.SetVluchtcode(QStringLiteral("A02"));
    // Printed to a PDF file, whatever printers the machine has.
    const QString pdf = map.file("uitslag.pdf");
    venster.afdrukdiensten().printer().setPainterMaker(
        [&](const PrinterEntry &, QWidget *) -> std::unique_ptr<PagePainter> {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return std::make_unique<PrinterPainter>(std::move(printer));
        });

    bool gezien = false;
    naBerekening(&venster, [&](TfmUitslag &u) {
        gezien = true;
        EXPECT_TRUE(u.edVlucht->text().startsWith("A02 Quievrain 25-04-"));
        EXPECT_EQ(u.edAantalDuiven->text(), "19");
        EXPECT_EQ(u.edAantalDeelnemers->text(), "5");
        EXPECT_EQ(u.PageControl1->currentWidget(), u.tbUitslag);
        EXPECT_EQ(u.RichEdit1->toPlainText(), QString());
        // 19 pigeons at ratio 3: 7 prizes, places 1 to 7 in ranking order.
        EXPECT_EQ(kolom(u.DBGrid1, 0), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        EXPECT_EQ(u.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), "Plc");
        for (const QString &snelheid : kolom(u.DBGrid1, 9))
            EXPECT_TRUE(snelheid.trimmed().contains(QLatin1Char(','))) << snelheid.toStdString();

        TfmPrinterInstellingen &dlg = venster.afdrukdiensten().printerInstellingen();
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.bbOK->click(); });
        u.bbAfdrukken->click();
    });
    venster.actie(QStringLiteral("ToolButton7"))->trigger();
    EXPECT_TRUE(gezien);
    EXPECT_EQ(readLines("Data/QXDKA02").size(), 7);
    const std::optional<QString> tekst = pdfTekst(pdf);
    if (!tekst)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(tekst->contains("Uitslag Wedvlucht")) << tekst->toStdString();
    EXPECT_TRUE(tekst->contains("A02 Quievrain")) << tekst->toStdString();
    EXPECT_TRUE(tekst->contains("Jansen, H.")) << tekst->toStdString();
}

// The print services of a test: one printer whose jobs are recorded.
struct OpnameDiensten
{
    RecordingPainter rec;
    std::unique_ptr<Afdrukdiensten> diensten;

    void maak(MessageService &msg, Bestandskiezer &bestanden)
    {
        auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{"Kantoor", "", ""}}, 0);
        printer->setPainterMaker(
            [this](const PrinterEntry &, QWidget *) { return std::make_unique<RecordingPainterRef>(rec); });
        diensten = std::make_unique<Afdrukdiensten>(msg, bestanden, nullptr, std::move(printer));
    }
};

struct VensterTest : VluchtTest, OpnameDiensten
{
    void SetUp() override
    {
        VluchtTest::SetUp();
        maak(msg, ctx->bestanden);
    }
};

// The fixture flight in the window itself: the report tab comes first when
// the report has lines; the poule tabs are shown in mode V.
TEST_F(VensterTest, ReportFirstAndTheFlightSelector)
{
    TfmUitslag venster(*ctx, *diensten);
    venster.SetVluchtcode(QStringLiteral("B01"));
    bool gezien = false;
    naBerekening(nullptr, [&](TfmUitslag &u) {
        gezien = true;
        EXPECT_EQ(u.PageControl1->currentWidget(), u.tbFouten);
        EXPECT_EQ(u.RichEdit1->toPlainText().split('\n'), readLines(data + "verwacht_pijplijn_fouten"));
        EXPECT_EQ(kolom(u.DBGrid1, 0), (QStringList{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(kolom(u.DBGrid1, 7), (QStringList{"", "", "V", "", ""}));
        EXPECT_EQ(kolom(u.DBGrid1, 9).first(), "  1500,000");
        EXPECT_EQ(u.richedSeries->toPlainText().split('\n').value(2),
                  " Specificatie gewonnen series op vlucht: B01 Quievrain 14-06-2025");
        EXPECT_TRUE(u.PageControl1->isTabVisible(u.PageControl1->indexOf(u.tbBetaalstaat)));

        // Cancelling the flight selector leaves the grid empty.
        QTimer::singleShot(0, []() {
            if (auto *kiezer = qobject_cast<TfmVluSel *>(QApplication::activeModalWidget()))
                kiezer->reject();
        });
        u.bbSelecteerVlucht->click();
        EXPECT_EQ(u.DBGrid1->model(), nullptr);
    });
    venster.exec();
    EXPECT_TRUE(gezien);
}

TEST_F(VensterTest, FlightChosenInTheSelectorIsComputed)
{
    TfmUitslag venster(*ctx, *diensten);
    // The national basketing centre: no poules in this mode.
    hoofd.SetGroep("N");
    hoofd.SetInkorfVerenigingen({"1234"});
    QDir().mkpath("Data/Inkorf");
    QFile::copy("Data/QXDNB01", "Data/Inkorf/QXDNB01");
    // No flight set: the window opens the selector, where B01 is typed.
    bool gekozen = false;
    auto *kies = new QTimer(&venster);
    QObject::connect(kies, &QTimer::timeout, [&]() {
        auto *kiezer = qobject_cast<TfmVluSel *>(QApplication::activeModalWidget());
        if (!kiezer)
            return;
        kies->stop();
        gekozen = true;
        QTest::keyClicks(kiezer->edVlucode, "B01");
        kiezer->bbOK->click();
    });
    kies->start(20);
    naBerekening(nullptr, [&](TfmUitslag &u) {
        EXPECT_TRUE(gekozen);
        EXPECT_EQ(u.edVlucht->text(), "B01 Quievrain 14-06-2025");
        EXPECT_FALSE(u.PageControl1->isTabVisible(u.PageControl1->indexOf(u.tbPrijsverdeling)));
    });
    venster.exec();
}

// A calculator that hangs: the waiting window that the program shows while
// it runs offers "Stoppen", which ends it by its process id; the
// computation stops with a message and leaves no points files. Before the
// window stands, the dialog behind it takes no work (its timer, as a click
// would, waits).
TEST_F(VensterTest, StoppenInTheWaitingWindowEndsAHangingCalculator)
{
    WachtVenster wachtvenster;
    launcher.setWachter(&wachtvenster);
    writeBytesAtomic(folder.file(programmaBestand("Herlei")),
                     "#!/bin/sh\necho $$ > pid.0 && mv pid.0 pid\nexec sleep 600\n");
    writeLines("Data/QXPTB01", {"van een vorige berekening"});
    TfmUitslag venster(*ctx, *diensten);
    venster.SetVluchtcode(QStringLiteral("B01"));
    QString tekst;
    bool zonderVenster = false;
    auto *stop = new QTimer(&venster);
    QObject::connect(stop, &QTimer::timeout, [&]() {
        auto *wacht = venster.findChild<QProgressDialog *>(QStringLiteral("WachtVenster"));
        if (wacht && !wacht->isVisible())
            zonderVenster = true;
        if (!wacht || !wacht->isVisible() || !QFile::exists("pid"))
            return;
        stop->stop();
        tekst = wacht->labelText();
        for (QPushButton *knop : wacht->findChildren<QPushButton *>())
            if (knop->text().remove(QLatin1Char('&')) == QLatin1String("Stoppen"))
                QTest::mouseClick(knop, Qt::LeftButton);
    });
    stop->start(20);
    msg.expect("Het rekenprogramma Herlei is gestopt; de berekening is afgebroken.")
        .expect("Het berekenen van de uitslag kon niet worden voltooid!");
    bool gezien = false;
    naBerekening(nullptr, [&](TfmUitslag &u) {
        gezien = true;
        EXPECT_TRUE(u.RichEdit1->toPlainText().contains("Het rekenprogramma Herlei is gestopt"));
        EXPECT_EQ(u.DBGrid1->model()->rowCount(), 0);
    });
    venster.exec();
    EXPECT_TRUE(gezien);
    EXPECT_FALSE(zonderVenster);
    EXPECT_EQ(tekst, "Het rekenprogramma rekent 9 verzoeken ...");
    const QStringList pid = readLines("pid");
    ASSERT_EQ(pid.size(), 1);
    EXPECT_NE(::kill(pid_t(pid.first().toLongLong()), 0), 0);
    EXPECT_FALSE(QFileInfo::exists("Data/QXPTB01"));
    EXPECT_EQ(venster.findChild<QProgressDialog *>(), nullptr);
}

struct PouleVensterTest : PouleVluchtTest, OpnameDiensten
{
    void SetUp() override
    {
        PouleVluchtTest::SetUp();
        maak(msg, ctx->bestanden);
    }

    // Answers the printer dialog that the next click shows.
    void printerDialoog(int exemplaren, bool naarBestand)
    {
        TfmPrinterInstellingen &dlg = diensten->printerInstellingen();
        QTimer::singleShot(0, &dlg, [&dlg, exemplaren, naarBestand] {
            EXPECT_TRUE(dlg.chkNaarBestand->isVisible()); // the result lists' kind
            EXPECT_FALSE(dlg.chkNaarBestand->isChecked());
            dlg.edAantal->setValue(exemplaren);
            dlg.chkNaarBestand->setChecked(naarBestand);
            dlg.bbOK->click();
        });
    }
};

// "Afdrukken" prints the tab in view, each copy a job of its own, or saves
// it as a text file; the poule tabs hold the prize distribution, the series
// and the statement.
TEST_F(PouleVensterTest, PrintOrSaveTheTabInView)
{
    TfmUitslag venster(*ctx, *diensten);
    venster.SetVluchtcode(QStringLiteral("B01"));
    QString gekozen;
    ctx->bestanden.ZetDialoog(antwoordUit(gekozen));
    bool gezien = false;
    naBerekening(nullptr, [&](TfmUitslag &u) {
        gezien = true;
        EXPECT_EQ(u.richedPrijsverdeling->toPlainText().split('\n').value(8), " 01 Kop         8    1    2 ");
        EXPECT_EQ(u.richedBetaalstaat->toPlainText().split('\n').value(7).right(7), "   5.20");

        // Three copies of the result list: three jobs, each the whole list.
        u.PageControl1->setCurrentWidget(u.tbUitslag);
        printerDialoog(3, false);
        u.bbAfdrukken->click();
        ASSERT_EQ(rec.printedJobs().size(), 3);
        for (const RecordingPainter::Job &job : rec.printedJobs())
            EXPECT_EQ(Opname(job), readLines(data + "lijsten/druk_layout0"));

        // The series tab: landscape, its three heading lines large.
        u.PageControl1->setCurrentWidget(u.tbSeries);
        printerDialoog(1, false);
        u.bbAfdrukken->click();
        ASSERT_EQ(rec.printedJobs().size(), 4);
        const RecordingPainter::Job &series = rec.printedJobs()[3];
        EXPECT_EQ(series.title, "Tordel verenigingsprogramma");
        EXPECT_EQ(series.orientation, PagePainter::Orientation::Landscape);
        EXPECT_EQ(Opname(series).value(0), "1|100|145|Courier New|12|1| 1234   De Zwaluw Aalten");
        EXPECT_TRUE(Opname(series).value(2).startsWith("1|100|325|Courier New|10|0| Poule")); // line 5

        // Saved: a name that ends in ".txt" keeps it; no second ".txt".
        u.PageControl1->setCurrentWidget(u.tbUitslag);
        gekozen = folder.file("uitslag.txt");
        printerDialoog(1, true);
        msg.expect("Opslaan bestand is voltooid");
        u.bbAfdrukken->click();
        EXPECT_EQ(readLines("uitslag.txt"), readLines(data + "lijsten/tekst_layout01"));
        EXPECT_FALSE(QFile::exists(folder.file("uitslag.txt.txt")));

        u.PageControl1->setCurrentWidget(u.tbBetaalstaat);
        gekozen = folder.file("staat");
        printerDialoog(1, true);
        msg.expect("Opslaan bestand is voltooid");
        u.bbAfdrukken->click();
        EXPECT_EQ(readLines("staat.txt"), u.richedBetaalstaat->toPlainText().split('\n'));

        gekozen = folder.file("geen/map/staat");
        printerDialoog(1, true);
        msg.expect("Het bestand kon niet worden opgeslagen!");
        u.bbAfdrukken->click();

        // A cancelled printer dialog prints and saves nothing.
        TfmPrinterInstellingen &dlg = diensten->printerInstellingen();
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.bbAnnuleren->click(); });
        u.bbAfdrukken->click();
        EXPECT_EQ(rec.printedJobs().size(), 4);
    });
    venster.exec();
    EXPECT_TRUE(gezien);
}

// The extra text: the editor shows the flight's text, OK writes what it
// holds (nothing gives an empty file), and the lists print it only while
// the box is ticked.
TEST_F(PouleVensterTest, ExtraTextEditedAndPrintedUnderTheList)
{
    TfmUitslag venster(*ctx, *diensten);
    venster.SetVluchtcode(QStringLiteral("B01"));
    ctx->bestanden.ZetDialoog(antwoord(folder.file("lijst")));
    naBerekening(nullptr, [&](TfmUitslag &u) {
        TfmExtraTekst &editor = u.fmExtraTekst();
        QTimer::singleShot(0, &editor, [&editor, this] {
            EXPECT_EQ(editor.lbBestandsnaam->text(), QDir(folder.path()).filePath("Data/QXTXB01"));
            EXPECT_EQ(editor.RichEdit1->toPlainText(), "Prijsuitreiking vrijdag 20.00 uur\nLokaal De Zwaan");
            editor.RichEdit1->selectAll();
            QTest::keyClicks(editor.RichEdit1, "Aanvang 19.30 uur");
            QTest::keyClick(editor.RichEdit1, Qt::Key_Return); // a last line break adds no line
            editor.BitBtn1->click();
        });
        u.bbExtraTekst->click();
        EXPECT_EQ(readBytes("Data/QXTXB01"), "Aanvang 19.30 uur\r\n");

        msg.expect("Opslaan bestand is voltooid");
        u.UitslagNaarBestand();
        EXPECT_EQ(readLines("lijst.txt").mid(15), (QStringList{"", "Aanvang 19.30 uur"}));
        u.chkExtraTekstAfdrukken->setChecked(false);
        msg.expect("Opslaan bestand is voltooid");
        u.UitslagNaarBestand();
        EXPECT_EQ(readLines("lijst.txt").size(), 15);

        QTimer::singleShot(0, &editor, [&editor] {
            editor.RichEdit1->clear();
            editor.BitBtn1->click();
        });
        u.bbExtraTekst->click();
        EXPECT_EQ(readBytes("Data/QXTXB01"), QByteArray());
        // Closed without OK: the file stays as it was.
        QTimer::singleShot(0, &editor, [&editor] {
            QTest::keyClicks(editor.RichEdit1, "weg");
            editor.reject();
        });
        u.bbExtraTekst->click();
        EXPECT_EQ(readBytes("Data/QXTXB01"), QByteArray());
    });
    venster.exec();
}

// "Selecteer" in a group mode copies the current flight for that group;
// "Selecteren en berekenen groepen" does all four and ends in mode V.
TEST_F(VensterTest, GroupsFromTheMainWindow)
{
    TfmHoofd hoofdvenster(*ctx);
    hoofdvenster.KiesGroep("B");
    hoofd.SetVluchtcode("B01");
    bool gezien = false;
    QTimer::singleShot(0, [&]() {
        auto *dlg = qobject_cast<TfmGroepSelectie *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        gezien = true;
        EXPECT_EQ(dlg->lbVlucht->text(), "B01 Quievrain 14-06-2025");
        EXPECT_EQ(dlg->lbGroep->text(), "B");
        dlg->bbStartSelectie->click();
    });
    msg.expect("Toevoegen gereed");
    hoofdvenster.actie("toolbutGroepen")->trigger();
    EXPECT_TRUE(gezien);
    EXPECT_EQ(readLines("Data/GroepB/QXDNB01").size(), 1); // nobody in group B: the release alone

    hoofdvenster.KiesGroep("V");
    gezien = false;
    QTimer::singleShot(0, [&]() {
        auto *dlg = qobject_cast<TfmUitslagMetGroepen *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        gezien = true;
        EXPECT_EQ(dlg->lbVlucht->text(), "B01 Quievrain 14-06-2025");
        dlg->bbStartVerwerken->click();
        // No group has a pigeon with an arrival: none is logged as "ok" (the
        // log shows no leading empty line).
        const QString niet =
            "Niet berekend: geen gegevens voor berekening (geen duif met een aankomst om te berekenen).";
        EXPECT_EQ(dlg->RichEdit1->toPlainText().split('\n'),
                  (QStringList{"B01   A", niet, "", "", "B01   B", niet, "", "", "B01   C", niet, "", "", "B01   D",
                               niet, ""}));
        dlg->accept();
    });
    for (int i = 0; i < 4; ++i)
        msg.expect("Geen gegevens voor berekening vlucht B01");
    msg.expect("Selectie en berekening voltooid");
    hoofd.SetGroep("C"); // started elsewhere, it ends in the club's mode
    hoofdvenster.actie("mnUitslagMetGroepen")->trigger();
    EXPECT_TRUE(gezien);
    EXPECT_EQ(hoofd.GetGroep(), "V");
    EXPECT_TRUE(hoofdvenster.modusKnop("spbVereniging")->isChecked());
}

} // namespace
