#pragma once

#include "transmission/zenduitslag.h"

#include "base/messages.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "udp/tudp.h"

#include "uploadfixture.h"
#include "vluchtgegevens.h"

#include <QDir>
#include <QFile>

inline const QString kDeelnameVraag = "U zendt een Deelname-bestand in terwijl er al\n\nconstateringen zijn opgenomen";
// The fly-in participant: his name as the members table has it, filled to
// 20, then his pigeons right-aligned in 3.
inline const QString kInvliegVraag =
    "Volgende liefhebbers nemen niet deel aan het concours want hebben uitsluitend "
    "invliegduiven.\n\nEventuele constateringen van deze liefhebbers worden bij inzenden "
    "verwijderd.\nReclames op invliegerduiven zijn niet mogelijk.\n\n1234.0078 " +
    QString("Lid 0078").leftJustified(20) + "   2 duiven\n\nIs dit akkoord?";

// The screens around the send, as a test answers them.
struct Schermen : Verzendschermen
{
    std::function<bool(const QString &)> vrachtbrief = [](const QString &) { return true; };
    std::optional<Kostenopgave> kosten = Kostenopgave{"0025", "0100", "0003"};
    QStringList vrachtbrieven; // the flights whose note was shown
    QStringList controles;     // code + " " + date of each pre-send check
    QList<QStringList> foutlijsten;
    QList<int> instellingen;
    int zandloper = 0; // on minus off

    bool ToonVrachtbrief(const QString &code) override
    {
        vrachtbrieven << code;
        return vrachtbrief(code);
    }
    std::optional<Kostenopgave> ToonControleGegevens(const QString &code, const QString &losdatum) override
    {
        controles << code + ' ' + losdatum;
        return kosten;
    }
    void ToonFoutlijst(const QStringList &regels) override { foutlijsten << regels; }
    void OpenInstellingen(int item) override { instellingen << item; }
    void Zandloper(bool aan) override { zandloper += aan ? 1 : -1; }
};

// The program folder of club 1234 with release A12 (15 June 2024 07:30 at
// Quievrain) and its stored flight A12 in Data: participant 12340056 with
// three pigeons, one of them clocked, at levels 1 and 2; fly-in participant
// 12340078 with two pigeons; every pigeon with its ring. The send engine over
// it, with the upload account and a local upload server.
struct ZendTest : MetUpload<ProgrammamapTest>
{
    Schermen schermen;
    NoProgress voortgang;
    std::unique_ptr<ZendUitslag> zend;

    void SetUp() override
    {
        MetUpload<ProgrammamapTest>::SetUp();
        for (Table *t : {&dm->tbLosplaatsen, &dm->tbLossingen, &dm->tbLeden})
            t->open();
        dm->tbHoklijsten.create();
        dm->tbHoklijsten.open();
        voegLosplaatsEnLedenToe(dm->tbLosplaatsen, dm->tbLeden, {"0056", "0078"});
        voegLossingToe(dm->tbLossingen, "A12", "15", "06", "2024");
        maakVlucht();
        zend = std::make_unique<ZendUitslag>(*ctx, schermen, voortgang);
        zend->Poster().setExtraCaCertificaten({TestCertificaten::Vertrouwd().ca});
        // The result of a race package computes cleanly unless a test says
        // otherwise.
        zend->SetUitslagcontrole([this](const QString &code) {
            uitslagVoor << code;
            return rapport;
        });
    }

    QStringList uitslagVoor;
    QStringList rapport;

    // The sample flight with the counts made to agree with its pigeons, as
    // the basketing list would store it.
    void maakVlucht(const QString &map = "Data")
    {
        QDir().mkpath(map);
        QFile::remove(map + "/QXDNA12");
        QFile::copy(KORVEL_TESTDATA "/udp/QXDNA12", map + "/QXDNA12");
        TUdp udp(*ctx);
        udp.InitLezen();
        ASSERT_TRUE(udp.LeesUDP(map + "/QXDNA12"));
        for (DataSource *ds : {&dm->dsUDP1, &dm->dsUDP2, &dm->dsUDP3, &dm->dsUDP4})
            ds->setEnabled(false);
        zetMee(dm->tbUDP1, {"Lidnummer"}, {"12340056"}, 3);
        zetMee(dm->tbUDP1, {"Lidnummer"}, {"12340078"}, 2);
        zetMee(dm->tbUDP2, {"Lidnummer", "Niveau"}, {"12340056", 1}, 3);
        zetMee(dm->tbUDP2, {"Lidnummer", "Niveau"}, {"12340056", 2}, 2);
        zetMee(dm->tbUDP2, {"Lidnummer", "Niveau"}, {"12340078", 1}, 2);
        for (DataSource *ds : {&dm->dsUDP1, &dm->dsUDP2, &dm->dsUDP3, &dm->dsUDP4})
            ds->setEnabled(true);
        ASSERT_TRUE(udp.MaakUDPW(map + "/QXDNA12", "A12"));
    }

    static void zetMee(Table &t, const QStringList &velden, const QVariantList &sleutel, int mee)
    {
        ASSERT_TRUE(t.locate(velden, sleutel));
        t.edit();
        t.setValue("Mee", mee);
        t.post();
    }

    // The flight chosen and loaded as the dialog does it.
    void laad(ZendUitslag::Inzending inzending)
    {
        zend->KiesVlucht("A12");
        ASSERT_NO_THROW(zend->LaadVlucht());
        zend->SetInzending(inzending);
    }

    // The load as the dialog runs it, its failure shown: "geladen",
    // "geweigerd" (the dialog then closes) or "fout".
    std::string laadt()
    {
        bool geweigerd = false;
        const bool geladen = Probeer(msg, [&] {
            try {
                zend->LaadVlucht();
            } catch (const VluchtGeweigerd &) {
                geweigerd = true;
                throw;
            }
        });
        return geladen ? "geladen" : geweigerd ? "geweigerd" : "fout";
    }

    // The package made as the buttons make it, its failure shown; true
    // when it was made.
    bool maak()
    {
        return Probeer(msg, [&] { zend->MaakVerzendbestand(); });
    }
};
