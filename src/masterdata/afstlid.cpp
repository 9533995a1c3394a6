/*
 * Computes the distance card of one member against the release sites, and lists the clubs to
 * choose from. BerekenKaartLiefhebber walks tbLosplaatsen twice, once to build the requests and
 * once to pair the answers with the sites; between the walks the calculator is called once for all
 * of them. The pairing rests on position alone, so both walks must meet the same rows in the same
 * order.
 */
#include "masterdata/afstlid.h"

#include "base/calculatorclient.h"
#include "base/lidnummer.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/versel.h"

QStringList VerenigingenVoorKaart(const Hoofd &hoofd)
{
    if (hoofd.GetGroep() == QLatin1String("V"))
        return {hoofd.GetVerenigingsnummer()};
    return VerSelectie::ModusVerenigingen(hoofd);
}

std::optional<Afstandenkaart> BerekenKaartLiefhebber(TDM &dm, CalculatorClient &client)
{
    Table &leden = dm.tbLeden;
    Table &sites = dm.tbLosplaatsen;
    sites.ensureOpen();
    const QString lat = leden.str(QStringLiteral("Latitude"));
    const QString lon = leden.str(QStringLiteral("Longitude"));
    if (lat.isEmpty() || lon.isEmpty())
        return std::nullopt;
    const QString vernr = leden.str(QStringLiteral("Vernr"));
    const QString lidnr = leden.str(QStringLiteral("Lidnr"));
    // Called without west, so the member's coordinates get a plus sign; only a site's longitude
    // can get a minus.
    const QString hokLat = RekenCoordinaat(lat);
    const QString hokLong = RekenCoordinaat(lon);

    QStringList verzoeken;
    for (sites.first(); !sites.eof(); sites.next())
        verzoeken << AfstandVerzoek(vernr, lidnr, hokLat, hokLong, RekenCoordinaat(sites.str(QStringLiteral("Latitude"))),
                                    RekenCoordinaat(sites.str(QStringLiteral("Longitude")),
                                                    sites.str(QStringLiteral("LongitudePlusMin")) == QLatin1String("-")));
    const QStringList antwoorden = client.Reken(verzoeken);

    Afstandenkaart kaart;
    kaart.regels << QStringLiteral(" Afstandenkaart van: ") << QString()
                 << QStringLiteral(" ") + Lidnummer{vernr, lidnr}.Weergave() + QStringLiteral("    Latitude: ") +
                        hokLat + QStringLiteral("    Longitude: ") + hokLong
                 << QStringLiteral(" ") + leden.str(QStringLiteral("Naam"))
                 << QStringLiteral(" ") + leden.str(QStringLiteral("Adres"))
                 << QStringLiteral(" ") + leden.str(QStringLiteral("Postcode")) + QStringLiteral("  ") +
                        leden.str(QStringLiteral("Plaats"))
                 << QString() << QStringLiteral(" Losplaats                 Afstand") << QString();

    // The first walk left the table past its end.
    sites.first();
    for (const QString &antwoord : antwoorden) {
        if (sites.eof())
            break;
        // An unmarked site uses up its answer without a line, so its code cannot stop the card.
        if (sites.boolean(QStringLiteral("OpAfstandenkaart"))) {
            // The name is padded to 20 but not cut: a longer one pushes its distance to the right.
            kaart.regels << QStringLiteral(" ") +
                                sites.str(QStringLiteral("Losplaats")).leftJustified(20, QLatin1Char(' '), false) +
                                QStringLiteral("  ") + AfstandCel(antwoord);
            const int code = AntwoordCode(antwoord);
            // The line is on the card before this test, so the reason shows there.
            if (code == 22 || code == 23 || code == 29 || code == 30) {
                kaart.stopCode = code;
                break;
            }
        }
        sites.next();
    }
    sites.first();
    return kaart;
}
