#include "results/regelreeks.h"

#include "base/cp1252.h"

#include <QtEndian>

#include <cmath>
#include <functional>
#include <future>
#include <thread>

namespace {

// The characters of all bytes of Windows-1252, each as a number that
// orders the bytes as their characters order.
const std::array<char16_t, 256> &tekens()
{
    static const std::array<char16_t, 256> tabel = [] {
        std::array<char16_t, 256> t{};
        QByteArray alle(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            alle[i] = char(i);
        const QString tekens = decodeCp1252(alle);
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = tekens[i].unicode();
        return t;
    }();
    return tabel;
}

} // namespace

char16_t hoogTeken(unsigned char byte)
{
    return tekens()[byte];
}

const std::array<quint8, 256> &rangen()
{
    static const std::array<quint8, 256> tabel = [] {
        std::array<int, 256> bytes{};
        for (int i = 0; i < 256; ++i)
            bytes[std::size_t(i)] = i;
        std::sort(bytes.begin(), bytes.end(), [](int a, int b) { return tekenVan(char(a)) < tekenVan(char(b)); });
        std::array<quint8, 256> t{};
        for (int plaats = 0; plaats < 256; ++plaats)
            t[std::size_t(bytes[std::size_t(plaats)])] = quint8(plaats);
        return t;
    }();
    return tabel;
}

QStringList Regelreeks::tekst() const
{
    QStringList regels;
    regels.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        regels.append(decodeCp1252(at(i)));
    return regels;
}

Regelbuffer::Regelbuffer(const QStringList &regels)
{
    stukken.reserve(std::size_t(regels.size()));
    for (const QString &regel : regels) {
        stukken.push_back({bytes.size(), regel.size()});
        bytes.append(encodeCp1252(regel));
    }
}

void SorteerRegels(const char *bytes, std::vector<Regelstuk> &regels)
{
    const std::array<quint8, 256> &rang = rangen();
    // The first sixteen characters as two numbers, a byte each by its
    // place. Past a line's end stands 0, so a line that is the start of
    // another comes first or ties with it; a tie goes on to the whole lines.
    struct Sleutel
    {
        quint64 hoog;
        quint64 laag;
        Regelstuk regel;
    };
    std::vector<Sleutel> sleutels;
    sleutels.reserve(regels.size());
    for (const Regelstuk &regel : regels) {
        const char *begin = bytes + regel.begin;
        quint64 getal[2] = {0, 0};
        if (regel.lengte >= 16) {
            getal[0] = qFromBigEndian<quint64>(begin);
            getal[1] = qFromBigEndian<quint64>(begin + 8);
        }
        // A byte below 128, the whole start of nearly every line, has its
        // own value as its place (the characters of all other bytes lie
        // above it): the numbers are the bytes as they stand.
        if (regel.lengte < 16 || ((getal[0] | getal[1]) & 0x8080808080808080ULL) != 0) {
            for (qsizetype k = 0; k < 16; ++k) {
                const quint8 c = k < regel.lengte ? rang[static_cast<unsigned char>(begin[k])] : 0;
                getal[k / 8] = getal[k / 8] << 8 | c;
            }
        }
        sleutels.push_back({getal[0], getal[1], regel});
    }
    const auto kleiner = [bytes](const Sleutel &a, const Sleutel &b) {
        if (a.hoog != b.hoog)
            return a.hoog < b.hoog;
        if (a.laag != b.laag)
            return a.laag < b.laag;
        return vergelijkTekens(QByteArrayView(bytes + a.regel.begin, a.regel.lengte),
                               QByteArrayView(bytes + b.regel.begin, b.regel.lengte)) < 0;
    };
    // Many lines are sorted in parts side by side, which are then merged
    // two by two, also side by side.
    const std::size_t aantal = sleutels.size();
    const std::size_t delen = aantal < 32768
                                  ? 1
                                  : std::size_t(1)
                                        << qMin(2, int(std::log2(qMax(1u, std::thread::hardware_concurrency()))));
    std::vector<std::size_t> grenzen;
    for (std::size_t d = 0; d <= delen; ++d)
        grenzen.push_back(aantal * d / delen);
    const auto naast = [](std::vector<std::function<void()>> werk) {
        std::vector<std::future<void>> bezig;
        for (std::size_t i = 1; i < werk.size(); ++i)
            bezig.push_back(std::async(std::launch::async, std::move(werk[i])));
        werk.front()();
        for (std::future<void> &f : bezig)
            f.get();
    };
    const auto it = [&sleutels](std::size_t plek) { return sleutels.begin() + qsizetype(plek); };
    std::vector<std::function<void()>> werk;
    for (std::size_t d = 0; d < delen; ++d)
        werk.push_back([&, d] { std::sort(it(grenzen[d]), it(grenzen[d + 1]), kleiner); });
    naast(std::move(werk));
    for (std::size_t stap = 1; stap < delen; stap *= 2) {
        werk.clear();
        for (std::size_t d = 0; d + stap < delen; d += 2 * stap)
            werk.push_back([&, d, stap] {
                std::inplace_merge(it(grenzen[d]), it(grenzen[d + stap]), it(grenzen[qMin(d + 2 * stap, delen)]),
                                   kleiner);
            });
        naast(std::move(werk));
    }
    for (std::size_t i = 0; i < sleutels.size(); ++i)
        regels[i] = sleutels[i].regel;
}
