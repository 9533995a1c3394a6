#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The program folder is Korvel's for as long as one Korvel runs in it: a
// second Korvel there would recreate the flight tables of the first under
// its hands. The lock is a file in the program folder, held for the run and
// removed when the lock is let go; the lock of a Korvel that ended without
// letting it go (a crash, a power cut) is taken over by the next start.
class ProgrammaSlot
{
public:
    ProgrammaSlot();
    ~ProgrammaSlot();
    ProgrammaSlot(const ProgrammaSlot &) = delete;
    ProgrammaSlot &operator=(const ProgrammaSlot &) = delete;

    // Takes the lock of the folder; false when it cannot be had, and then
    // Melding says why. Nothing else in the folder is touched.
    bool Neem(const QString &programmamap);
    QString Melding() const { return m_melding; }

private:
    // Where the system locks files for a process (Unix), the file is locked
    // by the system for as long as the process lives, and needs no sync;
    // elsewhere it is a lock file that names its process.
    int m_bestand = -1;
    QString m_pad;
    std::unique_ptr<QLockFile> m_slot;
    QString m_melding;
};
