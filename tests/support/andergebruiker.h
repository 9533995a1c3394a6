#pragma once

// A second plain user of the same computer, who acts while the program runs
// as the first (gewonegebruiker.h): renames a folder, puts a link in its
// place or writes a note at an exact moment. The test gives it its acts up
// front; a process of its own, made that user, runs the next of them at
// each request: of the test itself (doeNu), or of the stand-in system in
// the program under test (weigering.cpp) just before the program's n-th
// call of a kind (voor, KORVEL_ANDERE_DAAD), which waits until the act is
// done. Only root can make it: a test that needs it skips itself elsewhere
// with the reason GeenAndereGebruiker gives. Linux only (fork, setuid).
//
//     AndereGebruiker ander({[&] { fs::rename(map / "Oud", map / "Weg"); }});
//     EXPECT_TRUE(AlsGewoneGebruiker(programmamap, [&] {
//         qputenv("KORVEL_ANDERE_DAAD", ander.voor("open", 3, map));
//         ... // the program, whose third open at or below map finds Oud gone
//     }));
//     EXPECT_EQ(ander.gedaan(), 1);
//     EXPECT_TRUE(ander.zonderFouten());
//
// The setting counts in the process that sees it, from the first call it
// makes under it; so it is set there, as above, and a child of fork counts
// anew. To meet every call in turn, as DoodBijStap meets every step, a test
// loops n from 1 over voor("*", n, map) with a fresh AndereGebruiker each
// time, until gedaan() says that the program made fewer calls.
//
// The second user acts on what is its own (handed to kAndereGebruiker with
// lchown, and left out of what AlsGewoneGebruiker hands to the first) or
// where any user may act.

#include "gewonegebruiker.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// In the range 65000-65533 that Debian keeps free of accounts, apart from
// nobody (65534) and from 65535, once the error value of a 16-bit uid: it
// owns no file of a real user's and shares no group with nobody, so that
// each may do to the other's entries only what any user may. Its group has
// the same number.
inline constexpr uid_t kAndereGebruiker = 65533;

// Why no second user can act here; empty where one can.
inline std::string GeenAndereGebruiker()
{
    if (!TestsAlsRoot())
        return "a second user takes root, who alone can switch users";
    if (const passwd *account = getpwuid(kAndereGebruiker))
        return "uid 65533, meant for a second user of the tests, is the account " + std::string(account->pw_name);
    if (const group *groep = getgrgid(kAndereGebruiker))
        return "gid 65533, meant for a second user of the tests, is the group " + std::string(groep->gr_name);
    return {};
}

class AndereGebruiker
{
public:
    // Starts the second user's process with the acts, which it runs in
    // their order; an act says what failed by throwing, as the work of
    // InKindproces does. The process has the test's environment as it is
    // now, without KORVEL_ANDERE_DAAD. Throws where the process cannot be
    // made or cannot become the user.
    explicit AndereGebruiker(std::vector<std::function<void()>> daden)
    {
        int paar[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, paar) != 0)
            throw std::runtime_error(std::string("no socket to a second user: ") + std::strerror(errno));
        m_proces = fork();
        if (m_proces == 0) {
            close(paar[0]);
            dien(paar[1], daden);
        }
        const int forkFout = errno;
        close(paar[1]);
        m_socket = paar[0];
        if (m_proces < 0) {
            close(m_socket);
            throw std::runtime_error(std::string("no process for a second user: ") + std::strerror(forkFout));
        }
        // The process says first whether it became the user.
        std::string fout;
        if (!ontvang(0, nullptr, &fout) || !fout.empty()) {
            stop();
            throw std::runtime_error(fout.empty() ? "the second user's process ended at its start" : fout);
        }
    }
    AndereGebruiker(const AndereGebruiker &) = delete;
    AndereGebruiker &operator=(const AndereGebruiker &) = delete;
    ~AndereGebruiker() { stop(); }

    // One line of KORVEL_ANDERE_DAAD, for the process that is to count:
    // the next act just before its n-th call (from 1) of the kind, of the
    // calls on a path at or below onder (an absolute path) where it is
    // given. The kind is the name of a call of the C library, a group
    // (open, stat, access, readlink, realpath, statfs, chmod, chown,
    // truncate, utime, mkdir, mknod, symlink, link, rename, unlink) or "*"
    // for every call; weigering.cpp lists them. Several lines joined by
    // line ends ask for acts in turn, each once.
    QByteArray voor(const char *soort, int n, const std::filesystem::path &onder = {}) const
    {
        QByteArray regel = QByteArray(soort) + ':' + QByteArray::number(n) + ':' + QByteArray::number(m_socket);
        if (!onder.empty())
            regel += ':' + QByteArray::fromStdString(onder.native());
        return regel;
    }

    // In an act that the stand-in system asked for: the path of the call it
    // comes just before (its first, from the root, as the log names it), so
    // that the act can meet a name the program chose itself; empty in an
    // act the test asked for.
    static const std::string &roepPad() { return pad(); }

    // Runs the next act now; fails with what failed.
    ::testing::AssertionResult doeNu() { return zonderFout(kDoe); }

    // The number of acts asked for so far, from the test or the program;
    // -1 where the process does not answer.
    int gedaan()
    {
        int aantal = -1;
        return vraag(kVerslag, &aantal, nullptr) ? aantal : -1;
    }

    // Success where every act asked for so far was run and did not fail;
    // else what failed, act by act.
    ::testing::AssertionResult zonderFouten() { return zonderFout(kVerslag); }

private:
    // A request is two 32-bit numbers: the thread that asks, which the
    // answer names first, so that the asker passes over what was meant for
    // another (the stand-in's request of weigering.cpp asks kDoe); and what
    // it asks. An answer is the thread, the acts asked for so far and, as
    // text after them, what failed: of this act for kDoe, of all for
    // kVerslag.
    enum Vraag : int32_t { kVerslag = 0, kDoe = 1, kStop = 2 };

    // The path of the call the act runs before, in the second user's process.
    static std::string &pad()
    {
        static std::string pad;
        return pad;
    }

    // The loop of the second user's process, which ends it; it asks
    // KORVEL_ANDERE_DAAD for nothing, so as not to count its own calls.
    [[noreturn]] static void dien(int socket, const std::vector<std::function<void()>> &daden)
    {
        unsetenv("KORVEL_ANDERE_DAAD");
        int gedaan = 0;
        std::string fouten;
        const auto antwoord = [&](int32_t draad, const std::string &tekst) {
            std::string bericht(2 * sizeof(int32_t), '\0');
            const int32_t kop[2] = {draad, gedaan};
            std::memcpy(bericht.data(), kop, sizeof kop);
            bericht += tekst;
            while (send(socket, bericht.data(), bericht.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) {}
        };
        if (setgroups(0, nullptr) != 0 || setgid(kAndereGebruiker) != 0 || setuid(kAndereGebruiker) != 0) {
            antwoord(0, std::string("cannot become the second user: ") + std::strerror(errno));
            _exit(1);
        }
        antwoord(0, {});
        for (;;) {
            int32_t verzoek[2];
            char bericht[sizeof verzoek + PATH_MAX];
            const ssize_t n = recv(socket, bericht, sizeof bericht, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < ssize_t(sizeof verzoek))
                _exit(0);
            std::memcpy(verzoek, bericht, sizeof verzoek);
            if (verzoek[1] == kStop)
                _exit(0);
            pad().assign(bericht + sizeof verzoek, size_t(n) - sizeof verzoek);
            if (verzoek[1] != kDoe) {
                antwoord(verzoek[0], fouten);
                continue;
            }
            std::string fout;
            try {
                if (size_t(++gedaan) > daden.size())
                    throw std::runtime_error("no act left: " + std::to_string(daden.size()) + " given");
                daden[size_t(gedaan - 1)]();
            } catch (const std::exception &e) {
                fout = e.what();
            } catch (...) {
                fout = "an exception that is no std::exception";
            }
            if (!fout.empty()) {
                fout = "act " + std::to_string(gedaan) + " of the second user: " + fout;
                fouten += (fouten.empty() ? "" : "\n") + fout;
            }
            antwoord(verzoek[0], fout);
        }
    }

    // Success where the answer to the request names no failure.
    ::testing::AssertionResult zonderFout(Vraag wat)
    {
        std::string fout;
        if (vraag(wat, nullptr, &fout) && fout.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << fout;
    }

    bool vraag(Vraag wat, int *gedaan, std::string *tekst)
    {
        const int32_t verzoek[2] = {int32_t(gettid()), wat};
        ssize_t n;
        while ((n = send(m_socket, verzoek, sizeof verzoek, MSG_NOSIGNAL)) < 0 && errno == EINTR) {}
        if (n != sizeof verzoek) {
            if (tekst)
                *tekst = std::string("the second user's process cannot be asked: ") + std::strerror(errno);
            return false;
        }
        return ontvang(verzoek[0], gedaan, tekst);
    }

    // The answer for the thread; false where the process ended first.
    bool ontvang(int32_t draad, int *gedaan, std::string *tekst)
    {
        for (;;) {
            const ssize_t lengte = recv(m_socket, nullptr, 0, MSG_PEEK | MSG_TRUNC);
            if (lengte < 0 && errno == EINTR)
                continue;
            std::string bericht(size_t(std::max<ssize_t>(lengte, 0)), '\0');
            if (lengte < ssize_t(2 * sizeof(int32_t)) || recv(m_socket, bericht.data(), bericht.size(), 0) != lengte) {
                if (tekst)
                    *tekst = "the second user's process ended";
                return false;
            }
            int32_t kop[2];
            std::memcpy(kop, bericht.data(), sizeof kop);
            if (kop[0] != draad)
                continue;
            if (gedaan)
                *gedaan = kop[1];
            if (tekst)
                *tekst = bericht.substr(sizeof kop);
            return true;
        }
    }

    void stop()
    {
        const int32_t verzoek[2] = {0, kStop};
        send(m_socket, verzoek, sizeof verzoek, MSG_NOSIGNAL);
        close(m_socket);
        while (waitpid(m_proces, nullptr, 0) < 0 && errno == EINTR) {}
    }

    pid_t m_proces = -1;
    int m_socket = -1;
};
