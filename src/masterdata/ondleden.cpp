/*
 * Takes one member row from insert or edit state to a post or a cancel, while the dialog fills the
 * fields in between. Nothing is remembered here between calls, so the state of the members table
 * alone tells whether something is pending. NieuwLid or BewerkLid has to come before Opslaan,
 * which writes into the current row at once.
 */
#include "masterdata/ondleden.h"

#include "base/messages.h"
#include "base/table.h"
#include "base/verutil2.h"
#include "frame/hoofd.h"
#include "masterdata/versel.h"

void LidOnderhoud::NieuwLid()
{
    m_leden.ensureOpen();
    m_leden.insert();
    // Goes by field type and not by name, so a flag added to the table later starts as false too.
    // OpLedenlijst is set after the loop, which would otherwise clear it.
    for (int i = 0; i < m_leden.fieldCount(); ++i) {
        Field f = m_leden.fieldAt(i);
        if (f.type() == FieldType::Logical && !f.isCalculated())
            f.setAsBoolean(false);
    }
    m_leden.setValue(QStringLiteral("OpLedenlijst"), true);
}

void LidOnderhoud::BewerkLid()
{
    m_leden.ensureOpen();
    m_leden.edit();
}

bool LidOnderhoud::IsVerenigingVast() const
{
    return !m_hoofd.IsVerenigingenModus();
}

QStringList LidOnderhoud::VulVerenigingen() const
{
    if (IsVerenigingVast())
        return {m_hoofd.GetVerenigingsnummer()};
    return VerSelectie::ModusVerenigingen(m_hoofd);
}

LidOnderhoud::Uitkomst LidOnderhoud::Opslaan(const QString &vernr)
{
    // Set before the length check, which reads both key parts back from the row.
    m_leden.setValue(QStringLiteral("Vernr"), vernr);
    // The table keeps texts without trailing blanks, so a key is measured
    // as it would be stored.
    auto lengte = [this](const char *veld) {
        // For example "123 " counts as 3 characters and is refused, while "0123" counts as 4.
        QString v = m_leden.str(QString::fromLatin1(veld));
        while (v.endsWith(QLatin1Char(' ')))
            v.chop(1);
        return v.size();
    };
    if (lengte("Vernr") != 4 || lengte("Lidnr") != 4) {
        m_messages.showMessage(QStringLiteral("Ongeldig lidnummer!"));
        return Uitkomst::OngeldigLidnummer;
    }
    try {
        m_leden.post();
    } catch (const TableError &) {
        // The members table's own rule has reported it (a duplicate key
        // with "Lidnummer bestaat al"); the row stays in editing.
        return Uitkomst::NietOpgeslagen;
    }
    return Uitkomst::Opgeslagen;
}

void LidOnderhoud::Annuleer()
{
    // After a successful post the row is no longer in editing, so closing the dialog then does
    // nothing.
    if (m_leden.state() == Table::State::Edit || m_leden.state() == Table::State::Insert)
        m_leden.cancel();
}

bool LidOnderhoud::ControleerLatitude(const QString &latitude)
{
    return ControleerCoordinaat(QStringLiteral("+"), latitude, 50, 53, m_messages);
}

bool LidOnderhoud::ControleerLongitude(const QString &longitude)
{
    return ControleerCoordinaat(QStringLiteral("+"), longitude, 2, 9, m_messages);
}
