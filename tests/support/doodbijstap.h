#pragma once

// Work run in a child process that dies at one of its steps, as a crash or a
// power cut would stop it there: for tests of what a kill at any step leaves
// behind. Linux only (fork).

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

enum class KindAfloop { Gedood, Voltooid, Mislukt };

// The work run in a child process of its own; how it ended there.
// Mislukt: the work threw, or the child could not be started or waited for;
// fout, where given, then says what failed, in the child's own words where
// the work threw.
inline KindAfloop InKindproces(const std::function<void()> &werk, std::string *fout = nullptr)
{
    const auto mislukt = [fout](const std::string &reden) {
        if (fout)
            *fout = reden;
        return KindAfloop::Mislukt;
    };
    // The child's error comes back through the pipe; a program that the
    // work starts does not inherit it, so it cannot hold up the end.
    int pijp[2];
    if (pipe2(pijp, O_CLOEXEC) != 0)
        return mislukt(std::string("no pipe to the child: ") + std::strerror(errno));
    const pid_t kind = fork();
    if (kind < 0) {
        const int forkFout = errno;
        close(pijp[0]);
        close(pijp[1]);
        return mislukt(std::string("no child process: ") + std::strerror(forkFout));
    }
    if (kind == 0) {
        close(pijp[0]);
        std::string reden;
        try {
            werk();
            _exit(0);
        } catch (const std::exception &e) {
            reden = e.what();
        } catch (...) {
            reden = "an exception that is no std::exception";
        }
        for (size_t weg = 0; weg < reden.size();) {
            const ssize_t n = write(pijp[1], reden.data() + weg, reden.size() - weg);
            if (n <= 0 && errno != EINTR)
                break;
            weg += n > 0 ? size_t(n) : 0;
        }
        _exit(3);
    }
    close(pijp[1]);
    std::string gemeld;
    char blok[4096];
    for (;;) {
        const ssize_t n = read(pijp[0], blok, sizeof blok);
        if (n > 0)
            gemeld.append(blok, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(pijp[0]);
    int status = 0;
    pid_t klaar;
    while ((klaar = waitpid(kind, &status, 0)) < 0 && errno == EINTR) {}
    if (klaar != kind)
        return mislukt(std::string("the child could not be waited for: ") + std::strerror(errno));
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return KindAfloop::Gedood;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return KindAfloop::Voltooid;
    if (!gemeld.empty())
        return mislukt(gemeld);
    if (WIFSIGNALED(status))
        return mislukt(std::string("the child ended by signal ") + strsignal(WTERMSIG(status)));
    return mislukt("the child ended with exit code " + std::to_string(WEXITSTATUS(status)));
}

// zetHaak installs, in the child, the hook that the work calls before each
// step; the child is killed at call number stap (counted from 0) and ends
// of itself when the work has fewer steps. fout as for InKindproces.
inline KindAfloop DoodBijStap(int stap, const std::function<void(std::function<void()>)> &zetHaak,
                              const std::function<void()> &werk, std::string *fout = nullptr)
{
    return InKindproces(
        [&] {
            int teller = stap;
            zetHaak([&teller] {
                if (teller-- == 0)
                    std::raise(SIGKILL);
            });
            werk();
        },
        fout);
}
