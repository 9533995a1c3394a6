// The restore of a backup and the check of its tables, timed:
// - restores of archives holding 1,000, 2,000, 4,000 and 8,000 files in one
//   folder, into a data folder that has none of them (each name is new, so
//   each is looked up among all that the folder holds);
// - the check of a restored table file (SQLite's whole integrity check and
//   the structure) on a loft-list table of 100,000 rings with its two
//   indexes, beside SQLite's quick check of the same file;
// - what the restore window reads of an archive of 50,000 names like what
//   SQLite keeps beside a table (the plan of the restore, against the data
//   folder) against reading the archive's directory alone: at most twice;
// - the restore of an archive of 20,000 small files over a data folder of
//   the same 20,000 files, against the same work done plainly: the archive
//   unpacked into an empty folder through the zip library, one sync of its
//   disk, a tree of 20,000 files removed: at most twice.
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
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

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

// The files below a folder by their path relative to it, with their bytes
// and permissions.
std::map<std::string, std::string> bestandenIn(const std::filesystem::path &map)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> uit;
    for (auto it = fs::recursive_directory_iterator(map); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file())
            continue;
        QFile f(QFile::decodeName(QByteArray::fromStdString(it->path().native())));
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        uit[it->path().lexically_relative(map).native()] = std::to_string(int(it->symlink_status().permissions()) & 0777) +
                                                           ' ' + f.readAll().toStdString();
    }
    return uit;
}

// The plain work: every member of the archive written into an empty folder
// as it is, with its permissions, through the zip library.
void pakKaalUit(const QString &archief, const std::filesystem::path &naar)
{
    int fout = 0;
    zip_t *zip = zip_open(QFile::encodeName(archief).constData(), ZIP_RDONLY, &fout);
    Grens::eis(zip != nullptr, QStringLiteral("open the archive"));
    std::filesystem::create_directory(naar);
    std::vector<char> buffer(1 << 16);
    const zip_int64_t aantal = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < aantal; ++i) {
        const std::string naam = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributen = 0;
        zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &opsys, &attributen);
        const mode_t modus = mode_t(attributen >> 16) & 0777;
        if (naam.back() == '/') {
            ::mkdir((naar / naam).c_str(), modus ? modus : 0755);
            continue;
        }
        zip_file_t *lid = zip_fopen_index(zip, zip_uint64_t(i), 0);
        const int fd = ::open((naar / naam).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modus ? modus : 0644);
        Grens::eis(lid && fd >= 0, QStringLiteral("unpack a member"));
        for (zip_int64_t n; (n = zip_fread(lid, buffer.data(), buffer.size())) > 0;)
            Grens::eis(::write(fd, buffer.data(), size_t(n)) == n, QStringLiteral("write a member"));
        ::close(fd);
        zip_fclose(lid);
    }
    zip_discard(zip);
}

// A restore of 20,000 small files over a data folder of the same files,
// against unpacking them into an empty folder, one sync and removing a
// tree of as many files.
int terugzettingVanVeel()
{
    namespace fs = std::filesystem;
    QTextStream uit(stdout);
    Grens::Bank bank(uit);
    constexpr int kBestanden = 20000;
    QTemporaryDir map;
    QDir::setCurrent(map.path());
    for (int i = 0; i < kBestanden; ++i) {
        const QString pad = QStringLiteral("Data/Map%1/Bestand%2.txt")
                                .arg(i / 1000, 2, 10, QLatin1Char('0'))
                                .arg(i, 5, 10, QLatin1Char('0'));
        QDir().mkpath(QFileInfo(pad).path());
        QFile f(pad);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(100 + (i * 37) % 400, char('a' + i % 26))) < 100)
            std::abort();
    }
    QDir().mkpath(QStringLiteral("reserve"));
    const QString archief = BeveiligingsArchief(QStringLiteral("reserve"));
    NoProgress stil;
    if (MaakBeveiliging(archief, stil).bestanden != kBestanden)
        std::abort();
    const fs::path kaal = fs::absolute("kaal");
    // The tree the plain side removes in each round: as many files.
    pakKaalUit(archief, kaal);
    Grens::Rij &rij = bank.rij(QStringLiteral("restore of 20,000 small files over as many"), 2.0, kBestanden,
                               QStringLiteral("file"));
    for (int ronde = 0; ronde < 5; ++ronde) {
        int teruggezet = 0;
        bank.ronde(
            rij, ronde, [&] { teruggezet = ZetBeveiligingTerug(archief, stil).bestanden; },
            [&] {
                const fs::path nieuw = fs::absolute("kaal.nieuw");
                pakKaalUit(archief, nieuw);
                // One sync of the disk it was unpacked on, as the restore's.
                const int fd = ::open(nieuw.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                Grens::eis(fd >= 0 && ::syncfs(fd) == 0, QStringLiteral("sync the disk"));
                ::close(fd);
                fs::remove_all(kaal);
                fs::rename(nieuw, kaal);
                // The new name on the disk, as the restore's.
                const int boven = ::open(kaal.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                Grens::eis(boven >= 0 && ::fsync(boven) == 0, QStringLiteral("sync the folder"));
                ::close(boven);
            });
        bank.vergelijk(rij, teruggezet == kBestanden && bestandenIn(fs::absolute("Data")) == bestandenIn(kaal),
                       QStringLiteral("the files restored"));
    }
    return bank.einde();
}

} // namespace

// "terugzetten", "controle", "venster" or "veel" runs only that part.
int main(int argc, char *argv[])
{
    const QString deel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (deel.isEmpty() || deel == QLatin1String("terugzetten"))
        restores();
    if (deel.isEmpty() || deel == QLatin1String("controle"))
        tabelcontrole();
    int uitkomst = 0;
    if (deel.isEmpty() || deel == QLatin1String("venster"))
        uitkomst = vensterlezing();
    if (deel.isEmpty() || deel == QLatin1String("veel"))
        uitkomst = std::max(uitkomst, terugzettingVanVeel());
    return uitkomst;
}
