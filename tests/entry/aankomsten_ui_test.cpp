// The clock-file import and the arrival reports on the screen (offscreen),
// opened from the main window.
#include "app/ui/fmhoofd.h"
#include "entry/ui/fminkorflijst.h"
#include "entry/ui/fmleesudp.h"
#include "entry/ui/fmmeldingen.h"
#include "entry/ui/fmmeldlidnr.h"
#include "entry/ui/fmondinko2.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "frame/hoofd.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "modaal.h"
#include "programmamap_fixture.h"
#include "standin.h"
#include "tabelrijen.h"
#include "vluchtgegevens.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Msg = MessageService;

// Opens the main window over filled club tables. Each test registers its dialog handlers and
// expected messages before it triggers a menu action, because the action returns only after the
// modal dialog has closed.
struct AankomstenTest : ProgrammamapTest
{
    std::unique_ptr<TfmHoofd> venster;
    // Flights that must count as current get this year, so the tests do not age.
    const QString jaar = QString::number(QDate::currentDate().year());

    void SetUp() override
    {
        // The base class has to run first, since it provides dm and ctx. The window comes last,
        // when the tables it works on are open and filled.
        ProgrammamapTest::SetUp();
        for (Table *t : {&dm->tbLeden, &dm->tbLosplaatsen, &dm->tbLossingen})
            t->open();
        dm->tbHoklijsten.create();
        voegLosplaatsEnLedenToe(dm->tbLosplaatsen, dm->tbLeden, {"0001", "0056", "0078", "0099"});
        venster = std::make_unique<TfmHoofd>(*ctx);
    }

    // The parameter jaar hides the member of the same name, so a test can store a flight of
    // another year.
    void lossing(const QString &code, const QString &dag, const QString &maand, const QString &jaar)
    {
        voegLossingToe(dm->tbLossingen, code, dag, maand, jaar);
    }
};

TEST_F(AankomstenTest, AClockFileChosenByHandIsImportedIntoTheStoredFlight)
{
    lossing("A12", "15", "06", "2024");
    // A01 is made the current flight so that the switch to A12 after the import can be seen.
    lossing("A01", "02", "05", jaar);
    hoofd.SetVluchtcode("A01");
    const QString bestand = folder.file("DA121234.UDP");
    QFile::copy(KORVEL_TESTDATA "/udp/DA121234.UDP", bestand);
    ctx->bestanden.ZetDialoog(antwoord(bestand));
    // The pointer is fetched beforehand to check after the import that this same dialog has
    // closed.
    TfmLeesUDP *dialoog = venster->fmLeesUDP();

    // The question about the year comes only when the tests run in a year other than that of the
    // file, 2024.
    if (jaar != "2024")
        msg.expect("Dit UDP-bestand is niet van dit jaar!", Msg::Yes);
    msg.expect("Toevoegen gereed");
    bool startEerstUit = false;
    QString code, datum;
    opModaal<TfmLeesUDP>([&](TfmLeesUDP &d) {
        // The start button must be off until a file has been chosen; its state is read before the
        // click that selects one.
        startEerstUit = !d.bbStartToevoegen->isEnabled();
        d.bbSelecteerUDP->click();
        code = d.lbUDP_Vluchtcode->text();
        datum = d.lbVer_Losdatum->text();
        // A failed ASSERT leaves only this lambda, not the test, so the checks after the trigger
        // still run.
        ASSERT_TRUE(d.bbStartToevoegen->isEnabled());
        d.bbStartToevoegen->click();
    });
    venster->actie("mnUDP_Inlezen")->trigger();

    EXPECT_TRUE(startEerstUit);
    EXPECT_EQ(code, "A12");
    EXPECT_EQ(datum, "15-06-2024");
    EXPECT_FALSE(dialoog->isVisible());
    EXPECT_TRUE(QFile::exists("Data/QXDNA12"));
    // The imported flight is the current flight now.
    EXPECT_EQ(hoofd.GetVluchtcode(), "A12");
    EXPECT_TRUE(venster->edVlucht->text().startsWith("A12"));
    // The options are stored when the dialog closes.
    EXPECT_TRUE(QSettings("Tordel", "Korvel").contains("UDPControle"));
}

TEST_F(AankomstenTest, ArrivalReportsAddAPigeonForTheMemberTyped)
{
    hoofd.SetGroep("N");
    hoofd.SetInkorfVerenigingen({"1234"});
    QDir().mkpath("Data/Inkorf");
    lossing("A01", "02", "05", jaar);
    hoofd.SetVluchtcode("A01");
    // The calculator answers every request with a distance and a speed.
    maakStandIn(folder.path(), "Herlei",
                "r=$(head -c 115 '~RekIn'); printf '%s%s%s%s%s%029d\\r\\n' \"$r\" '0123,456789' "
                "'1234,567890' '                 ' '000' 0 > '~RekUit'");

    // These variables stand outside the handlers because the values are read while the dialogs are
    // open and checked after they have closed.
    QString actueel;
    QString naam, afstand, snelheid;
    bool volgend = false;
    int duiven = 0;
    // The handlers are nested: the one for the member number must be registered before the click
    // that opens that dialog, and a new one is needed for the second pigeon.
    opModaal<TfmMeldingen>([&](TfmMeldingen &d) {
        // The member-number dialog: the number typed moves to OK by itself.
        opModaal<TfmMeldLidnr>([](TfmMeldLidnr &m) {
            QTest::keyClicks(m.edLidnummer, "12340001");
            m.bbOK->click();
        });
        d.bbDuifToevoegen->click();
        naam = d.lbLiefhebberNaam->text();
        duiven = d.DBGrid2->model()->rowCount();

        // The same member again, repeated with F5.
        opModaal<TfmMeldLidnr>([&](TfmMeldLidnr &m) {
            // Label3 is read before F5 is pressed, so it shows the number remembered from the
            // first pigeon.
            actueel = m.Label3->text();
            QTest::keyClick(m.edLidnummer, Qt::Key_F5);
            m.bbOK->click();
        });
        d.bbDuifToevoegen->click();

        // An arrival time typed to its width moves on to the ring year;
        // leaving it shows the distance and speed.
        activeer(&d);
        d.dbeAankomsttijd->setFocus();
        QTest::keyClicks(d.dbeAankomsttijd, "143015");
        // Nobody moves the focus by hand here: the sixth digit fills the field, and that alone
        // must take the focus to dbeRingJaar.
        volgend = QApplication::focusWidget() == d.dbeRingJaar;
        afstand = d.lbAfstand->text();
        snelheid = d.lbSnelheid->text();
        d.bbOK->click();
    });
    venster->actie("toolbutMeldingen")->trigger();

    EXPECT_EQ(naam, "Lid 0001");
    // The count was taken after the first pigeon, before the second was added.
    EXPECT_EQ(duiven, 1);
    EXPECT_EQ(actueel, "12340001");
    EXPECT_TRUE(volgend);
    // The answer 0123,456789 is shown with a blank for its leading zero; the speed has no leading
    // zero and appears unchanged.
    EXPECT_EQ(afstand, " 123,456789");
    EXPECT_EQ(snelheid, "1234,567890");
    ASSERT_TRUE(QFile::exists("Data/Inkorf/QXDNA01"));
    // A fresh TUdp reads the written file back, so the rows below come from disk and not from what
    // the dialog left in the tables.
    TUdp terug(*ctx);
    terug.InitLezen();
    ASSERT_TRUE(terug.LeesUDP("Data/Inkorf/QXDNA01"));
    const QList<QVariantMap> rijen = tabelRijen(dm->tbUDP4);
    ASSERT_EQ(rijen.size(), 2);
    // The time was typed while the second pigeon was the current row, so it must be found in the
    // second row.
    EXPECT_EQ(rijen[1]["Aankomsttijd"].toString(), "143015");
    EXPECT_EQ(tabelRij(dm->tbUDP1, {"12340001"})["Mee"].toInt(), 2);
}

TEST_F(AankomstenTest, TheParticipantButtonTakesTheMemberOfTheParticipantDialog)
{
    hoofd.SetGroep("N");
    hoofd.SetInkorfVerenigingen({"1234"});
    QDir().mkpath("Data/Inkorf");
    lossing("A01", "02", "05", jaar);
    hoofd.SetVluchtcode("A01");
    QStringList deelnemers;
    opModaal<TfmMeldingen>([&](TfmMeldingen &d) {
        opModaal<TfmOndInko2>([](TfmOndInko2 &o) {
            // The two fields together form the key: 1234 and 0056 give 12340056.
            o.edVernum->setText("1234");
            o.edLidnum->setText("0056");
            o.bbOK->click();
        });
        d.bbInkorflijstToevoegen->click();
        // The participants are read from the grid while the dialog is still open, which also shows
        // that the list was refreshed after the addition.
        for (int r = 0; r < d.DBGrid1->model()->rowCount(); ++r)
            deelnemers << d.DBGrid1->model()->index(r, 0).data().toString();
        d.bbOK->click();
    });
    venster->actie("toolbutMeldingen")->trigger();
    EXPECT_EQ(deelnemers, QStringList{"12340056"});
}

TEST_F(AankomstenTest, TheBasketingListStartsTheClockMakersDownloads)
{
    lossing("A01", "02", "05", jaar);
    hoofd.SetVluchtcode("A01");
    // No participant with pigeons: the Tipes download has no member key.
    msg.expect("\"\" is geen geldig lidnummer!").expect("Selecteer eerst een liefhebber!");
    // Both messages are announced above, before the clicks that bring them up; the empty quotes in
    // the first are the missing member number.
    opModaal<TfmInkorfLijst>([](TfmInkorfLijst &l) {
        l.bbTypes->click();
        l.bbBenzing->click();
        l.bbOK->click();
    });
    venster->actie("mnInkorfLijsten")->trigger();
}

} // namespace
