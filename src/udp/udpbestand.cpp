/*
 * Builds the names of the clock files and tells an older stored flight file by its release year.
 * Both name functions give their parts to fileNameFrom together with the field each belongs to;
 * for a D- or W-file the club number first passes through UdpClubnummerInNaam.
 */
#include "udp/udpbestand.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/paths.h"
#include "base/verutil2.h"
#include "udp/udplayout.h"

namespace {

constexpr int kCentrumOpslag = 5000;

} // namespace

QString UdpClubnummerInNaam(const QString &vernr, const QString &moduleLetter)
{
    const bool centrum = moduleLetter == QLatin1String("N") || moduleLetter == QLatin1String("Z");
    // Only a club number as its field holds it is raised: anything else
    // stays as it is, for the name's check to refuse.
    if (!centrum || !isValidStoredValue(StoredField::Vernr, vernr))
        return vernr;
    const std::optional<int> nummer = StriktGetal(vernr);
    // The limit keeps a raised number at four digits: 4999 becomes 9999, and 5000 or more is
    // returned as it came.
    if (!nummer || *nummer >= kCentrumOpslag)
        return vernr;
    return QString::number(*nummer + kCentrumOpslag);
}

QString UdpBestandsnaam(const QString &soortLetter, const QString &vluchtcode, const QString &vernr,
                        const QString &moduleLetter)
{
    return fileNameFrom({soortLetter,
                         {StoredField::Vluchtcode, vluchtcode},
                         {StoredField::Vernr, UdpClubnummerInNaam(vernr, moduleLetter)},
                         QStringLiteral(".UDP")});
}

QString VluchtbestandNaam(const QString &vluchtcode)
{
    return fileNameFrom({FileNames::VluchtbestandPrefix, {StoredField::Vluchtcode, vluchtcode}});
}

bool IsVluchtbestandVoor2008(const QString &eersteRegel)
{
    const UdpLayout::Veld jaar = UdpLayout::Jaar(UdpLayout::Record0().veld(u"Losdatum"));
    // The years are compared as text, in which a blank sorts before a digit.
    return UdpLayout::Lees(jaar, eersteRegel) < QLatin1String("08");
}
