#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>

// A list of unbounded length in a message (what an operation left out or
// refused, one entry a line), so that the message box fits the screen
// whatever the count: the first kLijstInMeldingRegels entries, each shortened in
// the middle where it is longer than kLijstInMeldingTekens characters (a path far
// down keeps its start and its end, where the reason stands), and where
// there are more, one last line that counts them ("... en nog 180
// andere"). Empty for an empty list.
inline constexpr qsizetype kLijstInMeldingRegels = 20;
inline constexpr qsizetype kLijstInMeldingTekens = 200;

inline QString LijstInMelding(const QStringList &lijst)
{
    QStringList regels;
    for (QString regel : lijst.first(std::min(lijst.size(), kLijstInMeldingRegels))) {
        if (regel.size() > kLijstInMeldingTekens) {
            qsizetype voor = kLijstInMeldingTekens / 2 - 1, na = kLijstInMeldingTekens - voor - 1;
            // Never between the halves of a character outside the BMP.
            if (regel.at(voor - 1).isHighSurrogate())
                --voor;
            if (regel.at(regel.size() - na).isLowSurrogate())
                --na;
            regel = regel.first(voor) + QChar(0x2026) + regel.last(na);
        }
        regels << regel;
    }
    if (lijst.size() > kLijstInMeldingRegels)
        regels << QStringLiteral("... en nog %1 andere").arg(lijst.size() - kLijstInMeldingRegels);
    return regels.join(QLatin1Char('\n'));
}
