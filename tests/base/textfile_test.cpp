#include "base/cp1252.h"
#include "base/errors.h"
#include "base/paths.h"
#include "base/systeemfout.h"
#include "base/table.h"
#include "base/textfile.h"
#include "base/vastemap.h"
#include "base/ziparchive.h"

#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

TEST(Cp1252, EveryByteDecodesToOneCharacterAndBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeCp1252(text), all);
    EXPECT_EQ(text[0x80], QChar(0x20AC)); // euro sign
    EXPECT_EQ(text[0xE9], QChar(0xE9));   // é
    EXPECT_EQ(encodeCp1252(QString::fromUtf8("Ŝ€")), QByteArray("?\x80"));
    EXPECT_FALSE(fitsCp1252(QString::fromUtf8("Ŝ")));
    EXPECT_TRUE(fitsCp1252(QString::fromUtf8("Müller €")));
    // A long line: other characters amid plain ones and in its tail.
    const QString lang = QString(20, 'a') + QString::fromUtf8("€") + QString(9, 'b') + QString::fromUtf8("Ŝ") +
                         QString(16, 'c') + QString::fromUtf8("éz€");
    EXPECT_EQ(encodeCp1252(lang),
              QByteArray(20, 'a') + "\x80" + QByteArray(9, 'b') + "?" + QByteArray(16, 'c') + "\xe9z\x80");

    // Decoding line after line into one buffer: each line whole, nothing
    // left of a longer one before it.
    QString buffer;
    decodeCp1252Into(all, buffer);
    EXPECT_EQ(buffer, text);
    decodeCp1252Into("H\xe9\x80", buffer);
    EXPECT_EQ(buffer, QString::fromUtf8("Hé€"));
    decodeCp1252Into("", buffer);
    EXPECT_EQ(buffer, QString());
    // A byte above 7F at each place of a line with runs of plain ones.
    for (int plek = 0; plek < 21; ++plek) {
        QByteArray regel("abcdefghijklmnopqrstu");
        regel[plek] = '\x80';
        decodeCp1252Into(regel, buffer);
        EXPECT_EQ(buffer, decodeCp1252(regel)) << plek;
    }
}

TEST(TextFile, WhatALineFieldRefusesIsNamedWithItsField)
{
    struct Geval
    {
        const char *naam;
        QString tekst;
        QString melding; // empty: accepted
    };
    const Geval gevallen[] = {
        {"plain and Windows-1252", QString::fromUtf8("Müller € Œuvre"), ""},
        {"a Polish letter", QString::fromUtf8("Łódź"),
         QString::fromUtf8("Het veld Losplaats bevat het teken \"Ł\" (U+0141), dat niet in de bestanden kan worden "
                           "opgeslagen. Gebruik een ander teken.")},
        {"a character of two units", QString::fromUtf8("Duif 🐦"),
         QString::fromUtf8("Het veld Losplaats bevat het teken \"🐦\" (U+1F426)")},
        {"a line feed", "Arras\nNoord", "Het veld Losplaats mag geen regelovergang bevatten."},
        {"a carriage return", "Arras\r", "Het veld Losplaats mag geen regelovergang bevatten."},
        {"a NUL", QString("Jan") + QChar(0) + "sen",
         "Het veld Losplaats bevat het stuurteken U+0000, dat niet in de bestanden kan worden opgeslagen. Gebruik "
         "een ander teken."},
        {"a tab", "Arras\tNoord", "Het veld Losplaats bevat het stuurteken U+0009 (tab), dat niet"},
        {"the first control character", "Arras\x01", "Het veld Losplaats bevat het stuurteken U+0001, dat niet"},
        {"the last below the blank", "Arras\x1F", "Het veld Losplaats bevat het stuurteken U+001F, dat niet"},
        {"DEL", "Arras\x7F", "Het veld Losplaats bevat het stuurteken U+007F, dat niet"},
        {"a non-breaking space is a character of the files", QString::fromUtf8("Arras\u00A0Noord"), ""},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QString melding = lineTextRefusal("Losplaats", g.tekst);
        if (g.melding.isEmpty())
            EXPECT_EQ(melding, QString());
        else
            EXPECT_TRUE(melding.startsWith(g.melding)) << melding.toStdString();
    }
}

TEST(TextFile, ACutNeverSplitsACharacter)
{
    const QString duif = QString::fromUtf8("ab🐦c"); // the bird is two units, at 2 and 3
    struct Geval
    {
        qsizetype maat, lengte;
    };
    for (const Geval &g : {Geval{0, 0}, Geval{2, 2}, Geval{3, 2}, Geval{4, 4}, Geval{5, 5}, Geval{9, 5}}) {
        SCOPED_TRACE(g.maat);
        EXPECT_EQ(wholeCharsLength(duif, g.maat), g.lengte);
    }
}

TEST(TextFile, ALineBreakInsideALineIsWrittenAsABlank)
{
    TempProgramFolder folder;
    writeLines("a.txt", {"Jan\nsen", "Pie\rter", "Kl\r\naas"});
    EXPECT_EQ(readBytes("a.txt"), QByteArray("Jan sen\r\nPie ter\r\nKl  aas\r\n"));
}

TEST(TextFile, LinesEndInCrLfAndReadBackWithEitherEnding)
{
    TempProgramFolder folder;
    writeLines("a.txt", {QString::fromUtf8("één"), "", "drie"});
    EXPECT_EQ(readBytes("a.txt"), QByteArray("\xE9\xE9n\r\n\r\ndrie\r\n"));
    EXPECT_EQ(readLines("a.txt"), (QStringList{QString::fromUtf8("één"), "", "drie"}));
    EXPECT_EQ(splitLines("x\ny\r\nz"), (QStringList{"x", "y", "z"}));
    EXPECT_EQ(splitLines("x\r\n\r\n"), (QStringList{"x", ""}));
    EXPECT_TRUE(splitLines("").isEmpty());
    appendLines("a.txt", {"vier"});
    EXPECT_EQ(readLines("a.txt").last(), "vier");
}

// A file of several megabytes is written in pieces; every byte arrives, in
// order, and an empty file stays possible.
TEST(TextFile, ALargeFileIsWrittenWhole)
{
    TempProgramFolder folder;
    QByteArray groot;
    for (int i = 0; groot.size() < 3 * 1024 * 1024 + 17; ++i)
        groot += QByteArray::number(i) + ' ';
    writeBytesAtomic("groot.bin", groot);
    EXPECT_EQ(readBytes("groot.bin"), groot);
    writeBytesAtomic("leeg.bin", QByteArray());
    EXPECT_TRUE(QFile::exists("leeg.bin"));
    EXPECT_TRUE(readBytes("leeg.bin").isEmpty());
    // Lines of several megabytes, each encoded and ended where it stands.
    QStringList regels;
    QByteArray verwacht;
    for (int i = 0; verwacht.size() < 3 * 1024 * 1024 + 17; ++i) {
        regels << QString::number(i) + QString::fromUtf8(" é\n€");
        verwacht += QByteArray::number(i) + " \xE9 \x80\r\n";
    }
    writeLines("regels.txt", regels);
    EXPECT_TRUE(readBytes("regels.txt") == verwacht);
    writeLines("regels.txt", {});
    EXPECT_TRUE(readBytes("regels.txt").isEmpty());
}

// Files of some megabytes come back byte for byte.
TEST(TextFile, ALargeFileIsReadWhole)
{
    TempProgramFolder folder;
    for (const qsizetype grootte : {qsizetype(4 << 20) - 1, qsizetype(4 << 20), qsizetype(5 << 20) + 3}) {
        SCOPED_TRACE(grootte);
        QByteArray bytes(grootte, Qt::Uninitialized);
        for (qsizetype i = 0; i < grootte; ++i)
            bytes[i] = char((i * 7 + i / 4093) & 0xFF);
        QFile f("groot.bin");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), grootte);
        f.close();
        EXPECT_EQ(readBytes("groot.bin"), bytes);
    }
}

// A file read into the room of a buffer comes back the same whatever the
// room: too small, larger, or shared with a copy that must keep its bytes.
TEST(TextFile, AFileReadIntoRoomIsTheFileAndLeavesASharedCopyAlone)
{
    TempProgramFolder folder;
    const QByteArray inhoud("een\r\ntwee\r\n");
    writeBytesAtomic("f.txt", inhoud);

    EXPECT_EQ(readBytes("f.txt", QByteArray()), inhoud);
    EXPECT_EQ(readBytes("f.txt", QByteArray("kort")), inhoud);

    QByteArray groot(1000, 'x');
    const char *plek = groot.constData();
    const QByteArray gelezen = readBytes("f.txt", std::move(groot));
    EXPECT_EQ(gelezen, inhoud);
    EXPECT_EQ(gelezen.constData(), plek) << "the room's memory is used";

    QByteArray gedeeld(1000, 'y');
    const QByteArray kopie = gedeeld;
    EXPECT_EQ(readBytes("f.txt", std::move(gedeeld)), inhoud);
    EXPECT_EQ(kopie, QByteArray(1000, 'y'));
}

// Lines held as bytes are written as writeLines writes their text: a line
// break inside a line as a blank, empty lines kept, bytes above 127 as they
// are, across the pieces of a large file; and an error names the file.
TEST(TextFile, ByteLinesAreWrittenAsTheirTextIs)
{
    TempProgramFolder folder;
    QList<QByteArray> regels = {"Jan\nsen", "Pie\rter", "Kl\r\naas", "", "\xE9\x80\x81 \x9F", " "};
    for (int i = 0; i < 40000; ++i)
        regels << QByteArray::number(i) + (i % 3 ? "\xE9\r" : " \n") + QByteArray(i % 151, 'x');
    QStringList tekst;
    for (const QByteArray &regel : regels)
        tekst << decodeCp1252(regel);
    writeLines("tekst.txt", tekst);
    writeByteLines("bytes.txt", regels.size(), [&](qsizetype i) { return QByteArrayView(regels[i]); });
    EXPECT_TRUE(readBytes("bytes.txt") == readBytes("tekst.txt"));
    EXPECT_TRUE(readBytes("bytes.txt").startsWith("Jan sen\r\nPie ter\r\nKl  aas\r\n\r\n\xE9\x80\x81 \x9F\r\n \r\n"));
    writeByteLines("leeg.txt", 0, [](qsizetype) { return QByteArrayView(); });
    EXPECT_TRUE(QFile::exists("leeg.txt") && readBytes("leeg.txt").isEmpty());
    QDir().mkpath("map");
    EXPECT_THROW(writeByteLines("map", 1, [](qsizetype) { return QByteArrayView("x"); }), FileError);
}

// A file that cannot be read or written is an error that says why in
// Dutch, never in the system's own words; the old file stays.
TEST(TextFile, AFileThatCannotBeWrittenIsAnErrorAndTheOldOneStays)
{
    TempProgramFolder folder;
    writeLines("b.txt", {"oud"});
    QDir().mkpath("map");
    const QString geen = QDir::toNativeSeparators(folder.file("geen/map"));
    const struct
    {
        const char *naam;
        std::function<void()> werk;
        QString gezegd;
    } gevallen[] = {
        {"writing over a folder", [] { writeLines("map", {"x"}); },
         "Kan bestand \"map\" niet schrijven: op die plaats staat een map."},
        {"appending to a folder", [] { appendLines("map", {"x"}); },
         "Kan bestand \"map\" niet schrijven: op die plaats staat een map."},
        {"an exchange file over a folder", [] { writeLinesTransient("map", {"x"}); },
         "Kan bestand \"map\" niet schrijven: op die plaats staat een map."},
        {"writing into a missing folder", [] { writeLines("geen/map/c.txt", {"x"}); },
         "Kan bestand \"geen/map/c.txt\" niet schrijven: de map " + geen + " bestaat niet."},
        {"reading a missing file", [] { readLines("bestaat-niet.txt"); },
         "Kan bestand \"bestaat-niet.txt\" niet lezen: het bestand of de map bestaat niet."},
        {"reading a folder", [] { readLines("map"); }, "Kan bestand \"map\" niet lezen: op die plaats staat een map."},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        try {
            g.werk();
            ADD_FAILURE() << "no error";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), g.gezegd);
        }
    }
    EXPECT_EQ(readLines("b.txt"), QStringList{"oud"});
    EXPECT_TRUE(QFileInfo("map").isDir());
}

// The system's error codes in the words every message of a failed file
// operation or task ends with.
TEST(Systeemfout, TheSystemsCodesInDutchWords)
{
    using Systeemcode::Richting;
    struct Geval
    {
        int code;
        const char *woorden;
        Richting richting = Richting::Schrijven;
    };
    const Geval gevallen[] = {
        {ENOSPC, "de schijf is vol"},
        {EROFS, "de schijf is alleen-lezen"},
        {EACCES, "u hebt geen recht om daar te schrijven"},
        {EPERM, "u hebt geen recht om daar te schrijven"},
        {EACCES, "u hebt geen recht om het te lezen", Richting::Lezen},
        {EPERM, "u hebt geen recht om het te lezen", Richting::Lezen},
        {EISDIR, "op die plaats staat een map"},
        {ENOTDIR, "een deel van het pad is geen map"},
#ifdef EDQUOT
        {EDQUOT, "de schijfruimte die u mag gebruiken is op"},
#endif
        {EIO, "de schijf gaf een lees- of schrijffout"},
        {EAGAIN, "het systeem kon geen nieuwe taak starten"},
        {9999, "het systeem meldt fout 9999"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.code);
        EXPECT_EQ(SysteemOorzaak(g.code, g.richting), QString::fromUtf8(g.woorden));
    }
    // What a backup or a restore can meet on a local disk, a USB stick (FAT,
    // also through a FUSE driver) or a network share: never a bare number.
    const Geval vanSchijfEnNetwerk[] = {
        {ENOSYS, "de schijf of het systeem kent deze bewerking niet"},
        {EOPNOTSUPP, "de schijf ondersteunt deze bewerking niet"},
        {ENOTSUP, "de schijf ondersteunt deze bewerking niet"},
        {ENOTEMPTY, "de map is niet leeg"},
        {EMLINK, "de map bevat te veel mappen of het bestand te veel koppelingen"},
        {EINVAL, "de naam of de bewerking is ongeldig voor deze schijf"},
        {EOVERFLOW, "het bestand is te groot voor het programma"},
        {ENXIO, "het apparaat is niet bereikbaar"},
        {ENODEV, "het apparaat is niet aangesloten"},
#ifdef ENOMEDIUM
        {ENOMEDIUM, "er zit geen schijf of kaart in het apparaat"},
#endif
#ifdef ESTALE
        {ESTALE, "de server kent het bestand of de map niet meer"},
#endif
        {ENOTCONN, "de schijf is niet meer verbonden"},
        {ETIMEDOUT, "de schijf of de server antwoordt niet op tijd"},
#ifdef EHOSTDOWN
        {EHOSTDOWN, "de server staat uit of is niet bereikbaar"},
#endif
        {EHOSTUNREACH, "de server is niet bereikbaar"},
        {ENETDOWN, "het netwerk is uitgevallen"},
        {ENETUNREACH, "het netwerk van de server is niet bereikbaar"},
        {ECONNABORTED, "de verbinding met de server is afgebroken"},
        {ECONNRESET, "de server heeft de verbinding verbroken"},
        {ENOLINK, "de verbinding met de schijf of de server is verbroken"},
#ifdef EREMOTEIO
        {EREMOTEIO, "de schijf of de server gaf een lees- of schrijffout"},
#endif
#ifdef EUCLEAN
        {EUCLEAN, "de gegevens op de schijf zijn beschadigd"},
#endif
        {EBADMSG, "de gegevens op de schijf zijn beschadigd"},
        {EINTR, "de bewerking is onderbroken"},
        {EBADF, "het bestand is niet open om te lezen", Richting::Lezen},
        {EBADF, "het bestand is niet open om te schrijven"},
        {ENOLCK, "de schijf kan het bestand niet vergrendelen"},
        {EDEADLK, "de bewerking zou vastlopen op een vergrendeling"},
        {ECANCELED, "de bewerking is geannuleerd"},
        {EPIPE, "de ontvanger van de gegevens is gestopt"},
#ifdef ENOKEY
        // Only Linux has these.
        {ENOKEY, "de map is versleuteld en de sleutel ervan is niet geladen"},
        {EKEYEXPIRED, "de map is versleuteld en de sleutel ervan is niet geladen"},
        {EKEYREJECTED, "de map is versleuteld en de sleutel ervan is niet geladen"},
        {EKEYREVOKED, "de map is versleuteld en de sleutel ervan is niet geladen"},
#endif
        {EAGAIN, "het bestand is op dit moment niet beschikbaar", Richting::Lezen},
        {EWOULDBLOCK, "het bestand is op dit moment niet beschikbaar", Richting::Lezen},
        {EWOULDBLOCK, "het systeem kon geen nieuwe taak starten"},
        {EFAULT, "het programma gaf het systeem een ongeldig adres"},
    };
    for (const auto &g : vanSchijfEnNetwerk) {
        SCOPED_TRACE(g.code);
        EXPECT_EQ(Systeemcode::Woorden(std::error_code(g.code, std::generic_category()), g.richting),
                  std::string_view(g.woorden));
        EXPECT_FALSE(Systeemcode::Oorzaak(g.code, g.richting).starts_with("het systeem meldt fout"));
    }
    // What the C++ library throws with such a code ends an operation in the
    // same words.
    const struct
    {
        const char *naam;
        std::exception_ptr fout;
        QString gezegd;
    } uitzonderingen[] = {
        {"no thread",
         std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
         "Het systeem kon geen nieuwe taak starten: er lopen al te veel programma's of taken. De bewerking is "
         "afgebroken; sluit andere programma's en probeer het opnieuw."},
        {"a full disk",
         std::make_exception_ptr(std::filesystem::filesystem_error("cannot copy", std::filesystem::path("Data/a"),
                                                                   std::make_error_code(std::errc::no_space_on_device))),
         "De bewerking is afgebroken door een fout van het systeem: de schijf is vol (Data/a)."},
    };
    for (const auto &u : uitzonderingen) {
        SCOPED_TRACE(u.naam);
        EXPECT_EQ(OnverwachteFout(u.fout).message(), u.gezegd);
    }
}

// What Korvel itself finds while it holds folders open has words of its
// own, and no code of the system is taken for it: a network disk's ESTALE
// or a name a disk calls invalid keeps its own words.
TEST(Systeemfout, KorvelsOwnFindingsAreNoCodeOfTheSystem)
{
    const struct
    {
        const char *naam;
        std::error_code code;
        const char *woorden;
    } bevindingen[] = {
        {"changed", Veranderd(), "het is veranderd sinds het werd bekeken"},
        {"no plain file", GeenGewoonBestand(), "het is geen gewoon bestand"},
    };
    for (const auto &b : bevindingen) {
        SCOPED_TRACE(b.naam);
        EXPECT_EQ(SysteemOorzaak(b.code), QString::fromUtf8(b.woorden));
        for (int code = 1; code < 4096; ++code)
            ASSERT_NE(b.code, std::error_code(code, std::generic_category())) << code;
    }
    EXPECT_NE(Veranderd(), GeenGewoonBestand());
}

#ifndef Q_OS_WIN
// A held folder opens only a plain file for reading: whatever else stands
// under the name (a named pipe, a folder, a link) is refused as no plain
// file, never waited on nor followed.
TEST(VasteMapTest, OpensAPlainFileAloneAndCallsAnythingElseNoPlainFile)
{
    TempProgramFolder folder;
    writeLines("gewoon", {"x"});
    ASSERT_EQ(::mkfifo("pijp", 0600), 0);
    QDir().mkdir("map");
    ASSERT_TRUE(QFile::link("gewoon", "koppeling"));
    std::error_code fout;
    const VasteMap map = VasteMap::open(std::filesystem::current_path(), fout);
    ASSERT_FALSE(fout);
    const struct
    {
        const char *naam;
        std::error_code verwacht;
    } gevallen[] = {
        {"gewoon", {}},
        {"pijp", GeenGewoonBestand()},
        {"map", GeenGewoonBestand()},
        {"koppeling", GeenGewoonBestand()},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const Descriptor fd = map.openBestand(g.naam, fout);
        EXPECT_EQ(fout, g.verwacht);
        EXPECT_EQ(bool(fd), !g.verwacht);
    }
}
#endif

TEST(Paths, FilesFromOutsideAreFoundWithoutRegardToCase)
{
    TempProgramFolder folder;
    writeLines("Data.TXT", {"x"});
    EXPECT_EQ(QFileInfo(findIgnoringCase(folder.path(), "data.txt")).fileName(), "Data.TXT");
    EXPECT_EQ(findIgnoringCase(folder.path(), "ander.txt"), "");
    EXPECT_TRUE(resolveIgnoringCase(folder.path(), "nieuw.txt").endsWith("/nieuw.txt"));
}

// A name of the program's own files matches another only when they differ
// in the case of ASCII letters: a name written with a letter that a wider
// folding takes for one of them is another name, for every lookup.
TEST(Paths, OnlyTheCaseOfAsciiLettersIsIgnored)
{
    TempProgramFolder folder;
    const struct
    {
        const char *naam;
        QString opSchijf;
        QString gevraagd;
        bool gevonden;
    } gevallen[] = {
        {"other case", "kampsrt.db", "KampSrt.DB", true},
        {"long s", QString::fromUtf8("Kamp\u017Frt.DB"), "KampSrt.DB", false},
        {"Kelvin sign", QString::fromUtf8("\u212AampVlu.DB"), "KampVlu.DB", false},
        {"dotless i", QString::fromUtf8("Hokl\u0131jst.db"), "Hoklijst.db", false},
        {"capital dotted I", QString::fromUtf8("Hokl\u0130jst.db"), "Hoklijst.db", false},
        {"fullwidth letters", QString::fromUtf8("\uFF2Ceden.db"), "Leden.db", false},
        {"a letter beyond ASCII in another case", QString::fromUtf8("\u00C9t\u00E9.txt"),
         QString::fromUtf8("\u00E9t\u00E9.txt"), false},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        writeLines(g.opSchijf, {"x"});
        EXPECT_EQ(sameFileName(g.opSchijf, g.gevraagd), g.gevonden);
        EXPECT_EQ(findIgnoringCase(folder.path(), g.gevraagd).isEmpty(), !g.gevonden);
        EXPECT_EQ(fileNameMatches(g.opSchijf, g.gevraagd.chopped(1) + "*"), g.gevonden);
        EXPECT_EQ(zipNameMatches("map/" + g.opSchijf, "map/" + g.gevraagd), g.gevonden);
        FolderListing lijst;
        EXPECT_EQ(QFileInfo(lijst.resolve(folder.path(), g.gevraagd)).fileName(), g.gevonden ? g.opSchijf : g.gevraagd);
        QFile::remove(g.opSchijf);
    }
}

// Many names looked up in one folder: the folder is listed at the first
// lookup, and what is made through the listing is found from then on.
TEST(Paths, AFolderIsListedOnceForManyLookups)
{
    TempProgramFolder folder;
    writeLines("Leden.DB", {"x"});
    writeLines("A.txt", {"x"});
    writeLines("a.txt", {"x"});
    FolderListing lijst;
    EXPECT_EQ(lijst.resolve(".", "leden.db"), "./Leden.DB");
    // An exact match comes first.
    EXPECT_EQ(lijst.resolve(".", "a.txt"), "./a.txt");
    EXPECT_EQ(lijst.resolve(".", "A.txt"), "./A.txt");
    // Made behind the listing's back: not seen, as it was listed before.
    writeLines("Later.txt", {"x"});
    EXPECT_EQ(lijst.resolve(".", "later.txt"), "./later.txt");
    lijst.added(".", "Nieuw.txt");
    EXPECT_EQ(lijst.resolve(".", "NIEUW.TXT"), "./Nieuw.txt");
    // Another folder is listed on its own.
    QDir().mkpath("Sub");
    writeLines("Sub/Later.txt", {"x"});
    EXPECT_EQ(lijst.resolve("Sub", "later.TXT"), "Sub/Later.txt");
}

TEST(Paths, NamesThatWouldLeaveTheirFolder)
{
    const struct
    {
        const char *name;
        bool plain, inside;
    } cases[] = {
        {"Leden.db", true, true},
        {"sub/Leden.db", false, true},
        {"../x", false, false},
        {"a/../../x", false, false},
        {"/etc/passwd", false, false},
        {"C:\\x", false, false},
        {"..\\x", false, false},
        {"", false, false},
        {"..", false, false},
        {"a/./b", false, false},
        {"a/../b", false, false},
        {"Leeg/", false, true},
        {"a//b", false, false},
        {"./a", false, false},
        {"a..", true, true},
        {".a", true, true},
        // Windows drops the dots and blanks at the end of a part: these
        // are "." and ".." there, and refused on every system alike.
        {"...", false, false},
        {".. ", false, false},
        {". ", false, false},
        {" ", false, false},
        {"... /x", false, false},
        {"a/.. /../x", false, false},
        {"a\\. .\\b", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPlainFileName(c.name), c.plain);
        EXPECT_EQ(staysInside(c.name), c.inside);
    }
}

// A value read from a table or a settings file names a file only as its
// field holds it; the refusal names the value, cut short when it is long.
TEST(Paths, StoredValuesNameFilesOnlyAsTheirFieldsHoldThem)
{
    const struct
    {
        const char *name;
        StoredField field;
        QString value;
        bool valid;
    } cases[] = {
        {"flight code", StoredField::Vluchtcode, "A12", true},
        {"flight code in small letters", StoredField::Vluchtcode, "a12", true},
        {"flight code that climbs out", StoredField::Vluchtcode, "A/../../../letter.txt", false},
        {"flight code of three characters with a slash", StoredField::Vluchtcode, "A/.", false},
        {"two characters", StoredField::Vluchtcode, "A1", false},
        {"a letter beyond ASCII that upper-cases to I", StoredField::Vluchtcode, QString::fromUtf8("\u013112"), false},
        {"digits beyond ASCII", StoredField::Vluchtcode, QString::fromUtf8("A\u0661\u0662"), false},
        {"empty", StoredField::Vluchtcode, "", false},
        {"club number", StoredField::Vernr, "0412", true},
        {"club number ..", StoredField::Vernr, "..", false},
        {"club number CON", StoredField::Vernr, "CON", false},
        {"club number of 300 digits", StoredField::Vernr, QString(300, '1'), false},
        {"club number of three digits", StoredField::Vernr, "123", false},
        {"member number", StoredField::Lidnummer, "12340001", true},
        {"member number with a letter", StoredField::Lidnummer, "1234000A", false},
        {"member number with a separator", StoredField::Lidnummer, "1234/../", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidStoredValue(c.field, c.value), c.valid);
        if (c.valid) {
            EXPECT_EQ(fileNameFrom({QString("X"), {c.field, c.value}, QString(".txt")}), "X" + c.value + ".txt");
            continue;
        }
        try {
            fileNameFrom({QString("X"), {c.field, c.value}});
            ADD_FAILURE() << "not refused";
        } catch (const InvalidStoredValue &e) {
            EXPECT_EQ(e.value(), c.value);
            EXPECT_TRUE(e.message().contains(" is ongeldig: ")) << e.message().toStdString();
        }
    }

    try {
        fileNameFrom({QString("Vracht"),
                      {StoredField::Vluchtcode, "A12"},
                      {StoredField::Vernr, QString(300, '1'), "Installatie.cfg"}});
        ADD_FAILURE() << "not refused";
    } catch (const InvalidStoredValue &e) {
        EXPECT_EQ(e.message(), "Het verenigingsnummer \"" + QString(40, '1') + QString::fromUtf8("\u2026") +
                                   "\" in Installatie.cfg is ongeldig: een verenigingsnummer bestaat uit 4 cijfers.");
        EXPECT_EQ(InvalidStoredValue(StoredField::Vluchtcode, "A/1").skippedMessage("KampVlu.DB, rij 2"),
                  "De vluchtcode \"A/1\" in KampVlu.DB, rij 2 is ongeldig: een vluchtcode bestaat uit 1 letter en 2 "
                  "cijfers. De rij wordt overgeslagen.");
    }
}

// A set's note comes back from a backup as it was packed: one that names
// anything but the set's own files is damage. Nothing of it is done, it is
// set aside, and the error says so, quoting no more than the start of a
// line of any length.
TEST(FileSetNote, ANoteNamingAnythingButItsOwnFilesIsSetAsideUntouched)
{
    TempProgramFolder folder;
    const QStringList leden{"QXDKA02", "QXPTA02", "QXPHA02", "QXPLA02"};
    const QString buiten = QDir::current().absoluteFilePath("buiten.txt");
    struct Geval
    {
        const char *naam;
        QString notitie;
    };
    const Geval gevallen[] = {
        {"removes a file above its folder", "-../buiten.txt"},
        {"replaces a file above its folder", "+../buiten.txt"},
        {"removes by an absolute path", "-" + buiten},
        {"removes another flight's file", "-QXPTA03"},
        {"a file of its own in a sub-folder", "-sub/QXPTA02"},
        {"a good line before a bad one", "-QXPTA02\n-../buiten.txt"},
        {"a line without its sign", "QXPTA02"},
        {"a sign without a name", "-"},
        {"one line of ten megabytes", "-" + QString(10 << 20, 'x')},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        QDir("Data").removeRecursively();
        QDir().mkpath("Data/sub");
        QDir().mkpath("Data/~PuntenA02..");
        writeBytesAtomic(buiten, "van de gebruiker");
        for (const char *pad : {"Data/QXPTA02", "Data/QXPTA03", "Data/sub/QXPTA02"})
            writeBytesAtomic(pad, "punten");
        // What a replacing line would put in place: "<set>." + its name.
        writeBytesAtomic("Data/~PuntenA02../buiten.txt", "kwaad");
        // As the program writes its notes: in Windows-1252.
        const QByteArray notitie = encodeCp1252(g.notitie) + "\r\n";
        writeBytesAtomic("Data/~PuntenA02", notitie);

        try {
            FileSet::complete("Data", "~PuntenA02", leden);
            ADD_FAILURE() << "no error";
        } catch (const FileError &e) {
            const QString regel = g.notitie.section('\n', -1);
            EXPECT_TRUE(e.message().startsWith("Het bestand Data/~PuntenA02 is beschadigd: de regel \"" + regel.left(100)))
                << e.message().left(300).toStdString();
            EXPECT_TRUE(e.message().contains(" noemt iets anders dan de bestanden QXDKA02, QXPTA02, QXPHA02, QXPLA02. "
                                             "Er is geen bestand hernoemd of verwijderd"))
                << e.message().left(300).toStdString();
            if (regel.size() > 1000) {
                EXPECT_TRUE(e.message().contains("…\" (de eerste 120 van 10485761 tekens) noemt"))
                    << e.message().left(300).toStdString();
            }
            EXPECT_LT(e.message().size(), 600);
        }
        EXPECT_EQ(readBytes(buiten), "van de gebruiker");
        for (const char *pad : {"Data/QXPTA02", "Data/QXPTA03", "Data/sub/QXPTA02"})
            EXPECT_EQ(readBytes(pad), "punten") << pad;
        EXPECT_FALSE(QFileInfo::exists("Data/~PuntenA02"));
        EXPECT_EQ(readBytes("Data/~PuntenA02~beschadigd"), notitie);
        // Without its note the set is as it stands.
        FileSet::complete("Data", "~PuntenA02", leden);
        EXPECT_EQ(readBytes("Data/QXPTA02"), "punten");
    }

    // The set's own note is carried out.
    writeBytesAtomic("Data/~PuntenA02.QXDKA02", "nieuw");
    writeLines("Data/~PuntenA02", {"+QXDKA02", "-QXPTA02"});
    FileSet::complete("Data", "~PuntenA02", leden);
    EXPECT_EQ(readBytes("Data/QXDKA02"), "nieuw");
    EXPECT_FALSE(QFileInfo::exists("Data/QXPTA02"));
    EXPECT_FALSE(QFileInfo::exists("Data/~PuntenA02"));
}

// Where the set keeps a file of its own, a folder the program never made
// stops the set with words that say what to remove, not the system's own;
// the folder and the set's files stay, and once the folder is gone the set
// is written.
TEST(FileSetNote, AFolderWhereTheSetKeepsAFileIsNamedForRemoval)
{
    TempProgramFolder folder;
    const QStringList leden{"QXDKA02", "QXPTA02"};
    const struct
    {
        const char *naam;
        const char *map;
        QStringList notitie;
    } gevallen[] = {
        {"the note", "Data/~PuntenA02", {}},
        {"a temporary file that the note puts in place", "Data/~PuntenA02.QXPTA02", {"+QXPTA02"}},
        {"the temporary file of the commit", "Data/~PuntenA02.QXDKA02", {}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        QDir("Data").removeRecursively();
        QDir().mkpath(QString(g.map) + "/van de gebruiker");
        writeBytesAtomic("Data/QXDKA02", "oud");
        writeBytesAtomic("Data/QXPTA02", "punten");
        if (!g.notitie.isEmpty())
            writeLines("Data/~PuntenA02", g.notitie);
        const auto schrijf = [&]() {
            FileSet set("Data", "~PuntenA02", leden);
            set.writeBytes("QXDKA02", "nieuw");
            set.commit();
        };
        try {
            schrijf();
            ADD_FAILURE() << "no error";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(),
                      QString("Op de plaats van het bestand %1 staat een map of iets anders dan een gewoon "
                              "bestand; Korvel kan daar zijn eigen bestand niet bijhouden. Verwijder %1 "
                              "en probeer het opnieuw.")
                          .arg(g.map));
        }
        EXPECT_TRUE(QFileInfo(QString(g.map) + "/van de gebruiker").isDir());
        EXPECT_EQ(readBytes("Data/QXDKA02"), "oud");
        EXPECT_EQ(readBytes("Data/QXPTA02"), "punten");

        QDir(g.map).removeRecursively();
        schrijf();
        EXPECT_EQ(readBytes("Data/QXDKA02"), "nieuw");
    }
}

// A program folder named with letters beyond ASCII is the same folder to
// every library the program hands a path to: the file sets' renames, the
// table files (made under a temporary name and renamed), the archives of
// the zip library (one file taken from a file as well).
TEST(Paths, AFolderNamedBeyondAsciiReachesEveryLibrary)
{
    TempProgramFolder folder;
    const QString map = QDir::current().absoluteFilePath(QString::fromUtf8("Mijn map \u00e9 \u00fc \u20ac"));
    ASSERT_TRUE(QDir().mkpath(map));

    FileSet set(map, "~Set", {"A"});
    set.writeBytes("A", "nieuw");
    set.commit();
    EXPECT_EQ(readBytes(QDir(map).filePath("A")), "nieuw");

    TableDef def;
    def.fields = {textField("Naam", 20)};
    def.primaryKey = {"Naam"};
    {
        Table t(map, "Leden", def);
        t.create();
        t.open();
        t.insert();
        t["Naam"].setAsString(QString::fromUtf8("Ren\u00e9"));
        t.post();
    }
    Table weer(map, "Leden", def);
    weer.open();
    weer.first();
    EXPECT_EQ(weer.str("Naam"), QString::fromUtf8("Ren\u00e9"));

    const QString archief = QDir(map).filePath("Kopie.zip");
    writeZip(archief, {{"Lid.txt", "lid"}, {"A", {}, systemPath(QDir(map).filePath("A"))}});
    EXPECT_EQ(readZipMember(archief, "Lid.txt", 100), QByteArray("lid"));
    EXPECT_EQ(readZipMember(archief, "A", 100), QByteArray("nieuw"));
}
