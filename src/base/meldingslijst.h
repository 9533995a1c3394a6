#pragma once

#include <QString>
#include <QStringList>

// A list inside a message, one entry a line: at most kMeldingsregels lines,
// then one line saying how many more there are, so that a message box fits
// the screen whatever the count.
inline constexpr qsizetype kMeldingsregels = 20;

inline QString Meldingslijst(const QStringList &regels)
{
    if (regels.size() <= kMeldingsregels)
        return regels.join(QLatin1Char('\n'));
    return (regels.mid(0, kMeldingsregels) << QStringLiteral("... en nog %1").arg(regels.size() - kMeldingsregels))
        .join(QLatin1Char('\n'));
}
