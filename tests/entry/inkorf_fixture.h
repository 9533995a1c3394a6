#pragma once

// A program folder of club 1234 with three members, two release sites and
// release A01 of this year, and the basketing list's engine over it; a
// stand-in calculator for the speed of a pigeon on request.

#include "entry/inkrflst.h"

#include "programmamap_fixture.h"
#include "standin.h"
#include "tabelrijen.h"

#include <QDate>
#include <QFile>
#include <QVariantMap>

#include <memory>

struct InkorfTest : ProgrammamapTest
{
    std::unique_ptr<InkorfLijst> lijst;
    const QString jaar = QString::number(QDate::currentDate().year());

    void SetUp() override
    {
        ProgrammamapTest::SetUp();
        dm->tbHoklijsten.create();
        for (Table *t : {&dm->tbLeden, &dm->tbLosplaatsen, &dm->tbLossingen, &dm->tbHoklijsten})
            t->open();
        lid("0001", "Jansen, H.", false);
        lid("0002", "Bakker, G.", true);
        lid("0003", "de Vries, J.", false);
        losplaats("Quievrain", "5024160", "0034022");
        losplaats("Duffel", "5105363", "0042957");
        lossing("A01", {{"LosDag", "02"},
                        {"LosMaand", "05"},
                        {"LosJaar", jaar},
                        {"LosUur", "09"},
                        {"LosMinuut", "30"},
                        {"Losplaats", "Quievrain"}});
        lijst = std::make_unique<InkorfLijst>(*ctx);
    }

    void lid(const QString &lidnr, const QString &naam, bool nietOpZondag)
    {
        Table &t = dm->tbLeden;
        t.insert();
        t.setValue("Vernr", "1234");
        t.setValue("Lidnr", lidnr);
        t.setValue("Naam", naam);
        t.setValue("Plaats", "Aalten");
        t.setValue("Latitude", "5155274");
        t.setValue("Longitude", "0063411");
        t.setValue("NietOpZondag", nietOpZondag);
        t.post();
    }

    void losplaats(const QString &naam, const QString &lat, const QString &lon)
    {
        Table &t = dm->tbLosplaatsen;
        t.insert();
        t.setValue("Losplaats", naam);
        t.setValue("Losplaatscode", "0101");
        t.setValue("Latitude", lat);
        t.setValue("Longitude", lon);
        t.setValue("LongitudePlusMin", "+");
        t.post();
    }

    void lossing(const QString &code, const QList<std::pair<QString, QString>> &velden)
    {
        Table &t = dm->tbLossingen;
        t.insert();
        t.setValue("Vluchtcode", code);
        for (const auto &[veld, waarde] : velden)
            t.setValue(veld, waarde);
        t.post();
    }

    // Opens the flight as the main window and the form do: a failure is
    // shown once.
    void open(const QString &code = "A01")
    {
        lijst->SetVluchtcode(code);
        Probeer(msg, [&] { lijst->Activeer(); });
    }

    // A participant added through the engine as the dialog hands it over.
    void voegToe(const QString &lidnummer, const QString &aantal, std::initializer_list<int> niveaus = {},
                 bool invlieg = false)
    {
        DeelnemerInvoer invoer;
        invoer.lidnummer = lidnummer;
        invoer.aantalDuiven = aantal;
        for (int n : niveaus)
            invoer.mee[n - 1] = true;
        invoer.invliegduiven = invlieg;
        lijst->ToevoegenNaKeuze(invoer);
    }

    QList<QVariantMap> rijen(Table &t) { return tabelRijen(t); }

    // A calculator in the program folder that answers each request with a
    // distance of 123.456789 km, a speed of 1234.56789 m/min and the code,
    // or runs the given script instead.
    void rekenaar(const QString &code = "000")
    {
        standIn(QStringLiteral("while IFS= read -r r; do r=${r%?}; "
                               "printf '%s0123,4567891234,567890%017d") +
                code + QStringLiteral("%011d%017d \\r\\n' \"$r\" 0 0 0; done < '~RekIn' > '~RekUit'"));
    }
    void standIn(const QString &script, bool uitvoerbaar = true)
    {
        maakStandIn(folder.path(), QStringLiteral("Herlei"), script);
        if (!uitvoerbaar)
            QFile::setPermissions(folder.file(programmaBestand(QStringLiteral("Herlei"))),
                                  QFile::ReadOwner | QFile::WriteOwner);
    }

    // Calculators that give no usable answer for the pigeon, each with (part
    // of) the message it brings; no script stands for an answer with an
    // error code.
    struct Mislukt
    {
        const char *naam;
        QString script;
        bool uitvoerbaar;
        const char *melding;
    };
    static QList<Mislukt> mislukteRekenaars()
    {
        return {
            {"cannot start", "exit 0", false, "kon niet worden gestart!"},
            {"no answer file", "exit 0", true, "het bestand ~RekUit ontbreekt"},
            {"empty answer file", ": > '~RekUit'", true, "gaf 0 antwoorden op 1 verzoeken"},
            {"another pigeon's answer", "printf '0123400020000000000000000000%0158d\\r\\n' 0 > '~RekUit'", true,
             "hoort niet bij verzoek 1"},
            {"answer code", "", true, " Ongeldige Latitude liefhebber  "},
        };
    }
    // Puts the calculator in and expects its message.
    void misluktRekenaar(const Mislukt &m)
    {
        if (m.script.isEmpty())
            rekenaar("022");
        else
            standIn(m.script, m.uitvoerbaar);
        msg.expect(m.melding);
    }
};
