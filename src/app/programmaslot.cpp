#include "app/programmaslot.h"

#include "base/filenames.h"
#include "base/paths.h"
#include "base/systeemfout.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString DraaitAl(const QString &map)
{
    return QStringLiteral("Korvel draait al in de map %1.\n\n"
                          "Sluit eerst dat programma; twee keer Korvel in dezelfde map zou de gegevens "
                          "van de geopende vlucht verloren laten gaan.")
        .arg(map);
}

QString NietAanTeMaken(const QString &map)
{
    return QStringLiteral("Korvel kan in de map %1 het bestand %2 niet aanmaken; de programmamap moet "
                          "beschrijfbaar zijn.")
        .arg(map, FileNames::Slotbestand);
}

QString GeenGewoonBestand(const QString &map)
{
    return QStringLiteral("Korvel gebruikt het bestand %1 in de map %2 niet: het is geen gewoon bestand maar een "
                          "koppeling naar een ander bestand of iets anders dan een bestand. Verwijder %1 en start "
                          "Korvel opnieuw.")
        .arg(FileNames::Slotbestand, map);
}

#ifdef Q_OS_UNIX
// Whether the name still names the open file: a Korvel letting its lock go
// removes the file, and one that opened it just before then would hold a
// lock on a file that no later start sees.
bool NogDezelfde(int bestand, const std::filesystem::path &naam)
{
    struct stat open
    {
    }, opNaam{};
    return ::fstat(bestand, &open) == 0 && ::lstat(naam.c_str(), &opNaam) == 0 && open.st_dev == opNaam.st_dev &&
           open.st_ino == opNaam.st_ino;
}
#endif

} // namespace

ProgrammaSlot::ProgrammaSlot() = default;

ProgrammaSlot::~ProgrammaSlot()
{
#ifdef Q_OS_UNIX
    if (m_bestand >= 0) {
        // Removed while still locked, so that no start locks it in between.
        ::unlink(systemPath(m_pad).c_str());
        ::close(m_bestand);
    }
#endif
}

bool ProgrammaSlot::Neem(const QString &programmamap)
{
    const QString map = QDir::toNativeSeparators(QDir(programmamap).absolutePath());
    const QString pad = QDir(programmamap).absoluteFilePath(FileNames::Slotbestand);
#ifdef Q_OS_UNIX
    const std::filesystem::path naam = systemPath(pad);
    for (;;) {
        // The lock file is written to: a link put in its place would have
        // the write land on a file elsewhere.
        const int bestand = ::open(naam.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (bestand < 0) {
            // A folder or a socket under the name cannot be opened at all;
            // that is no fault of the folder's rights.
            struct stat soort = {};
            const bool anders = errno == ELOOP || (::lstat(naam.c_str(), &soort) == 0 && !S_ISREG(soort.st_mode));
            m_melding = anders ? GeenGewoonBestand(map) : NietAanTeMaken(map);
            return false;
        }
        struct stat soort = {};
        if (::fstat(bestand, &soort) != 0 || !S_ISREG(soort.st_mode) || soort.st_nlink > 1) {
            ::close(bestand);
            m_melding = GeenGewoonBestand(map);
            return false;
        }
        if (::flock(bestand, LOCK_EX | LOCK_NB) != 0) {
            const int fout = errno;
            ::close(bestand);
            m_melding = fout == EWOULDBLOCK
                            ? DraaitAl(map)
                            : QStringLiteral("Korvel kan in de map %1 het bestand %2 niet vergrendelen (%3).")
                                  .arg(map, FileNames::Slotbestand, SysteemOorzaak(fout));
            return false;
        }
        if (!NogDezelfde(bestand, naam)) {
            ::close(bestand);
            continue;
        }
        // Who holds the folder, for whoever looks: the process number.
        const QByteArray wie = QByteArray::number(qint64(::getpid())) + '\n';
        const bool geschreven = ::ftruncate(bestand, 0) == 0 &&
                                ::write(bestand, wie.constData(), size_t(wie.size())) == wie.size();
        Q_UNUSED(geschreven) // the lock holds without its contents
        m_bestand = bestand;
        m_pad = pad;
        m_melding.clear();
        return true;
    }
#else
    m_slot = std::make_unique<QLockFile>(pad);
    // Only a lock whose process is gone is stale: a Korvel that has run for
    // hours still holds its folder.
    m_slot->setStaleLockTime(0);
    if (m_slot->tryLock(0)) {
        m_melding.clear();
        return true;
    }
    const QFileInfo slot(pad);
    m_melding = m_slot->error() == QLockFile::LockFailedError           ? DraaitAl(map)
                : slot.exists() && (!slot.isFile() || slot.isSymLink()) ? GeenGewoonBestand(map)
                                                                        : NietAanTeMaken(map);
    m_slot.reset();
    return false;
#endif
}
