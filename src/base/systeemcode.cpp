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
    // program no new thread (a limit of processes or threads). No thread
    // is started to read: there the code says that another program holds
    // the file for now (a lease, met by an open that must not wait).
    case std::errc::resource_unavailable_try_again:
        return richting == Richting::Lezen ? "het bestand is op dit moment niet beschikbaar"
                                           : "het systeem kon geen nieuwe taak starten";
    // What a FUSE driver answers for what it does not implement: chmod on
    // a FAT disk.
    case std::errc::function_not_supported:
        return "de schijf of het systeem kent deze bewerking niet";
    case std::errc::operation_not_supported:
        return "de schijf ondersteunt deze bewerking niet";
    case std::errc::directory_not_empty:
        return "de map is niet leeg";
    case std::errc::too_many_links:
        return "de map bevat te veel mappen of het bestand te veel koppelingen";
    // Among others a name with a character that a FAT disk does not allow.
    case std::errc::invalid_argument:
        return "de naam of de bewerking is ongeldig voor deze schijf";
    case std::errc::value_too_large:
        return "het bestand is te groot voor het programma";
    case std::errc::no_such_device_or_address:
        return "het apparaat is niet bereikbaar";
    case std::errc::no_such_device:
        return "het apparaat is niet aangesloten";
    // A FUSE disk whose driver has stopped.
    case std::errc::not_connected:
        return "de schijf is niet meer verbonden";
    case std::errc::timed_out:
        return "de schijf of de server antwoordt niet op tijd";
    case std::errc::host_unreachable:
        return "de server is niet bereikbaar";
    case std::errc::network_down:
        return "het netwerk is uitgevallen";
    case std::errc::network_unreachable:
        return "het netwerk van de server is niet bereikbaar";
    case std::errc::connection_aborted:
        return "de verbinding met de server is afgebroken";
    case std::errc::connection_reset:
        return "de server heeft de verbinding verbroken";
    case std::errc::no_link:
        return "de verbinding met de schijf of de server is verbroken";
    // A file system that finds itself damaged: ext4 says so of a bad
    // checksum, and with EUCLEAN below of the rest.
    case std::errc::bad_message:
        return "de gegevens op de schijf zijn beschadigd";
    case std::errc::interrupted:
        return "de bewerking is onderbroken";
    case std::errc::bad_file_descriptor:
        return richting == Richting::Lezen ? "het bestand is niet open om te lezen"
                                           : "het bestand is niet open om te schrijven";
    case std::errc::no_lock_available:
        return "de schijf kan het bestand niet vergrendelen";
    case std::errc::resource_deadlock_would_occur:
        return "de bewerking zou vastlopen op een vergrendeling";
    case std::errc::operation_canceled:
        return "de bewerking is geannuleerd";
    case std::errc::broken_pipe:
        return "de ontvanger van de gegevens is gestopt";
    case std::errc::bad_address:
        return "het programma gaf het systeem een ongeldig adres";
    default:
        break;
    }
    // Codes the C++ library has no name for, on the systems that have them.
    const int nummer = int(code);
#ifdef EDQUOT
    if (nummer == EDQUOT)
        return "de schijfruimte die u mag gebruiken is op";
#endif
#ifdef ENOMEDIUM
    if (nummer == ENOMEDIUM)
        return "er zit geen schijf of kaart in het apparaat";
#endif
#ifdef ESTALE
    if (nummer == ESTALE)
        return "de server kent het bestand of de map niet meer";
#endif
#ifdef EHOSTDOWN
    if (nummer == EHOSTDOWN)
        return "de server staat uit of is niet bereikbaar";
#endif
#ifdef EREMOTEIO
    if (nummer == EREMOTEIO)
        return "de schijf of de server gaf een lees- of schrijffout";
#endif
#ifdef EUCLEAN
    if (nummer == EUCLEAN)
        return woordenVoor(std::errc::bad_message, richting);
#endif
#if defined(ENOKEY) && defined(EKEYEXPIRED) && defined(EKEYREJECTED) && defined(EKEYREVOKED)
    // A folder that the system encrypts, whose key is not loaded (or no
    // longer valid).
    if (nummer == ENOKEY || nummer == EKEYEXPIRED || nummer == EKEYREJECTED || nummer == EKEYREVOKED)
        return "de map is versleuteld en de sleutel ervan is niet geladen";
#endif
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    // Where this and the next are codes of their own, not the same as the
    // ones above, they say the same.
    if (nummer == ENOTSUP)
        return woordenVoor(std::errc::operation_not_supported, richting);
#endif
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
    if (nummer == EWOULDBLOCK)
        return woordenVoor(std::errc::resource_unavailable_try_again, richting);
#endif
    return {};
}

class Bevindingen : public std::error_category
{
public:
    const char *name() const noexcept override { return "korvel"; }
    std::string message(int waarde) const override
    {
        switch (Bevinding(waarde)) {
        case Bevinding::Veranderd:
            return "changed since it was looked at";
        case Bevinding::GeenBestand:
            return "not a regular file";
        }
        return "unknown finding";
    }
};

const Bevindingen &bevindingen()
{
    static const Bevindingen categorie;
    return categorie;
}

} // namespace

std::error_code MaakCode(Bevinding bevinding)
{
    return {int(bevinding), bevindingen()};
}

std::string_view Woorden(std::error_code code, Richting richting)
{
    if (code == MaakCode(Bevinding::Veranderd))
        return "het is veranderd sinds het werd bekeken";
    if (code == MaakCode(Bevinding::GeenBestand))
        return "het is geen gewoon bestand";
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
