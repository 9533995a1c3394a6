#include "frame/terugzetting.h"

#include "base/errors.h"
#include "base/lijstinmelding.h"
#include "base/paths.h"
#include "base/systeemfout.h"
#include "frame/beveiliging.h"
#include "frame/gegevensmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifndef Q_OS_WIN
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
#ifndef Q_OS_WIN
    const mode_t masker = umask(0);
    umask(masker);
    return 0777 & ~unsigned(masker);
#else
    return 0777;
#endif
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

void Terugzetnotitie::klaar()
{
    if (!m_fd)
        return;
    // Removed only while its name holds it.
    const Kijk zelf = m_fd.kijk();
    m_fd.sluit();
    stap();
    std::error_code fout;
    if (zelf.isZelfde(m_boven->kijk(m_naam)))
        m_boven->verwijder(m_naam, false, fout);
    m_boven->maakVast(fout);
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

// What stands under a name of the restore's, seen without following a link.
struct Plaats
{
    enum class Wie { Leeg, Eigen, Anders };
    Wie wie = Wie::Leeg;
    QString wat; // what stands there, for the user, where it is not the restore's
    Kijk kijk;
};

// Looked at: the restore's own only where it is a folder of the user's own
// on the disk of the folder that holds it, and the note names it by its
// number (genoteerd; or, for the folder the restore was about to make when
// it was killed, announces it).
Plaats bekijk(const VasteMap &boven, const QByteArray &naam, std::optional<quint64> genoteerd, bool aangekondigd)
{
    Plaats p;
    p.kijk = boven.kijk(naam, false, true);
    switch (p.kijk.soort) {
    case Kijk::Soort::Geen:
        if (p.kijk.fout && p.kijk.fout != std::errc::no_such_file_or_directory) {
            p.wie = Plaats::Wie::Anders;
            p.wat = QStringLiteral("niet te bekijken: ") + SysteemOorzaak(p.kijk.fout, Systeemcode::Richting::Lezen);
        }
        return p;
    case Kijk::Soort::Koppeling:
        p.wie = Plaats::Wie::Anders;
        p.wat = QStringLiteral("een koppeling naar elders");
        return p;
    case Kijk::Soort::Bestand:
        p.wie = Plaats::Wie::Anders;
        p.wat = IsEigen(p.kijk) ? QStringLiteral("een bestand") : QStringLiteral("een bestand van een andere gebruiker");
        return p;
    case Kijk::Soort::Anders:
        p.wie = Plaats::Wie::Anders;
        p.wat = QStringLiteral("geen gewone map");
        return p;
    case Kijk::Soort::Map:
        break;
    }
    p.wie = Plaats::Wie::Anders;
    if (!IsEigen(p.kijk))
        p.wat = QStringLiteral("een map van een andere gebruiker");
    else if (p.kijk.andereKoppeling(boven.zelf()))
        p.wat = QStringLiteral("een map waar een andere schijf is gekoppeld (een koppelpunt)");
    else if (genoteerd ? *genoteerd == p.kijk.nummer : aangekondigd)
        p.wie = Plaats::Wie::Eigen;
    else
        p.wat = QStringLiteral("een map die Korvel niet zelf bij het terugzetten heeft gemaakt");
    return p;
}

// The note beside the data folder: none, one of the user's own (read), or
// something else under its name (wat says what).
struct GelezenNotitie
{
    bool staat = false;
    bool eigen = false;
    QString wat;
    Notitie notitie;
    Kijk kijk; // the file read
};

// Only a note of the user's own is read: opened once without following a
// link and without waiting, checked through its descriptor to be a plain
// file of the size a note has, and read from that descriptor.
GelezenNotitie leesNotitie(const VasteMap &boven, const QByteArray &naam)
{
    GelezenNotitie uit;
    const Kijk k = boven.kijk(naam);
    if (k.soort == Kijk::Soort::Geen)
        return uit;
    uit.staat = true;
    if (k.soort != Kijk::Soort::Bestand) {
        uit.wat = k.soort == Kijk::Soort::Koppeling ? QStringLiteral("een koppeling naar elders")
                                                    : QStringLiteral("geen gewoon bestand");
        return uit;
    }
    std::error_code fout;
    const Descriptor fd = boven.openBestand(naam, fout);
    Kijk open;
#ifndef Q_OS_WIN
    struct stat st;
    if (fd && ::fstat(fd.fd(), &st) == 0) {
        open.soort = S_ISREG(st.st_mode) ? Kijk::Soort::Bestand : Kijk::Soort::Anders;
        open.eigenaar = st.st_uid;
        open.grootte = st.st_size;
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
    if (!IsEigen(open)) {
        uit.wat = QStringLiteral("een bestand van een andere gebruiker");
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

// The names in the folder on the disk: after the renames that decide a
// restore or put it in place, a power cut brings back what they made. A
// disk that cannot say it did leaves the renames as the system has them;
// one that fails to stops the restore (FileError).
void zetNamenVast(const VasteMap &boven, const Gegevensplek &plek)
{
    std::error_code fout;
    if (!boven.maakVast(fout))
        throw FileError(QStringLiteral("Kan de namen naast de map %1 niet op de schijf vastleggen: %2.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(plek.map)), SysteemOorzaak(fout)));
}

// The same while undoing or cleaning up after the work: as far as the disk
// takes it.
void zetNamenVast(const VasteMap &boven)
{
    std::error_code fout;
    boven.maakVast(fout);
}

// Whether the entry looked at is the folder of the user's own that the
// restore noted by its number.
bool isDeMap(const Kijk &kijk, std::optional<quint64> nummer)
{
    return kijk.soort == Kijk::Soort::Map && IsEigen(kijk) && nummer && kijk.nummer == *nummer;
}

// One of the restore's folders (by its number) renamed from van to naar:
// only while van holds it, and where another user put something in its
// place between the look and the rename (in a program folder others may
// rename in), what was renamed goes back under van and the rename fails
// (Veranderd).
std::error_code hernoemMap(const VasteMap &boven, const QByteArray &van, const QByteArray &naar,
                           std::optional<quint64> nummer)
{
    if (!isDeMap(boven.kijk(van), nummer))
        return Veranderd();
    if (const std::error_code fout = hernoem(boven, van, naar))
        return fout;
    if (!isDeMap(boven.kijk(naar), nummer)) {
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
// noted, showing as many entries as were unpacked into it. A disk that
// shows a folder empty once it is renamed (a FAT disk through some FUSE
// drivers) fails here before anything of the old data goes.
bool houdtUitgepakte(const VasteMap &boven, const QByteArray &naam, std::optional<quint64> nummer,
                     std::optional<qint64> inhoud)
{
    std::error_code fout;
    const VasteMap map = boven.map(naam, fout);
    if (fout || (nummer && map.zelf().nummer != *nummer))
        return false;
    if (!inhoud)
        return true;
    const std::vector<QByteArray> namen = map.namen(fout);
    return !fout && qint64(namen.size()) == *inhoud;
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
    if (m_plan.datamap.isOpen())
        m_notitie.data(m_plan.datamap.zelf());
    m_notitie.nieuwAangekondigd();
    zetNamenVast(boven, plek);
    stap();
    std::error_code fout;
    const QString uitpak = getoond(plek, kUitpak);
    if (!boven.maakMap(naamVan(plek, kUitpak), 0700, fout))
        throw MapFout(uitpak, fout.value());
    m_uitpak = boven.map(naamVan(plek, kUitpak), fout);
    if (fout)
        throw FileError(QStringLiteral("Kan map \"%1\" niet openen: %2.")
                            .arg(Zichtbaar(QDir::toNativeSeparators(uitpak)), SysteemOorzaak(fout)));
    m_notitie.nieuw(m_uitpak.zelf());

    // A folder of its own with a file in it, renamed: where the file does
    // not come through, the disk would show the restored data folder empty
    // once it is renamed into place.
    stap();
    const QByteArray proef = "~proef", hernoemd = "~proef2", bestand = "proef";
    const fs::path getoondProef = systemPath(uitpak) / proef.toStdString() / bestand.toStdString();
    if (!m_uitpak.maakMap(proef, 0700, fout))
        throw MapFout(Zichtbaar(QDir::toNativeSeparators(Getoond(getoondProef.parent_path()))), fout.value());
    {
        // Empty: a full disk fails where the restore writes its files.
        const VasteMap map = m_uitpak.map(proef, fout);
        Descriptor fd = fout ? Descriptor() : map.maakBestand(bestand, fout);
        if (const std::error_code dicht = fd ? fd.sluit() : fout)
            throw SchrijfFout(Zichtbaar(QDir::toNativeSeparators(Getoond(getoondProef))), dicht.value());
    }
    bool gelukt = m_uitpak.hernoem(proef, m_uitpak, hernoemd, fout);
    if (gelukt) {
        const VasteMap map = m_uitpak.map(hernoemd, fout);
        gelukt = !fout && map.kijk(bestand).soort == Kijk::Soort::Bestand;
    }
    for (const QByteArray &naam : {proef, hernoemd})
        VerwijderBoom(m_uitpak, naam, {});
    if (!gelukt)
        throw KorvelError(QStringLiteral("De schijf waar de map %1 op staat, toont een map niet meer zoals ze was "
                                         "zodra die een andere naam krijgt: een bestand in een hernoemde map kwam "
                                         "niet terug. Korvel zet een beveiliging terug door een map te hernoemen, "
                                         "en zet daarom op deze schijf niets terug. Zet de gegevens op een andere "
                                         "schijf, of koppel deze schijf met een ander stuurprogramma.")
                              .arg(Zichtbaar(QDir::toNativeSeparators(plek.data))));
}

void Terugzetting::maakKlaar()
{
    // Never more open to others than the data folder was, which the new one
    // replaces.
    const unsigned rechten = m_plan.datamap.isOpen() ? unsigned(m_plan.datamap.zelf().rechten) & 07777
                                                     : nieuweMapRechten();
    stap();
    std::error_code fout;
    if (!m_uitpak.zetRechten(rechten & 0777, fout) && !GeenRechtenOpSchijf(fout.value()))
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
    if (const std::error_code fout = hernoemMap(boven, naamVan(plek, kUitpak), naamVan(plek, kTerug),
                                                m_uitpak.zelf().nummer))
        throw FileError(hernoemOorzaak(getoond(plek, kUitpak), fout));
    try {
        zetNamenVast(boven, plek);
    } catch (const FileError &) {
        // Not decided where the decision may not hold: back under the name
        // of an unfinished restore, which is removed then.
        hernoemMap(boven, naamVan(plek, kTerug), naamVan(plek, kUitpak), m_uitpak.zelf().nummer);
        throw;
    }
}

namespace {

// The restored folder in the place of the data folder: the data folder
// (the one noted, where there is one) goes aside under its own name first.
// Throws FileError, leaving the folders as the failed step found them.
void zetOpZijnPlaats(const Gegevensplek &plek, const VasteMap &boven, std::optional<quint64> data,
                     std::optional<quint64> nieuw)
{
    const QString &map = plek.map;
    // It takes that place only where it can: the restore's own folder.
    if (!isDeMap(boven.kijk(naamVan(plek, kTerug)), nieuw))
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
    zetNamenVast(boven, plek);
}

// After a failure to put the restored folder in place: the data folder of
// before in its place again, the restored one back under its unfinished
// name and removed. Returns the sentence for the user of where the data
// are now; ongedaan says whether all is as before the restore.
QString zetTerug(const Gegevensplek &plek, const VasteMap &boven, std::optional<quint64> data,
                 std::optional<quint64> nieuw, bool &ongedaan)
{
    ongedaan = false;
    // The restored folder where the data folder stands: back under its own
    // name first.
    if (isDeMap(boven.kijk(naamVan(plek)), nieuw)) {
        stap();
        hernoemMap(boven, naamVan(plek), naamVan(plek, kTerug), nieuw);
    }
    if (boven.kijk(naamVan(plek)).soort == Kijk::Soort::Geen && isDeMap(boven.kijk(naamVan(plek, kOud)), data)) {
        stap();
        hernoemMap(boven, naamVan(plek, kOud), naamVan(plek), data);
    }
    zetNamenVast(boven);
    const Kijk nu = boven.kijk(naamVan(plek));
    const bool oudTerug = data ? nu.soort == Kijk::Soort::Map && nu.nummer == *data : nu.soort == Kijk::Soort::Geen;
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
    return RuimWeg(plek, boven, kUitpak, nieuw);
}

} // namespace

void Terugzetting::neemInGebruik()
{
    const Gegevensplek &plek = m_plan.plek;
    const VasteMap &boven = m_plan.boven;
    std::optional<quint64> data;
    if (m_plan.datamap.isOpen())
        data.emplace(m_plan.datamap.zelf().nummer);
    QString fout;
    try {
        zetOpZijnPlaats(plek, boven, data, m_uitpak.zelf().nummer);
        if (!houdtUitgepakte(boven, naamVan(plek), m_uitpak.zelf().nummer, m_inhoud))
            fout = QStringLiteral("De map %1 toont na het hernoemen niet wat erin is uitgepakt; de schijf waar ze op "
                                  "staat, houdt de inhoud van een hernoemde map niet vast.")
                       .arg(Zichtbaar(QDir::toNativeSeparators(plek.map)));
    } catch (const FileError &e) {
        fout = e.message();
    }
    if (fout.isEmpty())
        return;
    bool ongedaan = false;
    const QString waar = zetTerug(plek, boven, data, m_uitpak.zelf().nummer, ongedaan);
    if (ongedaan) {
        m_notitie.klaar();
        throw FileError(fout + (waar.isEmpty() ? QString() : QStringLiteral("\n\n") + waar) + nietsGewijzigd());
    }
    throw FileError(fout + QStringLiteral("\n\n") + waar);
}

QString Terugzetting::ruimOudOp()
{
    stap();
    QString opmerking;
    std::optional<quint64> data;
    if (m_plan.datamap.isOpen())
        data.emplace(m_plan.datamap.zelf().nummer);
    if (const QString over = RuimWeg(m_plan.plek, m_plan.boven, kOud, data); !over.isEmpty())
        opmerking = QStringLiteral("De gegevens van vóór het terugzetten") + InMap(getoond(m_plan.plek, kOud)) +
                    QStringLiteral(" zijn niet helemaal verwijderd. ") + over;
    m_notitie.klaar();
    return opmerking;
}

QString Terugzetting::ruimUitpakOp()
{
    QString over;
    if (m_uitpak.isOpen()) {
        const Kijk staat = m_plan.boven.kijk(naamVan(m_plan.plek, kUitpak));
        if (m_uitpak.zelf().isZelfde(staat))
            over = RuimWeg(m_plan.plek, m_plan.boven, kUitpak, m_uitpak.zelf().nummer);
    }
    m_notitie.klaar();
    return over;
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

// ---- What is in the way, and removing ----------------------------------------------------

QStringList BezetteNamen(const Gegevensplek &plek, const VasteMap &boven)
{
    QStringList bezet;
    for (const char *achter : {kUitpak, kTerug, kOud})
        if (const Plaats p = bekijk(boven, naamVan(plek, achter), std::nullopt, false); p.wie != Plaats::Wie::Leeg)
            bezet << bezetRegel(plek, achter, p.wat);
    const GelezenNotitie notitie = leesNotitie(boven, naamVan(plek, kNotitie));
    if (notitie.staat)
        bezet << bezetRegel(plek, kNotitie,
                            notitie.eigen ? QStringLiteral("een notitie van een terugzetting die nog niet is afgemaakt")
                                          : notitie.wat);
    return bezet;
}

QString BezetMelding(const QStringList &bezet)
{
    const bool een = bezet.size() == 1;
    return bezet.join(QLatin1Char('\n')) +
           (een ? QStringLiteral("\n\nKorvel gebruikt deze naam zelf bij het terugzetten van een beveiliging en "
                                 "heeft er niets aan veranderd. Verwijder het zelf (bij een koppeling alleen de "
                                 "koppeling, niet waar die naar verwijst); zolang het er staat, kan geen "
                                 "beveiliging worden teruggezet.")
                : QStringLiteral("\n\nKorvel gebruikt deze namen zelf bij het terugzetten van een beveiliging en "
                                 "heeft er niets aan veranderd. Verwijder ze zelf (bij een koppeling alleen de "
                                 "koppeling, niet waar die naar verwijst); zolang ze er staan, kan geen "
                                 "beveiliging worden teruggezet."));
}

QString RuimWeg(const Gegevensplek &plek, const VasteMap &boven, const char *achter, std::optional<quint64> nummer)
{
    const QByteArray naam = naamVan(plek, achter);
    if (!isDeMap(boven.kijk(naam), nummer))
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

// ---- The start ------------------------------------------------------------------------------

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
    const GelezenNotitie gelezen = leesNotitie(boven, naamVan(plek, kNotitie));
    const Notitie &notitie = gelezen.notitie;
    const std::optional<quint64> geen;
    const Plaats uitpak = bekijk(boven, naamVan(plek, kUitpak), gelezen.eigen ? notitie.nieuw : geen,
                                 gelezen.eigen && notitie.nieuwAangekondigd);
    const Plaats terug = bekijk(boven, naamVan(plek, kTerug), gelezen.eigen ? notitie.nieuw : geen, false);
    const Plaats oud = bekijk(boven, naamVan(plek, kOud), gelezen.eigen ? notitie.data : geen, false);
    const Kijk data = boven.kijk(naamVan(plek));
    const bool dataIsOud = gelezen.eigen && isDeMap(data, notitie.data);
    const bool dataIsNieuw = gelezen.eigen && isDeMap(data, notitie.nieuw);
    const bool geenData = data.soort == Kijk::Soort::Geen;

    QStringList bezet;
    for (const auto &[achter, p] : {std::pair{kUitpak, &uitpak}, std::pair{kTerug, &terug}, std::pair{kOud, &oud}})
        if (p->wie == Plaats::Wie::Anders)
            bezet << bezetRegel(plek, achter, p->wat);
    if (gelezen.staat && !gelezen.eigen)
        bezet << bezetRegel(plek, kNotitie, gelezen.wat);

    // The folders the restore opened, closed again where the data folder of
    // before stands: in its place, or aside.
    bool geslotenOfWeg = notitie.geopend.isEmpty() || dataIsNieuw || !notitie.data;
    if (gelezen.eigen && !notitie.geopend.isEmpty()) {
        const QByteArray oudeMap = dataIsOud                       ? naamVan(plek)
                                   : oud.wie == Plaats::Wie::Eigen ? naamVan(plek, kOud)
                                                                   : QByteArray();
        if (!oudeMap.isEmpty()) {
            const VasteMap map = boven.map(oudeMap, fout);
            if (!fout && notitie.data && map.zelf().nummer == *notitie.data) {
                sluitGeopendeMappen(map, notitie.geopend);
                geslotenOfWeg = true;
            }
        }
    }

    const bool halfUitgepakt = uitpak.wie == Plaats::Wie::Eigen;
    const bool besloten = terug.wie == Plaats::Wie::Eigen;
    const bool oudeGegevens = oud.wie == Plaats::Wie::Eigen;
    QString melding;
    if (halfUitgepakt || besloten || oudeGegevens) {
        melding = QStringLiteral("Het terugzetten van een beveiliging is afgebroken voordat het klaar was.\n\n");
        QString uitpakOver;
        if (halfUitgepakt) {
            stap();
            uitpakOver = RuimWeg(plek, boven, kUitpak, uitpak.kijk.nummer);
        }
        const QString nieuw = QStringLiteral("In gebruik zijn nu de teruggezette gegevens uit de beveiliging") +
                              InMap(plek.map);
        const bool ruimte = oud.wie == Plaats::Wie::Leeg;
        if (besloten && (dataIsOud || geenData) && (geenData || ruimte)) {
            // Renamed to "~terug" only once the archive was unpacked whole:
            // the restore as it was meant, finished now.
            try {
                zetOpZijnPlaats(plek, boven, notitie.data, notitie.nieuw);
                if (!houdtUitgepakte(boven, naamVan(plek), notitie.nieuw, notitie.inhoud))
                    throw FileError(QStringLiteral("De map %1 toont na het hernoemen niet wat erin is uitgepakt.")
                                        .arg(Zichtbaar(QDir::toNativeSeparators(plek.map))));
            } catch (const FileError &e) {
                bool ongedaan = false;
                const QString waar = zetTerug(plek, boven, notitie.data, notitie.nieuw, ongedaan);
                throw FileError(melding + e.message() + QStringLiteral("\n\n") +
                                (ongedaan ? QStringLiteral("In gebruik zijn nog de gegevens van vóór het terugzetten") +
                                                InMap(plek.map) + QLatin1Char('.') +
                                                (waar.isEmpty() ? QString() : QStringLiteral(" ") + waar)
                                          : waar));
            }
            melding += QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt; het terugzetten is nu "
                                      "afgemaakt. ") +
                       nieuw + QLatin1Char('.');
        } else if (besloten && dataIsOud) {
            melding += QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt, maar het terugzetten kan pas "
                                      "worden afgemaakt als %1 weg is. In gebruik zijn nog de gegevens van vóór het "
                                      "terugzetten")
                           .arg(Zichtbaar(QDir::toNativeSeparators(getoond(plek, kOud)))) +
                       InMap(plek.map) + QStringLiteral("; de teruggezette gegevens staan klaar") +
                       InMap(getoond(plek, kTerug)) + QLatin1Char('.');
        } else if (besloten) {
            melding += QStringLiteral(
                           "Het beveiligingsbestand was al helemaal uitgepakt, maar de map %1 is niet die van "
                           "vóór het terugzetten; Korvel laat beide zoals ze zijn. De teruggezette gegevens "
                           "staan klaar")
                           .arg(Zichtbaar(QDir::toNativeSeparators(plek.map))) +
                       InMap(getoond(plek, kTerug)) + QLatin1Char('.');
        } else if (oudeGegevens && dataIsNieuw) {
            melding += QStringLiteral("Het terugzetten was op het opruimen na klaar. ") + nieuw + QLatin1Char('.');
        } else if (oudeGegevens && geenData) {
            stap();
            if (const std::error_code f = hernoemMap(boven, naamVan(plek, kOud), naamVan(plek), notitie.data))
                throw FileError(melding +
                                QStringLiteral("De map %1 ontbreekt en de map %2 kan niet in haar plaats worden gezet: "
                                               "%3. De gegevens van vóór het terugzetten staan in de map %2.")
                                    .arg(Zichtbaar(QDir::toNativeSeparators(plek.map)),
                                         Zichtbaar(QDir::toNativeSeparators(getoond(plek, kOud))), SysteemOorzaak(f)));
            zetNamenVast(boven);
            melding += QStringLiteral("In gebruik zijn nu weer de gegevens van vóór het terugzetten") +
                       InMap(plek.map) + QLatin1Char('.');
        } else if (oudeGegevens) {
            melding += QStringLiteral(
                           "De gegevens van vóór het terugzetten staan nog klaar, maar de map %1 is niet die "
                           "van het terugzetten; Korvel laat beide zoals ze zijn.")
                           .arg(Zichtbaar(QDir::toNativeSeparators(plek.map))) +
                       InMap(getoond(plek, kOud));
        } else {
            melding += QStringLiteral("Het beveiligingsbestand was nog niet helemaal uitgepakt; er is niets "
                                      "teruggezet. ");
            melding += !geenData ? QStringLiteral("In gebruik zijn nu de gegevens van vóór het terugzetten") +
                                       InMap(plek.map) + QLatin1Char('.')
                                 : QStringLiteral("Er was geen map %1 en die is er nog steeds niet.")
                                       .arg(Zichtbaar(QDir::toNativeSeparators(plek.map)));
        }
        if (halfUitgepakt)
            melding += QStringLiteral("\nDe half uitgepakte kopie") + InMap(getoond(plek, kUitpak)) +
                       (uitpakOver.isEmpty() ? QStringLiteral(" is verwijderd.")
                                             : QStringLiteral(" is niet helemaal verwijderd. ") + uitpakOver);
        // The data of before, once the restored data stands.
        const Kijk nuData = boven.kijk(naamVan(plek));
        const Plaats nuOud = bekijk(boven, naamVan(plek, kOud), notitie.data, false);
        if (nuOud.wie == Plaats::Wie::Eigen && isDeMap(nuData, notitie.nieuw)) {
            stap();
            const QString over = RuimWeg(plek, boven, kOud, notitie.data);
            melding += QStringLiteral("\nDe gegevens van vóór het terugzetten") + InMap(getoond(plek, kOud)) +
                       (over.isEmpty() ? QStringLiteral(" zijn verwijderd.")
                                       : QStringLiteral(" zijn niet helemaal verwijderd. ") + over);
        }
    }
    // The note goes once nothing of it is left to do: no folder of the
    // restore's left, and what it opened closed (or gone with the data of
    // before). One that cannot be carried out now stays for the next start.
    if (gelezen.eigen) {
        const bool nogIets = bekijk(boven, naamVan(plek, kUitpak), notitie.nieuw, notitie.nieuwAangekondigd).wie ==
                                 Plaats::Wie::Eigen ||
                             bekijk(boven, naamVan(plek, kTerug), notitie.nieuw, false).wie == Plaats::Wie::Eigen ||
                             bekijk(boven, naamVan(plek, kOud), notitie.data, false).wie == Plaats::Wie::Eigen;
        if (!nogIets && geslotenOfWeg) {
            stap();
            // Only while its name holds the note that was read.
            if (gelezen.kijk.isZelfde(boven.kijk(naamVan(plek, kNotitie))))
                boven.verwijder(naamVan(plek, kNotitie), false, fout);
            zetNamenVast(boven);
        }
    }
    if (!bezet.isEmpty())
        melding += (melding.isEmpty() ? QString() : QStringLiteral("\n\n")) + BezetMelding(bezet);
    return melding;
}
