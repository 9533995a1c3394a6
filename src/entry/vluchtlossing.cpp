/*
 * Looks up a flight's release and its release place, warns about what is missing and returns what
 * could be established; date and place are judged separately, so one can be known without the
 * other.
 */
#include "entry/vluchtlossing.h"

#include "base/messages.h"
#include "frame/datmod.h"

LossingBijLaden LeesLossingBijLaden(TDM &dm, MessageService &msg, const QString &vluchtcode, bool naamInMelding)
{
    LossingBijLaden uit;
    Table &lossing = dm.tbLossingen;
    lossing.ensureOpen();
    lossing.findKey({vluchtcode});
    const auto veld = [&](const char *naam) { return lossing.str(QString::fromLatin1(naam)); };
    // The date is tested before the time, so a release lacking both gives one message.
    if (veld("LosJaar").isEmpty() || veld("LosMaand").isEmpty() || veld("LosDag").isEmpty())
        msg.showMessage(QStringLiteral("Er is geen lossingsdatum ingegeven voor deze vlucht!"));
    else if (veld("LosUur").isEmpty() || veld("LosMinuut").isEmpty())
        msg.showMessage(QStringLiteral("Er is geen lossingstijd ingegeven voor deze vlucht!"));
    else
        uit.losdatumBekend = true;

    // The stored release always has two-digit parts.
    for (const char *naam : {"LosDag", "LosMaand", "LosUur", "LosMinuut"}) {
        // A single digit gets a leading zero, so 7 becomes 07; empty and two-digit parts are not
        // written.
        const QString waarde = veld(naam);
        if (waarde.size() != 1)
            continue;
        lossing.edit();
        lossing.setValue(QString::fromLatin1(naam), QLatin1Char('0') + waarde);
        lossing.post();
    }

    Table &plaatsen = dm.tbLosplaatsen;
    plaatsen.ensureOpen();
    const QString losplaats = veld("Losplaats");
    if (!plaatsen.findKey({losplaats})) {
        msg.showMessage(naamInMelding ? QStringLiteral("Losplaats niet bekend! (") + losplaats + QLatin1Char(')')
                                      : QStringLiteral("Losplaats niet bekend!"));
        // An unknown place leaves the coordinates out, but losdatumBekend keeps the value found
        // above.
        return uit;
    }
    Coordinaten c{plaatsen.str(QStringLiteral("Latitude")), plaatsen.str(QStringLiteral("Longitude")),
                  plaatsen.str(QStringLiteral("LongitudePlusMin"))};
    // LongitudePlusMin is passed on as it stands; an empty one gives no message.
    if (c.latitude.isEmpty() || c.longitude.isEmpty())
        msg.showMessage(QStringLiteral("Ongeldige coordinaten losplaats in losplaatsentabel verenigingsprogramma"));
    else
        uit.losplaats = c;
    return uit;
}
