// A fixed flight of 40 fanciers written as a flight file and computed whole
// with the real calculator; every file the two leave behind is compared
// with the files in testdata/results/vast. Text files are compared byte for
// byte; a table file by its structure and its rows (in storage order, every
// value quoted as SQLite quotes it), since the pages of a database file
// need not lie the same way to hold the same data.
//
// The expected files (see testdata/results/README.md) were written by this
// test itself, once, from the code as it stood before the reading, writing
// and computing paths were made to work on bytes:
//   KORVEL_VAST_SCHRIJF=<repository>/testdata/results/vast build/bin/results_test --gtest_filter='VasteVlucht.*'
// They stay as they are: a change of any byte is a change of the program's
// output and needs a reason of its own.
#include "results/uitslagberekening.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "udp/tudp.h"

#include "contextfixture.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The clock of the written files' record 0.
QDateTime vasteTijd()
{
    return QDateTime(QDate(2025, 5, 2), QTime(20, 15, 7));
}

QString twee(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The structure and the rows of every table in a database file, one line
// each.
QByteArray tabelInhoud(const QString &pad)
{
    sqlite3 *db = nullptr;
    QByteArray uit;
    if (sqlite3_open_v2(QFile::encodeName(pad).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "niet te openen\n";
    }
    const auto stap = [&](const QByteArray &sql, auto &&perRij) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            perRij(s);
        sqlite3_finalize(s);
    };
    // A table without rowid keeps its rows in key order, the others in the
    // order of their rowid.
    QList<std::pair<QByteArray, bool>> tabellen;
    stap("SELECT type, name, sql FROM sqlite_master ORDER BY type, name", [&](sqlite3_stmt *s) {
        const QByteArray sql = reinterpret_cast<const char *>(sqlite3_column_text(s, 2));
        uit += sql + "\n";
        if (QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) == "table")
            tabellen.append({reinterpret_cast<const char *>(sqlite3_column_text(s, 1)), sql.contains("WITHOUT ROWID")});
    });
    for (const auto &[tabel, zonderRowid] : tabellen) {
        QByteArray kolommen;
        stap("SELECT name FROM pragma_table_info('" + tabel + "')", [&](sqlite3_stmt *s) {
            kolommen += (kolommen.isEmpty() ? "quote(\"" : " || '|' || quote(\"") +
                        QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) + "\")";
        });
        stap("SELECT " + kolommen + " FROM \"" + tabel + "\"" + (zonderRowid ? "" : " ORDER BY rowid"),
             [&](sqlite3_stmt *s) {
                 uit += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) + "\n";
             });
    }
    sqlite3_close(db);
    return uit;
}

// Every file below the folder by its path, the settings store and the
// calculator left out; a table file under its name with ".rijen" added.
std::map<QString, QByteArray> bestanden(const QString &map)
{
    std::map<QString, QByteArray> uit;
    QDirIterator it(map, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pad = it.next();
        const QString naam = QDir(map).relativeFilePath(pad);
        if (naam == QLatin1String("instellingen") || naam.startsWith(QLatin1String("instellingen/")))
            continue;
        if (naam.endsWith(QLatin1String(".db")))
            uit[naam + QStringLiteral(".rijen")] = tabelInhoud(pad);
        else if (!naam.endsWith(QLatin1String("-journal")))
            uit[naam] = readBytes(pad);
    }
    return uit;
}

struct VasteVlucht : ContextTest
{
    static constexpr int kDeelnemers = 40;
    static constexpr int kDuiven = 6;

    static QString lidnummer(int d) { return QStringLiteral("1234%1").arg(d, 4, 10, QLatin1Char('0')); }

    void maakClub()
    {
        TDM &d = *dm;
        for (Table *t : {&d.tbLeden, &d.tbLosplaatsen, &d.tbLossingen, &d.tbHoklijsten}) {
            t->create(true);
            t->open();
        }
        Table &l = d.tbLossingen;
        l.insert();
        for (const auto &[veld, waarde] :
             std::initializer_list<std::pair<const char *, const char *>>{{"Vluchtcode", "A01"},
                                                                          {"LosJaar", "2025"},
                                                                          {"LosMaand", "05"},
                                                                          {"LosDag", "02"},
                                                                          {"LosUur", "09"},
                                                                          {"LosMinuut", "30"},
                                                                          {"Losplaats", "Quievrain"},
                                                                          {"Weer", "Zonnig, wind NO"}})
            l.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
        l.setValue("Prijsverhouding", 4);
        l.setValue("LossingsSoort", 1);
        l.post();
        Table &s = d.tbLosplaatsen;
        s.insert();
        s.setValue("Losplaats", "Quievrain");
        s.setValue("Losplaatscode", "0101");
        s.setValue("Latitude", "5024160");
        s.setValue("Longitude", "0340220");
        s.post();
        Table &m = d.tbLeden;
        for (int n = 0; n < kDeelnemers; ++n) {
            m.insert();
            m.setValue("Vernr", "1234");
            m.setValue("Lidnr", lidnummer(n).mid(4));
            // Names with characters of Windows-1252 beyond ASCII.
            m.setValue("Naam",
                       n % 7 == 3 ? QStringLiteral("Müller-Hé %1").arg(n) : QStringLiteral("Liefhebber %1").arg(n));
            m.setValue("Adres", QStringLiteral("Dorpsstraat %1").arg(n));
            m.setValue("Plaats", n % 5 == 0 ? QStringLiteral("Hoogeveen") : QStringLiteral("Ede"));
            m.setValue("Latitude", QStringLiteral("5%1%2%30").arg(1 + n % 2).arg(twee(n % 60)).arg(twee(n * 7 % 60)));
            m.setValue("Longitude", QStringLiteral("0%1%2%30").arg(5 + n % 2).arg(twee(n * 3 % 60)).arg(twee(n % 60)));
            m.post();
        }
    }

    // Two levels; every fifth pigeon did not arrive, one fancier clocked
    // nothing.
    void vulVlucht()
    {
        TDM &dmr = *dm;
        TableTransaction tx{&dmr.tbUDP1, &dmr.tbUDP2, &dmr.tbUDP3, &dmr.tbUDP4};
        for (int d = 0; d < kDeelnemers; ++d) {
            const QString lid = lidnummer(d);
            Table &p = dmr.tbUDP1;
            p.insert();
            p.setValue("Lidnummer", lid);
            p.setValue("Inkorfcentrum", "1234");
            p.setValue("Mee", kDuiven);
            p.setValue("Invliegduiven", "0");
            p.post();
            for (int niveau = 1; niveau <= 2; ++niveau) {
                Table &n = dmr.tbUDP2;
                n.insert();
                n.setValue("Lidnummer", lid);
                n.setValue("Niveau", niveau);
                n.setValue("Mee", kDuiven);
                for (int i = 1; i <= 3; ++i)
                    n.setValue(QStringLiteral("P%1").arg(i), (d + i) % 4);
                n.post();
            }
            Table &k = dmr.tbUDP3;
            k.insert();
            k.setValue("Lidnummer", lid);
            k.setValue("Kloknummer", 1);
            for (const auto &[veld, waarde] : {std::pair{"MKAanslagdag", "0105"},
                                               {"MKAanslagtijd", "200000"},
                                               {"LKAanslagdag", "0105"},
                                               {"LKAanslagtijd", "200000"},
                                               {"MKAfslagdag", "0205"},
                                               {"MKAfslagtijd", "200000"},
                                               {"LKAfslagdag", "0205"},
                                               {"LKAfslagtijd", "200004"}})
                k.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
            k.setValue("Kloktype", 2);
            k.post();
            for (int g = 1; g <= kDuiven; ++g) {
                Table &t = dmr.tbUDP4;
                t.insert();
                t.setValue("Lidnummer", lid);
                t.setValue("Getekende", g);
                t.setValue("Inkorfcentrum", "1234");
                t.setValue("Geslacht", g % 3 == 0 ? "V" : "M");
                t.setValue("Landcode", "NL");
                t.setValue("RingJaar", "24");
                t.setValue("RingNummer", QStringLiteral("%1").arg(d * 100 + g, 7, 10, QLatin1Char('0')));
                if ((d * kDuiven + g) % 5 != 0 && d != 17) {
                    t.setValue("Kloknummer", 1);
                    t.setValue("Vaknummer", g);
                    const int seconden = 12 * 3600 + (d * 37 + g * 211) % 10800;
                    t.setValue("Aankomstdag", "0205");
                    t.setValue("Aankomsttijd", twee(seconden / 3600) + twee(seconden / 60 % 60) + twee(seconden % 60));
                }
                t.post();
            }
        }
        tx.commit();
    }
};

TEST_F(VasteVlucht, FilesOfTheWrittenFlightAndTheComputedResult)
{
    const QString verwacht = qEnvironmentVariable("KORVEL_VAST_SCHRIJF");
    inst->edStartpunten = "1000";
    inst->edEindpunten = "100";
    maakClub();
    {
        TUdp udp(*ctx);
        udp.SetKlok(vasteTijd);
        udp.InitLezen();
        vulVlucht();
        udp.MaakUDPW(QStringLiteral("Data/QXDNA01"), QStringLiteral("A01"));
        // The flight as a clock-file export as well.
        udp.MaakUDP(QStringLiteral("WA011234.UDP"), QStringLiteral("A01"), QStringLiteral("W"), QStringLiteral("V"));
    }
    const QByteArray geschreven = readBytes(QStringLiteral("Data/QXDNA01"));

    UitslagBerekening b(*ctx);
    b.GetUdp().SetKlok(vasteTijd);
    b.SetProgrammaBestanden(QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
    b.InitUitslagModule();
    b.SetVluchtcode(QStringLiteral("A01"));
    b.BerekenUitslag(false);
    EXPECT_EQ(msg.texts(), QStringList());
    EXPECT_GT(b.GetAantalPrijzen(), 0);
    for (Table *t : dm->allTables())
        t->close();

    std::map<QString, QByteArray> uit = bestanden(folder.path());
    uit[QStringLiteral("QXDNA01.geschreven")] = geschreven;
    if (!verwacht.isEmpty()) {
        QDir(verwacht).removeRecursively();
        for (const auto &[naam, inhoud] : uit) {
            QDir().mkpath(QFileInfo(QDir(verwacht).filePath(naam)).absolutePath());
            writeBytesAtomic(QDir(verwacht).filePath(naam), inhoud);
        }
        GTEST_SKIP() << "expected files written to " << verwacht.toStdString();
    }
    const std::map<QString, QByteArray> vast = bestanden(QStringLiteral(KORVEL_TESTDATA "/results/vast"));
    QStringList namen, vasteNamen;
    for (const auto &[naam, inhoud] : uit)
        namen << naam;
    for (const auto &[naam, inhoud] : vast)
        vasteNamen << naam;
    EXPECT_EQ(namen, vasteNamen);
    for (const auto &[naam, inhoud] : vast) {
        const auto it = uit.find(naam);
        if (it != uit.end()) {
            EXPECT_TRUE(it->second == inhoud) << naam.toStdString() << " differs";
        }
    }
}

} // namespace
