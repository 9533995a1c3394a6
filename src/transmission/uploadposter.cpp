#include "transmission/uploadposter.h"

#include "transmission/multipart.h"
#include "transmission/uploadverbinding.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QLibrary>

namespace {

const QByteArray kAgent("Mozilla/3.0 (compatible)");
const QByteArray kAccept("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");

// The name the answer is known by: the last part of the request path.
QString documentnaam(const QUrl &url)
{
    const QString naam = url.fileName();
    return naam.isEmpty() ? QStringLiteral("default.htm") : naam;
}

// The network library beside the program, loaded once and kept until the
// program ends (Qt Network keeps objects of its own until then); nullptr
// with the reason when it cannot be loaded.
UploadVerbinding *maakVerbinding(QString &fout)
{
    static QLibrary bibliotheek(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KorvelNetwerk")));
    auto *maak = reinterpret_cast<UploadVerbindingMakenFunctie *>(bibliotheek.resolve(kUploadVerbindingMaken));
    if (!maak) {
        fout = QStringLiteral("De netwerkbibliotheek kan niet worden geladen: ") + bibliotheek.errorString();
        return nullptr;
    }
    return maak();
}

} // namespace

UploadPoster::UploadPoster() = default;

UploadPoster::~UploadPoster() = default;

bool UploadPoster::Post(const QUrl &url, const QString &gebruiker, const QString &wachtwoord, QIODevice &body,
                        QStringList &trace, const Ontvanger &ontvanger)
{
    m_status = 0;
    m_reden.clear();
    m_docBegonnen = false;
    m_ontvangst = nullptr;
    body.seek(0);

    UploadVerbinding::Verzoek verzoek;
    verzoek.url = url;
    verzoek.inhoudstype = Multipart::Inhoudstype();
    verzoek.agent = kAgent;
    verzoek.accept = kAccept;
    verzoek.autorisatie = "Basic " + (gebruiker + QLatin1Char(':') + wachtwoord).toUtf8().toBase64();
    verzoek.tijdslimiet = m_tijdslimiet;
    verzoek.extraCa = m_extraCa;

    const QString cmd = QStringLiteral("cmd> ");
    trace << cmd + QStringLiteral("POST ") + url.path(QUrl::FullyEncoded) + QStringLiteral(" HTTP/1.1")
          << cmd + QStringLiteral("Host: ") + url.authority()
          << cmd + QStringLiteral("Accept: ") + QString::fromLatin1(kAccept)
          << cmd + QStringLiteral("User-Agent: ") + QString::fromLatin1(kAgent)
          << cmd + QStringLiteral("Content-Type: ") + QString::fromLatin1(Multipart::Inhoudstype())
          << cmd + QStringLiteral("Content-Length: ") + QString::number(body.size())
          << cmd + QStringLiteral("Authorization: Basic");

    if (!m_verbinding && m_laadfout.isEmpty())
        m_verbinding.reset(maakVerbinding(m_laadfout));
    UploadVerbinding::Antwoord antwoord;
    if (m_verbinding) {
        m_bezig = true;
        antwoord = m_verbinding->post(
            verzoek, body,
            [&](const QByteArray &inhoudstype, const QUrl &adres) { docBegin(inhoudstype, adres, trace, ontvanger); },
            [&](const QByteArray &deel) {
                if (m_ontvangst)
                    m_ontvangst->write(deel);
            });
    } else {
        antwoord.reden = m_laadfout;
    }
    if (m_ontvangst) {
        m_ontvangst->close();
        m_ontvangst = nullptr;
    }
    trace << QStringLiteral("RequestDone Error = ") + QString::number(quint16(antwoord.beantwoord ? 0 : antwoord.fout));

    if (antwoord.beantwoord) {
        m_status = antwoord.status;
        m_reden = antwoord.reden;
    } else {
        m_status = 404;
        m_reden = antwoord.reden;
    }
    const bool gelukt = antwoord.beantwoord && m_status < 400;
    if (gelukt) {
        trace << QStringLiteral("StatusCode = ") + QString::number(m_status);
        for (const auto &[naam, waarde] : antwoord.kopregels)
            trace << QStringLiteral("hdr>") + QString::fromLatin1(naam) + QStringLiteral(": ") +
                         QString::fromLatin1(waarde);
    } else {
        trace << QStringLiteral("POST Failed !") << QStringLiteral("StatusCode   = ") + QString::number(m_status)
              << QStringLiteral("ReasonPhrase = ") + m_reden;
    }
    m_bezig = false;
    return gelukt;
}

void UploadPoster::docBegin(const QByteArray &inhoudstype, const QUrl &url, QStringList &trace, const Ontvanger &ontvanger)
{
    if (m_docBegonnen)
        return;
    m_docBegonnen = true;
    const QString document = documentnaam(url);
    trace << QString::fromLatin1(inhoudstype) + QStringLiteral(" => ") + document
          << QStringLiteral("Document = ") + document;
    m_ontvangst = ontvanger ? ontvanger() : nullptr;
}
