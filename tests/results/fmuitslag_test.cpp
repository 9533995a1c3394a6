#include "results/ui/fmuitslag.h"

#include "app/hoofd.h"
#include "app/hoofdmodus.h"
#include "app/instellingen.h"
#include "app/ui/afdrukdiensten.h"
#include "app/ui/fmhoofd.h"
#include "base/recordingpainter.h"
#include "base/ui/sharedprinter.h"
#include "masterdata/ui/fmvlusel.h"
#include "base/filenames.h"

#include "guiapp.h"
#include "recordingmessages.h"
#include "tempfolder.h"
#include "naberekening.h"
#include "vluchtfixture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, map.file("instellingen"));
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
    });
    venster.actie(QStringLiteral("ToolButton7"))->trigger();
    EXPECT_TRUE(gezien);
    EXPECT_EQ(readLines("Data/QXDKA02").size(), 7);
}

struct VensterTest : VluchtTest
{
    RecordingPainter rec;
    std::unique_ptr<Afdrukdiensten> diensten;

    void SetUp() override
    {
        VluchtTest::SetUp();
        auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{"Kantoor", "", ""}}, 0);
        printer->setPainterMaker(
            [this](const PrinterEntry &, QWidget *) { return std::make_unique<RecordingPainterRef>(rec); });
        diensten = std::make_unique<Afdrukdiensten>(msg, nullptr, std::move(printer));
    }
};

// The fixture flight in the window itself: the report tab comes first when
// the report has lines, the poule tabs and the later buttons say they are
// not part of this version yet.
TEST_F(VensterTest, ReportFirstAndWhatComesLater)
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

} // namespace
