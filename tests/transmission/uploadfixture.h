#pragma once

#include "base/gebruikersinstellingen.h"
#include "transmission/uploadaccount.h"
#include "transmission/uploadposter.h"

#include "contextfixture.h"
#include "programmamap_fixture.h"
#include "tlsserver.h"

#include <QDirIterator>
#include <QFile>
#include <QSettings>

// A program folder with the upload account set as an installation sets it
// (host and user in the user's settings, the password and the tokens in the
// secrets file), a local HTTPS server as the upload host and a poster that
// trusts the server's certificate authority.
template <class Basis>
struct MetUpload : Basis
{
    using Basis::folder;
    static inline const QString Wachtwoord = QStringLiteral("Geh31m:w@chtwoord");
    std::unique_ptr<TlsServer> server;
    UploadPoster poster;

    void SetUp() override
    {
        Basis::SetUp();
        ZetInstellingenmap(folder.file("instellingen"));
        server = std::make_unique<TlsServer>();
        poster.setExtraCaCertificaten({TestCertificaten::Vertrouwd().ca});
        zetAccount(server->host());
    }

    void zetAccount(const QString &host)
    {
        QSettings instellingen("Tordel", "Korvel");
        instellingen.setValue("UploadHost", host);
        instellingen.setValue("UploadGebruiker", "club0123");
        instellingen.sync();
        const QString pad = UploadAccount::Geheimbestand();
        QDir().mkpath(QFileInfo(pad).absolutePath());
        QFile geheim(pad);
        ASSERT_TRUE(geheim.open(QIODevice::WriteOnly | QIODevice::Truncate));
        geheim.write("Wachtwoord=" + Wachtwoord.toUtf8() + "\nExtraUitslag=UitslagTokenAbc\nExtraHoklijst=HokTokenXyz\n");
    }

    // The Basic authorization the server must receive.
    static QByteArray basic() { return "Basic " + ("club0123:" + Wachtwoord).toUtf8().toBase64(); }

    // Every file of the program folder but the secrets file that holds the
    // text.
    QStringList bestandenMet(const QByteArray &tekst) const
    {
        QStringList gevonden;
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pad = it.next();
            if (QFileInfo(pad) == QFileInfo(UploadAccount::Geheimbestand()))
                continue;
            QFile f(pad);
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(tekst))
                gevonden << pad;
        }
        return gevonden;
    }
};

using UploadTest = MetUpload<ContextTest>;
