#include "frame/gegevensmap.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/paths.h"
#include "base/systeemfout.h"
#include "base/table.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

QByteArray bytesVan(const fs::path &pad)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(pad.wstring()).toUtf8();
#else
    return QByteArray::fromStdString(pad.native());
#endif
}

// Why a file of the walk cannot be packed: empty when it can be read.
QString onleesbaar(const fs::path &pad)
{
#ifdef Q_OS_WIN
    std::ifstream f(pad, std::ios::binary);
    return f ? QString() : QStringLiteral("het bestand kan niet worden gelezen");
#else
    // Not blocking: a pipe that the walk met through a race is no reason
    // to wait.
    const int fd = ::open(pad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("het kan niet worden gelezen: ") + SysteemOorzaak(errno, Systeemcode::Richting::Lezen);
    ::close(fd);
    return {};
#endif
}

// What the system says of an entry: its kind, and what the walk, the plan
// and the removal need of it. One call a look.
struct Kijk
{
    enum class Soort { Geen, Bestand, Map, Koppeling, Anders };
    Soort soort = Soort::Geen;
    std::error_code fout; // why there is none (Geen)
    fs::perms rechten = fs::perms::none;
    qint64 grootte = 0;
    quint32 eigenaar = 0;
    quint64 schijf = 0, nummer = 0; // device and inode
    quint64 koppeling = 0;          // the mount it lies in, where mountBekend
    bool mountBekend = false;
    bool mountWortel = false; // the root of a mount, where the system says so
};

#if defined(Q_OS_LINUX)
// The look at naam in the folder map (a descriptor, or AT_FDCWD), as statx
// takes them.
Kijk kijkAt(int map, const char *naam, int vlaggen)
{
    Kijk k;
    struct statx sx;
    if (::statx(map, naam, vlaggen | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE | STATX_INO | STATX_MNT_ID, &sx) != 0) {
        k.fout = std::error_code(errno, std::generic_category());
        return k;
    }
    const mode_t soort = sx.stx_mode & S_IFMT;
    k.soort = soort == S_IFREG   ? Kijk::Soort::Bestand
              : soort == S_IFDIR ? Kijk::Soort::Map
              : soort == S_IFLNK ? Kijk::Soort::Koppeling
                                 : Kijk::Soort::Anders;
    k.rechten = fs::perms(sx.stx_mode & 07777);
    k.grootte = qint64(sx.stx_size);
    k.eigenaar = sx.stx_uid;
    k.schijf = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    k.nummer = sx.stx_ino;
    k.mountBekend = sx.stx_mask & STATX_MNT_ID;
    k.koppeling = sx.stx_mnt_id;
    k.mountWortel = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return k;
}
#endif

Kijk kijk(const fs::path &pad, bool volg)
{
#if defined(Q_OS_LINUX)
    return kijkAt(AT_FDCWD, pad.c_str(), volg ? 0 : AT_SYMLINK_NOFOLLOW);
#elif !defined(Q_OS_WIN)
    Kijk k;
    struct stat st;
    if ((volg ? ::stat(pad.c_str(), &st) : ::lstat(pad.c_str(), &st)) != 0) {
        k.fout = std::error_code(errno, std::generic_category());
        return k;
    }
    const mode_t soort = st.st_mode & S_IFMT;
    k.soort = soort == S_IFREG   ? Kijk::Soort::Bestand
              : soort == S_IFDIR ? Kijk::Soort::Map
              : soort == S_IFLNK ? Kijk::Soort::Koppeling
                                 : Kijk::Soort::Anders;
    k.rechten = fs::perms(st.st_mode & 07777);
    k.grootte = qint64(st.st_size);
    k.eigenaar = st.st_uid;
    k.schijf = quint64(st.st_dev);
    k.nummer = quint64(st.st_ino);
    return k;
#else
    Kijk k;
    const fs::file_status status = volg ? fs::status(pad, k.fout) : fs::symlink_status(pad, k.fout);
    if (k.fout)
        return k;
    if (!fs::exists(status)) {
        k.fout = std::make_error_code(std::errc::no_such_file_or_directory);
        return k;
    }
    k.rechten = status.permissions();
    k.soort = fs::is_symlink(status)        ? Kijk::Soort::Koppeling
              : fs::is_directory(status)    ? Kijk::Soort::Map
              : fs::is_regular_file(status) ? Kijk::Soort::Bestand
                                            : Kijk::Soort::Anders;
    if (k.soort == Kijk::Soort::Bestand)
        k.grootte = qint64(fs::file_size(pad, k.fout));
    k.fout.clear();
    return k;
#endif
}

// Whether the folder map, which stands in the folder boven, lies in
// another mount than boven: another disk, or a folder mounted there again.
bool andereKoppeling(const Kijk &map, const Kijk &boven)
{
    return map.mountWortel || map.schijf != boven.schijf ||
           (map.mountBekend && boven.mountBekend && map.koppeling != boven.koppeling);
}

struct Wandeling
{
    Koppelingen koppelingen;
    qint64 grens = 0;
    qint64 maxIngangen = 0;
    Mapinhoud uit;
    std::vector<std::pair<quint64, quint64>> opWeg; // the folders the walk stands in, the root first
    std::vector<qsizetype> open;                    // the shares (uit.aandelen) the walk stands in

    bool klaar() const { return uit.teGroot || uit.teVeel; }

    void naam(const QByteArray &pad, const QString &waarom)
    {
        uit.weggelaten << Weggelaten{QFile::decodeName(pad), waarom};
    }

    // A folder of the user's own that the user may not read as it stands,
    // where the walk keeps links: the restore's copy opens it to read it.
    bool isEigenDicht(const Kijk &map, std::error_code ec) const
    {
#ifdef Q_OS_WIN
        Q_UNUSED(map)
        Q_UNUSED(ec)
        return false;
#else
        return koppelingen == Koppelingen::AlsKoppeling && ec == std::errc::permission_denied &&
               map.eigenaar == geteuid();
#endif
    }

    void map(const fs::path &map, const QByteArray &rel, bool onderKoppeling, const Kijk &zelf)
    {
        std::error_code ec;
        std::vector<fs::path> namen;
        for (fs::directory_iterator it(map, ec), eind; !ec && it != eind; it.increment(ec))
            namen.push_back(it->path().filename());
        if (ec) {
            if (rel.isEmpty())
                throw FileError(QStringLiteral("Kan de map \"%1\" niet lezen: %2.")
                                    .arg(Getoond(map), SysteemOorzaak(ec, Systeemcode::Richting::Lezen)));
            if (isEigenDicht(zelf, ec))
                uit.dicht << rel;
            else
                naam(rel, QStringLiteral("wat de map bevat, kan niet worden gelezen: ") +
                              SysteemOorzaak(ec, Systeemcode::Richting::Lezen));
            return;
        }
        std::sort(namen.begin(), namen.end(),
                  [](const fs::path &a, const fs::path &b) { return a.native() < b.native(); });
        opWeg.push_back({zelf.schijf, zelf.nummer});
        for (const fs::path &n : namen) {
            if (klaar())
                break;
            ingang(map / n, PadIn(rel, bytesVan(n)), onderKoppeling, zelf);
        }
        opWeg.pop_back();
    }

    // What the walk counts below an entry of the data folder itself and
    // below each link it follows, where it has a limit.
    bool telt(const Ingang &in, bool koppeling) const
    {
        return (grens > 0 || maxIngangen > 0) && (koppeling || !in.pad.contains('/'));
    }
    void openAandeel(const Ingang &in, const fs::path &pad, bool koppeling)
    {
        if (!telt(in, koppeling))
            return;
        Aandeel aandeel{in.naam, {}, 0, 0, true};
        std::error_code ec;
        if (koppeling)
            aandeel.koppelingNaar = Getoond(fs::read_symlink(pad, ec));
        open.push_back(uit.aandelen.size());
        uit.aandelen << aandeel;
    }
    void sluitAandeel(const Ingang &in, bool koppeling)
    {
        if (telt(in, koppeling) && !klaar())
            open.pop_back();
    }
    void tel(qint64 bytes)
    {
        if (grens <= 0 && maxIngangen <= 0)
            return;
        uit.bytes += bytes;
        ++uit.aantal;
        for (const qsizetype i : open) {
            uit.aandelen[i].bytes += bytes;
            ++uit.aandelen[i].ingangen;
        }
        uit.teGroot = grens > 0 && uit.bytes > grens;
        uit.teVeel = maxIngangen > 0 && uit.aantal > maxIngangen;
        // Counted no further: what is still open is counted in part.
        if (klaar())
            for (const qsizetype i : open)
                uit.aandelen[i].heel = false;
    }

    void ingang(const fs::path &pad, const QByteArray &rel, bool onderKoppeling, const Kijk &boven)
    {
        const Kijk eigen = kijk(pad, false);
        if (eigen.soort == Kijk::Soort::Geen) {
            naam(rel, QStringLiteral("het kan niet worden gelezen: ") +
                          SysteemOorzaak(eigen.fout, Systeemcode::Richting::Lezen));
            return;
        }
        Ingang in;
        in.pad = rel;
        in.naam = QFile::decodeName(rel);
        in.bron = pad;
        in.eigenaar = eigen.eigenaar;
        Kijk wat = eigen;
        if (eigen.soort == Kijk::Soort::Koppeling) {
            if (koppelingen == Koppelingen::AlsKoppeling) {
                in.soort = Ingang::Soort::Koppeling;
                in.rechten = eigen.rechten;
                uit.ingangen << in;
                tel(0);
                return;
            }
            wat = kijk(pad, true);
            if (wat.soort == Kijk::Soort::Geen) {
                naam(rel, wat.fout == std::errc::no_such_file_or_directory
                              ? QStringLiteral("een koppeling naar iets dat er niet is")
                              : QStringLiteral("een koppeling die niet kan worden gevolgd: ") +
                                    SysteemOorzaak(wat.fout, Systeemcode::Richting::Lezen));
                return;
            }
            in.viaKoppeling = true;
        }
        const bool koppeling = in.viaKoppeling;
        in.viaKoppeling = in.viaKoppeling || onderKoppeling;
        in.rechten = wat.rechten;
        if (wat.soort == Kijk::Soort::Map) {
            // Another disk mounted here is not the data folder's: a link
            // followed shows its folder, wherever that lies.
            if (!koppeling && andereKoppeling(wat, boven)) {
                uit.koppelpunten << rel;
                return;
            }
            // Through a link the walk may come back to a folder it stands
            // in: that folder is not taken twice, nor without end.
            if (in.viaKoppeling &&
                std::find(opWeg.cbegin(), opWeg.cend(), std::pair{wat.schijf, wat.nummer}) != opWeg.cend()) {
                naam(rel, koppeling ? QStringLiteral("een koppeling naar een map waar ze zelf in staat")
                                    : QStringLiteral("via een koppeling nog eens een map waar het zelf in staat"));
                return;
            }
            in.soort = Ingang::Soort::Map;
            uit.ingangen << in;
            openAandeel(in, pad, koppeling);
            tel(0);
            if (!klaar())
                map(pad, rel, in.viaKoppeling, wat);
            sluitAandeel(in, koppeling);
            return;
        }
        if (wat.soort == Kijk::Soort::Bestand) {
            if (koppelingen == Koppelingen::Volgen) {
                if (const QString waarom = onleesbaar(pad); !waarom.isEmpty()) {
                    naam(rel, waarom);
                    return;
                }
            }
            in.soort = Ingang::Soort::Bestand;
            in.grootte = wat.grootte;
            uit.ingangen << in;
            openAandeel(in, pad, koppeling);
            tel(in.grootte);
            sluitAandeel(in, koppeling);
            return;
        }
        if (koppelingen == Koppelingen::AlsKoppeling) {
            in.soort = Ingang::Soort::Anders;
            uit.ingangen << in;
            tel(0);
            return;
        }
        naam(rel, QStringLiteral("het is geen gewoon bestand en geen map"));
    }
};

QString laatsteDeel(const QString &naam)
{
    return naam.section(QLatin1Char('/'), -1);
}

// The files of the walk by folder and then by lookAlikeKey of their names.
using Naast = QHash<QByteArray, QHash<QString, QList<const Ingang *>>>;

Naast bestandenPerMap(const Mapinhoud &inhoud)
{
    Naast naast;
    for (const Ingang &in : inhoud.ingangen)
        if (in.soort == Ingang::Soort::Bestand || in.soort == Ingang::Soort::Koppeling)
            naast[MapVan(in.pad)][lookAlikeKey(laatsteDeel(in.naam))] << &in;
    return naast;
}

} // namespace

Mapinhoud LeesGegevensmap(const fs::path &wortel, Koppelingen koppelingen, qint64 grens, qint64 maxIngangen)
{
    Wandeling wandeling{koppelingen, grens, maxIngangen, {}, {}, {}};
    const Kijk zelf = kijk(wortel, true);
    if (zelf.soort == Kijk::Soort::Geen)
        throw FileError(QStringLiteral("Kan de map \"%1\" niet lezen: %2.")
                            .arg(Getoond(wortel), SysteemOorzaak(zelf.fout, Systeemcode::Richting::Lezen)));
    wandeling.map(wortel, QByteArray(), false, zelf);
    return std::move(wandeling.uit);
}

bool IsKoppelpunt(const fs::path &map)
{
#ifdef Q_OS_WIN
    // The system gives no numbers of disks to compare here.
    Q_UNUSED(map)
    return false;
#else
    const Kijk zelf = kijk(map, false);
    if (zelf.soort != Kijk::Soort::Map)
        return false;
    const Kijk boven = kijk(map / "..", false);
    // The root of the file system is its own folder above.
    return boven.soort == Kijk::Soort::Map &&
           (andereKoppeling(zelf, boven) || (zelf.schijf == boven.schijf && zelf.nummer == boven.nummer));
#endif
}

bool IsSqliteKop(QByteArrayView kop)
{
    return kop.startsWith(QByteArrayView("SQLite format 3", 16));
}

bool IsSqliteBestand(const fs::path &pad)
{
    char kop[16];
#ifdef Q_OS_WIN
    std::ifstream f(pad, std::ios::binary);
    return f.read(kop, sizeof kop) && IsSqliteKop(QByteArrayView(kop, sizeof kop));
#else
    // Not blocking: a named pipe under a table's name has no header.
    const int fd = ::open(pad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool database = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ssize_t n;
        do
            n = ::pread(fd, kop, sizeof kop, 0);
        while (n < 0 && errno == EINTR);
        database = n == ssize_t(sizeof kop) && IsSqliteKop(QByteArrayView(kop, sizeof kop));
    }
    ::close(fd);
    return database;
#endif
}

const QHash<QString, Tabelplek> &Tabelplekken()
{
    static const QHash<QString, Tabelplek> plekken = [] {
        QHash<QString, Tabelplek> tabellen;
        const auto voegToe = [&tabellen](const QString &map, const QString &naam, const TableDef &definitie) {
            QString pad = map.mid(FileNames::DataFolder.size() + 1);
            pad = pad.isEmpty() ? naam : pad + QLatin1Char('/') + naam;
            tabellen.insert(fileNameKey(pad), Tabelplek{pad, definitie});
        };
        for (const char *letter : {"V", "A", "B", "C", "D", "N", "Z", "S"}) {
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
    }();
    return plekken;
}

const QStringList &Modusmappen()
{
    static const QStringList mappen = [] {
        QStringList uit;
        for (const char *letter : {"V", "A", "B", "C", "D", "N", "Z", "S"}) {
            const QString map = Hoofd::Datamap(QString::fromLatin1(letter)).mid(FileNames::DataFolder.size() + 1);
            if (!map.isEmpty() && !uit.contains(map))
                uit << map;
        }
        return uit;
    }();
    return mappen;
}

SqliteNaast::SqliteNaast()
{
    for (const Tabelplek &plek : Tabelplekken())
        m_tabellen.insert(lookAlikeKey(plek.pad));
}

bool SqliteNaast::isVanSqlite(const QString &map, const QString &naam,
                              const std::function<bool(const QString &)> &isDatabase) const
{
    const QString eigenaar = Table::companionOwnerKey(naam);
    if (eigenaar.isEmpty())
        return false;
    const QString plek = map.isEmpty() ? eigenaar : lookAlikeKey(map) + QLatin1Char('/') + eigenaar;
    return m_tabellen.contains(plek) || isDatabase(eigenaar);
}

void LaatSqliteWeg(Mapinhoud &inhoud)
{
    const SqliteNaast regel;
    const Naast naast = bestandenPerMap(inhoud);
    QHash<const Ingang *, bool> database;
    QSet<QByteArray> wegMappen;
    QList<Ingang> blijft;
    for (const Ingang &in : std::as_const(inhoud.ingangen)) {
        const QByteArray map = MapVan(in.pad);
        const bool inWeg = wegMappen.contains(map);
        const QString mapNaam = QFile::decodeName(map);
        const bool vanSqlite = inWeg || regel.isVanSqlite(mapNaam, laatsteDeel(in.naam), [&](const QString &sleutel) {
            for (const Ingang *bij : naast.value(map).value(sleutel)) {
                auto al = database.find(bij);
                if (al == database.end())
                    al = database.insert(bij, IsSqliteBestand(bij->bron));
                if (*al)
                    return true;
            }
            return false;
        });
        if (!vanSqlite) {
            blijft << in;
            continue;
        }
        if (in.soort == Ingang::Soort::Map)
            wegMappen.insert(in.pad);
    }
    inhoud.ingangen = std::move(blijft);
}

QList<Weggelaten> RondAfgebrokenWijzigingenAf(const Mapinhoud &inhoud, const fs::path &wortel)
{
    // The names that what SQLite keeps beside a table would belong to, by
    // folder, as lookAlikeKey has them; true where each entry under such a
    // name is a plain file of its own, which SQLite may open.
    QHash<QByteArray, QHash<QString, bool>> eigenaars;
    const auto naast = [&eigenaars](const QString &naam, bool gewoon) {
        if (const QString eigenaar = Table::companionOwnerKey(laatsteDeel(naam)); !eigenaar.isEmpty()) {
            QHash<QString, bool> &inMap = eigenaars[QFile::encodeName(naam.section(QLatin1Char('/'), 0, -2))];
            inMap[eigenaar] = inMap.value(eigenaar, true) && gewoon;
        }
    };
    for (const Ingang &in : inhoud.ingangen)
        naast(in.naam, in.soort == Ingang::Soort::Bestand && !in.viaKoppeling);
    for (const Weggelaten &w : inhoud.weggelaten)
        naast(w.naam, false);
    QList<Weggelaten> genoemd;
    for (const Ingang &in : inhoud.ingangen) {
        // The table layer names files by letters: a name that is no UTF-8
        // is no table of the program, nor one it can open.
        if (in.soort != Ingang::Soort::Bestand || in.viaKoppeling || QFile::encodeName(in.naam) != in.pad)
            continue;
        const QByteArray map = MapVan(in.pad);
        const QString naam = laatsteDeel(in.naam);
        const auto bij = eigenaars.value(map).constFind(lookAlikeKey(naam));
        if (bij == eigenaars.value(map).cend() || !IsSqliteBestand(in.bron))
            continue;
        if (!*bij) {
            genoemd << Weggelaten{in.naam, QStringLiteral("naast deze tabel staat onder een naam van SQLite iets dat "
                                                          "geen gewoon bestand is; de tabel is genomen zoals ze is")};
            continue;
        }
        try {
            Table t(Getoond(wortel / map.toStdString()), naam);
            t.open();
            t.close();
        } catch (const KorvelError &) {
            // Damaged: it is taken as it is.
        }
    }
    return genoemd;
}

namespace {

Verwijderfout verwijder(const fs::path &pad, const Kijk *boven)
{
    const Kijk zelf = kijk(pad, false);
    if (zelf.soort == Kijk::Soort::Geen)
        return zelf.fout == std::errc::no_such_file_or_directory ? Verwijderfout{} : Verwijderfout{pad, zelf.fout};
    Verwijderfout eerste;
    if (zelf.soort == Kijk::Soort::Map) {
        // What is mounted here is another disk's, or a folder of elsewhere:
        // removing the folder would empty it.
        if (boven ? andereKoppeling(zelf, *boven) : IsKoppelpunt(pad))
            return Verwijderfout{pad, {}, true};
        std::error_code ec;
        // A folder its owner made read-only (a copy of a read-only folder
        // among them) is opened to the owner before what it holds goes.
        constexpr fs::perms kEigenaar = fs::perms::owner_all;
        if ((zelf.rechten & kEigenaar) != kEigenaar)
            fs::permissions(pad, kEigenaar, fs::perm_options::add, ec);
        std::vector<fs::path> inhoud;
        ec.clear();
        for (fs::directory_iterator it(pad, ec), eind; !ec && it != eind; it.increment(ec))
            inhoud.push_back(it->path());
        if (ec)
            return {pad, ec};
        // What can go goes, also beside an entry that cannot.
        for (const fs::path &bij : inhoud)
            if (Verwijderfout fout = verwijder(bij, &zelf); fout && !eerste)
                eerste = fout;
        if (eerste)
            return eerste;
    }
    std::error_code ec;
    if (!fs::remove(pad, ec) && ec)
        return {pad, ec};
    return {};
}

} // namespace

Verwijderfout VerwijderBoom(const fs::path &pad)
{
    return verwijder(pad, nullptr);
}

QString AndereSchijfHier()
{
    return QStringLiteral("op die plaats is een andere schijf gekoppeld (een koppelpunt)");
}

QString Verwijderfout::waarom() const
{
    return koppelpunt ? AndereSchijfHier() : SysteemOorzaak(oorzaak);
}

std::optional<bool> StaatInLijst(const fs::path &pad)
{
    std::error_code ec;
    for (fs::directory_iterator it(pad.parent_path(), ec), eind; !ec && it != eind; it.increment(ec))
        if (it->path().filename() == pad.filename())
            return true;
    if (ec)
        return std::nullopt;
    return false;
}

bool ZetEigenMapRechten(const fs::path &data, const QByteArray &rel, const std::function<unsigned(unsigned)> &nieuw)
{
#if defined(Q_OS_LINUX)
    // Each part is opened as a path only, without following a link, and
    // looked at through its descriptor: what is changed is the folder that
    // was looked at, whatever is renamed meanwhile.
    int fd = ::open(data.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const auto kijkFd = [](int fd) { return fd < 0 ? Kijk{} : kijkAt(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW); };
    const Kijk wortel = kijkFd(fd);
    Kijk deel = wortel;
    bool gevonden = wortel.soort == Kijk::Soort::Map;
    int diepte = 0;
    for (const QByteArray &naam : rel.split('/')) {
        if (!gevonden)
            break;
        if (naam.isEmpty())
            continue;
        const int volgende = naam == "." || naam == ".."
                                 ? -1
                                 : ::openat(fd, naam.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = volgende;
        deel = kijkFd(fd);
        gevonden = deel.soort == Kijk::Soort::Map && !andereKoppeling(deel, wortel);
        ++diepte;
    }
    bool gedaan = false;
    // Never the data folder itself.
    if (gevonden && diepte > 0 && deel.eigenaar == geteuid()) {
        const unsigned nu = unsigned(deel.rechten);
        const mode_t modus = mode_t(nieuw(nu) & 07777);
        gedaan = modus == nu || ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), modus) == 0 ||
                 GeenRechtenOpSchijf(errno);
    }
    if (fd >= 0)
        ::close(fd);
    return gedaan;
#elif !defined(Q_OS_WIN)
    // Without descriptors that name a path only: each part looked at
    // before the next, the last changed by its name.
    const Kijk wortel = kijk(data, false);
    Kijk deel = wortel;
    fs::path pad = data;
    bool gevonden = wortel.soort == Kijk::Soort::Map;
    int diepte = 0;
    for (const QByteArray &naam : rel.split('/')) {
        if (!gevonden)
            break;
        if (naam.isEmpty())
            continue;
        pad /= naam.toStdString();
        deel = naam == "." || naam == ".." ? Kijk{} : kijk(pad, false);
        gevonden = deel.soort == Kijk::Soort::Map && !andereKoppeling(deel, wortel);
        ++diepte;
    }
    // Never the data folder itself.
    if (!gevonden || diepte == 0 || deel.eigenaar != geteuid())
        return false;
    const unsigned nu = unsigned(deel.rechten);
    const mode_t modus = mode_t(nieuw(nu) & 07777);
    return modus == nu || ::chmod(pad.c_str(), modus) == 0 || GeenRechtenOpSchijf(errno);
#else
    Q_UNUSED(data)
    Q_UNUSED(rel)
    Q_UNUSED(nieuw)
    return false;
#endif
}

QByteArray MapVan(const QByteArray &pad)
{
    const qsizetype schuin = pad.lastIndexOf('/');
    return schuin < 0 ? QByteArray() : pad.first(schuin);
}

QByteArray PadIn(const QByteArray &map, const QByteArray &naam)
{
    return map.isEmpty() ? naam : map + '/' + naam;
}

QString Getoond(const fs::path &pad)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(pad.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(pad.native()));
#endif
}
