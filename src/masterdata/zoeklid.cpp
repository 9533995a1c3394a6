/*
 * Searches the members by walking the whole table once, storing a mark in each row that matches
 * and filtering on that mark afterwards. The stored mark is the link between the methods:
 * ZoekLeden writes it, FilterAan shows the same result again without a new walk, and FilterUit
 * lifts the filter but leaves the marks. A flag in memory records whether this object has
 * completed a search.
 */
#include "masterdata/zoeklid.h"

#include "base/messages.h"
#include "base/table.h"

namespace {

const QString kSelectie = QStringLiteral("Selectie");
const QString kGevonden = QStringLiteral("J");

bool bevat(const QString &veld, const QString &deel)
{
    // Both sides are put in capitals, so "jan" is found in "Van Jansen".
    return deel.isEmpty() || veld.toUpper().contains(deel.toUpper());
}

} // namespace

bool LedenZoeker::Velden::isLeeg() const
{
    // Nothing is trimmed, so a single space counts as a filled field. When all five are empty,
    // Past accepts every member.
    return vernr.isEmpty() && naam.isEmpty() && adres.isEmpty() && postcode.isEmpty() && woonplaats.isEmpty();
}

bool LedenZoeker::Past(const Velden &zoek, const QString &vernr, const QString &naam, const QString &adres,
                       const QString &postcode, const QString &plaats)
{
    return bevat(naam, zoek.naam) && bevat(adres, zoek.adres) && bevat(postcode, zoek.postcode) &&
           bevat(plaats, zoek.woonplaats) && bevat(vernr, zoek.vernr);
}

int LedenZoeker::ZoekLeden(const Velden &zoek, ProgressSink &voortgang)
{
    Table &t = m_leden;
    t.ensureOpen();
    // A filter left from the previous search would hide the other members from the walk, and their
    // marks would not be renewed.
    t.clearFilter();
    const int vernr = t.fieldIndex(QStringLiteral("Vernr"));
    const int naam = t.fieldIndex(QStringLiteral("Naam"));
    const int adres = t.fieldIndex(QStringLiteral("Adres"));
    const int postcode = t.fieldIndex(QStringLiteral("Postcode"));
    const int plaats = t.fieldIndex(QStringLiteral("Plaats"));
    const int selectie = t.fieldIndex(kSelectie);
    int gevonden = 0;
    voortgang.status(QStringLiteral("Aantal gevonden: 0"));
    {
        TableTransaction tx{&t};
        for (t.first(); !t.eof(); t.next()) {
            const bool past = Past(zoek, t.fieldAt(vernr).asString(), t.fieldAt(naam).asString(),
                                   t.fieldAt(adres).asString(), t.fieldAt(postcode).asString(),
                                   t.fieldAt(plaats).asString());
            // The empty mark takes away a "J" that an earlier search left. Rows whose mark is
            // already right are not written.
            const QString mark = past ? kGevonden : QString();
            if (t.fieldAt(selectie).asString() != mark) {
                t.edit();
                t.fieldAt(selectie).setAsString(mark);
                t.post();
            }
            if (past) {
                ++gevonden;
                voortgang.status(QStringLiteral("Aantal gevonden: %1").arg(gevonden));
            }
        }
        tx.commit();
    }
    // Reached only after the commit, so a search that throws does not count as done.
    m_gezocht = true;
    zetMarkeringFilter();
    t.first();
    return gevonden;
}

void LedenZoeker::zetMarkeringFilter()
{
    FilterCondition c;
    c.field = kSelectie;
    c.value = kGevonden;
    m_leden.setFilter({c});
}

void LedenZoeker::FilterAan()
{
    m_leden.ensureOpen();
    // Marks of an earlier run may still be in the table; without the flag they would show as a
    // result nobody asked for now.
    if (m_gezocht)
        zetMarkeringFilter();
    else
        m_leden.clearFilter();
    m_leden.first();
}

void LedenZoeker::FilterUit()
{
    m_leden.clearFilter();
}

QString LedenZoeker::GetLidnummer() const
{
    return m_leden.str(QStringLiteral("Vernr")) + m_leden.str(QStringLiteral("Lidnr"));
}
