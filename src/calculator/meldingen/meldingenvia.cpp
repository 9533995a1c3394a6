/*
 * Each text goes from bytes to QString and on to the one MessageService held by reference, which
 * must outlive this object. A typed answer takes the way back into bytes, and the missing-table
 * text is put together from the installation data.
 */
#include "calculator/meldingen/meldingenvia.h"

#include "base/cp1252.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"

namespace {

QString tekstVan(const std::string &bytes)
{
    return decodeCp1252(QByteArray::fromStdString(bytes));
}

} // namespace

void MeldingenVia::melding(const std::string &tekst)
{
    m_messages.showMessage(tekstVan(tekst));
}

void MeldingenVia::toon(const std::string &tekst, const std::string &titel, Soort soort)
{
    m_messages.inform(tekstVan(tekst), tekstVan(titel),
                      soort == Soort::Fout ? MessageService::Kind::Error : MessageService::Kind::Information);
}

HerleiMeldingen::Invoer MeldingenVia::vraag(const std::string &titel, const std::string &prompt, std::string &antwoord)
{
    QString waarde;
    // A service that cannot get an answer throws AbortError; it becomes a return value here, so
    // the caller sees no exception. antwoord changes only when the result is Gegeven.
    try {
        if (!m_messages.input(tekstVan(titel), tekstVan(prompt), waarde))
            return Invoer::Geannuleerd;
    } catch (const AbortError &) {
        return Invoer::Onmogelijk;
    }
    antwoord = encodeCp1252(waarde).toStdString();
    return Invoer::Gegeven;
}

void MeldingenVia::geenNeutralisatietabel()
{
    m_messages.inform(geenTabelTekst(), QStringLiteral("Geen Neutralisatietabel aanwezig"),
                      MessageService::Kind::Information);
}

QString geenTabelTekst()
{
    QString adres = QStringLiteral("de website van de leverancier");
    const QString pad = findIgnoringCase(FileNames::DataFolder, FileNames::Installatie);
    if (!pad.isEmpty()) {
        try {
            // The last matching line wins. "Webadres=" is 9 characters, so a line with nothing
            // after it keeps the general pointer, as does a FileError before any match.
            for (const QString &regel : readLines(pad))
                if (regel.startsWith(QLatin1String("Webadres=")) && regel.size() > 9)
                    adres = regel.mid(9).trimmed();
        } catch (const FileError &) {}
    }
    return QStringLiteral("geen geldige ZLU Neutralisatie tabel aanwezig. Download de laatste update van korvel op ") +
           adres;
}
