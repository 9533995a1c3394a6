// Flight codes read from a restored table whose field is wider than the
// program's: a code that climbs out of the data folder names no file, and
// nothing beside the program folder is read, renamed or removed.
#include "base/paths.h"
#include "frame/datmod.h"
#include "overviews/handpunten.h"
#include "overviews/kampioenschappen.h"
#include "overviews/kampstand.h"
#include "overviews/totaalstaat.h"
#include "overviews/verzamelstaat.h"

#include "buitenbestand.h"
#include "standfixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct Buitenpad : StandTest
{
    Buitenbestand brief{folder};
};

// The standing reads the flights of its championship from KampVlu.DB and
// finishes each flight's notes first, whose names carry the code: the
// folder "Data/~LossingA" made "A/../../../<file>" the release note of
// that file (removed as not the program's), "Data/~PuntenB" and
// "Data/~HandpuntenC" made it the note of a set (set aside as damaged).
TEST_F(Buitenpad, TheStandingSkipsAChampionshipFlightWhoseCodeLeavesTheDataFolder)
{
    bestand("Data", "QXPTA01", {qxpt("12340001", 100, 0)});
    const struct
    {
        const char *map;
        QString code;
        int rij;
    } gevallen[] = {
        {"Data/~LossingA", brief.omhoog("A", 1), 1},
        {"Data/~PuntenB", brief.omhoog("B", 1), 2},
        {"Data/~HandpuntenC", brief.omhoog("C", 1), 2},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.map);
        QDir().mkpath(g.map);
        verbredeTabel("Data", "KampVlu.DB", TableDefs::kampVlu(), "Vluchtcode",
                      {{{"Kampioenschap", "Vitesse"}, {"Vluchtcode", "A01"}},
                       {{"Kampioenschap", "Vitesse"}, {"Vluchtcode", g.code}}});
        Kampioenschapbeheer beheer(*dm, msg);
        beheer.SetGroep("V");
        msg.expect(QString("De vluchtcode \"%1").arg(g.code.left(30)));
        const std::optional<Kampioenschap> k = beheer.Lees("Vitesse");
        beheer.Sluit();
        ASSERT_TRUE(k);
        msg.verify();
        const QString melding = msg.shown().isEmpty() ? QString() : msg.shown().last().text;
        EXPECT_TRUE(melding.endsWith(QString(" in KampVlu.DB (kampioenschap \"Vitesse\", rij %1) is ongeldig: een "
                                             "vluchtcode bestaat uit 1 letter en 2 cijfers. De rij wordt "
                                             "overgeslagen.")
                                         .arg(g.rij)))
            << melding.toStdString();

        // The flight that is one counts, alone.
        EXPECT_EQ(k->vluchtcodes, QStringList{"A01"});
        Kampioenschapsstanden standen(*ctx);
        standen.SetGroep("V");
        const std::optional<QStringList> tekst = standen.Ledenstand(*k, Puntenregel::Waarde::Onaangewezen, "QXPT");
        ASSERT_TRUE(tekst);
        EXPECT_TRUE(tekst->contains("  1 " + QString("Jansen").leftJustified(20) + "     10.0 "))
            << tekst->join('\n').toStdString();

        // Handed the code all the same, the standing stops on it.
        Kampioenschap metCode = *k;
        metCode.vluchtcodes << g.code;
        EXPECT_THROW(standen.Ledenstand(metCode, Puntenregel::Waarde::Onaangewezen, "QXPT"), InvalidStoredValue);
        brief.isOngemoeid();
        QDir(g.map).removeRecursively();
    }
}

// A release whose code leads out of the data folder, chosen for the manual
// points or a statement: each stops with the message that names the code,
// before a file of its name is read or written.
TEST_F(Buitenpad, ReleasesWhoseCodeLeavesTheDataFolderAreRefusedByEveryOneThatNamesFiles)
{
    const QString code = brief.omhoog("A", 1);
    verbredeTabel("Data", "Lossing.db", TableDefs::lossingen(), "Vluchtcode",
                  {{{"Vluchtcode", code}, {"Losplaats", "Quievrain"}}});
    dm->tbLossingen.open();
    for (const char *map : {"Data/~LossingA", "Data/~PuntenA", "Data/~HandpuntenA", "Data/QXPTA", "Data/QXDNA"})
        QDir().mkpath(map);
    HandmatigePunten punten(*ctx);
    punten.Activeer();
    TotaalStaat totaal(*ctx);
    Verzamelstaat verzamel(*ctx);
    const struct
    {
        const char *naam;
        std::function<void()> werk;
    } gevallen[] = {
        {"manual points loaded", [&] { punten.LaadPunten(code, "Extra"); }},
        {"manual points saved",
         [&] {
             punten.NieuweVlucht("Extra");
             punten.BewaarPunten(code, "Extra");
         }},
        {"total statement",
         [&] {
             totaal.SetVluchtcode(code);
             totaal.LaadVlucht(nullptr);
         }},
        {"collection statement",
         [&] {
             verzamel.SetVluchtcode(code);
             verzamel.LaadVlucht(nullptr);
         }},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        try {
            g.werk();
            ADD_FAILURE() << "not refused";
        } catch (const InvalidStoredValue &e) {
            EXPECT_EQ(e.value(), code);
            EXPECT_TRUE(e.message().startsWith("De vluchtcode \"A/../../../")) << e.message().toStdString();
        }
        brief.isOngemoeid();
    }
    punten.Annuleer();
}

} // namespace
