#include "udp/sudp.h"
#include "udp/sudpontcijfering.h"

#include <gtest/gtest.h>

namespace {

// A stand-in for the maker's routine: the character code is the group minus
// the digit of the key at the character's place (key position i mod 8). It
// records the keys it was given.
struct StandIn
{
    QStringList sleutels;
    void installeer()
    {
        SetOntcijferRoutine([this](const QString &sleutel, const QList<int> &groepen) {
            sleutels << sleutel;
            QString plat;
            for (int i = 0; i < groepen.size(); ++i)
                plat += QChar(groepen[i] - sleutel[i % 8].digitValue());
            return plat;
        });
    }
    ~StandIn() { SetOntcijferRoutine({}); }
};

// Head of a pigeon line: type 4, version 07, basketing centre 1234, member
// key 12340056 (columns 8-15).
const QString kKop4 = QStringLiteral("4071234") + QStringLiteral("12340056");
// Head of a record-5 line: its key 99990001 stands at columns 14-21.
const QString kKop5 = QStringLiteral("5021234ABCDEF") + QStringLiteral("99990001");

} // namespace

TEST(Sudp, LinesByTypeWithTheirKeys)
{
    StandIn standIn;
    standIn.installeer();
    // "ABC" under key 12340056: 65+1, 66+2, 67+3; a trailing "12" is not a
    // whole group. Record 5 key 99990001: "Z" = 90+9, "1" = 49+9.
    const QStringList in = {
        QStringLiteral("000052304240930"), // release: unchanged
        kKop4 + QStringLiteral("06606807012"),
        kKop4, // exactly 15: empty body
        kKop5 + QStringLiteral("099058"),
        QStringLiteral("9041234000000123"), // closing: unchanged
        QString(),                          // empty line: unchanged
    };
    TSudp sudp;
    const QStringList &uit = sudp.LeesSudp(in);
    ASSERT_EQ(uit.size(), in.size());
    EXPECT_EQ(uit[0], in[0]);
    EXPECT_EQ(uit[1], kKop4 + QStringLiteral("ABC"));
    EXPECT_EQ(uit[2], kKop4);
    EXPECT_EQ(uit[3], kKop5 + QStringLiteral("Z1"));
    EXPECT_EQ(uit[4], in[4]);
    EXPECT_EQ(uit[5], QString());
    EXPECT_EQ(standIn.sleutels, (QStringList{QStringLiteral("12340056"), QStringLiteral("99990001")}));

    // A second call replaces the list.
    const QStringList &tweede = sudp.LeesSudp({QStringLiteral("000052304240930")});
    EXPECT_EQ(tweede, (QStringList{QStringLiteral("000052304240930")}));
}

TEST(Sudp, WithoutTheMakersRoutineRingFilesCannotBeRead)
{
    ASSERT_FALSE(IsOntcijferingAanwezig());
    TSudp sudp;
    // Lines without an enciphered body need no routine.
    EXPECT_EQ(sudp.LeesSudp({kKop4, QStringLiteral("9041234")}).size(), 2);
    EXPECT_THROW(sudp.LeesSudp({kKop4 + QStringLiteral("066")}), OntcijferingOntbreekt);
    EXPECT_TRUE(sudp.LeesSudp({}).isEmpty());
}

TEST(Sudp, ARoutineThatLosesCharactersIsAnError)
{
    SetOntcijferRoutine([](const QString &, const QList<int> &) { return QStringLiteral("A"); });
    EXPECT_THROW(Ontcijfer(QStringLiteral("12340056"), QStringLiteral("066068")), KorvelError);
    SetOntcijferRoutine({});
}
