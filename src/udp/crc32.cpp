#include "udp/crc32.h"

#include <array>

namespace {

constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> kTable = makeTable();

} // namespace

quint32 UpdateCRC32(quint32 crc, quint8 byte)
{
    return kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

quint32 BerekenCRC32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char b : bytes)
        crc = UpdateCRC32(crc, static_cast<quint8>(b));
    return ~crc;
}
