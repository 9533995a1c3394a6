#pragma once

#include <QString>
#include <QStringList>

#include <array>

class MessageService;
class UploadPoster;
struct UploadAccount;

// What the results upload sends of one package.
struct UitslagGegevens
{
    QString vereniging; // the own club number as held, never the one of the file names
    QString verenigingsnaam;
    QString verenigingsplaats;
    QString vluchtcode;
    std::array<QString, 3> reply; // the receipt addresses, trailing blanks already cut
    QString versie;               // of the program
    QString pakket;               // the package's path; its file name goes with it
};

// The results upload: posts a send package with the club's identity, the
// flight code and the receipt addresses to the results service, judges the
// answer and tells the user. Its files lie in the program folder (the
// current folder): the body "TstUdpBestand" (removed after the post), the
// answer "UploadUdpBestand.log" and its lines "tmpUdpUplRes", the trace
// "_UplStatus.log".
class UitslagUpload
{
public:
    static inline const QString Pad = QStringLiteral("/UplKR/upl_UDP_kr.php");

    UitslagUpload(MessageService &messages, UploadPoster &poster) : m_msg(messages), m_poster(poster) {}

    // Throws KorvelError naming the field when a value cannot be sent as it
    // is: each is one line of the body, in Windows-1252.
    static void EisVelden(const UitslagGegevens &gegevens);

    // The whole upload, with the trace saved, then the verdict: the success
    // shown, a refusal or failure thrown as KorvelError in its box. Throws
    // without a verdict or trace when the package cannot be read or no
    // answer file arrived after an answered post.
    void UploadUitslag(const UitslagGegevens &gegevens, const UploadAccount &account);

    // Builds the body and posts it: 0 when the service answered below 400,
    // -1 when the post failed. Throws KorvelError, sending nothing, when an
    // old body file cannot be removed.
    int PostUitslagBestand(const UitslagGegevens &gegevens, const UploadAccount &account);

    // Judges the answer lines: 0 when a line says the upload is complete
    // ("uploaden voltooid" in any case), 1 when a line holds "ERROR" (that
    // line is handed back); the first line that holds either decides, and
    // one with both is a success. -1 when no line decides.
    static int BeoordeelAntwoord(const QStringList &antwoord, QString &regel);

    const QStringList &UploadLog() const { return m_log; }
    const QStringList &UploadAntwoord() const { return m_antwoord; }

private:
    MessageService &m_msg;
    UploadPoster &m_poster;
    QStringList m_log;
    QStringList m_antwoord;
};
