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

// The same in two steps, without a copy of each line: the text of the file
// (decoded, up to a NUL byte) and views of its lines, valid while the text
// lives.
QString TekstVan(const QByteArray &bytes);
QList<QStringView> SplitsRegels(QStringView tekst);

// The file's lines as SplitsRegels gives them; throws FileError when the
// file cannot be read.
QStringList LeesRegels(const QString &pad);

// Opens each table that is closed.
inline void OpenAlle(std::initializer_list<Table *> tabellen)
{
    for (Table *t : tabellen) {
        if (!t->isOpen())
            t->open();
    }
}

} // namespace UdpIntern
