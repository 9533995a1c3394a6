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
        QByteArray inhoudstype;
        QByteArray agent;
        QByteArray accept;
        QByteArray autorisatie;
        int tijdslimiet = 60000;
        // Certificate authorities trusted besides the system's, as PEM.
        QList<QByteArray> extraCa;
    };
    struct Antwoord
    {
        bool beantwoord = false; // a status came back
        int status = 0;
        QString reden; // the reason phrase, or the error text when no answer came
        int fout = 0;  // the network error when no answer came
        QList<QPair<QByteArray, QByteArray>> kopregels;
    };
    // Called when the answer's status is known (more than once, the first
    // call counts): its content type and the answer's address.
    using Begin = std::function<void(const QByteArray &inhoudstype, const QUrl &url)>;
    // Each part of the answer's body as it arrives.
    using Gegevens = std::function<void(const QByteArray &deel)>;

    // Posts the body from where it stands; waits while the event loop turns.
    virtual Antwoord post(const Verzoek &verzoek, QIODevice &body, const Begin &begin, const Gegevens &gegevens) = 0;
};

extern "C" {
using UploadVerbindingMakenFunctie = UploadVerbinding *();
}
inline constexpr char kUploadVerbindingMaken[] = "UploadVerbindingMaken";
