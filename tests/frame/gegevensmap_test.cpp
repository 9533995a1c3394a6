// The backup and the restore take the data folder as the file system holds
// it: links, names that are no UTF-8, the longest names, permissions, read-
// only files and folders, and the user's files named like what SQLite keeps
// beside a table.
#include "base/lijstinmelding.h"
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/beveiliging.h"
#include "frame/datmod.h"
#include "frame/gegevensmap.h"
#include "frame/terugzetplan.h"
#include "frame/terugzetting.h"

#include "andergebruiker.h"
#include "bestandsstaat.h"
#include "gewonegebruiker.h"
#include "programmamap_fixture.h"
#include "weigerkind.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> staat(const fs::path &map)
{
    return LeesBestandsstaat(map);
}

void schrijf(const fs::path &pad, const std::string &bytes, fs::perms rechten = fs::perms(0644))
{
    fs::create_directories(pad.parent_path());
    if (fs::exists(fs::symlink_status(pad)))
        fs::remove(pad);
    std::ofstream(pad, std::ios::binary) << bytes;
    fs::permissions(pad, rechten);
}

// What a backup left out, one line an entry, as its closing message names
// them.
QStringList regelsVan(const QList<Vermelding> &lijst)
{
    QStringList uit;
    for (const Vermelding &v : lijst)
        uit << v.pad + QStringLiteral(": ") + v.waarom;
    return uit;
}

// The differences between two states, for a readable failure.
std::string verschil(const std::map<std::string, std::string> &a, const std::map<std::string, std::string> &b)
{
    std::string uit;
    for (const auto &[pad, wat] : a)
        if (!b.count(pad) || b.at(pad) != wat)
            uit += "\n  " + pad + ": " + wat.substr(0, 60) + " / " + (b.count(pad) ? b.at(pad).substr(0, 60) : "-");
    for (const auto &[pad, wat] : b)
        if (!a.count(pad))
            uit += "\n  " + pad + ": - / " + wat.substr(0, 60);
    return uit;
}

struct GegevensmapTest : ProgrammamapTest
{
    GegevensmapTest() : ProgrammamapTest(ProgrammamapVoorGewoneGebruiker()) {}

    NoProgress stil;
    std::string archiefNaBeveiliging; // the archive's state right after the backup, where it lies in the data folder
    QTemporaryDir buiten;             // outside the program folder
    fs::path data = fs::absolute("Data");

    fs::path elders(const char *naam) const { return fs::path(QFile::encodeName(buiten.path()).toStdString()) / naam; }

    void SetUp() override
    {
        ProgrammamapTest::SetUp();
        data = fs::absolute("Data");
        SluitDatatabellen(*dm);
    }
};

// One tree of the data folder, what changes after its backup, and what the
// restore then gives back in place of the tree as it was backed up.
struct Geval
{
    const char *naam;
    std::function<void(GegevensmapTest &)> maak;
    std::function<void(GegevensmapTest &)> daarna;
    // The state after the restore, from the state the backup was made of.
    std::function<void(GegevensmapTest &, std::map<std::string, std::string> &)> verwacht;
    int weggelaten = 0;           // entries the backup names as left out
    bool gewoneGebruiker = false; // run backup and restore as a plain user
    const char *archiefMap = "reserve";
};

const std::string kLang(255 - 4, 'n');

std::vector<Geval> gevallen()
{
    using T = GegevensmapTest;
    using S = std::map<std::string, std::string>;
    return {
        {"a link to a file outside, edited after the backup",
         [](T &t) {
             schrijf(t.elders("Buiten.txt"), "oud");
             fs::create_symlink(t.elders("Buiten.txt"), t.data / "Uitslag.txt");
         },
         [](T &t) { schrijf(t.elders("Buiten.txt"), "nieuw"); }, [](T &, S &s) { s["Uitslag.txt"] = "bestand 420 oud"; }},
        {"a file replaced by a link after the backup", [](T &t) { schrijf(t.data / "Brief.txt", "brief"); },
         [](T &t) {
             schrijf(t.elders("Elders.txt"), "van elders");
             fs::remove(t.data / "Brief.txt");
             fs::create_symlink(t.elders("Elders.txt"), t.data / "Brief.txt");
         },
         [](T &, S &) {}},
        {"links to folders outside and inside",
         [](T &t) {
             schrijf(t.elders("Foto/a.jpg"), "a");
             fs::create_symlink(t.elders("Foto"), t.data / "Foto");
             schrijf(t.data / "Sub/b.txt", "b");
             fs::create_symlink("Sub", t.data / "Alias");
         },
         [](T &t) { schrijf(t.elders("Foto/a.jpg"), "later"); },
         [](T &, S &s) {
             s.erase("Foto");
             s.erase("Alias");
             s["Foto"] = s["Alias"] = "map 493";
             s["Foto/a.jpg"] = "bestand 420 a";
             s["Alias/b.txt"] = "bestand 420 b";
         }},
        {"a link that leads nowhere and one to the folder it stands in",
         [](T &t) {
             fs::create_symlink("ontbreekt.txt", t.data / "Weg.txt");
             fs::create_symlink(".", t.data / "Lus");
         },
         [](T &) {}, [](T &, S &) {}, 2},
        {"names that are no UTF-8 and the longest names",
         [](T &t) {
             schrijf(t.data / "caf\xe9.txt", "latin-1");
             schrijf(t.data / "Map \xff" / "x.txt", "x");
             schrijf(t.data / (kLang + ".txt"), "lang");
             schrijf(t.data / "Uitslag 12:30.txt", "dubbele punt");
             schrijf(t.data / "a\\b.txt", "schuine streep");
             schrijf(t.data / "tab\tregel\nbreuk.txt", "stuurtekens");
             // Control characters that the zip library takes for no UTF-8,
             // in names that are UTF-8 otherwise.
             schrijf(t.data / "bel\x07.txt", "bel");
             schrijf(t.data / "\x01\x1b[0m caf\xc3\xa9\x7f.txt", "stuurtekens");
             schrijf(t.data / "Map\x07" / "x.txt", "map");
         },
         [](T &t) {
             fs::remove(t.data / "caf\xe9.txt");
             fs::remove_all(t.data / "Map \xff");
             fs::remove(t.data / (kLang + ".txt"));
             fs::remove(t.data / "bel\x07.txt");
             fs::remove(t.data / "\x01\x1b[0m caf\xc3\xa9\x7f.txt");
             fs::remove_all(t.data / "Map\x07");
         },
         [](T &, S &) {}},
        {"permissions, read-only files and folders",
         [](T &t) {
             schrijf(t.data / "prive.txt", "prive", fs::perms(0600));
             schrijf(t.data / "Geheim/x.txt", "x", fs::perms(0400));
             fs::permissions(t.data / "Geheim", fs::perms(0700));
             schrijf(t.data / "Alleen/lezen.txt", "lezen", fs::perms(0444));
             fs::permissions(t.data / "Alleen", fs::perms(0555));
             // A folder its owner closed to all: the restore's copy opens
             // it to read it and closes it again.
             schrijf(t.data / "Dicht/binnen.txt", "binnen");
             fs::permissions(t.data / "Dicht", fs::perms(0));
         },
         [](T &t) {
             // The read-only folder stays so in the data of before, which
             // the restore then removes.
             fs::permissions(t.data / "prive.txt", fs::perms(0666));
             fs::permissions(t.data / "Geheim/x.txt", fs::perms(0644));
         },
         [](T &, S &) {}, 0, true},
        {"the user's files named like what SQLite keeps beside a table",
         [](T &t) {
             for (const char *naam : {"Foto.jpg", "Foto.jpg-journal", "Notities.txt", "Notities.txt-wal", "Zee",
                                      "Zee-wal", "Uitslag", "Uitslag-mj012345678"})
                 schrijf(t.data / naam, naam);
         },
         [](T &t) {
             for (const char *naam : {"Foto.jpg-journal", "Zee-wal", "Uitslag-mj012345678"})
                 fs::remove(t.data / naam);
             schrijf(t.data / "Later.txt", "later");
             schrijf(t.data / "Later.txt-wal", "later log");
             schrijf(t.data / "Zee-journal/foto.jpg", "zee");
         },
         [](T &, S &s) {
             s["Later.txt"] = "bestand 420 later";
             s["Later.txt-wal"] = "bestand 420 later log";
             s["Zee-journal"] = "map 493";
             s["Zee-journal/foto.jpg"] = "bestand 420 zee";
         }},
        {"the user's files beside the members table under names a wider system takes for it",
         [](T &t) {
             schrijf(t.data / "LEDEN.DB", "tekst in hoofdletters");
             schrijf(t.data / "Leden.db.", "tekst met een punt");
         },
         [](T &t) {
             fs::remove(t.data / "LEDEN.DB");
             fs::remove(t.data / "Leden.db.");
         },
         [](T &, S &) {}},
        {"a named pipe where the members table keeps its journal",
         [](T &t) { ASSERT_EQ(mkfifo((t.data / "Leden.db-journal").c_str(), 0600), 0); }, [](T &) {},
         // SQLite's name beside a table: the restore leaves it behind.
         [](T &, S &s) { s.erase("Leden.db-journal"); }, 1},
        // The plan asks whether the pipe is a table, which is never waited
        // on: a pipe has no header.
        {"a named pipe under a table's name, and the archive that table's journal",
         [](T &t) {
             ASSERT_EQ(mkfifo((t.data / "Pijp.db").c_str(), 0600), 0);
             schrijf(t.data / "Pijp.db-journal", "van de gebruiker");
         },
         [](T &) {}, [](T &, S &) {}, 1},
        {"a backup made into the data folder, beside the one made before",
         [](T &t) {
             NoProgress stil;
             ASSERT_GT(MaakBeveiliging(BeveiligingsArchief("Data"), stil).bestanden, 0);
             schrijf(t.data / "Later.txt", "later");
         },
         [](T &) {},
         // The restore keeps the archive it restores from, as it stands.
         [](T &t, S &s) { s["Korvel.bck"] = t.archiefNaBeveiliging; }, 0, false, "Data"},
        {"a name whose case changed after the backup",
         [](T &t) {
             schrijf(t.data / "Brief.txt", "oud");
             schrijf(t.data / "Foto/a.jpg", "a");
         },
         [](T &t) {
             fs::remove(t.data / "Brief.txt");
             schrijf(t.data / "BRIEF.TXT", "nieuw");
             fs::rename(t.data / "Foto", t.data / "FOTO");
         },
         [](T &, S &s) {
             s["BRIEF.TXT"] = "bestand 420 nieuw";
             s["FOTO"] = "map 493";
             s["FOTO/a.jpg"] = "bestand 420 a";
         }},
    };
}

// A backup restored gives back the data folder it was made from, entry by
// entry as the file system held it: a link as what it showed (never written
// through, what it led to untouched), every name under its own bytes and
// case, every permission; what was added since stays. Entries the backup
// could not take are named and stay as they are.
TEST_F(GegevensmapTest, ABackupRestoredGivesBackTheDataFolderAsTheFileSystemHeldIt)
{
    QDir().mkpath("reserve");
    const auto voor = staat(data);
    // A case that waits for ever (on a named pipe) ends the test, named.
    static const char *bezig = nullptr;
    signal(SIGALRM, [](int) {
        const char regel[] = "\nwaited too long in the case: ";
        (void)!write(STDERR_FILENO, regel, sizeof regel - 1);
        (void)!write(STDERR_FILENO, bezig, strlen(bezig));
        _exit(1);
    });
    const auto geenWekker = qScopeGuard([] { alarm(0); });
    for (const Geval &g : gevallen()) {
        const QString archief = BeveiligingsArchief(g.archiefMap);
        SCOPED_TRACE(g.naam);
        bezig = g.naam;
        alarm(120);
        VerwijderMap(data);
        fs::create_directory(data);
        // The archive of a case run as the plain user is that user's, which
        // a backup by root does not replace.
        QFile::remove(archief);
        for (const auto &[pad, wat] : voor)
            if (wat.rfind("map", 0) == 0)
                fs::create_directories(data / pad);
            else
                schrijf(data / pad, wat.substr(wat.find(' ', 8) + 1));
        g.maak(*this);
        const auto ervoor = staat(data);
        const auto buitenVoor = staat(elders(""));
        Beveiligd beveiligd;
        const auto werk = [&] {
            // As the one who runs it sees it: a folder closed to a plain
            // user shows nothing of what it holds.
            auto zonderArchief = staat(data);
            beveiligd = MaakBeveiliging(archief, stil);
            // A backup changes nothing in the data folder, nor outside it,
            // but for the archive.
            auto naBeveiliging = staat(data);
            if (const auto it = naBeveiliging.find("Korvel.bck"); it != naBeveiliging.end()) {
                archiefNaBeveiliging = it->second;
                naBeveiliging.erase(it);
            }
            zonderArchief.erase("Korvel.bck");
            if (naBeveiliging != zonderArchief || (!g.gewoneGebruiker && staat(elders("")) != buitenVoor))
                throw std::runtime_error("changed");
            g.daarna(*this);
            ZetBeveiligingTerug(archief, stil);
        };
        if (g.gewoneGebruiker) {
            ASSERT_TRUE(AlsGewoneGebruiker(fs::current_path(), werk));
            // Back to the one who runs the tests: root backs up only in
            // folders of its own.
            for (const char *map : {".", g.archiefMap})
                ASSERT_EQ(chown(map, geteuid(), getegid()), 0);
        } else {
            werk();
            EXPECT_EQ(beveiligd.weggelaten.size(), g.weggelaten)
                << regelsVan(beveiligd.weggelaten).join('\n').toStdString();
        }
        auto verwacht = ervoor;
        g.verwacht(*this, verwacht);
        const auto erna = staat(data);
        EXPECT_TRUE(erna == verwacht) << verschil(verwacht, erna);
        // What lies outside is as the user left it.
        auto buitenNa = staat(elders(""));
        for (const auto &[pad, wat] : buitenVoor)
            if (!buitenNa.count(pad))
                ADD_FAILURE() << "removed outside: " << pad;
        for (const char *rest : {"Data.~uitpak", "Data.~terug", "Data.~oud", "Data.~rest"})
            EXPECT_FALSE(fs::exists(fs::symlink_status(rest))) << rest;
        fs::remove_all(elders("Foto"));
        fs::remove(elders("Buiten.txt"));
        fs::remove(elders("Elders.txt"));
    }
}

// What the backup cannot take is named, each with why, in Dutch; the rest
// is packed. What the user may not read says so.
TEST_F(GegevensmapTest, WhatTheBackupCannotTakeIsNamedWithWhy)
{
    fs::create_symlink("ontbreekt.txt", data / "Weg.txt");
    fs::create_symlink("..", data / "Sub");
    schrijf(data / "Gewoon.txt", "gewoon");
    ASSERT_EQ(mkfifo((data / "Pijp").c_str(), 0600), 0);
    // A file and a folder the user may not read, as the stand-in for a
    // refusing system makes them also where the test runs as root.
    const bool weigert = IsWeigerkind();
    if (weigert) {
        schrijf(data / "Geheim.txt", "geheim");
        schrijf(data / "Slot/binnen.txt", "binnen");
        qputenv("KORVEL_WEIGER_LEZEN", QByteArray::fromStdString(fs::canonical(data / "Geheim.txt").native() + '\n' +
                                                                 fs::canonical(data / "Slot").native()));
    }
    // A link that another user put in a folder of the data folder, to a
    // file of the user's own: the backup would pack what that user chose.
    const bool ander = TestsAlsRoot();
    if (ander) {
        schrijf(elders("Prive.txt"), "prive");
        fs::create_symlink(elders("Prive.txt"), data / "Vreemd.txt");
        ASSERT_EQ(lchown((data / "Vreemd.txt").c_str(), kGewoneGebruiker, kGewoneGebruiker), 0);
    }
    QDir().mkpath("reserve");
    const Beveiligd beveiligd = MaakBeveiliging(BeveiligingsArchief("reserve"), stil);
    qunsetenv("KORVEL_WEIGER_LEZEN");
    QStringList verwacht = {"Data/Pijp: het is geen gewoon bestand en geen map",
                            "Data/Sub/Data: via een koppeling nog eens een map waar het zelf in staat",
                            "Data/Weg.txt: een koppeling naar iets dat er niet is"};
    if (weigert)
        verwacht << "Data/Geheim.txt: het kan niet worden gelezen: u hebt geen recht om het te lezen"
                 << "Data/Slot: wat de map bevat, kan niet worden gelezen: u hebt geen recht om het te lezen";
    if (ander)
        verwacht << "Data/Vreemd.txt: een koppeling van een andere gebruiker; die wordt niet gevolgd";
    verwacht.sort();
    EXPECT_EQ(regelsVan(beveiligd.weggelaten), verwacht);
    EXPECT_TRUE(zipMemberNames(BeveiligingsArchief("reserve")).contains("Gewoon.txt"));
    EXPECT_FALSE(zipMemberNames(BeveiligingsArchief("reserve")).contains("Vreemd.txt"));
#ifdef KORVEL_WEIGERING
    if (!weigert)
        DraaiAlsWeigerkind();
#endif
}

// A data folder larger than a restore takes is not packed, and the walk
// stops counting once it is over: a link to a large folder costs no walk of
// all of it. The refusal names what brings the size over, links first.
TEST_F(GegevensmapTest, ADataFolderLargerThanARestoreTakesIsNotPackedAndWhatBringsItThereIsNamed)
{
    // Files of a gigabyte each that take no room on the disk.
    const auto groot = [](const fs::path &pad) {
        fs::create_directories(pad.parent_path());
        std::ofstream(pad).close();
        fs::resize_file(pad, 1LL << 30);
    };
    for (const char *naam : {"a", "b", "c", "d"})
        groot(elders("Systeem") / naam);
    fs::create_symlink(elders("Systeem"), data / "Systeem");
    groot(data / "Foto/groot.jpg");
    schrijf(data / "Brief.txt", "brief");

    const Mapinhoud inhoud = LeesGegevensmap(data, Koppelingen::Volgen, 2LL << 30);
    EXPECT_TRUE(inhoud.teGroot);
    QStringList gelezen;
    for (const Ingang &in : inhoud.ingangen)
        gelezen << in.naam;
    // Brief.txt, Foto with its gigabyte, the tables, then a of Systeem:
    // over the limit there, and no further.
    EXPECT_TRUE(gelezen.contains("Systeem/a")) << gelezen.join(' ').toStdString();
    EXPECT_FALSE(gelezen.contains("Systeem/b")) << gelezen.join(' ').toStdString();

    QDir().mkpath("reserve");
    try {
        MaakBeveiliging(BeveiligingsArchief("reserve"), stil);
        ADD_FAILURE() << "packed";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("De map %1 beslaat meer dan de 2,0 GB die Korvel van een beveiliging kan terugzetten. "
                                 "Er is geen beveiliging gemaakt. Het meeste daarvan komt van:\n\n"
                                 "Data/Systeem (een koppeling naar %2): meer dan 1,0 GB")
                      .arg(QDir("Data").absolutePath(), Getoond(elders("Systeem"))));
    }
    EXPECT_FALSE(QFileInfo::exists(BeveiligingsArchief("reserve")));

    // A fan of links: each folder holds two links to the next, sixteen
    // deep, so that the last shows 65,536 times. The walk stops at the
    // number of entries a backup takes, and names what brings it over.
    fs::remove(data / "Systeem");
    fs::remove_all(data / "Foto");
    const auto niveau = [this](int k) { return elders("Waaier") / std::to_string(k); };
    for (int k = 16; k >= 0; --k) {
        fs::create_directories(niveau(k));
        if (k == 16) {
            schrijf(niveau(k) / "x.txt", "x");
        } else {
            fs::create_symlink(niveau(k + 1), niveau(k) / "a");
            fs::create_symlink(niveau(k + 1), niveau(k) / "b");
        }
    }
    fs::create_symlink(niveau(0), data / "Waaier");
    try {
        MaakBeveiliging(BeveiligingsArchief("reserve"), stil);
        ADD_FAILURE() << "packed";
    } catch (const FileError &e) {
        const QRegularExpression verwacht(
            "^" +
            QRegularExpression::escape(
                QStringLiteral(
                    "De map %1 toont meer dan 50.000 bestanden en mappen, meer dan Korvel in een beveiliging "
                    "opneemt (koppelingen die steeds weer naar dezelfde mappen leiden, tellen elke keer mee). "
                    "Er is geen beveiliging gemaakt. Het meeste daarvan komt van:\n\nData/Waaier (een "
                    "koppeling naar %2): meer dan ")
                    .arg(QDir("Data").absolutePath(), Getoond(niveau(0)))) +
            "49\\.9\\d\\d bestanden en mappen$");
        EXPECT_TRUE(verwacht.match(e.message()).hasMatch()) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(BeveiligingsArchief("reserve")));

    // A sparse file as large as a size can be, after other files: the sum
    // of the sizes stops at the largest number rather than wrap round to one
    // under the limit. Where a disk takes such a file (tmpfs).
    fs::remove(data / "Waaier");
    QTemporaryDir geheugen(QStringLiteral("/dev/shm/korvel-XXXXXX"));
    const fs::path grootst = fs::path(QFile::encodeName(geheugen.path()).toStdString()) / "grootst";
    std::error_code ec;
    std::ofstream(grootst).close();
    fs::resize_file(grootst, std::uintmax_t(std::numeric_limits<qint64>::max()), ec);
    if (geheugen.isValid() && !ec) {
        schrijf(data / "A eerst.txt", std::string(100, 'a'));
        fs::create_symlink(grootst, data / "Z grootst");
        EXPECT_THROW(MaakBeveiliging(BeveiligingsArchief("reserve"), stil), FileError);
        EXPECT_FALSE(QFileInfo::exists(BeveiligingsArchief("reserve")));
        fs::remove(data / "Z grootst");
    }
}

// A backup into a folder the user may not write in fails as a write, in
// words that say so; so does one where another user's entry stands under
// the archive's name in a folder every user may write in, which says whose
// it is. Nothing is left there, and the other's entry stays as it was.
TEST_F(GegevensmapTest, AnArchiveThatMayNotBeWrittenIsSaidNotToBeWritten)
{
    struct Geval
    {
        const char *naam;
        const char *map;
        fs::perms rechten;
        std::function<void()> leg; // root's entries in the folder
        QString waarom;
    };
    const Geval gevallen[] = {
        {"a folder the user may not write in", "alleen lezen", fs::perms(0555), [] {},
         "u hebt geen recht om daar te schrijven."},
        {"root's archive in a shared folder", "gedeeld", fs::perms(01777),
         [] { schrijf("gedeeld/Korvel.bck", "van root"); },
         "wat onder die naam staat, is van een andere gebruiker (root), en Korvel vervangt dat niet. Kies een andere "
         "map."},
        {"root's link under the archive's name in a shared folder", "gedeeld", fs::perms(01777),
         [] { fs::create_symlink("/etc/passwd", "gedeeld/Korvel.bck"); },
         "wat onder die naam staat, is van een andere gebruiker (root), en Korvel vervangt dat niet. Kies een andere "
         "map."},
    };
    for (const Geval &g : gevallen) {
        const bool vanRoot = QByteArray(g.naam).startsWith("root");
        if (vanRoot && !TestsAlsRoot())
            continue;
        SCOPED_TRACE(g.naam);
        QDir().mkpath(g.map);
        fs::permissions(g.map, g.rechten);
        g.leg();
        const auto ervoor = staat(g.map);
        const QString archief = BeveiligingsArchief(g.map);
        const fs::path map = fs::absolute(g.map);
        ASSERT_TRUE(AlsGewoneGebruiker(
            fs::current_path(),
            [&] {
                try {
                    MaakBeveiliging(archief, stil);
                } catch (const FileError &e) {
                    const QString verwacht = QStringLiteral("Kan archief \"%1\" niet schrijven: ").arg(archief) +
                                             g.waarom;
                    if (e.message() != verwacht)
                        throw std::runtime_error(e.message().toStdString());
                    return;
                }
                throw std::runtime_error("written");
            },
            // The shared folder and what stands in it stay root's.
            vanRoot ? std::function<bool(const fs::path &)>(
                          [&map](const fs::path &p) { return p == map || p.parent_path() == map; })
                    : nullptr));
        EXPECT_EQ(staat(g.map), ervoor);
        fs::permissions(g.map, fs::perms(0755));
        fs::remove_all(g.map);
    }
}

// The members that a disk which ignores case would take for one entry: a
// file with a file or a folder; two folders become one and lose nothing.
TEST_F(GegevensmapTest, ThePlanNamesTheMembersADiskThatIgnoresCaseTakesForOne)
{
    struct Geval
    {
        const char *naam;
        QList<QByteArray> leden;
        QStringList paren; // as the plan names them, "a en b"
    };
    const Geval gevallen[] = {
        {"two files", {"Brief.txt", "BRIEF.TXT"}, {"Data/Brief.txt en Data/BRIEF.TXT"}},
        {"two folders with a file each", {"Foto/a.jpg", "FOTO/b.jpg"}, {}},
        {"a file in two folders", {"Foto/a.jpg", "FOTO/A.JPG"}, {"Data/Foto/a.jpg en Data/FOTO/A.JPG"}},
        {"a folder and a file", {"Foto/", "FOTO"}, {"Data/Foto en Data/FOTO"}},
        {"a file's folder and a file", {"Foto/a.jpg", "foto"}, {"Data/Foto en Data/foto"}},
        {"letters beyond ASCII", {"Café.txt", "CAFÉ.TXT"}, {"Data/Café.txt en Data/CAFÉ.TXT"}},
        {"one name twice", {"Brief.txt", "Brief.txt"}, {}},
        // By their bytes: their letters would be the same.
        {"names that are no UTF-8", {"caf\xe9.txt", "caf\xe8.txt"}, {}},
        {"names that are no UTF-8, in other case",
         {"caf\xe9.txt", "CAF\xe9.TXT"},
         {QFile::decodeName("Data/caf\xe9.txt en Data/CAF\xe9.TXT")}},
    };
    QDir().mkpath("reserve");
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        QList<ZipMember> leden;
        for (const QByteArray &naam : g.leden)
            leden << ZipMember{QFile::decodeName(naam), naam.endsWith('/') ? QByteArray() : QByteArray("x"), {}, naam};
        writeZip(BeveiligingsArchief("reserve"), leden);
        const auto plan = MaakTerugzetplan(std::make_unique<ZipReader>(BeveiligingsArchief("reserve")));
        QStringList paren;
        for (const auto &[a, b] : PlanEenNaam(*plan))
            paren << EenNaamZin(a, b);
        EXPECT_EQ(paren.replaceInStrings(QDir("Data").absolutePath(), "Data"), g.paren);
    }
}

// A data folder behind a link, in a folder where its user may not write:
// the restore cannot put a new folder beside it, and says so before any
// step, as the window does before the question.
TEST_F(GegevensmapTest, ADataFolderBehindALinkWhereNoNewFolderMayBeMadeIsRefusedBeforeAnyStep)
{
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, stil).bestanden, 0);
    // The other disk: a folder of another's, or one closed to writing, that
    // holds the user's data folder.
    const fs::path boven = fs::absolute("Schijf");
    const fs::path gegevens = boven / "Korvel gegevens";
    fs::create_directory(boven);
    fs::rename(data, gegevens);
    fs::create_symlink(gegevens, data);
    const QString bezwaar =
        QStringLiteral("Korvel zet een beveiliging terug door een nieuwe map naast de map %1, waar de koppeling %2 "
                       "naar verwijst, te maken en die in haar plaats te zetten, maar mag in de map %3 niet schrijven. "
                       "Geef uzelf het recht om daar te schrijven en zet de beveiliging opnieuw terug.\n\nDe gegevens "
                       "zijn niet gewijzigd.")
            .arg(Getoond(gegevens), QDir("Data").absolutePath(), Getoond(boven));
    const auto voor = staat(gegevens);
    const auto werk = [&] {
        if (LeesBeveiliging(archief).bezwaar != bezwaar)
            throw std::runtime_error("the window: " + LeesBeveiliging(archief).bezwaar.toStdString());
        int stappen = 0;
        ZetTerugzetStapHaak([&stappen] { ++stappen; });
        try {
            ZetBeveiligingTerug(archief, stil);
            throw std::runtime_error("restored");
        } catch (const KorvelError &e) {
            if (e.message() != bezwaar || stappen != 0)
                throw std::runtime_error("the restore, after " + std::to_string(stappen) +
                                         " steps: " + e.message().toStdString());
        }
    };
    if (TestsAlsRoot()) {
        ASSERT_TRUE(AlsGewoneGebruiker(fs::current_path(), werk, [&boven](const fs::path &p) { return p == boven; }));
    } else {
        fs::permissions(boven, fs::perms(0555));
        ASSERT_TRUE(AlsGewoneGebruiker(fs::current_path(), werk));
        fs::permissions(boven, fs::perms(0755));
    }
    EXPECT_EQ(staat(gegevens), voor);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data)));
    for (const char *rest : {".~uitpak", ".~terug", ".~oud"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(gegevens.native() + rest))) << rest;
}

// What an archive records of permissions is given back, never wider than
// the user's new files: an archive of another making records read and write
// for everyone.
TEST_F(GegevensmapTest, PermissionsComeBackNoWiderThanTheUsersNewFiles)
{
    const mode_t oud = umask(022);
    QDir().mkpath("reserve");
    writeZip(BeveiligingsArchief("reserve"), {{"Open/", {}, {}, {}, 040777},
                                              {"Open/Iedereen.txt", "iedereen", {}, {}, 0100666},
                                              {"Prive.txt", "prive", {}, {}, 0100600},
                                              {"Gedeeld/", {}, {}, {}, 041777},
                                              {"Gedeeld/Als eigenaar", "eigenaar", {}, {}, 0104755},
                                              {"Gedeeld/Als groep", "groep", {}, {}, 0102755}});
    ZetBeveiligingTerug(BeveiligingsArchief("reserve"), stil);
    umask(oud);
    const auto na = staat(data);
    EXPECT_EQ(na.at("Open"), "map 493");
    EXPECT_EQ(na.at("Open/Iedereen.txt"), "bestand 420 iedereen");
    EXPECT_EQ(na.at("Prive.txt"), "bestand 384 prive");
    // No program or folder of the archive runs as its owner or group, nor
    // keeps what others put in it.
    for (const char *pad : {"Gedeeld", "Gedeeld/Als eigenaar", "Gedeeld/Als groep"}) {
        struct stat st;
        ASSERT_EQ(lstat((data / pad).c_str(), &st), 0) << pad;
        EXPECT_EQ(st.st_mode & 07000, 0u) << pad;
    }
    EXPECT_EQ(na.at("Gedeeld/Als eigenaar"), "bestand 493 eigenaar");
}

#ifdef Q_OS_LINUX
// A data folder that a group shares (its owner one member, the folders open
// to the group with the bit that gives new entries the group's) restored
// by another member: the restore knows the data folder by the folder it
// holds, not by its owner, and the restored one keeps the group and that
// bit.
TEST_F(GegevensmapTest, ADataFolderAGroupSharesIsRestoredByAnotherMember)
{
    if (const std::string waarom = GeenAndereGebruiker(); !waarom.empty())
        GTEST_SKIP() << waarom;
    const fs::path programmamap = fs::current_path();
    fs::create_directories("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    const fs::path archiefPad(QFile::encodeName(archief).toStdString());
    // The program folder with the bit too, so that what is made in it is
    // the group's by itself, and without.
    for (const mode_t programma : {02775, 0775}) {
        SCOPED_TRACE(programma);
        fs::remove(archiefPad);
        schrijf(data / "Brief.txt", "brief");
        ASSERT_GT(MaakBeveiliging(archief, stil).bestanden, 0);
        schrijf(data / "Brief.txt", "later");
        // The second user owns the program folder and its group is the
        // club's; the plain user, a member, owns only the archive it made.
        const auto deel = [](const fs::path &pad, uid_t eigenaar, mode_t map, mode_t bestand) {
            ASSERT_EQ(lchown(pad.c_str(), eigenaar, kAndereGebruiker), 0) << pad;
            if (!fs::is_symlink(pad)) {
                ASSERT_EQ(chmod(pad.c_str(), fs::is_directory(pad) ? map : bestand), 0) << pad;
            }
        };
        for (auto it = fs::recursive_directory_iterator(programmamap); it != fs::recursive_directory_iterator(); ++it)
            deel(it->path(), kAndereGebruiker, 02775, 0664);
        deel(programmamap, kAndereGebruiker, programma, 0);
        deel(programmamap / "reserve", kAndereGebruiker, 0775, 0);
        deel(archiefPad, kGewoneGebruiker, 0, 0600);
        std::string fout;
        const KindAfloop afloop = InKindproces(
            [&] {
                const gid_t club = kAndereGebruiker;
                if (setgroups(1, &club) != 0 || setgid(kGewoneGebruiker) != 0 || setuid(kGewoneGebruiker) != 0)
                    throw std::runtime_error(std::string("cannot become a member: ") + std::strerror(errno));
                NoProgress stilKind;
                ZetBeveiligingTerug(archief, stilKind);
            },
            &fout);
        ASSERT_EQ(afloop, KindAfloop::Voltooid) << fout;
        EXPECT_EQ(readBytes("Data/Brief.txt"), "brief");
        struct stat st;
        ASSERT_EQ(stat(data.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, kAndereGebruiker);
        EXPECT_EQ(st.st_mode & 07777, 02775u);
        ASSERT_EQ(stat((data / "Brief.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, kAndereGebruiker);
        for (const char *rest : {"Data.~uitpak", "Data.~terug", "Data.~oud", "Data.~rest", "Data.~terugzet"})
            EXPECT_FALSE(fs::exists(fs::symlink_status(rest))) << rest;
        // Root's again, for the next round's backup.
        for (auto it = fs::recursive_directory_iterator(programmamap); it != fs::recursive_directory_iterator(); ++it)
            ASSERT_EQ(lchown(it->path().c_str(), 0, 0), 0);
        ASSERT_EQ(chown(programmamap.c_str(), 0, 0), 0);
    }
}
#endif

#ifdef KORVEL_WEIGERING
// A disk that shows one owner for every entry (a FAT or NTFS disk mounted
// without an owner shows root): the restore knows its own folders by the
// owner the disk showed for them, not by the user's number, and so does
// the start after a restore killed at any step, which leaves one whole
// data folder and nothing beside it.
TEST_F(GegevensmapTest, OnADiskThatShowsOneOwnerForAllTheRestoreAndTheStartKnowTheirFolders)
{
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    schrijf(data / "Brief.txt", "brief");
    fs::create_directories("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, stil).bestanden, 0);
    schrijf(data / "Brief.txt", "later");
    const QByteArray programmamap = QFile::encodeName(QDir::currentPath());
    EXPECT_TRUE(AlsGewoneGebruiker(fs::current_path(), [&] {
        qputenv("KORVEL_VASTE_EIGENAAR", programmamap);
        bool voltooid = false;
        for (int stap = 0; stap < 40 && !voltooid; ++stap) {
            writeBytesAtomic("Data/Brief.txt", "later");
            std::string fout;
            const KindAfloop afloop = DoodBijStap(
                stap, ZetTerugzetStapHaak,
                [&] {
                    NoProgress s;
                    ZetBeveiligingTerug(archief, s);
                },
                &fout);
            if (afloop == KindAfloop::Mislukt)
                throw std::runtime_error("step " + std::to_string(stap) + ": " + fout);
            voltooid = afloop == KindAfloop::Voltooid;
            const QString melding = HerstelOnderbrokenTerugzetting();
            for (const char *rest : {"Data.~uitpak", "Data.~terug", "Data.~oud", "Data.~rest", "Data.~terugzet"})
                if (fs::exists(fs::symlink_status(rest)))
                    throw std::runtime_error("step " + std::to_string(stap) + ": " + rest + " left; " +
                                             melding.toStdString());
            const QByteArray brief = readBytes("Data/Brief.txt");
            if (brief != "brief" && brief != "later")
                throw std::runtime_error("step " + std::to_string(stap) + ": Brief.txt holds " + brief.toStdString());
            if (voltooid && brief != "brief")
                throw std::runtime_error("the restore left the data of before");
        }
        if (!voltooid)
            throw std::runtime_error("the restore never finished");
    }));
}
#endif

// What the restore's copy of the data folder could not read (files of
// another user's that the user may not read, a folder likewise) is named,
// all of it, by the window and the restore before any step: the question
// is not asked for a restore that cannot be done. A file that the archive
// replaces is not copied, so it is no such file.
TEST_F(GegevensmapTest, WhatTheCopyCannotReadIsNamedAllAtOnceBeforeAnyStep)
{
    if (!TestsAlsRoot())
        GTEST_SKIP() << "Needs files of a second user, which only root can make; runs where the tests run as root.";
    schrijf(data / "Beheer.txt", "beheer", fs::perms(0600));
    const QString archief = BeveiligingsArchief("reserve");
    QDir().mkpath("reserve");
    ASSERT_GT(MaakBeveiliging(archief, stil).bestanden, 0);
    const QString getoond = QDir("Data").absolutePath();
    const QString geenRecht = ": het kan niet worden gelezen: u hebt geen recht om het te lezen";
    struct Geval
    {
        const char *naam;
        std::vector<std::string> vanRoot; // closed to others, besides Beheer.txt, which the archive replaces
        QString bezwaar;                  // empty: restored
    };
    const Geval gevallen[] = {
        {"a file of another user's that the archive replaces", {}, {}},
        {"files and a folder of another user's that the archive does not replace",
         {"Geheim.txt", "Sub/Geheim.txt", "Slot", "Slot/binnen.txt"},
         QStringLiteral("Korvel kan de map %1 niet helemaal lezen om haar te vervangen:\n\n%1/Geheim.txt%2\n%1/Slot: "
                        "wat de map bevat, kan niet worden gelezen: u hebt geen recht om het te lezen\n%1/Sub/"
                        "Geheim.txt%2\n\nDe gegevens zijn niet gewijzigd.")
             .arg(getoond, geenRecht)},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        schrijf(data / "Beheer.txt", "later", fs::perms(0600));
        std::vector<fs::path> vanRoot{data / "Beheer.txt"};
        for (const std::string &pad : g.vanRoot) {
            if (pad.find('.') == std::string::npos) {
                fs::create_directories(data / pad);
                fs::permissions(data / pad, fs::perms(0700));
            } else {
                schrijf(data / pad, "geheim", fs::perms(0600));
            }
            vanRoot.push_back(data / pad);
        }
        const auto voor = staat(data);
        ASSERT_TRUE(AlsGewoneGebruiker(
            fs::current_path(),
            [&] {
                if (LeesBeveiliging(archief).bezwaar != g.bezwaar)
                    throw std::runtime_error("the window: " + LeesBeveiliging(archief).bezwaar.toStdString());
                int stappen = 0;
                ZetTerugzetStapHaak([&stappen] { ++stappen; });
                QString melding;
                try {
                    ZetBeveiligingTerug(archief, stil);
                } catch (const KorvelError &e) {
                    melding = e.message();
                }
                if (melding != g.bezwaar || (!g.bezwaar.isEmpty() && stappen != 0))
                    throw std::runtime_error("the restore, after " + std::to_string(stappen) +
                                             " steps: " + melding.toStdString());
            },
            [&vanRoot](const fs::path &p) { return std::find(vanRoot.cbegin(), vanRoot.cend(), p) != vanRoot.cend(); }));
        if (g.bezwaar.isEmpty())
            EXPECT_EQ(staat(data).at("Beheer.txt"), "bestand 384 beheer");
        else
            EXPECT_EQ(staat(data), voor);
    }
}

// A folder of the data of before that the restore cannot remove (here one
// that another user owns) is named as still there, under a name of its
// own, and holds up no later restore.
TEST_F(GegevensmapTest, WhatTheRestoreCannotRemoveIsNamedAndHoldsUpNoLaterRestore)
{
    if (!TestsAlsRoot())
        GTEST_SKIP() << "Needs a folder of a second user, which only root can make; runs where the tests run as root.";
    schrijf(data / "Beheer/van root.txt", "beheer");
    // Entries beside it, some of which the removal meets after it.
    for (int i = 0; i < 20; ++i)
        schrijf(data / ("Brief" + std::to_string(i) + ".txt"), "brief");
    const QString archief = BeveiligingsArchief("reserve");
    QDir().mkpath("reserve");
    ASSERT_GT(MaakBeveiliging(archief, stil).bestanden, 0);
    const fs::path beheer = fs::absolute(data / "Beheer");
    const auto vanRoot = [&beheer](const fs::path &p) { return p == beheer || p.parent_path() == beheer; };
    ASSERT_TRUE(AlsGewoneGebruiker(
        fs::current_path(),
        [&] {
            const Teruggezet eerste = ZetBeveiligingTerug(archief, stil);
            writeBytesAtomic("opmerking.txt", eerste.opmerking.toUtf8());
            if (eerste.bestanden == 0 || ZetBeveiligingTerug(archief, stil).bestanden == 0)
                throw std::runtime_error("not restored");
        },
        vanRoot));
    const QString opmerking = QString::fromUtf8(readBytes("opmerking.txt"));
    const QString rest = QDir("Data.~rest").absolutePath();
    EXPECT_TRUE(opmerking.startsWith("De gegevens van vóór het terugzetten (map " + QDir("Data.~oud").absolutePath() +
                                     ") zijn niet helemaal verwijderd. " + rest +
                                     "/Beheer/van root.txt kan niet "
                                     "worden verwijderd: "))
        << opmerking.toStdString();
    EXPECT_TRUE(opmerking.endsWith("Wat er van de map " + QDir("Data.~oud").absolutePath() +
                                   " over is, staat nu in de map " + rest + "; verwijder die zelf."))
        << opmerking.toStdString();
    EXPECT_EQ(readBytes("Data.~rest/Beheer/van root.txt"), "beheer");
    // Only what could not be removed is kept aside.
    Bestandsstaat over = staat("Data.~rest");
    EXPECT_EQ(over.erase("Beheer") + over.erase("Beheer/van root.txt"), 2u);
    EXPECT_TRUE(over.empty()) << over.begin()->first;
    EXPECT_EQ(readBytes("Data/Beheer/van root.txt"), "beheer");
    for (const char *weg : {"Data.~uitpak", "Data.~terug", "Data.~oud", "Data.~rest2"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(weg))) << weg;
}

// Another user's link in a folder of the data folder that others may add
// to, here to the user's private folder, stays out round after round: the
// backup does not follow it, and the restore does not make it anew as the
// user's own, which the next backup would follow, but names it as left
// out. No archive holds what the link leads to. As root and as a plain
// user.
TEST_F(GegevensmapTest, AnotherUsersLinkInTheDataFolderStaysOutRoundAfterRound)
{
    if (const std::string waarom = GeenAndereGebruiker(); !waarom.empty())
        GTEST_SKIP() << waarom;
    const fs::path prive = fs::absolute("Prive");
    const fs::path koppeling = data / "Gedeeld/Prive";
    const QByteArray geheim = "pincode 1234";
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    const QString gevolgd = "Data/Gedeeld/Prive: een koppeling van een andere gebruiker; die wordt niet gevolgd";
    const QString weggelaten =
        "Niet in de teruggezette gegevens opgenomen:\n" +
        LijstInMelding(QList<Vermelding>{
            {QDir("Data").absolutePath() + "/Gedeeld/Prive",
             "een koppeling van een andere gebruiker (nummer 65533); Korvel maakt die niet opnieuw als de "
             "uwe"}});
    // What went wrong in the rounds, one line each.
    const auto rondes = [&] {
        QStringList fouten;
        for (int ronde = 1; ronde <= 3; ++ronde) {
            const QString in = QStringLiteral("round %1: ").arg(ronde);
            const Beveiligd beveiligd = MaakBeveiliging(archief, stil);
            if (regelsVan(beveiligd.weggelaten) != (ronde == 1 ? QStringList{gevolgd} : QStringList()))
                fouten << in + "left out: " + regelsVan(beveiligd.weggelaten).join("; ");
            for (const ZipEntry &lid : zipEntries(archief))
                if (!lid.isFolder() && readZipMember(archief, lid.name, 1 << 26)->contains(geheim))
                    fouten << in + "packed " + lid.name;
            if (ronde == 3)
                break;
            const Teruggezet teruggezet = ZetBeveiligingTerug(archief, stil);
            if (teruggezet.opmerking != (ronde == 1 ? weggelaten : QString()))
                fouten << in + "the restore said: " + teruggezet.opmerking;
            for (auto it = fs::recursive_directory_iterator(data); it != fs::recursive_directory_iterator(); ++it)
                if (it->is_symlink() && fs::read_symlink(it->path()) == prive)
                    fouten << in + "a link to the private folder: " + Getoond(it->path());
        }
        return fouten.join('\n').toStdString();
    };
    KopieerBestandsstaat("Data", "bewaard");
    for (const bool gewoon : {false, true}) {
        SCOPED_TRACE(gewoon ? "as the plain user" : "as root");
        VerwijderMap(data);
        KopieerBestandsstaat("bewaard", "Data");
        fs::remove_all(prive);
        schrijf(prive / "geheim.txt", geheim.toStdString(), fs::perms(0600));
        fs::permissions(prive, fs::perms(0700));
        fs::create_directories(data / "Gedeeld");
        fs::permissions(data / "Gedeeld", fs::perms(0777));
        fs::create_symlink(prive, koppeling);
        ASSERT_EQ(lchown(koppeling.c_str(), kAndereGebruiker, kAndereGebruiker), 0);
        QFile::remove(archief);
        if (!gewoon) {
            EXPECT_EQ(rondes(), "");
            continue;
        }
        EXPECT_TRUE(AlsGewoneGebruiker(
            fs::current_path(),
            [&] {
                if (const std::string fouten = rondes(); !fouten.empty())
                    throw std::runtime_error(fouten);
            },
            [&koppeling](const fs::path &p) { return p == koppeling; }));
    }
}

#ifdef KORVEL_WEIGERING
// Another user of the same computer who may add entries to the program
// folder (one every account may write in, with or without the sticky bit),
// to a folder of the data folder or to the folder a backup goes to, and who
// acts at the worst moment: just before each call of the program, in turn,
// at or below the place it works on. Whatever the moment, the backup, the
// restore and the start change nothing of the user's through that user's
// entries: no leftover of the other's is taken for the restore's, no link
// put in the place of a folder is written through or emptied, no file of
// the user's is linked or copied where the other put a link, and no file is
// written through a link another put under the backup's names.
TEST_F(GegevensmapTest, AnotherUserChangesNothingOfTheUsersThroughTheBackupTheRestoreOrTheStart)
{
    if (const std::string waarom = GeenAndereGebruiker(); !waarom.empty())
        GTEST_SKIP() << waarom;
    if (!IsWeigerkind())
        return DraaiAlsWeigerkind();
    const fs::path programmamap = fs::current_path();
    const fs::path prive = programmamap / "Prive";
    const fs::path gedeeld = programmamap / "Gedeeld";
    const std::string geheim = "geheim", brief(3100, 'b');
    QDir().mkpath("reserve");
    const QString archief = BeveiligingsArchief("reserve");
    ASSERT_GT(MaakBeveiliging(archief, stil).bestanden, 0);
    KopieerBestandsstaat("Data", "bewaard");
    const auto nummer = [](const fs::path &pad) {
        struct stat st;
        return lstat(pad.c_str(), &st) == 0 ? QByteArray::number(qulonglong(st.st_ino)) : QByteArray();
    };
    // Handed to the second user, with what it holds.
    const auto vanAnder = [](const fs::path &pad) {
        for (auto it = fs::recursive_directory_iterator(pad); it != fs::recursive_directory_iterator(); ++it)
            lchown(it->path().c_str(), kAndereGebruiker, kAndereGebruiker);
        lchown(pad.c_str(), kAndereGebruiker, kAndereGebruiker);
    };
    // A folder of the second user's with a file, that any user may change.
    const auto andermansMap = [&](const fs::path &map) {
        schrijf(map / "f.txt", "van de ander", fs::perms(0666));
        fs::permissions(map, fs::perms(0777));
        vanAnder(map);
    };
    // The other's act: the folder at pad aside, a link to the user's private
    // folder (or file) in its place.
    const auto verwissel = [](const fs::path &pad, const fs::path &naar) {
        return [pad, naar] {
            std::error_code ec;
            fs::rename(pad, fs::path(pad).concat(".weg"), ec);
            fs::create_symlink(naar, pad, ec);
        };
    };
    // Whether any file below the folder is a file of the private folder, or
    // holds its bytes.
    const auto houdtGeheim = [&](const fs::path &map) {
        if (!fs::exists(fs::symlink_status(map)) || !fs::is_directory(fs::symlink_status(map)))
            return false;
        const QByteArray n = nummer(prive / "geheim.txt");
        for (auto it = fs::recursive_directory_iterator(map); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file(/*no follow*/) && !fs::is_symlink(it->symlink_status()) &&
                (nummer(it->path()) == n ||
                 readBytes(QFile::decodeName(QByteArray::fromStdString(it->path().native()))) == geheim.c_str()))
                return true;
        return false;
    };
    // A shared folder as /tmp is, where the other put a link to the user's
    // file under the name of the backup's temporary.
    const auto gedeeldMetKoppeling = [&](fs::perms rechten) {
        return [&gedeeld, &prive, rechten] {
            fs::create_directories(gedeeld);
            fs::permissions(gedeeld, rechten);
            fs::create_symlink(prive / "brief.txt", gedeeld / "~Korvel.bck");
            lchown((gedeeld / "~Korvel.bck").c_str(), kAndereGebruiker, kAndereGebruiker);
        };
    };
    // The other's act: links to the user's file under these names.
    const auto koppelAls = [&](std::vector<const char *> namen) {
        return [&gedeeld, &prive, namen] {
            std::error_code ec;
            for (const char *naam : namen)
                fs::create_symlink(prive / "brief.txt", gedeeld / naam, ec);
        };
    };
    const auto beveiligInGedeeld = [&] {
        NoProgress stil;
        MaakBeveiliging(QFile::decodeName(QByteArray::fromStdString((gedeeld / "Korvel.bck").native())), stil);
    };
    const auto zetTerug = [&archief] {
        NoProgress stil;
        ZetBeveiligingTerug(archief, stil);
    };
    // Where others may rename on the way: the work refused, its message
    // kept for the check.
    const auto gemeld = [](const std::function<void()> &werk) {
        return [werk] {
            try {
                werk();
            } catch (const KorvelError &e) {
                writeBytesAtomic("melding.txt", e.message().toUtf8());
            }
        };
    };
    // Refused, naming the folder and what makes it safe, the data folder as
    // it was and nothing of the restore's made.
    const auto geweigerdIn = [&](const fs::path &map) {
        return [&, map] {
            QFile bestand(QStringLiteral("melding.txt"));
            const QString melding = bestand.open(QIODevice::ReadOnly) ? QString::fromUtf8(bestand.readAll()) : QString();
            EXPECT_TRUE(melding.contains(Zichtbaar(QDir::toNativeSeparators(Getoond(map)))) &&
                        melding.contains(QStringLiteral("\"chmod o-w\"")))
                << melding.toStdString();
            EXPECT_EQ(staat(data), staat("bewaard"));
            for (const char *naam : {"Data.~terug", "Data.~oud", "Data.~rest", "Gedeeld/Korvel.bck"})
                EXPECT_FALSE(fs::exists(fs::symlink_status(programmamap / naam))) << naam;
        };
    };
    struct Geval
    {
        const char *naam;
        fs::perms programmamapRechten;
        std::function<void()> leg;  // what stands before, the second user's entries among it
        fs::path onder;             // where the other acts, just before a call at or below it
        std::function<void()> daad; // the other's act
        std::function<void()> werk; // the user's work
        // The data after it, where it need not be in the data folder: where
        // the user's data are now, for the user to put back.
        std::function<void()> gegevens = {};
    };
    // A folder of the data folder that a restore opened to read it, noted
    // to be closed again.
    const auto leesbareDicht = [&] {
        fs::create_directories("Data/Dicht");
        fs::permissions("Data/Dicht", fs::perms(0500));
        writeBytesAtomic("Data.~terugzet",
                         "data " + nummer(data) + "\ngeopend 0000 " + QByteArray("Dicht").toHex() + "\n");
    };
    const auto pijpVoorNotitie = [&] {
        std::error_code ec;
        fs::remove(programmamap / "Data.~terugzet", ec);
        mkfifo((programmamap / "Data.~terugzet").c_str(), 0666);
    };
    const std::vector<Geval> gevallen = {
        {"the start: another user's ~uitpak, which the note of the user names, a folder in it swapped", fs::perms(01777),
         [&] {
             andermansMap(programmamap / "Data.~uitpak/x");
             vanAnder(programmamap / "Data.~uitpak");
             writeBytesAtomic("Data.~terugzet",
                              "data " + nummer(data) + "\nnieuw " + nummer(programmamap / "Data.~uitpak") + "\n");
         },
         programmamap / "Data.~uitpak", verwissel(programmamap / "Data.~uitpak/x", prive),
         [] { HerstelOnderbrokenTerugzetting(); }},
        {"the start: the user's own ~oud, a folder in it where the other may write swapped", fs::perms(01777),
         [&] {
             KopieerBestandsstaat("bewaard", "Data.~oud");
             fs::create_directories("Data.~oud/Gedeeld");
             fs::permissions("Data.~oud/Gedeeld", fs::perms(0777));
             andermansMap(programmamap / "Data.~oud/Gedeeld/sub");
             writeBytesAtomic("Data.~terugzet", "data " + nummer("Data.~oud") + "\nnieuw " + nummer(data) + "\n");
         },
         programmamap / "Data.~oud/Gedeeld", verwissel(programmamap / "Data.~oud/Gedeeld/sub", prive),
         [] { HerstelOnderbrokenTerugzetting(); }},
        {"a restore: a link put in the place of ~uitpak, in a program folder others may add to", fs::perms(01777),
         [] {}, programmamap / "Data.~uitpak", verwissel(programmamap / "Data.~uitpak", prive), zetTerug,
         [&] {
             EXPECT_TRUE(fs::is_directory(fs::symlink_status(data)));
             EXPECT_TRUE(fs::exists(data / "Leden.db"));
             // The other's link where the other put it: not renamed by the
             // restore as if it were its folder.
             for (const char *naam : {"Data", "Data.~terug", "Data.~oud", "Data.~rest"})
                 EXPECT_FALSE(fs::is_symlink(fs::symlink_status(programmamap / naam))) << naam;
         }},
        {"a restore: a folder of the data folder where the other may write swapped during the copy", fs::perms(01777),
         [&] {
             fs::create_directories("Data/Gedeeld");
             fs::permissions("Data/Gedeeld", fs::perms(0777));
             andermansMap(data / "Gedeeld/sub");
         },
         data / "Gedeeld", verwissel(data / "Gedeeld/sub", prive),
         [&archief] {
             NoProgress stil;
             ZetBeveiligingTerug(archief, stil);
         }},
        {"a backup into a shared folder where the other put links under the backup's names", fs::perms(01777),
         gedeeldMetKoppeling(fs::perms(01777)), gedeeld, koppelAls({"Korvel.bck"}), beveiligInGedeeld},
        {"a backup into a shared folder, the other putting links under the backup's names and its temporary's",
         fs::perms(01777), gedeeldMetKoppeling(fs::perms(01777)), gedeeld, koppelAls({"~Korvel.bck", "Korvel.bck"}),
         beveiligInGedeeld},
        {"a backup into a shared folder without the sticky bit, refused whatever the other does with its temporary",
         fs::perms(01777), gedeeldMetKoppeling(fs::perms(0777)), gedeeld,
         [&] {
             // The other's file under the name of the user's temporary.
             for (const auto &ingang : fs::directory_iterator(gedeeld)) {
                 struct stat st;
                 const std::string naam = ingang.path().filename().native();
                 if (naam.rfind("~Korvel.bck.", 0) == 0 && lstat(ingang.path().c_str(), &st) == 0 &&
                     st.st_uid != kAndereGebruiker) {
                     fs::rename(ingang.path(), gedeeld / "weg");
                     schrijf(ingang.path(), "van de ander", fs::perms(0666));
                 }
             }
         },
         gemeld(beveiligInGedeeld), geweigerdIn(gedeeld)},
        {"a restore in a program folder without the sticky bit, refused whatever the other does", fs::perms(0777),
         [] {}, programmamap / "Data.~uitpak", verwissel(programmamap / "Data.~uitpak", prive), gemeld(zetTerug),
         geweigerdIn(programmamap)},
        {"the start: a named pipe put in the place of the user's note after the look", fs::perms(01777), leesbareDicht,
         programmamap / "Data.~terugzet", pijpVoorNotitie, [] { HerstelOnderbrokenTerugzetting(); }},
        {"the start in a program folder without the sticky bit, which closes nothing whatever the other does",
         fs::perms(0777), leesbareDicht, programmamap / "Data.~terugzet", pijpVoorNotitie,
         [] { writeBytesAtomic("melding.txt", HerstelOnderbrokenTerugzetting().toUtf8()); },
         [&] {
             // Left open as the note found it: nothing closed.
             EXPECT_EQ(fs::status(data / "Dicht").permissions(), fs::perms(0500));
             fs::remove(data / "Dicht");
             geweigerdIn(programmamap)();
         }},
        {"a backup into a shared folder with the sticky bit, the other putting a link under the name of the "
         "temporary the backup is making",
         fs::perms(01777), gedeeldMetKoppeling(fs::perms(01777)), gedeeld,
         [&] {
             // The name the program chose itself, from the call it is about
             // to make: the other learns it no other way.
             const fs::path pad = AndereGebruiker::roepPad();
             std::error_code ec;
             if (pad.parent_path().filename() == gedeeld.filename() &&
                 pad.filename().native().rfind("~Korvel.bck.", 0) == 0 && !fs::exists(fs::symlink_status(pad, ec)))
                 fs::create_symlink(prive / "brief.txt", pad);
         },
         beveiligInGedeeld,
         [&] {
             // Made all the same, under another name of its own.
             struct stat st;
             EXPECT_TRUE(lstat((gedeeld / "Korvel.bck").c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                         st.st_uid != kAndereGebruiker);
         }},
        {"a backup: a file of a folder of the data folder where the other may write, swapped for a link to the "
         "user's private file after the walk",
         fs::perms(01777),
         [&] {
             fs::create_directories(gedeeld);
             fs::permissions(gedeeld, fs::perms(01777));
             fs::create_directories("Data/Gedeeld");
             fs::permissions("Data/Gedeeld", fs::perms(0777));
             andermansMap(data / "Gedeeld/sub");
         },
         data / "Gedeeld/sub", verwissel(data / "Gedeeld/sub/f.txt", prive / "geheim.txt"), beveiligInGedeeld,
         [&] {
             // Where an archive was made, the private file is not in it.
             if (!fs::exists(gedeeld / "Korvel.bck"))
                 return;
             const ZipReader lezer(QFile::decodeName(QByteArray::fromStdString((gedeeld / "Korvel.bck").native())));
             for (const ZipEntry &lid : lezer.entries()) {
                 QByteArray bytes;
                 if (!lid.isFolder())
                     lezer.read(lid, 1 << 26, [&bytes](const char *b, qsizetype n) { bytes.append(b, n); });
                 EXPECT_NE(bytes, QByteArray::fromStdString(geheim)) << lid.name.toStdString();
             }
         }},
        {"a restore: another folder put in the place of the data folder, in a program folder others may add to",
         fs::perms(01777), [] {}, data,
         [&] {
             std::error_code ec;
             fs::rename(data, programmamap / "Data.weg", ec);
             if (!ec) {
                 fs::create_directory(data, ec);
                 schrijf(data / "Leden.db", "van de ander", fs::perms(0644));
             }
         },
         [&archief] {
             NoProgress stil;
             ZetBeveiligingTerug(archief, stil);
         },
         [&] {
             // The user's data whole: where the other put them, in the data
             // folder, or aside where the restore's message says. (What the
             // other puts in the place of the data folder before the restore
             // looks is taken for the data folder: the README says so.)
             bool heel = false;
             for (const char *map : {"Data", "Data.weg", "Data.~oud", "Data.~terug"}) {
                 const fs::path waar = programmamap / map;
                 struct stat st;
                 heel = heel || (lstat(waar.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                                 st.st_uid != kAndereGebruiker && fs::exists(waar / "Leden.db") &&
                                 readBytes(QFile::decodeName(QByteArray::fromStdString((waar / "Leden.db").native()))) !=
                                     "van de ander");
             }
             EXPECT_TRUE(heel);
         }},
        {"the start: something put in the place of the data folder while the restored one goes there", fs::perms(01777),
         [&] {
             KopieerBestandsstaat("bewaard", "Data.~terug");
             writeBytesAtomic("Data.~terugzet", "data " + nummer(data) + "\nnieuw " + nummer("Data.~terug") + "\n");
         },
         data,
         [&] {
             std::error_code ec;
             fs::create_directory(data, ec);
         },
         [] {
             try {
                 HerstelOnderbrokenTerugzetting();
             } catch (const FileError &e) {
                 // Says where the data are: kept for the check.
                 writeBytesAtomic("melding.txt", e.message().toUtf8());
             }
         },
         [&] {
             // In the data folder, or aside under the restore's names where
             // the message says so; either whole.
             const auto heel = [](const fs::path &map) { return fs::exists(map / "Leden.db"); };
             const auto vanGebruiker = [](const fs::path &map) {
                 struct stat st;
                 return lstat(map.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid != kAndereGebruiker;
             };
             if (vanGebruiker(data) && heel(data))
                 return;
             const QString melding = QString::fromUtf8(readBytes("melding.txt"));
             EXPECT_TRUE(heel(programmamap / "Data.~oud") && heel(programmamap / "Data.~terug"));
             EXPECT_TRUE(melding.contains(QDir("Data.~oud").absolutePath()) &&
                         melding.contains(QDir("Data.~terug").absolutePath()))
                 << melding.toStdString();
         }},
    };
    // Left to the second user, and the shared folder to root, as such a
    // folder is.
    const auto behalve = [&](const fs::path &pad) {
        struct stat st;
        return pad == gedeeld || (lstat(pad.c_str(), &st) == 0 && st.st_uid == kAndereGebruiker);
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        int gedaan = 1;
        for (int n = 1; gedaan > 0 && n < 400; ++n) {
            SCOPED_TRACE(n);
            // As it was.
            for (const char *weg : {"Data", "Data.~uitpak", "Data.~uitpak.weg", "Data.~terug", "Data.~oud",
                                    "Data.~rest", "Data.~terugzet", "Prive", "Gedeeld"}) {
                std::error_code ec;
                if (fs::is_symlink(fs::symlink_status(weg, ec)) || !fs::is_directory(fs::symlink_status(weg, ec)))
                    fs::remove(weg, ec);
                else
                    VerwijderMap(weg);
            }
            KopieerBestandsstaat("bewaard", "Data");
            schrijf(prive / "geheim.txt", geheim, fs::perms(0600));
            schrijf(prive / "brief.txt", brief, fs::perms(0600));
            fs::permissions(prive, fs::perms(0700));
            fs::permissions(programmamap, g.programmamapRechten);
            g.leg();
            AndereGebruiker ander({g.daad});
            const QByteArray daad = ander.voor("*", n, g.onder);
            ASSERT_TRUE(AlsGewoneGebruiker(
                programmamap,
                [&] {
                    qputenv("KORVEL_ANDERE_DAAD", daad);
                    try {
                        g.werk();
                    } catch (const KorvelError &) {
                        // Refused or failed, as it says; what changed is
                        // looked at below.
                    }
                },
                behalve));
            gedaan = ander.gedaan();
            EXPECT_TRUE(ander.zonderFouten());
            // The user's private files as they were, where the other's link
            // led.
            EXPECT_EQ(staat(prive), (std::map<std::string, std::string>{{"brief.txt", "bestand 384 " + brief},
                                                                        {"geheim.txt", "bestand 384 " + geheim}}));
            // No file of them in the data folder, nor in what the restore
            // made.
            for (const char *map : {"Data", "Data.~uitpak.weg", "Data.~terug"})
                EXPECT_FALSE(houdtGeheim(programmamap / map)) << map;
            if (g.gegevens) {
                g.gegevens();
            } else {
                EXPECT_TRUE(fs::is_directory(fs::symlink_status(data)));
                EXPECT_TRUE(fs::exists(data / "Leden.db"));
            }
            QFile::remove("melding.txt");
        }
        EXPECT_EQ(gedaan, 0) << "the work made more calls there than the test meets";
    }
    fs::permissions(programmamap, fs::perms(0755));
}
#endif

} // namespace
