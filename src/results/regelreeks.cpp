#include "results/regelreeks.h"

#include "base/cp1252.h"
#include "base/naastelkaar.h"
#include "udp/udplayout.h"

#include <QtEndian>

using UdpLayout::Veld;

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

// The bytes of a field in a line, fewer when the line ends earlier.
QByteArrayView deel(QByteArrayView regel, const Veld &veld)
{
    const qsizetype begin = veld.positie - 1;
    if (begin >= regel.size())
        return {};
    return regel.sliced(begin, qMin<qsizetype>(veld.breedte, regel.size() - begin));
}

// Compares two fields as their texts filled behind with blanks to the width
// (the fields are never wider).
int vergelijkGevuld(QByteArrayView a, QByteArrayView b, qsizetype breedte)
{
    // Mostly both fields are whole, and mostly equal.
    if (a.size() == breedte && b.size() == breedte)
        return vergelijkTekens(a, b);
    for (qsizetype i = 0; i < breedte; ++i) {
        const char x = i < a.size() ? a[i] : ' ';
        const char y = i < b.size() ? b[i] : ' ';
        if (x != y)
            return tekenVan(x) < tekenVan(y) ? -1 : 1;
    }
    return 0;
}

// The first places of the copied starts where a line of regels[van, tot)
// differs from the first, in their order, up to hoogstens of them (no more
// than plekken holds); returns how many there are. The starts are compared
// a word of eight bytes at a time.
int verschilplekken(const std::vector<Duifregel> &regels, std::size_t van, std::size_t tot, int hoogstens,
                    std::array<int, sizeof(quint64)> &plekken)
{
    constexpr int kTekens = int(sizeof(quint64));
    constexpr int kWoorden = int(Duifregel::kKop / kTekens);
    // A byte not zero where a line differs from the first.
    std::array<quint64, kWoorden> verschil{};
    const char *eerste = regels[van].kop.data();
    for (std::size_t i = van + 1; i < tot; ++i) {
        const char *kop = regels[i].kop.data();
        for (int w = 0; w < kWoorden; ++w) {
            quint64 x, y;
            std::memcpy(&x, kop + w * kTekens, sizeof x);
            std::memcpy(&y, eerste + w * kTekens, sizeof y);
            verschil[std::size_t(w)] |= x ^ y;
        }
    }
    unsigned char anders[Duifregel::kKop];
    std::memcpy(anders, verschil.data(), sizeof anders);
    int aantal = 0;
    for (int p = 0; p < Duifregel::kKop && aantal < qMin(hoogstens, kTekens); ++p)
        if (anders[p] != 0)
            plekken[std::size_t(aantal++)] = p;
    return aantal;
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
    const int delen = AantalDelen(qsizetype(sleutels.size()), 8192);
    const std::vector<qsizetype> grenzen = Grenzen(qsizetype(sleutels.size()), delen);
    const auto it = [&sleutels](qsizetype plek) { return sleutels.begin() + plek; };
    NaastElkaar(delen, [&](int d) { std::sort(it(grenzen[d]), it(grenzen[d + 1]), kleiner); });
    for (int stap = 1; stap < delen; stap *= 2) {
        const int paren = (delen - stap + 2 * stap - 1) / (2 * stap);
        NaastElkaar(paren, [&](int p) {
            const int d = 2 * stap * p;
            std::inplace_merge(it(grenzen[d]), it(grenzen[d + stap]), it(grenzen[qMin(d + 2 * stap, delen)]), kleiner);
        });
    }
    for (std::size_t i = 0; i < sleutels.size(); ++i)
        regels[i] = sleutels[i].regel;
}

void SorteerDuifregels(std::vector<Duifregel> &regels)
{
    const struct
    {
        const Veld &lid4 = UdpLayout::Record4().veld(u"Lidnummer");
        const Veld &klok4 = UdpLayout::Record4().veld(u"Kloknummer");
    } v;
    constexpr qsizetype kKop = Duifregel::kKop;
    // A field from the line's copied start where it lies within it.
    const auto veld = [](const Duifregel &r, const Veld &veld) {
        return deel(veld.positie - 1 + veld.breedte <= kKop ? r.start() : r.regel, veld);
    };
    const auto lid = [&](const Duifregel &a, const Duifregel &b) {
        return vergelijkGevuld(veld(a, v.lid4), veld(b, v.lid4), v.lid4.breedte);
    };
    // Two lines of one member: by clock, then by the whole line (its start
    // first: mostly the lines differ there).
    const auto voorBijLid = [&](const Duifregel &a, const Duifregel &b) {
        int c = vergelijkGevuld(veld(a, v.klok4), veld(b, v.klok4), v.klok4.breedte);
        if (c == 0)
            c = vergelijkTekens(a.start(), b.start());
        if (c == 0 && a.start().size() == kKop)
            c = vergelijkTekens(a.regel.sliced(kKop), b.regel.sliced(kKop));
        return c < 0;
    };
    // A member's lines sorted on a number: the places of the clock's
    // characters, then of the characters at the first places of the copied
    // starts where his lines are not all alike (a zero past a line's end).
    // A place where all are alike orders none of them: a smaller number is
    // an earlier line, and lines of one number are compared whole.
    constexpr int kTekens = int(sizeof(quint64));
    const std::array<quint8, 256> &rang = rangen();
    const int klokTekens = v.klok4.breedte;
    const bool klokInStart = v.klok4.positie - 1 + v.klok4.breedte <= kKop;
    std::vector<std::pair<quint64, std::size_t>> sleutels;
    std::vector<Duifregel> gesorteerd;
    const auto sorteerLid = [&](std::size_t van, std::size_t tot) {
        if (tot - van < 2)
            return;
        const auto begin = regels.begin() + qsizetype(van), eind = regels.begin() + qsizetype(tot);
        if (klokTekens > kTekens / 2 || !klokInStart) {
            std::sort(begin, eind, voorBijLid);
            return;
        }
        std::array<int, kTekens> plekken{};
        const int aantal = verschilplekken(regels, van, tot, kTekens - klokTekens, plekken);
        sleutels.clear();
        for (std::size_t i = van; i < tot; ++i) {
            const Duifregel &r = regels[i];
            quint64 getal = 0;
            for (int k = 0; k < klokTekens; ++k) {
                const qsizetype plek = v.klok4.positie - 1 + k;
                getal = getal << 8 | rang[static_cast<unsigned char>(plek < r.regel.size() ? r.kop[plek] : ' ')];
            }
            for (int k = 0; k < kTekens - klokTekens; ++k)
                getal = getal << 8 | (k < aantal ? rang[static_cast<unsigned char>(r.kop[plekken[k]])] : 0);
            sleutels.emplace_back(getal, i);
        }
        std::sort(sleutels.begin(), sleutels.end(), [&](const auto &a, const auto &b) {
            return a.first != b.first ? a.first < b.first : voorBijLid(regels[a.second], regels[b.second]);
        });
        gesorteerd.clear();
        for (const auto &s : sleutels)
            gesorteerd.push_back(regels[s.second]);
        std::copy(gesorteerd.begin(), gesorteerd.end(), begin);
    };
    // The program writes the file back member by member: then only each
    // member's own lines need sorting.
    std::size_t van = 0;
    for (std::size_t i = 1; i < regels.size(); ++i) {
        const int c = lid(regels[i - 1], regels[i]);
        if (c > 0) {
            std::sort(regels.begin(), regels.end(), [&](const Duifregel &a, const Duifregel &b) {
                const int c = lid(a, b);
                return c != 0 ? c < 0 : voorBijLid(a, b);
            });
            return;
        }
        if (c < 0) {
            sorteerLid(van, i);
            van = i;
        }
    }
    sorteerLid(van, regels.size());
}
