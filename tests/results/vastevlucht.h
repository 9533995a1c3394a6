/*
 * Builds one flight from arithmetic on the fancier's and the pigeon's number, has it written to
 * disk and computes it, so that two runs start from the same data. schrijfVlucht fills the club
 * tables, then the flight tables, and lets TUdp write both files from them. bereken comes after it
 * and takes the caller's UitslagBerekening through the stored flight, leaving the result in that
 * object for the test to read. The tables in dm are shared by both steps, and the clock is fixed
 * in both.
 */
#pragma once

// A fixed flight of 40 fanciers of club 1234 (release A01 on 2 May 2025 from
// Quievrain, two levels, six pigeons each; every fifth pigeon did not
// arrive and fancier 17 clocked nothing), written as the stored flight file
// and computed whole with the real calculator.

#include "results/uitslagberekening.h"

#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/instellingen.h"
#include "udp/tudp.h"

#include "contextfixture.h"
#include "vluchtgegevens.h"

#include <QDateTime>
#include <QFileInfo>
#include <gtest/gtest.h>

// The clock of the written files' record 0.
inline QDateTime vasteTijd()
{
    // Handed to SetKlok as a function, in place of the real time, which would differ from run to
    // run and with it the bytes compared.
    return QDateTime(QDate(2025, 5, 2), QTime(20, 15, 7));
}

// Pads with a zero: 7 gives "07". Two is the least width, not the greatest, so n has to stay
// within 0 to 99.
inline QString twee(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

struct VasteVlucht : ContextTest
{
    // The formulas below run on both counts, and the expected files hold their outcome. kDuiven
    // has to stay below 100, or the ring numbers of neighbouring fanciers would meet.
    static constexpr int kDeelnemers = 40;
    static constexpr int kDuiven = 6;

    // lidnummer(17) is "12340017"; the club tables keep the two halves apart, so they take mid(4),
    // here "0017".
    static QString lidnummer(int d) { return QStringLiteral("1234%1").arg(d, 4, 10, QLatin1Char('0')); }

    void maakClub()
    {
        TDM &d = *dm;
        for (Table *t : {&d.tbLeden, &d.tbLosplaatsen, &d.tbLossingen, &d.tbHoklijsten}) {
            t->create(true);
            t->open();
        }
        voegLossingToe(d.tbLossingen, "A01", "02", "05", "2025",
                       {{"LosUur", "09"}, {"Weer", "Zonnig, wind NO"}, {"Prijsverhouding", 4}, {"LossingsSoort", 1}});
        voegQuievrainToe(d.tbLosplaatsen, "0101", "5024160", "0340220");
        Table &m = d.tbLeden;
        for (int n = 0; n < kDeelnemers; ++n) {
            m.insert();
            m.setValue("Vernr", "1234");
            m.setValue("Lidnr", lidnummer(n).mid(4));
            // Names with characters of Windows-1252 beyond ASCII.
            m.setValue("Naam",
                       n % 7 == 3 ? QStringLiteral("Müller-Hé %1").arg(n) : QStringLiteral("Liefhebber %1").arg(n));
            m.setValue("Adres", QStringLiteral("Dorpsstraat %1").arg(n));
            m.setValue("Plaats", n % 5 == 0 ? QStringLiteral("Hoogeveen") : QStringLiteral("Ede"));
            m.setValue("Latitude", QStringLiteral("5%1%2%30").arg(1 + n % 2).arg(twee(n % 60)).arg(twee(n * 7 % 60)));
            m.setValue("Longitude", QStringLiteral("0%1%2%30").arg(5 + n % 2).arg(twee(n * 3 % 60)).arg(twee(n % 60)));
            m.post();
        }
    }

    // Two levels; every fifth pigeon did not arrive, one fancier clocked
    // nothing.
    void vulVlucht()
    {
        TDM &dmr = *dm;
        // One transaction spans the four tables: 40, 80, 40 and 240 rows are committed together
        // after the loop.
        TableTransaction tx{&dmr.tbUDP1, &dmr.tbUDP2, &dmr.tbUDP3, &dmr.tbUDP4};
        for (int d = 0; d < kDeelnemers; ++d) {
            const QString lid = lidnummer(d);
            Table &p = dmr.tbUDP1;
            p.insert();
            p.setValue("Lidnummer", lid);
            p.setValue("Inkorfcentrum", "1234");
            p.setValue("Mee", kDuiven);
            p.setValue("Invliegduiven", "0");
            p.post();
            for (int niveau = 1; niveau <= 2; ++niveau) {
                Table &n = dmr.tbUDP2;
                n.insert();
                n.setValue("Lidnummer", lid);
                n.setValue("Niveau", niveau);
                n.setValue("Mee", kDuiven);
                for (int i = 1; i <= 3; ++i)
                    n.setValue(QStringLiteral("P%1").arg(i), (d + i) % 4);
                n.post();
            }
            Table &k = dmr.tbUDP3;
            k.insert();
            k.setValue("Lidnummer", lid);
            k.setValue("Kloknummer", 1);
            // Only the first element names its type; the braced pairs after it take std::pair from
            // there. The MK and LK times are equal at the Aanslag and four seconds apart at the
            // Afslag.
            for (const auto &[veld, waarde] : {std::pair{"MKAanslagdag", "0105"},
                                               {"MKAanslagtijd", "200000"},
                                               {"LKAanslagdag", "0105"},
                                               {"LKAanslagtijd", "200000"},
                                               {"MKAfslagdag", "0205"},
                                               {"MKAfslagtijd", "200000"},
                                               {"LKAfslagdag", "0205"},
                                               {"LKAfslagtijd", "200004"}})
                k.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
            k.setValue("Kloktype", 2);
            k.post();
            for (int g = 1; g <= kDuiven; ++g) {
                Table &t = dmr.tbUDP4;
                t.insert();
                t.setValue("Lidnummer", lid);
                t.setValue("Getekende", g);
                t.setValue("Inkorfcentrum", "1234");
                t.setValue("Geslacht", g % 3 == 0 ? "V" : "M");
                t.setValue("Landcode", "NL");
                t.setValue("RingJaar", "24");
                // Fancier 12's third pigeon gets 12 * 100 + 3, so "0001203".
                t.setValue("RingNummer", QStringLiteral("%1").arg(d * 100 + g, 7, 10, QLatin1Char('0')));
                // The pigeons are numbered through the whole flight, 1 to 240, so the gaps shift
                // from fancier to fancier: fancier 0 misses pigeon 5, fancier 4 misses 1 and 6.
                // The others' records are posted too, without clock or arrival fields; 187 pigeons
                // arrive.
                if ((d * kDuiven + g) % 5 != 0 && d != 17) {
                    t.setValue("Kloknummer", 1);
                    t.setValue("Vaknummer", g);
                    // Seconds since midnight, from noon on: fancier 0's first pigeon gets 43200 +
                    // 211 = 43411, written as "120331". With these counts no two pigeons share a
                    // time.
                    const int seconden = 12 * 3600 + (d * 37 + g * 211) % 10800;
                    t.setValue("Aankomstdag", "0205");
                    t.setValue("Aankomsttijd", twee(seconden / 3600) + twee(seconden / 60 % 60) + twee(seconden % 60));
                }
                t.post();
            }
        }
        tx.commit();
    }

    // The club and the flight in the tables, written as "Data/QXDNA01" and
    // exported as the clock file "WA011234.UDP".
    void schrijfVlucht()
    {
        inst->edStartpunten = "1000";
        inst->edEindpunten = "100";
        maakClub();
        TUdp udp(*ctx);
        udp.SetKlok(vasteTijd);
        // The flight rows go in after InitLezen and have to be there before the two calls that
        // write them out.
        udp.InitLezen();
        vulVlucht();
        udp.MaakUDPW(QStringLiteral("Data/QXDNA01"), QStringLiteral("A01"));
        udp.MaakUDP(QStringLiteral("WA011234.UDP"), QStringLiteral("A01"), QStringLiteral("W"), QStringLiteral("V"));
    }

    // The stored flight computed by the real calculator, without a message.
    void bereken(UitslagBerekening &b)
    {
        // The calculation has a TUdp of its own, so the clock set in schrijfVlucht does not reach
        // it.
        b.GetUdp().SetKlok(vasteTijd);
        b.SetProgrammaBestanden(QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
        b.InitUitslagModule();
        b.SetVluchtcode(QStringLiteral("A01"));
        b.BerekenUitslag(false);
        // Both checks are EXPECTs: a failure is reported, but the test goes on to its comparison.
        EXPECT_EQ(msg.texts(), QStringList());
        EXPECT_GT(b.GetAantalPrijzen(), 0);
    }
};
