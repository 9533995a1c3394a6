// Built into every program of the sanitizer build (scripts/test-sanitizers.sh).
// GCC's runtime for the undefined-behaviour checks, loaded beside
// AddressSanitizer's, writes its reports to standard error only, whatever
// log_path says: the report of a program that a test started and whose
// error output nobody reads would be lost. The runtime calls this hook for
// every report; it writes the report once more to a file of its own,
// "ubsan.<program>.<pid>" in the folder that KORVEL_UBSAN_MAP names, where
// the script finds it as it finds AddressSanitizer's. Without that variable
// it does nothing.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" {

void __ubsan_get_current_report_data(const char **soort, const char **bericht, const char **bestand, unsigned *regel,
                                     unsigned *kolom, char **adres);

void __ubsan_on_report()
{
    const char *map = std::getenv("KORVEL_UBSAN_MAP");
    if (!map || !*map)
        return;
    const char *soort = "";
    const char *bericht = "";
    const char *bestand = "";
    unsigned regel = 0;
    unsigned kolom = 0;
    char *adres = nullptr;
    __ubsan_get_current_report_data(&soort, &bericht, &bestand, &regel, &kolom, &adres);
    char pad[4096];
    const int lengte = std::snprintf(pad, sizeof pad, "%s/ubsan.%s.%ld", map, program_invocation_short_name,
                                     long(getpid()));
    if (lengte < 0 || lengte >= int(sizeof pad))
        return;
    const int fd = open(pad, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    dprintf(fd, "%s:%u:%u: runtime error: %s (%s)\n", bestand, regel, kolom, bericht, soort);
    close(fd);
}
}
