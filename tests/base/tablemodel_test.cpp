/*
 * Runs a TableModel over a real table file in a temporary folder, checking that view and table
 * agree in both directions. The fixture creates and opens the table, sets display formats and a
 * range check, then posts two rows. Each test lays its own model over that table: one reads cells,
 * one edits them, one moves the current row. Model and table share one cursor, so a findKey on the
 * table shows up in the model, and setCurrentRow shows up in the table.
 */
#include "base/tablemodel.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

namespace {

struct TableModelTest : ::testing::Test
{
    TempProgramFolder folder;
    RecordingMessages msg;
    Table t{QString(), "Punten", [] {
                TableDef d;
                d.fields = {textField("Lidnummer", 8), floatField("Punten"), logicalField("Actief")};
                d.primaryKey = {"Lidnummer"};
                return d;
            }()};

    void SetUp() override
    {
        t.create();
        t.open();
        t.setFieldDisplay("Punten", {"#####0.0;;#"});
        t.setFieldDisplay("Actief", {QString(), "X", QString()});
        t.addFieldCheck(
            "Punten", [](const QVariant &v) { return v.toDouble() >= 0; }, "Waarde valt buiten bereik!");
        // The higher key goes in first, so finding 00000001 at row 0 shows key order rather than
        // order of entry. Its zero also tests the empty display and gives a false Actief.
        for (auto [lid, punten] : {std::pair{"00000002", 12.25}, std::pair{"00000001", 0.0}}) {
            t.insert();
            t["Lidnummer"].setAsString(lid);
            t["Punten"].setAsFloat(punten);
            t["Actief"].setAsBoolean(punten > 0);
            t.post();
        }
        t.onPostError = [this](Table &, const TableError &e) { msg.showMessage(e.message()); };
    }
};

TEST_F(TableModelTest, ShowsRowsInKeyOrderWithTheirDisplayFormats)
{
    TableModel model(t);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columns(), (QStringList{"Lidnummer", "Punten", "Actief"}));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "00000001");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), ""); // zero shown empty
    // One decimal is displayed, so 12.25 rounds to 12,3, while the edit role below keeps both
    // decimals.
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "12,3");
    EXPECT_EQ(model.data(model.index(1, 1), Qt::EditRole).toString(), "12,25");
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "X");
}

TEST_F(TableModelTest, EditsGoThroughTheTablesRules)
{
    TableModel model(t, {}, &msg);
    EXPECT_TRUE(model.setData(model.index(0, 1), "3,5"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "3,5");
    // Reads the value back from the table itself, not through the model.
    t.findKey({"00000001"});
    EXPECT_DOUBLE_EQ(t.number("Punten"), 3.5);

    msg.expect("Waarde valt buiten bereik!");
    EXPECT_FALSE(model.setData(model.index(0, 1), "-1"));
    // This key already belongs to the other row.
    msg.expect("De sleutel bestaat al");
    EXPECT_FALSE(model.setData(model.index(0, 0), "00000002"));
    // Both refusals must leave the table out of edit mode, with the old key still in place.
    EXPECT_EQ(t.state(), Table::State::Browse);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "00000001");

    // A new key moves the row to its place.
    EXPECT_TRUE(model.setData(model.index(0, 0), "00000003"));
    // 00000003 now sorts after 00000002, so the edited row went from row 0 to row 1.
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "00000003");
}

TEST_F(TableModelTest, CurrentRowFollowsTheTableCursor)
{
    TableModel model(t);
    ASSERT_TRUE(model.setCurrentRow(1));
    EXPECT_EQ(t.str("Lidnummer"), "00000002");
    t.findKey({"00000001"});
    EXPECT_EQ(model.currentRow(), 0);
    // With two rows, only 0 and 1 can be made current.
    EXPECT_FALSE(model.setCurrentRow(5));
}

} // namespace
