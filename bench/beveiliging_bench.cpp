// The restore of a backup and the check of its tables, timed:
// - restores of archives holding 1,000, 2,000, 4,000 and 8,000 files in one
//   folder, into a data folder that has none of them (each name is new, so
//   each is looked up among all that the folder holds);
// - the check of a restored table file (SQLite's whole integrity check and
//   the structure) on a loft-list table of 100,000 rings with its two
//   indexes, beside SQLite's quick check of the same file;
// - what the restore window reads of an archive of 50,000 names like what
//   SQLite keeps beside a table (the plan of the restore, against the data
//   folder) against reading the archive's directory alone: at most twice.
#include "base/messages.h"
#include "base/table.h"
#include "frame/beveiliging.h"
#include "frame/datmod.h"

#include "grens.h"
#include "sqliteantwoord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

void restores()
{
    for (const int aantal : {1000, 2000, 4000, 8000}) {
        QTemporaryDir map;
        QDir::setCurrent(map.path());
        QDir().mkpath(QStringLiteral("Data/Vluchten"));
        for (int i = 0; i < aantal; ++i) {
            QFile f(QStringLiteral("Data/Vluchten/Bestand%1.txt").arg(i, 5, 10, QLatin1Char('0')));
            if (!f.open(QIODevice::WriteOnly) || f.write("regel\r\n") != 7)
                std::abort();
        }
        QDir().mkpath(QStringLiteral("reserve"));
        const QString archief = BeveiligingsArchief(QStringLiteral("reserve"));
        NoProgress stil;
        if (MaakBeveiliging(archief, stil).bestanden != aantal)
            std::abort();
        QDir(QStringLiteral("Data/Vluchten")).removeRecursively();
        QElapsedTimer klok;
        klok.start();
        const int teruggezet = ZetBeveiligingTerug(archief, stil).bestanden;
        const qint64 ms = klok.elapsed();
        if (teruggezet != aantal)
            std::abort();
        std::printf("restore of %5d files in one folder: %8.2f s\n", aantal, double(ms) / 1000.0);
    }
}

void tabelcontrole()
{
    constexpr int kRingen = 100000;
    QTemporaryDir map;
    Table hok(map.path(), QStringLiteral("Hoklijst.db"), TableDefs::hoklijsten());
    hok.create();
    hok.open();
    {
        TableTransaction tx{&hok};
        for (int i = 0; i < kRingen; ++i) {
            hok.insert();
            hok.setValue(QStringLiteral("Vernr"), QStringLiteral("1234"));
            hok.setValue(QStringLiteral("Lidnr"), QStringLiteral("%1").arg(i / 100, 4, 10, QLatin1Char('0')));
            hok.setValue(QStringLiteral("RingJaar"), QStringLiteral("25"));
            hok.setValue(QStringLiteral("RingVoorloop"), QStringLiteral("NL"));
            hok.setValue(QStringLiteral("RingNummer"), QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')));
            hok.setValue(QStringLiteral("Markering"), QString(QLatin1Char('A' + i % 3)));
            hok.post();
        }
        tx.commit();
    }
    hok.close();
    const QString pad = QDir(map.path()).filePath(QStringLiteral("Hoklijst.db"));
    std::printf("loft-list table of %d rings: %.1f MB\n", kRingen, double(QFileInfo(pad).size()) / 1e6);
    for (int ronde = 0; ronde < 3; ++ronde) {
        QElapsedTimer klok;
        klok.start();
        const Table::FileCheck check = Table::checkFile(pad);
        const qint64 heel = klok.nsecsElapsed();
        if (!check.fault.isEmpty())
            std::abort();
        klok.restart();
        if (sqliteAntwoord(pad, "PRAGMA quick_check") != QLatin1String("ok"))
            std::abort();
        const qint64 snel = klok.nsecsElapsed();
        std::printf("check of the restore (integrity_check and structure): %7.1f ms   quick_check alone: %7.1f ms\n",
                    double(heel) / 1e6, double(snel) / 1e6);
    }
}

// The window's reading of an archive whose 50,000 members are named as the
// super-journals of the members table: linear in the members, as reading
// the directory is.
int vensterlezing()
{
    QTextStream uit(stdout);
    Grens::Bank bank(uit);
    constexpr int kLeden = 50000;
    QTemporaryDir map;
    QDir::setCurrent(map.path());
    QDir().mkpath(QStringLiteral("Data"));
    QList<ZipMember> leden;
    for (int i = 0; i < kLeden; ++i)
        leden << ZipMember{QStringLiteral("Leden.db-mj%1").arg(i, 9, 16, QLatin1Char('0')), QByteArray("x")};
    leden << ZipMember{QStringLiteral("Eigen.txt"), QByteArray("eigen")};
    QDir().mkpath(QStringLiteral("reserve"));
    const QString archief = BeveiligingsArchief(QStringLiteral("reserve"));
    writeZip(archief, leden);
    Grens::Rij &rij = bank.rij(QStringLiteral("restore window, 50,000 companion-like names"), 2.0, kLeden,
                               QStringLiteral("member"));
    for (int ronde = 0; ronde < 7; ++ronde) {
        qsizetype gelezen = 0, geteld = 0;
        bank.ronde(
            rij, ronde,
            [&] {
                const Beveiliging b = LeesBeveiliging(archief);
                Grens::eis(b.staat == Beveiliging::Staat::Terug, QStringLiteral("the archive is not to restore"));
                gelezen = b.plan ? 1 : 0;
            },
            [&] { geteld = zipEntries(archief).size(); });
        bank.vergelijk(rij, gelezen == 1 && geteld == kLeden + 1, QStringLiteral("the members read"));
    }
    return bank.einde();
}

} // namespace

// "terugzetten", "controle" or "venster" runs only that part.
int main(int argc, char *argv[])
{
    const QString deel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (deel.isEmpty() || deel == QLatin1String("terugzetten"))
        restores();
    if (deel.isEmpty() || deel == QLatin1String("controle"))
        tabelcontrole();
    if (deel.isEmpty() || deel == QLatin1String("venster"))
        return vensterlezing();
    return 0;
}
