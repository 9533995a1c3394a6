#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files of the calculator's batch: read whole, written whole or not at
// all, and the answer file written as the batch goes. The batch starts for
// every typed arrival, so these work on the C++ runtime alone (the system's
// text-file helpers in base/textfile.h need Qt, which the batch does not
// load). Paths are relative to the current folder, the program folder.
namespace Bestand {

bool bestaat(const std::string &pad);
// Size in bytes, or nothing when the file cannot be looked at.
std::optional<std::int64_t> grootte(const std::string &pad);
// Creates the file empty when it does not exist; an existing one is left as
// it is.
void maakAlsNietBestaat(const std::string &pad);
// Removes a file (never a folder).
bool verwijder(const std::string &pad);

// The whole file, or nothing when it cannot be read; reden then says why, in
// the Dutch words of base/systeemcode.h (as every reason here).
std::optional<std::string> lees(const std::string &pad, std::string *reden = nullptr);
// Writes the bytes whole or not at all (a temporary file renamed over the
// old one); false with the reason when that fails.
bool schrijfHeel(const std::string &pad, std::string_view bytes, std::string *reden = nullptr);

// The path of the entry of the folder whose name equals naam ignoring the
// case of its letters, preferring an exact match; empty when there is none.
std::string zoekZonderHoofdletters(const std::string &map, const std::string &naam);

// The lines of a file's bytes without their line ends: CR LF and LF alike;
// a last line without a line end counts; a file that ends in a line end has
// no empty last line.
std::vector<std::string> regels(std::string_view bytes);

// The answer file: bytes are gathered and written in blocks; schrijfUit puts
// out what was gathered, so that the file holds every answer written so far.
class Uitvoer
{
public:
    Uitvoer() = default;
    ~Uitvoer();
    Uitvoer(const Uitvoer &) = delete;
    Uitvoer &operator=(const Uitvoer &) = delete;

    // Opens the file anew, empty; false with the reason.
    bool open(const std::string &pad, std::string &reden);
    bool isOpen() const { return m_bestand != nullptr; }
    // Adds bytes; false with the reason when a block could not be written.
    bool schrijf(std::string_view bytes, std::string &reden);
    // Adds bytes and CR LF.
    bool schrijfRegel(std::string_view bytes, std::string &reden);
    bool schrijfUit(std::string &reden);
    // Writes out what is left and closes; false with the reason.
    bool sluit(std::string &reden);

private:
    std::FILE *m_bestand = nullptr;
    std::string m_buffer;
};

} // namespace Bestand
