// Who besides the user may rename on the way to a folder: each folder and
// link from "/" down, links followed as the system follows them.
#include "frame/gegevensmap.h"
#include "frame/veiligeweg.h"

#include "andergebruiker.h"
#include "gewonegebruiker.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder below basis, with its mode, owner and group.
void maakMap(const fs::path &pad, unsigned rechten, uid_t eigenaar, gid_t groep)
{
    fs::create_directories(pad);
    ASSERT_EQ(lchown(pad.c_str(), eigenaar, groep), 0) << pad;
    ASSERT_EQ(chmod(pad.c_str(), rechten), 0) << pad;
}

// What the check says, relative to basis: "" where the way is safe, else
// the place and why ("open: iedereen").
std::string uitkomst(const std::optional<OnveiligeMap> &onveilig, const fs::path &basis)
{
    if (!onveilig)
        return {};
    const std::string pad = QFile::encodeName(onveilig->pad).toStdString();
    std::string uit = fs::path(pad).lexically_relative(basis).native();
    switch (onveilig->waarom) {
    case OnveiligeMap::Waarom::IedereenSchrijft:
        uit += ": iedereen";
        break;
    case OnveiligeMap::Waarom::GroepSchrijft:
        uit += ": groep";
        break;
    case OnveiligeMap::Waarom::AndereEigenaar:
        uit += ": eigenaar";
        break;
    }
    return uit + (onveilig->koppeling ? " (koppeling)" : "");
}

struct Geval
{
    const char *naam;
    // Makes the way below basis for the user (who, and the user's group);
    // gives the folder whose way is checked.
    std::function<fs::path(const fs::path &basis, uid_t wie, gid_t groep)> leg;
    std::string gewoon; // what the check says for a plain user
    std::string root;   // and for root
    bool ander = false; // needs entries of a second user, which only root can hand out
};

const std::vector<Geval> &gevallen()
{
    static const std::vector<Geval> lijst = {
        {"a folder of the user's own",
         [](const fs::path &b, uid_t wie, gid_t groep) { return maakMap(b / "a/b", 0755, wie, groep), b / "a/b"; }, "",
         ""},
        {"a folder others may write in, without the sticky bit",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "open/Data", 0755, wie, groep);
             maakMap(b / "open", 0777, wie, groep);
             return b / "open/Data";
         },
         "open: iedereen", "open: iedereen"},
        {"the folder itself others may write in",
         [](const fs::path &b, uid_t wie, gid_t groep) { return maakMap(b / "open", 0777, wie, groep), b / "open"; },
         "open: iedereen", "open: iedereen"},
        {"a folder others may write in, with the sticky bit",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "open/Data", 0755, wie, groep);
             maakMap(b / "open", 01777, wie, groep);
             return b / "open/Data";
         },
         "", ""},
        {"a folder the user's group may write in",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "club/Data", 0755, wie, groep);
             maakMap(b / "club", 0775, wie, groep);
             return b / "club/Data";
         },
         "", ""},
        {"a link on the way to a folder below one others may write in",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "open/doel", 0755, wie, groep);
             maakMap(b / "open", 0777, wie, groep);
             maakMap(b / "prog", 0755, wie, groep);
             fs::create_symlink(b / "open/doel", b / "prog/Data");
             lchown((b / "prog/Data").c_str(), wie, groep);
             return b / "prog/Data";
         },
         "open: iedereen", "open: iedereen"},
        {"a relative link that goes up, to a folder below one others may write in",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "open/doel", 0755, wie, groep);
             maakMap(b / "open", 0777, wie, groep);
             maakMap(b / "prog/sub", 0755, wie, groep);
             fs::create_symlink("../../open/doel", b / "prog/sub/Data");
             lchown((b / "prog/sub/Data").c_str(), wie, groep);
             return b / "prog/sub/Data/x";
         },
         "open: iedereen", "open: iedereen"},
        {"a link on the way to a safe folder",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "elders/doel/Data", 0755, wie, groep);
             maakMap(b / "prog", 0755, wie, groep);
             fs::create_symlink("../elders/doel", b / "prog/koppeling");
             lchown((b / "prog/koppeling").c_str(), wie, groep);
             return b / "prog/koppeling/Data";
         },
         "", ""},
        {"a folder of another user on the way",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "vreemd/Data", 0755, wie, groep);
             maakMap(b / "vreemd", 0755, kAndereGebruiker, kAndereGebruiker);
             return b / "vreemd/Data";
         },
         "vreemd: eigenaar", "vreemd: eigenaar", true},
        {"a folder of another user that it shares with the user's group",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "gedeeld/Data", 0755, wie, groep);
             maakMap(b / "gedeeld", 0775, kAndereGebruiker, groep);
             return b / "gedeeld/Data";
         },
         "", "gedeeld: eigenaar", true},
        {"a folder a group may write in that the user is not in",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "groep/Data", 0755, wie, groep);
             maakMap(b / "groep", 0775, wie, kAndereGebruiker);
             return b / "groep/Data";
         },
         "groep: groep", "groep: groep", true},
        {"a link of another user on the way",
         [](const fs::path &b, uid_t wie, gid_t groep) {
             maakMap(b / "doel", 0755, wie, groep);
             maakMap(b / "prog", 0755, wie, groep);
             fs::create_symlink(b / "doel", b / "prog/Data");
             lchown((b / "prog/Data").c_str(), kAndereGebruiker, kAndereGebruiker);
             return b / "prog/Data";
         },
         "prog/Data: eigenaar (koppeling)", "prog/Data: eigenaar (koppeling)", true},
    };
    return lijst;
}

struct Gelegd
{
    const Geval *geval;
    fs::path basis, map;
};

// Each case in a folder of its own below wortel, made for the user (wie,
// groep); the cases with a second user's entries only where root makes
// them.
std::vector<Gelegd> legAlles(const fs::path &wortel, uid_t wie, gid_t groep)
{
    std::vector<Gelegd> gelegd;
    for (const Geval &g : gevallen()) {
        if (g.ander && !GeenAndereGebruiker().empty())
            continue;
        const fs::path basis = wortel / std::to_string(gelegd.size());
        maakMap(basis, 0700, wie, groep);
        gelegd.push_back({&g, basis, g.leg(basis, wie, groep)});
    }
    return gelegd;
}

// What the process as it runs is told otherwise than the case expects,
// case by case; empty where each is as expected.
std::string verschillen(const std::vector<Gelegd> &gelegd, bool alsRoot)
{
    std::string uit;
    for (const Gelegd &l : gelegd) {
        const std::string gezegd = uitkomst(OnveiligeWeg(QFile::decodeName(QByteArray::fromStdString(l.map.native()))),
                                            l.basis);
        const std::string &verwacht = alsRoot ? l.geval->root : l.geval->gewoon;
        if (gezegd != verwacht)
            uit += std::string("\n") + l.geval->naam + ": \"" + gezegd + "\", expected \"" + verwacht + "\"";
    }
    return uit;
}

TEST(VeiligeWegTest, TheFirstPlaceOnTheWayWhereAnotherMayRenameIsNamedWithWhy)
{
    // As the process runs: root, or a plain user who cannot hand out
    // entries to another.
    QTemporaryDir tijdelijk;
    ASSERT_TRUE(tijdelijk.isValid());
    const fs::path wortel = fs::canonical(QFile::encodeName(tijdelijk.path()).toStdString());
    EXPECT_EQ(verschillen(legAlles(wortel, geteuid(), getegid()), TestsAlsRoot()), "");
    if (!TestsAlsRoot())
        return;
    // And as a plain user, its folders made by root: whose they are is
    // what counts. In a folder of the user's that it can reach.
    QTemporaryDir voorGewone(ProgrammamapVoorGewoneGebruiker());
    ASSERT_TRUE(voorGewone.isValid());
    const fs::path gewoon = fs::canonical(QFile::encodeName(voorGewone.path()).toStdString());
    maakMap(gewoon, 0700, kGewoneGebruiker, kGewoneGebruiker);
    const std::vector<Gelegd> gelegd = legAlles(gewoon, kGewoneGebruiker, kGewoneGebruiker);
    std::string fout;
    EXPECT_EQ(InKindproces(
                  [&] {
                      WordGewoneGebruiker();
                      if (const std::string v = verschillen(gelegd, false); !v.empty())
                          throw std::runtime_error(v);
                  },
                  &fout),
              KindAfloop::Voltooid)
        << fout;
}

} // namespace
