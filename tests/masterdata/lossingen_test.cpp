/*
 * Tests entering, checking, deleting and importing releases, from the rules on a single row up to
 * the dialogs. Lossingbewerking and Lossingenbeheer are built on the same dm and msg, so a row
 * begun by beheer is the one bewerking checks, stores or cancels. A begun row stays open until it
 * is stored or cancelled, and many calls work on the current row, so the order of findKey, edit
 * and post matters. Import tests take a sample clock file, change it where needed and read the
 * result back with release() and site(). The keyboard tests follow the focus from field to field,
 * since leaving a field is what completes or checks its value.
 */
#include "masterdata/losbst.h"
#include "masterdata/ondlossi.h"
#include "masterdata/ui/fmlossingen.h"
#include "masterdata/ui/fmlossingond.h"

#include "base/tablemodel.h"
#include "base/textfile.h"
#include "base/ui/tabelraster.h"

#include "bestandsantwoord.h"
#include "guiapp.h"
#include "lossingfixture.h"
#include "toetsenbord.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The sample clock files of flight A12 (testdata/udp): release record of
// 15-06-2024 07:30 from "Quievrain", site code 0123, X 0123450, Y 0654320,
// latitude +502312.40, longitude -034500.10.
QStringList voorbeeld(const char *naam)
{
    // The macro has to be a string literal, because it is joined to the folder name at compile
    // time.
    return readLines(QStringLiteral(KORVEL_TESTDATA "/udp/") + naam);
}

// The sample file with its release record changed at a 1-based position.
QString schrijfVoorbeeld(const QString &pad, const char *bron = "DA121234.UDP", int positie = 0, const QString &deel = {})
{
    // Position 0 leaves the record as it is. Otherwise the part overwrites as many characters as
    // it has itself, so the fields behind it keep their positions: 6 with "000000" changes
    // positions 6-11.
    QStringList regels = voorbeeld(bron);
    if (positie > 0)
        regels[0].replace(positie - 1, deel.size(), deel);
    writeLines(pad, regels);
    return pad;
}

struct LossingenTest : LossingTest
{
    std::unique_ptr<Lossingbewerking> bewerking;
    std::unique_ptr<Lossingenbeheer> beheer;

    void SetUp() override
    {
        LossingTest::SetUp();
        bewerking = std::make_unique<Lossingbewerking>(*dm, msg);
        beheer = std::make_unique<Lossingenbeheer>(*dm, msg);
        // Stored with the fixture's own coordinates. A test that wants to see the site created
        // from the import record has to empty the site table first.
        losplaats("Quievrain");
    }

    Table &t() { return dm->tbLossingen; }

    // A new row as the release list starts it, with the given fields.
    void nieuw(const QString &code, const QString &zlu = {})
    {
        // The row is begun but not stored; the caller has to store or cancel it before the next
        // one is begun.
        beheer->Toevoegen();
        t()["Vluchtcode"].setAsString(code);
        t()["ZLU_KortsteAfstand"].setAsString(zlu);
    }

    QString release(const QString &code)
    {
        // The lookup also makes the found row the current one, which some tests use to read more
        // fields of it. A missing release gives "-", and a field without a value an empty part
        // between the bars.
        if (!t().findKey({code}))
            return "-";
        return QStringList{t().str("LosDag"),    t().str("LosMaand"),  t().str("LosJaar"),        t().str("LosUur"),
                           t().str("LosMinuut"), t().str("Losplaats"), t().str("Prijsverhouding")}
            .join('|');
    }

    QString site(const QString &naam)
    {
        Table &s = dm->tbLosplaatsen;
        if (!s.findKey({naam}))
            return "-";
        return QStringList{s.str("Losplaatscode"),
                           s.str("XCoord"),
                           s.str("YCoord"),
                           s.str("Latitude"),
                           s.str("Longitude"),
                           s.str("LongitudePlusMin"),
                           s.boolean("OpAfstandenkaart") ? "X" : "-"}
            .join('|');
    }
};

// ----- the release row's rules ---------------------------------------------------

TEST_F(LossingenTest, FlightCodeCheckAndTheZLUTable)
{
    // B7 is completed to B07 and loses the distance it had, Z93 and Z25 get theirs from the table,
    // and Z24 keeps the one already entered. An empty code is accepted here; only OK refuses it.
    // 1AB breaks two rules, as it does not start with a letter either, and gets the message about
    // the digits.
    const struct
    {
        const char *code;
        const char *zluVooraf;
        const char *melding; // none when accepted
        const char *codeNa;
        const char *zluNa;
    } gevallen[] = {
        {"B7", "0910000", nullptr, "B07", ""},
        {"Z93", "", nullptr, "Z93", "0795000"},
        {"Z25", "", nullptr, "Z25", "0910000"},
        {"Z24", "0123000", nullptr, "Z24", "0123000"},
        {"", "", nullptr, "", ""},
        {"1AB", "", "tweede en derde teken moeten numeriek zijn!", "1AB", ""},
        {"123", "", "Vluchtcode moet beginnen met een letter!", "123", ""},
        {"Q", "", "Vluchtcode moet uit drie tekens bestaan!", "Q", ""},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.code);
        nieuw(g.code, g.zluVooraf);
        if (g.melding)
            msg.expect(QString("Ongeldige vluchtcode\n\n") + g.melding);
        EXPECT_EQ(bewerking->VerlaatVluchtcode(), g.melding == nullptr);
        EXPECT_EQ(t().str("Vluchtcode"), g.codeNa);
        // The distance is compared for accepted codes only; for the refused ones the last column
        // has no meaning.
        if (!g.melding) {
            EXPECT_EQ(t().str("ZLU_KortsteAfstand"), g.zluNa);
        }
        t().cancel();
    }
}

TEST_F(LossingenTest, TwoDigitYearsGetTheCentury)
{
    // Only a year of exactly two digits is completed; one digit, three digits and an empty field
    // stay as typed.
    const std::pair<const char *, const char *> gevallen[] = {{"25", "2025"}, {"5", "5"}, {"025", "025"}, {"", ""}};
    for (const auto &[jaar, verwacht] : gevallen) {
        nieuw("A01");
        t()["LosJaar"].setAsString(jaar);
        bewerking->VerlaatLosjaar();
        EXPECT_EQ(t().str("LosJaar"), verwacht) << jaar;
        t().cancel();
    }
}

TEST_F(LossingenTest, YearWarningOnlyForAnotherYear)
{
    // The date is passed in, so the outcome does not depend on the day the test runs. A row
    // without a year gives no warning.
    nieuw("A01");
    EXPECT_FALSE(bewerking->Jaarwaarschuwing(QDate(2025, 5, 1)));
    t()["LosJaar"].setAsString("2025");
    EXPECT_FALSE(bewerking->Jaarwaarschuwing(QDate(2025, 5, 1)));
    t()["LosJaar"].setAsString("2024");
    msg.expect("Het lossingsjaar van deze vlucht komt niet overeen met het jaartal van de");
    EXPECT_TRUE(bewerking->Jaarwaarschuwing(QDate(2025, 5, 1)));
    EXPECT_EQ(msg.shown().last().title, "Waarschuwing");
}

TEST_F(LossingenTest, OkChecksInTheirOrderAndRefusesAZLUFlightWithoutItsDistance)
{
    using U = Lossingbewerking::OKUitkomst;
    lossing("A01");
    // An unchanged row closes without a check.
    t().findKey({"A01"});
    EXPECT_EQ(bewerking->OK(), U::Sluiten);

    // One row goes through all the checks: each correction lets it reach the next one, from the
    // code to the site to the distance. The row stays in Insert until it passes.
    nieuw("");
    msg.expect("Er is geen vluchtcode ingegeven ...");
    EXPECT_EQ(bewerking->OK(), U::FocusVluchtcode);
    t()["Vluchtcode"].setAsString("Z24");
    // A name that is not in the site table has no coordinates to find.
    t()["Losplaats"].setAsString("Nergens");
    msg.expect("Deze losplaats heeft geen geldige coördinaten ...");
    EXPECT_EQ(bewerking->OK(), U::FocusLosplaats);
    EXPECT_EQ(msg.shown().last().title, "Coördinaten fout");

    t()["Losplaats"].setAsString("Quievrain");
    t()["LossingsSoort"].setAsInteger(3);
    // Refused are an empty distance, one of only zeros, and one with the letter O in the place of
    // a digit.
    for (const char *afstand : {"", "0000000", "91O000"}) {
        SCOPED_TRACE(afstand);
        t()["ZLU_KortsteAfstand"].setAsString(afstand);
        msg.expect("Bij een ZLU vlucht moet de kortste afstand (in m) worden ingegeven");
        EXPECT_EQ(bewerking->OK(), U::FocusKortsteAfstand);
        EXPECT_EQ(t().state(), Table::State::Insert);
    }
    t()["ZLU_KortsteAfstand"].setAsString("0910000");
    EXPECT_EQ(bewerking->OK(), U::Sluiten);
    EXPECT_EQ(codes(), QStringList({"A01", "Z24"}));

    // The duplicate is refused although the fields themselves are in order. The row stays open for
    // another code, and Annuleer drops it without touching the stored A01.
    nieuw("A01");
    t()["Losplaats"].setAsString("Quievrain");
    msg.expect("Fout: Lossing bestaat reeds!");
    EXPECT_EQ(bewerking->OK(), U::Blijven);
    EXPECT_EQ(msg.shown().last().title, "Lossing \"A01\"");
    EXPECT_EQ(t().state(), Table::State::Insert);
    bewerking->Annuleer();
    EXPECT_EQ(codes(), QStringList({"A01", "Z24"}));
}

// ----- the release list ------------------------------------------------------------

TEST_F(LossingenTest, NewReleasesGetTheirDefaultsAndAnEmptyKindBecomesZero)
{
    beheer->Toevoegen();
    EXPECT_EQ(t().integer("Prijsverhouding"), 3);
    EXPECT_EQ(t().integer("LossingsSoort"), 0);
    t().cancel();

    // The fixture's row has no kind. Preparing it for editing fills that in and stores it at once,
    // as the Browse state shows.
    lossing("A01");
    t().findKey({"A01"});
    EXPECT_TRUE(t()["LossingsSoort"].isNull());
    beheer->BereidBewerkenVoor();
    EXPECT_EQ(t().state(), Table::State::Browse);
    EXPECT_FALSE(t()["LossingsSoort"].isNull());
}

TEST_F(LossingenTest, DeletingAReleaseRemovesItsFilesInEveryDataFolder)
{
    lossing("A05");
    // A mode folder in another spelling counts as that folder.
    const QStringList mappen = {"Data", "Data/GroepA", "Data/inkorf", "Data/ZLU"};
    // The names to remove differ in letter case on purpose, since case must not matter. Those that
    // stay test the rest of the match: QXPHA05 has another prefix, QXDNA06 another code, and
    // QXDNA055 only begins like a file of A05.
    const QStringList weg = {"QXDNA05", "qxptA05", "QxDkA05", "qxtxa05", "QXPLA05"};
    const QStringList blijft = {"QXPHA05", "QXDNA06", "QXDNA055"};
    for (const QString &map : mappen) {
        QDir().mkpath(map);
        for (const QString &naam : weg + blijft)
            writeLines(map + "/" + naam, {"x"});
    }
    t().findKey({"A05"});
    // With No the release and its files both stay. The title names the code, site and date of the
    // row about to go.
    msg.expect("Vlucht verwijderen (in alle aanwezige modules)?", MessageService::No);
    EXPECT_FALSE(beheer->Verwijder());
    EXPECT_EQ(msg.shown().last().title, "Lossing A05 Quievrain 15-06-2024");
    EXPECT_EQ(codes(), QStringList({"A05"}));
    EXPECT_TRUE(QFileInfo::exists("Data/QXDNA05"));

    // Verwijder works on the current row, so the release is looked up again after the checks in
    // between.
    t().findKey({"A05"});
    msg.expect("Vlucht verwijderen (in alle aanwezige modules)?", MessageService::Yes);
    EXPECT_TRUE(beheer->Verwijder());
    EXPECT_TRUE(codes().isEmpty());
    for (const QString &map : mappen) {
        SCOPED_TRACE(map.toStdString());
        // The table files stand among the data files and are left out of the comparison. The list
        // is sorted by name to match the expected order.
        QStringList over = QDir(map).entryList(QDir::Files, QDir::Name);
        over.removeAll("losplts.db");
        over.removeAll("Lossing.db");
        EXPECT_EQ(over, QStringList({"QXDNA055", "QXDNA06", "QXPHA05"}));
    }
}

// ----- the release import ----------------------------------------------------------

TEST_F(LossingenTest, ImportFromTheClockFileImportTakesTheCodeFromTheFileName)
{
    // Without a stored site, everything read back below must come from the record.
    dm->tbLosplaatsen.emptyTable();
    beheer->ImporteerLossing(schrijfVoorbeeld("WA011234.UDP"), 1);
    // WA011234.UDP gives A01 from the second to the fourth character, although the record inside
    // belongs to A12. X 0123450 is stored as 12345, and latitude +502312.40 as 5023124.
    EXPECT_EQ(release("A01"), "15|06|2024|07|30|Quievrain|3");
    EXPECT_EQ(site("Quievrain"), "0123|12345|65432|5023124|0345001|-|X");
    EXPECT_EQ(release("A12"), "-");

    // An existing release is overwritten without a question; what the
    // record does not carry stays.
    t().findKey({"A01"});
    t().edit();
    // The two changed fields show both sides: the price ratio is not in the record and keeps its
    // 5, while the hour is and goes from 11 back to 07.
    t()["Prijsverhouding"].setAsInteger(5);
    t()["LosUur"].setAsString("11");
    t().post();
    beheer->ImporteerLossing("WA011234.UDP", 1);
    EXPECT_EQ(release("A01"), "15|06|2024|07|30|Quievrain|5");
}

TEST_F(LossingenTest, ASiteInOtherLetterCaseIsReusedUnderItsStoredName)
{
    dm->tbLosplaatsen.emptyTable();
    losplaats("QUIEVRAIN", "5000000", "0300000", "+");
    beheer->ImporteerLossing(schrijfVoorbeeld("wa011234.udp"), 1);
    // The release takes the spelling of the stored site, not that of the record, so it still
    // refers to a name that exists. The lower case file name gives an upper case code all the
    // same.
    EXPECT_EQ(release("A01"), "15|06|2024|07|30|QUIEVRAIN|3");
    EXPECT_EQ(dm->tbLosplaatsen.recordCount(), 1);
}

TEST_F(LossingenTest, AReleaseWithoutDateIsLeftBlankByBothVariants)
{
    // The zeros cover the date at positions 6-11. Day and month are then empty and the year field
    // holds only 20, while time and site are taken over as usual.
    beheer->ImporteerLossing(schrijfVoorbeeld("WA011234.UDP", "DA121234.UDP", 6, "000000"), 1);
    EXPECT_EQ(release("A01"), "||20|07|30|Quievrain|3");
    // Variant 0 reads the code from the record, so a file called menu.UDP still gives A12.
    beheer->ImporteerLossing(schrijfVoorbeeld("menu.UDP", "DA121234.UDP", 6, "000000"), 0);
    EXPECT_EQ(release("A12"), "||20|07|30|Quievrain|3");
}

TEST_F(LossingenTest, MenuImportUpperCasesTheCodeAndAsksBeforeItOverwrites)
{
    // The code inside the record, in lower case.
    const QString bestand = schrijfVoorbeeld("D.UDP", "DA121234.UDP", 94, "wa121234.udp");
    beheer->ImporteerLossing(bestand, 0);
    EXPECT_EQ(codes(), QStringList({"A12"}));
    EXPECT_EQ(release("A12"), "15|06|2024|07|30|Quievrain|3");

    t().findKey({"A12"});
    t().edit();
    // Another day than the 15th in the file makes it visible whether the release was overwritten:
    // 01 remains after No, 15 returns after Yes.
    t()["LosDag"].setAsString("01");
    t().post();
    msg.expect("Lossing overschrijven?", MessageService::No);
    beheer->ImporteerLossing(bestand, 0);
    EXPECT_EQ(msg.shown().last().title, "Vluchtcode A12 bestaat al!");
    EXPECT_EQ(release("A12"), "01|06|2024|07|30|Quievrain|3");
    msg.expect("Lossing overschrijven?", MessageService::Yes);
    beheer->ImporteerLossing(bestand, 0);
    EXPECT_EQ(release("A12"), "15|06|2024|07|30|Quievrain|3");
}

TEST_F(LossingenTest, TheOldLayoutAndABadCodeFromTheClockFileImport)
{
    dm->tbLosplaatsen.emptyTable();
    // In this layout the code follows the point in the file name. The record gives the site no
    // code, latitude or longitude; the sign becomes a plus.
    beheer->ImporteerLossing(schrijfVoorbeeld("D1234.A12", "D1234.A12"), 1);
    EXPECT_EQ(release("A12"), "15|06|2024|07|30|Quievrain|3");
    EXPECT_EQ(site("Quievrain"), "|123450|65432|||+|X");

    // The second to fourth characters of the name are X1A, whose last is no digit. Probeer shows
    // the error as a message and returns false, and no release is added.
    msg.expect("Vluchtcode moet uit 1 letter + 2 cijfers bestaan!");
    EXPECT_FALSE(Probeer(msg, [&] { beheer->ImporteerLossing(schrijfVoorbeeld("WX1A1234.UDP"), 1); }));
    EXPECT_EQ(codes(), QStringList({"A12"}));

    // A file that cannot be read: its error once, by the dialog's command.
    msg.expect("Kan bestand \"ontbreekt.UDP\" niet lezen");
    EXPECT_FALSE(Probeer(msg, [&] { beheer->ImporteerLossing("ontbreekt.UDP", 0); }));
    msg.verify();
    EXPECT_EQ(codes(), QStringList({"A12"}));
}

// ----- the dialogs -----------------------------------------------------------------

struct LossingDialoogTest : LossingenTest
{
    void actief(QWidget &w) { maakActief(w); }
    void typ(QWidget *veld, const QString &tekst) { typIn(veld, tekst); }
    // Types key by key into whatever field has the focus, as the focus
    // moves along the chain.
    void typVerder(const QString &tekst)
    {
        for (const QChar c : tekst) {
            // The focus is asked for again at each key, and the events are handled in between, so
            // that a field that moves on when full has done so before the next key is sent.
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    }
};

TEST_F(LossingDialoogTest, AddingAReleaseTypeACodeChooseASiteClickOk)
{
    guiApp();
    TfmLossingOnd dlg(*ctx);
    // The row is begun here and not by the dialog; SetModus(0) expects it to be there.
    beheer->Toevoegen();
    dlg.SetModus(0);
    actief(dlg);
    EXPECT_TRUE(dlg.dbeVluchtcode->hasFocus());
    EXPECT_FALSE(dlg.gbZLU->isVisible());
    // No site yet: no coordinates, and no labels of them over the date, in
    // the room they keep.
    EXPECT_FALSE(dlg.pnCoordinaten->isVisible());
    // Kept to compare later: the coordinates may appear without moving the date.
    const QRect datum = dlg.DBEdit2->geometry();
    typ(dlg.dbeVluchtcode, "b7");
    // Upper case comes while typing, but the missing zero is added only when the field is left, as
    // the next step shows.
    EXPECT_EQ(dlg.dbeVluchtcode->text(), "B7");
    typ(dlg.dbcLosplaats->lineEdit(), "Quievrain");
    EXPECT_EQ(dlg.dbeVluchtcode->text(), "B07");
    // The stored 0345001 with its minus, split into degrees, minutes and seconds with a decimal
    // comma.
    EXPECT_EQ(dlg.DBText2->text(), "-03:45:00,1");
    EXPECT_TRUE(dlg.pnCoordinaten->isVisible());
    EXPECT_EQ(dlg.DBEdit2->geometry(), datum);
    // Typing a whole day moves on to the month, and so on to the weather.
    typ(dlg.DBEdit2, "14");
    EXPECT_TRUE(dlg.DBEdit3->hasFocus());
    // 06 fills the month and moves on; 25 is only half of a year of four digits, so the focus
    // stays there. Leaving the field is what makes it 2025.
    typVerder("0625");
    EXPECT_TRUE(dlg.dbeLosjaar->hasFocus());
    dlg.DBEdit5->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dlg.dbeLosjaar->text(), "2025");
    typVerder("0815");
    EXPECT_TRUE(dlg.DBEdit7->hasFocus());
    dlg.bbOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(release("B07"), "14|06|2025|08|15|Quievrain|3");
}

// A secretary types each part and Tab, also after a part that moved on by
// itself: every box gets its value and none is skipped.
TEST_F(LossingDialoogTest, TypingEachPartAndTabFillsTheBoxesInTurn)
{
    guiApp();
    TfmLossingOnd dlg(*ctx);
    beheer->Toevoegen();
    dlg.SetModus(0);
    actief(dlg);
    // A code of two characters and Tab reaches the site list, as a full
    // code that moved there by itself and Tab do.
    for (const char *code : {"b7", "b07"}) {
        SCOPED_TRACE(code);
        typ(dlg.dbeVluchtcode, code);
        // After b7 this Tab is what leaves the field. After b07 the focus has already moved, and
        // the same Tab must not carry it past the site list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(dlg.dbcLosplaats->hasFocus());
        EXPECT_EQ(dlg.dbeVluchtcode->text(), "B07");
    }
    typVerder("Quievrain");
    dlg.DBEdit2->setFocus();
    QApplication::processEvents();
    // Each part fills its box and moves on by itself, so the Tab behind it comes one step late.
    // The focus must be on the weather at the end, not several boxes further.
    for (const char *deel : {"14", "06", "2025", "08", "15"}) {
        typVerder(deel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_TRUE(dlg.DBEdit7->hasFocus());
    // The earliest pigeon and the mother clock, day month hour minute.
    dlg.klokvelden[0]->setFocus();
    // The first four parts are the earliest pigeon's day, month, hour and minute; the fifth, 13,
    // must land in the day of the mother clock, across the border between the two groups.
    for (const char *deel : {"14", "06", "09", "30", "13"}) {
        typVerder(deel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    dlg.bbOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // release() also makes B07 the current row, from which the clock fields below are read.
    EXPECT_EQ(release("B07"), "14|06|2025|08|15|Quievrain|3");
    EXPECT_EQ(t().str("VroegsteDag") + t().str("VroegsteMaand") + t().str("VroegsteUur") + t().str("VroegsteMinuut") +
                  t().str("Aanslag1Dag"),
              "1406093013");
}

// A stored release changed with the keyboard: Tab selects each part and a
// full part moves on selecting the next; leaving the year shows the row
// again while the focus is already in the hour, which stays selected, so the
// hour typed replaces the stored one.
TEST_F(LossingDialoogTest, PartsTypedOverAStoredReleaseReplaceIt)
{
    guiApp();
    // The current year keeps the year warning away, which would otherwise appear when the dialog
    // opens.
    const QString jaar = QString::number(QDate::currentDate().year());
    lossing("A01", "Quievrain", "15", "06", jaar);
    t().findKey({"A01"});
    t().edit();
    t()["LosUur"].setAsString("07");
    t()["LosMinuut"].setAsString("30");
    t().post();
    TfmLossingOnd dlg(*ctx);
    dlg.SetModus(1);
    actief(dlg);
    ASSERT_TRUE(dlg.dbcLosplaats->hasFocus());
    // Past the site's button to the day.
    typToetsen("\t\t1407" + jaar + "0845");
    // The digits went in without a Tab between them: 14, 07, the year, 08 and 45 each filled a box
    // and moved on. The price ratio stays empty because the fixture's row has none.
    dlg.bbOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(release("A01"), "14|07|" + jaar + "|08|45|Quievrain|");
}

TEST_F(LossingDialoogTest, ZLUDistanceFollowsTheCodeAndTheKindButtons)
{
    guiApp();
    TfmLossingOnd dlg(*ctx);
    beheer->Toevoegen();
    dlg.SetModus(0);
    actief(dlg);
    // Three characters move on to the site, which leaves the code.
    typ(dlg.dbeVluchtcode, "Z93");
    EXPECT_TRUE(dlg.dbcLosplaats->hasFocus());
    EXPECT_EQ(t().str("ZLU_KortsteAfstand"), "0795000");
    dlg.dbrLossingsSoort->button(3)->click();
    EXPECT_TRUE(dlg.gbZLU->isVisible());
    // A distance typed by hand does not survive choosing the ZLU kind again: the one belonging to
    // Z93 is put back. Another kind hides the box.
    typ(dlg.dbeZLU_KortsteAfstand, "1234567");
    dlg.dbrLossingsSoort->button(3)->click();
    EXPECT_EQ(dlg.dbeZLU_KortsteAfstand->text(), "0795000");
    dlg.dbrLossingsSoort->button(1)->click();
    EXPECT_FALSE(dlg.gbZLU->isVisible());
    dlg.bbAnnuleren->click();
    EXPECT_TRUE(codes().isEmpty());
}

TEST_F(LossingDialoogTest, EscapeInABadCodeCancelsWithoutCheckingIt)
{
    guiApp();
    lossing("A01");
    TfmLossingOnd dlg(*ctx);
    beheer->Toevoegen();
    dlg.SetModus(0);
    actief(dlg);
    // Two characters do not fill the field, so the focus stays in it. Closing the dialog also
    // takes the focus away, and that must not start the check of the code; no message is expected.
    typ(dlg.dbeVluchtcode, "1A");
    QTest::keyClick(dlg.dbeVluchtcode, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(t().state(), Table::State::Browse);
    EXPECT_EQ(codes(), QStringList({"A01"}));
}

TEST_F(LossingDialoogTest, EditingAnOldReleaseWarnsAndKeepsTheCode)
{
    guiApp();
    lossing("A01", "Quievrain", "01", "05", "1999");
    t().findKey({"A01"});
    TfmLossingOnd dlg(*ctx);
    dlg.SetModus(1);
    // Announced before the dialog becomes active, because the warning comes on opening and not on
    // OK.
    msg.expect("Het lossingsjaar van deze vlucht komt niet overeen");
    actief(dlg);
    EXPECT_TRUE(dlg.dbeVluchtcode->isReadOnly());
    EXPECT_TRUE(dlg.dbcLosplaats->hasFocus());
    EXPECT_EQ(dlg.dbcLosplaats->currentText(), "Quievrain");
    dlg.bbOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(t().state(), Table::State::Browse);
}

TEST_F(LossingDialoogTest, TheListAddsThroughTheDialogAndImportsFromTheMenu)
{
    guiApp();
    TfmLossingen lijst(*ctx);
    lijst.show();
    // The click on the add button returns only after the dialog is closed, so the typing is queued
    // beforehand and runs from the dialog's own event loop. The pointer is read inside the
    // function, when the dialog exists.
    QTimer::singleShot(0, [&]() {
        TfmLossingOnd *dlg = lijst.fmLossingOnd;
        QApplication::setActiveWindow(dlg);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        typ(dlg->dbeVluchtcode, "C03");
        typ(dlg->dbcLosplaats->lineEdit(), "Quievrain");
        dlg->bbOK->click();
    });
    lijst.bbToevoegen->click();
    EXPECT_EQ(codes(), QStringList({"C03"}));
    EXPECT_EQ(lijst.raster()->model()->rowCount(), 1);

    schrijfVoorbeeld("WA121234.UDP");
    Bestandsantwoorden antwoorden{{folder.file("WA121234.UDP")}};
    antwoorden.koppel(ctx->bestanden);
    lijst.mnImporterenUDP->trigger();
    ASSERT_EQ(antwoorden.gevraagd.size(), 1);
    EXPECT_TRUE(antwoorden.gevraagd[0].vraag.filter.contains("W*.UDP"));
    // The list shows the imported release beside C03 without being reopened.
    EXPECT_EQ(lijst.raster()->model()->rowCount(), 2);

    msg.expect("nog geen onderdeel van deze versie");
    lijst.mnCopieerVlucht->trigger();
}

} // namespace
