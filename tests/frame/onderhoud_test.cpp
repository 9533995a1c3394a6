#include "base/errors.h"
#include "base/lijstinmelding.h"
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/beveiliging.h"
#include "frame/datmod.h"
#include "frame/indexeren.h"
#include "frame/seizoensafsluiting.h"
#include "frame/upgrades.h"

#include "programmamap_fixture.h"
#ifdef Q_OS_LINUX
#include "doodbijstap.h"
#endif
#include "bestandsstaat.h"
#ifdef Q_OS_LINUX
#include "gewonegebruiker.h"
#endif
#include "rawzip.h"
#include "sqliteantwoord.h"
#include "weigerkind.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/stat.h>
#endif
#include <fstream>
#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef Q_OS_LINUX
// Root's rights to read, search and write what the permissions do not let
// it, gone from this process: it then meets a folder as its owner would.
void ZonderRootRechten()
{
    __user_cap_header_struct kop{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct rechten[2] = {};
    if (syscall(SYS_capget, &kop, rechten) != 0)
        throw std::runtime_error("capget");
    for (const int recht : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        rechten[0].effective &= ~(1u << recht);
    if (syscall(SYS_capset, &kop, rechten) != 0)
        throw std::runtime_error("capset");
}
#endif

// The opening sentence of what the start says about a restore it found
// broken off.
const QString afgebroken = QStringLiteral(
    "Het terugzetten van een beveiliging is afgebroken voordat het klaar was.\n\n");

// The data folder, or one of the restore's folders beside it, as the
// messages name it.
QString getoondeMap(const char *achter = "")
{
    return QDir::toNativeSeparators(QDir("Data").absolutePath() + QLatin1String(achter));
}

// What the start and a restore say of the one name of the restore's own
// folders that something else holds, after the line that names it; where
// that is another user's, who alone (or an administrator) can remove it.
QString eenNaamBezet(const QString &regel, bool vanAnder = false)
{
    return regel +
           QStringLiteral("\n\nKorvel gebruikt deze naam zelf bij het terugzetten van een beveiliging en "
                          "heeft er niets aan veranderd. ") +
           (vanAnder ? QStringLiteral("Alleen die gebruiker of een beheerder van de computer kan het weghalen; zolang "
                                      "het er staat, kan geen beveiliging worden teruggezet.")
                     : QStringLiteral("Verwijder het zelf (bij een koppeling alleen de koppeling, niet waar die naar "
                                      "verwijst); zolang het er staat, kan geen beveiliging worden teruggezet."));
}

// A user as the messages name one.
QString gebruikerNaam(uid_t nummer)
{
    const passwd *account = getpwuid(nummer);
    return account ? QString::fromLocal8Bit(account->pw_name) : QStringLiteral("nummer %1").arg(nummer);
}

// The number of an entry on its disk, as a restore notes a folder it made.
QByteArray nummerVan(const QString &pad)
{
    struct stat st;
    return ::lstat(QFile::encodeName(pad).constData(), &st) == 0 ? QByteArray::number(qulonglong(st.st_ino))
                                                                 : QByteArray();
}

// The note a restore keeps beside the data folder (map, or where a link
// "Data" leads), written by hand for folders made by hand: the data folder
// of before (oud) and the restored one (nieuw), by their numbers, and any
// further lines.
void noteer(const QString &map, const QString &oud, const QString &nieuw, const QList<QByteArray> &verder = {})
{
    QByteArray notitie;
    if (const QByteArray n = nummerVan(oud); !oud.isEmpty() && !n.isEmpty())
        notitie += "data " + n + "\n";
    if (const QByteArray n = nummerVan(nieuw); !nieuw.isEmpty() && !n.isEmpty())
        notitie += "nieuw " + n + "\n";
    for (const QByteArray &regel : verder)
        notitie += regel + "\n";
    writeBytesAtomic(map + ".~terugzet", notitie);
}

// The token of the marks that noteerGemerkt writes.
const QByteArray kMerk = "0123456789abcdef0123456789abcdef";

// The same as a restore notes its folders on a disk that numbers its
// entries anew each time it is mounted: numbers that no longer hold, and
// the marks in the folders, which do.
void noteerGemerkt(const QString &map, const QString &oud, const QString &nieuw, const QList<QByteArray> &verder = {})
{
    QByteArray notitie = "merk " + kMerk + "\n";
    const auto anders = [](const QString &pad) { return QByteArray::number(nummerVan(pad).toULongLong() + 1000003); };
    if (!oud.isEmpty()) {
        notitie += "data " + anders(oud) + "\ndatamerk\n";
        writeBytesAtomic(oud + "/~terugzetmerk.oud." + kMerk, {});
    }
    if (!nieuw.isEmpty()) {
        notitie += "nieuw " + anders(nieuw) + "\n";
        writeBytesAtomic(nieuw + "/~terugzetmerk.nieuw." + kMerk, {});
    }
    for (const QByteArray &regel : verder)
        notitie += regel + "\n";
    writeBytesAtomic(map + ".~terugzet", notitie);
}

// A restore's refusal of an archive with these names in it.
QString namenBuitenData(const QString &archief, const QString &namen)
{
    return QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: het bevat namen die buiten de map Data "
                          "vallen of naar elders verwijzen:\n\n%2\n\nDe gegevens zijn niet gewijzigd.")
        .arg(QDir::toNativeSeparators(archief), namen);
}

// What a maintenance step reports as its progress.
struct Statusregels : ProgressSink
{
    QStringList regels;
    void status(const QString &text) override { regels << text; }
    void progress(qint64, qint64) override {}
};

// Every file below a folder by its path relative to it, with its bytes;
// folders as their path followed by "/".
QMap<QString, QByteArray> inhoud(const QString &map)
{
    QMap<QString, QByteArray> bestanden;
    const QDir basis(QDir(map).absolutePath());
    QDirIterator it(basis.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pad = it.next();
        if (QFileInfo(pad).isDir())
            bestanden.insert(basis.relativeFilePath(pad) + "/", {});
        else
            bestanden.insert(basis.relativeFilePath(pad), readBytes(pad));
    }
    return bestanden;
}

// The folder again under another name, files and folders alike.
void kopieerMap(const QString &van, const QString &naar)
{
    QDir().mkpath(naar);
    const QDir basis(QDir(van).absolutePath());
    QDirIterator it(basis.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pad = it.next();
        const QString doel = QDir(naar).filePath(basis.relativeFilePath(pad));
        if (QFileInfo(pad).isDir())
            QDir().mkpath(doel);
        else
            ASSERT_TRUE(QFile::copy(pad, doel)) << pad.toStdString();
    }
}

void sql(sqlite3 *db, const char *opdracht)
{
    char *fout = nullptr;
    ASSERT_EQ(sqlite3_exec(db, opdracht, nullptr, nullptr, &fout), SQLITE_OK) << (fout ? fout : "");
}

// What a program killed in the middle of a commit leaves of a table: the
// file with part of the change written into it and the journal that undoes
// the change.
void brekWijzigingAf(const QString &tabel, const char *wijziging)
{
    const QByteArray ervoor = readBytes(tabel);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(tabel).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sql(db, "PRAGMA cache_size = 10");
    sql(db, "BEGIN");
    sql(db, wijziging);
    const QByteArray half = readBytes(tabel);
    const QByteArray journaal = readBytes(tabel + "-journal");
    sql(db, "ROLLBACK");
    sqlite3_close(db);
    ASSERT_NE(half, ervoor) << "nothing of the change reached the file";
    ASSERT_FALSE(journaal.isEmpty());
    writeBytesAtomic(tabel, half);
    writeBytesAtomic(tabel + "-journal", journaal);
}

// A zip archive whose member "link" is a symbolic link to the target.
void schrijfZipMetKoppeling(const QString &pad, const char *doel)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(pad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    static const char gewoon[] = "gewoon";
    zip_file_add(z, "Gewoon.txt", zip_source_buffer(z, gewoon, sizeof gewoon - 1, 0), 0);
    const zip_int64_t i = zip_file_add(z, "link", zip_source_buffer(z, doel, strlen(doel), 0), 0);
    ASSERT_GE(i, 0);
    ASSERT_EQ(zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// The archive again as doel, with the member of that name (found ignoring
// case) holding other bytes, or added.
void vervangLid(const QString &archief, const QString &doel, const QString &naam, const QByteArray &bytes)
{
    // The other members as the backup holds them, names and permissions too.
    QList<ZipMember> leden;
    const ZipReader lezer(archief);
    for (const ZipEntry &lid : lezer.entries()) {
        if (lid.isFolder() || lid.name.compare(naam, Qt::CaseInsensitive) == 0)
            continue;
        QByteArray data;
        lezer.read(lid, 1 << 26, [&data](const char *b, qsizetype n) { data.append(b, n); });
        leden << ZipMember{lid.name, data, {}, lid.systemName, lid.mode};
    }
    leden << ZipMember{naam, bytes};
    QDir().mkpath(QFileInfo(doel).path());
    writeZip(doel, leden);
}

// A table file's bytes after SQL run on a copy of it, outside the layer.
QByteArray naSql(const QByteArray &tabel, const char *opdracht)
{
    QTemporaryDir werk;
    const QString pad = werk.filePath("t.db");
    writeBytesAtomic(pad, tabel);
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(pad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sql(db, opdracht);
    sqlite3_close(db);
    return readBytes(pad);
}

// The first answer of SQLite to a query on a table file's bytes.
QString sqliteAntwoord(const QByteArray &tabel, const char *vraag)
{
    QTemporaryDir werk;
    const QString pad = werk.filePath("t.db");
    writeBytesAtomic(pad, tabel);
    return sqliteAntwoord(pad, vraag);
}

// What SQLite's own whole check of a table file's bytes says first.
QString sqliteRapport(const QByteArray &tabel)
{
    return sqliteAntwoord(tabel, "PRAGMA integrity_check(1)");
}

// The table file nieuw with the pages of one index as they stand in oud: an
// index that disagrees with the rows, each file whole in itself.
QByteArray metIndexVan(const QByteArray &oud, const QByteArray &nieuw, const char *index)
{
    const int wortel =
        sqliteAntwoord(oud, QByteArray("SELECT rootpage FROM sqlite_master WHERE name = '") + index + "'").toInt();
    const int bladzijde = (uchar(oud[16]) << 8) | uchar(oud[17]);
    EXPECT_GT(wortel, 1);
    EXPECT_EQ(sqliteAntwoord(nieuw, QByteArray("SELECT rootpage FROM sqlite_master WHERE name = '") + index + "'").toInt(),
              wortel);
    QByteArray uit = nieuw;
    uit.replace(qsizetype(wortel - 1) * bladzijde, bladzijde, oud.mid(qsizetype(wortel - 1) * bladzijde, bladzijde));
    return uit;
}

// The table file again with a small table of another name made before its
// own, rows and indexes included.
QByteArray metTabelVooraf(const QByteArray &tabel, const QString &eigen)
{
    QTemporaryDir werk;
    writeBytesAtomic(werk.filePath("bron.db"), tabel);
    const QString pad = werk.filePath("t.db");
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(pad).constData(), &db), SQLITE_OK);
    sql(db, "CREATE TABLE Klein (x)");
    sql(db, ("ATTACH '" + QFile::encodeName(werk.filePath("bron.db")) + "' AS bron").constData());
    QList<QByteArray> schema;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM bron.sqlite_master ORDER BY rowid", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        schema << reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    for (const QByteArray &opdracht : schema)
        sql(db, opdracht.constData());
    sql(db, ("INSERT INTO \"" + eigen.toUtf8() + "\" SELECT * FROM bron.\"" + eigen.toUtf8() + "\"").constData());
    sqlite3_close(db);
    return readBytes(pad);
}

// The file of a table made by the layer with this structure, with one row.
QByteArray tabelMet(const QString &naam, const TableDef &opbouw, const QString &veld, const QString &waarde)
{
    QTemporaryDir werk;
    Table t(werk.path(), naam, opbouw);
    t.create();
    t.open();
    t.insert();
    t.setValue(veld, waarde);
    t.post();
    t.close();
    return readBytes(QDir(werk.path()).filePath(naam));
}

TableDef zonder(TableDef opbouw, const QStringList &velden)
{
    for (const QString &v : velden)
        opbouw.fields.removeIf([&](const FieldDef &f) { return f.name == v; });
    return opbouw;
}

TableDef breder(TableDef opbouw, const QString &veld, int breedte)
{
    for (FieldDef &f : opbouw.fields)
        if (f.name == veld)
            f.size = breedte;
    return opbouw;
}

struct OnderhoudTest : ProgrammamapTest
{
    Statusregels voortgang;

    void SetUp() override
    {
        ProgrammamapTest::SetUp();
        dm->tbHoklijsten.create(true);
        Table &leden = dm->tbLeden;
        leden.open();
        leden.insert();
        leden["Vernr"].setAsString("1234");
        leden["Lidnr"].setAsString("0001");
        leden["Naam"].setAsString("Jansen");
        leden.post();
        leden.close();
    }

    static void schrijf(const QString &pad, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(pad).path());
        writeBytesAtomic(pad, bytes);
    }

    // Members up to the number, so that the table spans many pages.
    static void voegLedenToe(int tot)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2("Data/Leden.db", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sql(db, QByteArray("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                           QByteArray::number(tot) +
                           ") INSERT INTO Leden (Vernr, Lidnr, Naam, Adres) SELECT '1234', printf('%04d', i), "
                           "'Lid ' || i, 'Straat ' || i FROM n")
                    .constData());
        sqlite3_close(db);
    }

    // The backup of the data folder as it stands, its tables closed, in a
    // folder of its own; the archive's path.
    QString beveiligIn(const QString &map)
    {
        SluitDatatabellen(*dm);
        QDir().mkpath(map);
        const QString archief = BeveiligingsArchief(map);
        EXPECT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);
        return archief;
    }

    void voegLossingToe(const QString &code)
    {
        Table &l = dm->tbLossingen;
        l.open();
        l.insert();
        l["Vluchtcode"].setAsString(code);
        l.post();
    }
};

TEST_F(OnderhoudTest, BackupChangeRestoreGivesBackEveryTableAndFile)
{
    schrijf("Data/GroepA/Korvel.cfg", "TramonDir=/groep/a\r\n");
    schrijf("Data/Inkorf/QXDNA01", "vlucht\r\n");
    QDir().mkpath("Data/Leeg/Dieper");
    QDir().mkpath("reserve");
    SchrijfVersiebestand("25.06");
    const QMap<QString, QByteArray> voor = inhoud("Data");

    const QString archief = BeveiligingsArchief("reserve");
    EXPECT_EQ(archief, "reserve/Korvel.bck");
    const int bestanden = MaakBeveiliging(archief, voortgang).bestanden;
    EXPECT_EQ(bestanden,
              int(std::count_if(voor.keyBegin(), voor.keyEnd(), [](const QString &k) { return !k.endsWith('/'); })));
    EXPECT_EQ(voortgang.regels.value(0), " Bezig met beveiligen bestanden ... ");
    // Paths relative to Data, the version file among them.
    const QStringList leden = zipMemberNames(archief);
    EXPECT_TRUE(leden.contains("Leden.db"));
    EXPECT_TRUE(leden.contains("GroepA/Korvel.cfg"));
    EXPECT_TRUE(leden.contains("Versie.txt"));
    EXPECT_EQ(readLines("Data/Versie.txt"), QStringList{"25.06"});
    EXPECT_FALSE(QFileInfo::exists("reserve/~Korvel.bck"));

    // Change a table, a settings file, delete a file and a folder, add a file.
    Table &t = dm->tbLeden;
    t.open();
    ASSERT_TRUE(dm->ZoekLid("1234", "0001"));
    t.edit();
    t["Naam"].setAsString("Pietersen");
    t.post();
    t.close();
    schrijf("Data/GroepA/Korvel.cfg", "TramonDir=/elders\r\n");
    QFile::remove("Data/Inkorf/QXDNA01");
    QDir("Data/Leeg").removeRecursively();
    schrijf("Data/Nieuw.txt", "na de beveiliging\r\n");

    voortgang.regels.clear();
    EXPECT_EQ(ZetBeveiligingTerug(archief, voortgang).bestanden, bestanden);
    EXPECT_EQ(voortgang.regels.value(0), " Bezig met terugzetten bestanden ... ");
    QMap<QString, QByteArray> na = inhoud("Data");
    // A file the backup does not hold stays, as when the archive is unpacked over Data.
    EXPECT_EQ(na.take("Nieuw.txt"), "na de beveiliging\r\n");
    EXPECT_EQ(na.keys(), voor.keys());
    EXPECT_TRUE(na == voor);
    t.open();
    ASSERT_TRUE(dm->ZoekLid("1234", "0001"));
    EXPECT_EQ(t.str("Naam"), "Jansen");
    for (const char *rest : {"Data.~terug", "Data.~oud"})
        EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
}

#ifdef KORVEL_WEIGERING
TEST_F(OnderhoudTest, AFailedBackupLeavesTheOlderOne)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);
    const QByteArray oud = readBytes(archief);

    // An archive that cannot be written beside the older one: the disk is
    // full. Said as a write, and nothing of it stays.
    qputenv("KORVEL_WEIGER_SCHRIJVEN", QFile::encodeName(QDir("reserve").absolutePath()));
    try {
        MaakBeveiliging(archief, voortgang).bestanden;
        ADD_FAILURE() << "written";
    } catch (const FileError &e) {
        EXPECT_TRUE(QRegularExpression(
                        "^Kan archief \"[^\"]+~Korvel\\.bck\\.[a-zA-Z0-9]{6}\" niet schrijven: de schijf is vol\\.?$")
                        .match(e.message())
                        .hasMatch())
            << e.message().toStdString();
    }
    qunsetenv("KORVEL_WEIGER_SCHRIJVEN");
    EXPECT_EQ(readBytes(archief), oud);
    EXPECT_EQ(QDir("reserve").entryList(QDir::Files | QDir::Hidden), QStringList{"Korvel.bck"});

    // Nothing to pack: nothing written.
    QDir("Data").removeRecursively();
    QDir().mkpath("Data");
    EXPECT_EQ(MaakBeveiliging(archief, voortgang).bestanden, 0);
    EXPECT_EQ(readBytes(archief), oud);

    // The archive in its place, but the disk fails to make the folder's
    // names durable: said, as a power cut may take it back.
    schrijf("Data/Brief.txt", "brief");
    qputenv("KORVEL_WEIGER_VASTLEGGEN", QFile::encodeName(QDir("reserve").absolutePath()));
    try {
        MaakBeveiliging(archief, voortgang).bestanden;
        ADD_FAILURE() << "made durable";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), "Kan archief \"" + QDir::toNativeSeparators(archief) +
                                   "\" niet op de schijf vastleggen: de schijf gaf een lees- of schrijffout.");
    }
    qunsetenv("KORVEL_WEIGER_VASTLEGGEN");
}

// Onto a disk that writes a file only from its start to its end (a FAT stick
// through fusefat) the backup is made, and holds every file and folder of
// the data folder with its bytes: a file that does not shrink when packed
// and is larger than what the archive's writer keeps in memory too.
TEST_F(OnderhoudTest, ABackupOntoADiskThatWritesOnlyForwardHoldsTheWholeDataFolder)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    QByteArray groot(6 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(groot.data()), groot.size() / 4);
    schrijf("Data/Foto's/Groot.bin", groot);
    schrijf("Data/Versie.txt", "25.06\r\n");
    QDir().mkpath("Data/Leeg");
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    const QMap<QString, QByteArray> voor = inhoud("Data");

    qputenv("KORVEL_GEEN_TERUGSCHRIJVEN", QFile::encodeName(QDir("reserve").absolutePath()));
    QString fout;
    try {
        MaakBeveiliging(archief, voortgang);
    } catch (const FileError &e) {
        fout = e.message();
    }
    qunsetenv("KORVEL_GEEN_TERUGSCHRIJVEN");
    ASSERT_TRUE(fout.isEmpty()) << fout.toStdString();
    EXPECT_EQ(QDir("reserve").entryList(QDir::Files | QDir::Hidden), QStringList{"Korvel.bck"});
    const ZipReader lezer(archief);
    QMap<QString, QByteArray> gepakt;
    for (const ZipEntry &lid : lezer.entries()) {
        QByteArray &bytes = gepakt[lid.name];
        if (!lid.isFolder())
            lezer.read(lid, -1, [&](const char *stuk, qsizetype lengte) { bytes.append(stuk, lengte); });
    }
    EXPECT_EQ(gepakt.keys(), voor.keys());
    EXPECT_TRUE(gepakt == voor);
}
#endif

#ifndef Q_OS_WIN
TEST_F(OnderhoudTest, BackupIsNeverMoreReadableThanTheDataFolder)
{
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    const QFileDevice::Permissions anderen = QFileDevice::ReadGroup | QFileDevice::ReadOther;

    const mode_t oudMasker = umask(022);
    ASSERT_TRUE(QFile::setPermissions("Data", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    MaakBeveiliging(archief, voortgang).bestanden;
    EXPECT_EQ(QFile::permissions(archief) & anderen, QFileDevice::Permissions());

    // A data folder others may read: the user's default permissions.
    ASSERT_TRUE(QFile::setPermissions("Data", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
    MaakBeveiliging(archief, voortgang).bestanden;
    EXPECT_EQ(QFile::permissions(archief) & anderen, anderen);
    umask(oudMasker);
}

#ifndef Q_OS_WIN
// The member table holds addresses and bank numbers: a restore opens no
// entry of the data folder to group or others. While it runs, its folders
// are the user's alone; the restored data folder has the permissions of the
// one it replaces; an entry the archive replaces is no more open to group
// and others than it was, and a new one no more than the archive gives it.
TEST_F(OnderhoudTest, ARestoredDataFolderIsNoMoreOpenThanItWas)
{
    const mode_t oudMasker = umask(022);
    const auto rechten = [](const char *pad) { return int(fs::symlink_status(pad).permissions()); };
    schrijf("Data/Prive.txt", "prive");
    schrijf("Data/Gedeeld.txt", "gedeeld");
    fs::permissions("Data/Prive.txt", fs::perms(0644));
    const QString archief = beveiligIn("reserve");
    // Since the backup: closed to others, the data folder too, which its
    // group may still read.
    fs::permissions("Data/Prive.txt", fs::perms(0600));
    fs::permissions("Data", fs::perms(0750));
    QFile::remove("Data/Gedeeld.txt");
    QStringList bijStappen;
    ZetTerugzetStapHaak([&bijStappen] {
        for (const char *map : {"Data.~uitpak", "Data.~terug"})
            if (QFileInfo(map).isDir() && !QFileInfo(map).isSymLink() &&
                (int(fs::symlink_status(map).permissions()) & ~0750 & 0777) != 0)
                bijStappen << map;
    });
    {
        const auto zonderHaak = qScopeGuard([oudMasker] {
            ZetTerugzetStapHaak({});
            umask(oudMasker);
        });
        EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
    }
    EXPECT_EQ(bijStappen, QStringList());
    EXPECT_EQ(rechten("Data"), 0750);
    EXPECT_EQ(rechten("Data/Prive.txt"), 0600);
    EXPECT_EQ(readBytes("Data/Prive.txt"), "prive");
    // Gone since the backup: as the archive gives it.
    EXPECT_EQ(rechten("Data/Gedeeld.txt"), 0644);
}
#endif
#endif

TEST_F(OnderhoudTest, RestoreRefusesWhatCannotBeRestoredAndLeavesDataAlone)
{
    QDir().mkpath("reserve");
    const QMap<QString, QByteArray> voor = inhoud("Data");

    // No archive in the folder.
    EXPECT_EQ(ZetBeveiligingTerug(BeveiligingsArchief("reserve"), voortgang).bestanden, 0);

    // A member that would leave Data refuses the whole archive.
    writeRawZip("reserve/Korvel.bck", {{"Leden.db", "overschreven"}, {"../x", "buiten"}, {"Nieuw.txt", "nieuw"}});
    try {
        ZetBeveiligingTerug(BeveiligingsArchief("reserve"), voortgang).bestanden;
        ADD_FAILURE() << "no error";
    } catch (const KorvelError &e) {
        EXPECT_EQ(e.message(), namenBuitenData(BeveiligingsArchief("reserve"), "../x"));
    }
    EXPECT_FALSE(QFileInfo::exists("x"));

    // However many there are, the message fits the screen: twenty, then
    // how many more.
    QList<QByteArray> namen;
    QList<std::pair<const char *, QByteArray>> buiten;
    QStringList genoemd;
    for (int i = 0; i < 40; ++i)
        namen << QStringLiteral("../x%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
    for (const QByteArray &naam : std::as_const(namen)) {
        buiten.append(std::pair{naam.constData(), QByteArray("buiten")});
        if (genoemd.size() < 20)
            genoemd << QString::fromUtf8(naam);
    }
    writeRawZip("reserve/Korvel.bck", buiten);
    EXPECT_EQ(LeesBeveiliging(BeveiligingsArchief("reserve")).bezwaar,
              namenBuitenData(BeveiligingsArchief("reserve"), genoemd.join('\n') + "\n... en nog 20 andere"));

    // A damaged archive.
    writeBytesAtomic("reserve/Korvel.bck", "geen zip");
    EXPECT_THROW(ZetBeveiligingTerug(BeveiligingsArchief("reserve"), voortgang).bestanden, FileError);

    EXPECT_TRUE(inhoud("Data") == voor);
    for (const char *rest : {"Data.~terug", "Data.~oud"})
        EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
}

TEST_F(OnderhoudTest, SeasonClosingDeletesExactlyTheMasks)
{
    const QStringList weg{"Data/QXDNA01",
                          "Data/QXPTA01",
                          "Data/qxdkb02",
                          "Data/QXTXA01",
                          "Data/QXPLA01",
                          "Data/QXPHA01",
                          "Data/KampSrt.db",
                          "Data/KampVlu.db",
                          "Data/Vracht01.CSV",
                          "Data/GroepA/QXDNA01",
                          "Data/GroepA/KampSrt.db",
                          "Data/Inkorf/QXDNB03",
                          "Data/Inkorf/vracht.csv",
                          "Tmp/a.txt",
                          "Tmp/b",
                          "udp/DA011234.UDP",
                          "udp/w2.udp"};
    const QStringList blijft{"Data/QXDNA012",          "Data/QXDN01",
                             "Data/Korvel.cfg",        "Data/QXPOULOM.CFG",
                             "Data/GroepA/Korvel.cfg", "Data/Inkorf/Veren.cfg",
                             "Data/Inkorf/Leden.db",   "Data/Onbekend/QXDNA01",
                             "udp/bewaar.txt",         "QXDNA01"};
    for (const QString &pad : weg + blijft)
        schrijf(pad, pad.toUtf8());
    voegLossingToe("A01");
    dm->tbLossingen.close();
    const QByteArray leden = readBytes("Data/Leden.db");
    const QByteArray hoklijst = readBytes("Data/Hoklijst.db");
    const QString udp = QDir("udp").absolutePath();

    SluitSeizoenAf(*dm, udp, {}, msg, voortgang);

    for (const QString &pad : weg)
        EXPECT_FALSE(QFileInfo::exists(pad)) << pad.toStdString();
    for (const QString &pad : blijft)
        EXPECT_TRUE(QFileInfo::exists(pad)) << pad.toStdString();
    EXPECT_EQ(readBytes("Data/Leden.db"), leden);
    EXPECT_EQ(readBytes("Data/Hoklijst.db"), hoklijst);
    // The releases table stays, empty.
    dm->tbLossingen.open();
    EXPECT_TRUE(dm->tbLossingen.isEmpty());
    EXPECT_TRUE(voortgang.regels.contains("Verwijderen QXDNA01"));
    EXPECT_EQ(voortgang.regels.first(), "Verwijderen lossingsgegevens ...");
    // Deleted from the last of the list to the first.
    EXPECT_LT(voortgang.regels.indexOf("Verwijderen Vracht01.CSV"), voortgang.regels.indexOf("Verwijderen KampSrt.db"));
}

TEST_F(OnderhoudTest, SeasonClosingDoesOnlyWhatIsTicked)
{
    struct Geval
    {
        const char *naam;
        bool lossingen;
        bool vluchten;
    };
    for (const Geval &g :
         {Geval{"only releases", true, false}, Geval{"only flights", false, true}, Geval{"nothing", false, false}}) {
        SCOPED_TRACE(g.naam);
        schrijf("Data/QXDNA01", "vlucht");
        voegLossingToe("A01");
        SeizoensafsluitingKeuze keuze;
        keuze.Lossingsgegevens = g.lossingen;
        keuze.Vluchten = g.vluchten;
        SluitSeizoenAf(*dm, QDir("udp").absolutePath(), keuze, msg, voortgang);
        EXPECT_EQ(dm->tbLossingen.isOpen() && dm->tbLossingen.isEmpty(), g.lossingen);
        EXPECT_EQ(QFileInfo::exists("Data/QXDNA01"), !g.vluchten);
        dm->tbLossingen.open();
        dm->tbLossingen.emptyTable();
        dm->tbLossingen.close();
    }
}

TEST_F(OnderhoudTest, SeasonClosingNeverTakesAnEmptyOrRelativeUdpFolder)
{
    QDir().mkpath("udp");
    schrijf("udp/DA011234.UDP", "udp");
    schrijf("DA011234.UDP", "udp");
    SeizoensafsluitingKeuze alleenVluchten;
    alleenVluchten.Lossingsgegevens = false;
    for (const char *map : {"", "   ", "udp", "c:\\Tramon", "."}) {
        SCOPED_TRACE(map);
        msg.expect(QString(map).trimmed().isEmpty() ? "Er is geen map voor het inlezen van UDP-bestanden ingesteld"
                                                    : "is geen volledig pad");
        SluitSeizoenAf(*dm, map, alleenVluchten, msg, voortgang);
        EXPECT_EQ(msg.shown().last().title, "Seizoensafsluiting");
        EXPECT_TRUE(QFileInfo::exists("udp/DA011234.UDP"));
        EXPECT_TRUE(QFileInfo::exists("DA011234.UDP"));
    }
}

// The UDP folder is a setting that may come from a backup: before anything
// goes outside the program folder the user sees where and how many, and
// only regular files go there.
TEST_F(OnderhoudTest, SeasonClosingAsksBeforeDeletingUdpFilesOutsideTheProgramFolder)
{
    // Beside the program folder, its name beginning with the program folder's.
    const QString buiten = folder.path() + " UDP";
    ASSERT_TRUE(QDir().mkpath(buiten));
    const auto opruimen = qScopeGuard([&buiten] { QDir(buiten).removeRecursively(); });
    QTemporaryDir elders;
    const QString map = QFileInfo(buiten).canonicalFilePath();
    const QString doel = QDir(elders.path()).filePath("doel.UDP");
    schrijf(doel, "doel");
    for (const char *naam : {"DA011234.UDP", "w2.udp", "bewaar.txt", ".verborgen.UDP"})
        schrijf(QDir(map).filePath(naam), naam);
    QDir(map).mkdir("map.UDP");
    ASSERT_TRUE(QFile::link(doel, QDir(map).filePath("koppeling.UDP")));
    ASSERT_TRUE(QFile::link(map, "udp"));
    const QStringList blijft{"bewaar.txt", ".verborgen.UDP", "map.UDP", "koppeling.UDP"};
    const QString vraag = "Ook worden buiten de Korvel-map, in de map voor het inlezen van UDP-bestanden\n\n" +
                          QDir::toNativeSeparators(map) + "\n\n2 UDP-bestanden verwijderd. Doorgaan?";

    const struct
    {
        const char *naam;
        QString udpMap;
    } gevallen[] = {
        {"a full path outside", buiten},
        {"a link in the program folder to a folder outside", QDir("udp").absolutePath()},
    };
    schrijf("Data/QXDNA01", "vlucht");
    voegLossingToe("A01");
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        msg.expect(vraag, MessageService::No);
        EXPECT_THROW(SluitSeizoenAf(*dm, g.udpMap, {}, msg, voortgang), AbortError);
        msg.verify();
        EXPECT_EQ(msg.shown().last().title, "Verwijderen UDP-bestanden");
        EXPECT_TRUE(QFileInfo::exists("Data/QXDNA01"));
        dm->tbLossingen.open();
        EXPECT_FALSE(dm->tbLossingen.isEmpty());
        for (const char *naam : {"DA011234.UDP", "w2.udp"})
            EXPECT_TRUE(QFileInfo::exists(QDir(map).filePath(naam))) << naam;
    }

    msg.expect(vraag, MessageService::Yes);
    SluitSeizoenAf(*dm, buiten, {}, msg, voortgang);
    EXPECT_FALSE(QFileInfo::exists("Data/QXDNA01"));
    QStringList over = QDir(map).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    over.sort();
    QStringList verwacht = blijft;
    verwacht.sort();
    EXPECT_EQ(over, verwacht);
    EXPECT_EQ(readBytes(doel), "doel");

    // Nothing left to delete there: no question.
    SluitSeizoenAf(*dm, buiten, {}, msg, voortgang);
}

TEST_F(OnderhoudTest, ReindexRebuildsTheTablesThatExist)
{
    dm->tbKampSrt.setFolder("Data");
    dm->tbKampSrt.create(true);
    QDir().mkpath("Data/Inkorf");
    QFile::copy("Data/Leden.db", "Data/Inkorf/Leden.db");
    dm->tbLeden.open();

    EXPECT_TRUE(IndexeerBestanden(*dm, msg, voortgang).isEmpty());
    EXPECT_FALSE(dm->tbLeden.isOpen());
    QStringList geindexeerd;
    for (const QString &regel : voortgang.regels)
        if (regel.startsWith(" Indexeren "))
            geindexeerd << regel;
    EXPECT_EQ(geindexeerd, (QStringList{" Indexeren Data/Leden.db ...", " Indexeren Data/Losplts.db ...",
                                        " Indexeren Data/Lossing.db ...", " Indexeren Data/Hoklijst.db ...",
                                        " Indexeren Data/KampSrt.db ...", " Indexeren Data/Inkorf/Leden.db ..."}));
    EXPECT_EQ(voortgang.regels.last(), "Indexeren voltooid");
    dm->tbLeden.open();
    EXPECT_TRUE(dm->ZoekLid("1234", "0001"));
    dm->tbLeden.close();

    // A table that cannot be opened, one of the four of Data missing or a
    // file that is no table, is reported and passed over; the others are
    // re-indexed all the same.
    QFile::remove("Data/Lossing.db");
    writeBytesAtomic("Data/Inkorf/Leden.db", QByteArray(4096, 'x'));
    voortgang.regels.clear();
    msg.expect(" Bestand kan niet exclusief worden geopend!\n\nData/Lossing.db kon niet worden gereorganiseerd!")
        .expect("Data/Inkorf/Leden.db kon niet worden gereorganiseerd!");
    const QStringList overgeslagen = IndexeerBestanden(*dm, msg, voortgang);
    EXPECT_EQ(overgeslagen, (QStringList{"Data/Lossing.db", "Data/Inkorf/Leden.db"}));
    EXPECT_EQ(msg.shown().last().title, "Indexeren bestanden");
    EXPECT_TRUE(voortgang.regels.contains(" Indexeren Data/Hoklijst.db ..."));
    EXPECT_EQ(voortgang.regels.last(), "Indexeren voltooid");
    EXPECT_EQ(IndexerenVoltooidTekst(overgeslagen), " Het indexeren van de bestanden is voltooid! \n\n"
                                                    "Niet geïndexeerd:\nData/Lossing.db\nData/Inkorf/Leden.db");
}

TEST_F(OnderhoudTest, RestoreAndBackupLeaveJournalsBehind)
{
    // The archive holds five members.
    Table &leden = dm->tbLeden;
    leden.open();
    for (int i = 2; i <= 5; ++i) {
        leden.insert();
        leden["Vernr"].setAsString("1234");
        leden["Lidnr"].setAsString(QString("%1").arg(i, 4, 10, QChar('0')));
        leden["Naam"].setAsString("Lid " + QString::number(i));
        leden.post();
    }
    leden.close();
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);

    // Then the club grew to 305 members, and the program was killed while
    // it emptied the table; another table was being changed at that moment too.
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2("Data/Leden.db", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sql(db, "WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < 305) "
                "INSERT INTO Leden (Vernr, Lidnr, Naam, Adres) SELECT '1234', printf('%04d', i), 'Lid ' || i, "
                "hex(randomblob(15)) FROM n");
        sqlite3_close(db);
    }
    schrijf("Data/Eigen.txt", "niet in het archief");
    QFile::copy("Data/Leden.db", "Data/Extra.db");
    const char *grootEnWeg =
        "UPDATE Leden SET Aantekeningen = hex(randomblob(2000)); DELETE FROM Leden WHERE Lidnr > '0003'";
    brekWijzigingAf("Data/Leden.db", grootEnWeg);
    brekWijzigingAf("Data/Extra.db", grootEnWeg);
    schrijf("Data/Leden.db-mj0A1B2C93F", "super-journaal");

    EXPECT_EQ(ZetBeveiligingTerug(archief, voortgang).bestanden, int(zipMemberNames(archief).size()));
    QStringList journalen = QDir("Data").entryList({"*-journal", "*-mj*"}, QDir::Files);
    EXPECT_TRUE(journalen.isEmpty()) << journalen.join(' ').toStdString();
    leden.open();
    EXPECT_EQ(leden.recordCount(), 5);
    ASSERT_TRUE(dm->ZoekLid("1234", "0005"));
    EXPECT_EQ(leden.str("Naam"), "Lid 5");
    leden.close();
    // A table the archive does not hold is the table as it was before the
    // broken-off change.
    Table extra("Data", "Extra.db");
    extra.open();
    EXPECT_EQ(extra.recordCount(), 305);
    EXPECT_EQ(extra.str("Aantekeningen"), "");
    extra.close();

    // A backup packs no journal, and each table as it was before its
    // broken-off change.
    brekWijzigingAf("Data/Extra.db", grootEnWeg);
    schrijf("Data/Extra.db-mj0A1B2C93F", "super-journaal");
    ASSERT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);
    for (const QString &naam : zipMemberNames(archief))
        EXPECT_FALSE(naam.contains("-journal") || naam.contains("-mj")) << naam.toStdString();
    QDir("Data").removeRecursively();
    QDir().mkpath("Data");
    ASSERT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
    extra.open();
    EXPECT_EQ(extra.recordCount(), 305);
    EXPECT_EQ(extra.str("Aantekeningen"), "");
    extra.close();

    // A table reached through a link is never opened, neither by the backup
    // nor by the restore: its broken-off change stays where it lies,
    // outside the data folder, with its journal.
    QTemporaryDir buiten;
    const QString extern_ = buiten.filePath("Extern.db");
    ASSERT_TRUE(QFile::copy("Data/Extra.db", extern_));
    brekWijzigingAf(extern_, grootEnWeg);
    ASSERT_TRUE(QFile::copy(extern_ + "-journal", "Data/Extern.db-journal"));
    ASSERT_TRUE(QFile::link(extern_, "Data/Extern.db"));
    const QByteArray half = readBytes(extern_);
    const QByteArray journaal = readBytes(extern_ + "-journal");
    ASSERT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);
    EXPECT_EQ(readBytes(extern_), half);
    EXPECT_EQ(readBytes(extern_ + "-journal"), journaal);
    ASSERT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
    EXPECT_EQ(readBytes(extern_), half);
    EXPECT_EQ(readBytes(extern_ + "-journal"), journaal);
}

TEST_F(OnderhoudTest, ABackupRemovesWhatAKilledBackupLeftBesideTheArchive)
{
    const QStringList resten{"reserve/~Korvel.bck.a1B2c3", "reserve/~Korvel.bck.XYZ789"};
    const QStringList eigen{"reserve/~Korvel.bck.bewaren", "reserve/Korvel.bck.a1B2c3", "reserve/~Korvel.bck.a1B2-3",
                            "reserve/notities.txt"};
    for (const QString &pad : resten + eigen)
        schrijf(pad, "half");
    ASSERT_GT(MaakBeveiliging(BeveiligingsArchief("reserve"), voortgang).bestanden, 0);
    for (const QString &pad : resten)
        EXPECT_FALSE(QFileInfo::exists(pad)) << pad.toStdString();
    for (const QString &pad : eigen)
        EXPECT_TRUE(QFileInfo::exists(pad)) << pad.toStdString();
}

TEST_F(OnderhoudTest, AnArchiveHoldingASymbolicLinkIsRefused)
{
    QDir().mkpath("reserve");
    const QMap<QString, QByteArray> voor = inhoud("Data");
    schrijfZipMetKoppeling("reserve/Korvel.bck", "/etc");
    try {
        ZetBeveiligingTerug(BeveiligingsArchief("reserve"), voortgang).bestanden;
        ADD_FAILURE() << "no error";
    } catch (const KorvelError &e) {
        EXPECT_EQ(e.message(), namenBuitenData(BeveiligingsArchief("reserve"), "link"));
    }
    EXPECT_TRUE(inhoud("Data") == voor);
    for (const char *rest : {"Data.~terug", "Data.~oud", "Data.~uitpak"})
        EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
}

// Every table file of a backup is outside input: one that is damaged, or
// holds more than the program's own table (a trigger, a view, another table)
// or a table of another layout refuses the whole backup, and the data in
// use stays as it was.
TEST_F(OnderhoudTest, ABackupWithACraftedOrDamagedTableIsRefusedWhole)
{
    voegLedenToe(300);
    voegLossingToe("A01");
    SluitDatatabellen(*dm);
    const QString goed = BeveiligingsArchief("goed");
    QDir().mkpath("goed");
    ASSERT_GT(MaakBeveiliging(goed, voortgang).bestanden, 0);
    const QByteArray leden = *readZipMember(goed, "Leden.db", 1 << 26);
    const QByteArray lossing = *readZipMember(goed, "Lossing.db", 1 << 26);
    ASSERT_GT(leden.size(), 4 * 4096);

    QByteArray willekeurig(8192, Qt::Uninitialized);
    QRandomGenerator toeval(52);
    for (char &c : willekeurig)
        c = char(toeval.bounded(256));
    QByteArray kapotteBladzijde = leden;
    kapotteBladzijde.replace(4096, 100, QByteArray(100, '\xA5'));
    QByteArray wal = leden;
    wal[18] = wal[19] = 2;
    // Two rows of one key: the second member's number made the first's in
    // its row, where the key's two fields stand side by side.
    QByteArray dubbel = leden;
    ASSERT_EQ(dubbel.count("12340002"), 1);
    dubbel.replace("12340002", "12340001");
    // A ring whose marking index still holds its old marking.
    const QByteArray hoklijst = tabelMet("Hoklijst.db", TableDefs::hoklijsten(), "Markering", "A");
    const QByteArray andereIndex = metIndexVan(hoklijst, naSql(hoklijst, "UPDATE Hoklijst SET Markering = 'B'"),
                                               "OpMarkering");
    // SQLite's quick check finds neither.
    EXPECT_EQ(sqliteAntwoord(dubbel, "PRAGMA quick_check"), "ok");
    EXPECT_EQ(sqliteAntwoord(andereIndex, "PRAGMA quick_check"), "ok");

    const struct
    {
        const char *naam;
        QString lid;
        QByteArray bytes;
        QString waarom;
    } gevallen[] = {
        {"a trigger that empties the members at the next one added", "Leden.db",
         naSql(leden, "CREATE TRIGGER leeg AFTER INSERT ON Leden BEGIN DELETE FROM Leden; END"),
         "het bestand bevat naast de tabel \"Leden\" ook een trigger (\"leeg\")"},
        {"a trigger that rewrites the release time", "Lossing.db",
         naSql(lossing, "CREATE TRIGGER tijd AFTER UPDATE ON Lossing BEGIN UPDATE Lossing SET LosUur = '05'; END"),
         "het bestand bevat naast de tabel \"Lossing\" ook een trigger (\"tijd\")"},
        {"a view in a mode's members table", "Inkorf/Leden.db",
         naSql(leden, "CREATE VIEW lijst AS SELECT Naam FROM Leden"),
         "het bestand bevat naast de tabel \"Leden\" ook een view (\"lijst\")"},
        {"a small table before the members", "Leden.db", metTabelVooraf(leden, "Leden"),
         "het bestand bevat naast de tabel \"Leden\" ook nog een tabel (\"Klein\")"},
        {"a unique index of its own", "Leden.db", naSql(leden, "CREATE UNIQUE INDEX \"OpNaam\" ON \"Leden\" (\"Naam\")"),
         "de tabel \"Leden\" is anders opgebouwd dan dit programma zijn tabellen maakt"},
        {"a widened field", "Lossing.db",
         tabelMet("Lossing.db", breder(TableDefs::lossingen(), "Vluchtcode", 40), "Vluchtcode", "A/../../brief.txt"),
         "de opbouw van de tabel wijkt af van die van Korvel: het veld \"Vluchtcode\" is tekst van 40 tekens in "
         "plaats van tekst van 3 tekens"},
        {"an older layout with a widened field", "Lossing.db",
         tabelMet("Lossing.db", breder(zonder(TableDefs::lossingen(), {"ZLU_KortsteAfstand"}), "Vluchtcode", 40),
                  "Vluchtcode", "A/../../brief.txt"),
         "de opbouw van de tabel wijkt af van die van Korvel: het veld \"Vluchtcode\" is tekst van 40 tekens in "
         "plaats van tekst van 3 tekens; het veld \"ZLU_KortsteAfstand\" ontbreekt"},
        {"random bytes", "Hoklijst.db", willekeurig, "het bestand is geen geldige tabel of is beschadigd"},
        {"a truncated file", "Leden.db", leden.left(leden.size() / 2),
         "het bestand is geen geldige tabel of is beschadigd"},
        // What SQLite's own check says of the page is passed on in brackets.
        {"a corrupted page", "Leden.db", kapotteBladzijde,
         "het bestand is beschadigd (" + sqliteRapport(kapotteBladzijde) + ")"},
        {"written in WAL mode", "Leden.db", wal,
         "het bestand staat in WAL-modus; zo schrijft dit programma zijn tabellen niet"},
        {"two rows of one key", "Leden.db", dubbel, "het bestand is beschadigd (" + sqliteRapport(dubbel) + ")"},
        {"an index that disagrees with the rows", "Hoklijst.db", andereIndex,
         "het bestand is beschadigd (" + sqliteRapport(andereIndex) + ")"},
    };
    const QMap<QString, QByteArray> voor = inhoud("Data");
    const QString archief = BeveiligingsArchief("reserve");
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        vervangLid(goed, archief, g.lid, g.bytes);
        try {
            ZetBeveiligingTerug(archief, voortgang).bestanden;
            ADD_FAILURE() << "restored";
        } catch (const KorvelError &e) {
            // The entry shows as in every list of a message: a long one
            // shortened in the middle, a line break as its escape.
            EXPECT_EQ(e.message(),
                      QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: deze tabellen erin "
                                     "zijn beschadigd of niet zoals Korvel ze maakt:\n\n%2\n\nDe "
                                     "gegevens zijn niet gewijzigd.")
                          .arg(QDir::toNativeSeparators(archief),
                               LijstInMelding({QDir::toNativeSeparators("Data/" + g.lid) + ": " + g.waarom})));
        }
        EXPECT_TRUE(inhoud("Data") == voor);
        for (const char *rest : {"Data.~uitpak", "Data.~terug", "Data.~oud"})
            EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
    }
}

// A table file under a name that only a wider folding than the program's
// takes for one of its tables: the restore checks it as that table, and the
// table layer never opens it under the table's name; the table the program
// makes in its place is its own.
TEST_F(OnderhoudTest, ATableNamedWithALookAlikeLetterIsCheckedAndNeverOpened)
{
    const QString goed = beveiligIn("goed");
    // Each a table that empties itself at the next row added.
    const QByteArray kampSrt = naSql(tabelMet("KampSrt.DB", TableDefs::kampSrt(), "Kampioenschap", "Vitesse"),
                                     "CREATE TRIGGER leeg AFTER INSERT ON KampSrt BEGIN DELETE FROM KampSrt; END");
    const QByteArray kampVlu = naSql(tabelMet("KampVlu.DB", TableDefs::kampVlu(), "Kampioenschap", "Fond"),
                                     "CREATE TRIGGER leeg AFTER INSERT ON KampVlu BEGIN DELETE FROM KampVlu; END");
    const QByteArray leden = naSql(tabelMet("Leden.db", TableDefs::leden(), "Naam", "Jansen"),
                                   "CREATE TRIGGER leeg AFTER INSERT ON Leden BEGIN DELETE FROM Leden; END");
    const struct
    {
        const char *naam;
        QString lid;        // the name in the backup
        QString map, tabel; // what the program opens
        const TableDef opbouw;
        QByteArray bytes;
    } gevallen[] = {
        {"long s", QString::fromUtf8("Kamp\u017Frt.DB"), "Data", "KampSrt.DB", TableDefs::kampSrt(), kampSrt},
        {"Kelvin sign", QString::fromUtf8("\u212AampVlu.DB"), "Data", "KampVlu.DB", TableDefs::kampVlu(), kampVlu},
        {"dotless i in a mode's folder", QString::fromUtf8("\u0131nkorf/Leden.db"), "Data/Inkorf", "Leden.db",
         TableDefs::leden(), leden},
        {"fullwidth letters", QString::fromUtf8("GroepA/\uFF2BampSrt.\uFF24\uFF22"), "Data/GroepA", "KampSrt.DB",
         TableDefs::kampSrt(), kampSrt},
        // Windows drops the dots and blanks at the end of a name's part.
        {"trailing dot and blank", "KampSrt.DB. ", "Data", "KampSrt.DB", TableDefs::kampSrt(), kampSrt},
        {"in a folder with a trailing dot", "GroepB. /KampVlu.DB.", "Data/GroepB", "KampVlu.DB", TableDefs::kampVlu(),
         kampVlu},
    };
    const QMap<QString, QByteArray> voor = inhoud("Data");
    const QString archief = BeveiligingsArchief("reserve");
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        ASSERT_FALSE(Table(g.map, g.tabel).exists());
        vervangLid(goed, archief, g.lid, g.bytes);
        try {
            ZetBeveiligingTerug(archief, voortgang).bestanden;
            ADD_FAILURE() << "restored";
        } catch (const KorvelError &e) {
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: deze tabellen erin zijn beschadigd of "
                               "niet zoals Korvel ze maakt:\n\n%2: het bestand bevat ")
                    .arg(QDir::toNativeSeparators(archief), QDir::toNativeSeparators("Data/" + g.lid))))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith("\n\nDe gegevens zijn niet gewijzigd.")) << e.message().toStdString();
        }
        EXPECT_TRUE(inhoud("Data") == voor);

        // Where such a file lies in the data folder all the same, the
        // program makes the table it looks for beside it, and its rows stay.
        schrijf("Data/" + g.lid, g.bytes);
        Table t(g.map, g.tabel, g.opbouw);
        EXPECT_FALSE(t.exists());
        t.create(false);
        t.open();
        for (int i = 1; i <= 2; ++i) {
            t.insert();
            t.fieldAt(0).setAsString(QString::number(i));
            t.post();
        }
        EXPECT_EQ(t.recordCount(), 2);
        t.close();
        EXPECT_EQ(readBytes("Data/" + g.lid), g.bytes);
        QFile::remove(t.filePath());
        QFile::remove("Data/" + g.lid);
        QDir().rmdir(QFileInfo("Data/" + g.lid).path());
        QDir().rmdir(g.map);
    }
}

// Nothing SQLite keeps beside a table comes back from a backup, under any
// spelling that a system could open as one: whatever the case, and with the
// dots and blanks at the end of a name that Windows drops, in the data
// folder and in a mode's folder. What the data folder holds under such a
// name is not copied into the restored one either, and the check of the
// tables leaves nothing beside them.
TEST_F(OnderhoudTest, NothingSqliteKeepsBesideATableIsPutBack)
{
    voegLedenToe(20);
    Table("Data/GroepA", FileNames::KampSrtTabel, TableDefs::kampSrt()).create();
    const QString archief = beveiligIn("reserve");
    const QStringList tabellen{"Leden.db", "Lossing.db", "GroepA/KampSrt.DB"};
    QMap<QString, QByteArray> ervoor;
    for (const QString &tabel : tabellen)
        ervoor.insert(tabel, readBytes("Data/" + tabel));
    const QStringList naast{"Leden.db-wal", "Leden.db-shm", "Lossing.db-WAL", "Leden.DB-Journal",
                            "Leden.db-mj0A1B2C93F", "Leden.db-journal.", "Leden.db-journal ", "Lossing.db-WAL.",
                            "Leden.db-shm. ", "GroepA/KampSrt.DB-journal.", "GroepA/KampSrt.db-WAL ",
                            "GroepA/KampSrt.DB-shm. ", "GroepA/KampSrt.DB-mj0A1B2C93F.",
                            // a folder where a journal or a log would be
                            "Lossing.db-journal/binnen.txt", "GroepA/KampSrt.DB-wal. /Leden.db"};
    for (const QString &naam : naast)
        vervangLid(archief, archief, naam, QByteArray(4096, 'x'));
    vervangLid(archief, archief, "Lossing.db-SHM/", {});
    for (const char *naam : {"Leden.db-journal. ", "GroepA/KampSrt.DB-wal."})
        schrijf(QStringLiteral("Data/") + naam, QByteArray(4096, 'y'));

    const int teruggezet = ZetBeveiligingTerug(archief, voortgang).bestanden;
    EXPECT_EQ(teruggezet, int(zipMemberNames(archief).size() - naast.size()));
    const QRegularExpression metgezel("-(journal|wal|shm|mj[0-9a-f]{9})[. ]*(/|$)",
                                      QRegularExpression::CaseInsensitiveOption);
    const QStringList over = inhoud("Data").keys().filter(metgezel);
    EXPECT_TRUE(over.isEmpty()) << over.join(' ').toStdString();
    for (const QString &tabel : tabellen)
        EXPECT_EQ(readBytes("Data/" + tabel), ervoor.value(tabel)) << tabel.toStdString();

    // Nor does a backup pack one.
    for (const char *naam : {"Leden.db-journal. ", "GroepA/KampSrt.DB-wal.", "Lossing.db-SHM "})
        schrijf(QStringLiteral("Data/") + naam, QByteArray(4096, 'y'));
    const QStringList gepakt = zipMemberNames(beveiligIn("nieuw")).filter(metgezel);
    EXPECT_TRUE(gepakt.isEmpty()) << gepakt.join(' ').toStdString();
}

// A mode's folder that the backup spells otherwise, or that the data folder
// holds under another spelling only, is restored as the program's own
// folder, where the program reads it; beside the program's folder another
// spelling stays as it was.
TEST_F(OnderhoudTest, AModeFolderSpelledOtherwiseIsRestoredAsTheProgramsOwn)
{
    const QString goed = beveiligIn("goed");
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    const QByteArray kampSrt = tabelMet("KampSrt.DB", TableDefs::kampSrt(), "Kampioenschap", "Uit de beveiliging");
    const QByteArray leden = tabelMet("Leden.db", TableDefs::leden(), "Naam", "Uit de beveiliging");
    const QByteArray ouder = tabelMet("KampSrt.DB", TableDefs::kampSrt(), "Kampioenschap", "Ouder");
    struct Geval
    {
        const char *naam;
        QString lid; // the member the backup holds besides the data folder's own; none when empty
        QByteArray bytes;
        QMap<QString, QByteArray> ervoor; // what the data folder holds of the mode's folders
        QMap<QString, QByteArray> erna;   // what it holds of them after the restore
    };
    const Geval gevallen[] = {
        {"the backup's folder in capitals", "GROEPA/KampSrt.DB", kampSrt, {}, {{"GroepA/KampSrt.DB", kampSrt}}},
        {"over the program's folder",
         "groepa/KampSrt.DB",
         kampSrt,
         {{"GroepA/KampSrt.DB", ouder}},
         {{"GroepA/KampSrt.DB", kampSrt}}},
        {"over a folder an earlier restore left",
         "GROEPA/KampSrt.DB",
         kampSrt,
         {{"GROEPA/KampSrt.DB", ouder}, {"GROEPA/Korvel.cfg", "TramonDir=a\r\n"}},
         {{"GroepA/KampSrt.DB", kampSrt}, {"GroepA/Korvel.cfg", "TramonDir=a\r\n"}}},
        {"a folder an earlier restore left, not in the backup",
         {},
         {},
         {{"GROEPA/Korvel.cfg", "TramonDir=a\r\n"}},
         {{"GroepA/Korvel.cfg", "TramonDir=a\r\n"}}},
        {"beside the program's folder and another spelling",
         "GROEPA/KampSrt.DB",
         kampSrt,
         {{"GroepA/KampSrt.DB", ouder}, {"GROEPA/Korvel.cfg", "ander"}},
         {{"GroepA/KampSrt.DB", kampSrt}, {"GROEPA/Korvel.cfg", "ander"}}},
        {"a folder of the clubs' modes", "SAMENSP/Leden.db", leden, {}, {{"Samensp/Leden.db", leden}}},
    };
    // The files below the mode folders of the data folder.
    const auto modusmappen = [] {
        QMap<QString, QByteArray> uit;
        const QMap<QString, QByteArray> alles = inhoud("Data");
        for (auto it = alles.cbegin(); it != alles.cend(); ++it)
            if (it.key().count('/') == 1 && !it.key().endsWith('/') &&
                QRegularExpression("^(groep[a-d]|inkorf|zlu|samensp)/", QRegularExpression::CaseInsensitiveOption)
                    .match(it.key())
                    .hasMatch())
                uit.insert(it.key(), it.value());
        return uit;
    };
    ASSERT_TRUE(modusmappen().isEmpty());
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        SluitDatatabellen(*dm);
        for (const QString &map : QDir("Data").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir("Data/" + map).removeRecursively();
        for (auto it = g.ervoor.cbegin(); it != g.ervoor.cend(); ++it)
            schrijf("Data/" + it.key(), it.value());
        if (g.lid.isEmpty())
            QFile::copy(goed, archief);
        else
            vervangLid(goed, archief, g.lid, g.bytes);
        EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
        const QMap<QString, QByteArray> erna = modusmappen();
        EXPECT_EQ(erna.keys(), g.erna.keys());
        EXPECT_TRUE(erna == g.erna);
        QFile::remove(archief);
    }
}

// The paths that the two listings (inhoud) do not hold alike.
QStringList anders(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b)
{
    QStringList uit;
    for (const QString &pad : QSet<QString>(a.keyBegin(), a.keyEnd()) | QSet<QString>(b.keyBegin(), b.keyEnd()))
        if (a.contains(pad) != b.contains(pad) || a.value(pad) != b.value(pad))
            uit << pad;
    uit.sort();
    return uit;
}

// A backup restored gives back the data folder it was made from, name for
// name, in whatever order the archive holds its members: a mode's folder and
// a file under a second spelling each come back as they were, and so do the
// user's own entries whose names end as what SQLite keeps beside a table
// where no table stands beside them. What SQLite keeps beside a table (or
// beside a table the program keeps in that folder) never comes back, and a
// mode's folder under another spelling alone comes back under the
// program's. What was added since the backup stays.
TEST_F(OnderhoudTest, ABackupRestoredGivesBackTheDataItWasMadeFrom)
{
    const QByteArray eigen = tabelMet("KampSrt.DB", TableDefs::kampSrt(), "Kampioenschap", "Eigen");
    const QByteArray ouder = tabelMet("KampSrt.DB", TableDefs::kampSrt(), "Kampioenschap", "Ouder");
    const QMap<QString, QByteArray> vanGebruiker{
        {"Zee-wal/foto.jpg", "foto"}, {"Clubblad-journal/2026-03.pdf", "clubblad"},
        {"Notities-WAL", "notities"}, {"Uitslag-mj012345678/A02.txt", "uitslag"},
        {"Notities.txt", "klein"},    {"NOTITIES.TXT", "groot"}};
    const QStringList vanSqlite{"Leden.db-journal.",
                                "Lossing.db-WAL.",
                                QString::fromUtf8("Leden.db-ｓｈｍ"),
                                "Leden.db-mj0A1B2C93F",
                                "Lossing.db-journal/binnen.txt",
                                "Samensp/Leden.db-wal"};
    struct Geval
    {
        const char *naam;
        QMap<QString, QByteArray> boom;  // below the data folder, besides the tables and the entries above
        QMap<QString, QString> hernoemd; // where the restore puts an entry of the tree instead
    };
    const Geval gevallen[] = {
        {"the program's spelling and one after it",
         {{"GroepA/KampSrt.DB", eigen}, {"groepa/KampSrt.DB", ouder}, {"groepa/Oud.txt", "oud"}},
         {}},
        {"the program's spelling and one before it",
         {{"GroepA/KampSrt.DB", eigen}, {"GROEPA/KampSrt.DB", ouder}, {"GROEPA/Oud.txt", "oud"}},
         {}},
        {"two spellings, neither the program's", {{"GROEPA/KampSrt.DB", eigen}, {"groepa/KampSrt.DB", ouder}}, {}},
        {"another spelling alone",
         {{"groepa/KampSrt.DB", eigen}, {"groepa/Oud.txt", "oud"}},
         {{"groepa/", "GroepA/"}, {"groepa/KampSrt.DB", "GroepA/KampSrt.DB"}, {"groepa/Oud.txt", "GroepA/Oud.txt"}}},
        {"a table under a second spelling", {{"GroepA/KampSrt.DB", eigen}, {"GroepA/kampsrt.db", ouder}}, {}},
    };
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    for (const Geval &g : gevallen) {
        for (const bool omgekeerd : {false, true}) {
            SCOPED_TRACE(std::string(g.naam) + (omgekeerd ? ", the archive in the opposite order" : ""));
            SluitDatatabellen(*dm);
            for (const QString &map : QDir("Data").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                QDir("Data/" + map).removeRecursively();
            for (const QMap<QString, QByteArray> &deel : {vanGebruiker, g.boom})
                for (auto it = deel.cbegin(); it != deel.cend(); ++it)
                    schrijf("Data/" + it.key(), it.value());
            for (const QString &naam : vanSqlite)
                schrijf("Data/" + naam, QByteArray(4096, 'x'));
            const QMap<QString, QByteArray> ervoor = inhoud("Data");
            ASSERT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);
            if (omgekeerd)
                keerZipOm(archief);

            // Since the backup the tables of the tree swapped, its other files
            // went, and the user added some.
            for (auto it = g.boom.cbegin(); it != g.boom.cend(); ++it) {
                if (it.value() == eigen || it.value() == ouder)
                    schrijf("Data/" + it.key(), it.value() == eigen ? ouder : eigen);
                else
                    QFile::remove("Data/" + it.key());
            }
            const QMap<QString, QByteArray> erbij{{"Nieuw.txt", "nieuw"}, {"Na-wal/foto.jpg", "later"}};
            for (auto it = erbij.cbegin(); it != erbij.cend(); ++it)
                schrijf("Data/" + it.key(), it.value());

            EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
            QMap<QString, QByteArray> verwacht;
            const QStringList weg = vanSqlite + QStringList{"Lossing.db-journal/"};
            for (auto it = ervoor.cbegin(); it != ervoor.cend(); ++it)
                if (!weg.contains(it.key()))
                    verwacht.insert(g.hernoemd.value(it.key(), it.key()), it.value());
            for (auto it = erbij.cbegin(); it != erbij.cend(); ++it)
                verwacht.insert(it.key(), it.value());
            verwacht.insert("Na-wal/", {});
            const QMap<QString, QByteArray> erna = inhoud("Data");
            EXPECT_EQ(anders(erna, verwacht), QStringList());
            // Group A's championships are its own.
            EXPECT_TRUE(
                erna.value("GroepA/KampSrt.DB") ==
                (g.boom.contains("GroepA/KampSrt.DB") || g.hernoemd.contains("groepa/KampSrt.DB") ? eigen : QByteArray()));
            for (const char *rest : {"Data.~uitpak", "Data.~terug", "Data.~oud"})
                EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
        }
    }
}

// The time the file was last written set to the moment.
void zetTijd(const QString &pad, const QDateTime &moment)
{
    QFile bestand(pad);
    ASSERT_TRUE(bestand.open(QIODevice::ReadWrite));
    ASSERT_TRUE(bestand.setFileTime(moment, QFileDevice::FileModificationTime));
}

// What the restore window shows of a folder is read from the archive's
// directory, found as the restore finds it: in any case of ASCII letters,
// dated by the version file the backup packed (a copy of the archive keeps
// that date, not the file's own), or said to be unreadable or to hold
// nothing to put back, each as the restore itself then says it. What is no
// plain file of the user's own under the archive's name (another user's,
// a link, a pipe) is never read, and said so, naming whose it is.
TEST_F(OnderhoudTest, AFolderIsReadForTheBackupItHoldsAsTheRestoreReadsIt)
{
    QDir().mkpath("reserve");
    SchrijfVersiebestand("25.06");
    // The version file, written when the backup is chosen, is the newest
    // file the backup packs.
    for (const QString &pad : inhoud("Data").keys())
        if (!pad.endsWith('/'))
            zetTijd("Data/" + pad, QDateTime(QDate(2026, 12, 16), QTime(20, 0)));
    const QDateTime gemaakt(QDate(2026, 12, 17), QTime(8, 57, 12));
    zetTijd("Data/Versie.txt", gemaakt);
    SluitDatatabellen(*dm);
    ASSERT_GT(MaakBeveiliging("reserve/Korvel.bck", voortgang).bestanden, 0);
    const QByteArray goed = readBytes("reserve/Korvel.bck");
    const QString ongewijzigd = "\n\nDe gegevens zijn niet gewijzigd.";

    struct Geval
    {
        const char *naam;
        std::function<void()> maak; // what the folder "reserve" holds
        Beveiliging::Staat staat;
        QString pad; // the archive found
        std::function<QString()> bezwaar;
        bool weigert = false; // made by the stand-in for a refusing system only
    };
    const QString niets = "Het beveiligingsbestand %1 bevat niets om terug te zetten." + ongewijzigd;
    const auto vreemd = [&](const QString &pad, const QString &wat) {
        return "Het beveiligingsbestand " + pad + " " + wat +
               ". Korvel zet alleen een beveiliging terug die een gewoon bestand van uzelf is." + ongewijzigd;
    };
    // The user who owns the other's entries, as the system names it.
    const passwd *account = getpwuid(65534);
    const QString ander = account ? QString::fromLocal8Bit(account->pw_name) : QStringLiteral("nummer 65534");
    const Geval gevallen[] = {
        {"no archive", [] {}, Beveiliging::Staat::Geen, {}, [] { return QString(); }},
        {"an archive in capitals, copied on another day",
         [&] {
             schrijf("reserve/KORVEL.BCK", goed);
             zetTijd("reserve/KORVEL.BCK", QDateTime(QDate(2026, 11, 2), QTime(10, 0)));
         },
         Beveiliging::Staat::Terug, "reserve/KORVEL.BCK", [] { return QString(); }},
        {"a folder under the archive's name beside the archive",
         [&] {
             QDir().mkpath("reserve/Korvel.bck");
             schrijf("reserve/korvel.bck", goed);
         },
         Beveiliging::Staat::Terug, "reserve/korvel.bck", [] { return QString(); }},
        {"a file that is no archive", [] { schrijf("reserve/Korvel.BCK", "geen zip"); }, Beveiliging::Staat::Onleesbaar,
         "reserve/Korvel.BCK",
         [&] { return "Kan archief \"reserve/Korvel.BCK\" niet openen: het is geen zip-archief." + ongewijzigd; }},
        {"an archive the user may not read",
         [&] {
             schrijf("reserve/Korvel.bck", goed);
             qputenv("KORVEL_WEIGER_LEZEN", QFile::encodeName(QFileInfo("reserve/Korvel.bck").canonicalFilePath()));
         },
         Beveiliging::Staat::Onleesbaar, "reserve/Korvel.bck",
         [&] {
             return "Kan archief \"reserve/Korvel.bck\" niet openen: u hebt geen recht om het te lezen." + ongewijzigd;
         },
         true},
        {"folders alone",
         [] {
             writeZip("reserve/Korvel.bck", {{"GroepA/", {}}, {"Leeg/", {}}});
         },
         Beveiliging::Staat::Leeg, "reserve/Korvel.bck",
         [&] { return niets.arg(QDir::toNativeSeparators("reserve/Korvel.bck")); }},
        {"a journal alone",
         [] {
             writeZip("reserve/Korvel.bck", {{"Leden.db-journal", "journaal"}, {"GroepA/KampSrt.DB-wal", "log"}});
         },
         Beveiliging::Staat::Leeg, "reserve/Korvel.bck",
         [&] { return niets.arg(QDir::toNativeSeparators("reserve/Korvel.bck")); }},
        // What the restore would then refuse or leave out is said before it
        // starts: the same plan.
        {"a folder where a journal goes, with a file in it",
         [] {
             writeZip("reserve/Korvel.bck", {{"Leden.db-journal/binnen.txt", "binnen"}});
         },
         Beveiliging::Staat::Leeg, "reserve/Korvel.bck",
         [&] { return niets.arg(QDir::toNativeSeparators("reserve/Korvel.bck")); }},
        {"a log of a table in the data folder, beside it under another spelling of its folder",
         [] {
             writeZip("reserve/Korvel.bck", {{"GROEPA/Eigen.db-wal", "log"}});
         },
         Beveiliging::Staat::Leeg, "reserve/Korvel.bck",
         [&] { return niets.arg(QDir::toNativeSeparators("reserve/Korvel.bck")); }},
        {"a name outside the data folder alone",
         [] {
             writeRawZip("reserve/Korvel.bck", {{"../x", "buiten"}});
         },
         Beveiliging::Staat::Geweigerd, "reserve/Korvel.bck",
         [] { return namenBuitenData(BeveiligingsArchief("reserve"), "../x"); }},
        {"a link alone",
         [] {
             writeZip("reserve/Korvel.bck", {{"koppeling", "/etc", {}, {}, 0120777}});
         },
         Beveiliging::Staat::Geweigerd, "reserve/Korvel.bck",
         [] { return namenBuitenData(BeveiligingsArchief("reserve"), "koppeling"); }},
        // Opened through the folder, never through a link, only as a plain
        // file of the user's own: in a shared folder another may put
        // anything under the name.
        {"a link of the user's own under the archive's name, to the archive elsewhere",
         [&] {
             schrijf("elders.bck", goed);
             fs::create_symlink(fs::absolute("elders.bck"), "reserve/Korvel.bck");
         },
         Beveiliging::Staat::Vreemd, "reserve/Korvel.bck",
         [&] { return vreemd("reserve/Korvel.bck", "is een koppeling"); }},
        {"a named pipe under the archive's name", [] { ASSERT_EQ(mkfifo("reserve/Korvel.bck", 0600), 0); },
         Beveiliging::Staat::Vreemd, "reserve/Korvel.bck",
         [&] { return vreemd("reserve/Korvel.bck", "is geen gewoon bestand"); }},
        {"another user's archive, where the user has none",
         [&] {
             schrijf("reserve/Korvel.bck", goed);
             ASSERT_EQ(lchown("reserve/Korvel.bck", 65534, 65534), 0);
         },
         Beveiliging::Staat::Vreemd, "reserve/Korvel.bck",
         [&] { return vreemd("reserve/Korvel.bck", "is van een andere gebruiker (" + ander + ")"); }},
        {"another user's archive in capitals",
         [&] {
             schrijf("reserve/KORVEL.BCK", goed);
             ASSERT_EQ(lchown("reserve/KORVEL.BCK", 65534, 65534), 0);
         },
         Beveiliging::Staat::Vreemd, "reserve/KORVEL.BCK",
         [&] { return vreemd("reserve/KORVEL.BCK", "is van een andere gebruiker (" + ander + ")"); }},
        {"another user's link under the archive's name, to an archive of the user's own",
         [&] {
             schrijf("elders.bck", goed);
             fs::create_symlink(fs::absolute("elders.bck"), "reserve/Korvel.bck");
             ASSERT_EQ(lchown("reserve/Korvel.bck", 65534, 65534), 0);
         },
         Beveiliging::Staat::Vreemd, "reserve/Korvel.bck",
         [&] { return vreemd("reserve/Korvel.bck", "is een koppeling van een andere gebruiker (" + ander + ")"); }},
        // Known before the question, as what the archive brings.
        {"a folder of the data folder that another user keeps closed",
         [&] {
             schrijf("reserve/Korvel.bck", goed);
             qputenv("KORVEL_WEIGER_LEZEN", QFile::encodeName(QFileInfo("Data/Beheer").canonicalFilePath()));
         },
         Beveiliging::Staat::Geweigerd, "reserve/Korvel.bck",
         [] {
             const QString data = QDir::toNativeSeparators(QDir("Data").absolutePath());
             return QStringLiteral("Korvel kan de map %1 niet helemaal lezen om haar te vervangen:\n\n%2")
                        .arg(data, LijstInMelding({data + QDir::separator() +
                                                   "Beheer: wat de map bevat, kan niet worden gelezen: u hebt geen "
                                                   "recht om het te lezen"})) +
                    "\n\nDe gegevens zijn niet gewijzigd.";
         },
         true},
    };
    // An SQLite database of the user's in group A's folder, and a folder of
    // another user's (where the test may give one away).
    Table("Data/GroepA", "Eigen.db", TableDefs::kampSrt()).create();
    QDir().mkpath("Data/Beheer");
    const bool andereGebruiker = geteuid() == 0 && lchown("Data/Beheer", 65534, 65534) == 0;
    const QMap<QString, QByteArray> voor = inhoud("Data");
    for (const Geval &g : gevallen) {
        if (g.weigert && !IsWeigerkind())
            continue;
        if (QByteArray(g.naam).contains("another user") && !andereGebruiker)
            continue;
        SCOPED_TRACE(g.naam);
        qunsetenv("KORVEL_WEIGER_LEZEN");
        QDir("reserve").removeRecursively();
        QFile::remove("elders.bck");
        QDir().mkpath("reserve");
        g.maak();
        const Beveiliging gelezen = LeesBeveiliging(BeveiligingsArchief("reserve"));
        EXPECT_EQ(gelezen.staat, g.staat);
        EXPECT_EQ(gelezen.pad, g.pad);
        EXPECT_EQ(gelezen.bezwaar, g.bezwaar());
        if (g.staat == Beveiliging::Staat::Terug) {
            EXPECT_EQ(gelezen.gemaakt.toString("dd-MM-yyyy HH:mm"), "17-12-2026 08:57");
            continue;
        }
        // The restore says the same, and changes nothing.
        try {
            EXPECT_EQ(ZetBeveiligingTerug(BeveiligingsArchief("reserve"), voortgang).bestanden, 0);
            EXPECT_EQ(g.staat, Beveiliging::Staat::Geen);
        } catch (const KorvelError &e) {
            EXPECT_EQ(e.message(), g.bezwaar());
        }
        EXPECT_TRUE(inhoud("Data") == voor);
    }
    qunsetenv("KORVEL_WEIGER_LEZEN");
    QDir("reserve").removeRecursively();
    QDir().mkpath("reserve");

    // Without a version file in it, the backup is as new as its newest member.
    schrijf("Data/Eigen.txt", "eigen");
    zetTijd("Data/Eigen.txt", QDateTime(QDate(2098, 1, 2), QTime(3, 4)));
    QFile::remove("Data/Versie.txt");
    ASSERT_GT(MaakBeveiliging("reserve/Korvel.bck", voortgang).bestanden, 0);
    EXPECT_EQ(LeesBeveiliging("reserve/Korvel.bck").gemaakt.toString("dd-MM-yyyy HH:mm"), "02-01-2098 03:04");
    // And one in capitals is restored.
    QFile::rename("reserve/Korvel.bck", "reserve/KORVEL.BCK");
    QFile::remove("Data/Eigen.txt");
    EXPECT_GT(ZetBeveiligingTerug("reserve/Korvel.bck", voortgang).bestanden, 0);
    EXPECT_EQ(readBytes("Data/Eigen.txt"), "eigen");
#ifdef KORVEL_WEIGERING
    if (!IsWeigerkind()) {
        DraaiAlsWeigerkind();
        if (!andereGebruiker)
            GTEST_SKIP() << "a folder that another user keeps closed takes a second user, which only root can make";
    }
#endif
}

// A file where a mode's folder goes stops the restore before anything
// changes, named as the user sees it in the data folder, with what to do.
TEST_F(OnderhoudTest, AFileWhereAModesFolderGoesIsNamedAndChangesNothing)
{
    const QString goed = beveiligIn("goed");
    const QString archief = BeveiligingsArchief("reserve");
    const QString opruimen = " Verwijder of hernoem dat bestand en zet de beveiliging opnieuw terug.\n\nDe gegevens "
                             "zijn niet gewijzigd.";
    const struct
    {
        const char *naam;
        const char *map; // a folder of group A under another spelling; none when empty
        const char *lid; // what the archive holds of group A besides the backup; nothing when empty
        QString melding;
    } gevallen[] = {
        {"the data folder's own folder under another spelling", "GROEPA", "",
         "De map " + getoondeMap("/GROEPA") +
             " kan niet de naam GroepA krijgen, waaronder Korvel haar leest: in de "
             "map " +
             getoondeMap() + " staat al een bestand GroepA." + opruimen},
        {"the archive's folder", "", "GROEPA/KampSrt.DB",
         "De beveiliging zet bestanden terug in de map GroepA, maar in de map " + getoondeMap() +
             " staat op die plaats een bestand GroepA." + opruimen},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        QDir("Data/GROEPA").removeRecursively();
        if (*g.map)
            schrijf(QStringLiteral("Data/%1/Korvel.cfg").arg(g.map), "TramonDir=a\\r\\n");
        schrijf("Data/GroepA", "een bestand");
        if (*g.lid)
            vervangLid(goed, archief, g.lid, tabelMet("KampSrt.DB", TableDefs::kampSrt(), "Kampioenschap", "A"));
        else
            vervangLid(goed, archief, "Eigen.txt", "eigen");
        const QMap<QString, QByteArray> voor = inhoud("Data");
        try {
            ZetBeveiligingTerug(archief, voortgang).bestanden;
            ADD_FAILURE() << "restored";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), g.melding);
        }
        EXPECT_TRUE(inhoud("Data") == voor);
        for (const char *rest : {"Data.~uitpak", "Data.~terug", "Data.~oud"})
            EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
    }
}

// The archive's bytes with the size that the member of that name declares
// unpacked set to grootte, in its local header and in the central
// directory alike.
QByteArray metOpgegevenGrootte(QByteArray zip, const QByteArray &naam, quint32 grootte)
{
    const auto zet = [&](const QByteArray &kop, int naamLengteOp, int naamOp, int grootteOp) {
        int gezet = 0;
        for (qsizetype at = zip.indexOf(kop); at >= 0; at = zip.indexOf(kop, at + 4)) {
            const int lengte = uchar(zip[at + naamLengteOp]) | uchar(zip[at + naamLengteOp + 1]) << 8;
            if (zip.mid(at + naamOp, lengte) != naam)
                continue;
            for (int i = 0; i < 4; ++i)
                zip[at + grootteOp + i] = char(grootte >> (8 * i));
            ++gezet;
        }
        EXPECT_EQ(gezet, 1) << kop.toHex().constData();
    };
    zet(QByteArray("PK\x03\x04", 4), 26, 30, 22);
    zet(QByteArray("PK\x01\x02", 4), 28, 46, 24);
    return zip;
}

// A member whose data is longer or shorter than the archive declares is
// damage, named as such; the data folder stays as it was.
TEST_F(OnderhoudTest, AMemberLongerOrShorterThanDeclaredIsNamedAndChangesNothing)
{
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    const QByteArray eigen = "bewaard in de beveiliging\r\n";
    const QMap<QString, QByteArray> voor = inhoud("Data");
    for (const auto &[woord, grootte] :
         {std::pair{"langer", quint32(eigen.size() - 1)}, std::pair{"korter", quint32(eigen.size() + 1)}}) {
        SCOPED_TRACE(woord);
        writeRawZip(archief, {{"Nieuw.txt", "nieuw"}, {"Eigen.txt", eigen}}, true);
        writeBytesAtomic(archief, metOpgegevenGrootte(readBytes(archief), "Eigen.txt", grootte));
        try {
            ZetBeveiligingTerug(archief, voortgang).bestanden;
            ADD_FAILURE() << "restored";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("\"Eigen.txt\" in archief \"%1\" is %2 dan het archief opgeeft; het "
                                                  "archief is beschadigd.\n\nDe gegevens zijn niet gewijzigd.")
                                       .arg(archief, QLatin1String(woord)));
        }
        EXPECT_TRUE(inhoud("Data") == voor);
        EXPECT_FALSE(QFileInfo::exists("Data.~uitpak"));
    }
}

// An archive is refused before anything is unpacked when what it declares
// unpacked is more than the data of a club can be, or more than the disk
// has free.
TEST_F(OnderhoudTest, AnArchiveLargerThanAClubsDataOrTheFreeSpaceIsRefusedBeforeUnpacking)
{
    // Many small files: what they declare fits the disk, what they take of
    // it in whole blocks does not.
    if (IsWeigerkind()) {
        QDir().mkpath("Data/Uitslagen");
        for (int i = 0; i < 2600; ++i)
            std::ofstream("Data/Uitslagen/" + std::to_string(i) + ".txt") << std::string(1200, 'u');
    }
    const QString archief = beveiligIn("reserve");
    if (IsWeigerkind()) {
        qint64 opgegeven = 0;
        for (const ZipEntry &lid : zipEntries(archief))
            opgegeven += lid.size;
        qputenv("KORVEL_VRIJE_RUIMTE", QByteArray::number(opgegeven + opgegeven / 2));
    } else {
        // The sizes as the archive's directory declares them: three gigabytes
        // for each member.
        QByteArray bytes = readBytes(archief);
        for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4))
            bytes.replace(at + 24, 4, QByteArray("\x00\x00\x00\xC0", 4));
        writeBytesAtomic(archief, bytes);
    }
    const QMap<QString, QByteArray> voor = inhoud("Data");
    int stappen = 0;
    ZetTerugzetStapHaak([&stappen] { ++stappen; });
    const auto zonderHaak = qScopeGuard([] { ZetTerugzetStapHaak({}); });
    try {
        ZetBeveiligingTerug(archief, voortgang).bestanden;
        ADD_FAILURE() << "restored";
    } catch (const KorvelError &e) {
        const QString begin =
            QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet: ").arg(QDir::toNativeSeparators(archief));
        EXPECT_TRUE(e.message().startsWith(begin + (IsWeigerkind() ? "uitgepakt beslaat het " : "uitgepakt zou het ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(IsWeigerkind() ? "en op de schijf is nog "
                                                        : "meer dan de 2,0 GB die de gegevens van een vereniging"))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith("\n\nDe gegevens zijn niet gewijzigd.")) << e.message().toStdString();
    }
    EXPECT_EQ(stappen, 0);
    EXPECT_TRUE(inhoud("Data") == voor);
    EXPECT_FALSE(QFileInfo::exists("Data.~uitpak"));
#ifdef KORVEL_WEIGERING
    if (!IsWeigerkind())
        DraaiAlsWeigerkind();
#endif
}

#ifdef KORVEL_WEIGERING
// What the disk refuses while the restore unpacks: a full disk is named
// where it failed and changes nothing, and what of the unpacked folder
// cannot be removed afterwards is said too; a disk that keeps no
// permissions (a FAT disk through a FUSE driver) takes the backup and the
// restore without them; one that fails to make a folder's names durable
// stops it at whichever step, and changes nothing.
TEST_F(OnderhoudTest, WhatTheDiskRefusesDuringTheRestoreIsNamedOrDoneWithout)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    voegLedenToe(20);
    const QString programmamap = QFileInfo(".").canonicalFilePath();
    const QString uitpak = programmamap + "/Data.~uitpak";
    const QString ongewijzigd = "\n\nDe gegevens zijn niet gewijzigd.";
    const QString vol = "^Kan bestand \"" + QRegularExpression::escape(uitpak) +
                        "/[^\"]+\" niet schrijven: de schijf is vol\\.";
    struct Geval
    {
        const char *naam;
        QList<std::pair<const char *, QString>> instellingen;
        QString melding; // a pattern; empty where it restores
        // Before each step of the restore: where the disk changes its ways
        // only from a step on.
        std::function<void()> haak = {};
    };
    // A disk that shows a folder empty once it is renamed (a FAT disk
    // through a certain FUSE driver).
    const QString hernoemdLeeg =
        QRegularExpression::escape(
            QStringLiteral("De schijf waar de map %1/Data op staat, toont een map niet meer zoals ze was zodra die een "
                           "andere naam krijgt: een bestand in een hernoemde map kwam niet terug. Korvel zet een "
                           "beveiliging terug door een map te hernoemen, en zet daarom op deze schijf niets terug. Zet "
                           "de gegevens op een andere schijf, of koppel deze schijf met een ander stuurprogramma.")
                .arg(programmamap)) +
        // What of the folder the restore renamed to know it cannot be
        // removed there, and is said.
        "(\\n\\n[^\\n]+ kan niet worden verwijderd: [^\\n]+)?" + QRegularExpression::escape(ongewijzigd) + "$";
    // What of the unpacked folder could not be removed, aside under the name
    // rest.
    const auto opzij = [&](const QString &rest) {
        return vol +
               QRegularExpression::escape(
                   QStringLiteral("\n\n%1/Sub/Later.txt kan niet worden verwijderd: u hebt geen recht om daar te "
                                  "schrijven. Wat er van de map %2 over is, staat nu in de map %1; verwijder die zelf.")
                       .arg(programmamap + rest, uitpak) +
                   ongewijzigd) +
               "$";
    };
    const QString nietVast = "^" +
                             QRegularExpression::escape(QStringLiteral("Kan de namen naast de map %1/Data niet op de "
                                                                       "schijf vastleggen: de schijf gaf een lees- of "
                                                                       "schrijffout.")
                                                            .arg(programmamap) +
                                                        ongewijzigd) +
                             "$";
    const Geval gevallen[] = {
        {"a full disk", {{"KORVEL_WEIGER_SCHRIJVEN", uitpak}}, vol + QRegularExpression::escape(ongewijzigd) + "$"},
        {"a full disk, and the unpacked folder cannot all be removed",
         {{"KORVEL_WEIGER_SCHRIJVEN", uitpak}, {"KORVEL_WEIGER_VERWIJDEREN", uitpak + "/Sub/Later.txt"}},
         opzij("/Data.~rest")},
        // The earlier leftover stays whole, also where the disk cannot
        // refuse to rename over a name that stands.
        {"a full disk, the unpacked folder cannot all be removed, and a leftover of before stands, on a disk that "
         "cannot refuse a name that stands",
         {{"KORVEL_WEIGER_SCHRIJVEN", uitpak},
          {"KORVEL_WEIGER_VERWIJDEREN", uitpak + "/Sub/Later.txt"},
          {"KORVEL_GEEN_NIETVERVANGEN", programmamap}},
         opzij("/Data.~rest2"),
         [] { QDir().mkpath("Data.~rest/eerder"); }},
        {"a disk that keeps no permissions", {{"KORVEL_GEEN_RECHTEN", programmamap}}, {}},
        {"a disk that shows a renamed folder empty", {{"KORVEL_HERNOEMD_LEEG", programmamap}}, "^" + hernoemdLeeg},
        // From the deciding rename on, as where the look before any step
        // could not tell: the data folder of before is put back, and since
        // it shows empty there, nothing says that nothing changed.
        {"a disk that shows a renamed folder empty from the decision on",
         {},
         "^" +
             QRegularExpression::escape(
                 QStringLiteral(
                     "De map %1/Data toont na het hernoemen niet wat erin is uitgepakt; de schijf waar ze op "
                     "staat, houdt de inhoud van een hernoemde map niet vast.")
                     .arg(programmamap)) +
             "[^$]*" +
             QRegularExpression::escape(
                 QStringLiteral("\n\nDe map %1/Data staat weer op haar plaats, maar de schijf toont er niet meer in "
                                "wat er voor het terugzetten in stond (0 van de ")
                     .arg(programmamap)) +
             "\\d+" +
             QRegularExpression::escape(
                 QStringLiteral(" namen): de schijf is bij het hernoemen kwijtgeraakt wat erin stond. Wat ervan over "
                                "is, staat in de map %1/Data.")
                     .arg(programmamap)) +
             "$",
         [programmamap] {
             if (QFileInfo::exists("Data.~terugzet") && readBytes("Data.~terugzet").contains("inhoud "))
                 qputenv("KORVEL_HERNOEMD_LEEG", QFile::encodeName(programmamap));
         }},
        // A disk that fails to make the names beside the data folder durable
        // (not one that cannot), from the first step, from the deciding
        // rename, from the rename that puts the restored folder in place.
        {"a disk that fails to make a folder's names durable",
         {},
         nietVast,
         [programmamap] { qputenv("KORVEL_WEIGER_VASTLEGGEN", QFile::encodeName(programmamap)); }},
        {"a disk that fails to make a folder's names durable from the decision on",
         {},
         nietVast,
         [programmamap] {
             if (QFileInfo::exists("Data.~terugzet") && readBytes("Data.~terugzet").contains("inhoud "))
                 qputenv("KORVEL_WEIGER_VASTLEGGEN", QFile::encodeName(programmamap));
         }},
        {"a disk that fails to make a folder's names durable once the restored folder goes in place",
         {},
         nietVast,
         [programmamap] {
             if (QFileInfo::exists("Data.~terug"))
                 qputenv("KORVEL_WEIGER_VASTLEGGEN", QFile::encodeName(programmamap));
         }},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        for (const auto &[naam, waarde] : g.instellingen)
            qputenv(naam, QFile::encodeName(waarde));
        QFile::remove("Data/Sub/Later.txt");
        const QString archief = beveiligIn("reserve");
        // Since the backup: the copy of the data folder takes it.
        schrijf("Data/Sub/Later.txt", "later");
        const QMap<QString, QByteArray> voor = inhoud("Data");
        QString melding;
        ZetTerugzetStapHaak(g.haak);
        try {
            ZetBeveiligingTerug(archief, voortgang).bestanden;
        } catch (const KorvelError &e) {
            melding = e.message();
        }
        ZetTerugzetStapHaak({});
        for (const auto &[naam, waarde] : g.instellingen)
            qunsetenv(naam);
        qunsetenv("KORVEL_HERNOEMD_LEEG");
        qunsetenv("KORVEL_WEIGER_VASTLEGGEN");
        if (g.melding.isEmpty())
            EXPECT_EQ(melding, QString());
        else
            EXPECT_TRUE(QRegularExpression(g.melding).match(melding).hasMatch()) << melding.toStdString();
        EXPECT_TRUE(inhoud("Data") == voor);
        EXPECT_FALSE(QFileInfo::exists("Data.~uitpak"));
        QDir("Data.~rest").removeRecursively();
        QDir("Data.~rest2").removeRecursively();
        // With room again the same archive is restored.
        EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
    }
}
#endif

#ifdef KORVEL_WEIGERING
// A backup made where two spellings are two names, restored on a disk that
// ignores case: no member ends in another member's file. Where a look at the
// disk tells, the window refuses before the question; where the disk ignores
// case only where the restore unpacks, the unpack stops at the name the disk
// gives again, naming both; two folders become one, which loses nothing; a
// file of the data folder that the archive brings under another spelling is
// replaced. Whatever numbers the disk gives each spelling: some number each
// apart (a FAT disk through a FUSE driver). And the unpack never removes an
// entry in its way that neither it nor the copy of the data folder made.
TEST_F(OnderhoudTest, OnADiskThatIgnoresCaseNoMemberEndsInAnothersFile)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    SluitDatatabellen(*dm);
    schrijf("Data/Brief.txt", "brief");
    schrijf("Data/BRIEF.TXT", "BRIEF");
    const QString tweeBrieven = beveiligIn("brieven");
    QFile::remove("Data/Brief.txt");
    const QString briefInHoofdletters = beveiligIn("hoofdletters");
    QFile::remove("Data/BRIEF.TXT");
    schrijf("Data/Foto/a.jpg", "a");
    schrijf("Data/FOTO/b.jpg", "b");
    const QString tweeFotomappen = beveiligIn("fotos");
    QDir("Data/FOTO").removeRecursively();
    // A folder and what it holds, a folder deeper in it too, where the data
    // folder spells it otherwise.
    schrijf("Data/Kiekjes/a.jpg", "archief a");
    schrijf("Data/Kiekjes/Sub/x.txt", "archief x");
    const QString kiekjesMetSub = beveiligIn("kiekjes");
    QDir("Data/Kiekjes").removeRecursively();
    schrijf("Data/kiekjes/a.jpg", "van de gebruiker");
    schrijf("Data/kiekjes/Sub/x.txt", "van de gebruiker");
    // A file, and a folder whose name differs from it in case alone.
    schrijf("Data/Plaatje", "plaatje");
    schrijf("Data/pLAATJE/x.jpg", "x");
    const QString bestandEnMap = beveiligIn("bestandenmap");
    QFile::remove("Data/Plaatje");
    QDir("Data/pLAATJE").removeRecursively();
    // A folder where the data folder holds a file of that name.
    schrijf("Data/Bestand/x.txt", "x");
    const QString mapInPlaatsVanBestand = beveiligIn("bestand");
    QDir("Data/Bestand").removeRecursively();
    schrijf("Data/Bestand", "van de gebruiker");
    const QMap<QString, QByteArray> voor = inhoud("Data");

    const QString programmamap = QDir::currentPath();
    const QString getoond = QDir::toNativeSeparators(QDir("Data").absolutePath());
    const auto inData = [&getoond](const char *naam) { return getoond + QDir::separator() + naam; };
    const QString samen = QStringLiteral("%1 en %2").arg(inData("BRIEF.TXT"), inData("Brief.txt"));
    const QString uitpak = programmamap + "/Data.~uitpak";
    struct Geval
    {
        const char *naam;
        QString doof; // the folder below which the disk ignores case; none where empty
        QString archief;
        QString venster, terugzetten;   // the window's and the restore's refusal; empty where it restores
        std::function<void()> vooraf;   // before the restore
        QMap<QString, QByteArray> erna; // what the data folder holds where it restores, besides what it held
    };
    const Geval gevallen[] = {
        {"the whole disk",
         programmamap,
         tweeBrieven,
         QStringLiteral("De schijf waar de map %1 op staat, maakt geen verschil tussen hoofdletters en kleine "
                        "letters. Daar zouden deze namen uit de beveiliging samenvallen, zodat het ene bestand het "
                        "andere zou vervangen:\n\n%2\n\nZet de beveiliging terug op een schijf die dat verschil wel "
                        "maakt.\n\nDe gegevens zijn niet gewijzigd.")
             .arg(getoond, samen),
         {},
         {},
         {}},
        {"only where the restore unpacks",
         uitpak,
         tweeBrieven,
         {},
         QStringLiteral("De schijf waar de map %1 op staat, maakt geen verschil tussen hoofdletters en kleine "
                        "letters. Daar vallen deze namen uit de beveiliging samen, zodat het ene bestand het andere "
                        "zou vervangen:\n\n%2\n\nZet de beveiliging terug op een schijf die dat verschil wel maakt."
                        "\n\nDe gegevens zijn niet gewijzigd.")
             .arg(getoond, samen),
         {},
         {}},
        {"two folders with a file each", programmamap, tweeFotomappen, {}, {}, {}, {{"Foto/b.jpg", "b"}}},
        {"a file of the data folder that the archive brings under another spelling",
         uitpak,
         briefInHoofdletters,
         {},
         {},
         [] { schrijf("Data/brief.txt", "van de gebruiker"); },
         {{"BRIEF.TXT", "BRIEF"}}},
        {"a folder spelled otherwise, with a folder deeper in it",
         uitpak,
         kiekjesMetSub,
         {},
         {},
         {},
         {{"kiekjes/a.jpg", "archief a"}, {"kiekjes/Sub/x.txt", "archief x"}}},
        {"a file and a folder that differ in case alone, only where the restore unpacks",
         uitpak,
         bestandEnMap,
         {},
         QStringLiteral("De schijf waar de map %1 op staat, maakt geen verschil tussen hoofdletters en kleine "
                        "letters. Daar vallen deze namen uit de beveiliging samen, zodat het ene bestand het andere "
                        "zou vervangen:\n\n%2 en %3\n\nZet de beveiliging terug op een schijf die dat verschil wel "
                        "maakt.\n\nDe gegevens zijn niet gewijzigd.")
             .arg(getoond, inData("Plaatje"), inData("pLAATJE")),
         {},
         {}},
        {"a file of the user's where the archive has a folder",
         {},
         mapInPlaatsVanBestand,
         {},
         QStringLiteral("Kan map \"%1\" niet aanmaken: op die plaats staat al iets anders.\n\nDe gegevens zijn niet "
                        "gewijzigd.")
             .arg(inData("Bestand")),
         {},
         {}},
        {"an entry in the unpack's way that nobody made",
         {},
         tweeBrieven,
         {},
         QStringLiteral("Kan bestand \"%1/Brief.txt\" niet schrijven: op die plaats staat al iets anders.\n\nDe "
                        "gegevens zijn niet gewijzigd.")
             .arg(uitpak),
         [&uitpak] {
             ZetTerugzetStapHaak([uitpak] {
                 if (QFileInfo(uitpak).isDir() && !QFileInfo::exists(uitpak + "/Brief.txt"))
                     schrijf(uitpak + "/Brief.txt", "van elders");
             });
         },
         {}},
    };
    for (const bool apart : {false, true}) {
        qputenv("KORVEL_EIGEN_NUMMERS", apart ? "1" : "0");
        for (const Geval &g : gevallen) {
            SCOPED_TRACE(std::string(g.naam) + (apart ? ", each spelling numbered apart" : ""));
            if (g.doof.isEmpty())
                qunsetenv("KORVEL_HOOFDLETTERDOOF");
            else
                qputenv("KORVEL_HOOFDLETTERDOOF", QFile::encodeName(g.doof));
            const Beveiliging venster = LeesBeveiliging(g.archief);
            EXPECT_EQ(venster.staat, g.venster.isEmpty() ? Beveiliging::Staat::Terug : Beveiliging::Staat::Geweigerd);
            EXPECT_EQ(venster.bezwaar, g.venster);
            int stappen = 0;
            ZetTerugzetStapHaak([&stappen] { ++stappen; });
            if (g.vooraf)
                g.vooraf();
            QString melding;
            try {
                ZetBeveiligingTerug(g.archief, voortgang).bestanden;
            } catch (const KorvelError &e) {
                melding = e.message();
            }
            ZetTerugzetStapHaak({});
            if (!g.venster.isEmpty()) {
                EXPECT_EQ(melding, g.venster);
                EXPECT_EQ(stappen, 0);
            } else {
                EXPECT_EQ(melding, g.terugzetten);
            }
            qunsetenv("KORVEL_HOOFDLETTERDOOF");
            QMap<QString, QByteArray> verwacht = voor;
            if (melding.isEmpty()) {
                for (auto it = g.erna.cbegin(); it != g.erna.cend(); ++it)
                    verwacht.insert(it.key(), it.value());
            }
            EXPECT_TRUE(inhoud("Data") == verwacht) << QStringList(inhoud("Data").keys()).join(' ').toStdString();
            EXPECT_FALSE(QFileInfo::exists("Data.~uitpak"));
            // As it was for the next case.
            QDir("Data").removeRecursively();
            for (auto it = voor.cbegin(); it != voor.cend(); ++it)
                if (!it.key().endsWith('/'))
                    schrijf("Data/" + it.key(), it.value());
                else
                    QDir().mkpath("Data/" + it.key());
        }
    }
    qunsetenv("KORVEL_EIGEN_NUMMERS");
}
#endif

TEST_F(OnderhoudTest, ABackupWithAnOlderLayoutIsRestoredAndUpgradedAtTheStart)
{
    // The backup holds a current table of every other kind, in the mode
    // folders too.
    dm->tbKampSrt.create();
    dm->tbKampVlu.create();
    Table("Data/GroepA", FileNames::KampVluTabel, TableDefs::kampVlu()).create();
    Table("Data/Samensp", FileNames::PrestatiesTabel, TableDefs::prestaties()).create();
    Table("Data/Samensp", FileNames::LedenTabel, TableDefs::leden()).create();
    const QString archief = beveiligIn("reserve");
    // Its members table is of an older release: no LL_Naam, no SpelerSoort.
    const QByteArray oud = tabelMet("Leden.db", zonder(TableDefs::leden(), {"LL_Naam", "SpelerSoort"}), "Naam", "Oud");
    vervangLid(archief, archief, "Leden.db", oud);

    EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
    EXPECT_EQ(readBytes("Data/Leden.db"), oud);
    EXPECT_TRUE(UpgradeLeden(*dm, msg, "Data"));
    Table &l = dm->tbLeden;
    l.open();
    EXPECT_TRUE(l.hasField("LL_Naam"));
    ASSERT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l.str("Naam"), "Oud");
}

// SQLite plays a journal found beside a table back into it, and deletes the
// file the journal names as the super-journal of its transaction: a journal
// in a backup could delete any file on the disk. Under none of its
// spellings is it put back, also not under one that Windows stores as the
// journal's own name (without the dots and blanks at its end) and opens
// whatever its case.
TEST_F(OnderhoudTest, AJournalInABackupIsNeverPutBesideItsTable)
{
    voegLedenToe(300);
    const QString goed = beveiligIn("goed");
    const QString archief = BeveiligingsArchief("reserve");

    QTemporaryDir buiten;
    const QString brief = buiten.filePath("Brief.txt");
    QTemporaryDir werk;
    const QString kopie = werk.filePath("Leden.db");
    // Its pages are those of the members table with a trigger that empties
    // it at the next member added.
    writeBytesAtomic(kopie, naSql(*readZipMember(goed, "Leden.db", 1 << 26),
                                  "CREATE TRIGGER leeg AFTER INSERT ON Leden BEGIN DELETE FROM Leden; END"));
    brekWijzigingAf(kopie, "UPDATE Leden SET Aantekeningen = hex(randomblob(2000))");
    // The super-journal record at the journal's end: its name, the name's
    // length and checksum (the sum of its bytes as signed chars), and the
    // journal's magic number.
    const QByteArray naam = QFile::encodeName(brief);
    quint32 som = 0;
    for (const char c : naam)
        som += quint32(qint32(static_cast<signed char>(c)));
    const auto groot = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    const QByteArray journaal = readBytes(kopie + "-journal") + groot(0x7fffffff) + naam + groot(quint32(naam.size())) +
                                groot(som) + QByteArray::fromHex("d9d505f920a163d7");
    const QString opWindows = "Leden.db-journal";

    for (const char *spelling : {"Leden.db-journal", "Leden.db-journal.", "Leden.db-journal ", "LEDEN.DB-JOURNAL. ."}) {
        SCOPED_TRACE(spelling);
        writeBytesAtomic(brief, "bewaren");
        vervangLid(goed, archief, spelling, journaal);
        SluitDatatabellen(*dm);
        EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
        // What Windows would have stored of it: the name without its dots
        // and blanks at the end, found whatever its case.
        for (const QString &bestand : QDir("Data").entryList(QDir::Files | QDir::Hidden)) {
            QString windows = bestand;
            while (windows.endsWith('.') || windows.endsWith(' '))
                windows.chop(1);
            if (windows.compare(opWindows, Qt::CaseInsensitive) == 0) {
                ASSERT_TRUE(QDir("Data").rename(bestand, opWindows));
            }
        }
        EXPECT_FALSE(QFileInfo::exists("Data/" + opWindows));
        dm->tbLeden.open();
        EXPECT_EQ(dm->tbLeden.recordCount(), 300);
        dm->tbLeden.insert();
        dm->tbLeden["Vernr"].setAsString("1234");
        dm->tbLeden["Lidnr"].setAsString("9999");
        dm->tbLeden.post();
        EXPECT_EQ(dm->tbLeden.recordCount(), 301);
        ASSERT_TRUE(QFileInfo::exists(brief));
        EXPECT_EQ(readBytes(brief), "bewaren");
    }

    // A database of the user's own that the archive brings, with its
    // journal: the journal stays behind, or SQLite would play it onto that
    // database at its next open.
    vervangLid(goed, archief, "Eigen/Notities.sqlite", readBytes(kopie));
    vervangLid(archief, archief, "Eigen/Notities.sqlite-journal", journaal);
    SluitDatatabellen(*dm);
    EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
    EXPECT_EQ(readBytes("Data/Eigen/Notities.sqlite"), readBytes(kopie));
    EXPECT_EQ(QDir("Data/Eigen").entryList(QDir::Files | QDir::Hidden), QStringList{"Notities.sqlite"});
}

// A restore unpacked whole waits while something else holds the name the
// data folder goes aside under, and is finished once that is gone.
TEST_F(OnderhoudTest, ADecidedRestoreWaitsForItsNameToBeFreed)
{
    SluitDatatabellen(*dm);
    schrijf("Data.~terug/Sub/Inhoud.txt", "nieuw");
    schrijf("Data/Sub/Inhoud.txt", "oud");
    schrijf("Data.~oud", "in de weg");
    noteer("Data", "Data", "Data.~terug");
    for (int start = 1; start <= 2; ++start) {
        const QString melding = HerstelOnderbrokenTerugzetting();
        EXPECT_EQ(melding, afgebroken +
                               QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt, maar het terugzetten "
                                              "kan pas worden afgemaakt als %1 weg is. In gebruik zijn nog de gegevens "
                                              "van vóór het terugzetten (map %2); de teruggezette gegevens staan klaar "
                                              "(map %3).\n\n")
                                   .arg(getoondeMap(".~oud"), getoondeMap(), getoondeMap(".~terug")) +
                               eenNaamBezet(getoondeMap(".~oud") + " is een bestand."));
        EXPECT_EQ(readBytes("Data/Sub/Inhoud.txt"), "oud");
        EXPECT_EQ(readBytes("Data.~terug/Sub/Inhoud.txt"), "nieuw");
        EXPECT_EQ(readBytes("Data.~oud"), "in de weg");
    }
    ASSERT_TRUE(QFile::remove("Data.~oud"));
    EXPECT_EQ(HerstelOnderbrokenTerugzetting(),
              afgebroken + QStringLiteral("Het beveiligingsbestand was al helemaal uitgepakt; het terugzetten is nu "
                                          "afgemaakt. In gebruik zijn nu de teruggezette gegevens uit de beveiliging "
                                          "(map %1).\nDe gegevens van vóór het terugzetten (map %2) zijn verwijderd.")
                               .arg(getoondeMap(), getoondeMap(".~oud")));
    EXPECT_EQ(readBytes("Data/Sub/Inhoud.txt"), "nieuw");
    for (const char *rest : {"Data.~uitpak", "Data.~terug", "Data.~oud"})
        EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
}

// A restore whose note is taken from under its name while it runs stops at
// its next step and says so, changing nothing; the note, wherever it went,
// is left empty, so that it says nothing to a start that finds it put back.
TEST_F(OnderhoudTest, ARestoreWhoseNoteIsTakenAwayStopsAndLeavesItEmpty)
{
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);
    schrijf("Data/Eigen.txt", "sinds de beveiliging");
    SluitDatatabellen(*dm);
    const Bestandsstaat voor = LeesBestandsstaat("Data");
    ZetTerugzetStapHaak([] {
        if (QFileInfo::exists("Data.~terugzet") && !QFileInfo::exists("weg"))
            QDir().rename("Data.~terugzet", "weg");
    });
    const auto terug = qScopeGuard([] { ZetTerugzetStapHaak({}); });
    QString melding;
    try {
        ZetBeveiligingTerug(archief, voortgang);
    } catch (const KorvelError &e) {
        melding = e.message();
    }
    ZetTerugzetStapHaak({});
    EXPECT_TRUE(melding.contains(
        QStringLiteral("De notitie %1 is tijdens het terugzetten weggehaald of vervangen.").arg(getoondeMap(".~terugzet"))))
        << melding.toStdString();
    EXPECT_TRUE(melding.endsWith("De gegevens zijn niet gewijzigd.")) << melding.toStdString();
    EXPECT_TRUE(LeesBestandsstaat("Data") == voor);
    for (const char *rest : {"Data.~uitpak", "Data.~terug", "Data.~oud", "Data.~terugzet"})
        EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
    EXPECT_EQ(readBytes("weg"), QByteArray());
    // Put back, it keeps no start from anything.
    ASSERT_TRUE(QDir().rename("weg", "Data.~terugzet"));
    EXPECT_EQ(HerstelOnderbrokenTerugzetting(), QString());
    EXPECT_TRUE(LeesBestandsstaat("Data") == voor);
    EXPECT_FALSE(QFileInfo::exists("Data.~terugzet"));
}

#ifndef Q_OS_WIN
// A link or a file under a name of the restore's own folders is nothing the
// restore made: it is left as it is, with what it points to, at every start
// and every restore, and the message names it as the thing to remove.
TEST_F(OnderhoudTest, ARestoreFolderNameHeldByALinkOrAFileIsLeftAloneAndNamed)
{
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);
    SluitDatatabellen(*dm);
    QTemporaryDir buiten;
    const QString elders = buiten.filePath("Elders");
    const QString brief = buiten.filePath("Brief.txt");
    schrijf(elders + "/Wachter.txt", "wachter");
    schrijf(brief, "brief");

    enum class Soort { KoppelingNaarMap, Bestand, KoppelingNaarBestand };
    const QMap<QString, QByteArray> voor = inhoud("Data");
    for (const char *naam : {"Data.~uitpak", "Data.~terug", "Data.~oud"}) {
        for (const Soort soort : {Soort::KoppelingNaarMap, Soort::Bestand, Soort::KoppelingNaarBestand}) {
            SCOPED_TRACE(std::string(naam) + " " + std::to_string(int(soort)));
            switch (soort) {
            case Soort::KoppelingNaarMap:
                ASSERT_TRUE(QFile::link(elders, naam));
                break;
            case Soort::Bestand:
                schrijf(naam, "in de weg");
                break;
            case Soort::KoppelingNaarBestand:
                ASSERT_TRUE(QFile::link(brief, naam));
                break;
            }
            const QString getoond = QDir::toNativeSeparators(QFileInfo(naam).absoluteFilePath()) +
                                    (soort == Soort::Bestand ? " is een bestand." : " is een koppeling naar elders.");
            for (int start = 1; start <= 2; ++start) {
                const QString melding = HerstelOnderbrokenTerugzetting();
                EXPECT_EQ(melding, eenNaamBezet(getoond));
            }
            try {
                ZetBeveiligingTerug(archief, voortgang).bestanden;
                ADD_FAILURE() << "restored";
            } catch (const KorvelError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("Het beveiligingsbestand %1 is niet teruggezet.\n\n")
                                               .arg(QDir::toNativeSeparators(archief)) +
                                           eenNaamBezet(getoond) + "\n\nDe gegevens zijn niet gewijzigd.");
            }
            EXPECT_TRUE(inhoud("Data") == voor);
            EXPECT_EQ(readBytes(elders + "/Wachter.txt"), "wachter");
            EXPECT_EQ(readBytes(brief), "brief");
            EXPECT_TRUE(QFileInfo(naam).isSymLink() || QFileInfo(naam).isFile());

            // Once it is removed, a backup is restored again.
            ASSERT_TRUE(QFile::remove(naam));
            EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
            EXPECT_TRUE(inhoud("Data") == voor);
        }
    }
}

TEST_F(OnderhoudTest, RemovingARestoreFolderNeverFollowsALinkInIt)
{
    SluitDatatabellen(*dm);
    QTemporaryDir buiten;
    const QString elders = buiten.filePath("Elders");
    schrijf(elders + "/Wachter.txt", "wachter");
    // The half unpacked folder beside the data folder of before, and the
    // data of before beside the restored one.
    for (const char *map : {"Data.~uitpak", "Data.~oud"}) {
        SCOPED_TRACE(map);
        schrijf(QString(map) + "/Leden.db", "kopie");
        ASSERT_TRUE(QFile::link(elders, QString(map) + "/Elders"));
        const bool uitpak = QString(map).endsWith(".~uitpak");
        if (uitpak)
            noteer("Data", "Data", map);
        else
            noteer("Data", map, "Data");
        const QString melding = HerstelOnderbrokenTerugzetting();
        EXPECT_EQ(melding,
                  afgebroken + (uitpak
                                    ? QStringLiteral("Het beveiligingsbestand was nog niet helemaal uitgepakt; er is "
                                                     "niets teruggezet. In gebruik zijn nu de gegevens van vóór het "
                                                     "terugzetten (map %1).\nDe half uitgepakte kopie (map %2) is "
                                                     "verwijderd.")
                                          .arg(getoondeMap(), getoondeMap(".~uitpak"))
                                    : QStringLiteral("Het terugzetten was op het opruimen na klaar. In gebruik zijn "
                                                     "nu de teruggezette gegevens uit de beveiliging (map %1).\nDe "
                                                     "gegevens van vóór het terugzetten (map %2) zijn verwijderd.")
                                          .arg(getoondeMap(), getoondeMap(".~oud"))));
        EXPECT_FALSE(QFileInfo::exists(map) || QFileInfo(map).isSymLink()) << map;
        EXPECT_EQ(readBytes(elders + "/Wachter.txt"), "wachter");
    }
}
#endif

#ifdef Q_OS_LINUX
// A club that moved its data to another disk and left a link "Data" in its
// place keeps it there: the restore works beside the folder the link leads
// to and leaves the link as it is. Where no new data folder can be put in
// the place of the old one, the window and the restore refuse before any
// step, saying why.
TEST_F(OnderhoudTest, ADataFolderBehindALinkIsRestoredWhereItStands)
{
    const QString archief = beveiligIn("reserve");
    QTemporaryDir schijf; // the other disk
    const QString elders = QDir(schijf.path()).filePath("Korvel gegevens");
    const QString getoond = QDir::toNativeSeparators(QDir("Data").absolutePath());
    const QString opnieuw = " en zet de beveiliging opnieuw terug.\n\nDe gegevens zijn niet gewijzigd.";
    struct Geval
    {
        const char *naam;
        std::function<void()> maak;
        QString bezwaar; // empty: restored where the data stands
    };
    // "Data" a link to "tweede/Sub/../Korvel gegevens", where Sub is a link
    // to a folder beside "Korvel gegevens".
    const auto koppelLangsSub = [&] {
        ASSERT_TRUE(QDir().rename("Data", elders));
        ASSERT_TRUE(QDir().mkpath(schijf.filePath("diep")));
        ASSERT_TRUE(QDir().mkpath(schijf.filePath("tweede")));
        ASSERT_TRUE(QFile::link(schijf.filePath("diep"), schijf.filePath("tweede/Sub")));
        ASSERT_TRUE(QFile::link(schijf.filePath("tweede/Sub/../Korvel gegevens"), "Data"));
    };
    const Geval gevallen[] = {
        {"a link to a folder elsewhere",
         [&] {
             ASSERT_TRUE(QDir().rename("Data", elders));
             ASSERT_TRUE(QFile::link(elders, "Data"));
         },
         {}},
        {"a link to a link to a folder elsewhere",
         [&] {
             ASSERT_TRUE(QDir().rename("Data", elders));
             ASSERT_TRUE(QFile::link(elders, schijf.filePath("tussen")));
             ASSERT_TRUE(QFile::link(schijf.filePath("tussen"), "Data"));
         },
         {}},
        {"a link to a folder that is not there",
         [&] {
             ASSERT_TRUE(QDir("Data").removeRecursively());
             ASSERT_TRUE(QFile::link(elders, "Data"));
         },
         QStringLiteral("De map %1 is een koppeling naar %2, maar die map is er niet. Staat ze op een schijf die niet "
                        "is aangesloten? Sluit die aan, of verwijder de koppeling,")
                 .arg(getoond, QDir::toNativeSeparators(elders)) +
             opnieuw},
        {"a link to a file",
         [&] {
             ASSERT_TRUE(QDir("Data").removeRecursively());
             schrijf(elders, "een bestand");
             ASSERT_TRUE(QFile::link(elders, "Data"));
         },
         QStringLiteral("De map %1 is een koppeling naar %2, en dat is geen map. Verwijder of hernoem het")
                 .arg(getoond, QDir::toNativeSeparators(elders)) +
             opnieuw},
        // The system reads "Sub/.." as the folder above where Sub leads:
        // the restore works there, not where the letters of the path point.
        {"a link with \"..\" after another link",
         [&] {
             koppelLangsSub();
             // Where the letters lead: a folder of the user's.
             schrijf(schijf.filePath("tweede/Korvel gegevens/Leden.db"), "van de gebruiker");
         },
         {}},
        {"a link with \"..\" after another link, nothing where the letters lead", [&] { koppelLangsSub(); }, {}},
        {"a loop of links",
         [&] {
             ASSERT_TRUE(QFile::link(schijf.filePath("kring2"), schijf.filePath("kring1")));
             ASSERT_TRUE(QFile::link(schijf.filePath("kring1"), schijf.filePath("kring2")));
             ASSERT_TRUE(QDir("Data").removeRecursively());
             ASSERT_TRUE(QFile::link(schijf.filePath("kring1"), "Data"));
         },
         QStringLiteral("De map %1 is een koppeling die langs koppelingen naar zichzelf terug leidt (een kring van "
                        "koppelingen) en nergens een map bereikt. Laat de koppeling naar de map met de gegevens "
                        "verwijzen, of verwijder haar,")
                 .arg(getoond) +
             opnieuw},
    };
    SluitDatatabellen(*dm);
    KopieerBestandsstaat("Data", "bewaard");
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        if (fs::is_symlink(fs::symlink_status("Data")))
            fs::remove("Data");
        fs::remove_all("Data");
        fs::remove_all(elders.toStdString());
        for (const char *weg : {"tussen", "kring1", "kring2", "diep", "tweede"})
            fs::remove_all(QFile::encodeName(schijf.filePath(weg)).toStdString());
        KopieerBestandsstaat("bewaard", "Data");
        schrijf("Data/Nieuw.txt", "na de beveiliging");
        g.maak();
        const Bestandsstaat voor = fs::exists(elders.toStdString()) && fs::is_directory(elders.toStdString())
                                       ? LeesBestandsstaat(elders.toStdString())
                                       : Bestandsstaat();
        const QString link = QFileInfo("Data").symLinkTarget();

        const Beveiliging venster = LeesBeveiliging(archief);
        int stappen = 0;
        ZetTerugzetStapHaak([&stappen] { ++stappen; });
        const auto zonderHaak = qScopeGuard([] { ZetTerugzetStapHaak({}); });
        const Bestandsstaat tweede = fs::exists(schijf.filePath("tweede").toStdString())
                                         ? LeesBestandsstaat(schijf.filePath("tweede").toStdString())
                                         : Bestandsstaat();
        if (g.bezwaar.isEmpty()) {
            EXPECT_EQ(venster.staat, Beveiliging::Staat::Terug) << venster.bezwaar.toStdString();
            EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
            // Nothing where the letters of the link's path lead changed.
            if (!tweede.empty()) {
                EXPECT_EQ(LeesBestandsstaat(schijf.filePath("tweede").toStdString()), tweede);
            }
            // The restored data where the link leads, the file added since
            // kept, the link as it was.
            EXPECT_EQ(QFileInfo("Data").symLinkTarget(), link);
            EXPECT_TRUE(QFileInfo(elders).isDir() && !QFileInfo(elders).isSymLink());
            EXPECT_EQ(readBytes(elders + "/Nieuw.txt"), "na de beveiliging");
            EXPECT_EQ(LeesBestandsstaat(elders.toStdString()), voor);
        } else {
            // Told before the question, refused before any step.
            EXPECT_EQ(venster.staat, Beveiliging::Staat::Geweigerd);
            EXPECT_EQ(venster.bezwaar, g.bezwaar);
            try {
                ZetBeveiligingTerug(archief, voortgang).bestanden;
                ADD_FAILURE() << "restored";
            } catch (const KorvelError &e) {
                EXPECT_EQ(e.message(), g.bezwaar);
            }
            EXPECT_EQ(stappen, 0);
            EXPECT_EQ(QFileInfo("Data").symLinkTarget(), link);
            // A loop is named as one by the backup too, and the start
            // leaves it as it is.
            if (std::strcmp(g.naam, "a loop of links") == 0) {
                QDir().mkpath("tweede reserve");
                try {
                    MaakBeveiliging(BeveiligingsArchief("tweede reserve"), voortgang).bestanden;
                    ADD_FAILURE() << "packed";
                } catch (const FileError &e) {
                    EXPECT_EQ(e.message(), QString(g.bezwaar).replace(opnieuw, " en maak de beveiliging opnieuw."));
                }
                EXPECT_EQ(HerstelOnderbrokenTerugzetting(), QString());
            }
        }
        for (const char *rest : {".~uitpak", ".~terug", ".~oud", ".~rest"})
            for (const QString &naast : {"Data" + QString(rest), elders + rest})
                EXPECT_FALSE(QFileInfo::exists(naast) || QFileInfo(naast).isSymLink()) << naast.toStdString();
    }
}
#endif

#ifdef Q_OS_LINUX
// The work in a child process with a mount namespace of its own, as a user
// that may mount there (as itself where the test runs as root): what it
// mounts goes with it. False where this system lets the test mount
// nothing; fout then says why, else what failed in the child.
bool InEigenKoppelruimte(const std::function<void()> &werk, std::string &fout)
{
    const QString gemaakt = QDir().absoluteFilePath("koppelruimte");
    QFile::remove(gemaakt);
    const KindAfloop afloop = InKindproces(
        [&] {
            const uid_t uid = geteuid();
            const gid_t gid = getegid();
            const auto schrijfProc = [](const char *pad, const std::string &regel) { std::ofstream(pad) << regel; };
            if (unshare(CLONE_NEWNS) != 0) {
                if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                    return;
                schrijfProc("/proc/self/setgroups", "deny");
                schrijfProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
                schrijfProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
            }
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return;
            writeBytesAtomic(gemaakt, "ja");
            werk();
        },
        &fout);
    if (!QFileInfo::exists(gemaakt)) {
        fout = "this system lets the test mount no disk of its own";
        return false;
    }
    if (afloop != KindAfloop::Voltooid && fout.empty())
        fout = "the child did not finish";
    return true;
}

// A disk mounted inside the data folder, or the data folder mounted itself
// (another disk, or a folder of the same disk mounted there again), is never
// emptied nor copied onto the data folder's disk: the window and the restore
// refuse before any step, naming the folder and why; the backup names what
// it left out; a removal stops at the mount point; a read-only disk is said
// to be so. Runs in a mount namespace of the test's own child.
TEST_F(OnderhoudTest, ADiskMountedInOrAsTheDataFolderIsNeverEmptied)
{
#ifdef KORVEL_WEIGERING
    // Under the stand-in, which can hide the mount a folder lies in.
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
#endif
    const QString archief = beveiligIn("reserve");
    SluitDatatabellen(*dm);
    KopieerBestandsstaat("Data", "bewaard");
    const QString getoond = QDir::toNativeSeparators(QDir("Data").absolutePath());
    const QString opnieuw = " en zet de beveiliging opnieuw terug.\n\nDe gegevens zijn niet gewijzigd.";
    const QString gedeeld = QDir().absoluteFilePath("Gedeeld elders");
    const QString programmamap = QDir::currentPath();
    const auto tmpfs = [](const QString &map) {
        QDir().mkpath(map);
        if (mount("tmpfs", QFile::encodeName(map).constData(), "tmpfs", 0, nullptr) != 0)
            throw std::runtime_error("tmpfs " + map.toStdString() + ": " + std::strerror(errno));
    };
    const auto bind = [](const QString &van, const QString &naar, unsigned long vlaggen = 0) {
        QDir().mkpath(naar);
        const QByteArray doel = QFile::encodeName(naar);
        if (mount(QFile::encodeName(van).constData(), doel.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            (vlaggen && mount(nullptr, doel.constData(), nullptr, MS_REMOUNT | MS_BIND | vlaggen, nullptr) != 0))
            throw std::runtime_error("bind " + naar.toStdString() + ": " + std::strerror(errno));
    };
    const auto koppelpunt = QStringLiteral("Korvel zet een beveiliging terug door een nieuwe map in de plaats van de "
                                           "map %1 te zetten, maar die map is "
                                           "een schijf op zich (een koppelpunt) en kan niet als geheel worden "
                                           "vervangen. Zet de gegevens in een map op "
                                           "die schijf en laat %1 als koppeling naar die map verwijzen,")
                                .arg(getoond) +
                            opnieuw;
    const auto bindBestand = [](const QString &van, const QString &naar) {
        writeBytesAtomic(naar, "eigen");
        if (mount(QFile::encodeName(van).constData(), QFile::encodeName(naar).constData(), nullptr, MS_BIND, nullptr) != 0)
            throw std::runtime_error("bind " + naar.toStdString() + ": " + std::strerror(errno));
    };
    const auto gekoppeld = [&](const QStringList &plaatsen) {
        return QStringLiteral(
                   "In de map %1 is op deze plaats een andere schijf of map gekoppeld (een koppelpunt):\n\n%2"
                   "\n\nKorvel zet een beveiliging terug door een nieuwe map in de plaats van de map %1 te "
                   "zetten; wat daar gekoppeld is, zou daarbij leeg raken. Ontkoppel het, of koppel het "
                   "buiten de map %1,")
                   .arg(getoond, plaatsen.join('\n')) +
               opnieuw;
    };
    const auto gedeeldeMap = [&] {
        QDir().mkpath(gedeeld);
        writeBytesAtomic(gedeeld + "/gedeeld.txt", "gedeeld");
        bind(gedeeld, "Data/Gedeeld");
    };
    struct Geval
    {
        const char *naam;
        std::function<void()> koppel;
        QString bezwaar; // of the window and the restore alike
    };
    std::vector<Geval> gevallen = {
        {"the data folder a disk of its own", [&] { tmpfs("Data"); }, koppelpunt},
        {"the data folder a folder of its own disk mounted there again", [&] { bind("Data", "Data"); }, koppelpunt},
        {"a stick and a folder of elsewhere mounted in the data folder",
         [&] {
             tmpfs("Data/Foto");
             writeBytesAtomic("Data/Foto/kiekje.jpg", "kiekje");
             QDir().mkpath(gedeeld);
             writeBytesAtomic(gedeeld + "/gedeeld.txt", "gedeeld");
             bind(gedeeld, "Data/Gedeeld");
         },
         gekoppeld({getoond + "/Foto", getoond + "/Gedeeld"})},
        {"a single file mounted in the data folder",
         [&] {
             QDir().mkpath(gedeeld);
             writeBytesAtomic(gedeeld + "/los.txt", "los");
             bindBestand(gedeeld + "/los.txt", "Data/Los.txt");
         },
         gekoppeld({getoond + "/Los.txt"})},
        {"the disk of the program folder read-only",
         [&] {
             bind(programmamap, programmamap, MS_RDONLY);
             // Into the folder mounted there now.
             QDir::setCurrent(programmamap);
         },
         QStringLiteral("Korvel zet een beveiliging terug door een nieuwe map naast de map %1 te maken en die in haar "
                        "plaats te zetten, maar de schijf waar die map op staat, is alleen-lezen. Koppel die schijf zo "
                        "dat erop mag worden geschreven")
                 .arg(getoond) +
             opnieuw},
    };
#ifdef KORVEL_WEIGERING
    // A kernel whose look at a folder gives no mount (before 5.8): a folder
    // of the same disk mounted there again is still found, through what the
    // system tells of a folder held open; where nothing tells it, nothing is
    // restored.
    gevallen.push_back({"a folder of the same disk mounted in the data folder, the look giving no mount",
                        [&] {
                            gedeeldeMap();
                            qputenv("KORVEL_GEEN_KOPPELNUMMER", "1");
                        },
                        gekoppeld({getoond + "/Gedeeld"})});
    gevallen.push_back(
        {"a folder of the same disk mounted in the data folder, nothing telling the mount",
         [&] {
             gedeeldeMap();
             qputenv("KORVEL_GEEN_KOPPELNUMMER", "2");
         },
         QStringLiteral("Korvel kan op deze computer niet vaststellen of in de map %1 een andere schijf of map is "
                        "gekoppeld: het systeem zegt niet in welke koppeling een map ligt. Korvel zet een beveiliging "
                        "terug door de oude map te verwijderen, en wat daar gekoppeld is, zou daarbij leeg raken; "
                        "daarom zet Korvel hier niets terug.\n\nDe gegevens zijn niet gewijzigd.")
             .arg(getoond)});
#endif
    std::string fout;
    const bool gekoppeld_ = InEigenKoppelruimte(
        [&] {
            QStringList fouten;
            const auto verwacht = [&fouten](bool goed, const QString &wat) {
                if (!goed)
                    fouten << wat;
            };
            // The data of the backup again in the data folder, where that
            // is empty (a disk mounted there).
            const auto legData = [] {
                if (QFileInfo::exists("Data/Leden.db"))
                    return;
                KopieerBestandsstaat("bewaard", "Data/x");
                for (const auto &ingang : fs::directory_iterator("Data/x"))
                    fs::rename(ingang.path(), fs::path("Data") / ingang.path().filename());
                fs::remove("Data/x");
            };
            for (const Geval &g : gevallen) {
                const QString naam = QString::fromUtf8(g.naam);
                legData();
                g.koppel();
                legData();
                const Bestandsstaat voor = LeesBestandsstaat("Data");
                verwacht(LeesBeveiliging(archief).bezwaar == g.bezwaar,
                         naam + ": the window: " + LeesBeveiliging(archief).bezwaar);
                int stappen = 0;
                ZetTerugzetStapHaak([&stappen] { ++stappen; });
                try {
                    ZetBeveiligingTerug(archief, voortgang).bestanden;
                    fouten << naam + ": restored";
                } catch (const KorvelError &e) {
                    verwacht(e.message() == g.bezwaar, naam + ": the restore: " + e.message());
                }
                ZetTerugzetStapHaak({});
                qunsetenv("KORVEL_GEEN_KOPPELNUMMER");
                verwacht(stappen == 0, naam + ": steps taken");
                verwacht(LeesBestandsstaat("Data") == voor, naam + ": the data folder changed");
                verwacht(!QFileInfo::exists("Data.~uitpak"), naam + ": Data.~uitpak left");
                for (const QString &map : {QStringLiteral("Data/Foto"), QStringLiteral("Data/Gedeeld"),
                                           QStringLiteral("Data/Los.txt"), QStringLiteral("Data"), programmamap})
                    umount2(QFile::encodeName(QDir(map).absolutePath()).constData(), MNT_DETACH);
                QDir::setCurrent(programmamap);
                VerwijderMap("Data");
                QDir().mkpath("Data");
            }

            // The backup leaves out what is mounted in the data folder, and
            // says so.
            legData();
            tmpfs("Data/Foto");
            writeBytesAtomic("Data/Foto/kiekje.jpg", "kiekje");
            QDir().mkpath("tweede");
            const Beveiligd beveiligd = MaakBeveiliging(BeveiligingsArchief("tweede"), voortgang);
            verwacht(beveiligd.weggelaten.size() == 1 && beveiligd.weggelaten.first().pad == "Data/Foto" &&
                         beveiligd.weggelaten.first().waarom ==
                             "op deze map is een andere schijf of map gekoppeld (een koppelpunt); wat daar staat, is "
                             "niet opgenomen",
                     "the backup: " + LijstInMelding(beveiligd.weggelaten));
            verwacht(!zipMemberNames(BeveiligingsArchief("tweede")).contains("Foto/kiekje.jpg"),
                     "the backup packed the stick");

            // A note of opened folders that names a folder on the stick
            // changes nothing there.
            QDir().mkpath("Data/Foto/Map");
            fs::permissions("Data/Foto/Map", fs::perms(0500));
            noteer("Data", "Data", {}, {"geopend 0000 " + QByteArray("Foto/Map").toHex()});
            HerstelOnderbrokenTerugzetting();
            verwacht(fs::status("Data/Foto/Map").permissions() == fs::perms(0500),
                     "the start closed a folder on the stick");
            verwacht(!QFileInfo::exists("Data.~terugzet"), "the note stayed");

            // What a kill left aside is removed at the start, up to what is
            // mounted in it.
            umount2("Data/Foto", MNT_DETACH);
            KopieerBestandsstaat("Data", "Data.~oud");
            noteer("Data", "Data.~oud", "Data");
            tmpfs("Data.~oud/Foto");
            writeBytesAtomic("Data.~oud/Foto/kiekje.jpg", "kiekje");
            const QString melding = HerstelOnderbrokenTerugzetting();
            verwacht(melding.contains(QDir::toNativeSeparators(QDir("Data.~rest/Foto").absolutePath()) +
                                      " kan niet worden verwijderd: op die plaats is een andere schijf gekoppeld (een "
                                      "koppelpunt)."),
                     "the start: " + melding);
            verwacht(readBytes("Data.~rest/Foto/kiekje.jpg") == "kiekje", "the start emptied the stick");
            umount2("Data.~rest/Foto", MNT_DETACH);

            // A stick mounted in a folder that the user may not read as it
            // stands (mode 0000), which the plan cannot see into: the copy
            // opens the folder, finds the mount and refuses, and closes the
            // folder again. Restored as a user without root's rights.
            VerwijderMap("Data.~rest");
            legData();
            tmpfs("Data/Dicht/Stick");
            writeBytesAtomic("Data/Dicht/Stick/kiekje.jpg", "kiekje");
            fs::permissions("Data/Dicht", fs::perms::none);
            std::string zonderRechten;
            const KindAfloop afloop = InKindproces(
                [&] {
                    ZonderRootRechten();
                    try {
                        ZetBeveiligingTerug(archief, voortgang).bestanden;
                        throw std::runtime_error("restored");
                    } catch (const KorvelError &e) {
                        const QString verwachtBezwaar =
                            QStringLiteral("Korvel kan de map %1 niet helemaal lezen om haar te vervangen:\n\n%1/Dicht/"
                                           "Stick: op die plaats is een andere schijf gekoppeld (een koppelpunt)\n\nDe "
                                           "gegevens zijn niet gewijzigd.")
                                .arg(getoond);
                        if (e.message() != verwachtBezwaar)
                            throw std::runtime_error(e.message().toStdString());
                    }
                },
                &zonderRechten);
            verwacht(afloop == KindAfloop::Voltooid,
                     "a stick in a closed folder: " + QString::fromStdString(zonderRechten));
            verwacht(fs::status("Data/Dicht").permissions() == fs::perms::none, "the closed folder stayed open");
            verwacht(readBytes("Data/Dicht/Stick/kiekje.jpg") == "kiekje", "the stick in the closed folder emptied");
            verwacht(!QFileInfo::exists("Data.~uitpak") && !QFileInfo::exists("Data.~terugzet"),
                     "the restore's folder or note left");
            umount2("Data/Dicht/Stick", MNT_DETACH);
            fs::permissions("Data/Dicht", fs::perms(0700));
            if (!fouten.isEmpty())
                throw std::runtime_error(fouten.join("\n\n").toStdString());
        },
        fout);
    if (!gekoppeld_)
        GTEST_SKIP() << fout;
    EXPECT_EQ(fout, "");
}
#endif

#ifdef Q_OS_LINUX
// Without /proc (a chroot or a container without it) the tables of an
// archive are checked and restored as anywhere: the table layer opens them
// by their paths, never through /proc.
TEST_F(OnderhoudTest, WithoutProcAnArchiveHoldingTablesIsRestored)
{
    // A plain user's mount namespace comes with a user namespace, whose
    // owners it cannot tell without /proc.
    if (!TestsAlsRoot())
        GTEST_SKIP() << "only root hides /proc in a mount namespace of its own alone";
    const QString archief = beveiligIn("reserve");
    SluitDatatabellen(*dm);
    schrijf("Data/Eigen.txt", "sinds de beveiliging");
    std::string fout;
    const bool gekoppeld = InEigenKoppelruimte(
        [&] {
            if (mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0)
                throw std::runtime_error(std::string("tmpfs over /proc: ") + std::strerror(errno));
            if (QFileInfo::exists("/proc/self/fd"))
                throw std::runtime_error("/proc is still there");
            Statusregels stil;
            if (ZetBeveiligingTerug(archief, stil).bestanden <= 0)
                throw std::runtime_error("nothing restored");
        },
        fout);
    if (!gekoppeld)
        GTEST_SKIP() << fout;
    EXPECT_EQ(fout, "");
    dm->tbLeden.open();
    EXPECT_TRUE(dm->ZoekLid("1234", "0001"));
    EXPECT_EQ(readBytes("Data/Eigen.txt"), "sinds de beveiliging");
}
#endif

// What a restore broken off at some step leaves beside the data folder, by
// hand: "~uitpak" is unpacked in part, "~terug" whole, "~oud" is the data of
// before, each noted as the restore notes them. The complete data is kept,
// the rest removed, and the message says which data is in use. Only what the
// note names and the user owns is the restore's: a folder under a
// restore's name that no restore of the user noted (one of the user's own,
// or another user's copy of the data with a member renamed, in a program
// folder others may add to) is named and left alone, and the data folder
// stays as it is.
TEST_F(OnderhoudTest, WhatABrokenOffRestoreLeftIsFinishedOrRemoved)
{
    enum class InGebruik { Niets, Oud, Nieuw };
    // Genoteerd: noted by number (and, once more, by mark on a disk that
    // has numbered its entries anew); Aangekondigd: the unpacked folder
    // announced but not yet numbered when the kill came.
    enum class Wie { Genoteerd, NietGenoteerd, Ander, Aangekondigd };
    struct Geval
    {
        const char *naam;
        const char *data, *uitpak, *terug, *oud; // what each folder holds, if it exists
        InGebruik inGebruik;
        // What follows the opening sentence, %1 standing for the data
        // folder; none when nothing was left. Where the leftover is not the
        // restore's, the whole message.
        QString melding;
        Wie wie = Wie::Genoteerd;
        const char *blijft = nullptr; // the leftover that stays, where it is not the restore's
    };
    const QString afgemaakt = QStringLiteral(
        "Het beveiligingsbestand was al helemaal uitgepakt; het terugzetten is nu afgemaakt. In "
        "gebruik zijn nu de teruggezette gegevens uit de beveiliging (map %1).");
    const QString oudWeg = QStringLiteral("\nDe gegevens van vóór het terugzetten (map %1.~oud) zijn verwijderd.");
    const QString nietGemaakt = QStringLiteral(
        "%1%2 is een map die Korvel niet zelf bij het terugzetten heeft gemaakt.");
    const QString vanAnder = QStringLiteral("%1%2 is een map van de gebruiker ") + gebruikerNaam(kGewoneGebruiker) + ".";
    const QString halfWeg = QStringLiteral(
        "Het beveiligingsbestand was nog niet helemaal uitgepakt; er is niets teruggezet. In gebruik zijn nu de "
        "gegevens van vóór het terugzetten (map %1).\nDe half uitgepakte kopie (map %1.~uitpak) is verwijderd.");
    const bool ander = TestsAlsRoot();
    std::vector<Geval> gevallen = {
        {"killed while unpacking", "oud", "half", nullptr, nullptr, InGebruik::Oud, halfWeg},
        {"killed once the unpacked folder was made, before it was noted", "oud", "", nullptr, nullptr, InGebruik::Oud,
         halfWeg, Wie::Aangekondigd},
        // Only an empty folder is known by its announcement alone: one that
        // holds anything may be another's work, and the note stays.
        {"a folder that holds files where the note only announced one", "oud", "nep", nullptr, nullptr, InGebruik::Oud,
         eenNaamBezet(nietGemaakt), Wie::Aangekondigd, ".~uitpak"},
        {"killed once unpacked whole", "oud", nullptr, "nieuw", nullptr, InGebruik::Nieuw, afgemaakt + oudWeg},
        {"killed with the data folder aside", nullptr, nullptr, "nieuw", "oud", InGebruik::Nieuw, afgemaakt + oudWeg},
        {"killed while clearing up", "nieuw", nullptr, nullptr, "oud", InGebruik::Nieuw,
         QStringLiteral("Het terugzetten was op het opruimen na klaar. In gebruik zijn nu de teruggezette gegevens "
                        "uit de beveiliging (map %1).") +
             oudWeg},
        {"a restore into no data folder, unpacked whole", nullptr, nullptr, "nieuw", nullptr, InGebruik::Nieuw, afgemaakt},
        {"only the data of before", nullptr, nullptr, nullptr, "oud", InGebruik::Oud,
         QStringLiteral("In gebruik zijn nu weer de gegevens van vóór het terugzetten (map %1).")},
        {"nothing left", "oud", nullptr, nullptr, nullptr, InGebruik::Niets, QString()},
        {"a copy of the data as ~terug that no restore noted", "oud", nullptr, "nep", nullptr, InGebruik::Oud,
         eenNaamBezet(nietGemaakt), Wie::NietGenoteerd, ".~terug"},
        {"a forged ~oud beside a whole data folder", "oud", nullptr, nullptr, "nep", InGebruik::Oud,
         eenNaamBezet(nietGemaakt), Wie::NietGenoteerd, ".~oud"},
    };
    if (ander) {
        gevallen.push_back({"another user's copy of the data as ~terug", "oud", nullptr, "nep", nullptr, InGebruik::Oud,
                            eenNaamBezet(vanAnder, true), Wie::Ander, ".~terug"});
        gevallen.push_back({"another user's ~oud beside a whole data folder", "oud", nullptr, nullptr, "nep",
                            InGebruik::Oud, eenNaamBezet(vanAnder, true), Wie::Ander, ".~oud"});
        gevallen.push_back({"another user's ~terug where the data folder is aside", nullptr, nullptr, "nep", "oud",
                            InGebruik::Oud,
                            afgebroken +
                                QStringLiteral("In gebruik zijn nu weer de gegevens van vóór het terugzetten "
                                               "(map %1).\n\n") +
                                eenNaamBezet(vanAnder, true),
                            Wie::Ander, ".~terug"});
    }
    // Each noted one also as on a disk that numbered its entries anew.
    std::vector<std::pair<Geval, bool>> metGemerkt;
    for (const Geval &g : gevallen) {
        metGemerkt.emplace_back(g, false);
        if (g.wie == Wie::Genoteerd && g.inGebruik != InGebruik::Niets)
            metGemerkt.emplace_back(g, true);
    }
    // The data folder in the program folder, and behind a link: the
    // restore's folders stand beside the folder the link leads to.
    QTemporaryDir schijf;
    const QString elders = QDir(schijf.path()).filePath("Korvel gegevens");
    SluitDatatabellen(*dm);
    for (const bool koppeling : {false, true}) {
        const QString map = koppeling ? elders : QStringLiteral("Data");
        if (koppeling) {
            QDir("Data").removeRecursively();
            ASSERT_TRUE(QFile::link(elders, "Data"));
        }
        for (const auto &[g, gemerkt] : metGemerkt) {
            SCOPED_TRACE(std::string(g.naam) + (koppeling ? ", behind a link" : "") + (gemerkt ? ", renumbered" : ""));
            const auto legAlles = [&] {
                for (const char *achter : {"", ".~uitpak", ".~terug", ".~oud", ".~rest"})
                    QDir(map + achter).removeRecursively();
                QFile::remove(map + ".~terugzet");
                const auto leg = [](const QString &map, const char *wat) {
                    if (wat && *wat)
                        schrijf(map + "/Sub/Inhoud.txt", wat);
                    else if (wat)
                        QDir().mkpath(map);
                };
                leg(map, g.data);
                leg(map + ".~uitpak", g.uitpak);
                leg(map + ".~terug", g.terug);
                leg(map + ".~oud", g.oud);
                // Noted as the restore notes them: the data of before, and
                // the folder it unpacked into.
                const auto metInhoud = [&](const char *wat) {
                    for (const auto &[achter, inhoud] : {std::pair{"", g.data}, std::pair{".~uitpak", g.uitpak},
                                                         std::pair{".~terug", g.terug}, std::pair{".~oud", g.oud}})
                        if (inhoud && std::strcmp(inhoud, wat) == 0)
                            return map + achter;
                    return QString();
                };
                const QString nieuw = !metInhoud("nieuw").isEmpty() ? metInhoud("nieuw") : metInhoud("half");
                if (g.wie == Wie::Aangekondigd)
                    noteer(map, metInhoud("oud"), {}, {"nieuw -"});
                else if (gemerkt)
                    noteerGemerkt(map, metInhoud("oud"), nieuw);
                else if (g.wie != Wie::NietGenoteerd)
                    noteer(map, metInhoud("oud"), nieuw);
                if (g.wie == Wie::Ander) {
                    // What the other user put there, the note naming it too.
                    const QString vreemd = map + g.blijft;
                    noteer(map, metInhoud("oud"), vreemd);
                    for (const QString &pad : {vreemd, vreemd + "/Sub", vreemd + "/Sub/Inhoud.txt"})
                        ASSERT_EQ(lchown(QFile::encodeName(pad).constData(), kGewoneGebruiker, kGewoneGebruiker), 0);
                }
            };
            // What the start leaves: the complete data in use, nothing of
            // the restore's beside it nor its marks in it, the other's entry
            // as it was (and the note beside a folder it only announced).
            const bool notitieBlijft = g.blijft && g.wie == Wie::Aangekondigd;
            const auto gelaten = [&] {
                for (const char *rest : {".~uitpak", ".~terug", ".~oud", ".~terugzet", ".~rest"})
                    for (const QString &naast : {"Data" + QString(rest), elders + rest})
                        EXPECT_EQ(QFileInfo::exists(naast), (g.blijft && naast == map + g.blijft) ||
                                                                (notitieBlijft && naast == map + ".~terugzet"))
                            << naast.toStdString();
                EXPECT_EQ(QDir("Data").entryList({"~terugzetmerk*"}, QDir::AllEntries | QDir::Hidden), QStringList());
                EXPECT_EQ(readBytes("Data/Sub/Inhoud.txt"), g.inGebruik == InGebruik::Nieuw ? "nieuw" : "oud");
                EXPECT_EQ(QFileInfo("Data").isSymLink(), koppeling);
                if (g.blijft) {
                    EXPECT_EQ(readBytes(map + g.blijft + "/Sub/Inhoud.txt"), "nep");
                }
            };
            legAlles();
            const QString getoond = QDir::toNativeSeparators(QDir(map).absolutePath());

            const QString melding = HerstelOnderbrokenTerugzetting();
            gelaten();
            EXPECT_EQ(melding, g.blijft              ? g.melding.arg(getoond, g.blijft)
                               : g.melding.isEmpty() ? QString()
                                                     : afgebroken + g.melding.arg(getoond));
            // Once dealt with, nothing more is done, but the other's entry
            // is named again.
            EXPECT_EQ(HerstelOnderbrokenTerugzetting().isEmpty(), !g.blijft);

#ifdef Q_OS_LINUX
            // Killed before each step of the start that changes the disk:
            // the next start finishes it.
            bool voltooid = false;
            for (int stap = 0; stap < 40 && !voltooid; ++stap) {
                SCOPED_TRACE(stap);
                legAlles();
                std::string fout;
                const KindAfloop afloop = DoodBijStap(
                    stap, ZetTerugzetStapHaak, [] { HerstelOnderbrokenTerugzetting(); }, &fout);
                ASSERT_NE(afloop, KindAfloop::Mislukt) << fout;
                voltooid = afloop == KindAfloop::Voltooid;
                HerstelOnderbrokenTerugzetting();
                gelaten();
            }
            EXPECT_TRUE(voltooid);
#endif
            if (g.blijft)
                QDir(map + g.blijft).removeRecursively();
        }
    }
}

#ifdef Q_OS_LINUX
// A folder that a restore opened to copy it, left open by a kill, is closed
// again at the next start as the note beside the data folder says it was.
// The note is outside input (anyone who may write in the program folder
// can write one): a line naming anything but a folder of the user's own
// inside the data folder, reached without a link, is passed over, and so is
// a line that is not of the note's form (a NUL in it, a path of slashes
// alone, a last line a kill cut off); a folder is closed only where its mode
// is what the restore made of it, so that no line changes a folder the
// restore did not open; a folder inside another is closed before it, which
// a user without root's rights could not enter once closed; a kill at any
// step of the closing leaves each folder open or closed. A note with a
// second name is no note of the restore's.
TEST_F(OnderhoudTest, AFolderARestoreOpenedIsClosedAgainAfterAKill)
{
    SluitDatatabellen(*dm);
    QTemporaryDir buiten;
    const QString prive = buiten.filePath("Prive");
    const auto rechten = [](const QString &pad) { return int(fs::symlink_status(pad.toStdString()).permissions()); };
    const auto regel = [](int modus, const QByteArray &pad) {
        return QStringLiteral("geopend %1 %2")
            .arg(modus, 4, 8, QLatin1Char('0'))
            .arg(QString::fromLatin1(pad.toHex()))
            .toLatin1();
    };
    struct Map
    {
        const char *pad;
        int open, genoteerd, dicht; // as the restore left it, as the note says, and as the start leaves it
    };
    // Folders as a restore opened them (read and search for their owner
    // added), and folders that a forged note names: of the user's own, and
    // where a second user can be made, one of another's.
    const bool ander = TestsAlsRoot();
    // A folder inside one that the user may search, so that its mode can
    // be read by a plain user too.
    std::vector<Map> mappen = {
        {"Data/Dicht", 0500, 0000, 0000},  {"Data/Half", 0500, 0100, 0100}, {"Data/Half/Dieper", 0700, 0200, 0200},
        {"Data/Eigen", 0700, 06777, 0700}, {"Data/Open", 0755, 0000, 0755}, {"Data/Andermans", 0755, 0000, 0755},
        {"Data/Laatst", 0500, 0000, 0500},
    };
    // A folder inside one that closes to its owner too, whose mode only
    // root can read then: the first start below runs without root's rights.
    if (ander)
        mappen.insert(mappen.end(), {{"Data/Toe", 0500, 0000, 0000}, {"Data/Toe/Binnen", 0500, 0000, 0000}});
    const auto leg = [&] {
        VerwijderMap("Data/Dicht");
        VerwijderMap("Data/Half");
        VerwijderMap("Data/Laatst");
        VerwijderMap("Data/Toe");
        for (const Map &m : mappen)
            QDir().mkpath(m.pad);
        schrijf("Data/Dicht/binnen.txt", "binnen");
        schrijf("Data/Half/Dieper/binnen.txt", "binnen");
        for (auto it = std::rbegin(mappen); it != std::rend(mappen); ++it)
            fs::permissions(it->pad, fs::perms(it->open));
        if (ander) {
            ASSERT_EQ(lchown("Data/Andermans", kGewoneGebruiker, kGewoneGebruiker), 0);
        }
        QList<QByteArray> notitie;
        for (const Map &m : mappen)
            if (std::strcmp(m.pad, "Data/Laatst") != 0)
                notitie << regel(m.genoteerd, QByteArray(m.pad).mid(5));
        notitie << regel(0777, "uit/Prive") << regel(0, "uit/Prive") << regel(04777, "uit/Prive")
                << regel(0, "Bestand.txt") << regel(0, "Elders") << regel(0, "../Data") << "geen regel"
                << regel(0777777, "Open")
                // A path of slashes alone names the data folder itself, whose
                // mode is what a restore would have made of it with these.
                << regel(0200, "/") << regel(0200, "//")
                << regel(0, "Laatst") + QByteArray("\0", 1) + "4c61617473"
                // A NUL spelled in the hex of the path: the system would take
                // the name before it.
                << regel(0, QByteArray("Laatst\0", 7));
        noteer("Data", "Data", {}, notitie);
        // A last line without its line end, as a kill leaves it.
        QFile f("Data.~terugzet");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(regel(0, "Laatst"));
    };
    QDir().mkpath(prive);
    fs::permissions(prive.toStdString(), fs::perms(0700));
    schrijf("Data/Bestand.txt", "bestand");
    ASSERT_TRUE(QFile::link(buiten.path(), "Data/uit"));
    ASSERT_TRUE(QFile::link(prive, "Data/Elders"));
    fs::permissions("Data", fs::perms(0700));
    const int bestandVoor = rechten("Data/Bestand.txt"), dataVoor = rechten("Data");
    const auto ongemoeid = [&] {
        EXPECT_EQ(rechten(prive), 0700);
        EXPECT_EQ(rechten("Data/Bestand.txt"), bestandVoor);
        EXPECT_EQ(rechten("Data"), dataVoor);
    };

    leg();
    std::string kindFout;
    EXPECT_EQ(InKindproces(
                  [ander] {
                      if (ander)
                          ZonderRootRechten();
                      if (const QString melding = HerstelOnderbrokenTerugzetting(); !melding.isEmpty())
                          throw std::runtime_error(melding.toStdString());
                  },
                  &kindFout),
              KindAfloop::Voltooid)
        << kindFout;
    for (const Map &m : mappen)
        EXPECT_EQ(rechten(m.pad), m.dicht) << m.pad;
    ongemoeid();
    EXPECT_FALSE(QFileInfo::exists("Data.~terugzet"));

    // Killed before each step that changes a folder or the note.
    bool voltooid = false;
    for (int stap = 0; stap < 40 && !voltooid; ++stap) {
        SCOPED_TRACE(stap);
        leg();
        std::string fout;
        const KindAfloop afloop = DoodBijStap(
            stap, ZetTerugzetStapHaak, [] { HerstelOnderbrokenTerugzetting(); }, &fout);
        ASSERT_NE(afloop, KindAfloop::Mislukt) << fout;
        voltooid = afloop == KindAfloop::Voltooid;
        for (const Map &m : mappen)
            EXPECT_TRUE(rechten(m.pad) == m.open || rechten(m.pad) == m.dicht) << m.pad << " " << rechten(m.pad);
        ongemoeid();
        // The next start finishes it.
        HerstelOnderbrokenTerugzetting();
        for (const Map &m : mappen)
            EXPECT_EQ(rechten(m.pad), m.dicht) << m.pad;
        EXPECT_FALSE(QFileInfo::exists("Data.~terugzet"));
    }
    EXPECT_TRUE(voltooid);

    // What stands under the note's name and is no note of the user's is
    // named and left as it is, and nothing is closed by it; the start goes
    // on, and so does a note that cannot be carried out now.
    struct Notitie
    {
        const char *naam;
        std::function<void()> leg;
        QString wat; // what the start says stands there; empty where it says nothing
    };
    const QString notitie = QDir::toNativeSeparators(QDir().absoluteFilePath("Data.~terugzet"));
    std::vector<Notitie> notities = {
        {"a note of 40 GB",
         [] {
             std::ofstream("Data.~terugzet").close();
             fs::resize_file("Data.~terugzet", 40LL << 30);
         },
         "een bestand dat te groot is voor een notitie van Korvel"},
        {"a named pipe", [] { ASSERT_EQ(mkfifo("Data.~terugzet", 0600), 0); }, "geen gewoon bestand"},
        {"a link to a note elsewhere", [&] { ASSERT_TRUE(QFile::link(buiten.filePath("notitie"), "Data.~terugzet")); },
         "een koppeling naar elders"},
    };
    const QString tweedeNaam = QDir().absoluteFilePath("notitie tweede naam");
    notities.push_back({"a note of the user's own with a second name",
                        [&] {
                            writeBytesAtomic("Data.~terugzet", readBytes(buiten.filePath("notitie")));
                            ASSERT_EQ(link("Data.~terugzet", QFile::encodeName(tweedeNaam).constData()), 0);
                        },
                        "een bestand met nog een andere naam"});
    if (ander)
        notities.push_back({"another user's note",
                            [&] { ASSERT_EQ(lchown("Data.~terugzet", kGewoneGebruiker, kGewoneGebruiker), 0); },
                            "een bestand van de gebruiker " + gebruikerNaam(kGewoneGebruiker)});
    for (const Notitie &n : notities) {
        SCOPED_TRACE(n.naam);
        leg();
        writeBytesAtomic(buiten.filePath("notitie"), readBytes("Data.~terugzet"));
        if (std::strcmp(n.naam, "another user's note") != 0)
            QFile::remove("Data.~terugzet");
        n.leg();
        EXPECT_EQ(HerstelOnderbrokenTerugzetting(),
                  eenNaamBezet(notitie + " is " + n.wat + ".", std::strcmp(n.naam, "another user's note") == 0));
        for (const Map &m : mappen)
            EXPECT_EQ(rechten(m.pad), m.open) << m.pad;
        EXPECT_TRUE(QFileInfo::exists("Data.~terugzet") || QFileInfo("Data.~terugzet").isSymLink());
        QFile::remove("Data.~terugzet");
        QFile::remove(tweedeNaam);
    }

    // A note of the user's own that cannot be carried out now, where the
    // data folder of before cannot be reached (a disk not connected): it
    // stays for the start that can.
    leg();
    ASSERT_TRUE(QDir().rename("Data", "Data weg"));
    EXPECT_EQ(HerstelOnderbrokenTerugzetting(), QString());
    EXPECT_TRUE(QFileInfo::exists("Data.~terugzet"));
    ASSERT_TRUE(QDir().rename("Data weg", "Data"));
    EXPECT_EQ(HerstelOnderbrokenTerugzetting(), QString());
    for (const Map &m : mappen)
        EXPECT_EQ(rechten(m.pad), m.dicht) << m.pad;
    EXPECT_FALSE(QFileInfo::exists("Data.~terugzet"));
    VerwijderMap("Data/Dicht");
    VerwijderMap("Data/Half");
    VerwijderMap("Data/Laatst");
    VerwijderMap("Data/Toe");
}
#endif

TEST_F(OnderhoudTest, ARestoreAfterOneKilledBetweenItsRenamesLosesNothing)
{
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);
    schrijf("Data/Eigen.txt", "niet in het archief");

    // What a restore killed between its two renames leaves: the old data
    // folder moved aside and the complete new one beside it.
    SluitDatatabellen(*dm);
    kopieerMap("Data", "Data.~terug");
    ASSERT_TRUE(QDir().rename("Data", "Data.~oud"));
    noteer("Data", "Data.~oud", "Data.~terug");

    EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
    EXPECT_EQ(readBytes("Data/Eigen.txt"), "niet in het archief");
    for (const char *rest : {"Data.~uitpak", "Data.~terug", "Data.~oud"})
        EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
    EXPECT_TRUE(std::any_of(voortgang.regels.cbegin(), voortgang.regels.cend(),
                            [](const QString &r) { return r.contains("is afgebroken"); }));
    dm->tbLeden.open();
    EXPECT_TRUE(dm->ZoekLid("1234", "0001"));
}

#ifdef Q_OS_LINUX
// A restore killed before any step that changes the disk leaves, once the
// next start has dealt with it, one whole data folder: the old one as long
// as the archive was not unpacked whole, the restored one from then on; and
// nothing beside it.
TEST_F(OnderhoudTest, ARestoreKilledAtAnyStepLeavesOneWholeDataFolder)
{
    schrijf("Data/Eigen.txt", "bewaard");
    schrijf("Data/Sub/Diep.txt", "diep");
    // A mode's folder under two spellings, the user's entries named like
    // what SQLite keeps beside a table, and one that is.
    schrijf("Data/GroepA/KampSrt.DB", tabelMet("KampSrt.DB", TableDefs::kampSrt(), "Kampioenschap", "Eigen"));
    schrijf("Data/groepa/KampSrt.DB", tabelMet("KampSrt.DB", TableDefs::kampSrt(), "Kampioenschap", "Ouder"));
    schrijf("Data/Zee-wal/foto.jpg", "foto");
    schrijf("Data/Clubblad-journal/2026-03.pdf", "clubblad");
    schrijf("Data/Leden.db-journal.", QByteArray(512, 'x'));
    // As the file system holds it: a name that is no UTF-8, a read-only
    // folder, a link to a file outside, a photo beside its user's journal.
    QTemporaryDir buiten;
    schrijf(buiten.filePath("Buiten.txt"), "buiten");
    ASSERT_TRUE(QFile::link(buiten.filePath("Buiten.txt"), "Data/Buiten.txt"));
    schrijf(QFile::decodeName("Data/caf\xe9.txt"), "latin-1");
    schrijf("Data/Foto.jpg", "foto");
    schrijf("Data/Foto.jpg-journal", "journaal van de gebruiker");
    schrijf("Data/Alleen/lezen.txt", "lezen");
    QFile::setPermissions("Data/Alleen", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, voortgang).bestanden, 0);
    // The archive brings what SQLite would take for its own beside a table:
    // the plan leaves it out.
    vervangLid(archief, archief, "Lossing.db-wal", QByteArray(512, 'w'));
    // Since the backup: a member renamed, a file changed, a file added.
    Table &leden = dm->tbLeden;
    leden.open();
    ASSERT_TRUE(dm->ZoekLid("1234", "0001"));
    leden.edit();
    leden["Naam"].setAsString("Pietersen");
    leden.post();
    SluitDatatabellen(*dm);
    schrijf("Data/Eigen.txt", "gewijzigd");
    schrijf("Data/Nieuw.txt", "na de beveiliging");
    // A folder its owner closed to all, made since: the restore opens it
    // to copy it and closes it again, with a note for a kill in between.
    // Kept open where the state is kept, which any user can then copy.
    schrijf("Data/Dicht/binnen.txt", "binnen");
    KopieerBestandsstaat("Data", "bewaard");
    const auto sluitDicht = [](const QString &map) { fs::permissions((map + "/Dicht").toStdString(), fs::perms::none); };
    sluitDicht("Data");
    const Bestandsstaat oud = LeesBestandsstaat("Data");
    // Restored: the archive's table and file; the added file stays.
    Bestandsstaat nieuw = oud;
    nieuw["Leden.db"] = BestandMet(0644, readZipMember(archief, "Leden.db", 1 << 24)->toStdString());
    nieuw["Eigen.txt"] = BestandMet(0644, "bewaard");
    nieuw["Buiten.txt"] = BestandMet(0644, "buiten");
    nieuw.erase("Leden.db-journal.");
    ASSERT_NE(nieuw["Leden.db"], oud.at("Leden.db"));

#ifdef KORVEL_WEIGERING
    // Under the stand-in, whose log names the calls that make files durable
    // in their order: every restored file is on the disk before the restore
    // is decided, and each rename that decides it or puts it in place is
    // made durable before the next step.
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    {
        const QString log = QDir().absoluteFilePath("systeem.log");
        qputenv("KORVEL_SYSTEEMLOG", QFile::encodeName(log));
        Statusregels stil;
        ASSERT_GT(ZetBeveiligingTerug(archief, stil).bestanden, 0);
        qunsetenv("KORVEL_SYSTEEMLOG");
        const QStringList regels = SysteemLog(log);
        const QString map = QRegularExpression::escape(QDir::currentPath());
        const auto waar = [&regels](const QString &patroon, qsizetype vanaf) {
            const QRegularExpression regel('^' + patroon + " = 0$");
            for (qsizetype i = std::max<qsizetype>(vanaf, 0); i < regels.size(); ++i)
                if (regel.match(regels[i]).hasMatch())
                    return i;
            return qsizetype(-1);
        };
        const qsizetype besluit = waar("rename\\S* " + map + "/Data\\.~uitpak " + map + "/Data\\.~terug", 0);
        const qsizetype opzij = waar("rename\\S* " + map + "/Data " + map + "/Data\\.~oud", besluit);
        const qsizetype inGebruik = waar("rename\\S* " + map + "/Data\\.~terug " + map + "/Data", opzij);
        const QString mapVast = "f(data)?sync " + map;
        ASSERT_GT(besluit, 0) << regels.join('\n').toStdString();
        ASSERT_GT(inGebruik, opzij);
        const qsizetype bestandenVast = waar("syncfs " + map + "/Data\\.~uitpak", 0);
        EXPECT_GE(bestandenVast, 0) << regels.join('\n').toStdString();
        EXPECT_LT(bestandenVast, besluit);
        // Each line of the note is on the disk before the step it announces:
        // one sync of the note a line, all before the decision.
        qsizetype notitieVast = 0;
        for (qsizetype i = 0; i < besluit; ++i)
            notitieVast +=
                QRegularExpression("^f(data)?sync " + map + "/Data\\.~terugzet = 0$").match(regels[i]).hasMatch();
        EXPECT_GE(notitieVast, 6) << regels.join('\n').toStdString();
        const qsizetype besluitVast = waar(mapVast, besluit);
        EXPECT_TRUE(besluitVast > besluit && besluitVast < opzij) << regels.join('\n').toStdString();
        EXPECT_GT(waar(mapVast, inGebruik), inGebruik) << regels.join('\n').toStdString();
    }
#endif

    // The data folder in the program folder, and behind a link: the
    // restore's folders stand beside the folder the link leads to.
    QTemporaryDir schijf;
    const QString elders = QDir(schijf.path()).filePath("Korvel gegevens");
    // What the restore put there read-only goes too.
    const auto opruimen = qScopeGuard([&elders] { VerwijderMap(QFile::encodeName(elders).toStdString()); });
    // And once more where the next start finds the disk numbering its
    // entries anew, as a FAT disk connected again does.
    std::vector<std::pair<bool, bool>> soorten = {{false, false}, {true, false}};
#ifdef KORVEL_WEIGERING
    soorten.emplace_back(false, true);
#endif
    for (const auto &[koppeling, hernummerd] : soorten) {
        const QString map = koppeling ? elders : QStringLiteral("Data");
        const auto resten = [&] {
            QStringList uit;
            for (const char *rest : {".~uitpak", ".~terug", ".~oud", ".~terugzet"})
                for (const QString &naast : {"Data" + QString(rest), elders + rest})
                    if (QFileInfo::exists(naast) || QFileInfo(naast).isSymLink())
                        uit << naast;
            return uit.join(' ').toStdString();
        };
        int oudNaKill = 0, nieuwNaKill = 0;
        bool voltooid = false;
        bool alNieuw = false;
        for (int stap = 0; stap < 200 && !voltooid; ++stap) {
            SCOPED_TRACE(std::to_string(stap) + (koppeling ? ", behind a link" : "") + (hernummerd ? ", renumbered" : ""));
            QFile::remove("Data");
            for (const QString &weg : {QStringLiteral("Data"), elders})
                for (const char *achter : {"", ".~uitpak", ".~terug", ".~oud"})
                    VerwijderMap(QFile::encodeName(weg + achter).toStdString());
            KopieerBestandsstaat("bewaard", map.toStdString());
            sluitDicht(map);
            if (koppeling) {
                ASSERT_TRUE(QFile::link(elders, "Data"));
            }

            std::string fout;
            const KindAfloop afloop = DoodBijStap(
                stap, ZetTerugzetStapHaak,
                [&archief] {
                    Statusregels stil;
                    ZetBeveiligingTerug(archief, stil).bestanden;
                },
                &fout);
            ASSERT_NE(afloop, KindAfloop::Mislukt) << fout;
            const bool gedood = afloop == KindAfloop::Gedood;
            voltooid = afloop == KindAfloop::Voltooid;

            // The next start. What the kill left beside the data folder
            // is told; a folder opened and its note alone are not.
            bool achtergelaten = false;
            for (const char *achter : {".~uitpak", ".~terug", ".~oud"})
                achtergelaten = achtergelaten || QFileInfo(map + achter).isDir();
            if (hernummerd)
                qputenv("KORVEL_NIEUWE_NUMMERS", "1");
            const QString melding = HerstelOnderbrokenTerugzetting();
            qunsetenv("KORVEL_NIEUWE_NUMMERS");
            EXPECT_EQ(resten(), "");
            EXPECT_EQ(QFileInfo("Data").isSymLink(), koppeling);
            const Bestandsstaat na = LeesBestandsstaat("Data");
            ASSERT_TRUE(na == oud || na == nieuw);
            // Once the restored data is in use it stays so at every later step.
            EXPECT_TRUE(na == nieuw || !alNieuw);
            alNieuw = na == nieuw;
            if (gedood) {
                (na == oud ? oudNaKill : nieuwNaKill)++;
                const char *gezegd = na == nieuw ? "In gebruik zijn nu de teruggezette gegevens"
                                                 : "In gebruik zijn nu de gegevens van vóór het terugzetten";
                if (achtergelaten) {
                    EXPECT_TRUE(melding.contains(QString::fromUtf8(gezegd))) << melding.toStdString();
                } else {
                    EXPECT_EQ(melding, QString());
                }
            }
            // And the next restore ends clean.
            EXPECT_GT(ZetBeveiligingTerug(archief, voortgang).bestanden, 0);
            const Bestandsstaat erna = LeesBestandsstaat("Data");
            EXPECT_TRUE(erna == nieuw) << [&] {
                std::string uit;
                for (const auto &[pad, wat] : erna)
                    if (!nieuw.count(pad) || nieuw.at(pad) != wat)
                        uit += pad + ": " + wat.substr(0, 40) + " / " +
                               (nieuw.count(pad) ? nieuw.at(pad).substr(0, 40) : "-") + "\n";
                for (const auto &[pad, wat] : nieuw)
                    if (!erna.count(pad))
                        uit += pad + ": - / " + wat.substr(0, 40) + "\n";
                return uit;
            }();
            EXPECT_EQ(resten(), "");
        }
        EXPECT_TRUE(voltooid);
        // The kills fell on both sides of the moment the restore is decided.
        EXPECT_GT(oudNaKill, 1);
        EXPECT_GT(nieuwNaKill, 1);
    }
}
#endif

} // namespace
