#pragma once

#include "base/filenames.h"
#include "base/textfile.h"
#include "frame/datmod.h"

#include "contextfixture.h"
#include "standin.h"

#include <QDir>
#include <QFile>

// The program folder of club 1234 with the fixture flight B01 (release 14
// June 2025 08:00 at Quievrain, ratio 3, earliest arrival 09:00) stored in
// Data, its members and release site in the club tables, and the stand-in
// calculator with the fixture's answers.
struct VluchtTest : ContextTest
{
    // Ends in a slash, so that a file name can be added directly.
    const QString data = QStringLiteral(KORVEL_TESTDATA "/results/");

    void SetUp() override
    {
        // Goes first, since the rest works on the dm and folder inherited from the base.
        ContextTest::SetUp();
        TDM &d = *dm;
        for (Table *t : {&d.tbLeden, &d.tbLosplaatsen, &d.tbLossingen, &d.tbHoklijsten}) {
            t->create(true);
            t->open();
        }
        // The last member has empty coordinates, so that the tables also hold a fancier without a
        // position.
        const struct
        {
            const char *lidnr, *naam, *plaats, *lat, *lon;
        } leden[] = {
            {"0001", "Jansen, H.", "Aalten", "5155274", "0634110"},
            {"0002", "Bakker, G.", "Aalten", "5156012", "0647050"},
            {"0003", "de Vries, J.", "Lichtenvoorde", "5159348", "0615020"},
            {"0004", "Wolters, A.", "Groenlo", "5204111", "0637220"},
            {"0005", "Hendriks, M.", "Bredevoort", "5152463", "0620400"},
            {"0006", "Smit, P.", "Zieuwent", "", ""},
        };
        for (const auto &l : leden) {
            d.tbLeden.insert();
            d.tbLeden.setValue("Vernr", "1234");
            d.tbLeden.setValue("Lidnr", QString::fromUtf8(l.lidnr));
            d.tbLeden.setValue("Naam", QString::fromUtf8(l.naam));
            d.tbLeden.setValue("Plaats", QString::fromUtf8(l.plaats));
            d.tbLeden.setValue("Latitude", QString::fromUtf8(l.lat));
            d.tbLeden.setValue("Longitude", QString::fromUtf8(l.lon));
            d.tbLeden.post();
        }
        d.tbLosplaatsen.insert();
        d.tbLosplaatsen.setValue("Losplaats", "Quievrain");
        d.tbLosplaatsen.setValue("Losplaatscode", "0101");
        d.tbLosplaatsen.setValue("Latitude", "5024160");
        d.tbLosplaatsen.setValue("Longitude", "0340220");
        d.tbLosplaatsen.setValue("LongitudePlusMin", "+");
        d.tbLosplaatsen.post();
        Table &l = d.tbLossingen;
        l.insert();
        for (const auto &[veld, waarde] :
             std::initializer_list<std::pair<const char *, const char *>>{{"Vluchtcode", "B01"},
                                                                          {"LosJaar", "2025"},
                                                                          {"LosMaand", "06"},
                                                                          {"LosDag", "14"},
                                                                          {"LosUur", "08"},
                                                                          {"LosMinuut", "00"},
                                                                          {"Losplaats", "Quievrain"},
                                                                          {"VroegsteMaand", "06"},
                                                                          {"VroegsteDag", "14"},
                                                                          {"VroegsteUur", "09"},
                                                                          {"VroegsteMinuut", "00"}})
            l.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
        // Set as numbers and therefore outside the list above, whose pairs hold text only.
        l.setValue("Prijsverhouding", 3);
        l.setValue("LossingsSoort", 1);
        l.post();

        // The target is relative, so the current directory must be the program folder with Data in
        // it. QFile::copy does not replace an existing file.
        QFile::copy(data + "QXDNB01", "Data/QXDNB01");
        standInRekenaar(folder.path(), data + "antwoorden");
    }

    // The fixture flight B01 as the file naar, its pigeon records left out:
    // a flight without a single arrival.
    static void zonderDuiven(const QString &naar)
    {
        QStringList regels;
        // The first character tells the kind of record: lines that begin with 4 are dropped, and
        // the others keep their text and order. Counts held in those other records therefore stay
        // as they were.
        for (const QString &r : readLines(QStringLiteral("Data/QXDNB01")))
            if (!r.startsWith('4'))
                regels << r;
        // Written only after the loop has gone through the source.
        writeLines(naar, regels);
    }

    // Replaces the ratio 3 from SetUp, in the table only; the flight file in Data is not touched.
    // A test calls it before the step that reads the release.
    void zetPrijsverhouding(int verhouding)
    {
        Table &l = dm->tbLossingen;
        // Stops here if the release is not found, so that the edit cannot fall on another row.
        // ASSERT_TRUE leaves this method alone: the calling test runs on unless it checks
        // HasFatalFailure.
        ASSERT_TRUE(l.findKey({"B01"}));
        l.edit();
        l.setValue("Prijsverhouding", verhouding);
        l.post();
    }
};
