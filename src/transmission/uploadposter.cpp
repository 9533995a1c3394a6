#include "transmission/uploadposter.h"

#include "transmission/multipart.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace {

const QByteArray kAgent("Mozilla/3.0 (compatible)");
const QByteArray kAccept("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");

// The name the answer is known by: the last part of the request path.
QString documentnaam(const QUrl &url)
{
    const QString naam = url.fileName();
    return naam.isEmpty() ? QStringLiteral("default.htm") : naam;
}

} // namespace

UploadPoster::UploadPoster() : m_nam(std::make_unique<QNetworkAccessManager>())
{
    m_nam->setProxy(QNetworkProxy::NoProxy);
}

UploadPoster::~UploadPoster() = default;

bool UploadPoster::Post(const QUrl &url, const QString &gebruiker, const QString &wachtwoord, QIODevice &body,
                        QStringList &trace, const Ontvanger &ontvanger)
{
    m_status = 0;
    m_reden.clear();
    m_docBegonnen = false;
    m_ontvangst = nullptr;
    body.seek(0);

    QNetworkRequest verzoek(url);
    verzoek.setHeader(QNetworkRequest::ContentTypeHeader, Multipart::Inhoudstype());
    verzoek.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    verzoek.setHeader(QNetworkRequest::UserAgentHeader, kAgent);
    verzoek.setRawHeader("Accept", kAccept);
    verzoek.setRawHeader("Authorization", "Basic " + (gebruiker + QLatin1Char(':') + wachtwoord).toUtf8().toBase64());
    verzoek.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    verzoek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    verzoek.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    verzoek.setTransferTimeout(m_tijdslimiet);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!m_extraCa.isEmpty())
        tls.addCaCertificates(m_extraCa);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    verzoek.setSslConfiguration(tls);

    const QString cmd = QStringLiteral("cmd> ");
    trace << cmd + QStringLiteral("POST ") + url.path(QUrl::FullyEncoded) + QStringLiteral(" HTTP/1.1")
          << cmd + QStringLiteral("Host: ") + url.authority()
          << cmd + QStringLiteral("Accept: ") + QString::fromLatin1(kAccept)
          << cmd + QStringLiteral("User-Agent: ") + QString::fromLatin1(kAgent)
          << cmd + QStringLiteral("Content-Type: ") + QString::fromLatin1(Multipart::Inhoudstype())
          << cmd + QStringLiteral("Content-Length: ") + QString::number(body.size())
          << cmd + QStringLiteral("Authorization: Basic");

    m_bezig = true;
    QNetworkReply *antwoord = m_nam->post(verzoek, &body);
    QEventLoop lus;
    QObject::connect(antwoord, &QNetworkReply::metaDataChanged, antwoord,
                     [&]() { docBegin(antwoord, trace, ontvanger); });
    QObject::connect(antwoord, &QNetworkReply::readyRead, antwoord, [&]() {
        docBegin(antwoord, trace, ontvanger);
        const QByteArray gelezen = antwoord->readAll();
        if (m_ontvangst)
            m_ontvangst->write(gelezen);
    });
    QObject::connect(antwoord, &QNetworkReply::finished, &lus, &QEventLoop::quit);
    if (!antwoord->isFinished())
        lus.exec();
    QObject::disconnect(antwoord, nullptr, nullptr, nullptr);

    const QVariant status = antwoord->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool beantwoord = status.isValid();
    if (beantwoord) {
        docBegin(antwoord, trace, ontvanger);
        const QByteArray rest = antwoord->readAll();
        if (m_ontvangst)
            m_ontvangst->write(rest);
    }
    if (m_ontvangst) {
        m_ontvangst->close();
        m_ontvangst = nullptr;
    }
    // A refused certificate, a closed port or the time limit: the request
    // itself failed.
    const int fout = beantwoord ? 0 : int(antwoord->error());
    trace << QStringLiteral("RequestDone Error = ") + QString::number(quint16(fout));

    if (beantwoord) {
        m_status = status.toInt();
        m_reden = antwoord->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    } else {
        m_status = 404;
        m_reden = antwoord->errorString();
    }
    const bool gelukt = beantwoord && m_status < 400;
    if (gelukt) {
        trace << QStringLiteral("StatusCode = ") + QString::number(m_status);
        for (const auto &[naam, waarde] : antwoord->rawHeaderPairs())
            trace << QStringLiteral("hdr>") + QString::fromLatin1(naam) + QStringLiteral(": ") +
                         QString::fromLatin1(waarde);
    } else {
        trace << QStringLiteral("POST Failed !") << QStringLiteral("StatusCode   = ") + QString::number(m_status)
              << QStringLiteral("ReasonPhrase = ") + m_reden;
    }
    delete antwoord;
    m_bezig = false;
    return gelukt;
}

void UploadPoster::docBegin(QNetworkReply *antwoord, QStringList &trace, const Ontvanger &ontvanger)
{
    if (m_docBegonnen || !antwoord->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return;
    m_docBegonnen = true;
    const QString document = documentnaam(antwoord->url());
    trace << QString::fromLatin1(antwoord->rawHeader("Content-Type")) + QStringLiteral(" => ") + document
          << QStringLiteral("Document = ") + document;
    m_ontvangst = ontvanger ? ontvanger() : nullptr;
}
