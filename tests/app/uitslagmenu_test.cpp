#include "app/ui/fmhoofd.h"
#include "base/gebruikersinstellingen.h"
#include "base/launcher.h"
#include "base/textfile.h"
#include "frame/hoofd.h"
#include "frame/hoofdmodus.h"
#include "frame/instellingen.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "results/ui/fmgroepselectie.h"
#include "results/ui/fmuitslag.h"
#include "results/ui/fmuitslagmetgroepen.h"

#include "../results/naberekening.h"
#include "../results/vluchtfixture.h"
#include "pdfprinter.h"
#include "pdftekst.h"
#include "recordingmessages.h"
#include "tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using UitslagMenuTest = VluchtTest;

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
    DrukAfNaarPdf(venster.afdrukdiensten().printer(), pdf);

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

// "Selecteer" in a group mode copies the current flight for that group;
// "Selecteren en berekenen groepen" does all four and ends in mode V.
TEST_F(UitslagMenuTest, GroupsFromTheMainWindow)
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
