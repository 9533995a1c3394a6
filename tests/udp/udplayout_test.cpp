/*
 * Checks the tables that say at which column each field of a record line stands, and the functions
 * that use them. Knip cuts a line into fields by name and Maak puts them back, padding by the fill
 * rule of the field; Lees and Zet do the same for one field. Columns count from 1, and the last 8
 * characters of a line are its check field, which Maak leaves out. The expected columns and values
 * come from a sample file made outside this code, so a mistake shared by cutting and joining does
 * show.
 */
#include "udp/udplayout.h"

#include "base/errors.h"
#include "recordingmessages.h"
#include "udp/tudp.h"
#include "udpfixture.h"

#include <QSet>

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using namespace UdpLayout;

TEST(UdpLayout, EveryLayoutIsGaplessAndHasItsWrittenLength)
{
    struct Case
    {
        const char *name;
        // A reference, because RecordVoorSoort is checked by address: it must hand out this same
        // record, and a copy would have another address.
        const Record &record;
        QChar soort;
        QString versie;
        int lengte;
    };
    const Case cases[] = {
        {"release", Record0(), '0', "05", 142},        {"participant", Record1(), '1', "07", 403},
        {"level", Record2(), '2', "02", 136},          {"clock", Record3(), '3', "05", 87},
        {"pigeon", Record4(), '4', "07", 165},         {"own record 7", Record7(), '7', "02", 53},
        {"closing record", Record9(), '9', "04", 174},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.soort, c.soort);
        EXPECT_EQ(c.record.versie, c.versie);
        EXPECT_EQ(c.record.regelLengte(), c.lengte);
        EXPECT_EQ(RecordVoorSoort(c.soort), &c.record);
        // Starting at column 1, a field must begin right after the end of the one before. A higher
        // position would be a gap, a lower one an overlap, and a wrong width shows at the next
        // field.
        int volgende = 1;
        QSet<QString> namen;
        for (const Veld &v : c.record.velden) {
            EXPECT_EQ(v.positie, volgende) << v.naam.toStdString();
            EXPECT_GT(v.breedte, 0) << v.naam.toStdString();
            EXPECT_FALSE(namen.contains(v.naam)) << v.naam.toStdString();
            namen.insert(v.naam);
            volgende = v.einde() + 1;
        }
        EXPECT_EQ(Maak(c.record, {}).size(), c.record.dataLengte());
    }
    EXPECT_EQ(RecordVoorSoort('5'), nullptr);
}

TEST(UdpLayout, EverySampleLineCutAndPutBackIsTheSameLine)
{
    RecordingMessages messages;
    const QStringList regels = voorbeeldDBestand();
    ASSERT_EQ(regels.size(), 8);
    // Counts the lines really cut and joined: of the eight, record 5 is passed over, and 7 at the
    // end shows that no other kind lost its layout unnoticed.
    int gemaakt = 0;
    for (const QString &regel : regels) {
        SCOPED_TRACE(regel.left(3).toStdString());
        const QString data = Datadeel(regel);
        EXPECT_EQ(TUdp::BerekenCRC(data, messages), Controleveld(regel));
        const Record *record = RecordVoorSoort(regel[0]);
        if (!record)
            continue; // the foreign record 5 has no layout
        EXPECT_EQ(regel.size(), record->regelLengte());
        EXPECT_EQ(Maak(*record, Knip(*record, regel)), data);
        ++gemaakt;
    }
    EXPECT_EQ(gemaakt, 7);
}

TEST(UdpLayout, FieldsAreTakenAtTheirColumns)
{
    struct Case
    {
        QChar soort;
        QString veld;
        QString waarde;
    };
    // Values come back at full width, padding included: a name of 9 characters has 11 blanks after
    // it, and a count keeps its leading zeros as text. Whoever needs the bare value has to trim or
    // convert it himself.
    const Case cases[] = {
        {'0', "Formaatcode", "00"},
        {'0', "Versie", "05"},
        {'0', "Losdatum", "150624"},
        {'0', "Lostijd", "0730"},
        {'0', "Losplaatsnaam", "Quievrain           "},
        {'0', "LosplaatsLongitude", "-034500.10"},
        {'0', "UDPNaam", "DA121234.UDP"},
        {'0', "Verenigingsnummer", "1234"},
        {'0', "Aanmaaktijd", "201530"},
        {'1', "Lidnummer", "12340056"},
        {'1', "ZondagSpeler", "1"},
        {'1', "Naam", QStringLiteral("Jansen-Hé           ")},
        {'1', "Mee", "007"},
        {'1', "Email", QStringLiteral("jansen@example.nl").leftJustified(48)},
        {'1', "Naam2", QStringLiteral("Jansen-Hé           ")},
        {'1', "Gereserveerd12", "00000000"},
        {'1', "Vluchtpenningmeester", "1"},
        {'1', "SpelerSoort", "2"},
        {'1', "LL_Naam", "Loft Jansen         "},
        {'2', "Niveau", "01"},
        {'2', "P1", "001"},
        {'2', "P3", "000"},
        {'2', "P32", "002"},
        {'2', "Poulebedrag", "001250"},
        {'2', "Spelverband", "0042"},
        {'3', "Kloknummer", "01"},
        {'3', "LKAfslagtijd", "180003"},
        {'3', "Kloktype", "1"},
        {'3', "SerienummerKlok", "ABCD00000000"},
        {'3', "ControlegetalEC", "CTRL1234"},
        {'4', "Geslacht", "D"},
        {'4', "RingJaar", "23"},
        {'4', "RingNummer", "0000123"},
        {'4', "Getekende", "001"},
        {'4', "Vaknummer", "003"},
        {'4', "Aankomsttijd", "113015"},
        {'4', "Chipring", "A1B2C3D4"},
        {'4', "WCS_Code", "01"},
        {'4', "MerkspecifiekeGegevens", "BENZING "},
        {'4', "EntingsDatum", "150324"},
        {'4', "KlokHandmatig", "KRH"},
        {'7', "Kenmerk", "C0101KR"},
        {'7', "Echtheidsgetal", "000000123456789"},
        {'9', "AantalRecords", "000008"},
        {'9', "Controle1", "000000000018882"},
        {'9', "Inkorfcontrole", "000000000001780"},
        {'9', "Programmanaam", "Tordel Korvel       "},
        {'9', "Programmaversie", "25.06               "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.soort + QStringLiteral(" ") + c.veld).toStdString());
        const Record *record = RecordVoorSoort(c.soort);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(Knip(*record, voorbeeldRegel(c.soort)).value(c.veld), c.waarde);
    }
}

TEST(UdpLayout, FillingsPadAndCut)
{
    struct Case
    {
        const char *name;
        Vulling vulling;
        QString waarde;
        int breedte;
        QString uit;
    };
    // Text is padded with blanks behind, a number with zeros in front. What is too long loses its
    // end, so 1000 in three columns becomes 100, another number. The bird takes two UTF-16 units;
    // at width 4 just half of it would fit, and a blank takes that place.
    const Case cases[] = {
        {"text", Vulling::Tekst, "ab", 6, "ab    "},
        {"number", Vulling::Getal, "12", 6, "000012"},
        {"zeros after", Vulling::NullenAchter, "12", 6, "120000"},
        {"empty text", Vulling::Tekst, "", 3, "   "},
        {"empty number", Vulling::Getal, "", 3, "000"},
        {"empty zeros after", Vulling::NullenAchter, "", 3, "000"},
        {"long number cut to its first digits", Vulling::Getal, "1000", 3, "100"},
        {"long text cut", Vulling::Tekst, "abcdef", 4, "abcd"},
        {"exact", Vulling::Getal, "123", 3, "123"},
        {"a line break becomes a blank", Vulling::Tekst, "Jan\r\nsen", 8, "Jan  sen"},
        {"a cut keeps a character whole", Vulling::Tekst, QString::fromUtf8("abc🐦"), 4, "abc "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Vul(c.vulling, c.waarde, c.breedte), c.uit);
    }
}

TEST(UdpLayout, CoordinatesSpreadOverTheFieldAndBack)
{
    // The sixth digit is followed by the point, the seventh is the decimal and a 0 is added:
    // 5155063 gives 515506, then .3, then 0. The sign is kept apart from the stored digits and
    // comes in as its own argument.
    const struct
    {
        const char *teken, *opgeslagen, *veld;
    } geschreven[] = {
        {"+", "5155063", "+515506.30"},
        {"-", "0042100", "-004210.00"},
        {"+", "51550", "+51550.0"}, // a short value gives a short text
        {"+", "", "+.0"},
    };
    for (const auto &g : geschreven) {
        SCOPED_TRACE(g.opgeslagen);
        EXPECT_EQ(UdpLayout::Coordinaat(QString::fromLatin1(g.teken), QString::fromLatin1(g.opgeslagen)),
                  QString::fromLatin1(g.veld));
    }
    // Back again, columns 2-7 and 9 are taken by place: 515506 and 3 give 5155063, and the last
    // digit, 0 or 9, is dropped. Ten blanks give seven. The sign is not in the result, so whoever
    // needs it must read it from the field separately.
    const struct
    {
        const char *veld, *opgeslagen;
    } gelezen[] = {
        {"+515506.30", "5155063"}, {"-004210.00", "0042100"}, {"0515506,39", "5155063"}, // sign and separator unread
        {"+5155", "5155"},         {"          ", "       "}, {"", ""},
    };
    for (const auto &g : gelezen) {
        SCOPED_TRACE(g.veld);
        EXPECT_EQ(UdpLayout::CoordinaatUit(QString::fromLatin1(g.veld)), QString::fromLatin1(g.opgeslagen));
    }
}

TEST(UdpLayout, ZetKeepsTheRecordOnOneLine)
{
    QString regel = Leeg(Record1());
    const Veld &naam = Record1().veld(u"Naam");
    Zet(regel, naam, QString::fromUtf8("Jan\nsen met een lange naam 🐦"));
    EXPECT_EQ(Lees(naam, regel), QString::fromUtf8("Jan sen met een lang"));
    Zet(regel, naam, QString::fromUtf8("Negentien tekens ab🐦"));
    EXPECT_EQ(Lees(naam, regel), QString::fromUtf8("Negentien tekens ab "));
    EXPECT_EQ(regel.size(), Record1().dataLengte());
}

// Plain text put from its bytes fills a field as the same text put as a
// string does, under each fill rule, cut, padded and without line breaks.
TEST(UdpLayout, ZetFromBytesFillsAsFromAString)
{
    for (const Vulling vulling : {Vulling::Tekst, Vulling::Getal, Vulling::NullenAchter})
        for (const char *waarde : {"", "12", "abcdef", "abcdefghij", "a\r\nb", "\n"}) {
            // Columns 3-8 of a line of ten x's. Comparing the whole strings also shows a write
            // outside the field, since the x's in front and behind must stand.
            const Veld veld{QStringLiteral("V"), 3, 6, vulling, QString()};
            QString alsTekst = QStringLiteral("xxxxxxxxxx"), alsBytes = alsTekst;
            Zet(alsTekst, veld, QString::fromLatin1(waarde));
            Zet(alsBytes, veld, QLatin1StringView(waarde));
            EXPECT_EQ(alsBytes, alsTekst) << waarde << ' ' << int(vulling);
        }
    // Four characters do not reach column 8: Zet throws instead of making the line longer or
    // writing past its end.
    QString kort = QStringLiteral("xxxx");
    EXPECT_THROW(Zet(kort, Veld{QStringLiteral("V"), 3, 6, Vulling::Tekst, QString()}, QLatin1StringView("a")),
                 KorvelError);
}

// UTF-8 bytes go in as their text does when the part that goes into the
// field is ASCII, whatever follows beyond it; otherwise the caller is told.
TEST(UdpLayout, ZetUtf8FillsAsTheTextOrRefuses)
{
    for (const Vulling vulling : {Vulling::Tekst, Vulling::Getal, Vulling::NullenAchter})
        for (const char *waarde : {"", "12", "abcdef", "abcdefgé", "abcdé", "é", "a\r\nb", "a\tb\x1f", "\n~"}) {
            SCOPED_TRACE(std::string(waarde) + ' ' + std::to_string(int(vulling)));
            const Veld veld{QStringLiteral("V"), 3, 6, vulling, QString()};
            QByteArray alsTekst(10, 'x'), alsBytes = alsTekst;
            Zet(alsTekst.data(), alsTekst.size(), veld, QString::fromUtf8(waarde));
            // The first byte of é in UTF-8 is C3, and no other character here is outside ASCII. In
            // abcdefgé it is byte 8, beyond the six that go in, so that is accepted; in abcdé it
            // is byte 5 and the caller must take the way through a string.
            const bool ascii = std::string_view(waarde).substr(0, 6).find('\xC3') == std::string_view::npos;
            EXPECT_EQ(ZetUtf8(alsBytes.data(), alsBytes.size(), veld, QByteArrayView(waarde)), ascii);
            if (ascii) {
                EXPECT_EQ(alsBytes, alsTekst);
            }
        }
}

TEST(UdpLayout, MaakFillsEachFieldByItsRule)
{
    QHash<QString, QString> klok{
        {"Lidnummer", "12340056"}, {"Kloknummer", "1"}, {"SerienummerKlok", "ABCD"}, {"Kloktype", "10"}};
    const QString r3 = Maak(Record3(), klok);
    // The centre was not given and is text, hence four blanks; the clock number is padded to 01.
    // The mid calls below count from 0, so mid(57, 1) is column 58.
    EXPECT_TRUE(r3.startsWith("305    123400560100000000")) << r3.toStdString();
    EXPECT_EQ(r3.mid(57, 1), "1");             // clock type 10 cut to its first digit
    EXPECT_EQ(r3.mid(58, 12), "ABCD00000000"); // zeros after
    EXPECT_EQ(r3.mid(70, 1), "0");             // changed-since-read flag

    QHash<QString, QString> duif{{"RingJaar", "5"}, {"RingNummer", "123"}, {"Vaknummer", ""}};
    const QHash<QString, QString> r4 = Knip(Record4(), Maak(Record4(), duif));
    // The ring year is filled with zeros behind, unlike the ring number: 5 becomes 50, so a caller
    // must pass both digits. An empty Vaknummer gives the same zeros as a number that was left
    // out.
    EXPECT_EQ(r4["RingJaar"], "50");
    EXPECT_EQ(r4["RingNummer"], "0000123");
    EXPECT_EQ(r4["Vaknummer"], "000");
    EXPECT_EQ(r4["Aankomstdag"], "0000");
    EXPECT_EQ(r4["Aankomsttijd"], "000000");
    EXPECT_EQ(r4["Recordsoort"] + r4["Versie"], "407");

    const QHash<QString, QString> r1 = Knip(Record1(), Maak(Record1(), {}));
    EXPECT_EQ(r1["XCoord"] + r1["YCoord"], "00000000000000");
    EXPECT_EQ(r1["Voorzitter"] + r1["Secretaris"] + r1["Penningmeester"] + r1["Vluchtpenningmeester"] +
                  r1["Gereserveerd13"] + r1["Overig"],
              "000000");
    EXPECT_EQ(r1["SpelerSoort"], " ");

    const QString r0 = Maak(Record0(), {});
    EXPECT_TRUE(r0.startsWith("00005")) << r0.toStdString();
    EXPECT_EQ(r0.mid(105, 3), "000");

    const QString r9 = Maak(Record9(), {{"AantalRecords", "3"}});
    EXPECT_TRUE(r9.startsWith("904000003000000000000000")) << r9.toStdString();
    EXPECT_EQ(r9.mid(126, 20), "Tordel Korvel       ");

    EXPECT_TRUE(Maak(Record7(), {{"Programmaversie", "25.06"}, {"Echtheidsgetal", "42"}})
                    .startsWith("702C0101KR25.06               000000000000042"));
}

TEST(UdpLayout, UnknownFieldNamesAreRefused)
{
    // A misspelt name is an error, since the value would otherwise vanish from the line unseen.
    // The poules end at P32.
    EXPECT_THROW(Maak(Record1(), {{"Lidnumer", "12340056"}}), KorvelError);
    EXPECT_THROW(Record2().veld(u"P33"), KorvelError);
    EXPECT_TRUE(Record2().heeftVeld(u"P32"));
}

TEST(UdpLayout, ShortLinesGiveWhatExists)
{
    // The member number begins at column 8, where three characters are left. Mee starts beyond the
    // end and gives an empty text, so reading a field of a broken-off line needs no length check
    // before it.
    EXPECT_EQ(Lees(Record1().veld(u"Lidnummer"), "1071234123"), "123");
    EXPECT_EQ(Lees(Record1().veld(u"Mee"), "107"), "");
    EXPECT_EQ(LeesBytes(Record1().veld(u"Lidnummer"), "1071234123"), "123");
    EXPECT_EQ(LeesBytes(Record1().veld(u"Mee"), "107"), "");
    EXPECT_EQ(Knip(Record3(), "")["Kloknummer"], "");
    EXPECT_EQ(Controleveld("ABCDEFGHIJ"), "CDEFGHIJ");
    EXPECT_EQ(Datadeel("ABCDEFGHIJ"), "AB");
    EXPECT_EQ(Controleveld("ABCD"), "ABCD");
    EXPECT_EQ(Datadeel("ABCDEFGH"), "");
}

} // namespace

TEST(UdpLayout, TheReleaseDateInItsPartsInTheNewAndTheOldFormat)
{
    const QString nieuw = "00005150624"
                          "0730";
    const QString oud = "0150624"
                        "0730";
    struct Case
    {
        const UdpLayout::Record *record;
        QString regel;
    };
    // The date stands at columns 6-11 in the new line and at 2-7 in the old one, which has no
    // format code or version. Dag, Maand and Jaar derive two columns each from the date field they
    // get, so one set of calls serves both.
    for (const Case &c : {Case{&UdpLayout::Record0(), nieuw}, Case{UdpLayout::LeesLayout('0', u"00"), oud}}) {
        SCOPED_TRACE(c.regel.toStdString());
        const UdpLayout::Veld &datum = c.record->veld(u"Losdatum");
        EXPECT_EQ(UdpLayout::Lees(UdpLayout::Dag(datum), c.regel), "15");
        EXPECT_EQ(UdpLayout::Lees(UdpLayout::Maand(datum), c.regel), "06");
        EXPECT_EQ(UdpLayout::Lees(UdpLayout::Jaar(datum), c.regel), "24");
    }
}

TEST(UdpLayout, TheOwnRecord7ByItsMarkAndVersion)
{
    struct Case
    {
        QString regel;
        QString versie;
        bool eigen;
    };
    // Type, version and the whole mark must agree. The version is the caller's: the same 701 line
    // is his own when he asks for 01 and not when he asks for 02.
    const Case cases[] = {
        {"702C0101KR"
         "Korvel 2.1",
         "02", true},
        {"701C0101KR", "01", true},
        {"701C0101KR", "02", false},
        {"702C0101K", "02", false},
        {"702X0101KR", "02", false},
        {"602C0101KR", "02", false},
        {"", "02", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.regel.toStdString() + " " + c.versie.toStdString());
        EXPECT_EQ(UdpLayout::IsEigenRecord7(c.regel, c.versie), c.eigen);
    }
}
