#pragma once

// A program folder with a release, its site, the members and an empty loft
// list, and a flight of club 1234 built in the flight tables and written as
// a stored flight file by the clock-file engine, for the tests of splitting
// and copying a flight.

#include "base/filenames.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/tudp.h"

#include "contextfixture.h"
#include "tabelrijen.h"

#include <QDir>
#include <QFile>

#include <map>

struct OpgebouwdeVluchtTest : ContextTest
{
    std::unique_ptr<TUdp> udp;

    void SetUp() override
    {
        ContextTest::SetUp();
        udp = std::make_unique<TUdp>(*ctx);
        udp->SetKlok([] { return QDateTime(QDate(2024, 6, 15), QTime(20, 15, 30)); });
        for (Table *t : {&dm->tbLeden, &dm->tbLosplaatsen, &dm->tbLossingen, &dm->tbHoklijsten}) {
            t->create(true);
            t->open();
        }
        Table &site = dm->tbLosplaatsen;
        site.insert();
        site.setValue("Losplaats", "Quievrain");
        site.setValue("Losplaatscode", "0123");
        site.setValue("Latitude", "5024123");
        site.setValue("Longitude", "0348456");
        site.post();
        lossing("A07");
        for (int i = 1; i <= 6; ++i) {
            Table &t = dm->tbLeden;
            t.insert();
            t.setValue("Vernr", "1234");
            t.setValue("Lidnr", QStringLiteral("000%1").arg(i));
            t.setValue("Naam", QStringLiteral("Liefhebber %1").arg(i));
            t.post();
        }
        udp->InitLezen();
    }

    // A release with every field filled, so that a copy can be compared field by field.
    void lossing(const QString &code, const QString &weer = "Zonnig")
    {
        Table &t = dm->tbLossingen;
        t.insert();
        t.setValue("Vluchtcode", code);
        t.setValue("LosJaar", "2024");
        t.setValue("LosMaand", "06");
        t.setValue("LosDag", "15");
        t.setValue("LosUur", "07");
        t.setValue("LosMinuut", "30");
        t.setValue("Prijsverhouding", 4);
        t.setValue("Losplaats", "Quievrain");
        t.setValue("Weer", weer);
        t.setValue("Vrachtgeld", 12);
        t.setValue("VroegsteDag", "15");
        t.setValue("Aanslag1Uur", "18");
        t.setValue("Afslag2Minuut", "45");
        t.setValue("LossingsSoort", 3);
        t.setValue("ZLU_Vlucht", "J");
        t.setValue("ZLU_KortsteAfstand", "0512345");
        t.post();
    }

    void deelnemer(const QString &lid, int mee)
    {
        Table &t = dm->tbUDP1;
        t.insert();
        t.setValue("Lidnummer", "1234" + lid);
        t.setValue("Mee", mee);
        t.setValue("Invliegduiven", "0");
        t.post();
    }

    void niveau(const QString &lid, int niveau, int mee, const std::map<int, int> &poules = {})
    {
        Table &t = dm->tbUDP2;
        t.insert();
        t.setValue("Lidnummer", "1234" + lid);
        t.setValue("Niveau", niveau);
        t.setValue("Mee", mee);
        for (const auto &[k, p] : poules)
            t.setValue(QStringLiteral("P%1").arg(k), p);
        t.post();
    }

    void klok(const QString &lid, int nummer)
    {
        Table &t = dm->tbUDP3;
        t.insert();
        t.setValue("Lidnummer", "1234" + lid);
        t.setValue("Kloknummer", nummer);
        t.setValue("MKAanslagdag", "1406");
        t.setValue("MKAanslagtijd", "201500");
        t.post();
    }

    // Ring number = member number * 1000 + pigeon number, so that a pigeon
    // can be followed into a split or a copy.
    void duif(const QString &lid, int getekende, const QString &ringjaar)
    {
        Table &t = dm->tbUDP4;
        t.insert();
        t.setValue("Lidnummer", "1234" + lid);
        t.setValue("Getekende", getekende);
        t.setValue("Landcode", "NL");
        t.setValue("RingJaar", ringjaar);
        t.setValue("RingNummer", ringnummer(lid, getekende));
        t.post();
    }

    static QString ringnummer(const QString &lid, int getekende)
    {
        return QStringLiteral("%1").arg(lid.toInt() * 1000 + getekende, 7, 10, QLatin1Char('0'));
    }

    // Writes the tables as the stored file of the flight in the folder.
    void schrijf(const QString &code, const QString &map = "Data")
    {
        QDir().mkpath(map);
        ASSERT_TRUE(udp->MaakUDPW(QDir(map).filePath("QXDN" + code), code));
        udp->InitLezen();
    }

    // Reads a stored file back into fresh flight tables; it must read as
    // sound: no line with a wrong check field, totals that agree.
    void leesTerug(const QString &pad)
    {
        SCOPED_TRACE(pad.toStdString());
        udp->InitLezen();
        ASSERT_TRUE(udp->LeesUDP(pad));
        EXPECT_EQ(udp->GetStatus(), "Bestand is correct");
        EXPECT_EQ(udp->GetAantalCRCFouten(), 0);
    }

    // Participant -> Mee, after leesTerug.
    std::map<QString, int> deelnemers()
    {
        std::map<QString, int> uit;
        for (const QVariantMap &r : tabelRijen(dm->tbUDP1))
            uit[r.value("Lidnummer").toString().mid(4)] = r.value("Mee").toInt();
        return uit;
    }

    QVariantMap niveauRij(const QString &lid, int niveau)
    {
        for (const QVariantMap &r : tabelRijen(dm->tbUDP2))
            if (r.value("Lidnummer") == "1234" + lid && r.value("Niveau").toInt() == niveau)
                return r;
        return {};
    }

    // Getekende -> ring number of a participant's pigeons.
    std::map<int, QString> duiven(const QString &lid)
    {
        std::map<int, QString> uit;
        for (const QVariantMap &r : tabelRijen(dm->tbUDP4))
            if (r.value("Lidnummer") == "1234" + lid)
                uit[r.value("Getekende").toInt()] = r.value("RingNummer").toString();
        return uit;
    }

    // Every field of a release as a map, without its code.
    QVariantMap lossingZonderCode(const QString &code)
    {
        Table &t = dm->tbLossingen;
        if (!t.findKey({code}))
            return {};
        QVariantMap m;
        for (const FieldDef &f : t.fields())
            if (f.name != "Vluchtcode")
                m.insert(f.name, t.value(f.name));
        return m;
    }
};
