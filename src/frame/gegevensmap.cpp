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
#include <limits>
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

// Why a file of the walk cannot be packed: empty when it can be read. Not
// blocking: a pipe that the walk met through a race is no reason to wait.
QString onleesbaar(const VasteMap &map, const QByteArray &naam, bool volg)
{
    std::error_code fout;
    const Descriptor fd = map.openBestand(naam, fout, volg);
    if (!fd && fout != GeenGewoonBestand())
        return QStringLiteral("het kan niet worden gelezen: ") + SysteemOorzaak(fout, Systeemcode::Richting::Lezen);
    return {};
}

// A sum of sizes that stops at the largest number rather than wrap round:
// a sparse file may declare almost any size.
qint64 opgeteld(qint64 a, qint64 b)
{
    return b > std::numeric_limits<qint64>::max() - a ? std::numeric_limits<qint64>::max() : a + b;
}

struct Wandeling
{
    Koppelingen koppelingen;
    qint64 grens = 0;
    qint64 maxIngangen = 0;
    fs::path wortel; // where the walk reads, for the entries' bron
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
        return koppelingen == Koppelingen::AlsKoppeling && ec == std::errc::permission_denied && IsEigen(map);
    }

    void map(const VasteMap &map, const QByteArray &rel, bool onderKoppeling)
    {
        std::error_code ec;
        std::vector<QByteArray> namen = map.namen(ec);
        if (ec) {
            if (rel.isEmpty())
                throw FileError(QStringLiteral("Kan de map \"%1\" niet lezen: %2.")
                                    .arg(Getoond(wortel), SysteemOorzaak(ec, Systeemcode::Richting::Lezen)));
            if (isEigenDicht(map.zelf(), ec))
                uit.dicht << rel;
            else
                naam(rel, QStringLiteral("wat de map bevat, kan niet worden gelezen: ") +
                              SysteemOorzaak(ec, Systeemcode::Richting::Lezen));
            return;
        }
        std::sort(namen.begin(), namen.end());
        opWeg.push_back({map.zelf().schijf, map.zelf().nummer});
        for (const QByteArray &n : namen) {
            if (klaar())
                break;
            ingang(map, n, PadIn(rel, n), onderKoppeling);
        }
        opWeg.pop_back();
    }

    // What the walk counts below an entry of the data folder itself and
    // below each link it follows, where it has a limit.
    bool telt(const Ingang &in, bool koppeling) const
    {
        return (grens > 0 || maxIngangen > 0) && (koppeling || !in.pad.contains('/'));
    }
    void openAandeel(const Ingang &in, const VasteMap &map, const QByteArray &naam, bool koppeling)
    {
        if (!telt(in, koppeling))
            return;
        Aandeel aandeel{in.naam, {}, 0, 0, true};
        if (koppeling) {
            std::error_code ec;
            aandeel.koppelingNaar = QFile::decodeName(map.leesKoppeling(naam, ec));
        }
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
        uit.bytes = opgeteld(uit.bytes, bytes);
        ++uit.aantal;
        for (const qsizetype i : open) {
            uit.aandelen[i].bytes = opgeteld(uit.aandelen[i].bytes, bytes);
            ++uit.aandelen[i].ingangen;
        }
        uit.teGroot = grens > 0 && uit.bytes > grens;
        uit.teVeel = maxIngangen > 0 && uit.aantal > maxIngangen;
        // Counted no further: what is still open is counted in part.
        if (klaar())
            for (const qsizetype i : open)
                uit.aandelen[i].heel = false;
    }

    void ingang(const VasteMap &map, const QByteArray &naam, const QByteArray &rel, bool onderKoppeling)
    {
        const Kijk eigen = map.kijk(naam, false, true);
        if (eigen.soort == Kijk::Soort::Geen) {
            this->naam(rel, QStringLiteral("het kan niet worden gelezen: ") +
                                SysteemOorzaak(eigen.fout, Systeemcode::Richting::Lezen));
            return;
        }
        Ingang in;
        in.pad = rel;
        in.naam = QFile::decodeName(rel);
        in.bron = wortel / systemPathOfName(rel);
        in.eigenaar = eigen.eigenaar;
        Kijk wat = eigen;
        if (eigen.soort == Kijk::Soort::Koppeling) {
            if (koppelingen == Koppelingen::AlsKoppeling) {
                in.soort = Ingang::Soort::Koppeling;
                in.rechten = eigen.rechten;
                in.schijf = eigen.schijf;
                in.nummer = eigen.nummer;
                uit.ingangen << in;
                tel(0);
                return;
            }
            if (!MagKoppelingVolgen(eigen.eigenaar)) {
                this->naam(rel, QStringLiteral("een koppeling van een andere gebruiker; die wordt niet gevolgd"));
                return;
            }
            wat = map.kijk(naam, true);
            if (wat.soort == Kijk::Soort::Geen) {
                this->naam(rel, wat.fout == std::errc::no_such_file_or_directory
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
        in.schijf = wat.schijf;
        in.nummer = wat.nummer;
        in.gewijzigd = wat.gewijzigd;
        if (wat.soort == Kijk::Soort::Map) {
            // Through a link the walk may come back to a folder it stands
            // in: that folder is not taken twice, nor without end.
            if (in.viaKoppeling &&
                std::find(opWeg.cbegin(), opWeg.cend(), std::pair{wat.schijf, wat.nummer}) != opWeg.cend()) {
                this->naam(rel, koppeling
                                    ? QStringLiteral("een koppeling naar een map waar ze zelf in staat")
                                    : QStringLiteral("via een koppeling nog eens een map waar het zelf in staat"));
                return;
            }
            // Another disk mounted here is not the data folder's: a link
            // followed shows its folder, wherever that lies.
            std::error_code ec;
            const VasteMap binnen = koppeling ? map.volg(naam, ec) : map.map(naam, ec);
            if (ec == std::errc::cross_device_link) {
                uit.koppelpunten << rel;
                return;
            }
            if (!ec && !in.isZelfde(binnen.zelf()))
                ec = Veranderd();
            if (ec) {
                this->naam(rel, ec == Veranderd() ? QStringLiteral("het werd veranderd terwijl de map werd gelezen")
                                                  : QStringLiteral("de map kan niet worden geopend: ") +
                                                        SysteemOorzaak(ec, Systeemcode::Richting::Lezen));
                return;
            }
            in.soort = Ingang::Soort::Map;
            uit.ingangen << in;
            openAandeel(in, map, naam, koppeling);
            tel(0);
            if (!klaar())
                this->map(binnen, rel, in.viaKoppeling);
            sluitAandeel(in, koppeling);
            return;
        }
        // A file mounted there on its own lies in another mount too.
        if (!koppeling && wat.andereKoppeling(map.zelf())) {
            uit.koppelpunten << rel;
            return;
        }
        if (wat.soort == Kijk::Soort::Bestand) {
            if (koppelingen == Koppelingen::Volgen) {
                if (const QString waarom = onleesbaar(map, naam, koppeling); !waarom.isEmpty()) {
                    this->naam(rel, waarom);
                    return;
                }
            }
            in.soort = Ingang::Soort::Bestand;
            in.grootte = wat.grootte;
            uit.ingangen << in;
            openAandeel(in, map, naam, koppeling);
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
        this->naam(rel, QStringLiteral("het is geen gewoon bestand en geen map"));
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

Mapinhoud LeesGegevensmap(const VasteMap &wortel, const fs::path &pad, Koppelingen koppelingen, qint64 grens,
                          qint64 maxIngangen)
{
    Wandeling wandeling{koppelingen, grens, maxIngangen, pad, {}, {}, {}};
    wandeling.map(wortel, QByteArray(), false);
    return std::move(wandeling.uit);
}

Mapinhoud LeesGegevensmap(const fs::path &pad, Koppelingen koppelingen, qint64 grens, qint64 maxIngangen)
{
    std::error_code fout;
    const VasteMap wortel = VasteMap::open(pad, fout);
    if (fout)
        throw FileError(QStringLiteral("Kan de map \"%1\" niet lezen: %2.")
                            .arg(Getoond(pad), SysteemOorzaak(fout, Systeemcode::Richting::Lezen)));
    return LeesGegevensmap(wortel, pad, koppelingen, grens, maxIngangen);
}

const VasteMap *Mappenketen::map(const QByteArray &rel, std::error_code &fout,
                                 const std::function<const Ingang *(const QByteArray &)> &verwacht)
{
    fout.clear();
    // What is held of rel's way: the folders of the chain that lie on it.
    while (!m_keten.empty()) {
        const QByteArray &gehouden = m_keten.back().first;
        if (rel == gehouden || rel.startsWith(gehouden + '/'))
            break;
        m_keten.pop_back();
    }
    qsizetype vanaf = m_keten.empty() ? 0 : m_keten.back().first.size() + 1;
    while (vanaf <= rel.size() && !rel.isEmpty() && (m_keten.empty() || m_keten.back().first != rel)) {
        qsizetype eind = rel.indexOf('/', vanaf);
        if (eind < 0)
            eind = rel.size();
        const QByteArray naam = rel.mid(vanaf, eind - vanaf);
        const QByteArray tot = rel.first(eind);
        const VasteMap &boven = m_keten.empty() ? m_wortel : m_keten.back().second;
        VasteMap map = boven.map(naam, fout);
        if (fout)
            return nullptr;
        if (verwacht)
            if (const Ingang *in = verwacht(tot); in && !in->isZelfde(map.zelf())) {
                fout = Veranderd();
                return nullptr;
            }
        m_keten.emplace_back(tot, std::move(map));
        vanaf = eind + 1;
    }
    return rel.isEmpty() ? &m_wortel : &m_keten.back().second;
}

void Mappenketen::vergeet(const QByteArray &rel)
{
    while (!m_keten.empty()) {
        const QByteArray &gehouden = m_keten.back().first;
        if (!(gehouden == rel || gehouden.startsWith(rel + '/')) && !rel.isEmpty())
            break;
        m_keten.pop_back();
    }
}

bool MagKoppelingVolgen(quint32 eigenaar)
{
    return eigenaar == EigenGebruiker() || eigenaar == 0;
}

bool IsKoppelpunt(const VasteMap &boven, const QByteArray &naam)
{
    const Kijk k = boven.kijk(naam, false, true);
    if (k.soort == Kijk::Soort::Map) {
        std::error_code fout;
        boven.map(naam, fout);
        return fout == std::errc::cross_device_link;
    }
    return k.soort != Kijk::Soort::Geen && k.soort != Kijk::Soort::Koppeling && k.andereKoppeling(boven.zelf());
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

QList<Weggelaten> RondAfgebrokenWijzigingenAf(const Mapinhoud &inhoud, const VasteMap &wortel)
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
    Mappenketen mappen(wortel);
    QHash<QByteArray, const Ingang *> perPad;
    const auto verwacht = [&](const QByteArray &rel) -> const Ingang * {
        if (perPad.isEmpty())
            for (const Ingang &in : inhoud.ingangen)
                perPad.insert(in.pad, &in);
        return perPad.value(rel);
    };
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
        // Opened through its folder as held, and only while it is the file
        // the walk saw: SQLite writes into what it rolls back.
        std::error_code fout;
        const VasteMap *folder = mappen.map(map, fout, verwacht);
        if (!folder || !in.isZelfde(folder->kijk(in.pad.mid(map.isEmpty() ? 0 : map.size() + 1))))
            continue;
        const fs::path pad = folder->pad();
        if (pad.empty())
            continue;
        try {
            Table t(Getoond(pad), naam);
            t.open();
            t.close();
        } catch (const KorvelError &) {
            // Damaged: it is taken as it is.
        }
    }
    return genoemd;
}

Verwijderfout VerwijderBoom(const VasteMap &boven, const QByteArray &naam, const fs::path &getoond)
{
    // Most of what a tree holds is no folder: removed at once, and looked
    // at only where the system says it is a folder (or cannot remove it).
    std::error_code eerst;
    if (boven.verwijder(naam, false, eerst) || eerst == std::errc::no_such_file_or_directory)
        return {};
    const Kijk zelf = boven.kijk(naam);
    if (zelf.soort == Kijk::Soort::Geen)
        return zelf.fout == std::errc::no_such_file_or_directory ? Verwijderfout{} : Verwijderfout{getoond, zelf.fout};
    if (zelf.soort == Kijk::Soort::Map) {
        std::error_code ec;
        const VasteMap map = boven.map(naam, ec);
        // What is mounted here is another disk's, or a folder of elsewhere:
        // removing the folder would empty it.
        if (ec == std::errc::cross_device_link)
            return Verwijderfout{getoond, {}, true};
        // Changed into something else since the look: removed as that.
        if (ec == std::errc::not_a_directory)
            return VerwijderBoom(boven, naam, getoond);
        if (ec)
            return {getoond, ec};
        // A folder its owner made read-only (a copy of a read-only folder
        // among them) is opened to the owner before what it holds goes.
        constexpr unsigned kEigenaar = 0700;
        const unsigned rechten = unsigned(map.zelf().rechten);
        if ((rechten & kEigenaar) != kEigenaar && IsEigen(map.zelf()))
            map.zetRechten(rechten | kEigenaar, ec);
        const std::vector<QByteArray> inhoud = map.namen(ec);
        if (ec)
            return {getoond, ec};
        // What can go goes, also beside an entry that cannot.
        Verwijderfout eerste;
        for (const QByteArray &bij : inhoud)
            if (Verwijderfout fout = VerwijderBoom(map, bij, getoond / systemPathOfName(bij)); fout && !eerste)
                eerste = fout;
        if (eerste)
            return eerste;
    }
    std::error_code ec;
    if (!boven.verwijder(naam, zelf.soort == Kijk::Soort::Map, ec) && ec != std::errc::no_such_file_or_directory)
        return {getoond, ec};
    return {};
}

QString AndereSchijfHier()
{
    return QStringLiteral("op die plaats is een andere schijf gekoppeld (een koppelpunt)");
}

QString Verwijderfout::waarom() const
{
    return koppelpunt ? AndereSchijfHier() : SysteemOorzaak(oorzaak);
}

std::optional<bool> StaatInLijst(const VasteMap &map, const QByteArray &naam)
{
    std::error_code ec;
    const std::vector<QByteArray> namen = map.namen(ec);
    if (ec)
        return std::nullopt;
    return std::find(namen.cbegin(), namen.cend(), naam) != namen.cend();
}

bool ZetEigenMapRechten(const VasteMap &data, const QByteArray &rel,
                        const std::function<std::optional<unsigned>(unsigned)> &nieuw)
{
    // Each part is opened from the one above it without following a link
    // and without leaving data's disk: what is changed is the folder that
    // was looked at, through its descriptor, whatever is renamed meanwhile.
    Mappenketen keten(data);
    std::error_code ec;
    QByteArray schoon;
    for (const QByteArray &deel : rel.split('/')) {
        if (deel == "." || deel == "..")
            return false;
        if (!deel.isEmpty())
            schoon = PadIn(schoon, deel);
    }
    // Never the data folder itself.
    if (schoon.isEmpty())
        return false;
    const VasteMap *map = keten.map(schoon, ec);
    if (!map || !IsEigen(map->zelf()))
        return false;
    const unsigned nu = unsigned(map->zelf().rechten) & 07777;
    const std::optional<unsigned> modus = nieuw(nu);
    if (!modus || (*modus & 07777) == nu)
        return true;
    return map->zetRechten(*modus & 07777, ec) || GeenRechtenOpSchijf(ec.value());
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
