#include "transmission/uploadverbinding.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <memory>

namespace {

// Straight to the host, never through a proxy; the host's certificate is
// checked.
class NetwerkVerbinding : public UploadVerbinding
{
public:
    NetwerkVerbinding() : m_nam(std::make_unique<QNetworkAccessManager>()) { m_nam->setProxy(QNetworkProxy::NoProxy); }

    Antwoord post(const Verzoek &v, QIODevice &body, const Begin &begin, const Gegevens &gegevens) override
    {
        QNetworkRequest verzoek(v.url);
        verzoek.setHeader(QNetworkRequest::ContentTypeHeader, v.inhoudstype);
        verzoek.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        verzoek.setHeader(QNetworkRequest::UserAgentHeader, v.agent);
        verzoek.setRawHeader("Accept", v.accept);
        verzoek.setRawHeader("Authorization", v.autorisatie);
        verzoek.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        verzoek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        verzoek.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        verzoek.setTransferTimeout(v.tijdslimiet);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        QList<QSslCertificate> extra;
        for (const QByteArray &pem : v.extraCa)
            extra << QSslCertificate::fromData(pem, QSsl::Pem);
        if (!extra.isEmpty())
            tls.addCaCertificates(extra);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        verzoek.setSslConfiguration(tls);

        QNetworkReply *antwoord = m_nam->post(verzoek, &body);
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
        if (!antwoord->isFinished())
            lus.exec();
        QObject::disconnect(antwoord, nullptr, nullptr, nullptr);

        Antwoord uit;
        const QVariant status = antwoord->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        uit.beantwoord = status.isValid();
        if (uit.beantwoord) {
            meldBegin();
            gegevens(antwoord->readAll());
            uit.status = status.toInt();
            uit.reden = antwoord->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            uit.kopregels = antwoord->rawHeaderPairs();
        } else {
            // A refused certificate, a closed port or the time limit: the
            // request itself failed.
            uit.fout = int(antwoord->error());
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
