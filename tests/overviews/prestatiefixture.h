#pragma once

#include "overviews/prestaties.h"
#include "udp/tudp.h"

#include "../results/vluchtfixture.h"
#include "tabelrijen.h"

#include <QFile>

// Flights of club 1234 that compute without remark through the result
// computation and the stand-in calculator. They are the results fixture B01
// with only three participants:
// - Jansen (0001): 001 ring 25-1234567, 002 ring 24-1234567 (a hen), 003
//   25-3456789, 004 without an arrival, 006 marked above his number of 5;
// - Bakker (0002): 001 a German ring (prefix 123, number 0004567, shown as
//   5-2304567), 002 neutralised;
// - de Vries (0003): a fly-in member with one pigeon.
// The stand-in answers are the fixture's, with Jansen's 002 accepted
// (speed 1420,5). Eight pigeons compete (de Vries flies in), ratio 2: four
// prizes, by speed Jansen 001 (1456,789), 002 (1420,5), 003 and Bakker 001
// (both 1400, Jansen's first by the key), so Bakker's 002 (1395,111) is
// ranked without a place.
//
// The releases: A05 and B05 on 14-06-2025, C03 on 07-06-2025, D01 on
// 21-06-2025, each with its own copy of the flight; E01 dated but without a
// flight file; F01 without a release date.
struct PrestatieTest : VluchtTest
{
    void SetUp() override
    {
        VluchtTest::SetUp();
        QStringList antwoorden = readLines(data + "antwoorden");
        for (QString &a : antwoorden)
            if (a.startsWith("12340001002"))
                a.replace(50, 3, "000");
        writeLines("antwoorden_schoon", antwoorden, "\n");
        standInRekenaar(folder.path(), folder.file("antwoorden_schoon"));

        voegLossingenToe();
        TUdp udp(*ctx);
        udp.InitLezen();
        ASSERT_TRUE(udp.LeesUDP("Data/QXDNB01"));
        for (const char *lid : {"12340004", "12340005", "12340006"}) {
            ASSERT_TRUE(dm->tbUDP1.findKey({lid}));
            udp.VerwijderDeelnemer();
        }
        dm->dsUDP1.setEnabled(false);
        ASSERT_TRUE(dm->tbUDP4.findKey({"12340001", 2}));
        dm->tbUDP4.edit();
        dm->tbUDP4.setValue("RingNummer", "1234567");
        dm->tbUDP4.post();
        dm->dsUDP1.setEnabled(true);
        for (const char *code : {"A05", "B05", "C03", "D01"})
            ASSERT_TRUE(udp.MaakUDPW(QString("Data/QXDN") + code, code));
        QFile::remove("Data/QXDNB01");
        msg.verify();
    }

    // Copies of the release B01 under other codes and dates.
    void voegLossingenToe()
    {
        Table &l = dm->tbLossingen;
        ASSERT_TRUE(l.findKey({"B01"}));
        QList<std::pair<QString, QVariant>> velden;
        for (const FieldDef &f : l.fields())
            if (!l.field(f.name).isCalculated())
                velden.append({f.name, l.value(f.name)});
        l.del();
        const struct
        {
            const char *code, *dag, *maand, *losplaats, *weer;
        } lossingen[] = {
            {"A05", "14", "06", "Quievrain", "Zonnig"}, {"B05", "14", "06", "Quievrain", "Bewolkt"},
            {"C03", "07", "06", "Quievrain", ""},       {"D01", "21", "06", "Quievrain", "Regen, NW 3"},
            {"E01", "28", "06", "Quievrain", ""},       {"F01", "", "", "Quievrain", ""},
        };
        for (const auto &r : lossingen) {
            l.insert();
            for (const auto &[naam, waarde] : velden)
                l.setValue(naam, waarde);
            l.setValue("Vluchtcode", r.code);
            l.setValue("LosDag", r.dag);
            l.setValue("LosMaand", r.maand);
            l.setValue("Losplaats", r.losplaats);
            l.setValue("Weer", r.weer);
            l.setValue("Prijsverhouding", 2);
            l.post();
        }
    }

    // The list entry of a release as the merge dialog lists it.
    static QString regel(const QString &code, const QString &datum) { return Vluchtregel(code, "Quievrain", datum); }

    // The rows of the performance table as "member ring flight-position code
    // Getekende distance speed pigeons place".
    QStringList prestaties()
    {
        Table &t = dm->tbPrestaties;
        t.close();
        t.open();
        QStringList rijen;
        for (t.first(); !t.eof(); t.next())
            rijen << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                         .arg(t.str("Lidnummer"), t.str("Ringnummer"), t.str("VluchtVolgnr"), t.str("Vluchtcode"))
                         .arg(t.integer("Getekende"))
                         .arg(t.number("Afstand"), 0, 'f', 3)
                         .arg(t.number("Snelheid"), 0, 'f', 3)
                         .arg(t.integer("AantalDuiven"))
                         .arg(t.integer("Plaatscijfer"));
        return rijen;
    }
};
