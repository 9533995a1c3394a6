#pragma once

// Helpers shared by the reader, the writer and the flight operations of the
// clock-file engine; not for use outside src/udp.

#include "base/table.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <initializer_list>

namespace UdpIntern {

// The lines of a clock file as the engine takes them: a line ends at CR LF,
// at a lone CR or at a lone LF; a NUL byte ends the text; a line end at the
// very end makes no empty last line. Windows-1252 decoded.
QStringList SplitsRegels(const QByteArray &bytes);

// The lines of a clock file's bytes one by one, split as SplitsRegels
// splits them, as views of the bytes (valid while they live).
class Regels
{
public:
    explicit Regels(QByteArrayView bytes);
    // The next line in regel; false after the last.
    bool volgende(QByteArrayView &regel);

private:
    QByteArrayView m_tekst;
    qsizetype m_begin = 0;
};

// The file's lines as SplitsRegels gives them; throws FileError when the
// file cannot be read.
QStringList LeesRegels(const QString &pad);

} // namespace UdpIntern
