#include "herleitest.h"
#include "tempfolder.h"

#include <QCoreApplication>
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
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char naam[] = "calculator_test";
        static char *argv[] = {naam, nullptr};
        static QCoreApplication app(argc, argv);
    }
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
    uit.klaar = herlei.waitForFinished(60000) && herlei.exitStatus() == QProcess::NormalExit;
    uit.stderrTekst = QString::fromLocal8Bit(herlei.readAllStandardError());
    return uit;
}

TEST(HerleiProgramma, WorkedCaseFileEndToEnd)
{
    TempProgramFolder map;
    schrijfBestand(QStringLiteral("~RekIn"), leesBestand(QStringLiteral(KORVEL_TESTDATA "/calculator/werkvoorbeeld.rekin")));
    schrijfMethode(QStringLiteral("OL"));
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
    schrijfBestand(QStringLiteral("~RekIn"), leesBestand(QStringLiteral(KORVEL_TESTDATA "/calculator/werkvoorbeeld.rekin")));
    schrijfMethode(QStringLiteral("OL"));
    const Uitvoer uit = draaiHerlei(map.path(), {QStringLiteral("LD_DEBUG=libs"), QStringLiteral("DISPLAY=:99")});
    ASSERT_TRUE(uit.klaar);
    EXPECT_TRUE(uit.stderrTekst.contains(QStringLiteral("libstdc++")));   // the loader did report
    EXPECT_FALSE(uit.stderrTekst.contains(QStringLiteral("libQt6")));
    EXPECT_EQ(leesBestand(QStringLiteral("~RekUit")),
              leesBestand(QStringLiteral(KORVEL_TESTDATA "/calculator/werkvoorbeeld.rekuit")));
}
#endif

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
