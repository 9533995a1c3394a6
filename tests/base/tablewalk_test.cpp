// Walking a range of rows reading only some fields, and finding, adding and
// deleting a row by its key given by position: the same rows, values and
// rules as the cursor and post.
#include "base/table.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TableDef membersDef()
{
    TableDef d;
    d.fields = {textField("Vernr", 4),   textField("Lidnr", 4),  textField("Naam", 8),
                smallIntField("Aantal"), logicalField("Actief"), textField("Plaats", 10)};
    d.primaryKey = {"Vernr", "Lidnr"};
    d.indexes = {IndexDef{"OpNaam", {"Naam"}, true}};
    return d;
}

struct TableWalkTest : ::testing::Test
{
    TempProgramFolder folder;
    Table t{QString(), "Leden", membersDef()};
    int naam = -1, aantal = -1, lidnr = -1, vernr = -1;

    void SetUp() override
    {
        t.create();
        t.open();
        naam = t.fieldIndex("Naam");
        aantal = t.fieldIndex("Aantal");
        lidnr = t.fieldIndex("Lidnr");
        vernr = t.fieldIndex("Vernr");
    }

    void add(const char *v, const char *l, const QString &n, int a)
    {
        t.insert();
        t["Vernr"].setAsString(v);
        t["Lidnr"].setAsString(l);
        t["Naam"].setAsString(n);
        t["Aantal"].setAsInteger(a);
        t["Plaats"].setAsString("Ede");
        t.post();
    }

    void fill()
    {
        add("1000", "0001", "bakker", 3);
        add("1000", "0002", "Zoë", -1);
        add("1000", "0003", "Aarts", 0);
        add("2000", "0001", "smit", 7);
        add("2000", "0002", "Bakker", 2);
        add("3000", "0001", "", 5);
    }

    // The walk's rows as "club.member name count".
    QStringList rows(RowReader &r)
    {
        QStringList out;
        while (r.next())
            out << r.text(vernr).toString() + "." + r.text(lidnr).toString() + " " + r.text(naam).toString() + " " +
                       QString::number(r.integer(aantal));
        return out;
    }
};

TEST_F(TableWalkTest, ARangeOfTheWalkOrderReadingOnlyTheFieldsAsked)
{
    fill();
    struct Geval
    {
        const char *wat;
        QString index;
        QVariantList van, tot;
        QStringList verwacht;
    };
    const std::vector<Geval> gevallen = {
        {"all, key order",
         {},
         {},
         {},
         {"1000.0001 bakker 3", "1000.0002 Zoë -1", "1000.0003 Aarts 0", "2000.0001 smit 7", "2000.0002 Bakker 2",
          "3000.0001  5"}},
        {"one club", {}, {"2000"}, {"2000"}, {"2000.0001 smit 7", "2000.0002 Bakker 2"}},
        {"one member", {}, {"1000", "0002"}, {"1000", "0002"}, {"1000.0002 Zoë -1"}},
        {"bounds inclusive, partial key",
         {},
         {"1000", "0002"},
         {"2000"},
         {"1000.0002 Zoë -1", "1000.0003 Aarts 0", "2000.0001 smit 7", "2000.0002 Bakker 2"}},
        {"from a value on", {}, {"2000", "0002"}, {}, {"2000.0002 Bakker 2", "3000.0001  5"}},
        {"up to a value", {}, {}, {"1000", "0001"}, {"1000.0001 bakker 3"}},
        // Trailing blanks do not count, as in the stored keys.
        {"a bound as the field keeps it", {}, {"2000  "}, {"2000  "}, {"2000.0001 smit 7", "2000.0002 Bakker 2"}},
        {"nothing in range", {}, {"1500"}, {"1999"}, {}},
        // A case-insensitive index orders and bounds without regard to case.
        {"index order",
         "OpNaam",
         {},
         {},
         {"3000.0001  5", "1000.0003 Aarts 0", "1000.0001 bakker 3", "2000.0002 Bakker 2", "2000.0001 smit 7",
          "1000.0002 Zoë -1"}},
        {"index range without case", "OpNaam", {"BAKKER"}, {"bakker"}, {"1000.0001 bakker 3", "2000.0002 Bakker 2"}},
    };
    const quint64 velden = t.fieldBits({"Vernr", "Lidnr", "Naam", "Aantal"});
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.wat);
        t.setIndexName(g.index);
        RowReader r(t, velden, g.van, g.tot);
        EXPECT_EQ(rows(r), g.verwacht);
        EXPECT_TRUE(r.atEnd());
    }
    t.setIndexName({});

    // Only the fields asked are read; the others are refused.
    RowReader deel(t, t.fieldBits({"Naam"}), {"1000"}, {"1000"});
    ASSERT_TRUE(deel.next());
    EXPECT_EQ(deel.text(naam), u"bakker");
    EXPECT_THROW(deel.text(aantal), TableError);
    EXPECT_THROW(deel.integer(t.fieldIndex("Plaats")), TableError);
    EXPECT_THROW(t.fieldBits({"Naam", "Onbekend"}), TableError);
}

TEST_F(TableWalkTest, ARangeWithinTheTablesSelectionAndWalkedAgain)
{
    fill();
    t.setFilter({FilterCondition{"Aantal", FilterCondition::Op::Greater, 0}});
    const quint64 velden = t.fieldBits({"Vernr", "Lidnr", "Naam", "Aantal"});
    RowReader r(t, velden, {"1000"}, {"1000"});
    EXPECT_EQ(rows(r), QStringList{"1000.0001 bakker 3"});
    // Another range of the same shape, from its first row; a walk broken
    // off halfway starts over too.
    r.restart({"2000"}, {"2000"});
    ASSERT_TRUE(r.next());
    r.restart({"2000"}, {"3000"});
    EXPECT_EQ(rows(r), (QStringList{"2000.0001 smit 7", "2000.0002 Bakker 2", "3000.0001  5"}));
    EXPECT_THROW(r.restart({"1000", "0001"}, {"1000"}), TableError);
    // Conditions of the walk's own on top of the table's filter.
    RowReader zonder(t, velden, {"2000"}, {"3000"}, {FilterCondition{"Naam", FilterCondition::Op::NotEqual, "smit"}});
    EXPECT_EQ(rows(zonder), (QStringList{"2000.0002 Bakker 2", "3000.0001  5"}));
    zonder.restart({"1000"}, {"2000"});
    EXPECT_EQ(rows(zonder), (QStringList{"1000.0001 bakker 3", "2000.0002 Bakker 2"}));

    // Two walks of the same shape at once, one inside the other.
    t.clearFilter();
    QStringList paren;
    RowReader buiten(t, velden, {"1000"}, {"1000"});
    while (buiten.next()) {
        RowReader binnen(t, velden, {"1000"}, {"1000"});
        paren << QString::number(rows(binnen).size());
    }
    EXPECT_EQ(paren, (QStringList{"3", "3", "3"}));
}

TEST_F(TableWalkTest, AnEmptyTableAndATableOpenedAgain)
{
    const quint64 velden = t.fieldBits({"Naam"});
    {
        RowReader r(t, velden);
        EXPECT_FALSE(r.next());
        RowReader bereik(t, velden, {"1000"}, {"2000"});
        EXPECT_FALSE(bereik.next());
    }
    fill();
    // The kept statement of a closed file is not used again.
    t.close();
    t.open();
    RowReader r(t, velden, {"3000"}, {"3000"});
    ASSERT_TRUE(r.next());
    EXPECT_TRUE(r.isNull(naam));
    EXPECT_FALSE(r.next());
}

RowValue tekst(const char16_t *s)
{
    return RowValue::of(QStringView(s));
}

TEST_F(TableWalkTest, FindsAddsAndDeletesByAKeyGivenByPosition)
{
    fill();
    using Sleutel = std::vector<RowValue>;
    struct Geval
    {
        const char *wat;
        Sleutel sleutel;
        bool gevonden;
    };
    const std::vector<Geval> gevallen = {
        {"stored as given", {tekst(u"1000"), tekst(u"0002")}, true},
        {"trailing blanks gone", {tekst(u"1000 "), tekst(u"0002  ")}, true},
        {"cut to the field's size", {tekst(u"2000X"), tekst(u"0001Y")}, true},
        {"case counts in the key", {tekst(u"1000"), tekst(u"000A")}, false},
        {"a number into a text field", {RowValue::number(3000), tekst(u"0001")}, true},
        {"absent", {tekst(u"4000"), tekst(u"0001")}, false},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.wat);
        EXPECT_EQ(t.hasKey(g.sleutel), g.gevonden);
        QVariantList alsWaarden;
        for (const RowValue &v : g.sleutel)
            alsWaarden << (v.kind == RowValue::Kind::Text ? QVariant(v.text.toString()) : QVariant(v.integer));
        EXPECT_EQ(t.hasKey(alsWaarden), g.gevonden);
    }
    EXPECT_THROW(t.hasKey(Sleutel{tekst(u"1000")}), TableError);

    // Added only when new, flags stored as post stores them; an existing
    // key is left as it is, without the post-error rule.
    int fouten = 0;
    t.onPostError = [&fouten](Table &tabel, const TableError &) {
        ++fouten;
        tabel.cancel();
    };
    EXPECT_TRUE(t.insertRowIfNew(
        Sleutel{tekst(u"5000"), tekst(u"0001"), tekst(u"nieuw"), RowValue::number(4), RowValue::number(7)}));
    EXPECT_FALSE(t.insertRowIfNew(Sleutel{tekst(u"1000"), tekst(u"0002"), tekst(u"anders")}));
    // The general way (a number as text) also leaves an existing key alone.
    EXPECT_FALSE(t.insertRowIfNew(Sleutel{tekst(u"1000"), tekst(u"0003"), tekst(u"x"), tekst(u"9")}));
    EXPECT_TRUE(t.insertRowIfNew(Sleutel{tekst(u"5000"), tekst(u"0002"), tekst(u"x"), tekst(u" 9")}));
    EXPECT_EQ(fouten, 0);
    ASSERT_TRUE(t.findKey({"5000", "0001"}));
    EXPECT_EQ(t.str("Naam"), "nieuw");
    EXPECT_TRUE(t.boolean("Actief"));
    EXPECT_EQ(t.value("Actief"), QVariant(qlonglong(1)));
    ASSERT_TRUE(t.findKey({"5000", "0002"}));
    EXPECT_EQ(t.integer("Aantal"), 9);
    ASSERT_TRUE(t.findKey({"1000", "0002"}));
    EXPECT_EQ(t.str("Naam"), "Zoë");

    // A flag set by number on a row found by key, as post stores it.
    KeyedRow rij(t);
    ASSERT_TRUE(rij.find(Sleutel{tekst(u"2000"), tekst(u"0001")}));
    rij.set(t.fieldIndex("Actief"), RowValue::number(5));
    EXPECT_EQ(rij.integer(t.fieldIndex("Actief")), 1);
    rij.post();
    ASSERT_TRUE(t.findKey({"2000", "0001"}));
    EXPECT_EQ(t.value("Actief"), QVariant(qlonglong(1)));

    EXPECT_TRUE(t.deleteKey(Sleutel{tekst(u"1000 "), tekst(u"0002")}));
    EXPECT_FALSE(t.deleteKey(Sleutel{tekst(u"1000"), tekst(u"0002")}));
    EXPECT_TRUE(t.deleteKey(Sleutel{RowValue::number(3000), tekst(u"0001")}));
    EXPECT_FALSE(t.hasRow());
    EXPECT_EQ(t.recordCount(), 6);
    t.first();
    EXPECT_EQ(t.str("Naam"), "bakker");

    // Every row of the selection that meets the conditions, in one go.
    t.setFilter({FilterCondition{"Vernr", FilterCondition::Op::Equal, "1000"}});
    EXPECT_EQ(t.deleteRows({FilterCondition{"Aantal", FilterCondition::Op::Greater, 0}}), 1);
    EXPECT_FALSE(t.hasRow());
    t.clearFilter();
    QStringList namen;
    for (RowReader r(t, t.fieldBits({"Naam"})); r.next();)
        namen << r.text(naam).toString();
    EXPECT_EQ(namen, (QStringList{"Aarts", "smit", "Bakker", "nieuw", "x"}));
}

} // namespace
