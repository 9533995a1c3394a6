#pragma once

#include "base/recordingpainter.h"

#include <QStringList>

// Every text a printed job drew, a line each: page, x, y, font, size, bold,
// text (the form of the expected files of printed lists in testdata).
inline QStringList Opname(const RecordingPainter::Job &job)
{
    QStringList uit;
    for (const RecordingPainter::Text &t : job.texts)
        uit << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(t.page)
                   .arg(t.x)
                   .arg(t.y)
                   .arg(t.font)
                   .arg(t.size)
                   .arg(t.bold ? 1 : 0)
                   .arg(t.text);
    return uit;
}
