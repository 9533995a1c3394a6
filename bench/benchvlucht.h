#pragma once

// A club with its members, one release and a flight of the given size in the
// flight tables, shared by the benchmarks of the clock-file engine and of
// the basketing list.

#include "base/lidnummer.h"
#include "base/silentmessages.h"
#include "frame/datmod.h"

#include <QDate>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

// The key of participant d of the bench club 1234.
inline QString lidnummer(int d)
{
    return QStringLiteral("1234%1").arg(d, 4, 10, QLatin1Char('0'));
}

// The fields of one row, set in this order.
using Rijvelden = std::vector<std::pair<const char *, QVariant>>;

inline void voegRijToe(Table &t, const Rijvelden &velden)
{
    t.insert();
    for (const auto &[veld, waarde] : velden)
        t.setValue(QString::fromLatin1(veld), waarde);
    t.post();
}

// The club's tables made afresh with one release, one release site and a
// member per participant: his number and name, then the fields lid gives.
inline void maakClubtabellen(TDM &dm, const Rijvelden &lossing, const Rijvelden &losplaats, int deelnemers,
                             const std::function<Rijvelden(int d)> &lid)
{
    for (Table *t : {&dm.tbLeden, &dm.tbLosplaatsen, &dm.tbLossingen, &dm.tbHoklijsten}) {
        t->create();
        t->open();
    }
    voegRijToe(dm.tbLossingen, lossing);
    voegRijToe(dm.tbLosplaatsen, losplaats);
    Table &m = dm.tbLeden;
    TableTransaction tx{&m};
    for (int d = 0; d < deelnemers; ++d) {
        const Lidnummer nummer = Lidnummer::Uit(lidnummer(d));
        Rijvelden velden{
            {"Vernr", nummer.vernr}, {"Lidnr", nummer.lidnr}, {"Naam", QStringLiteral("Liefhebber %1").arg(d)}};
        const Rijvelden meer = lid(d);
        velden.insert(velden.end(), meer.begin(), meer.end());
        voegRijToe(m, velden);
    }
    tx.commit();
}

struct BenchVlucht
{
    int deelnemers = 2000;
    int duivenPerDeelnemer = 25;
    int niveaus = 3;

    // The club's tables with release A12 of this year from Quievrain and one
    // member per participant.
    void maakClubtabellen(TDM &dm) const
    {
        ::maakClubtabellen(dm,
                           {{"Vluchtcode", "A12"},
                            {"LosMaand", "06"},
                            {"LosDag", "15"},
                            {"LosUur", "07"},
                            {"LosMinuut", "30"},
                            {"Losplaats", "Quievrain"},
                            {"Weer", "Zonnig"},
                            {"LosJaar", QString::number(QDate::currentDate().year())}},
                           {{"Losplaats", "Quievrain"},
                            {"Losplaatscode", "0123"},
                            {"XCoord", 12345},
                            {"YCoord", 65432},
                            {"Latitude", "5023124"},
                            {"Longitude", "0345001"}},
                           deelnemers, [](int d) -> Rijvelden {
                               return {{"Adres", QStringLiteral("Dorpsstraat %1").arg(d)},
                                       {"Plaats", "Ede"},
                                       {"XCoord", "123456"},
                                       {"YCoord", "654321"},
                                       {"Latitude", "5201023"},
                                       {"Longitude", "0510204"}};
                           });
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
