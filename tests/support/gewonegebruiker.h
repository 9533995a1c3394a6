#pragma once

// Work run as a plain user, as the club's secretary runs Korvel: where the
// tests run as a plain user, as that user itself; where they run as root, as
// the user nobody, who then owns the program folder. Linux only (fork,
// setuid).

#include "doodbijstap.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <grp.h>
#include <unistd.h>

inline constexpr uid_t kGewoneGebruiker = 65534; // nobody

inline bool TestsAlsRoot()
{
    return geteuid() == 0;
}

// Makes root's process the plain user for good, without root's groups,
// which would still open to it what only root's group may enter.
inline void WordGewoneGebruiker()
{
    if (setgroups(0, nullptr) != 0 || setgid(kGewoneGebruiker) != 0 || setuid(kGewoneGebruiker) != 0)
        throw std::runtime_error(std::string("cannot become the plain user: ") + std::strerror(errno));
}

// The template of a program folder for AlsGewoneGebruiker (for
// ContextTest): empty for the usual one below the temporary folder, unless
// the tests run as root and nobody cannot reach the temporary folder through
// the folders above it (a home or a temporary folder that others cannot
// enter). Then the program folder is made below /tmp, which every user may
// enter, under a name with a blank and letters beyond ASCII as the temporary
// folder of CI has it. No folder above it is changed.
inline QString ProgrammamapVoorGewoneGebruiker()
{
    if (!TestsAlsRoot())
        return {};
    const std::string tmp = QFile::encodeName(QDir::tempPath()).toStdString();
    const bool bereikbaar = InKindproces([&tmp] {
                                WordGewoneGebruiker();
                                if (access(tmp.c_str(), X_OK) != 0)
                                    throw std::runtime_error(std::strerror(errno));
                            }) == KindAfloop::Voltooid;
    return bereikbaar ? QString() : QStringLiteral("/tmp/Korvel René ü-XXXXXX");
}

// The work run in a child process as a plain user that owns the program
// folder (made with ProgrammamapVoorGewoneGebruiker); fails with what
// failed in the child. What behalve names stays root's: a second user, who
// exists only where the tests run as root (a test that needs one skips
// itself elsewhere).
inline ::testing::AssertionResult AlsGewoneGebruiker(const std::filesystem::path &programmamap,
                                                     const std::function<void()> &werk,
                                                     const std::function<bool(const std::filesystem::path &)> &behalve = {})
{
    namespace fs = std::filesystem;
    const bool alsRoot = TestsAlsRoot();
    if (alsRoot) {
        for (auto it = fs::recursive_directory_iterator(programmamap); it != fs::recursive_directory_iterator(); ++it)
            if ((!behalve || !behalve(it->path())) && lchown(it->path().c_str(), kGewoneGebruiker, kGewoneGebruiker) != 0)
                return ::testing::AssertionFailure()
                       << "cannot hand " << it->path() << " to the plain user: " << std::strerror(errno);
        if (chown(programmamap.c_str(), kGewoneGebruiker, kGewoneGebruiker) != 0)
            return ::testing::AssertionFailure()
                   << "cannot hand " << programmamap << " to the plain user: " << std::strerror(errno);
    } else if (behalve) {
        return ::testing::AssertionFailure() << "only root can leave entries to a second user";
    }
    std::string fout;
    const KindAfloop afloop = InKindproces(
        [&] {
            if (alsRoot)
                WordGewoneGebruiker();
            if (access(programmamap.c_str(), R_OK | W_OK | X_OK) != 0)
                throw std::runtime_error("the plain user cannot enter or write " + programmamap.native() + ": " +
                                         std::strerror(errno));
            werk();
        },
        &fout);
    if (afloop == KindAfloop::Voltooid)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "as the plain user: " << fout;
}
