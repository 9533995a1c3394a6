#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

#include <initializer_list>

class QIODevice;
class UploadVerbinding;

// Posts an upload's multipart body over HTTPS and keeps the trace of the
// exchange, for the results upload and the loft-list upload alike.
//
// The request carries the multipart type, the user agent and accept values
// the service has always seen, Basic authorization as a header (never in the
// URL) and no cache header; it goes straight to the host, never through a
// proxy, and the host's certificate is checked (a certificate that does not
// check out ends the request before anything is sent). It goes out once: a
// connection that closes before the answer fails the post, and a redirect is
// an answer with its status, never followed.
//
// Post waits for the answer while the event loop keeps turning, so a window
// stays painted; its owner keeps the user from starting anything else then
// (IsBezig). The exchange itself lies in the network library beside the
// program, loaded at the first post. The trace gets, in the order they happen:
//   "cmd> " + the request line and each header line sent, the authorization
//          line as "Authorization: Basic" only;
//   when the answer begins: its content type + " => " + the document name,
//          then "Document = " + the document name (the last part of the path);
//   when the request ends: "RequestDone Error = " + the network error number;
//   after an answer below 400: "StatusCode = " + the status, then "hdr>" +
//          each header line received, in order;
//   after a failure: "POST Failed !", "StatusCode   = " + the status,
//          "ReasonPhrase = " + the reason.
class UploadPoster
{
public:
    UploadPoster();
    ~UploadPoster();
    UploadPoster(const UploadPoster &) = delete;
    UploadPoster &operator=(const UploadPoster &) = delete;

    // Certificate authorities trusted besides the system's (certificates of
    // Qt Network, kept as PEM).
    template <typename Certificaat>
    void setExtraCaCertificaten(std::initializer_list<Certificaat> certificaten)
    {
        m_extraCa.clear();
        for (const Certificaat &c : certificaten)
            m_extraCa << c.toPem();
    }
    // How long the whole exchange may take, from the connection to the
    // answer's last byte, before it counts as failed.
    void setTijdslimiet(int milliseconden) { m_tijdslimiet = milliseconden; }

    // Called when the answer begins: the device, open for writing, that takes
    // the answer (closed again when the answer ends), or nullptr to let it
    // pass unstored.
    using Ontvanger = std::function<QIODevice *()>;

    // Posts the body from its start. True when the service answered with a
    // status below 400; false when the request failed: the status is then
    // the service's (400 or more), or 404 when no whole answer came (no
    // connection, a certificate that does not check out, a connection that
    // closed before the answer's end, the time limit).
    bool Post(const QUrl &url, const QString &gebruiker, const QString &wachtwoord, QIODevice &body, QStringList &trace,
              const Ontvanger &ontvanger);

    // Of the last post; the status is 0 until an answer arrives.
    int StatusCode() const { return m_status; }
    QString ReasonPhrase() const { return m_reden; }
    bool IsBezig() const { return m_bezig; }

private:
    void docBegin(const QByteArray &inhoudstype, const QUrl &url, QStringList &trace, const Ontvanger &ontvanger);

    std::unique_ptr<UploadVerbinding> m_verbinding;
    QString m_laadfout;
    QList<QByteArray> m_extraCa;
    int m_tijdslimiet = 60000;
    int m_status = 0;
    QString m_reden;
    bool m_bezig = false;
    bool m_docBegonnen = false;
    QIODevice *m_ontvangst = nullptr;
};
