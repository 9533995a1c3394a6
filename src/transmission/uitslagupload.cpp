/*
 * Turns one package and its club details into a multipart post, and the stored answer into a
 * message or a KorvelError. UploadUitslag leads: it tests the account and the fields before any
 * file is touched, lets PostUitslagBestand write the body, post it and read the answer back, then
 * takes the status from the poster and the verdict from BeoordeelAntwoord. The trace and the
 * answer lines pass between these steps in m_log and m_antwoord, which are cleared before each new
 * body is built.
 */
#include "transmission/uitslagupload.h"

#include "base/cp1252.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "transmission/multipart.h"
#include "transmission/uploadaccount.h"
#include "transmission/uploadbody.h"
#include "transmission/uploadposter.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// The wait after removing an old body file, before it is looked for again.
constexpr int kWachtNaVerwijderen = 500;

} // namespace

void UitslagUpload::EisVelden(const UitslagGegevens &g)
{
    // The same names as the parts written in PostUitslagBestand, so a refusal points to the field
    // as it would be sent.
    const std::pair<const char *, const QString *> velden[] = {
        {"Vereniging", &g.vereniging},
        {"Verenigingsnaam", &g.verenigingsnaam},
        {"Verenigingsplaats", &g.verenigingsplaats},
        {"Vluchtcode", &g.vluchtcode},
        {"EmailReply1", &g.reply[0]},
        {"EmailReply2", &g.reply[1]},
        {"EmailReply3", &g.reply[2]},
    };
    for (const auto &[naam, waarde] : velden) {
        // An empty text means the value is accepted. The first refusal ends the check, so one
        // field is reported at a time.
        const QString weigering = lineTextRefusal(QString::fromLatin1(naam), *waarde);
        if (!weigering.isEmpty())
            throw KorvelError(weigering + QStringLiteral("\n\nHet uploaden wordt niet uitgevoerd."),
                              QStringLiteral("Upload fout"), MessageService::Kind::Error);
    }
}

int UitslagUpload::PostUitslagBestand(const UitslagGegevens &g, const UploadAccount &account)
{
    // The search ignores case, so a leftover spelled differently counts too. Without a leftover
    // the wait is skipped.
    if (!findIgnoringCase(QString(), FileNames::TstUdpBestand).isEmpty()) {
        const bool weg = VerwijderBestand(QString(), FileNames::TstUdpBestand);
        QThread::msleep(kWachtNaVerwijderen);
        // A removal that reported success is checked again after the wait, so a file that is still
        // found also stops the upload.
        if (!weg || !findIgnoringCase(QString(), FileNames::TstUdpBestand).isEmpty())
            throw KorvelError(QStringLiteral("Het tijdelijke bestand \"") + FileNames::TstUdpBestand +
                                  QStringLiteral("\" kon niet worden verwijderd!\nSluit Korvel af, verwijder het "
                                                 "bestand handmatig uit de Korvel-map en probeer het opnieuw."),
                              QStringLiteral("Waarschuwing!"), MessageService::Kind::Error);
    }
    // Must live until Post returns, as Post reads from this same open file.
    Uploadbody body(FileNames::TstUdpBestand);
    m_log.clear();
    m_antwoord.clear();
    {
        // The writer's scope closes before the post; Post then rewinds the file and takes its size
        // as the Content-Length.
        MultipartSchrijver schrijver(body.bestand());
        const std::pair<const char *, QString> delen[] = {
            {"Versie", QStringLiteral("2018")},
            {"Vereniging", g.vereniging},
            {"Verenigingsnaam", g.verenigingsnaam},
            {"Verenigingsplaats", g.verenigingsplaats},
            {"Vluchtcode", g.vluchtcode},
            {"EmailReply1", g.reply[0]},
            {"EmailReply2", g.reply[1]},
            {"EmailReply3", g.reply[2]},
            {"Applicatie", QStringLiteral("Korvel ") + g.versie},
            {"Extra", account.extraUitslag},
        };
        for (const auto &[naam, waarde] : delen)
            schrijver.SchrijfTekstdeel(QString::fromLatin1(naam), waarde);
        schrijver.SchrijfBestandsdeel(1, g.pakket, QFileInfo(g.pakket).fileName());
        schrijver.SchrijfEinde();
    }

    // Every answer is stored anew.
    QFile ontvangst(FileNames::UploadUdpAntwoord);
    // Stays false when the receiver is never called or the file cannot be opened. Both lead to the
    // FileError below if the post itself succeeded.
    bool ontvangen = false;
    const auto ontvanger = [&]() -> QIODevice * {
        // Truncate empties only the file opened here; this also clears copies whose names differ
        // in case.
        VerwijderBestand(QString(), FileNames::UploadUdpAntwoord);
        ontvangen = ontvangst.open(QIODevice::WriteOnly | QIODevice::Truncate);
        return ontvangen ? &ontvangst : nullptr;
    };
    // On failure m_antwoord stays empty and the reason is left in the poster's status.
    if (!m_poster.Post(account.Url(Pad), account.gebruiker, account.wachtwoord, body.bestand(), m_log, ontvanger))
        return -1;

    // Only this request's answer is judged, never one left from before.
    if (!ontvangen)
        throw FileError(QStringLiteral("Het antwoord van de uploadserver kon niet worden opgeslagen in %1.")
                            .arg(FileNames::UploadUdpAntwoord));
    // Post has closed the device by now, so the file can be read back whole.
    m_antwoord = readLines(FileNames::UploadUdpAntwoord);
    writeLines(FileNames::UploadUdpKopie, m_antwoord);
    return 0;
}

int UitslagUpload::BeoordeelAntwoord(const QStringList &antwoord, QString &regel)
{
    for (const QString &r : antwoord) {
        // ERROR is matched in capitals only and tested first, so that the completion text on the
        // same line can overrule it. "ERROR 5" followed by a line "Uploaden voltooid" gives 1;
        // "Uploaden voltooid, ERROR" on one line gives 0, with regel filled all the same.
        int uitkomst = -1;
        if (r.contains(QLatin1String("ERROR"))) {
            uitkomst = 1;
            regel = r;
        }
        if (r.toLower().contains(QLatin1String("uploaden voltooid")))
            uitkomst = 0;
        if (uitkomst != -1)
            return uitkomst;
    }
    // Here regel is still as the caller passed it.
    return -1;
}

void UitslagUpload::UploadUitslag(const UitslagGegevens &g, const UploadAccount &account)
{
    if (!account.IsCompleet(false))
        throw MeldingsFout(GeenUploadAccountTekst());
    EisVelden(g);
    PostUitslagBestand(g, account);
    // Used instead of the returned 0 or -1, because it tells a refusal by the service from a
    // missing answer.
    const int status = m_poster.StatusCode();
    // The trace is kept whatever the verdict.
    writeLines(FileNames::UploadStatusLog, m_log);
    // Post accepts any status below 400, but only 200 has its answer judged: a 302 ends in the
    // last branch as "Fout code: 302".
    if (status == 200) {
        QString regel;
        if (BeoordeelAntwoord(m_antwoord, regel) == 0) {
            QString tekst = QStringLiteral("Uploaden voltooid.\n\nEr wordt over enkele ogenblikken een "
                                           "ontvangstbevestiging en foutenrapportage verzonden naar:\n\n") +
                            g.reply[0] + QLatin1Char('\n');
            // The first address is shown unconditionally, these two only when they are not blank.
            for (int i = 1; i < 3; ++i)
                if (!g.reply[i].trimmed().isEmpty())
                    tekst += g.reply[i] + QLatin1Char('\n');
            tekst += QStringLiteral("\nControleer de informatie in deze mail zorgvuldig.");
            m_msg.inform(tekst, QStringLiteral("Uploaden voltooid!"), MessageService::Kind::Information);
        } else {
            throw KorvelError(regel + QStringLiteral("\n\nIndien het uploaden niet lukt probeer dan te verzenden per "
                                                     "email of te uploaden via de website."),
                              QStringLiteral("Uploaden mislukt!"), MessageService::Kind::Error);
        }
    } else if (status == 404) {
        // The poster also gives 404 when no whole answer came, hence the advice about the
        // connection.
        throw KorvelError(QStringLiteral("Uploaden udp-bestand is mislukt!\n\nFoutcode: %1\n\nControleer uw "
                                         "internetverbinding")
                              .arg(status),
                          QStringLiteral("Upload error"), MessageService::Kind::Error);
    } else {
        throw KorvelError(QStringLiteral("Uploaden udp-bestand is mislukt!\n\nFout code: %1").arg(status),
                          QStringLiteral("Upload fout"), MessageService::Kind::Error);
    }
}
