#pragma once

// A club with its members, one release and a flight of the given size in the
// flight tables, shared by the benchmarks of the clock-file engine and of
// the basketing list.

#include "frame/datmod.h"
#include "silentmessages.h"

#include <QDate>

struct BenchVlucht
{
    int deelnemers = 2000;
    int duivenPerDeelnemer = 25;
    int niveaus = 3;

    static QString lidnummer(int d) { return QStringLiteral("1234%1").arg(d, 4, 10, QLatin1Char('0')); }

    // The club's tables with release A12 of this year from Quievrain and one
    // member per participant.
    void maakClubtabellen(TDM &dm) const
    {
        for (Table *t : {&dm.tbLeden, &dm.tbLosplaatsen, &dm.tbLossingen, &dm.tbHoklijsten}) {
            t->create();
            t->open();
        }
        Table &l = dm.tbLossingen;
        l.insert();
        for (const auto &[veld, waarde] : {std::pair{"Vluchtcode", "A12"}, {"LosMaand", "06"}, {"LosDag", "15"},
                                           {"LosUur", "07"}, {"LosMinuut", "30"}, {"Losplaats", "Quievrain"},
                                           {"Weer", "Zonnig"}})
            l.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
        l.setValue("LosJaar", QString::number(QDate::currentDate().year()));
        l.post();
        Table &s = dm.tbLosplaatsen;
        s.insert();
        s.setValue("Losplaats", "Quievrain");
        s.setValue("Losplaatscode", "0123");
        s.setValue("XCoord", 12345);
        s.setValue("YCoord", 65432);
        s.setValue("Latitude", "5023124");
        s.setValue("Longitude", "0345001");
        s.post();
        Table &m = dm.tbLeden;
        TableTransaction tx{&m};
        for (int d = 0; d < deelnemers; ++d) {
            m.insert();
            m.setValue("Vernr", "1234");
            m.setValue("Lidnr", lidnummer(d).mid(4));
            m.setValue("Naam", QStringLiteral("Liefhebber %1").arg(d));
            m.setValue("Adres", QStringLiteral("Dorpsstraat %1").arg(d));
            m.setValue("Plaats", "Ede");
            m.setValue("XCoord", "123456");
            m.setValue("YCoord", "654321");
            m.setValue("Latitude", "5201023");
            m.setValue("Longitude", "0510204");
            m.post();
        }
        tx.commit();
    }

    // The flight in the tables; with aankomsten every pigeon has arrived.
    void vulVlucht(TDM &dm, bool aankomsten) const
    {
        TableTransaction tx{&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
        for (int d = 0; d < deelnemers; ++d) {
            const QString lid = lidnummer(d);
            Table &p = dm.tbUDP1;
            p.insert();
            p.setValue("Lidnummer", lid);
            p.setValue("Inkorfcentrum", "1234");
            p.setValue("ZondagSpeler", "0");
            p.setValue("Mee", duivenPerDeelnemer);
            p.setValue("Invliegduiven", "0");
            p.post();
            for (int n = 1; n <= niveaus; ++n) {
                Table &t = dm.tbUDP2;
                t.insert();
                t.setValue("Lidnummer", lid);
                t.setValue("Niveau", n);
                t.setValue("Mee", duivenPerDeelnemer);
                for (int i = 1; i <= 8; ++i)
                    t.setValue(QStringLiteral("P%1").arg(i), i);
                t.post();
            }
            Table &k = dm.tbUDP3;
            k.insert();
            k.setValue("Lidnummer", lid);
            k.setValue("Kloknummer", 1);
            k.setValue("MKAanslagdag", "1406");
            k.setValue("MKAanslagtijd", "200000");
            k.setValue("Kloktype", 1);
            k.post();
            for (int g = 1; g <= duivenPerDeelnemer; ++g) {
                Table &t = dm.tbUDP4;
                t.insert();
                t.setValue("Lidnummer", lid);
                t.setValue("Getekende", g);
                t.setValue("Landcode", "NL");
                t.setValue("RingJaar", "23");
                t.setValue("RingNummer", QString::number(1000000 + d * duivenPerDeelnemer + g));
                t.setValue("Chipring", "A1B2C3D4");
                if (aankomsten) {
                    t.setValue("Kloknummer", 1);
                    t.setValue("Aankomstdag", "1506");
                    t.setValue("Aankomsttijd", "113015");
                }
                t.post();
            }
        }
        tx.commit();
    }
};
