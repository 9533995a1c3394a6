#pragma once

#include "base/textfile.h"

#include <QString>
#include <QStringList>

// The sample D-file of flight A12 of club 1234: one line of every record
// kind, made apart from this code (columns placed by hand, check fields and
// control totals computed with zlib), so that the layouts are checked against
// columns and sums they did not produce themselves.
inline QStringList voorbeeldDBestand()
{
    return readLines(QStringLiteral(KORVEL_TESTDATA "/udp/DA121234.UDP"));
}

// The first line of the sample whose record type is soort.
inline QString voorbeeldRegel(QChar soort)
{
    for (const QString &regel : voorbeeldDBestand()) {
        if (regel.startsWith(soort))
            return regel;
    }
    return QString();
}
