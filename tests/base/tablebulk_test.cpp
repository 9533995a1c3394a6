// A row inserted in one go is stored exactly as insert, the setters and
// post store it, under the same rules of the table.
#include "base/table.h"

#include "duiventabel.h"
#include "tempfolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

namespace {

using DuivenTabel::pigeonsDef;
using DuivenTabel::stored;

using Kind = RowValue::Kind;

// The row set the way a reader does it field by field.
void byHand(Table &t, const std::vector<RowValue> &values)
{
    t.insert();
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].kind == Kind::Integer)
            t.fieldAt(int(i)).setAsInteger(int(values[i].integer));
        else if (values[i].kind == Kind::Real)
            t.fieldAt(int(i)).setAsFloat(values[i].real);
        else if (values[i].kind == Kind::Text)
            t.fieldAt(int(i)).setAsString(values[i].text.toString());
    }
    t.post();
}

struct TableBulkTest : ::testing::Test
{
    TempProgramFolder folder;
    // The same file name in two folders, so that messages naming it match.
    bool made = QDir(folder.path()).mkdir("hand") && QDir(folder.path()).mkdir("bulk");
    Table hand{folder.file("hand"), "Duiven", pigeonsDef()};
    Table bulk{folder.file("bulk"), "Duiven", pigeonsDef()};
    QStringList handLog, bulkLog;

    void SetUp() override
    {
        ASSERT_TRUE(made);
        for (Table *t : {&hand, &bulk}) {
            t->create();
            t->open();
            t->setLineTextOnly(true);
        }
        // A rule after each post that drops a row without a positive number
        // and tells which row it saw; and one for a failed post that sees
        // the row being inserted.
        const auto rules = [](Table &t, QStringList &log) {
            t.afterPost = [&log](Table &t) {
                log << QStringLiteral("na %1 %2 %3").arg(t.str("Lid")).arg(t.integer("Nr")).arg(t.str("Naam"));
                if (t.integer("Nr") < 1)
                    t.del();
            };
            t.onPostError = [&log](Table &t, const TableError &e) {
                log << QStringLiteral("fout %1 %2: %3").arg(t.str("Lid"), t.str("Naam"), e.message());
                t.cancel();
            };
        };
        rules(hand, handLog);
        rules(bulk, bulkLog);
    }

    // The rows through both ways; each error the same on both.
    void both(const std::vector<std::vector<RowValue>> &rows)
    {
        for (const auto &row : rows) {
            QString handError, bulkError;
            try {
                byHand(hand, row);
            } catch (const TableError &e) {
                handError = e.message();
            }
            try {
                bulk.insertRow(row);
            } catch (const TableError &e) {
                bulkError = e.message();
            }
            EXPECT_EQ(bulkError, handError);
            EXPECT_EQ(bulk.state(), hand.state());
            if (hand.state() != Table::State::Browse) {
                hand.cancel();
                bulk.cancel();
            }
        }
    }
};

RowValue tekst(const char16_t *s)
{
    return RowValue::of(QStringView(s));
}
RowValue getal(qlonglong n)
{
    return RowValue::number(n);
}

TEST_F(TableBulkTest, StoresWhatPostStoresWithTheSameRules)
{
    const RowValue niets;
    both({
        // Cut to width with characters whole (the bird, two units, goes), trailing blanks gone, text
        // above 0x7F, an empty text, fields not set (text empty, the
        // indexed number 0, the plain ones NULL).
        {tekst(u"0001"), getal(1), tekst(u"Jansen-Bakker"), getal(123456), niets, niets, tekst(u"12 ")},
        {tekst(u"0001"), getal(2), tekst(u"Café €5"), niets, niets, getal(3), tekst(u"")},
        {tekst(u"0002"), getal(1), tekst(u"Duifje 🐦"), niets, niets, niets, tekst(u"      ")},
        {tekst(u"0002"), getal(2)},
        // Dropped by the rule after the post, as a post would.
        {tekst(u"0003"), getal(0), tekst(u"weg")},
        // A number given as text and a text given as number take the
        // general way and end the same.
        {tekst(u"0004"), tekst(u" 7 "), getal(42)},
        // A real number into its field, and into a text and a whole number
        // field (the general way: formatted, rounded).
        {tekst(u"0005"), getal(1), niets, niets, RowValue::ofReal(1234.5678), niets, niets},
        {tekst(u"0005"), getal(2), RowValue::ofReal(2.5), RowValue::ofReal(3.5), RowValue::ofReal(-0.1)},
    });
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")), stored(folder.file("hand/Duiven.db")));
    EXPECT_EQ(bulkLog, handLog);
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")).size(), 7);
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")).at(1),
              QString::fromUtf8("text'0001'|integer2|text'Café €5'|nullNULL|nullNULL|integer3|text''"));
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")).at(3),
              QString("text'0002'|integer2|text''|nullNULL|nullNULL|integer0|text''"));
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")).at(5),
              QString("text'0005'|integer1|text''|nullNULL|real1234.5678|integer0|text''"));
}

TEST_F(TableBulkTest, RefusesAndReportsAsPostDoes)
{
    const QString metNul = QStringLiteral("Jan") + QChar(u'\0') + QStringLiteral("sen");
    both({
        {tekst(u"0001"), getal(1), tekst(u"eerste")},
        // A duplicate key: the post-error rule sees the new row.
        {tekst(u"0001"), getal(1), tekst(u"tweede")},
        // A line break or a character outside Windows-1252 in a line text.
        {tekst(u"0002"), getal(1), tekst(u"Jan\nsen")},
        {tekst(u"0002"), getal(2), tekst(u"Łódź")},
        {tekst(u"0002"), getal(3), tekst(u"Jan\r")},
        // Another control character: a NUL, a tab, a DEL.
        {tekst(u"0002"), getal(6), RowValue::of(metNul)},
        {tekst(u"0002"), getal(7), tekst(u"Jan\tsen")},
        {tekst(u"0002"), getal(8), tekst(u"Jan\x7F")},
        // Refused with fields after it, and past the field's width: cut
        // off first, so stored.
        {tekst(u"0002"), getal(4), tekst(u"Łx"), getal(5)},
        {tekst(u"0002"), getal(5), tekst(u"Jansen12\nŁ"), getal(6)},
        // A number outside the field's range.
        {tekst(u"0003"), getal(40000)},
    });
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")), stored(folder.file("hand/Duiven.db")));
    EXPECT_EQ(bulkLog, handLog);
    ASSERT_EQ(stored(folder.file("bulk/Duiven.db")).size(), 2);
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")).at(1),
              QString("text'0002'|integer5|text'Jansen12'|integer6|nullNULL|integer0|text''"));
    EXPECT_TRUE(bulkLog.filter("fout 0001 tweede").size() == 1) << bulkLog.join('\n').toStdString();
}

TEST_F(TableBulkTest, PassesTheAfterPostRuleByWhereItHasNoWork)
{
    // The rule drops rows without a positive number: the rows with one need
    // not be shown to it.
    bulk.setAfterPostOnlyOutside("Nr", 1, 32767);
    const RowValue niets;
    both({
        {tekst(u"0001"), getal(1), tekst(u"blijft")},
        {tekst(u"0001"), getal(0), tekst(u"nul")},
        {tekst(u"0002"), niets, tekst(u"leeg")},
        {tekst(u"0002"), getal(-3), tekst(u"min")},
        {tekst(u"0003"), getal(32767), tekst(u"hoogste")},
    });
    EXPECT_FALSE(bulk.hasRow());
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")), stored(folder.file("hand/Duiven.db")));
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")).size(), 2);
    EXPECT_EQ(bulkLog, QStringList({"na 0001 0 nul", "na 0002 0 leeg", "na 0002 -3 min"}));
    EXPECT_EQ(handLog.size(), 5);
}

TEST_F(TableBulkTest, PassesTheAfterPostRuleByWhenItsTextsAreFilled)
{
    // A rule that drops a row without a name or time sees only those rows.
    for (auto [t, log] : {std::pair{&hand, &handLog}, {&bulk, &bulkLog}})
        t->afterPost = [log](Table &t) {
            *log << QStringLiteral("na %1 %2").arg(t.str("Lid")).arg(t.integer("Nr"));
            if (t.str("Naam").isEmpty() || t.str("Tijd").isEmpty())
                t.del();
        };
    bulk.setAfterPostOnlyWhenEmpty({"Naam", "Tijd"});
    const RowValue niets;
    both({
        {tekst(u"0001"), getal(1), tekst(u"vol"), niets, niets, niets, tekst(u"1200")},
        {tekst(u"0001"), getal(2), tekst(u""), niets, niets, niets, tekst(u"1200")},
        {tekst(u"0002"), getal(1), tekst(u"   "), niets, niets, niets, tekst(u"1200")},
        {tekst(u"0002"), getal(2), tekst(u"geen tijd")},
        {tekst(u"0003"), getal(1), tekst(u"ook vol"), niets, niets, niets, tekst(u"0900 ")},
    });
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")), stored(folder.file("hand/Duiven.db")));
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")).size(), 2);
    EXPECT_EQ(bulkLog, QStringList({"na 0001 2", "na 0002 1", "na 0002 2"}));
    EXPECT_EQ(handLog.size(), 5);
}

TEST_F(TableBulkTest, LeavesTheCursorOnNoRowWithoutAnAfterPostRule)
{
    bulk.afterPost = nullptr;
    bulk.insertRow(std::vector<RowValue>{tekst(u"0001"), getal(1), tekst(u"a")});
    EXPECT_FALSE(bulk.hasRow());
    EXPECT_TRUE(bulk.findKey({"0001", 1}));
    EXPECT_EQ(bulk.str("Naam"), "a");
    EXPECT_EQ(bulk.recordCount(), 1);
}

TEST_F(TableBulkTest, TrimsRunsOfTrailingBlanksOfEveryLengthAsPostDoes)
{
    // Blanks before the end, inside the text, and up to and beyond the
    // field's width; a text cut to its width within a run of blanks.
    const QStringList namen = {"Jan",          "Jan ",      "Jan  ",        "Jan    ",  "Jan     ",
                               "        ",     "         ", "a b     ",     " a",       "Jansen  xyz",
                               "Jan\u00e9   ", "",          "abcdefgh    ", "     a   "};
    std::vector<std::vector<RowValue>> rows;
    for (int i = 0; i < namen.size(); ++i)
        rows.push_back({tekst(u"0001"), getal(i + 1), RowValue::of(namen[i]), RowValue(), RowValue(), RowValue(),
                        RowValue::of(namen[i])});
    both(rows);
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")), stored(folder.file("hand/Duiven.db")));
    EXPECT_EQ(stored(folder.file("bulk/Duiven.db")).size(), namen.size());
}

} // namespace
