#include "app/lettertypenvooraf.h"

#ifdef KORVEL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

LettertypenVooraf::LettertypenVooraf()
{
#ifdef KORVEL_FONTCONFIG
    // Reading ahead only saves time: where the system starts no thread for
    // it, the font database reads the configuration itself when the first
    // text is measured.
    try {
        m_draad = std::thread([]() { FcInit(); });
    } catch (const std::system_error &) {}
#endif
}

LettertypenVooraf::~LettertypenVooraf()
{
    Wacht();
}

void LettertypenVooraf::Wacht()
{
    if (m_draad.joinable())
        m_draad.join();
}
