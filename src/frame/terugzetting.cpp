#include "frame/terugzetting.h"

#include "base/errors.h"
#include "base/lijstinmelding.h"
#include "base/paths.h"
#include "base/systeemfout.h"
#include "base/vastemap.h"
#include "frame/beveiliging.h"
#include "frame/gegevensmap.h"
#include "frame/veiligeweg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace fs = std::filesystem;

namespace {

StapHaak stap;

const char *const kUitpak = ".~uitpak";
const char *const kTerug = ".~terug";
const char *const kOud = ".~oud";
const char *const kRest = ".~rest";
const char *const kNotitie = ".~terugzet";

// What the restore gives a folder of the user's own that the user may not
// read, to copy it: read and search for its owner.
constexpr unsigned kGeopend = 0500;

// The marks a restore writes into its folders, with the token of its note
// after them: the folder it unpacks into, and the data folder of before.
const char *const kMerkNieuw = "~terugzetmerk.nieuw.";
const char *const kMerkOud = "~terugzetmerk.oud.";
constexpr int kMerkLengte = 32; // hexadecimal digits of the token

QByteArray naamVan(const Gegevensplek &plek, const char *achter = "")
{
    return QFile::encodeName(QFileInfo(plek.map).fileName()) + achter;
}

QString getoond(const Gegevensplek &plek, const char *achter = "")
{
    return NaastGegevens(plek, achter);
}

QString nietsGewijzigd()
{
    return QStringLiteral("\n\nDe gegevens zijn niet gewijzigd.");
}

// The folder that holds the data folder, held; none where it cannot be
// reached (a disk that is not connected).
VasteMap openBoven(const Gegevensplek &plek, std::error_code &fout)
{
    return VasteMap::open(systemPath(QFileInfo(plek.map).absolutePath()), fout);
}

// A folder's mode as a new folder of the user gets it.
unsigned nieuweMapRechten()
{
    return 0777 & ~Aanmaakmasker();
}

} // namespace

StapHaak &TerugzetStap()
{
    return stap;
}

void ZetTerugzetStapHaak(std::function<void()> haak)
{
    stap.zet(std::move(haak));
}

QString InMap(const QString &map)
{
    return QStringLiteral(" (map %1)").arg(Zichtbaar(QDir::toNativeSeparators(map)));
}

// ---- The note -------------------------------------------------------------------------

Terugzetnotitie::Terugzetnotitie(const VasteMap &boven, const QByteArray &naam, const QString &getoond)
    : m_boven(&boven), m_naam(naam), m_getoond(getoond)
{
    std::error_code fout;
    m_fd = boven.maakBestand(naam, fout);
    if (fout)
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(getoond)),
                                 fout == std::errc::file_exists ? QStringLiteral("op die plaats staat al iets anders")
                                                                : SysteemOorzaak(fout)));
    m_zelf = m_fd.kijk();
    for (int i = 0; i < kMerkLengte / 16; ++i)
        m_merk += QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    schrijf("merk " + m_merk);
}

void Terugzetnotitie::schrijf(const QByteArray &regel)
{
    const QByteArray bytes = regel + '\n';
    std::error_code fout = m_fd.schrijf(bytes.constData(), bytes.size());
    if (!fout)
        fout = m_fd.maakVast();
    if (fout)
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(m_getoond)), SysteemOorzaak(fout)));
    // A note that the next start cannot find under its name would leave
    // the restore's folders to no one.
    if (!m_zelf.isZelfde(m_boven->kijk(m_naam)))
        throw FileError(QStringLiteral("De notitie %1 is tijdens het terugzetten weggehaald of vervangen.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(m_getoond))));
}

QByteArray Terugzetnotitie::merkNieuw() const
{
    return kMerkNieuw + m_merk;
}

QByteArray Terugzetnotitie::merkOud() const
{
    return kMerkOud + m_merk;
}

void Terugzetnotitie::dataGemerkt()
{
    schrijf("datamerk");
}

void Terugzetnotitie::data(const Kijk &data)
{
    schrijf("data " + QByteArray::number(data.nummer));
}

void Terugzetnotitie::nieuwAangekondigd()
{
    schrijf("nieuw -");
}

void Terugzetnotitie::nieuw(const Kijk &nieuw)
{
    schrijf("nieuw " + QByteArray::number(nieuw.nummer));
}

void Terugzetnotitie::inhoud(qint64 aantal)
{
    schrijf("inhoud " + QByteArray::number(aantal));
}

void Terugzetnotitie::geopend(const QByteArray &rel, unsigned rechten)
{
    schrijf(QStringLiteral("geopend %1 ").arg(rechten & 07777, 4, 8, QLatin1Char('0')).toLatin1() + rel.toHex());
}

QString Terugzetnotitie::klaar()
{
    if (!m_fd)
        return {};
    // Emptied first, so that it says nothing under whatever name it has;
    // removed only while its name holds it.
    std::error_code fout = m_fd.maakLeeg();
    if (!fout)
        fout = m_fd.maakVast();
    m_fd.sluit();
    stap();
    const bool opZijnNaam = m_zelf.isZelfde(m_boven->kijk(m_naam));
    if (opZijnNaam)
        m_boven->verwijder(m_naam, false, fout);
    std::error_code vast;
    m_boven->maakVast(vast);
    if (!opZijnNaam)
        return QStringLiteral("De notitie %1 is tijdens het terugzetten weggehaald of vervangen; wat er onder die naam "
                              "staat, is niet van Korvel en is niet veranderd.")
            .arg(Zichtbaar(QDir::toNativeSeparators(m_getoond)));
    return {};
}

Notitie LeesNotitieregels(const QByteArray &bytes)
{
    Notitie notitie;
    const auto getal = [](const QByteArray &tekst, int grondtal, bool &goed) -> quint64 {
        goed = !tekst.isEmpty() && tekst.size() <= 20 && std::all_of(tekst.cbegin(), tekst.cend(), [grondtal](char c) {
            return c >= '0' && c <= (grondtal == 8 ? '7' : '9');
        });
        return goed ? tekst.toULongLong(&goed, grondtal) : 0;
    };
    qsizetype begin = 0;
    for (qsizetype eind; (eind = bytes.indexOf('\n', begin)) >= 0; begin = eind + 1) {
        const QByteArray regel = bytes.mid(begin, eind - begin);
        const QList<QByteArray> delen = regel.split(' ');
        bool goed = false;
        if (delen.size() == 2 && delen[0] == "data") {
            const quint64 n = getal(delen[1], 10, goed);
            if (goed)
                notitie.data = n;
        } else if (delen.size() == 2 && delen[0] == "nieuw") {
            if (delen[1] == "-") {
                notitie.nieuwAangekondigd = true;
            } else if (const quint64 n = getal(delen[1], 10, goed); goed) {
                notitie.nieuw = n;
            }
        } else if (delen.size() == 2 && delen[0] == "merk") {
            const QByteArray &merk = delen[1];
            if (merk.size() == kMerkLengte && std::all_of(merk.cbegin(), merk.cend(), [](char c) {
                    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                }))
                notitie.merk = merk;
        } else if (delen.size() == 1 && delen[0] == "datamerk") {
            notitie.datamerk = true;
        } else if (delen.size() == 2 && delen[0] == "inhoud") {
            const quint64 n = getal(delen[1], 10, goed);
            if (goed)
                notitie.inhoud = qint64(n);
        } else if (delen.size() == 3 && delen[0] == "geopend" && delen[1].size() == 4) {
            const quint64 rechten = getal(delen[1], 8, goed);
            const QByteArray &hex = delen[2];
            const bool isHex = !hex.isEmpty() && hex.size() % 2 == 0 && std::all_of(hex.cbegin(), hex.cend(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            });
            const QByteArray pad = isHex ? QByteArray::fromHex(hex) : QByteArray();
            // A name of the system holds no NUL, and a path the restore
            // notes stays inside the data folder, each part a name: one of
            // slashes alone would name the data folder itself.
            if (goed && rechten <= 07777 && !pad.contains('\0') && systemNameStaysInside(pad))
                notitie.geopend.append({pad, unsigned(rechten)});
        }
    }
    return notitie;
}

namespace {

// How one of the restore's folders is known again: by its number on the
// disk, and where a disk numbers its entries anew when it is mounted again,
// by the mark the restore wrote into it. The restore's own folders must
// also have the owner the disk showed for what the restore made; the data
// folder of before may have any (a folder a group shares).
struct Kenmerk
{
    std::optional<quint64> nummer;
    QByteArray merk; // the mark's name in the folder; empty where there is none
    std::optional<quint32> eigenaar;
};

// Whether naam in boven is the folder that the mark names: a folder on the
// disk of boven, not a mount of its own.
bool herken(const VasteMap &boven, const QByteArray &naam, const Kenmerk &kenmerk)
{
    const Kijk kijk = boven.kijk(naam, false, true);
    if (kijk.soort != Kijk::Soort::Map || kijk.andereKoppeling(boven.zelf()) ||
        (kenmerk.eigenaar && kijk.eigenaar != *kenmerk.eigenaar))
        return false;
    if (kenmerk.nummer && kijk.nummer == *kenmerk.nummer)
        return true;
    if (kenmerk.merk.isEmpty())
        return false;
    std::error_code fout;
    const VasteMap map = boven.map(naam, fout);
    return !fout && map.zelf().isZelfde(kijk) && map.kijk(kenmerk.merk).soort == Kijk::Soort::Bestand;
}

// The name of a user, or its number where it has none.
QString gebruikerNaam(quint32 nummer)
{
#ifndef Q_OS_WIN
    if (const passwd *account = ::getpwuid(uid_t(nummer)))
        return QString::fromLocal8Bit(account->pw_name);
#endif
    return QStringLiteral("nummer %1").arg(nummer);
}

// What stands under a name of the restore's, seen without following a link.
struct Plaats
{
    enum class Wie { Leeg, Eigen, Anders };
    Wie wie = Wie::Leeg;
    QString wat;           // what stands there, for the user, where it is not the restore's
    bool vanAnder = false; // another user's, which only that user or an administrator can remove
    bool eigenMap = false; // a folder of the user's own that the note does not know
};

// Looked at: the restore's own only where the note knows it (kenmerk; or,
// for the folder the restore was about to make when it was killed,
// announces it, and the folder is the user's own and holds nothing but
// its mark).
Plaats bekijk(const VasteMap &boven, const EigenOpSchijf &eigen, const QByteArray &naam,
              const std::optional<Kenmerk> &kenmerk, bool aangekondigd = false)
{
    Plaats p;
    const Kijk kijk = boven.kijk(naam, false, true);
    switch (kijk.soort) {
    case Kijk::Soort::Geen:
        if (kijk.fout && kijk.fout != std::errc::no_such_file_or_directory) {
            p.wie = Plaats::Wie::Anders;
            p.wat = QStringLiteral("niet te bekijken: ") + SysteemOorzaak(kijk.fout, Systeemcode::Richting::Lezen);
        }
        return p;
    case Kijk::Soort::Koppeling:
        p.wie = Plaats::Wie::Anders;
        p.wat = QStringLiteral("een koppeling naar elders");
        p.vanAnder = !eigen.isEigen(kijk);
        return p;
    case Kijk::Soort::Bestand:
        p.wie = Plaats::Wie::Anders;
        p.vanAnder = !eigen.isEigen(kijk);
        p.wat = p.vanAnder ? QStringLiteral("een bestand van de gebruiker %1").arg(gebruikerNaam(kijk.eigenaar))
                           : QStringLiteral("een bestand");
        return p;
    case Kijk::Soort::Anders:
        p.wie = Plaats::Wie::Anders;
        p.wat = QStringLiteral("geen gewone map");
        p.vanAnder = !eigen.isEigen(kijk);
        return p;
    case Kijk::Soort::Map:
        break;
    }
    p.wie = Plaats::Wie::Anders;
    if (kenmerk && herken(boven, naam, *kenmerk)) {
        p.wie = Plaats::Wie::Eigen;
    } else if (kijk.andereKoppeling(boven.zelf())) {
        p.wat = QStringLiteral("een map waar een andere schijf is gekoppeld (een koppelpunt)");
    } else if (!eigen.isEigen(kijk)) {
        p.vanAnder = true;
        p.wat = QStringLiteral("een map van de gebruiker %1").arg(gebruikerNaam(kijk.eigenaar));
    } else {
        std::error_code fout;
        const VasteMap map = aangekondigd ? boven.map(naam, fout) : VasteMap();
        const std::vector<QByteArray> namen = aangekondigd && !fout ? map.namen(fout) : std::vector<QByteArray>();
        if (aangekondigd && !fout && map.zelf().isZelfde(kijk) &&
            (namen.empty() || (kenmerk && namen == std::vector<QByteArray>{kenmerk->merk})))
            p.wie = Plaats::Wie::Eigen;
        else
            p.wat = QStringLiteral("een map die Korvel niet zelf bij het terugzetten heeft gemaakt");
        p.eigenMap = p.wie != Plaats::Wie::Eigen;
    }
    return p;
}

// The note beside the data folder: none, one of the user's own (read), or
// something else under its name (wat says what).
struct GelezenNotitie
{
    bool staat = false;
    bool eigen = false;
    bool vanAnder = false;
    QString wat;
    Notitie notitie;
    Kijk kijk; // the file read
};

// Only a note of the user's own is read: opened once without following a
// link and without waiting, checked through its descriptor to be a plain
// file of one name and of the size a note has, and read from that
// descriptor.
GelezenNotitie leesNotitie(const VasteMap &boven, const EigenOpSchijf &eigen, const QByteArray &naam)
{
    GelezenNotitie uit;
    const Kijk k = boven.kijk(naam);
    if (k.soort == Kijk::Soort::Geen)
        return uit;
    uit.staat = true;
    if (k.soort != Kijk::Soort::Bestand) {
        uit.vanAnder = !eigen.isEigen(k);
        uit.wat = k.soort == Kijk::Soort::Koppeling ? QStringLiteral("een koppeling naar elders")
                                                    : QStringLiteral("geen gewoon bestand");
        return uit;
    }
    std::error_code fout;
    const Descriptor fd = boven.openBestand(naam, fout);
    Kijk open;
    bool meerNamen = false;
#ifndef Q_OS_WIN
    struct stat st;
    if (fd && ::fstat(fd.fd(), &st) == 0) {
        open.soort = S_ISREG(st.st_mode) ? Kijk::Soort::Bestand : Kijk::Soort::Anders;
        open.eigenaar = st.st_uid;
        open.grootte = st.st_size;
        meerNamen = st.st_nlink > 1;
    }
#else
    open = k;
#endif
    uit.kijk = fd ? fd.kijk() : Kijk{};
    if (!fd || open.soort != Kijk::Soort::Bestand) {
        uit.wat = fout && fout != GeenGewoonBestand()
                      ? QStringLiteral("niet te lezen: ") + SysteemOorzaak(fout, Systeemcode::Richting::Lezen)
                      : QStringLiteral("geen gewoon bestand");
        return uit;
    }
    if (!eigen.isEigen(open)) {
        uit.vanAnder = true;
        uit.wat = QStringLiteral("een bestand van de gebruiker %1").arg(gebruikerNaam(open.eigenaar));
        return uit;
    }
    // The restore gives its note one name: a file with more is none of its
    // making (a file of the user's that another linked under the name).
    if (meerNamen) {
        uit.wat = QStringLiteral("een bestand met nog een andere naam");
        return uit;
    }
    if (open.grootte > kMaxNotitie) {
        uit.wat = QStringLiteral("een bestand dat te groot is voor een notitie van Korvel");
        return uit;
    }
    QByteArray bytes(qsizetype(open.grootte), Qt::Uninitialized);
    qsizetype gelezen = 0;
    for (qint64 n; gelezen < bytes.size() && (n = fd.lees(bytes.data() + gelezen, bytes.size() - gelezen)) > 0;)
        gelezen += qsizetype(n);
    bytes.truncate(gelezen);
    uit.eigen = true;
    uit.notitie = LeesNotitieregels(bytes);
    return uit;
}

QString bezetRegel(const Gegevensplek &plek, const char *achter, const QString &wat)
{
    return QStringLiteral("%1 is %2.").arg(Zichtbaar(QDir::toNativeSeparators(getoond(plek, achter))), wat);
}

// Renames naam to nieuw in the held folder; the error, for a message.
std::error_code hernoem(const VasteMap &boven, const QByteArray &naam, const QByteArray &nieuw)
{
    std::error_code fout;
    boven.hernoem(naam, boven, nieuw, fout);
    return fout;
}

// Puts the names of the folder on the disk: after the renames that decide a
// restore or put it in place, a power cut brings back what they made. A
// disk that cannot sync a folder at all leaves the renames as the system
// has them; one that fails to stops the restore (FileError).
void legNamenVast(const VasteMap &boven, const Gegevensplek &plek)
{
    std::error_code fout;
    if (!boven.maakVast(fout))
        throw FileError(QStringLiteral("Kan de namen naast de map %1 niet op de schijf vastleggen: %2.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(plek.map)), SysteemOorzaak(fout)));
}

// The same while undoing or cleaning up after the work: as far as the disk
// takes it.
void probeerNamenVast(const VasteMap &boven)
{
    std::error_code fout;
    boven.maakVast(fout);
}

// One of the restore's folders renamed from van to naar: only while van
// holds it, and where something else stands under naar afterwards, what
// was renamed goes back under van and the rename fails (Veranderd).
std::error_code hernoemMap(const VasteMap &boven, const QByteArray &van, const QByteArray &naar, const Kenmerk &kenmerk)
{
    if (!herken(boven, van, kenmerk))
        return Veranderd();
    if (const std::error_code fout = hernoem(boven, van, naar))
        return fout;
    if (!herken(boven, naar, kenmerk)) {
        hernoem(boven, naar, van);
        return Veranderd();
    }
    return {};
}

// Why a folder could not be renamed, for the user.
QString hernoemOorzaak(const QString &map, const std::error_code &fout)
{
    return fout == Veranderd() ? QStringLiteral("De map %1 is tijdens het terugzetten door iets anders vervangen.")
                                     .arg(Zichtbaar(QDir::toNativeSeparators(map)))
                               : QStringLiteral("Kan de map %1 niet hernoemen: %2.")
                                     .arg(Zichtbaar(QDir::toNativeSeparators(map)), SysteemOorzaak(fout));
}

// Whether the folder naam holds what the restore unpacked: the folder
// known, listing as many entries as were unpacked into it. A disk that
// shows a folder empty once it is renamed (a FAT disk through some FUSE
// drivers) fails here before anything of the old data goes.
bool houdtUitgepakte(const VasteMap &boven, const QByteArray &naam, const Kenmerk &kenmerk, std::optional<qint64> inhoud)
{
    if (!herken(boven, naam, kenmerk))
        return false;
    if (!inhoud)
        return true;
    std::error_code fout;
    const VasteMap map = boven.map(naam, fout);
    const std::vector<QByteArray> namen = fout ? std::vector<QByteArray>() : map.namen(fout);
    return !fout && qint64(namen.size()) == *inhoud;
}

// The mark of a restore removed from the folder naam, where it is the
// folder the mark names.
void haalMerkWeg(const VasteMap &boven, const QByteArray &naam, const Kenmerk &kenmerk)
{
    if (kenmerk.merk.isEmpty() || !herken(boven, naam, kenmerk))
        return;
    std::error_code fout;
    const VasteMap map = boven.map(naam, fout);
    if (fout || map.kijk(kenmerk.merk).soort != Kijk::Soort::Bestand)
        return;
    stap();
    map.verwijder(kenmerk.merk, false, fout);
    map.maakVast(fout);
}

// The folders that a restore opened to read them and a kill kept from
// closing, closed as the note says they were: only a folder whose mode is
// still what the restore made of it (read and search added for its owner)
// is changed, and only what the restore gave it is taken away, so that a
// line of a note changes no folder that the restore did not open.
void sluitGeopendeMappen(const VasteMap &data, const QList<std::pair<QByteArray, unsigned>> &geopend)
{
    for (auto regel = geopend.crbegin(); regel != geopend.crend(); ++regel) {
        const unsigned rechten = regel->second & 07777;
        const unsigned open = rechten | kGeopend;
        if (open == rechten)
            continue;
        stap();
        ZetEigenMapRechten(data, regel->first, [&](unsigned nu) -> std::optional<unsigned> {
            if (nu != open)
                return std::nullopt;
            return rechten;
        });
    }
}

// The removal of one of the restore's folders, through the folder that
// holds it, only while the name holds the folder the kenmerk knows: where
// something in it cannot be removed, what is left goes aside as
// "Data.~rest" (a number after it where that is taken) so that it holds up
// no later restore. For the user what could not be removed; empty when all
// went.
QString ruimWeg(const Gegevensplek &plek, const VasteMap &boven, const char *achter, const Kenmerk &kenmerk)
{
    const QByteArray naam = naamVan(plek, achter);
    if (!herken(boven, naam, kenmerk))
        return {};
    const QString map = getoond(plek, achter);
    const Verwijderfout fout = VerwijderBoom(boven, naam, systemPath(map));
    if (!fout)
        return {};
    QString waar = Getoond(fout.pad);
    const auto reden = [&] {
        return QStringLiteral("%1 kan niet worden verwijderd: %2.")
            .arg(Zichtbaar(QDir::toNativeSeparators(waar)), fout.waarom());
    };
    // Aside under the first free name: the rename never replaces what
    // stands there.
    QString rest = getoond(plek, kRest);
    std::error_code hernoemd = hernoem(boven, naam, naamVan(plek, kRest));
    for (int n = 2; hernoemd == std::errc::file_exists && n < 1000; ++n) {
        rest = getoond(plek, kRest) + QString::number(n);
        hernoemd = hernoem(boven, naam, naamVan(plek, kRest) + QByteArray::number(n));
    }
    if (hernoemd)
        return reden() +
               QStringLiteral(" De map %1 staat er nog; verwijder die zelf.").arg(Zichtbaar(QDir::toNativeSeparators(map)));
    // Named where it stands now.
    if (waar.startsWith(map + QLatin1Char('/')))
        waar.replace(0, map.size(), rest);
    return reden() + QStringLiteral(" Wat er van de map %1 over is, staat nu in de map %2; verwijder die zelf.")
                         .arg(Zichtbaar(QDir::toNativeSeparators(map)), Zichtbaar(QDir::toNativeSeparators(rest)));
}

// The names a listing of the folder shows, in order; empty where it
// cannot be listed.
std::vector<QByteArray> lijst(const VasteMap &map)
{
    std::error_code fout;
    std::vector<QByteArray> namen = map.namen(fout);
    std::sort(namen.begin(), namen.end());
    return fout ? std::vector<QByteArray>() : namen;
}

// The folder the restore unpacks into, as the steps know it.
Kenmerk nieuwKenmerk(const Kijk &gemaakt, const QByteArray &merk)
{
    return Kenmerk{gemaakt.nummer, merk, gemaakt.eigenaar};
}

// The data folder of before, as the steps know it: by the folder held;
// whoever owns it.
Kenmerk oudKenmerk(const Terugzetplan &plan, const QByteArray &merk)
{
    if (!plan.datamap.isOpen())
        return {};
    return Kenmerk{plan.datamap.zelf().nummer, merk, std::nullopt};
}

} // namespace

// ---- The restore's steps ------------------------------------------------------------------

Terugzetting::Terugzetting(const Terugzetplan &plan) : m_plan(plan)
{}

Terugzetting::~Terugzetting() = default;

void Terugzetting::begin()
{
    const Gegevensplek &plek = m_plan.plek;
    const VasteMap &boven = m_plan.boven;
    stap();
    m_notitie = Terugzetnotitie(boven, naamVan(plek, kNotitie), getoond(plek, kNotitie));
    // The data folder of before marked, so that a start after a kill knows
    // it again where the disk numbers it anew (to close what the restore
    // opened in it, to put it back); one that may not be written in is
    // known by its number alone. What it shows first, to know that it shows
    // it again where it is put back.
    if (m_plan.datamap.isOpen()) {
        m_notitie.data(m_plan.datamap.zelf());
        m_voor = lijst(m_plan.datamap);
        m_notitie.dataGemerkt();
        stap();
        std::error_code fout;
        Descriptor merk = m_plan.datamap.maakBestand(m_notitie.merkOud(), fout);
        if (merk && !merk.maakVast() && !merk.sluit()) {
            m_oudMerk = m_notitie.merkOud();
            m_plan.datamap.maakVast(fout);
        }
    }
    m_notitie.nieuwAangekondigd();
    legNamenVast(boven, plek);
    stap();
    std::error_code fout;
    const QString uitpak = getoond(plek, kUitpak);
    if (!boven.maakMap(naamVan(plek, kUitpak), 0700, fout))
        throw MapFout(uitpak, fout.value());
    m_uitpak = boven.map(naamVan(plek, kUitpak), fout);
    if (fout)
        throw FileError(QStringLiteral("Kan map \"%1\" niet openen: %2.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(uitpak)), SysteemOorzaak(fout)));
    // Marked before it is noted by its number: a start after a kill in
    // between knows it as announced, holding its mark alone.
    stap();
    Descriptor merk = m_uitpak.maakBestand(m_notitie.merkNieuw(), fout);
    if (merk && !(fout = merk.maakVast()))
        fout = merk.sluit();
    if (fout)
        throw SchrijfFout(
            Zichtbaar(QDir::toNativeSeparators(uitpak + QLatin1Char('/') + QFile::decodeName(m_notitie.merkNieuw()))),
            fout.value());
    m_uitpak.maakVast(fout);
    m_notitie.nieuw(m_uitpak.zelf());
    // A data folder that a group shares: what is unpacked gets its group,
    // as what its members make in it does.
    if (m_plan.datamap.isOpen() && m_plan.datamap.zelf().groep != m_uitpak.zelf().groep &&
        m_uitpak.zetGroep(m_plan.datamap.zelf().groep, fout) && (unsigned(m_plan.datamap.zelf().rechten) & 02000))
        m_uitpak.zetRechten(02700, fout);
}

void Terugzetting::maakKlaar()
{
    // Never more open to others than the data folder was, which the new one
    // replaces; a group's folder keeps what makes new entries the group's.
    const unsigned rechten = m_plan.datamap.isOpen() ? unsigned(m_plan.datamap.zelf().rechten) & 07777
                                                     : nieuweMapRechten();
    stap();
    std::error_code fout;
    const bool groepBlijft = m_plan.datamap.isOpen() && m_uitpak.kijkOpnieuw().groep == m_plan.datamap.zelf().groep;
    if (!m_uitpak.zetRechten(rechten & (groepBlijft ? 02777 : 0777), fout) && !GeenRechtenOpSchijf(fout.value()))
        throw FileError(
            QStringLiteral("Kan de rechten van de map \"%1\" niet zetten: %2.")
                .arg(Zichtbaar(QDir::toNativeSeparators(getoond(m_plan.plek, kUitpak))), SysteemOorzaak(fout)));
    const std::vector<QByteArray> namen = m_uitpak.namen(fout);
    m_inhoud = qint64(namen.size());
    if (!m_uitpak.schijfVast(fout))
        throw FileError(
            QStringLiteral("Kan de teruggezette bestanden niet op de schijf vastleggen: %1.").arg(SysteemOorzaak(fout)));
}

void Terugzetting::besluit()
{
    const Gegevensplek &plek = m_plan.plek;
    const VasteMap &boven = m_plan.boven;
    m_notitie.inhoud(m_inhoud);
    stap();
    // Only while the name still holds the folder the restore made.
    const Kenmerk nieuw = nieuwKenmerk(m_uitpak.zelf(), m_notitie.merkNieuw());
    if (const std::error_code fout = hernoemMap(boven, naamVan(plek, kUitpak), naamVan(plek, kTerug), nieuw))
        throw FileError(hernoemOorzaak(getoond(plek, kUitpak), fout));
    try {
        legNamenVast(boven, plek);
    } catch (const FileError &) {
        // Not decided where the decision may not hold: back under the name
        // of an unfinished restore, which is removed then.
        hernoemMap(boven, naamVan(plek, kTerug), naamVan(plek, kUitpak), nieuw);
        throw;
    }
}

namespace {

// The restored folder in the place of the data folder: the data folder
// (the one known, where there is one) goes aside under its own name first.
// Throws FileError, leaving the folders as the failed step found them.
void zetOpZijnPlaats(const Gegevensplek &plek, const VasteMap &boven, const Kenmerk &data, const Kenmerk &nieuw)
{
    const QString &map = plek.map;
    // It takes that place only where it can: the restore's own folder.
    if (!herken(boven, naamVan(plek, kTerug), nieuw))
        throw FileError(hernoemOorzaak(getoond(plek, kTerug), Veranderd()));
    if (boven.kijk(naamVan(plek)).soort != Kijk::Soort::Geen) {
        stap();
        if (const std::error_code fout = hernoemMap(boven, naamVan(plek), naamVan(plek, kOud), data))
            throw FileError(fout == Veranderd()
                                ? hernoemOorzaak(map, fout)
                                : QStringLiteral("De map %1 kan niet opzij worden gezet (%2); is een bestand daarin "
                                                 "nog in gebruik?")
                                      .arg(Zichtbaar(QDir::toNativeSeparators(map)), SysteemOorzaak(fout)));
    }
    stap();
    if (const std::error_code fout = hernoemMap(boven, naamVan(plek, kTerug), naamVan(plek), nieuw))
        throw FileError(fout == Veranderd() ? hernoemOorzaak(getoond(plek, kTerug), fout)
                                            : QStringLiteral("De map %1 kan niet de plaats van de map %2 innemen: %3.")
                                                  .arg(Zichtbaar(QDir::toNativeSeparators(getoond(plek, kTerug))),
                                                       Zichtbaar(QDir::toNativeSeparators(map)), SysteemOorzaak(fout)));
    legNamenVast(boven, plek);
}

// After a failure to put the restored folder in place: the data folder of
// before in its place again, the restored one back under its unfinished
// name and removed. Returns the sentence for the user of where the data
// are now; ongedaan says whether all is as before the restore.
QString zetTerug(const Gegevensplek &plek, const VasteMap &boven, const Kenmerk &data, const Kenmerk &nieuw,
                 bool &ongedaan)
{
    ongedaan = false;
    // The restored folder where the data folder stands: back under its own
    // name first.
    if (herken(boven, naamVan(plek), nieuw)) {
        stap();
        hernoemMap(boven, naamVan(plek), naamVan(plek, kTerug), nieuw);
    }
    if (boven.kijk(naamVan(plek)).soort == Kijk::Soort::Geen && herken(boven, naamVan(plek, kOud), data)) {
        stap();
        hernoemMap(boven, naamVan(plek, kOud), naamVan(plek), data);
    }
    probeerNamenVast(boven);
    const Kijk nu = boven.kijk(naamVan(plek));
    const bool oudTerug = data.nummer || !data.merk.isEmpty() ? herken(boven, naamVan(plek), data)
                                                              : nu.soort == Kijk::Soort::Geen;
    if (!oudTerug)
        return (nu.soort == Kijk::Soort::Geen
                    ? QStringLiteral("De gegevens van vóór het terugzetten staan nu in de map %1 en de teruggezette in "
                                     "de map %2; er is geen map %3. Geef zelf een van beide de naam %3.")
                    : QStringLiteral("De gegevens van vóór het terugzetten staan nu in de map %1 en de teruggezette in "
                                     "de map %2; op de plaats van de map %3 staat iets anders, dat Korvel niet heeft "
                                     "gemaakt. Haal dat weg en geef zelf een van beide de naam %3."))
            .arg(Zichtbaar(QDir::toNativeSeparators(getoond(plek, kOud))),
                 Zichtbaar(QDir::toNativeSeparators(getoond(plek, kTerug))),
                 Zichtbaar(QDir::toNativeSeparators(plek.map)));
    haalMerkWeg(boven, naamVan(plek), data);
    // Taken back: under the name of an unfinished restore first, so that a
    // kill while it is removed leaves no half folder under the name of a
    // complete one.
    stap();
    if (hernoemMap(boven, naamVan(plek, kTerug), naamVan(plek, kUitpak), nieuw))
        return QStringLiteral(
                   "De teruggezette gegevens staan klaar in de map %1; de volgende start van Korvel neemt ze "
                   "in gebruik.")
            .arg(Zichtbaar(QDir::toNativeSeparators(getoond(plek, kTerug))));
    ongedaan = true;
    return ruimWeg(plek, boven, kUitpak, nieuw);
}

} // namespace

void Terugzetting::neemInGebruik()
{
    const Gegevensplek &plek = m_plan.plek;
    const VasteMap &boven = m_plan.boven;
    const Kenmerk data = oudKenmerk(m_plan, m_oudMerk);
    const Kenmerk nieuw = nieuwKenmerk(m_uitpak.zelf(), m_notitie.merkNieuw());
    QString fout;
    try {
        zetOpZijnPlaats(plek, boven, data, nieuw);
        if (!houdtUitgepakte(boven, naamVan(plek), nieuw, m_inhoud))
            fout = QStringLiteral("De map %1 toont na het hernoemen niet wat erin is uitgepakt; de schijf waar ze op "
                                  "staat, houdt de inhoud van een hernoemde map niet vast.")
                       .arg(Zichtbaar(QDir::toNativeSeparators(plek.map)));
    } catch (const FileError &e) {
        fout = e.message();
    }
    if (fout.isEmpty())
        return;
    bool ongedaan = false;
    const QString waar = zetTerug(plek, boven, data, nieuw, ongedaan);
    if (!ongedaan)
        throw FileError(fout + QStringLiteral("\n\n") + waar);
    const QString notitie = m_notitie.klaar();
    QString over;
    for (const QString &zin : {waar, notitie})
        if (!zin.isEmpty())
            over += QStringLiteral("\n\n") + zin;
    // Nothing changed only where the data folder shows again what it
    // showed before.
    std::error_code f;
    const VasteMap terug = m_plan.datamap.isOpen() ? boven.map(naamVan(plek), f) : VasteMap();
    const std::vector<QByteArray> nu = terug.isOpen() ? lijst(terug) : std::vector<QByteArray>();
    if (m_plan.datamap.isOpen() && nu != m_voor)
        throw FileError(fout + over +
                        QStringLiteral("\n\nDe map %1 staat weer op haar plaats, maar de schijf toont er niet meer in "
                                       "wat er voor het terugzetten in stond (%2 van de %3 namen): de schijf is bij "
                                       "het hernoemen kwijtgeraakt wat erin stond. Wat ervan over is, staat in de "
                                       "map %1.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(plek.map)))
                            .arg(nu.size())
                            .arg(m_voor.size()));
    throw FileError(fout + over + nietsGewijzigd());
}

QString Terugzetting::ruimOudOp()
{
    stap();
    QStringList opmerkingen;
    const Kenmerk data = oudKenmerk(m_plan, m_oudMerk);
    if (const QString over = ruimWeg(m_plan.plek, m_plan.boven, kOud, data); !over.isEmpty())
        opmerkingen << QStringLiteral("De gegevens van vóór het terugzetten") + InMap(getoond(m_plan.plek, kOud)) +
                           QStringLiteral(" zijn niet helemaal verwijderd. ") + over;
    haalMerkWeg(m_plan.boven, naamVan(m_plan.plek), nieuwKenmerk(m_uitpak.zelf(), m_notitie.merkNieuw()));
    if (const QString notitie = m_notitie.klaar(); !notitie.isEmpty())
        opmerkingen << notitie;
    return opmerkingen.join(QStringLiteral("\n\n"));
}

QString Terugzetting::ruimUitpakOp()
{
    QStringList over;
    // The data folder of before as it was: without its mark.
    if (!m_oudMerk.isEmpty()) {
        stap();
        std::error_code fout;
        m_plan.datamap.verwijder(m_oudMerk, false, fout);
        m_plan.datamap.maakVast(fout);
    }
    if (m_uitpak.isOpen()) {
        const Kenmerk nieuw = nieuwKenmerk(m_uitpak.zelf(), m_notitie.merkNieuw());
        if (herken(m_plan.boven, naamVan(m_plan.plek, kUitpak), nieuw)) {
            if (const QString rest = ruimWeg(m_plan.plek, m_plan.boven, kUitpak, nieuw); !rest.isEmpty())
                over << rest;
        } else {
            over << QStringLiteral("De map waarin is uitgepakt, staat niet meer onder de naam %1; Korvel heeft haar "
                                   "niet verwijderd.")
                        .arg(Zichtbaar(QDir::toNativeSeparators(getoond(m_plan.plek, kUitpak))));
        }
    }
    if (const QString notitie = m_notitie.klaar(); !notitie.isEmpty())
        over << notitie;
    return over.join(QStringLiteral("\n\n"));
}

// ---- Opened folders ---------------------------------------------------------------------

Geopend::~Geopend()
{
    try {
        sluit();
    } catch (...) {
        // What could not be closed is in the note, for the next start.
    }
}

void Geopend::open(const QByteArray &rel, unsigned rechten)
{
    m_mappen.append({rel, rechten});
    stap();
    m_notitie.geopend(rel, rechten);
    stap();
    ZetEigenMapRechten(m_data, rel, [](unsigned nu) -> std::optional<unsigned> { return nu | kGeopend; });
}

void Geopend::sluit()
{
    if (m_mappen.isEmpty())
        return;
    const auto mappen = std::exchange(m_mappen, {});
    sluitGeopendeMappen(m_data, mappen);
}

// ---- What is in the way ------------------------------------------------------------------

Bezetting BezetteNamen(const Gegevensplek &plek, const VasteMap &boven)
{
    Bezetting bezet;
    const EigenOpSchijf eigen(boven);
    const auto voegToe = [&](const char *achter, const QString &wat, bool vanAnder) {
        bezet.regels << bezetRegel(plek, achter, wat);
        bezet.vanAnder = bezet.vanAnder || vanAnder;
    };
    for (const char *achter : {kUitpak, kTerug, kOud})
        if (const Plaats p = bekijk(boven, eigen, naamVan(plek, achter), std::nullopt); p.wie != Plaats::Wie::Leeg)
            voegToe(achter, p.wat, p.vanAnder);
    const GelezenNotitie notitie = leesNotitie(boven, eigen, naamVan(plek, kNotitie));
    if (notitie.staat)
        voegToe(kNotitie,
                notitie.eigen ? QStringLiteral("een notitie van een terugzetting die nog niet is afgemaakt") : notitie.wat,
                notitie.vanAnder);
    return bezet;
}

QString BezetMelding(const Bezetting &bezet)
{
    const bool een = bezet.regels.size() == 1;
    QString melding = bezet.regels.join(QLatin1Char('\n')) +
                      (een ? QStringLiteral("\n\nKorvel gebruikt deze naam zelf bij het terugzetten van een "
                                            "beveiliging en heeft er niets aan veranderd. ")
                           : QStringLiteral("\n\nKorvel gebruikt deze namen zelf bij het terugzetten van een "
                                            "beveiliging en heeft er niets aan veranderd. "));
    if (bezet.vanAnder)
        return melding + (een ? QStringLiteral("Alleen die gebruiker of een beheerder van de computer kan het "
                                               "weghalen; zolang het er staat, kan geen beveiliging worden "
                                               "teruggezet.")
                              : QStringLiteral("Wat van een andere gebruiker is, kan alleen die gebruiker of een "
                                               "beheerder van de computer weghalen; zolang het er staat, kan geen "
                                               "beveiliging worden teruggezet."));
    return melding + (een ? QStringLiteral("Verwijder het zelf (bij een koppeling alleen de koppeling, niet waar "
                                           "die naar verwijst); zolang het er staat, kan geen beveiliging worden "
                                           "teruggezet.")
                          : QStringLiteral("Verwijder ze zelf (bij een koppeling alleen de koppeling, niet waar die "
                                           "naar verwijst); zolang ze er staan, kan geen beveiliging worden "
                                           "teruggezet."));
}

// ---- The start ------------------------------------------------------------------------------

namespace {

// What stands in the data folder's place, as the start sees it.
enum class OpDePlaats { Oud, Nieuw, Geen, Anders, Om };

// What the start does with what a broken-off restore left.
enum class Afloop {
    Niets,          // nothing of the restore's under "~terug" or "~oud": nothing restored
    Afmaken,        // the decided restore put in place
    WachtOpOud,     // decided, but something else holds "~oud"
    TerugLaten,     // decided, but the data folder is not the one of before: both left
    KlaarOpgeruimd, // put in place; the data of before goes below
    OudTerug,       // the data of before back in its place
    OudLaten,       // the data of before aside, and the data folder not the restore's: both left
};

// By what stands under "~terug" and "~oud" (the restore's own, nothing,
// something else, or any of these: Om) and in the data folder's place, the
// first row that fits.
struct Regel
{
    std::optional<Plaats::Wie> terug, oud;
    OpDePlaats data;
    Afloop afloop;
};
constexpr Plaats::Wie kEigen = Plaats::Wie::Eigen;
constexpr Plaats::Wie kLeeg = Plaats::Wie::Leeg;
constexpr std::nullopt_t kOm = std::nullopt;
const Regel kAflopen[] = {
    {kEigen, kLeeg, OpDePlaats::Oud, Afloop::Afmaken},        // decided, the data of before in place, room aside
    {kEigen, kOm, OpDePlaats::Geen, Afloop::Afmaken},         // decided, nothing in the data folder's place
    {kEigen, kOm, OpDePlaats::Oud, Afloop::WachtOpOud},       // decided, something else aside
    {kEigen, kOm, OpDePlaats::Om, Afloop::TerugLaten},        // decided, something else in place
    {kOm, kEigen, OpDePlaats::Nieuw, Afloop::KlaarOpgeruimd}, // in place, the data of before aside
    {kOm, kEigen, OpDePlaats::Geen, Afloop::OudTerug},        // killed between the two renames
    {kOm, kEigen, OpDePlaats::Om, Afloop::OudLaten},          // aside, something else in place
};

Afloop kiesAfloop(Plaats::Wie terug, Plaats::Wie oud, OpDePlaats data)
{
    for (const Regel &r : kAflopen)
        if ((!r.terug || *r.terug == terug) && (!r.oud || *r.oud == oud) && (r.data == OpDePlaats::Om || r.data == data))
            return r.afloop;
    return Afloop::Niets;
}

// A folder the note announced but did not number yet: its mark, then the
// folder itself, never as a tree. For the user what could not be removed.
QString ruimAangekondigdeWeg(const Gegevensplek &plek, const VasteMap &boven, const QByteArray &merk)
{
    std::error_code fout;
    if (const VasteMap map = boven.map(naamVan(plek, kUitpak), fout); !fout && !merk.isEmpty())
        map.verwijder(merk, false, fout);
    if (boven.verwijder(naamVan(plek, kUitpak), true, fout))
        return {};
    return QStringLiteral("%1 kan niet worden verwijderd: %2.")
        .arg(Zichtbaar(QDir::toNativeSeparators(getoond(plek, kUitpak))), SysteemOorzaak(fout));
}

// The act of the start, and what it says of the data now in use. Throws
// FileError (after the opening of melding) where the decided restore cannot
// be put in place, with where the data are.
QString voerUit(Afloop afloop, const Gegevensplek &plek, const VasteMap &boven, const Kenmerk &oud,
                const Kenmerk &nieuw, const Notitie &notitie, bool geenData, const QString &melding)
{
    const QString inGebruikNieuw = QStringLiteral("In gebruik zijn nu de teruggezette gegevens uit de beveiliging") +
                                   InMap(plek.map);
    switch (afloop) {
    case Afloop::Afmaken:
        // Renamed to "~terug" only once the archive was unpacked whole:
        // the restore as it was meant, finished now.
        try {
            zetOpZijnPlaats(plek, boven, oud, nieuw);
            if (!houdtUitgepakte(boven, naamVan(plek), nieuw, notitie.inhoud))
                throw FileError(QStringLiteral("De map %1 toont na het hernoemen niet wat erin is uitgepakt.")
                                    .arg(Zichtbaar(QDir::toNativeSeparators(plek.map))));
        } catch (const FileError &e) {
            bool ongedaan = false;
            const QString waar = zetTerug(plek, boven, oud, nieuw, ongedaan);
            throw FileError(melding + e.message() + QStringLiteral("\n\n") +
                            (ongedaan ? QStringLiteral("In gebruik zijn nog de gegevens van vóór het terugzetten") +
                                            InMap(plek.map) + QLatin1Char('.') +
                                            (waar.isEmpty() ? QString() : QStringLiteral(" ") + waar)
                                      : waar));
        }
        return QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt; het terugzetten is nu afgemaakt. ") +
               inGebruikNieuw + QLatin1Char('.');
    case Afloop::WachtOpOud:
        return QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt, maar het terugzetten kan pas "
                              "worden afgemaakt als %1 weg is. In gebruik zijn nog de gegevens van vóór het "
                              "terugzetten")
                   .arg(Zichtbaar(QDir::toNativeSeparators(getoond(plek, kOud)))) +
               InMap(plek.map) + QStringLiteral("; de teruggezette gegevens staan klaar") +
               InMap(getoond(plek, kTerug)) + QLatin1Char('.');
    case Afloop::TerugLaten:
        return QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt, maar de map %1 is niet die van "
                              "vóór het terugzetten; Korvel laat beide zoals ze zijn. De teruggezette gegevens "
                              "staan klaar")
                   .arg(Zichtbaar(QDir::toNativeSeparators(plek.map))) +
               InMap(getoond(plek, kTerug)) + QLatin1Char('.');
    case Afloop::KlaarOpgeruimd:
        return QStringLiteral("Het terugzetten was op het opruimen na klaar. ") + inGebruikNieuw + QLatin1Char('.');
    case Afloop::OudTerug:
        stap();
        if (const std::error_code f = hernoemMap(boven, naamVan(plek, kOud), naamVan(plek), oud))
            throw FileError(melding +
                            QStringLiteral("De map %1 ontbreekt en de map %2 kan niet in haar plaats worden gezet: "
                                           "%3. De gegevens van vóór het terugzetten staan in de map %2.")
                                .arg(Zichtbaar(QDir::toNativeSeparators(plek.map)),
                                     Zichtbaar(QDir::toNativeSeparators(getoond(plek, kOud))), SysteemOorzaak(f)));
        probeerNamenVast(boven);
        return QStringLiteral("In gebruik zijn nu weer de gegevens van vóór het terugzetten") + InMap(plek.map) +
               QLatin1Char('.');
    case Afloop::OudLaten:
        return QStringLiteral("De gegevens van vóór het terugzetten staan nog klaar, maar de map %1 is niet die van "
                              "het terugzetten; Korvel laat beide zoals ze zijn.")
                   .arg(Zichtbaar(QDir::toNativeSeparators(plek.map))) +
               InMap(getoond(plek, kOud));
    case Afloop::Niets:
        break;
    }
    // Unpacked whole where the note says how much (the kill came at the
    // rename that decides).
    return (notitie.inhoud ? QStringLiteral("Het beveiligingsbestand was helemaal uitgepakt, maar het terugzetten "
                                            "was nog niet besloten; er is niets teruggezet. ")
                           : QStringLiteral("Het beveiligingsbestand was nog niet helemaal uitgepakt; er is niets "
                                            "teruggezet. ")) +
           (!geenData ? QStringLiteral("In gebruik zijn nu de gegevens van vóór het terugzetten") + InMap(plek.map) +
                            QLatin1Char('.')
                      : QStringLiteral("Er was geen map %1 en die is er nog steeds niet.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(plek.map))));
}

// The folders a restore opened in the data folder of before (under the
// name oudeMap; none where it stands nowhere), closed as its note says.
// Whether they were.
bool sluitGeopende(const VasteMap &boven, const QByteArray &oudeMap, const QList<std::pair<QByteArray, unsigned>> &geopend)
{
    if (oudeMap.isEmpty())
        return false;
    std::error_code fout;
    const VasteMap map = boven.map(oudeMap, fout);
    if (fout)
        return false;
    sluitGeopendeMappen(map, geopend);
    return true;
}

// The note of the user's own (as read: gelezen) removed once nothing of it
// is left to do: no folder of the restore's left, and the marks out of the
// data folder. One beside a folder of the user's own under the restore's
// names that it does not know stays: it may be the only word of where that
// folder came from.
void ruimNotitieOp(const Gegevensplek &plek, const VasteMap &boven, const EigenOpSchijf &eigen, const Kijk &gelezen,
                   const Kenmerk &oud, const Kenmerk &nieuw, bool alleenAangekondigd)
{
    for (const auto &[achter, kenmerk] : {std::pair{kUitpak, &nieuw}, std::pair{kTerug, &nieuw}, std::pair{kOud, &oud}}) {
        const Plaats p = bekijk(boven, eigen, naamVan(plek, achter), *kenmerk, achter == kUitpak && alleenAangekondigd);
        if (p.wie == Plaats::Wie::Eigen || p.eigenMap)
            return;
    }
    haalMerkWeg(boven, naamVan(plek), nieuw);
    haalMerkWeg(boven, naamVan(plek), oud);
    stap();
    // Only while its name holds the note that was read.
    std::error_code fout;
    if (gelezen.isZelfde(boven.kijk(naamVan(plek, kNotitie))))
        boven.verwijder(naamVan(plek, kNotitie), false, fout);
    probeerNamenVast(boven);
}

} // namespace

QString HerstelOnderbrokenTerugzetting()
{
    const Gegevensplek plek = VindGegevensplek();
    // Where the data folder cannot be reached (a loop of links, a disk that
    // is not connected), nothing beside it can be seen: what a restore left
    // there stays for a start that can.
    if (plek.kring)
        return {};
    std::error_code fout;
    const VasteMap boven = openBoven(plek, fout);
    if (fout)
        return {};
    // Where another user could swap what the restore left for something of
    // its own, nothing of it is touched: said only where anything stands
    // under the restore's names.
    if (const QString onveilig = OnveiligeWegen(
            {plek.data, plek.map},
            QStringLiteral("Korvel laat daarom staan wat het terugzetten van een beveiliging naast de map %1 "
                           "achterliet.")
                .arg(Zichtbaar(QDir::toNativeSeparators(plek.map))));
        !onveilig.isEmpty()) {
        for (const char *achter : {kNotitie, kUitpak, kTerug, kOud})
            if (boven.kijk(naamVan(plek, achter)).soort != Kijk::Soort::Geen)
                return onveilig;
        return {};
    }
    const EigenOpSchijf eigen(boven);
    const GelezenNotitie gelezen = leesNotitie(boven, eigen, naamVan(plek, kNotitie));
    const Notitie &notitie = gelezen.notitie;
    // The restore's folders as its note knows them: the ones it made with
    // the owner the disk showed for the note it made beside them.
    std::optional<Kenmerk> nieuw, oud;
    if (gelezen.eigen) {
        const bool merk = !notitie.merk.isEmpty();
        nieuw = Kenmerk{notitie.nieuw, merk ? kMerkNieuw + notitie.merk : QByteArray(), gelezen.kijk.eigenaar};
        oud = Kenmerk{notitie.data, merk && notitie.datamerk ? kMerkOud + notitie.merk : QByteArray(), std::nullopt};
    }
    // A folder announced but not yet numbered when the restore was killed
    // is known only while it holds nothing but its mark.
    const bool alleenAangekondigd = gelezen.eigen && notitie.nieuwAangekondigd && !notitie.nieuw;
    const Plaats uitpak = bekijk(boven, eigen, naamVan(plek, kUitpak), nieuw, alleenAangekondigd);
    const Plaats terug = bekijk(boven, eigen, naamVan(plek, kTerug), nieuw);
    const Plaats oudP = bekijk(boven, eigen, naamVan(plek, kOud), oud);
    const Kijk data = boven.kijk(naamVan(plek));
    const bool dataIsOud = oud && herken(boven, naamVan(plek), *oud);
    const bool dataIsNieuw = nieuw && herken(boven, naamVan(plek), *nieuw);
    const bool geenData = data.soort == Kijk::Soort::Geen;

    Bezetting bezet;
    for (const auto &[achter, p] : {std::pair{kUitpak, &uitpak}, std::pair{kTerug, &terug}, std::pair{kOud, &oudP}})
        if (p->wie == Plaats::Wie::Anders) {
            bezet.regels << bezetRegel(plek, achter, p->wat);
            bezet.vanAnder = bezet.vanAnder || p->vanAnder;
        }
    if (gelezen.staat && !gelezen.eigen) {
        bezet.regels << bezetRegel(plek, kNotitie, gelezen.wat);
        bezet.vanAnder = bezet.vanAnder || gelezen.vanAnder;
    }

    // The folders the restore opened, closed again where the data folder of
    // before stands: in its place, or aside.
    const bool gesloten = !notitie.geopend.isEmpty() &&
                          sluitGeopende(boven,
                                        dataIsOud                        ? naamVan(plek)
                                        : oudP.wie == Plaats::Wie::Eigen ? naamVan(plek, kOud)
                                                                         : QByteArray(),
                                        notitie.geopend);
    const bool geslotenOfWeg = gesloten || notitie.geopend.isEmpty() || dataIsNieuw || !notitie.data;

    const bool halfUitgepakt = uitpak.wie == Plaats::Wie::Eigen;
    const Afloop afloop = kiesAfloop(terug.wie, oudP.wie,
                                     dataIsOud     ? OpDePlaats::Oud
                                     : dataIsNieuw ? OpDePlaats::Nieuw
                                     : geenData    ? OpDePlaats::Geen
                                                   : OpDePlaats::Anders);
    QString melding;
    if (halfUitgepakt || afloop != Afloop::Niets) {
        melding = QStringLiteral("Het terugzetten van een beveiliging is afgebroken voordat het klaar was.\n\n");
        QString uitpakOver;
        if (halfUitgepakt) {
            stap();
            uitpakOver = alleenAangekondigd ? ruimAangekondigdeWeg(plek, boven, nieuw->merk)
                                            : ruimWeg(plek, boven, kUitpak, *nieuw);
        }
        melding += voerUit(afloop, plek, boven, *oud, *nieuw, notitie, geenData, melding);
        if (halfUitgepakt)
            melding += QStringLiteral("\nDe half uitgepakte kopie") + InMap(getoond(plek, kUitpak)) +
                       (uitpakOver.isEmpty() ? QStringLiteral(" is verwijderd.")
                                             : QStringLiteral(" is niet helemaal verwijderd. ") + uitpakOver);
        // The data of before, once the restored data stands.
        if (bekijk(boven, eigen, naamVan(plek, kOud), oud).wie == Plaats::Wie::Eigen &&
            herken(boven, naamVan(plek), *nieuw)) {
            stap();
            const QString over = ruimWeg(plek, boven, kOud, *oud);
            melding += QStringLiteral("\nDe gegevens van vóór het terugzetten") + InMap(getoond(plek, kOud)) +
                       (over.isEmpty() ? QStringLiteral(" zijn verwijderd.")
                                       : QStringLiteral(" zijn niet helemaal verwijderd. ") + over);
        }
    }
    // The note goes once nothing of it is left to do; one that cannot be
    // carried out now stays for the next start.
    if (gelezen.eigen && geslotenOfWeg)
        ruimNotitieOp(plek, boven, eigen, gelezen.kijk, *oud, *nieuw, alleenAangekondigd);
    if (!bezet.regels.isEmpty())
        melding += (melding.isEmpty() ? QString() : QStringLiteral("\n\n")) + BezetMelding(bezet);
    return melding;
}
