#pragma once

#include "frame/datmod.h"
#include "frame/instellingen.h"
#include "udp/tudp.h"

#include "contextfixture.h"
#include "vluchtgegevens.h"

#include <initializer_list>
#include <utility>

// A club flight A01 (14 June 2025 from Quievrain, freight 0.15 a pigeon)
// with the tariffs of the levels 1 ("Vitesse") and 11 ("ZLU"), and helpers
// that put participants, level rows and clocks straight into the flight
// tables.
//
// Level 1: stake 1.00 + 0.10 a pigeon, result list 0.50, clock 0.25,
// computing 0.05 a pigeon, expenses 0.30 + 0.02 a pigeon; poule 1 0.20,
// poule 2 0.50, poule 27 1.00, poule 28 10.00. Level 11: result list 0.40,
// clock 0.30, poule 1 0.10. The freight lies on level 1.
struct StaatTest : ContextTest
{
    void SetUp() override
    {
        ContextTest::SetUp();
        TDM &d = *dm;
        for (Table *t : {&d.tbLeden, &d.tbLossingen, &d.tbStdKosten, &d.tbPoulNivs, &d.tbPoulInleg}) {
            t->create(true);
            t->open();
        }
        voegLossingToe(d.tbLossingen, "A01", "14", "06", "2025");
        ASSERT_TRUE(d.tbLossingen.findKey({"A01"}));
        d.tbLossingen.edit();
        d.tbLossingen.setValue("Vrachtgeld", 15);
        d.tbLossingen.post();
        tarief(1, {{"InlegDuif", 10},
                   {"InlegLiefh", 100},
                   {"Uitslag", 50},
                   {"Klok", 25},
                   {"Rekenen", 5},
                   {"OnkostDuif", 2},
                   {"OnkostLiefh", 30},
                   {"Vracht", 999}});
        tarief(11, {{"Uitslag", 40}, {"Klok", 30}});
        niveaunaam(1, "Vitesse");
        niveaunaam(11, "ZLU");
        for (const auto &[poule, inleg] : {std::pair{1, 20}, {2, 50}, {27, 100}, {28, 1000}})
            pouleInleg(1, poule, inleg);
        pouleInleg(11, 1, 10);
        inst->cbVrachtkostenNiveau.ItemIndex = 0;
        for (Table *t : {&d.tbUDP1, &d.tbUDP2, &d.tbUDP3, &d.tbUDP4})
            t->ensureOpen();
    }

    void tarief(int niveau, std::initializer_list<std::pair<const char *, int>> velden)
    {
        Table &t = dm->tbStdKosten;
        t.insert();
        t.setValue("Niveau", niveau);
        for (const auto &[veld, waarde] : velden)
            t.setValue(veld, waarde);
        t.post();
    }
    void niveaunaam(int niveau, const QString &naam)
    {
        Table &t = dm->tbPoulNivs;
        t.insert();
        t.setValue("Niveau", niveau);
        t.setValue("Omschrijving", naam);
        t.post();
    }
    void pouleInleg(int niveau, int poule, int inleg)
    {
        dm->dsPoulNivs.setEnabled(false);
        Table &t = dm->tbPoulInleg;
        t.insert();
        t.setValue("Niveau", niveau);
        t.setValue("Poule", poule);
        t.setValue("Inleg", inleg);
        t.post();
        dm->dsPoulNivs.setEnabled(true);
    }

    void deelnemer(const QString &lid, const QString &naam, int mee, bool invlieg = false)
    {
        Table &t = dm->tbUDP1;
        t.insert();
        t.setValue("Lidnummer", lid);
        t.setValue("Naam", naam);
        t.setValue("Mee", mee);
        t.setValue("Invliegduiven", invlieg ? "1" : "0");
        t.post();
    }
    void niveau(const QString &lid, int niveau, int mee, int uitslagen,
                std::initializer_list<std::pair<int, int>> poules = {})
    {
        Table &t = dm->tbUDP2;
        t.insert();
        t.setValue("Lidnummer", lid);
        t.setValue("Niveau", niveau);
        t.setValue("Mee", mee);
        t.setValue("Uitslagen", uitslagen);
        for (const auto &[poule, aantal] : poules)
            t.setValue(QStringLiteral("P%1").arg(poule), aantal);
        t.post();
    }
    void klok(const QString &lid, int nummer)
    {
        Table &t = dm->tbUDP3;
        t.insert();
        t.setValue("Lidnummer", lid);
        t.setValue("Kloknummer", nummer);
        t.post();
    }

    // What the tables hold written as the stored flight file "Data/QXDNA01",
    // completed from the release site and the members of club 1234 with
    // these numbers (named "Lid " and the number); the flight tables are
    // emptied afterwards, so a dialog has to load the file.
    void bewaarVlucht(std::initializer_list<const char *> lidnrs)
    {
        for (Table *t : {&dm->tbLosplaatsen, &dm->tbHoklijsten}) {
            t->create(true);
            t->open();
        }
        voegLosplaatsEnLedenToe(dm->tbLosplaatsen, dm->tbLeden, lidnrs);
        TUdp udp(*ctx);
        ASSERT_TRUE(udp.MaakUDPW("Data/QXDNA01", "A01"));
        udp.InitLezen();
    }

    // Jansen brings 14 and enters 10 at level 1 (one result list, poules
    // 1 twice, 2, 27 and 28 once) and nothing at level 11 (two result lists,
    // poule 1 once), with two clocks; Bakker sends 5 fly-in pigeons (his
    // level row is not read); Smit brings 3 without level rows, one clock.
    void vulVlucht()
    {
        deelnemer("12340001", "Jansen", 14);
        niveau("12340001", 1, 10, 1, {{1, 2}, {2, 1}, {27, 1}, {28, 1}});
        niveau("12340001", 11, 0, 2, {{1, 1}});
        klok("12340001", 1);
        klok("12340001", 2);
        deelnemer("12340002", "Bakker", 5, true);
        niveau("12340002", 1, 5, 3, {{1, 1}});
        deelnemer("12340003", "Smit", 3);
        klok("12340003", 1);
    }
};
