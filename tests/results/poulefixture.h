#pragma once

#include "base/recordingpainter.h"
#include "frame/instellingen.h"
#include "udp/tudp.h"

#include "opname.h"
#include "vluchtfixture.h"

// The fixture flight B01 with poules and costs at level 1, no portion and
// ratio 2, so that all seven ranked birds have a place (Bakker's second bird,
// neutralised, is sixth):
// - poule 1 "Kop", stake 0.50, "1 op n" with n 4, code "A": entries Jansen 3,
//   Bakker 2, Hendriks 1, Wolters 2 (8; de Vries flies in and does not count);
// - poule 2 "Serie", stake 1.00 per series of two (undesignated), 60/40 %,
//   code "B": one series each for Jansen and Bakker;
// - poule 3 "Natura", no stake but a guarantee of 1.00, two prizes in kind,
//   no code: Jansen and Hendriks one entry each;
// - costs of level 1: stakes 0.50 a pigeon and 1.00 a member, result 0.25,
//   clock 0.30, computing 0.10, expenses 0.05 a pigeon and 0.20 a member;
//   freight 0.15 a pigeon on level 1; Jansen ordered one result.
// The weather is "Zonnig" and the flight has two lines of extra text.
struct PouleVluchtTest : VluchtTest
{
    void SetUp() override
    {
        VluchtTest::SetUp();
        Instellingen &i = *inst;
        i.rgPuntenaftrek = 0;
        i.edStartpunten = "1000";
        i.edEindpunten = "100";
        i.OnaangewKeuze = Instellingen::Onaangewezen::Onaan1;
        i.edOnaan1Aant = "1";
        i.edAangewAant = "1";
        i.edAangewMax = "1";
        i.chkPortievliegen = false;
        i.rgUitslagLayout = 0;
        i.cbVrachtkostenNiveau.ItemIndex = 0;
        zetPrijsverhouding(2);
        Table &l = dm->tbLossingen;
        ASSERT_TRUE(l.findKey({"B01"}));
        l.edit();
        l.setValue("Vrachtgeld", 15);
        l.setValue("Weer", "Zonnig");
        l.post();

        i.UitkeringsSoort[1] = 1;
        i.UitkeringParam1[1] = "4";
        i.UitkeringsCode[1] = "A";
        i.SerieSoort[2] = 1;
        i.SerieInlegPer[2] = 1;
        i.UitkeringsSoort[2] = 2;
        i.UitkeringParam1[2] = "60";
        i.UitkeringParam2[2] = "40";
        i.UitkeringsCode[2] = "B";
        i.UitkeringsSoort[3] = 5;
        i.UitkeringParam1[3] = "2";
        i.Waarborg[3] = "100";

        Table &inleg = dm->tbPoulInleg;
        inleg.create(true);
        inleg.open();
        const struct
        {
            int poule;
            const char *omschrijving;
            int inleg;
        } stakes[] = {{1, "Kop", 50}, {2, "Serie", 100}, {3, "Natura", 0}};
        for (const auto &s : stakes) {
            inleg.insert();
            inleg.setValue("Niveau", 1);
            inleg.setValue("Poule", s.poule);
            inleg.setValue("Omschrijving", QString::fromLatin1(s.omschrijving));
            inleg.setValue("Inleg", s.inleg);
            inleg.post();
        }
        Table &kosten = dm->tbStdKosten;
        kosten.create(true);
        kosten.open();
        kosten.insert();
        for (const auto &[veld, waarde] : std::initializer_list<std::pair<const char *, int>>{{"Niveau", 1},
                                                                                              {"InlegDuif", 50},
                                                                                              {"InlegLiefh", 100},
                                                                                              {"Uitslag", 25},
                                                                                              {"Klok", 30},
                                                                                              {"Rekenen", 10},
                                                                                              {"OnkostDuif", 5},
                                                                                              {"OnkostLiefh", 20}})
            kosten.setValue(QString::fromLatin1(veld), waarde);
        kosten.post();

        // The entries, as the basketing list stores them.
        TUdp udp(*ctx);
        udp.InitLezen();
        ASSERT_TRUE(udp.LeesUDP("Data/QXDNB01"));
        const struct
        {
            const char *lid;
            int p1, p2, p3, uitslagen;
        } inzet[] = {{"12340001", 3, 1, 1, 1},
                     {"12340002", 2, 1, 0, 0},
                     {"12340003", 1, 0, 0, 0},
                     {"12340004", 2, 0, 0, 0},
                     {"12340005", 1, 0, 1, 0}};
        dm->dsUDP1.setEnabled(false);
        Table &udp2 = dm->tbUDP2;
        for (const auto &z : inzet) {
            ASSERT_TRUE(udp2.findKey({QString::fromLatin1(z.lid), 1}));
            udp2.edit();
            udp2.setValue("P1", z.p1);
            udp2.setValue("P2", z.p2);
            udp2.setValue("P3", z.p3);
            udp2.setValue("Uitslagen", z.uitslagen);
            udp2.post();
        }
        dm->dsUDP1.setEnabled(true);
        ASSERT_TRUE(udp.MaakUDPW("Data/QXDNB01", "B01"));

        writeBytesAtomic("Data/QXTXB01", "Prijsuitreiking vrijdag 20.00 uur\r\nLokaal De Zwaan\r\n");
    }
};
