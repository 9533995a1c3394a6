/*
 * Reads the key of the members table's current row and writes a new one into its edit buffer.
 * Wijzig checks both parts first, so a refused number leaves the row untouched, and it never
 * posts: storing is left to the caller.
 */
#include "masterdata/lidnrwyz.h"

#include "base/table.h"
#include "base/verutil2.h"
#include "frame/hoofd.h"

QString LidnummerWijziging::OudVernr() const
{
    return m_leden.str(QStringLiteral("Vernr"));
}

QString LidnummerWijziging::OudLidnr() const
{
    return m_leden.str(QStringLiteral("Lidnr"));
}

bool LidnummerWijziging::IsVerenigingKiesbaar() const
{
    return m_hoofd.IsVerenigingenModus();
}

QString LidnummerWijziging::VastVernr() const
{
    return IsVerenigingKiesbaar() ? QString() : OudVernr();
}

bool LidnummerWijziging::IsGeldigLidnummer(const QString &vernr, const QString &lidnr)
{
    return vernr.size() == 4 && lidnr.size() == 4 && IsNumeriek(vernr) && IsNumeriek(lidnr);
}

bool LidnummerWijziging::Wijzig(const QString &vernr, const QString &lidnr)
{
    if (!IsGeldigLidnummer(vernr, lidnr))
        return false;
    // An edit or insert already under way is continued, so its buffered values stay.
    if (m_leden.state() != Table::State::Edit && m_leden.state() != Table::State::Insert)
        m_leden.edit();
    m_leden.setValue(QStringLiteral("Vernr"), vernr);
    m_leden.setValue(QStringLiteral("Lidnr"), lidnr);
    return true;
}
