#include "base/systeemcode.h"

#include <cerrno>

namespace Systeemcode {

namespace {

std::string_view woordenVoor(std::errc code, Richting richting)
{
    switch (code) {
    case std::errc::no_space_on_device:
        return "de schijf is vol";
    case std::errc::read_only_file_system:
        return "de schijf is alleen-lezen";
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
        return richting == Richting::Lezen ? "u hebt geen recht om het te lezen"
                                           : "u hebt geen recht om daar te schrijven";
    case std::errc::is_a_directory:
        return "op die plaats staat een map";
    case std::errc::not_a_directory:
        return "een deel van het pad is geen map";
    case std::errc::no_such_file_or_directory:
        return "het bestand of de map bestaat niet";
    case std::errc::file_exists:
        return "op die plaats staat al iets anders";
    case std::errc::filename_too_long:
        return "de naam is te lang";
    case std::errc::file_too_large:
        return "het bestand wordt te groot voor de schijf";
    case std::errc::io_error:
        return "de schijf gaf een lees- of schrijffout";
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system:
        return "er zijn te veel bestanden tegelijk open";
    case std::errc::device_or_resource_busy:
    case std::errc::text_file_busy:
        return "het bestand is in gebruik";
    case std::errc::cross_device_link:
        return "het kan niet naar een andere schijf worden verplaatst";
    case std::errc::too_many_symbolic_link_levels:
        return "het pad leidt langs te veel koppelingen";
    case std::errc::not_enough_memory:
        return "er is niet genoeg geheugen";
    case std::errc::illegal_byte_sequence:
        return "de naam bevat tekens die het systeem niet kan omzetten";
    // What std::thread and std::async throw when the system gives the
    // program no new thread (a limit of processes or threads).
    case std::errc::resource_unavailable_try_again:
        return "het systeem kon geen nieuwe taak starten";
    default:
        break;
    }
#ifdef EDQUOT
    if (int(code) == EDQUOT)
        return "de schijfruimte die u mag gebruiken is op";
#endif
    return {};
}

} // namespace

std::string_view Woorden(std::error_code code, Richting richting)
{
    const std::error_condition conditie = code.default_error_condition();
    if (conditie.category() != std::generic_category())
        return {};
    return woordenVoor(std::errc(conditie.value()), richting);
}

std::string Oorzaak(std::error_code code, Richting richting)
{
    if (!code)
        return "de oorzaak is onbekend";
    if (const std::string_view woorden = Woorden(code, richting); !woorden.empty())
        return std::string(woorden);
    return "het systeem meldt fout " + std::to_string(code.value());
}

std::string Oorzaak(int code, Richting richting)
{
    return Oorzaak(std::error_code(code, std::generic_category()), richting);
}

} // namespace Systeemcode
