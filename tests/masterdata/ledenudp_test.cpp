/*
 * Checks how member lines in a fixed-width text file are read into the member table and written
 * out again. Lines are built by putting texts at 1-based positions in blanks, 395 or 128
 * characters long. The import admits a line by its club and the current mode, finds or adds the
 * member, then fills in empty fields or overwrites, as its flag says. The export makes a
 * 395-character line from a table record, and a round trip shows what does not come back.
 */
#include "masterdata/ledenudp.h"

#include "base/errors.h"
#include "base/textfile.h"

#include "ledenfixture.h"

namespace {

// A line of blanks with texts put at 1-based positions, as a clock file
// holds them.
struct Regel
{
    QString tekst;
    explicit Regel(int lengte) : tekst(lengte, ' ') {}
    // Replaces characters in place, so the length holds as long as the text fits in the line:
    // op(8, "1234") fills positions 8 to 11. Returning the object itself lets the calls be
    // chained.
    Regel &op(int positie, const QString &waarde)
    {
        tekst.replace(positie - 1, waarde.size(), waarde);
        return *this;
    }
    operator QString() const { return tekst; }
};

// A record-1 line of version 07 (395 characters, no check field).
Regel nieuw(const QString &vernr, const QString &lidnr)
{
    Regel r(395);
    r.op(1, "107").op(4, "1234").op(8, vernr).op(12, lidnr);
    return r;
}

// A line of the old 128-character format.
Regel oud(const QString &kop, const QString &vernr, const QString &lidnr)
{
    // Club and number stand two places earlier than in the 395-character line. The heading does
    // not tell the layouts apart: a 128-character line starting with 107 is still read as old.
    Regel r(128);
    r.op(1, kop).op(6, vernr).op(10, lidnr);
    return r;
}

struct LedenUdpTest : LedenTest
{
    void SetUp() override
    {
        LedenTest::SetUp();
        hoofd.SetInkorfVerenigingen({"2222"});
    }

    void bestaandLid()
    {
        lid("1234", "0001", "Oud", "Aalten");
        Table &t = dm->tbLeden;
        ASSERT_TRUE(dm->ZoekLid("1234", "0001"));
        t.edit();
        // The filled fields are there to tell a kept value from a replaced one; those left empty,
        // such as Email, get the line's value in both regimes.
        t.setValue("Adres", "Oudestraat 1");
        t.setValue("Voorzitter", true);
        t.setValue("Secretaris", true);
        t.setValue("NietOpZondag", true);
        t.setValue("A_Groep", true);
        t.setValue("SpelerSoort", 0);
        t.post();
    }

    // Makes the member current and returns the one shared table. The references in a test
    // therefore all show the record found last, so a member's checks must come before the next op.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    Table &op(const QString &vernr, const QString &lidnr)
    {
        EXPECT_TRUE(dm->ZoekLid(vernr, lidnr)) << vernr.toStdString() << lidnr.toStdString();
        return dm->tbLeden;
    }
};

TEST_F(LedenUdpTest, ThreeRegimesOnOldAndNewLines)
{
    // The latitude comes in two parts, 521234 at 31 and the tenth 5 at 38, which join to 5212345.
    // The flags at 369 hold functions and 375 the SpelerSoort. For 0002 the name at 333 wins over
    // the one at 51. The lines for club 9999 and for 0004, with heading 108, must add no member.
    const QStringList bestand = {
        Regel(30).op(1, "005010724"), // a release record: passed over
        nieuw("1234", "0001")
            .op(31, "521234")
            .op(38, "5")
            .op(41, "061122")
            .op(48, "3")
            .op(50, "0")
            .op(51, "Nieuw")
            .op(71, "   ")
            .op(101, "7131AB")
            .op(112, "Lichtenvoorde")
            .op(148, "0544-123456")
            .op(163, "a@b.nl")
            .op(369, "100011")
            .op(375, "2"),
        nieuw("1234", "0002").op(16, "12345.6").op(23, "0123456").op(50, "1").op(51, "Twee").op(333, "Lijstnaam").op(369, "010000"),
        oud("107", "1234", "0003")
            .op(14, "123456")
            .op(28, "1")
            .op(29, "Oudformaat")
            .op(49, "Kerkstraat 3")
            .op(79, "7121 XY")
            .op(90, "Aalten"),
        nieuw("9999", "0001").op(51, "Andere club"),
        Regel(200).op(1, "108").op(8, "1234").op(12, "0004"),
        Regel(20).op(1, "2021234"),
    };
    for (bool overschrijven : {false, true}) {
        SCOPED_TRACE(overschrijven ? "overschrijven" : "aanvullen");
        dm->tbLeden.emptyTable();
        bestaandLid();
        msg.expect("Onbekend versienummer voor UDP-1 record");
        LedenImport(dm->tbLeden, hoofd, msg).ImporteerRegels(bestand, overschrijven);
        msg.verify();
        EXPECT_EQ(dm->tbLeden.recordCount(), 3);
        EXPECT_FALSE(dm->ZoekLid("9999", "0001"));

        Table &een = op("1234", "0001");
        EXPECT_EQ(een.str("Naam"), overschrijven ? "Nieuw" : "Oud");
        EXPECT_EQ(een.str("Adres"), "Oudestraat 1"); // blanks never clear
        EXPECT_EQ(een.str("Email"), "a@b.nl");
        EXPECT_EQ(een.str("Latitude"), "5212345");
        EXPECT_EQ(een.str("Longitude"), "0611223");
        EXPECT_EQ(een.str("Plaats"), overschrijven ? "Lichtenvoorde" : "Aalten");
        EXPECT_EQ(een.str("Postcode"), "7131AB");
        EXPECT_EQ(een.str("Telefoon1"), "0544-123456");
        // The line has 0 here, so overwriting clears the flag and filling in keeps it.
        EXPECT_EQ(een.boolean("NietOpZondag"), !overschrijven);
        // Overwriting takes the functions as a whole: the first flag keeps V, and S goes because
        // the second flag is 0. Filling in leaves VS untouched.
        EXPECT_EQ(een.str("Status"), overschrijven ? "VO" : "VS");
        // A stored 0 counts as filled, so the 2 replaces it only when overwriting.
        EXPECT_EQ(een.integer("SpelerSoort"), overschrijven ? 2 : 0);
        EXPECT_TRUE(een.boolean("A_Groep"));

        Table &twee = op("1234", "0002");
        EXPECT_EQ(twee.str("Naam"), "Lijstnaam");
        EXPECT_EQ(twee.str("XCoord"), "123456");
        EXPECT_EQ(twee.str("YCoord"), "123456");
        EXPECT_TRUE(twee.boolean("NietOpZondag"));
        EXPECT_EQ(twee.str("Status"), "S");
        EXPECT_EQ(twee.str("Groepen"), "");
        EXPECT_TRUE(twee.field("SpelerSoort").isNull());

        Table &drie = op("1234", "0003");
        EXPECT_EQ(drie.str("Naam"), "Oudformaat");
        EXPECT_EQ(drie.str("Adres"), "Kerkstraat 3");
        EXPECT_EQ(drie.str("Postcode"), "7121 XY");
        EXPECT_EQ(drie.str("Plaats"), "Aalten");
        EXPECT_EQ(drie.str("XCoord"), "123456");
        EXPECT_EQ(drie.str("Latitude"), "");
        EXPECT_TRUE(drie.boolean("NietOpZondag"));
    }
}

// Two lines for one member are applied in order, so the last name stays. An old line sets no
// functions here, yet overwriting with it clears V and S.
TEST_F(LedenUdpTest, AnOldLineReplacesTheFunctionsAndASecondLineChangesAgain)
{
    bestaandLid();
    LedenImport(dm->tbLeden, hoofd, msg)
        .ImporteerRegels({oud("1", "1234", "0001").op(29, "Eerst"), oud("1", "1234", "0001").op(29, "Daarna")}, true);
    Table &t = op("1234", "0001");
    EXPECT_EQ(t.str("Naam"), "Daarna");
    EXPECT_EQ(t.str("Status"), "");
    EXPECT_TRUE(t.boolean("NietOpZondag")); // the old line's blank flag leaves it
}

TEST_F(LedenUdpTest, OnlyAdmittedClubsAreTaken)
{
    const QStringList bestand = {nieuw("1234", "0001").op(51, "Eigen"), nieuw("2222", "0001").op(51, "Inkorf")};
    hoofd.SetGroep("V");
    LedenImport(dm->tbLeden, hoofd, msg).ImporteerRegels(bestand, false);
    EXPECT_EQ(dm->tbLeden.recordCount(), 1);
    hoofd.SetGroep("N");
    // The second import finds 1234 0001 already there and adds just the member of 2222, which mode
    // N admits.
    LedenImport(dm->tbLeden, hoofd, msg).ImporteerRegels(bestand, false);
    EXPECT_EQ(dm->tbLeden.recordCount(), 2);
    hoofd.SetGroep("S");
    dm->tbLeden.emptyTable();
    LedenImport(dm->tbLeden, hoofd, msg).ImporteerRegels(bestand, false);
    EXPECT_EQ(dm->tbLeden.recordCount(), 1);
}

// A dot is dropped and a 0 before the leading 1 goes, then at most six digits are kept: 12345.6,
// 0123456 and 1234567 all give 123456. A value that starts with neither 1 nor 01 gives an empty
// text, and a short one is not padded.
TEST_F(LedenUdpTest, CoordinateConversion)
{
    const std::pair<const char *, const char *> gevallen[] = {
        {"123456", "123456"},
        {"12345.6", "123456"},
        {"0123456", "123456"},
        {"1234567", "123456"},
        {"234567", ""},
        {"0234567", ""},
        {"", ""},
        {"1", "1"},
    };
    for (const auto &[in, uit] : gevallen)
        EXPECT_EQ(ConverteerXY(in), uit) << in;
}

TEST_F(LedenUdpTest, AnUnreadableFileChangesNothing)
{
    bestaandLid();
    // Even with overwriting on, the exception must come before any row is touched.
    EXPECT_THROW(LedenImport(dm->tbLeden, hoofd, msg).ImporteerLeden(folder.file("ontbreekt.UDP"), true), KorvelError);
    EXPECT_EQ(dm->tbLeden.recordCount(), 1);
    EXPECT_EQ(op("1234", "0001").str("Naam"), "Oud");
}

TEST_F(LedenUdpTest, ExportLineFieldByField)
{
    lid("1234", "0001", "Jansen", "Aalten");
    Table &t = op("1234", "0001");
    t.edit();
    t.setValue("Voorzitter", true);
    t.setValue("Donateur", true);
    t.setValue("Latitude", "5212345");
    t.setValue("XCoord", "1234");
    t.setValue("Email", "jan@example.nl");
    t.setValue("SpelerSoort", 0);
    t.setValue("LL_Naam", "00A1B2C3");
    t.post();
    LedenExport exp(dm->tbLeden, hoofd);
    EXPECT_EQ(exp.Bestandsnaam(), "WNAW1234.UDP");
    const QString r = exp.Regel();
    ASSERT_EQ(r.size(), 395);
    // Takes a range of 1-based positions with both ends included: at(16, 22) is seven characters
    // from index 15.
    auto at = [&](int van, int tot) { return r.mid(van - 1, tot - van + 1); };
    EXPECT_EQ(at(1, 15), "107123412340001");
    // A short coordinate is padded with zeros on the right, so 1234 becomes 1234000. An empty one
    // becomes seven zeros, while the empty longitude at 40 stays blank.
    EXPECT_EQ(at(16, 22), "1234000");
    EXPECT_EQ(at(23, 29), "0000000");
    // Sign, six digits, a dot, the tenth and a closing 0, from 5212345.
    EXPECT_EQ(at(30, 39), "+521234.50");
    EXPECT_EQ(at(40, 49), QString(10, ' '));
    EXPECT_EQ(at(50, 50), "0");
    EXPECT_EQ(at(51, 70), QString("Jansen").leftJustified(20));
    EXPECT_EQ(at(108, 111), "    ");
    EXPECT_EQ(at(112, 133), QString("Aalten").leftJustified(22));
    EXPECT_EQ(at(134, 137), "0000");
    // Donateur shows up in these letters but not in the six flags at 369, where just the first is
    // set.
    EXPECT_EQ(at(138, 139), "VD");
    EXPECT_EQ(at(140, 147), QString(8, ' '));
    EXPECT_EQ(at(163, 210), QString("jan@example.nl").leftJustified(48));
    EXPECT_EQ(at(211, 332), QString(122, ' '));
    EXPECT_EQ(at(333, 352), QString("Jansen").leftJustified(20));
    EXPECT_EQ(at(353, 368), "        00000000");
    EXPECT_EQ(at(369, 374), "100000");
    // SpelerSoort 0 is written as a blank, so the import cannot tell it from a value never set.
    EXPECT_EQ(at(375, 375), " ");
    EXPECT_EQ(at(376, 395), QString(20, ' ')); // a hexadecimal code is not a name

    t.edit();
    // In lower case the same characters count as a name and are written out.
    t.setValue("LL_Naam", "00a1b2c3");
    t.setValue("SpelerSoort", 3);
    t.post();
    EXPECT_EQ(exp.Regel().mid(374), QString("300a1b2c3").leftJustified(21));
}

TEST_F(LedenUdpTest, ExportThenImportGivesTheMembersBack)
{
    hoofd.SetGroep("N");
    lid("1234", "0001", "Jansen", "Aalten");
    lid("2222", "0005", "Ander", "Eibergen");
    // The export writes this member too, as the three lines show; the import leaves it out because
    // 4444 is not admitted in mode N.
    lid("4444", "0001", "Niet toegelaten", "Elders");
    Table &t = op("1234", "0001");
    t.edit();
    for (const auto &[veld, waarde] :
         std::initializer_list<std::pair<const char *, QVariant>>{{"Adres", "Dorpsstraat 1"},
                                                                  {"Postcode", "7121AB"},
                                                                  {"Telefoon1", "0543-1"},
                                                                  {"Email", "j@x.nl"},
                                                                  {"Latitude", "5157000"},
                                                                  {"Longitude", "0637123"},
                                                                  {"NietOpZondag", true},
                                                                  {"Voorzitter", true},
                                                                  {"Penningmeester", true},
                                                                  {"Overig", true},
                                                                  {"Donateur", true},
                                                                  {"Basislid", true},
                                                                  {"A_Groep", true},
                                                                  {"SpelerSoort", 2},
                                                                  {"LL_Naam", "Jans"},
                                                                  {"XCoord", "123456"},
                                                                  {"YCoord", "54321"}})
        t.setValue(veld, waarde);
    t.post();

    LedenExport exp(dm->tbLeden, hoofd);
    const QStringList regels = exp.MaakRegels();
    ASSERT_EQ(regels.size(), 3);
    LedenExport::Schrijf("WNAW1234.UDP", regels);
    dm->tbLeden.emptyTable();
    LedenImport(dm->tbLeden, hoofd, msg).ImporteerLeden("WNAW1234.UDP", false);

    EXPECT_EQ(dm->tbLeden.recordCount(), 2);
    Table &terug = op("1234", "0001");
    EXPECT_EQ(terug.str("Naam"), "Jansen");
    EXPECT_EQ(terug.str("Adres"), "Dorpsstraat 1");
    EXPECT_EQ(terug.str("Postcode"), "7121AB");
    EXPECT_EQ(terug.str("Plaats"), "Aalten");
    EXPECT_EQ(terug.str("Telefoon1"), "0543-1");
    EXPECT_EQ(terug.str("Email"), "j@x.nl");
    EXPECT_EQ(terug.str("Latitude"), "5157000");
    EXPECT_EQ(terug.str("Longitude"), "0637123");
    EXPECT_TRUE(terug.boolean("NietOpZondag"));
    // Donateur was set as well but does not come back.
    EXPECT_EQ(terug.str("Status"), "VPO");
    EXPECT_EQ(terug.integer("SpelerSoort"), 2);
    // A_Groep and LL_Naam are not restored by the import.
    EXPECT_EQ(terug.str("Groepen"), "");
    EXPECT_EQ(terug.str("LL_Naam"), "");
    // Written as 1234560 and cut back to six digits on import.
    EXPECT_EQ(terug.str("XCoord"), "123456");
    EXPECT_EQ(terug.str("YCoord"), ""); // "5432100" begins with neither "1" nor "01"
    EXPECT_EQ(op("2222", "0005").str("Plaats"), "Eibergen");
}

} // namespace
