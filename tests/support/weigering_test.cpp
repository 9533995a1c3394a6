// The stand-in for another system (weigering.cpp) as the tests of the
// program rely on it: a disk that ignores case takes the program's own ways
// of writing as such a disk does, and may number each spelling of a name
// apart; a disk that keeps no permissions and a folder whose entries may not
// be removed refuse the program's ways of changing them, and such a disk
// hard links; a disk that loses a renamed folder's entries shows it empty;
// a disk that writes a file only forward refuses a write before its end;
// a disk that fails to make a folder durable says so;
// the log of durable calls names them in their order; a kernel
// before 5.8 gives no mount id; and a second user (andergebruiker.h) acts
// just before the program's call that a test names.

#include "base/paths.h"
#include "base/textfile.h"

#include "andergebruiker.h"
#include "qtprint.h"
#include "tempfolder.h"
#include "weigerkind.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

#ifdef KORVEL_WEIGERING

namespace fs = std::filesystem;

QStringList namen(const QString &map)
{
    QStringList namen = QDir(map).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    namen.sort();
    return namen;
}

QByteArray inhoud(const QString &pad)
{
    QFile bestand(pad);
    return bestand.open(QIODevice::ReadOnly) ? bestand.readAll() : QByteArray("(geen bestand)");
}

void schrijf(const QString &pad, const QByteArray &bytes)
{
    QFile bestand(pad);
    ASSERT_TRUE(bestand.open(QIODevice::WriteOnly));
    ASSERT_EQ(bestand.write(bytes), bytes.size());
}

void sqlite(const QString &pad, const char *opdracht)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(libraryPath(pad).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, opdracht, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The error of a call of the system, 0 where it succeeded.
int fout(int uitkomst)
{
    return uitkomst == 0 ? 0 : errno;
}

// The error of an open, 0 where it opened (and the descriptor is closed).
int foutVanOpen(int fd)
{
    return fd < 0 ? errno : (::close(fd), 0);
}

int rijen(const QString &pad)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *vraag = nullptr;
    int aantal = -1;
    if (sqlite3_open_v2(libraryPath(pad).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Leden", -1, &vraag, nullptr) == SQLITE_OK &&
        sqlite3_step(vraag) == SQLITE_ROW)
        aantal = sqlite3_column_int(vraag, 0);
    sqlite3_finalize(vraag);
    sqlite3_close(db);
    return aantal;
}

// In the parent, runs the current test in the child on a disk that ignores
// case below a folder made for it (KORVEL_HOOFDLETTERDOOF), and is true.
bool GedraaidOpDoveSchijf()
{
    if (IsWeigerkind())
        return false;
    QTemporaryDir map;
    EXPECT_TRUE(QDir(map.path()).mkdir("doof"));
    DraaiAlsWeigerkind({{"KORVEL_HOOFDLETTERDOOF", map.filePath("doof")}});
    return true;
}

// In a folder that holds "Brief.txt" ("oud") and "Foto", each way of the
// program reaches them under another spelling; the folder then holds the
// names given and "Brief.txt" the bytes given. Outside the folder of the disk
// that ignores case, beside it under a longer name, nothing folds.
TEST(HoofdletterdoveSchijf, TheProgramsWaysOfWritingLandOnTheEntryThatStands)
{
    if (GedraaidOpDoveSchijf())
        return;
    const QString doof = qEnvironmentVariable("KORVEL_HOOFDLETTERDOOF");
    const QStringList gewoon{"Brief.txt", "Foto"};
    const struct
    {
        const char *naam;
        std::function<void(const QString &map)> doe;
        QStringList namen;
        QByteArray brief;
    } gevallen[] = {
        {"PendingFile",
         [](const QString &map) {
             PendingFile bestand(map + "/BRIEF.TXT", "nieuw");
             bestand.commit();
         },
         gewoon, "nieuw"},
        {"PendingFile made anew as an entry",
         [](const QString &map) {
             PendingFile bestand(systemPath(map + "/BRIEF.TXT"), std::nullopt, "BRIEF.TXT");
             bestand.write("nieuw", 5);
             bestand.commit();
         },
         gewoon, "nieuw"},
        {"QSaveFile",
         [](const QString &map) {
             QSaveFile bestand(map + "/brief.TXT");
             ASSERT_TRUE(bestand.open(QIODevice::WriteOnly));
             bestand.write("nieuw");
             EXPECT_TRUE(bestand.commit());
         },
         gewoon, "nieuw"},
        {"QFile truncating", [](const QString &map) { schrijf(map + "/BRIEF.TXT", "nieuw"); }, gewoon, "nieuw"},
        {"QFile new only",
         [](const QString &map) {
             QFile bestand(map + "/BRIEF.TXT");
             EXPECT_FALSE(bestand.open(QIODevice::NewOnly));
         },
         gewoon, "oud"},
        {"std::filesystem::rename",
         [](const QString &map) {
             schrijf(map + "/nieuw.tmp", "nieuw");
             fs::rename(systemPath(map + "/nieuw.tmp"), systemPath(map + "/BRIEF.TXT"));
         },
         gewoon, "nieuw"},
        {"rename to its own name in another spelling",
         [](const QString &map) { fs::rename(systemPath(map + "/brief.txt"), systemPath(map + "/BRIEF.TXT")); },
         {"BRIEF.TXT", "Foto"},
         "oud"},
        {"std::filesystem::create_directory and symlink_status",
         [](const QString &map) {
             EXPECT_FALSE(fs::create_directory(systemPath(map + "/FOTO")));
             EXPECT_EQ(fs::symlink_status(systemPath(map + "/FOTO")).type(), fs::file_type::directory);
             EXPECT_EQ(fs::symlink_status(systemPath(map + "/brief.TXT")).type(), fs::file_type::regular);
             EXPECT_EQ(fs::file_size(systemPath(map + "/BRIEF.txt")), 3u);
         },
         gewoon, "oud"},
        {"unlink", [](const QString &map) { EXPECT_TRUE(QFile::remove(map + "/brief.txt")); }, {"Foto"}, "(geen bestand)"},
        {"relative to the current folder, through ..",
         [](const QString &map) {
             const QString terug = QDir::currentPath();
             ASSERT_TRUE(QDir::setCurrent(map + "/FOTO"));
             schrijf("../BRIEF.TXT", "nieuw");
             QDir::setCurrent(terug);
         },
         gewoon, "nieuw"},
        {"openat from a folder's descriptor, through ..",
         [](const QString &map) {
             const int folder = ::open(QFile::encodeName(map + "/foto").constData(), O_RDONLY | O_DIRECTORY);
             const int fd = ::openat(folder, "../brief.TXT", O_WRONLY | O_TRUNC);
             EXPECT_EQ(::write(fd, "nieuw", 5), 5);
             ::close(fd);
             ::close(folder);
         },
         gewoon, "nieuw"},
        {"SQLite",
         [](const QString &map) {
             sqlite(map + "/Leden.db", "CREATE TABLE Leden (Nummer INTEGER)");
             sqlite(map + "/LEDEN.DB", "INSERT INTO Leden VALUES (1)");
             EXPECT_EQ(rijen(map + "/Leden.db"), 1);
         },
         {"Brief.txt", "Foto", "Leden.db"},
         "oud"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QString map = doof + '/' + g.naam;
        ASSERT_TRUE(QDir().mkpath(map + "/Foto"));
        schrijf(map + "/Brief.txt", "oud");
        g.doe(map);
        EXPECT_EQ(namen(map), g.namen);
        EXPECT_EQ(inhoud(map + "/Brief.txt"), g.brief);
    }
    const QString buiten = doof + "-buiten";
    ASSERT_TRUE(QDir().mkpath(buiten + "/Foto"));
    schrijf(buiten + "/Brief.txt", "oud");
    schrijf(buiten + "/BRIEF.TXT", "nieuw");
    EXPECT_TRUE(QDir(buiten).mkdir("FOTO"));
    EXPECT_EQ(namen(buiten), QStringList({"BRIEF.TXT", "Brief.txt", "FOTO", "Foto"}));
}

// A way of looking at a path, as the number of the entry it answers (0
// where the look fails).
template <typename Staat, typename Kijk>
std::function<unsigned long long(const char *)> kijk(Kijk roep)
{
    return [roep](const char *pad) -> unsigned long long {
        Staat s;
        if (roep(pad, &s) != 0)
            return 0;
        if constexpr (requires { s.stx_ino; })
            return s.stx_ino;
        else
            return s.st_ino;
    };
}

// The old entry points of the stat calls, as a program built against an
// older C library reaches them; 1 is the version of their answer on this
// system.
std::function<unsigned long long(const char *)> oud(const char *naam)
{
    const auto roep = reinterpret_cast<int (*)(int, const char *, struct stat *)>(dlsym(RTLD_DEFAULT, naam));
    return kijk<struct stat>([roep](const char *p, struct stat *s) { return roep(1, p, s); });
}

std::function<unsigned long long(const char *)> oudAt(const char *naam)
{
    const auto roep = reinterpret_cast<int (*)(int, int, const char *, struct stat *, int)>(dlsym(RTLD_DEFAULT, naam));
    return kijk<struct stat>([roep](const char *p, struct stat *s) { return roep(1, AT_FDCWD, p, s, 0); });
}

// On a disk that numbers each spelling of a name apart, each way of looking
// at a path gives an entry found under another spelling (its own name, or a
// folder on its path) a number of its own: the same at every look, by every
// way, from the root as from the current folder, and apart from every other
// spelling's and every entry's own. An entry under its own spelling keeps
// the number its descriptor has, also through a link. Without the setting
// every spelling has the entry's own number.
//
// A link is followed from the folder it stands in under the spelling that
// folder was reached by, as the system follows it, and a folder's number
// does not depend on a slash after its name.
TEST(EigenNummers, EachSpellingOfANameHasANumberOfItsOwn)
{
    if (GedraaidOpDoveSchijf())
        return;
    const QString doof = qEnvironmentVariable("KORVEL_HOOFDLETTERDOOF");
    ASSERT_TRUE(QDir(doof).mkdir("Foto"));
    schrijf(doof + "/Brief.txt", "oud");
    schrijf(doof + "/Foto/Kaart.txt", "oud");
    ASSERT_TRUE(QFile::link("Foto", doof + "/Naar"));
    ASSERT_TRUE(QFile::link(".", doof + "/Foto/Hier"));
    ASSERT_TRUE(QDir::setCurrent(doof));
    const auto eigen = [](const char *pad) -> unsigned long long {
        const int fd = ::open(pad, O_RDONLY);
        struct stat s;
        const bool gelukt = fd >= 0 && ::fstat(fd, &s) == 0;
        ::close(fd);
        return gelukt ? s.st_ino : 0;
    };
    const unsigned long long brief = eigen("Brief.txt"), foto = eigen("Foto"), kaart = eigen("Foto/Kaart.txt");
    ASSERT_TRUE(brief && foto && kaart);
    const int hier = ::open(".", O_RDONLY | O_DIRECTORY);
    const struct
    {
        const char *naam;
        std::function<unsigned long long(const char *pad)> nummer;
    } wijzen[] = {
        {"stat", kijk<struct stat>(::stat)},
        {"stat64", kijk<struct stat64>(::stat64)},
        {"lstat", kijk<struct stat>(::lstat)},
        {"lstat64", kijk<struct stat64>(::lstat64)},
        {"fstatat from a folder's descriptor",
         kijk<struct stat>([&](const char *p, struct stat *s) { return ::fstatat(hier, p, s, 0); })},
        {"fstatat64", kijk<struct stat64>([](const char *p, struct stat64 *s) {
             return ::fstatat64(AT_FDCWD, p, s, AT_SYMLINK_NOFOLLOW);
         })},
        {"statx",
         kijk<struct statx>([](const char *p, struct statx *s) { return ::statx(AT_FDCWD, p, 0, STATX_INO, s); })},
        {"__xstat", oud("__xstat")},
        {"__xstat64", oud("__xstat64")},
        {"__lxstat", oud("__lxstat")},
        {"__lxstat64", oud("__lxstat64")},
        {"__fxstatat", oudAt("__fxstatat")},
        {"__fxstatat64", oudAt("__fxstatat64")},
    };
    const char *spellingen[] = {"BRIEF.TXT", "brief.txt", "FOTO", "foto", "FOTO/Kaart.txt", "foto/KAART.TXT"};
    const unsigned long long eigenNummers[] = {brief, brief, foto, foto, kaart, kaart};
    const QByteArray vanafDeWortel = QFile::encodeName(doof) + '/';
    std::vector<unsigned long long> vanStat;
    for (const auto &w : wijzen) {
        SCOPED_TRACE(w.naam);
        qputenv("KORVEL_EIGEN_NUMMERS", "1");
        EXPECT_EQ(w.nummer("Brief.txt"), brief);
        EXPECT_EQ(w.nummer("Foto"), foto);
        EXPECT_EQ(w.nummer("Naar/Kaart.txt"), kaart);
        std::vector<unsigned long long> nummers;
        for (const char *spelling : spellingen) {
            SCOPED_TRACE(spelling);
            nummers.push_back(w.nummer(spelling));
            EXPECT_EQ(w.nummer(spelling), nummers.back());
            EXPECT_EQ(w.nummer((vanafDeWortel + spelling).constData()), nummers.back());
        }
        EXPECT_EQ(w.nummer("FOTO/Hier/Kaart.txt"), w.nummer("FOTO/Kaart.txt"));
        EXPECT_EQ(w.nummer("FOTO/"), w.nummer("FOTO"));
        std::set<unsigned long long> verschillend(nummers.begin(), nummers.end());
        verschillend.insert({brief, foto, kaart, 0});
        EXPECT_EQ(verschillend.size(), nummers.size() + 4);
        if (vanStat.empty())
            vanStat = nummers;
        EXPECT_EQ(nummers, vanStat);
        qunsetenv("KORVEL_EIGEN_NUMMERS");
        for (size_t i = 0; i < std::size(spellingen); ++i)
            EXPECT_EQ(w.nummer(spellingen[i]), eigenNummers[i]) << spellingen[i];
    }
    ::close(hier);
    qputenv("KORVEL_EIGEN_NUMMERS", "1");
    EXPECT_FALSE(fs::equivalent("Brief.txt", "BRIEF.TXT"));
    EXPECT_FALSE(fs::equivalent("Foto", "FOTO"));
    EXPECT_TRUE(fs::equivalent("Foto/Kaart.txt", "Naar/Kaart.txt"));
    qunsetenv("KORVEL_EIGEN_NUMMERS");
    EXPECT_TRUE(fs::equivalent("Brief.txt", "BRIEF.TXT"));
}

// Below a folder whose disk keeps no permissions, each of the program's ways
// of changing them fails as on such a disk and changes nothing, on a file
// and on a folder, also reached through a link from outside; a way that
// does not follow a last link acts on the link, which stands outside.
// Outside the folder each way works.
TEST(GeenRechten, ChangingPermissionsBelowTheFolderFailsAndChangesNothing)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    const QTemporaryDir tijdelijk;
    const QString basis = QFileInfo(tijdelijk.path()).canonicalFilePath();
    const struct
    {
        const char *naam;
        bool volgtLink;
        std::function<int(const QByteArray &pad, mode_t rechten)> zet; // the error, 0 where it worked
    } wijzen[] = {
        {"chmod", true, [](const QByteArray &p, mode_t r) { return fout(::chmod(p.constData(), r)); }},
        {"lchmod", false, [](const QByteArray &p, mode_t r) { return fout(::lchmod(p.constData(), r)); }},
        {"fchmod", true,
         [](const QByteArray &p, mode_t r) {
             const int fd = ::open(p.constData(), O_RDONLY);
             const int uitkomst = fout(::fchmod(fd, r));
             ::close(fd);
             return uitkomst;
         }},
        {"fchmodat", true, [](const QByteArray &p, mode_t r) { return fout(::fchmodat(AT_FDCWD, p.constData(), r, 0)); }},
        {"std::filesystem::permissions", true,
         [](const QByteArray &p, mode_t r) {
             std::error_code code;
             fs::permissions(p.toStdString(), fs::perms(r), code);
             return code.value();
         }},
        // Qt's bits of owner, group and others stand a nibble apart.
        {"QFile::setPermissions", true,
         [](const QByteArray &p, mode_t r) {
             const auto rechten = QFileDevice::Permissions::fromInt(int((r & 0700) << 6 | (r & 070) << 1 | (r & 07)));
             return QFile::setPermissions(QFile::decodeName(p), rechten) ? 0 : errno;
         }},
    };
    const struct
    {
        const char *naam;
        mode_t oud, nieuw;
        bool isMap;
    } ingangen[] = {{"Bestand.txt", 0644, 0600, false}, {"Map", 0755, 0700, true}};
    const auto rechtenVan = [](const QString &pad) {
        struct stat s;
        return ::stat(QFile::encodeName(pad).constData(), &s) == 0 ? s.st_mode & 07777 : mode_t(-1);
    };
    for (size_t i = 0; i < std::size(wijzen); ++i) {
        const QString binnen = basis + "/fat/" + QString::number(i), buiten = basis + "/buiten/" + QString::number(i);
        ASSERT_TRUE(QDir().mkpath(binnen) && QDir().mkpath(buiten));
        for (const auto &ingang : ingangen) {
            for (const QString &map : {binnen, buiten}) {
                const QString pad = map + '/' + ingang.naam;
                if (ingang.isMap)
                    ASSERT_TRUE(QDir().mkdir(pad));
                else
                    schrijf(pad, "oud");
                ASSERT_EQ(fout(::chmod(QFile::encodeName(pad).constData(), ingang.oud)), 0);
            }
            ASSERT_TRUE(QFile::link(binnen + '/' + ingang.naam, buiten + "/Naar" + ingang.naam));
        }
    }
    qputenv("KORVEL_GEEN_RECHTEN", QFile::encodeName(basis + "/fat"));
    for (size_t i = 0; i < std::size(wijzen); ++i) {
        const auto &w = wijzen[i];
        const QString binnen = basis + "/fat/" + QString::number(i), buiten = basis + "/buiten/" + QString::number(i);
        for (const auto &ingang : ingangen) {
            const QString eigen = binnen + '/' + ingang.naam, link = buiten + "/Naar" + ingang.naam,
                          daarbuiten = buiten + '/' + ingang.naam;
            const struct
            {
                const char *naam;
                QString pad, ingang;
                int verwacht; // the error, 0 where it works
            } gevallen[] = {
                {"below the folder", eigen, eigen, ENOSYS},
                // The system changes no permissions of a link.
                {"through a link from outside", link, eigen, w.volgtLink ? ENOSYS : EOPNOTSUPP},
                {"outside the folder", daarbuiten, daarbuiten, 0},
            };
            for (const auto &g : gevallen) {
                SCOPED_TRACE(std::string(w.naam) + ", " + ingang.naam + ", " + g.naam);
                EXPECT_EQ(w.zet(QFile::encodeName(g.pad), ingang.nieuw), g.verwacht);
                EXPECT_EQ(rechtenVan(g.ingang), g.verwacht ? ingang.oud : ingang.nieuw);
            }
        }
    }
    qunsetenv("KORVEL_GEEN_RECHTEN");
}

// Where removing is refused, each way of removing the entry at a path named
// or below it fails as for a user without the right, also where its folder
// is reached through a link, and so the folders above it, which are then
// not empty, stay too. A link is removed as itself, a name beside the path
// is not below it, and a rename passes, after which what it moved can be
// removed.
TEST(WeigerVerwijderen, RemovingAtOrBelowARefusedPathFails)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    const QTemporaryDir tijdelijk;
    const fs::path basis = systemPath(QFileInfo(tijdelijk.path()).canonicalFilePath());
    const fs::path boven = basis / "boven", weg = boven / "weg", enkel = basis / "Enkel.txt";
    fs::create_directories(weg / "Map");
    for (const fs::path &bestand : {weg / "Brief.txt", boven / "weg.oud", enkel})
        schrijf(QFile::decodeName(bestand.c_str()), "oud");
    fs::create_directory_symlink(weg, basis / "Via");
    fs::create_symlink(weg / "Brief.txt", basis / "NaarBrief");
    qputenv("KORVEL_WEIGER_VERWIJDEREN", QByteArray::fromStdString(weg.native() + '\n' + enkel.native()));
    const int map = ::open(weg.c_str(), O_RDONLY | O_DIRECTORY);
    const struct
    {
        const char *naam;
        std::function<int()> verwijder; // the error, 0 where it worked
    } gevallen[] = {
        {"unlink", [&] { return fout(::unlink((weg / "Brief.txt").c_str())); }},
        {"unlink through a link to the folder", [&] { return fout(::unlink((basis / "Via/Brief.txt").c_str())); }},
        {"unlinkat from the folder's descriptor", [&] { return fout(::unlinkat(map, "Brief.txt", 0)); }},
        {"unlinkat of a folder", [&] { return fout(::unlinkat(AT_FDCWD, (weg / "Map").c_str(), AT_REMOVEDIR)); }},
        {"rmdir", [&] { return fout(::rmdir((weg / "Map").c_str())); }},
        {"remove of a file", [&] { return fout(::remove((weg / "Brief.txt").c_str())); }},
        {"remove of a folder", [&] { return fout(::remove((weg / "Map").c_str())); }},
        {"std::filesystem::remove",
         [&] {
             std::error_code code;
             EXPECT_FALSE(fs::remove(weg / "Brief.txt", code));
             return code.value();
         }},
        {"std::filesystem::remove_all",
         [&] {
             std::error_code code;
             EXPECT_EQ(fs::remove_all(weg, code), static_cast<std::uintmax_t>(-1));
             return code.value();
         }},
        {"rmdir of the folder named", [&] { return fout(::rmdir(weg.c_str())); }},
        {"unlink of the file named", [&] { return fout(::unlink(enkel.c_str())); }},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(g.verwijder(), EACCES);
        for (const fs::path &blijft : {weg / "Brief.txt", weg / "Map", enkel})
            EXPECT_TRUE(fs::exists(blijft)) << blijft;
    }
    ::close(map);
    EXPECT_EQ(fout(::unlink((basis / "NaarBrief").c_str())), 0);
    EXPECT_TRUE(fs::exists(weg / "Brief.txt"));
    EXPECT_EQ(fout(::unlink((boven / "weg.oud").c_str())), 0);

    EXPECT_EQ(fout(::rmdir(boven.c_str())), ENOTEMPTY);
    std::error_code code;
    EXPECT_EQ(fs::remove_all(boven, code), static_cast<std::uintmax_t>(-1));
    EXPECT_EQ(code.value(), EACCES);
    EXPECT_TRUE(fs::exists(weg / "Brief.txt"));

    fs::rename(weg, boven / "verplaatst");
    fs::rename(enkel, basis / "Verplaatst.txt");
    EXPECT_GT(fs::remove_all(boven), 0u);
    EXPECT_FALSE(fs::exists(boven));
    EXPECT_TRUE(fs::remove(basis / "Verplaatst.txt"));
    qunsetenv("KORVEL_WEIGER_VERWIJDEREN");
}

// A folder at or below the path named is not made durable; a file there,
// and a folder beside it under a longer name, are.
TEST(WeigerVastleggen, AFolderAtOrBelowThePathFailsToBeMadeDurable)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    const QTemporaryDir tijdelijk;
    const fs::path basis = systemPath(QFileInfo(tijdelijk.path()).canonicalFilePath());
    const fs::path map = basis / "map";
    fs::create_directories(map / "binnen");
    fs::create_directories(basis / "map2");
    schrijf(QFile::decodeName((map / "Brief.txt").c_str()), "brief");
    qputenv("KORVEL_WEIGER_VASTLEGGEN", QByteArray::fromStdString(map.native()));
    const struct
    {
        fs::path pad;
        int fout;
    } gevallen[] = {{map, EIO}, {map / "binnen", EIO}, {map / "Brief.txt", 0}, {basis / "map2", 0}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.pad);
        const int fd = ::open(g.pad.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(fout(::fsync(fd)), g.fout);
        ::close(fd);
    }
    qunsetenv("KORVEL_WEIGER_VASTLEGGEN");
}

// A commit of both kinds of PendingFile, on a disk that ignores case, under
// another spelling: the data is synced before the renaming that puts it in
// place, every path named as the system took it, a failure with the
// system's name of its error. The log's own writes pass where every other
// write is refused.
TEST(SysteemLog, APendingFilesCommitIsLoggedInOrder)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    const QTemporaryDir tijdelijk;
    const QString map = QDir(tijdelijk.path()).filePath("doof");
    const QString logMap = QDir(tijdelijk.path()).filePath("log");
    ASSERT_TRUE(QDir().mkpath(map) && QDir().mkpath(logMap));
    const QString d = QRegularExpression::escape(map);
    const struct
    {
        const char *naam;
        std::function<void()> schrijf;
        QString regels;
    } gevallen[] = {
        {"PendingFile",
         [&] {
             PendingFile bestand(map + "/BRIEF.TXT", "nieuw");
             bestand.commit();
         },
         // Qt may link a file without a name before the rename.
         "f(?:data)?sync [^\n]+ = 0\n(?:linkat [^\n]+\n)*rename " + d + "/[^/\n]+ " + d + "/Brief\\.txt = 0\n"},
        {"PendingFile made anew as an entry",
         [&] {
             PendingFile bestand(systemPath(map + "/BRIEF.TXT"), std::nullopt, "BRIEF.TXT");
             bestand.write("nieuw", 5);
             bestand.commit();
         },
         "fsync (" + d + "/\\.~kv[^/\n]{6}) = 0\nrename \\1 " + d + "/Brief\\.txt = 0\n"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QString log = logMap + "/" + g.naam;
        schrijf(map + "/Brief.txt", "oud");
        qputenv("KORVEL_HOOFDLETTERDOOF", QFile::encodeName(map));
        qputenv("KORVEL_WEIGER_SCHRIJVEN", QFile::encodeName(logMap));
        qputenv("KORVEL_SYSTEEMLOG", QFile::encodeName(log));
        g.schrijf();
        ::unlink(QFile::encodeName(map + "/Weg.txt").constData());
        qunsetenv("KORVEL_SYSTEEMLOG");
        qunsetenv("KORVEL_WEIGER_SCHRIJVEN");
        qunsetenv("KORVEL_HOOFDLETTERDOOF");
        const QString regels = SysteemLog(log).join('\n') + '\n';
        const QRegularExpression verwacht(QStringLiteral("^") + g.regels + "unlink " + d + "/Weg\\.txt = -1 ENOENT\n$");
        EXPECT_TRUE(verwacht.match(regels).hasMatch()) << regels.toStdString();
        EXPECT_EQ(namen(map), QStringList{"Brief.txt"});
        EXPECT_EQ(inhoud(map + "/Brief.txt"), "nieuw");
    }
}

// Below a folder whose disk keeps no permissions no hard link is made, as
// such a disk takes none: each of the program's ways of linking fails
// where the old or the new path lies there, also where the new one is
// reached through a link from outside, and makes nothing. Outside the
// folder each way links. No file without a name is made there either, so
// that a safe write takes a temporary file with a name, as on such a disk.
TEST(GeenRechten, HardLinksAtEitherPathBelowTheFolderFailAndMakeNothing)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    const QTemporaryDir tijdelijk;
    const fs::path basis = systemPath(QFileInfo(tijdelijk.path()).canonicalFilePath());
    const fs::path fat = basis / "fat", buiten = basis / "buiten";
    fs::create_directories(fat);
    fs::create_directories(buiten);
    fs::create_directory_symlink(fat, buiten / "NaarFat");
    for (const fs::path &bestand : {fat / "Brief.txt", buiten / "Brief.txt"})
        schrijf(QFile::decodeName(bestand.c_str()), "oud");
    const struct
    {
        const char *naam;
        std::function<int(const fs::path &van, const fs::path &naar)> link; // the error, 0 where it worked
    } wijzen[] = {
        {"link", [](const fs::path &van, const fs::path &naar) { return fout(::link(van.c_str(), naar.c_str())); }},
        {"linkat", [](const fs::path &van,
                      const fs::path &naar) { return fout(::linkat(AT_FDCWD, van.c_str(), AT_FDCWD, naar.c_str(), 0)); }},
        {"linkat from the folders' descriptors, following a link",
         [](const fs::path &van, const fs::path &naar) {
             const int vanMap = ::open(van.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
             const int naarMap = ::open(naar.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
             const int uitkomst = fout(
                 ::linkat(vanMap, van.filename().c_str(), naarMap, naar.filename().c_str(), AT_SYMLINK_FOLLOW));
             ::close(vanMap);
             ::close(naarMap);
             return uitkomst;
         }},
        {"std::filesystem::create_hard_link",
         [](const fs::path &van, const fs::path &naar) {
             std::error_code code;
             fs::create_hard_link(van, naar, code);
             return code.value();
         }},
    };
    const struct
    {
        const char *naam;
        fs::path van, naar;
        int verwacht; // the error, 0 where it links
    } gevallen[] = {
        {"both below the folder", fat / "Brief.txt", fat / "Link", EPERM},
        {"the old path below it", fat / "Brief.txt", buiten / "Link", EPERM},
        {"the new path below it", buiten / "Brief.txt", fat / "Link", EPERM},
        {"the new path below it through a link from outside", buiten / "Brief.txt", buiten / "NaarFat/Link", EPERM},
        {"both outside", buiten / "Brief.txt", buiten / "Link", 0},
    };
    qputenv("KORVEL_GEEN_RECHTEN", QByteArray::fromStdString(fat.native()));
    for (const auto &w : wijzen) {
        for (const auto &g : gevallen) {
            SCOPED_TRACE(std::string(w.naam) + ", " + g.naam);
            EXPECT_EQ(w.link(g.van, g.naar), g.verwacht);
            EXPECT_EQ(fs::exists(fs::symlink_status(g.naar)), g.verwacht == 0);
            fs::remove(g.naar);
        }
    }
    const int naamloos = ::open(fat.c_str(), O_TMPFILE | O_RDWR, 0600);
    EXPECT_EQ(naamloos < 0 ? errno : (::close(naamloos), 0), EOPNOTSUPP);
    QSaveFile veilig(QFile::decodeName((fat / "Veilig.txt").c_str()));
    ASSERT_TRUE(veilig.open(QIODevice::WriteOnly));
    veilig.write("veilig");
    EXPECT_TRUE(veilig.commit()) << veilig.errorString().toStdString();
    PendingFile(QFile::decodeName((fat / "Lijst.txt").c_str()), "lijst").commit();
    qunsetenv("KORVEL_GEEN_RECHTEN");
    EXPECT_EQ(inhoud(QFile::decodeName((fat / "Veilig.txt").c_str())), "veilig");
    EXPECT_EQ(inhoud(QFile::decodeName((fat / "Lijst.txt").c_str())), "lijst");
    EXPECT_EQ(fout(::link((fat / "Brief.txt").c_str(), (fat / "Link").c_str())), 0);
}

// Below the folder of a disk that writes a file only forward, each way of
// writing that starts before the file's end fails and changes nothing, and
// so does a change of its length that does not shorten it; what writes on
// at the end, or shortens, works there as outside.
TEST(GeenTerugschrijven, BelowTheFolderAFileIsWrittenFromItsStartToItsEndOnly)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    const QTemporaryDir tijdelijk;
    const QString basis = QFileInfo(tijdelijk.path()).canonicalFilePath();
    ASSERT_TRUE(QDir().mkpath(basis + "/fat") && QDir().mkpath(basis + "/buiten"));
    const auto geschreven = [](ssize_t n, ssize_t verwacht) { return n == verwacht ? 0 : n < 0 ? errno : EIO; };
    const auto naar = [](int fd, off_t plek) { return ::lseek(fd, plek, SEEK_SET); };
    static char x[] = "X", de[] = "de";
    const struct
    {
        const char *naam;
        int vlaggen;
        std::function<int(int fd)> doe; // the error, 0 where it worked
        QByteArray na;                  // the file after it where it worked
        int verwacht;                   // the error below the folder
    } gevallen[] = {
        {"write at the end", O_RDWR, [&](int fd) { return naar(fd, 3), geschreven(::write(fd, de, 2), 2); }, "abcde", 0},
        {"write before the end", O_RDWR, [&](int fd) { return naar(fd, 1), geschreven(::write(fd, x, 1), 1); }, "aXc",
         EPERM},
        {"write appending", O_RDWR | O_APPEND, [&](int fd) { return geschreven(::write(fd, de, 2), 2); }, "abcde", 0},
        {"pwrite at the end", O_RDWR, [&](int fd) { return geschreven(::pwrite(fd, de, 2, 3), 2); }, "abcde", 0},
        {"pwrite before the end", O_RDWR, [&](int fd) { return geschreven(::pwrite(fd, x, 1, 1), 1); }, "aXc", EPERM},
        {"writev before the end", O_RDWR,
         [&](int fd) {
             const iovec deel{x, 1};
             return naar(fd, 1), geschreven(::writev(fd, &deel, 1), 1);
         },
         "aXc", EPERM},
        {"pwritev before the end", O_RDWR,
         [&](int fd) {
             const iovec deel{x, 1};
             return geschreven(::pwritev(fd, &deel, 1, 1), 1);
         },
         "aXc", EPERM},
        {"ftruncate to its length", O_RDWR, [](int fd) { return fout(::ftruncate(fd, 3)); }, "abc", EPERM},
        {"ftruncate longer", O_RDWR, [](int fd) { return fout(::ftruncate(fd, 5)); }, QByteArray("abc\0\0", 5), EPERM},
        {"ftruncate shorter", O_RDWR, [](int fd) { return fout(::ftruncate(fd, 1)); }, "a", 0},
    };
    qputenv("KORVEL_GEEN_TERUGSCHRIJVEN", QFile::encodeName(basis + "/fat"));
    for (const auto &g : gevallen) {
        for (const QString map : {"fat", "buiten"}) {
            SCOPED_TRACE(std::string(g.naam) + " in " + map.toStdString());
            const QString pad = basis + '/' + map + "/Archief.zip";
            QFile::remove(pad);
            schrijf(pad, "abc");
            const int fd = ::open(QFile::encodeName(pad).constData(), g.vlaggen);
            ASSERT_GE(fd, 0);
            const int verwacht = map == "fat" ? g.verwacht : 0;
            EXPECT_EQ(g.doe(fd), verwacht);
            ::close(fd);
            EXPECT_EQ(inhoud(pad), verwacht ? QByteArray("abc") : g.na);
        }
    }
    qunsetenv("KORVEL_GEEN_TERUGSCHRIJVEN");
}

// Where the mount id is hidden, statx answers as a kernel before 5.8 does,
// without the id, the unique id or the mark of a mount's root, through a
// path and through a descriptor, and keeps the rest of its answer. At the
// first level the descriptor's fdinfo of /proc still names the mount; at
// the second no file of /proc that names it opens, by any of the program's
// ways of opening, under any name of the process or its thread, and no
// file handle is given; other files of /proc open.
TEST(GeenKoppelnummer, StatxHidesTheMountIdAndAtTheSecondLevelNothingNamesIt)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    constexpr unsigned kUniek = 0x4000; // STATX_MNT_ID_UNIQUE, from Linux 6.8
    const QTemporaryDir tijdelijk;
    const QString bestand = tijdelijk.filePath("Bestand.txt");
    schrijf(bestand, "inhoud");
    const int fd = ::open(QFile::encodeName(bestand).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const std::string proces = std::to_string(getpid()), draad = std::to_string(gettid()), nummer = std::to_string(fd);
    // The files of /proc that name the mount (a descriptor's fdinfo, a
    // mountinfo), and two that do not.
    const struct
    {
        std::string pad;
        bool noemtKoppeling;
    } procBestanden[] = {
        {"/proc/self/fdinfo/" + nummer, true},
        {"/proc/" + proces + "/fdinfo/" + nummer, true},
        {"/proc/thread-self/fdinfo/" + nummer, true},
        {"/proc/self/task/" + draad + "/fdinfo/" + nummer, true},
        {"/proc/self/mountinfo", true},
        {"/proc/" + proces + "/mountinfo", true},
        {"/proc/" + proces + "/task/" + draad + "/mountinfo", true},
        {"/proc/self/status", false},
        {"/proc/self/mounts", false},
    };
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY);
    const struct
    {
        const char *naam;
        std::function<int(const std::string &pad)> open; // the error, 0 where it opened
    } wijzen[] = {
        {"open",
         [](const std::string &pad) {
             const int f = ::open(pad.c_str(), O_RDONLY);
             return f < 0 ? errno : (::close(f), 0);
         }},
        {"openat from the descriptor of /proc",
         [proc](const std::string &pad) {
             const int f = ::openat(proc, pad.c_str() + std::strlen("/proc/"), O_RDONLY);
             return f < 0 ? errno : (::close(f), 0);
         }},
        {"fopen",
         [](const std::string &pad) {
             FILE *f = std::fopen(pad.c_str(), "r");
             return f ? (std::fclose(f), 0) : errno;
         }},
        {"QFile",
         [](const std::string &pad) {
             QFile f(QString::fromStdString(pad));
             return f.open(QIODevice::ReadOnly) ? 0 : errno;
         }},
    };
    struct Antwoord
    {
        int uitkomst;
        struct statx staat;
    };
    const auto kijkNaar = [fd](const char *pad) {
        Antwoord a{};
        a.uitkomst = ::statx(*pad ? AT_FDCWD : fd, pad, *pad ? 0 : AT_EMPTY_PATH,
                             STATX_BASIC_STATS | STATX_MNT_ID | kUniek, &a.staat);
        return a;
    };
    const auto handvat = [fd] {
        alignas(struct file_handle) unsigned char ruimte[sizeof(struct file_handle) + MAX_HANDLE_SZ] = {};
        auto *h = reinterpret_cast<struct file_handle *>(ruimte);
        h->handle_bytes = MAX_HANDLE_SZ;
        int koppeling = -1;
        return fout(::name_to_handle_at(fd, "", h, &koppeling, AT_EMPTY_PATH));
    };
    // The answers of the system, "/" a mount's root, the file's folder one
    // where the system says so.
    const char *paden[] = {"/", ""};
    std::vector<Antwoord> eigen;
    for (const char *pad : paden)
        eigen.push_back(kijkNaar(pad));
    const int eigenHandvat = handvat();
    for (const char *niveau : {"1", "2"}) {
        SCOPED_TRACE(niveau);
        const bool overal = niveau[0] == '2';
        qputenv("KORVEL_GEEN_KOPPELNUMMER", niveau);
        for (size_t i = 0; i < std::size(paden); ++i) {
            SCOPED_TRACE(*paden[i] ? paden[i] : "the descriptor");
            const Antwoord a = kijkNaar(paden[i]);
            ASSERT_EQ(a.uitkomst, 0);
            EXPECT_EQ(a.staat.stx_mask & (STATX_MNT_ID | kUniek), 0u);
            EXPECT_EQ(a.staat.stx_mnt_id, 0u);
            EXPECT_EQ(a.staat.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT, 0u);
            EXPECT_EQ(a.staat.stx_attributes & STATX_ATTR_MOUNT_ROOT, 0u);
            EXPECT_EQ(a.staat.stx_mask, eigen[i].staat.stx_mask & ~(STATX_MNT_ID | kUniek));
            EXPECT_EQ(a.staat.stx_ino, eigen[i].staat.stx_ino);
            EXPECT_EQ(a.staat.stx_attributes_mask, eigen[i].staat.stx_attributes_mask & ~STATX_ATTR_MOUNT_ROOT);
        }
        for (const auto &w : wijzen) {
            for (const auto &b : procBestanden) {
                SCOPED_TRACE(std::string(w.naam) + " " + b.pad);
                EXPECT_EQ(w.open(b.pad), overal && b.noemtKoppeling ? EACCES : 0);
            }
        }
        EXPECT_EQ(inhoud(QString::fromStdString(procBestanden[0].pad)).contains("\nmnt_id:"), !overal);
        EXPECT_EQ(handvat(), overal ? EOPNOTSUPP : eigenHandvat);
    }
    qunsetenv("KORVEL_GEEN_KOPPELNUMMER");
    EXPECT_EQ(kijkNaar("/").staat.stx_mask, eigen[0].staat.stx_mask);
    // Where the system gives the mark, "/" has it.
    EXPECT_TRUE(!(eigen[0].staat.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) ||
                (eigen[0].staat.stx_attributes & STATX_ATTR_MOUNT_ROOT));
    ::close(proc);
    ::close(fd);
}

// The names that a listing of the descriptor's folder gives, . and .. among
// them, opened as the program lists a folder it holds open.
std::set<std::string> gelezen(int mapFd)
{
    DIR *lijst = ::fdopendir(::openat(mapFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!lijst)
        return {"(geen lijst)"};
    std::set<std::string> namen;
    while (const dirent *ingang = ::readdir(lijst))
        namen.insert(ingang->d_name);
    ::closedir(lijst);
    return namen;
}

// Below the folder of a disk that shows a renamed folder empty, a folder
// renamed by each of the program's ways, also into the folder or out of
// it, lists empty under its new name by every way of listing, while what
// it held is still found by name, as the kernel answers it from its cache:
// by path, through a link from outside, or from the renamed folder's
// descriptor, which opens as the program opens it, with its . and ..;
// renamed again, out of the folder, it stays empty. A folder
// renamed outside the folder, a file renamed in it and a folder renamed
// before the setting was on keep their entries, and without the setting
// every folder shows them. A renamed folder removed is forgotten, and so
// is one replaced; of two folders exchanged, each shows empty.
TEST(HernoemdLeeg, ARenamedFolderListsEmptyWhileItsEntriesAreStillFoundByName)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    const QTemporaryDir tijdelijk;
    const fs::path basis = systemPath(QFileInfo(tijdelijk.path()).canonicalFilePath());
    const fs::path fat = basis / "fat", buiten = basis / "buiten";
    fs::create_directories(fat);
    fs::create_directories(buiten);
    // A folder that holds the file f and the folder s, which holds t.
    const auto maak = [](const fs::path &map) {
        fs::create_directories(map / "s");
        for (const fs::path &bestand : {map / "f", map / "s/t"})
            schrijf(QFile::decodeName(bestand.c_str()), "inhoud");
    };
    using Hernoem = std::function<void(const fs::path &van, const fs::path &naar)>;
    const auto vanuitMappen = [](const fs::path &van, const fs::path &naar, const std::function<int(int, int)> &roep) {
        const int vanMap = ::open(van.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        const int naarMap = ::open(naar.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        EXPECT_EQ(fout(roep(vanMap, naarMap)), 0) << van << " " << naar;
        ::close(vanMap);
        ::close(naarMap);
    };
    const Hernoem hernoem = [](const fs::path &van, const fs::path &naar) { fs::rename(van, naar); };
    const Hernoem hernoemAt = [&](const fs::path &van, const fs::path &naar) {
        vanuitMappen(van, naar,
                     [&](int a, int b) { return ::renameat(a, van.filename().c_str(), b, naar.filename().c_str()); });
    };
    const Hernoem zonderVervangen = [&](const fs::path &van, const fs::path &naar) {
        vanuitMappen(van, naar, [&](int a, int b) {
            return ::renameat2(a, van.filename().c_str(), b, naar.filename().c_str(), RENAME_NOREPLACE);
        });
    };
    // Exchanged with a folder made for it, which holds f.
    const Hernoem ruil = [&](const fs::path &van, const fs::path &naar) {
        fs::create_directory(naar);
        schrijf(QFile::decodeName((naar / "f").c_str()), "ander");
        vanuitMappen(van, naar, [&](int a, int b) {
            return ::renameat2(a, van.filename().c_str(), b, naar.filename().c_str(), RENAME_EXCHANGE);
        });
    };
    const struct
    {
        const char *naam;
        fs::path gemaakt;                                    // made with f and s/t
        std::vector<std::pair<fs::path, fs::path>> hernoemd; // renamed in turn
        fs::path map;                                        // looked into
        Hernoem hoe;
        bool vooraf; // renamed before the setting was on
        bool leeg;
    } gevallen[] = {
        {"rename below the folder", fat / "1", {{fat / "1", fat / "1b"}}, fat / "1b", hernoem, false, true},
        {"renameat from the folders' descriptors", fat / "2", {{fat / "2", fat / "2b"}}, fat / "2b", hernoemAt, false, true},
        {"renameat2 without replacing", fat / "3", {{fat / "3", fat / "3b"}}, fat / "3b", zonderVervangen, false, true},
        {"into the folder", buiten / "4", {{buiten / "4", fat / "4"}}, fat / "4", hernoem, false, true},
        {"out of the folder, then renamed again outside it",
         fat / "5",
         {{fat / "5", buiten / "5"}, {buiten / "5", buiten / "5b"}},
         buiten / "5b",
         hernoemAt,
         false,
         true},
        {"exchanged with a folder outside", fat / "6", {{fat / "6", buiten / "6"}}, buiten / "6", ruil, false, true},
        {"outside the folder", buiten / "7", {{buiten / "7", buiten / "7b"}}, buiten / "7b", hernoem, false, false},
        {"a file below the folder",
         fat / "8",
         {{fat / "8/f", fat / "8/g"}, {fat / "8/g", fat / "8/f"}},
         fat / "8",
         hernoem,
         false,
         false},
        {"before the setting was on", fat / "9", {{fat / "9", fat / "9b"}}, fat / "9b", hernoem, true, false},
    };
    // The ways to look for f or s/t in the folder, from its descriptor
    // where one is given, each with the error it answers where found.
    const struct
    {
        const char *naam;
        std::function<int(const fs::path &map, int mapFd)> zoek; // the error, 0 where found
        int gevonden;
    } wijzen[] = {
        {"open", [](const fs::path &map, int) { return foutVanOpen(::open((map / "f").c_str(), O_RDONLY)); }, 0},
        {"stat",
         [](const fs::path &map, int) {
             struct stat staat;
             return fout(::stat((map / "f").c_str(), &staat));
         },
         0},
        {"access", [](const fs::path &map, int) { return fout(::access((map / "f").c_str(), F_OK)); }, 0},
        {"QFile",
         [](const fs::path &map, int) {
             QFile bestand(QFile::decodeName((map / "f").c_str()));
             return bestand.open(QIODevice::ReadOnly) ? 0 : errno;
         },
         0},
        {"stat of a folder below",
         [](const fs::path &map, int) {
             struct stat staat;
             return fout(::stat((map / "s/t").c_str(), &staat));
         },
         0},
        {"stat through a link from outside",
         [&](const fs::path &map, int) {
             const fs::path link = basis / ("naar-" + map.filename().native());
             fs::create_directory_symlink(map, link);
             struct stat staat;
             const int uitkomst = fout(::stat((link / "f").c_str(), &staat));
             fs::remove(link);
             return uitkomst;
         },
         0},
        {"openat from the descriptor",
         [](const fs::path &, int mapFd) { return foutVanOpen(::openat(mapFd, "f", O_RDONLY)); }, 0},
        {"fstatat from the descriptor",
         [](const fs::path &, int mapFd) {
             struct stat staat;
             return fout(::fstatat(mapFd, "f", &staat, AT_SYMLINK_NOFOLLOW));
         },
         0},
        {"statx from the descriptor",
         [](const fs::path &, int mapFd) {
             struct statx staat;
             return fout(::statx(mapFd, "f", AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO, &staat));
         },
         0},
        {"readlinkat from the descriptor",
         [](const fs::path &, int mapFd) {
             char doel[16];
             return ::readlinkat(mapFd, "f", doel, sizeof doel) < 0 ? errno : 0;
         },
         EINVAL},
    };
    for (const auto &g : gevallen) {
        maak(g.gemaakt);
        for (const auto &[van, naar] : g.hernoemd)
            if (g.vooraf)
                g.hoe(van, naar);
    }
    qputenv("KORVEL_HERNOEMD_LEEG", QByteArray::fromStdString(fat.native()));
    for (const auto &g : gevallen)
        for (const auto &[van, naar] : g.hernoemd)
            if (!g.vooraf)
                g.hoe(van, naar);
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const std::set<std::string> getoond = g.leeg ? std::set<std::string>() : std::set<std::string>{"f", "s"};
        // Opened as the program opens the folder it renamed.
        const int boven = ::open(g.map.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        const int mapFd = ::openat(boven, g.map.filename().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ::close(boven);
        ASSERT_GE(mapFd, 0) << std::strerror(errno);
        std::set<std::string> metPunten = getoond;
        metPunten.insert({".", ".."});
        EXPECT_EQ(gelezen(mapFd), metPunten);
        EXPECT_EQ(namen(QFile::decodeName(g.map.c_str())), g.leeg ? QStringList() : QStringList({"f", "s"}));
        std::set<std::string> doorlopen;
        for (const fs::directory_entry &ingang : fs::directory_iterator(g.map))
            doorlopen.insert(ingang.path().filename().native());
        EXPECT_EQ(doorlopen, getoond);
        for (const auto &w : wijzen) {
            SCOPED_TRACE(w.naam);
            EXPECT_EQ(w.zoek(g.map, mapFd), w.gevonden);
        }
        struct stat staat;
        for (const char *punt : {".", ".."})
            EXPECT_EQ(fout(::fstatat(mapFd, punt, &staat, 0)), 0) << punt;
        ::close(mapFd);
    }
    // The folder that the exchange took into the folder shows empty too.
    EXPECT_EQ(namen(QFile::decodeName((fat / "6").c_str())), QStringList());
    // A folder made anew where a renamed one was removed, and one renamed
    // outside the folder over a renamed one, show their entries.
    for (const char *naam : {"weg", "over"})
        fs::create_directory(fat / naam);
    fs::rename(fat / "weg", fat / "weg2");
    fs::rename(fat / "over", buiten / "over");
    EXPECT_TRUE(fs::remove(fat / "weg2"));
    maak(fat / "weg2");
    maak(buiten / "nieuw");
    fs::rename(buiten / "nieuw", buiten / "over");
    for (const fs::path &map : {fat / "weg2", buiten / "over"})
        EXPECT_EQ(namen(QFile::decodeName(map.c_str())), QStringList({"f", "s"})) << map;
    qunsetenv("KORVEL_HERNOEMD_LEEG");
    EXPECT_EQ(namen(QFile::decodeName((fat / "1b").c_str())), QStringList({"f", "s"}));
}

// A program folder of the plain user's (as AlsGewoneGebruiker makes one)
// that the second user may enter, with a folder of the second user's,
// Andermans, which holds the folder Oud; the folder Buiten holds an Oud of
// the plain user's. The second user's acts rename Andermans/Oud to Weg and
// back.
struct AndermansMap
{
    TempProgramFolder tijdelijk{ProgrammamapVoorGewoneGebruiker()};
    fs::path map = systemPath(tijdelijk.path()), andermans = map / "Andermans", buiten = map / "Buiten";
    std::function<void()> weg = [this] { fs::rename(andermans / "Oud", andermans / "Weg"); };
    std::function<void()> terug = [this] { fs::rename(andermans / "Weg", andermans / "Oud"); };

    AndermansMap()
    {
        fs::create_directories(andermans / "Oud");
        fs::create_directories(buiten / "Oud");
        fs::permissions(map, fs::perms(0755));
        for (const fs::path &pad : {andermans, andermans / "Oud"})
            EXPECT_EQ(lchown(pad.c_str(), kAndereGebruiker, kAndereGebruiker), 0) << pad;
    }

    // The work run as the plain user, who owns all but Andermans.
    ::testing::AssertionResult alsGewoneGebruiker(const std::function<void()> &werk) const
    {
        return AlsGewoneGebruiker(map, werk,
                                  [this](const fs::path &pad) { return pad.native().starts_with(andermans.native()); });
    }

    // Oud back in its place where an act left it as Weg.
    void zetTerug() const
    {
        if (fs::exists(andermans / "Weg"))
            fs::rename(andermans / "Weg", andermans / "Oud");
    }

    // The program's calls, each on Andermans/Oud but the first, on
    // Buiten/Oud, in order (kRondgang): for each, whether it found Oud ('1')
    // or not ('0'). The folder's descriptor is opened before, as the caller
    // sets KORVEL_ANDERE_DAAD only after.
    static constexpr int kRondgang = 6;
    std::string rondgang(int mapFd) const
    {
        const auto open = [](int f) { return f >= 0 && ::close(f) == 0; };
        struct stat staat;
        const std::string oud = (andermans / "Oud").native();
        const bool gevonden[kRondgang] = {
            open(::open((buiten / "Oud").c_str(), O_RDONLY | O_DIRECTORY)),
            ::stat(oud.c_str(), &staat) == 0,
            open(::open(oud.c_str(), O_RDONLY | O_DIRECTORY)),
            open(::openat(mapFd, "Oud", O_RDONLY | O_DIRECTORY)),
            ::lstat(oud.c_str(), &staat) == 0,
            open(::open(oud.c_str(), O_RDONLY | O_DIRECTORY)),
        };
        std::string uit;
        for (const bool g : gevonden)
            uit += g ? '1' : '0';
        return uit;
    }

    // As the plain user, the round of calls under the setting; fails where
    // it found Oud otherwise than expected.
    ::testing::AssertionResult rondgangMet(const QByteArray &instelling, const std::string &verwacht) const
    {
        return alsGewoneGebruiker([&] {
            const int mapFd = ::open(andermans.c_str(), O_RDONLY | O_DIRECTORY);
            qputenv("KORVEL_ANDERE_DAAD", instelling);
            const std::string gevonden = rondgang(mapFd);
            qunsetenv("KORVEL_ANDERE_DAAD");
            ::close(mapFd);
            if (gevonden != verwacht)
                throw std::runtime_error("Oud found at the calls " + gevonden + ", expected at " + verwacht);
        });
    }
};

// In the parent, runs the current test in the child, and is true; also
// where no second user can act, the test then skipped with the reason.
bool GedraaidMetAndereGebruiker()
{
    if (const std::string reden = GeenAndereGebruiker(); !reden.empty()) {
        [&reden] { GTEST_SKIP() << reden; }();
        return true;
    }
    if (IsWeigerkind())
        return false;
    DraaiAlsWeigerkind();
    return true;
}

// Success where the result is a failure whose message holds the text.
::testing::AssertionResult zegt(const ::testing::AssertionResult &uitkomst, const std::string &tekst)
{
    if (!uitkomst && std::string(uitkomst.message()).find(tekst) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (uitkomst ? "success" : uitkomst.message()) << " does not say " << tekst;
}

// The second user runs its acts in turn, each when the test asks and done
// when the asking returns, as that user: what it makes is its own, and what
// only the first user or root may change it cannot. What failed, and an act
// asked for beyond those given, is said. No program that the test starts
// holds the process's socket.
TEST(AndereGebruiker, RunsItsActsInTurnAsTheSecondUser)
{
    if (const std::string reden = GeenAndereGebruiker(); !reden.empty())
        GTEST_SKIP() << reden;
    AndermansMap m;
    const fs::path briefje = m.andermans / "Briefje.txt";
    AndereGebruiker ander({[&] {
                               QFile bestand(QFile::decodeName(briefje.c_str()));
                               if (!bestand.open(QIODevice::WriteOnly))
                                   throw std::runtime_error(bestand.errorString().toStdString());
                           },
                           [&] { fs::rename(m.buiten, m.map / "Elders"); }});
    EXPECT_EQ(ander.gedaan(), 0);
    EXPECT_TRUE(ander.doeNu());
    struct stat staat;
    ASSERT_EQ(::stat(briefje.c_str(), &staat), 0);
    EXPECT_EQ(staat.st_uid, kAndereGebruiker);
    EXPECT_EQ(staat.st_gid, kAndereGebruiker);

    const ::testing::AssertionResult geweigerd = ander.doeNu();
    EXPECT_TRUE(zegt(geweigerd, "act 2 of the second user: "));
    EXPECT_TRUE(zegt(geweigerd, std::strerror(EACCES)));
    EXPECT_TRUE(fs::exists(m.buiten));
    const ::testing::AssertionResult geen = ander.doeNu();
    EXPECT_TRUE(zegt(geen, "act 3 of the second user: no act left: 2 given"));
    EXPECT_EQ(ander.gedaan(), 3);
    const ::testing::AssertionResult fouten = ander.zonderFouten();
    EXPECT_FALSE(fouten);
    EXPECT_EQ(std::string(fouten.message()), std::string(geweigerd.message()) + '\n' + geen.message());

    const QByteArray socket = ander.voor("open", 1).split(':').at(2);
    EXPECT_EQ(QProcess::execute("/bin/sh", {"-c", "! test -e /proc/self/fd/" + socket}), 0);
}

// An act armed before the n-th call of a kind runs just before that call of
// the program, which runs as the plain user, and not before: the calls
// before it find Oud, the calls after it do not. A group counts each of its
// calls, "*" every call, a call's own name that call alone; where a path is
// given only the calls at or below it count (a call from a folder's
// descriptor by the path it names), and a name that merely begins alike
// does not. Each line's act runs once, in the order of the lines; an act
// armed beyond the program's calls runs not at all.
TEST(AndereDaad, RunsJustBeforeTheNthCallOfItsKindAtOrBelowItsPath)
{
    if (GedraaidMetAndereGebruiker())
        return;
    AndermansMap m;
    const std::string a = m.andermans.native();
    struct Daad
    {
        const char *soort;
        int n;
        std::string onder;
    };
    // The calls: Buiten/Oud opened; then on Andermans/Oud stat, open, openat,
    // lstat, open.
    const struct
    {
        const char *naam;
        std::vector<Daad> daden;
        const char *gevonden; // Oud found at each call
        int gedaan;
    } gevallen[] = {
        {"the first open below the folder", {{"open", 1, a}}, "110000", 1},
        {"the group counts openat", {{"open", 2, a}}, "111000", 1},
        {"without a path every open counts", {{"open", 2, ""}}, "110000", 1},
        {"a call by its own name", {{"openat", 1, a}}, "111000", 1},
        {"the group of looks", {{"stat", 2, a}}, "111100", 1},
        {"lstat by its own name", {{"lstat", 1, a}}, "111100", 1},
        {"every call", {{"*", 3, a}}, "111000", 1},
        {"below another folder", {{"open", 1, m.buiten.native()}}, "100000", 1},
        {"at the entry itself, with a slash", {{"open", 1, a + "/Oud/"}}, "110000", 1},
        {"a name that begins alike", {{"open", 1, a + "/Ou"}}, "111111", 0},
        {"beyond the calls", {{"open", 4, a}}, "111111", 0},
        {"a kind the program does not call", {{"rename", 1, ""}}, "111111", 0},
        {"two acts, in turn", {{"stat", 1, a}, {"open", 3, a}}, "100001", 2},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        m.zetTerug();
        AndereGebruiker ander({m.weg, m.terug});
        QByteArrayList regels;
        for (const Daad &d : g.daden)
            regels << ander.voor(d.soort, d.n, d.onder);
        EXPECT_TRUE(m.rondgangMet(regels.join('\n'), g.gevonden));
        EXPECT_EQ(ander.gedaan(), g.gedaan);
        EXPECT_TRUE(ander.zonderFouten());
    }
}

// With "*" and n looped from 1, as DoodBijStap loops over steps, the act
// meets every call of the program below the path in turn, until n passes
// the last and the act runs no more: here after the five calls on
// Andermans/Oud.
TEST(AndereDaad, TheStarMeetsEveryCallBelowThePathInTurn)
{
    if (GedraaidMetAndereGebruiker())
        return;
    AndermansMap m;
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LE(n, AndermansMap::kRondgang);
        m.zetTerug();
        AndereGebruiker ander({m.weg});
        EXPECT_TRUE(m.rondgangMet(ander.voor("*", n, m.andermans),
                                  std::string(size_t(n), '1') + std::string(size_t(AndermansMap::kRondgang - n), '0')));
        EXPECT_TRUE(ander.zonderFouten());
        if (ander.gedaan() == 0)
            break;
    }
    EXPECT_EQ(n - 1, AndermansMap::kRondgang - 1);
}

// Each process counts its own calls: a child of the program starts at 1
// and runs an act of its own, the program's count goes on after it. A new
// setting counts anew.
TEST(AndereDaad, EachProcessCountsItsOwnCallsAndANewSettingAnew)
{
    if (GedraaidMetAndereGebruiker())
        return;
    AndermansMap m;
    AndereGebruiker ander({m.weg, m.terug, m.weg});
    const QByteArray instelling = ander.voor("open", 2, m.andermans), nieuw = ander.voor("open", 1, m.andermans);
    const std::string oud = (m.andermans / "Oud").native();
    EXPECT_TRUE(m.alsGewoneGebruiker([&] {
        const auto gevonden = [&oud] {
            const int f = ::open(oud.c_str(), O_RDONLY | O_DIRECTORY);
            return f >= 0 && ::close(f) == 0;
        };
        qputenv("KORVEL_ANDERE_DAAD", instelling);
        std::string opens;
        opens += gevonden() ? '1' : '0';
        opens += gevonden() ? '1' : '0';
        // The child's second open finds Oud back, the act before it undone.
        std::string fout;
        const KindAfloop kind = InKindproces(
            [&] {
                if (gevonden() || !gevonden())
                    throw std::runtime_error("the child's act did not run just before its own second open");
            },
            &fout);
        opens += gevonden() ? '1' : '0';
        qputenv("KORVEL_ANDERE_DAAD", nieuw);
        opens += gevonden() ? '1' : '0';
        qunsetenv("KORVEL_ANDERE_DAAD");
        if (opens != "1010" || kind != KindAfloop::Voltooid)
            throw std::runtime_error("Oud found at the program's opens " + opens +
                                     ", expected at 1010; the child: " + fout);
    }));
    EXPECT_EQ(ander.gedaan(), 3);
    EXPECT_TRUE(ander.zonderFouten());
}

#endif

} // namespace
