/*
 * Gathers the upload settings from the settings store and the secrets file, and builds the address
 * from the host. Lees reports no failure: what is absent stays empty, and IsCompleet is the test
 * to make before the account is used.
 */
#include "transmission/uploadaccount.h"

#include "base/gebruikersinstellingen.h"

#include <QFile>

namespace {

const QString kHost = QStringLiteral("UploadHost");
const QString kGebruiker = QStringLiteral("UploadGebruiker");

} // namespace

QString UploadAccount::Geheimbestand()
{
    return instellingenmap() + QStringLiteral("/KorvelUpload.cfg");
}

UploadAccount UploadAccount::Lees()
{
    UploadAccount account;
    const QSettings instellingen = gebruikersinstellingen();
    account.host = instellingen.value(kHost).toString().trimmed();
    account.gebruiker = instellingen.value(kGebruiker).toString();

    const QString pad = Geheimbestand();
    QFile bestand(pad);
    // Without the file the password and tokens stay empty, so IsCompleet answers false.
    if (!bestand.open(QIODevice::ReadOnly))
        return account;
    const QFileDevice::Permissions anderen = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther;
    // Done before the contents are read. Mode 0644, for example, has group and other read set and
    // becomes 0600.
    if (bestand.permissions() & anderen)
        bestand.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QList<QByteArray> regels = bestand.readAll().split('\n');
    for (QByteArray regel : regels) {
        if (regel.endsWith('\r'))
            regel.chop(1);
        // Splits at the first '=', so "Wachtwoord=a=b" yields "a=b". Lines without '=' or with
        // nothing before it are skipped.
        const qsizetype is = regel.indexOf('=');
        if (is <= 0)
            continue;
        const QByteArray sleutel = regel.left(is).trimmed();
        // Unlike the key, the value is not trimmed: blanks belong to it.
        const QString waarde = QString::fromUtf8(regel.mid(is + 1));
        if (sleutel == "Wachtwoord")
            account.wachtwoord = waarde;
        else if (sleutel == "ExtraUitslag")
            account.extraUitslag = waarde;
        else if (sleutel == "ExtraHoklijst")
            account.extraHoklijst = waarde;
    }
    return account;
}

QUrl UploadAccount::Url(const QString &pad) const
{
    // Each of these characters would make the parser take part of the text as a path, user, query
    // or fragment; with "x@y" the host would be y.
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('@')) ||
        host.contains(QLatin1Char('?')) || host.contains(QLatin1Char('#')))
        return {};
    QUrl url(QStringLiteral("https://") + host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty())
        return {};
    url.setPath(pad);
    return url;
}

// The path "/" only serves to test the host. Only the token of the chosen upload is required, so
// one kind can be complete while the other is not.
bool UploadAccount::IsCompleet(bool hoklijst) const
{
    // Basic authorization cannot carry a colon in the user name.
    return Url(QStringLiteral("/")).isValid() && !gebruiker.isEmpty() && !gebruiker.contains(QLatin1Char(':')) &&
           !wachtwoord.isEmpty() && !(hoklijst ? extraHoklijst : extraUitslag).isEmpty();
}
