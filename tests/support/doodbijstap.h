#pragma once

// Work run in a child process that dies at one of its steps, as a crash or a
// power cut would stop it there: for tests of what a kill at any step leaves
// behind. Linux only (fork).

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

enum class KindAfloop { Gedood, Voltooid, Mislukt };

// The work run in a child process of its own; how it ended there.
// Mislukt: the work threw, or the child could not be started or waited for.
inline KindAfloop InKindproces(const std::function<void()> &werk)
{
    const pid_t kind = fork();
    if (kind < 0)
        return KindAfloop::Mislukt;
    if (kind == 0) {
        try {
            werk();
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    if (waitpid(kind, &status, 0) != kind)
        return KindAfloop::Mislukt;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return KindAfloop::Gedood;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? KindAfloop::Voltooid : KindAfloop::Mislukt;
}

// zetHaak installs, in the child, the hook that the work calls before each
// step; the child is killed at call number stap (counted from 0) and ends
// of itself when the work has fewer steps.
inline KindAfloop DoodBijStap(int stap, const std::function<void(std::function<void()>)> &zetHaak,
                              const std::function<void()> &werk)
{
    return InKindproces([&] {
        int teller = stap;
        zetHaak([&teller] {
            if (teller-- == 0)
                std::raise(SIGKILL);
        });
        werk();
    });
}
