/*
 * Positions a members table by key and reads the key of the row it stands on; the search opens the
 * table when needed, while the getters give empty texts for a closed one.
 */
#include "masterdata/lidsel.h"

#include "base/table.h"
#include "frame/hoofd.h"

void LidSelectie::zorgOpen()
{
    m_leden.ensureOpen();
}

void LidSelectie::ZoekDichtstbij(const QString &vernr, const QString &lidnr)
{
    zorgOpen();
    m_leden.findNearest({vernr, lidnr});
}

bool LidSelectie::IsGeregistreerd(const QString &vernr) const
{
    return m_hoofd.IsToegelatenVereniging(vernr);
}

QString LidSelectie::GetVernr() const
{
    return m_leden.isOpen() && m_leden.hasRow() ? m_leden.str(QStringLiteral("Vernr")) : QString();
}

QString LidSelectie::GetLidnr() const
{
    return m_leden.isOpen() && m_leden.hasRow() ? m_leden.str(QStringLiteral("Lidnr")) : QString();
}
