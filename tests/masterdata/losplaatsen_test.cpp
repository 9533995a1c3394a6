/*
 * Checks the import, marking, deletion and coordinate rules of release sites, first on
 * Losplaatsenbeheer directly and then through the two dialogs that work on the same site table.
 * The import tests write a file of fixed-position lines, run the import on it and compare the
 * table as text lines made by sites(). Expected messages are announced to msg before the action
 * that shows them, because the answer to a question has to be ready when it is asked. The dialog
 * tests share the table through ctx, so what is typed or clicked is verified in dm and not only on
 * the screen.
 */
#include "masterdata/ondlospl.h"
#include "masterdata/ui/fmlosplaatsen.h"

#include "base/tablemodel.h"
#include "base/textfile.h"
#include "base/ui/tabelraster.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "lossingfixture.h"
#include "toetsenbord.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// A site line of a release-site file by its positions: 2-5 code, 6-25 name,
// 46-55 the latitude field, 56-65 the longitude field.
QString lpRegel(const QString &code, const QString &naam, const QString &latitude = "+501234.50",
                const QString &longitude = "-021518.70")
{
    // The leading 1 takes position 1 and the twenty blanks fill 26-45. leftJustified pads but does
    // not cut, so a code over 4 or a name over 20 characters would push both coordinates out of
    // their positions.
    return "1" + code.leftJustified(4) + naam.leftJustified(20) + QString(20, ' ') + latitude.leftJustified(10) +
           longitude.leftJustified(10);
}

// The format number 01 stands at positions 8-9; the same header with 02 there is refused as an
// unknown format.
const QString kKop = "0LP    01 Losplaatsen 2025";

struct LosplaatsenTest : LossingTest
{
    std::unique_ptr<Losplaatsenbeheer> beheer;

    void SetUp() override
    {
        // The base has to run first: the manager made next takes a reference to *dm.
        LossingTest::SetUp();
        beheer = std::make_unique<Losplaatsenbeheer>(*dm, msg);
    }

    // Name, code, latitude, longitude, sign and mark of every site.
    QStringList sites()
    {
        // The walk moves the table's cursor to the end, so a test that needs a certain row
        // afterwards must look it up again. Rows come in name order, not in the order of the file,
        // and an empty table gives an empty list.
        QStringList out;
        Table &t = dm->tbLosplaatsen;
        for (t.first(); !t.eof(); t.next())
            out << QStringList{t.str("Losplaats"), t.str("Losplaatscode"),    t.str("Latitude"),
                               t.str("Longitude"), t.str("LongitudePlusMin"), t.boolean("OpAfstandenkaart") ? "X" : "-"}
                       .join('|');
        return out;
    }

    void importeer(const QStringList &regels, bool overschrijven)
    {
        writeLines("import.LP", regels);
        // As the dialog's menu item: a failure is shown once.
        Probeer(msg, [&] { beheer->ImporteerLosplaatsen("import.LP", overschrijven); });
    }
};

TEST_F(LosplaatsenTest, ImportTakesTheFieldsFromTheirPositions)
{
    // The sign and the point are left out and the second decimal is dropped: +501234.50 becomes
    // 5012345, which is 50 degrees 12 minutes 34.5 seconds. The minus of -021518.70 goes to a
    // field of its own beside 0215187. An imported site also gets its mark set.
    msg.expect("Importeren losplaatsen voltooid");
    importeer({kKop, lpRegel("0012", "Arras"), lpRegel("0345", "Noyon", "+495812.34", "+030109.80")}, false);
    EXPECT_EQ(sites(), QStringList({"Arras|0012|5012345|0215187|-|X", "Noyon|0345|4958123|0301098|+|X"}));
}

TEST_F(LosplaatsenTest, AnImportedNameWithALineBreakIsRefusedAndNothingIsImported)
{
    // A carriage return alone does not end a line of the file, so it reaches the name.
    writeBytesAtomic("import.LP",
                     (kKop + "\r\n" + lpRegel("0012", "Arras") + "\r\n" + lpRegel("0013", "Ar\rras") + "\r\n").toLatin1());
    // The good line for Arras comes before the bad one, so the empty table afterwards shows that a
    // refusal halfway keeps nothing of the earlier lines either.
    msg.expect("Het veld Losplaats mag geen regelovergang bevatten.");
    Probeer(msg, [&] { beheer->ImporteerLosplaatsen("import.LP", false); });
    msg.verify();
    EXPECT_EQ(sites(), QStringList());
}

TEST_F(LosplaatsenTest, OnlyAMinusAtPosition56MakesTheLongitudeWest)
{
    msg.allowAll();
    importeer({kKop, lpRegel("0001", "Min", "+501234.50", "-021518.70"),
               lpRegel("0002", "Plus", "+501234.50", "+021518.70"), lpRegel("0003", "Blank", "+501234.50", " 021518.70"),
               lpRegel("0004", "Cijfer", "+501234.50", "0021518.70")},
              false);
    QStringList tekens;
    // Parts are counted from 0, so 0 is the name and 4 the sign. The result is sorted by name,
    // which is why Blank comes first although Min is first in the file.
    for (const QString &s : sites())
        tekens << s.section('|', 0, 0) + s.section('|', 4, 4);
    EXPECT_EQ(tekens, QStringList({"Blank+", "Cijfer+", "Min-", "Plus+"}));
}

TEST_F(LosplaatsenTest, TheOverwriteRegimes)
{
    // A site with its own code, coordinates, mark off and an X coordinate.
    losplaats("Arras", "5000000", "0200000", "+");
    dm->tbLosplaatsen.findKey({"Arras"});
    dm->tbLosplaatsen.edit();
    dm->tbLosplaatsen["Losplaatscode"].setAsString("0001");
    // No field of the import line fills XCoord. The 77 therefore tells a replaced row from a
    // merged one: it must be back to 0 after the overwriting import.
    dm->tbLosplaatsen["XCoord"].setAsInteger(77);
    dm->tbLosplaatsen.post();
    // Arras is already in the table, and Laon stands twice with another code and latitude, so each
    // regime is tried on a stored site and on a name repeated within one file.
    const QStringList bestand = {kKop, lpRegel("0012", "Arras"), lpRegel("0020", "Laon"),
                                 lpRegel("0021", "Laon", "+490000.00")};

    msg.expect("Importeren losplaatsen voltooid");
    importeer(bestand, false);
    // Without overwrite the existing site stays and the first of two lines wins.
    EXPECT_EQ(sites(), QStringList({"Arras|0001|5000000|0200000|+|-", "Laon|0020|5012345|0215187|-|X"}));

    msg.expect("Importeren losplaatsen voltooid");
    // This run starts from the result of the first, so Laon is by now a stored site as well and
    // ends with code 0021 and latitude 4900000 from its last line.
    importeer(bestand, true);
    // With overwrite the line replaces the site whole and the last line wins.
    EXPECT_EQ(sites(), QStringList({"Arras|0012|5012345|0215187|-|X", "Laon|0021|4900000|0215187|-|X"}));
    dm->tbLosplaatsen.findKey({"Arras"});
    EXPECT_EQ(dm->tbLosplaatsen.integer("XCoord"), 0);
}

TEST_F(LosplaatsenTest, AFileWithoutAValidHeaderChangesNothing)
{
    losplaats("Arras");
    const QStringList voor = sites();
    // The two files with a wrong header still carry a good line for Noyon, which would show up in
    // sites() if the header did not stop the import. A file without lines gets the same message as
    // one without 0LP.
    const struct
    {
        const char *naam;
        QStringList regels;
        const char *melding;
    } gevallen[] = {
        {"format 02", {"0LP    02", lpRegel("0012", "Noyon")}, "Onbekend formaat voor losplaatsenbestand"},
        {"no 0LP", {"0XP    01", lpRegel("0012", "Noyon")}, "Dit is geen geldig losplaatsenbestand!"},
        {"empty file", {}, "Dit is geen geldig losplaatsenbestand!"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        msg.expect(g.melding);
        // Overwriting is on, the mode in which an import may also change stored sites.
        importeer(g.regels, true);
        EXPECT_EQ(sites(), voor);
    }
}

TEST_F(LosplaatsenTest, MarkAndDeleteAll)
{
    losplaats("Arras");
    losplaats("Noyon");
    auto marks = [this]() {
        QString out;
        // The mark is the last character of each line of sites(), so two sites give two
        // characters.
        for (const QString &s : sites())
            out += s.right(1);
        return out;
    };
    beheer->ZetOpAfstandenkaart(true);
    EXPECT_EQ(marks(), "XX");
    beheer->ZetOpAfstandenkaart(false);
    EXPECT_EQ(marks(), "--");
    // The manager deletes without a question; the confirmation belongs to the menu item of the
    // list dialog.
    beheer->VerwijderAlle();
    EXPECT_TRUE(sites().isEmpty());
}

TEST(Losplaatscode, IsCompletedWhenTheFieldIsLeft)
{
    // One to four digits are filled up with zeros on the left, so 12 becomes 0012. Anything else,
    // including an empty field and digits after a blank, becomes 0000.
    const std::pair<const char *, const char *> gevallen[] = {{"12", "0012"}, {"1", "0001"}, {"1234", "1234"},
                                                              {"1a", "0000"}, {"", "0000"},  {" 12", "0000"}};
    for (const auto &[code, verwacht] : gevallen)
        EXPECT_EQ(Losplaatsenbeheer::LosplaatscodeAanvullen(code), verwacht) << code;
}

TEST_F(LosplaatsenTest, CoordinateBoundsOfASite)
{
    // The values lie around the limits: 57 degrees 59 minutes 59.9 passes as latitude and 58
    // degrees does not. For the longitude the limit depends on the sign: west must stay below 5
    // degrees, while east passes at 16 and is refused at 17. An empty latitude is accepted, and
    // 0460000 fails on its 60 minutes.
    const struct
    {
        bool latitude;
        // Used for the longitude only; ControleerLatitude takes no sign.
        const char *teken;
        const char *coordinaat;
        const char *melding; // none when accepted
    } gevallen[] = {
        {true, "+", "4000000", "De waarde voor dit coördinaat is te laag"},
        {true, "+", "5759599", nullptr},
        {true, "+", "5800000", "De waarde voor dit coördinaat is te hoog"},
        {true, "+", "", nullptr},
        {false, "-", "0500000", "De waarde voor dit coördinaat is te laag"},
        {false, "-", "0459599", nullptr},
        {false, "+", "1600000", nullptr},
        {false, "+", "1700000", "De waarde voor dit coördinaat is te hoog"},
        {false, "+", "0460000", "Fout: minuten is groter dan 59"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.coordinaat);
        if (g.melding)
            msg.expect(g.melding);
        const bool goed = g.latitude ? beheer->ControleerLatitude(g.coordinaat)
                                     : beheer->ControleerLongitude(g.teken, g.coordinaat);
        EXPECT_EQ(goed, g.melding == nullptr);
    }
}

// ----- the dialogs -------------------------------------------------------------------

struct LosplaatsDialoogTest : LosplaatsenTest
{
    void actief(QWidget &w) { maakActief(w); }
    void typ(QLineEdit *edit, const QString &tekst) { typIn(edit, tekst); }
};

TEST_F(LosplaatsDialoogTest, AddingASiteCompletesTheCodeAndChecksTheCoordinates)
{
    // Qt needs its application object before the first widget is made.
    guiApp();
    TfmLosplaatsenOnd dlg(*ctx);
    dlg.SetModus(0);
    actief(dlg);
    // The test starts no row itself: by the time the dialog is active in mode 0, the table is
    // already in Insert.
    EXPECT_EQ(dm->tbLosplaatsen.state(), Table::State::Insert);
    EXPECT_EQ(dlg.DBEdit5->text(), "+");
    typ(dlg.DBEdit1, "Arras");
    typ(dlg.DBEdit4, "12");
    typ(dlg.DBEdit2, "4000000");
    // Typing in the latitude took the focus away from the code, and leaving that field completed
    // it.
    EXPECT_EQ(dlg.DBEdit4->text(), "0012");
    // Leaving a latitude of 40 degrees is refused and the focus comes back.
    msg.expect("De waarde voor dit coördinaat is te laag");
    dlg.DBEdit3->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.DBEdit2->hasFocus());
    typ(dlg.DBEdit2, "5012345");
    typ(dlg.DBEdit3, "0215187");
    dlg.bbPlusMin->click();
    EXPECT_EQ(dlg.DBEdit5->text(), "-");
    dlg.bbOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // A site entered by hand has no mark, unlike an imported one.
    EXPECT_EQ(sites(), QStringList({"Arras|0012|5012345|0215187|-|-"}));
}

// With the keyboard alone: the code completed on leaving it is shown again
// while the cursor is already in the latitude, where the digits typed next
// still fill the mask from its start.
TEST_F(LosplaatsDialoogTest, ASiteTypedWithTabsKeepsEveryField)
{
    guiApp();
    TfmLosplaatsenOnd dlg(*ctx);
    dlg.SetModus(0);
    actief(dlg);
    // The keys go to whatever has the focus, so a wrong start would put every part in the wrong
    // field.
    ASSERT_TRUE(dlg.DBEdit1->hasFocus());
    typToetsen("Arras\t12\t5012345\t0215187");
    // click() does not move the focus, so the longitude has to reach the row while its own field
    // is still the active one. The sign was not touched and keeps its default plus.
    dlg.bbOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(sites(), QStringList({"Arras|0012|5012345|0215187|+|-"}));
}

TEST_F(LosplaatsDialoogTest, ANameThatExistsOrNoNameKeepsTheDialogOpen)
{
    guiApp();
    losplaats("Arras");
    TfmLosplaatsenOnd dlg(*ctx);
    dlg.SetModus(0);
    actief(dlg);
    msg.expect("Ongeldige losplaats!");
    dlg.bbOK->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.DBEdit1->hasFocus());

    typ(dlg.DBEdit1, "Arras");
    msg.expect("Losplaats bestaat al");
    dlg.bbOK->click();
    EXPECT_TRUE(dlg.isVisible());
    // The refused row is still being added, so the user can correct the name; only the cancel
    // below drops it.
    EXPECT_EQ(dm->tbLosplaatsen.state(), Table::State::Insert);
    EXPECT_EQ(msg.shown().last().title, "\"Arras\"");
    dlg.bbAnnuleren->click();
    EXPECT_EQ(dm->tbLosplaatsen.state(), Table::State::Browse);
    EXPECT_EQ(sites().size(), 1);
}

TEST_F(LosplaatsDialoogTest, TheListImportsDeletesAndMarks)
{
    guiApp();
    losplaats("Arras");
    writeLines("sites.lp", {kKop, lpRegel("0012", "Noyon"), lpRegel("0013", "Arras")});
    TfmLosplaatsen dlg(*ctx);
    // Holds the file names to hand out when a file is asked for and records each request in
    // gevraagd. It has to be connected before the menu item is triggered.
    Bestandsantwoorden antwoorden{{folder.file("sites.lp")}};
    antwoorden.koppel(ctx->bestanden);
    dlg.show();
    msg.expect("Bestaande gegevens overschrijven?", MessageService::No).expect("Importeren losplaatsen voltooid");
    dlg.mnImporterenLosplaatsen->trigger();
    ASSERT_EQ(antwoorden.gevraagd.size(), 1);
    EXPECT_TRUE(antwoorden.gevraagd[0].vraag.filter.contains("*.LP"));
    EXPECT_EQ(dlg.raster()->model()->rowCount(), 2);
    // With No as the answer Arras keeps its empty code and own coordinates, although the file has
    // a line for it with code 0013.
    EXPECT_EQ(sites().first(), "Arras||5023124|0345001|-|-");

    dlg.mnAfstandenkaartenAan->trigger();
    EXPECT_EQ(dlg.raster()->model()->data(dlg.raster()->model()->index(0, 4)).toString(), "X");

    // Deleting works on the current row of the list; row 1 is Noyon, since Arras sorts before it.
    dlg.raster()->model()->setCurrentRow(1);
    msg.expect("Verwijderen?", MessageService::Yes);
    dlg.bbVerwijderen->click();
    EXPECT_EQ(msg.shown().last().title, "Noyon");
    EXPECT_EQ(sites().size(), 1);

    msg.expect("Weet je zeker dat je alle losplaatsen wilt verwijderen", MessageService::No);
    dlg.mnVerwijderLosplaatsen->trigger();
    EXPECT_EQ(sites().size(), 1);
    msg.expect("Weet je zeker dat je alle losplaatsen wilt verwijderen", MessageService::Yes);
    dlg.mnVerwijderLosplaatsen->trigger();
    EXPECT_TRUE(sites().isEmpty());
    EXPECT_EQ(dlg.raster()->model()->rowCount(), 0);
}

TEST_F(LosplaatsDialoogTest, TheMapShowsTheCurrentSiteWithItsSign)
{
    guiApp();
    losplaats("Arras", "5212345", "0405067", "-");
    losplaats("Zonder", "", "", "+");
    TfmLosplaatsen dlg(*ctx);
    QList<QUrl> geopend;
    // Takes the place of opening the address: it records the address and reports failure, which is
    // why the message below is expected.
    dlg.setOpenAdres([&](const QUrl &url) {
        geopend << url;
        return false;
    });
    dlg.show();
    dlg.raster()->model()->setCurrentRow(0);
    msg.expect("Bestand niet gevonden!");
    dlg.bbGoogle->click();
    ASSERT_EQ(geopend.size(), 1);
    // 5212345 is sent as 52 12 34.5 and 0405067 as 04 05 06.7, each with its sign in front. The
    // plus may be encoded or literal; both spellings are accepted.
    EXPECT_TRUE(geopend[0].toString(QUrl::FullyEncoded).endsWith("/maps?q=%2B52%2012%2034.5,-04%2005%2006.7&hl=nl") ||
                geopend[0].toString(QUrl::FullyEncoded).endsWith("/maps?q=+52%2012%2034.5,-04%2005%2006.7&hl=nl"))
        << geopend[0].toString(QUrl::FullyEncoded).toStdString();

    dlg.raster()->model()->setCurrentRow(1);
    msg.expect("Ongeldige coördinaten");
    dlg.bbGoogle->click();
    EXPECT_EQ(msg.shown().last().title, "Korvel");
    // Still one address: a site without coordinates is stopped before anything is opened.
    EXPECT_EQ(geopend.size(), 1);
}

} // namespace
