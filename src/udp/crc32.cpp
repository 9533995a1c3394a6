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

// The sum of the eight bytes of v as signed numbers.
qint64 somVanAcht(quint64 v)
{
    constexpr quint64 laag = 0x00FF00FF00FF00FFull;
    const quint64 paren = (v & laag) + ((v >> 8) & laag);
    const qint64 zonderTeken = qint64((paren * 0x0001000100010001ull) >> 48);
    // A byte of 80 or more stands for itself minus 256; their count comes
    // from the high bits added up by one multiplication (a population count
    // is a library call on processors the build does not assume).
    const quint64 hoog = (v >> 7) & 0x0101010101010101ull;
    return zonderTeken - 256 * qint64((hoog * 0x0101010101010101ull) >> 56);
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
    const char *p = bytes.data();
    const char *eind = p + bytes.size();
    qint64 som = 0;
    for (; eind - p >= 8; p += 8) {
        const quint64 v = leesAcht(p);
        som += somVanAcht(v);
        const quint32 a = crc ^ quint32(v);
        const quint32 b = quint32(v >> 32);
        crc = kTabellen[7][a & 0xFF] ^ kTabellen[6][(a >> 8) & 0xFF] ^ kTabellen[5][(a >> 16) & 0xFF] ^
              kTabellen[4][a >> 24] ^ kTabellen[3][b & 0xFF] ^ kTabellen[2][(b >> 8) & 0xFF] ^
              kTabellen[1][(b >> 16) & 0xFF] ^ kTabellen[0][b >> 24];
    }
    for (; p < eind; ++p) {
        som += qint8(*p);
        crc = UpdateCRC32(crc, quint8(*p));
    }
    tekensom += som;
    return crc;
}
