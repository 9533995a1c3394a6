/*
 * Runs the work done on a flight after it was read: checking and classing flight codes, completing
 * the levels of a participant, adding up a level and removing a participant. The hand-made lines
 * go through the real reader first, so they must keep the exact column widths of records 1 and 2.
 * The tests then call the engine and compare the rows left in the tables. Completion follows the
 * read, and the name of the file it is given decides whether fly-in participants compete.
 */
#include "udpmotor.h"

namespace {

// Participant and level lines made by hand; their check fields are of no
// concern to the level completion.
QString record1(const QString &lid, int mee, bool invlieger)
{
    // The head and member number fill 15 columns and are padded to 133, so that the count stands
    // at 134-136 and the fly-in flag at 137. Blanks run on to 395 and the check field makes 403,
    // the line length of record 1.
    return (QStringLiteral("1071234") + lid).leftJustified(133, ' ') +
           QStringLiteral("%1").arg(mee, 3, 10, QLatin1Char('0')) + (invlieger ? "1" : "0") + QString(395 - 137, ' ') +
           QStringLiteral("XXXXXXXX");
}

QString record2(const QString &lid, int niveau, int mee, int p1 = 0)
{
    // Up to and including P1 there are 25 columns: 15 for the head, then 2, 2, 3 and 3. The 93
    // zeros are the other 31 poules of three digits, the ten after them the stake and the
    // Spelverband, which with the check field gives 136.
    return QStringLiteral("2021234") + lid + QStringLiteral("%1").arg(niveau, 2, 10, QLatin1Char('0')) +
           QStringLiteral("00") + QStringLiteral("%1").arg(mee, 3, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(p1, 3, 10, QLatin1Char('0')) + QString(93, '0') + QStringLiteral("0000000000") +
           QStringLiteral("XXXXXXXX");
}

class UdpBewerkingenTest : public UdpMotorTest
{
protected:
    // The mee of every level row of a participant, by level; -1 where none.
    QList<int> niveaus(const QString &lid)
    {
        // Index 0 is a spare place so that a level can serve as index; mid(1) drops it and the
        // first item returned is level 1. A row of a level above 12 would fall outside the list.
        QList<int> mee(13, -1);
        for (const QVariantMap &r : rijen(dm->tbUDP2)) {
            if (r["Lidnummer"].toString() == lid)
                mee[r["Niveau"].toInt()] = r["Mee"].toInt();
        }
        return mee.mid(1);
    }
    void leesEnVulAan(const QString &naam, const QStringList &regels, const QString &aanvullen = QString())
    {
        udp->InitLezen();
        ASSERT_TRUE(udp->LeesUDP(bestand(naam, regels)));
        udp->NiveausAanvullen(aanvullen.isEmpty() ? folder.file(naam) : bestand(aanvullen, regels));
    }
};

TEST(UdpVluchtcode, ThreeCharactersALetterAndTwoDigits)
{
    struct Case
    {
        const char *code;
        bool geldig;
    };
    // The last literal is split because a \x escape takes all hex digits that follow it. É is a
    // letter, but outside A to Z, and is refused.
    const Case cases[] = {
        {"A12", true},
        {"a07", true},
        {"Z99", true},
        {"A7", false},
        {"7A1", false},
        {"AB1", false},
        {"A1B", false},
        {"A123", false},
        {"", false},
        {"\xc9"
         "01",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        RecordingMessages msg;
        if (!c.geldig)
            msg.expect("Vluchtcode moet uit 1 letter + 2 cijfers bestaan!");
        EXPECT_EQ(TUdp::ControleerVluchtcode(QString::fromLatin1(c.code), msg), c.geldig);
        if (!c.geldig) {
            EXPECT_EQ(msg.shown().last().title, "Ongeldige vluchtcode");
        }
    }
}

TEST(UdpVluchtcode, SpecialFlightsByTheirFileName)
{
    struct Case
    {
        const char *naam;
        bool speciaal;
    };
    const Case cases[] = {
        {"WA231234.UDP", true}, {"Data/DJ365234.udp", true}, {"WA121234.UDP", false}, {"wa231234.UDP", false},
        {"W1234.A23", true},    {"QXDNM24", true},           {"QXDNM25", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.naam);
        EXPECT_EQ(IsSpeciaalVluchtcode(QString::fromLatin1(c.naam)), c.speciaal);
    }
}

TEST_F(UdpBewerkingenTest, LevelsAreCompletedFromLevelOne)
{
    leesEnVulAan("DA121234.UDP", {
                                     record1("12340001", 10, false),
                                     record2("12340001", 1, 10),
                                     record2("12340001", 2, 8),
                                     record2("12340001", 7, 12),
                                     record1("12340002", 10, false),
                                     record2("12340002", 1, 10),
                                     record2("12340002", 7, 6),
                                     record1("12340003", 10, false),
                                     record2("12340003", 2, 8),
                                     record2("12340003", 8, 9),
                                     record1("12340004", 5, true),
                                     record2("12340004", 1, 5, 3),
                                     record2("12340004", 2, 5, 2),
                                     record1("12340005", 10, false),
                                     record2("12340005", 1, 10),
                                     record2("12340005", 12, 4),
                                 });
    //                                     1   2   3   4   5   6   7   8   9  10  11  12
    EXPECT_EQ(niveaus("12340001"), (QList<int>{10, 10, 10, 10, 10, 10, 10, -1, 10, -1, -1, -1}));
    // Level 1 is the measure: levels 2 to 6 and 9 are added or set to its count, so 8 became 10
    // above. Level 7 is lowered to it, 12 to 10, while the 6 here stays. Level 12 keeps its own 4
    // further down.
    EXPECT_EQ(niveaus("12340002"), (QList<int>{10, 10, 10, 10, 10, 10, 6, -1, 10, -1, -1, -1}));
    // Without a level 1 row the count is 0: that row is made, and the 8 and 9 read for levels 2
    // and 8 drop to 0.
    EXPECT_EQ(niveaus("12340003"), (QList<int>{0, 0, 0, 0, 0, 0, -1, 0, 0, -1, -1, -1}));
    EXPECT_EQ(niveaus("12340004"), (QList<int>{0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(niveaus("12340005"), (QList<int>{10, 10, 10, 10, 10, 10, -1, -1, 10, -1, -1, 4}));

    const QVariantMap nieuw = rij(dm->tbUDP2, {"12340001", 3});
    EXPECT_EQ(nieuw["Inkorfcentrum"], "1234");
    EXPECT_EQ(nieuw["Uitslagen"].toInt(), 0);
    EXPECT_EQ(nieuw["P32"].toInt(), 0);
    EXPECT_TRUE(nieuw["Poulebedrag"].isNull());
    EXPECT_EQ(rij(dm->tbUDP2, {"12340004", 1})["P1"].toInt(), 0); // a fly-in participant's poules too
    EXPECT_EQ(rij(dm->tbUDP1, {"12340004"})["Invliegduiven"], "1");
}

// The lines sort with case folded: the lines of two participants whose
// numbers differ only in case mix, so that each comes in two groups. The
// rows the first group added count as his in the second.
TEST_F(UdpBewerkingenTest, AParticipantInTwoGroupsIsCompletedOnce)
{
    leesEnVulAan("DA121234.UDP", {
                                     record1("1234000A", 10, false),
                                     record2("1234000A", 1, 10),
                                     record2("1234000A", 2, 8),
                                     record1("1234000a", 6, false),
                                     record2("1234000a", 1, 6),
                                     record2("1234000a", 2, 5),
                                 });
    //                                     1  2   3   4   5   6   7   8   9  10  11  12
    EXPECT_EQ(niveaus("1234000A"), (QList<int>{10, 0, 10, 10, 10, 10, -1, -1, 10, -1, -1, -1}));
    EXPECT_EQ(niveaus("1234000a"), (QList<int>{6, 0, 6, 6, 6, 6, -1, -1, 6, -1, -1, -1}));
}

TEST_F(UdpBewerkingenTest, OnASpecialFlightFlyInParticipantsCompete)
{
    leesEnVulAan("DA231234.UDP", {record1("12340004", 9, true), record2("12340004", 1, 5, 3)}, "WA231234.UDP");
    EXPECT_EQ(rij(dm->tbUDP1, {"12340004"})["Invliegduiven"], "0");
    // The W-name given for completing is that of a special flight, so the flag went back to 0 and
    // the levels are filled up from 9, the count at level 1; P1 keeps its 3.
    EXPECT_EQ(niveaus("12340004"), (QList<int>{9, 9, 9, 9, 9, 9, -1, -1, 9, -1, -1, -1}));
    EXPECT_EQ(rij(dm->tbUDP2, {"12340004", 1})["P1"].toInt(), 3);
}

TEST_F(UdpBewerkingenTest, LevelTotalsLeaveOutFlyInParticipants)
{
    leesVlucht();
    // A participant with nothing basketed at level 1 and a level row without
    // its participant.
    Table &d = dm->tbUDP1;
    d.insert();
    d["Lidnummer"].setAsString("12340090");
    d["Invliegduiven"].setAsString("0");
    d.post();
    for (const char *lid : {"12340090", "12349999"}) {
        Table &n = dm->tbUDP2;
        n.insert();
        n["Lidnummer"].setAsString(lid);
        n["Niveau"].setAsInteger(1);
        // Comparing through QLatin1String looks at the characters; == on two char pointers would
        // compare addresses.
        n["Mee"].setAsInteger(lid == QLatin1String("12349999") ? 40 : 0);
        n.post();
    }

    udp->BerekenTotalen(1);
    // The 40 of the row without a participant stay out of the 7. The participant with count 0 gets
    // a row in tbTotalen but does not count as taking part, hence 1.
    EXPECT_EQ(udp->GetTotaalMee(), 7);
    EXPECT_EQ(udp->GetAantalDeelnemers(), 1);
    EXPECT_EQ(udp->GetPouleTotaal(1), 7);
    EXPECT_EQ(udp->GetPouleTotaal(3), 2);
    EXPECT_EQ(udp->GetPouleTotaal(33), 0);
    const QList<QVariantMap> totalen = rijen(dm->tbTotalen);
    ASSERT_EQ(totalen.size(), 3);
    EXPECT_EQ(totalen[0]["Lidnummer"], "12340056");
    EXPECT_EQ(totalen[1]["Lidnummer"], "12340090");
    EXPECT_EQ(totalen[2]["Lidnummer"], "99999999");
    EXPECT_EQ(totalen[2]["Mee"].toInt(), 7);
    EXPECT_EQ(totalen[2]["Uitslagen"].toInt(), 1);
    EXPECT_EQ(totalen[2]["P2"].toInt(), 5);
    for (DataSource *ds : {&dm->dsUDP1, &dm->dsUDP2, &dm->dsUDP3, &dm->dsUDP4})
        EXPECT_TRUE(ds->isEnabled());

    // Nothing of the previous run may remain: with no counts at level 5 just the total row with 0
    // is left.
    udp->BerekenTotalen(5);
    EXPECT_EQ(udp->GetTotaalMee(), 0);
    EXPECT_EQ(udp->GetAantalDeelnemers(), 0);
    EXPECT_EQ(udp->GetPouleTotaal(1), 0);
    ASSERT_EQ(rijen(dm->tbTotalen).size(), 1);
    EXPECT_EQ(rijen(dm->tbTotalen)[0]["Mee"].toInt(), 0);
}

TEST_F(UdpBewerkingenTest, RemovingAParticipantTakesAllHisRows)
{
    leesVlucht();
    const Vlucht voor = vlucht();
    dm->dsUDP1.setEnabled(true);
    // VerwijderDeelnemer takes no number: it works on the participant tbUDP1 stands on, so the key
    // must be found first.
    ASSERT_TRUE(dm->tbUDP1.findKey({"12340056"}));
    udp->VerwijderDeelnemer();
    const Vlucht na = vlucht();
    EXPECT_EQ(na.udp1, voor.udp1.mid(1));
    EXPECT_EQ(na.udp2, voor.udp2.mid(2));
    EXPECT_EQ(na.udp3, voor.udp3.mid(1));
    EXPECT_EQ(na.udp4, voor.udp4.mid(3));
}

} // namespace
