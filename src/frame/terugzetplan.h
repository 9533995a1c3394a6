#pragma once

#include "base/paths.h"
#include "base/ziparchive.h"
#include "frame/gegevensmap.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// The plan of a restore: where each member of the archive goes, what the
// data folder keeps and what keeps the archive from being restored, made
// once from the archive's directory and the data folder as they stand,
// nothing unpacked or changed. The restore window reads it and the restore
// follows it (frame/beveiliging). It is made in named steps, in this order.

// A backup holds every file of the data folder, the tables of a season's
// flights among them (a few hundred megabytes at most); an archive declaring
// more than this unpacked is taken as damage, not as data, and a data
// folder larger than this is not packed, since no restore would take it.
inline constexpr qint64 kMaxBeveiliging = 2LL * 1024 * 1024 * 1024;

// A backup holds each file and folder of the data folder once: a few
// thousand in the seasons of a large club. A data folder that shows more
// entries than this is taken as links that show the same folders again and
// again (a fan of links doubles them at each level), not as data, and is
// not packed.
inline constexpr qint64 kMaxIngangen = 50000;

// Where the data folder stands. A club that moved its data to another disk
// and left a link "Data" in its place keeps it there: the backup and the
// restore work on the folder the link leads to, and the restore's folders
// stand beside that one, on its disk; the link stays as it is.
struct Gegevensplek
{
    QString data;           // "Data" in the program folder, as the user reaches it
    QString map;            // the folder itself: where data leads when it is a link, else data
    bool koppeling = false; // data is a link
    bool kring = false;     // data is a link that leads back to itself along links (a loop), and to no folder
};

// Follows a link "Data" to its end, also where that end is missing (a
// restore broken off while the folder stood aside).
Gegevensplek VindGegevensplek();

// "<map>.~uitpak" and the restore's other folders beside the data folder.
QString NaastGegevens(const Gegevensplek &plek, const char *achter);

struct Terugzetplan
{
    std::unique_ptr<ZipReader> zip;
    Gegevensplek plek;
    // The folder that holds the data folder, and the data folder itself
    // (not open where there is none), held open from the look of the plan to
    // the last step of the restore: every step acts through them.
    VasteMap boven;
    VasteMap datamap;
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
    // The data folder as it stands, links kept as links: what the restore
    // copies.
    Mapinhoud data;
    // Whether the disk of the data folder takes two spellings of a name
    // for one (as far as a look at it tells).
    bool schijfNegeertHoofdletters = false;
    QString bezwaar; // why the data folder or the disk keeps it from being restored
};

// The first step: the members of the archive, each by the parts of its
// path, and how the archive spells the entries of each of its folders.
struct Archiefdeel
{
    const ZipEntry *lid;
    QList<QByteArray> delen;
    bool map;
};
// By the folder's bytes as the archive spells it, then the entry's name
// under the program's rule (fileNameKey).
using Spellingen = QHash<QByteArray, QHash<QString, QSet<QByteArray>>>;
struct Archiefleden
{
    QList<Archiefdeel> leden;
    Spellingen spellingen;
};
// A name that would leave the data folder or a symbolic link is not taken
// but named in plan.geweigerd.
Archiefleden PlanLeden(Terugzetplan &plan);

// The data folder as it stands, and where it stands, both held (boven,
// datamap): a place where no new data folder can be put (a loop of links, a
// mount point, a disk that is read-only, a folder above that may not be
// written), another disk or a file mounted in it, or a system that cannot
// tell which mount a folder lies in, is a bezwaar; what of it cannot be
// read is for PlanLeesbaar.
void PlanGegevensmap(Terugzetplan &plan);

// The entries of the data folder's folders, by fileNameKey and by
// lookAlikeKey of their names, in the order of their bytes, from the walk
// of the plan.
class DataLijst
{
public:
    explicit DataLijst(const Terugzetplan &plan);
    struct Lijst
    {
        QHash<QString, QList<QByteArray>> perNaam;   // fileNameKey
        QHash<QString, QList<QByteArray>> perGelijk; // lookAlikeKey
    };
    const Lijst &van(const QByteArray &map) const;
    std::filesystem::path pad(const QByteArray &rel) const { return m_data / systemPathOfName(rel); }

private:
    std::filesystem::path m_data;
    QHash<QByteArray, Lijst> m_mappen;
};

// The modes' folders that the copy of the data folder gets under the
// program's spelling (plan.modusNaam), and a file where one goes (a
// bezwaar).
void PlanModusmappen(Terugzetplan &plan, const DataLijst &data, const Spellingen &spellingen);

// Each member's place: under its own name, but for a mode's folder and a
// table of the program that the archive holds under one spelling alone,
// which go where the program reads them.
using Plekken = QList<std::pair<const Archiefdeel *, QByteArray>>;
Plekken PlanPlekken(const Terugzetplan &plan, const Archiefleden &leden, const DataLijst &data);

// What SQLite keeps beside a table is not put back: judged by what the
// restored folder will hold beside it, the archive's files and those the
// copy keeps of the data folder. Fills plan.uitpakken with the rest.
void PlanZonderSqlite(Terugzetplan &plan, const Plekken &plekken, const DataLijst &data);

// Where the copy of the data folder holds the entry of the data folder at
// pad: a mode's folder under another spelling alone gets the program's
// (plan.modusNaam).
QByteArray DoelVan(const Terugzetplan &plan, const QByteArray &pad);

// What the copy of the data folder would fail to read, all of it at once
// before anything is changed: each folder the walk could not read, and
// each file of another user's that the user may not read and the copy
// takes (the archive does not replace it). A bezwaar.
void PlanLeesbaar(Terugzetplan &plan);

// The refusal of a data folder that cannot be read whole, naming each
// entry with why, in the order of their paths.
QString OnleesbareData(const Gegevensplek &plek, const QList<Weggelaten> &weggelaten);

// The members that a disk which ignores case would take for one entry
// (a file among them: folders are merged, which loses nothing), each pair
// as the data folder would show them; where the disk of the data folder
// does, they are a bezwaar.
QList<std::pair<QString, QString>> PlanEenNaam(const Terugzetplan &plan);

// Whether the disk of the data folder keeps what a folder holds when it is
// renamed, as a restore puts its folder in place: a small folder with a
// file that holds bytes is made beside the data folder and renamed there,
// then judged by its listing and those bytes, as the user and the program
// see it (some drivers of a FAT disk empty a renamed folder while the
// kernel still answers a look-up of its names from its cache). Where it
// does not, a bezwaar. The folders made are removed.
void PlanHernoemProef(Terugzetplan &plan);

// The plan of the archive: the steps above in their order.
std::shared_ptr<Terugzetplan> MaakTerugzetplan(std::unique_ptr<ZipReader> zip);

// A path of bytes under the widest folding a disk may do. One that is no
// UTF-8 is taken by its bytes with their ASCII letters folded: its letters
// would turn each such byte into one replacement character, so that two
// names that differ there would meet.
QString GevouwenPad(const QByteArray &pad);

// The sentence that names two members the disk takes for one entry.
QString EenNaamZin(const QString &a, const QString &b);

// Whether the disk where the folder stands takes two spellings of its name
// for one: its name with the case of its letters turned is found, while
// the folder above does not hold that name. Not by the numbers the disk
// gives an entry: some disks give each spelling its own.
bool NegeertHoofdletters(const std::filesystem::path &map);

// The refusal of a data folder that is a loop of links, for every work
// that needs the data folder; opnieuw is what the user does then.
QString KringMelding(const Gegevensplek &plek, const QString &opnieuw);

// A path of bytes below the data folder as the user sees it ("…/Data/x").
QString InData(const QByteArray &pad);
