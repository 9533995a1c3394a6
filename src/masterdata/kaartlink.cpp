/*
 * Builds a web-map address from two seven-digit coordinates and a base address, and words the
 * refusal when that fails. MaakAdres tests the coordinates first and the base second, so with both
 * wrong the coordinates are what gets reported. A refused result carries its Fout and an empty
 * url, and FoutTekst turns that Fout into a message, empty for Geen.
 */
#include "masterdata/kaartlink.h"

#include "base/coordinaat.h"

#include <QUrlQuery>

namespace Kaartlink {

namespace {

bool isGeldigeCoordinaat(const QString &c)
{
    if (c.size() != kCoordinaatBreedte)
        return false;
    for (QChar ch : c)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    // Every character is a digit by now, so the two-character parts compare as text in number
    // order: "59" passes and "60" does not.
    return c != QLatin1String("0000000") && coordinaatdeel(c, Coordinaatdeel::Minuten) <= u"59" &&
           coordinaatdeel(c, Coordinaatdeel::Seconden) <= u"59";
}

// "DD MM SS.t": degrees, minutes, seconds and tenths, leading zeros kept.
QString deel(const QString &c)
{
    return Coordinaatbeeld(c, u" ", u" ", u".");
}

} // namespace

Adres MaakAdres(const QString &basis, const QString &latitude, const QString &longitude, bool west)
{
    Adres adres;
    if (!isGeldigeCoordinaat(latitude) || !isGeldigeCoordinaat(longitude)) {
        adres.fout = Fout::OngeldigeCoordinaten;
        return adres;
    }
    QUrl url(basis.trimmed(), QUrl::StrictMode);
    // An empty path and a lone "/" both pass, because setPath replaces either below.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment()) {
        adres.fout = Fout::OngeldigBasisadres;
        return adres;
    }
    url.setPath(QStringLiteral("/maps"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), QLatin1Char('+') + deel(latitude) + QLatin1Char(',') +
                                                (west ? QLatin1Char('-') : QLatin1Char('+')) + deel(longitude));
    query.addQueryItem(QStringLiteral("hl"), QStringLiteral("nl"));
    url.setQuery(query);
    adres.url = url;
    return adres;
}

QString FoutTekst(Fout fout, const QString &basis)
{
    switch (fout) {
    case Fout::OngeldigeCoordinaten:
        return QStringLiteral("Ongeldige coördinaten");
    case Fout::OngeldigBasisadres:
        return QStringLiteral("Het adres van de kaartdienst \"%1\" is geen geldig https-adres.").arg(basis);
    case Fout::Geen:
        break;
    }
    return {};
}

} // namespace Kaartlink
