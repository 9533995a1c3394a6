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

struct Wandeling
{
    Koppelingen koppelingen;
    qint64 grens = 0;
    Mapinhoud uit;
    std::vector<fs::path> opWeg; // the folders the walk stands in, the root first
    std::vector<qsizetype> open; // the shares (uit.aandelen) the walk stands in

    bool klaar() const { return uit.teGroot; }

    void naam(const QByteArray &pad, const QString &waarom)
    {
        uit.weggelaten << Weggelaten{QFile::decodeName(pad), waarom};
    }

    // A folder of the user's own that the user may not read as it stands,
    // where the walk keeps links: the restore's copy opens it to read it.
    bool isEigenDicht(const fs::path &map, std::error_code ec) const
    {
#ifdef Q_OS_WIN
        Q_UNUSED(map)
        Q_UNUSED(ec)
        return false;
#else
        struct stat st;
        return koppelingen == Koppelingen::AlsKoppeling && ec == std::errc::permission_denied &&
               ::lstat(map.c_str(), &st) == 0 && st.st_uid == geteuid();
#endif
    }

    void map(const fs::path &map, const QByteArray &rel, bool onderKoppeling)
    {
        std::error_code ec;
        std::vector<fs::path> namen;
        for (fs::directory_iterator it(map, ec), eind; !ec && it != eind; it.increment(ec))
            namen.push_back(it->path().filename());
        if (ec) {
            if (rel.isEmpty())
                throw FileError(QStringLiteral("Kan de map \"%1\" niet lezen: %2.")
                                    .arg(Getoond(map), SysteemOorzaak(ec, Systeemcode::Richting::Lezen)));
            if (isEigenDicht(map, ec))
                uit.dicht << rel;
            else
                naam(rel, QStringLiteral("wat de map bevat, kan niet worden gelezen: ") +
                              SysteemOorzaak(ec, Systeemcode::Richting::Lezen));
            return;
        }
        std::sort(namen.begin(), namen.end(),
                  [](const fs::path &a, const fs::path &b) { return a.native() < b.native(); });
        for (const fs::path &n : namen) {
            if (klaar())
                return;
            ingang(map / n, PadIn(rel, bytesVan(n)), onderKoppeling);
        }
    }

    // What the walk counts below an entry of the data folder itself and
    // below each link it follows, where it has a limit.
    void openAandeel(const Ingang &in, const fs::path &pad, bool koppeling)
    {
        if (grens <= 0 || !(koppeling || !in.pad.contains('/')))
            return;
        Aandeel aandeel{in.naam, {}, 0, true};
        std::error_code ec;
        if (koppeling)
            aandeel.koppelingNaar = Getoond(fs::read_symlink(pad, ec));
        open.push_back(uit.aandelen.size());
        uit.aandelen << aandeel;
    }
    void sluitAandeel(const Ingang &in, bool koppeling)
    {
        if (grens > 0 && (koppeling || !in.pad.contains('/')) && !uit.teGroot)
            open.pop_back();
    }
    void tel(qint64 bytes)
    {
        if (grens <= 0)
            return;
        uit.bytes += bytes;
        for (const qsizetype i : open)
            uit.aandelen[i].bytes += bytes;
        if (uit.bytes > grens) {
            // Counted no further: what is still open is counted in part.
            uit.teGroot = true;
            for (const qsizetype i : open)
                uit.aandelen[i].heel = false;
        }
    }

    void ingang(const fs::path &pad, const QByteArray &rel, bool onderKoppeling)
    {
        std::error_code ec;
        const fs::file_status eigen = fs::symlink_status(pad, ec);
        if (ec) {
            naam(rel, QStringLiteral("het kan niet worden gelezen: ") + SysteemOorzaak(ec, Systeemcode::Richting::Lezen));
            return;
        }
        Ingang in;
        in.pad = rel;
        in.naam = QFile::decodeName(rel);
        in.bron = pad;
        fs::file_status status = eigen;
        if (fs::is_symlink(eigen)) {
            if (koppelingen == Koppelingen::AlsKoppeling) {
                in.soort = Ingang::Soort::Koppeling;
                in.rechten = eigen.permissions();
                uit.ingangen << in;
                return;
            }
            status = fs::status(pad, ec);
            if (ec) {
                naam(rel, ec == std::errc::no_such_file_or_directory
                              ? QStringLiteral("een koppeling naar iets dat er niet is")
                              : QStringLiteral("een koppeling die niet kan worden gevolgd: ") +
                                    SysteemOorzaak(ec, Systeemcode::Richting::Lezen));
                return;
            }
            in.viaKoppeling = true;
        }
        const bool koppeling = in.viaKoppeling;
        in.viaKoppeling = in.viaKoppeling || onderKoppeling;
        in.rechten = status.permissions();
        if (fs::is_directory(status)) {
            // Through a link the walk may come back to a folder it stands
            // in: that folder is not taken twice, nor without end.
            if (in.viaKoppeling) {
                for (const fs::path &boven : opWeg)
                    if (fs::equivalent(pad, boven, ec)) {
                        naam(rel, fs::is_symlink(eigen)
                                      ? QStringLiteral("een koppeling naar een map waar ze zelf in staat")
                                      : QStringLiteral("via een koppeling nog eens een map waar het zelf in staat"));
                        return;
                    }
            }
            in.soort = Ingang::Soort::Map;
            uit.ingangen << in;
            openAandeel(in, pad, koppeling);
            opWeg.push_back(pad);
            map(pad, rel, in.viaKoppeling);
            opWeg.pop_back();
            sluitAandeel(in, koppeling);
            return;
        }
        if (fs::is_regular_file(status)) {
            if (koppelingen == Koppelingen::Volgen) {
                if (const QString waarom = onleesbaar(pad); !waarom.isEmpty()) {
                    naam(rel, waarom);
                    return;
                }
            }
            in.soort = Ingang::Soort::Bestand;
            in.grootte = qint64(fs::file_size(pad, ec));
            uit.ingangen << in;
            openAandeel(in, pad, koppeling);
            tel(in.grootte);
            sluitAandeel(in, koppeling);
            return;
        }
        if (koppelingen == Koppelingen::AlsKoppeling) {
            in.soort = Ingang::Soort::Anders;
            uit.ingangen << in;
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

Mapinhoud LeesGegevensmap(const fs::path &wortel, Koppelingen koppelingen, qint64 grens)
{
    Wandeling wandeling{koppelingen, grens, {}, {wortel}, {}};
    wandeling.map(wortel, QByteArray(), false);
    return std::move(wandeling.uit);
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

Verwijderfout VerwijderBoom(const fs::path &pad)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(pad, ec);
    if (ec)
        return ec == std::errc::no_such_file_or_directory ? Verwijderfout{} : Verwijderfout{pad, ec};
    Verwijderfout eerste;
    if (fs::is_directory(status)) {
        // A folder its owner made read-only (a copy of a read-only folder
        // among them) is opened to the owner before what it holds goes.
        constexpr fs::perms kEigenaar = fs::perms::owner_all;
        if ((status.permissions() & kEigenaar) != kEigenaar)
            fs::permissions(pad, kEigenaar, fs::perm_options::add, ec);
        std::vector<fs::path> inhoud;
        ec.clear();
        for (fs::directory_iterator it(pad, ec), eind; !ec && it != eind; it.increment(ec))
            inhoud.push_back(it->path());
        if (ec)
            return {pad, ec};
        // What can go goes, also beside an entry that cannot.
        for (const fs::path &bij : inhoud)
            if (Verwijderfout fout = VerwijderBoom(bij); fout && !eerste)
                eerste = fout;
        if (eerste)
            return eerste;
    }
    if (!fs::remove(pad, ec) && ec)
        return {pad, ec};
    return {};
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
