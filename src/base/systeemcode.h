#pragma once

#include <string>
#include <string_view>
#include <system_error>

// The system's error codes in Dutch words, for both programs: the main
// program's messages (base/systeemfout.h) and the calculator's, whose batch
// loads no Qt, take the cause of a failure from here. So this needs nothing
// but the C++ library. The words are plain ASCII: the same bytes in the
// main program's UTF-8 and the calculator's Windows-1252.
namespace Systeemcode {

// Which way the file was used, where the words differ.
enum class Richting { Lezen, Schrijven };

// The words for a code a user can act on ("de schijf is vol"); empty for
// any other. The code of an exception of the C++ library counts as well:
// its file-system and thread errors carry one.
std::string_view Woorden(std::error_code code, Richting richting);

// Those words; for a code without words of its own its number ("het
// systeem meldt fout 9999"); for no code (0) that the cause is unknown.
std::string Oorzaak(std::error_code code, Richting richting);

// The same for an errno value.
std::string Oorzaak(int code, Richting richting);

// What Korvel itself found where a code of the system would stand: codes
// of their own, apart from every code of the system, so that the system's
// own (ESTALE of a network disk) keeps its words.
enum class Bevinding {
    Veranderd = 1,   // another entry stands under a name than the one looked at before
    GeenBestand = 2, // what stands under the name of a file to read is no plain file
};
std::error_code MaakCode(Bevinding bevinding);

} // namespace Systeemcode
