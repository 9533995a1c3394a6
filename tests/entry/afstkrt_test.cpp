#include "entry/afstkrt.h"

#include "base/calculatorclient.h"
#include "base/filenames.h"
#include "base/textfile.h"

#include "inkorf_fixture.h"
#include "standin.h"

#include <QFile>

namespace {

const QString kSpaties19(19, ' ');
const QString kSpaties51(51, ' ');

struct AfstandenkaartVluchtTest : InkorfTest
{
    void SetUp() override
    {
        InkorfTest::SetUp();
        maakStandInRekenaar(folder.path());
    }

    // Participants straight into the flight table, in any order.
    void deelnemers(std::initializer_list<const char *> lidnummers)
    {
        Table &t = dm->tbUDP1;
        t.ensureOpen();
        for (const char *lid : lidnummers) {
            t.insert();
            t.setValue("Lidnummer", lid);
            t.setValue("Mee", 3);
            t.post();
        }
    }

    Afstandenkaart kaart(const QString &code = "A01")
    {
        CalculatorClient client(launcher, folder.path());
        return BerekenAfstandenkaartVlucht(*dm, client, code);
    }

    // Builds the expected request of 115 characters: a leading 2, the club and member number, the
    // member's coordinates, those of the site, and blanks as filling. Only the member number and
    // the site's longitude vary between the tests.
    static QString verzoek(const QString &lidnr, const QString &losLongitude)
    {
        return "2"
               "1234" +
               lidnr + kSpaties19 +
               "+515527,4"
               "+006341,1"
               "+502416,0" +
               losLongitude + kSpaties51;
    }
};

TEST_F(AfstandenkaartVluchtTest, EveryParticipantFoundAmongTheMembersInKeyOrder)
{
    // The order is mixed on purpose: requests must go out as 0001, 0002, 0003, so the first answer
    // belongs to 0001.
    deelnemers({"12340003", "12349999", "12340001", "12340002"});
    writeLines("uitkomsten", {antwoordStaart("0087,654321", "000"), antwoordStaart("0000,876543", "000"),
                              antwoordStaart("0000,000000", "022")});
    const Afstandenkaart k = kaart();

    // 1234.9999 is no member: not asked for, not on the map.
    EXPECT_EQ(readLines(FileNames::RekIn),
              QStringList({verzoek("0001", "+003402,2"), verzoek("0002", "+003402,2"), verzoek("0003", "+003402,2")}));
    // Code 022 concerns a single member, so it becomes text on that line and does not stop the
    // map.
    EXPECT_EQ(k.stopCode, -1);
    EXPECT_EQ(k.regels, QStringList({
                            " Afstandenkaart voor Quievrain     Lat: +502416,0   Long: +003402,2",
                            "",
                            " Lidnummer  Naam                 Plaats                      Afstand",
                            "",
                            " 1234.0001  Jansen, H.           Aalten                    87,654321",
                            // Below one kilometre only blanks before the comma.
                            " 1234.0002  Bakker, G.           Aalten                      ,876543",
                            // The fault text of code 022 begins with a blank.
                            " 1234.0003  de Vries, J.         Aalten                   Ongeldige Latitude liefhebber  ",
                        }));
    EXPECT_EQ(dm->tbUDP1.str("Lidnummer"), "12340001"); // on the first participant again
}

TEST_F(AfstandenkaartVluchtTest, AFaultOfAWesternSiteStopsTheMapAtItsFirstLine)
{
    Table &sites = dm->tbLosplaatsen;
    ASSERT_TRUE(sites.findKey({"Quievrain"}));
    sites.edit();
    // The sign is stored apart from the digits, so this edit alone turns +003402,2 into -003402,2.
    sites.setValue("LongitudePlusMin", "-");
    sites.post();
    deelnemers({"12340001", "12340002"});
    writeLines("uitkomsten", {antwoordStaart("0000,000000", "025"), antwoordStaart("0000,000000", "025")});
    const Afstandenkaart k = kaart();
    EXPECT_EQ(readLines(FileNames::RekIn).first(), verzoek("0001", "-003402,2"));
    EXPECT_EQ(k.regels.first(), " Afstandenkaart voor Quievrain     Lat: +502416,0   Long: -003402,2");
    // Four heading lines and the line of the first participant; the second answer is never used.
    ASSERT_EQ(k.regels.size(), 5);
    EXPECT_EQ(k.stopCode, 25);
    // Minutes or seconds above 59 in the site's coordinates do not stop it.
    writeLines("uitkomsten", {antwoordStaart("0000,000000", "036"), antwoordStaart("0000,000000", "037")});
    // Both participants get their line this time: four heading lines and two more.
    EXPECT_EQ(kaart().regels.size(), 6);
}

TEST_F(AfstandenkaartVluchtTest, AFlightWithoutParticipantsGivesTheHeadOnly)
{
    const Afstandenkaart k = kaart();
    EXPECT_EQ(k.regels.size(), 4);
    EXPECT_FALSE(QFile::exists(FileNames::RekUit)); // the calculator was not started
}

TEST_F(AfstandenkaartVluchtTest, AnUnknownSiteIsSaidAndNothingComputed)
{
    lossing("B02", {{"Losplaats", "Nergens"}});
    // With a participant present, the missing request file shows that the site is checked before
    // anything is computed.
    deelnemers({"12340001"});
    try {
        kaart("B02");
        // Reached only if no exception came.
        FAIL() << "no error";
    } catch (const KorvelError &e) {
        EXPECT_EQ(e.message(), "Losplaats niet bekend!");
    }
    EXPECT_FALSE(QFile::exists(FileNames::RekIn));
}

} // namespace
