/*
 * Checks how single record lines are filled, read and sorted, using plain strings without tables
 * or files. ZetVeld and GetVeld count columns from 1, while the QString calls beside them count
 * from 0, so column 137 is index 136. The sample lines come from voorbeeldRegel, and most setter
 * checks compare the whole line, so a shifted column behind the field shows up too. The ring
 * helpers work on the ten characters of prefix and number. The tests share no state and can run in
 * any order.
 */
#include "udp/recordalgemeen.h"
#include "udp/udprec.h"

#include "udpfixture.h"

#include <gtest/gtest.h>

namespace {

// ZetVeldOpmaak pads the value to the width, with zeros in front or blanks behind, and lays it
// over the line from the given column. The width is a minimum: a longer value goes in whole and
// overwrites what follows.
TEST(TAlgemeenRec, PutHelpersFillButNeverCut)
{
    struct Case
    {
        const char *name;
        QString regel;
        bool padRechts;
        QString waarde;
        int positie, breedte;
        QString uit;
    };
    // Traced: "7" at column 4 with width 4 becomes "0007", and the empty line first gets three
    // blanks. "12345" at column 1 with width 3 overwrites columns 1-5 and leaves "XX".
    const Case cases[] = {
        {"zeros in front on an empty line", "", false, "7", 4, 4, "   0007"},
        {"blanks after", "", true, "ab", 3, 5, "  ab   "},
        {"over existing characters", "XXXXXXXXXX", false, "12", 2, 3, "X012XXXXXX"},
        {"longer value is not cut", "XXXXXXX", false, "12345", 1, 3, "12345XX"},
        {"longer padded text is not cut", "XXXXXXXXX", true, "abcdef", 2, 3, "XabcdefXX"},
        {"runs past the end", "XXX", true, "ab", 3, 3, "XXab "},
        {"exact width", "XXXX", false, "99", 3, 2, "XX99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TAlgemeenRec rec(c.regel);
        rec.ZetVeldOpmaak(c.padRechts, c.waarde, c.positie, c.breedte);
        EXPECT_EQ(rec.GetRecord(), c.uit);
    }
}

TEST(TAlgemeenRec, ZetVeldAndGetVeld)
{
    TAlgemeenRec rec;
    rec.ZetVeld("AB", 5);
    EXPECT_EQ(rec.GetRecord(), "    AB");
    // Columns 1-3 are overwritten; the blank in column 4 and the "AB" behind it stay.
    rec.ZetVeld("xyz", 1);
    EXPECT_EQ(rec.GetRecord(), "xyz AB");
    EXPECT_EQ(rec.GetVeld(2, 3), "yz ");
    // Reading past the end gives the characters that are there, and a start behind the end gives
    // an empty string.
    EXPECT_EQ(rec.GetVeld(5, 10), "AB");
    EXPECT_EQ(rec.GetVeld(9, 2), "");
    rec.SetRecord("nieuw");
    EXPECT_EQ(rec.GetVeld(1, 5), "nieuw");
}

TEST(TUDPRec, GettersReadTheSampleLines)
{
    const TUDP1Rec r1(voorbeeldRegel('1'));
    EXPECT_EQ(r1.GetInkorfcentrum(), "1234");
    EXPECT_EQ(r1.GetVernr(), "1234");
    EXPECT_EQ(r1.GetLidnummer(), "12340056");
    EXPECT_EQ(r1.GetMee(), "007");
    // The text form keeps the width of three, with blanks for the leading zeros.
    EXPECT_EQ(r1.GetMeeTekst(), "  7");
    EXPECT_FALSE(r1.HeeftInvliegduiven());

    const TUDP2Rec r2(voorbeeldRegel('2'));
    EXPECT_EQ(r2.GetLidnummer(), "12340056");
    EXPECT_EQ(r2.GetNiveau(), "01");
    EXPECT_EQ(r2.GetMee(), "007");

    const TUDP3Rec r3(voorbeeldRegel('3'));
    EXPECT_EQ(r3.GetLidnummer(), "12340056");
    EXPECT_EQ(r3.GetKloknummer(), "01");
    // Ten characters: the day 1506 followed by the time 180000. The getters for day and time below
    // return the two parts.
    EXPECT_EQ(r3.GetMKAfslag(), "1506180000");
    EXPECT_EQ(r3.GetLKAfslag(), "1506180003");
    EXPECT_EQ(r3.GetMKAfslagdag(), "1506");
    EXPECT_EQ(r3.GetMKAfslagtijd(), "180000");
    EXPECT_EQ(r3.GetLKAfslagdag(), "1506");
    EXPECT_EQ(r3.GetLKAfslagtijd(), "180003");

    const TUDP4Rec r4(voorbeeldRegel('4'));
    EXPECT_EQ(r4.GetLidnummer(), "12340056");
    EXPECT_EQ(r4.GetGetekende(), "001");
    EXPECT_EQ(r4.GetKloknummer(), "01");
    EXPECT_EQ(r4.GetVaknummer(), "003");
    EXPECT_EQ(r4.GetAankomstdag(), "1506");
    EXPECT_EQ(r4.GetAankomsttijd(), "113015");
    EXPECT_EQ(r4.GetControletijd(), "000000");
    EXPECT_EQ(r4.GetControleklok(), "00");
    // Returned with its trailing blank: the field is eight wide and is not trimmed.
    EXPECT_EQ(r4.GetMerkspecifiekeGegevens(), "BENZING ");

    // A line that breaks off after column 13: the member number, columns 8-15, yields its first
    // six characters, and Getekende at 33-35 yields nothing.
    const TUDP4Rec kort("4071234123400");
    EXPECT_EQ(kort.GetLidnummer(), "123400");
    EXPECT_EQ(kort.GetGetekende(), "");
}

TEST(DuitsRingnummer, DropsUpToThreeZerosAfterThePrefix)
{
    // The answer stays seven characters wide: each zero dropped from columns 5-7 makes room for
    // one more prefix character on the left. Traced for the short field: "12300456" is filled to
    // ten, column 5 is "0" and column 6 is "4", so columns 3-4 ("30") and 6-10 ("456" and two
    // blanks) remain.
    const struct
    {
        const char *tien; // prefix and number
        const char *ring;
    } gevallen[] = {
        {"1231234567", "1234567"}, // character 5 not "0": characters 4-10
        {"0123456789", "3456789"},
        {"1230034567", "3034567"}, // 5 "0", 6 not: 3-4 and 6-10
        {"0123004567", "1234567"}, // 5 and 6 "0", 7 not: 2-4 and 7-10
        {"0123000456", "0123456"}, // 5, 6 and 7 "0": 1-4 and 8-10
        {"1230000567", "1230567"},
        {"1230000067", "1230067"},   // a fourth zero stays
        {"12300456", "30456  "},     // a short field is filled with blanks
        {"0123000456XY", "0123456"}, // a long one is cut to ten
        {"", "       "},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.tien);
        EXPECT_EQ(DuitsRingnummer(QString::fromLatin1(g.tien)), QString::fromLatin1(g.ring));
    }
}

// The same answer for a text and for a record's Windows-1252 bytes.
TEST(IsDuitseRing, FirstCharacterDInEitherCase)
{
    // The first character alone decides. Nothing is trimmed, so a blank before the D makes it
    // false, while "DE" counts as German.
    const struct
    {
        const char *land;
        bool duits;
    } gevallen[] = {
        {"D", true},   {"d", true},   {"D   ", true}, {"DE", true},    {"", false},
        {"NL", false}, {" D", false}, {"B", false},   {"\xC4", false}, // "Ä": no D
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.land);
        // Latin-1 and Windows-1252 agree on C4, so both overloads are given the same letter.
        EXPECT_EQ(IsDuitseRing(QString::fromLatin1(g.land)), g.duits);
        EXPECT_EQ(IsDuitseRing(QByteArrayView(g.land)), g.duits);
    }
}

// Characters 4 to 10 of prefix and number, of a text, a view and a line's
// bytes alike.
TEST(RingZonderVoorloop, TheNumberAfterThePrefixAsFarAsTheTextGoes)
{
    const struct
    {
        const char *naam;
        const char *tien;
        const char *ring;
    } gevallen[] = {
        {"ten characters", "0001234567", "1234567"},
        {"a prefix of its own", "ABC7654321", "7654321"},
        {"short: what there is", "ABC12345", "12345"},
        {"the prefix only", "ABC", ""},
        {"less than the prefix", "AB", ""},
        {"empty", "", ""},
        {"long: cut to seven", "0001234567XY", "1234567"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QString tekst = QString::fromLatin1(g.tien);
        // Unlike DuitsRingnummer, a short result is not filled up: "ABC12345" gives five
        // characters. A caller that needs seven has to pad.
        EXPECT_EQ(RingZonderVoorloop(tekst), QString::fromLatin1(g.ring));
        EXPECT_EQ(RingZonderVoorloop(QStringView(tekst)), QString::fromLatin1(g.ring));
        EXPECT_EQ(RingZonderVoorloop(QByteArrayView(g.tien)), QByteArrayView(g.ring));
    }
}

TEST(TUDPRec, MeeTekst)
{
    struct Case
    {
        QString mee;
        QString tekst;
    };
    // Leading zeros alone turn into blanks: "100" keeps its zeros and "000" becomes three blanks.
    const Case cases[] = {{"100", "100"}, {"010", " 10"}, {"007", "  7"}, {"000", "   "}, {"120", "120"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mee.toStdString());
        TUDP1Rec r(voorbeeldRegel('1'));
        // Mee stands at columns 134-136, right before the fly-in mark at 137.
        r.ZetVeld(c.mee, 134);
        EXPECT_EQ(r.GetMeeTekst(), c.tekst);
    }
}

TEST(TUDPRec, SettersChangeOnlyTheirColumns)
{
    const QString r1 = voorbeeldRegel('1');
    TUDP1Rec rec1(r1);
    rec1.SetInvliegduiven(true);
    EXPECT_TRUE(rec1.HeeftInvliegduiven());
    EXPECT_EQ(rec1.GetRecord(), r1.left(136) + "1" + r1.mid(137));
    // A short centre gets zeros in front, so the field keeps its four columns and the line its
    // length.
    rec1.SetInkorfcentrum("12");
    EXPECT_EQ(rec1.GetRecord().mid(3, 4), "0012");
    EXPECT_EQ(rec1.GetRecord().size(), r1.size());
    rec1.SetInkorfcentrum("123456"); // cut: the member number behind it stays
    EXPECT_EQ(rec1.GetRecord().mid(3, 12), "123412340056");

    const QString r4 = voorbeeldRegel('4');
    TUDP4Rec rec4(r4);
    rec4.SetMerkspecifiekeGegevens("TIPES");
    // Columns 125-132, filled with blanks to eight. The setter also cuts at eight, which
    // ZetVeldOpmaak does not do by itself.
    EXPECT_EQ(rec4.GetRecord(), r4.left(124) + "TIPES   " + r4.mid(132));
    rec4.SetMerkspecifiekeGegevens("VEELTELANG");
    EXPECT_EQ(rec4.GetRecord(), r4.left(124) + "VEELTELA" + r4.mid(132));

    TUDP2Rec rec2(voorbeeldRegel('2'));
    rec2.SetInkorfcentrum("");
    EXPECT_EQ(rec2.GetInkorfcentrum(), "0000");
    TUDP3Rec rec3(voorbeeldRegel('3'));
    rec3.SetInkorfcentrum("987");
    EXPECT_EQ(rec3.GetInkorfcentrum(), "0987");
}

TEST(TUDPRec, SorteerUDPPutsParticipantsTogether)
{
    QStringList regels{"9040000", "40712341234005600000000000000000000", "10712341234005600", "000051506",
                       "20212341234005601"};
    TUDPRec::SorteerUDP(regels);
    QString soorten;
    // Collects the record types in sorted order. Taking r[0] needs non-empty lines, which holds
    // for this input.
    for (const QString &r : regels)
        soorten += r[0];
    EXPECT_EQ(soorten, "01249");
}

// Records 1-4 are ordered by member number first, then by type, then by level, clock or pigeon
// number. So record 4 of 12340056 comes before record 1 of 12340099. Record 0 goes in front, and
// types 5 and up follow the participants.
TEST(TUDPRec, SorteerUDPOrdersWithinAParticipantAndTheRestByType)
{
    // Type, version 07 and centre 1234 fill columns 1-7 and the member number 8-15, so the tail
    // starts at column 16. For records 2 and 3 that is the level or clock number.
    const auto lid = [](char soort, const QString &lidnummer, const QString &staart) {
        return QString(QLatin1Char(soort)) + QStringLiteral("071234") + lidnummer + staart;
    };
    // Record 4 carries Getekende at 33-35; 16-32 are other fields.
    const QString vulling4(17, QLatin1Char('x'));
    const QStringList invoer{
        "802laatste",
        lid('4', "12340099", vulling4 + "002"),
        lid('3', "12340056", "02"),
        "702C0101KR",
        lid('4', "12340056", vulling4 + "010"),
        lid('2', "12340056", "02"),
        lid('1', "12340099", ""),
        "501b",
        lid('4', "12340056", vulling4 + "002"),
        lid('2', "12340056", "01"),
        lid('1', "12340056", ""),
        "501A",
        lid('3', "12340056", "01"),
        "00005",
        "501b",
        lid('2', "12340099", "01"),
    };
    const QStringList verwacht{
        "00005",
        lid('1', "12340056", ""),
        lid('2', "12340056", "01"),
        lid('2', "12340056", "02"),
        lid('3', "12340056", "01"),
        lid('3', "12340056", "02"),
        lid('4', "12340056", vulling4 + "002"),
        lid('4', "12340056", vulling4 + "010"),
        lid('1', "12340099", ""),
        lid('2', "12340099", "01"),
        lid('4', "12340099", vulling4 + "002"),
        "501A", // letter case ignored: A before b
        "501b",
        "501b", // equal lines both stay
        "702C0101KR",
        "802laatste",
    };
    QStringList regels = invoer;
    TUDPRec::SorteerUDP(regels);
    EXPECT_EQ(regels, verwacht);
}

TEST(TUDPRec, SorteerUDPKeepsEmptyAndShortLines)
{
    // The empty line has no type to look at, and "1" and "4" have no member number. Sorting must
    // cope with both and lose no line.
    QStringList regels{"1", "", "00005", "4"};
    TUDPRec::SorteerUDP(regels);
    EXPECT_EQ(regels.size(), 4);
    EXPECT_TRUE(regels.contains(""));
    EXPECT_TRUE(regels.contains("1"));
    EXPECT_TRUE(regels.contains("4"));
    // Record 0 still goes before a participant line without a number. Where the empty line ends up
    // is left open.
    EXPECT_LT(regels.indexOf("00005"), regels.indexOf("1"));
}

} // namespace
