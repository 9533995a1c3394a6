#include "app/lettertypenvooraf.h"

#ifdef KORVEL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

LettertypenVooraf::LettertypenVooraf()
{
#ifdef KORVEL_FONTCONFIG
    m_draad = std::thread([]() { FcInit(); });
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
