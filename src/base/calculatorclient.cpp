#include "base/calculatorclient.h"

#include "base/filenames.h"
#include "base/launcher.h"
#include "base/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

CalculatorClient::CalculatorClient(Launcher &launcher, const QString &programmamap, const QString &programmaBestanden)
    : m_launcher(launcher), m_programmamap(programmamap), m_programmaBestanden(programmaBestanden)
{
    if (m_programmaBestanden.isEmpty() && QCoreApplication::instance())
        m_programmaBestanden = QCoreApplication::applicationDirPath();
}

QString CalculatorClient::ZoekRekenprogramma(const QString &programmamap, const QString &programmaBestanden)
{
    const QString naam = programmaBestand(QStringLiteral("Herlei"));
    const QString hier = vindProgramma(programmamap, naam);
    if (!hier.isEmpty() || programmaBestanden.isEmpty())
        return hier;
    return vindProgramma(programmaBestanden, naam);
}

QString CalculatorClient::pad(const QString &naam) const
{
    return QDir(m_programmamap).filePath(naam);
}

namespace {

void verwijder(const QString &pad)
{
    if (QFileInfo::exists(pad) && !QFile::remove(pad))
        throw FileError(QStringLiteral("Het bestand \"%1\" van een vorige berekening kon niet worden verwijderd.").arg(pad));
}

} // namespace

void CalculatorClient::SchrijfRekIn(int soort, const QString &kortsteAfstand, const QString &map)
{
    QString regel;
    switch (soort) {
    case 1: regel = QStringLiteral("OL"); break;
    case 2: regel = QStringLiteral("ML"); break;
    case 3: regel = QStringLiteral("ZLU") + kortsteAfstand.rightJustified(7, QLatin1Char('0')); break;
    default: regel = QStringLiteral("NVT"); break;
    }
    const QDir folder(map.isEmpty() ? QDir::currentPath() : map);
    writeLinesIfChanged(folder.filePath(FileNames::RekInCfg), {regel});
}

QStringList CalculatorClient::Reken(const QStringList &verzoeken, const std::optional<Methode> &methode,
                                    const std::function<void()> &intussen)
{
    if (verzoeken.isEmpty())
        return {};
    for (const QString &verzoek : verzoeken) {
        // A request of another width would shift every record after it.
        if (verzoek.size() != kVerzoekLengte)
            throw KorvelError(QStringLiteral("Een verzoek aan het rekenprogramma is %1 tekens lang in plaats van %2:\n%3")
                                  .arg(verzoek.size())
                                  .arg(kVerzoekLengte)
                                  .arg(verzoek));
    }
    const QString programma = Rekenprogramma();
    if (programma.isEmpty())
        throw CalculatorError(QStringLiteral("Het rekenprogramma \"%1\" is niet gevonden in de programmamap %2 "
                                             "en ook niet naast het programma in %3.")
                                  .arg(programmaBestand(QStringLiteral("Herlei")), QDir::toNativeSeparators(m_programmamap),
                                       QDir::toNativeSeparators(m_programmaBestanden)));

    const QString rekIn = pad(FileNames::RekIn);
    const QString rekUit = pad(FileNames::RekUit);
    verwijder(rekIn);
    verwijder(rekUit);
    if (methode)
        SchrijfRekIn(methode->soort, methode->kortsteAfstand, m_programmamap);
    // The requests live for this call only: removed above, made anew by
    // the next call.
    writeLinesTransient(rekIn, verzoeken);

    const bool gestart = intussen ? m_launcher.runAndWait(programma, {}, m_programmamap, intussen)
                                  : m_launcher.runAndWait(programma, {}, m_programmamap);
    if (!gestart)
        throw CalculatorError(QStringLiteral("Het programma %1 kon niet worden gestart!")
                                  .arg(programmaBestand(QStringLiteral("Herlei"))));

    if (!QFileInfo::exists(rekUit))
        throw CalculatorError(QStringLiteral("Het rekenprogramma heeft geen antwoorden gegeven: het bestand %1 ontbreekt.")
                                  .arg(FileNames::RekUit));
    QStringList antwoorden = readLines(rekUit);
    // Only whole records count: a cut last record is no answer.
    qsizetype heel = 0;
    while (heel < antwoorden.size() && antwoorden[heel].size() == kAntwoordLengte)
        ++heel;
    if (heel != verzoeken.size() || antwoorden.size() != verzoeken.size())
        throw CalculatorError(QStringLiteral("Het rekenprogramma gaf %1 antwoorden op %2 verzoeken; "
                                             "de berekening is niet voltooid.")
                                  .arg(heel)
                                  .arg(verzoeken.size()));
    return antwoorden;
}

QString RekenFoutTekst(int code)
{
    // Slots without a text are the codes that the calculator never sends
    // back or that need no words.
    static const std::array<const char16_t *, 40> teksten = [] {
        std::array<const char16_t *, 40> t{};
        t.fill(u"");
        const struct
        {
            int code;
            const char16_t *tekst;
        } gevuld[] = {
            {1, u" onjuiste waarde voor uur "},
            {2, u" onjuiste waarde voor minuten "},
            {3, u" onjuiste waarde voor seconden "},
            {5, u" ongeldige kloktijd "},
            {6, u" ongeldige aanslagtijd "},
            {7, u" ongeldige afslagtijdtijd "},
            {8, u" ongeldige teken in verloop "},
            {10, u" afslagtijd valt voor aanslagtijd "},
            {11, u" afslagtijd valt voor lossingstijd "},
            {12, u" constateringstijd valt voor aanslagtijd "},
            {13, u" constateringstijd valt na afslagtijd "},
            {14, u" constateringstijd valt voor lossingstijd "},
            {15, u" snelheid groter dan 2500 meter/min "},
            {16, u" extreem verloop "},
            {17, u" er zijn meer dan 7 dagen tussen lossingsdag en constateringsdag "},
            {18, u" constatering valt voor vroegste opgave "},
            {19, u" Ongeldige losdatum  "},
            {20, u" Ongeldige lostijd  "},
            {21, u" Ongeldige afslagtijd liefhebber  "},
            {22, u" Ongeldige Latitude liefhebber  "},
            {23, u" Ongeldige Longitude liefhebber  "},
            {24, u" Ongeldige Latitude losplaats  "},
            {25, u" Ongeldige Longitude losplaats  "},
            {26, u" fout in berekenen zon op/onder  "},
            {27, u" fout in berekenen afstand  "},
            {28, u" fout in berekenen snelheid  "},
            {29, u" ongeldig teken in Liefhebber Latitude  "},
            {30, u" ongeldig teken in Liefhebber Longitude  "},
            {31, u" ongeldig teken in Losplaats Latitude  "},
            {32, u" ongeldig teken in Losplaats Longitude  "},
            {33, u" ongeldig Afstand  "},
            {34, u" Fout in Latitude liefhebber: minuten of seconden groter dan 59 "},
            {35, u" Fout in Longitude liefhebber: minuten of seconden groter dan 59 "},
            {36, u" Fout in Latitude losplaats: minuten of seconden groter dan 59 "},
            {37, u" Fout in Longitude losplaats: minuten of seconden groter dan 59 "},
        };
        for (const auto &g : gevuld)
            t[g.code] = g.tekst;
        return t;
    }();
    if (code < 0 || code >= int(teksten.size()))
        return {};
    return QString::fromUtf16(teksten[code]);
}
