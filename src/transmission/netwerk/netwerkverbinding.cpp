#include "transmission/uploadverbinding.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace {

// The body as a stream that cannot be rewound. Qt Network sends a request
// again when its connection closes before an answer, if it can read the
// body a second time; from this device (not buffered, see
// DoNotBufferUploadDataAttribute) it cannot, so the request fails instead.
class EenmaligeBody : public QIODevice
{
public:
    explicit EenmaligeBody(QIODevice &bron) : m_bron(bron) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + m_bron.bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        const qint64 gelezen = m_bron.read(data, maxlen);
        return gelezen == 0 && m_bron.atEnd() ? -1 : gelezen;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_bron;
};

// A failure of the exchange itself, also after the status came: the answer
// is not whole. The other errors come with a status that was received: one
// of 400 or more, or a 307 or 308 whose body Qt Network wanted to send again
// (ContentReSendError, also with redirects off; the one-shot body refuses).
bool verbindingsfout(QNetworkReply::NetworkError fout)
{
    switch (fout) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolFailure:
        return true;
    default:
        return false;
    }
}

// Straight to the host, never through a proxy, on a connection of its own;
// the host's certificate is checked; no cookies kept or sent.
class NetwerkVerbinding : public UploadVerbinding
{
public:
    NetwerkVerbinding() : m_nam(std::make_unique<QNetworkAccessManager>()) { m_nam->setProxy(QNetworkProxy::NoProxy); }

    Antwoord post(const Verzoek &v, QIODevice &body, const Begin &begin, const Gegevens &gegevens) override
    {
        QNetworkRequest verzoek(v.url);
        for (const auto &[naam, waarde] : v.kopregels)
            verzoek.setRawHeader(naam, waarde);
        verzoek.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        verzoek.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        verzoek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        verzoek.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        verzoek.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        verzoek.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        QList<QSslCertificate> extra;
        for (const QByteArray &pem : v.extraCa)
            extra << QSslCertificate::fromData(pem, QSsl::Pem);
        if (!extra.isEmpty())
            tls.addCaCertificates(extra);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        verzoek.setSslConfiguration(tls);

        // A connection kept from an earlier upload may have been closed by
        // the server meanwhile, which would now fail this request.
        m_nam->clearConnectionCache();
        EenmaligeBody eenmalig(body);
        QNetworkReply *antwoord = m_nam->post(verzoek, &eenmalig);
        const auto meldBegin = [&]() {
            if (antwoord->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                begin(antwoord->rawHeader("Content-Type"), antwoord->url());
        };
        QEventLoop lus;
        QObject::connect(antwoord, &QNetworkReply::metaDataChanged, antwoord, meldBegin);
        QObject::connect(antwoord, &QNetworkReply::readyRead, antwoord, [&]() {
            meldBegin();
            gegevens(antwoord->readAll());
        });
        QObject::connect(antwoord, &QNetworkReply::finished, &lus, &QEventLoop::quit);
        bool verlopen = false;
        QTimer grens;
        grens.setSingleShot(true);
        QObject::connect(&grens, &QTimer::timeout, antwoord, [&]() {
            verlopen = true;
            antwoord->abort();
        });
        grens.start(v.tijdslimiet);
        if (!antwoord->isFinished())
            lus.exec();
        grens.stop();
        QObject::disconnect(antwoord, nullptr, nullptr, nullptr);

        Antwoord uit;
        const QVariant status = antwoord->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError fout = antwoord->error();
        uit.beantwoord = status.isValid() && !verlopen && !verbindingsfout(fout);
        if (uit.beantwoord) {
            meldBegin();
            gegevens(antwoord->readAll());
            uit.status = status.toInt();
            uit.reden = antwoord->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            uit.kopregels = antwoord->rawHeaderPairs();
        } else {
            // A refused certificate, a closed port, a connection that broke
            // off or the time limit: the request itself failed. Without a
            // status the refused second send reads as the close that caused it.
            uit.verlopen = verlopen;
            uit.verbroken = fout == QNetworkReply::ContentReSendError;
            uit.fout = int(verlopen        ? QNetworkReply::TimeoutError
                           : uit.verbroken ? QNetworkReply::RemoteHostClosedError
                                           : fout);
            uit.reden = antwoord->errorString();
        }
        delete antwoord;
        return uit;
    }

private:
    std::unique_ptr<QNetworkAccessManager> m_nam;
};

} // namespace

extern "C" Q_DECL_EXPORT UploadVerbinding *UploadVerbindingMaken()
{
    return new NetwerkVerbinding;
}
