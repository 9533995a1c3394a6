/*
 * Cuts a number of items into contiguous parts and runs them at the same time, with part 0 on the
 * calling thread. AantalDelen gives the count that Grenzen and NaastElkaar take, unless a
 * VasteDelen has fixed it through the shared atomic.
 */
#include "base/naastelkaar.h"

#include <atomic>
#include <exception>
#include <future>
#include <thread>

namespace {

// The number of parts a test fixed; 0 where none did.
std::atomic<int> g_vasteDelen{0};

} // namespace

int AantalDelen(qsizetype aantal, qsizetype minstens)
{
    if (const int vast = g_vasteDelen.load(std::memory_order_relaxed); vast > 0)
        return vast;
    // hardware_concurrency may give 0 when the number is unknown; that counts as one.
    const qsizetype processors = qMax<qsizetype>(1, std::thread::hardware_concurrency());
    // On eight processors with minstens 1000, 3500 items give 3 parts; 900 items give 0, raised to
    // 1.
    return int(qBound<qsizetype>(qsizetype(1), qMin(aantal / qMax<qsizetype>(1, minstens), processors), qsizetype(4)));
}

VasteDelen::VasteDelen(int delen) : m_vorige(g_vasteDelen.exchange(qMax(1, delen)))
{}

VasteDelen::~VasteDelen()
{
    g_vasteDelen.store(m_vorige);
}

std::vector<qsizetype> Grenzen(qsizetype aantal, int delen, const std::function<bool(qsizetype)> &samen)
{
    std::vector<qsizetype> grenzen{0};
    for (int d = 1; d <= delen; ++d) {
        // 10 items in 3 parts give 0, 3, 6, 10. Where samen pushed the previous border past this
        // one, qMax leaves an empty part.
        qsizetype grens = d == delen ? aantal : qMax(grenzen.back(), aantal * d / delen);
        while (samen && grens > 0 && grens < aantal && samen(grens))
            ++grens;
        grenzen.push_back(grens);
    }
    return grenzen;
}

void NaastElkaar(int delen, const std::function<void(int)> &werk)
{
    // A future of std::async waits for its part when it ends, also when a
    // later part could not be started.
    std::vector<std::future<void>> naast;
    for (int d = 1; d < delen; ++d)
        naast.push_back(std::async(std::launch::async, werk, d));
    std::exception_ptr fout;
    try {
        if (delen > 0)
            werk(0);
    } catch (...) {
        fout = std::current_exception();
    }
    for (std::future<void> &f : naast) {
        try {
            f.get();
        } catch (...) {
            if (!fout)
                fout = std::current_exception();
        }
    }
    if (fout)
        std::rethrow_exception(fout);
}
