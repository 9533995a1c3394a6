/*
 * Gives the loft-list code its common ways to narrow, fill and store the ring register. A new ring
 * can get there by two routes: NieuweRing opens a row in the table itself and leaves the storing
 * to a later post such as Bewaar, while NieuweRingen gathers the values in a buffer and hands over
 * the whole row in VoegToe. That buffer is reused, so each ring needs Begin first, then its Zet
 * calls, then VoegToe.
 */
#include "loftlists/hoklijst.h"

#include "base/table.h"
#include "base/verutil2.h"

#include <algorithm>

namespace Hoklijst {

QString SelectieVeld(int n)
{
    return QStringLiteral("Selectie") + QString::number(n);
}

QString SelectieTitel(int n, const QString &naam)
{
    return QStringLiteral("S%1. ").arg(n) + naam;
}

void ZetLidWeergave(Table &hoklijst, const QString &vernr, const QString &lidnr)
{
    FilterCondition club;
    club.field = QStringLiteral("Vernr");
    club.value = vernr;
    FilterCondition lid;
    lid.field = QStringLiteral("Lidnr");
    lid.value = lidnr;
    hoklijst.setFilter({club, lid});
}

Velden::Velden(Table &t)
    : vernr(t.fieldIndex(QStringLiteral("Vernr"))), lidnr(t.fieldIndex(QStringLiteral("Lidnr"))),
      jaar(t.fieldIndex(QStringLiteral("RingJaar"))), voorloop(t.fieldIndex(QStringLiteral("RingVoorloop"))),
      nummer(t.fieldIndex(QStringLiteral("RingNummer"))), chipring(t.fieldIndex(QStringLiteral("Chipring"))),
      geslacht(t.fieldIndex(QStringLiteral("Geslacht"))), land(t.fieldIndex(QStringLiteral("Land"))),
      geent(t.fieldIndex(QStringLiteral("Geent"))), dag(t.fieldIndex(QStringLiteral("Entdatum_DD"))),
      maand(t.fieldIndex(QStringLiteral("Entdatum_MM"))), jaartal(t.fieldIndex(QStringLiteral("Entdatum_JJJJ")))
{
    // The field names count from 1 and the array from 0: selectie[0] is the position of Selectie1,
    // selectie[9] that of Selectie10.
    for (int n = 0; n < AantalSelecties; ++n)
        selectie[n] = t.fieldIndex(SelectieVeld(n + 1));
}

void NieuweRing(Table &hoklijst, const Velden &v, const Ringsleutel &sleutel)
{
    hoklijst.insert();
    hoklijst.fieldAt(v.vernr).setAsString(sleutel.vernr);
    hoklijst.fieldAt(v.lidnr).setAsString(sleutel.lidnr);
    hoklijst.fieldAt(v.jaar).setAsString(sleutel.jaar);
    hoklijst.fieldAt(v.voorloop).setAsString(ZonderSlotspaties(sleutel.voorloop));
    hoklijst.fieldAt(v.nummer).setAsString(sleutel.nummer);
    hoklijst.fieldAt(v.geent).setAsBoolean(false);
    for (int s : v.selectie)
        hoklijst.fieldAt(s).setAsBoolean(false);
}

// Cuts by position, two characters a part: "050324" gives day 05, month 03 and year 2024. Any text
// that is not blank gets at least "20" as its year, so leeg() is true only for a blank date.
Entdatum::Entdatum(QStringView ddmmjj)
{
    ddmmjj = ZonderSlotspaties(ddmmjj);
    if (ddmmjj.isEmpty())
        return;
    dag = ZonderSlotspaties(ddmmjj.mid(0, 2)).toString();
    maand = ZonderSlotspaties(ddmmjj.mid(2, 2)).toString();
    jaar = QStringLiteral("20") + ZonderSlotspaties(ddmmjj.mid(4, 2)).toString();
}

NieuweRingen::NieuweRingen(Table &hoklijst)
    : velden(hoklijst), m_hoklijst(hoklijst), m_rij(std::size_t(hoklijst.fieldCount()))
{}

void NieuweRingen::Begin(QStringView vernr, QStringView lidnr, QStringView jaar, QStringView voorloop, QStringView nummer)
{
    // Wipes the ring before, so that its sex, country or date does not carry over to a ring that
    // has none.
    std::fill(m_rij.begin(), m_rij.end(), RowValue());
    Zet(velden.vernr, vernr);
    Zet(velden.lidnr, lidnr);
    Zet(velden.jaar, jaar);
    Zet(velden.voorloop, voorloop);
    Zet(velden.nummer, nummer);
    m_rij.at(std::size_t(velden.geent)) = RowValue::number(0);
    for (int s : velden.selectie)
        m_rij.at(std::size_t(s)) = RowValue::number(0);
}

void NieuweRingen::Zet(int veld, QStringView tekst)
{
    m_rij.at(std::size_t(veld)) = RowValue::of(tekst);
}

void NieuweRingen::ZetEntdatum(const Entdatum &datum)
{
    // Without a date Geent keeps the 0 from Begin.
    if (datum.leeg())
        return;
    Zet(velden.dag, datum.dag);
    Zet(velden.maand, datum.maand);
    Zet(velden.jaartal, datum.jaar);
    m_rij.at(std::size_t(velden.geent)) = RowValue::number(1);
}

bool NieuweRingen::VoegToe()
{
    return m_hoklijst.insertRowIfNew(m_rij);
}

bool Bewaar(Table &hoklijst)
{
    // False covers both nothing to store and a ring already there; a caller that must tell them
    // apart looks at state() first.
    if (hoklijst.state() != Table::State::Edit && hoklijst.state() != Table::State::Insert)
        return false;
    try {
        hoklijst.post();
        return true;
    } catch (const DuplicateKeyError &) {
        return false;
    }
}

} // namespace Hoklijst
