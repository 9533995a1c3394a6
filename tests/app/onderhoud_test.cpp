/*
 * Checks backup, restore, season closing and re-indexing on real files and tables in a program
 * folder. SetUp leaves one member on disk with that table closed, so the maintenance steps can
 * open, replace or rebuild the files themselves. A test takes a picture of Data with inhoud, or
 * the bytes of single files, lets a step run and compares afterwards. What a step reports comes in
 * through voortgang, and messages it shows are announced to msg beforehand.
 */
#include "app/beveiliging.h"
#include "app/datmod.h"
#include "app/indexeren.h"
#include "app/seizoensafsluiting.h"
#include "base/errors.h"
#include "base/textfile.h"
#include "base/ziparchive.h"

#include "programmamap_fixture.h"
#include "rawzip.h"

#include <QDirIterator>
#include <QMap>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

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
    // Sorted by path, so two pictures of a folder compare equal whatever order the file system
    // lists it in.
    QMap<QString, QByteArray> bestanden;
    const QDir basis(QDir(map).absolutePath());
    QDirIterator it(basis.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pad = it.next();
        // Folders get an entry of their own; otherwise the loss of an empty one such as
        // Data/Leeg/Dieper would go unseen.
        if (QFileInfo(pad).isDir())
            bestanden.insert(basis.relativeFilePath(pad) + "/", {});
        else
            bestanden.insert(basis.relativeFilePath(pad), readBytes(pad));
    }
    return bestanden;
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
        // The folder is made first, as the file cannot be written without it. For a bare name such
        // as QXDNA01 path() gives ".", which exists.
        QDir().mkpath(QFileInfo(pad).path());
        writeBytesAtomic(pad, bytes);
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
    // Written before the picture is taken, so the version file counts among the files to be packed
    // and given back.
    SchrijfVersiebestand("25.06");
    const QMap<QString, QByteArray> voor = inhoud("Data");

    const QString archief = BeveiligingsArchief("reserve");
    EXPECT_EQ(archief, "reserve/Korvel.bck");
    const int bestanden = MaakBeveiliging(archief, voortgang);
    // Folders have keys ending in "/" and are left out of the count, though the archive has to
    // hold them: Data/Leeg/Dieper must come back from it.
    EXPECT_EQ(bestanden, int(std::count_if(voor.keyBegin(), voor.keyEnd(), [](const QString &k) { return !k.endsWith('/'); })));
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
    // ZoekLid puts the table on the member that edit then changes; without a hit the test stops
    // before it touches another row.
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
    EXPECT_EQ(ZetBeveiligingTerug(archief, voortgang), bestanden);
    EXPECT_EQ(voortgang.regels.value(0), " Bezig met terugzetten bestanden ... ");
    QMap<QString, QByteArray> na = inhoud("Data");
    // A file the backup does not hold stays, as when the archive is unpacked over Data.
    EXPECT_EQ(na.take("Nieuw.txt"), "na de beveiliging\r\n");
    // take has removed Nieuw.txt from the map, so what remains must match the earlier picture:
    // first the paths, including the empty folders, then the bytes.
    EXPECT_EQ(na.keys(), voor.keys());
    EXPECT_TRUE(na == voor);
    t.open();
    ASSERT_TRUE(dm->ZoekLid("1234", "0001"));
    EXPECT_EQ(t.str("Naam"), "Jansen");
    for (const char *rest : {"Data.~terug", "Data.~oud"})
        EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
}

TEST_F(OnderhoudTest, AFailedBackupLeavesTheOlderOne)
{
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, voortgang), 0);
    const QByteArray oud = readBytes(archief);

    // A file that cannot be read stops the packing.
    QFile::link("ontbreekt.db", "Data/Kapot.db");
    // Data/Kapot.db is a link to a file that does not exist, so it is found in the folder but
    // cannot be opened.
    EXPECT_THROW(MaakBeveiliging(archief, voortgang), FileError);
    EXPECT_EQ(readBytes(archief), oud);
    EXPECT_EQ(QDir("reserve").entryList(QDir::Files), QStringList{"Korvel.bck"});

    // Nothing to pack: nothing written.
    QDir("Data").removeRecursively();
    QDir().mkpath("Data");
    // With Data empty the count is 0, and the older archive must not give way to an empty one.
    EXPECT_EQ(MaakBeveiliging(archief, voortgang), 0);
    EXPECT_EQ(readBytes(archief), oud);
}

#ifndef Q_OS_WIN
TEST_F(OnderhoudTest, BackupIsNeverMoreReadableThanTheDataFolder)
{
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    const QFileDevice::Permissions anderen = QFileDevice::ReadGroup | QFileDevice::ReadOther;

    // With mask 022 a new file is by default readable by group and others (0644), so the missing
    // bits below come from the rights of Data (0700) and not from a strict mask.
    const mode_t oudMasker = umask(022);
    ASSERT_TRUE(QFile::setPermissions("Data", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    MaakBeveiliging(archief, voortgang);
    EXPECT_EQ(QFile::permissions(archief) & anderen, QFileDevice::Permissions());

    // A data folder others may read: the user's default permissions.
    ASSERT_TRUE(QFile::setPermissions("Data", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Written over the private archive of the first half: the rights must follow Data as it is
    // now, and not those of the file replaced.
    MaakBeveiliging(archief, voortgang);
    EXPECT_EQ(QFile::permissions(archief) & anderen, anderen);
    // The mask holds for the whole process, so the old one is put back.
    umask(oudMasker);
}
#endif

TEST_F(OnderhoudTest, RestoreRefusesWhatCannotBeRestoredAndLeavesDataAlone)
{
    QDir().mkpath("reserve");
    const QMap<QString, QByteArray> voor = inhoud("Data");

    // No archive in the folder.
    EXPECT_EQ(ZetBeveiligingTerug(BeveiligingsArchief("reserve"), voortgang), 0);

    // A member that would leave Data refuses the whole archive.
    writeRawZip("reserve/Korvel.bck", {{"Leden.db", "overschreven"}, {"../x", "buiten"}, {"Nieuw.txt", "nieuw"}});
    // Caught by hand because the message has to name the refused member. That member stands
    // between two ordinary ones, so neither Leden.db before it nor Nieuw.txt after it may reach
    // Data, which the comparison with voor below settles.
    try {
        ZetBeveiligingTerug(BeveiligingsArchief("reserve"), voortgang);
        ADD_FAILURE() << "no error";
    } catch (const KorvelError &e) {
        EXPECT_TRUE(e.message().contains("../x")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists("x"));

    // A damaged archive.
    writeBytesAtomic("reserve/Korvel.bck", "geen zip");
    EXPECT_THROW(ZetBeveiligingTerug(BeveiligingsArchief("reserve"), voortgang), FileError);

    // One comparison covers the three attempts, as none of them may change Data.
    EXPECT_TRUE(inhoud("Data") == voor);
    for (const char *rest : {"Data.~terug", "Data.~oud"})
        EXPECT_FALSE(QFileInfo::exists(rest)) << rest;
}

TEST_F(OnderhoudTest, SeasonClosingDeletesExactlyTheMasks)
{
    // The masks take names in either case (qxdkb02, vracht.csv) and reach the group and basketing
    // folders, Tmp and the UDP folder as well as Data.
    const QStringList weg{"Data/QXDNA01", "Data/QXPTA01", "Data/qxdkb02", "Data/QXTXA01", "Data/QXPLA01",
                          "Data/QXPHA01", "Data/KampSrt.db", "Data/KampVlu.db", "Data/Vracht01.CSV",
                          "Data/GroepA/QXDNA01", "Data/GroepA/KampSrt.db", "Data/Inkorf/QXDNB03",
                          "Data/Inkorf/vracht.csv", "Tmp/a.txt", "Tmp/b", "udp/DA011234.UDP", "udp/w2.udp"};
    // Near misses: QXDNA012 is one character too long and QXDN01 one too short, and QXDNA01 itself
    // stays when it lies in Data/Onbekend or in the program folder.
    const QStringList blijft{"Data/QXDNA012", "Data/QXDN01",   "Data/Korvel.cfg",    "Data/QXPOULOM.CFG",
                             "Data/GroepA/Korvel.cfg",         "Data/Inkorf/Veren.cfg", "Data/Inkorf/Leden.db",
                             "Data/Onbekend/QXDNA01",          "udp/bewaar.txt",     "QXDNA01"};
    for (const QString &pad : weg + blijft)
        schrijf(pad, pad.toUtf8());
    voegLossingToe("A01");
    dm->tbLossingen.close();
    const QByteArray leden = readBytes("Data/Leden.db");
    const QByteArray hoklijst = readBytes("Data/Hoklijst.db");
    const QString udp = QDir("udp").absolutePath();

    // {} is a choice left at its defaults, which takes releases and flights both. The UDP folder
    // is given as a full path, since a relative one is refused.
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
    for (const Geval &g : {Geval{"only releases", true, false}, Geval{"only flights", false, true},
                           Geval{"nothing", false, false}}) {
        SCOPED_TRACE(g.naam);
        schrijf("Data/QXDNA01", "vlucht");
        voegLossingToe("A01");
        SeizoensafsluitingKeuze keuze;
        keuze.Lossingsgegevens = g.lossingen;
        keuze.Vluchten = g.vluchten;
        SluitSeizoenAf(*dm, QDir("udp").absolutePath(), keuze, msg, voortgang);
        EXPECT_EQ(dm->tbLossingen.isOpen() && dm->tbLossingen.isEmpty(), g.lossingen);
        EXPECT_EQ(QFileInfo::exists("Data/QXDNA01"), !g.vluchten);
        // The flight file is written anew in each pass and the releases are emptied here, so that
        // the next A01 is again the single row.
        dm->tbLossingen.open();
        dm->tbLossingen.emptyTable();
        dm->tbLossingen.close();
    }
}

TEST_F(OnderhoudTest, SeasonClosingNeverTakesAnEmptyOrRelativeUdpFolder)
{
    QDir().mkpath("udp");
    schrijf("udp/DA011234.UDP", "udp");
    // The same name lies in the program folder too, because "." or an empty path could end up
    // there, where "udp" would hit the other one.
    schrijf("DA011234.UDP", "udp");
    SeizoensafsluitingKeuze alleenVluchten;
    alleenVluchten.Lossingsgegevens = false;
    for (const char *map : {"", "   ", "udp", "c:\\Tramon", "."}) {
        SCOPED_TRACE(map);
        // A blank setting counts as not set, so "   " gives the same message as ""; text that is
        // not a full path gets the other one.
        msg.expect(QString(map).trimmed().isEmpty() ? "Er is geen map voor het inlezen van UDP-bestanden ingesteld"
                                                    : "is geen volledig pad");
        SluitSeizoenAf(*dm, map, alleenVluchten, msg, voortgang);
        EXPECT_EQ(msg.shown().last().title, "Seizoensafsluiting");
        EXPECT_TRUE(QFileInfo::exists("udp/DA011234.UDP"));
        EXPECT_TRUE(QFileInfo::exists("DA011234.UDP"));
    }
}

TEST_F(OnderhoudTest, ReindexRebuildsTheTablesThatExist)
{
    dm->tbKampSrt.setFolder("Data");
    dm->tbKampSrt.create(true);
    QDir().mkpath("Data/Inkorf");
    QFile::copy("Data/Leden.db", "Data/Inkorf/Leden.db");
    // Left open on purpose: re-indexing must close it itself, as the check on isOpen below shows.
    dm->tbLeden.open();

    EXPECT_TRUE(IndexeerBestanden(*dm, msg, voortgang).isEmpty());
    EXPECT_FALSE(dm->tbLeden.isOpen());
    QStringList geindexeerd;
    for (const QString &regel : voortgang.regels)
        if (regel.startsWith(" Indexeren "))
            geindexeerd << regel;
    // Four tables of Data come first, then KampSrt.db, then the one in Inkorf. The leading blank
    // in the filter above keeps the closing "Indexeren voltooid" out of this list.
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
    // 4096 bytes of x: the file is there, so it is tried, but it cannot be read as a table.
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

} // namespace
