#pragma once

#include "entry/geopendevlucht.h"

#include <QString>

#include <optional>

class MessageService;
class TDM;

// What a flight editor (the basketing list, the arrival reports) takes from
// the release when it opens a flight.
struct LossingBijLaden
{
    // The release has a date and a time: the live speed can be computed.
    bool losdatumBekend = false;
    // The release site's coordinates; nothing when the site is unknown or
    // has none.
    std::optional<Coordinaten> losplaats;
};

// Puts tbLossingen on the flight, reports a missing release date or time,
// stores a one-digit day, month, hour and minute with a leading "0", and
// looks the release site up. An unknown site is reported as "Losplaats niet
// bekend!", followed by the site's name in brackets when naamInMelding is
// set. None of the messages stops the opening.
LossingBijLaden LeesLossingBijLaden(TDM &dm, MessageService &messages, const QString &vluchtcode, bool naamInMelding);
