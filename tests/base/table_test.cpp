/*
 * Exercises the table layer against SQLite files in a temporary program folder and checks what a
 * caller can observe: values, cursor position, errors and the files on disk. Most tests start from
 * a fixture that creates and opens an empty members table, fill it with add and read it back with
 * walk, which moves the cursor. Where the file itself matters, a second Table or a raw sqlite3
 * handle opens the same file, to act as another program or to plant a trigger, a journal mode or
 * other content. In those tests the order of opening, closing and writing is part of what is
 * tested.
 */
#include "base/paths.h"
#include "base/table.h"

#include "tempfolder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The order of the fields matters to the tests: Naam is expected at position 2 and Aantal at 3,
// and one test inserts and removes fields by position. The key is made of two texts of 4, so a
// search may give one or both values. The last flag of the index makes OpNaam order and find
// without regard to case.
TableDef membersDef()
{
    TableDef d;
    d.fields = {textField("Vernr", 4),   textField("Lidnr", 4), textField("Naam", 20),
                smallIntField("Aantal"), floatField("Bedrag"),  logicalField("Actief")};
    d.primaryKey = {"Vernr", "Lidnr"};
    d.indexes = {IndexDef{"OpNaam", {"Naam"}, true}};
    return d;
}

// Posts one row and leaves the cursor on it. Aantal is given a value here, so it is stored as 0
// and not null when the argument is left out, while Bedrag and Actief stay null. When post throws,
// the table is still inserting and the caller has to cancel.
void add(Table &t, const QString &vernr, const QString &lidnr, const QString &naam, int aantal = 0)
{
    t.insert();
    t["Vernr"].setAsString(vernr);
    t["Lidnr"].setAsString(lidnr);
    t["Naam"].setAsString(naam);
    t["Aantal"].setAsInteger(aantal);
    t.post();
}

// Reads through the table's own cursor, so an active range, filter, index or master link decides
// which rows come out and in what order. Afterwards the cursor is at eof on the last row; a test
// that needs its old position must search again.
QStringList walk(Table &t, const QString &field)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.str(field);
    return out;
}

// The folder is declared before the table because members are built in that order and destroyed in
// reverse: the folder is there before the table is created in it, and the table is gone before the
// folder is.
struct TableTest : ::testing::Test
{
    TempProgramFolder folder;
    Table t{QString(), "Leden", membersDef()};
    void SetUp() override
    {
        t.create();
        t.open();
    }
};

// What SQLite keeps beside a table is known under every spelling that a
// system could open as it, whatever the case and with the dots and blanks at
// the end of a name that Windows drops; no other name is taken for it.
TEST(TableFiles, WhatSqliteKeepsBesideATableIsKnownUnderEverySpelling)
{
    // Each case gives a file name and whether it belongs beside Leden.db. The last two
    // accepted-looking names show the limits: a suffix must end the name, and -mj needs nine
    // hexadecimal digits, as in 0A1B2C93F, where eight are refused.
    const struct
    {
        const char *naam;
        QString bestand;
        bool naast;
    } gevallen[] = {
        {"journal", "Leden.db-journal", true},
        {"log in capitals", "Leden.DB-WAL", true},
        {"shared memory", "Leden.db-shm", true},
        {"super-journal", "Leden.db-mj0A1B2C93F", true},
        {"journal with a dot at the end", "Leden.db-journal.", true},
        {"journal with a blank at the end", "Leden.db-journal ", true},
        {"log with dots and blanks at the end", "Leden.db-Wal. .", true},
        {"shared memory in fullwidth letters", QString::fromUtf8("Leden.db-ＳＨＭ"), true},
        {"the table itself", "Leden.db", false},
        {"a journal's name inside the name", "Leden.db-journal.txt", false},
        {"eight digits after -mj", "Leden.db-mj0A1B2C93", false},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The result is empty for a name that is no companion, and otherwise the look-alike key of
        // the table file it belongs to. That is why the same flag decides all three comparisons
        // below.
        const QString eigenaar = Table::companionOwnerKey(g.bestand);
        EXPECT_EQ(!eigenaar.isEmpty(), g.naast);
        EXPECT_EQ(eigenaar == lookAlikeKey(u"Leden.db"), g.naast);
        EXPECT_EQ(eigenaar == lookAlikeKey(u"LEDEN.DB."), g.naast);
        // Holds for companions and others alike; it would fail if names of different tables were
        // folded into one key.
        EXPECT_NE(eigenaar, lookAlikeKey(u"Lossing.db"));
    }
}

TEST_F(TableTest, CreatesOneFilePerTableAndReadsItsStructureBack)
{
    EXPECT_TRUE(QFile::exists(folder.file("Leden.db")));
    Table again(QString(), "leden.DB");
    again.open(); // found without regard to case, structure from the file
    ASSERT_EQ(again.fields().size(), 6);
    // Comparing the whole definition also covers the size 20. No definition was passed to this
    // object, so that size has to come out of the file.
    EXPECT_EQ(again.fields()[2], textField("Naam", 20));
    EXPECT_EQ(again.fields()[3].type, FieldType::SmallInt);
}

TEST_F(TableTest, TextIsCutToSizeAndTrailingBlanksDropped)
{
    add(t, "1234", "0001", "Jansen met een veel te lange naam");
    add(t, "1234", "0002", "   ");
    add(t, "1234", "0003", "  Piet  ");
    t.findKey({"1234", "0001"});
    EXPECT_EQ(t.str("Naam"), "Jansen met een veel"); // cut to 20, then the blank dropped
    t.findKey({"1234", "0002"});
    EXPECT_EQ(t.str("Naam"), "");
    // A text of nothing but blanks loses them all and is stored as null. Reading it as an empty
    // text would not show the difference, hence the separate check.
    EXPECT_TRUE(t["Naam"].isNull());
    t.findKey({"1234", "0003"});
    // Blanks in front are part of the value; just the two at the end are dropped.
    EXPECT_EQ(t.str("Naam"), "  Piet");
}

// Rows inserted one after the other hold only what each was given: a field
// a row leaves unset reads empty while the row is made and is stored empty,
// whatever the rows before held and whatever came between them.
TEST_F(TableTest, EachInsertedRowHoldsOnlyWhatItWasGiven)
{
    // A step run after each posted row, to see whether it leaves anything behind for the next
    // insert.
    struct Between
    {
        const char *name;
        std::function<void(Table &)> run;
    };
    const Between cases[] = {{"nothing", [](Table &) {}},
                             {"a refused duplicate",
                              [](Table &t) {
                                  // The first row has key 1234/0001 by the time this runs, so this
                                  // post is refused after the second as after the first. The 9 in
                                  // Bedrag must not turn up in the next row.
                                  t.insert();
                                  t["Vernr"].setAsString("1234");
                                  t["Lidnr"].setAsString("0001");
                                  t["Bedrag"].setAsFloat(9);
                                  EXPECT_THROW(t.post(), DuplicateKeyError);
                                  // A refused post keeps the row in insert state, so it has to be
                                  // dropped before the loop can insert again.
                                  t.cancel();
                              }},
                             {"a cancelled insert",
                              [](Table &t) {
                                  t.insert();
                                  t["Naam"].setAsString("weg");
                                  t["Aantal"].setAsInteger(9);
                                  t.cancel();
                              }},
                             {"an edit of the row just posted",
                              [](Table &t) {
                                  t.edit();
                                  // Sets the field to the value it already has, so this edit goes
                                  // through post without changing the row.
                                  t["Naam"].setAsString(t.str("Naam"));
                                  t.post();
                              }},
                             {"a move to the first row", [](Table &t) { t.first(); }}};
    struct Row
    {
        std::function<void(Table &)> set;
        const char *stored; // Naam|Aantal|Bedrag|Actief
    };
    // Neighbouring rows set different fields, so a value carried over is visible: if Aantal stayed
    // at 1 after the first row, the second would read twee|1|| where twee||| is expected.
    const Row rows[] = {
        {[](Table &t) {
             t["Naam"].setAsString("een");
             t["Aantal"].setAsInteger(1);
             t["Bedrag"].setAsFloat(1.5);
             t["Actief"].setAsBoolean(true);
         },
         "een|1|1,5|True"},
        {[](Table &t) { t["Naam"].setAsString("twee"); }, "twee|||"},
        {[](Table &t) { t["Aantal"].setAsInteger(3); }, "|3||"},
        {[](Table &) {}, "|||"},
        {[](Table &t) {
             t["Bedrag"].setAsFloat(5.25);
             t["Actief"].setAsBoolean(false);
         },
         "||5,25|False"},
        {[](Table &t) { t["Naam"].setAsString("zes"); }, "zes|||"},
    };
    // Null fields read as empty text, so a row with nothing set gives three bars. Fractions are
    // shown with a decimal comma: 1.5 becomes 1,5.
    const auto shown = [](Table &t) {
        return QStringList{t.str("Naam"), t.str("Aantal"), t.str("Bedrag"), t.str("Actief")}.join('|');
    };
    for (const Between &between : cases) {
        SCOPED_TRACE(between.name);
        // Each case numbers its rows from 0001 again, which would be a duplicate key if the rows
        // of the case before were still there.
        t.emptyTable();
        int n = 0;
        for (const Row &row : rows) {
            const QString lidnr = QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'));
            t.insert();
            // Read in insert state, before post, so a leftover in the row being made is caught
            // even where the stored row would come out right.
            EXPECT_EQ(shown(t), "|||") << "row " << n << " before its fields are set";
            t["Vernr"].setAsString("1234");
            t["Lidnr"].setAsString(lidnr);
            row.set(t);
            t.post();
            EXPECT_EQ(shown(t), row.stored) << "row " << n << " as posted";
            between.run(t);
        }
        // The second pass searches each row by key once the other rows have been written, where
        // the first pass read the row as the cursor held it right after post.
        n = 0;
        for (const Row &row : rows) {
            ASSERT_TRUE(t.findKey({"1234", QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'))}));
            EXPECT_EQ(shown(t), row.stored) << "row " << n << " as stored";
        }
    }
}

// One value for a field of every row: stored as a value set by hand (cut,
// trimmed), and under a range only in the range's rows.
TEST_F(TableTest, SetForAllStoresAsAnEditDoesWithinTheSelection)
{
    add(t, "1234", "0001", "Jansen");
    add(t, "1234", "0002", "Bakker");
    add(t, "5678", "0001", "de Vries");
    t.setForAll("Naam", "Iemand met een veel te lange naam");
    EXPECT_EQ(walk(t, "Naam"), QStringList(3, "Iemand met een veel"));
    // A range may give just the front of the key: with 1234 as both ends it takes in 1234/0001 and
    // 1234/0002 and leaves out 5678/0001.
    t.setRange({"1234"}, {"1234"});
    t.setForAll("Aantal", 7);
    // The range has to go before the check, or the walk would skip the third row, whose 0 proves
    // that it was left alone.
    t.cancelRange();
    EXPECT_EQ(walk(t, "Aantal"), (QStringList{"7", "7", "0"}));
    EXPECT_THROW(t.setForAll("Bestaat niet", 1), TableError);
}

TEST_F(TableTest, ATableForFileLinesRefusesWhatALineCannotHold)
{
    t.setLineTextOnly(true);
    add(t, "1234", "0001", "Jansen");
    t.findKey({"1234", "0001"});
    t.edit();
    // Typed, or set as a value: refused, named, not set.
    try {
        // The refusal comes at the assignment, not at post, so the message can name both the field
        // and the character.
        t["Naam"].setAsString(QString::fromUtf8("Łódź"));
        ADD_FAILURE() << "accepted";
    } catch (const TableError &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("veld Naam bevat het teken \"Ł\"")))
            << e.message().toStdString();
    }
    EXPECT_THROW(t.setValue("Naam", QString("Jan\nsen")), TableError);
    EXPECT_THROW(t["Naam"].setAsString(QString::fromUtf8("Duif 🐦")), TableError);
    // The three refused assignments left the field as it was and the table in editing, so this
    // post succeeds with the old name.
    t.post();
    EXPECT_EQ(t.str("Naam"), "Jansen");

    // What the cut to the field's size takes away does not count, and the
    // cut never splits a character (the bird is two units, from unit 20 on).
    const QString lang = QString::fromUtf8("Negentien tekens ab🐦");
    t.edit();
    // Accepted although the bird itself would be refused: the 19 characters before it leave one
    // unit, half of what it needs, so it is dropped whole before the rule is applied.
    t["Naam"].setAsString(lang);
    // A character beyond ASCII is not refused as such; the euro sign passes where the Ł did not.
    // It is also the fourth character of a field of 4, so nothing is cut.
    t["Vernr"].setAsString(QString::fromUtf8("123€"));
    t.post();
    EXPECT_EQ(t.str("Naam"), "Negentien tekens ab");

    // A table without the rule cuts the same way.
    Table vrij(QString(), "Leden", membersDef());
    vrij.open();
    vrij.insert();
    vrij["Vernr"].setAsString("9999");
    vrij["Naam"].setAsString(lang);
    vrij.post();
    EXPECT_EQ(vrij.str("Naam"), "Negentien tekens ab");
    // The same text again through setValue, since both ways of setting a field have to cut alike.
    vrij.edit();
    vrij.setValue("Naam", lang);
    vrij.post();
    EXPECT_EQ(vrij.str("Naam"), "Negentien tekens ab");
}

TEST_F(TableTest, CursorWalksInKeyOrderBothWays)
{
    // Added out of key order, so a walk in order of insertion would give c, b, a.
    add(t, "2000", "0001", "c");
    add(t, "1000", "0002", "b");
    add(t, "1000", "0001", "a");
    EXPECT_EQ(walk(t, "Naam"), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.str("Naam"), "c"); // eof keeps the last row
    // At eof the cursor stands on the last row and not behind it, so one step back from c gives b.
    t.prior();
    EXPECT_EQ(t.str("Naam"), "b");
    // The first of these two steps reaches a; the second finds no row before it, which sets bof
    // and leaves the cursor on a.
    t.prior();
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.str("Naam"), "a");
    t.last();
    EXPECT_EQ(t.str("Naam"), "c");
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(TableTest, WalksManyRowsAcrossFetchWindows)
{
    // Without commit the rows are rolled back when the transaction object goes out of scope. Here
    // it lives until the end of the test, so the commit has to come before the walk for the rows
    // to stay.
    TableTransaction tx{&t};
    // Counts down, so the rows are written in the reverse of the order in which the walk must
    // return them.
    for (int i = 999; i >= 0; --i)
        add(t, "1000", QString::number(i).rightJustified(4, '0'), QString::number(i));
    tx.commit();
    int n = 0;
    QString previous;
    for (t.first(); !t.eof(); t.next(), ++n) {
        // The comparison is strict, so a row returned twice where one fetched window meets the
        // next fails here; a row skipped there shows in the count below. The first comparison is
        // with a null string, which sorts before any number.
        EXPECT_LT(previous, t.str("Lidnr"));
        previous = t.str("Lidnr");
    }
    EXPECT_EQ(n, 1000);
}

TEST_F(TableTest, EditingAndDeletingWhileWalkingVisitEveryRowOnce)
{
    TableTransaction tx{&t};
    for (int i = 0; i < 700; ++i)
        add(t, "1000", QString::number(i).rightJustified(4, '0'), "x", i);
    tx.commit();
    int visited = 0;
    // The loop has no step of its own because del already stands on the next row. Calling next
    // after a delete as well would skip a row, and visited would fall short of 700.
    for (t.first(); !t.eof();) {
        ++visited;
        if (t.integer("Aantal") % 2 == 0) {
            t.del(); // stands on the next row afterwards
            continue;
        }
        t.edit();
        t["Naam"].setAsString("oneven");
        t.post();
        t.next();
    }
    EXPECT_EQ(visited, 700);
    // Of the values 0 to 699 half are even, so 350 rows are deleted and 350 renamed.
    EXPECT_EQ(t.recordCount(), 350);
    EXPECT_EQ(walk(t, "Naam"), QStringList(350, "oneven"));
    // A key changed while walking moves the row; the walk goes on from there.
    t.first();
    // The first row left has key 0001. Changed to 9999 it becomes the last in key order and the
    // cursor goes with it, so the next step finds eof, although 349 rows come after the old place.
    t.edit();
    t["Lidnr"].setAsString("9999");
    t.post();
    t.next();
    EXPECT_TRUE(t.eof());
}

TEST_F(TableTest, KeySearchesGoingForwardAgreeWithTheFile)
{
    // Searches in key order are answered from rows fetched ahead; they must
    // see the file as it is, also after writes through another object.
    TableTransaction tx{&t};
    // Makes the even keys 0000 to 1198, so in the search below each odd number is a miss between
    // two hits.
    for (int i = 0; i < 600; ++i)
        add(t, "1000", QString::number(i * 2).rightJustified(4, '0'), "n" + QString::number(i * 2), i);
    tx.commit();
    Table other(QString(), "Leden");
    other.open();
    for (int i = 0; i < 1200; ++i) {
        SCOPED_TRACE(i);
        const QString lidnr = QString::number(i).rightJustified(4, '0');
        // The search last stood on 0100, so 0102 and 0104 lie just ahead. A row fetched earlier
        // would still give n102 for the one and find the other.
        if (i == 101) {
            // Changed and removed by another object on the same file, among
            // the rows t has fetched ahead since it was opened.
            ASSERT_TRUE(other.findKey({"1000", "0102"}));
            other.edit();
            other["Naam"].setAsString("elders");
            other.post();
            ASSERT_TRUE(other.findKey({"1000", "0104"}));
            other.del();
        }
        // The odd numbers were not added, and 0104 was deleted by the other object three searches
        // before its turn.
        const bool expected = i % 2 == 0 && i != 104;
        ASSERT_EQ(t.findKey({"1000", lidnr}), expected);
        if (!expected)
            continue;
        EXPECT_EQ(t.str("Lidnr"), lidnr);
        EXPECT_EQ(t.str("Naam"), i == 102 ? "elders" : "n" + QString::number(i));
        // Such a number is a multiple of ten and so an existing key; 0010 is one of them, and its
        // -1 is read back at the end.
        if (i % 10 == 0) { // an edit on the way keeps the search going
            t.edit();
            t["Aantal"].setAsInteger(-1);
            t.post();
        }
    }
    // A search that misses stays put; one backwards is answered too.
    EXPECT_FALSE(t.findKey({"1000", "0001"}));
    // 1198 was the last hit of the loop: 1199 was searched after it and missed, and so did 0001
    // just now.
    EXPECT_EQ(t.str("Lidnr"), "1198");
    EXPECT_TRUE(t.findKey({"1000", "0010"}));
    EXPECT_EQ(t.integer("Aantal"), -1);
}

TEST_F(TableTest, AnEditWritesTheFieldsItSetAndLeavesTheOthers)
{
    add(t, "1000", "0001", "a", 1);
    Table other(QString(), "Leden");
    other.open();
    t.findKey({"1000", "0001"});
    // Both objects read the row as a with 1, and each changes one field. If t wrote the whole row
    // when it posts last, it would put Aantal back to 1 and lose the 5.
    t.edit();
    t["Naam"].setAsString("van t");
    other.findKey({"1000", "0001"});
    other.edit();
    other["Aantal"].setAsInteger(5);
    other.post();
    t.post();
    EXPECT_EQ(t.integer("Aantal"), 1); // what t read; the file has both changes
    // The other object still shows the row as it read it, so without a refresh it would not see
    // the name written by t.
    other.refresh();
    EXPECT_EQ(other.str("Naam"), "van t");
    EXPECT_EQ(other.integer("Aantal"), 5);
    // A cancelled edit leaves the row as it was read.
    t.edit();
    t["Naam"].setAsString("weg");
    EXPECT_EQ(t.str("Naam"), "weg");
    // Until here the edited value is what the field reads; cancel drops it without touching the
    // file.
    t.cancel();
    EXPECT_EQ(t.str("Naam"), "van t");
}

TEST_F(TableTest, AnEditThatSetsFieldsToTheirValuesWritesNothing)
{
    add(t, "1000", "0001", "a", 1);
    t.findKey({"1000", "0001"});
    // Another program holds the file's write lock: any write would wait and fail.
    Table::setBusyTimeout(50);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("Leden.db").toUtf8().constData(), &other), SQLITE_OK);
    // Takes the write lock at once but lets others go on reading, so a post that fails can only
    // have failed on writing.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    t.edit();
    t["Naam"].setAsString("a");
    t["Aantal"].setAsInteger(1);
    // Both fields are set to what was read, so post has nothing to write and does not meet the
    // lock.
    EXPECT_NO_THROW(t.post());
    t.edit();
    t["Naam"].setAsString("a");
    // Just one real change, from 1 to 2, is enough to need the lock, which shows that the post
    // above went through because it wrote nothing and not because the lock failed to work.
    t["Aantal"].setAsInteger(2);
    EXPECT_THROW(t.post(), TableError);
    // The failed post left the row in editing; a new edit needs it closed first.
    t.cancel();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Table::setBusyTimeout(5000);
    t.edit();
    t["Aantal"].setAsInteger(2);
    t.post();
    t.refresh();
    EXPECT_EQ(t.integer("Aantal"), 2);
    EXPECT_EQ(t.str("Naam"), "a");
}

// The row a table object read may be changed since, through another object
// on the file or by a rollback; a field set to the value it read is then
// still written.
TEST_F(TableTest, AnEditOverARowChangedSinceItWasReadIsWritten)
{
    add(t, "1000", "0001", "x", 1);
    // Opens a new object each time, so the answer comes from the file and not from a row that t or
    // b still holds.
    const auto stored = [this] {
        Table c{QString(), "Leden"};
        c.open();
        EXPECT_TRUE(c.findKey({"1000", "0001"}));
        return c.str("Naam") + "/" + QString::number(c.integer("Aantal"));
    };
    ASSERT_TRUE(t.findKey({"1000", "0001"}));
    Table b{QString(), "Leden"};
    b.open();
    ASSERT_TRUE(b.findKey({"1000", "0001"}));
    b.edit();
    b["Naam"].setAsString("y");
    b["Aantal"].setAsInteger(2);
    b.post();
    // The file now holds y/2 while t still has x/1. The values set here equal what t read, so
    // comparing with that alone would skip the write and leave y/2 in place.
    t.edit();
    t["Naam"].setAsString("x");
    t["Aantal"].setAsInteger(1);
    t.post();
    EXPECT_EQ(stored(), "x/1");
    // b read its row before that post.
    b.edit();
    // The same the other way round: b still holds y/2 and sets Aantal to 2, while the file has 1.
    // Naam is not set, so the x written by t must stay.
    b["Aantal"].setAsInteger(2);
    b.post();
    EXPECT_EQ(stored(), "x/2");

    // A rollback started from another object.
    t.beginTransaction();
    b.edit();
    b["Aantal"].setAsInteger(3);
    b.post();
    t.rollback();
    EXPECT_EQ(stored(), "x/2");
    // After the rollback b still shows 3 where the file has 2, so setting 3 looks like no change
    // to b and must be written all the same.
    b.edit();
    b["Aantal"].setAsInteger(3);
    b.post();
    EXPECT_EQ(stored(), "x/3");
    EXPECT_EQ(b.integer("Aantal"), 3);
}

TEST_F(TableTest, TextsReadRowAfterRowComeBackAsWritten)
{
    // Rows in a walk share a text with the row before when it is the same;
    // texts of one length that differ, also beyond ASCII, stay apart.
    const QStringList names = {
        "Jansen", "Jansen", "Pieter", QStringLiteral("Ã©"), QStringLiteral("é"), QStringLiteral("é"), "ab", "Ã©", "ab"};
    for (int i = 0; i < names.size(); ++i)
        add(t, "1000", QString::number(i).rightJustified(4, '0'), names[i]);
    EXPECT_EQ(walk(t, "Naam"), names);
}

TEST_F(TableTest, FindKeyMatchesBlankPaddedValues)
{
    add(t, "1234", "", "leeg lidnummer");
    // The search value loses its trailing blanks as a stored text does, so four blanks meet the
    // row whose Lidnr was given as an empty text.
    EXPECT_TRUE(t.findKey({"1234", "    "}));
    EXPECT_EQ(t.str("Naam"), "leeg lidnummer");
    EXPECT_FALSE(t.findKey({"9999", "0001"}));
    EXPECT_EQ(t.str("Naam"), "leeg lidnummer"); // a failed search does not move
}

TEST_F(TableTest, FindNearestTakesTheFirstKeyAtOrAfter)
{
    add(t, "1000", "0001", "a");
    add(t, "1000", "0005", "b");
    add(t, "2000", "0001", "c");
    // There is no 1000/0003, so the search goes on to 1000/0005.
    t.findNearest({"1000", "0003"});
    EXPECT_EQ(t.str("Naam"), "b");
    // Given just the first key value, the search takes the first row from 1500 on, which is
    // 2000/0001.
    t.findNearest({"1500"});
    EXPECT_EQ(t.str("Naam"), "c");
    // No key lies at or after 9000; the cursor is then on the last row, and not without a row.
    t.findNearest({"9000"});
    EXPECT_EQ(t.str("Naam"), "c");
}

TEST_F(TableTest, DuplicateKeyIsTypedAndKeepsTheRowInEditing)
{
    add(t, "1234", "0001", "eerste");
    bool ruleRan = false;
    // The handler gets the error as its base type, so the cast shows that the derived type is
    // still there when the handler runs.
    t.onPostError = [&](Table &, const TableError &e) { ruleRan = dynamic_cast<const DuplicateKeyError *>(&e); };
    t.insert();
    t["Vernr"].setAsString("1234");
    t["Lidnr"].setAsString("0001");
    t["Naam"].setAsString("tweede");
    EXPECT_THROW(t.post(), DuplicateKeyError);
    EXPECT_TRUE(ruleRan);
    EXPECT_EQ(t.state(), Table::State::Insert);
    // The row being made kept its other fields, so correcting the key is enough to post it.
    t["Lidnr"].setAsString("0002");
    t.post();
    EXPECT_EQ(t.recordCount(), 2);
}

TEST_F(TableTest, ChangingAKeyToAnExistingOneIsADuplicate)
{
    add(t, "1234", "0001", "a");
    add(t, "1234", "0002", "b");
    t.findKey({"1234", "0002"});
    t.edit();
    t["Lidnr"].setAsString("0001");
    EXPECT_THROW(t.post(), DuplicateKeyError);
    t.cancel();
    // The row that already had the key must still be there unchanged; a refused key change may not
    // replace it.
    t.findKey({"1234", "0001"});
    EXPECT_EQ(t.str("Naam"), "a");
}

TEST_F(TableTest, EditMovesTheCursorWithTheRow)
{
    add(t, "1000", "0001", "a");
    add(t, "1000", "0002", "b");
    t.findKey({"1000", "0001"});
    t.edit();
    t["Lidnr"].setAsString("0009");
    t.post();
    EXPECT_EQ(t.str("Lidnr"), "0009");
    // The row moved from 0001 to 0009 and now comes after 0002, so a step back reaches the row
    // that used to follow it.
    t.prior();
    EXPECT_EQ(t.str("Lidnr"), "0002");
}

TEST_F(TableTest, ValuesWithQuotesAreJustCharacters)
{
    add(t, "1000", "0001", "d'Hondt");
    add(t, "1000", "0002", "x\" OR 1=1 --");
    // The value must reach SQLite as data. Pasted into the statement, the quote would end the text
    // after the d, and the second name would turn a search for one row into a condition that is
    // true for all.
    t.setFilter({FilterCondition{"Naam", FilterCondition::Op::Equal, "d'Hondt"}});
    EXPECT_EQ(walk(t, "Lidnr"), QStringList{"0001"});
    // The filter lets through just d'Hondt, so the second row cannot be located while it is set.
    t.clearFilter();
    EXPECT_TRUE(t.locate("Naam", "x\" OR 1=1 --"));
    EXPECT_EQ(t.str("Lidnr"), "0002");
}

TEST_F(TableTest, FiltersRangesAndLocateOptions)
{
    add(t, "1000", "0001", "Jansen", 3);
    add(t, "1000", "0002", "jacobs", 5);
    add(t, "2000", "0001", "Pieters", 7);
    t.setRange({"1000"}, {"1000"});
    EXPECT_EQ(walk(t, "Naam"), (QStringList{"Jansen", "jacobs"}));
    t.cancelRange();
    // Leaves the rows with 5 and 7.
    t.setFilter({FilterCondition{"Aantal", FilterCondition::Op::Greater, 4}});
    EXPECT_EQ(t.recordCount(), 2);
    t.setFilterFunction([](const Table &r) { return r.str("Naam").endsWith("s"); });
    EXPECT_EQ(walk(t, "Naam"), (QStringList{"jacobs", "Pieters"}));
    // Takes away the conditions and the function together: Jansen, with 3 and without an s at the
    // end, passes neither and must be found below.
    t.clearFilter();
    EXPECT_FALSE(t.locate("Naam", "JANSEN"));
    // The first option ignores case; the second, used in the next search, accepts a value that
    // starts with the given text, so Pie finds Pieters.
    EXPECT_TRUE(t.locate("Naam", "JANSEN", {true, false}));
    EXPECT_TRUE(t.locate("Naam", "Pie", {false, true}));
    EXPECT_EQ(t.str("Vernr"), "2000");
}

TEST_F(TableTest, CaseInsensitiveIndexOrdersAndFinds)
{
    add(t, "1000", "0001", "bakker");
    add(t, "1000", "0002", "Aarts");
    add(t, "1000", "0003", "Bos");
    t.setIndexName("OpNaam");
    // An order by character code would put the capitals first and give Aarts, Bos, bakker.
    EXPECT_EQ(walk(t, "Naam"), (QStringList{"Aarts", "bakker", "Bos"}));
    // With an index set, the search values are those of the index and not of the primary key, so
    // one name is enough.
    EXPECT_TRUE(t.findKey({"BOS"}));
    EXPECT_EQ(t.str("Lidnr"), "0003");
}

TEST_F(TableTest, DeleteMovesToTheNextRowOrThePriorAtTheEnd)
{
    add(t, "1000", "0001", "a");
    add(t, "1000", "0002", "b");
    add(t, "1000", "0003", "c");
    t.findKey({"1000", "0002"});
    t.del();
    EXPECT_EQ(t.str("Naam"), "c");
    // This deletes the last row, so there is no next one and the cursor goes back to a.
    t.del();
    EXPECT_EQ(t.str("Naam"), "a");
    t.del();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof());
}

TEST_F(TableTest, FieldConversionsFollowTheOldEngine)
{
    t.insert();
    t["Vernr"].setAsString("1");
    t["Bedrag"].setAsString("12,5");
    t["Actief"].setAsBoolean(true);
    t.post();
    // Text goes in and comes out with a decimal comma, while the value as a number is 12.5.
    EXPECT_EQ(t.str("Bedrag"), "12,5");
    EXPECT_DOUBLE_EQ(t.number("Bedrag"), 12.5);
    EXPECT_EQ(t.str("Actief"), "True");
    EXPECT_EQ(t.str("Aantal"), "");    // a null number reads as the empty text
    EXPECT_EQ(t.integer("Aantal"), 0); // and as 0
    t.edit();
    EXPECT_THROW(t["Aantal"].setAsString("12a"), TableError);
    // A SmallInt takes 16 bits, so its highest value is 32767 and 40000 does not fit. It is
    // refused when set, like the text before it, and not cut to size.
    EXPECT_THROW(t["Aantal"].setAsInteger(40000), TableError);
    t.cancel();
}

TEST_F(TableTest, CalculatedFieldsAreComputedPerRow)
{
    t.close();
    // The field is added while the table is closed. Its size 9 just holds the result: 4
    // characters, a dot and 4 more.
    t.addCalculatedField(textField("Sleutel", 9), [](const Table &r) { return r.str("Vernr") + "." + r.str("Lidnr"); });
    t.open();
    add(t, "1234", "0001", "a");
    EXPECT_EQ(t.str("Sleutel"), "1234.0001");
}

TEST_F(TableTest, DetailFollowsItsMasterWhileTheSourceIsEnabled)
{
    TableDef md;
    md.fields = {textField("Lidnummer", 8)};
    md.primaryKey = {"Lidnummer"};
    TableDef dd;
    dd.fields = {textField("Lidnummer", 8), smallIntField("Getekende")};
    dd.primaryKey = {"Lidnummer", "Getekende"};
    Table master(QString(), "M", md), detail(QString(), "D", dd);
    master.create();
    detail.create();
    master.open();
    detail.open();
    // The link is made after this loop, so both tables are filled here without one depending on
    // the cursor of the other.
    for (QString l : {"A", "B"}) {
        master.insert();
        master["Lidnummer"].setAsString(l);
        master.post();
        for (int g = 1; g <= 2; ++g) {
            detail.insert();
            detail["Lidnummer"].setAsString(l);
            detail["Getekende"].setAsInteger(g);
            detail.post();
        }
    }
    DataSource ds(&master);
    detail.setMasterSource(&ds, {"Lidnummer"});
    master.findKey({"A"});
    EXPECT_EQ(walk(detail, "Lidnummer"), (QStringList{"A", "A"}));
    master.findKey({"B"});
    // With the master on B, insert sets Lidnummer to B itself; without that the row would miss
    // part of its key and fall outside the linked rows counted below.
    detail.insert(); // the link field is filled in
    detail["Getekende"].setAsInteger(3);
    detail.post();
    EXPECT_EQ(detail.recordCount(), 3);
    EXPECT_EQ(walk(detail, "Lidnummer"), (QStringList{"B", "B", "B"}));
    ds.setEnabled(false);
    // With the source disabled the link no longer limits the rows: two of A and three of B.
    EXPECT_EQ(detail.recordCount(), 5);
}

// A walk by position sees the rows the cursor shows, in its order, and reads
// each field as Field does: null, texts beyond ASCII, numbers as text.
TEST_F(TableTest, RowReaderWalksTheCursorsRowsAndReadsFieldsAsFieldDoes)
{
    add(t, "1000", "0001", "Zoë", -12);
    add(t, "1000", "0002", "", 7);
    add(t, "1000", "0003", "bakker", 3);
    add(t, "2000", "0001", "Müller", 9);
    t.insert();
    t["Vernr"].setAsString("2000");
    t["Lidnr"].setAsString("0002");
    t["Naam"].setAsString("aarts");
    t["Bedrag"].setAsString("2,5");
    t["Actief"].setAsBoolean(true);
    t.post();
    t.setIndexName("OpNaam");
    // Drops bakker, so the expected rows below show that the reader applies the filter as well as
    // the index.
    t.setFilter({FilterCondition{"Lidnr", FilterCondition::Op::NotEqual, "0003"}});
    // Puts the cursor on the last row in index order, so that the check after the walk would
    // notice a reader that moves it.
    t.findKey({"Zoë"});

    const int naam = t.fieldIndex("Naam"), aantal = t.fieldIndex("Aantal"), bedrag = t.fieldIndex("Bedrag"),
              actief = t.fieldIndex("Actief");
    // One expected row. Naam has its own null flag; for the other fields an empty text stands for
    // null in the checks below.
    struct Rij
    {
        QString naam;
        bool naamNull;
        QString aantal;
        int aantalGetal;
        QString bedrag, actief;
    };
    // The row without a name comes first because null sorts before text. Its Naam was given as an
    // empty text and stored as null.
    const QList<Rij> verwacht = {{"", true, "7", 7, "", ""},
                                 {"aarts", false, "", 0, "2,5", "True"},
                                 {"Müller", false, "9", 9, "", ""},
                                 {"Zoë", false, "-12", -12, "", ""}};
    RowReader rij(t);
    for (const Rij &v : verwacht) {
        ASSERT_TRUE(rij.next());
        EXPECT_EQ(rij.text(naam).toString(), v.naam);
        EXPECT_EQ(rij.isNull(naam), v.naamNull);
        EXPECT_EQ(rij.text(aantal).toString(), v.aantal);
        EXPECT_EQ(rij.integer(aantal), v.aantalGetal);
        EXPECT_EQ(rij.isNull(aantal), v.aantal.isEmpty());
        EXPECT_EQ(rij.text(bedrag).toString(), v.bedrag);
        EXPECT_EQ(rij.text(actief).toString(), v.actief);
        // Plain ASCII is handed out as its stored bytes and a whole number
        // as its digits; other text and fractions are left to text().
        QByteArrayView bytes("x");
        const bool ascii = v.naam != "Müller" && v.naam != "Zoë";
        EXPECT_EQ(rij.asciiText(naam, bytes), ascii) << v.naam.toStdString();
        if (ascii) {
            EXPECT_EQ(QString::fromLatin1(bytes), v.naam);
        }
        ASSERT_TRUE(rij.asciiText(aantal, bytes));
        EXPECT_EQ(QString::fromLatin1(bytes), v.aantal);
        // A null counts as an empty text and is handed out. The one fraction is not, since its
        // text 2,5 has to be made first.
        EXPECT_EQ(rij.asciiText(bedrag, bytes), v.bedrag.isEmpty());
        // Without the look at the bytes every text is handed out, in UTF-8.
        ASSERT_TRUE(rij.utf8Text(naam, bytes));
        EXPECT_EQ(QString::fromUtf8(bytes), v.naam);
        ASSERT_TRUE(rij.utf8Text(aantal, bytes));
        EXPECT_EQ(QString::fromLatin1(bytes), v.aantal);
        EXPECT_EQ(rij.utf8Text(bedrag, bytes), v.bedrag.isEmpty());
        // A logical field reads as 1 for true and 0 otherwise, so null gives 0 too.
        EXPECT_EQ(rij.integer(actief), v.actief == "True" ? 1 : 0);
    }
    EXPECT_FALSE(rij.next());
    EXPECT_TRUE(rij.atEnd());
    // Past the last row there is nothing to read, and this is refused rather than answered with
    // the values of the row before.
    EXPECT_THROW(rij.text(naam), TableError);
    // The table's own cursor stayed where it stood.
    EXPECT_EQ(t.str("Naam"), "Zoë");

    // Fetching only some fields reads them alike, in the same rows and
    // order; a field not fetched is refused.
    RowReader deel(t, (quint64(1) << naam) | (quint64(1) << aantal));
    for (const Rij &v : verwacht) {
        ASSERT_TRUE(deel.next());
        EXPECT_EQ(deel.text(naam).toString(), v.naam);
        EXPECT_EQ(deel.isNull(naam), v.naamNull);
        EXPECT_EQ(deel.text(aantal).toString(), v.aantal);
        EXPECT_EQ(deel.integer(aantal), v.aantalGetal);
        EXPECT_THROW(deel.text(bedrag), TableError);
        EXPECT_THROW(deel.integer(actief), TableError);
    }
    EXPECT_FALSE(deel.next());
}

TEST_F(TableTest, RowReaderFollowsTheMasterLinkAndRefusesWhatItCannotRead)
{
    TableDef dd;
    dd.fields = {textField("Vernr", 4), smallIntField("Getekende")};
    dd.primaryKey = {"Vernr", "Getekende"};
    Table detail(QString(), "D", dd);
    detail.create();
    detail.addCalculatedField(textField("Dubbel", 8), [](const Table &r) { return r.str("Vernr") + r.str("Vernr"); });
    detail.open();
    add(t, "1000", "0001", "a");
    add(t, "2000", "0001", "b");
    for (const char *vernr : {"1000", "2000"})
        for (int g = 1; g <= 2; ++g) {
            detail.insert();
            detail["Vernr"].setAsString(vernr);
            detail["Getekende"].setAsInteger(g);
            detail.post();
        }
    DataSource ds(&t);
    detail.setMasterSource(&ds, {"Vernr"});
    t.findKey({"2000", "0001"});
    // Makes a new reader at each call, so each walk begins at the first row and follows the link
    // as it stands at that moment.
    const auto getekenden = [&] {
        QStringList out;
        RowReader rij(detail);
        while (rij.next())
            out << rij.text(0).toString() + "/" + rij.text(1).toString();
        return out;
    };
    EXPECT_EQ(getekenden(), (QStringList{"2000/1", "2000/2"}));
    ds.setEnabled(false);
    EXPECT_EQ(getekenden(), (QStringList{"1000/1", "1000/2", "2000/1", "2000/2"}));

    RowReader rij(detail);
    ASSERT_TRUE(rij.next());
    // A calculated field is worked out by a function on a Table and has no stored column, so the
    // reader refuses it even though the table knows its position.
    EXPECT_THROW(rij.text(detail.fieldIndex("Dubbel")), TableError);
    // Even a function that accepts every row makes the reader refuse the table when it is
    // constructed, before a row is read.
    detail.setFilterFunction([](const Table &) { return true; });
    // The braces matter: with parentheses this statement would declare a variable named detail
    // instead of constructing a reader from the table.
    EXPECT_THROW(RowReader{detail}, TableError);
}

TEST_F(TableTest, MoveAsideAndCopyRowsByFieldName)
{
    add(t, "1000", "0001", "a", 4);
    t.close();
    const QString aside = t.moveAside();
    EXPECT_TRUE(aside.endsWith("~Leden.db"));
    EXPECT_FALSE(t.exists());

    TableDef newer = membersDef();
    // The new field goes in front of Naam, so a copy by position would put the name into Nieuw.
    newer.fields.insert(2, textField("Nieuw", 5));
    // The insert above moved Aantal from 3 to 4. Removing before inserting would take out Bedrag
    // with the same number.
    newer.fields.removeAt(4); // Aantal is gone
    Table fresh(QString(), "Leden", newer);
    fresh.create();
    Table old(QString(), "~Leden");
    EXPECT_EQ(fresh.copyRowsFrom(old), 1);
    fresh.open();
    EXPECT_EQ(fresh.str("Naam"), "a");
    EXPECT_EQ(fresh.str("Nieuw"), "");
    EXPECT_FALSE(fresh.hasField("Aantal"));
}

TEST(TableFile, NamesWithPercentSignsAreJustNames)
{
    TempProgramFolder folder;
    // QString::arg replaces markers such as %1, so a table name put into a text before a later arg
    // would itself be filled in. The steps below go through reading, searching, filtering,
    // messages, reindexing and copying with such a name.
    Table t{QString(), "Lid%1", membersDef()};
    t.create();
    t.open();
    {
        TableTransaction tx{&t};
        for (int i = 0; i < 600; ++i)
            add(t, "1000", QString::number(i).rightJustified(4, '0'), QStringLiteral("n%1").arg(i));
        tx.commit();
    }
    EXPECT_EQ(walk(t, "Lidnr").size(), 600); // across fetch windows
    t.setIndexName("OpNaam");
    EXPECT_EQ(walk(t, "Naam").first(), "n0");
    t.setIndexName(QString());
    ASSERT_TRUE(t.findKey({"1000", "0599"}));
    EXPECT_TRUE(t.hasKey({"1000", "0005"}));
    t.setFilter({{"Naam", FilterCondition::Op::Equal, "n7"}});
    EXPECT_EQ(walk(t, "Lidnr"), QStringList{"0007"});
    t.clearFilter();
    EXPECT_EQ(t.recordCount(), 600);
    try {
        t.hasKey({"1000"});
        FAIL() << "a key of one value was accepted";
    } catch (const TableError &e) {
        // The whole message is compared, so it shows both that the name kept its %1 and that the
        // number 2 ended up in its own place.
        EXPECT_EQ(e.message(), "Tabel \"Lid%1.db\": een sleutel heeft 2 waarden.");
    }
    t.close();
    t.reindex();
    // Holds two markers in reverse order, so values filled in one after the other would change the
    // name visibly.
    Table copy{QString(), "Kopie%2%1", membersDef()};
    copy.create();
    EXPECT_EQ(copy.copyRowsFrom(t), 600);
    copy.open();
    EXPECT_EQ(copy.recordCount(), 600);
}

TEST_F(TableTest, TransactionRollsBackUnlessCommitted)
{
    add(t, "1000", "0001", "blijft");
    {
        // Leaves the block without a commit, and the destructor of the transaction rolls the
        // second row back.
        TableTransaction tx{&t};
        add(t, "1000", "0002", "weg");
    }
    EXPECT_EQ(walk(t, "Naam"), QStringList{"blijft"});
}

TEST_F(TableTest, AnyOtherFailedPostIsReportedAndKeepsTheRowInEditing)
{
    // A trigger in the file stands in for a refusal of the disk (full, locked).
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(folder.file("Leden.db").toUtf8().constData(), &db), SQLITE_OK);
        // RAISE(ABORT) makes SQLite report a constraint error, the same main class as a duplicate
        // key, so the table has to look further than that class to tell the two apart.
        EXPECT_EQ(
            sqlite3_exec(db, "CREATE TRIGGER weiger BEFORE INSERT ON Leden BEGIN SELECT RAISE(ABORT, 'geweigerd'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    t.close();
    t.open();
    QString reported;
    t.onPostError = [&](Table &, const TableError &e) { reported = e.message(); };
    t.insert();
    t["Vernr"].setAsString("1234");
    // The handler for a duplicate key has to come first: it is derived from TableError, so the
    // general handler would otherwise catch it too and hide a wrong type.
    try {
        t.post();
        FAIL() << "the post went through";
    } catch (const DuplicateKeyError &) {
        FAIL() << "reported as a duplicate key";
    } catch (const TableError &e) {
        // The handler set above has had the error by now, and the exception carries that on, so
        // code that catches it can tell that it was already passed on.
        EXPECT_TRUE(e.isReported());
        EXPECT_TRUE(e.message().contains("Leden.db"));
    }
    EXPECT_TRUE(reported.contains("geweigerd"));
    EXPECT_EQ(t.state(), Table::State::Insert);
    EXPECT_EQ(t.str("Vernr"), "1234");
}

TEST(TableFile, DamagedFileGivesAClearMessageAndStaysAsItWas)
{
    TempProgramFolder folder;
    QFile f(folder.file("Leden.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Has no SQLite header, so the file cannot be taken for a database at all.
    const QByteArray junk(4096, 'x');
    f.write(junk);
    f.close();
    Table t(QString(), "Leden.db", membersDef());
    try {
        t.open();
        FAIL() << "a damaged table opened";
    } catch (const TableError &e) {
        EXPECT_TRUE(e.message().contains("Leden.db"));
        EXPECT_TRUE(e.message().contains("beschadigd"));
    }
    QFile g(folder.file("Leden.db"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // Compares every byte: a failed open may not repair, empty or replace the file.
    EXPECT_EQ(g.readAll(), junk);
}

// The check of a table file from elsewhere reads that file alone: a log of
// WAL mode beside it is neither read nor joined by SQLite's shared memory,
// and nothing beside the file changes.
TEST(TableFile, TheCheckOfAFileFromElsewhereReadsItAlone)
{
    TempProgramFolder folder;
    {
        Table leden(QString(), "Leden", membersDef());
        leden.create();
        leden.open();
        add(leden, "1234", "0001", "Jansen");
    }
    // The log of a change made on a copy in WAL mode, beside the file.
    ASSERT_TRUE(QFile::copy(folder.file("Leden.db"), folder.file("Kopie.db")));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("Kopie.db").toUtf8().constData(), &db), SQLITE_OK);
    for (const char *opdracht : {"PRAGMA journal_mode = WAL", "CREATE TRIGGER leeg AFTER INSERT ON Leden BEGIN "
                                                              "DELETE FROM Leden; END"})
        ASSERT_EQ(sqlite3_exec(db, opdracht, nullptr, nullptr, nullptr), SQLITE_OK) << opdracht;
    QFile log(folder.file("Kopie.db-wal"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Read while the database is still open, because SQLite empties the log into the file and
    // removes it when the last connection closes.
    const QByteArray wal = log.readAll();
    sqlite3_close(db);
    ASSERT_FALSE(wal.isEmpty());
    QFile beside(folder.file("Leden.db-wal"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.write(wal);
    beside.close();

    const Table::FileCheck check = Table::checkFile(folder.file("Leden.db"));
    // An empty fault means the file passed. The planted log adds a trigger to the structure, which
    // the check must not take into account.
    EXPECT_EQ(check.fault, "");
    EXPECT_EQ(check.structure.fields, membersDef().fields);
    EXPECT_FALSE(QFile::exists(folder.file("Leden.db-shm")));
    ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
    EXPECT_EQ(beside.readAll(), wal);
}

// A table file left in WAL mode (put back with its log by an earlier
// restore) is written with the rollback journal again once it is opened, so
// that a change over several tables is made all at once; its rows stay.
TEST(TableFile, AFileInWalModeGoesBackToTheRollbackJournal)
{
    TempProgramFolder folder;
    {
        Table leden(QString(), "Leden", membersDef());
        leden.create();
        leden.open();
        add(leden, "1234", "0001", "Jansen");
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("Leden.db").toUtf8().constData(), &db), SQLITE_OK);
    // The mode is kept in the file itself, so it stays after the close below, when the log is
    // already gone.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Bytes 18 and 19 of the header: 2 in WAL mode, 1 with the rollback journal.
    const auto modus = [&folder] {
        QFile f(folder.file("Leden.db"));
        return f.open(QIODevice::ReadOnly) ? f.read(20).mid(18) : QByteArray();
    };
    ASSERT_EQ(modus().toHex(), "0202");

    {
        Table leden(QString(), "Leden", membersDef());
        leden.open();
        EXPECT_EQ(walk(leden, "Naam"), QStringList{"Jansen"});
        add(leden, "1234", "0002", "Pieters");
    }
    EXPECT_EQ(modus().toHex(), "0101");
    EXPECT_FALSE(QFile::exists(folder.file("Leden.db-wal")));
    Table leden(QString(), "Leden", membersDef());
    leden.open();
    EXPECT_EQ(walk(leden, "Naam"), (QStringList{"Jansen", "Pieters"}));
}

// The table of the file's own name is the table, whatever the file holds
// before it; a file of one table is a copy and holds that one.
TEST(TableFile, OpensTheTableOfItsOwnName)
{
    TempProgramFolder folder;
    {
        // Supplies a table with the structure the program makes; below it is copied under another
        // name into a database built by hand.
        Table bron(QString(), "Bron", membersDef());
        bron.create();
        bron.open();
        add(bron, "1234", "0001", "Jansen");
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("Leden.db").toUtf8().constData(), &db), SQLITE_OK);
    // Klein is created first, so taking the first table in the file would open the wrong one.
    // ATTACH gets a bare file name, which SQLite resolves from the current directory, so that has
    // to be the test folder. CREATE TABLE AS copies columns and rows but no primary key.
    for (const char *opdracht :
         {"CREATE TABLE Klein (x)", "ATTACH 'Bron.db' AS bron", "CREATE TABLE \"Leden\" AS SELECT * FROM bron.\"Bron\""})
        ASSERT_EQ(sqlite3_exec(db, opdracht, nullptr, nullptr, nullptr), SQLITE_OK) << opdracht;
    sqlite3_close(db);

    Table leden(QString(), "Leden");
    leden.open();
    EXPECT_EQ(leden.fieldCount(), 6);
    EXPECT_EQ(leden.str("Naam"), "Jansen");
    Table kopie(QString(), "Bron");
    ASSERT_TRUE(QFile::copy(folder.file("Bron.db"), folder.file("Kopie.db")));
    // The object still bears the name Bron while its file is now Kopie.db, which holds no table
    // Kopie. Its one table, Bron, is then the one to open.
    kopie.setFileName("Kopie");
    kopie.open();
    EXPECT_EQ(kopie.str("Naam"), "Jansen");
}

// A trigger of a file from elsewhere cannot use what SQLite does not call
// harmless (here a virtual table over the file's own structure): the post
// fails rather than run it.
TEST_F(TableTest, AFilesTriggerCannotUseWhatSQLiteCallsUnsafe)
{
    add(t, "1234", "0001", "blijft");
    t.close();
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(folder.file("Leden.db").toUtf8().constData(), &db), SQLITE_OK);
        // The condition is true for a table with columns, so if the trigger were allowed to run it
        // would empty the table after the first insert.
        EXPECT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER leeg AFTER INSERT ON Leden WHEN EXISTS (SELECT 1 FROM "
                               "pragma_table_info('Leden')) BEGIN DELETE FROM Leden; END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    t.open();
    t.onPostError = [](Table &, const TableError &) {};
    EXPECT_THROW(add(t, "1234", "0002", "nieuw"), TableError);
    // The exception left add between insert and the end of post, so the row is still open here.
    t.cancel();
    // The old row is still there and the new one is not: the failure undid the insert as well as
    // stopping the trigger.
    EXPECT_EQ(walk(t, "Naam"), QStringList{"blijft"});
}

TEST(TableFile, MissingTableIsAnErrorAndCreateWithoutOverwriteRefuses)
{
    TempProgramFolder folder;
    Table t(QString(), "Losplts", membersDef());
    // A definition given to the object does not make open create the file; that takes create.
    EXPECT_THROW(t.open(), TableError);
    t.create();
    // With false, create refuses to replace a file that is there, and the one from the line before
    // is.
    EXPECT_THROW(t.create(false), TableError);
    t.deleteTable();
    EXPECT_FALSE(t.exists());
}

} // namespace

namespace {

// Every row of a table file in the order SQLite keeps them, rowid included
// where the table has one.
QStringList rowsOnDisk(const QString &path, const char *sql)
{
    QStringList rows;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList row;
        // SQLite converts each column to text itself, so a fraction has a decimal point here,
        // where Table gives a comma, and null comes out as an empty text.
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)));
        rows << row.join(QLatin1Char('|'));
    }
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    return rows;
}

} // namespace

TEST_F(TableTest, OpenAsDefinedKeepsAMatchingFileAndRemakesAnyOther)
{
    add(t, "1234", "0001", "Jansen");
    t.close();
    EXPECT_TRUE(t.matchesDefinition());
    // The structure matches but there is a row, so this question is stricter than the one above
    // it.
    EXPECT_FALSE(t.isEmptyAsDefined());
    t.openAsDefined();
    EXPECT_EQ(t.recordCount(), 1) << "a matching file keeps its rows";

    TableDef zonderIndex = membersDef();
    zonderIndex.indexes.clear();
    TableDef anderVeld = membersDef();
    anderVeld.fields[2] = textField("Naam", 30);
    // Each case builds one state that does not match the definition, starting from a folder
    // without the table file and its journal.
    const struct
    {
        const char *naam;
        std::function<void()> maak;
    } gevallen[] = {
        {"an index missing",
         [&] {
             Table oud{QString(), "Leden", zonderIndex};
             oud.create();
         }},
        {"a field of another size",
         [&] {
             Table oud{QString(), "Leden", anderVeld};
             oud.create();
             oud.open();
             // The row makes sure that remaking is seen to discard rows: the file does not fit, so
             // it is not converted but replaced.
             add(oud, "1234", "0002", "Pietersen");
         }},
        {"no table file at all",
         [&] {
             QFile f(folder.file("Leden.db"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("geen tabel");
         }},
        {"a journal left behind",
         [&] {
             Table oud{QString(), "Leden", membersDef()};
             oud.create();
             // The table itself is as defined here; an empty journal beside it is enough for the
             // file not to count as matching.
             QFile f(folder.file("Leden.db-journal"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
        {"no file", [] {}},
    };
    for (const auto &geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        // The table is still open from the round before, or from the check above, and has to let
        // go of the file before it is removed.
        t.close();
        QFile::remove(folder.file("Leden.db"));
        QFile::remove(folder.file("Leden.db-journal"));
        geval.maak();
        EXPECT_FALSE(t.matchesDefinition());
        t.openAsDefined();
        EXPECT_TRUE(t.isEmpty());
        t.close();
        EXPECT_TRUE(t.isEmptyAsDefined()) << "made anew as create makes it";
    }
}

TEST(WorkTableRefill, EmptiedInTheFillingTransactionHoldsWhatAFreshTableHolds)
{
    TempProgramFolder folder;
    TableDef def;
    def.fields = {textField("Lidnummer", 8), smallIntField("Plaats"), floatField("Bedrag")};
    // Fills from van up to but not including tot, with values that depend on the number alone, so
    // the same bounds give the same rows in both tables.
    const auto vul = [](Table &t, int van, int tot) {
        for (int i = van; i < tot; ++i) {
            t.insert();
            t["Lidnummer"].setAsString(QString::number(12340000 + i));
            t["Plaats"].setAsInteger(i);
            t["Bedrag"].setValue(i * 0.25);
            t.post();
        }
    };
    Table hergebruikt{QString(), "Hergebruikt", def};
    hergebruikt.setWorkTable(true);
    hergebruikt.create();
    hergebruikt.open();
    {
        TableTransaction tx{&hergebruikt};
        vul(hergebruikt, 0, 500); // an earlier round, more rows than the next
        tx.commit();
    }
    // The file matches its definition, so this keeps the 500 rows; it is emptyTable, inside the
    // next transaction, that removes them.
    hergebruikt.openAsDefined();
    {
        TableTransaction tx{&hergebruikt};
        hergebruikt.emptyTable();
        // The numbers 7 to 39 make 33 rows. Rowids must start at 1 again: if they counted on from
        // the earlier round, the first would be 501.
        vul(hergebruikt, 7, 40);
        tx.commit();
    }
    hergebruikt.close();
    Table vers{QString(), "Vers", def};
    vers.create();
    vers.open();
    vul(vers, 7, 40);
    // Both tables are closed before their files are read from outside.
    vers.close();

    const QStringList verwacht = rowsOnDisk(folder.file("Vers.db"), "SELECT rowid, * FROM \"Vers\" ORDER BY rowid");
    ASSERT_EQ(verwacht.size(), 33);
    // Number 7 gives 12340000 + 7, then 7 itself, then 7 × 0.25 = 1.75, all under rowid 1.
    // Checking one row in full guards against two files that are equal but both wrong.
    EXPECT_EQ(verwacht.first(), "1|12340007|7|1.75");
    EXPECT_EQ(rowsOnDisk(folder.file("Hergebruikt.db"), "SELECT rowid, * FROM \"Hergebruikt\" ORDER BY rowid"), verwacht);
}
