#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;

// The HTTPS exchange of one upload. It lies in a library of its own beside
// the program ("KorvelNetwerk", Qt Network), which UploadPoster loads at the
// first upload: a start of the program loads no network library.
class UploadVerbinding
{
public:
    virtual ~UploadVerbinding() = default;

    struct Verzoek
    {
        QUrl url;
        // Every header line of the request, in the order they are sent: the
        // network layer adds none of its own.
        QList<QPair<QByteArray, QByteArray>> kopregels;
        // The whole exchange, from the connection to the answer's last byte.
        int tijdslimiet = 60000;
        // Certificate authorities trusted besides the system's, as PEM.
        QList<QByteArray> extraCa;
    };
    struct Antwoord
    {
        bool beantwoord = false; // a whole answer came back
        int status = 0;
        QString reden;          // the reason phrase, or the error text when no answer came
        int fout = 0;           // the network error when no answer came
        bool verlopen = false;  // the time limit ended the exchange
        bool verbroken = false; // the connection closed before the answer
        QList<QPair<QByteArray, QByteArray>> kopregels;
    };
    // Called when the answer's status is known (more than once, the first
    // call counts): its content type and the answer's address.
    using Begin = std::function<void(const QByteArray &inhoudstype, const QUrl &url)>;
    // Each part of the answer's body as it arrives.
    using Gegevens = std::function<void(const QByteArray &deel)>;

    // Posts the body from where it stands, at most once: when the connection
    // closes before an answer the request is not sent again, as the server
    // may have acted on it. Waits while the event loop turns.
    virtual Antwoord post(const Verzoek &verzoek, QIODevice &body, const Begin &begin, const Gegevens &gegevens) = 0;
};

extern "C" {
using UploadVerbindingMakenFunctie = UploadVerbinding *();
}
inline constexpr char kUploadVerbindingMaken[] = "UploadVerbindingMaken";
