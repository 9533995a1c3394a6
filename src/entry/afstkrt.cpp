/*
 * Builds the distance map of one flight: it finds the release site, makes one distance request for
 * each participant found among the members, and hands the list to KaartVanLosplaats. Both look-ups
 * work by moving a table to a row, which the reads after them depend on.
 */
#include "entry/afstkrt.h"

#include "base/errors.h"
#include "base/lidnummer.h"
#include "frame/datmod.h"

Afstandenkaart BerekenAfstandenkaartVlucht(TDM &dm, CalculatorClient &client, const QString &vluchtcode)
{
    for (Table *t : {&dm.tbLossingen, &dm.tbLosplaatsen, &dm.tbLeden, &dm.tbUDP1}) {
        t->ensureOpen();
    }
    // The site of the release itself: whatever row another dialog left
    // the sites table on must not give the distances.
    const QString losplaats =
        dm.tbLossingen.lookup({QStringLiteral("Vluchtcode")}, {vluchtcode}, QStringLiteral("Losplaats")).toString();
    Table &sites = dm.tbLosplaatsen;
    // findKey leaves the table on the site's row, from which the coordinates and the name are read
    // below.
    if (losplaats.isEmpty() || !sites.findKey({losplaats}))
        throw KorvelError(QStringLiteral("Losplaats niet bekend!"));
    const QString losLat = RekenCoordinaat(sites.str(QStringLiteral("Latitude")));
    // The sign of the longitude has a field of its own.
    const QString losLong = RekenCoordinaat(sites.str(QStringLiteral("Longitude")),
                                            sites.str(QStringLiteral("LongitudePlusMin")) == QLatin1String("-"));

    Table &deelnemers = dm.tbUDP1;
    Table &leden = dm.tbLeden;
    QStringList verzoeken;
    for (deelnemers.first(); !deelnemers.eof(); deelnemers.next()) {
        const QString lidnummer = deelnemers.str(QStringLiteral("Lidnummer"));
        // A hit puts the members table on this participant, whose row the request reads.
        if (!dm.ZoekLid(Lidnummer::Uit(lidnummer)))
            continue;
        verzoeken << AfstandVerzoek(leden.str(QStringLiteral("Vernr")), leden.str(QStringLiteral("Lidnr")),
                                    RekenCoordinaat(leden.str(QStringLiteral("Latitude"))),
                                    RekenCoordinaat(leden.str(QStringLiteral("Longitude"))), losLat, losLong);
    }
    deelnemers.first();
    return KaartVanLosplaats(dm, client, sites.str(QStringLiteral("Losplaats")), losLat, losLong, verzoeken);
}
