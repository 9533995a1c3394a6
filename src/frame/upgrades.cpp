/*
 * Replaces a club table of an older structure by one built from the template archive. Each Upgrade
 * function describes its table in an Upgrade record and leaves the work to voerUit, which reads
 * the old table through the data module's shared tbConversie, fills a new one in a temporary
 * folder and swaps the files last. IsOudeOpbouw judges a given structure by the same marker list,
 * without opening a table.
 */
#include "frame/upgrades.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/systeemfout.h"
#include "frame/datmod.h"
#include "frame/sjabloon.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

// The tables the upgrades know, each with its current structure and the
// fields whose absence shows an older one (names compared exactly).
struct Opwaardeerbaar
{
    // A reference, not a copy: the name it is bound to must live as long as the static list below.
    const QString &bestand;
    TableDef (*definitie)();
    QStringList markeringen;
};

// The result points into a static list and stays valid; a name that is not in the list gives null.
const Opwaardeerbaar *opwaardeerbaar(const QString &bestandsnaam)
{
    static const Opwaardeerbaar tabellen[] = {
        {FileNames::LedenTabel, TableDefs::leden, {QStringLiteral("LL_Naam")}},
        {FileNames::LosplaatsenTabel,
         TableDefs::losplaatsen,
         {QStringLiteral("Longitude"), QStringLiteral("Losplaatscode"), QStringLiteral("OpAfstandenkaart")}},
        {FileNames::LossingenTabel, TableDefs::lossingen, {QStringLiteral("ZLU_KortsteAfstand")}},
        {FileNames::HoklijstenTabel, TableDefs::hoklijsten, {QStringLiteral("Entdatum_DD")}},
    };
    for (const Opwaardeerbaar &t : tabellen)
        if (sameFileName(t.bestand, bestandsnaam))
            return &t;
    return nullptr;
}

QStringList markeringen(const QString &bestandsnaam)
{
    // The result is used without a null check, so the name must be one of the list above. A new
    // upgrade needs its entry there first.
    return opwaardeerbaar(bestandsnaam)->markeringen;
}

struct Upgrade
{
    Table &tabel;     // the data module's table object
    DataSource &bron; // its data source
    QString map;      // folder of the table on disk
    QStringList markers;
    QString melding; // shown when the upgrade cannot finish
    // Fill-in pass on the new table; oud holds the old structure's field names.
    std::function<void(Table &nieuw, const QStringList &oud)> aanvullen;
};

QString zonderScheiding(QString map)
{
    // Stops at one character so that the root "/" survives. "Data\Inkorf\" first loses its last
    // separator and then becomes "Data/Inkorf".
    while (map.size() > 1 && (map.endsWith(QLatin1Char('/')) || map.endsWith(QLatin1Char('\\'))))
        map.chop(1);
    map.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return map;
}

// Sets the fields of every row of an open table in one transaction.
void elkeRij(Table &t, const std::function<void(Table &)> &zet)
{
    TableTransaction tx({&t});
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        zet(t);
        t.post();
    }
    // Reached only when every row has been posted; an exception from zet or post skips the commit.
    tx.commit();
}

bool voerUit(TDM &dm, MessageService &messages, const EmptFil &sjabloon, const Upgrade &u)
{
    Table &conversie = dm.tbConversie;
    const QString bestandsnaam = u.tabel.fileName();
    const QString live = findIgnoringCase(u.map, bestandsnaam);

    conversie.close();
    // tbConversie is shared, so the definition, folder and file name of an earlier use are all
    // replaced before it is opened.
    conversie.setDefinition({});
    conversie.setFolder(u.map);
    // Takes the name as it is spelled on disk, which may differ in case. livePad is derived from
    // it, so the new table later gets that same spelling.
    conversie.setFileName(live.isEmpty() ? bestandsnaam : QFileInfo(live).fileName());
    conversie.open(); // a missing table ends the upgrade with the table layer's error

    QStringList oudeVelden;
    for (const FieldDef &f : conversie.fields())
        oudeVelden << f.name;
    bool actueel = true;
    // One missing marker is enough to make the table an old one: a losplaatsen table with
    // Longitude but without Losplaatscode is upgraded.
    for (const QString &marker : u.markers)
        actueel = actueel && oudeVelden.contains(marker, Qt::CaseSensitive);
    if (actueel) {
        conversie.close();
        return true;
    }

    const bool bronAan = u.bron.isEnabled();
    // Kept now because conversie gets another file name further on. It is the target of the final
    // rename.
    const QString livePad = QFileInfo(conversie.filePath()).absoluteFilePath();
    // The members table may be upgraded in another folder than the one tbLeden has open. Only when
    // both are the same file must that table be closed here and reopened afterwards.
    const bool tabelOpen = u.tabel.isOpen() && QFileInfo(u.tabel.filePath()).absoluteFilePath() == livePad;
    u.bron.setEnabled(false);
    if (tabelOpen)
        u.tabel.close();

    struct Herstel
    {
        const Upgrade &u;
        Table &conversie;
        bool bronAan, tabelOpen;
        // Runs on every way out from here on, exceptions included, so a TableError must not leave
        // it. As herstel is declared before werk and nieuw, those two are gone before the table is
        // reopened. The source is switched back last, when the table has had its chance to open.
        ~Herstel()
        {
            conversie.close();
            if (tabelOpen && u.tabel.exists()) {
                try {
                    u.tabel.open();
                } catch (const TableError &) {
                    // The caller opens the table itself and meets the error there.
                }
            }
            u.bron.setEnabled(bronAan);
        }
    } herstel{u, conversie, bronAan, tabelOpen};

    // The new table is made in a folder of its own beside the old one, so it
    // can be renamed into place on the same disk.
    errno = 0;
    // The folder and what is left in it are removed when werk goes out of scope. errno was cleared
    // so that the message below does not report an older error.
    QTemporaryDir werk(QDir(u.map).filePath(QStringLiteral(".upgrade-XXXXXX")));
    if (!werk.isValid())
        throw TableError(QStringLiteral("Map \"%1\" is niet beschrijfbaar: %2.")
                             .arg(u.map, SchrijfOorzaak(QDir(u.map).filePath(QStringLiteral(".upgrade")), errno)));

    // "Leden.db" becomes "Leden.*", which asks the archive for every file with that base name.
    const QString lid = QFileInfo(bestandsnaam).completeBaseName() + QStringLiteral(".*");
    QString nieuwPad;
    try {
        sjabloon.PakUit(lid, werk.path());
        nieuwPad = findIgnoringCase(werk.path(), bestandsnaam);
    } catch (const FileError &) {
        // An archive that fails counts as an unusable template: the empty path leads to the
        // message and false, not to an exception.
        nieuwPad.clear();
    }

    Table nieuw(werk.path(), bestandsnaam);
    bool bruikbaar = !nieuwPad.isEmpty();
    if (bruikbaar) {
        try {
            nieuw.open();
            for (const QString &marker : u.markers) {
                bool heeft = false;
                for (const FieldDef &f : nieuw.fields())
                    heeft = heeft || f.name == marker;
                bruikbaar = bruikbaar && heeft;
            }
            // The template must have every marker, or the result would again count as old, and no
            // rows, or they would mix with the club's own.
            bruikbaar = bruikbaar && nieuw.isEmpty();
        } catch (const TableError &) {
            bruikbaar = false;
        }
    }
    if (!bruikbaar) {
        nieuw.close();
        messages.showMessage(u.melding);
        return false;
    }

    const qint64 teKopieren = conversie.recordCount();
    const int gekopieerd = nieuw.copyRowsFrom(conversie);
    // With 120 old rows and 119 copied the upgrade stops here, while the old file is still
    // untouched.
    if (gekopieerd < teKopieren) {
        nieuw.close();
        messages.showMessage(u.melding);
        return false;
    }
    // The fill-in gets the old field names because the new table has the new fields already and no
    // longer shows which were lacking. It runs before the swap, so a failure leaves the old table
    // in place.
    if (u.aanvullen)
        u.aanvullen(nieuw, oudeVelden);
    nieuw.close();

    // Set the old table aside (replacing the one of an earlier upgrade) and
    // put the new one in its place under the old table's own name.
    conversie.close();
    // The old file has to leave livePad first, since QFile::rename does not overwrite an existing
    // file.
    const QString opzij = conversie.moveAside();
    conversie.setFileName(QFileInfo(opzij).fileName());
    if (!QFile::rename(findIgnoringCase(werk.path(), bestandsnaam), livePad)) {
        // Puts the old table back under its own name before the error is reported.
        QFile::rename(opzij, livePad);
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden vervangen door de nieuwe structuur.").arg(livePad));
    }
    return true;
}

bool heeft(const QStringList &velden, const char *naam)
{
    return velden.contains(QString::fromLatin1(naam), Qt::CaseSensitive);
}

} // namespace

bool UpgradeLeden(TDM &dm, MessageService &messages, const QString &map, const EmptFil &sjabloon)
{
    Upgrade u{dm.tbLeden,
              dm.dsLeden,
              zonderScheiding(map),
              markeringen(FileNames::LedenTabel),
              QStringLiteral("Het Ledenbestand kon niet worden geupdate"),
              {}};
    u.aanvullen = [](Table &t, const QStringList &oud) {
        // The three lacks are tested apart, as an old table may have some of these fields and not
        // others. When none is lacking the rows are not walked at all.
        const bool opLedenlijst = !heeft(oud, "OpLedenlijst");
        const bool rollen = !heeft(oud, "Jeugdlid2");
        const bool spelerSoort = !heeft(oud, "SpelerSoort");
        if (!opLedenlijst && !rollen && !spelerSoort)
            return;
        elkeRij(t, [&](Table &r) {
            if (opLedenlijst)
                r.setValue(QStringLiteral("OpLedenlijst"), true);
            if (rollen)
                for (const char *veld : {"Voorzitter", "Secretaris", "Penningmeester", "Vluchtpenningmeester",
                                         "Basislid", "Donateur", "Overig", "Jeugdlid2"})
                    r.setValue(QString::fromLatin1(veld), false);
            // Must come after the roles: where Jeugdlid2 was lacking too it has just become false,
            // giving 0. Where the old table had it, the copied value decides, so true gives 1.
            if (spelerSoort)
                r.setValue(QStringLiteral("SpelerSoort"), r.boolean(QStringLiteral("Jeugdlid2")) ? 1 : 0);
        });
    };
    return voerUit(dm, messages, sjabloon, u);
}

bool UpgradeLosplaatsen(TDM &dm, MessageService &messages, const EmptFil &sjabloon)
{
    // The empty last member means there is no fill-in pass; voerUit tests for that before calling
    // it.
    const Upgrade u{dm.tbLosplaatsen,
                    dm.dsLosplaatsen,
                    dm.tbLosplaatsen.folder(),
                    markeringen(FileNames::LosplaatsenTabel),
                    QStringLiteral("Het Losplaatsenbestand kon niet worden geupdate"),
                    {}};
    return voerUit(dm, messages, sjabloon, u);
}

bool UpgradeLossing(TDM &dm, MessageService &messages, const EmptFil &sjabloon)
{
    const Upgrade u{dm.tbLossingen,
                    dm.dsLossingen,
                    dm.tbLossingen.folder(),
                    markeringen(FileNames::LossingenTabel),
                    QStringLiteral("Het lossingsbestand kon niet worden geupdate"),
                    {}};
    return voerUit(dm, messages, sjabloon, u);
}

bool UpgradeHoklijst(TDM &dm, MessageService &messages, const EmptFil &sjabloon)
{
    Upgrade u{dm.tbHoklijsten,
              dm.dsHoklijsten,
              dm.tbHoklijsten.folder(),
              markeringen(FileNames::HoklijstenTabel),
              QStringLiteral("Het Hoklijstenbestand kon niet worden geupdate"),
              {}};
    u.aanvullen = [](Table &t, const QStringList &oud) {
        if (heeft(oud, "Entdatum_DD"))
            return;
        elkeRij(t, [](Table &r) {
            // These fields are new to the old rows, so they get an explicit false instead of
            // staying as the copy left them.
            r.setValue(QStringLiteral("Geent"), false);
            for (int i = 1; i <= 10; ++i)
                r.setValue(QStringLiteral("Selectie%1").arg(i), false);
        });
    };
    return voerUit(dm, messages, sjabloon, u);
}

bool IsOudeOpbouw(const QString &bestandsnaam, const TableDef &opbouw)
{
    const Opwaardeerbaar *tabel = opwaardeerbaar(bestandsnaam);
    if (!tabel)
        return false;
    const TableDef actueel = tabel->definitie();
    const auto heeftVeld = [&opbouw](const QString &naam) {
        return std::any_of(opbouw.fields.cbegin(), opbouw.fields.cend(),
                           [&naam](const FieldDef &f) { return f.name == naam; });
    };
    // The same test as in voerUit: with every marker present no upgrade would take place.
    if (std::all_of(tabel->markeringen.cbegin(), tabel->markeringen.cend(), heeftVeld))
        return false; // the upgrade leaves it as it is
    for (const FieldDef &veld : opbouw.fields) {
        const auto nu = std::find_if(actueel.fields.cbegin(), actueel.fields.cend(),
                                     [&veld](const FieldDef &f) { return f.name == veld.name; });
        // Rows are copied by field name, so each old field needs a counterpart that can hold it.
        // Size 20 against a current 30 passes, as does 30, but 40 does not.
        if (nu == actueel.fields.cend() || nu->type != veld.type || veld.size > nu->size)
            return false;
    }
    // The key must match exactly, while the indexes may be fewer than the current ones.
    return opbouw.primaryKey == actueel.primaryKey &&
           std::all_of(opbouw.indexes.cbegin(), opbouw.indexes.cend(),
                       [&actueel](const IndexDef &i) { return actueel.indexes.contains(i); });
}
