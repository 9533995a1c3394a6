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
    if (!centrum || !IsNumeriek(vernr))
        return vernr;
    const std::optional<int> nummer = StriktGetal(vernr);
    if (!nummer || *nummer >= kCentrumOpslag)
        return vernr;
    return QString::number(*nummer + kCentrumOpslag);
}

QString UdpBestandsnaam(const QString &soortLetter, const QString &vluchtcode, const QString &vernr,
                        const QString &moduleLetter)
{
    return checkedPlainFileName(soortLetter + vluchtcode + UdpClubnummerInNaam(vernr, moduleLetter) +
                                QStringLiteral(".UDP"));
}

QString VluchtbestandNaam(const QString &vluchtcode)
{
    return checkedPlainFileName(FileNames::VluchtbestandPrefix + vluchtcode);
}

bool IsVluchtbestandVoor2008(const QString &eersteRegel)
{
    const UdpLayout::Veld jaar = UdpLayout::Jaar(UdpLayout::Record0().veld(u"Losdatum"));
    return UdpLayout::Lees(jaar, eersteRegel) < QLatin1String("08");
}
