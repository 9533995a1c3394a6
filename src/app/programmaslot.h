#pragma once

#include <QString>

// The program folder is Korvel's for as long as one Korvel runs in it: a
// second Korvel there would recreate the flight tables of the first under
// its hands. The lock is a file in the program folder, locked by the system
// for as long as the process lives and removed when the lock is let go; the
// lock of a Korvel that ended without letting it go (a crash, a power cut)
// goes with its process, and the next start takes the file over.
class ProgrammaSlot
{
public:
    ProgrammaSlot() = default;
    ~ProgrammaSlot();
    ProgrammaSlot(const ProgrammaSlot &) = delete;
    ProgrammaSlot &operator=(const ProgrammaSlot &) = delete;

    // Takes the lock of the folder; false when it cannot be had, and then
    // Melding says why. Nothing else in the folder is touched.
    bool Neem(const QString &programmamap);
    QString Melding() const { return m_melding; }

private:
    int m_bestand = -1;
    QString m_pad;
    QString m_melding;
};
