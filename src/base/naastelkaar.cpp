#include "base/naastelkaar.h"

#include <exception>
#include <future>
#include <thread>

int AantalDelen(qsizetype aantal, qsizetype minstens)
{
    const qsizetype processors = qMax<qsizetype>(1, std::thread::hardware_concurrency());
    return int(qBound<qsizetype>(qsizetype(1), qMin(aantal / qMax<qsizetype>(1, minstens), processors), qsizetype(4)));
}

std::vector<qsizetype> Grenzen(qsizetype aantal, int delen, const std::function<bool(qsizetype)> &samen)
{
    std::vector<qsizetype> grenzen{0};
    for (int d = 1; d <= delen; ++d) {
        qsizetype grens = d == delen ? aantal : qMax(grenzen.back(), aantal * d / delen);
        while (samen && grens > 0 && grens < aantal && samen(grens))
            ++grens;
        grenzen.push_back(grens);
    }
    return grenzen;
}

void NaastElkaar(int delen, const std::function<void(int)> &werk)
{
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
