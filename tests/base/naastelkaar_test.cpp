#include "base/naastelkaar.h"

#include "base/errors.h"

#include "weigerkind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The machine's own answer: at most four parts, no more than its processors
// and than the work holds parts of at least the least size.
TEST(AantalDelen, AtMostFourAndNoMoreThanTheProcessorsOrTheWorkAllow)
{
    const int processors = std::max(1, int(std::thread::hardware_concurrency()));
    const struct
    {
        qsizetype aantal, minstens;
        int delen;
    } gevallen[] = {
        {0, 2048, 1},
        {1, 2048, 1},
        {2047, 2048, 1},
        {4096, 2048, std::min(2, processors)},
        {6143, 2048, std::min(2, processors)},
        {1 << 20, 2048, std::min(4, processors)},
        {3, 0, std::min(3, processors)},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::to_string(g.aantal) + " of at least " + std::to_string(g.minstens));
        EXPECT_EQ(AantalDelen(g.aantal, g.minstens), g.delen);
    }
}

// A fixed number holds for work of any size while it lives, the inner of
// two while both live, and the machine's answer comes back after them.
TEST(AantalDelen, AFixedNumberHoldsWhileItLives)
{
    const int eigen = AantalDelen(1 << 20, 2048);
    {
        const VasteDelen vier(4);
        EXPECT_EQ(AantalDelen(1, 2048), 4);
        EXPECT_EQ(AantalDelen(1 << 20, 2048), 4);
        {
            const VasteDelen twee(2);
            EXPECT_EQ(AantalDelen(0, 2048), 2);
        }
        EXPECT_EQ(AantalDelen(0, 2048), 4);
    }
    EXPECT_EQ(AantalDelen(1 << 20, 2048), eigen);
    EXPECT_EQ(AantalDelen(1, 2048), 1);
}

// The borders of the parts, worked by hand: even parts, one item, fewer
// items than parts, and borders moved on past the items of one fancier
// (a letter each) to where the next one begins.
TEST(Grenzen, PartsOfAboutOneSizeEachEndingWhereAFancierEnds)
{
    const struct
    {
        const char *naam;
        qsizetype aantal;
        int delen;
        const char *liefhebbers; // a letter per item; empty: no fanciers
        std::vector<qsizetype> grenzen;
    } gevallen[] = {
        {"one part", 10, 1, "", {0, 10}},
        {"four parts", 10, 4, "", {0, 2, 5, 7, 10}},
        {"no items", 0, 2, "", {0, 0, 0}},
        {"one item", 1, 4, "", {0, 0, 0, 0, 1}},
        {"fewer items than parts", 3, 4, "", {0, 0, 1, 2, 3}},
        {"a border inside a fancier", 10, 2, "aaabbbbbcc", {0, 8, 10}},
        {"a border at a fancier's start", 10, 2, "aaaaabbbbb", {0, 5, 10}},
        {"three borders inside one fancier", 10, 4, "abbbbbbbbc", {0, 9, 9, 9, 10}},
        {"one fancier alone", 4, 2, "aaaa", {0, 4, 4}},
        {"one item of one fancier", 1, 4, "a", {0, 0, 0, 0, 1}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const std::string lid = g.liefhebbers;
        std::function<bool(qsizetype)> samen;
        if (!lid.empty())
            samen = [&lid](qsizetype i) { return lid[std::size_t(i)] == lid[std::size_t(i) - 1]; };
        EXPECT_EQ(Grenzen(g.aantal, g.delen, samen), g.grenzen);
    }
}

// Each item is done once, by the part it lies in: the first part on the
// caller's thread, every other on another.
TEST(NaastElkaar, EachItemOnceInItsPart)
{
    for (const auto &[aantal, delen] : {std::pair<qsizetype, int>{1, 4}, {3, 4}, {10000, 4}, {7, 1}, {10000, 2}}) {
        SCOPED_TRACE(std::to_string(aantal) + " items in " + std::to_string(delen) + " parts");
        const std::vector<qsizetype> grenzen = Grenzen(aantal, delen);
        std::vector<int> gedaan(static_cast<std::size_t>(aantal), 0);
        std::vector<std::thread::id> draden(static_cast<std::size_t>(delen));
        NaastElkaar(delen, [&](int d) {
            draden[std::size_t(d)] = std::this_thread::get_id();
            for (qsizetype i = grenzen[std::size_t(d)]; i < grenzen[std::size_t(d) + 1]; ++i)
                ++gedaan[std::size_t(i)];
        });
        EXPECT_EQ(std::count(gedaan.begin(), gedaan.end(), 1), aantal);
        EXPECT_EQ(draden[0], std::this_thread::get_id());
        for (int d = 1; d < delen; ++d)
            EXPECT_NE(draden[std::size_t(d)], std::this_thread::get_id()) << d;
    }
}

// Of several parts that fail, the error of the first in order is thrown,
// also where a later one failed earlier; and only once every part has
// ended, a slow one too.
TEST(NaastElkaar, TheErrorOfTheFirstPartInOrderThatFailedOnceAllHaveEnded)
{
    const struct
    {
        std::vector<int> falen;
        const char *fout;
    } gevallen[] = {
        {{1, 2}, "1"},
        {{3, 0}, "0"},
        {{3}, "3"},
        {{2, 3}, "2"},
    };
    constexpr int kDelen = 4;
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.fout);
        std::atomic<int> klaar{0};
        try {
            NaastElkaar(kDelen, [&](int d) {
                // A later part fails sooner; the first ends last.
                std::this_thread::sleep_for(std::chrono::milliseconds(25 * (kDelen - d)));
                if (std::find(g.falen.begin(), g.falen.end(), d) != g.falen.end())
                    throw std::runtime_error(std::to_string(d));
                ++klaar;
            });
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), g.fout);
        }
        EXPECT_EQ(klaar.load(), kDelen - int(g.falen.size()));
    }
}

#ifdef KORVEL_WEIGERING
// A system that starts no thread for a part: no part is done, and the
// system's error comes back, which the program says in Dutch.
TEST(NaastElkaar, APartTheSystemStartsNoThreadForStopsTheWork)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    std::atomic<int> gedaan{0};
    qputenv("KORVEL_WEIGER_TAKEN", "1");
    try {
        NaastElkaar(4, [&](int) { ++gedaan; });
        ADD_FAILURE() << "no error";
    } catch (const std::system_error &e) {
        EXPECT_EQ(e.code(), std::errc::resource_unavailable_try_again);
        EXPECT_TRUE(OnverwachteFout(std::current_exception())
                        .message()
                        .startsWith("Het systeem kon geen nieuwe taak starten: er lopen al te veel programma's"));
    }
    qunsetenv("KORVEL_WEIGER_TAKEN");
    EXPECT_EQ(gedaan.load(), 0);
    NaastElkaar(4, [&](int) { ++gedaan; });
    EXPECT_EQ(gedaan.load(), 4);
}
#endif

} // namespace
