/*
 * Checks how a flight is chosen: the dialog offers the remembered or first flight, narrows its
 * list as a code is typed, and returns the code, site and date of the row taken. Closing it stores
 * a code in the user's settings. Most tests work through the dialog; the last two use the selector
 * directly. The fixture gives each test a new settings store and release table.
 */
#include "masterdata/ui/fmvlusel.h"
#include "masterdata/vlusel.h"

#include "base/tablemodel.h"
#include "base/ui/tabelraster.h"

#include "guiapp.h"
#include "lossingfixture.h"
#include "toetsenbord.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

namespace {

QString onthouden()
{
    // A missing key gives an empty text too, so an empty result does not tell whether anything was
    // stored.
    return QSettings("Tordel", "Korvel").value("ActieveVluchtcode").toString();
}

struct VluchtselectieTest : LossingTest
{
    void SetUp() override
    {
        // Must run first: it moves the settings store into the test folder and opens the release
        // table.
        LossingTest::SetUp();
        lossing("A01", "Quievrain", "04", "05", "2025");
        lossing("B00", "Arras");
        lossing("B07", "Noyon", "14", "06", "2025");
        lossing("B12", "Peronne");
        lossing("C03", "Orleans");
        lossing("D10", "Blois", "", "", "");
    }

    QStringList getoond(TfmVluSel &dlg)
    {
        QStringList out;
        // Reads the grid's model instead of the table, so the result is the filtered list as the
        // user sees it.
        const TableModel &m = *dlg.raster()->model();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, 0)).toString();
        return out;
    }
};

TEST_F(VluchtselectieTest, FirstUseOffersTheFirstFlightAndOkReturnsItsRow)
{
    guiApp();
    TfmVluSel dlg(*ctx);
    dlg.show();
    EXPECT_EQ(dlg.edVlucode->text(), "A01");
    dlg.bbOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetVluchtcode(), "A01");
    EXPECT_EQ(dlg.GetLosplaats(), "Quievrain");
    EXPECT_EQ(dlg.GetLosdatum(), "04-05-2025");
    EXPECT_EQ(onthouden(), "A01");
}

TEST_F(VluchtselectieTest, TheRememberedFlightIsOfferedAndArrowKeysChooseAnother)
{
    guiApp();
    // Stored before the dialog is built, so that it is there when the dialog looks for the flight
    // to offer.
    QSettings("Tordel", "Korvel").setValue("ActieveVluchtcode", "B07");
    TfmVluSel dlg(*ctx);
    maakActief(dlg);
    EXPECT_EQ(dlg.edVlucode->text(), "B07");
    EXPECT_EQ(dm->tbLossingen.str("Vluchtcode"), "B07");
    // The list has the focus, on the flight offered.
    typToetsen("↓\n");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetVluchtcode(), "B12");
    EXPECT_EQ(dlg.GetLosplaats(), "Peronne");
    EXPECT_EQ(dlg.GetLosdatum(), "15-06-2024");
}

TEST_F(VluchtselectieTest, TypingNarrowsTheListToTheCodesThatBeginWithIt)
{
    guiApp();
    const struct
    {
        const char *getypt;
        QStringList codes;
    } gevallen[] = {
        {"b", {"B00", "B07", "B12"}},
        {"B0", {"B00", "B07"}},
        {"B07", {"B07"}},
        {"", {"A01", "B00", "B07", "B12", "C03", "D10"}},
        // Characters a filter expression would trip over are just characters.
        {"'", {}},
        {"%", {}},
        {"B'", {}},
    };
    TfmVluSel dlg(*ctx);
    dlg.show();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.getypt);
        dlg.edVlucode->clear();
        QTest::keyClicks(dlg.edVlucode, g.getypt);
        // Empty text sends no keys, and clear() does not emit textEdited, so the signal is raised
        // by hand to have the empty text filter the list.
        if (QString(g.getypt).isEmpty())
            Q_EMIT dlg.edVlucode->textEdited(QString());
        EXPECT_EQ(getoond(dlg), g.codes);
    }
}

TEST_F(VluchtselectieTest, AFlightThatNoReleaseHasGivesEmptyTextsAndIsRemembered)
{
    guiApp();
    TfmVluSel dlg(*ctx);
    dlg.show();
    dlg.edVlucode->clear();
    QTest::keyClicks(dlg.edVlucode, "X99");
    EXPECT_TRUE(getoond(dlg).isEmpty());
    dlg.bbOK->click();
    EXPECT_EQ(dlg.GetVluchtcode(), "");
    EXPECT_EQ(dlg.GetLosplaats(), "");
    EXPECT_EQ(dlg.GetLosdatum(), "--");
    // After OK without a matching row an empty code is stored, not the typed X99.
    EXPECT_EQ(onthouden(), "");
    // Unfiltered again, on the first row.
    EXPECT_EQ(codes().size(), 6);
    // codes() left the table past its last row, so it is put back first.
    dm->tbLossingen.first();
    EXPECT_EQ(dm->tbLossingen.str("Vluchtcode"), "A01");
}

TEST_F(VluchtselectieTest, ClosingWithoutOkStillRemembersTheTypedTextAndLeavesTheTableOnIt)
{
    guiApp();
    TfmVluSel dlg(*ctx);
    dlg.show();
    dlg.edVlucode->clear();
    QTest::keyClicks(dlg.edVlucode, "C03");
    // A click takes a row, as OK does, without closing.
    dlg.raster()->model()->setCurrentRow(0);
    dlg.close();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(onthouden(), "C03");
    EXPECT_EQ(dm->tbLossingen.str("Vluchtcode"), "C03");
    // All six releases are back, so closing has lifted the filter.
    EXPECT_EQ(dm->tbLossingen.recordCount(), 6);

    // A partly typed code is remembered as well; the next showing then starts
    // at the first flight.
    dlg.show();
    dlg.edVlucode->clear();
    QTest::keyClicks(dlg.edVlucode, "B");
    dlg.reject();
    EXPECT_EQ(onthouden(), "B");
    // B alone is no release's code, so the table falls back to the first row.
    EXPECT_EQ(dm->tbLossingen.str("Vluchtcode"), "A01");
    dlg.show();
    EXPECT_EQ(dlg.edVlucode->text(), "A01");
    dlg.reject();
}

TEST_F(VluchtselectieTest, AReleaseWithoutDateGivesTheSeparatorsOnly)
{
    Vluchtselectie selectie(*dm);
    selectie.SetTekst("D10");
    QSettings("Tordel", "Korvel").setValue("ActieveVluchtcode", "D10");
    selectie.Activeer();
    EXPECT_EQ(selectie.GetLosplaats(), "Blois");
    // The empty day, month and year leave just the two dashes between them.
    EXPECT_EQ(selectie.GetLosdatum(), "--");
}

// Uses the base fixture, whose release table is open but has no rows.
TEST_F(LossingTest, AnEmptyReleaseTableGivesTheSelectorEmptyTexts)
{
    Vluchtselectie selectie(*dm);
    selectie.Activeer();
    EXPECT_EQ(selectie.GetVluchtcode(), "");
    EXPECT_EQ(selectie.GetLosdatum(), "--");
    selectie.Sluit();
    EXPECT_EQ(onthouden(), "");
}

} // namespace
