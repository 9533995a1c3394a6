#include "frame/beveiliging.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/staphaak.h"
#include "base/systeemfout.h"
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/upgrades.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>

namespace {

const QString kArchiefnaam = QStringLiteral("Korvel.bck");

// A backup holds every file of the data folder, the tables of a season's
// flights among them (a few hundred megabytes at most); an archive declaring
// more than this unpacked is taken as damage, not as data.
constexpr qint64 kMaxBeveiliging = 2LL * 1024 * 1024 * 1024;

QString dataMap()
{
    return QDir(FileNames::DataFolder).absolutePath();
}

// The folders of a restore beside the data folder: the archive is unpacked
// into the first, which is renamed to the second only when it is complete;
// the third holds the old data folder while the new one is put in place.
// Which of them exist tells how far a restore came (see
// HerstelOnderbrokenTerugzetting): each name only ever holds one thing.
QString uitpakMap(const QString &data)
{
    return data + QStringLiteral(".~uitpak");
}
QString terugMap(const QString &data)
{
    return data + QStringLiteral(".~terug");
}
QString oudMap(const QString &data)
{
    return data + QStringLiteral(".~oud");
}

// The temporary files that the zip library writes beside the archive it
// makes ("~Korvel.bck.a1B2c3"); a backup that was killed leaves its own.
bool isZipRest(const QString &naam, const QString &archiefnaam)
{
    if (!naam.startsWith(archiefnaam + QLatin1Char('.')) || naam.size() != archiefnaam.size() + 7)
        return false;
    return std::all_of(naam.end() - 6, naam.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

// Every entry below a folder, folders before what they hold, in name order
// so that the same folder always gives the same archive.
QStringList inhoud(const QString &map)
{
    QStringList paden;
    QDirIterator it(map, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paden << it.next();
    std::sort(paden.begin(), paden.end());
    return paden;
}

StapHaak stap;

// What stands under a name, seen without following a link: nothing, a
// folder, or something else (a link, a junction, a file).
enum class Plek { Leeg, Map, Anders };

Plek plekVan(const QString &pad)
{
    const QFileInfo info(pad);
    if (info.isSymLink() || info.isJunction())
        return Plek::Anders;
    if (!info.exists())
        return Plek::Leeg;
    return info.isDir() ? Plek::Map : Plek::Anders;
}

// Removes the folder and all it holds. A link (or junction) inside is
// removed as a link, never followed: what it points to stays.
bool verwijderBoom(const QString &map)
{
    bool gelukt = true;
    QDirIterator it(map, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString pad = it.next();
        const Plek plek = plekVan(pad);
        if (plek == Plek::Map)
            gelukt = verwijderBoom(pad) && gelukt;
        else // a link to a folder is one for rmdir on Windows
            gelukt = (QFile::remove(pad) || QDir().rmdir(pad)) && gelukt;
    }
    return QDir().rmdir(map) && gelukt;
}

// A folder of the restore, removed; under its name a link or a file is no
// folder of the restore and stays (see bezetteNamen).
void verwijderMap(const QString &map)
{
    if (plekVan(map) == Plek::Map)
        verwijderBoom(map);
}

// The names of the restore's folders that something else than a folder
// holds: a link to a folder elsewhere, which removing or renaming would
// follow, or a file in the way of every restore. They are left alone.
QStringList bezetteNamen(const QString &data)
{
    QStringList bezet;
    for (const QString &pad : {uitpakMap(data), terugMap(data), oudMap(data)})
        if (plekVan(pad) == Plek::Anders)
            bezet << pad;
    return bezet;
}

// What the user must remove, and why.
QString bezetMelding(const QStringList &bezet)
{
    QStringList regels;
    for (const QString &pad : bezet) {
        const QFileInfo info(pad);
        const QString wat = info.isSymLink() || info.isJunction() ? QStringLiteral("een koppeling naar elders")
                            : info.isFile()                       ? QStringLiteral("een bestand")
                                                                  : QStringLiteral("geen gewone map");
        regels << QStringLiteral("%1 is %2.").arg(QDir::toNativeSeparators(pad), wat);
    }
    const bool een = bezet.size() == 1;
    return regels.join(QLatin1Char('\n')) +
           (een ? QStringLiteral("\n\nKorvel gebruikt deze naam zelf bij het terugzetten van een beveiliging en "
                                 "heeft er niets aan veranderd. Verwijder het zelf (bij een koppeling alleen de "
                                 "koppeling, niet waar die naar verwijst); zolang het er staat, kan geen "
                                 "beveiliging worden teruggezet.")
                : QStringLiteral("\n\nKorvel gebruikt deze namen zelf bij het terugzetten van een beveiliging en "
                                 "heeft er niets aan veranderd. Verwijder ze zelf (bij een koppeling alleen de "
                                 "koppeling, niet waar die naar verwijst); zolang ze er staan, kan geen "
                                 "beveiliging worden teruggezet."));
}

// The modes, by their letters: each has its folder (Hoofd::Datamap), the
// first the data folder itself.
constexpr const char *kModi[] = {"V", "A", "B", "C", "D", "N", "Z", "S"};

// The modes' own folders below the data folder, by their paths relative to
// it as the program spells them ("GroepA").
QStringList modusmappen()
{
    QStringList mappen;
    for (const char *letter : kModi) {
        const QString map = Hoofd::Datamap(QString::fromLatin1(letter)).mid(FileNames::DataFolder.size() + 1);
        if (!map.isEmpty() && !mappen.contains(map))
            mappen << map;
    }
    return mappen;
}

// The spellings that the names hold of a mode's folder (eigen), each once:
// the first part of each name that is that folder by the program's rule.
QStringList spellingenVan(const QString &eigen, const QStringList &namen)
{
    QStringList gespeld;
    for (const QString &naam : namen) {
        const QString eerste = naam.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
        if (sameFileName(eerste, eigen) && !gespeld.contains(eerste))
            gespeld << eerste;
    }
    return gespeld;
}

// A mode's folder that the copy of the data folder holds under another
// spelling only (what an earlier restore or a copy made where case is
// ignored left there) gets the program's, so that the archive's files of
// that mode join it there: the table layer finds a file in a folder
// whatever its case, but the folder only under its own name. Where several
// spellings stand, the program's among them or not, they stay as they are;
// so do they all where the archive holds the folder under several
// spellings, since each of those comes back as the archive spells it
// (extractZip). archiefNamen are the names of the archive's members. The
// user is told of a file that stands where the mode's folder goes, in the
// words of the data folder; the copy is the restore's own.
void spelModusmappen(const QString &kopie, const QStringList &archiefNamen)
{
    const QDir map(kopie);
    const QDir data(dataMap());
    const QStringList aanwezig = map.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &eigen : modusmappen()) {
        const QStringList inArchief = spellingenVan(eigen, archiefNamen);
        if (inArchief.size() > 1)
            continue;
        const QStringList gespeld = spellingenVan(eigen, aanwezig);
        const bool hernoemen = gespeld.size() == 1 && gespeld.first() != eigen;
        if (!hernoemen && (inArchief.isEmpty() || gespeld.contains(eigen)))
            continue;
        if (plekVan(map.filePath(eigen)) != Plek::Leeg) {
            const QString opruimen = QStringLiteral(" Verwijder of hernoem dat bestand en zet de beveiliging opnieuw "
                                                    "terug.");
            if (hernoemen)
                throw FileError(QStringLiteral("De map %1 kan niet de naam %2 krijgen, waaronder Korvel haar leest: "
                                               "in de map %3 staat al een bestand %2.")
                                    .arg(QDir::toNativeSeparators(data.filePath(gespeld.first())), eigen,
                                         QDir::toNativeSeparators(data.path())) +
                                opruimen);
            throw FileError(QStringLiteral("De beveiliging zet bestanden terug in de map %1, maar in de map %2 staat "
                                           "op die plaats een bestand %1.")
                                .arg(eigen, QDir::toNativeSeparators(data.path())) +
                            opruimen);
        }
        if (!hernoemen)
            continue;
        stap();
        std::error_code ec;
        std::filesystem::rename(systemPath(map.filePath(gespeld.first())), systemPath(map.filePath(eigen)), ec);
        if (ec)
            throw FileError(QStringLiteral("Kan de map %1 niet hernoemen tot %2: %3.")
                                .arg(QDir::toNativeSeparators(data.filePath(gespeld.first())), eigen, SysteemOorzaak(ec)));
    }
}

// The tables the program opens below the data folder, each with its
// structure: those of the data folder and of every mode's folder. They are
// keyed by their path relative to it as lookAlikeKey has it, so that an
// entry the program could open as one of them, under any spelling that a
// file system might take for its name, is checked as that table.
QMap<QString, TableDef> tabelbestanden()
{
    QMap<QString, TableDef> tabellen;
    const auto voegToe = [&tabellen](const QString &map, const QString &naam, const TableDef &definitie) {
        QString pad = map.mid(FileNames::DataFolder.size() + 1);
        pad = pad.isEmpty() ? naam : pad + QLatin1Char('/') + naam;
        tabellen.insert(lookAlikeKey(pad), definitie);
    };
    for (const char *letter : kModi) {
        const QString map = Hoofd::Datamap(QString::fromLatin1(letter));
        voegToe(map, FileNames::KampSrtTabel, TableDefs::kampSrt());
        voegToe(map, FileNames::KampVluTabel, TableDefs::kampVlu());
        voegToe(map, FileNames::PrestatiesTabel, TableDefs::prestaties());
        voegToe(Hoofd::Ledenmap(QString::fromLatin1(letter)), FileNames::LedenTabel, TableDefs::leden());
    }
    voegToe(FileNames::DataFolder, FileNames::LosplaatsenTabel, TableDefs::losplaatsen());
    voegToe(FileNames::DataFolder, FileNames::LossingenTabel, TableDefs::lossingen());
    voegToe(FileNames::DataFolder, FileNames::HoklijstenTabel, TableDefs::hoklijsten());
    return tabellen;
}

// What SQLite keeps beside a table, by the one rule of the backup, the copy
// of the data folder and the restore: an entry (a file, or a folder where
// such a file would be) whose name is that of such a file of a file that
// stands in the same folder (Table::isCompanionOf, under the widest
// folding of names), or of a table that the program keeps there and may
// make later. SQLite reads such a file only beside the table it belongs
// to. Every other entry is the user's, whatever its name ("Zee-wal",
// "Clubblad-journal"): packed, copied and put back as any file.
class Metgezellen
{
public:
    Metgezellen()
    {
        for (const QString &tabel : tabelbestanden().keys())
            m_tabellen << std::pair{tabel.section(QLatin1Char('/'), 0, -2), tabel.section(QLatin1Char('/'), -1)};
    }

    // The entry naam in the folder relMap (relative to the data folder, ""
    // for the data folder itself), beside the files named naast.
    bool isMetgezel(const QString &relMap, const QString &naam, const QStringList &naast) const
    {
        if (!Table::isCompanionFile(naam))
            return false;
        if (std::any_of(naast.cbegin(), naast.cend(),
                        [&naam](const QString &bestand) { return Table::isCompanionOf(naam, bestand); }))
            return true;
        const QString map = lookAlikeKey(relMap);
        return std::any_of(m_tabellen.cbegin(), m_tabellen.cend(), [&](const auto &tabel) {
            return tabel.first == map && Table::isCompanionOf(naam, tabel.second);
        });
    }

    // The entry at pad below the folder wortel, beside the files that stand
    // there now.
    bool opSchijf(const QString &wortel, const QString &pad)
    {
        const QFileInfo info(pad);
        if (!Table::isCompanionFile(info.fileName()))
            return false;
        const QString relatief = QDir(wortel).relativeFilePath(pad);
        const QString relMap = relatief.contains(QLatin1Char('/')) ? relatief.section(QLatin1Char('/'), 0, -2)
                                                                   : QString();
        auto naast = m_naast.find(info.path());
        if (naast == m_naast.end())
            naast = m_naast.insert(info.path(), QDir(info.path()).entryList(QDir::Files | QDir::Hidden | QDir::System));
        return isMetgezel(relMap, info.fileName(), *naast);
    }

private:
    QList<std::pair<QString, QString>> m_tabellen; // folder and name of each table, as lookAlikeKey has them
    QHash<QString, QStringList> m_naast;           // the files of each folder looked in
};

// Every entry below a folder as inhoud has them, but what SQLite keeps
// beside a table (Metgezellen), a folder of such a name with all it holds.
QStringList inhoudZonderMetgezellen(const QString &map)
{
    Metgezellen metgezellen;
    QStringList paden;
    QSet<QString> weg;
    for (const QString &pad : inhoud(map)) {
        const QFileInfo info(pad);
        if (weg.contains(info.path()) || metgezellen.opSchijf(map, pad)) {
            if (info.isDir())
                weg.insert(pad);
            continue;
        }
        paden << pad;
    }
    return paden;
}

// The folder's files and folders again under doel. A file is linked where the
// file system allows it (the restore replaces what it puts back by a new
// file, so the data folder's own file is never written through the link),
// and copied otherwise. What SQLite keeps beside a table stays behind:
// beside a table that the restore replaces, SQLite would roll the old
// table's pages onto it.
void kopieerMap(const QString &bron, const QString &doel)
{
    stap();
    if (errno = 0; !QDir().mkpath(doel))
        throw MapFout(doel, errno);
    const QDir van(bron);
    for (const QString &pad : inhoudZonderMetgezellen(bron)) {
        const QString naar = QDir(doel).filePath(van.relativeFilePath(pad));
        const QFileInfo info(pad);
        stap();
        if (info.isDir()) {
            if (errno = 0; !QDir().mkpath(naar))
                throw MapFout(naar, errno);
            continue;
        }
        std::error_code ec;
        std::filesystem::create_hard_link(systemPath(pad), systemPath(naar), ec);
        errno = 0;
        if (ec && !QFile::copy(pad, naar))
            throw FileError(QStringLiteral("Kan bestand \"%1\" niet kopiëren naar \"%2\": %3.")
                                .arg(pad, naar, SchrijfOorzaak(naar, errno)));
    }
}

QString soortVan(const FieldDef &veld)
{
    switch (veld.type) {
    case FieldType::Text:
        return QStringLiteral("tekst van %1 tekens").arg(veld.size);
    case FieldType::Memo:
        return QStringLiteral("memo van %1 tekens").arg(veld.size);
    case FieldType::SmallInt:
        return QStringLiteral("klein geheel getal");
    case FieldType::Integer:
        return QStringLiteral("geheel getal");
    case FieldType::Float:
        return QStringLiteral("getal met decimalen");
    case FieldType::Logical:
        return QStringLiteral("ja/nee");
    case FieldType::Date:
        return QStringLiteral("datum");
    case FieldType::Time:
        return QStringLiteral("tijd");
    }
    return {};
}

// How the structure found differs from the program's own, for the user;
// empty when it does not.
QString opbouwVerschil(const TableDef &gevonden, const TableDef &eigen)
{
    QStringList verschillen;
    const auto veldIn = [](const TableDef &t, const QString &naam) {
        return std::find_if(t.fields.cbegin(), t.fields.cend(), [&naam](const FieldDef &f) { return f.name == naam; });
    };
    for (const FieldDef &veld : eigen.fields) {
        const auto daar = veldIn(gevonden, veld.name);
        if (daar == gevonden.fields.cend())
            verschillen << QStringLiteral("het veld \"%1\" ontbreekt").arg(veld.name);
        else if (*daar != veld)
            verschillen << QStringLiteral("het veld \"%1\" is %2 in plaats van %3")
                               .arg(veld.name, soortVan(*daar), soortVan(veld));
    }
    for (const FieldDef &veld : gevonden.fields)
        if (veldIn(eigen, veld.name) == eigen.fields.cend())
            verschillen << QStringLiteral("het veld \"%1\" hoort er niet in").arg(veld.name);
    if (verschillen.isEmpty() && gevonden.fields != eigen.fields)
        verschillen << QStringLiteral("de velden staan in een andere volgorde");
    if (gevonden.primaryKey != eigen.primaryKey)
        verschillen << QStringLiteral("de sleutel is (%1) in plaats van (%2)")
                           .arg(gevonden.primaryKey.join(QStringLiteral(", ")),
                                eigen.primaryKey.join(QStringLiteral(", ")));
    for (const IndexDef &index : eigen.indexes)
        if (!gevonden.indexes.contains(index))
            verschillen << QStringLiteral("de index \"%1\" ontbreekt of is anders").arg(index.name);
    for (const IndexDef &index : gevonden.indexes)
        if (!eigen.indexes.contains(index))
            verschillen << QStringLiteral("de index \"%1\" hoort er niet in").arg(index.name);
    return verschillen.join(QStringLiteral("; "));
}

// Why a table file from the archive cannot be used, for the user; empty when
// it can: whole, and of the program's own structure or of an older one that
// the upgrade at the next start brings to it.
QString bezwaarTegenTabel(const QString &pad, const TableDef &eigen)
{
    const Table::FileCheck gelezen = Table::checkFile(pad);
    if (!gelezen.fault.isEmpty())
        return gelezen.fault;
    const QString verschil = opbouwVerschil(gelezen.structure, eigen);
    if (verschil.isEmpty() || IsOudeOpbouw(QFileInfo(pad).fileName(), gelezen.structure))
        return {};
    return QStringLiteral("de opbouw van de tabel wijkt af van die van Korvel: ") + verschil;
}

// Each table file of the program among the files the archive put in the
// unpacked folder that cannot be used, with why; empty when all can.
QStringList tabelBezwaren(const QString &uitpak, QStringList bestanden)
{
    const QMap<QString, TableDef> tabellen = tabelbestanden();
    const QDir map(uitpak);
    bestanden.removeDuplicates();
    QStringList bezwaren;
    for (const QString &pad : std::as_const(bestanden)) {
        const QString naam = map.relativeFilePath(pad);
        const auto tabel = tabellen.constFind(lookAlikeKey(naam));
        if (tabel == tabellen.cend())
            continue;
        const QString bezwaar = bezwaarTegenTabel(pad, *tabel);
        if (!bezwaar.isEmpty())
            bezwaren << QDir::toNativeSeparators(QDir(FileNames::DataFolder).filePath(naam)) + QStringLiteral(": ") +
                            bezwaar;
    }
    return bezwaren;
}

// A table that was being written when the program was killed keeps the
// pages it had before in its journal; SQLite puts them back the first time
// the file is read. A table in WAL mode (the program never makes one) keeps
// its latest changes in its log, which SQLite writes into the table when
// the last connection to it closes. Every table below the folder with
// anything beside it that a copy or a backup leaves behind
// (Table::isCompanionOf) is read once here, so that what is copied or
// packed is the whole table.
void rondAfgebrokenWijzigingenAf(const QString &map)
{
    const QStringList paden = inhoud(map);
    QList<QFileInfo> naast;
    for (const QString &pad : paden)
        if (const QFileInfo info(pad); !info.isDir() && Table::isCompanionFile(info.fileName()))
            naast << info;
    const auto heeftIetsNaast = [&naast](const QFileInfo &tabel) {
        return std::any_of(naast.cbegin(), naast.cend(), [&tabel](const QFileInfo &bij) {
            return bij.path() == tabel.path() && Table::isCompanionOf(bij.fileName(), tabel.fileName());
        });
    };
    for (const QString &pad : paden) {
        const QFileInfo tabel(pad);
        if (!tabel.isFile() || Table::isCompanionFile(tabel.fileName()) || !heeftIetsNaast(tabel))
            continue;
        try {
            Table t(tabel.path(), tabel.fileName());
            t.open();
            t.close();
        } catch (const KorvelError &) {
            // Not a table, or damaged: it is copied as it is.
        }
    }
}

// The closing sentence of every refusal of a restore that left the data
// folder as it was.
const QString ongewijzigd = QStringLiteral("\n\nDe gegevens zijn niet gewijzigd.");

// What ended the restore before it was decided, thrown again with the
// closing sentence: the data folder is as it was.
[[noreturn]] void gooiOngewijzigd(std::exception_ptr fout)
{
    const KorvelError e = OnverwachteFout(fout);
    bool bestand = false;
    try {
        std::rethrow_exception(fout);
    } catch (const FileError &) {
        bestand = true;
    } catch (...) {}
    if (bestand)
        throw FileError(e.message() + ongewijzigd, e.title(), e.kind());
    throw KorvelError(e.message() + ongewijzigd, e.title(), e.kind());
}

// A size in the words of a file manager: "1,5 GB".
QString grootte(qint64 bytes)
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString inMap(const QString &map)
{
    return QStringLiteral(" (map %1)").arg(QDir::toNativeSeparators(map));
}

// The restored folder in the place of the data folder: the data folder goes
// aside under its own name first. Throws FileError, leaving the folders as
// the failed step found them.
void zetTeruggezetteMapOpZijnPlaats(const QString &data)
{
    if (QFileInfo(data).isDir()) {
        stap();
        if (!QDir().rename(data, oudMap(data)))
            throw FileError(QStringLiteral("De map %1 kan niet opzij worden gezet; is een bestand daarin nog in "
                                           "gebruik?")
                                .arg(QDir::toNativeSeparators(data)));
    }
    stap();
    if (!QDir().rename(terugMap(data), data))
        throw FileError(QStringLiteral("De map %1 kan niet de plaats van de map %2 innemen.")
                            .arg(QDir::toNativeSeparators(terugMap(data)), QDir::toNativeSeparators(data)));
}

// A restored folder that is not to be used after all gets the name of an
// unfinished one again before it is removed: a kill while it is removed
// then leaves no half folder under the name of a complete one. False when
// it keeps its name.
bool neemTerugzettingTerug(const QString &data)
{
    stap();
    if (!QDir().rename(terugMap(data), uitpakMap(data)))
        return false;
    verwijderMap(uitpakMap(data));
    return true;
}

// The steps of a restore (ZetBeveiligingTerug), in their order. Up to the
// decision each throws with the data folder as it was; what it unpacked is
// for the restore to remove.

// What an earlier restore left beside the data folder is finished or
// removed, and told. Afterwards none of the restore's folders exists;
// throws KorvelError while something else than a folder holds one of their
// names.
void ruimEerdereTerugzettingOp(const QString &gevonden, ProgressSink &voortgang)
{
    const QString hersteld = HerstelOnderbrokenTerugzetting();
    if (!hersteld.isEmpty())
        voortgang.status(hersteld);
    const QStringList bezet = bezetteNamen(dataMap());
    if (!bezet.isEmpty())
        throw KorvelError(
            QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet.\n\n").arg(QDir::toNativeSeparators(gevonden)) +
            bezetMelding(bezet) + ongewijzigd);
}

// Nothing is unpacked that would not fit: what the archive declares is all
// it can write (a member longer than it declares fails its check). Throws
// KorvelError when that is more than the data of a club can be or than the
// disk has free.
void weigerTeGroot(const QString &gevonden, const QList<ZipEntry> &leden, const QString &data)
{
    // Sizes come from the archive itself: the sum stops at the largest
    // number rather than wrap round to a small one.
    qint64 nodig = 0;
    for (const ZipEntry &lid : leden)
        if (!lid.name.endsWith(QLatin1Char('/')))
            nodig = lid.size > std::numeric_limits<qint64>::max() - nodig ? std::numeric_limits<qint64>::max()
                                                                          : nodig + lid.size;
    const QString nietTeruggezet =
        QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: ").arg(QDir::toNativeSeparators(gevonden));
    if (nodig > kMaxBeveiliging)
        throw KorvelError(nietTeruggezet +
                          QStringLiteral("uitgepakt zou het %1 beslaan, meer dan de %2 die de gegevens van een "
                                         "vereniging kunnen beslaan. Het is beschadigd of niet door Korvel gemaakt.")
                              .arg(grootte(nodig), grootte(kMaxBeveiliging)));
    const QStorageInfo schijf(QFileInfo(data).absolutePath());
    if (schijf.isValid() && nodig > schijf.bytesAvailable())
        throw KorvelError(nietTeruggezet +
                          QStringLiteral("uitgepakt beslaat het %1, en op de schijf is nog %2 vrij. Maak ruimte vrij "
                                         "en probeer het opnieuw.")
                              .arg(grootte(nodig), grootte(schijf.bytesAvailable())));
}

// What SQLite keeps beside a table belongs to the file it was written
// beside, and SQLite reads it with the table at the next opening: a journal
// is played back into the table, and could rewrite it after the check of
// the tables or name any file on the disk as its super-journal, which the
// playback deletes; a log puts the table in WAL mode, in which a change of
// several tables is no longer made all at once, and brings its own pages.
// Nothing of the kind is put back (Metgezellen, under any spelling a system
// could open as one): each is removed from the unpacked folder here, before
// the check reads the tables. Nor is a folder of such a name beside its
// table, with what is in it: where a table's journal should be, SQLite
// would find a folder and refuse to open the table. The folder is walked,
// not the list of files the archive wrote, since a folder entry of the
// archive makes a folder that no file names. Returns the files of the
// archive that stay.
QStringList laatMetgezellenWeg(const QString &uitpak, const QStringList &uitgepakt)
{
    Metgezellen metgezellen;
    // Folders come before what they hold: what was in a removed folder is
    // gone by the time the walk reaches it.
    for (const QString &pad : inhoud(uitpak)) {
        const Plek plek = plekVan(pad);
        if (plek == Plek::Leeg || !metgezellen.opSchijf(uitpak, pad))
            continue;
        stap();
        errno = 0;
        if (plek == Plek::Map ? !verwijderBoom(pad) : !QFile::remove(pad)) {
            const int code = errno;
            if (plek == Plek::Map)
                throw FileError(QStringLiteral("Kan de map \"%1\" niet verwijderen: %2.")
                                    .arg(QDir::toNativeSeparators(pad), SysteemOorzaak(code)));
            throw FileError(QStringLiteral("Kan bestand \"%1\" niet verwijderen: %2.")
                                .arg(QDir::toNativeSeparators(pad), SchrijfOorzaak(pad, code)));
        }
    }
    QStringList teruggezet;
    for (const QString &pad : uitgepakt)
        if (QFileInfo::exists(pad))
            teruggezet << pad;
    return teruggezet;
}

// The archive unpacked into the restore's first folder ("~uitpak"), which
// starts as a copy of the data folder, so that files the archive does not
// hold stay, as they do when an archive is unpacked over it, and each
// mode's folder under the program's spelling. Returns the files put there
// from the archive, nothing that SQLite keeps beside a table among them.
// Throws KorvelError for an archive holding a name that would leave the
// folder or a link.
QStringList pakUit(const QString &gevonden, const QList<ZipEntry> &leden, const QString &data)
{
    const QString uitpak = uitpakMap(data);
    if (QFileInfo(data).isDir()) {
        rondAfgebrokenWijzigingenAf(data);
        kopieerMap(data, uitpak);
        QStringList namen;
        for (const ZipEntry &lid : leden)
            namen << lid.name;
        spelModusmappen(uitpak, namen);
    }
    stap();
    const ZipExtraction uitgepakt = extractZip(gevonden, QStringLiteral("*"), uitpak, kMaxBeveiliging, modusmappen());
    if (!uitgepakt.refused.isEmpty())
        throw KorvelError(QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: het bevat namen die buiten de "
                                         "map %2 vallen of naar elders verwijzen:\n\n%3")
                              .arg(QDir::toNativeSeparators(gevonden), FileNames::DataFolder,
                                   uitgepakt.refused.join(QLatin1Char('\n'))));
    return laatMetgezellenWeg(uitpak, uitgepakt.written);
}

// Every table file of the archive is outside input as a whole: it is put in
// use only when it is whole and what the program itself makes. Throws
// KorvelError naming each that is not, and why.
void weigerVreemdeTabellen(const QString &gevonden, const QString &uitpak, const QStringList &teruggezet)
{
    const QStringList bezwaren = tabelBezwaren(uitpak, teruggezet);
    if (!bezwaren.isEmpty())
        throw KorvelError(QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: deze tabellen erin zijn "
                                         "beschadigd of niet zoals Korvel ze maakt:\n\n%2")
                              .arg(QDir::toNativeSeparators(gevonden), bezwaren.join(QLatin1Char('\n'))));
}

// The restore is decided: the complete new folder under the name that says
// so, which the next start finishes (HerstelOnderbrokenTerugzetting).
// Throws FileError when it keeps its unfinished name.
void besluitTerugzetting(const QString &data)
{
    stap();
    if (!QDir().rename(uitpakMap(data), terugMap(data)))
        throw FileError(QStringLiteral("Kan de map %1 niet hernoemen.").arg(QDir::toNativeSeparators(uitpakMap(data))));
}

// The decided restore in the place of the data folder. Where that fails,
// the old data folder is put back and the restored one taken back, as
// before the restore; where that fails too, the restore stays decided and
// the next start finishes it. Throws FileError saying which.
void neemTerugzettingInGebruik(const QString &data)
{
    try {
        zetTeruggezetteMapOpZijnPlaats(data);
    } catch (const FileError &e) {
        if (!QFileInfo(data).isDir())
            QDir().rename(oudMap(data), data);
        if (QFileInfo(data).isDir() && neemTerugzettingTerug(data))
            throw FileError(e.message() + ongewijzigd);
        throw FileError(e.message() + QStringLiteral("\n\nDe teruggezette gegevens staan klaar in de map %1; de "
                                                     "volgende start van Korvel neemt ze in gebruik.")
                                          .arg(QDir::toNativeSeparators(terugMap(data))));
    }
}

QString nietsTerugTeZetten(const QString &gevonden)
{
    return QStringLiteral("Het beveiligingsbestand %1 bevat niets om terug te zetten.")
        .arg(QDir::toNativeSeparators(gevonden));
}

// Whether the restore would put back any file of the archive: one that is
// not what SQLite keeps beside a table, judged as the unpacked folder will
// judge it (Metgezellen), beside the archive's files and the data folder's.
bool heeftIetsTerugTeZetten(const QList<ZipEntry> &leden)
{
    QHash<QString, QStringList> naast; // the archive's files of each of its folders
    for (const ZipEntry &lid : leden)
        if (!lid.name.endsWith(QLatin1Char('/')))
            naast[lid.name.section(QLatin1Char('/'), 0, -2)] << lid.name.section(QLatin1Char('/'), -1);
    const QDir data(dataMap());
    const Metgezellen metgezellen;
    for (auto map = naast.cbegin(); map != naast.cend(); ++map) {
        QStringList bestanden = *map;
        bestanden << QDir(data.filePath(map.key())).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &naam : *map)
            if (!metgezellen.isMetgezel(map.key(), naam, bestanden))
                return true;
    }
    return false;
}

} // namespace

QString BeveiligingsArchief(const QString &map)
{
    return QDir(map).filePath(kArchiefnaam);
}

void SchrijfVersiebestand(const QString &versie)
{
    writeLines(QDir(FileNames::DataFolder).filePath(QStringLiteral("Versie.txt")), {versie});
}

void SluitDatatabellen(TDM &dm)
{
    const QString data = dataMap();
    for (Table *t : dm.allTables()) {
        const QString map = QDir(t->folder().isEmpty() ? QStringLiteral(".") : t->folder()).absolutePath();
        if (sameFileName(map, data) || fileNameKey(map).startsWith(fileNameKey(data + QLatin1Char('/'))))
            t->close();
    }
}

int MaakBeveiliging(const QString &archief, ProgressSink &voortgang)
{
    const QString data = dataMap();
    if (!QFileInfo(data).isDir())
        throw FileError(QStringLiteral("De map \"%1\" bestaat niet.").arg(QDir::toNativeSeparators(data)));
    voortgang.status(QStringLiteral(" Bezig met beveiligen bestanden ... "));

    const QFileInfo doel(archief);
    const QString tijdelijk = doel.dir().filePath(QLatin1Char('~') + doel.fileName());
    const QString doelPad = doel.absoluteFilePath();
    const QString tijdelijkPad = QFileInfo(tijdelijk).absoluteFilePath();
    for (const QString &rest : doel.dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isZipRest(rest, QFileInfo(tijdelijk).fileName()))
            QFile::remove(doel.dir().filePath(rest));

    rondAfgebrokenWijzigingenAf(data);
    const QDir dataDir(data);
    QList<ZipMember> leden;
    int bestanden = 0;
    // What SQLite keeps beside a table belongs to the table as it was
    // written, and is not packed.
    for (const QString &pad : inhoudZonderMetgezellen(data)) {
        const QFileInfo info(pad);
        const QString naam = dataDir.relativeFilePath(pad);
        if (info.isDir()) {
            leden << ZipMember{naam + QLatin1Char('/'), {}, {}};
            continue;
        }
        // A backup made into the data folder itself is not packed into the
        // next one.
        if (info.absoluteFilePath() == doelPad || info.absoluteFilePath() == tijdelijkPad)
            continue;
        leden << ZipMember{naam, {}, pad};
        ++bestanden;
    }
    if (bestanden == 0)
        return 0;

    // The archive holds the members' addresses and bank numbers: it gets the
    // user's default permissions (those of a newly made file), but never
    // more readable to others than the data folder.
    QFile::remove(tijdelijk);
    {
        QFile nieuw(tijdelijk);
        errno = 0;
        if (!nieuw.open(QIODevice::WriteOnly))
            throw SchrijfFout(tijdelijk, errno);
    }
    QFileDevice::Permissions rechten = QFile::permissions(tijdelijk);
    const QFileDevice::Permissions dataRechten = QFileInfo(data).permissions();
    if (!(dataRechten & QFileDevice::ReadGroup))
        rechten &= ~QFileDevice::Permissions(QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    if (!(dataRechten & QFileDevice::ReadOther))
        rechten &= ~QFileDevice::Permissions(QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    QFile::setPermissions(tijdelijk, rechten);

    try {
        writeZip(tijdelijk, leden);
        // The zip library may give the file it wrote permissions of its own.
        if (!QFile::setPermissions(tijdelijk, rechten))
            throw FileError(QStringLiteral("Kan de rechten van \"%1\" niet zetten.").arg(tijdelijk));
        std::error_code ec;
        std::filesystem::rename(systemPath(tijdelijk), systemPath(archief), ec);
        if (ec)
            throw FileError(QStringLiteral("Kan \"%1\" niet vervangen: %2.").arg(archief, SysteemOorzaak(ec)));
    } catch (...) {
        QFile::remove(tijdelijk);
        throw;
    }
    return bestanden;
}

QString HerstelOnderbrokenTerugzetting()
{
    const QString data = dataMap();
    const QString uitpak = uitpakMap(data);
    const QString terug = terugMap(data);
    const QString oud = oudMap(data);
    // Only a real folder under these names is the restore's own.
    const QStringList bezet = bezetteNamen(data);
    const bool halfUitgepakt = plekVan(uitpak) == Plek::Map;
    const bool besloten = plekVan(terug) == Plek::Map;
    const bool oudeGegevens = plekVan(oud) == Plek::Map;
    if (!halfUitgepakt && !besloten && !oudeGegevens)
        return bezet.isEmpty() ? QString() : bezetMelding(bezet);

    QString melding = QStringLiteral("Het terugzetten van een beveiliging is afgebroken voordat het klaar was.\n\n");
    // Unpacked into "~uitpak" only: nothing was restored.
    if (halfUitgepakt) {
        stap();
        verwijderMap(uitpak);
    }
    const QString nieuw = QStringLiteral("In gebruik zijn nu de teruggezette gegevens uit de beveiliging") + inMap(data);
    // The data folder goes aside under "~oud" first, which then must be free.
    const bool opzijGeblokkeerd = QFileInfo(data).isDir() && bezet.contains(oud);
    if (besloten && !opzijGeblokkeerd) {
        // Renamed to "~terug" only once the archive was unpacked whole: the
        // restore as it was meant, finished now.
        zetTeruggezetteMapOpZijnPlaats(data);
        melding += QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt; het terugzetten is nu "
                                  "afgemaakt. ") +
                   nieuw + QLatin1Char('.');
    } else if (besloten) {
        melding += QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt, maar het terugzetten kan pas "
                                  "worden afgemaakt als %1 weg is. In gebruik zijn nog de gegevens van vóór het "
                                  "terugzetten")
                       .arg(QDir::toNativeSeparators(oud)) +
                   inMap(data) + QStringLiteral("; de teruggezette gegevens staan klaar") + inMap(terug) +
                   QLatin1Char('.');
    } else if (oudeGegevens && QFileInfo(data).isDir()) {
        melding += QStringLiteral("Het terugzetten was op het opruimen na klaar. ") + nieuw + QLatin1Char('.');
    } else if (oudeGegevens) {
        stap();
        if (!QDir().rename(oud, data))
            throw FileError(QStringLiteral("De map %1 ontbreekt en de map %2 kan niet in haar plaats worden gezet.")
                                .arg(QDir::toNativeSeparators(data), QDir::toNativeSeparators(oud)));
        melding += QStringLiteral("In gebruik zijn nu weer de gegevens van vóór het terugzetten") + inMap(data) +
                   QLatin1Char('.');
    } else {
        melding += QStringLiteral("Het beveiligingsbestand was nog niet helemaal uitgepakt; er is niets "
                                  "teruggezet. ");
        melding +=
            QFileInfo(data).isDir()
                ? QStringLiteral("In gebruik zijn nu de gegevens van vóór het terugzetten") + inMap(data) +
                      QLatin1Char('.')
                : QStringLiteral("Er was geen map %1 en die is er nog steeds niet.").arg(QDir::toNativeSeparators(data));
    }
    if (halfUitgepakt)
        melding += QStringLiteral("\nDe half uitgepakte kopie") + inMap(uitpak) + QStringLiteral(" is verwijderd.");
    // The data of before the restore, once the restored data stands.
    if (plekVan(oud) == Plek::Map) {
        stap();
        verwijderMap(oud);
        melding += QStringLiteral("\nDe gegevens van vóór het terugzetten") + inMap(oud) +
                   QStringLiteral(" zijn verwijderd.");
    }
    if (!bezet.isEmpty())
        melding += QStringLiteral("\n\n") + bezetMelding(bezet);
    return melding;
}

Beveiliging LeesBeveiliging(const QString &archief)
{
    Beveiliging beveiliging;
    const QFileInfo info(archief);
    beveiliging.pad = findIgnoringCase(info.path(), info.fileName(), EntryKind::File);
    if (beveiliging.pad.isEmpty())
        return beveiliging;
    try {
        beveiliging.leden = zipEntries(beveiliging.pad);
    } catch (const FileError &e) {
        beveiliging.staat = Beveiliging::Staat::Onleesbaar;
        beveiliging.bezwaar = e.message() + ongewijzigd;
        return beveiliging;
    }
    QDateTime nieuwste;
    for (const ZipEntry &lid : std::as_const(beveiliging.leden)) {
        if (!lid.modified.isValid())
            continue;
        if (sameFileName(lid.name, u"Versie.txt"))
            beveiliging.gemaakt = lid.modified;
        if (!nieuwste.isValid() || lid.modified > nieuwste)
            nieuwste = lid.modified;
    }
    if (!beveiliging.gemaakt.isValid())
        beveiliging.gemaakt = nieuwste;
    if (heeftIetsTerugTeZetten(beveiliging.leden)) {
        beveiliging.staat = Beveiliging::Staat::Terug;
    } else {
        beveiliging.staat = Beveiliging::Staat::Leeg;
        beveiliging.bezwaar = nietsTerugTeZetten(beveiliging.pad) + ongewijzigd;
    }
    return beveiliging;
}

int ZetBeveiligingTerug(const QString &archief, ProgressSink &voortgang)
{
    const Beveiliging beveiliging = LeesBeveiliging(archief);
    switch (beveiliging.staat) {
    case Beveiliging::Staat::Geen:
        return 0;
    case Beveiliging::Staat::Onleesbaar:
        throw FileError(beveiliging.bezwaar);
    case Beveiliging::Staat::Leeg:
        throw KorvelError(beveiliging.bezwaar);
    case Beveiliging::Staat::Terug:
        break;
    }
    const QString &gevonden = beveiliging.pad;
    voortgang.status(QStringLiteral(" Bezig met terugzetten bestanden ... "));
    ruimEerdereTerugzettingOp(gevonden, voortgang);

    const QString data = dataMap();
    QStringList teruggezet;
    try {
        weigerTeGroot(gevonden, beveiliging.leden, data);
        teruggezet = pakUit(gevonden, beveiliging.leden, data);
        // What the archive holds beside the tables alone, which the
        // unpacked folder showed to be SQLite's.
        if (teruggezet.isEmpty())
            throw KorvelError(nietsTerugTeZetten(gevonden));
        weigerVreemdeTabellen(gevonden, uitpakMap(data), teruggezet);
        besluitTerugzetting(data);
    } catch (...) {
        verwijderMap(uitpakMap(data));
        gooiOngewijzigd(std::current_exception());
    }

    voortgang.status(QStringLiteral(" Bezig met vervangen van de map %1 ... ").arg(FileNames::DataFolder));
    neemTerugzettingInGebruik(data);
    voortgang.status(QStringLiteral(" Bezig met opruimen ... "));
    stap();
    verwijderMap(oudMap(data));
    return int(teruggezet.size());
}

void ZetTerugzetStapHaak(std::function<void()> haak)
{
    stap.zet(std::move(haak));
}
