// The consignment note on the screen (offscreen): opened from the main
// window on the current flight, typed into, refused and accepted, printed.
#include "entry/ui/fmvrachtbrieven.h"

#include "app/ui/fmhoofd.h"
#include "base/recordingpainter.h"
#include "base/textfile.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"

#include "inkorf_fixture.h"
#include "modaal.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using V = Vrachtbrief;

// Sets up one flight with a single participant and 9 pigeons, the figure that the box totals in
// both tests have to reach.
struct VrachtbriefSchermTest : InkorfTest
{
    // Flight A01 with one participant who basketed 9 race pigeons.
    void SetUp() override
    {
        InkorfTest::SetUp();
        open("A01");
        voegToe("12340001", "9", {1});
        lijst->Sluit();
        hoofd.SetVluchtcode("A01");
    }

    // Selecting all first makes the typed text replace what the field held. The closing Return
    // ends the edit, after which the tests read the tidied text and the recalculated fields.
    static void typ(QLineEdit *veld, const QString &tekst)
    {
        veld->setFocus();
        veld->selectAll();
        QTest::keyClicks(veld, tekst);
        QTest::keyClick(veld, Qt::Key_Return);
    }
};

// The difference field runs 9, 1, 0 as boxes are filled in: 9 basketed, less 8 in the full box,
// less 1 in the remainder box. OK is refused at 1 and accepted at 0.
TEST_F(VrachtbriefSchermTest, TheNoteIsAcceptedOnlyWhenTheBoxesHoldTheBasketedPigeons)
{
    TfmHoofd venster(*ctx);
    bool geaccepteerd = false;
    // Must be set up before the menu action is triggered, because the callback works on the dialog
    // while it is open. The flag starts false, so a callback that never ran fails the test too.
    opModaal<TfmVrachtbrieven>([&](TfmVrachtbrieven &d) {
        EXPECT_EQ(d.edVlucht->text(), "A01 Quievrain 02-05-" + jaar);
        EXPECT_TRUE(d.pnVrachtbrief->isVisible());
        EXPECT_EQ(d.velden[V::Concoursduiven]->text(), "9");
        EXPECT_EQ(d.velden[V::DeelnemersConcours]->text(), "1");
        EXPECT_EQ(d.edVerschil->text(), "9");

        typ(d.velden[V::VolBox1Aantal], "1");
        typ(d.velden[V::VolBox1PerBox], "08");
        EXPECT_EQ(d.velden[V::VolBox1PerBox]->text(), "8");
        d.bbBerekenVolBoxTotaal[0]->click();
        EXPECT_EQ(d.velden[V::VolBox1Totaal]->text(), "8");
        EXPECT_EQ(d.edVerschil->text(), "1");
        EXPECT_EQ(d.edVerschil->palette().color(QPalette::Base), QColor(255, 0, 0));
        msg.expect("Het aantal duiven in de boxen komt niet overeen met het aantal duiven in het UDP-bestand!");
        d.bbOK->click();
        EXPECT_TRUE(d.isVisible());

        // Unlike the full box, no button is clicked here: entering the total alone fills in the
        // box count.
        typ(d.velden[V::RBoxTotaal], "1");
        EXPECT_EQ(d.velden[V::RBoxAantal]->text(), "1");
        EXPECT_EQ(d.edVerschil->text(), "0");
        EXPECT_EQ(d.edVerschil->palette().color(QPalette::Base), QColor(0, 128, 0));
        d.bbOK->click();
        geaccepteerd = d.result() == QDialog::Accepted;
    });
    venster.actie("mnVrachtbrief")->trigger();
    EXPECT_TRUE(geaccepteerd);
    // Box 1 gives 1;8;8, the remainder box 1;1;1, and together they make 2 boxes with 9 pigeons.
    // The line ends in a literal backslash and n, not a line break.
    EXPECT_EQ(readLines("Data/VrachtA011234.CSV"),
              QStringList({"A011234;;1;;1;8;8" + QString(19, ';') + "1;1;1;2;9;9;;\\n"}));
}

TEST_F(VrachtbriefSchermTest, PrintingMakesOneJobPerCopy)
{
    RecordingPainter rec;
    auto printer = std::make_unique<SharedPrinter>(QList<PrinterEntry>{{"Kantoor", "", ""}}, 0);
    // Both copies record into the one rec, which is declared first so that it outlives the
    // services holding this lambda.
    printer->setPainterMaker(
        [&rec](const PrinterEntry &, QWidget *) { return std::make_unique<RecordingPainterRef>(rec); });
    Afdrukdiensten diensten(msg, ctx->bestanden, nullptr, std::move(printer));
    TfmVrachtbrieven d(*ctx, diensten);
    d.SetVluchtcode("A01");
    d.show();
    typ(d.velden[V::VolBox1Totaal], "9");

    TfmPrinterInstellingen &dlg = diensten.printerInstellingen();
    opModaal<TfmPrinterInstellingen>([](TfmPrinterInstellingen &p) {
        p.edAantal->setValue(2);
        p.bbOK->click();
    });
    d.bbAfdrukken->click();
    // An assert, since the checks below index into the list.
    ASSERT_EQ(rec.printedJobs().size(), 2);
    EXPECT_EQ(rec.printedJobs()[1].title, "Vrachtbrief_1234_A01");
    // isHidden still tells something after the dialog has closed, when isVisible would be false
    // for every child.
    EXPECT_TRUE(dlg.chkNaarBestand->isHidden());
    EXPECT_TRUE(QFile::exists("Data/VrachtA011234.CSV"));

    // Printed today, in Dutch whatever the system's locale.
    const QDate vandaag = QDate::currentDate();
    const QString datum = QString::asprintf("%02d-%02d-%04d", vandaag.day(), vandaag.month(), vandaag.year());
    // The time is matched by shape only, as its value differs per run.
    const QRegularExpression datumTijd("Datum/tijd:  " + datum + "  \\d\\d:\\d\\d:\\d\\d$");
    const QList<RecordingPainter::Job> gedrukt = rec.printedJobs();
    const auto &teksten = gedrukt[0].texts;
    EXPECT_TRUE(std::any_of(teksten.cbegin(), teksten.cend(), [&](const RecordingPainter::Text &t) {
        return datumTijd.match(t.text).hasMatch();
    })) << datumTijd.pattern().toStdString();
}

} // namespace
