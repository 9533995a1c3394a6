/*
 * Builds a map address from coordinate texts and hands it to the opener the caller supplies; the
 * result of MaakAdres decides between opening and an error message.
 */
#include "masterdata/ui/kaartknop.h"

#include "base/messages.h"
#include "masterdata/kaartlink.h"

#include <QDesktopServices>
#include <QUrl>

void ToonOpKaart(MessageService &messages, const QString &basis, const QString &latitude, const QString &longitude,
                 bool west, const std::function<bool(const QUrl &)> &open)
{
    const Kaartlink::Adres adres = Kaartlink::MaakAdres(basis, latitude, longitude, west);
    if (!adres.isGeldig()) {
        messages.inform(Kaartlink::FoutTekst(adres.fout, basis), QStringLiteral("Korvel"), MessageService::Kind::Error);
        return;
    }
    if (!open(adres.url))
        messages.showMessage(QStringLiteral("Bestand niet gevonden!\n\n") + adres.url.toString(QUrl::FullyEncoded));
}

bool OpenInBrowser(const QUrl &url)
{
    // True means that the desktop accepted the request, not that the page was loaded.
    return QDesktopServices::openUrl(url);
}
