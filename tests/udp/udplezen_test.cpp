/*
 * Drives the UDP reader with stored, current, W and old files and checks the tables, status and
 * log files it leaves. InitLezen starts a flight afresh; the LeesUDP calls after it add to the
 * same tables, which is how a W-file is merged into a stored flight. Lines are split and checked
 * ahead in batches, then handled one by one with the layout that belongs to their type and
 * version. A bad number or a locked table undoes the whole read, while an unknown record or a
 * wrong check field is reported and the read goes on.
 */
#include "udp/udpintern.h"
#include "udp/udplayout.h"

#include "udpmotor.h"

#include <sqlite3.h>

namespace {

// The rest lines of the stored flight file QXDNA12 in the order of the rest
// list; its own record 7 is not among them.
const QStringList kRestVanVlucht = {
    QStringLiteral("502Iets van een ander programma01BA6AC8"),
    QStringLiteral("601Oude versie van een ander9A59F42A"),
    QStringLiteral("705ANDERPROGRAMMAF48BEFA4"),
};

using UdpLezenTest = UdpMotorTest;

TEST(UdpRegels, LinesEndAtCrLfCrOrLfAndNulEndsTheText)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList regels;
    };
    // The cases with a NUL give their length, as a QByteArray made from a bare literal would stop
    // at that NUL. A line end closes a line and opens no new one, so a file ending in CR LF has no
    // empty last line.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR and LF", "a\rb\nc", {"a", "b", "c"}},
        {"LF before CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty line kept", "a\r\n\r\nb", {"a", "", "b"}},
        {"NUL ends the text", QByteArray("a\r\nb\0c\r\nd", 10), {"a", "b"}},
        {"NUL after a line end", QByteArray("a\n\0b\n", 5), {"a"}},
        {"NUL between CR and LF", QByteArray("a\r\0\nb", 5), {"a"}},
        {"NUL first", QByteArray("\0a\n", 3), {}},
        {"empty file", "", {}},
        {"Windows-1252", "\xe9", {QStringLiteral("é")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UdpIntern::SplitsRegels(c.bytes), c.regels);
    }
}

// The lines checked ahead come in batches in their order, each line whole;
// after the last the reader answers empty, also when asked again.
TEST(UdpVooruitlezer, GivesTheLinesInBatchesThenEmptyEachTimeAfter)
{
    // Nothing, one line, exactly the limit of one batch, and 2500, which takes at least three
    // batches of 1024. The count runs on over the batches, so a line lost or swapped at a boundary
    // shows.
    for (const int aantal : {0, 1, 1024, 2500}) {
        SCOPED_TRACE(aantal);
        QByteArray bytes;
        for (int i = 0; i < aantal; ++i)
            bytes += QByteArray::number(i) + "\r\n";
        UdpIntern::Vooruitlezer vooruit(bytes);
        int gelezen = 0;
        for (std::vector<UdpIntern::Vooruitlezer::Regel> partij = vooruit.volgende(); !partij.empty();
             partij = vooruit.volgende()) {
            EXPECT_LE(partij.size(), 1024u);
            for (const UdpIntern::Vooruitlezer::Regel &regel : partij)
                EXPECT_EQ(regel.bytes, QByteArray::number(gelezen++));
        }
        EXPECT_EQ(gelezen, aantal);
        // An empty batch is the sign that stops a caller's loop, so asking again must not fail or
        // begin anew.
        for (int keer = 0; keer < 3; ++keer)
            EXPECT_TRUE(vooruit.volgende().empty()) << keer;
    }
}

TEST(UdpLeesLayout, OlderVersionsTakeTheirFieldsAtTheirOwnColumns)
{
    struct Case
    {
        QChar soort;
        const char *versie;
        const char *veld;
        int positie;
        int breedte;
    };
    // A field moves with the version of its record: KlokHandmatig of record 4 begins at 110, 115,
    // 149 and 155 in versions 03, 04, 05 and 07. Cutting an old line with a newer layout would
    // therefore give pieces of its neighbours.
    const Case cases[] = {
        {'0', "00", "Losdatum", 2, 6},
        {'0', "00", "UDPNaam", 70, 12},
        {'0', "01", "LosplaatsLongitude", 84, 10},
        {'0', "04", "Weer", 113, 10},
        {'1', "00", "Lidnummer", 6, 8},
        {'1', "00", "Mee", 112, 3},
        {'1', "00", "Invliegduiven", 115, 1},
        {'1', "01", "Email", 163, 48},
        {'1', "03", "SpelerSoort", 375, 1},
        {'2', "00", "P1", 21, 3},
        {'2', "00", "P32", 114, 3},
        {'2', "01", "Poulebedrag", 119, 6},
        {'3', "00", "LKAfslagtijd", 50, 6},
        {'3', "02", "Kloktype", 58, 1},
        {'3', "03", "SerienummerKlok", 59, 12},
        {'3', "05", "ControlegetalEC", 72, 8},
        {'4', "00", "Getekende", 31, 3},
        {'4', "00", "Aankomsttijd", 55, 6},
        {'4', "02", "Chipring", 80, 8},
        {'4', "03", "KlokHandmatig", 110, 3},
        {'4', "04", "ControlegetalEC", 111, 4},
        {'4', "04", "KlokHandmatig", 115, 3},
        {'4', "06", "GetekendeDuivin", 77, 3},
        {'4', "05", "KlokHandmatig", 149, 3},
        {'4', "07", "KlokHandmatig", 155, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, char(c.soort.unicode())) + " " + c.versie + " " + c.veld);
        const UdpLayout::Record *layout = UdpLayout::LeesLayout(c.soort, QString::fromLatin1(c.versie));
        ASSERT_NE(layout, nullptr);
        const UdpLayout::Veld &v = layout->veld(QString::fromLatin1(c.veld));
        EXPECT_EQ(v.positie, c.positie);
        EXPECT_EQ(v.breedte, c.breedte);
    }
    struct Ontbreekt
    {
        QChar soort;
        const char *versie;
        const char *veld;
    };
    // These versions lack these fields. veld throws for a name the layout does not have, so code
    // that reads several versions must ask heeftVeld first.
    const Ontbreekt zonder[] = {
        {'0', "00", "LosplaatsLatitude"}, {'0', "01", "Weer"},          {'1', "00", "Latitude"},
        {'1', "01", "Voorzitter"},        {'3', "00", "Kloktype"},      {'3', "02", "SerienummerKlok"},
        {'4', "02", "GetekendeDuivin"},   {'4', "02", "KlokHandmatig"}, {'4', "06", "EntingsDatum"},
    };
    for (const Ontbreekt &c : zonder) {
        SCOPED_TRACE(std::string(c.versie) + " " + c.veld);
        EXPECT_FALSE(
            UdpLayout::LeesLayout(c.soort, QString::fromLatin1(c.versie))->heeftVeld(QString::fromLatin1(c.veld)));
    }
    // An unknown version gives a null pointer, not the nearest layout. Version 03 of record 0 is a
    // hole: 01 and 04 exist. Record 5 belongs to other programs and has none.
    for (const auto &[soort, versie] :
         {std::pair{'0', "03"}, {'1', "08"}, {'2', "03"}, {'3', "06"}, {'4', "08"}, {'5', "02"}}) {
        SCOPED_TRACE(versie);
        EXPECT_EQ(UdpLayout::LeesLayout(QLatin1Char(soort), QString::fromLatin1(versie)), nullptr);
    }
    EXPECT_EQ(UdpLayout::OudRecord9().veld(u"Controle4").positie, 68);
}

TEST(UdpRegels, FlightCodeFromAFileName)
{
    struct Case
    {
        const char *naam;
        const char *code;
    };
    // The leading letters may be in either case and the code comes back in capitals. The old form
    // D1234.A12 is not taken apart here, and QXDNA1 is one character short of a code.
    const Case cases[] = {
        {"QXDNA12", "A12"},   {"Data/Inkorf/qxdnb05", "B05"}, {"DA121234.UDP", "A12"}, {"wa125412.udp", "A12"},
        {"XA121234.UDP", ""}, {"mijnvlucht.udp", ""},         {"D1234.A12", ""},       {"QXDNA1", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.naam);
        EXPECT_EQ(VluchtcodeUitNaam(QString::fromLatin1(c.naam)), QString::fromLatin1(c.code));
    }
}

TEST_F(UdpLezenTest, StoredFlightFileFillsTheTablesWithTheOwnClubOnly)
{
    leesVlucht();
    // The control total adds the characters as signed bytes: é is 233 in Windows-1252 and counts
    // as 233 - 256 = -23. Counted as 233 it would differ from the total in the closing record.
    EXPECT_EQ(udp->GetStatus(), "Bestand is correct"); // "é" counted as -23
    EXPECT_EQ(udp->GetUDPNaam(), "WA121234.UDP");
    EXPECT_EQ(udp->GetLosdatum(), "150624");
    EXPECT_EQ(udp->GetFormaat(), "04");
    EXPECT_EQ(udp->GetAantalCRCFouten(), 0);

    const Vlucht v = vlucht();
    ASSERT_EQ(v.udp1.size(), 2); // club 9999 is not read in mode V
    const QVariantMap p1 = v.udp1[0];
    EXPECT_EQ(p1["Lidnummer"], "12340056");
    EXPECT_EQ(p1["Inkorfcentrum"], "1234");
    EXPECT_EQ(p1["XCoord"], "1234560");
    EXPECT_EQ(p1["Latitude"], "+520102.30");
    EXPECT_EQ(p1["ZondagSpeler"], "1");
    EXPECT_EQ(p1["Naam"], QStringLiteral("Jansen-Hé"));
    EXPECT_EQ(p1["Woonplaats"], "Ede");
    EXPECT_EQ(p1["Mee"].toInt(), 7);
    EXPECT_EQ(p1["Invliegduiven"], "0");
    EXPECT_EQ(p1["Telefoon"], "0318123456");
    EXPECT_EQ(p1["Voorzitter"], "1");
    EXPECT_EQ(p1["Secretaris"], "0");
    EXPECT_EQ(p1["SpelerSoort"], "2");
    EXPECT_EQ(v.udp1[1]["Latitude"], "");
    EXPECT_EQ(v.udp1[1]["SpelerSoort"], "");

    ASSERT_EQ(v.udp2.size(), 3);
    EXPECT_EQ(v.udp2[0]["Niveau"].toInt(), 1);
    EXPECT_EQ(v.udp2[0]["Uitslagen"].toInt(), 1);
    EXPECT_EQ(v.udp2[0]["P2"].toInt(), 5);
    EXPECT_EQ(v.udp2[0]["Poulebedrag"].toInt(), 1250);
    EXPECT_EQ(v.udp2[0]["Spelverband"], "0042");
    EXPECT_EQ(v.udp3.size(), 2);
    EXPECT_EQ(v.udp4.size(), 5);

    EXPECT_EQ(programmabestand(FileNames::Foutlst), QStringList());
    EXPECT_EQ(programmabestand(FileNames::CrcLog), QStringList{"Regelnummers met onjuiste CRC-code:"});
    EXPECT_EQ(programmabestand(FileNames::UdpRest), QStringList{"#Vlucht=V/A12"} + kRestVanVlucht);
    // The engine leaves the data sources off; the caller switches them on.
    EXPECT_FALSE(dm->dsUDP1.isEnabled());
}

TEST_F(UdpLezenTest, ClubFilterFollowsTheModeAndTheTotalsCoverEveryClub)
{
    struct Case
    {
        const char *name;
        QString groep;
        int deelnemers;
    };
    const Case cases[] = {{"own club only", "V", 2},
                          {"national centre with club 9999", "N", 3},
                          {"joint play with club 9999", "S", 3},
                          {"group mode", "A", 2}};
    // Club 9999 is put on both lists, so N and S store its rows too; V and A leave it out. Its
    // lines still count in the totals: without them the status would not be correct in the modes
    // that skip its rows.
    hoofd.SetInkorfVerenigingen({"9999"});
    hoofd.SetSamenspelVerenigingen({"9999"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hoofd.SetGroep(c.groep);
        leesVlucht();
        EXPECT_EQ(rijen(dm->tbUDP1).size(), c.deelnemers);
        EXPECT_EQ(udp->GetStatus(), "Bestand is correct");
    }
}

TEST_F(UdpLezenTest, WFileMergesRecordsOneAndTwoByItsRules)
{
    leesVlucht();
    // No InitLezen in between: the W-file is laid over the rows already there. What it may change
    // depends on the field and on whether the row exists, so one known participant and one
    // newcomer are followed.
    ASSERT_TRUE(udp->LeesUDP(kopie(QStringLiteral("WA121234.UDP"))));
    EXPECT_EQ(udp->GetStatus(), "Bestand is correct");

    const QVariantMap p1 = rij(dm->tbUDP1, {"12340056"});
    EXPECT_EQ(p1["ZondagSpeler"], "1");     // kept: a W-file does not decide it
    EXPECT_EQ(p1["Invliegduiven"], "0");    // kept
    EXPECT_EQ(p1["Adres"], "Nieuwe weg 5"); // replaced
    EXPECT_EQ(p1["Mee"].toInt(), 7);        // above 0 already: kept
    const QVariantMap nieuw = rij(dm->tbUDP1, {"12340099"});
    EXPECT_EQ(nieuw["Naam"], "Nieuwkomer");
    EXPECT_EQ(nieuw["ZondagSpeler"], "");
    EXPECT_EQ(nieuw["Invliegduiven"], "");
    EXPECT_EQ(nieuw["Mee"].toInt(), 3);

    EXPECT_EQ(rij(dm->tbUDP2, {"12340056", 2})["P1"].toInt(), 5); // the stored poules stay
    const QVariantMap niveau = rij(dm->tbUDP2, {"12340099", 1});
    // A level new to the table takes the count, stake and Spelverband from the W-file, while
    // results and poules stay null; the last error line below reports that.
    EXPECT_EQ(niveau["Mee"].toInt(), 3);
    EXPECT_EQ(niveau["Poulebedrag"].toInt(), 500);
    EXPECT_EQ(niveau["Spelverband"], "0007");
    EXPECT_TRUE(niveau["Uitslagen"].isNull());
    EXPECT_TRUE(niveau["P1"].isNull());

    const QStringList fouten = {
        "12340056 niv. 2: Poules in W-bestand wijken af! Wijzigingen niet overgenomen. ",
        "12340056 2e get. ringnummer in W-bestand wijkt af,  D-bestand:23-0000124 <==> W-bestand:22-0000124, "
        "ringnummer uit D-bestand blijft ongewijzigd",
        "12340056   7e get. niet gevonden in bestaande bestand, ringnummer en tijd niet toegevoegd ",
        "12340099 niv. 1: Poules in W-bestand wijken af! Wijzigingen niet overgenomen. ",
    };
    EXPECT_EQ(programmabestand(FileNames::Foutlst), fouten);
    EXPECT_EQ(udp->GetFoutLijst(), fouten);

    // The same rest line in both files stands once, in the form first read;
    // one differing only in letter case too.
    EXPECT_EQ(programmabestand(FileNames::UdpRest),
              QStringList{"#Vlucht=V/A12"} + kRestVanVlucht + QStringList{"801Achteraan76D1FE42"});
}

TEST_F(UdpLezenTest, Record2RulesOutsideTheSampleFiles)
{
    // Lines made by hand; their check fields are of no concern here.
    const QString poules0 = QString(96, QLatin1Char('0'));
    const auto r2 = [&](const QString &lid, const QString &niveau, const QString &uitslagen, const QString &mee,
                        const QString &poules, const QString &versie = QStringLiteral("02")) {
        // The poules are 96 digits, 32 of three each; by putting three digits before mid(3) of the
        // zeros a test sets P1 and leaves the other 31 at 0.
        return QStringLiteral("2") + versie + QStringLiteral("1234") + lid + niveau + uitslagen + mee + poules +
               QStringLiteral("000000") + QStringLiteral("0000") + QStringLiteral("XXXXXXXX");
    };
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(
        bestand("DA011234.UDP", {
                                    r2("12340001", "AB", "01", "005", poules0), // letters as level: level 0
                                    r2("12340001", "01", "03", "005", poules0), // 3 results: an error line
                                    r2("12340002", "01", "01", "00X", QStringLiteral("00A") + poules0.mid(3)),
                                })));
    EXPECT_EQ(rij(dm->tbUDP2, {"12340001", 0})["Mee"].toInt(), 5);
    EXPECT_EQ(rij(dm->tbUDP2, {"12340002", 1})["Mee"].toInt(), 0);
    EXPECT_EQ(rij(dm->tbUDP2, {"12340002", 1})["P1"].toInt(), 0);
    EXPECT_EQ(udp->GetFoutLijst(), QStringList{"12340001 niv. 1: Aantal uitslagen is 3"});

    // A second plain file keeps results and poules that are there already;
    // the stored 3 results give the line again.
    ASSERT_TRUE(udp->LeesUDP(
        bestand("DA011234.UDP", {
                                    r2("12340001", "01", "02", "009", QStringLiteral("004") + poules0.mid(3)),
                                })));
    // The file offered 2 results, a count of 9 and P1 = 4. The 3 and the 5 are above 0 and stay,
    // P1 was 0 and takes the 4. The error line speaks of the stored 3, although the line just read
    // says 2.
    const QVariantMap r = rij(dm->tbUDP2, {"12340001", 1});
    EXPECT_EQ(r["Uitslagen"].toInt(), 3);
    EXPECT_EQ(r["Mee"].toInt(), 5);
    EXPECT_EQ(r["P1"].toInt(), 4); // was 0: taken
    EXPECT_EQ(udp->GetFoutLijst(), QStringList{"12340001 niv. 1: Aantal uitslagen is 3"});

    // Version 01 never gives an error line and takes the stake always.
    ASSERT_TRUE(udp->LeesUDP(bestand("DA011234.UDP", {
                                                         r2("12340003", "01", "07", "006",
                                                            QStringLiteral("001") + poules0.mid(3), QStringLiteral("01")),
                                                     })));
    EXPECT_EQ(rij(dm->tbUDP2, {"12340003", 1})["Uitslagen"].toInt(), 7);
    EXPECT_EQ(udp->GetFoutLijst(), QStringList());

    msg.expect("Onbekend versienummer voor UDP recordsoort 2\n\nin regel 1");
    // An unknown version costs just this line: the message is shown, no row is made and LeesUDP
    // still gives true.
    ASSERT_TRUE(udp->LeesUDP(bestand("DA011234.UDP", {r2("12340004", "01", "00", "001", poules0, "03")})));
    EXPECT_TRUE(rij(dm->tbUDP2, {"12340004", 1}).isEmpty());
}

TEST_F(UdpLezenTest, Record1Versions)
{
    // The name ends at column 70 and the 63 blanks run to 133, so that A12 lands in the count at
    // 134-136 and the last 1 in the fly-in flag at 137.
    const QString v01 = QStringLiteral("101") + QStringLiteral("1234") + QStringLiteral("12340001") +
                        QStringLiteral("1111110") + QStringLiteral("2222220") + QStringLiteral("+510000.00") +
                        QStringLiteral("+050000.00") + QStringLiteral("1") + QStringLiteral("Oud").leftJustified(20) +
                        QString(30 + 7 + 4 + 22, QLatin1Char(' ')) + QStringLiteral("A12") + QStringLiteral("1");
    msg.expect("Onbekend versienummer voor UDP recordsoort 1: 08\n\nin regel 2");
    udp->InitLezen();
    // The second line has an unknown version. It is passed over with a message naming its line,
    // and the first participant is stored all the same.
    ASSERT_TRUE(udp->LeesUDP(bestand("DA011234.UDP", {v01, QStringLiteral("108123412340002") + QString(380, ' ')})));
    const QVariantMap r = rij(dm->tbUDP1, {"12340001"});
    EXPECT_EQ(r["Naam"], "Oud");
    EXPECT_EQ(r["Latitude"], "+510000.00");
    EXPECT_EQ(r["ZondagSpeler"], "1");
    EXPECT_TRUE(r["Mee"].isNull()); // a letter in the count: left alone, no message
    EXPECT_EQ(r["Voorzitter"], ""); // version 01 has no functions
    EXPECT_TRUE(rij(dm->tbUDP1, {"12340002"}).isEmpty());
}

TEST_F(UdpLezenTest, Record0Versions)
{
    const auto r0 = [](const QString &versie, const QString &datum, const QString &tijd, const QString &naam) {
        return QStringLiteral("000") + versie + datum + tijd + QStringLiteral("0123") + naam.leftJustified(20) +
               QString(20, ' ') + QStringLiteral("12345000654320+502312.40-034500.10DA011234.UDP0001234Zonnig    ") +
               QStringLiteral("140624201530XXXXXXXX");
    };
    struct Case
    {
        const char *name;
        QString regel;
        QString losdatum;
        QString lostijd;
        QString naam;
    };
    // Version 05 turns a date or time of zeros into blanks of the same width, 04 hands the zeros
    // on. An unknown version leaves the release data empty; that they are empty also shows that
    // nothing of the previous case stayed behind.
    const Case cases[] = {
        {"05 without date", r0("05", "000000", "0730", "Quievrain"), "      ", "0730", "Quievrain           "},
        {"05 without time", r0("05", "150624", "0000", "Quievrain"), "150624", "    ", "Quievrain           "},
        {"04 keeps zeros", r0("04", "000000", "0000", "Quievrain"), "000000", "0000", "Quievrain           "},
        {"03 is unknown", r0("03", "150624", "0730", "Quievrain"), "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.regel.mid(3, 2) == "03")
            msg.expect("Onbekend versienummer voor UDP recordsoort 0");
        udp->InitLezen();
        ASSERT_TRUE(udp->LeesUDP(bestand("DA011234.UDP", {c.regel})));
        EXPECT_EQ(udp->GetLosdatum(), c.losdatum);
        EXPECT_EQ(udp->GetLostijd(), c.lostijd);
        EXPECT_EQ(udp->GetLosplaatsnaam(), c.naam);
        EXPECT_EQ(udp->GetStatus(), "Geen sluitrecord gevonden!");
    }

    // A TAB stays in the name; only the control total sees "*".
    msg.expect("Ongeldig teken in record: 1  positie: 24  Ascii-waarde: 9");
    udp->InitLezen();
    // The name starts at column 20, after 3 + 2 + 6 + 4 + 4 = 19 characters, so the TAB behind
    // Quie is at 24. The read goes on after the message.
    ASSERT_TRUE(udp->LeesUDP(bestand("DA011234.UDP", {r0("05", "150624", "0730", "Quie\tvrain")})));
    EXPECT_EQ(udp->GetLosplaatsnaam(), QStringLiteral("Quie\tvrain").leftJustified(20));
}

TEST_F(UdpLezenTest, UnknownRecordTypesAndEmptyLines)
{
    msg.expect("Regel 2: Ongeldige recordsoort X");
    msg.expect("Regel 4: Ongeldige recordsoort    (spatie)");
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(bestand("DA011234.UDP", {"502Iets01BA6AC8", "X02", "", " 02"})));
    EXPECT_EQ(udp->GetStatus(), "Geen sluitrecord gevonden!");
    // Every line without a matching check field is logged, the empty one too.
    EXPECT_EQ(programmabestand(FileNames::CrcLog),
              (QStringList{"Regelnummers met onjuiste CRC-code:", "1", "2", "3", "4"}));
    EXPECT_EQ(udp->GetAantalCRCFouten(), 4);
}

// A file of many more lines than the reader checks ahead at a time: each
// line is numbered and checked in its place.
TEST_F(UdpLezenTest, ALongFileIsCheckedLineByLineInItsPlace)
{
    const QString goed = kRestVanVlucht[0];
    const QString fout = goed.chopped(1) + QLatin1Char('9');
    QStringList regels(3000, goed);
    // The reader takes at most 1024 lines at a time, so these are the first and last line and the
    // two sides of the boundaries at 1024 and 2048. A slip of one in the numbering after a batch
    // would show in the log.
    for (const int n : {1, 1024, 1025, 2048, 2049, 3000})
        regels[n - 1] = fout;
    // 1 + 760 + 8 = 769 characters is over the longest line allowed. It brings one message and
    // counts as a wrong line as well, which makes 7 with the six above.
    regels[1500 - 1] = QStringLiteral("5") + QString(760, QLatin1Char('x')) + QStringLiteral("00000000");
    msg.expect("Record is langer dan maximaal toegestane lengte!");
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(bestand("DA011234.UDP", regels)));
    msg.verify();
    EXPECT_EQ(programmabestand(FileNames::CrcLog),
              (QStringList{"Regelnummers met onjuiste CRC-code:", "1", "1024", "1025", "1500", "2048", "2049", "3000"}));
    EXPECT_EQ(udp->GetAantalCRCFouten(), 7);
}

TEST_F(UdpLezenTest, TwoReadsAfterOneInitLezenShareTheCrcLog)
{
    QStringList vlucht = readLines(fixture("QXDNA12"));
    vlucht[2].chop(1);
    vlucht[2] += QLatin1Char('0'); // a wrong check field on line 3
    QStringList w = readLines(fixture("WA121234.UDP"));
    w[1] = w[1].left(w[1].size() - 8) + w[1].right(8).toLower(); // lower case counts as wrong

    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(bestand("QXDNA12", vlucht)));
    ASSERT_TRUE(udp->LeesUDP(bestand("WA121234.UDP", w)));
    // Line 13 of the W-file is a rest line that differs from another only in
    // letter case, its check field included.
    EXPECT_EQ(programmabestand(FileNames::CrcLog), (QStringList{"Regelnummers met onjuiste CRC-code:", "3", "2", "13"}));
    // The log runs on from the first file, 3 and then 2 and 13 under one heading, while the
    // counter starts again with each read and gives the two of the W-file.
    EXPECT_EQ(udp->GetAantalCRCFouten(), 2);
    // The status is the W-file's: its changed check field is in its totals.
    EXPECT_EQ(udp->GetStatus(), "\nControle UDP1 niet correct!");
    EXPECT_EQ(programmabestand(FileNames::Foutlst).size(), 4); // of the W-file

    // A lower-case w names a W-file as well; a folder named W does not.
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(kopie(QStringLiteral("QXDNA12"))));
    // Same content, other name: the d in the file name decides, so no W messages appear and the
    // fly-in flag 1 in the file overwrites the stored 0, which the W-rules had kept.
    ASSERT_TRUE(udp->LeesUDP(kopie(QStringLiteral("WA121234.UDP"), QStringLiteral("W/da121234.udp"))));
    EXPECT_TRUE(udp->GetFoutLijst().isEmpty());
    EXPECT_EQ(rij(dm->tbUDP1, {"12340056"})["Invliegduiven"], "1"); // plain rules
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(kopie(QStringLiteral("QXDNA12"))));
    ASSERT_TRUE(udp->LeesUDP(kopie(QStringLiteral("WA121234.UDP"), QStringLiteral("wa121234.udp"))));
    EXPECT_EQ(udp->GetFoutLijst().size(), 4);
}

TEST_F(UdpLezenTest, OldFormatIsReadWithItsOwnLayoutsAndTotals)
{
    leesVlucht(); // a file of the current format first, through the same engine
    udp->InitLezen();
    // Reading the old file after a current one shows that the engine chooses its layouts and
    // totals anew for the second file. GetFormaat gives 99 for it, and the UDPNaam comes back with
    // its padding to 12 columns.
    ASSERT_TRUE(udp->LeesUDP(kopie(QStringLiteral("D1234.A12"))));
    EXPECT_EQ(udp->GetFormaat(), "99");
    EXPECT_EQ(udp->GetStatus(), "Bestand is correct");
    EXPECT_EQ(udp->GetUDPNaam(), "D1234.A12   ");
    EXPECT_EQ(udp->GetLosdatum(), "150624");
    // Old lines have no check field: every line is logged.
    EXPECT_EQ(programmabestand(FileNames::CrcLog).size(), 1 + 8);

    const Vlucht v = vlucht();
    ASSERT_EQ(v.udp1.size(), 1);
    EXPECT_EQ(v.udp1[0]["Naam"], QStringLiteral("Jansen-Hé"));
    EXPECT_EQ(v.udp1[0]["Landcode"], "NL");
    EXPECT_EQ(v.udp1[0]["Mee"].toInt(), 7);
    EXPECT_EQ(v.udp1[0]["Invliegduiven"], "0");
    ASSERT_EQ(v.udp2.size(), 1);
    EXPECT_EQ(v.udp2[0]["P1"].toInt(), 7);
    EXPECT_EQ(v.udp2[0]["P3"].toInt(), 2);
    ASSERT_EQ(v.udp3.size(), 1);
    EXPECT_EQ(v.udp3[0]["LKAfslagtijd"], "180003");
    // Version 00 of record 3 has no clock type, so there is nothing to convert and the column
    // stays null.
    EXPECT_TRUE(v.udp3[0]["Kloktype"].isNull());
    ASSERT_EQ(v.udp4.size(), 1);
    EXPECT_EQ(v.udp4[0]["RingVoorloop"], "");
    EXPECT_EQ(v.udp4[0]["RingNummer"], "0000123");
    EXPECT_EQ(v.udp4[0]["Vaknummer"].toInt(), 10);
    EXPECT_EQ(v.udp4[0]["Aankomsttijd"], "113015");
    EXPECT_EQ(programmabestand(FileNames::UdpRest).mid(1), QStringList{readLines(fixture("D1234.A12"))[6]});
}

TEST_F(UdpLezenTest, ABadNumberAbandonsTheWholeRead)
{
    leesVlucht();
    const Vlucht voor = vlucht();
    const QStringList restVoor = programmabestand(FileNames::UdpRest);
    const QStringList crcVoor = programmabestand(FileNames::CrcLog);
    ASSERT_EQ(crcVoor, QStringList{"Regelnummers met onjuiste CRC-code:"});
    // A new pigeon; its changed ring makes its check field wrong, as is that
    // of every line below.
    const QString duif = readLines(fixture("QXDNA12"))[5].replace(33, 2, QStringLiteral("09"));
    const QString klok02 = QStringLiteral("302123412340056021406200000140620000115061800001506180003 ");
    // The two good lines come before the bad one, so by then there is something to undo: a row in
    // tbUDP4 and an entry in the rest list.
    const QStringList gevallen[] = {
        {duif, "503Nieuw", klok02}, // blank clock type in version 02
        {duif, "503Nieuw", readLines(fixture("QXDNA12")).last().replace(24, 15, QString(15, ' '))}, // blank total
    };
    const QString teksten[] = {
        "Inlezen afgebroken in regel 3: Kloktype \" \" is geen geldig getal. Het bestand is niet ingelezen.",
        "Inlezen afgebroken in regel 3: Controle1 \"               \" is geen geldig getal. Het bestand is niet "
        "ingelezen.",
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // A bad number gives false and a text, no exception. The reason goes to the status and
        // replaces the contents of the error file; tables, rest list, CRC log and file name remain
        // those of the last good read.
        EXPECT_FALSE(udp->LeesUDP(bestand("DA121234.UDP", gevallen[i])));
        EXPECT_EQ(vlucht(), voor); // nothing of the file is left in the tables
        EXPECT_EQ(udp->GetStatus(), teksten[i]);
        EXPECT_EQ(programmabestand(FileNames::Foutlst), QStringList{teksten[i]});
        EXPECT_EQ(programmabestand(FileNames::UdpRest), restVoor);
        EXPECT_EQ(programmabestand(FileNames::CrcLog), crcVoor);
        EXPECT_EQ(udp->GetUDPNaam(), "WA121234.UDP");
    }
    // The engine goes on as before: the same file without the bad line reads.
    ASSERT_TRUE(udp->LeesUDP(bestand("DA121234.UDP", {duif})));
    // The 09 put into the line lies right behind the seven digits of the ring number, in
    // Getekende, which becomes 009. That key is not in the table yet, so a row is added instead of
    // one replaced.
    EXPECT_EQ(rijen(dm->tbUDP4).size(), voor.udp4.size() + 1);
}

TEST_F(UdpLezenTest, AMergeRefusedByALockedTableChangesNoFileAndTheRetryStoresTheArrivals)
{
    leesVlucht();
    const Vlucht voor = vlucht();
    const QStringList tabellen = {"UDP1.db", "UDP2.db", "UDP3.db", "UDP4.db"};
    // The bytes of the files are compared later besides the rows, since UDP1 to UDP3 are not
    // locked and could have been written before UDP4 refused.
    QList<QByteArray> bestandenVoor;
    for (const QString &t : tabellen) {
        QFile f(folder.file(t));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bestandenVoor << f.readAll();
    }
    const QStringList restVoor = programmabestand(FileNames::UdpRest);
    const QStringList crcVoor = programmabestand(FileNames::CrcLog);

    // Another program reads the pigeons and keeps its read lock.
    Table::setBusyTimeout(50);
    sqlite3 *ander = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("UDP4.db").toUtf8().constData(), &ander), SQLITE_OK);
    // BEGIN takes no lock yet in SQLite; the SELECT takes the shared lock, and the open
    // transaction keeps it until the ROLLBACK below. A reader's lock is enough to stop the merge
    // from being committed.
    ASSERT_EQ(sqlite3_exec(ander, "BEGIN; SELECT COUNT(*) FROM UDP4;", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString w = kopie(QStringLiteral("WA121234.UDP"));
    // A locked table comes as a TableError, not as false; ADD_FAILURE reports a merge that threw
    // nothing.
    try {
        udp->LeesUDP(w);
        ADD_FAILURE() << "the merge went through a locked table";
    } catch (const TableError &e) {
        EXPECT_TRUE(e.message().contains("in gebruik")) << e.message().toStdString();
    }
    EXPECT_EQ(vlucht(), voor);
    for (int i = 0; i < tabellen.size(); ++i) {
        QFile f(folder.file(tabellen[i]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bestandenVoor[i]) << tabellen[i].toStdString();
    }
    EXPECT_EQ(programmabestand(FileNames::UdpRest), restVoor);
    EXPECT_EQ(programmabestand(FileNames::CrcLog), crcVoor);

    sqlite3_exec(ander, "ROLLBACK", nullptr, nullptr, nullptr);
    // The same path once more, without InitLezen: the refused merge must have left the engine and
    // the tables in a state from which it can simply be repeated.
    ASSERT_TRUE(udp->LeesUDP(w));
    EXPECT_EQ(udp->GetStatus(), "Bestand is correct");
    // The timeout belongs to the Table class, not to one table, so it has to be put back for the
    // tests that follow.
    Table::setBusyTimeout(5000);
    // The arrivals are on the disk, for any program that reads the file.
    sqlite3_stmt *aankomsten = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(ander, "SELECT Aankomsttijd FROM UDP4 WHERE Lidnummer = '12340056' ORDER BY Getekende",
                                 -1, &aankomsten, nullptr),
              SQLITE_OK);
    QStringList tijden;
    // The text belongs to SQLite and is gone at the next step, so it is copied into a QString at
    // once.
    while (sqlite3_step(aankomsten) == SQLITE_ROW)
        tijden << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(aankomsten, 0)));
    // The statement goes first: sqlite3_close refuses while one is still open.
    sqlite3_finalize(aankomsten);
    sqlite3_close(ander);
    EXPECT_EQ(tijden, (QStringList{"120000", "121000", "121500"})); // 1 and 2 from the W-file, 3 as stored
}

TEST_F(UdpLezenTest, APigeonLineOutOfOrderOrTwiceIsTakenLikeAnyOther)
{
    // Pigeons 1 and 3 of 12340056 from the stored flight file; the later
    // line of a pigeon replaces the earlier one.
    const QStringList vlucht = readLines(fixture("QXDNA12"));
    const QString duif1 = vlucht[5];
    const QString duif3 = vlucht[7];
    QString duif3Anders = duif3;
    duif3Anders.replace(25, 7, QStringLiteral("0000888")); // another ring number
    udp->InitLezen();
    // The order in the file is 3, 1, 3 again. The rows are keyed by member and Getekende, so two
    // remain, in key order, and the third pigeon has the ring of the later line.
    ASSERT_TRUE(udp->LeesUDP(bestand("DA121234.UDP", {duif3, duif1, duif3Anders})));
    const QList<QVariantMap> duiven = rijen(dm->tbUDP4);
    ASSERT_EQ(duiven.size(), 2);
    EXPECT_EQ(duiven[0]["Getekende"].toInt(), 1);
    EXPECT_EQ(duiven[0]["RingNummer"], "0000123");
    EXPECT_EQ(duiven[1]["Getekende"].toInt(), 3);
    EXPECT_EQ(duiven[1]["RingNummer"], "0000888");
}

TEST_F(UdpLezenTest, BulkWorkIsAnnouncedOncePerCall)
{
    struct Luisteraar : UdpBulkLuisteraar
    {
        QStringList log;
        void BulkBegint() override { log << "begint"; }
        void BulkKlaar() override { log << "klaar"; }
    } luisteraar;
    udp->SetBulkLuisteraar(&luisteraar);
    leesVlucht();
    // leesVlucht stands for two calls to the engine, so there are two pairs, and the first is
    // closed before the second begins.
    EXPECT_EQ(luisteraar.log, (QStringList{"begint", "klaar", "begint", "klaar"}));
}

TEST_F(UdpLezenTest, AFileThatCannotBeReadThrowsBeforeAnyLine)
{
    leesVlucht();
    const Vlucht voor = vlucht();
    // Unlike a bad number, a missing file throws. It does so before anything is touched: the
    // tables stay, and the error list is still the empty one of the read before.
    EXPECT_THROW(udp->LeesUDP(folder.file("ontbreekt.UDP")), FileError);
    EXPECT_EQ(vlucht(), voor);
    EXPECT_EQ(programmabestand(FileNames::Foutlst), QStringList());
}

} // namespace
