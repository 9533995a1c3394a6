#include "results/groepsel.h"
#include "results/uitsgrp.h"

#include "base/textfile.h"
#include "frame/hoofd.h"

#include "vluchtfixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The fixture's club with groups: Jansen in A and C, Bakker a youth member
// (group D), Wolters in A and a youth member, Hendriks in A; de Vries and
// Smit in no group. The pigeon of 12349999 has no member at all.
struct GroepTest : VluchtTest
{
    QStringList bron;

    void SetUp() override
    {
        VluchtTest::SetUp();
        const struct
        {
            const char *lidnr, *vlaggen;
        } groepen[] = {{"0001", "AC"}, {"0002", "D"}, {"0004", "AD"}, {"0005", "A"}};
        Table &leden = dm->tbLeden;
        for (const auto &g : groepen) {
            ASSERT_TRUE(leden.findKey({"1234", QString::fromLatin1(g.lidnr)}));
            leden.edit();
            const QString vlaggen = QString::fromLatin1(g.vlaggen);
            leden.setValue("A_Groep", vlaggen.contains('A'));
            leden.setValue("B_Groep", vlaggen.contains('B'));
            leden.setValue("C_Groep", vlaggen.contains('C'));
            leden.setValue("Jeugdlid", vlaggen.contains('D'));
            leden.post();
        }
        bron = readLines("Data/QXDNB01");
    }

    // The source lines of the release record and of these members, in order.
    QStringList van(const QStringList &leden) const
    {
        QStringList uit;
        for (const QString &regel : bron)
            if (regel.startsWith('0') || leden.contains(regel.mid(11, 4)))
                uit << regel;
        return uit;
    }

    bool selecteer(const QString &groep, const QString &code = "B01")
    {
        GroepSelectie s(*ctx);
        s.SetVluchtcode(code);
        s.SetGroep(groep);
        return s.SelecteerGroep();
    }
};

TEST_F(GroepTest, EachGroupGetsTheReleaseAndItsMembers)
{
    const struct
    {
        const char *groep;
        QStringList leden;
    } gevallen[] = {
        {"A", {"0001", "0004", "0005"}},
        {"B", {}}, // no members: the release record alone
        {"C", {"0001"}},
        {"D", {"0002", "0004"}}, // the youth members, whatever their other groups
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.groep);
        ASSERT_TRUE(selecteer(QString::fromLatin1(g.groep)));
        const QString kopie = QStringLiteral("Data/Groep%1/QXDNB01").arg(QString::fromLatin1(g.groep));
        const QByteArray eerst = readBytes(kopie);
        EXPECT_EQ(readLines(kopie), van(g.leden));
        // Lines are copied unchanged, each with its check field, CR LF ended.
        EXPECT_TRUE(eerst.endsWith("\r\n"));
        ASSERT_TRUE(selecteer(QString::fromLatin1(g.groep)));
        EXPECT_EQ(readBytes(kopie), eerst);
    }
}

TEST_F(GroepTest, WithoutTheClubsFlightNothingIsWritten)
{
    QFile::remove("Data/QXDNB01");
    msg.expect("Bestand Data/QXDNB01 niet gevonden!");
    EXPECT_FALSE(selecteer("A"));
    // A flight that is not in the releases names no code.
    msg.expect("Bestand Data/QXDN niet gevonden!");
    EXPECT_FALSE(selecteer("A", "Q99"));
    EXPECT_FALSE(QFileInfo::exists("Data/GroepA/QXDNB01"));
}

struct GroepenRunTest : GroepTest
{
    QStringList modi;
    QStringList log;
    std::unique_ptr<GroepenVerwerking> run;

    void SetUp() override
    {
        GroepTest::SetUp();
        hoofd.SetGroep("C");
        run = std::make_unique<GroepenVerwerking>(
            *ctx,
            [this](const QString &letter) {
                modi << letter;
                hoofd.SetGroep(letter);
            },
            [this](const QStringList &regels) { log << regels; });
    }
};

// Group A has the report lines of its members' birds, group B (no
// members) is logged as not computed, never as "ok"; the run ends in mode V.
TEST_F(GroepenRunTest, OkOrTheReportPerGroupAndBackToTheClub)
{
    run->SetVluchtcode("B01");
    EXPECT_EQ(run->GetVluchtTekst(), "B01 Quievrain 14-06-2025");
    msg.expect("Geen gegevens voor berekening vlucht B01"); // group B: nobody basketed
    msg.expect("Selectie en berekening voltooid");
    run->Verwerk();
    EXPECT_EQ(modi, (QStringList{"A", "B", "C", "D", "V"}));
    EXPECT_EQ(hoofd.GetGroep(), "V");
    // Group B, nobody basketed, is not computed, and the log says so.
    const qsizetype b = log.indexOf("B01   B");
    ASSERT_GE(b, 0) << log.join('\n').toStdString();
    EXPECT_EQ(log.mid(b - 1, 4), (QStringList{"", "B01   B",
                                              "Niet berekend: geen gegevens voor berekening (geen duif met een "
                                              "aankomst om te berekenen).",
                                              ""}));
    EXPECT_FALSE(log.contains("B01   B   ==>   ok"));
    // Group A: an empty line, the code and group, its report, an empty line.
    EXPECT_EQ(log.mid(0, 2), (QStringList{"", "B01   A"}));
    EXPECT_TRUE(log.mid(2, b - 3).contains("12340005.003     ongeldig kloknummer \"0\""));
    EXPECT_EQ(log.value(b - 2), "");
    // The groups' places files were written in their folders.
    EXPECT_TRUE(QFileInfo::exists("Data/GroepC/QXPLB01"));
    EXPECT_EQ(readLines("Data/GroepC/QXDKB01").size(), 2); // 5 pigeons at ratio 3
}

// A group whose computation was refused is logged as failed with its
// reason, never as "ok".
TEST_F(GroepenRunTest, RefusedGroupsAreLoggedWithTheirReason)
{
    run->SetVluchtcode("Q99");
    for (int i = 0; i < 4; ++i)
        msg.expect("Er is geen vlucht geselecteerd!!");
    msg.expect("Selectie en berekening voltooid");
    run->Verwerk();
    EXPECT_EQ(log.mid(0, 4), (QStringList{"", "   A", "Er is geen vlucht geselecteerd!!", ""}));
    EXPECT_EQ(log.size(), 16);
    EXPECT_FALSE(log.join('\n').contains("ok"));

    // Without the club's flight file the copy is refused and so is the
    // computation, for want of a copy.
    log.clear();
    QFile::remove("Data/QXDNB01");
    run->SetVluchtcode("B01");
    msg.allowAll();
    const QStringList blok = run->VerwerkGroep("A");
    EXPECT_EQ(blok, (QStringList{"", "B01   A", "Bestand Data/QXDNB01 niet gevonden!",
                                 "Bestand Data/GroepA/QXDNB01 niet gevonden! Voer eerst de groepselectie van deze "
                                 "groep uit voor deze vlucht!",
                                 ""}));
}

} // namespace
