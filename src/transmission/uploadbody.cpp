/*
 * Ties a body file on disk to the lifetime of an object, and clears files by name whatever their
 * case.
 */
#include "transmission/uploadbody.h"

#include "base/errors.h"
#include "base/paths.h"

Uploadbody::Uploadbody(const QString &pad) : m_bestand(pad)
{
    // NewOnly fails on an existing file, so a leftover goes first. The permissions are given at
    // creation, leaving no moment with wider ones.
    QFile::remove(pad);
    if (!m_bestand.open(QIODevice::ReadWrite | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw FileError(QStringLiteral("Het bestand %1 kon niet worden aangemaakt.").arg(pad));
}

Uploadbody::~Uploadbody()
{
    m_bestand.close();
    m_bestand.remove();
}

bool VerwijderBestand(const QString &map, const QString &naam)
{
    // Several spellings can exist side by side on a case-sensitive file system. A name that is not
    // there counts as removed.
    for (;;) {
        const QString pad = findIgnoringCase(map, naam);
        if (pad.isEmpty())
            return true;
        if (!QFile::remove(pad))
            return false;
    }
}
