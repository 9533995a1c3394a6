#pragma once

// The flight of a national centre that the result benchmarks compute: one
// club of the given number of participants, each with 25 pigeons (clocked
// from 12:00 over three hours, every third a hen) of release A01 (2 May
// 2025 09:30 from Quievrain, ratio 4) and a clock per participant.

#include "frame/datmod.h"

#include <QString>

constexpr int kDuivenPerDeelnemer = 25;

inline QString twee(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

inline QString lidnummer(int d)
{
    return QStringLiteral("1234%1").arg(d, 4, 10, QLatin1Char('0'));
}

inline void maakClubtabellen(TDM &dm, int deelnemers)
{
    for (Table *t : {&dm.tbLeden, &dm.tbLosplaatsen, &dm.tbLossingen, &dm.tbHoklijsten}) {
        t->create();
        t->open();
    }
    Table &l = dm.tbLossingen;
    l.insert();
    for (const auto &[veld, waarde] : {std::pair{"Vluchtcode", "A01"}, {"LosJaar", "2025"}, {"LosMaand", "05"},
                                       {"LosDag", "02"}, {"LosUur", "09"}, {"LosMinuut", "30"},
                                       {"Losplaats", "Quievrain"}})
        l.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
    l.setValue("Prijsverhouding", 4);
    l.setValue("LossingsSoort", 1);
    l.post();
    Table &s = dm.tbLosplaatsen;
    s.insert();
    s.setValue("Losplaats", "Quievrain");
    s.setValue("Losplaatscode", "0101");
    s.setValue("Latitude", "5024160");
    s.setValue("Longitude", "0340220");
    s.post();
    // Lofts spread over the east of the country.
    Table &m = dm.tbLeden;
    TableTransaction tx{&m};
    for (int d = 0; d < deelnemers; ++d) {
        m.insert();
        m.setValue("Vernr", "1234");
        m.setValue("Lidnr", lidnummer(d).mid(4));
        m.setValue("Naam", QStringLiteral("Liefhebber %1").arg(d));
        m.setValue("Plaats", "Ede");
        m.setValue("Latitude", QStringLiteral("5%1%2%30").arg(1 + d % 2).arg(twee(d % 60)).arg(twee(d * 7 % 60)));
        m.setValue("Longitude", QStringLiteral("0%1%2%30").arg(5 + d % 2).arg(twee(d * 3 % 60)).arg(twee(d % 60)));
        m.post();
    }
    tx.commit();
}

// With geklokt below 25 only each participant's first pigeons arrive.
inline void vulVlucht(TDM &dm, int deelnemers, int geklokt = kDuivenPerDeelnemer)
{
    TableTransaction tx{&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
    for (int d = 0; d < deelnemers; ++d) {
        const QString lid = lidnummer(d);
        Table &p = dm.tbUDP1;
        p.insert();
        p.setValue("Lidnummer", lid);
        p.setValue("Inkorfcentrum", "1234");
        p.setValue("Mee", kDuivenPerDeelnemer);
        p.setValue("Invliegduiven", "0");
        p.post();
        Table &n = dm.tbUDP2;
        n.insert();
        n.setValue("Lidnummer", lid);
        n.setValue("Niveau", 1);
        n.setValue("Mee", kDuivenPerDeelnemer);
        n.post();
        Table &k = dm.tbUDP3;
        k.insert();
        k.setValue("Lidnummer", lid);
        k.setValue("Kloknummer", 1);
        for (const auto &[veld, waarde] :
             {std::pair{"MKAanslagdag", "0105"}, {"MKAanslagtijd", "200000"}, {"LKAanslagdag", "0105"},
              {"LKAanslagtijd", "200000"}, {"MKAfslagdag", "0205"}, {"MKAfslagtijd", "200000"},
              {"LKAfslagdag", "0205"}, {"LKAfslagtijd", "200004"}})
            k.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
        k.setValue("Kloktype", 2);
        k.post();
        for (int g = 1; g <= kDuivenPerDeelnemer; ++g) {
            Table &t = dm.tbUDP4;
            t.insert();
            t.setValue("Lidnummer", lid);
            t.setValue("Getekende", g);
            t.setValue("Inkorfcentrum", "1234");
            t.setValue("Geslacht", g % 3 == 0 ? "V" : "M");
            t.setValue("Landcode", "NL");
            t.setValue("RingJaar", "24");
            t.setValue("RingNummer", QStringLiteral("%1").arg(d * 100 + g, 7, 10, QLatin1Char('0')));
            if (g <= geklokt) {
                t.setValue("Kloknummer", 1);
                t.setValue("Vaknummer", g);
                // Arrivals from 12:00 over three hours, in the order of marking.
                const int seconden = 12 * 3600 + (d * 37 + g * 211) % 10800;
                t.setValue("Aankomstdag", "0205");
                t.setValue("Aankomsttijd", twee(seconden / 3600) + twee(seconden / 60 % 60) + twee(seconden % 60));
            }
            t.post();
        }
    }
    tx.commit();
}
