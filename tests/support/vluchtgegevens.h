#pragma once

#include "base/table.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

// Rows of the club tables that the flight tests start from.

// A release of the given date at 07:30 from Quievrain; an empty day, month
// and year give a release without a date. Fields of anders are set after
// these (another hour, the weather, the prize ratio).
inline void voegLossingToe(Table &lossingen, const QString &code, const QString &dag, const QString &maand,
                           const QString &jaar, std::initializer_list<std::pair<const char *, QVariant>> anders = {})
{
    lossingen.insert();
    lossingen.setValue("Vluchtcode", code);
    lossingen.setValue("LosDag", dag);
    lossingen.setValue("LosMaand", maand);
    lossingen.setValue("LosJaar", jaar);
    lossingen.setValue("LosUur", "07");
    lossingen.setValue("LosMinuut", "30");
    lossingen.setValue("Losplaats", "Quievrain");
    for (const auto &[veld, waarde] : anders)
        lossingen.setValue(QString::fromLatin1(veld), waarde);
    lossingen.post();
}

// The release site Quievrain with its code and coordinates.
inline void voegQuievrainToe(Table &losplaatsen, const char *code = "0123", const char *latitude = "5024160",
                             const char *longitude = "0034022")
{
    losplaatsen.insert();
    losplaatsen.setValue("Losplaats", "Quievrain");
    losplaatsen.setValue("Losplaatscode", code);
    losplaatsen.setValue("Latitude", latitude);
    losplaatsen.setValue("Longitude", longitude);
    losplaatsen.post();
}

// The release site Quievrain and members of club 1234 with a loft, as the
// clock-file writer completes a flight from them.
inline void voegLosplaatsEnLedenToe(Table &losplaatsen, Table &leden, std::initializer_list<const char *> lidnrs)
{
    voegQuievrainToe(losplaatsen);
    for (const char *lidnr : lidnrs) {
        leden.insert();
        leden.setValue("Vernr", "1234");
        leden.setValue("Lidnr", lidnr);
        leden.setValue("Naam", QString("Lid ") + lidnr);
        leden.setValue("Latitude", "5155274");
        leden.setValue("Longitude", "0063411");
        leden.post();
    }
}
