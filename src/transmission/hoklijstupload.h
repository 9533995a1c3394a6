#pragma once

#include <QString>
#include <QStringList>

class MessageService;
class QIODevice;
class Table;
class UploadPoster;
struct UploadAccount;

// The loft-list upload: every ring of the register, of every member, as one
// line of eleven fields joined by "|", in the field "Hoklijst" of a post to
// the loft-list service. The service's answer is stored, not judged: an
// answered post counts as done. Its files lie in the program folder (the
// current folder): the body "TstHokl" (removed after the post), the answer
// "UploadHoklijsten.log" and its lines "tmpHokUplRes", the trace
// "_UplStatus.log"; the loft-list window removes them when it closes.
class HoklijstUpload
{
public:
    static inline const QString Pad = QStringLiteral("/UplKR/uplhoklyst.php");
    static inline const QString Scheidingsteken = QStringLiteral("|");

    HoklijstUpload(MessageService &messages, UploadPoster &poster) : m_msg(messages), m_poster(poster) {}

    // A value as the service takes it: the separator becomes ":", quotes
    // blanks, "<", ">" and "&" their entities and a backslash "-"; what a
    // replacement puts in is not cleaned again.
    static QString SchoonVeld(const QString &waarde);

    // Writes the whole body from one pass over the register (a table object
    // of its own on the register's file, so the register's filter, row and
    // data source stay as the window left them): the fields "Versie",
    // "Extra" and "Hoklijst", then the end line. Rows without club, member,
    // ring year or ring number are left out. Returns the number of lines.
    static int SchrijfBody(QIODevice &body, const Table &register_, const QString &extra);

    // The whole upload with the trace saved, then the verdict: "Uploaden
    // voltooid", or a KorvelError in its box followed by "Uploaden niet
    // gelukt!" (an AbortError followed by it when the post told why on its
    // way). Throws KorvelError when the body cannot be made (no closing
    // message).
    void UploadHoklijsten(const Table &register_, const UploadAccount &account);

    bool UploadMislukt() const { return m_mislukt; }
    int AantalRegels() const { return m_aantalRegels; }
    const QStringList &UploadLog() const { return m_log; }
    const QStringList &UploadAntwoord() const { return m_antwoord; }

private:
    void PostHoklijsten(const Table &register_, const UploadAccount &account);

    MessageService &m_msg;
    UploadPoster &m_poster;
    bool m_mislukt = false;
    int m_aantalRegels = 0;
    QStringList m_log;
    QStringList m_antwoord;
};
