// Herlei, the calculator: one batch over ~RekIn in the current folder, then
// the end. No arguments.
//
// The main program starts Herlei for every arrival time that is typed, so a
// batch run loads nothing but the C++ runtime. Messages and the window live
// in parts that need Qt (calculator/herleideel.h), loaded at their first use:
// with a display the part with Qt Widgets, without one the part that writes
// to the standard error stream.
#include "calculator/herleibatch.h"
#include "calculator/herleideel.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

// A user can see a window only on a real display. Without one (no X or
// Wayland display, or Qt told to draw offscreen, as in tests) the run needs
// no windowing system at all.
bool heeftScherm()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view p = platform ? platform : "";
    if (p.substr(0, 9) == "offscreen" || p.substr(0, 7) == "minimal")
        return false;
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
}

// The folder of the running program, kept in the system's own form from
// the call that names it to the call that loads a part from it, so that a
// folder named with letters beyond ASCII is never converted on the way.
std::filesystem::path programmamap()
{
#ifdef _WIN32
    wchar_t pad[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, pad, MAX_PATH);
    return std::filesystem::path(std::wstring(pad, n)).parent_path();
#else
    char pad[4096];
    const ssize_t n = readlink("/proc/self/exe", pad, sizeof pad - 1);
    if (n <= 0)
        return ".";
    return std::filesystem::path(std::string(pad, std::size_t(n))).parent_path();
#endif
}

// Loads the part with the program's Qt pieces when they are first needed.
class Delen
{
public:
    Delen(int &argc, char **argv, bool scherm) : m_argc(argc), m_argv(argv), m_scherm(scherm) {}

    // The part, or nullptr when it cannot be loaded (said once on stderr).
    HerleiDeel *deel()
    {
        if (!m_geprobeerd) {
            m_geprobeerd = true;
            m_deel.reset(laad(m_scherm ? "HerleiVenster" : "HerleiTekst"));
        }
        return m_deel.get();
    }
    bool isGeladen() const { return m_deel != nullptr; }

private:
    HerleiDeel *laad(const std::string &naam)
    {
#ifdef _WIN32
        const std::filesystem::path pad = programmamap() / (naam + ".dll");
        HMODULE module = LoadLibraryW(pad.c_str());
        // Through void *: FARPROC is a function type of its own.
        auto *maak = module ? reinterpret_cast<HerleiDeelMakenFunctie *>(
                                  reinterpret_cast<void *>(GetProcAddress(module, kHerleiDeelMaken)))
                            : nullptr;
        const std::string fout = "kan niet worden geladen";
        const std::u8string utf8 = pad.u8string();
        const std::string padTekst(utf8.begin(), utf8.end());
#else
        const std::filesystem::path pad = programmamap() / (naam + ".so");
        void *module = dlopen(pad.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto *maak = module ? reinterpret_cast<HerleiDeelMakenFunctie *>(dlsym(module, kHerleiDeelMaken)) : nullptr;
        const char *reden = dlerror();
        const std::string fout = reden ? reden : "kan niet worden geladen";
        const std::string &padTekst = pad.native();
#endif
        if (!maak) {
            std::fprintf(stderr, "Herlei: %s: %s\n", padTekst.c_str(), fout.c_str());
            return nullptr;
        }
        // The library stays loaded until the program ends: Qt keeps handlers
        // of its own until then.
        return maak(&m_argc, m_argv);
    }

    int &m_argc;
    char **m_argv;
    bool m_scherm;
    bool m_geprobeerd = false;
    std::unique_ptr<HerleiDeel> m_deel;
};

// Messages go to the part loaded at the first of them; when it cannot be
// loaded, their texts go to stderr as they are and nobody can answer.
class Meldingen : public HerleiMeldingen
{
public:
    explicit Meldingen(Delen &delen) : m_delen(delen) {}

    void melding(const std::string &tekst) override
    {
        if (HerleiDeel *d = m_delen.deel())
            d->meldingen().melding(tekst);
        else
            schrijf({}, tekst);
    }
    void toon(const std::string &tekst, const std::string &titel, Soort soort) override
    {
        if (HerleiDeel *d = m_delen.deel())
            d->meldingen().toon(tekst, titel, soort);
        else
            schrijf(titel, tekst);
    }
    Invoer vraag(const std::string &titel, const std::string &prompt, std::string &antwoord) override
    {
        if (HerleiDeel *d = m_delen.deel())
            return d->meldingen().vraag(titel, prompt, antwoord);
        schrijf(titel, prompt);
        return Invoer::Onmogelijk;
    }
    void geenNeutralisatietabel() override
    {
        if (HerleiDeel *d = m_delen.deel())
            d->meldingen().geenNeutralisatietabel();
        else
            schrijf("Geen Neutralisatietabel aanwezig", "geen geldige ZLU Neutralisatie tabel aanwezig.");
    }

private:
    static void schrijf(const std::string &titel, const std::string &tekst)
    {
        std::fprintf(stderr, "Herlei%s%s: %s\n", titel.empty() ? "" : " - ", titel.c_str(), tekst.c_str());
    }

    Delen &m_delen;
};

// The window, loaded when a request first shows it.
class Venster : public HerleiVenster
{
public:
    explicit Venster(Delen &delen) : m_delen(delen) {}

    void toon(HerleiBatch &batch, bool zichtbaar) override
    {
        if (HerleiVenster *v = zichtbaar ? venster() : geladen())
            v->toon(batch, zichtbaar);
    }
    void verwerkGebeurtenissen() override
    {
        if (HerleiVenster *v = geladen())
            v->verwerkGebeurtenissen();
    }
    void wachtOpGebruiker(HerleiBatch &batch) override
    {
        if (HerleiVenster *v = venster())
            v->wachtOpGebruiker(batch);
        else
            HerleiVenster::wachtOpGebruiker(batch);
    }

private:
    HerleiVenster *venster()
    {
        HerleiDeel *d = m_delen.deel();
        return d ? d->venster() : nullptr;
    }
    HerleiVenster *geladen() { return m_delen.isGeladen() ? venster() : nullptr; }

    Delen &m_delen;
};

} // namespace

int main(int argc, char *argv[])
{
    const bool scherm = heeftScherm();
    Delen delen(argc, argv, scherm);
    Meldingen meldingen(delen);
    Venster venster(delen);
    {
        HerleiBatch batch(meldingen, scherm ? &venster : nullptr);
        batch.Draai(); // the window's Form_Load
    }
    return 0; // the main program does not look at the exit code
}
