#include "udp/crc32.h"

#include <QtEndian>

#include <cstring>

namespace {

// Table k gives a byte's value for the CRC when k more bytes follow it in
// the step: eight bytes go in with eight lookups that do not wait on each
// other.
constexpr std::array<std::array<quint32, 256>, 8> maakTabellen()
{
    std::array<std::array<quint32, 256>, 8> t{};
    t[0] = Crc32Intern::kTabel;
    for (int k = 1; k < 8; ++k)
        for (int n = 0; n < 256; ++n)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}

constexpr auto kTabellen = maakTabellen();

quint64 leesAcht(const char *p)
{
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return qFromLittleEndian(v);
}

constexpr quint64 kLaag = 0x00FF00FF00FF00FFull;
constexpr quint64 kTop = 0x8080808080808080ull;

// A signed byte sum gathered over the eight-byte steps of a pass. Each byte
// goes in with its top bit flipped, as its signed value plus 128, and added
// up in pairs in four 16-bit lanes: a few operations a step, the lanes
// folded once at the end. A lane takes at most 510 a step, so it holds
// kStappen steps before it must be folded.
class Achtsom
{
public:
    static constexpr int kStappen = 128;

    void neem(quint64 v)
    {
        const quint64 w = v ^ kTop;
        m_paren += (w & kLaag) + ((w >> 8) & kLaag);
        ++m_stappen;
    }
    qint64 waarde() const
    {
        const quint64 twee = (m_paren & 0x0000FFFF0000FFFFull) + ((m_paren >> 16) & 0x0000FFFF0000FFFFull);
        return qint64((twee & 0xFFFFFFFFu) + (twee >> 32)) - 128 * 8 * qint64(m_stappen);
    }

private:
    quint64 m_paren = 0;
    int m_stappen = 0;
};

// Whether a byte of v is below 32: one that borrows when 32 is taken from it
// while its own top bit was clear. A borrow into a higher byte comes only
// from a byte that is below 32 itself, so the answer for the eight is exact.
quint64 stuurtekens(quint64 v)
{
    return (v - 0x2020202020202020ull) & ~v & kTop;
}

// The CRC and the byte sum of the bytes in one pass; with ZoekStuurteken
// also whether a byte below 32 stands among them, into stuurteken.
template <bool ZoekStuurteken>
quint32 regelpas(quint32 crc, QByteArrayView bytes, qint64 &tekensom, bool *stuurteken)
{
    const char *p = bytes.data();
    const char *eind = p + bytes.size();
    qint64 som = 0;
    quint64 stuur = 0;
    while (eind - p >= 8) {
        Achtsom acht;
        const char *blok = p + 8 * qMin<qsizetype>((eind - p) / 8, Achtsom::kStappen);
        for (; p < blok; p += 8) {
            const quint64 v = leesAcht(p);
            acht.neem(v);
            if constexpr (ZoekStuurteken)
                stuur |= stuurtekens(v);
            const quint32 a = crc ^ quint32(v);
            const quint32 b = quint32(v >> 32);
            crc = kTabellen[7][a & 0xFF] ^ kTabellen[6][(a >> 8) & 0xFF] ^ kTabellen[5][(a >> 16) & 0xFF] ^
                  kTabellen[4][a >> 24] ^ kTabellen[3][b & 0xFF] ^ kTabellen[2][(b >> 8) & 0xFF] ^
                  kTabellen[1][(b >> 16) & 0xFF] ^ kTabellen[0][b >> 24];
        }
        som += acht.waarde();
    }
    for (; p < eind; ++p) {
        som += qint8(*p);
        if constexpr (ZoekStuurteken)
            stuur |= quint8(*p) < 32;
        crc = UpdateCRC32(crc, quint8(*p));
    }
    tekensom += som;
    if constexpr (ZoekStuurteken)
        *stuurteken = stuur != 0;
    return crc;
}

} // namespace

quint32 BerekenCRC32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char b : bytes)
        crc = UpdateCRC32(crc, static_cast<quint8>(b));
    return ~crc;
}

quint32 UpdateCRC32(quint32 crc, QByteArrayView bytes, qint64 &tekensom)
{
    return regelpas<false>(crc, bytes, tekensom, nullptr);
}

quint32 UpdateCRC32(quint32 crc, QByteArrayView bytes, qint64 &tekensom, bool &stuurteken)
{
    return regelpas<true>(crc, bytes, tekensom, &stuurteken);
}

qint64 Bytesom(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *eind = p + bytes.size();
    qint64 som = 0;
    while (eind - p >= 8) {
        Achtsom acht;
        const char *blok = p + 8 * qMin<qsizetype>((eind - p) / 8, Achtsom::kStappen);
        for (; p < blok; p += 8)
            acht.neem(leesAcht(p));
        som += acht.waarde();
    }
    for (; p < eind; ++p)
        som += qint8(*p);
    return som;
}
