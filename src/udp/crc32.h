#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <array>

// CRC-32 of ISO-HDLC, as zlib computes it: reflected polynomial EDB88320,
// start value FFFFFFFF, complemented at the end. The check field of every UDP
// line rests on it. Not zlib's crc32_z: measured slower here, and the line's
// byte sum comes in the same pass.

namespace Crc32Intern {

constexpr std::array<quint32, 256> maakTabel()
{
    std::array<quint32, 256> tabel{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tabel[n] = c;
    }
    return tabel;
}

// The value of each byte for the running CRC; in the header so that the
// per-byte step is inlined where whole lines are checked.
inline constexpr std::array<quint32, 256> kTabel = maakTabel();

} // namespace Crc32Intern

// One byte into a running (not yet complemented) CRC value.
inline quint32 UpdateCRC32(quint32 crc, quint8 byte)
{
    return Crc32Intern::kTabel[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

// The finished CRC-32 of the bytes ("123456789" gives CBF43926).
quint32 BerekenCRC32(QByteArrayView bytes);

// The running CRC value carried over the bytes, eight at a step, with the
// sum of the bytes as signed 8-bit numbers added to tekensom: a whole line
// checked and counted in one pass.
quint32 UpdateCRC32(quint32 crc, QByteArrayView bytes, qint64 &tekensom);
// The same, and whether a byte below 32 (a control character) stands among
// the bytes: a line to be written is checked, summed and covered at once.
quint32 UpdateCRC32(quint32 crc, QByteArrayView bytes, qint64 &tekensom, bool &stuurteken);

// The sum of the bytes as signed 8-bit numbers, eight at a step.
qint64 Bytesom(QByteArrayView bytes);
