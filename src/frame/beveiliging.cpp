#include "frame/beveiliging.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/staphaak.h"
#include "base/systeemfout.h"
#include "base/table.h"
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/datmod.h"
#include "frame/gegevensmap.h"
#include "frame/upgrades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

const QString kArchiefnaam = QStringLiteral("Korvel.bck");

// A backup holds every file of the data folder, the tables of a season's
// flights among them (a few hundred megabytes at most); an archive declaring
// more than this unpacked is taken as damage, not as data, and a data
// folder larger than this is not packed, since no restore would take it.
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

// A folder of the restore, removed; under its name a link or a file is no
// folder of the restore and stays (see bezetteNamen). Where something in it
// cannot be removed, what is left goes aside under a name of its own
// ("Data.~rest"), so that it holds up no later restore. Returns the
// sentence for the user of what could not be removed; empty when all went.
QString ruimWeg(const QString &map)
{
    if (plekVan(map) != Plek::Map)
        return {};
    const Verwijderfout fout = VerwijderBoom(systemPath(map));
    if (!fout)
        return {};
    QString waar = Getoond(fout.pad);
    const auto reden = [&] {
        return QStringLiteral("%1 kan niet worden verwijderd: %2.")
            .arg(QDir::toNativeSeparators(waar), SysteemOorzaak(fout.oorzaak));
    };
    QString rest = dataMap() + QStringLiteral(".~rest");
    for (int n = 2; plekVan(rest) != Plek::Leeg; ++n)
        rest = dataMap() + QStringLiteral(".~rest%1").arg(n);
    if (!QDir().rename(map, rest))
        return reden() +
               QStringLiteral(" De map %1 staat er nog; verwijder die zelf.").arg(QDir::toNativeSeparators(map));
    // Named where it stands now.
    if (waar.startsWith(map + QLatin1Char('/')))
        waar.replace(0, map.size(), rest);
    return reden() + QStringLiteral(" Wat er van de map %1 over is, staat nu in de map %2; verwijder die zelf.")
                         .arg(QDir::toNativeSeparators(map), QDir::toNativeSeparators(rest));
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
    ruimWeg(uitpakMap(data));
    return true;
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

// ---- The plan of a restore ----------------------------------------------------------

// A path of bytes in letters, as the data folder shows it to the user.
QString inData(const QByteArray &pad)
{
    return QDir::toNativeSeparators(QDir(dataMap()).filePath(QFile::decodeName(pad)));
}

QByteArray samen(const QByteArray &map, const QByteArray &naam)
{
    return map.isEmpty() ? naam : map + '/' + naam;
}

// The entries of the data folder's folders, listed once each when first
// asked for: by fileNameKey and by lookAlikeKey of their names, in the
// order of their bytes.
class DataLijst
{
public:
    explicit DataLijst(fs::path data) : m_data(std::move(data)) {}

    struct Lijst
    {
        QHash<QString, QList<QByteArray>> perNaam;   // fileNameKey
        QHash<QString, QList<QByteArray>> perGelijk; // lookAlikeKey
    };
    const Lijst &van(const QByteArray &map)
    {
        auto it = m_mappen.find(map);
        if (it != m_mappen.end())
            return *it;
        Lijst lijst;
        std::vector<QByteArray> namen;
        std::error_code ec;
        for (fs::directory_iterator d(m_data / map.toStdString(), ec), eind; !ec && d != eind; d.increment(ec))
            namen.push_back(QByteArray::fromStdString(d->path().filename().native()));
        std::sort(namen.begin(), namen.end());
        for (const QByteArray &naam : namen) {
            const QString letters = QFile::decodeName(naam);
            lijst.perNaam[fileNameKey(letters)] << naam;
            lijst.perGelijk[lookAlikeKey(letters)] << naam;
        }
        return *m_mappen.insert(map, std::move(lijst));
    }
    fs::path pad(const QByteArray &rel) const { return m_data / rel.toStdString(); }

private:
    fs::path m_data;
    QHash<QByteArray, Lijst> m_mappen;
};

} // namespace

// Where each member of the archive goes, and what the data folder keeps: the
// one plan that the restore window reads and the restore follows.
struct Terugzetplan
{
    std::unique_ptr<ZipReader> zip;
    struct Lid
    {
        const ZipEntry *lid;
        QByteArray doel; // below the data folder, the system's bytes
        bool map;
    };
    QList<Lid> uitpakken;  // in the archive's order
    int bestanden = 0;     // files among them
    qint64 grootte = 0;    // what they declare unpacked
    QStringList geweigerd; // names that would leave the data folder, and links
    // A mode's folder that the data folder holds under another spelling
    // only, by that spelling: the copy gets the program's.
    QHash<QByteArray, QByteArray> modusNaam;
    QString bezwaar; // why the data folder keeps it from being restored
};

namespace {

// The spellings the archive gives the entries of each of its folders: by
// the folder's bytes as the archive spells it and the entry's name under
// the program's rule.
using Spellingen = QHash<QByteArray, QHash<QString, QSet<QByteArray>>>;

// The mode's folders that the copy of the data folder gets under the
// program's spelling, and a file where one goes; the archive's folder
// spellings come from spellingen.
void planModusmappen(Terugzetplan &plan, DataLijst &data, const Spellingen &spellingen)
{
    const DataLijst::Lijst &boven = data.van({});
    const QString opruimen = QStringLiteral(" Verwijder of hernoem dat bestand en zet de beveiliging opnieuw terug.");
    const QString getoond = QDir::toNativeSeparators(dataMap());
    for (const QString &eigen : Modusmappen()) {
        const QByteArray eigenBytes = QFile::encodeName(eigen);
        const qsizetype inArchief = spellingen.value({}).value(fileNameKey(eigen)).size();
        if (inArchief > 1)
            continue;
        QList<QByteArray> gespeld;
        bool eigenStaat = false, eigenIsMap = false;
        for (const QByteArray &naam : boven.perNaam.value(fileNameKey(eigen))) {
            const fs::file_status status = fs::symlink_status(data.pad(naam));
            if (naam == eigenBytes) {
                eigenStaat = true;
                eigenIsMap = fs::is_directory(status);
            }
            if (fs::is_directory(status))
                gespeld << naam;
        }
        const bool hernoemen = gespeld.size() == 1 && gespeld.first() != eigenBytes;
        if (!hernoemen && (inArchief == 0 || eigenIsMap))
            continue;
        if (eigenStaat && !eigenIsMap) {
            plan.bezwaar = hernoemen ? QStringLiteral("De map %1 kan niet de naam %2 krijgen, waaronder Korvel haar "
                                                      "leest: in de map %3 staat al een bestand %2.")
                                               .arg(inData(gespeld.first()), eigen, getoond) +
                                           opruimen
                                     : QStringLiteral("De beveiliging zet bestanden terug in de map %1, maar in de "
                                                      "map %2 staat op die plaats een bestand %1.")
                                               .arg(eigen, getoond) +
                                           opruimen;
            return;
        }
        if (hernoemen)
            plan.modusNaam.insert(gespeld.first(), eigenBytes);
    }
}

// The folder of the data folder that the copy holds under doelMap.
QByteArray bronVan(const Terugzetplan &plan, const QByteArray &doelMap)
{
    const qsizetype schuin = doelMap.indexOf('/');
    const QByteArray eerste = schuin < 0 ? doelMap : doelMap.first(schuin);
    for (auto it = plan.modusNaam.cbegin(); it != plan.modusNaam.cend(); ++it)
        if (it.value() == eerste)
            return it.key() + doelMap.mid(eerste.size());
    return doelMap;
}

std::shared_ptr<Terugzetplan> maakPlan(std::unique_ptr<ZipReader> zip)
{
    auto plan = std::make_shared<Terugzetplan>();
    plan->zip = std::move(zip);
    DataLijst data(systemPath(dataMap()));

    struct Deel
    {
        const ZipEntry *lid;
        QList<QByteArray> delen;
        bool map;
    };
    QList<Deel> leden;
    Spellingen spellingen;
    for (const ZipEntry &lid : plan->zip->entries()) {
        if (lid.systemName.isEmpty())
            continue;
        if (lid.link || !systemNameStaysInside(lid.systemName)) {
            plan->geweigerd << lid.name;
            continue;
        }
        Deel deel{&lid, lid.systemName.split('/'), lid.isFolder()};
        deel.delen.removeAll(QByteArray());
        QByteArray boven;
        for (const QByteArray &naam : std::as_const(deel.delen)) {
            spellingen[boven][fileNameKey(QFile::decodeName(naam))].insert(naam);
            boven = samen(boven, naam);
        }
        leden << deel;
    }
    if (!plan->geweigerd.isEmpty())
        return plan;
    planModusmappen(*plan, data, spellingen);
    if (!plan->bezwaar.isEmpty())
        return plan;

    // Each member's place: under its own name, but for a mode's folder and a
    // table of the program that the archive holds under one spelling alone,
    // which go where the program reads them.
    const QHash<QString, Tabelplek> &tabellen = Tabelplekken();
    QSet<QString> tabelnamen; // the tables' file names, under the program's rule
    for (const Tabelplek &plek : tabellen)
        tabelnamen.insert(fileNameKey(plek.pad.section(QLatin1Char('/'), -1)));
    QSet<QByteArray> bestanden;
    // The archive's files by folder; by lookAlikeKey of their names once a
    // name beside them asks for it.
    QHash<QByteArray, QList<std::pair<QByteArray, const ZipEntry *>>> archiefBestanden;
    QHash<QByteArray, QHash<QString, QList<const ZipEntry *>>> archiefNaast;
    const auto naastIn = [&](const QByteArray &map) -> const QHash<QString, QList<const ZipEntry *>> & {
        auto al = archiefNaast.find(map);
        if (al != archiefNaast.end())
            return *al;
        QHash<QString, QList<const ZipEntry *>> perSleutel;
        for (const auto &[doel, lid] : archiefBestanden.value(map))
            perSleutel[lookAlikeKey(QFile::decodeName(map.isEmpty() ? doel : doel.mid(map.size() + 1)))] << lid;
        return *archiefNaast.insert(map, std::move(perSleutel));
    };
    QList<std::pair<const Deel *, QByteArray>> doelen;
    for (const Deel &deel : std::as_const(leden)) {
        QByteArray boven, doel;
        for (qsizetype i = 0; i < deel.delen.size(); ++i) {
            const QByteArray &naam = deel.delen[i];
            const QString letters = QFile::decodeName(naam);
            const QString sleutelNaam = fileNameKey(letters);
            const bool alleen = spellingen.value(boven).value(sleutelNaam).size() < 2;
            const bool isMap = i + 1 < deel.delen.size() || deel.map;
            QByteArray plek = naam;
            if (alleen && isMap && i == 0) {
                for (const QString &eigen : Modusmappen())
                    if (sameFileName(letters, eigen))
                        plek = QFile::encodeName(eigen);
            } else if (alleen && !isMap && tabelnamen.contains(sleutelNaam)) {
                const QString sleutel = fileNameKey(QFile::decodeName(samen(doel, naam)));
                if (const auto tabel = tabellen.constFind(sleutel); tabel != tabellen.cend()) {
                    // Where the table layer finds it in the data folder: the
                    // program's spelling first.
                    const QByteArray eigen = QFile::encodeName(tabel->pad.section(QLatin1Char('/'), -1));
                    const QList<QByteArray> staat = data.van(bronVan(*plan, doel)).perNaam.value(sleutelNaam);
                    plek = staat.contains(eigen) ? eigen : staat.isEmpty() ? naam : staat.first();
                }
            }
            boven = samen(boven, naam);
            doel = samen(doel, plek);
        }
        if (!deel.map) {
            bestanden.insert(doel);
            archiefBestanden[MapVan(doel)] << std::pair{doel, deel.lid};
        }
        doelen.append({&deel, doel});
    }

    // What SQLite keeps beside a table is not put back: judged by what the
    // restored folder will hold beside it, the archive's files and those the
    // copy keeps of the data folder.
    const SqliteNaast regel;
    QHash<const ZipEntry *, bool> archiefDatabase;
    QHash<QByteArray, bool> vanSqlite; // by a folder's or file's place
    const auto isVanSqlite = [&](const QByteArray &pad) {
        auto al = vanSqlite.find(pad);
        if (al != vanSqlite.end())
            return *al;
        const QByteArray map = MapVan(pad);
        const QString naam = QFile::decodeName(map.isEmpty() ? pad : pad.mid(map.size() + 1));
        const bool uit = regel.isVanSqlite(QFile::decodeName(map), naam, [&](const QString &sleutel) {
            for (const ZipEntry *bij : naastIn(map).value(sleutel)) {
                auto kop = archiefDatabase.find(bij);
                if (kop == archiefDatabase.end())
                    kop = archiefDatabase.insert(bij, IsSqliteKop(plan->zip->head(*bij, 16)));
                if (*kop)
                    return true;
            }
            const QByteArray bron = bronVan(*plan, map);
            for (const QByteArray &bij : data.van(bron).perGelijk.value(sleutel))
                if (!bestanden.contains(samen(map, bij)) && IsSqliteBestand(data.pad(samen(bron, bij))))
                    return true;
            return false;
        });
        vanSqlite.insert(pad, uit);
        return uit;
    };
    for (const auto &[deel, doel] : std::as_const(doelen)) {
        bool weg = false;
        for (qsizetype schuin = doel.indexOf('/'); !weg && schuin >= 0; schuin = doel.indexOf('/', schuin + 1))
            weg = isVanSqlite(doel.first(schuin));
        if (weg || isVanSqlite(doel))
            continue;
        plan->uitpakken.append({deel->lid, doel, deel->map});
        if (!deel->map) {
            ++plan->bestanden;
            plan->grootte = deel->lid->size > std::numeric_limits<qint64>::max() - plan->grootte
                                ? std::numeric_limits<qint64>::max()
                                : plan->grootte + deel->lid->size;
        }
    }
    return plan;
}

QString nietsTerugTeZetten(const QString &gevonden)
{
    return QStringLiteral("Het beveiligingsbestand %1 bevat niets om terug te zetten.")
        .arg(QDir::toNativeSeparators(gevonden));
}

// ---- The steps of a restore ----------------------------------------------------------

// The steps of a restore (ZetBeveiligingTerug), in their order. Up to the
// decision each throws with the data folder as it was; what it unpacked is
// for the restore to remove.

// What an earlier restore left beside the data folder is finished or
// removed, and told. Afterwards none of the restore's folders exists;
// throws KorvelError while something else than a folder holds one of their
// names. True when it changed what stands, the data folder perhaps too.
bool ruimEerdereTerugzettingOp(const QString &gevonden, ProgressSink &voortgang)
{
    const QString hersteld = HerstelOnderbrokenTerugzetting();
    if (!hersteld.isEmpty())
        voortgang.status(hersteld);
    const QStringList bezet = bezetteNamen(dataMap());
    if (!bezet.isEmpty())
        throw KorvelError(
            QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet.\n\n").arg(QDir::toNativeSeparators(gevonden)) +
            bezetMelding(bezet) + ongewijzigd);
    return !hersteld.isEmpty();
}

// Nothing is unpacked that would not fit: what the archive declares is all
// it can write (a member longer than it declares fails its check). Throws
// KorvelError when that is more than the data of a club can be or than the
// disk has free.
void weigerTeGroot(const QString &gevonden, const Terugzetplan &plan, const QString &data)
{
    const QString nietTeruggezet =
        QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: ").arg(QDir::toNativeSeparators(gevonden));
    if (plan.grootte > kMaxBeveiliging)
        throw KorvelError(nietTeruggezet +
                          QStringLiteral("uitgepakt zou het %1 beslaan, meer dan de %2 die de gegevens van een "
                                         "vereniging kunnen beslaan. Het is beschadigd of niet door Korvel gemaakt.")
                              .arg(grootte(plan.grootte), grootte(kMaxBeveiliging)));
    const QStorageInfo schijf(QFileInfo(data).absolutePath());
    if (schijf.isValid() && plan.grootte > schijf.bytesAvailable())
        throw KorvelError(nietTeruggezet +
                          QStringLiteral("uitgepakt beslaat het %1, en op de schijf is nog %2 vrij. Maak ruimte vrij "
                                         "en probeer het opnieuw.")
                              .arg(grootte(plan.grootte), grootte(schijf.bytesAvailable())));
}

// The permissions of the folders of the unpacked folder, set once all is
// in them: a read-only folder takes nothing more.
using Maprechten = std::map<QByteArray, fs::perms>;

// A folder of the unpacked folder: made where nothing stands, and where a
// link stands (a copy of one in the data folder), in its place; a link is
// never followed into. Throws FileError where a file stands.
void maakMap(const fs::path &uitpak, const QByteArray &pad)
{
    QByteArray tot;
    for (const QByteArray &deel : pad.split('/')) {
        if (deel.isEmpty())
            continue;
        tot = samen(tot, deel);
        const fs::path plek = uitpak / tot.toStdString();
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(plek, ec);
        if (fs::is_directory(status))
            continue;
        ec.clear();
        if (fs::is_symlink(status)) {
            stap();
            fs::remove(plek, ec);
        } else if (fs::exists(status)) {
            throw MapFout(inData(tot), ENOTDIR);
        }
        if (!ec)
            fs::create_directory(plek, ec);
        if (ec)
            throw FileError(QStringLiteral("Kan map \"%1\" niet aanmaken: %2.").arg(inData(tot), SysteemOorzaak(ec)));
    }
}

// The data folder again under uitpak, as the file system holds it, as the
// start of the restored folder: a file linked where the file system allows
// it (the restore replaces what it puts back by a new file, so the data
// folder's own file is never written through the link), and copied
// otherwise; a link as a link, pointing where it points. A table whose
// change was broken off is made whole first. What SQLite keeps beside a
// table stays behind: beside a table that the restore replaces, SQLite
// would roll the old table's pages onto it.
void kopieerData(const Terugzetplan &plan, const fs::path &data, const fs::path &uitpak, Maprechten &rechten)
{
    Mapinhoud inhoud = LeesGegevensmap(data, Koppelingen::AlsKoppeling);
    if (!inhoud.weggelaten.isEmpty()) {
        QStringList regels;
        for (const Weggelaten &w : std::as_const(inhoud.weggelaten))
            regels << inData(QFile::encodeName(w.naam)) + QStringLiteral(": ") + w.waarom;
        throw FileError(QStringLiteral("Korvel kan de map %1 niet helemaal lezen om haar te vervangen:\n\n%2")
                            .arg(QDir::toNativeSeparators(dataMap()), regels.join(QLatin1Char('\n'))));
    }
    // What the rollback removes beside a table is SQLite's, and stays
    // behind all the same.
    RondAfgebrokenWijzigingenAf(inhoud, data);
    LaatSqliteWeg(inhoud);
    stap();
    std::error_code ec;
    if (!fs::create_directory(uitpak, ec) || ec)
        throw FileError(QStringLiteral("Kan map \"%1\" niet aanmaken: %2.")
                            .arg(Getoond(uitpak), SysteemOorzaak(ec ? ec : std::make_error_code(std::errc::file_exists))));
    for (const Ingang &in : std::as_const(inhoud.ingangen)) {
        // A mode's folder under another spelling alone gets the program's.
        QByteArray doel = in.pad;
        const qsizetype schuin = doel.indexOf('/');
        const QByteArray eerste = schuin < 0 ? doel : doel.first(schuin);
        if (const auto eigen = plan.modusNaam.constFind(eerste); eigen != plan.modusNaam.cend())
            doel = *eigen + doel.mid(eerste.size());
        const fs::path naar = uitpak / doel.toStdString();
        stap();
        switch (in.soort) {
        case Ingang::Soort::Map:
            fs::create_directory(naar, ec);
            if (ec)
                throw FileError(
                    QStringLiteral("Kan map \"%1\" niet kopiëren: %2.").arg(inData(in.pad), SysteemOorzaak(ec)));
            rechten[doel] = in.rechten;
            break;
        case Ingang::Soort::Koppeling: {
            const fs::path waarheen = fs::read_symlink(in.bron, ec);
            if (!ec)
                fs::create_symlink(waarheen, naar, ec);
            if (ec)
                throw FileError(
                    QStringLiteral("Kan de koppeling \"%1\" niet kopiëren: %2.").arg(inData(in.pad), SysteemOorzaak(ec)));
            break;
        }
        case Ingang::Soort::Bestand:
        case Ingang::Soort::Anders:
            fs::create_hard_link(in.bron, naar, ec);
            if (ec && in.soort == Ingang::Soort::Bestand) {
                PendingFile kopie(naar, in.rechten, inData(doel));
                // Read by its own bytes: a name that is no UTF-8 too.
                std::ifstream bron(in.bron, std::ios::binary);
                if (!bron)
                    throw LeesFout(inData(in.pad), errno);
                std::vector<char> stuk(1 << 20);
                while (bron.read(stuk.data(), std::streamsize(stuk.size())) || bron.gcount() > 0)
                    kopie.write(stuk.data(), qsizetype(bron.gcount()));
                if (bron.bad())
                    throw LeesFout(inData(in.pad), errno);
                kopie.commit();
                ec.clear();
            }
            if (ec)
                throw FileError(QStringLiteral("Kan \"%1\" niet kopiëren: %2.").arg(inData(in.pad), SysteemOorzaak(ec)));
            break;
        }
    }
}

// The members of the plan unpacked over the copy: each under its own name,
// with its own bytes and permissions, an entry in its way (a link among
// them) replaced as an entry. Throws FileError for a member that cannot be
// read or written.
void pakUit(const Terugzetplan &plan, const fs::path &uitpak, Maprechten &rechten)
{
    // Never wider than packed, nor than the user's new files: an archive
    // that Korvel did not make this way (an older Korvel's, another
    // program's) records the zip library's own defaults, read and write for
    // everyone.
    unsigned masker = 0;
#ifndef Q_OS_WIN
    masker = umask(0);
    umask(masker);
#endif
    for (const Terugzetplan::Lid &lid : plan.uitpakken) {
        stap();
        const std::optional<fs::perms> eigen = lid.lid->mode != 0
                                                   ? std::optional(fs::perms(lid.lid->mode & 0777 & ~masker))
                                                   : std::nullopt;
        if (lid.map) {
            maakMap(uitpak, lid.doel);
            if (eigen)
                rechten[lid.doel] = *eigen;
            continue;
        }
        maakMap(uitpak, MapVan(lid.doel));
        // Streamed into the file, so a member costs no more memory than one
        // buffer; the file takes its place only when the whole member checked out.
        PendingFile uit(uitpak / lid.doel.toStdString(), eigen, inData(lid.doel));
        plan.zip->read(*lid.lid, kMaxBeveiliging, [&](const char *bytes, qsizetype n) { uit.write(bytes, n); });
        uit.commit();
    }
}

// The folders' permissions, the deepest first, so that a folder still
// takes its own once the one above is read-only.
void zetMaprechten(const fs::path &uitpak, const Maprechten &rechten)
{
    for (auto it = rechten.crbegin(); it != rechten.crend(); ++it) {
        stap();
        std::error_code ec;
        fs::permissions(uitpak / it->first.toStdString(), it->second, ec);
        if (ec)
            throw FileError(QStringLiteral("Kan de rechten van de map \"%1\" niet zetten: %2.")
                                .arg(inData(it->first), SysteemOorzaak(ec)));
    }
}

// Every table file of the archive is outside input as a whole: it is put in
// use only when it is whole and what the program itself makes. Checked is
// the entry the table layer opens at each table's place, and where it opens
// none, any that a wider system might open as the table. Throws
// KorvelError naming each that is not, and why.
void weigerVreemdeTabellen(const QString &gevonden, const Terugzetplan &plan, const QString &uitpak)
{
    QHash<QString, const Tabelplek *> perGelijk;
    for (const Tabelplek &plek : Tabelplekken())
        perGelijk.insert(lookAlikeKey(plek.pad), &plek);
    QStringList bezwaren;
    QSet<QByteArray> gezien;
    for (const Terugzetplan::Lid &lid : plan.uitpakken) {
        if (lid.map || gezien.contains(lid.doel))
            continue;
        gezien.insert(lid.doel);
        const QString naam = QFile::decodeName(lid.doel);
        const Tabelplek *plek = perGelijk.value(lookAlikeKey(naam));
        if (!plek)
            continue;
        const QString map = QDir(uitpak).filePath(plek->pad.section(QLatin1Char('/'), 0, -2));
        const QString opent = findIgnoringCase(map, plek->pad.section(QLatin1Char('/'), -1));
        if (!opent.isEmpty() && QDir(uitpak).relativeFilePath(opent) != naam)
            continue;
        const QString bezwaar = bezwaarTegenTabel(QDir(uitpak).filePath(naam), plek->opbouw);
        if (!bezwaar.isEmpty())
            bezwaren << QDir::toNativeSeparators(QDir(FileNames::DataFolder).filePath(naam)) + QStringLiteral(": ") +
                            bezwaar;
    }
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

Beveiligd MaakBeveiliging(const QString &archief, ProgressSink &voortgang)
{
    const QString data = dataMap();
    if (!QFileInfo(data).isDir())
        throw FileError(QStringLiteral("De map \"%1\" bestaat niet.").arg(QDir::toNativeSeparators(data)));
    voortgang.status(QStringLiteral(" Bezig met beveiligen bestanden ... "));

    const QFileInfo doel(archief);
    const QString tijdelijk = doel.dir().filePath(QLatin1Char('~') + doel.fileName());
    const fs::path doelPad = systemPath(doel.absoluteFilePath());
    const fs::path tijdelijkPad = systemPath(QFileInfo(tijdelijk).absoluteFilePath());
    for (const QString &rest : doel.dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isZipRest(rest, QFileInfo(tijdelijk).fileName()))
            QFile::remove(doel.dir().filePath(rest));

    const fs::path wortel = systemPath(data);
    Mapinhoud inhoud = LeesGegevensmap(wortel, Koppelingen::Volgen);
    // What SQLite keeps beside a table belongs to the table as it was
    // written, and is not packed.
    RondAfgebrokenWijzigingenAf(inhoud, wortel);
    LaatSqliteWeg(inhoud);
    Beveiligd beveiligd;
    for (const Weggelaten &w : std::as_const(inhoud.weggelaten))
        beveiligd.weggelaten << QDir::toNativeSeparators(FileNames::DataFolder + QLatin1Char('/') + w.naam) +
                                    QStringLiteral(": ") + w.waarom;
    QList<ZipMember> leden;
    qint64 grootte = 0;
    for (const Ingang &in : std::as_const(inhoud.ingangen)) {
        const quint32 rechten = quint32(in.rechten) & 07777;
        if (in.soort == Ingang::Soort::Map) {
            leden << ZipMember{in.naam + QLatin1Char('/'), {}, {}, in.pad + '/', 0040000 | rechten};
            continue;
        }
        // A backup made into the data folder itself is not packed into the
        // next one.
        if (in.bron == doelPad || in.bron == tijdelijkPad)
            continue;
        leden << ZipMember{in.naam, {}, in.bron, in.pad, 0100000 | rechten};
        grootte += in.grootte;
        ++beveiligd.bestanden;
    }
    if (beveiligd.bestanden == 0)
        return beveiligd;
    if (grootte > kMaxBeveiliging)
        throw FileError(QStringLiteral("De map %1 beslaat %2, meer dan de %3 die Korvel van een beveiliging kan "
                                       "terugzetten. Er is geen beveiliging gemaakt.")
                            .arg(QDir::toNativeSeparators(data), ::grootte(grootte), ::grootte(kMaxBeveiliging)));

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
    return beveiligd;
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
    QString uitpakOver;
    if (halfUitgepakt) {
        stap();
        uitpakOver = ruimWeg(uitpak);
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
        melding += QStringLiteral("\nDe half uitgepakte kopie") + inMap(uitpak) +
                   (uitpakOver.isEmpty() ? QStringLiteral(" is verwijderd.")
                                         : QStringLiteral(" is niet helemaal verwijderd. ") + uitpakOver);
    // The data of before the restore, once the restored data stands.
    if (plekVan(oud) == Plek::Map) {
        stap();
        const QString over = ruimWeg(oud);
        melding += QStringLiteral("\nDe gegevens van vóór het terugzetten") + inMap(oud) +
                   (over.isEmpty() ? QStringLiteral(" zijn verwijderd.")
                                   : QStringLiteral(" zijn niet helemaal verwijderd. ") + over);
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
    std::shared_ptr<Terugzetplan> plan;
    try {
        plan = maakPlan(std::make_unique<ZipReader>(beveiliging.pad));
    } catch (const FileError &e) {
        beveiliging.staat = Beveiliging::Staat::Onleesbaar;
        beveiliging.bezwaar = e.message() + ongewijzigd;
        return beveiliging;
    }
    beveiliging.plan = plan;
    // Versie.txt, written when the backup was chosen, is its newest member;
    // where that write failed, an older one does not date the backup.
    for (const ZipEntry &lid : plan->zip->entries())
        if (lid.modified.isValid() && (!beveiliging.gemaakt.isValid() || lid.modified > beveiliging.gemaakt))
            beveiliging.gemaakt = lid.modified;
    const QString gevonden = QDir::toNativeSeparators(beveiliging.pad);
    if (!plan->geweigerd.isEmpty()) {
        beveiliging.staat = Beveiliging::Staat::Geweigerd;
        beveiliging.bezwaar = QStringLiteral(
                                  "Het beveiligingsbestand %1 is niet teruggezet: het bevat namen die buiten "
                                  "de map %2 vallen of naar elders verwijzen:\n\n%3")
                                  .arg(gevonden, FileNames::DataFolder, plan->geweigerd.join(QLatin1Char('\n'))) +
                              ongewijzigd;
    } else if (!plan->bezwaar.isEmpty()) {
        beveiliging.staat = Beveiliging::Staat::Geweigerd;
        beveiliging.bezwaar = plan->bezwaar + ongewijzigd;
    } else if (plan->bestanden == 0) {
        beveiliging.staat = Beveiliging::Staat::Leeg;
        beveiliging.bezwaar = nietsTerugTeZetten(beveiliging.pad) + ongewijzigd;
    } else {
        beveiliging.staat = Beveiliging::Staat::Terug;
    }
    return beveiliging;
}

namespace {

// Throws what keeps the archive from being restored as the folder holds it.
void weigerWatNietKan(const Beveiliging &beveiliging)
{
    switch (beveiliging.staat) {
    case Beveiliging::Staat::Onleesbaar:
        throw FileError(beveiliging.bezwaar);
    case Beveiliging::Staat::Leeg:
        throw KorvelError(beveiliging.bezwaar);
    case Beveiliging::Staat::Geweigerd:
        if (!beveiliging.plan->bezwaar.isEmpty())
            throw FileError(beveiliging.bezwaar);
        throw KorvelError(beveiliging.bezwaar);
    case Beveiliging::Staat::Geen:
    case Beveiliging::Staat::Terug:
        break;
    }
}

} // namespace

Teruggezet ZetBeveiligingTerug(const QString &archief, ProgressSink &voortgang)
{
    Beveiliging beveiliging = LeesBeveiliging(archief);
    if (beveiliging.staat == Beveiliging::Staat::Geen)
        return {};
    weigerWatNietKan(beveiliging);
    voortgang.status(QStringLiteral(" Bezig met terugzetten bestanden ... "));
    // The plan is made again from the data folder that an earlier restore
    // left, once that is finished.
    if (ruimEerdereTerugzettingOp(beveiliging.pad, voortgang)) {
        beveiliging = LeesBeveiliging(archief);
        if (beveiliging.staat == Beveiliging::Staat::Geen)
            return {};
        weigerWatNietKan(beveiliging);
    }
    const Terugzetplan &plan = *beveiliging.plan;
    const QString &gevonden = beveiliging.pad;

    const QString data = dataMap();
    const fs::path uitpak = systemPath(uitpakMap(data));
    try {
        weigerTeGroot(gevonden, plan, data);
        Maprechten rechten;
        if (QFileInfo(data).isDir()) {
            kopieerData(plan, systemPath(data), uitpak, rechten);
        } else {
            stap();
            if (errno = 0; !QDir().mkpath(uitpakMap(data)))
                throw MapFout(uitpakMap(data), errno);
        }
        pakUit(plan, uitpak, rechten);
        weigerVreemdeTabellen(gevonden, plan, uitpakMap(data));
        zetMaprechten(uitpak, rechten);
        besluitTerugzetting(data);
    } catch (...) {
        ruimWeg(uitpakMap(data));
        gooiOngewijzigd(std::current_exception());
    }

    voortgang.status(QStringLiteral(" Bezig met vervangen van de map %1 ... ").arg(FileNames::DataFolder));
    neemTerugzettingInGebruik(data);
    voortgang.status(QStringLiteral(" Bezig met opruimen ... "));
    stap();
    Teruggezet teruggezet{plan.bestanden, {}};
    if (const QString over = ruimWeg(oudMap(data)); !over.isEmpty())
        teruggezet.opmerking = QStringLiteral("De gegevens van vóór het terugzetten") + inMap(oudMap(data)) +
                               QStringLiteral(" zijn niet helemaal verwijderd. ") + over;
    return teruggezet;
}

void ZetTerugzetStapHaak(std::function<void()> haak)
{
    stap.zet(std::move(haak));
}
