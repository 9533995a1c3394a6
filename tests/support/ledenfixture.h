#pragma once

#include "contextfixture.h"

// The shared objects of a run with an empty members table in Data.
struct LedenTest : ContextTest
{
    void SetUp() override
    {
        ContextTest::SetUp();
        dm->tbLeden.create(true);
        dm->tbLeden.open();
    }

    void lid(const QString &vernr, const QString &lidnr, const QString &naam = {}, const QString &plaats = {})
    {
        Table &t = dm->tbLeden;
        t.insert();
        t.setValue("Vernr", vernr);
        t.setValue("Lidnr", lidnr);
        t.setValue("Naam", naam);
        t.setValue("Plaats", plaats);
        t.post();
    }
};
