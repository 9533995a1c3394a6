#include "udp/crc32.h"

quint32 BerekenCRC32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char b : bytes)
        crc = UpdateCRC32(crc, static_cast<quint8>(b));
    return ~crc;
}
