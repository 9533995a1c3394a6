#pragma once

// The national basketing centre (mode N) of club 1234 with the clubs 1234 and
// 5678 on its list, the members of the basketing-list fixture plus member
// 56780001 without loft coordinates and 99990001 of a club not on the list,
// and the arrival reports' engine over it. The dialogs the engine asks are
// answered from queues.

#include "inkorf_fixture.h"

#include "entry/meld.h"

#include <QDir>
#include <QQueue>

struct MeldTest : InkorfTest
{
    std::unique_ptr<Meldingen> meld;
    QQueue<std::optional<QString>> lidnummers; // what the member-number dialog returns
    QQueue<std::optional<QString>> deelnemers; // what the participant dialog returns
    QStringList gevraagdMet;                   // the key each member-number dialog showed

    void SetUp() override
    {
        InkorfTest::SetUp();
        hoofd.SetGroep("N");
        hoofd.SetInkorfVerenigingen({"1234", "5678"});
        QDir().mkpath("Data/Inkorf");
        lidVan("5678", "0001", "Zonder, Z.", "0000000", "0063411");
        lidVan("9999", "0001", "Vreemd, V.", "5155274", "0063411");
        meld = std::make_unique<Meldingen>(*ctx);
        meld->SetLaatsteAankomstdag("0205");
        meld->SetLidnummerVrager([this](const QString &actueel) {
            gevraagdMet << actueel;
            return lidnummers.isEmpty() ? std::optional<QString>() : lidnummers.dequeue();
        });
        meld->SetDeelnemerKiezer(
            [this]() { return deelnemers.isEmpty() ? std::optional<QString>() : deelnemers.dequeue(); });
    }

    void lidVan(const QString &vernr, const QString &lidnr, const QString &naam, const QString &lat, const QString &lon)
    {
        Table &t = dm->tbLeden;
        t.insert();
        t.setValue("Vernr", vernr);
        t.setValue("Lidnr", lidnr);
        t.setValue("Naam", naam);
        t.setValue("Latitude", lat);
        t.setValue("Longitude", lon);
        t.post();
    }

    void openMeld(const QString &code = "A01")
    {
        meld->SetVluchtcode(code);
        Probeer(msg, [&] { meld->Activeer(); }); // as the form opens it
    }

    // A pigeon added for the member through the member-number dialog.
    bool duifVoor(const QString &lidnummer)
    {
        lidnummers.enqueue(lidnummer);
        return meld->DuifToevoegen();
    }

    QVariantMap rij(Table &t, const QVariantList &sleutel) { return tabelRij(t, sleutel); }
};
