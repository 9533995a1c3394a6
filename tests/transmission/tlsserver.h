/*
 * Generates throwaway certificates with the openssl command line tool and runs a scripted TLS
 * endpoint that records requests. A test constructs TlsServer, sets how it should reply, points a
 * client at host() or poort(), and afterwards inspects verzoeken(). Incoming bytes collect in a
 * buffer per connection until lees finds a whole request, stores it and picks the reply. The reply
 * settings belong to the server and not to a connection, so they stay in force for later requests
 * until changed. Everything is driven by signals, so the event loop must run while a client waits.
 */
#pragma once

// A local HTTPS server for the upload tests: QSslServer on 127.0.0.1 with a
// certificate for "localhost" and 127.0.0.1, signed by a certificate
// authority that openssl makes for this test run only. Each request is kept
// as it arrived and answered with the status and body set beforehand, with
// bytes set beforehand (also dribbled), or not at all.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A certificate authority and a server certificate signed by it.
struct TestCertificaten
{
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey sleutel;

    // Made once per run; the second is a stranger to the poster.
    static const TestCertificaten &Vertrouwd() { return maak(0); }
    static const TestCertificaten &Vreemd() { return maak(1); }

private:
    static const TestCertificaten &maak(int welke)
    {
        // Both authorities share this folder; the prefix "ca0" or "ca1" keeps their files apart.
        // Being static, the folder and the certificates outlive the servers of single tests, and
        // the returned reference stays valid between them.
        static QTemporaryDir map;
        static std::unique_ptr<TestCertificaten> gemaakt[2];
        if (!gemaakt[welke]) {
            const QString naam = QStringLiteral("ca%1").arg(welke);
            const auto pad = [&](const QString &bestand) { return map.filePath(naam + bestand); };
            const auto openssl = [&](const QStringList &argumenten) {
                QProcess p;
                p.setWorkingDirectory(map.path());
                p.start(QStringLiteral("openssl"), argumenten);
                // False also when openssl could not be started. ADD_FAILURE marks the test as
                // failed but does not stop it, so the steps below still run.
                if (!p.waitForFinished(60000) || p.exitCode() != 0)
                    ADD_FAILURE() << "openssl " << argumenten.join(' ').toStdString() << ": "
                                  << p.readAllStandardError().toStdString();
            };
            QFile ext(pad(QStringLiteral(".ext")));
            ext.open(QIODevice::WriteOnly);
            ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                      "extendedKeyUsage=serverAuth\n");
            // Closing flushes the text to disk before openssl reads it in the signing step.
            ext.close();
            // With -nodes the key is written without a passphrase, so QSslKey can read it below
            // without asking for one.
            const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                 QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
            // The three calls build on each other's files: first the self-signed authority, then
            // the server's key and signing request, and last the certificate that the authority
            // signs from that request.
            openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                    QStringList{QStringLiteral("-keyout"), pad(QStringLiteral("-ca.key")), QStringLiteral("-out"),
                                pad(QStringLiteral("-ca.pem")), QStringLiteral("-days"), QStringLiteral("2"),
                                QStringLiteral("-subj"), QStringLiteral("/CN=Korvel test CA %1").arg(welke)});
            openssl(QStringList{QStringLiteral("req")} + ec +
                    QStringList{QStringLiteral("-keyout"), pad(QStringLiteral("-server.key")), QStringLiteral("-out"),
                                pad(QStringLiteral("-server.csr")), QStringLiteral("-subj"),
                                QStringLiteral("/CN=localhost")});
            openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                     pad(QStringLiteral("-server.csr")), QStringLiteral("-CA"), pad(QStringLiteral("-ca.pem")),
                     QStringLiteral("-CAkey"), pad(QStringLiteral("-ca.key")), QStringLiteral("-CAcreateserial"),
                     QStringLiteral("-out"), pad(QStringLiteral("-server.pem")), QStringLiteral("-days"),
                     QStringLiteral("2"), QStringLiteral("-extfile"), pad(QStringLiteral(".ext"))});
            auto c = std::make_unique<TestCertificaten>();
            // value(0) yields a null certificate instead of failing when the file gave none.
            c->ca = QSslCertificate::fromPath(pad(QStringLiteral("-ca.pem"))).value(0);
            c->server = QSslCertificate::fromPath(pad(QStringLiteral("-server.pem"))).value(0);
            QFile sleutel(pad(QStringLiteral("-server.key")));
            sleutel.open(QIODevice::ReadOnly);
            // The algorithm has to be named here and must match the "ec" key requested above.
            c->sleutel = QSslKey(&sleutel, QSsl::Ec);
            gemaakt[welke] = std::move(c);
        }
        return *gemaakt[welke];
    }
};

class TlsServer : public QObject
{
public:
    struct Verzoek
    {
        QByteArray regel;            // "POST /pad HTTP/1.1"
        QList<QByteArray> kopregels; // the request line and the header lines, as received
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // The first match wins, whatever its case. An absent header and one with an empty value
        // both give an empty result; heeftHeader tells them apart.
        QByteArray header(const QByteArray &naam) const
        {
            for (const auto &[n, w] : headers)
                if (n.compare(naam, Qt::CaseInsensitive) == 0)
                    return w;
            return {};
        }
        bool heeftHeader(const QByteArray &naam) const
        {
            for (const auto &[n, w] : headers)
                if (n.compare(naam, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        }
    };

    explicit TlsServer(const TestCertificaten &certificaten = TestCertificaten::Vertrouwd())
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificaten.server);
        tls.setPrivateKey(certificaten.sleutel);
        // The server asks the client for no certificate; checking the server's own is left to the
        // client.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(tls);
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_verbindingen;
                // Shared with the handler below, so each connection keeps its own partial request
                // between reads.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer]() {
                    *buffer += socket->readAll();
                    lees(socket, *buffer);
                });
                // Data that arrived before the handler was connected raises no new signal by
                // itself, so it is raised by hand.
                if (socket->bytesAvailable())
                    Q_EMIT socket->readyRead();
            }
        });
        // Without a port number the system picks a free one, which poort() reports.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    }

    quint16 poort() const { return m_server.serverPort(); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(poort()); }

    // The answer to the next requests.
    void antwoord(int status, const QByteArray &reden, const QByteArray &body, const QByteArray &inhoudstype = "text/html")
    {
        m_status = status;
        m_reden = reden;
        m_body = body;
        m_inhoudstype = inhoudstype;
    }
    // Keeps the connection open without a word (the time limit).
    void zwijg() { m_zwijg = true; }
    // Closes the connection after reading the request, without a word.
    void verbreek() { m_verbreek = true; }
    // Answers with these bytes as they stand: the first `direct` at once,
    // then one byte every `tussenpoos` ms; closes the connection after the
    // last.
    void rauw(const QByteArray &antwoord, qsizetype direct, int tussenpoos = 0)
    {
        m_rauw = antwoord;
        m_direct = direct;
        m_tussenpoos = tussenpoos;
    }
    // Runs while the request is in, before it is answered.
    void bijVerzoek(std::function<void()> doe) { m_bijVerzoek = std::move(doe); }

    const QList<Verzoek> &verzoeken() const { return m_verzoeken; }
    // Connections made to the server (each after its handshake).
    int verbindingen() const { return m_verbindingen; }

private:
    // Called after every read with all bytes so far, and returns without effect until the request
    // is complete.
    void lees(QTcpSocket *socket, QByteArray &buffer)
    {
        const qsizetype kopEinde = buffer.indexOf("\r\n\r\n");
        if (kopEinde < 0)
            return;
        Verzoek v;
        // Splitting at the line feed leaves a carriage return on all lines but the last, which is
        // why they are trimmed or chopped below.
        const QList<QByteArray> regels = buffer.left(kopEinde).split('\n');
        v.regel = regels.value(0).trimmed();
        qsizetype lengte = 0;
        for (const QByteArray &r : regels)
            v.kopregels.append(r.endsWith('\r') ? r.chopped(1) : r);
        for (qsizetype i = 1; i < regels.size(); ++i) {
            const QByteArray r = regels[i].trimmed();
            const qsizetype dubbelepunt = r.indexOf(':');
            v.headers.append({r.left(dubbelepunt), r.mid(dubbelepunt + 1).trimmed()});
        }
        lengte = v.header("Content-Length").toLongLong();
        // For "POST /pad HTTP/1.1", "Content-Length: 5" and the body "hallo", kopEinde is 37, the
        // body starts at 41 and 46 bytes are needed. Without a Content-Length the length is 0 and
        // the request ends at the blank line.
        if (buffer.size() < kopEinde + 4 + lengte)
            return;
        v.body = buffer.mid(kopEinde + 4, lengte);
        buffer.clear();
        // Stored before any reply is chosen, so silenced and dropped requests are recorded too,
        // and the bijVerzoek callback already sees this one. Silence goes before closing, and both
        // skip the callback.
        m_verzoeken.append(v);
        if (m_zwijg)
            return;
        if (m_verbreek) {
            socket->disconnectFromHost();
            return;
        }
        if (m_bijVerzoek)
            m_bijVerzoek();
        // Tests for null, not empty: a non-null empty array given to rauw still replaces the
        // normal answer and closes the connection without sending a byte.
        if (!m_rauw.isNull()) {
            socket->write(m_rauw.left(m_direct));
            // The socket owns the timer, so the dribbling ends when the socket is destroyed.
            auto *druppel = new QTimer(socket);
            QObject::connect(druppel, &QTimer::timeout, socket, [socket, druppel, rest = m_rauw.mid(m_direct)]() mutable {
                // The close takes a tick of its own: five bytes with direct 3 and 10 ms send three
                // at once, one at about 10 and 20 ms, and close at about 30.
                if (rest.isEmpty()) {
                    druppel->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(rest.left(1));
                rest.remove(0, 1);
            });
            druppel->start(m_tussenpoos);
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + ' ' + m_reden + "\r\nContent-Type: " + m_inhoudstype +
                      "\r\nContent-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" +
                      m_body);
        // Qt sends what is still waiting to be written before it closes the connection.
        socket->disconnectFromHost();
    }

    QSslServer m_server;
    QList<Verzoek> m_verzoeken;
    int m_status = 200;
    QByteArray m_reden = "OK";
    QByteArray m_body;
    QByteArray m_inhoudstype = "text/html";
    bool m_zwijg = false;
    bool m_verbreek = false;
    QByteArray m_rauw;
    qsizetype m_direct = 0;
    int m_tussenpoos = 0;
    int m_verbindingen = 0;
    std::function<void()> m_bijVerzoek;
};

// A port on 127.0.0.1 where nothing listens.
inline quint16 geslotenPoort()
{
    QTcpServer bezet;
    bezet.listen(QHostAddress::LocalHost);
    // Read before close(), after which serverPort() would return 0.
    const quint16 poort = bezet.serverPort();
    bezet.close();
    return poort;
}
