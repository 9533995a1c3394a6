/*
 * Has an external program calculate a batch of requests, exchanging files of fixed-width records
 * in the program folder. Reken takes text and goes through RekenBytes, which checks the requests,
 * removes the files of the previous run, writes the new ones, runs the calculator and reads its
 * answers. The result is all or nothing: a wrong count, an unknown code or an answer to another
 * request throws, and no answer is returned. The file names are fixed, so two calculations in the
 * same folder must not overlap. RekenFoutTekst turns an answer code into words.
 */
#include "base/calculatorclient.h"

#include "base/cp1252.h"
#include "base/filenames.h"
#include "base/launcher.h"
#include "base/naastelkaar.h"
#include "base/rekvelden.h"
#include "base/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>

CalculatorClient::CalculatorClient(Launcher &launcher, const QString &programmamap, const QString &programmaBestanden)
    : m_launcher(launcher), m_programmamap(programmamap), m_programmaBestanden(programmaBestanden)
{
    // applicationDirPath needs an application object. Without one the second folder stays empty,
    // and ZoekRekenprogramma looks in the program folder only.
    if (m_programmaBestanden.isEmpty() && QCoreApplication::instance())
        m_programmaBestanden = QCoreApplication::applicationDirPath();
}

QString CalculatorClient::ZoekRekenprogramma(const QString &programmamap, const QString &programmaBestanden)
{
    const QString naam = programmaBestand(FileNames::Herlei);
    // A calculator in the program folder goes before the one in the second folder.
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

// A file that is not there is fine, but one that cannot be removed stops the calculation: an old
// answer file left in place could be taken for the answers of the new run.
void verwijder(const QString &pad)
{
    if (QFileInfo::exists(pad) && !QFile::remove(pad))
        throw FileError(
            QStringLiteral("Het bestand \"%1\" van een vorige berekening kon niet worden verwijderd.").arg(pad));
}

} // namespace

// Unlike verwijder this ignores a file that cannot be removed; the next calculation tries again
// and reports it then. The file with the method is left alone.
void CalculatorClient::RuimVorigeOp(const QString &programmamap)
{
    for (const QString &naam : {FileNames::RekIn, FileNames::RekUit})
        QFile::remove(QDir(programmamap).filePath(naam));
}

// Writes the one line that tells the calculator its method. Only soort 3 uses kortsteAfstand, and
// every number other than 1, 2 and 3 gives "NVT". An empty map means the current folder.
void CalculatorClient::SchrijfRekIn(int soort, const QString &kortsteAfstand, const QString &map)
{
    QString regel;
    switch (soort) {
    case 1:
        regel = QStringLiteral("OL");
        break;
    case 2:
        regel = QStringLiteral("ML");
        break;
    case 3: {
        const RecordVeld &afstand = kRekInCfgVelden[RekInCfg::KortsteAfstand];
        regel = QStringLiteral("ZLU");
        // The distance must start right behind the three letters, as the layout table says.
        Q_ASSERT(regel.size() == afstand.begin());
        // Zeros fill the field from the left: in a field of five, "850" would give "ZLU00850". A
        // longer value is not cut and would make the line too long.
        regel += kortsteAfstand.rightJustified(afstand.breedte, QLatin1Char('0'));
        break;
    }
    default:
        regel = QStringLiteral("NVT");
        break;
    }
    const QDir folder(map.isEmpty() ? QDir::currentPath() : map);
    writeLinesIfChanged(folder.filePath(FileNames::RekInCfg), {regel});
}

// The variant for text: answer i of the list belongs to request i. All widths are checked before
// anything is encoded, so a wrong request is named while no file has been touched.
QStringList CalculatorClient::Reken(const QStringList &verzoeken, const std::optional<Methode> &methode,
                                    const std::function<void()> &intussen)
{
    for (const QString &verzoek : verzoeken) {
        // A request of another width would shift every record after it.
        if (verzoek.size() != kVerzoekLengte)
            throw KorvelError(
                QStringLiteral("Een verzoek aan het rekenprogramma is %1 tekens lang in plaats van %2:\n%3")
                    .arg(verzoek.size())
                    .arg(kVerzoekLengte)
                    .arg(verzoek));
    }
    const Antwoorden antwoorden = RekenBytes(encodeLines(verzoeken), verzoeken.size(), methode, intussen);
    QStringList tekst;
    tekst.reserve(antwoorden.size());
    for (qsizetype i = 0; i < antwoorden.size(); ++i)
        tekst.append(decodeCp1252(antwoorden.at(i)));
    return tekst;
}

namespace {

// Whether the bytes are exactly the number of records of the length given,
// each ended by CR LF at its place and holding no other line feed.
bool recordsOpHunPlaats(const QByteArray &bytes, qsizetype aantal, qsizetype lengte)
{
    // With the size exactly right, every index below stays inside the bytes.
    if (bytes.size() != aantal * lengte)
        return false;
    // The records of a part: each ended at its place, and no other line feed.
    const auto opHunPlaats = [&bytes, lengte](qsizetype van, qsizetype tot) {
        // Looks at the records from van up to but not including tot. With a length of 12, record 0
        // has its CR at index 10 and its LF at 11, and record 1 at 22 and 23.
        const char *const b = bytes.constData();
        for (qsizetype eind = (van + 1) * lengte; eind <= tot * lengte; eind += lengte)
            if (b[eind - 2] != '\r' || b[eind - 1] != '\n')
                return false;
        // Each record is now known to end in a line feed, so a count above tot - van means that
        // one lies inside a record. Behind the last line feed p equals eind, and memchr over zero
        // bytes ends the loop.
        qsizetype regels = 0;
        const char *eind = b + tot * lengte;
        for (const char *p = b + van * lengte;
             (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(eind - p)))); ++p)
            ++regels;
        return regels == tot - van;
    };
    // Many records are looked at in parts side by side.
    const int delen = AantalDelen(aantal, 2048);
    // Part d runs from grenzen[d] to grenzen[d + 1], so the parts join without a gap or an
    // overlap.
    const std::vector<qsizetype> grenzen = Grenzen(aantal, delen);
    // Not a vector of bool: that packs several flags in one byte, and parts running side by side
    // would overwrite each other's result.
    std::vector<char> goed(static_cast<std::size_t>(delen));
    NaastElkaar(delen, [&](int d) { goed[std::size_t(d)] = opHunPlaats(grenzen[d], grenzen[d + 1]); });
    return std::all_of(goed.begin(), goed.end(), [](char g) { return g; });
}

} // namespace

// The requests are aantal records, each ended by CR LF. The result holds the bytes of the answer
// file with the start of each answer in it, in the order of the requests. Wrong requests throw a
// KorvelError before any file is touched; a calculator that is missing, fails or answers wrongly
// gives a CalculatorError.
CalculatorClient::Antwoorden CalculatorClient::RekenBytes(const QByteArray &verzoeken, qsizetype aantal,
                                                          const std::optional<Methode> &methode,
                                                          const std::function<void()> &intussen,
                                                          const std::function<QByteArray()> &ruimte)
{
    // Without requests the calculator is not started, and files of an earlier run stay where they
    // are.
    if (aantal == 0)
        return {};
    // Each record at its place, ended by its line end: a request of another
    // width would shift every record after it.
    constexpr qsizetype kRecord = kVerzoekLengte + 2;
    // Mostly every record stands whole at its place: then its line end is
    // where it belongs and no line feed lies elsewhere. Otherwise the
    // records are walked to name the first wrong one.
    for (qsizetype begin = recordsOpHunPlaats(verzoeken, aantal, kRecord) ? verzoeken.size() : 0;
         begin < verzoeken.size();) {
        const qsizetype nl = verzoeken.indexOf('\n', begin);
        const qsizetype eind = nl < 0 ? verzoeken.size() : nl + 1;
        // The length is compared first, which also guards the index: a first line of only a line
        // feed has eind 1, and eind - 2 would lie before the buffer.
        if (eind - begin != kRecord || verzoeken.at(eind - 2) != '\r') {
            const QByteArray regel = verzoeken.mid(begin, eind - begin);
            // Takes off only the line end that is there (two bytes, one or none), so the message
            // counts the characters of the request itself.
            const QString verzoek = decodeCp1252(regel.endsWith("\r\n") ? regel.chopped(2)
                                                                        : regel.chopped(nl < 0 ? 0 : 1));
            throw KorvelError(
                QStringLiteral("Een verzoek aan het rekenprogramma is %1 tekens lang in plaats van %2:\n%3")
                    .arg(verzoek.size())
                    .arg(kVerzoekLengte)
                    .arg(verzoek));
        }
        begin = eind;
    }
    // The walk proves the width of each record but not their number: three good records with an
    // aantal of 2 pass it and are stopped here. The division is exact, since only whole records
    // are left.
    if (verzoeken.size() != aantal * kRecord)
        throw KorvelError(QStringLiteral("Er zijn %1 verzoeken aan het rekenprogramma in plaats van %2.")
                              .arg(verzoeken.size() / kRecord)
                              .arg(aantal));
    // Looked up before the old files are removed, so a calculator that is not found leaves the
    // folder unchanged.
    const QString programma = Rekenprogramma();
    if (programma.isEmpty())
        throw CalculatorError(QStringLiteral("Het rekenprogramma \"%1\" is niet gevonden in de programmamap %2 "
                                             "en ook niet naast het programma in %3.")
                                  .arg(programmaBestand(FileNames::Herlei), QDir::toNativeSeparators(m_programmamap),
                                       QDir::toNativeSeparators(m_programmaBestanden)));

    const QString rekIn = pad(FileNames::RekIn);
    const QString rekUit = pad(FileNames::RekUit);
    verwijder(rekIn);
    verwijder(rekUit);
    // Without a method the file of an earlier call stays as it is.
    if (methode)
        SchrijfRekIn(methode->soort, methode->kortsteAfstand, m_programmamap);
    // The requests live for this call only: removed above, made anew by
    // the next call.
    writeBytesTransient(rekIn, verzoeken);

    Launcher::Wachten wachten;
    wachten.omschrijving = QStringLiteral("Het rekenprogramma rekent %1 verzoeken ...").arg(aantal);
    wachten.tijdslimiet = Tijdslimiet(aantal);
    wachten.intussen = intussen;
    // The calculator writes its answers one by one while it works.
    wachten.gedaan = [rekUit] { return QFileInfo(rekUit).size() / (kAntwoordLengte + 2); };
    // In the same unit as gedaan, which is 0 while the answer file is not there yet and rounds
    // down, so a half-written answer does not count.
    wachten.totaal = aantal;
    const Launcher::Uitvoering uitvoering = m_launcher.run(programma, {}, m_programmamap, wachten);
    const QString naam = programmaBestand(FileNames::Herlei);
    // Beeindigd says only that the program ended by itself. Whether it did its work is judged
    // below from the answer file.
    switch (uitvoering.afloop) {
    case Launcher::Afloop::NietGestart:
        throw CalculatorError(QStringLiteral("Het programma %1 kon niet worden gestart!").arg(naam));
    case Launcher::Afloop::Gestopt:
        throw CalculatorError(QStringLiteral("Het rekenprogramma %1 is gestopt; de berekening is afgebroken.").arg(naam));
    case Launcher::Afloop::TeLang:
        throw CalculatorError(
            QStringLiteral("Het rekenprogramma %1 gaf na %2 seconden nog geen antwoord op %3 verzoeken "
                           "en is gestopt; de berekening is afgebroken.")
                .arg(naam)
                .arg(wachten.tijdslimiet.count() / 1000)
                .arg(aantal));
    case Launcher::Afloop::Beeindigd:
        break;
    }

    if (!QFileInfo::exists(rekUit))
        throw CalculatorError(
            QStringLiteral("Het rekenprogramma heeft geen antwoorden gegeven: het bestand %1 ontbreekt.")
                .arg(FileNames::RekUit));
    // The answers are read into memory at once: mapping the file costs a
    // page fault for every few pages of it, which on some machines takes
    // longer than the read.
    Antwoorden antwoorden;
    antwoorden.bytes = readBytes(rekUit, ruimte ? ruimte() : QByteArray());
    antwoorden.begin.reserve(std::size_t(aantal));
    // The lines as readLines splits them; only whole records count, and a
    // cut last record is no answer.
    const QByteArray &b = antwoorden.bytes;
    // regels counts every line, good or bad. heel turns false at the first line of a wrong length
    // and stays false, so begin holds only the unbroken run of good answers at the start.
    qsizetype regels = 0;
    bool heel = true;
    constexpr qsizetype kAntwoordRecord = kAntwoordLengte + 2;
    // In the usual case each start follows from the record length alone, and the search for line
    // ends below is skipped because regels is then above 0.
    if (recordsOpHunPlaats(b, aantal, kAntwoordRecord)) {
        for (qsizetype i = 0; i < aantal; ++i)
            antwoorden.begin.push_back(i * kAntwoordRecord);
        regels = aantal;
    }
    for (qsizetype start = regels > 0 ? b.size() : 0; start < b.size();) {
        const qsizetype nl = b.indexOf('\n', start);
        // A last line without a line end runs to the end of the bytes. It still counts as an
        // answer when it has its full length, and a line that ends in LF alone is accepted too.
        qsizetype eind = nl < 0 ? b.size() : nl;
        if (eind > start && b[eind - 1] == '\r')
            --eind;
        ++regels;
        heel = heel && eind - start == kAntwoordLengte;
        if (heel)
            antwoorden.begin.push_back(start);
        start = nl < 0 ? b.size() : nl + 1;
    }
    // Both counts are needed. For five requests, five good answers and a cut sixth line give 5 and
    // 6; a short second line among five gives 1 and 5. Each of these is refused.
    if (antwoorden.size() != aantal || regels != aantal)
        throw CalculatorError(QStringLiteral("Het rekenprogramma gaf %1 antwoorden op %2 verzoeken; "
                                             "de berekening is niet voltooid.")
                                  .arg(antwoorden.size())
                                  .arg(aantal));
    controleerAntwoorden(verzoeken, antwoorden);
    return antwoorden;
}

namespace {

// The part of a record that is a field of the request's layout.
QByteArrayView stuk(QByteArrayView record, RekIn::Veld veld)
{
    // positie counts from 1 and sliced from 0: a field at position 1 with width 4 is sliced(0, 4).
    // The record must reach to the end of the field.
    return record.sliced(kRekInVelden[veld].positie - 1, kRekInVelden[veld].breedte);
}

// Whether the answer repeats the request's member and bird: the fields
// stand one after the other, and are compared at once.
bool zelfdeKenmerk(QByteArrayView antwoord, QByteArrayView verzoek)
{
    // kBegin is the index of the first byte of the member number, kEind the index just past the
    // last bird field.
    constexpr int kBegin = kRekInVelden[RekIn::Lidnummer].positie - 1;
    constexpr int kEind = kRekInVelden[RekIn::Kenmerk3].positie - 1 + kRekInVelden[RekIn::Kenmerk3].breedte;
    // Fails the build when the layout table gets a gap between these fields or another order, as
    // the single comparison below would then take in bytes that belong to neither.
    static_assert(kRekInVelden[RekIn::Kenmerk1].positie - 1 == kBegin + kRekInVelden[RekIn::Lidnummer].breedte &&
                  kRekInVelden[RekIn::Kenmerk2].positie ==
                      kRekInVelden[RekIn::Kenmerk1].positie + kRekInVelden[RekIn::Kenmerk1].breedte &&
                  kRekInVelden[RekIn::Kenmerk3].positie ==
                      kRekInVelden[RekIn::Kenmerk2].positie + kRekInVelden[RekIn::Kenmerk2].breedte);
    // Byte for byte, so a difference in padding counts as well.
    return std::memcmp(antwoord.data() + kBegin, verzoek.data() + kBegin, kEind - kBegin) == 0;
}

// The member and bird of a request or answer, for a message.
QString kenmerk(QByteArrayView record)
{
    const QString lid = decodeCp1252(stuk(record, RekIn::Lidnummer));
    const QString k1 = decodeCp1252(stuk(record, RekIn::Kenmerk1));
    const QString k2 = decodeCp1252(stuk(record, RekIn::Kenmerk2));
    const QString k3 = decodeCp1252(stuk(record, RekIn::Kenmerk3));
    // The bird is named only when at least one of its three fields is filled.
    QString tekst = QStringLiteral("lid \"%1\"").arg(lid);
    if (!(k1.trimmed().isEmpty() && k2.trimmed().isEmpty() && k3.trimmed().isEmpty()))
        tekst += QStringLiteral(", getekende \"%1\", vak \"%2\", ring \"%3\"").arg(k1, k2, k3);
    return tekst;
}

// The codes of the calculator's table; 1-4, 8, 9 and 18 are no answer of it
// (18 is this program's own, for an arrival before the earliest).
bool inCodetabel(int n)
{
    return n == 0 || (n >= 5 && n <= 7) || (n >= 10 && n <= 17) || (n >= 19 && n <= 37);
}

} // namespace

// Asks for exactly three ASCII digits that form a code of the table: "007" is one, but "7", "018"
// and "038" are not.
bool CalculatorClient::IsAntwoordcode(QStringView code)
{
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return inCodetabel(code.toInt());
}

// Tests each answer for a known code first and for the right member and bird second. The first
// failure throws, and with it the whole batch is dropped.
void CalculatorClient::controleerAntwoorden(const QByteArray &verzoeken, const Antwoorden &antwoorden) const
{
    const RecordVeld &codeveld = kRekUitVelden[RekUit::Foutcode];
    for (qsizetype i = 0; i < antwoorden.size(); ++i) {
        const QByteArrayView antwoord = antwoorden.at(i);
        const QByteArrayView code = antwoord.sliced(codeveld.positie - 1, codeveld.breedte);
        const bool cijfers = code.size() == 3 &&
                             std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        // inCodetabel is reached only with three digits; "016" then gives 0 * 100 + 1 * 10 + 6 =
        // 16.
        if (!cijfers || !inCodetabel((code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0')))
            throw CalculatorError(
                QStringLiteral("Antwoord %1 van het rekenprogramma heeft de onbekende antwoordcode \"%2\"; "
                               "geen enkel antwoord is gebruikt.")
                    .arg(i + 1)
                    .arg(decodeCp1252(code)));
        // Finds request i by its place alone, which holds because RekenBytes has already checked
        // the width of every request.
        const QByteArrayView verzoek = QByteArrayView(verzoeken).sliced(i * (kVerzoekLengte + 2), kVerzoekLengte);
        if (!zelfdeKenmerk(antwoord, verzoek))
            throw CalculatorError(
                QStringLiteral("Antwoord %1 van het rekenprogramma hoort niet bij verzoek %1: het antwoord "
                               "noemt %2, het verzoek %3; geen enkel antwoord is gebruikt.")
                    .arg(i + 1)
                    .arg(kenmerk(antwoord), kenmerk(verzoek)));
    }
}

// The text for a code, with the spaces around it as they stand in the table. A code in the table's
// range without words, such as 0, 4 or 9, gives an empty text, and so does a code outside 0 to 39.
QString RekenFoutTekst(int code)
{
    // Slots without a text are the codes that the calculator never sends
    // back or that need no words.
    static const std::array<const char16_t *, 40> teksten = [] {
        std::array<const char16_t *, 40> t{};
        // Gives every slot a valid pointer before the known codes are filled in.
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
        // The code is the index, so a code of 40 or more added to the list needs a larger array,
        // or this writes outside it.
        for (const auto &g : gevuld)
            t[g.code] = g.tekst;
        return t;
    }();
    // Takes its limit from the array itself, so it follows when the table grows.
    if (code < 0 || code >= int(teksten.size()))
        return {};
    return QString::fromUtf16(teksten[code]);
}
