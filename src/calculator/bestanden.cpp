/*
 * Reads, replaces, finds and removes whole files, splits text into lines, and writes long output
 * through a buffer. Failures come back as a return value, in several functions with the cause in
 * words through a reason string. Whole-file writing goes through a temporary file that is renamed
 * over the target. Buffered output needs open first, then any number of writes, then sluit, which
 * writes what is still held and gives the last verdict.
 */
#include "calculator/bestanden.h"

#include "base/systeemcode.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Bestand {

namespace {

constexpr std::size_t kBlok = 1 << 16;

char klein(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Folds only A to Z, byte by byte, so accented letters must match exactly.
bool gelijkZonderHoofdletters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return klein(x) == klein(y); });
}

// The cause of the failed call just made, in the words the main program
// uses.
std::string leesFout()
{
    return Systeemcode::Oorzaak(errno, Systeemcode::Richting::Lezen);
}

// Reads errno, so it must run before any other call that can change it.
std::string schrijfFout()
{
    return Systeemcode::Oorzaak(errno, Systeemcode::Richting::Schrijven);
}

} // namespace

bool bestaat(const std::string &pad)
{
    std::error_code fout;
    return fs::exists(pad, fout);
}

std::optional<std::int64_t> grootte(const std::string &pad)
{
    std::error_code fout;
    const auto n = fs::file_size(pad, fout);
    if (fout)
        return std::nullopt;
    return std::int64_t(n);
}

// Append mode creates the file but leaves its contents alone should it have appeared after the
// check.
void maakAlsNietBestaat(const std::string &pad)
{
    if (bestaat(pad))
        return;
    if (std::FILE *f = std::fopen(pad.c_str(), "ab"))
        std::fclose(f);
}

// Also returns false when there was nothing to remove.
bool verwijder(const std::string &pad)
{
    // Files only: a folder of that name stays and fails where it is written.
    std::error_code fout;
    if (fs::is_directory(pad, fout))
        return false;
    return fs::remove(pad, fout);
}

std::optional<std::string> lees(const std::string &pad, std::string *reden)
{
    std::FILE *f = std::fopen(pad.c_str(), "rb");
    if (!f) {
        if (reden)
            *reden = leesFout();
        return std::nullopt;
    }
    std::string inhoud;
    // The size only saves reallocations; the loop reads to the end whatever it says.
    if (const auto n = grootte(pad))
        inhoud.reserve(std::size_t(*n));
    char blok[1 << 14];
    std::size_t n;
    while ((n = std::fread(blok, 1, sizeof blok, f)) > 0)
        inhoud.append(blok, n);
    // The cause is taken before fclose, which may change errno.
    const bool fout = std::ferror(f) != 0;
    if (fout && reden)
        *reden = leesFout();
    std::fclose(f);
    if (fout)
        return std::nullopt;
    return inhoud;
}

bool schrijfHeel(const std::string &pad, std::string_view bytes, std::string *reden)
{
    // Beside the target, so the rename stays within one folder and an existing file keeps its
    // contents until the new one is complete.
    const std::string tijdelijk = pad + ".~nieuw";
    std::FILE *f = std::fopen(tijdelijk.c_str(), "wb");
    if (!f) {
        if (reden)
            *reden = schrijfFout();
        return false;
    }
    bool goed = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; buffered bytes can
    // still fail here.
    goed = std::fclose(f) == 0 && goed;
    if (!goed) {
        if (reden)
            *reden = schrijfFout();
        verwijder(tijdelijk);
        return false;
    }
    std::error_code fout;
    fs::rename(tijdelijk, pad, fout);
    if (fout) {
        if (reden)
            *reden = Systeemcode::Oorzaak(fout, Systeemcode::Richting::Schrijven);
        verwijder(tijdelijk);
        return false;
    }
    return true;
}

// An exact name wins; otherwise the first match in directory order, which is unspecified. Empty
// when nothing matches or the folder cannot be listed.
std::string zoekZonderHoofdletters(const std::string &map, const std::string &naam)
{
    const fs::path folder = map.empty() ? fs::path(".") : fs::path(map);
    const fs::path exact = folder / naam;
    std::error_code fout;
    if (fs::exists(exact, fout))
        return exact.string();
    for (fs::directory_iterator it(folder, fout), einde; !fout && it != einde; it.increment(fout)) {
        // As UTF-8: on Windows the narrow form of a name with letters beyond
        // the code page cannot be made, and the C++ library would throw.
        const std::u8string gevonden = it->path().filename().u8string();
        if (gelijkZonderHoofdletters(std::string_view(reinterpret_cast<const char *>(gevonden.data()), gevonden.size()),
                                     naam))
            return it->path().string();
    }
    return {};
}

// Lines end at LF, with one CR before it dropped: "a\r\n\nb" gives "a", "" and "b". A final line
// end adds no empty line.
std::vector<std::string> regels(std::string_view bytes)
{
    std::vector<std::string> uit;
    std::size_t begin = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] == '\n') {
            std::size_t eind = i;
            // Without the first test, a text starting with LF would read before its beginning.
            if (eind > begin && bytes[eind - 1] == '\r')
                --eind;
            uit.emplace_back(bytes.substr(begin, eind - begin));
            begin = i + 1;
        }
    }
    if (begin < n) {
        std::size_t eind = n;
        if (bytes[eind - 1] == '\r')
            --eind;
        uit.emplace_back(bytes.substr(begin, eind - begin));
    }
    return uit;
}

// ---------------------------------------------------------------------------

Uitvoer::~Uitvoer()
{
    std::string reden;
    sluit(reden);
}

bool Uitvoer::open(const std::string &pad, std::string &reden)
{
    sluit(reden);
    m_bestand = std::fopen(pad.c_str(), "wb");
    if (!m_bestand) {
        reden = schrijfFout();
        return false;
    }
    m_buffer.clear();
    // An append starts below kBlok, so one of up to 512 bytes fits without reallocating.
    m_buffer.reserve(kBlok + 512);
    return true;
}

// The bytes are only gathered until 65536 are held, so a write failure can surface at a later call
// or in sluit.
bool Uitvoer::schrijf(std::string_view bytes, std::string &reden)
{
    m_buffer.append(bytes);
    return m_buffer.size() < kBlok || schrijfUit(reden);
}

bool Uitvoer::schrijfRegel(std::string_view bytes, std::string &reden)
{
    m_buffer.append(bytes).append("\r\n", 2);
    return m_buffer.size() < kBlok || schrijfUit(reden);
}

bool Uitvoer::schrijfUit(std::string &reden)
{
    if (!m_bestand)
        return true;
    if (!m_buffer.empty()) {
        const bool goed = std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_bestand) == m_buffer.size();
        // Emptied on failure too, so the same bytes are not written a second time by a later call.
        m_buffer.clear();
        if (!goed || std::fflush(m_bestand) != 0) {
            reden = schrijfFout();
            return false;
        }
    }
    return true;
}

bool Uitvoer::sluit(std::string &reden)
{
    if (!m_bestand)
        return true;
    bool goed = schrijfUit(reden);
    // The file is closed even when the last write failed, and that earlier cause is then kept.
    if (std::fclose(m_bestand) != 0 && goed) {
        reden = schrijfFout();
        goed = false;
    }
    // Makes a second sluit, such as the destructor's, do nothing and return true.
    m_bestand = nullptr;
    return goed;
}

} // namespace Bestand
