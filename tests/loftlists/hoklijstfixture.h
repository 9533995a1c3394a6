#pragma once

#include "ledenfixture.h"

#include "base/table.h"

#include <QStringList>

// Members 1234.0001 "Jansen" and 1234.0002 "de Vries" and an empty ring
// register, both open, in a program folder of their own.
struct HoklijstTest : LedenTest
{
    Table *hok = nullptr;

    void SetUp() override
    {
        LedenTest::SetUp();
        lid("1234", "0001", "Jansen", "Aalten");
        lid("1234", "0002", "de Vries", "Lichtenvoorde");
        hok = &dm->tbHoklijsten;
        hok->create(true);
        hok->open();
    }

    // A ring with the fields given as name, value pairs after the key.
    void ring(const QString &vernr, const QString &lidnr, const QString &jaar, const QString &voorloop,
              const QString &nummer, const QList<std::pair<QString, QVariant>> &velden = {})
    {
        hok->insert();
        hok->setValue("Vernr", vernr);
        hok->setValue("Lidnr", lidnr);
        hok->setValue("RingJaar", jaar);
        hok->setValue("RingVoorloop", voorloop);
        hok->setValue("RingNummer", nummer);
        for (const auto &[veld, waarde] : velden)
            hok->setValue(veld, waarde);
        hok->post();
    }

    // Every ring of the register as "club.member year/prefix/number",
    // whatever the view.
    QStringList ringen()
    {
        Table alle(hok->folder(), hok->fileName());
        alle.open();
        QStringList uit;
        for (alle.first(); !alle.eof(); alle.next())
            uit << alle.str("Vernr") + "." + alle.str("Lidnr") + " " + alle.str("RingJaar") + "/" +
                       alle.str("RingVoorloop") + "/" + alle.str("RingNummer");
        return uit;
    }

    // A field of the ring with this key, read from the file; a flag as
    // "True" or "False".
    QString veld(const QVariantList &sleutel, const QString &naam)
    {
        Table alle(hok->folder(), hok->fileName());
        alle.open();
        if (!alle.findKey(sleutel))
            return QStringLiteral("<geen ring>");
        Field f = alle.field(naam);
        if (f.type() == FieldType::Logical)
            return f.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        return f.asString();
    }

    // The ring's vaccination date as stored: "DD/MM/JJJJ".
    QString datum(const QVariantList &sleutel)
    {
        return veld(sleutel, "Entdatum_DD") + "/" + veld(sleutel, "Entdatum_MM") + "/" + veld(sleutel, "Entdatum_JJJJ");
    }
};
