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
const QByteArray kAutorisatie("Authorization");

// The target in the request line, as the network layer writes it.
QByteArray verzoekdoel(const QUrl &url)
{
    return url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
}

// Every header line of the request, so that the network layer adds none and
// the trace shows what went out. Those the layer would add are given its
// values, but for an answer that is never compressed (the layer would then
// no longer unpack it) and a fixed language in place of the system's.
QList<QPair<QByteArray, QByteArray>> kopregels(const QUrl &url, qint64 lengte, const QString &gebruiker,
                                               const QString &wachtwoord)
{
    return {
        {"Host", url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1()},
        {"Accept", kAccept},
        {"User-Agent", kAgent},
        {"Content-Type", Multipart::Inhoudstype()},
        {"Content-Length", QByteArray::number(lengte)},
        {kAutorisatie, "Basic " + (gebruiker + QLatin1Char(':') + wachtwoord).toUtf8().toBase64()},
        {"Connection", "Keep-Alive"},
        {"Accept-Encoding", "identity"},
        {"Accept-Language", "nl-NL, en-US, *"},
    };
}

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
    verzoek.kopregels = kopregels(url, body.size(), gebruiker, wachtwoord);
    verzoek.tijdslimiet = m_tijdslimiet;
    verzoek.extraCa = m_extraCa;

    const QString cmd = QStringLiteral("cmd> ");
    trace << cmd + QStringLiteral("POST ") + QString::fromLatin1(verzoekdoel(url)) + QStringLiteral(" HTTP/1.1");
    for (const auto &[naam, waarde] : std::as_const(verzoek.kopregels))
        trace << cmd + QString::fromLatin1(naam) + QStringLiteral(": ") +
                     (naam == kAutorisatie ? QStringLiteral("Basic") : QString::fromLatin1(waarde));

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
        m_reden = antwoord.verlopen    ? QStringLiteral("De server heeft niet op tijd volledig geantwoord.")
                  : antwoord.verbroken ? QStringLiteral("De server verbrak de verbinding zonder te antwoorden.")
                                       : antwoord.reden;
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
