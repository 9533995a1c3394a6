#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// CRC-32 of ISO-HDLC, as zlib computes it: reflected polynomial EDB88320,
// start value FFFFFFFF, complemented at the end. The check field of every UDP
// line rests on it.

// One byte into a running (not yet complemented) CRC value.
quint32 UpdateCRC32(quint32 crc, quint8 byte);

// The finished CRC-32 of the bytes ("123456789" gives CBF43926).
quint32 BerekenCRC32(QByteArrayView bytes);
