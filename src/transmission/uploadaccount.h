#pragma once

#include <QString>
#include <QUrl>

// Where the uploads go and as whom: the installation's own settings, never
// part of the program. The host and the user name are kept in the user's
// settings store ("UploadHost", "UploadGebruiker"); the password and the two
// proof tokens by which the service knows the uploads of this program lie in
// a file that only the user may read ("Wachtwoord=", "ExtraUitslag=",
// "ExtraHoklijst=", one a line). None of them is ever shown, traced or
// written elsewhere.
struct UploadAccount
{
    QString host; // name or address, a port after a colon when it is not 443
    QString gebruiker;
    QString wachtwoord;
    QString extraUitslag;
    QString extraHoklijst;

    // The settings of this user. A secrets file that others could read is
    // made the user's alone.
    static UploadAccount Lees();
    // The secrets file: beside the user's settings file of the program.
    static QString Geheimbestand();

    // "https://" + host + path; an empty URL when the host does not make a
    // plain host name with an optional port.
    QUrl Url(const QString &pad) const;
    // Everything an upload needs, with the token of the results upload or
    // the loft-list upload.
    bool IsCompleet(bool hoklijst) const;
};

// The message when IsCompleet fails.
inline QString GeenUploadAccountTekst()
{
    return QStringLiteral("Er is geen uploadadres of account ingesteld");
}
