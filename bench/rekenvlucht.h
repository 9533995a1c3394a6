#pragma once

// The flight of a national centre that the result benchmarks compute: one
// club of the given number of participants, each with 25 pigeons (clocked
// from 12:00 over three hours, every third a hen) of release A01 (2 May
// 2025 09:30 from Quievrain, ratio 4) and a clock per participant.

#include "benchvlucht.h"

#include <QString>

#include <functional>

constexpr int kDuivenPerDeelnemer = 25;

inline QString twee(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

inline void maakClubtabellen(TDM &dm, int deelnemers)
{
    maakClubtabellen(
        dm,
        {{"Vluchtcode", "A01"},
         {"LosJaar", "2025"},
         {"LosMaand", "05"},
         {"LosDag", "02"},
         {"LosUur", "09"},
         {"LosMinuut", "30"},
         {"Losplaats", "Quievrain"},
         {"Prijsverhouding", 4},
         {"LossingsSoort", 1}},
        {{"Losplaats", "Quievrain"}, {"Losplaatscode", "0101"}, {"Latitude", "5024160"}, {"Longitude", "0340220"}},
        // Lofts spread over the east of the country.
        deelnemers, [](int d) -> Rijvelden {
            return {{"Plaats", "Ede"},
                    {"Latitude", QStringLiteral("5%1%2%30").arg(1 + d % 2).arg(twee(d % 60)).arg(twee(d * 7 % 60))},
                    {"Longitude", QStringLiteral("0%1%2%30").arg(5 + d % 2).arg(twee(d * 3 % 60)).arg(twee(d % 60))}};
        });
}

// How the flight of vulVlucht is basketed and clocked; the default is the
// flight above.
struct Klokking
{
    int duiven = kDuivenPerDeelnemer; // basketed per participant
    int dag = 2;                      // the day of May of the release and the arrivals
    int spreiding = 0;                // added to each arrival's place in the three hours
    // Whether pigeon g of participant d is clocked.
    std::function<bool(int d, int g)> geklokt = [](int, int) { return true; };
    // A pigeon that is not clocked keeps its clock and compartment too.
    bool vakAltijd = false;
};

// The flight in the flight tables, basketed and clocked as klokking says.
inline void vulVlucht(TDM &dm, int deelnemers, const Klokking &klokking)
{
    const QString dagErvoor = twee(klokking.dag - 1) + QStringLiteral("05");
    const QString losdag = twee(klokking.dag) + QStringLiteral("05");
    TableTransaction tx{&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
    for (int d = 0; d < deelnemers; ++d) {
        const QString lid = lidnummer(d);
        Table &p = dm.tbUDP1;
        p.insert();
        p.setValue("Lidnummer", lid);
        p.setValue("Inkorfcentrum", "1234");
        p.setValue("Mee", klokking.duiven);
        p.setValue("Invliegduiven", "0");
        p.post();
        Table &n = dm.tbUDP2;
        n.insert();
        n.setValue("Lidnummer", lid);
        n.setValue("Niveau", 1);
        n.setValue("Mee", klokking.duiven);
        n.post();
        Table &k = dm.tbUDP3;
        k.insert();
        k.setValue("Lidnummer", lid);
        k.setValue("Kloknummer", 1);
        for (const auto &[veld, waarde] : {std::pair{"MKAanslagdag", dagErvoor},
                                           {"MKAanslagtijd", QStringLiteral("200000")},
                                           {"LKAanslagdag", dagErvoor},
                                           {"LKAanslagtijd", QStringLiteral("200000")},
                                           {"MKAfslagdag", losdag},
                                           {"MKAfslagtijd", QStringLiteral("200000")},
                                           {"LKAfslagdag", losdag},
                                           {"LKAfslagtijd", QStringLiteral("200004")}})
            k.setValue(QString::fromLatin1(veld), waarde);
        k.setValue("Kloktype", 2);
        k.post();
        for (int g = 1; g <= klokking.duiven; ++g) {
            Table &t = dm.tbUDP4;
            t.insert();
            t.setValue("Lidnummer", lid);
            t.setValue("Getekende", g);
            t.setValue("Inkorfcentrum", "1234");
            t.setValue("Geslacht", g % 3 == 0 ? "V" : "M");
            t.setValue("Landcode", "NL");
            t.setValue("RingJaar", "24");
            t.setValue("RingNummer", QStringLiteral("%1").arg(d * 100 + g, 7, 10, QLatin1Char('0')));
            const bool geklokt = klokking.geklokt(d, g);
            if (geklokt || klokking.vakAltijd) {
                t.setValue("Kloknummer", 1);
                t.setValue("Vaknummer", g);
            }
            if (geklokt) {
                // Arrivals from 12:00 over three hours, in the order of marking.
                const int seconden = 12 * 3600 + (d * 37 + g * 211 + klokking.spreiding) % 10800;
                t.setValue("Aankomstdag", losdag);
                t.setValue("Aankomsttijd", twee(seconden / 3600) + twee(seconden / 60 % 60) + twee(seconden % 60));
            }
            t.post();
        }
    }
    tx.commit();
}

// With geklokt below 25 only each participant's first pigeons arrive.
inline void vulVlucht(TDM &dm, int deelnemers, int geklokt = kDuivenPerDeelnemer)
{
    Klokking klokking;
    klokking.geklokt = [geklokt](int, int g) { return g <= geklokt; };
    vulVlucht(dm, deelnemers, klokking);
}
