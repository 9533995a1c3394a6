#include "results/ui/fmuitslag.h"

#include "base/filenames.h"
#include "base/messages.h"
#include "base/recordingpainter.h"
#include "base/ui/sharedprinter.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmvlusel.h"
#include "results/ui/fmextratekst.h"

#include "base/ui/wachtvenster.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "modaal.h"
#include "naberekening.h"
#include "poulefixture.h"
#include "standin.h"
#include "vluchtfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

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

        // Cancelling the flight selector leaves the result shown.
        QTimer::singleShot(0, []() {
            if (auto *kiezer = qobject_cast<TfmVluSel *>(QApplication::activeModalWidget()))
                kiezer->reject();
        });
        u.bbSelecteerVlucht->click();
        ASSERT_NE(u.DBGrid1->model(), nullptr);
        EXPECT_EQ(kolom(u.DBGrid1, 0), (QStringList{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(u.edVlucht->text(), "B01 Quievrain 14-06-2025");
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
    maakStandIn(folder.path(), "Herlei", standInHangt());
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

// Passes every message on to the recording service and lets a test look at
// the window at the moment a message is shown.
struct MeldingMetBlik : MessageService
{
    MessageService &door;
    std::function<void(const QString &)> bij;

    MeldingMetBlik(MessageService &naar, std::function<void(const QString &)> kijk) : door(naar), bij(std::move(kijk))
    {}
    void showMessage(const QString &text) override
    {
        bij(text);
        door.showMessage(text);
    }
    Button ask(const QString &text, const QString &title, Kind kind, Buttons buttons, Button standaard) override
    {
        bij(text);
        return door.ask(text, title, kind, buttons, standaard);
    }
    bool input(const QString &title, const QString &prompt, QString &value) override
    {
        return door.input(title, prompt, value);
    }
};

// A flight without arrivals computed after one with them: while "Geen
// gegevens voor berekening" is shown, the counts of the flight before are
// gone. The flight is chosen again by keys: Alt+V opens the selector, Enter
// takes the flight it offers.
TEST_F(VensterTest, NoDataForTheComputationShowsNoCountsOfTheFlightBefore)
{
    QStringList getoond;
    std::unique_ptr<TfmUitslag> venster;
    MeldingMetBlik blik(msg, [&](const QString &tekst) {
        getoond << tekst + " | " + venster->edAantalDeelnemers->text() + " | " + venster->edAantalDuiven->text();
    });
    AppContext context{blik, *dm, hoofd, *inst, launcher};
    venster = std::make_unique<TfmUitslag>(context, *diensten);
    venster->SetVluchtcode(QStringLiteral("B01"));
    msg.expect("Geen gegevens voor berekening vlucht B01");
    naBerekening(nullptr, [&](TfmUitslag &u) {
        EXPECT_FALSE(u.edAantalDeelnemers->text().isEmpty());
        EXPECT_NE(u.edAantalDuiven->text(), "0");
        zonderDuiven("Data/QXDNB01");
        bool gekozen = false;
        opModaal<TfmVluSel>([&gekozen](TfmVluSel &kiezer) {
            gekozen = true;
            QTest::keyClick(kiezer.DBGrid1, Qt::Key_Return);
        });
        // A button pressed by its key acts a moment later.
        activeer(&u);
        QTest::keyClick(u.PageControl1, 'v', Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return gekozen && u.IsBerekend(); }));
    });
    venster->exec();
    EXPECT_EQ(getoond, QStringList{"Geen gegevens voor berekening vlucht B01 |  | "});
}

// A flight computed without a single line: "Afdrukken" says that its
// result has nothing to print, and neither the printer dialog nor the
// printer is used.
TEST_F(VensterTest, AResultWithoutLinesHasNothingToPrint)
{
    zonderDuiven("Data/QXDNB01");
    TfmUitslag venster(*ctx, *diensten);
    venster.SetVluchtcode(QStringLiteral("B01"));
    // The printer dialog, should it open, is closed and noted.
    bool printerKeuze = false;
    auto *sluiter = new QTimer(&venster);
    QObject::connect(sluiter, &QTimer::timeout, [&printerKeuze]() {
        if (auto *dlg = qobject_cast<TfmPrinterInstellingen *>(QApplication::activeModalWidget())) {
            printerKeuze = true;
            dlg->reject();
        }
    });
    sluiter->start(20);
    msg.expect("Geen gegevens voor berekening vlucht B01");
    bool gezien = false;
    naBerekening(nullptr, [&](TfmUitslag &u) {
        gezien = true;
        EXPECT_EQ(u.edVlucht->text(), "B01 Quievrain 14-06-2025");
        activeer(&u);
        QTest::keyClick(u.PageControl1, 'u', Qt::AltModifier);
        msg.expect("De uitslag van vlucht B01 heeft geen regels: er is niets af te drukken.");
        QTest::keyClick(u.PageControl1, 'a', Qt::AltModifier);
        // A button pressed by its key acts a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return msg.shown().size() == 2; }));
    });
    venster.exec();
    EXPECT_TRUE(gezien);
    EXPECT_FALSE(printerKeuze);
    EXPECT_TRUE(rec.printedJobs().isEmpty());
}

// Printed to a PDF file, the result is offered under its own name.
TEST_F(VensterTest, APdfFileOfTheResultIsOfferedUnderItsName)
{
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{SharedPrinter::PdfNaam, "", "", true}}, 0);
    Bestandsantwoorden antwoorden{{QString()}};
    antwoorden.koppel(ctx->bestanden);
    diensten = std::make_unique<Afdrukdiensten>(msg, ctx->bestanden, nullptr, std::move(printer));
    TfmUitslag venster(*ctx, *diensten);
    venster.SetVluchtcode(QStringLiteral("B01"));
    naBerekening(nullptr, [&](TfmUitslag &u) {
        activeer(&u);
        QTest::keyClick(u.PageControl1, 'u', Qt::AltModifier);
        opModaal<TfmPrinterInstellingen>([](TfmPrinterInstellingen &dlg) { dlg.bbOK->click(); });
        // A button pressed by its key acts a moment later.
        QTest::keyClick(u.PageControl1, 'a', Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !antwoorden.gevraagd.isEmpty(); }));
    });
    venster.exec();
    ASSERT_EQ(antwoorden.gevraagd.size(), 1);
    EXPECT_EQ(antwoorden.gevraagd[0].vraag.naam, "uitslag-B01.pdf");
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
        const QList<RecordingPainter::Job> gedrukt = rec.printedJobs();
        ASSERT_EQ(gedrukt.size(), 4);
        const RecordingPainter::Job &series = gedrukt[3];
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

// Each poule tab of the fixture flight has lines under its headings: chosen
// by its Alt key, "Afdrukken" (Alt+A) opens the printer dialog and prints
// the tab as it stands.
TEST_F(PouleVensterTest, APouleTabWithLinesUnderItsHeadingsPrints)
{
    TfmUitslag venster(*ctx, *diensten);
    venster.SetVluchtcode(QStringLiteral("B01"));
    bool gezien = false;
    naBerekening(nullptr, [&](TfmUitslag &u) {
        gezien = true;
        const struct
        {
            char toets;
            const QPlainTextEdit *vak;
        } tabbladen[] = {{'p', u.richedPrijsverdeling}, {'s', u.richedSeries}, {'b', u.richedBetaalstaat}};
        for (const auto &t : tabbladen) {
            SCOPED_TRACE(t.vak->objectName().toStdString());
            activeer(&u);
            QTest::keyClick(u.PageControl1, t.toets, Qt::AltModifier);
            bool gekozen = false;
            opModaal<TfmPrinterInstellingen>([&gekozen](TfmPrinterInstellingen &dlg) {
                gekozen = true;
                QTest::mouseClick(dlg.bbOK, Qt::LeftButton);
            });
            const qsizetype eerder = rec.printedJobs().size();
            QTest::keyClick(u.PageControl1, 'a', Qt::AltModifier);
            // A button pressed by its key acts a moment later.
            ASSERT_TRUE(QTest::qWaitFor([&] { return rec.printedJobs().size() > eerder; }));
            EXPECT_TRUE(gekozen);
            QStringList gedrukt;
            for (const RecordingPainter::Text &tekst : rec.printedJobs().last().texts)
                gedrukt << tekst.text;
            QStringList regels = t.vak->toPlainText().split('\n');
            regels.removeAll(QString());
            EXPECT_EQ(gedrukt, regels);
        }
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

} // namespace
