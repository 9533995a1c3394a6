/*
 * Drives the window for manual points by keys and clicks, as a user would, and then reads back
 * what reached the points files and the release table. The fixture seeds two releases and one
 * points file and shows the window. A dialog is answered by a handler registered before the click
 * that opens it, and an expected message is announced beforehand together with the answer to give.
 * The tests add a flight, cancel, answer the save question before another flight is loaded, make a
 * write fail and choose a damaged flight code.
 */
#include "overviews/ui/fmhandmatigepunten.h"

#include "base/ui/klikveld.h"
#include "masterdata/ui/fmlidsel.h"
#include "masterdata/ui/fmvlusel.h"

#include "buitenbestand.h"
#include "guiapp.h"
#include "modaal.h"
#include "standfixture.h"
#include "tabelrijen.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct HandpuntenVenster : StandTest
{
    std::unique_ptr<TfmHandmatigePunten> venster;

    void SetUp() override
    {
        guiApp();
        StandTest::SetUp();
        Table &l = dm->tbLossingen;
        l.create();
        l.open();
        // V97 gets no release date, A01 gets 02-05-2025. The tests load V97 as a fictitious flight
        // and see A01 refused as a real one.
        for (const auto &[code, plaats, jaar] :
             {std::tuple<QString, QString, QString>{"V97", "Extra fond", ""}, {"A01", "Duffel", "2025"}}) {
            l.insert();
            l.setValue("Vluchtcode", code);
            l.setValue("Losplaats", plaats);
            if (!jaar.isEmpty()) {
                l.setValue("LosDag", "02");
                l.setValue("LosMaand", "05");
                l.setValue("LosJaar", jaar);
            }
            l.post();
        }
        // A record is the member 12340002 followed by three numbers of seven digits in tenths:
        // 0000010, 0000000 and 0000010, so 1.0 and 0.0 points with a total of 1.0.
        writeLines("Data/QXPTV97", {"12340002000001000000000000010"});
        venster = std::make_unique<TfmHandmatigePunten>(*ctx);
        venster->WisVelden();
        venster->show();
        activeer(venster.get());
    }

    // The handler is registered first, because the click does not return until the modal selector
    // closes. The old code is selected so that typing replaces it. Activating the window
    // afterwards gives it back the focus the dialog took.
    void kiesVlucht(const QString &code)
    {
        opModaal<TfmVluSel>([code](TfmVluSel &s) {
            s.edVlucode->selectAll();
            QTest::keyClicks(s.edVlucode, code);
            s.bbOK->click();
        });
        venster->bbSelecteerVlucht->click();
        activeer(venster.get());
    }

    // Types a value into a cell of the grid as a user does.
    void typ(int rij, int kolom, const QString &waarde)
    {
        QTableView *grid = venster->DBGrid1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(rij, kolom));
        // F2 opens the cell editor, which is then found as the widget with the focus. The ASSERT
        // below ends only this helper, not the test that called it.
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit *>(editor));
        static_cast<QLineEdit *>(editor)->selectAll();
        QTest::keyClicks(editor, waarde);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(HandpuntenVenster, ANewFictitiousFlightWithAMembersPoints)
{
    opModaal<TfmHandmatigePuntenNieuw>([](TfmHandmatigePuntenNieuw &d) {
        QTest::keyClicks(d.edVluchtcode, "v9");
        d.bbOK->click();
    });
    venster->bbToevoegen->click();
    activeer(venster.get());
    EXPECT_EQ(venster->edVluchtcode->text(), "V09");
    QTest::keyClicks(venster->edOmschrijving, "Extra punten Vitesse");

    opModaal<TfmLidSel>([](TfmLidSel &kies) {
        QTest::keyClicks(kies.edVernum, "1234");
        QTest::keyClicks(kies.edLidnum, "0001");
        kies.bbOK->click();
    });
    venster->bbLidToevoegen->click();
    activeer(venster.get());
    ASSERT_EQ(venster->DBGrid1->model()->rowCount(), 1);
    typ(0, 1, "12,5");
    typ(0, 2, "3");
    venster->bbOK->click();
    EXPECT_FALSE(venster->isVisible());
    // The typed 12,5 and 3 are stored in tenths as 0000125 and 0000030, followed by their sum
    // 0000155.
    EXPECT_EQ(readBytes("Data/QXPTV09"), QByteArray("12340001000012500000300000155\r\n"));
    EXPECT_EQ(tabelRij(dm->tbLossingen, {"V09"}).value("Losplaats").toString(), "Extra punten Vitesse");
}

TEST_F(HandpuntenVenster, CancelChangesNothingAndARealFlightIsRefused)
{
    kiesVlucht("V97");
    EXPECT_EQ(venster->edOmschrijving->text(), "Extra fond");
    ASSERT_EQ(venster->DBGrid1->model()->rowCount(), 1);
    // This change is still unsaved when A01 is chosen, yet the test expects just the refusal and
    // not the save question. Cancel then leaves the file at its old 1.0 points.
    typ(0, 1, "7");

    msg.expect("Deze vluchtcode wordt voor een echte vlucht gebruikt!");
    kiesVlucht("A01");
    EXPECT_EQ(venster->edVluchtcode->text(), "V97");

    venster->bbAnnuleren->click();
    EXPECT_EQ(readBytes("Data/QXPTV97"), QByteArray("12340002000001000000000000010\r\n"));
    EXPECT_EQ(tabelRijen(dm->tbLossingen).size(), 2);
}

TEST_F(HandpuntenVenster, ChangedPointsAreOfferedForSavingBeforeAnotherFlightIsShown)
{
    kiesVlucht("V97");
    typ(0, 2, "0,7");
    msg.expect("De punten van vlucht V97 zijn gewijzigd.", MessageService::Yes);
    kiesVlucht("V97");
    // The 0,7 typed in the second points column becomes 0000007, and the total goes from 0000010
    // to 0000017.
    EXPECT_EQ(readBytes("Data/QXPTV97"), QByteArray("12340002000001000000070000017\r\n"));
    EXPECT_EQ(venster->edVluchtcode->text(), "V97");

    // Unchanged: loaded at once; changed and No: nothing saved.
    kiesVlucht("V97");
    typ(0, 1, "5");
    msg.expect("De punten van vlucht V97 zijn gewijzigd.", MessageService::No);
    kiesVlucht("V97");
    EXPECT_EQ(readBytes("Data/QXPTV97"), QByteArray("12340002000001000000070000017\r\n"));
}

} // namespace

namespace {

TEST_F(HandpuntenVenster, APointsFileThatCannotBeWrittenKeepsTheFlightShown)
{
    kiesVlucht("V97");
    typ(0, 1, "4");
    QFile::remove("Data/QXPTV97");
    // The subfolder keeps the folder from being empty, so it cannot be cleared away as an empty
    // one to make room for the file.
    QDir().mkpath("Data/QXPTV97/bezet"); // a folder where the file should go
    msg.expect("QXPTV97");
    venster->bbOK->click();
    EXPECT_TRUE(venster->isVisible());
    EXPECT_EQ(venster->edVluchtcode->text(), "V97");
    ASSERT_EQ(venster->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(venster->DBGrid1->model()->index(0, 1).data().toString(), "4,0");
}

// A restored Lossing.db whose code field is wider than the program's holds a
// fictitious flight whose code climbs out of the data folder. The flight
// selector hands over the three characters its field shows ("A/."), which
// are no flight code either: refused with the code named, the window then
// shows no flight, so that OK writes nothing over the flight shown before.
TEST_F(HandpuntenVenster, AFlightWhoseCodeLeavesTheDataFolderIsRefusedAndNothingIsWritten)
{
    const Buitenbestand brief(folder);
    const QString code = brief.omhoog("A", 1);
    Table &l = dm->tbLossingen;
    // The rows are read before the table is closed and rebuilt with the wider code field, so V97
    // and A01 are still there beside the added flight.
    QList<QVariantMap> rijen = tabelRijen(l);
    rijen << QVariantMap{{"Vluchtcode", code}, {"Losplaats", "Extra"}};
    l.close();
    verbredeTabel("Data", "Lossing.db", TableDefs::lossingen(), "Vluchtcode", rijen);
    l.open();
    QDir().mkpath("Data/~LossingA");

    kiesVlucht("V97");
    typ(0, 1, "7");
    // The question about the change to 7 comes first and is answered No; the refusal follows.
    msg.expect("zijn gewijzigd.", MessageService::No)
        .expect("De vluchtcode \"A/.\" is ongeldig: een vluchtcode bestaat uit 1 letter en 2 cijfers.");
    kiesVlucht("A/");
    EXPECT_EQ(venster->edVluchtcode->text(), "");
    EXPECT_EQ(venster->edOmschrijving->text(), "");

    venster->bbOK->click();
    EXPECT_FALSE(venster->isVisible());
    brief.isOngemoeid();
    EXPECT_EQ(readBytes("Data/QXPTV97"), QByteArray("12340002000001000000000000010\r\n"));
    EXPECT_EQ(QDir("Data/~LossingA").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
