#pragma once

#include "base/filenames.h"
#include "frame/sjabloon.h"

#include "contextfixture.h"

#include <QFile>

// A program folder made as an installation makes it: the template archive
// and the club tables taken from it, with the settings loaded at start.
struct ProgrammamapTest : ContextTest
{
    using ContextTest::ContextTest;

    void vulMap() override
    {
        QFile::copy(QStringLiteral(KORVEL_EMPTFIL_RES), FileNames::EmptFilRes);
        EmptFil().PakUit("Leden.*|Losplts.*|Lossing.*", "Data");
    }

    void SetUp() override
    {
        ContextTest::SetUp();
        inst->LaadEnBewaarBijStart();
    }
};
