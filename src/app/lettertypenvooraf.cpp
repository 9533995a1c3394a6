#include "app/lettertypenvooraf.h"

#include <fontconfig/fontconfig.h>

LettertypenVooraf::LettertypenVooraf() : m_draad([]() { FcInit(); }) {}

LettertypenVooraf::~LettertypenVooraf()
{
    Wacht();
}

void LettertypenVooraf::Wacht()
{
    if (m_draad.joinable())
        m_draad.join();
}
