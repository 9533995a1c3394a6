/*
 * Sends lines of record types 3, 4 and 9 through LeesUDP and checks the flight tables, the error
 * list and the status. Most tests start from the lines of the stored flight and patch single
 * columns with zet. The file name matters: a W-file merges into pigeons already stored, while a
 * D-file also adds new ones. InitLezen gives fresh flight tables, so it comes before a read that
 * must start empty and is left out where a read has to build on the previous one. Expected
 * messages are announced before the read that shows them.
 */
#include "udpmotor.h"

namespace {

class UdpRecord34Test : public UdpMotorTest
{
protected:
    QStringList vluchtRegels = readLines(fixture("QXDNA12"));
    // Line 6 of the stored flight: pigeon 1 of 12340056, version 07.
    QString duif1() const { return vluchtRegels[5]; }
    // Line 5: clock 1 of 12340056, version 05.
    QString klok1() const { return vluchtRegels[4]; }

    // Overwrites as many characters as the value has, starting at a column counted from 1. The
    // line keeps its length, so calls can be nested without shifting each other's columns.
    // Example: zet(duif1(), 2, "03") replaces columns 2-3, the version.
    static QString zet(QString regel, int positie, const QString &waarde)
    {
        return regel.replace(positie - 1, waarde.size(), waarde);
    }
};

TEST_F(UdpRecord34Test, WFileUpdatesClocksAndArrivalsOfStoredPigeonsOnly)
{
    leesVlucht();
    // No InitLezen here: it would empty the tables, and the W-file would find no stored pigeon to
    // update.
    ASSERT_TRUE(udp->LeesUDP(kopie(QStringLiteral("WA121234.UDP"))));

    // The clock number is given as an integer; rij compares key values as text, so 1 matches
    // however the table returns it.
    const QVariantMap klok = rij(dm->tbUDP3, {"12340056", 1});
    EXPECT_EQ(klok["MKAfslagtijd"], "190000");
    EXPECT_EQ(klok["LKAfslagtijd"], "190004");
    EXPECT_EQ(klok["SerienummerKlok"], "ABCD00000000");

    const QVariantMap d1 = rij(dm->tbUDP4, {"12340056", 1});
    EXPECT_EQ(d1["Vaknummer"].toInt(), 11);
    EXPECT_EQ(d1["Aankomsttijd"], "120000");
    EXPECT_EQ(d1["Vleugelmerk"], "W1");
    EXPECT_EQ(d1["ControlegetalEC"], "0AB2");
    EXPECT_EQ(d1["WCS_Code"], "21");
    EXPECT_EQ(d1["MerkspecifiekeGegevens"], "TAUBE");
    EXPECT_EQ(d1["SerienrDatalogger"], "LOG00009");
    EXPECT_EQ(d1["SerienrAankomstantenne"], "ANT00009");
    // What basketing fixed stays.
    EXPECT_EQ(d1["Chipring"], "A1B2C3D4");
    EXPECT_EQ(d1["SerienrInkorfantenne"], "ANT00001");
    EXPECT_EQ(d1["InkorfTijd"], "150000");
    EXPECT_EQ(d1["EntingsDatum"], "150324");
    EXPECT_EQ(d1["KlokHandmatig"], "KRH");

    const QVariantMap d2 = rij(dm->tbUDP4, {"12340056", 2});
    EXPECT_EQ(d2["RingJaar"], "23"); // the W-file's 22 is reported, not taken
    EXPECT_EQ(d2["Aankomsttijd"], "121000");
    EXPECT_TRUE(rij(dm->tbUDP4, {"12340056", 7}).isEmpty()); // a W-file adds no pigeon
    // Day 0000 and time 000000 empty an arrival that was there.
    const QVariantMap p2 = rij(dm->tbUDP4, {"12340078", 1});
    EXPECT_EQ(p2["Aankomstdag"], "");
    EXPECT_EQ(p2["Aankomsttijd"], "");
}

TEST_F(UdpRecord34Test, VersionRulesOfThePigeonLine)
{
    leesVlucht();
    // A copy of all four flight tables, so that a change in any of them shows.
    const Vlucht voor = vlucht();

    // W-file, version 03: a stored pigeon gets a message and is not changed;
    // one that is not stored gets only the error line.
    msg.expect("Onbekend of verouderd versienummer voor UDP recordsoort 4\n\nin regel 1");
    // The first line carries the arrival time 999999, which would stand out if it were merged. The
    // second names pigeon 8, which is not stored.
    ASSERT_TRUE(udp->LeesUDP(bestand("WA121234.UDP", {
                                                         zet(zet(duif1(), 2, "03"), 53, "1506999999"),
                                                         zet(zet(duif1(), 2, "03"), 33, "008"),
                                                     })));
    EXPECT_EQ(vlucht(), voor);
    EXPECT_EQ(udp->GetFoutLijst(), QStringList{"12340056   8e get. niet gevonden in bestaande bestand, ringnummer en "
                                               "tijd niet toegevoegd "});

    // W-file, version 08: merged as 07; a different ring prefix is no error.
    ASSERT_TRUE(udp->LeesUDP(bestand("WA121234.UDP", {zet(zet(zet(duif1(), 2, "08"), 115, "99"), 23, "555")})));
    EXPECT_EQ(rij(dm->tbUDP4, {"12340056", 1})["WCS_Code"], "99");
    // The error line of the previous read is gone although InitLezen was not called: each LeesUDP
    // here reports its own errors.
    EXPECT_EQ(udp->GetFoutLijst(), QStringList());

    // D-file, version 08: unknown; the stored pigeon stays as it was.
    msg.expect("Onbekend versienummer voor UDP recordsoort 4\n\nin regel 1");
    // Taken after the merge above, so WCS_Code is 99 here and a 77 from the refused line would
    // show.
    const QVariantMap bewaard = rij(dm->tbUDP4, {"12340056", 1});
    ASSERT_TRUE(udp->LeesUDP(bestand("DA121234.UDP", {zet(zet(duif1(), 2, "08"), 115, "77")})));
    EXPECT_EQ(rij(dm->tbUDP4, {"12340056", 1}), bewaard);
}

TEST_F(UdpRecord34Test, ValueRulesOfThePigeonLine)
{
    // Version 05 lines: GetekendeDuivin at 77-79, the "KRH" mark at 149-151.
    const QString v05 = zet(duif1().left(148), 2, "05") + QStringLiteral("   ") + QStringLiteral("XXXXXXXX");
    struct Case
    {
        const char *name;
        QString regel;
        const char *veld;
        // A null value means that the field must be null, which is something else than an empty
        // text.
        QVariant waarde;
    };
    // For the arrival, columns 53-56 are the day and 57-62 the time. Time 000000 counts as
    // midnight when there is a day, as in 1205000000; with day 0000 it means no arrival, and the
    // day becomes empty.
    const Case cases[] = {
        {"compartment 000 is no value", zet(duif1(), 50, "000"), "Vaknummer", QVariant()},
        {"blank compartment", zet(duif1(), 50, "   "), "Vaknummer", QVariant()},
        {"day with time 000000 keeps the time", zet(duif1(), 53, "1205000000"), "Aankomsttijd", "000000"},
        {"no day, no time", zet(duif1(), 53, "0000000000"), "Aankomstdag", ""},
        {"gummi of zeros", zet(duif1(), 42, "000000"), "Gummi2", ""},
        {"krh in lower case", zet(duif1(), 155, "krh"), "KlokHandmatig", "KRH"},
        {"KR and a blank", zet(duif1(), 155, "KR "), "KlokHandmatig", ""},
        {"fly-in number with blanks", zet(v05, 77, " 3 "), "GetekendeDuivin", 3},
        {"fly-in number of letters", zet(v05, 77, "abc"), "GetekendeDuivin", 0},
        {"mark of version 05", zet(v05, 149, "KRH"), "KlokHandmatig", "KRH"},
        {"version 05 has no vaccination date", v05, "EntingsDatum", ""},
        {"clock number not a number", zet(duif1(), 48, "x1"), "Kloknummer", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes the same pigeon, so the tables are emptied first to keep out values of
        // the case before.
        udp->InitLezen();
        ASSERT_TRUE(udp->LeesUDP(bestand("DA121234.UDP", {c.regel})));
        const QVariant waarde = rij(dm->tbUDP4, {"12340056", 1}).value(QString::fromLatin1(c.veld));
        if (c.waarde.isNull())
            EXPECT_TRUE(waarde.isNull()) << waarde.toString().toStdString();
        else
            EXPECT_EQ(waarde.toString(), c.waarde.toString());
    }
}

TEST_F(UdpRecord34Test, SameLinesTwiceInOneFile)
{
    // A pigeon: the second line replaces the first whole, also the fields
    // its older version does not carry.
    const QString v01 = zet(duif1().left(87), 2, "01");
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(bestand("DA121234.UDP", {duif1(), zet(v01, 80, "CHIP0002")})));
    const QVariantMap duif = rij(dm->tbUDP4, {"12340056", 1});
    EXPECT_EQ(duif["Chipring"], "CHIP0002");
    EXPECT_EQ(duif["InkorfDag"], "");
    EXPECT_EQ(duif["EntingsDatum"], "");

    // A clock: the second line overwrites what its version carries and the
    // rest stays.
    const QString v02 = zet(klok1().left(58), 2, "02") + QStringLiteral("XXXXXXXX");
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(bestand("DA121234.UDP", {klok1(), zet(zet(v02, 42, "191919"), 58, "2")})));
    const QVariantMap klok = rij(dm->tbUDP3, {"12340056", 1});
    EXPECT_EQ(klok["MKAfslagtijd"], "191919");
    EXPECT_EQ(klok["Kloktype"].toInt(), 2);
    EXPECT_EQ(klok["SerienummerKlok"], "ABCD00000000");
    EXPECT_EQ(klok["ControlegetalEC"], "CTRL1234");
}

TEST_F(UdpRecord34Test, ClockAndPigeonNumbersOutsideTheirRange)
{
    msg.expect("\"12340056 5 ongeldig kloknummer\"");
    msg.expect("\"12340056 0 ongeldige get\"");
    msg.expect("Onbekend versienummer voor UDP recordsoort 3\n\nin regel 4");
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(
        bestand("DA121234.UDP", {
                                    zet(klok1(), 16, "05"),
                                    zet(duif1(), 33, "000"),
                                    zet(zet(klok1(), 16, "02"), 58, " "), // version 05: a blank clock type is 0
                                    zet(klok1(), 2, "06"),
                                })));
    EXPECT_TRUE(rij(dm->tbUDP3, {"12340056", 5}).isEmpty());
    EXPECT_TRUE(rij(dm->tbUDP4, {"12340056", 0}).isEmpty());
    EXPECT_EQ(rij(dm->tbUDP3, {"12340056", 2})["Kloktype"].toInt(), 0);
    // Clock 2 alone remains: clock 5 was refused, and the version 06 line for clock 1 added
    // nothing.
    EXPECT_EQ(rijen(dm->tbUDP3).size(), 1);
}

TEST_F(UdpRecord34Test, ClosingRecordChecksTheTotals)
{
    const QString sluit = vluchtRegels.last();
    struct Case
    {
        const char *name;
        QString regel;
        QString status;
        bool melding;
    };
    // The totals are fifteen columns wide: record 1 at 25-39, 2 at 40-54, 3 at 55-69, 4 at 70-84
    // and the basketing control at 85-99. Patching column 39, 54, 84 or 99 therefore changes the
    // last digit of one total. A difference in column 24, before these totals, does not affect the
    // status.
    const Case cases[] = {
        {"all agree", sluit, "Bestand is correct", false},
        {"totals 2 and 4 wrong", zet(zet(sluit, 54, "7"), 84, "3"),
         "\nControle UDP2 niet correct!\nControle UDP4 niet correct!", false},
        {"only record 0 differs", zet(sluit, 24, "1"), "Bestand is correct", false},
        {"basketing control wrong", zet(sluit, 99, "0"), "\nControlegetal inkorving niet correct!", false},
        {"unknown version, checked all the same", zet(zet(sluit, 2, "05"), 39, "1"), "\nControle UDP1 niet correct!",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The unknown version gives a message, but the totals are still compared, so the status
        // names the wrong one.
        if (c.melding)
            msg.expect("Onbekend versienummer voor UDP recordsoort 9");
        // A copy per case, so that the patched closing line does not reach the next case.
        QStringList regels = vluchtRegels;
        regels.last() = c.regel;
        udp->InitLezen();
        ASSERT_TRUE(udp->LeesUDP(bestand("QXDNA12", regels)));
        EXPECT_EQ(udp->GetStatus(), c.status);
    }
    // Without a closing record.
    udp->InitLezen();
    // Drops the last line. The read still returns true, so the status is what tells the caller
    // that the closing record was absent.
    ASSERT_TRUE(udp->LeesUDP(bestand("QXDNA12", vluchtRegels.mid(0, vluchtRegels.size() - 1))));
    EXPECT_EQ(udp->GetStatus(), "Geen sluitrecord gevonden!");
}

} // namespace
