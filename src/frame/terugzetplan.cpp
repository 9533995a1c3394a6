/*
 * Works out how a backup archive is to be put back in the data folder, and whether that can be
 * done, before the data folder itself is changed. MaakTerugzetplan runs the steps in a fixed order
 * on one shared Terugzetplan; a step that meets an obstacle puts its text in bezwaar, and the
 * steps after it are not run. PlanLeden and PlanGegevensmap take in the archive and the folder,
 * PlanModusmappen settles the renames, and PlanPlekken and PlanZonderSqlite turn the members into
 * the list uitpakken. The later checks rely on that list and on modusNaam, so the order cannot be
 * changed freely.
 */
#include "frame/terugzetplan.h"

#include "base/filenames.h"
#include "base/lijstinmelding.h"
#include "base/paths.h"
#include "base/systeemfout.h"
#include "base/table.h"
#include "frame/veiligeweg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The folder of the data folder that the copy holds under doelMap.
QByteArray bronVan(const Terugzetplan &plan, const QByteArray &doelMap)
{
    // modusNaam runs from the name a folder has now to the name it will get, so the way back has
    // to search by value. With "groepa" renamed to "GroepA", the place "GroepA/x" gives
    // "groepa/x"; a place under no renamed folder comes back unchanged.
    const qsizetype schuin = doelMap.indexOf('/');
    const QByteArray eerste = schuin < 0 ? doelMap : doelMap.first(schuin);
    for (auto it = plan.modusNaam.cbegin(); it != plan.modusNaam.cend(); ++it)
        if (it.value() == eerste)
            return it.key() + doelMap.mid(eerste.size());
    return doelMap;
}

// Where the link leads, as the system follows it: the folders above its
// last part as the system finds them (a ".." after a link among them goes
// up from where that link leads), never by the letters of the path, which
// would take the ".." back over the link. As it stands where the system
// cannot tell: nothing is there, and the system finds nothing either.
fs::path volgKoppeling(const fs::path &koppeling)
{
    std::error_code ec;
    const fs::path doel = fs::read_symlink(koppeling, ec);
    if (ec || doel.empty())
        return {};
    // A relative target counts from the folder that holds the link, not from the current folder: a
    // link "/a/Data" to "schijf/k" gives "/a/schijf/k".
    fs::path pad = doel.is_absolute() ? doel : koppeling.parent_path() / doel;
    // "map/" names the folder "map".
    while (!pad.has_filename() && pad.has_relative_path())
        pad = pad.parent_path();
    // "." and ".." are no names that can be kept under a resolved parent, so here the whole path
    // is resolved, its last part included.
    const fs::path naam = pad.filename();
    if (naam == "." || naam == "..") {
        const fs::path echt = fs::canonical(pad, ec);
        return ec ? pad : echt;
    }
    // The last part is left unresolved because it may be a link itself; VindGegevensplek then
    // follows it in its next round.
    const fs::path boven = fs::canonical(pad.parent_path(), ec);
    return ec ? pad : boven / naam;
}

// Looks at the entry itself: a link to a folder gives false, and so does a place that cannot be
// examined.
bool isMap(const QString &pad)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(systemPath(pad), ec));
}

} // namespace

// Finds both names of the data folder: data is the path by which the program opens it, map the
// place where the links end. Without a link the two are equal. Messages mostly show data, while
// the work on the disk goes by map.
Gegevensplek VindGegevensplek()
{
    Gegevensplek plek;
    plek.data = QDir(FileNames::DataFolder).absolutePath();
    fs::path pad = systemPath(plek.data);
    // A link may lead to a link; a loop of them ends somewhere.
    for (int stap = 0; stap < 40; ++stap) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(pad, ec)))
            break;
        // An empty result means that the link could not be read; pad then stays on that link, the
        // last place reached.
        const fs::path volgende = volgKoppeling(pad);
        if (volgende.empty())
            break;
        plek.koppeling = true;
        pad = volgende;
    }
    plek.map = plek.koppeling ? Getoond(pad) : plek.data;
    if (plek.koppeling) {
        // The forty rounds running out do not prove a loop, so the system is asked to follow the
        // links itself. Only its own "too many levels" counts: a link to a folder that is not
        // there gives another error and leaves kring false, and PlanGegevensmap has a different
        // message for it.
        std::error_code gevolgd;
        plek.kring = !fs::exists(fs::status(systemPath(plek.data), gevolgd)) &&
                     gevolgd == std::errc::too_many_symbolic_link_levels;
    }
    return plek;
}

// opnieuw finishes the last sentence, which breaks off after a comma here; it has to start with a
// space and end with the full stop.
QString KringMelding(const Gegevensplek &plek, const QString &opnieuw)
{
    return QStringLiteral("De map %1 is een koppeling die langs koppelingen naar zichzelf terug leidt "
                          "(een kring van koppelingen) en nergens een map bereikt. Laat de koppeling "
                          "naar de map met de gegevens verwijzen, of verwijder haar,")
               .arg(Zichtbaar(QDir::toNativeSeparators(plek.data))) +
           opnieuw;
}

// The suffix is joined to the folder's own name without a slash, so the result stands beside the
// folder and not in it: "/k/Data" with ".~oud" gives "/k/Data.~oud". It starts from map, so behind
// a link it lies beside the real folder.
QString NaastGegevens(const Gegevensplek &plek, const char *achter)
{
    return plek.map + QLatin1String(achter);
}

// Turns a place inside the data folder into the path shown in messages. It is built on the path
// the program uses, so the user sees the familiar folder even when a link leads elsewhere.
QString InData(const QByteArray &pad)
{
    return QDir::toNativeSeparators(QDir(QDir(FileNames::DataFolder).absolutePath()).filePath(QFile::decodeName(pad)));
}

// Tests the disk without writing to it: the name of an existing folder is looked up with its upper
// and lower case swapped. Where a folder is missing or its name has no such letter, the one above
// it is tried; when none up to the root can tell, the answer is false.
bool NegeertHoofdletters(const fs::path &map)
{
    // The nearest folder that is there and whose name has a letter to turn.
    for (fs::path pad = map; !pad.empty() && pad.has_relative_path(); pad = pad.parent_path()) {
        // Only the letters a to z are swapped and other bytes stay as they are: "Data2" becomes
        // "dATA2", and a name like "2024" leaves letter false.
        QByteArray naam = systemNameOf(pad.filename());
        bool letter = false;
        for (char &c : naam) {
            if (c >= 'a' && c <= 'z') {
                c = char(c - 'a' + 'A');
                letter = true;
            } else if (c >= 'A' && c <= 'Z') {
                c = char(c - 'A' + 'a');
                letter = true;
            }
        }
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(pad, ec)))
            continue;
        if (!letter)
            continue;
        const fs::path gedraaid = pad.parent_path() / systemPathOfName(naam);
        if (!fs::exists(fs::symlink_status(gedraaid, ec)))
            return false;
        // Found under the turned name: the disk ignores case unless its
        // folder holds that name as an entry of its own. A disk may give
        // each spelling a number of its own, so the numbers cannot tell;
        // only where the folder cannot be listed do they have to.
        const VasteMap boven = VasteMap::open(pad.parent_path(), ec);
        if (const std::optional<bool> gelijst = ec ? std::nullopt : StaatInLijst(boven, naam))
            return !*gelijst;
        // The folder above could not be listed, so what remains is whether both spellings reach
        // the same folder. An error here gives false, as if the disk did tell the cases apart.
        return fs::equivalent(pad, gedraaid, ec);
    }
    return false;
}

// Makes the key under which PlanEenNaam compares places. Two places with the same key may become
// one on a disk that ignores case.
QString GevouwenPad(const QByteArray &pad)
{
    // Decoding replaces bytes that are not valid UTF-8, which could make different names look
    // equal; turning the text back into bytes shows whether that happened.
    const QString letters = QString::fromUtf8(pad);
    if (letters.toUtf8() == pad)
        return letters.toCaseFolded();
    // Such a path is folded byte by byte, for ASCII letters only. The leading null character keeps
    // its key apart from the keys of readable paths, since no path can hold that character.
    return QLatin1Char('\0') + QString::fromLatin1(pad.toLower());
}

QString EenNaamZin(const QString &a, const QString &b)
{
    return QStringLiteral("%1 en %2").arg(a, b);
}

// Splits the path of each usable member into its parts and records the spellings that the archive
// uses. Links and names that would lead out of the folder go to plan.geweigerd; the loop still
// runs on, so that list names all of them, and MaakTerugzetplan stops after it.
Archiefleden PlanLeden(Terugzetplan &plan)
{
    Archiefleden uit;
    for (const ZipEntry &lid : plan.zip->entries()) {
        if (lid.systemName.isEmpty())
            continue;
        if (lid.link || !systemNameStaysInside(lid.systemName)) {
            plan.geweigerd << lid.name;
            continue;
        }
        // The part keeps a pointer to the entry and no copy; PlanZonderSqlite still reads the size
        // and the first bytes through it, so the entries of plan.zip must stay in place.
        Archiefdeel deel{&lid, lid.systemName.split('/'), lid.isFolder()};
        // A slash at the end or a double one leaves empty parts after the split: "GroepA//x/"
        // keeps "GroepA" and "x".
        deel.delen.removeAll(QByteArray());
        QByteArray boven;
        for (const QByteArray &naam : std::as_const(deel.delen)) {
            // Counted per folder and per name key, with each spelling once however many members
            // lie under it. More than one spelling in a set means that the archive holds names
            // there which the program would take for the same; PlanModusmappen and PlanPlekken
            // then leave the spelling alone.
            uit.spellingen[boven][fileNameKey(QFile::decodeName(naam))].insert(naam);
            boven = PadIn(boven, naam);
        }
        uit.leden << deel;
    }
    return uit;
}

// Checks from the outside inwards whether the data folder can be replaced: the links, the folder
// that holds it, the folder itself and finally its contents. It may also end early without
// bezwaar, when there is no data folder or an interrupted restore has to be finished first;
// plan.data is then still empty, and the later steps treat the folder as one without files.
void PlanGegevensmap(Terugzetplan &plan)
{
    const Gegevensplek &plek = plan.plek;
    const QString getoond = Zichtbaar(QDir::toNativeSeparators(plek.data));
    const QString doel = Zichtbaar(QDir::toNativeSeparators(plek.map));
    const fs::path map = systemPath(plek.map);
    const QString opnieuw = QStringLiteral(" en zet de beveiliging opnieuw terug.");
    if (plek.kring) {
        plan.bezwaar = KringMelding(plek, opnieuw);
        return;
    }
    // The folder that holds the data folder, held from here to the last
    // step of the restore; a link "Data" leads to it.
    std::error_code ec;
    plan.boven = VasteMap::open(map.parent_path(), ec);
    const QByteArray naam = systemNameOf(map.filename());
    // A parent folder that cannot be opened is treated as if nothing stood there. That way a link
    // to a disk that is not connected gets its own advice just below, ahead of the general message
    // about the parent folder.
    const Kijk staat = ec ? Kijk{Kijk::Soort::Geen, ec} : plan.boven.kijk(naam);
    if (plek.koppeling && staat.soort == Kijk::Soort::Geen) {
        // Put aside by a restore that was broken off: that restore is
        // finished first, and the folder stands again.
        if (isMap(NaastGegevens(plek, ".~terug")) || isMap(NaastGegevens(plek, ".~oud")))
            return;
        plan.bezwaar = QStringLiteral("De map %1 is een koppeling naar %2, maar die map is er niet. Staat ze op een "
                                      "schijf die niet is aangesloten? Sluit die aan, of verwijder de koppeling,")
                           .arg(getoond, doel) +
                       opnieuw;
        return;
    }
    if (!plan.boven.isOpen()) {
        plan.bezwaar = QStringLiteral("De map waar de map %1 in staat, kan niet worden geopend: %2.")
                           .arg(getoond, SysteemOorzaak(ec, Systeemcode::Richting::Lezen)) +
                       QStringLiteral(" Zorg dat die map er is,") + opnieuw;
        return;
    }
    // Without a data folder there is nothing to read or replace. plan.boven stays open, because
    // PlanHernoemProef still needs it.
    if (staat.soort == Kijk::Soort::Geen)
        return;
    if (staat.soort != Kijk::Soort::Map) {
        plan.bezwaar = (plek.koppeling
                            ? QStringLiteral("De map %1 is een koppeling naar %2, en dat is geen map.").arg(getoond, doel)
                            : QStringLiteral("Op de plaats van de map %1 staat een bestand.").arg(getoond)) +
                       QStringLiteral(" Verwijder of hernoem het") + opnieuw;
        return;
    }
    // The restore works only on the folder that reading the data folder
    // reaches: the links followed must end where the system ends.
    if (plek.koppeling && !fs::equivalent(systemPath(plek.data), map, ec)) {
        plan.bezwaar = QStringLiteral("Korvel kan niet vaststellen naar welke map de koppeling %1 verwijst. Laat haar "
                                      "rechtstreeks naar de map met de gegevens verwijzen")
                           .arg(getoond) +
                       opnieuw;
        return;
    }
    // The restored folder is made beside the data folder and takes its
    // place by a rename: on the same disk, in a folder that may be written.
    const QString boven = Zichtbaar(QDir::toNativeSeparators(QFileInfo(plek.map).absolutePath()));
    const QString waar = plek.koppeling
                             ? QStringLiteral("de map %1, waar de koppeling %2 naar verwijst,").arg(doel, getoond)
                             : QStringLiteral("de map %1").arg(getoond);
    if (IsKoppelpunt(plan.boven, naam)) {
        plan.bezwaar = QStringLiteral("Korvel zet een beveiliging terug door een nieuwe map in de plaats van %1 te "
                                      "zetten, maar die map is een schijf op zich (een koppelpunt) en kan niet als "
                                      "geheel worden vervangen. Zet de gegevens in een map op die schijf en laat %2 "
                                      "als koppeling naar die map verwijzen,")
                           .arg(waar, getoond) +
                       opnieuw;
        return;
    }
#ifndef Q_OS_WIN
    // A disk mounted read-only is told apart from a missing right, because the user has to do
    // something else about it. errno says something only after access has failed, hence the order
    // of the two conditions.
    if (::access(map.parent_path().c_str(), W_OK) != 0 && errno == EROFS) {
        plan.bezwaar = QStringLiteral("Korvel zet een beveiliging terug door een nieuwe map naast %1 te maken en die "
                                      "in haar plaats te zetten, maar de schijf waar die map op staat, is "
                                      "alleen-lezen. Koppel die schijf zo dat erop mag worden geschreven")
                           .arg(waar) +
                       opnieuw;
        return;
    }
#endif
    if (!QFileInfo(QFileInfo(plek.map).absolutePath()).isWritable()) {
        plan.bezwaar = QStringLiteral("Korvel zet een beveiliging terug door een nieuwe map naast %1 te maken en die "
                                      "in haar plaats te zetten, maar mag in de map %2 niet schrijven. Geef uzelf het "
                                      "recht om daar te schrijven")
                           .arg(waar, boven) +
                       opnieuw;
        return;
    }
    // Opened by name from the parent folder already held, not by the full path again, and kept in
    // the plan because the reading below works through it.
    plan.datamap = plan.boven.map(naam, ec);
    if (ec) {
        plan.bezwaar = QStringLiteral("Kan de map \"%1\" niet lezen: %2.")
                           .arg(getoond, SysteemOorzaak(ec, Systeemcode::Richting::Lezen));
        return;
    }
#ifndef Q_OS_WIN
    // Whatever is mounted in the data folder would be emptied by the
    // removal of the old folder: where the system cannot tell which mount a
    // folder lies in, nothing says that nothing is.
    if (!plan.datamap.zelf().mountBekend) {
        plan.bezwaar = QStringLiteral("Korvel kan op deze computer niet vaststellen of in de map %1 een andere schijf "
                                      "of map is gekoppeld: het systeem zegt niet in welke koppeling een map ligt. "
                                      "Korvel zet een beveiliging terug door de oude map te verwijderen, en wat daar "
                                      "gekoppeld is, zou daarbij leeg raken; daarom zet Korvel hier niets terug.")
                           .arg(getoond);
        return;
    }
#endif
    try {
        plan.data = LeesGegevensmap(plan.datamap, map, Koppelingen::AlsKoppeling);
    } catch (const FileError &e) {
        plan.bezwaar = e.message();
        return;
    }
    // Mount points deeper in the folder come to light only by reading it, so this check has to
    // come last. The check on the parent folder above covers just the data folder itself.
    if (!plan.data.koppelpunten.isEmpty()) {
        QStringList regels;
        for (const QByteArray &pad : std::as_const(plan.data.koppelpunten))
            regels << InData(pad);
        plan.bezwaar = QStringLiteral("In de map %1 is op deze plaats een andere schijf of map gekoppeld (een "
                                      "koppelpunt):\n\n%2\n\nKorvel zet een beveiliging terug door een nieuwe map in "
                                      "de plaats van de map %1 te zetten; wat daar gekoppeld is, zou daarbij leeg "
                                      "raken. Ontkoppel het, of koppel het buiten de map %1,")
                           .arg(getoond, LijstInMelding(regels)) +
                       opnieuw;
    }
}

// Sorts the entries that were read by the folder they lie in, and within it under two keys:
// perNaam for names the program takes for the same, perGelijk for the search for a database beside
// a file. The lists keep the spelling on the disk, as that is needed to open the file.
DataLijst::DataLijst(const Terugzetplan &plan) : m_data(systemPath(plan.plek.map))
{
    for (const Ingang &in : plan.data.ingangen) {
        const QByteArray map = MapVan(in.pad);
        // The name is what follows the folder and its slash: for "GroepA/x.db" the folder has 6
        // characters and the name starts at 7. An entry at the top has no folder, and then the
        // whole path is the name.
        const QByteArray naam = map.isEmpty() ? in.pad : in.pad.mid(map.size() + 1);
        const QString letters = QFile::decodeName(naam);
        Lijst &lijst = m_mappen[map];
        lijst.perNaam[fileNameKey(letters)] << naam;
        lijst.perGelijk[lookAlikeKey(letters)] << naam;
    }
}

// A folder without entries gives one shared empty list, so callers need no test of their own. The
// reference points into this object and must not outlive it.
const DataLijst::Lijst &DataLijst::van(const QByteArray &map) const
{
    static const Lijst leeg;
    const auto it = m_mappen.constFind(map);
    return it == m_mappen.cend() ? leeg : *it;
}

// Decides which mode folders on the disk get the spelling the program uses, and records that in
// plan.modusNaam; nothing is renamed here. It must run before PlanPlekken, PlanZonderSqlite and
// PlanLeesbaar, which use those names to match the disk with the archive.
void PlanModusmappen(Terugzetplan &plan, const DataLijst &data, const Spellingen &spellingen)
{
    const DataLijst::Lijst &boven = data.van({});
    const QString opruimen = QStringLiteral(" Verwijder of hernoem dat bestand en zet de beveiliging opnieuw terug.");
    const QString getoond = QDir::toNativeSeparators(plan.plek.data);
    for (const QString &eigen : Modusmappen()) {
        const QByteArray eigenBytes = QFile::encodeName(eigen);
        // With two spellings of the folder in the archive it is not clear which one should get the
        // program's name. Both are kept as they are, just as PlanPlekken does.
        const qsizetype inArchief = spellingen.value({}).value(fileNameKey(eigen)).size();
        if (inArchief > 1)
            continue;
        // gespeld takes in only real folders, whatever their spelling. eigenStaat notes that
        // anything at all has the program's exact name, so a file or link in that place is
        // noticed.
        QList<QByteArray> gespeld;
        bool eigenStaat = false, eigenIsMap = false;
        for (const QByteArray &naam : boven.perNaam.value(fileNameKey(eigen))) {
            std::error_code ec;
            const fs::file_status status = fs::symlink_status(data.pad(naam), ec);
            if (naam == eigenBytes) {
                eigenStaat = true;
                eigenIsMap = fs::is_directory(status);
            }
            if (fs::is_directory(status))
                gespeld << naam;
        }
        // A rename needs exactly one candidate. With both "groepa" and "GroepA" on the disk there
        // are two, and neither is touched.
        const bool hernoemen = gespeld.size() == 1 && gespeld.first() != eigenBytes;
        // Without a rename a mode folder matters only if the archive puts something in it and no
        // folder has the right name yet; what remains to be checked is whether something else is
        // in the way.
        if (!hernoemen && (inArchief == 0 || eigenIsMap))
            continue;
        if (eigenStaat && !eigenIsMap) {
            plan.bezwaar = hernoemen ? QStringLiteral("De map %1 kan niet de naam %2 krijgen, waaronder Korvel haar "
                                                      "leest: in de map %3 staat al een bestand %2.")
                                               .arg(InData(gespeld.first()), eigen, getoond) +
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

// Gives each member its place in the restored folder, part by part. boven follows the path as
// spelled in the archive, which is how PlanLeden stored the spellings; doel follows the path with
// the names the program expects. A member "groepa/x.txt" thus gets the place "GroepA/x.txt". The
// result points into leden, which must live as long as it does.
Plekken PlanPlekken(const Terugzetplan &plan, const Archiefleden &leden, const DataLijst &data)
{
    const QHash<QString, Tabelplek> &tabellen = Tabelplekken();
    QSet<QString> tabelnamen; // the tables' file names, under the program's rule
    for (const Tabelplek &plek : tabellen)
        tabelnamen.insert(fileNameKey(plek.pad.section(QLatin1Char('/'), -1)));
    Plekken plekken;
    for (const Archiefdeel &deel : leden.leden) {
        QByteArray boven, doel;
        for (qsizetype i = 0; i < deel.delen.size(); ++i) {
            const QByteArray &naam = deel.delen[i];
            const QString letters = QFile::decodeName(naam);
            const QString sleutelNaam = fileNameKey(letters);
            // A name is adapted only if the archive has one spelling of it in that folder. With
            // two, both would get the same place and one file would replace the other.
            const bool alleen = leden.spellingen.value(boven).value(sleutelNaam).size() < 2;
            const bool isMap = i + 1 < deel.delen.size() || deel.map;
            QByteArray plek = naam;
            // Mode folders lie directly in the data folder, so only the first part is compared; a
            // "groepa" deeper down keeps its spelling.
            if (alleen && isMap && i == 0) {
                for (const QString &eigen : Modusmappen())
                    if (sameFileName(letters, eigen))
                        plek = QFile::encodeName(eigen);
            } else if (alleen && !isMap && tabelnamen.contains(sleutelNaam)) {
                // The file name alone is not enough: the key is made of the whole place, so a file
                // with a table's name in a folder where that table does not belong keeps its own
                // spelling.
                const QString sleutel = fileNameKey(QFile::decodeName(PadIn(doel, naam)));
                if (const auto tabel = tabellen.constFind(sleutel); tabel != tabellen.cend()) {
                    // Where the table layer finds it in the data folder: the
                    // program's spelling first.
                    const QByteArray eigen = QFile::encodeName(tabel->pad.section(QLatin1Char('/'), -1));
                    // doel already has the new name of a mode folder, but the listing was made
                    // with the present one; without bronVan a folder that is to be renamed would
                    // seem empty.
                    const QList<QByteArray> staat = data.van(bronVan(plan, doel)).perNaam.value(sleutelNaam);
                    // First choice is the program's spelling if the disk has it, then the spelling
                    // the disk does have, and the archive's own only when the disk has none. The
                    // restored table so takes the place of the existing one instead of coming to
                    // stand beside it.
                    plek = staat.contains(eigen) ? eigen : staat.isEmpty() ? naam : staat.first();
                }
            }
            boven = PadIn(boven, naam);
            doel = PadIn(doel, plek);
        }
        plekken.append({&deel, doel});
    }
    return plekken;
}

// Fills plan.uitpakken with the members to extract, leaving out what SqliteNaast counts as
// belonging to SQLite itself. That judgement depends on whether a database lies beside the name,
// either in the archive or among the files of the data folder that the archive does not replace.
void PlanZonderSqlite(Terugzetplan &plan, const Plekken &plekken, const DataLijst &data)
{
    // The archive's files by their place, and by folder; by lookAlikeKey of
    // their names once a name beside them asks for it.
    QSet<QByteArray> bestanden;
    QHash<QByteArray, QList<std::pair<QByteArray, const ZipEntry *>>> archiefBestanden;
    for (const auto &[deel, doel] : plekken)
        if (!deel->map) {
            bestanden.insert(doel);
            archiefBestanden[MapVan(doel)] << std::pair{doel, deel->lid};
        }
    QHash<QByteArray, QHash<QString, QList<const ZipEntry *>>> archiefNaast;
    // Builds the index of a folder at the first question about it. A later insert can move the
    // contents of the hash, so the reference is for use at once; the caller below takes a copy of
    // the list from it.
    const auto naastIn = [&](const QByteArray &map) -> const QHash<QString, QList<const ZipEntry *>> & {
        auto al = archiefNaast.find(map);
        if (al != archiefNaast.end())
            return *al;
        QHash<QString, QList<const ZipEntry *>> perSleutel;
        for (const auto &[doel, lid] : archiefBestanden.value(map))
            perSleutel[lookAlikeKey(QFile::decodeName(map.isEmpty() ? doel : doel.mid(map.size() + 1)))] << lid;
        return *archiefNaast.insert(map, std::move(perSleutel));
    };

    const SqliteNaast regel;
    QHash<const ZipEntry *, bool> archiefDatabase;
    QHash<QByteArray, bool> vanSqlite; // by a folder's or file's place
    // The answer is kept per place, since a folder is asked about again for each member below it
    // and an answer may cost reading from the archive or the disk.
    const auto isVanSqlite = [&](const QByteArray &pad) {
        auto al = vanSqlite.find(pad);
        if (al != vanSqlite.end())
            return *al;
        const QByteArray map = MapVan(pad);
        const QString naam = QFile::decodeName(map.isEmpty() ? pad : pad.mid(map.size() + 1));
        const bool uit = regel.isVanSqlite(QFile::decodeName(map), naam, [&](const QString &sleutel) {
            for (const ZipEntry *bij : naastIn(map).value(sleutel)) {
                auto kop = archiefDatabase.find(bij);
                // The sixteen bytes are the length of the header with which an SQLite database
                // begins. Each member is read at most once for this, even if several names ask
                // about it.
                if (kop == archiefDatabase.end())
                    kop = archiefDatabase.insert(bij, IsSqliteKop(plan.zip->head(*bij, 16)));
                if (*kop)
                    return true;
            }
            // map is the folder's future name and bron its present one: the first is compared with
            // the archive's places, the second opens the file. A file on the disk that the archive
            // replaces is skipped, because the member that takes its place has been judged above.
            const QByteArray bron = bronVan(plan, map);
            for (const QByteArray &bij : data.van(bron).perGelijk.value(sleutel))
                if (!bestanden.contains(PadIn(map, bij)) && IsSqliteBestand(data.pad(PadIn(bron, bij))))
                    return true;
            return false;
        });
        vanSqlite.insert(pad, uit);
        return uit;
    };
    for (const auto &[deel, doel] : plekken) {
        bool weg = false;
        // The folders above the member are judged first, from the top down: for "a/b/c" these are
        // "a" and "a/b". If one of them is left out, everything in it is left out too.
        for (qsizetype schuin = doel.indexOf('/'); !weg && schuin >= 0; schuin = doel.indexOf('/', schuin + 1))
            weg = isVanSqlite(doel.first(schuin));
        if (weg || isVanSqlite(doel))
            continue;
        plan.uitpakken.append({deel->lid, doel, deel->map});
        if (!deel->map) {
            ++plan.bestanden;
            // The sizes come from the archive and may add up to more than fits. Comparing with the
            // room that is left avoids the overflow: with 10 left, a size of 11 sets the total to
            // the maximum.
            plan.grootte = deel->lid->size > std::numeric_limits<qint64>::max() - plan.grootte
                               ? std::numeric_limits<qint64>::max()
                               : plan.grootte + deel->lid->size;
        }
    }
}

// The counterpart of bronVan: from the place on the disk now to the place after the restore. With
// "groepa" renamed to "GroepA", "groepa/x" becomes "GroepA/x".
QByteArray DoelVan(const Terugzetplan &plan, const QByteArray &pad)
{
    const qsizetype schuin = pad.indexOf('/');
    const QByteArray eerste = schuin < 0 ? pad : pad.first(schuin);
    if (const auto eigen = plan.modusNaam.constFind(eerste); eigen != plan.modusNaam.cend())
        return *eigen + pad.mid(eerste.size());
    return pad;
}

QString OnleesbareData(const Gegevensplek &plek, const QList<Weggelaten> &weggelaten)
{
    QList<Vermelding> regels;
    for (const Weggelaten &w : weggelaten)
        regels << Vermelding{InData(QFile::encodeName(w.naam)), w.waarom};
    std::sort(regels.begin(), regels.end(), [](const Vermelding &a, const Vermelding &b) { return a.pad < b.pad; });
    return QStringLiteral("Korvel kan de map %1 niet helemaal lezen om haar te vervangen:\n\n%2")
        .arg(QDir::toNativeSeparators(plek.data), LijstInMelding(regels));
}

// Objects when a file that has to be carried over to the new folder cannot be read. The list
// starts with what LeesGegevensmap had to leave out; files of other users are added only if the
// archive brings no replacement for them. It therefore needs a finished plan.uitpakken.
void PlanLeesbaar(Terugzetplan &plan)
{
    QList<Weggelaten> onleesbaar = plan.data.weggelaten;
#ifndef Q_OS_WIN
    // The system links a file of another user's only where the user may
    // read it; the user's own it always does. Looked at only for those.
    const uid_t gebruiker = geteuid();
    std::optional<QSet<QByteArray>> vervangen; // the archive's files, once a file of another's asks for them
    for (const Ingang &in : std::as_const(plan.data.ingangen)) {
        if (in.soort != Ingang::Soort::Bestand || in.eigenaar == gebruiker)
            continue;
        if (!vervangen) {
            vervangen.emplace();
            for (const Terugzetplan::Lid &lid : std::as_const(plan.uitpakken))
                if (!lid.map)
                    vervangen->insert(lid.doel);
        }
        // in.pad has the present folder names and vervangen the future ones, so DoelVan has to
        // translate before they are compared. AT_EACCESS tests the rights of the effective user,
        // the same one that geteuid gave above.
        if (!vervangen->contains(DoelVan(plan, in.pad)) && ::faccessat(AT_FDCWD, in.bron.c_str(), R_OK, AT_EACCESS) != 0)
            onleesbaar << Weggelaten{in.naam, QStringLiteral("het kan niet worden gelezen: ") +
                                                  SysteemOorzaak(errno, Systeemcode::Richting::Lezen)};
    }
#endif
    if (!onleesbaar.isEmpty())
        plan.bezwaar = OnleesbareData(plan.plek, onleesbaar);
}

// Finds the places that would fall together on a disk that ignores case, and returns them in
// pairs: the place met first and the later one. An empty list means that there is no clash.
QList<std::pair<QString, QString>> PlanEenNaam(const Terugzetplan &plan)
{
    // Each place under the widest folding a disk may do, with the member
    // there first and whether it is a folder (also a folder that a file's
    // path makes).
    struct Eerste
    {
        QByteArray doel;
        bool map;
    };
    QHash<QString, Eerste> perSleutel;
    QList<std::pair<QString, QString>> paren;
    QSet<QByteArray> gemeld;
    const auto plaats = [&](const QByteArray &doel, bool map) {
        const QString sleutel = GevouwenPad(doel);
        const auto it = perSleutel.constFind(sleutel);
        if (it == perSleutel.cend()) {
            perSleutel.insert(sleutel, Eerste{doel, map});
            return;
        }
        // Two spellings of a folder are no clash by themselves, as their contents simply come
        // together. With "GroepA/x" and "groepa/X" the folders pass and only the two files are
        // reported; a file against a folder is reported too. gemeld keeps a place from appearing
        // twice.
        if (it->doel == doel || (it->map && map) || gemeld.contains(doel))
            return;
        gemeld.insert(doel);
        paren.append(std::pair{InData(it->doel), InData(doel)});
    };
    for (const Terugzetplan::Lid &lid : plan.uitpakken) {
        // The folders in a member's path are entered as well, since the archive need not have a
        // member of its own for them.
        for (qsizetype schuin = lid.doel.indexOf('/'); schuin >= 0; schuin = lid.doel.indexOf('/', schuin + 1))
            plaats(lid.doel.first(schuin), true);
        plaats(lid.doel, lid.map);
    }
    return paren;
}

// Tries out beside the data folder what the restore depends on: it makes a folder with one file,
// renames it and looks whether the file is still there with the same contents. This is the first
// step of the plan that writes to the disk, and it clears away its own folder.
void PlanHernoemProef(Terugzetplan &plan)
{
    if (!plan.boven.isOpen())
        return;
    const VasteMap &boven = plan.boven;
    const QByteArray basis = QFile::encodeName(QFileInfo(plan.plek.map).fileName()) + ".~proef.";
    const QString getoond = Zichtbaar(QDir::toNativeSeparators(plan.plek.map));
    // Names no one can have taken beforehand, made where nothing stands.
    const auto vrijeNaam = [&](const std::function<bool(const QByteArray &, std::error_code &)> &maak,
                               std::error_code &fout) {
        QByteArray naam;
        // Only a name that is already taken leads to another attempt. Any other error ends the
        // loop at once and stays in fout, so the caller has to look at fout and not at the name,
        // which is filled in either case.
        for (int poging = 0; poging < 20; ++poging) {
            naam = basis + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
            if (maak(naam, fout) || fout != std::errc::file_exists)
                break;
        }
        return naam;
    };
    std::error_code fout;
    const QByteArray proef = vrijeNaam(
        [&](const QByteArray &naam, std::error_code &f) { return boven.maakMap(naam, 0700, f); }, fout);
    const auto kanNiet = [&](const std::error_code &f) {
        plan.bezwaar = QStringLiteral("Korvel kan naast de map %1 geen map maken om de schijf te beproeven: %2.")
                           .arg(getoond, SysteemOorzaak(f));
    };
    if (fout)
        return kanNiet(fout);
    const QByteArray bestand = "proef", bytes = "Korvel\n";
    QByteArray hernoemd;
    bool toont = false;
    {
        // The folder and the file go out of scope at the end of this block, before the rename
        // below.
        const VasteMap map = boven.map(proef, fout);
        Descriptor fd = fout ? Descriptor() : map.maakBestand(bestand, fout);
        // The error from closing counts as well: some disks report a failed write only then.
        if (fd && !(fout = fd.schrijf(bytes.constData(), bytes.size())))
            fout = fd.sluit();
    }
    if (!fout)
        hernoemd = vrijeNaam(
            [&](const QByteArray &naam, std::error_code &f) { return boven.hernoem(proef, boven, naam, f); }, fout);
    if (!fout) {
        // Judged as the user and the program see the folder: by its
        // listing, and by the bytes of what it holds.
        const VasteMap map = boven.map(hernoemd, fout);
        std::error_code f;
        const std::vector<QByteArray> namen = fout ? std::vector<QByteArray>() : map.namen(f);
        // The listing must show exactly the one file: an empty folder fails the test, and so does
        // an extra name.
        if (!fout && !f && namen == std::vector<QByteArray>{bestand}) {
            const Descriptor fd = map.openBestand(bestand, f);
            // The buffer is one byte longer than the 7 bytes written. A file that has grown then
            // gives 8 bytes and fails the comparison of the length.
            QByteArray gelezen(bytes.size() + 1, Qt::Uninitialized);
            toont = fd && fd.lees(gelezen.data(), gelezen.size()) == bytes.size() && gelezen.left(bytes.size()) == bytes;
        }
    }
    // After a failed step the folder may stand under either name, so both are cleared, and before
    // any of the messages below ends the function.
    for (const QByteArray &naam : {proef, hernoemd})
        if (!naam.isEmpty())
            VerwijderBoom(boven, naam, {});
    // hernoemd is still empty only if making the file failed, before the rename was tried. From
    // the rename on, a failure leaves toont false and leads to the message below.
    if (fout && hernoemd.isEmpty())
        return kanNiet(fout);
    if (!toont)
        plan.bezwaar = QStringLiteral("De schijf waar de map %1 op staat, toont een map niet meer zoals ze was "
                                      "zodra die een andere naam krijgt: een bestand in een hernoemde map kwam "
                                      "niet terug. Korvel zet een beveiliging terug door een map te hernoemen, "
                                      "en zet daarom op deze schijf niets terug. Zet de gegevens op een andere "
                                      "schijf, of koppel deze schijf met een ander stuurprogramma.")
                           .arg(getoond);
}

// Takes over the reader and returns a plan in each case, also when the restore cannot go on. The
// caller must look at bezwaar and geweigerd first: if either is filled, the steps after it were
// not run and the rest of the plan is incomplete.
std::shared_ptr<Terugzetplan> MaakTerugzetplan(std::unique_ptr<ZipReader> zip)
{
    auto plan = std::make_shared<Terugzetplan>();
    plan->zip = std::move(zip);
    plan->plek = VindGegevensplek();
    // Nothing on the way that another user could swap for a folder of its
    // own meanwhile.
    plan->bezwaar = OnveiligeWegen({plan->plek.data, plan->plek.map, QFileInfo(plan->zip->path()).absolutePath()},
                                   QStringLiteral("Korvel zet daarom hier geen beveiliging terug."));
    if (!plan->bezwaar.isEmpty())
        return plan;
    const Archiefleden leden = PlanLeden(*plan);
    if (!plan->geweigerd.isEmpty())
        return plan;
    PlanGegevensmap(*plan);
    if (!plan->bezwaar.isEmpty())
        return plan;
    // Made after PlanGegevensmap, as it indexes the entries that were read there, and used by both
    // steps that choose places.
    const DataLijst data(*plan);
    PlanModusmappen(*plan, data, leden.spellingen);
    if (!plan->bezwaar.isEmpty())
        return plan;
    PlanZonderSqlite(*plan, PlanPlekken(*plan, leden, data), data);
    PlanLeesbaar(*plan);
    if (!plan->bezwaar.isEmpty())
        return plan;
    // Comes after the checks that only read, so that a restore which is refused anyway leaves no
    // trace on the disk.
    PlanHernoemProef(*plan);
    if (!plan->bezwaar.isEmpty())
        return plan;
    plan->schijfNegeertHoofdletters = NegeertHoofdletters(systemPath(plan->plek.map));
    if (plan->schijfNegeertHoofdletters) {
        // Only a disk that ignores case can make these names fall together; on another disk they
        // can stand side by side, so there the comparison is skipped.
        QStringList regels;
        for (const auto &[a, b] : PlanEenNaam(*plan))
            regels << EenNaamZin(a, b);
        if (!regels.isEmpty())
            plan->bezwaar = QStringLiteral(
                                "De schijf waar de map %1 op staat, maakt geen verschil tussen hoofdletters "
                                "en kleine letters. Daar zouden deze namen uit de beveiliging samenvallen, "
                                "zodat het ene bestand het andere zou vervangen:\n\n%2\n\nZet de beveiliging "
                                "terug op een schijf die dat verschil wel maakt.")
                                .arg(QDir::toNativeSeparators(plan->plek.data), LijstInMelding(regels));
    }
    return plan;
}
