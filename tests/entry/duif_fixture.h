#pragma once

// Flight A01 opened with participant 1234.0001 (10 basketed) on two clocks
// and three pigeons, and the pigeon entry over it.

#include "entry/duifinvoer.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "inkorf_fixture.h"

struct DuifTest : InkorfTest
{
    std::unique_ptr<DuifInvoer> invoer;

    void SetUp() override
    {
        InkorfTest::SetUp();
        voorOpenen();
        open();
        voegToe("12340001", "10");
        klok(1, "0405", "180005", 1);
        klok(2, "0505", "090000", 0);
        for (int g : {1, 2, 3})
            duif(g);
        lijst->ToonDeelnemer();
        invoer = std::make_unique<DuifInvoer>(*ctx, *lijst);
    }

    // Changes to the club tables that the opening of the flight must see.
    virtual void voorOpenen() {}

    void klok(int nummer, const QString &lkAfslagdag, const QString &lkAfslagtijd, int type)
    {
        Table &t = dm->tbUDP3;
        t.insert();
        t.setValue("Lidnummer", lijst->GetLidnummer());
        t.setValue("Kloknummer", nummer);
        t.setValue("MKAanslagdag", "0105");
        t.setValue("MKAanslagtijd", "063000");
        t.setValue("MKAfslagdag", lkAfslagdag);
        t.setValue("MKAfslagtijd", "180000");
        t.setValue("LKAfslagdag", lkAfslagdag);
        t.setValue("LKAfslagtijd", lkAfslagtijd);
        t.setValue("Kloktype", type);
        t.post();
    }

    void duif(int getekende)
    {
        Table &t = dm->tbUDP4;
        t.insert();
        t.setValue("Lidnummer", lijst->GetLidnummer());
        t.setValue("Getekende", getekende);
        t.post();
    }

    // The pigeon and clock rows the grids stand on.
    void opDuif(int getekende) { ASSERT_TRUE(dm->tbUDP4.findKey({lijst->GetLidnummer(), getekende})); }
    void opKlok(int nummer) { ASSERT_TRUE(dm->tbUDP3.findKey({lijst->GetLidnummer(), nummer})); }

    // What a field bound to the pigeon row does while the user types.
    void typ(const QString &veld, const QString &waarde)
    {
        Table &t = dm->tbUDP4;
        if (t.state() != Table::State::Edit && t.state() != Table::State::Insert)
            t.edit();
        t.setValue(veld, waarde);
    }

    QString waarde(const QString &veld) { return dm->tbUDP4.str(veld); }

    // The request the calculator was given.
    QString verzoek() { return readLines(FileNames::RekIn).value(0); }
};
