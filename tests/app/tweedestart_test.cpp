// Two Korvels started in one program folder: the real program, twice.
#include "app/programmaslot.h"
#include "base/filenames.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/sjabloon.h"

#include "kernapp.h"
#include "tempfolder.h"
#include "weigerkind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#ifdef Q_OS_UNIX
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// Korvel in the folder, without a display and with its user settings in the
// folder; tot: "1" ends it once its main window is shown, "klaar" once the
// start-up sequence behind the window has run as well. meer: further
// settings of its environment.
void start(QProcess &korvel, const QString &map, const char *tot = nullptr,
           const QList<std::pair<QString, QString>> &meer = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (tot)
        env.insert("KORVEL_START_METING", tot);
    for (const auto &[naam, waarde] : meer)
        env.insert(naam, waarde);
    env.insert("XDG_CONFIG_HOME", QDir(map).filePath("instellingen"));
    korvel.setProcessEnvironment(env);
    korvel.setWorkingDirectory(map);
    korvel.start(QStringLiteral(KORVEL_PROGRAMMA), {});
    ASSERT_TRUE(korvel.waitForStarted(10000));
}

bool wachtOp(const std::function<bool()> &klaar, int ms = 30000)
{
    QDeadlineTimer tijd(ms);
    while (!tijd.hasExpired()) {
        if (klaar())
            return true;
        QThread::msleep(20);
    }
    return klaar();
}

// The rows of the participants' table of the flight being worked on.
qint64 deelnemers()
{
    Table t("", "UDP1.db", TableDefs::udp1());
    t.open();
    return t.recordCount();
}

// The process that holds the folder, as its lock file names it.
qint64 slothouder(const QString &map)
{
    QFile slot(QDir(map).filePath(FileNames::Slotbestand));
    return slot.open(QIODevice::ReadOnly) ? slot.readLine().trimmed().toLongLong() : 0;
}

// The template archive, the club tables taken from it and the club's data
// in the current folder, as an installation leaves them.
void richtMapIn()
{
    QDir().mkpath("Data");
    QFile::copy(QStringLiteral(KORVEL_EMPTFIL_RES), FileNames::EmptFilRes);
    EmptFil().PakUit("Leden.*|Losplts.*|Lossing.*", "Data");
    writeLines("Data/" + FileNames::Installatie,
               {"Verenigingsnummer=1234", "Verenigingsnaam=De Zwaluw", "Verenigingsplaats=Aalten"});
}

struct Stoppen
{
    QProcess &p;
    ~Stoppen()
    {
        p.kill();
        p.waitForFinished(10000);
    }
};

TEST(TweedeStart, ASecondKorvelInTheFolderSaysSoAndTouchesNothing)
{
    kernApp();
    TempProgramFolder map;
    richtMapIn();

    QProcess eerste;
    Stoppen stopEerste{eerste};
    start(eerste, map.path());
    ASSERT_TRUE(wachtOp([] { return QFile::exists("UDP4.db"); })) << "the first Korvel did not start";
    EXPECT_EQ(slothouder(map.path()), eerste.processId());

    // The first one has a flight open.
    {
        Table udp1("", "UDP1.db", TableDefs::udp1());
        udp1.open();
        udp1.insert();
        udp1["Lidnummer"].setAsString("12340001");
        udp1.post();
    }

    QProcess tweede;
    Stoppen stopTweede{tweede};
    start(tweede, map.path());
    QString fouten;
    const bool gezegd = wachtOp([&] {
        tweede.waitForReadyRead(0);
        fouten += QString::fromLocal8Bit(tweede.readAllStandardError());
        return fouten.contains("Korvel draait al in de map");
    });
    EXPECT_TRUE(gezegd) << fouten.toStdString();
    EXPECT_EQ(deelnemers(), 1);
    EXPECT_EQ(slothouder(map.path()), eerste.processId());

    // A Korvel that died leaves its lock; the next start takes it over.
    eerste.kill();
    eerste.waitForFinished(10000);
    tweede.kill();
    tweede.waitForFinished(10000);
    ASSERT_TRUE(QFile::exists(FileNames::Slotbestand));
    QProcess derde;
    Stoppen stopDerde{derde};
    start(derde, map.path());
    EXPECT_TRUE(wachtOp([&] { return slothouder(map.path()) == derde.processId(); }));
    EXPECT_EQ(derde.state(), QProcess::Running);
}

#ifdef KORVEL_WEIGERING
// A system that starts no thread for the program (a limit of processes or
// threads reached): Korvel starts without reading its fonts ahead, shows its
// window and ends as it should, letting go of its folder.
TEST(TweedeStart, KorvelStartsWhenTheSystemStartsNoThread)
{
    kernApp();
    TempProgramFolder map;
    richtMapIn();
    QProcess korvel;
    Stoppen stop{korvel};
    start(korvel, map.path(), "1", WeigeringVooraf() << std::pair<QString, QString>("KORVEL_WEIGER_TAKEN", "1"));
    ASSERT_TRUE(korvel.waitForFinished(60000));
    const QString fouten = QString::fromLocal8Bit(korvel.readAllStandardError());
    EXPECT_EQ(korvel.exitStatus(), QProcess::NormalExit) << fouten.toStdString();
    EXPECT_EQ(korvel.exitCode(), 0) << fouten.toStdString();
    EXPECT_FALSE(QFile::exists(FileNames::Slotbestand));
}
#endif

// Within one process as between two: the folder is held once, by the first
// to take it, until it lets go; letting go removes the lock file.
TEST(TweedeStart, TheFolderLockIsHeldOnceAndGoneWhenLetGo)
{
    kernApp();
    TempProgramFolder map;
    const QString pad = QDir(map.path()).filePath(FileNames::Slotbestand);
    {
        ProgrammaSlot eerste;
        ASSERT_TRUE(eerste.Neem(map.path())) << eerste.Melding().toStdString();
        EXPECT_EQ(slothouder(map.path()), QCoreApplication::applicationPid());
        ProgrammaSlot tweede;
        EXPECT_FALSE(tweede.Neem(map.path()));
        EXPECT_TRUE(tweede.Melding().startsWith("Korvel draait al in de map")) << tweede.Melding().toStdString();
        EXPECT_TRUE(QFile::exists(pad));
    }
    EXPECT_FALSE(QFile::exists(pad));

    // A lock file left behind by a Korvel that died is taken over, its
    // contents replaced.
    writeLines(pad, {"999999999", "oud"});
    {
        ProgrammaSlot derde;
        ASSERT_TRUE(derde.Neem(map.path())) << derde.Melding().toStdString();
        EXPECT_EQ(slothouder(map.path()), QCoreApplication::applicationPid());
    }

    // A folder where the file cannot be made.
    ProgrammaSlot nergens;
    EXPECT_FALSE(nergens.Neem(QDir(map.path()).filePath("bestaat-niet")));
    EXPECT_TRUE(nergens.Melding().contains("niet aanmaken")) << nergens.Melding().toStdString();
}

#ifdef Q_OS_UNIX
// A lock file that is a link to a file elsewhere is not written through: the
// file stays as it was and the lock is refused with a message. A folder or a
// socket in its place is refused with the same words, not as a folder that
// cannot be written to.
TEST(TweedeStart, ALockFileThatIsALinkIsRefusedAndItsTargetKept)
{
    kernApp();
    TempProgramFolder map;
    QDir().mkpath("programma");
    const QString pad = QDir("programma").absoluteFilePath(FileNames::Slotbestand);
    const QString doel = QDir::current().absoluteFilePath("elders.txt");
    struct Geval
    {
        const char *naam;
        bool (*maak)(const QString &doel, const QString &pad);
    };
    const Geval gevallen[] = {
        {"symbolic link", [](const QString &d, const QString &p) { return QFile::link(d, p); }},
        {"hard link",
         [](const QString &d, const QString &p) {
             return ::link(QFile::encodeName(d).constData(), QFile::encodeName(p).constData()) == 0;
         }},
        {"folder", [](const QString &, const QString &p) { return QDir().mkdir(p); }},
        {"socket", [](const QString &, const QString &p) {
             // Bound by its short relative name: a socket's path is limited.
             const QByteArray naam = QFile::encodeName(QDir::current().relativeFilePath(p));
             sockaddr_un adres{};
             adres.sun_family = AF_UNIX;
             std::memcpy(adres.sun_path, naam.constData(), std::size_t(naam.size()));
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool gebonden = s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&adres), sizeof adres) == 0;
             ::close(s);
             return gebonden;
         }}};
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        writeBytesAtomic(doel, "gegevens van elders\n");
        QFile::remove(pad);
        QDir().rmdir(pad);
        ASSERT_TRUE(g.maak(doel, pad));
        {
            ProgrammaSlot slot;
            EXPECT_FALSE(slot.Neem("programma"));
            EXPECT_TRUE(slot.Melding().contains("geen gewoon bestand")) << slot.Melding().toStdString();
            EXPECT_FALSE(slot.Melding().contains("beschrijfbaar")) << slot.Melding().toStdString();
        }
        EXPECT_EQ(readBytes(doel), "gegevens van elders\n");
        EXPECT_TRUE(QFileInfo(pad).exists());
    }
}
#endif

// Korvel in the folder until it ends by itself (see start), successfully.
void startTot(const QString &map, const char *tot)
{
    QProcess korvel;
    start(korvel, map, tot);
    Stoppen stop{korvel};
    ASSERT_TRUE(korvel.waitForFinished(60000));
    ASSERT_EQ(korvel.exitCode(), 0) << korvel.readAllStandardError().toStdString();
}

// Every file under the folder with its size and the times it was last
// written and last replaced.
std::map<QString, QString> bestanden(const QString &map)
{
    std::map<QString, QString> uit;
    QDirIterator it(map, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        uit[f.filePath()] = QStringLiteral("%1 bytes, written %2, changed %3")
                                .arg(f.size())
                                .arg(f.lastModified().toString(Qt::ISODateWithMs),
                                     f.metadataChangeTime().toString(Qt::ISODateWithMs));
    }
    return uit;
}

// A start in a folder that an earlier start left as it is writes nothing:
// not the settings, not the tables made from them, not the flight's tables.
TEST(TweedeStart, ARepeatedStartWritesNoFile)
{
    kernApp();
    TempProgramFolder map;
    richtMapIn();
    const auto startTotKlaar = [&map] { startTot(map.path(), "klaar"); };
    // The first start writes the folder's settings, the second completes the
    // costs with their defaults.
    startTotKlaar();
    startTotKlaar();
    const std::map<QString, QString> eerst = bestanden(map.path());
    ASSERT_TRUE(eerst.count(QDir(map.path()).filePath("UDP1.db")));
    QThread::msleep(20); // a file written again shows a later time
    startTotKlaar();
    const std::map<QString, QString> daarna = bestanden(map.path());
    for (const auto &[pad, staat] : daarna) {
        const auto was = eerst.find(pad);
        EXPECT_TRUE(was != eerst.end() && was->second == staat)
            << pad.toStdString() << ": " << (was == eerst.end() ? "new" : was->second.toStdString()) << " -> "
            << staat.toStdString();
    }
    EXPECT_EQ(daarna.size(), eerst.size());
}

// The start-up sequence runs once the window is on screen: a Korvel closed
// before then leaves it undone (the left-over upload body stays), the next
// full start does it.
TEST(TweedeStart, AStartEndedAtItsWindowLeavesTheStartUpSequenceUndone)
{
    kernApp();
    TempProgramFolder map;
    richtMapIn();
    startTot(map.path(), "klaar");
    writeLines(FileNames::TstUdpBestand, {"--grens"});
    startTot(map.path(), "1");
    EXPECT_TRUE(QFile::exists(FileNames::TstUdpBestand));
    startTot(map.path(), "klaar");
    EXPECT_FALSE(QFile::exists(FileNames::TstUdpBestand));
}

} // namespace
