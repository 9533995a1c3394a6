#include "app/programmaslot.h"

#include "base/filenames.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the name still names the open file: a Korvel letting its lock go
// removes the file, and one that opened it just before then holds a lock on
// a file no other start will see.
bool NogDezelfde(int bestand, const QByteArray &naam)
{
    struct stat open{}, opNaam{};
    return ::fstat(bestand, &open) == 0 && ::stat(naam.constData(), &opNaam) == 0 && open.st_dev == opNaam.st_dev &&
           open.st_ino == opNaam.st_ino;
}

} // namespace

ProgrammaSlot::~ProgrammaSlot()
{
    if (m_bestand < 0)
        return;
    // Removed while still locked, so no other start can lock it in between.
    ::unlink(QFile::encodeName(m_pad).constData());
    ::close(m_bestand);
}

bool ProgrammaSlot::Neem(const QString &programmamap)
{
    const QString map = QDir::toNativeSeparators(QDir(programmamap).absolutePath());
    const QString pad = QDir(programmamap).absoluteFilePath(FileNames::Slotbestand);
    const QByteArray naam = QFile::encodeName(pad);
    for (;;) {
        const int bestand = ::open(naam.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (bestand < 0) {
            m_melding = QStringLiteral("Korvel kan in de map %1 het bestand %2 niet aanmaken; de programmamap moet "
                                       "beschrijfbaar zijn.")
                            .arg(map, FileNames::Slotbestand);
            return false;
        }
        if (::flock(bestand, LOCK_EX | LOCK_NB) != 0) {
            const int fout = errno;
            ::close(bestand);
            if (fout == EWOULDBLOCK)
                m_melding = QStringLiteral("Korvel draait al in de map %1.\n\n"
                                           "Sluit eerst dat programma; twee keer Korvel in dezelfde map zou de "
                                           "gegevens van de geopende vlucht verloren laten gaan.")
                                .arg(map);
            else
                m_melding = QStringLiteral("Korvel kan in de map %1 het bestand %2 niet vergrendelen (%3).")
                                .arg(map, FileNames::Slotbestand, QString::fromLocal8Bit(std::strerror(fout)));
            return false;
        }
        if (!NogDezelfde(bestand, naam)) {
            ::close(bestand);
            continue;
        }
        // Who holds the folder, for whoever looks: the process number.
        const QByteArray wie = QByteArray::number(qint64(::getpid())) + '\n';
        const bool geschreven =
            ::ftruncate(bestand, 0) == 0 && ::write(bestand, wie.constData(), size_t(wie.size())) == wie.size();
        Q_UNUSED(geschreven) // the lock holds without its contents
        m_bestand = bestand;
        m_pad = pad;
        m_melding.clear();
        return true;
    }
}
