// A row found by key and changed through KeyedRow ends as findKey, edit,
// the setters and post leave it, under the same rules of the table.
#include "base/table.h"

#include "duiventabel.h"
#include "tempfolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

namespace {

using Kind = RowValue::Kind;

using DuivenTabel::pigeonsDef;
using DuivenTabel::stored;

RowValue tekst(const char16_t *s)
{
    return RowValue::of(QStringView(s));
}
RowValue getal(qlonglong n)
{
    return RowValue::number(n);
}

// One change: the row's key and the fields set, by position.
struct Wijziging
{
    std::vector<RowValue> sleutel;
    std::vector<std::pair<int, RowValue>> velden;
};

struct TableKeyedTest : ::testing::Test
{
    TempProgramFolder folder;
    // The same file name in two folders, so that messages naming it match.
    bool made = QDir(folder.path()).mkdir("hand") && QDir(folder.path()).mkdir("snel");
    Table hand{folder.file("hand"), "Duiven", pigeonsDef()};
    Table snel{folder.file("snel"), "Duiven", pigeonsDef()};
    QStringList handLog, snelLog;

    void SetUp() override
    {
        ASSERT_TRUE(made);
        for (Table *t : {&hand, &snel}) {
            t->create();
            t->open();
            t->setLineTextOnly(true);
            for (int lid = 1; lid <= 40; ++lid)
                for (int nr = 1; nr <= 8; nr += 1 + lid % 2) {
                    const QString l = QStringLiteral("%1").arg(lid, 4, 10, QLatin1Char('0'));
                    const QString naam = QStringLiteral("D%1").arg(nr);
                    t->insertRow(std::vector<RowValue>{RowValue::of(l), getal(nr), RowValue::of(naam), getal(lid),
                                                       RowValue(), getal(nr % 3), tekst(u"1200")});
                }
        }
        // A rule after each post that drops a row without a positive number
        // and tells which row it saw; and one for a failed post.
        const auto rules = [](Table &t, QStringList &log) {
            t.afterPost = [&log](Table &t) {
                log << QStringLiteral("na %1 %2 %3 %4")
                           .arg(t.str("Lid"))
                           .arg(t.integer("Nr"))
                           .arg(t.str("Naam"), t.str("Tijd"));
                if (t.integer("Nr") < 1)
                    t.del();
            };
            t.onPostError = [&log](Table &t, const TableError &e) {
                log << QStringLiteral("fout %1 %2: %3").arg(t.str("Lid"), t.str("Naam"), e.message());
                t.cancel();
            };
        };
        rules(hand, handLog);
        rules(snel, snelLog);
    }

    // The changes both ways; what each way finds, reads, refuses and leaves
    // under the cursor the same. With only some fields used, those are read
    // (and every fifth row all of them); a cursor on no row is where the
    // after-post rule had no work.
    void both(const std::vector<Wijziging> &wijzigingen, quint64 velden = ~quint64(0))
    {
        const bool alle = velden == ~quint64(0);
        KeyedRow rij(snel);
        if (!alle)
            rij.useFields(velden);
        int n = 0;
        for (const Wijziging &w : wijzigingen) {
            ++n;
            QVariantList sleutel;
            for (const RowValue &v : w.sleutel)
                sleutel << (v.kind == Kind::Integer ? QVariant(v.integer) : QVariant(v.text.toString()));
            const bool gevonden = hand.findKey(sleutel);
            ASSERT_EQ(rij.find(w.sleutel), gevonden) << sleutel.value(0).toString().toStdString();
            if (!gevonden)
                continue;
            const auto gelezen = [&](int f) { return alle || n % 5 == 0 || (velden >> f & 1); };
            for (int f = 0; f < hand.fieldCount(); ++f) {
                if (gelezen(f)) {
                    EXPECT_EQ(rij.text(f), hand.fieldAt(f).asString()) << f;
                }
            }
            for (int f : {1, 3, 5}) {
                if (gelezen(f)) {
                    EXPECT_EQ(rij.integer(f), hand.fieldAt(f).asInteger()) << f;
                }
            }
            QString handFout, snelFout;
            try {
                hand.edit();
                for (const auto &[f, v] : w.velden) {
                    if (v.kind == Kind::Integer)
                        hand.fieldAt(f).setAsInteger(int(v.integer));
                    else if (v.kind == Kind::Text)
                        hand.fieldAt(f).setAsString(v.text.toString());
                    else
                        hand.fieldAt(f).setValue(QVariant());
                }
                hand.post();
            } catch (const TableError &e) {
                handFout = e.message();
            }
            try {
                for (const auto &[f, v] : w.velden)
                    rij.set(f, v);
                rij.post();
            } catch (const TableError &e) {
                snelFout = e.message();
            }
            EXPECT_EQ(snelFout, handFout);
            EXPECT_EQ(snel.state(), hand.state());
            if (hand.state() != Table::State::Browse) {
                hand.cancel();
                snel.cancel();
            }
            if (!alle && !snel.hasRow())
                continue;
            ASSERT_EQ(snel.hasRow(), hand.hasRow());
            for (int f = 0; hand.hasRow() && f < hand.fieldCount(); ++f)
                EXPECT_EQ(snel.fieldAt(f).asString(), hand.fieldAt(f).asString()) << f;
        }
    }
};

// Forward through the key order, the rows a merge meets: changed, repeated
// as they stand, absent between two rows, past the last one; then back to
// earlier rows, texts cut and trimmed, numbers emptied (the indexed one to
// 0), text above 0x7F, a value set twice. The texts live in leden and namen.
std::vector<Wijziging> mergeChanges(std::vector<QString> &leden, std::vector<QString> &namen)
{
    const RowValue niets;
    std::vector<Wijziging> wijzigingen;
    for (int i = 1; i <= 41; ++i)
        leden.push_back(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
    for (int i = 1; i <= 8; ++i)
        namen.push_back(QStringLiteral("D%1").arg(i));
    for (int lid = 1; lid <= 41; ++lid)
        for (int nr = 1; nr <= 8; ++nr) {
            const RowValue l = RowValue::of(leden[size_t(lid - 1)]);
            if ((lid + nr) % 3 == 0)
                wijzigingen.push_back({{l, getal(nr)}, {{6, tekst(u"1315  ")}, {5, getal(2)}}});
            else
                wijzigingen.push_back({{l, getal(nr)}, {{2, RowValue::of(namen[size_t(nr - 1)])}}});
        }
    wijzigingen.push_back({{tekst(u"0003"), getal(1)}, {{2, tekst(u"Jansen-Bakker")}, {3, niets}, {5, niets}}});
    wijzigingen.push_back({{tekst(u"0002"), getal(3)}, {{2, tekst(u"Café €5")}, {2, tekst(u"Café €6")}}});
    wijzigingen.push_back({{tekst(u"0002 "), getal(5)}, {{2, tekst(u"")}, {4, niets}}});
    return wijzigingen;
}

// Values post refuses or takes the general way: a text the field cannot
// take, a number beyond the field, a text into a number field; a new key
// (a duplicate that the post-error rule sees, a free one that moves the
// row, Nr 0 that the rule after the post drops).
const std::vector<Wijziging> &refusedChanges()
{
    static const std::vector<Wijziging> wijzigingen = {
        {{tekst(u"0001"), getal(1)}, {{2, tekst(u"Jan\nsen")}}},
        {{tekst(u"0002"), getal(2)}, {{2, tekst(u"Jan\tsen")}}},
        {{tekst(u"0002"), getal(4)}, {{2, tekst(u"Jan\x1F")}}},
        {{tekst(u"0001"), getal(3)}, {{6, tekst(u"1300")}, {2, tekst(u"Łódź")}}},
        {{tekst(u"0001"), getal(5)}, {{5, getal(40000)}}},
        {{tekst(u"0001"), getal(7)}, {{3, tekst(u" 7 ")}}},
        {{tekst(u"0003"), getal(1)}, {{1, getal(3)}}},
        {{tekst(u"0003"), getal(1)}, {{1, getal(2)}}},
        {{tekst(u"0003"), getal(3)}, {{1, getal(0)}}},
        {{tekst(u"0003"), getal(5)}, {{6, tekst(u"0900")}}},
    };
    return wijzigingen;
}

TEST_F(TableKeyedTest, ChangesWhatPostChangesWithTheSameRules)
{
    std::vector<QString> leden, namen;
    both(mergeChanges(leden, namen));
    EXPECT_EQ(stored(folder.file("snel/Duiven.db")), stored(folder.file("hand/Duiven.db")));
    EXPECT_EQ(snelLog, handLog);
    EXPECT_EQ(stored(folder.file("snel/Duiven.db")).at(6),
              QString::fromUtf8("text'0002'|integer3|text'Café €6'|integer2|nullNULL|integer0|text'1200'"));
}

TEST_F(TableKeyedTest, RefusesAndReportsAsPostDoes)
{
    both(refusedChanges());
    EXPECT_EQ(stored(folder.file("snel/Duiven.db")), stored(folder.file("hand/Duiven.db")));
    EXPECT_EQ(snelLog, handLog);
    EXPECT_EQ(snelLog.filter("fout 0003").size(), 1) << snelLog.join('\n').toStdString();
    // A control character is refused as a line break is.
    for (int nr : {2, 4}) {
        ASSERT_TRUE(snel.findKey({"0002", nr}));
        EXPECT_EQ(snel.str("Naam"), QStringLiteral("D%1").arg(nr));
    }
}

TEST_F(TableKeyedTest, SeesWhatWasWrittenBetweenTwoFinds)
{
    KeyedRow rij(snel);
    // Three finds forward: the rows up to 0006 6 are fetched ahead.
    for (int nr = 1; nr <= 3; ++nr) {
        ASSERT_TRUE(rij.find(std::vector<RowValue>{tekst(u"0006"), getal(nr)}));
        rij.post();
    }
    // Written the general way after the rows were fetched ahead.
    ASSERT_TRUE(snel.findKey({"0006", 5}));
    snel.edit();
    snel.setValue("Naam", "anders");
    snel.post();
    ASSERT_TRUE(rij.find(std::vector<RowValue>{tekst(u"0006"), getal(5)}));
    EXPECT_EQ(rij.text(2), u"anders");
    // A row deleted since is not found.
    ASSERT_TRUE(snel.findKey({"0006", 6}));
    snel.del();
    EXPECT_FALSE(rij.find(std::vector<RowValue>{tekst(u"0006"), getal(6)}));
}

// Only the compartment fetched: the other fields set are written where
// SQLite finds them changed; reading another field, and a row the rule
// looks at, go the general way. Stored rows, refusals and what the rule saw
// are post's.
TEST_F(TableKeyedTest, FetchingOnlyTheFieldsUsedChangesWhatPostChanges)
{
    snel.setAfterPostOnlyOutside("Nr", 1, 4);
    std::vector<QString> leden, namen;
    std::vector<Wijziging> wijzigingen = mergeChanges(leden, namen);
    wijzigingen.insert(wijzigingen.end(), refusedChanges().begin(), refusedChanges().end());
    both(wijzigingen, 1 << 5);
    EXPECT_EQ(stored(folder.file("snel/Duiven.db")), stored(folder.file("hand/Duiven.db")));
    // The rule saw every row it has work for and each failure, in post's
    // order; rows the general way wrote it saw as post shows them.
    QStringList gezien;
    for (const QString &regel : std::as_const(handLog)) {
        const int nr = regel.section(' ', 2, 2).toInt();
        if (!regel.startsWith("na ") || nr < 1 || nr > 4)
            gezien << regel;
    }
    const auto binnen = [](const QStringList &deel, const QStringList &geheel) {
        qsizetype i = 0;
        for (const QString &regel : geheel)
            i += i < deel.size() && deel[i] == regel;
        return i == deel.size();
    };
    EXPECT_TRUE(binnen(gezien, snelLog)) << snelLog.join('\n').toStdString();
    EXPECT_TRUE(binnen(snelLog, handLog)) << snelLog.join('\n').toStdString();
    EXPECT_EQ(snelLog.filter("fout 0003").size(), 1) << snelLog.join('\n').toStdString();
}

// A table without a rule after the post: the cursor does not stand on a
// row that holds only the fields written.
TEST_F(TableKeyedTest, LeavesNoPartRowUnderTheCursor)
{
    snel.afterPost = nullptr;
    for (quint64 velden : {~quint64(0), quint64(1) << 2}) {
        KeyedRow rij(snel);
        rij.useFields(velden);
        ASSERT_TRUE(rij.find(std::vector<RowValue>{tekst(u"0004"), getal(1)}));
        rij.set(2, tekst(u"nieuw"));
        rij.post();
        if (snel.hasRow()) {
            EXPECT_EQ(snel.str("Naam"), "nieuw");
            EXPECT_EQ(snel.str("Tijd"), "1200");
            EXPECT_EQ(snel.integer("Punten"), 4);
        }
        ASSERT_TRUE(snel.findKey({"0004", 1}));
        EXPECT_EQ(snel.str("Naam"), "nieuw");
        EXPECT_EQ(snel.integer("Punten"), 4);
    }
}

} // namespace

TEST_F(TableKeyedTest, PassesTheAfterPostRuleByWhereItHasNoWork)
{
    // The rule has work only for numbers 5 and up here: a row below is
    // written without it and leaves the cursor on no row; the others are
    // shown to it as post shows them.
    snel.setAfterPostOnlyOutside("Nr", 1, 4);
    KeyedRow rij(snel);
    const struct
    {
        int lid, nr;
        const char16_t *naam;
        bool rule;
    } cases[] = {{1, 1, u"binnen", false}, {1, 5, u"buiten", true}, {3, 3, u"ook", false}, {3, 7, u"zeven", true}};
    for (const auto &c : cases) {
        const QString lid = QStringLiteral("%1").arg(c.lid, 4, 10, QLatin1Char('0'));
        ASSERT_TRUE(hand.findKey({lid, c.nr}));
        hand.edit();
        hand.fieldAt(2).setAsString(QString::fromUtf16(c.naam));
        hand.post();
        ASSERT_TRUE(rij.find(std::vector<RowValue>{RowValue::of(lid), getal(c.nr)}));
        rij.set(2, tekst(c.naam));
        rij.post();
        EXPECT_EQ(snel.hasRow(), c.rule) << c.nr;
        if (c.rule) {
            EXPECT_EQ(snel.str("Naam"), QString::fromUtf16(c.naam));
        }
    }
    EXPECT_EQ(stored(folder.file("snel/Duiven.db")), stored(folder.file("hand/Duiven.db")));
    EXPECT_EQ(snelLog, QStringList({"na 0001 5 buiten 1200", "na 0003 7 zeven 1200"}));
    EXPECT_EQ(handLog.size(), 4);
}
