#include "frame/beveiliging.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/lijstinmelding.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/systeemfout.h"
#include "base/table.h"
#include "base/textfile.h"
#include "base/vastemap.h"
#include "base/ziparchive.h"
#include "frame/datmod.h"
#include "frame/gegevensmap.h"
#include "frame/terugzetplan.h"
#include "frame/terugzetting.h"
#include "frame/upgrades.h"
#include "frame/veiligeweg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace fs = std::filesystem;

namespace {

const QString kArchiefnaam = QStringLiteral("Korvel.bck");

// The temporary files a backup writes beside the archive it makes
// ("~Korvel.bck.a1B2c3"); a backup that was killed leaves its own.
bool isZipRest(const QString &naam, const QString &archiefnaam)
{
    if (!naam.startsWith(archiefnaam + QLatin1Char('.')) || naam.size() != archiefnaam.size() + 7)
        return false;
    return std::all_of(naam.end() - 6, naam.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

void stap()
{
    TerugzetStap()();
}

// The user with the number, for messages: the login name, or the number
// where the system knows no name for it.
QString gebruiker(quint32 nummer)
{
#ifndef Q_OS_WIN
    std::vector<char> buffer(16384);
    passwd account;
    passwd *gevonden = nullptr;
    if (::getpwuid_r(uid_t(nummer), &account, buffer.data(), buffer.size(), &gevonden) == 0 && gevonden &&
        gevonden->pw_name && *gevonden->pw_name)
        return QFile::decodeName(gevonden->pw_name);
#endif
    return QStringLiteral("nummer %1").arg(nummer);
}

QString vanAnder(quint32 eigenaar)
{
    return QStringLiteral("van een andere gebruiker (%1)").arg(gebruiker(eigenaar));
}

// The closing sentence of every refusal of a restore that left the data
// folder as it was.
const QString ongewijzigd = QStringLiteral("\n\nDe gegevens zijn niet gewijzigd.");

// What ended the restore before it was decided, thrown again with the
// closing sentence: the data folder is as it was. over is what the removal
// of the restore's own folder says it could not remove; empty when all went.
[[noreturn]] void gooiOngewijzigd(std::exception_ptr fout, const QString &over = {})
{
    KorvelError e = OnverwachteFout(fout);
    if (!over.isEmpty())
        e = KorvelError(e.message() + QStringLiteral("\n\n") + over, e.title(), e.kind());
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

} // namespace

namespace {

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

// What an earlier restore left beside the data folder is finished or
// removed, and told. Afterwards none of the restore's names is taken;
// throws KorvelError while something that the restore did not make holds
// one of them. True when it changed what stands, the data folder perhaps
// too.
bool ruimEerdereTerugzettingOp(const QString &gevonden, const Terugzetplan &plan, ProgressSink &voortgang)
{
    const QString hersteld = HerstelOnderbrokenTerugzetting();
    if (!hersteld.isEmpty())
        voortgang.status(hersteld);
    const Bezetting bezet = BezetteNamen(plan.plek, plan.boven);
    if (!bezet.isEmpty())
        throw KorvelError(QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet.\n\n")
                              .arg(Zichtbaar(QDir::toNativeSeparators(gevonden))) +
                          BezetMelding(bezet) + ongewijzigd);
    return !hersteld.isEmpty();
}

// Nothing is unpacked that would not fit: what the archive declares is all
// it can write (a member longer than it declares fails its check), each
// file in whole blocks of the disk and each folder a block, as the disk
// takes them. Throws KorvelError when that is more than the data of a club
// can be or than the disk has free.
void weigerTeGroot(const QString &gevonden, const Terugzetplan &plan)
{
    const QString nietTeruggezet =
        QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: ").arg(QDir::toNativeSeparators(gevonden));
    if (plan.grootte > kMaxBeveiliging)
        throw KorvelError(nietTeruggezet +
                          QStringLiteral("uitgepakt zou het %1 beslaan, meer dan de %2 die de gegevens van een "
                                         "vereniging kunnen beslaan. Het is beschadigd of niet door Korvel gemaakt.")
                              .arg(grootte(plan.grootte), grootte(kMaxBeveiliging)));
    const QStorageInfo schijf(QFileInfo(plan.plek.map).absolutePath());
    if (!schijf.isValid())
        return;
    const qint64 blok = std::max(schijf.blockSize(), 512);
    qint64 nodig = 0;
    for (const Terugzetplan::Lid &lid : plan.uitpakken)
        nodig += lid.map ? blok : (lid.lid->size + blok - 1) / blok * blok;
    // The copy of the data folder: its folders are made anew.
    for (const Ingang &in : plan.data.ingangen)
        if (in.soort == Ingang::Soort::Map)
            nodig += blok;
    if (nodig > schijf.bytesAvailable())
        throw KorvelError(nietTeruggezet +
                          QStringLiteral("uitgepakt beslaat het %1, en op de schijf is nog %2 vrij. Maak ruimte vrij "
                                         "en probeer het opnieuw.")
                              .arg(grootte(nodig), grootte(schijf.bytesAvailable())));
}

// The permissions of the folders of the unpacked folder, set once all is
// in them: a read-only folder takes nothing more.
using Maprechten = std::map<QByteArray, fs::perms>;

// Who made each entry of the unpacked folder, by the name each was given:
// the copy of the data folder or the unpack. A disk that ignores case
// finds an entry under another spelling too, and some disks give each
// spelling a number of its own, so only the names tell. Looked up under
// the widest folding a disk may do, only once a name is found taken: the
// index is made then and kept from then on.
class Herkomst
{
public:
    enum class Door { Niemand, Kopie, Uitpak };
    struct Maker
    {
        Door door = Door::Niemand;
        QByteArray naam; // the name it was made under
    };

    explicit Herkomst(QList<QByteArray> gekopieerd) : m_kopie(std::move(gekopieerd)) {}

    void uitgepakt(const QByteArray &doel)
    {
        m_uitpak << doel;
        if (m_geindexeerd)
            m_index[GevouwenPad(doel)] << Maker{Door::Uitpak, doel};
    }

    // An entry of the copy, removed by the unpack.
    void weg(const QByteArray &naam)
    {
        indexeer();
        m_index[GevouwenPad(naam)].removeIf([&naam](const Maker &m) { return m.door == Door::Kopie && m.naam == naam; });
    }

    // Who made the entry the disk gives for doel: the unpack under that
    // very name first, then under any spelling, then the copy.
    Maker wie(const QByteArray &doel)
    {
        indexeer();
        const QList<Maker> makers = m_index.value(GevouwenPad(doel));
        for (const Door door : {Door::Uitpak, Door::Kopie})
            for (const Maker &m : makers)
                if (m.door == door && m.naam == doel)
                    return m;
        for (const Door door : {Door::Uitpak, Door::Kopie})
            for (const Maker &m : makers)
                if (m.door == door)
                    return m;
        return {};
    }

private:
    void indexeer()
    {
        if (m_geindexeerd)
            return;
        m_geindexeerd = true;
        for (const QByteArray &naam : std::as_const(m_kopie))
            m_index[GevouwenPad(naam)] << Maker{Door::Kopie, naam};
        for (const QByteArray &naam : std::as_const(m_uitpak))
            m_index[GevouwenPad(naam)] << Maker{Door::Uitpak, naam};
    }

    QList<QByteArray> m_kopie;
    QList<QByteArray> m_uitpak;
    bool m_geindexeerd = false;
    QHash<QString, QList<Maker>> m_index;
};

// Whether the entry at doel (below the unpacked folder) stands under
// exactly that name, each part of its path: then neither the copy nor the
// unpack made it. Asked only where the name was found taken under another
// spelling that one of them made, which a disk that ignores case may have
// found for it at any part of the path. Taken as so where a folder cannot
// be listed.
bool staatOnderEigenNaam(const VasteMap &uitpak, const QByteArray &doel)
{
    Mappenketen keten(uitpak);
    QByteArray boven;
    for (const QByteArray &deel : doel.split('/')) {
        if (deel.isEmpty())
            continue;
        std::error_code fout;
        const VasteMap *map = keten.map(boven, fout);
        if (!map)
            return true;
        if (!StaatInLijst(*map, deel).value_or(true))
            return false;
        boven = PadIn(boven, deel);
    }
    return true;
}

// Two members of the archive that the disk takes for one entry: the one
// would end in the other's place.
[[noreturn]] void gooiEenNaam(const QByteArray &eerder, const QByteArray &doel)
{
    throw KorvelError(QStringLiteral("De schijf waar de map %1 op staat, maakt geen verschil tussen hoofdletters en "
                                     "kleine letters. Daar vallen deze namen uit de beveiliging samen, zodat het ene "
                                     "bestand het andere zou vervangen:\n\n%2\n\nZet de beveiliging terug op een "
                                     "schijf die dat verschil wel maakt.")
                          .arg(Zichtbaar(QDir::toNativeSeparators(VindGegevensplek().data)),
                               LijstInMelding({EenNaamZin(InData(eerder), InData(doel))})));
}

QByteArray laatsteNaam(const QByteArray &pad)
{
    const qsizetype schuin = pad.lastIndexOf('/');
    return schuin < 0 ? pad : pad.mid(schuin + 1);
}

// The unpacked folder, where it is held, for the restore's work in it: its
// folders reached from it name by name, and its path for the messages that
// name what of it failed.
struct Uitpak
{
    const VasteMap &map;
    fs::path pad;
    // Where the unpack stands now, held while it stays there.
    Mappenketen keten{map};

    QString getoond(const QByteArray &rel) const
    {
        return Zichtbaar(QDir::toNativeSeparators(Getoond(rel.isEmpty() ? pad : pad / systemPathOfName(rel))));
    }
    // The folder at rel, which the restore made; throws FileError.
    const VasteMap &maphouder(const QByteArray &rel)
    {
        std::error_code fout;
        const VasteMap *map = keten.map(rel, fout);
        if (!map)
            throw FileError(QStringLiteral("Kan map \"%1\" niet openen: %2.").arg(getoond(rel), SysteemOorzaak(fout)));
        return *map;
    }
    // Removes the copy's entry under the name it was made with (another
    // spelling than the one asked for, on a disk that ignores case).
    std::error_code verwijder(const QByteArray &rel, bool isMap)
    {
        std::error_code fout;
        const VasteMap &map = maphouder(MapVan(rel));
        map.verwijder(laatsteNaam(rel), isMap, fout);
        keten.vergeet(rel);
        return fout;
    }
};

// Where something of the user's (what the copy of the data folder made)
// stands in the way of a member: named in the data folder, where the user
// sees it; a folder of the unpack's own is named where it failed.
[[noreturn]] void inDeWeg(Uitpak &uitpak, const QByteArray &rel, Herkomst::Door door, bool bestand, int code)
{
    const QString waar = door == Herkomst::Door::Kopie ? Zichtbaar(InData(rel)) : uitpak.getoond(rel);
    const QString waarom = code == EEXIST ? QStringLiteral("op die plaats staat al iets anders") : SysteemOorzaak(code);
    throw FileError((bestand ? QStringLiteral("Kan bestand \"%1\" niet schrijven: %2.")
                             : QStringLiteral("Kan map \"%1\" niet aanmaken: %2."))
                        .arg(waar, waarom));
}

// A folder of the unpacked folder: made where nothing stands, and where the
// copy of the data folder holds a link (a copy of one in the data folder),
// in its place; a link is never followed into, and a folder that stands
// already is used (a disk that ignores case may give it under another
// spelling: the two become one, which loses nothing). Throws where
// something else stands: naming the member the unpack made there under
// another spelling, else a FileError. Returns the folder, held.
const VasteMap &maakMap(Uitpak &uitpak, const QByteArray &pad, Herkomst &herkomst)
{
    QByteArray tot;
    for (const QByteArray &deel : pad.split('/')) {
        if (deel.isEmpty())
            continue;
        const QByteArray boven = tot;
        tot = PadIn(tot, deel);
        const Kijk staat = uitpak.maphouder(boven).kijk(deel);
        if (staat.soort == Kijk::Soort::Map)
            continue;
        if (staat.soort != Kijk::Soort::Geen) {
            Herkomst::Maker maker = herkomst.wie(tot);
            if (maker.naam != tot && staatOnderEigenNaam(uitpak.map, tot))
                maker = {};
            if (maker.door == Herkomst::Door::Uitpak && maker.naam != tot)
                gooiEenNaam(maker.naam, tot);
            // Only the copy's link goes: what stands there otherwise is a
            // file of the user's, or nobody's.
            if (staat.soort != Kijk::Soort::Koppeling || maker.door != Herkomst::Door::Kopie)
                inDeWeg(uitpak, maker.door == Herkomst::Door::Kopie ? maker.naam : tot, maker.door, false, EEXIST);
            stap();
            if (const std::error_code fout = uitpak.verwijder(maker.naam, false))
                throw FileError(
                    QStringLiteral("Kan map \"%1\" niet aanmaken: %2.").arg(uitpak.getoond(tot), SysteemOorzaak(fout)));
            herkomst.weg(maker.naam);
        }
        std::error_code fout;
        if (!uitpak.maphouder(boven).maakMap(deel, 0700, fout))
            throw FileError(
                QStringLiteral("Kan map \"%1\" niet aanmaken: %2.").arg(uitpak.getoond(tot), SysteemOorzaak(fout)));
        herkomst.uitgepakt(tot);
    }
    return uitpak.maphouder(pad);
}

// The folders of the walk that the user may not read as they stand,
// opened and walked; their entries join the walk after the folder itself.
// Throws FileError when something in them cannot be read all the same, or
// another disk is mounted in them, which the plan could not see.
void leesDichteMappen(Mapinhoud &inhoud, const Terugzetplan &plan, Geopend &geopend)
{
    QHash<QByteArray, const Ingang *> mappen;
    QHash<QByteArray, fs::perms> rechten;
    for (const Ingang &in : std::as_const(inhoud.ingangen))
        if (in.soort == Ingang::Soort::Map)
            rechten.insert(in.pad, in.rechten);
    const fs::path data = systemPath(plan.plek.map);
    while (!inhoud.dicht.isEmpty()) {
        const QByteArray rel = inhoud.dicht.takeFirst();
        geopend.open(rel, unsigned(rechten.value(rel)));
        // Reached from the data folder as held, each part the folder the
        // walk saw.
        QHash<QByteArray, const Ingang *> perPad;
        for (const Ingang &in : std::as_const(inhoud.ingangen))
            if (in.soort == Ingang::Soort::Map)
                perPad.insert(in.pad, &in);
        Mappenketen keten(plan.datamap);
        std::error_code fout;
        const VasteMap *map = keten.map(rel, fout, [&perPad](const QByteArray &p) { return perPad.value(p); });
        if (!map)
            throw FileError(OnleesbareData(
                plan.plek, {Weggelaten{QFile::decodeName(rel), QStringLiteral("de map kan niet worden geopend: ") +
                                                                   SysteemOorzaak(fout, Systeemcode::Richting::Lezen)}}));
        Mapinhoud binnen = LeesGegevensmap(*map, data / systemPathOfName(rel), Koppelingen::AlsKoppeling);
        const QString voor = QFile::decodeName(rel) + QLatin1Char('/');
        for (Ingang &in : binnen.ingangen) {
            in.pad = rel + '/' + in.pad;
            in.naam = voor + in.naam;
            if (in.soort == Ingang::Soort::Map)
                rechten.insert(in.pad, in.rechten);
            inhoud.ingangen << in;
        }
        for (const Weggelaten &w : std::as_const(binnen.weggelaten))
            inhoud.weggelaten << Weggelaten{voor + w.naam, w.waarom};
        for (const QByteArray &dieper : std::as_const(binnen.dicht))
            inhoud.dicht << rel + '/' + dieper;
        for (const QByteArray &koppelpunt : std::as_const(binnen.koppelpunten))
            inhoud.weggelaten << Weggelaten{voor + QFile::decodeName(koppelpunt), AndereSchijfHier()};
    }
    if (!inhoud.weggelaten.isEmpty())
        throw FileError(OnleesbareData(plan.plek, inhoud.weggelaten));
}

// A file of the data folder copied where it cannot be linked (another
// disk, or one that keeps no links): read through its folder as held, only
// while it is the file the walk saw, and written anew in the unpacked
// folder with its permissions (a disk that keeps none gives it its own).
void kopieerBestand(const VasteMap &van, const QByteArray &naam, const Ingang &in, const VasteMap &naar,
                    const QByteArray &nieuw, const QString &getoond)
{
    std::error_code fout;
    Descriptor bron = van.openBestand(naam, fout);
    if (bron && !in.isZelfde(bron.kijk()))
        fout = Veranderd();
    if (fout)
        throw FileError(QStringLiteral("Kan \"%1\" niet kopiëren: %2.")
                            .arg(Zichtbaar(InData(in.pad)),
                                 fout == Veranderd() ? QStringLiteral("het is veranderd sinds het werd bekeken")
                                                     : SysteemOorzaak(fout, Systeemcode::Richting::Lezen)));
    Descriptor kopie = naar.maakBestand(nieuw, fout);
    if (fout)
        throw SchrijfFout(getoond, fout.value());
#ifndef Q_OS_WIN
    // Read, write and search alone, as the unpack gives a member: no copy
    // runs as its owner or group, nor keeps what others put in it.
    if (::fchmod(kopie.fd(), mode_t(in.rechten) & 0777) != 0 && !GeenRechtenOpSchijf(errno))
        throw SchrijfFout(getoond, errno);
#endif
    std::vector<char> stuk(1 << 20);
    for (qint64 n; (n = bron.lees(stuk.data(), qint64(stuk.size()))) != 0;) {
        if (n < 0)
            throw LeesFout(Zichtbaar(InData(in.pad)), errno);
        if (const std::error_code geschreven = kopie.schrijf(stuk.data(), n))
            throw SchrijfFout(getoond, geschreven.value());
    }
#ifdef Q_OS_WIN
    // Nothing syncs the whole disk at once there: each file is put on it.
    if (const std::error_code vast = kopie.maakVast())
        throw SchrijfFout(getoond, vast.value());
#endif
    if (const std::error_code dicht = kopie.sluit())
        throw SchrijfFout(getoond, dicht.value());
}

// The data folder again in the unpacked folder, as the file system holds it,
// as the start of the restored folder: every entry reached through the
// folders held (its folder opened from the data folder name by name, each
// the folder the plan looked at), and taken only while it is the entry the
// plan looked at. A file is linked where the file system allows it, and
// copied otherwise; a link as a link, pointing where it points, but for a
// link of another user's (MagKoppelingVolgen): made anew it would be the
// user's own, which the next backup follows, so it stays out, named in
// opmerkingen. A file that the archive puts back is not taken: the unpack
// makes it anew, so the data folder's own file is never written through
// the link. A table whose change
// was broken off is made whole first; one that cannot be is named in
// opmerkingen. What SQLite keeps beside a table stays behind: beside a
// table that the restore replaces, SQLite would roll the old table's pages
// onto it. Returns each entry it made, by its place below the unpacked
// folder.
QList<QByteArray> kopieerData(const Terugzetplan &plan, Uitpak &uitpak, Maprechten &rechten, QStringList &opmerkingen,
                              Terugzetnotitie &notitie)
{
    if (!plan.datamap.isOpen())
        return {};
    Mapinhoud inhoud = plan.data;
    Geopend geopend(plan.datamap, notitie);
    leesDichteMappen(inhoud, plan, geopend);
    QSet<QByteArray> vervangen;
    for (const Terugzetplan::Lid &lid : plan.uitpakken)
        if (!lid.map)
            vervangen.insert(lid.doel);
    // What the rollback removes beside a table is SQLite's, and stays
    // behind all the same. A table kept as it is where it could not be
    // rolled back is named, unless the archive replaces it.
    for (const Weggelaten &w : RondAfgebrokenWijzigingenAf(inhoud, plan.datamap))
        if (!vervangen.contains(DoelVan(plan, QFile::encodeName(w.naam))))
            opmerkingen << Zichtbaar(InData(QFile::encodeName(w.naam))) + QStringLiteral(": ") + w.waarom;
    LaatSqliteWeg(inhoud);
    QHash<QByteArray, const Ingang *> perPad;
    for (const Ingang &in : std::as_const(inhoud.ingangen))
        perPad.insert(in.pad, &in);
    const auto verwacht = [&perPad](const QByteArray &p) { return perPad.value(p); };
    Mappenketen bron(plan.datamap);
    QList<QByteArray> gemaakt;
    gemaakt.reserve(inhoud.ingangen.size());
    QList<Vermelding> andermans;
    for (const Ingang &in : std::as_const(inhoud.ingangen)) {
        const QByteArray doel = DoelVan(plan, in.pad);
        if (in.soort != Ingang::Soort::Map && vervangen.contains(doel))
            continue;
        if (in.soort == Ingang::Soort::Koppeling && !MagKoppelingVolgen(in.eigenaar)) {
            andermans << Vermelding{InData(in.pad), QStringLiteral("een koppeling ") + vanAnder(in.eigenaar) +
                                                        QStringLiteral("; Korvel maakt die niet opnieuw als de uwe")};
            continue;
        }
        const QByteArray naam = laatsteNaam(in.pad), nieuw = laatsteNaam(doel);
        std::error_code fout;
        const VasteMap *van = bron.map(MapVan(in.pad), fout, verwacht);
        // Still the entry the plan looked at; a file is checked once linked
        // or opened, where it is the one taken.
        const bool bestand = in.soort == Ingang::Soort::Bestand || in.soort == Ingang::Soort::Anders;
        if (van && !bestand && !in.isZelfde(van->kijk(naam)))
            fout = Veranderd();
        if (fout)
            throw FileError(QStringLiteral("Kan \"%1\" niet kopiëren: %2.")
                                .arg(Zichtbaar(InData(in.pad)),
                                     fout == Veranderd() ? QStringLiteral("het is veranderd sinds het werd bekeken")
                                                         : SysteemOorzaak(fout, Systeemcode::Richting::Lezen)));
        const VasteMap &naar = uitpak.maphouder(MapVan(doel));
        stap();
        switch (in.soort) {
        case Ingang::Soort::Map:
            if (!naar.maakMap(nieuw, 0700, fout))
                throw FileError(QStringLiteral("Kan map \"%1\" niet kopiëren: %2.")
                                    .arg(Zichtbaar(InData(in.pad)), SysteemOorzaak(fout)));
            rechten[doel] = in.rechten;
            break;
        case Ingang::Soort::Koppeling: {
            const QByteArray waarheen = van->leesKoppeling(naam, fout);
            if (!fout)
                naar.maakKoppeling(nieuw, waarheen, fout);
            if (fout)
                throw FileError(QStringLiteral("Kan de koppeling \"%1\" niet kopiëren: %2.")
                                    .arg(Zichtbaar(InData(in.pad)), SysteemOorzaak(fout)));
            break;
        }
        case Ingang::Soort::Bestand:
        case Ingang::Soort::Anders:
            if (van->link(naam, naar, nieuw, fout)) {
                // The entry linked is the one the plan looked at: another
                // put there since is taken back out.
                if (!in.isZelfde(naar.kijk(nieuw))) {
                    std::error_code weg;
                    naar.verwijder(nieuw, false, weg);
                    throw FileError(QStringLiteral("Kan \"%1\" niet kopiëren: het is veranderd sinds het werd bekeken.")
                                        .arg(Zichtbaar(InData(in.pad))));
                }
            } else if (in.soort == Ingang::Soort::Bestand) {
                kopieerBestand(*van, naam, in, naar, nieuw, uitpak.getoond(doel));
            } else {
                throw FileError(
                    QStringLiteral("Kan \"%1\" niet kopiëren: %2.").arg(Zichtbaar(InData(in.pad)), SysteemOorzaak(fout)));
            }
            break;
        }
        gemaakt << doel;
    }
    if (!andermans.isEmpty())
        opmerkingen << QStringLiteral("Niet in de teruggezette gegevens opgenomen:\n") + LijstInMelding(andermans);
    geopend.sluit();
    return gemaakt;
}

// A member's file that could not be written, named where it failed: in the
// unpacked folder.
[[noreturn]] void lidFout(const QString &getoond, int code)
{
    throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2.")
                        .arg(getoond, code == EEXIST ? QStringLiteral("op die plaats staat al iets anders")
                                                     : SchrijfOorzaak(getoond, code)));
}

// A member's file made anew at its place in the unpacked folder, never
// through what stands there: what the copy of the data folder made there
// (a link too) goes as an entry first. A name that the disk gives to an
// entry the unpack made for another member stops the restore, naming both;
// an entry that neither the copy nor the unpack made is never removed, and
// stops it too. Returns the open file.
Descriptor maakLidbestand(Uitpak &uitpak, const QByteArray &doel, Herkomst &herkomst)
{
    const QByteArray naam = laatsteNaam(doel);
    for (int poging = 0;; ++poging) {
        std::error_code fout;
        Descriptor fd = uitpak.maphouder(MapVan(doel)).maakBestand(naam, fout);
        if (fd) {
            herkomst.uitgepakt(doel);
            return fd;
        }
        if (fout != std::errc::file_exists || poging > 0)
            lidFout(uitpak.getoond(doel), fout.value());
        Herkomst::Maker maker = herkomst.wie(doel);
        if (maker.naam != doel && staatOnderEigenNaam(uitpak.map, doel))
            maker = {};
        if (maker.door == Herkomst::Door::Uitpak && maker.naam != doel)
            gooiEenNaam(maker.naam, doel);
        if (uitpak.maphouder(MapVan(doel)).kijk(naam).soort == Kijk::Soort::Map)
            inDeWeg(uitpak, maker.door == Herkomst::Door::Kopie ? maker.naam : doel, maker.door, true, EISDIR);
        if (maker.door == Herkomst::Door::Niemand)
            lidFout(uitpak.getoond(doel), EEXIST);
        // The copy's entry, or this member's own where the archive holds
        // it twice: the later one counts.
        if (const std::error_code weg = uitpak.verwijder(maker.naam, false);
            weg && weg != std::errc::no_such_file_or_directory)
            lidFout(uitpak.getoond(doel), weg.value());
        if (maker.door == Herkomst::Door::Kopie)
            herkomst.weg(maker.naam);
    }
}

// The permissions of a member: never wider than packed, nor than the user's
// new files (an archive that Korvel did not make this way, an older
// Korvel's, another program's, records the zip library's own defaults,
// read and write for everyone), nor, for group and others, than the entry
// of the data folder it replaces had.
unsigned lidRechten(const ZipEntry &lid, unsigned masker, std::optional<fs::perms> vorige, bool map)
{
    unsigned rechten = (lid.mode != 0 ? lid.mode & 0777 : (map ? 0777 : 0666)) & ~masker;
    if (vorige)
        rechten &= unsigned(*vorige) | 0700;
    return rechten;
}

// The members of the plan unpacked over the copy: each under its own name,
// with its own bytes and permissions, an entry in its way (a link among
// them) replaced as an entry. Nothing is synced here: the whole folder is
// made durable at once before the restore is decided. Throws FileError for
// a member that cannot be read or written. herkomst knows what the copy of
// the data folder made.
void pakUit(const Terugzetplan &plan, Uitpak &uitpak, Maprechten &rechten, Herkomst &herkomst)
{
    const unsigned masker = Aanmaakmasker();
    // What each place held in the data folder.
    QHash<QByteArray, fs::perms> vorige;
    for (const Ingang &in : plan.data.ingangen)
        vorige.insert(DoelVan(plan, in.pad), in.rechten);
    const auto vorigeVan = [&vorige](const QByteArray &doel) -> std::optional<fs::perms> {
        const auto it = vorige.constFind(doel);
        return it == vorige.cend() ? std::nullopt : std::optional(*it);
    };
    for (const Terugzetplan::Lid &lid : plan.uitpakken) {
        stap();
        if (lid.map) {
            maakMap(uitpak, lid.doel, herkomst);
            if (lid.lid->mode != 0 || vorigeVan(lid.doel))
                rechten[lid.doel] = fs::perms(lidRechten(*lid.lid, masker, vorigeVan(lid.doel), true));
            continue;
        }
        maakMap(uitpak, MapVan(lid.doel), herkomst);
        // Named only where it fails.
        const auto fout = [&](int code) { lidFout(uitpak.getoond(lid.doel), code); };
        Descriptor fd = maakLidbestand(uitpak, lid.doel, herkomst);
#ifndef Q_OS_WIN
        // A disk that keeps no permissions gives the file its own.
        if (::fchmod(fd.fd(), mode_t(lidRechten(*lid.lid, masker, vorigeVan(lid.doel), false))) != 0 &&
            !GeenRechtenOpSchijf(errno))
            fout(errno);
#endif
        // Streamed into the file, so a member costs no more memory than one
        // buffer.
        plan.zip->read(*lid.lid, kMaxBeveiliging, [&](const char *bytes, qsizetype n) {
            if (const std::error_code geschreven = fd.schrijf(bytes, n))
                fout(geschreven.value());
        });
#ifdef Q_OS_WIN
        // Nothing syncs the whole disk at once there: each file is put on it.
        if (const std::error_code vast = fd.maakVast())
            fout(vast.value());
#endif
        if (const std::error_code dicht = fd.sluit())
            fout(dicht.value());
    }
}

// The folders' permissions, the deepest first, so that a folder still
// takes its own once the one above is read-only. A disk that keeps no
// permissions keeps its own.
void zetMaprechten(Uitpak &uitpak, const Maprechten &rechten)
{
    for (auto it = rechten.crbegin(); it != rechten.crend(); ++it) {
        stap();
        std::error_code fout;
        const VasteMap &map = uitpak.maphouder(it->first);
        map.zetRechten(unsigned(it->second) & 07777, fout);
        if (fout && !GeenRechtenOpSchijf(fout.value()))
            throw FileError(QStringLiteral("Kan de rechten van de map \"%1\" niet zetten: %2.")
                                .arg(uitpak.getoond(it->first), SysteemOorzaak(fout)));
    }
}

// Every table file of the archive is outside input as a whole: it is put in
// use only when it is whole and what the program itself makes. Checked is
// the entry the table layer opens at each table's place, and where it opens
// none, any that a wider system might open as the table; each read through
// the unpacked folder as held. Throws KorvelError naming each that is not,
// and why.
void weigerVreemdeTabellen(const QString &gevonden, const Terugzetplan &plan, const VasteMap &uitpak)
{
    const fs::path pad = uitpak.pad();
    if (pad.empty())
        throw FileError(QStringLiteral("De map %1 is tijdens het terugzetten door iets anders vervangen.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(NaastGegevens(plan.plek, ".~uitpak")))));
    const QString wortel = Getoond(pad);
    QHash<QString, const Tabelplek *> perGelijk;
    for (const Tabelplek &plek : Tabelplekken())
        perGelijk.insert(lookAlikeKey(plek.pad), &plek);
    QList<Vermelding> bezwaren;
    QSet<QByteArray> gezien;
    for (const Terugzetplan::Lid &lid : plan.uitpakken) {
        if (lid.map || gezien.contains(lid.doel))
            continue;
        gezien.insert(lid.doel);
        const QString naam = QFile::decodeName(lid.doel);
        const Tabelplek *plek = perGelijk.value(lookAlikeKey(naam));
        if (!plek)
            continue;
        const QString map = QDir(wortel).filePath(plek->pad.section(QLatin1Char('/'), 0, -2));
        const QString opent = findIgnoringCase(map, plek->pad.section(QLatin1Char('/'), -1));
        if (!opent.isEmpty() && QDir(wortel).relativeFilePath(opent) != naam)
            continue;
        const QString bezwaar = bezwaarTegenTabel(QDir(wortel).filePath(naam), plek->opbouw);
        if (!bezwaar.isEmpty())
            bezwaren << Vermelding{QDir::toNativeSeparators(QDir(FileNames::DataFolder).filePath(naam)), bezwaar};
    }
    if (!bezwaren.isEmpty())
        throw KorvelError(QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: deze tabellen erin zijn "
                                         "beschadigd of niet zoals Korvel ze maakt:\n\n%2")
                              .arg(Zichtbaar(QDir::toNativeSeparators(gevonden)), LijstInMelding(bezwaren)));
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
    const QString data = QDir(FileNames::DataFolder).absolutePath();
    for (Table *t : dm.allTables()) {
        const QString map = QDir(t->folder().isEmpty() ? QStringLiteral(".") : t->folder()).absolutePath();
        if (sameFileName(map, data) || fileNameKey(map).startsWith(fileNameKey(data + QLatin1Char('/'))))
            t->close();
    }
}

namespace {

// A data folder over a limit of a backup (its bytes, or the number of its
// entries), and what brings it there: each link followed first, then the
// entries of the data folder, the largest first, until what they bring is
// more than the limit is over.
QString teGroot(const Mapinhoud &inhoud, const QString &data)
{
    const bool teVeel = inhoud.teVeel;
    const auto maat = [teVeel](const Aandeel &a) { return teVeel ? a.ingangen : a.bytes; };
    QList<Aandeel> aandelen = inhoud.aandelen;
    std::stable_sort(aandelen.begin(), aandelen.end(), [&maat](const Aandeel &a, const Aandeel &b) {
        if (a.koppelingNaar.isEmpty() != b.koppelingNaar.isEmpty())
            return !a.koppelingNaar.isEmpty();
        return maat(a) > maat(b);
    });
    const QLocale nederlands(QLocale::Dutch, QLocale::Netherlands);
    QList<Vermelding> regels;
    qint64 genoemd = 0;
    const qint64 over = teVeel ? inhoud.aantal - kMaxIngangen : inhoud.bytes - kMaxBeveiliging;
    for (const Aandeel &a : std::as_const(aandelen)) {
        if (maat(a) == 0)
            continue;
        const QString hoeveel = teVeel ? QStringLiteral("%1 bestanden en mappen").arg(nederlands.toString(a.ingangen))
                                       : grootte(a.bytes);
        regels << Vermelding{
            QDir::toNativeSeparators(FileNames::DataFolder + QLatin1Char('/') + a.naam) +
                (a.koppelingNaar.isEmpty()
                     ? QString()
                     : QStringLiteral(" (een koppeling naar %1)").arg(QDir::toNativeSeparators(a.koppelingNaar))),
            (a.heel ? QString() : QStringLiteral("meer dan ")) + hoeveel};
        genoemd += maat(a);
        if (genoemd > over)
            break;
    }
    if (teVeel)
        return QStringLiteral("De map %1 toont meer dan %2 bestanden en mappen, meer dan Korvel in een beveiliging "
                              "opneemt (koppelingen die steeds weer naar dezelfde mappen leiden, tellen elke keer "
                              "mee). Er is geen beveiliging gemaakt. Het meeste daarvan komt van:\n\n%3")
            .arg(QDir::toNativeSeparators(data), nederlands.toString(kMaxIngangen), LijstInMelding(regels));
    return QStringLiteral("De map %1 beslaat meer dan de %2 die Korvel van een beveiliging kan terugzetten. Er is "
                          "geen beveiliging gemaakt. Het meeste daarvan komt van:\n\n%3")
        .arg(QDir::toNativeSeparators(data), grootte(kMaxBeveiliging), LijstInMelding(regels));
}

} // namespace

namespace {

// The data folder as the user reaches it (a link "Data" followed), held
// from the walk to the last file packed.
VasteMap houdDatamap(const QString &data)
{
    std::error_code fout;
    VasteMap datamap = VasteMap::open(systemPath(data), fout);
    if (fout == std::errc::no_such_file_or_directory || fout == std::errc::not_a_directory)
        throw FileError(QStringLiteral("De map \"%1\" bestaat niet.").arg(Zichtbaar(QDir::toNativeSeparators(data))));
    if (fout)
        throw FileError(
            QStringLiteral("Kan de map \"%1\" niet lezen: %2.")
                .arg(Zichtbaar(QDir::toNativeSeparators(data)), SysteemOorzaak(fout, Systeemcode::Richting::Lezen)));
    return datamap;
}

// The folder the archive goes to, held: others may add to it (a shared
// folder), so nothing there is made, opened or removed by a name another
// could have given it. What a killed backup left there goes (the user's
// own files under the names of its temporary files); another user's entry
// under the archive's name is not the user's to replace.
VasteMap houdDoelmap(const QString &archief)
{
    const QFileInfo doel(archief);
    std::error_code fout;
    VasteMap doelmap = VasteMap::open(systemPath(doel.absolutePath()), fout);
    if (fout)
        throw FileError(QStringLiteral("Kan archief \"%1\" niet schrijven: %2.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(archief)), SchrijfOorzaak(archief, fout.value())));
    const QString tijdelijkVoor = QLatin1Char('~') + doel.fileName();
    const EigenOpSchijf eigen(doelmap);
    for (const QByteArray &naam : doelmap.namen(fout))
        if (isZipRest(QFile::decodeName(naam), tijdelijkVoor)) {
            const Kijk rest = doelmap.kijk(naam);
            std::error_code weg;
            if (rest.soort == Kijk::Soort::Bestand && eigen.isEigen(rest))
                doelmap.verwijder(naam, false, weg);
        }
    if (const Kijk staat = doelmap.kijk(QFile::encodeName(doel.fileName()));
        staat.soort != Kijk::Soort::Geen && !eigen.isEigen(staat))
        throw FileError(QStringLiteral("Kan archief \"%1\" niet schrijven: wat onder die naam staat, is %2, en "
                                       "Korvel vervangt dat niet. Kies een andere map.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(archief)), vanAnder(staat.eigenaar)));
    return doelmap;
}

// The members of the archive from the walk of the data folder, and in
// beveiligd what is left out and why. A backup made into the data folder
// itself does not pack the older one standing there (oudArchief), whatever
// way the walk reached it.
QList<ZipMember> ledenVan(Mapinhoud &inhoud, const VasteMap &datamap, const Kijk &oudArchief, Beveiligd &beveiligd)
{
    // What SQLite keeps beside a table belongs to the table as it was
    // written, and is not packed. A table beside which something else
    // stands under such a name is packed as it is, not rolled back; where
    // that is no file or folder (a pipe), the walk names it.
    RondAfgebrokenWijzigingenAf(inhoud, datamap);
    LaatSqliteWeg(inhoud);
    // What another disk mounted in the data folder holds is not the data
    // folder's; no restore could put it back there.
    for (const QByteArray &koppelpunt : std::as_const(inhoud.koppelpunten))
        inhoud.weggelaten << Weggelaten{QFile::decodeName(koppelpunt),
                                        QStringLiteral("op deze map is een andere schijf of map gekoppeld (een "
                                                       "koppelpunt); wat daar staat, is niet opgenomen")};
    for (const Weggelaten &w : std::as_const(inhoud.weggelaten))
        beveiligd.weggelaten << Vermelding{QDir::toNativeSeparators(FileNames::DataFolder + QLatin1Char('/') + w.naam),
                                           w.waarom};
    std::sort(beveiligd.weggelaten.begin(), beveiligd.weggelaten.end(),
              [](const Vermelding &a, const Vermelding &b) { return a.pad < b.pad; });
    QList<ZipMember> leden;
    for (const Ingang &in : std::as_const(inhoud.ingangen)) {
        const quint32 rechten = quint32(in.rechten) & 07777;
        if (in.soort == Ingang::Soort::Map) {
            leden << ZipMember{in.naam + QLatin1Char('/'), {}, {}, in.pad + '/', 0040000 | rechten};
            continue;
        }
        if (in.isZelfde(oudArchief))
            continue;
        leden << ZipMember{in.naam, {}, in.bron, in.pad, 0100000 | rechten, std::pair{in.schijf, in.nummer}};
        ++beveiligd.bestanden;
    }
    return leden;
}

// The archive holds the members' addresses and bank numbers: it gets the
// user's default permissions (those of a newly made file), but never more
// readable to others than the data folder.
unsigned archiefRechten(const VasteMap &datamap)
{
    unsigned rechten = 0666 & ~Aanmaakmasker();
    const unsigned dataRechten = unsigned(datamap.zelf().rechten);
    if (!(dataRechten & 0040))
        rechten &= ~0070u;
    if (!(dataRechten & 0004))
        rechten &= ~0007u;
    return rechten;
}

// The archive's temporary file: made under a name of its own that nobody
// can guess, open to the user alone, where nothing stands under that name.
Descriptor maakTijdelijk(const VasteMap &doelmap, const QString &archief, QByteArray &tijdelijk)
{
    const QString tijdelijkVoor = QLatin1Char('~') + QFileInfo(archief).fileName();
    std::error_code fout;
    Descriptor fd;
    for (int poging = 0; !fd && poging < 100; ++poging) {
        static const char kTekens[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QByteArray staart(6, 'x');
        for (char &c : staart)
            c = kTekens[QRandomGenerator::system()->bounded(int(sizeof kTekens - 1))];
        tijdelijk = QFile::encodeName(tijdelijkVoor) + '.' + staart;
        fd = doelmap.maakBestand(tijdelijk, fout);
        if (!fd && fout != std::errc::file_exists)
            break;
    }
    if (!fd)
        throw FileError(QStringLiteral("Kan archief \"%1\" niet schrijven: %2.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(archief)), SchrijfOorzaak(archief, fout.value())));
    return fd;
}

// The archive written through its temporary file and put in place of an
// older backup: only the name of the archive is replaced, never what it
// may point to; and only while the temporary name holds the file this
// backup wrote (gemaakt; in a folder others may rename in, another's file
// could stand there now). Throws FileError.
void schrijfArchief(const VasteMap &doelmap, const QString &archief, Descriptor &fd, const QByteArray &tijdelijk,
                    unsigned rechten, const QList<ZipMember> &leden)
{
    const QString getoondArchief = Zichtbaar(QDir::toNativeSeparators(archief));
    const QString getoondTijdelijk = Zichtbaar(
        QDir::toNativeSeparators(QDir(QFileInfo(archief).absolutePath()).filePath(QFile::decodeName(tijdelijk))));
    const QByteArray archiefnaam = QFile::encodeName(QFileInfo(archief).fileName());
    const Kijk gemaakt = fd.kijk();
#ifndef Q_OS_WIN
    // A disk that keeps no permissions (a stick through a FUSE driver)
    // keeps its own.
    if (::fchmod(fd.fd(), mode_t(rechten)) != 0 && !GeenRechtenOpSchijf(errno))
        throw FileError(
            QStringLiteral("Kan de rechten van \"%1\" niet zetten: %2.").arg(getoondTijdelijk, SysteemOorzaak(errno)));
#else
    Q_UNUSED(rechten)
#endif
    writeZipTo(fd.fd(), getoondTijdelijk, leden);
    if (const std::error_code dicht = fd.sluit())
        throw FileError(
            QStringLiteral("Kan archief \"%1\" niet schrijven: %2.").arg(getoondTijdelijk, SysteemOorzaak(dicht)));
    std::error_code fout;
    if (!gemaakt.isZelfde(doelmap.kijk(tijdelijk))) {
        fout = Veranderd();
    } else if (doelmap.vervang(tijdelijk, doelmap, archiefnaam, fout) && !gemaakt.isZelfde(doelmap.kijk(archiefnaam))) {
        // Swapped between the look and the rename: what was renamed is not
        // this backup, and goes back under the name it had.
        std::error_code terug;
        doelmap.hernoem(archiefnaam, doelmap, tijdelijk, terug);
        fout = Veranderd();
    }
    if (fout)
        throw FileError(QStringLiteral("Kan \"%1\" niet vervangen: %2.")
                            .arg(getoondArchief, fout == Veranderd()
                                                     ? QStringLiteral("het tijdelijke bestand is door iets anders "
                                                                      "vervangen")
                                                     : SysteemOorzaak(fout)));
    if (!doelmap.maakVast(fout))
        throw FileError(QStringLiteral("Kan archief \"%1\" niet op de schijf vastleggen: %2.")
                            .arg(getoondArchief, SysteemOorzaak(fout)));
}

} // namespace

Beveiligd MaakBeveiliging(const QString &archief, ProgressSink &voortgang)
{
    const QString data = QDir(FileNames::DataFolder).absolutePath();
    const Gegevensplek plek = VindGegevensplek();
    if (plek.kring)
        throw FileError(KringMelding(plek, QStringLiteral(" en maak de beveiliging opnieuw.")));
    // Nothing on the way that another user could swap for a folder of its
    // own meanwhile.
    if (const QString onveilig = OnveiligeWegen({plek.data, plek.map, QFileInfo(archief).absolutePath()},
                                                QStringLiteral("Korvel maakt daarom hier geen beveiliging."));
        !onveilig.isEmpty())
        throw FileError(onveilig);
    const VasteMap datamap = houdDatamap(data);
    voortgang.status(QStringLiteral(" Bezig met beveiligen bestanden ... "));
    const VasteMap doelmap = houdDoelmap(archief);

    // Counted no further than a restore takes: a link to a large folder
    // costs no walk of all of it.
    Mapinhoud inhoud = LeesGegevensmap(datamap, systemPath(data), Koppelingen::Volgen, kMaxBeveiliging, kMaxIngangen);
    if (inhoud.teGroot || inhoud.teVeel)
        throw FileError(teGroot(inhoud, data));
    Beveiligd beveiligd;
    const QList<ZipMember> leden = ledenVan(inhoud, datamap,
                                            doelmap.kijk(QFile::encodeName(QFileInfo(archief).fileName())), beveiligd);
    if (beveiligd.bestanden == 0)
        return beveiligd;

    QByteArray tijdelijk;
    Descriptor fd = maakTijdelijk(doelmap, archief, tijdelijk);
    // The file this backup made, known by what it is: its name may change.
    const Kijk gemaakt = fd.kijk();
    try {
        schrijfArchief(doelmap, archief, fd, tijdelijk, archiefRechten(datamap), leden);
    } catch (...) {
        // Removed only while the name holds the file this backup made.
        std::error_code weg;
        if (gemaakt.isZelfde(doelmap.kijk(tijdelijk)))
            doelmap.verwijder(tijdelijk, false, weg);
        throw;
    }
    return beveiligd;
}

namespace {

// The name under which the folder lists the archive, by the program's name
// rule: its own spelling first, then the first other in the order of their
// bytes; never a folder. Where the folder cannot be listed, its own
// spelling where something stands there. Empty where there is none.
QByteArray archiefnaamIn(const VasteMap &map, const QString &naam)
{
    const QByteArray eigen = QFile::encodeName(naam);
    const auto geenMap = [&map](const QByteArray &n) {
        const Kijk k = map.kijk(n);
        return k.soort != Kijk::Soort::Geen && k.soort != Kijk::Soort::Map;
    };
    std::error_code fout;
    std::vector<QByteArray> namen = map.namen(fout);
    if (fout)
        return geenMap(eigen) ? eigen : QByteArray();
    if (std::find(namen.cbegin(), namen.cend(), eigen) != namen.cend() && geenMap(eigen))
        return eigen;
    std::sort(namen.begin(), namen.end());
    for (const QByteArray &n : namen)
        if (n != eigen && sameFileName(QFile::decodeName(n), naam) && geenMap(n))
            return n;
    return {};
}

// What stands under the archive's name where it is no plain file of the
// user's own (as its disk shows owners), as a sentence goes on after its
// name; empty where it is one.
QString vreemd(const Kijk &kijk, const EigenOpSchijf &eigen)
{
    switch (kijk.soort) {
    case Kijk::Soort::Bestand:
        return eigen.isEigen(kijk) ? QString() : QStringLiteral("is ") + vanAnder(kijk.eigenaar);
    case Kijk::Soort::Koppeling:
        return eigen.isEigen(kijk) ? QStringLiteral("is een koppeling")
                                   : QStringLiteral("is een koppeling ") + vanAnder(kijk.eigenaar);
    default:
        return QStringLiteral("is geen gewoon bestand");
    }
}

} // namespace

Beveiliging LeesBeveiliging(const QString &archief)
{
    Beveiliging beveiliging;
    const QFileInfo info(archief);
    // The folder held, so that what is looked at under the name is what is
    // opened: in a shared folder another may put anything there.
    std::error_code fout;
    const VasteMap map = VasteMap::open(systemPath(info.path()), fout);
    const QByteArray naam = fout ? QByteArray() : archiefnaamIn(map, info.fileName());
    if (naam.isEmpty())
        return beveiliging;
    beveiliging.pad = QDir(info.path()).filePath(QFile::decodeName(naam));
    const Kijk gezien = map.kijk(naam);
    const EigenOpSchijf eigen(map);
    beveiliging.vreemd = vreemd(gezien, eigen);
    Descriptor fd;
    if (beveiliging.vreemd.isEmpty()) {
        // Neither through a link nor waiting on a pipe; judged again by
        // what was opened, which may have been swapped since the look.
        fd = map.openBestand(naam, fout);
        if (fd)
            beveiliging.vreemd = vreemd(fd.kijk(), eigen);
        else if (fout == std::errc::invalid_argument || fout == std::errc::too_many_symbolic_link_levels)
            beveiliging.vreemd = vreemd(map.kijk(naam), eigen);
    }
    if (!beveiliging.vreemd.isEmpty()) {
        beveiliging.staat = Beveiliging::Staat::Vreemd;
        beveiliging.bezwaar = QStringLiteral("Het beveiligingsbestand %1 %2. Korvel zet alleen een beveiliging terug "
                                             "die een gewoon bestand van uzelf is.")
                                  .arg(Zichtbaar(QDir::toNativeSeparators(beveiliging.pad)), beveiliging.vreemd) +
                              ongewijzigd;
        return beveiliging;
    }
    std::shared_ptr<Terugzetplan> plan;
    try {
        if (!fd)
            throw FileError(QStringLiteral("Kan archief \"%1\" niet openen: %2.")
                                .arg(beveiliging.pad, SysteemOorzaak(fout, Systeemcode::Richting::Lezen)));
        plan = MaakTerugzetplan(std::make_unique<ZipReader>(fd.fd(), beveiliging.pad));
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
                                  .arg(gevonden, FileNames::DataFolder, LijstInMelding(plan->geweigerd)) +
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
    case Beveiliging::Staat::Vreemd:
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
    if (ruimEerdereTerugzettingOp(beveiliging.pad, *beveiliging.plan, voortgang)) {
        beveiliging = LeesBeveiliging(archief);
        if (beveiliging.staat == Beveiliging::Staat::Geen)
            return {};
        weigerWatNietKan(beveiliging);
    }
    const Terugzetplan &plan = *beveiliging.plan;
    const QString &gevonden = beveiliging.pad;

    Terugzetting terugzetting(plan);
    QStringList opmerkingen;
    try {
        weigerTeGroot(gevonden, plan);
        // The data folder is still the one the plan looked at.
        if (plan.datamap.isOpen() &&
            !plan.datamap.zelf().isZelfde(plan.boven.kijk(QFile::encodeName(QFileInfo(plan.plek.map).fileName()))))
            throw FileError(QStringLiteral("De map %1 is veranderd sinds ze werd bekeken. Zet de beveiliging opnieuw "
                                           "terug.")
                                .arg(Zichtbaar(QDir::toNativeSeparators(plan.plek.data))));
        terugzetting.begin();
        Uitpak uitpak{terugzetting.uitpak(), systemPath(NaastGegevens(plan.plek, ".~uitpak"))};
        Maprechten rechten;
        Herkomst herkomst(kopieerData(plan, uitpak, rechten, opmerkingen, terugzetting.notitie()));
        pakUit(plan, uitpak, rechten, herkomst);
        weigerVreemdeTabellen(gevonden, plan, terugzetting.uitpak());
        zetMaprechten(uitpak, rechten);
        terugzetting.maakKlaar();
        terugzetting.besluit();
    } catch (...) {
        QString over;
        try {
            over = terugzetting.ruimUitpakOp();
        } catch (const KorvelError &e) {
            over = e.message();
        }
        gooiOngewijzigd(std::current_exception(), over);
    }

    voortgang.status(QStringLiteral(" Bezig met vervangen van de map %1 ... ").arg(FileNames::DataFolder));
    terugzetting.neemInGebruik();
    voortgang.status(QStringLiteral(" Bezig met opruimen ... "));
    Teruggezet teruggezet{plan.bestanden, {}};
    if (const QString over = terugzetting.ruimOudOp(); !over.isEmpty())
        opmerkingen << over;
    teruggezet.opmerking = opmerkingen.join(QStringLiteral("\n\n"));
    return teruggezet;
}
