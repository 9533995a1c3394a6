// The financial statement form on the screen (offscreen): opened as the
// main window prepares it, driven through its controls, printed and saved.
#include "overviews/ui/fmtotaalstaat.h"

#include "base/textfile.h"
#include "base/ui/klikveld.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "masterdata/ui/fmlidsel.h"
#include "masterdata/ui/fmvlusel.h"
#include "overviews/hoofdcommandos.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "pdftekst.h"
#include "staatfixture.h"
#include "staatvenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fixture's flight stored as "Data/QXDNA01" with four more participants
// of 3 pigeons each (seven strips in all); the flight tables are emptied,
// so the form has to load it.
struct TotaalStaatVenster : StaatTest
{
    // The order of these members counts: they are destroyed from the bottom up, so the form goes
    // before the services it was built on, and those before the painter that records their output.
    RecordingPainter rec;
    std::unique_ptr<Afdrukdiensten> diensten;
    std::unique_ptr<TfmTotaalStaat1> venster;

    void SetUp() override
    {
        // Widgets can only be made once there is a QApplication, so this comes before the fixture
        // and the form.
        guiApp();
        StaatTest::SetUp();
        vulVlucht();
        for (const char *lid : {"12340004", "12340005", "12340006", "12340007"})
            deelnemer(lid, QString("Lid %1").arg(lid), 3);
        // The participants above have to be added before this call, since it writes the flight
        // away and leaves the tables empty. The seven members given are the fixture's three and
        // the four just added.
        bewaarVlucht({"0001", "0002", "0003", "0004", "0005", "0006", "0007"});
        diensten = std::make_unique<Afdrukdiensten>(msg, ctx->bestanden, nullptr, opnemendePrinter(rec));
        venster = std::make_unique<TfmTotaalStaat1>(*ctx, *diensten);
    }

    // Shows the form as the item prepares it; doe runs once the statement
    // is on the screen, and the form is closed afterwards.
    void toon(const char *item, const QString &vluchtcode, const std::function<void(TfmTotaalStaat1 &)> &doe)
    {
        const std::optional<TotaalStaatVoorbereiding> v = BereidTotaalStaatVoor(item, hoofd.GetGroep(), vluchtcode);
        // A failed ASSERT returns from toon alone: doe has then not run, and the calling test goes
        // on with its next line.
        ASSERT_TRUE(v);
        venster->Bereid(*v);
        // Set up before exec(), which does not return until the form is closed. Waiting for text
        // in RichEdit1 keeps doe from reading a statement that is still being built.
        opModaalZodra<TfmTotaalStaat1>([](TfmTotaalStaat1 &f) { return !f.RichEdit1->toPlainText().isEmpty(); },
                                       [doe](TfmTotaalStaat1 &f) {
                                           // An ASSERT that fails inside doe returns from doe
                                           // only, so the reject() below still runs and exec() can
                                           // end.
                                           doe(f);
                                           f.reject();
                                       });
        venster->exec();
    }

    // Replaces the field's text by key presses, because QLineEdit emits textEdited for typing but
    // not for setText(). With everything selected the first key overwrites the old text; an empty
    // text gives keyClicks nothing to send, so there a Backspace removes the selection.
    static void typ(QLineEdit *veld, const QString &tekst)
    {
        veld->setFocus();
        veld->selectAll();
        if (tekst.isEmpty())
            QTest::keyClick(veld, Qt::Key_Backspace);
        else
            QTest::keyClicks(veld, tekst);
    }

    // The printer dialog answered with the copies given.
    static void drukMet(int exemplaren, bool naarBestand = false)
    {
        // Call drukMet before the click that opens the dialog, as that click returns only after
        // the dialog has closed. The values are captured by copy because drukMet itself has
        // returned by the time the answer is given.
        opModaal<TfmPrinterInstellingen>([exemplaren, naarBestand](TfmPrinterInstellingen &p) {
            p.edAantal->setValue(exemplaren);
            if (naarBestand)
                p.chkNaarBestand->setChecked(true);
            p.bbOK->click();
        });
    }
};

TEST_F(TotaalStaatVenster, PerLevelLoadsTheFlightAndFollowsTheLevelChoice)
{
    toon("mnTotaalstaatPerNiveau", "A01", [this](TfmTotaalStaat1 &f) {
        EXPECT_EQ(f.windowTitle(), "Totaalstaat per niveau");
        EXPECT_EQ(f.edVlucht->text(), "A01 Quievrain 14-06-2025");
        EXPECT_EQ(f.StatusBar1->currentMessage(), "Laden vlucht gereed");
        EXPECT_FALSE(f.cbVernr->isVisible());
        EXPECT_FALSE(f.chkPerVereniging->isVisible());
        ASSERT_EQ(f.cbNiveau->count(), 14);
        QStringList regels = f.Regels();
        EXPECT_EQ(regels[0], " Totaalstaat   spelsoort: Vitesse");
        // The last amount is the sum of those before it: 2.00 + 0.50 + 0.50 + 2.10 + 0.50 + 0.50 +
        // 1.90 = 8.00. The spaces count too, as the columns are made with them.
        EXPECT_EQ(regels[7],
                  " 1234.0001  Lid 0001              10   4    2.00    0.50    0.50    2.10    0.50    0.50  "
                  "  1.90    8.00");
        f.cbNiveau->setFocus();
        // One step down goes from the first level to the second and rebuilds the statement. The
        // lines are fetched again afterwards, because the list taken earlier is a copy that does
        // not follow the text box.
        QTest::keyClick(f.cbNiveau, Qt::Key_Down);
        regels = f.Regels();
        EXPECT_EQ(regels[0], " Totaalstaat   spelsoort: Niveau 2");
        EXPECT_TRUE(regels.last().startsWith(" Totaal       0 deelnemers             5"));
    });
    // The flight was loaded into the flight tables and written back.
    EXPECT_TRUE(QFile::exists("Data/QXDNA01"));
    EXPECT_EQ(dm->tbUDP1.recordCount(), 7);
    // Closing empties the text.
    EXPECT_TRUE(venster->Regels().isEmpty());
}

TEST_F(TotaalStaatVenster, PerMemberFollowsTheMemberTypedOrPicked)
{
    // A member of another club, whom the picker does not offer.
    dm->tbLeden.insert();
    // The same member number as 1234.0001 but in another club, so that a picker that ignored the
    // club would show one row too many.
    dm->tbLeden.setValue("Vernr", "5678");
    dm->tbLeden.setValue("Lidnr", "0001");
    dm->tbLeden.post();
    toon("mnTotaalstaatPerLid", "A01", [this](TfmTotaalStaat1 &f) {
        EXPECT_TRUE(f.cbVernr->isVisible());
        EXPECT_TRUE(f.rgAfdrukLayout->isVisible());
        EXPECT_FALSE(f.cbNiveau->isVisible());
        EXPECT_EQ(f.cbVernr->currentText(), "1234");
        // Every participant's strip, each after its separator.
        ASSERT_EQ(f.Regels().size(), 7 * 26);
        EXPECT_EQ(f.Regels()[0], QString(90, '='));

        typ(f.edLidnum, "0001");
        ASSERT_EQ(f.Regels().size(), 26);
        EXPECT_EQ(f.Regels()[6], " 1234.0001  Lid 0001            ");

        // An unknown member leaves the statement as it was.
        msg.expect("Onbekend lidnummer");
        // The warning comes while the keys are handled, so it has to be expected before typing.
        typ(f.edLidnum, "0009");
        msg.verify();
        EXPECT_EQ(msg.shown().last().kind, MessageService::Kind::Warning);
        EXPECT_EQ(f.Regels()[6], " 1234.0001  Lid 0001            ");

        // An empty member number means no choice of member, which brings back the strips of all
        // participants.
        typ(f.edLidnum, "");
        EXPECT_EQ(f.Regels().size(), 7 * 26);

        // The picker shows the club's members only.
        opModaal<TfmLidSel>([this](TfmLidSel &p) {
            EXPECT_EQ(p.edVernum->text(), "1234");
            // Seven of the eight rows: the limit to the club works on the shared member table
            // itself while the picker is open. The count of 8 after the form has closed shows that
            // it was lifted again.
            EXPECT_EQ(dm->tbLeden.recordCount(), 7);
            QTest::keyClicks(p.edLidnum, "0003");
            p.bbOK->click();
        });
        // The answer set up above runs within this click, so the chosen number and its strip are
        // there when it returns.
        f.bbZoekLid->click();
        EXPECT_EQ(f.edLidnum->text(), "0003");
        ASSERT_EQ(f.Regels().size(), 26);
        EXPECT_EQ(f.Regels()[6], " 1234.0003  Lid 0003            ");
    });
    EXPECT_EQ(dm->tbLeden.recordCount(), 8);
}

// "Zoek lid" (Alt+Z) opens the picker on the member whose number was typed
// before it, also a second time on the same number.
TEST_F(TotaalStaatVenster, ThePickerStartsFromTheMemberTyped)
{
    toon("mnTotaalstaatPerLid", "A01", [this](TfmTotaalStaat1 &f) {
        typ(f.edLidnum, "0005");
        ASSERT_EQ(f.Regels().size(), 26);
        for (int keer = 0; keer < 2; ++keer) {
            SCOPED_TRACE(keer);
            // Shows that the picker really opened. The field already holds 0005, so without this
            // flag the last check of the loop would also pass if Alt+Z did nothing.
            bool gekozen = false;
            opModaal<TfmLidSel>([&gekozen](TfmLidSel &p) {
                gekozen = true;
                EXPECT_EQ(p.edLidnum->text(), "0005");
                const QModelIndex rij = p.DBGrid1->currentIndex();
                ASSERT_TRUE(rij.isValid());
                // Column 1 of the picker's grid holds the member number. Both the current row and
                // the selection are checked, since in Qt a row can be current without being
                // selected.
                EXPECT_EQ(rij.siblingAtColumn(1).data().toString(), "0005");
                EXPECT_TRUE(p.DBGrid1->selectionModel()->isRowSelected(rij.row(), {}));
                p.bbOK->click();
            });
            // The window is active again once the picker closed; a button
            // pressed by its key acts a moment later.
            ASSERT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
            // The key goes to the edit field, where the focus is after typing, and reaches the
            // button as a shortcut.
            QTest::keyClick(f.edLidnum, 'z', Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&gekozen] { return gekozen; }));
            EXPECT_EQ(f.edLidnum->text(), "0005");
        }
    });
}

TEST_F(TotaalStaatVenster, InJointPlayNoClubIsChosenBeforeTheUser)
{
    hoofd.SetGroep("S");
    hoofd.SetSamenspelVerenigingen({"1234", "5678"});
    // In this mode the flight is read from "Data/Samensp", while the fixture stored it in "Data".
    // QFile::copy makes no folders, so the folder has to exist first.
    QDir().mkpath("Data/Samensp");
    QFile::copy("Data/QXDNA01", "Data/Samensp/QXDNA01");
    toon("mnTotaalstaatPerLid", "A01", [this](TfmTotaalStaat1 &f) {
        ASSERT_EQ(f.cbVernr->count(), 2);
        EXPECT_EQ(f.cbVernr->itemText(1), "5678");
        EXPECT_EQ(f.cbVernr->currentIndex(), -1);
        // Member 1234.0001 does exist, but with no club chosen the number 0001 cannot be tied to a
        // member, hence the warning.
        msg.expect("Onbekend lidnummer");
        typ(f.edLidnum, "0001");
        msg.verify();
        // Choosing a club empties the member number and shows every strip.
        f.cbVernr->setFocus();
        // From index -1 one step down lands on the first club, index 0.
        QTest::keyClick(f.cbVernr, Qt::Key_Down);
        EXPECT_EQ(f.cbVernr->currentText(), "1234");
        EXPECT_EQ(f.edLidnum->text(), "");
        EXPECT_TRUE(f.edLidnum->hasFocus());
        EXPECT_EQ(f.Regels().size(), 7 * 26);
        EXPECT_EQ(f.Regels()[2], " Samenspel De Zwaluw");
    });
}

TEST_F(TotaalStaatVenster, StripsPrintOnePerSheetOrThreeAndTheLayoutIsKept)
{
    toon("mnTotaalstaatPerLid", "A01", [this](TfmTotaalStaat1 &f) {
        EXPECT_TRUE(f.rbLiggend->isChecked());
        drukMet(1);
        f.bbAfdrukken->click();
        // Lying, each strip is a job of its own: seven strips with one copy give seven jobs.
        ASSERT_EQ(rec.jobs().size(), 7);
        for (const RecordingPainter::Job &j : rec.jobs())
            EXPECT_EQ(j.orientation, PagePainter::Orientation::Landscape);
        // The text box holds the last strip printed.
        EXPECT_EQ(f.Regels().size(), 26);
        EXPECT_EQ(f.Regels()[6], " 1234.0007  Lid 0007            ");

        f.rbStaand->click();
        drukMet(2);
        f.bbAfdrukken->click();
        // Three strips to a sheet spread seven strips over 3 + 3 + 1, so three sheets; two copies
        // add six jobs to the seven already recorded, at indexes 7 to 12.
        ASSERT_EQ(rec.jobs().size(), 7 + 2 * 3);
        const RecordingPainter::Job &groep = rec.jobs()[7];
        EXPECT_EQ(groep.orientation, PagePainter::Orientation::Portrait);
        EXPECT_EQ(groep.pages, 1);
        EXPECT_EQ(groep.texts.first().text, QString(90, '='));
        // Jobs 7 to 9 are the first copy and 10 to 12 the second, so 9 and 12 are both the last
        // sheet with its single strip. Were each sheet printed twice in a row, job 9 would hold
        // three strips and job 12 one, and the counts would differ.
        EXPECT_EQ(rec.jobs()[9].texts.count(), rec.jobs()[12].texts.count());
    });
    EXPECT_EQ(QSettings("Tordel", "Korvel").value("AfrekenstrokenAantalPerBlad").toInt(), 1);

    // The next showing starts with the layout kept.
    venster->rbLiggend->setChecked(true);
    // It is the same form object, so the lying layout was ticked first: upright can then only be
    // checked because the stored setting was read again.
    toon("mnTotaalstaatPerLid", "A01", [](TfmTotaalStaat1 &f) { EXPECT_TRUE(f.rbStaand->isChecked()); });
}

TEST_F(TotaalStaatVenster, AStatementIsSavedAsTextOrPrintedLying)
{
    toon("mnTotaalstaatAlleNiveaus", "A01", [this](TfmTotaalStaat1 &f) {
        // The answer for the file dialog has to be ready before the click. The name is given
        // without an extension, and the file read back below is "staat.txt".
        ctx->bestanden.ZetDialoog(antwoord(folder.file("staat")));
        drukMet(1, true);
        msg.expect("Opslaan bestand is voltooid");
        f.bbAfdrukken->click();
        msg.verify();
        EXPECT_EQ(readLines(folder.file("staat.txt")), f.Regels());

        drukMet(2);
        f.bbAfdrukken->click();
        // Two jobs for two copies also shows that the save as text before it sent nothing to the
        // printer.
        ASSERT_EQ(rec.jobs().size(), 2);
        EXPECT_EQ(rec.jobs()[0].orientation, PagePainter::Orientation::Landscape);
        EXPECT_EQ(rec.jobs()[0].texts.first().text, "Totaalstaat alle niveau's   ");
        EXPECT_EQ(rec.jobs()[0].texts.first().size, 10);
        // The heading is printed in size 10 and the lines at the end in size 9.
        EXPECT_EQ(rec.jobs()[0].texts.last().size, 9);
    });
}

TEST_F(TotaalStaatVenster, AStatementPrintsToAPdfFile)
{
    const QString pad = folder.file("staat.pdf");
    ctx->bestanden.ZetDialoog(antwoord(pad));
    Afdrukdiensten pdf(msg, ctx->bestanden, nullptr, pdfPrinter());
    // The form made in SetUp prints to the recorder, so this test needs a new one on services with
    // the PDF printer.
    venster = std::make_unique<TfmTotaalStaat1>(*ctx, pdf);
    toon("mnTotaalstaatPerNiveau", "A01", [](TfmTotaalStaat1 &f) {
        drukMet(1);
        f.bbAfdrukken->click();
    });
    ASSERT_TRUE(QFile::exists(pad));
    // No value here means that the PDF cannot be read back on this machine. The file itself was
    // checked before the skip, so that part is tested everywhere.
    const std::optional<QString> tekst = pdfTekst(pad);
    if (!tekst)
        GTEST_SKIP() << "pdftotext is not installed";
    // On the screen this line has three spaces after "Totaalstaat"; the text read back from the
    // PDF is compared with single ones.
    EXPECT_TRUE(tekst->contains("Totaalstaat spelsoort: Vitesse"));
    EXPECT_TRUE(tekst->contains("1234.0001 Lid 0001 10 4 2.00"));
}

TEST_F(TotaalStaatVenster, WithoutAChosenFlightTheStatementIsEmpty)
{
    // The flight tables hold a flight that another dialog left there.
    vulVlucht();
    // An empty flight code makes the form open the flight selector, so the answer has to be
    // waiting before the form is shown. Rejecting it must not fall back on the flight still in the
    // tables.
    opModaal<TfmVluSel>([](TfmVluSel &s) { s.reject(); });
    toon("mnTotaalstaatPerNiveau", "", [](TfmTotaalStaat1 &f) {
        EXPECT_EQ(f.edVlucht->text(), "");
        const QStringList regels = f.Regels();
        ASSERT_EQ(regels.size(), 9);
        EXPECT_EQ(regels[3], "   ");
        EXPECT_TRUE(regels[8].startsWith(" Totaal       0 deelnemers"));
    });
}

TEST_F(TotaalStaatVenster, AFlightChosenInTheSelectorIsLoaded)
{
    opModaal<TfmVluSel>([](TfmVluSel &s) {
        QTest::keyClicks(s.edVlucode, "A01");
        s.bbOK->click();
    });
    // No flight B99 was stored, so the form turns to the selector, and A01 picked there takes its
    // place.
    toon("mnTotaalstaatZLU", "B99", [](TfmTotaalStaat1 &f) {
        // A flight taken from the selector shows its date as six digits in the field, while the
        // statement keeps the long form. The status text on this path also differs from the one
        // after a direct load.
        EXPECT_EQ(f.edVlucht->text(), "A01 Quievrain 140625");
        EXPECT_EQ(f.StatusBar1->currentMessage(), "Laden vluchtgereed");
        EXPECT_EQ(f.Regels()[3], "A01 Quievrain 14-06-2025");
        // Again the last amount is the sum of the others: 0.80 + 0.60 + 0.10 = 1.50.
        EXPECT_EQ(f.Regels()[7], "   ZLU      0   0   5              0.80     0.60                                0.10 "
                                 "    1.50");
    });
}

} // namespace
