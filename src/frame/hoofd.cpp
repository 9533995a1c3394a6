/*
 * Holds the program-wide state in memory and fills parts of it from two text files and the user's
 * settings store. Installation data passes through installatieRegels as key and value pairs, which
 * LeesInstallatie spreads over the identity fields and club lists; the two Vernieuw methods reread
 * just one list each. BouwZLULijst fills the mode-Z list from a separate file with fixed columns.
 * The current mode letter in m_groep then decides which of these lists the membership tests
 * consult. The folder names are relative, so file access depends on the current folder being the
 * program folder, which HerstelWerkmap restores.
 */
#include "frame/hoofd.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/gebruikersinstellingen.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/afdelingslijsten.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The clubs that the ZLU basketing centre never takes part for.
const QStringList kNietZLU = {
    QStringLiteral("2301"), QStringLiteral("2304"), QStringLiteral("2309"), QStringLiteral("2310"),
    QStringLiteral("2312"), QStringLiteral("2318"), QStringLiteral("2325"), QStringLiteral("2326"),
    QStringLiteral("2337"), QStringLiteral("2345"), QStringLiteral("2346"), QStringLiteral("2351"),
    QStringLiteral("2352"), QStringLiteral("2354"), QStringLiteral("2404"), QStringLiteral("2414"),
    QStringLiteral("2425"), QStringLiteral("2444"), QStringLiteral("2449"), QStringLiteral("2450"),
    QStringLiteral("2482"), QStringLiteral("2504"), QStringLiteral("2538"), QStringLiteral("2539"),
    QStringLiteral("2544"), QStringLiteral("2557"), QStringLiteral("2563"), QStringLiteral("2565"),
    QStringLiteral("2566"), QStringLiteral("2577"), QStringLiteral("2581"), QStringLiteral("2615"),
};

// The last entry gets its line end too, so an empty list gives an empty text and two entries give
// two complete lines.
QString asListText(const QStringList &list)
{
    QString text;
    for (const QString &entry : list)
        text += entry + QStringLiteral("\r\n");
    return text;
}

QString installatiePad()
{
    return resolveIgnoringCase(FileNames::DataFolder, FileNames::Installatie);
}

// The Key=Value lines of the installation data in file order; found is
// false when the file is missing.
QList<std::pair<QString, QString>> installatieRegels(bool &found)
{
    // Pairs in a list instead of a map, because a key such as InkorfVereniging may occur many
    // times and each occurrence counts.
    QList<std::pair<QString, QString>> regels;
    const QString path = installatiePad();
    found = QFileInfo::exists(path);
    if (!found)
        return regels;
    for (const QString &line : readLines(path)) {
        // The split is at the first equals sign, so "Afdruknaam=A=B" gives the value "A=B". A line
        // without the sign, or with nothing before it, is dropped; an empty value is kept.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            regels.append({line.left(eq), line.mid(eq + 1)});
    }
    return regels;
}

} // namespace

Hoofd::Hoofd() : m_programmamap(QDir::currentPath())
{}

void Hoofd::HerstelWerkmap() const
{
    QDir::setCurrent(m_programmamap);
}

void Hoofd::KiesGroep(const QString &letter)
{
    // With a handler set, m_groep is not touched here: the handler has to call SetGroep itself for
    // GetGroep to follow. Without one, the letter alone changes.
    if (m_kiesGroep)
        m_kiesGroep(letter);
    else
        m_groep = letter;
}

QString Hoofd::Datamap(const QString &letter)
{
    const QString data = FileNames::DataFolder;
    if (letter == QLatin1String("A") || letter == QLatin1String("B") || letter == QLatin1String("C") ||
        letter == QLatin1String("D"))
        return data + QStringLiteral("/Groep") + letter;
    if (letter == QLatin1String("N"))
        return data + QStringLiteral("/Inkorf");
    if (letter == QLatin1String("Z"))
        return data + QStringLiteral("/ZLU");
    if (letter == QLatin1String("S"))
        return data + QStringLiteral("/Samensp");
    // Every other letter, V included, works in the data folder itself.
    return data;
}

bool Hoofd::IsVerenigingenModus(const QString &letter)
{
    return letter == QLatin1String("N") || letter == QLatin1String("Z") || letter == QLatin1String("S");
}

QString Hoofd::Ledenmap(const QString &letter)
{
    if (IsVerenigingenModus(letter))
        return Datamap(letter);
    return FileNames::DataFolder;
}

std::optional<QString> Hoofd::LeesActieveVluchtcode()
{
    QSettings settings = gebruikersinstellingen();
    // The store holds nothing of the program: the key is missing.
    if (settings.allKeys().isEmpty())
        return std::nullopt;
    // When the store has other values but not this one, the result is an empty string and not
    // nullopt, and LeesActieveVlucht then clears the code in memory.
    return settings.value(QStringLiteral("ActieveVluchtcode")).toString();
}

void Hoofd::SchrijfActieveVluchtcode(const QString &code)
{
    QSettings settings = gebruikersinstellingen();
    // The test for the key comes along with the comparison because a missing value also reads as
    // an empty string: without it, an empty code would not be stored the first time.
    const QString sleutel = QStringLiteral("ActieveVluchtcode");
    // The store is written (and synced) only when the code changed.
    if (settings.contains(sleutel) && settings.value(sleutel).toString() == code)
        return;
    settings.setValue(sleutel, code);
}

void Hoofd::LeesActieveVlucht()
{
    if (const std::optional<QString> code = LeesActieveVluchtcode())
        m_vluchtcode = *code;
}

void Hoofd::SchrijfActieveVlucht() const
{
    SchrijfActieveVluchtcode(m_vluchtcode);
}

QString Hoofd::GetAfdruknaam()
{
    // The fallback is stored, which is why this getter is not const. The stored name stays until
    // SetVereniging replaces it together with the club name.
    if (m_afdruknaam.isEmpty())
        m_afdruknaam = m_verenigingsnaam;
    return m_afdruknaam;
}

QStringList Hoofd::leesInstallatieLijst(const QString &key, bool &found) const
{
    QStringList list;
    // installatieRegels sets found before the loop body runs, so the caller can tell a missing
    // file from a file without this key; both give an empty list.
    for (const auto &[k, value] : installatieRegels(found))
        if (k == key)
            list << value;
    return list;
}

bool Hoofd::LeesInstallatie()
{
    bool found = false;
    const auto regels = installatieRegels(found);
    if (!found)
        return false;
    // Values are gathered in locals and handed over together after the loop. A key that is absent
    // therefore empties its field instead of leaving the old value, and of a repeated single key
    // the last line wins. The map address is the exception: it is assigned directly, so it keeps
    // its value when absent.
    QString nummer, naam, plaats, afdruk;
    bool zlu = false;
    QStringList inkorf, samenspel;
    for (const auto &[key, value] : regels) {
        if (key == QLatin1String("Verenigingsnummer"))
            nummer = value;
        else if (key == QLatin1String("Verenigingsnaam"))
            naam = value;
        else if (key == QLatin1String("Verenigingsplaats"))
            plaats = value;
        else if (key == QLatin1String("Afdruknaam"))
            afdruk = value;
        else if (key == QLatin1String("ZLUClub"))
            zlu = value == QLatin1String("J");
        else if (key == QLatin1String("InkorfVereniging"))
            inkorf << value;
        else if (key == QLatin1String("SamenspelVereniging"))
            samenspel << value;
        else if (key == QLatin1String("KaartAdres"))
            m_kaartAdres = value;
    }
    // SetVereniging overwrites the print name as well, so a fallback that GetAfdruknaam stored
    // earlier does not outlive the old identity.
    SetVereniging(nummer, naam, plaats, afdruk, zlu);
    m_inkorf = inkorf;
    m_samenspel = samenspel;
    return true;
}

void Hoofd::VernieuwInkorfVerenigingen()
{
    // The list is replaced only when the file exists. A file without such lines does empty the
    // list, whereas a missing file leaves it as it was.
    bool found = false;
    const QStringList list = leesInstallatieLijst(QStringLiteral("InkorfVereniging"), found);
    if (found)
        m_inkorf = list;
}

void Hoofd::VernieuwSamenspelVerenigingen()
{
    bool found = false;
    const QStringList list = leesInstallatieLijst(QStringLiteral("SamenspelVereniging"), found);
    if (found)
        m_samenspel = list;
}

QString Hoofd::GetInkorfVerenigingen() const
{
    return asListText(m_inkorf);
}
QString Hoofd::GetZLUVerenigingen() const
{
    return asListText(m_zlu);
}
QString Hoofd::GetSamenspelVerenigingen() const
{
    return asListText(m_samenspel);
}

// In N, Z and S the own club gets no special treatment: in mode N with the list "1111", own number
// "2222" gives false here but true in IsToegelatenVereniging.
bool Hoofd::IsVerenigingVanGroep(const QString &vernr) const
{
    if (m_groep == QLatin1String("N"))
        return IsInkorfVereniging(vernr);
    if (m_groep == QLatin1String("Z"))
        return IsZLUVereniging(vernr);
    if (m_groep == QLatin1String("S"))
        return IsSamenspelVereniging(vernr);
    // Outside N, Z and S the club lists play no part, whatever they hold.
    return vernr == m_verenigingsnummer;
}

bool Hoofd::IsToegelatenVereniging(const QString &vernr) const
{
    return vernr == m_verenigingsnummer || (m_groep == QLatin1String("N") && IsInkorfVereniging(vernr)) ||
           (m_groep == QLatin1String("Z") && IsZLUVereniging(vernr)) ||
           (m_groep == QLatin1String("S") && IsSamenspelVereniging(vernr));
}

void Hoofd::BouwZLULijst()
{
    // Both lists are emptied first, so a missing file leaves no clubs of an earlier build behind.
    m_verAfdRegels.clear();
    m_zlu.clear();
    const QString path = resolveIgnoringCase(FileNames::DataFolder, FileNames::VerAfd);
    if (QFileInfo::exists(path)) {
        try {
            m_verAfdRegels = readLines(path);
        } catch (const FileError &) {
            m_verAfdRegels.clear(); // an unreadable list counts as a missing one
        }
    }
    // The raw lines stay complete in m_verAfdRegels; the exclusion applies to m_zlu alone. A line
    // with number 2301 is thus still returned by VerAfdRegels, while IsZLUVereniging("2301") is
    // false. File order and duplicates are kept.
    for (const QString &line : m_verAfdRegels) {
        const QString nummer = Kolomtekst(line, kVerAfdRegel[VerAfd::Vernr]);
        if (!kNietZLU.contains(nummer))
            m_zlu << nummer;
    }
}

void Hoofd::SetTramon(const QString &installatiemap, const QString &backupmap, const QString &stammap, bool aanwezig)
{
    m_tramonInstallatiemap = installatiemap;
    m_tramonBackupmap = backupmap;
    m_tramonStammap = stammap;
    m_tramonAanwezig = aanwezig;
}

void Hoofd::SetVereniging(const QString &nummer, const QString &naam, const QString &plaats, const QString &afdruknaam,
                          bool zluClub)
{
    // All five fields are replaced at once. The club lists and the map address are left alone, so
    // LeesInstallatie sets the lists itself afterwards.
    m_verenigingsnummer = nummer;
    m_verenigingsnaam = naam;
    m_verenigingsplaats = plaats;
    m_afdruknaam = afdruknaam;
    m_zluClub = zluClub;
}
