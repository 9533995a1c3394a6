/*
 * Pins down how file names are put together from a letter, a flight code, a club number and a
 * module letter, and when such parts are refused. The functions work on strings alone, so no
 * fixture or folder is needed. The last test keeps a name from pointing outside the folder it is
 * meant for.
 */
#include "udp/udpbestand.h"

#include "base/errors.h"
#include "base/paths.h"
#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

TEST(UdpBestand, NamesOfDAndWFiles)
{
    struct Case
    {
        const char *name;
        QString soort, code, vernr, module, uit;
    };
    // Modules N and Z raise a number below 5000 by 5000: 1234 becomes 6234 and 4999 becomes 9999,
    // so the result still has four digits. From 5000 on the number stays.
    const Case cases[] = {
        {"D-file of the club", "D", "A12", "1234", "V", "DA121234.UDP"},
        {"W-file of the club", "W", "A12", "1234", "V", "WA121234.UDP"},
        {"national centre adds 5000", "W", "A12", "1234", "N", "WA126234.UDP"},
        {"ZLU centre adds 5000", "D", "Z01", "1234", "Z", "DZ016234.UDP"},
        {"leading zero", "D", "A12", "0412", "N", "DA125412.UDP"},
        {"5000 stays", "D", "A12", "5000", "N", "DA125000.UDP"},
        {"4999 is raised", "D", "A12", "4999", "Z", "DA129999.UDP"},
        {"above 5000 stays", "D", "A12", "6234", "Z", "DA126234.UDP"},
        {"group modes add nothing", "D", "A12", "1234", "A", "DA121234.UDP"},
        {"lower-case module letter adds nothing", "D", "A12", "1234", "n", "DA121234.UDP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UdpBestandsnaam(c.soort, c.code, c.vernr, c.module), c.uit);
    }
    EXPECT_EQ(UdpClubnummerInNaam("0412", "N"), "5412");
    EXPECT_EQ(UdpClubnummerInNaam("0412", "V"), "0412");
}

TEST(UdpBestand, StoredFlightFile)
{
    EXPECT_EQ(VluchtbestandNaam("A12"), "QXDNA12");
}

TEST(UdpBestand, AStoredFlightFileBefore2008ByItsReleaseYear)
{
    // Record 0: type, format code, version, release date ddmmyy.
    EXPECT_TRUE(IsVluchtbestandVoor2008("00005150607"));
    EXPECT_FALSE(IsVluchtbestandVoor2008("00005150608"));
    EXPECT_FALSE(IsVluchtbestandVoor2008("00005150624"));
    // Without a readable year the answer is true: the last two characters, the year, are blank
    // here and absent below.
    EXPECT_TRUE(IsVluchtbestandVoor2008("00005      "));
    EXPECT_TRUE(IsVluchtbestandVoor2008(""));
}

TEST(UdpBestand, NamesNeverLeadOutOfTheirFolder)
{
    EXPECT_THROW(VluchtbestandNaam("../x"), KorvelError);
    EXPECT_THROW(VluchtbestandNaam("A\\1"), KorvelError);
    EXPECT_THROW(UdpBestandsnaam("D", "A/2", "1234", "V"), KorvelError);
    // A club number is four digits, also where the centres raise it.
    for (const char *vernr : {"12AB", "123", "..", "CON", "12345"})
        EXPECT_THROW(UdpBestandsnaam("D", "A12", vernr, "N"), InvalidStoredValue) << vernr;
}

} // namespace
