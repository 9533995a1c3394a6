// The calculator's files say why they cannot be read or written in the
// words the main program uses for the system's codes, never in the
// system's own English.
#include "base/systeemcode.h"
#include "calculator/bestanden.h"

#include "tempfolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <system_error>

namespace {

using Systeemcode::Richting;

TEST(HerleiSysteemfout, TheSystemsCodesInDutchWords)
{
    const struct
    {
        int code;
        Richting richting;
        const char *woorden;
    } gevallen[] = {
        {ENOSPC, Richting::Schrijven, "de schijf is vol"},
        {EDQUOT, Richting::Schrijven, "de schijfruimte die u mag gebruiken is op"},
        {EROFS, Richting::Schrijven, "de schijf is alleen-lezen"},
        {EACCES, Richting::Schrijven, "u hebt geen recht om daar te schrijven"},
        {EACCES, Richting::Lezen, "u hebt geen recht om het te lezen"},
        {ENOENT, Richting::Lezen, "het bestand of de map bestaat niet"},
        {EISDIR, Richting::Schrijven, "op die plaats staat een map"},
        {EIO, Richting::Lezen, "de schijf gaf een lees- of schrijffout"},
        {9999, Richting::Schrijven, "het systeem meldt fout 9999"},
        {0, Richting::Schrijven, "de oorzaak is onbekend"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.code);
        EXPECT_EQ(Systeemcode::Oorzaak(g.code, g.richting), g.woorden);
    }
    // The code the C++ library's file system gives: the same words.
    EXPECT_EQ(Systeemcode::Oorzaak(std::error_code(ENOSPC, std::system_category()), Richting::Schrijven),
              "de schijf is vol");

    // The calculator's messages are Windows-1252 and the main program's
    // UTF-8: only plain ASCII is the same in both.
    for (int code = 0; code < 512; ++code)
        for (const Richting richting : {Richting::Lezen, Richting::Schrijven})
            for (const char c : Systeemcode::Oorzaak(code, richting))
                EXPECT_TRUE(c >= ' ' && c <= '~') << code;
}

// What the calculator's file operations give as the reason of a failure.
TEST(HerleiBestanden, WhyAFileCannotBeReadOrWrittenInDutch)
{
    TempProgramFolder folder;
    ASSERT_TRUE(QDir().mkdir("map"));
    const struct
    {
        const char *naam;
        std::function<bool(std::string &)> werk;
        const char *reden;
    } gevallen[] = {
        {"reading a missing file", [](std::string &r) { return Bestand::lees("geen.txt", &r).has_value(); },
         "het bestand of de map bestaat niet"},
        {"reading a folder", [](std::string &r) { return Bestand::lees("map", &r).has_value(); },
         "op die plaats staat een map"},
        {"writing into a missing folder", [](std::string &r) { return Bestand::schrijfHeel("geen/a.txt", "x", &r); },
         "het bestand of de map bestaat niet"},
        {"writing whole over a folder", [](std::string &r) { return Bestand::schrijfHeel("map", "x", &r); },
         "op die plaats staat een map"},
        {"opening the answer file over a folder",
         [](std::string &r) {
             Bestand::Uitvoer uit;
             return uit.open("map", r);
         },
         "op die plaats staat een map"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        std::string reden;
        EXPECT_FALSE(g.werk(reden));
        EXPECT_EQ(reden, g.reden);
    }
    // Nothing was left of the failed writes.
    EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"map"});
    EXPECT_TRUE(QDir("map").isEmpty());
}

} // namespace
