/*
 * Sends the loft register to the service as a multipart form and keeps its answer.
 * UploadHoklijsten clears the old answer files and calls PostHoklijsten, which has SchrijfBody
 * write the form to a file and then posts it. SchrijfBody makes one cleaned line per bird with
 * hoklijstregel. The verdict is given after the post, from the HTTP status and from m_mislukt,
 * which the steps of the post set when they fail. A failed verdict leaves as an exception with a
 * closing message attached.
 */
#include "transmission/hoklijstupload.h"

#include "base/cp1252.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/table.h"
#include "base/textfile.h"
#include "transmission/multipart.h"
#include "transmission/uploadaccount.h"
#include "transmission/uploadbody.h"
#include "transmission/uploadposter.h"

#include <QFile>
#include <QThread>

namespace {

// Milliseconds between deleting an old answer file and looking whether it is really gone.
constexpr int kWachtNaVerwijderen = 500;
// What follows every failure of the upload.
const QString kNietGelukt = QStringLiteral("Uploaden niet gelukt!");

// What a character becomes in a value for the service; none for the
// characters that stay as they are.
const char *vervanging(char16_t c)
{
    // The bar separates the fields of a loft line, so one inside a value would shift the fields
    // after it.
    switch (c) {
    case '|':
        return ":";
    case '"':
    case '\'':
        return " ";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '\\':
        return "-";
    default:
        return nullptr;
    }
}

// The longest a cleaned character gets.
constexpr int kLangsteVervanging = 5;

// Puts the cleaned value in Windows-1252 at p; returns the end.
char *schoonNaar(char *p, QStringView waarde)
{
    // Writes without checking for room: the caller must have kLangsteVervanging bytes free at p
    // for every character of waarde.
    for (const QChar c : waarde) {
        const char16_t u = c.unicode();
        if (const char *v = vervanging(u)) {
            while (*v)
                *p++ = *v++;
        } else {
            *p++ = u < 0x80 ? char(u) : cp1252Byte(c);
        }
    }
    return p;
}

// The register's fields by position, found once for the whole pass.
struct Velden
{
    // Positions in the record, valid for a table with the same definition as the one they were
    // looked up in.
    int vernr, lidnr, ringJaar, ringNummer, land, geslacht, kleur, geent, dag, maand, jaar;

    explicit Velden(const Table &t)
        : vernr(index(t, "Vernr")), lidnr(index(t, "Lidnr")), ringJaar(index(t, "RingJaar")),
          ringNummer(index(t, "RingNummer")), land(index(t, "Land")), geslacht(index(t, "Geslacht")),
          kleur(index(t, "Kleur")), geent(index(t, "Geent")), dag(index(t, "Entdatum_DD")),
          maand(index(t, "Entdatum_MM")), jaar(index(t, "Entdatum_JJJJ"))
    {}

    static int index(const Table &t, const char *naam)
    {
        const int i = t.fieldIndex(QString::fromLatin1(naam));
        // Stops the upload before any line is made, as SchrijfBody builds this object ahead of the
        // form.
        if (i < 0)
            throw TableError(QStringLiteral("Het veld %1 ontbreekt in %2.").arg(QString::fromLatin1(naam), t.fileName()));
        return i;
    }
};

// The loft line of the table's current row, each field cleaned, with its
// CR LF, into regel; false for a row that lacks a key part. A field made of
// parts is the parts cleaned one after the other, as the cleaning goes
// character by character.
bool hoklijstregel(Table &t, const Velden &v, QByteArray &regel)
{
    const QString vernr = t.fieldAt(v.vernr).asString();
    const QString lidnr = t.fieldAt(v.lidnr).asString();
    const QString ringJaar = t.fieldAt(v.ringJaar).asString();
    const QString ringNummer = t.fieldAt(v.ringNummer).asString();
    // regel still holds the previous line in this case, so the caller must not use it after false.
    if (vernr.isEmpty() || lidnr.isEmpty() || ringJaar.isEmpty() || ringNummer.isEmpty())
        return false;
    const QString land = t.fieldAt(v.land).asString();
    const QString geslacht = t.fieldAt(v.geslacht).asString();
    const QStringView kleur = QStringView(t.fieldAt(v.kleur).asString()).left(5);
    const QString dag = t.fieldAt(v.dag).asString();
    // The day decides for the whole date: without it month and year are dropped too, and the date
    // field stays empty.
    const QString maand = dag.isEmpty() ? QString() : t.fieldAt(v.maand).asString();
    const QString jaar = dag.isEmpty() ? QString() : t.fieldAt(v.jaar).asString();
    const bool geent = t.fieldAt(v.geent).asBoolean();

    // Counts a part as often as it is written below: the club number three times, ring year and
    // ring number twice. The 32 covers the fixed characters, at most 19: ten bars, "20" twice,
    // "J", two dashes and CR LF.
    const qsizetype tekens = 3 * vernr.size() + lidnr.size() + 2 * ringJaar.size() + 2 * ringNummer.size() +
                             land.size() + geslacht.size() + kleur.size() + dag.size() + maand.size() + jaar.size();
    regel.resize(kLangsteVervanging * tekens + 32);
    // p points into the buffer of regel, so regel must not grow until the line is finished. sep
    // shares p by reference and moves it along.
    char *p = regel.data();
    const auto sep = [&p]() { *p++ = '|'; };
    // Club 1234, member 0001, ring year 23, ring 1187341, land NL, geslacht M, no colour, geent
    // true and 2 May 2024 give "123420231187341|1234|12340001|NL|2023|1187341|M|||J|2024-05-02".
    p = schoonNaar(p, vernr);
    *p++ = '2', *p++ = '0';
    p = schoonNaar(p, ringJaar);
    p = schoonNaar(p, ringNummer);
    sep();
    p = schoonNaar(p, vernr);
    sep();
    p = schoonNaar(p, vernr);
    p = schoonNaar(p, lidnr);
    sep();
    p = schoonNaar(p, land);
    sep();
    *p++ = '2', *p++ = '0';
    p = schoonNaar(p, ringJaar);
    sep();
    p = schoonNaar(p, ringNummer);
    sep();
    p = schoonNaar(p, geslacht);
    sep();
    p = schoonNaar(p, kleur);
    sep();
    // The second bar leaves an empty field after the colour; it keeps the two fields that follow
    // in their position.
    sep();
    if (geent)
        *p++ = 'J';
    sep();
    if (!dag.isEmpty()) {
        p = schoonNaar(p, jaar);
        *p++ = '-';
        p = schoonNaar(p, maand);
        *p++ = '-';
        p = schoonNaar(p, dag);
    }
    *p++ = '\r', *p++ = '\n';
    // Cuts the roomy buffer back to the bytes written.
    regel.resize(p - regel.constData());
    return true;
}

} // namespace

// Cleans by the same replacements as the loft lines but stays in QString, with no step to
// Windows-1252. A change in vervanging therefore reaches both.
QString HoklijstUpload::SchoonVeld(const QString &waarde)
{
    QString schoon;
    schoon.reserve(waarde.size());
    for (const QChar c : waarde) {
        if (const char *v = vervanging(c.unicode()))
            schoon += QLatin1String(v);
        else
            schoon += c;
    }
    return schoon;
}

int HoklijstUpload::SchrijfBody(QIODevice &body, const Table &register_, const QString &extra)
{
    // A table object of its own on the same file, so walking through the rows does not move the
    // caller's current row.
    Table t(register_.folder(), register_.fileName(), register_.definition());
    t.open();
    const Velden velden(t);
    MultipartSchrijver schrijver(body);
    schrijver.SchrijfTekstdeel(QStringLiteral("Versie"), QStringLiteral("2017"));
    schrijver.SchrijfTekstdeel(QStringLiteral("Extra"), extra);
    // The part is opened once and the lines are added to it one by one; it has to be closed before
    // the form is ended.
    schrijver.BeginTekstdeel(QStringLiteral("Hoklijst"));
    int aantal = 0;
    QByteArray regel;
    for (t.first(); !t.eof(); t.next()) {
        if (!hoklijstregel(t, velden, regel))
            continue;
        // Rows without a full key were skipped above, so the count returned is that of lines sent,
        // not of rows in the register.
        schrijver.SchrijfWaarde(regel);
        ++aantal;
    }
    schrijver.EindeTekstdeel();
    schrijver.SchrijfEinde();
    return aantal;
}

void HoklijstUpload::PostHoklijsten(const Table &register_, const UploadAccount &account)
{
    Uploadbody body(FileNames::HokUploadBestand);
    // Emptied before the form is built, so an error there does not leave the trace and answer of
    // an earlier upload.
    m_log.clear();
    m_antwoord.clear();
    m_aantalRegels = SchrijfBody(body.bestand(), register_, account.extraHoklijst);

    // An answer file left from before is not taken for this one's.
    QFile ontvangst(FileNames::HokUploadLog);
    // Gives the poster the file for the answer, or null. A file still present here fails the
    // upload even if it can be removed now, since UploadHoklijsten has already tried to delete it.
    const auto ontvanger = [&]() -> QIODevice * {
        if (!findIgnoringCase(QString(), FileNames::HokUploadLog).isEmpty()) {
            VerwijderBestand(QString(), FileNames::HokUploadLog);
            QThread::msleep(kWachtNaVerwijderen);
            if (!findIgnoringCase(QString(), FileNames::HokUploadLog).isEmpty())
                m_msg.showMessage(QStringLiteral("Het tijdelijke bestand \"") + FileNames::HokUploadLog +
                                  QStringLiteral("\" kon niet worden verwijderd. Sluit het programma en verwijder het "
                                                 "bestand handmatig."));
            m_mislukt = true;
            return nullptr;
        }
        // NewOnly makes the opening fail when the file turns up after the test above, rather than
        // overwriting it.
        return ontvangst.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? &ontvangst : nullptr;
    };
    if (!m_poster.Post(account.Url(Pad), account.gebruiker, account.wachtwoord, body.bestand(), m_log, ontvanger))
        return;

    const QString antwoord = findIgnoringCase(QString(), FileNames::HokUploadLog);
    if (antwoord.isEmpty()) {
        m_msg.showMessage(QStringLiteral("Uploaden niet gelukt!\n\nControleer de internetverbinding"));
        // The reason has been shown here, so the caller only needs the flag to stop.
        m_mislukt = true;
        return;
    }
    m_antwoord = readLines(antwoord);
    writeLines(FileNames::HokUploadAntwoord, m_antwoord);
}

void HoklijstUpload::UploadHoklijsten(const Table &register_, const UploadAccount &account)
{
    // Checked before anything is deleted: with an incomplete account the answer of the last upload
    // stays.
    if (!account.IsCompleet(true))
        throw MeldingsFout(GeenUploadAccountTekst());
    VerwijderBestand(QString(), FileNames::HokUploadAntwoord);
    VerwijderBestand(QString(), FileNames::HokUploadLog);
    // Reset for each upload, as the flag lives in the object and would otherwise carry over an
    // earlier failure.
    m_mislukt = false;
    PostHoklijsten(register_, account);
    const int status = m_poster.StatusCode();
    // The trace is kept whatever the verdict.
    writeLines(FileNames::UploadStatusLog, m_log);
    // Anything but 200 is a failure, and it goes before m_mislukt. 404 gets its own text, with the
    // advice to check the connection.
    if (status != 200) {
        m_mislukt = true;
        KorvelError fout = status == 404
                               ? KorvelError(QStringLiteral("Uploaden hoklijsten is mislukt!\n\nFoutcode: %1\n\n"
                                                            "Controleer uw internetverbinding")
                                                 .arg(status),
                                             QStringLiteral("Upload error"), MessageService::Kind::Error)
                               : KorvelError(
                                     QStringLiteral("Uploaden hoklijsten is mislukt!\n\nFout code: %1").arg(status),
                                     QStringLiteral("Upload fout"), MessageService::Kind::Error);
        fout.addFollowUp(kNietGelukt);
        throw fout;
    }
    // Reached with status 200 only: the service accepted the post, but the answer could not be
    // received or found.
    if (m_mislukt) {
        // The post told why on its way.
        AbortError fout;
        fout.addFollowUp(kNietGelukt);
        throw fout;
    }
    m_msg.showMessage(QStringLiteral("Uploaden voltooid"));
}
