#include "herleitest.h"
#include "kernapp.h"
#include "tempfolder.h"
#include "weigerkind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The built program, run as the main program runs it: in the program
// folder, without arguments, and here without any display.
struct Uitvoer
{
    bool klaar = false;
    QString stderrTekst;
};

Uitvoer draaiHerlei(const QString &map, const QStringList &extra = {})
{
    kernApp();
    QProcess herlei;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const QString &regel : extra)
        env.insert(regel.section(QLatin1Char('='), 0, 0), regel.section(QLatin1Char('='), 1));
    herlei.setProcessEnvironment(env);
    herlei.setWorkingDirectory(map);
    herlei.start(QStringLiteral(HERLEI_PROGRAMMA), {});
    Uitvoer uit;
    // The program ends with 0 also where it showed an error.
    uit.klaar = herlei.waitForFinished(60000) && herlei.exitStatus() == QProcess::NormalExit && herlei.exitCode() == 0;
    uit.stderrTekst = QString::fromLocal8Bit(herlei.readAllStandardError());
    return uit;
}

// The requests of the worked case under the method "OL".
void schrijfWerkvoorbeeld()
{
    schrijfBestand(QStringLiteral("~RekIn"),
                   leesBestand(QStringLiteral(KORVEL_TESTDATA "/calculator/werkvoorbeeld.rekin")));
    schrijfMethode(QStringLiteral("OL"));
}

TEST(HerleiProgramma, WorkedCaseFileEndToEnd)
{
    TempProgramFolder map;
    schrijfWerkvoorbeeld();
    const Uitvoer uit = draaiHerlei(map.path());
    ASSERT_TRUE(uit.klaar);
    EXPECT_EQ(uit.stderrTekst, QString());
    EXPECT_EQ(leesBestand(QStringLiteral("~RekUit")),
              leesBestand(QStringLiteral(KORVEL_TESTDATA "/calculator/werkvoorbeeld.rekuit")));
}

#ifdef __linux__
// What every typed arrival costs: a batch that shows nothing loads no Qt
// library at all, also where a display is at hand.
TEST(HerleiProgramma, ABatchRunLoadsNoQt)
{
    TempProgramFolder map;
    schrijfWerkvoorbeeld();
    const Uitvoer uit = draaiHerlei(map.path(), {QStringLiteral("LD_DEBUG=libs"), QStringLiteral("DISPLAY=:99")});
    ASSERT_TRUE(uit.klaar);
    EXPECT_TRUE(uit.stderrTekst.contains(QStringLiteral("libstdc++"))); // the loader did report
    EXPECT_FALSE(uit.stderrTekst.contains(QStringLiteral("libQt6")));
    EXPECT_EQ(leesBestand(QStringLiteral("~RekUit")),
              leesBestand(QStringLiteral(KORVEL_TESTDATA "/calculator/werkvoorbeeld.rekuit")));
}
#endif

#ifdef KORVEL_WEIGERING
// A disk that is full when the answers are written: the message names the
// cause in Dutch, and no part of an answer file is left for the main
// program to read.
TEST(HerleiProgramma, AFullDiskUnderTheAnswerFileIsNamedInDutch)
{
    TempProgramFolder map;
    schrijfWerkvoorbeeld();
    QStringList omgeving;
    for (const auto &[naam, waarde] : WeigeringVooraf())
        omgeving << naam + QLatin1Char('=') + waarde;
    omgeving << QStringLiteral("KORVEL_WEIGER_SCHRIJVEN=") + QFileInfo(map.path()).canonicalFilePath();
    const Uitvoer uit = draaiHerlei(map.path(), omgeving);
    ASSERT_TRUE(uit.klaar);
    EXPECT_EQ(uit.stderrTekst, QStringLiteral("Herlei - Fout met schrijven bestand.: Kan bestand \"~RekUit\" niet "
                                              "schrijven: de schijf is vol.\n"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("~RekUit")));
    EXPECT_EQ(QDir().entryList({QStringLiteral("*.~nieuw")}, QDir::Files), QStringList());
}
#endif

// Flights whose clocks, release and arrivals lie on both sides of 31
// December, and the same kind of flight inside one year: each moment is read
// in its own year. The clock has no deviation, so the net arrival is the
// clocked one, and an arrival's speed does not depend on when the clock was
// unset after it.
TEST(HerleiProgramma, EveryMomentOfAFlightLiesInItsOwnYear)
{
    struct Vlucht
    {
        const char *naam;
        const char *jaar, *lossing, *aanslag, *afslag, *vroegeAfslag;
        const char *aankomsten[2];
    };
    const Vlucht vluchten[] = {
        {"released in December, unset in January",
         "2024",
         "2812080000",
         "2712200000",
         "0301200000",
         "2912200000",
         {"2912100000", "0201100000"}},
        {"set in December, released in January",
         "2025",
         "0201080000",
         "3012200000",
         "0601200000",
         "0301200000",
         {"0301100000", "0501100000"}},
        {"inside one year", "2024", "2805080000", "2705200000", "0306200000", "2905200000", {"2905100000", "0206100000"}},
    };
    for (const Vlucht &vlucht : vluchten) {
        SCOPED_TRACE(vlucht.naam);
        TempProgramFolder map;
        QList<Verzoek> verzoeken;
        for (const char *afslag : {vlucht.afslag, vlucht.vroegeAfslag}) {
            for (const char *aankomst : vlucht.aankomsten) {
                Verzoek v;
                v.jaar = vlucht.jaar;
                v.lossing = vlucht.lossing;
                v.mkAanslag = vlucht.aanslag;
                v.mkAfslag = v.lkAfslag = afslag;
                v.aankomst = aankomst;
                verzoeken << v;
            }
        }
        // The early unset lies before the second arrival: only the first
        // arrival is asked with it.
        verzoeken.removeLast();
        schrijfVerzoeken(verzoeken);
        schrijfMethode(QStringLiteral("OL"));
        ASSERT_TRUE(draaiHerlei(map.path()).klaar);
        const QList<RekUitRecord> antwoorden = leesAntwoorden();
        ASSERT_EQ(antwoorden.size(), 3);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(vlucht.aankomsten[i]);
            EXPECT_EQ(antwoorden[i].veld(RekUit::Foutcode), "000");
            EXPECT_GT(std::stod(std::string(antwoorden[i].veld(RekUit::Snelheid1)).replace(4, 1, ".")), 0.0);
            EXPECT_EQ(antwoorden[i].veld(RekUit::ZuivereTijd1), std::string(vlucht.aankomsten[i]) + ".000000");
        }
        EXPECT_EQ(antwoorden[2].veld(RekUit::Foutcode), "000");
        EXPECT_EQ(antwoorden[2].veld(RekUit::Snelheid1), antwoorden[0].veld(RekUit::Snelheid1));
    }
}

TEST(HerleiProgramma, ShortRequestFileWithoutDisplay)
{
    TempProgramFolder map;
    schrijfBestand(QStringLiteral("~RekIn"), QByteArray(113, '0'));
    const Uitvoer uit = draaiHerlei(map.path(), {QStringLiteral("LD_DEBUG=libs")});
    ASSERT_TRUE(uit.klaar);
    EXPECT_TRUE(uit.stderrTekst.contains(QStringLiteral("Invoerbestand is onvolledig of niet gevonden.")));
#ifdef __linux__
    // The message needs the text part only, not the window libraries.
    EXPECT_TRUE(uit.stderrTekst.contains(QStringLiteral("HerleiTekst")));
    EXPECT_FALSE(uit.stderrTekst.contains(QStringLiteral("libQt6Widgets")));
#endif
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("~RekUit")));
    EXPECT_EQ(QFileInfo(QStringLiteral("~RekUit")).size(), 0);
}

TEST(HerleiProgramma, PromptWithoutDisplayLeavesNoAnswers)
{
    TempProgramFolder map;
    schrijfVerzoeken({Verzoek()});
    schrijfMethode(QStringLiteral("ZLU"));
    schrijfBestand(QStringLiteral("~RekUit"), "antwoord van een vorige aanroep");
    const Uitvoer uit = draaiHerlei(map.path());
    ASSERT_TRUE(uit.klaar);
    EXPECT_TRUE(uit.stderrTekst.contains(QStringLiteral("VUL HIER DE KORSTE AFSTAND IN")));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("~RekUit")));
    EXPECT_EQ(QFileInfo(QStringLiteral("~RekUit")).size(), 0);
}

} // namespace
