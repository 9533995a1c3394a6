#include "app/programmaslot.h"

#include "base/filenames.h"

#include <QDir>
#include <QLockFile>

ProgrammaSlot::ProgrammaSlot() = default;
ProgrammaSlot::~ProgrammaSlot() = default;

bool ProgrammaSlot::Neem(const QString &programmamap)
{
    const QString map = QDir::toNativeSeparators(QDir(programmamap).absolutePath());
    m_slot = std::make_unique<QLockFile>(QDir(programmamap).filePath(FileNames::Slotbestand));
    // Only a lock whose process is gone is stale: a Korvel that has run for
    // hours still holds its folder.
    m_slot->setStaleLockTime(0);
    if (m_slot->tryLock(0)) {
        m_melding.clear();
        return true;
    }
    if (m_slot->error() == QLockFile::LockFailedError)
        m_melding = QStringLiteral("Korvel draait al in de map %1.\n\n"
                                   "Sluit eerst dat programma; twee keer Korvel in dezelfde map zou de gegevens "
                                   "van de geopende vlucht verloren laten gaan.")
                        .arg(map);
    else
        m_melding = QStringLiteral("Korvel kan in de map %1 het bestand %2 niet aanmaken; de programmamap moet "
                                   "beschrijfbaar zijn.")
                        .arg(map, FileNames::Slotbestand);
    m_slot.reset();
    return false;
}
