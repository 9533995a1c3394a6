#include "frame/beveiliging.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/lijstinmelding.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/staphaak.h"
#include "base/systeemfout.h"
#include "base/table.h"
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/datmod.h"
#include "frame/gegevensmap.h"
#include "frame/terugzetplan.h"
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const QString kArchiefnaam = QStringLiteral("Korvel.bck");

// The restore's folders beside the data folder: the archive is unpacked
// into the first, which is renamed to the second only when it is complete;
// the third holds the old data folder while the new one is put in place.
// Which of them exist tells how far a restore came (see
// HerstelOnderbrokenTerugzetting): each name only ever holds one thing.
QString uitpakMap(const Gegevensplek &plek)
{
    return NaastGegevens(plek, ".~uitpak");
}
QString terugMap(const Gegevensplek &plek)
{
    return NaastGegevens(plek, ".~terug");
}
QString oudMap(const Gegevensplek &plek)
{
    return NaastGegevens(plek, ".~oud");
}
// The note of the folders of the data folder that a restore opened to
// read them (see Geopend).
QString geopendNotitie(const Gegevensplek &plek)
{
    return NaastGegevens(plek, ".~geopend");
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
QStringList bezetteNamen(const Gegevensplek &plek)
{
    QStringList bezet;
    for (const QString &pad : {uitpakMap(plek), terugMap(plek), oudMap(plek)})
        if (plekVan(pad) == Plek::Anders)
            bezet << pad;
    // The note is a file of its own.
    const QFileInfo notitie(geopendNotitie(plek));
    if (notitie.isSymLink() || notitie.isJunction() || (notitie.exists() && !notitie.isFile()))
        bezet << notitie.filePath();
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

QString inMap(const QString &map)
{
    return QStringLiteral(" (map %1)").arg(QDir::toNativeSeparators(map));
}

// A folder of the restore, removed; under its name a link or a file is no
// folder of the restore and stays (see bezetteNamen). Where something in it
// cannot be removed, what is left goes aside under a name of its own
// ("Data.~rest"), so that it holds up no later restore. Returns the
// sentence for the user of what could not be removed; empty when all went.
QString ruimWeg(const Gegevensplek &plek, const QString &map)
{
    if (plekVan(map) != Plek::Map)
        return {};
    const Verwijderfout fout = VerwijderBoom(systemPath(map));
    if (!fout)
        return {};
    QString waar = Getoond(fout.pad);
    const auto reden = [&] {
        return QStringLiteral("%1 kan niet worden verwijderd: %2.").arg(QDir::toNativeSeparators(waar), fout.waarom());
    };
    QString rest = NaastGegevens(plek, ".~rest");
    for (int n = 2; plekVan(rest) != Plek::Leeg; ++n)
        rest = NaastGegevens(plek, ".~rest") + QString::number(n);
    if (!QDir().rename(map, rest))
        return reden() +
               QStringLiteral(" De map %1 staat er nog; verwijder die zelf.").arg(QDir::toNativeSeparators(map));
    // Named where it stands now.
    if (waar.startsWith(map + QLatin1Char('/')))
        waar.replace(0, map.size(), rest);
    return reden() + QStringLiteral(" Wat er van de map %1 over is, staat nu in de map %2; verwijder die zelf.")
                         .arg(QDir::toNativeSeparators(map), QDir::toNativeSeparators(rest));
}

// The names in the folder that holds the data folder and the restore's
// folders on the disk: after the renames that decide a restore or put it
// in place, a power cut brings back what they made. A disk that cannot say
// it did leaves the renames as the system has them; nothing can be undone
// then.
void zetNamenVast(const Gegevensplek &plek)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(QFileInfo(plek.map).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(plek)
#endif
}

// The restored folder in the place of the data folder: the data folder goes
// aside under its own name first. Throws FileError, leaving the folders as
// the failed step found them.
void zetTeruggezetteMapOpZijnPlaats(const Gegevensplek &plek)
{
    const QString &data = plek.map;
    if (QFileInfo(data).isDir()) {
        stap();
        if (!QDir().rename(data, oudMap(plek)))
            throw FileError(QStringLiteral("De map %1 kan niet opzij worden gezet; is een bestand daarin nog in "
                                           "gebruik?")
                                .arg(QDir::toNativeSeparators(data)));
    }
    stap();
    if (!QDir().rename(terugMap(plek), data))
        throw FileError(QStringLiteral("De map %1 kan niet de plaats van de map %2 innemen.")
                            .arg(QDir::toNativeSeparators(terugMap(plek)), QDir::toNativeSeparators(data)));
    zetNamenVast(plek);
}

// A restored folder that is not to be used after all gets the name of an
// unfinished one again before it is removed: a kill while it is removed
// then leaves no half folder under the name of a complete one. False when
// it keeps its name; over is then what its removal could not remove.
bool neemTerugzettingTerug(const Gegevensplek &plek, QString &over)
{
    stap();
    if (!QDir().rename(terugMap(plek), uitpakMap(plek)))
        return false;
    over = ruimWeg(plek, uitpakMap(plek));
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
// names. True when it changed what stands, the data folder perhaps too.
bool ruimEerdereTerugzettingOp(const QString &gevonden, ProgressSink &voortgang)
{
    const QString hersteld = HerstelOnderbrokenTerugzetting();
    if (!hersteld.isEmpty())
        voortgang.status(hersteld);
    const QStringList bezet = bezetteNamen(VindGegevensplek());
    if (!bezet.isEmpty())
        throw KorvelError(
            QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet.\n\n").arg(QDir::toNativeSeparators(gevonden)) +
            bezetMelding(bezet) + ongewijzigd);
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

// Whether an entry of exactly the name of pad stands, which then neither
// the copy nor the unpack made: asked only where the name was found taken
// under another spelling that one of them made, which the disk may have
// found for it. Taken as so where the folder cannot be listed.
bool staatOnderEigenNaam(const fs::path &pad)
{
    return StaatInLijst(pad).value_or(true);
}

// Two members of the archive that the disk takes for one entry: the one
// would end in the other's place.
[[noreturn]] void gooiEenNaam(const QByteArray &eerder, const QByteArray &doel)
{
    throw KorvelError(QStringLiteral("De schijf waar de map %1 op staat, maakt geen verschil tussen hoofdletters en "
                                     "kleine letters. Daar vallen deze namen uit de beveiliging samen, zodat het ene "
                                     "bestand het andere zou vervangen:\n\n%2\n\nZet de beveiliging terug op een "
                                     "schijf die dat verschil wel maakt.")
                          .arg(QDir::toNativeSeparators(VindGegevensplek().data),
                               LijstInMelding({EenNaamZin(InData(eerder), InData(doel))})));
}

// A folder of the unpacked folder: made where nothing stands, and where the
// copy of the data folder holds a link (a copy of one in the data folder),
// in its place; a link is never followed into, and a folder that stands
// already is used (a disk that ignores case may give it under another
// spelling: the two become one, which loses nothing). Throws where
// something else stands: naming the member the unpack made there under
// another spelling, else a FileError.
void maakMap(const fs::path &uitpak, const QByteArray &pad, Herkomst &herkomst)
{
    QByteArray tot;
    for (const QByteArray &deel : pad.split('/')) {
        if (deel.isEmpty())
            continue;
        tot = PadIn(tot, deel);
        const fs::path plek = uitpak / tot.toStdString();
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(plek, ec);
        if (fs::is_directory(status))
            continue;
        ec.clear();
        if (fs::exists(status)) {
            Herkomst::Maker maker = herkomst.wie(tot);
            if (maker.naam != tot && staatOnderEigenNaam(plek))
                maker = {};
            if (maker.door == Herkomst::Door::Uitpak && maker.naam != tot)
                gooiEenNaam(maker.naam, tot);
            // Only the copy's link goes: what stands there otherwise is a
            // file of the user's, or nobody's.
            if (!fs::is_symlink(status) || maker.door != Herkomst::Door::Kopie)
                throw MapFout(Getoond(plek), fs::is_symlink(status) ? EEXIST : ENOTDIR);
            stap();
            fs::remove(uitpak / maker.naam.toStdString(), ec);
            herkomst.weg(maker.naam);
        }
        if (!ec)
            fs::create_directory(plek, ec);
        if (ec)
            throw FileError(QStringLiteral("Kan map \"%1\" niet aanmaken: %2.").arg(Getoond(plek), SysteemOorzaak(ec)));
        herkomst.uitgepakt(tot);
    }
}

// What the restore gives a folder of the user's own that the user may not
// read, to copy it: read and search for its owner.
constexpr unsigned kGeopend = 0500;

// The folder closed again as rechten says it was: only what the restore
// gave it and it did not have is taken away, so that nothing is ever added
// (a note is outside input, see sluitGeopendeMappen). Where a folder took
// none of it, nothing changes.
void sluitMap(const fs::path &data, const QByteArray &rel, unsigned rechten)
{
    ZetEigenMapRechten(data, rel, [rechten](unsigned nu) { return nu & ~(kGeopend & ~rechten); });
}

// Folders of the user's own in the data folder that the user may not read
// as they stand (mode 0000): opened to their owner while the restore copies
// them, and closed again afterwards. A note beside the data folder names
// each with its permissions before it is opened, so that what a kill left
// open is closed at the next start (sluitGeopendeMappen).
class Geopend
{
public:
    Geopend(const Gegevensplek &plek, const fs::path &data) : m_plek(plek), m_data(data) {}
    ~Geopend() { sluit(); }
    Geopend(const Geopend &) = delete;
    Geopend &operator=(const Geopend &) = delete;

    void open(const QByteArray &rel, fs::perms rechten)
    {
        m_mappen.append({rel, rechten});
        QStringList regels;
        for (const auto &[map, r] : std::as_const(m_mappen))
            regels << QStringLiteral("%1 %2")
                          .arg(int(r) & 07777, 4, 8, QLatin1Char('0'))
                          .arg(QString::fromLatin1(map.toHex()));
        stap();
        writeLines(geopendNotitie(m_plek), regels);
        stap();
        ZetEigenMapRechten(m_data, rel, [](unsigned nu) { return nu | kGeopend; });
    }

    void sluit()
    {
        if (m_mappen.isEmpty())
            return;
        for (auto it = m_mappen.crbegin(); it != m_mappen.crend(); ++it) {
            stap();
            sluitMap(m_data, it->first, unsigned(it->second));
        }
        m_mappen.clear();
        stap();
        QFile::remove(geopendNotitie(m_plek));
    }

private:
    Gegevensplek m_plek;
    fs::path m_data;
    QList<std::pair<QByteArray, fs::perms>> m_mappen;
};

// The folders of the walk that the user may not read as they stand,
// opened and walked; their entries join the walk after the folder itself.
// Throws FileError when something in them cannot be read all the same, or
// another disk is mounted in them, which the plan could not see.
void leesDichteMappen(Mapinhoud &inhoud, const Gegevensplek &plek, const fs::path &data, Geopend &geopend)
{
    QHash<QByteArray, fs::perms> rechten;
    for (const Ingang &in : std::as_const(inhoud.ingangen))
        if (in.soort == Ingang::Soort::Map)
            rechten.insert(in.pad, in.rechten);
    while (!inhoud.dicht.isEmpty()) {
        const QByteArray rel = inhoud.dicht.takeFirst();
        geopend.open(rel, rechten.value(rel));
        Mapinhoud binnen = LeesGegevensmap(data / rel.toStdString(), Koppelingen::AlsKoppeling);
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
        throw FileError(OnleesbareData(plek, inhoud.weggelaten));
}

// The data folder again under uitpak, as the file system holds it, as the
// start of the restored folder: a file linked where the file system allows
// it, and copied otherwise; a link as a link, pointing where it points. A
// file that the archive puts back is not taken: the unpack makes it anew,
// so the data folder's own file is never written through the link. A
// table whose change was broken off is made whole first; one that cannot
// be is named in opmerkingen. What SQLite keeps beside a table stays
// behind: beside a table that the restore replaces, SQLite would roll the
// old table's pages onto it. Returns each entry it made, by its place
// below uitpak.
QList<QByteArray> kopieerData(const Terugzetplan &plan, const fs::path &uitpak, Maprechten &rechten,
                              QStringList &opmerkingen)
{
    const fs::path data = systemPath(plan.plek.map);
    Mapinhoud inhoud = plan.data;
    Geopend geopend(plan.plek, data);
    leesDichteMappen(inhoud, plan.plek, data, geopend);
    QSet<QByteArray> vervangen;
    for (const Terugzetplan::Lid &lid : plan.uitpakken)
        if (!lid.map)
            vervangen.insert(lid.doel);
    // What the rollback removes beside a table is SQLite's, and stays
    // behind all the same. A table kept as it is where it could not be
    // rolled back is named, unless the archive replaces it.
    for (const Weggelaten &w : RondAfgebrokenWijzigingenAf(inhoud, data))
        if (!vervangen.contains(DoelVan(plan, QFile::encodeName(w.naam))))
            opmerkingen << InData(QFile::encodeName(w.naam)) + QStringLiteral(": ") + w.waarom;
    LaatSqliteWeg(inhoud);
    stap();
    std::error_code ec;
    if (!fs::create_directory(uitpak, ec) || ec)
        throw FileError(QStringLiteral("Kan map \"%1\" niet aanmaken: %2.")
                            .arg(Getoond(uitpak), SysteemOorzaak(ec ? ec : std::make_error_code(std::errc::file_exists))));
    QList<QByteArray> gemaakt;
    gemaakt.reserve(inhoud.ingangen.size());
    for (const Ingang &in : std::as_const(inhoud.ingangen)) {
        const QByteArray doel = DoelVan(plan, in.pad);
        if (in.soort != Ingang::Soort::Map && vervangen.contains(doel))
            continue;
        const fs::path naar = uitpak / doel.toStdString();
        stap();
        switch (in.soort) {
        case Ingang::Soort::Map:
            fs::create_directory(naar, ec);
            if (ec)
                throw FileError(
                    QStringLiteral("Kan map \"%1\" niet kopiëren: %2.").arg(InData(in.pad), SysteemOorzaak(ec)));
            rechten[doel] = in.rechten;
            break;
        case Ingang::Soort::Koppeling: {
            const fs::path waarheen = fs::read_symlink(in.bron, ec);
            if (!ec)
                fs::create_symlink(waarheen, naar, ec);
            if (ec)
                throw FileError(
                    QStringLiteral("Kan de koppeling \"%1\" niet kopiëren: %2.").arg(InData(in.pad), SysteemOorzaak(ec)));
            break;
        }
        case Ingang::Soort::Bestand:
        case Ingang::Soort::Anders:
            fs::create_hard_link(in.bron, naar, ec);
            if (ec && in.soort == Ingang::Soort::Bestand) {
                PendingFile kopie(naar, in.rechten, Getoond(naar));
                // Read by its own bytes: a name that is no UTF-8 too.
                std::ifstream bron(in.bron, std::ios::binary);
                if (!bron)
                    throw LeesFout(InData(in.pad), errno);
                std::vector<char> stuk(1 << 20);
                while (bron.read(stuk.data(), std::streamsize(stuk.size())) || bron.gcount() > 0)
                    kopie.write(stuk.data(), qsizetype(bron.gcount()));
                if (bron.bad())
                    throw LeesFout(InData(in.pad), errno);
                kopie.commit();
                ec.clear();
            }
            if (ec)
                throw FileError(QStringLiteral("Kan \"%1\" niet kopiëren: %2.").arg(InData(in.pad), SysteemOorzaak(ec)));
            break;
        }
        gemaakt << doel;
    }
    return gemaakt;
}

#ifndef Q_OS_WIN
// A member's file that could not be written, named where it failed: in the
// unpacked folder.
[[noreturn]] void lidFout(const fs::path &pad, int code)
{
    throw FileError(
        QStringLiteral("Kan bestand \"%1\" niet schrijven: %2.").arg(Getoond(pad), SchrijfOorzaak(Getoond(pad), code)));
}

// A member's file made anew at its place in the unpacked folder, never
// through what stands there: what the copy of the data folder made there
// (a link too) goes as an entry first. A name that the disk gives to an
// entry the unpack made for another member stops the restore, naming both;
// an entry that neither the copy nor the unpack made is never removed, and
// stops it too. Returns the open file.
int maakLidbestand(const fs::path &uitpak, const QByteArray &doel, Herkomst &herkomst)
{
    constexpr int kVlaggen = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    const fs::path pad = uitpak / doel.toStdString();
    for (int poging = 0;; ++poging) {
        const int fd = ::open(pad.c_str(), kVlaggen, 0600);
        if (fd >= 0) {
            herkomst.uitgepakt(doel);
            return fd;
        }
        if (errno != EEXIST || poging > 0)
            lidFout(pad, errno);
        Herkomst::Maker maker = herkomst.wie(doel);
        if (maker.naam != doel && staatOnderEigenNaam(pad))
            maker = {};
        if (maker.door == Herkomst::Door::Uitpak && maker.naam != doel)
            gooiEenNaam(maker.naam, doel);
        struct stat st;
        if (::lstat(pad.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            lidFout(pad, EISDIR);
        if (maker.door == Herkomst::Door::Niemand)
            lidFout(pad, EEXIST);
        // The copy's entry, or this member's own where the archive holds
        // it twice: the later one counts.
        if (::unlink((uitpak / maker.naam.toStdString()).c_str()) != 0 && errno != ENOENT)
            lidFout(pad, errno);
        if (maker.door == Herkomst::Door::Kopie)
            herkomst.weg(maker.naam);
    }
}
#endif

// The members of the plan unpacked over the copy: each under its own name,
// with its own bytes and permissions, an entry in its way (a link among
// them) replaced as an entry. Nothing is synced here: the whole folder is
// made durable at once before the restore is decided (maakDuurzaam).
// Throws FileError for a member that cannot be read or written. herkomst
// knows what the copy of the data folder made.
void pakUit(const Terugzetplan &plan, const fs::path &uitpak, Maprechten &rechten, Herkomst &herkomst)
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
            maakMap(uitpak, lid.doel, herkomst);
            if (eigen)
                rechten[lid.doel] = *eigen;
            continue;
        }
        maakMap(uitpak, MapVan(lid.doel), herkomst);
        const fs::path pad = uitpak / lid.doel.toStdString();
#ifdef Q_OS_WIN
        // Streamed into the file, so a member costs no more memory than one
        // buffer.
        PendingFile uit(pad, eigen, Getoond(pad));
        plan.zip->read(*lid.lid, kMaxBeveiliging, [&](const char *bytes, qsizetype n) { uit.write(bytes, n); });
        uit.commit();
#else
        const int fd = maakLidbestand(uitpak, lid.doel, herkomst);
        try {
            // A disk that keeps no permissions gives the file its own.
            if (::fchmod(fd, lid.lid->mode != 0 ? mode_t(lid.lid->mode & 0777 & ~masker) : mode_t(0666 & ~masker)) != 0 &&
                !GeenRechtenOpSchijf(errno))
                lidFout(pad, errno);
            // Streamed into the file, so a member costs no more memory
            // than one buffer.
            plan.zip->read(*lid.lid, kMaxBeveiliging, [&](const char *bytes, qsizetype n) {
                while (n > 0) {
                    const ssize_t geschreven = ::write(fd, bytes, size_t(n));
                    if (geschreven < 0 && errno == EINTR)
                        continue;
                    if (geschreven <= 0)
                        lidFout(pad, geschreven < 0 ? errno : ENOSPC);
                    bytes += geschreven;
                    n -= qsizetype(geschreven);
                }
            });
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0)
            lidFout(pad, errno);
#endif
    }
}

// The folders' permissions, the deepest first, so that a folder still
// takes its own once the one above is read-only. A disk that keeps no
// permissions keeps its own.
void zetMaprechten(const fs::path &uitpak, const Maprechten &rechten)
{
    for (auto it = rechten.crbegin(); it != rechten.crend(); ++it) {
        stap();
        std::error_code ec;
        const fs::path map = uitpak / it->first.toStdString();
        fs::permissions(map, it->second, ec);
        if (ec && !GeenRechtenOpSchijf(ec.value()))
            throw FileError(
                QStringLiteral("Kan de rechten van de map \"%1\" niet zetten: %2.").arg(Getoond(map), SysteemOorzaak(ec)));
    }
}

// Every file and folder of the unpacked folder on the disk, at once, before
// the restore is decided: one sync of the disk costs what one of each file
// would, many times over on a busy disk. Throws FileError when the disk
// cannot say it did.
void maakDuurzaam(const fs::path &uitpak)
{
#if defined(Q_OS_LINUX)
    const int fd = ::open(uitpak.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int code = fd < 0 || ::syncfs(fd) != 0 ? errno : 0;
    if (fd >= 0)
        ::close(fd);
    if (code != 0)
        throw FileError(
            QStringLiteral("Kan de teruggezette bestanden niet op de schijf vastleggen: %1.").arg(SysteemOorzaak(code)));
#elif !defined(Q_OS_WIN)
    Q_UNUSED(uitpak)
    ::sync();
#else
    // Each file was written through PendingFile, which put it on the disk.
    Q_UNUSED(uitpak)
#endif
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
                              .arg(QDir::toNativeSeparators(gevonden), LijstInMelding(bezwaren)));
}

// The restore is decided: the complete new folder under the name that says
// so, which the next start finishes (HerstelOnderbrokenTerugzetting).
// Throws FileError when it keeps its unfinished name.
void besluitTerugzetting(const Gegevensplek &plek)
{
    stap();
    if (!QDir().rename(uitpakMap(plek), terugMap(plek)))
        throw FileError(QStringLiteral("Kan de map %1 niet hernoemen.").arg(QDir::toNativeSeparators(uitpakMap(plek))));
    zetNamenVast(plek);
}

// The decided restore in the place of the data folder. Where that fails,
// the old data folder is put back and the restored one taken back, as
// before the restore; where that fails too, the restore stays decided and
// the next start finishes it. Throws FileError saying which.
void neemTerugzettingInGebruik(const Gegevensplek &plek)
{
    const QString &data = plek.map;
    try {
        zetTeruggezetteMapOpZijnPlaats(plek);
    } catch (const FileError &e) {
        if (!QFileInfo(data).isDir())
            QDir().rename(oudMap(plek), data);
        if (QString over; QFileInfo(data).isDir() && neemTerugzettingTerug(plek, over))
            throw FileError(e.message() + (over.isEmpty() ? QString() : QStringLiteral("\n\n") + over) + ongewijzigd);
        throw FileError(e.message() + QStringLiteral("\n\nDe teruggezette gegevens staan klaar in de map %1; de "
                                                     "volgende start van Korvel neemt ze in gebruik.")
                                          .arg(QDir::toNativeSeparators(terugMap(plek))));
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
    QStringList regels;
    qint64 genoemd = 0;
    const qint64 over = teVeel ? inhoud.aantal - kMaxIngangen : inhoud.bytes - kMaxBeveiliging;
    for (const Aandeel &a : std::as_const(aandelen)) {
        if (maat(a) == 0)
            continue;
        const QString hoeveel = teVeel ? QStringLiteral("%1 bestanden en mappen").arg(nederlands.toString(a.ingangen))
                                       : grootte(a.bytes);
        regels << QDir::toNativeSeparators(FileNames::DataFolder + QLatin1Char('/') + a.naam) +
                      (a.koppelingNaar.isEmpty()
                           ? QString()
                           : QStringLiteral(" (een koppeling naar %1)").arg(QDir::toNativeSeparators(a.koppelingNaar))) +
                      QStringLiteral(": ") + (a.heel ? QString() : QStringLiteral("meer dan ")) + hoeveel;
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

Beveiligd MaakBeveiliging(const QString &archief, ProgressSink &voortgang)
{
    const QString data = QDir(FileNames::DataFolder).absolutePath();
    if (!QFileInfo(data).isDir())
        throw FileError(QStringLiteral("De map \"%1\" bestaat niet.").arg(QDir::toNativeSeparators(data)));
    voortgang.status(QStringLiteral(" Bezig met beveiligen bestanden ... "));

    const QFileInfo doel(archief);
    const QString tijdelijk = doel.dir().filePath(QLatin1Char('~') + doel.fileName());
    for (const QString &rest : doel.dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isZipRest(rest, QFileInfo(tijdelijk).fileName()))
            QFile::remove(doel.dir().filePath(rest));

    const fs::path wortel = systemPath(data);
    // Counted no further than a restore takes: a link to a large folder
    // costs no walk of all of it.
    Mapinhoud inhoud = LeesGegevensmap(wortel, Koppelingen::Volgen, kMaxBeveiliging, kMaxIngangen);
    if (inhoud.teGroot || inhoud.teVeel)
        throw FileError(teGroot(inhoud, data));
    // What SQLite keeps beside a table belongs to the table as it was
    // written, and is not packed. A table beside which something else
    // stands under such a name is packed as it is, not rolled back; where
    // that is no file or folder (a pipe), the walk names it.
    Beveiligd beveiligd;
    RondAfgebrokenWijzigingenAf(inhoud, wortel);
    LaatSqliteWeg(inhoud);
    // What another disk mounted in the data folder holds is not the data
    // folder's; no restore could put it back there.
    for (const QByteArray &koppelpunt : std::as_const(inhoud.koppelpunten))
        inhoud.weggelaten << Weggelaten{QFile::decodeName(koppelpunt),
                                        QStringLiteral("op deze map is een andere schijf of map gekoppeld (een "
                                                       "koppelpunt); wat daar staat, is niet opgenomen")};
    for (const Weggelaten &w : std::as_const(inhoud.weggelaten))
        beveiligd.weggelaten << QDir::toNativeSeparators(FileNames::DataFolder + QLatin1Char('/') + w.naam) +
                                    QStringLiteral(": ") + w.waarom;
    beveiligd.weggelaten.sort();
    // A backup made into the data folder itself does not pack the older one
    // standing there, whatever way the walk reached it.
    const auto isArchief = [&](const Ingang &in) {
        std::error_code ec;
        return sameFileName(in.naam.section(QLatin1Char('/'), -1), doel.fileName()) &&
               fs::equivalent(in.bron, systemPath(doel.absoluteFilePath()), ec);
    };
    QList<ZipMember> leden;
    for (const Ingang &in : std::as_const(inhoud.ingangen)) {
        const quint32 rechten = quint32(in.rechten) & 07777;
        if (in.soort == Ingang::Soort::Map) {
            leden << ZipMember{in.naam + QLatin1Char('/'), {}, {}, in.pad + '/', 0040000 | rechten};
            continue;
        }
        if (isArchief(in))
            continue;
        leden << ZipMember{in.naam, {}, in.bron, in.pad, 0100000 | rechten};
        ++beveiligd.bestanden;
    }
    if (beveiligd.bestanden == 0)
        return beveiligd;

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
        // A disk that keeps no permissions (a stick through a FUSE driver)
        // keeps its own.
        errno = 0;
        if (!QFile::setPermissions(tijdelijk, rechten) && !GeenRechtenOpSchijf(errno))
            throw FileError(
                QStringLiteral("Kan de rechten van \"%1\" niet zetten: %2.").arg(tijdelijk, SysteemOorzaak(errno)));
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

namespace {

// The folders that a restore opened to read them and a kill kept from
// closing, closed as the note beside the data folder says they were. The
// note is outside input as any file (anyone who may write beside the data
// folder can write one): each folder is reached part by part, never
// through a link nor onto another disk, only a folder of the user's own
// inside the data folder is changed, and only what a restore gives is
// taken away (sluitMap), so that no line can open a folder. The note goes
// either way.
void sluitGeopendeMappen(const Gegevensplek &plek)
{
    const QString notitie = geopendNotitie(plek);
    if (!QFileInfo(notitie).isFile() || QFileInfo(notitie).isSymLink())
        return;
    QStringList regels;
    try {
        regels = readLines(notitie);
    } catch (const FileError &) {
        // Removed all the same: nothing of it can be carried out.
    }
    const fs::path data = systemPath(plek.map);
    for (auto regel = regels.crbegin(); regel != regels.crend(); ++regel) {
        bool getal = false;
        const int rechten = regel->section(QLatin1Char(' '), 0, 0).toInt(&getal, 8);
        const QByteArray pad = QByteArray::fromHex(regel->section(QLatin1Char(' '), 1).toLatin1());
        if (!getal || rechten < 0 || rechten > 07777 || pad.isEmpty() || !systemNameStaysInside(pad))
            continue;
        stap();
        sluitMap(data, pad, unsigned(rechten));
    }
    stap();
    QFile::remove(notitie);
}

} // namespace

QString HerstelOnderbrokenTerugzetting()
{
    const Gegevensplek plek = VindGegevensplek();
    const QString &data = plek.map;
    const QString uitpak = uitpakMap(plek);
    const QString terug = terugMap(plek);
    const QString oud = oudMap(plek);
    // Only a real folder under these names is the restore's own.
    const QStringList bezet = bezetteNamen(plek);
    sluitGeopendeMappen(plek);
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
        uitpakOver = ruimWeg(plek, uitpak);
    }
    const QString nieuw = QStringLiteral("In gebruik zijn nu de teruggezette gegevens uit de beveiliging") + inMap(data);
    // The data folder goes aside under "~oud" first, which then must be free.
    const bool opzijGeblokkeerd = QFileInfo(data).isDir() && bezet.contains(oud);
    if (besloten && !opzijGeblokkeerd) {
        // Renamed to "~terug" only once the archive was unpacked whole: the
        // restore as it was meant, finished now.
        zetTeruggezetteMapOpZijnPlaats(plek);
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
        zetNamenVast(plek);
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
        const QString over = ruimWeg(plek, oud);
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
        plan = MaakTerugzetplan(std::make_unique<ZipReader>(beveiliging.pad));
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
    const Gegevensplek &plek = plan.plek;
    const QString &gevonden = beveiliging.pad;

    const fs::path uitpak = systemPath(uitpakMap(plek));
    QStringList opmerkingen;
    try {
        weigerTeGroot(gevonden, plan);
        Maprechten rechten;
        QList<QByteArray> gekopieerd;
        if (QFileInfo(plek.map).isDir()) {
            gekopieerd = kopieerData(plan, uitpak, rechten, opmerkingen);
        } else {
            stap();
            if (errno = 0; !QDir().mkpath(uitpakMap(plek)))
                throw MapFout(uitpakMap(plek), errno);
        }
        Herkomst herkomst(std::move(gekopieerd));
        pakUit(plan, uitpak, rechten, herkomst);
        weigerVreemdeTabellen(gevonden, plan, uitpakMap(plek));
        zetMaprechten(uitpak, rechten);
        maakDuurzaam(uitpak);
        besluitTerugzetting(plek);
    } catch (...) {
        const QString over = ruimWeg(plek, uitpakMap(plek));
        gooiOngewijzigd(std::current_exception(), over);
    }

    voortgang.status(QStringLiteral(" Bezig met vervangen van de map %1 ... ").arg(FileNames::DataFolder));
    neemTerugzettingInGebruik(plek);
    voortgang.status(QStringLiteral(" Bezig met opruimen ... "));
    stap();
    Teruggezet teruggezet{plan.bestanden, {}};
    if (const QString over = ruimWeg(plek, oudMap(plek)); !over.isEmpty())
        opmerkingen << QStringLiteral("De gegevens van vóór het terugzetten") + inMap(oudMap(plek)) +
                           QStringLiteral(" zijn niet helemaal verwijderd. ") + over;
    teruggezet.opmerking = opmerkingen.join(QStringLiteral("\n\n"));
    return teruggezet;
}

void ZetTerugzetStapHaak(std::function<void()> haak)
{
    stap.zet(std::move(haak));
}
