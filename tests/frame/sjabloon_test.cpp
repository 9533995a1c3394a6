/*
 * Exercises the zip functions and the default-file helpers on real files in a temporary program
 * folder, and judges them by the names and bytes left on disk. The zip tests start from one small
 * archive written before each test, and build malformed archives by other means where writeZip
 * would refuse the names. The template tests turn to the archive made by the build: first its
 * members and their formats, then the helpers that copy them into Data. Files are mostly named by
 * relative paths, so both fixtures hold the temporary folder as their first member, set up before
 * anything is written.
 */
#include "base/errors.h"
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/datmod.h"
#include "frame/sjabloon.h"

#include "qtprint.h"
#include "rawzip.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker text, so a comparison can tell it from a file of
    // zero bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString &folder)
{
    // Folders are left out: a member extracted to sub/ does not show up here and has to be checked
    // by its own path.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

struct ZipTest : ::testing::Test
{
    TempProgramFolder folder;
    const QString archive = QStringLiteral("test.zip");

    void SetUp() override
    {
        // The length 8 is needed for Leden.db: its content begins with a zero byte, at which an
        // array built without a length would end. It counts three control bytes and five letters.
        writeZip(archive, {{"QXPOULOM.CFG", "poule\r\n"},
                           {"PoulUit.CFG", "uit\r\n"},
                           {"Leden.db", QByteArray("\0\1\2leden", 8)},
                           {"Label.txt", "label\r\n"},
                           {"sub/Diep.cfg", "diep\r\n"}});
    }
};

TEST_F(ZipTest, WrittenMembersComeBackInOrder)
{
    // The order is that of writing, not of the alphabet: QXPOULOM.CFG stays ahead of PoulUit.CFG.
    EXPECT_EQ(zipMemberNames(archive),
              QStringList({"QXPOULOM.CFG", "PoulUit.CFG", "Leden.db", "Label.txt", "sub/Diep.cfg"}));
}

TEST_F(ZipTest, TheSameMembersGiveTheSameArchive)
{
    const QByteArray first = bytesOf(archive);
    writeZip(QStringLiteral("again.zip"), {{"QXPOULOM.CFG", "poule\r\n"},
                                           {"PoulUit.CFG", "uit\r\n"},
                                           {"Leden.db", QByteArray("\0\1\2leden", 8)},
                                           {"Label.txt", "label\r\n"},
                                           {"sub/Diep.cfg", "diep\r\n"}});
    // Whole files are compared, so the headers and the packed data must repeat too, not just the
    // contents of the members.
    EXPECT_EQ(bytesOf(QStringLiteral("again.zip")), first);
}

TEST_F(ZipTest, ExtractsByListsAndWildcardsIgnoringCase)
{
    struct Case
    {
        const char *name;
        const char *patterns;
        QStringList files; // in the target folder afterwards
    };
    // A bar separates the patterns of a list. The expected names are spelled as in the archive,
    // whatever the case of the pattern. A pattern without a match is no error, and the listing is
    // then empty whether or not the target folder was made.
    const Case cases[] = {
        {"one name", "Label.txt", {"Label.txt"}},
        {"name in other case", "label.TXT", {"Label.txt"}},
        {"list", "QXPOULOM.CFG|PoulUit.cfg", {"PoulUit.CFG", "QXPOULOM.CFG"}},
        {"wildcard", "Leden.*", {"Leden.db"}},
        {"wildcard over the extension", "*.cfg", {"PoulUit.CFG", "QXPOULOM.CFG"}},
        {"no match", "Losplts.*", {}},
        {"everything", "*", {"Label.txt", "Leden.db", "PoulUit.CFG", "QXPOULOM.CFG"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row's index names a fresh folder, so no row sees the files of an earlier one. The
        // subtraction works only because c is a reference into the array; a copy would have an
        // unrelated address.
        const QString target = QStringLiteral("doel-%1").arg(&c - cases);
        extractZip(archive, QString::fromLatin1(c.patterns), target);
        EXPECT_EQ(filesIn(target), c.files);
    }
    // Folders 3 and 6 belong to the rows "wildcard" and "everything"; a row inserted before them
    // shifts these numbers. Here the zero byte must survive, and below, the folder part of
    // sub/Diep.cfg, which filesIn cannot show.
    EXPECT_EQ(bytesOf("doel-3/Leden.db"), QByteArray("\0\1\2leden", 8));
    EXPECT_EQ(bytesOf("doel-6/sub/Diep.cfg"), QByteArray("diep\r\n"));
}

TEST_F(ZipTest, ReplacesTheOlderCopyAlsoWhenItsCaseDiffers)
{
    QDir().mkpath("Data");
    writeBytesAtomic("Data/poeluit.tmp", "x"); // an unrelated file stays
    writeBytesAtomic("Data/PoulUit.cfg", "oud\r\n");
    const ZipExtraction r = extractZip(archive, "PoulUit.CFG", "Data");
    // The file keeps the spelling it had on disk, PoulUit.cfg, and takes the content of the member
    // PoulUit.CFG. A second file differing only in case would show up in this list. The sort puts
    // capitals first, hence "Po" before "po".
    EXPECT_EQ(filesIn("Data"), QStringList({"PoulUit.cfg", "poeluit.tmp"}));
    EXPECT_EQ(bytesOf("Data/PoulUit.cfg"), QByteArray("uit\r\n"));
    EXPECT_EQ(r.written, QStringList({"Data/PoulUit.cfg"}));
}

TEST_F(ZipTest, MembersThatWouldLeaveTheFolderAreRefused)
{
    // The raw writer is needed because writeZip throws on such names, as the last check shows. The
    // second name goes down one folder and up two, so it ends beside doel, just like ../x. The
    // good member comes last to show that a refusal does not end the extraction.
    writeRawZip("kwaad.zip", {{"../x", "buiten"},
                              {"sub/../../y", "buiten"},
                              {"/abs", "buiten"},
                              {"C:/windows", "buiten"},
                              {"..\\z", "buiten"},
                              {"goed.cfg", "binnen"}});
    QDir().mkpath("doel");
    const ZipExtraction r = extractZip("kwaad.zip", "*", "doel");
    EXPECT_EQ(r.refused, QStringList({"../x", "sub/../../y", "/abs", "C:/windows", "..\\z"}));
    EXPECT_EQ(r.written, QStringList({"doel/goed.cfg"}));
    EXPECT_FALSE(QFile::exists("x"));
    EXPECT_FALSE(QFile::exists("y"));
    EXPECT_FALSE(QFile::exists("z"));
    EXPECT_EQ(filesIn("doel"), QStringList({"goed.cfg"}));
    EXPECT_THROW(writeZip("nee.zip", {{"../x", "buiten"}}), FileError);
}

TEST_F(ZipTest, OneMemberIsReadByItsWholeNameUpToASize)
{
    // Both members with a folder part come before the right one, so a search that compared only
    // the last part of a name would return "buiten" or "diep". Case is ignored: meld.mld finds
    // MELD.MLD.
    writeRawZip("meld.zip", {{"../Meld.mld", "buiten"}, {"sub/meld.mld", "diep"}, {"MELD.MLD", "1234567890"}});
    EXPECT_EQ(readZipMember("meld.zip", "meld.mld", 10), QByteArray("1234567890"));
    // The limit is inclusive: ten bytes pass with a limit of 10 and throw with 9. A member that is
    // not found does not throw but gives a result that tests false.
    EXPECT_THROW(readZipMember("meld.zip", "meld.mld", 9), FileError);
    // A name with folder parts is never taken for the plain name.
    writeRawZip("kwaad.zip", {{"../x.mld", "buiten"}});
    EXPECT_FALSE(readZipMember("kwaad.zip", "x.mld", 100));
}

TEST_F(ZipTest, AnArchiveThatCannotBeReadIsAnError)
{
    // The text opens with the signature of a zip member but has no directory after it, so a check
    // of the first bytes alone would accept it.
    writeBytesAtomic("kapot.zip", "PK\3\4 dit is geen archief");
    EXPECT_THROW(extractZip("kapot.zip", "*", "doel"), FileError);
    EXPECT_THROW(extractZip("ontbreekt.zip", "*", "doel"), FileError);
}

// Every error of the zip library ends a message in Dutch words: a code that
// only a fault could cause, or that a later version adds, is named by its
// number after the words, never by the number alone.
TEST_F(ZipTest, EveryErrorOfTheZipLibraryIsSaidInWords)
{
    const struct
    {
        int code;
        const char *woorden;
    } gevallen[] = {
        {0, "de oorzaak is onbekend"},
        {7, "het archief is beschadigd"},                                       // CRC
        {19, "het is geen zip-archief"},                                        // no zip
        {14, "er is niet genoeg geheugen"},                                     // memory
        {24, "het archief is gemaakt op een manier die Korvel niet kan lezen"}, // encryption
        {5, "het bestand kan niet worden gelezen"},                             // read
        {12, "naast het archief kan geen tijdelijk bestand worden gemaakt"},    // temporary file
        {18, "de zip-bibliotheek weigert een naam of waarde als ongeldig"},     // invalid argument
        {20, "de zip-bibliotheek kan deze bewerking niet uitvoeren (fout 20)"}, // internal
        {99, "de zip-bibliotheek meldt een fout die Korvel niet kent (fout 99)"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.code);
        EXPECT_EQ(zipErrorWords(g.code), QString::fromUtf8(g.woorden));
    }
    // Every code that versions of the library give today has words of its
    // own.
    const QString onbekend = zipErrorWords(99).section(QLatin1Char('('), 0, 0);
    for (int code = 0; code <= 34; ++code) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(zipErrorWords(code).startsWith(onbekend)) << zipErrorWords(code).toStdString();
    }
}

TEST_F(ZipTest, ADamagedMemberIsNotWritten)
{
    // The last argument makes the member's text appear unpacked in the archive, so that it can be
    // found and altered in the bytes below.
    writeRawZip("opgeslagen.zip", {{"Label.txt", "label\r\n"}}, true);
    QByteArray bytes = bytesOf("opgeslagen.zip");
    // The search cannot hit the member's name: that has a capital L and no line end. Changing one
    // letter keeps all sizes and offsets right, which leaves the checksum as the only thing that
    // fails.
    const qsizetype at = bytes.indexOf("label\r\n");
    ASSERT_GE(at, 0);
    bytes[at] = 'L'; // the member's CRC no longer matches
    writeBytesAtomic("beschadigd.zip", bytes);
    EXPECT_THROW(extractZip("beschadigd.zip", "Label.txt", "doel"), FileError);
    EXPECT_FALSE(QFile::exists("doel/Label.txt"));
}

// An archive of one stored member whose central directory declares, through
// its zip64 field, a size of a terabyte while the member holds five bytes.
QByteArray archiveDeclaringATerabyte(const QByteArray &name)
{
    QByteArray out;
    // Numbers are written low byte first, and the wider helpers build on this one by writing their
    // low half first. So 0x04034b50 comes out as the bytes 50 4b 03 04, which begin with "PK".
    auto u16 = [&](quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) {
        u16(quint16(v & 0xffff));
        u16(quint16(v >> 16));
    };
    auto u64 = [&](quint64 v) {
        u32(quint32(v & 0xffffffff));
        u32(quint32(v >> 32));
    };
    const QByteArray data = "klein";
    const quint32 crc = 0x1234abcd; // never reached: the size is refused first

    u32(0x04034b50); // local header
    u16(45);
    u16(0);
    u16(0);
    u16(0);
    u16(0x21);
    u32(crc);
    // The local header tells the truth, five bytes packed and unpacked; only the central directory
    // lies about the size.
    u32(quint32(data.size()));
    u32(quint32(data.size()));
    u16(quint16(name.size()));
    u16(0);
    out += name;
    out += data;

    // Offset of the directory, needed again in the end record. For the name Leden.db it is 43: 30
    // bytes of header, 8 of name and 5 of data.
    const quint32 centralAt = quint32(out.size());
    u32(0x02014b50); // central directory entry
    u16(45);
    u16(45);
    u16(0);
    u16(0);
    u16(0);
    u16(0x21);
    u32(crc);
    u32(quint32(data.size()));
    // All bits set means that the real uncompressed size is in the zip64 field. The packed size
    // before it is given directly, so that field holds just one number.
    u32(0xffffffff);
    u16(quint16(name.size()));
    // Length of the extra field written after the name: two bytes of id, two of length and eight
    // of value.
    u16(12);
    u16(0);
    u16(0);
    u16(0);
    u32(0);
    u32(0);
    out += name;
    u16(0x0001);
    u16(8);
    u64(quint64(1) << 40); // zip64: the uncompressed size
    // Must be taken before the end record is added. For Leden.db it is 66: 46 fixed bytes, 8 of
    // name and 12 of extra field.
    const quint32 centralSize = quint32(out.size()) - centralAt;

    u32(0x06054b50); // end of central directory
    u16(0);
    u16(0);
    u16(1);
    u16(1);
    u32(centralSize);
    u32(centralAt);
    u16(0);
    return out;
}

TEST_F(ZipTest, AMemberDeclaringAHugeSizeIsRefusedAsDamage)
{
    writeBytesAtomic("reus.zip", archiveDeclaringATerabyte("Leden.db"));
    // The archive must open and list its member; otherwise the error below could come from a
    // broken structure instead of the declared size.
    ASSERT_EQ(zipMemberNames("reus.zip"), QStringList{"Leden.db"});
    try {
        extractZip("reus.zip", "*", "doel");
        FAIL() << "extracted";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains("beschadigd")) << qPrintable(e.message());
    }
    EXPECT_FALSE(QFile::exists("doel/Leden.db"));
    // The limit of 2^50 lies above the declared 2^40, so it is not the caller's limit that refuses
    // this member.
    EXPECT_THROW(readZipMember("reus.zip", "Leden.db", qint64(1) << 50), FileError);

    // A limit per call: a backup may hold larger members than the template.
    writeZip("groot.zip", {{"Leden.db", QByteArray(2048, 'x')}});
    // One byte under the member's size is refused and leaves no file behind; the exact size is
    // accepted.
    EXPECT_THROW(extractZip("groot.zip", "*", "doel", 2047), FileError);
    EXPECT_FALSE(QFile::exists("doel/Leden.db"));
    EXPECT_EQ(extractZip("groot.zip", "*", "doel", 2048).written.size(), 1);
    EXPECT_EQ(bytesOf("doel/Leden.db"), QByteArray(2048, 'x'));
}

// ----- the template archive made by the build ----------------------------------

struct TemplateTest : ::testing::Test
{
    TempProgramFolder folder;
    EmptFil sjabloon{QStringLiteral(KORVEL_EMPTFIL_RES)};

    void SetUp() override { QDir().mkpath("Data"); }
};

TEST_F(TemplateTest, HoldsEveryMemberTheProgramReliesOn)
{
    ASSERT_TRUE(sjabloon.bestaat());
    // The list is compared whole and in order, so an added, dropped or moved member in the build's
    // archive fails here as well.
    EXPECT_EQ(zipMemberNames(sjabloon.pad()),
              QStringList({"Leden.db", "Losplts.db", "Lossing.db", "Hoklijst.db", "QXPOULOM.CFG", "QXPOULOM_ZLU.CFG",
                           "PoulUit.CFG", "VerAfd.cfg", "AfdSec.cfg", "LabelWr.cfg", "Label.txt", "ZLUNeut2017"}));
}

TEST_F(TemplateTest, EmptyTablesHaveTheDataModulesStructure)
{
    struct Case
    {
        const char *member;
        TableDef (*def)();
    };
    for (const Case &c : {Case{"Leden.db", TableDefs::leden}, Case{"Losplts.db", TableDefs::losplaatsen},
                          Case{"Lossing.db", TableDefs::lossingen}, Case{"Hoklijst.db", TableDefs::hoklijsten}}) {
        SCOPED_TRACE(c.member);
        sjabloon.PakUit(QString::fromLatin1(c.member), "tabellen");
        Table t("tabellen", QString::fromLatin1(c.member));
        t.open();
        const TableDef def = c.def();
        // Compares the fields in order, so a change to a table definition needs a template archive
        // built from the same definition.
        EXPECT_EQ(t.fields(), def.fields);
        EXPECT_TRUE(t.isEmpty());
        for (const IndexDef &idx : def.indexes) {
            SCOPED_TRACE(idx.name.toStdString());
            EXPECT_NO_THROW(t.setIndexName(idx.name));
        }
    }
}

TEST_F(TemplateTest, DefaultFilesHaveTheirFormats)
{
    sjabloon.PakUit("*", "alles");
    const QStringList poulom = readLines("alles/QXPOULOM.CFG");
    ASSERT_EQ(poulom.size(), 495);
    for (const QString &r : poulom)
        EXPECT_EQ(r.size(), 50) << r.toStdString();
    const QStringList zlu = readLines("alles/QXPOULOM_ZLU.CFG");
    ASSERT_FALSE(zlu.isEmpty());
    EXPECT_TRUE(zlu.first().startsWith("N11"));
    // The short file must equal the tail of the full one: with n lines it is compared with the
    // lines from 495 - n onwards.
    EXPECT_EQ(zlu, poulom.mid(poulom.size() - zlu.size())) << "the ZLU levels are those of the full file";

    const QStringList uit = readLines("alles/PoulUit.CFG");
    ASSERT_EQ(uit.size(), 32);
    for (const QString &r : uit)
        EXPECT_EQ(r.size(), 70);

    const QStringList neut = readLines("alles/ZLUNeut2017");
    ASSERT_EQ(neut.size(), 365);
    for (const QString &r : neut) {
        ASSERT_EQ(r.size(), 16);
        // After the eight characters of the date come two times of four characters, of which only
        // the hours are checked. Text that is not a number becomes 0 and falls outside both
        // ranges.
        const int opH = r.mid(8, 2).toInt(), onderH = r.mid(12, 2).toInt();
        EXPECT_TRUE(opH >= 4 && opH <= 9 && onderH >= 16 && onderH <= 23) << r.toStdString();
    }
    EXPECT_EQ(neut.first().left(8), "01012017");
    EXPECT_EQ(neut.last().left(8), "31122017");

    // The size is tested first, so that r[4] is not read past the end of a short line. "1234 07"
    // is the shortest form that passes.
    for (const QString &r : readLines("alles/VerAfd.cfg"))
        EXPECT_TRUE(r.size() >= 7 && r[4] == ' ') << r.toStdString();
    for (const QString &r : readLines("alles/AfdSec.cfg"))
        EXPECT_TRUE(r.size() >= 5 && r[2] == ' ') << r.toStdString();
    EXPECT_FALSE(readLines("alles/LabelWr.cfg").isEmpty());
    EXPECT_FALSE(readLines("alles/Label.txt").isEmpty());
    // The line checks above see no line ends, so these are checked in the raw bytes.
    EXPECT_TRUE(bytesOf("alles/QXPOULOM.CFG").endsWith("\r\n"));
}

TEST_F(TemplateTest, MissingDefaultFilesAreExtractedAndTheClubsOwnAreKept)
{
    writeBytesAtomic("Data/VerAfd.cfg", "1234 07\r\n");
    writeBytesAtomic("Data/LabelWr.cfg", "eigen\r\n");
    // Each call handles a pair of files of which one is already there. The presence of one must
    // not stop the other from being extracted.
    EXPECT_TRUE(HerstelAfdelingsbestanden(sjabloon));
    EXPECT_TRUE(HerstelLabelbestanden(sjabloon));
    EXPECT_EQ(bytesOf("Data/VerAfd.cfg"), QByteArray("1234 07\r\n"));
    EXPECT_EQ(bytesOf("Data/LabelWr.cfg"), QByteArray("eigen\r\n"));
    EXPECT_TRUE(QFile::exists("Data/AfdSec.cfg"));
    EXPECT_TRUE(QFile::exists("Data/Label.txt"));

    // A second start changes nothing.
    writeBytesAtomic("Data/Label.txt", "eigen label\r\n");
    EXPECT_TRUE(HerstelLabelbestanden(sjabloon));
    EXPECT_EQ(bytesOf("Data/Label.txt"), QByteArray("eigen label\r\n"));

    EXPECT_TRUE(HerstelPoulOmCfg(sjabloon));
    EXPECT_TRUE(HerstelPoulOmZLUCfg(sjabloon));
    EXPECT_TRUE(HerstelPoulUitCfg(sjabloon));
    // The full listing also shows that no temporary file stays behind in Data.
    EXPECT_EQ(filesIn("Data"), QStringList({"AfdSec.cfg", "Label.txt", "LabelWr.cfg", "PoulUit.CFG", "QXPOULOM.CFG",
                                            "QXPOULOM_ZLU.CFG", "VerAfd.cfg"}));
}

TEST_F(TemplateTest, WithoutTheArchiveTheDefaultFilesStayMissing)
{
    const EmptFil geen(QStringLiteral("geen/EmptFil.Res"));
    // A missing archive is reported by the result, not by an exception, and already constructing
    // the object with such a path must succeed.
    EXPECT_FALSE(HerstelPoulOmCfg(geen));
    EXPECT_FALSE(HerstelAfdelingsbestanden(geen));
    EXPECT_FALSE(HaalStandaardBestand("ZLUNeut2017", geen));
    EXPECT_TRUE(filesIn("Data").isEmpty());
}

TEST_F(TemplateTest, StandardFileGoesToDataAndTheProgramFolder)
{
    writeBytesAtomic("Data/ZLUNeut2017", "oud\r\n");
    EXPECT_TRUE(HaalStandaardBestand("ZLUNeut2017", sjabloon));
    const QByteArray neut = bytesOf("ZLUNeut2017");
    // One line for each day of 2017, of 16 characters and a two-byte line end: 6570 bytes. Unlike
    // the Herstel functions, this call overwrites a copy that exists.
    EXPECT_EQ(neut.size(), 365 * 18);
    EXPECT_EQ(bytesOf("Data/ZLUNeut2017"), neut) << "the copy in Data is replaced";
    // A name with a folder part is refused, although the archive does hold a member ZLUNeut2017.
    EXPECT_FALSE(HaalStandaardBestand("../ZLUNeut2017", sjabloon));
}

TEST_F(TemplateTest, TheProgramFoldersArchiveComesFirst)
{
    writeZip("EmptFil.Res", {{"Label.txt", "uit de programmamap\r\n"}});
    const EmptFil standaard;
    EXPECT_EQ(QFileInfo(standaard.pad()).absoluteFilePath(), QFileInfo("EmptFil.Res").absoluteFilePath());
    // The result is false as soon as one file of the pair is lacking, yet the file that could be
    // found is still written.
    EXPECT_FALSE(HerstelLabelbestanden(standaard)) << "LabelWr.cfg is not in this archive";
    EXPECT_EQ(bytesOf("Data/Label.txt"), QByteArray("uit de programmamap\r\n"));
}

} // namespace
