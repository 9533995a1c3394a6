#pragma once

#include "base/table.h"

#include <QString>
#include <QVariantList>

#include <vector>

// What every user of the ring register "Hoklijst.db" shares: its key, the
// member view, a new row's defaults and the post that lets the register's
// own rules speak.
namespace Hoklijst {

inline constexpr int AantalSelecties = 10;

// "Selectie1" .. "Selectie10".
QString SelectieVeld(int n);
// How a selection is shown: "S1. " .. "S10. " followed by its name.
QString SelectieTitel(int n, const QString &naam);

// The primary key of a ring, in key order. A field's trailing blanks do not
// count (the register stores none), so a prefix of three blanks is the empty
// prefix.
struct Ringsleutel
{
    QString vernr;
    QString lidnr;
    QString jaar;
    QString voorloop;
    QString nummer;

    QVariantList waarden() const { return {vernr, lidnr, jaar, voorloop, nummer}; }
};

// The register's fields by position, found once for the bulk work of an
// import (a name is never looked up per row).
struct Velden
{
    explicit Velden(Table &hoklijst);
    int vernr, lidnr, jaar, voorloop, nummer, chipring, geslacht, land, geent, dag, maand, jaartal;
    int selectie[AantalSelecties];
};

// Only the rings of one member are seen (bound conditions on Vernr and Lidnr).
void ZetLidWeergave(Table &hoklijst, const QString &vernr, const QString &lidnr);

// Starts a new row with the key and every flag (Geent, Selectie1..10) false.
void NieuweRing(Table &hoklijst, const Velden &velden, const Ringsleutel &sleutel);

// A vaccination date DDMMYY as the imports read it: day, month and "20" +
// the year, each as a field keeps it, from the date without its trailing
// blanks. An empty date sets nothing.
struct Entdatum
{
    explicit Entdatum(QStringView ddmmjj);
    bool leeg() const { return dag.isEmpty() && maand.isEmpty() && jaar.isEmpty(); }
    QString dag, maand, jaar;
};

// New rings of the register as rows of values by field position, for the
// bulk work of an import: each is added in one go unless its ring is there.
class NieuweRingen
{
public:
    explicit NieuweRingen(Table &hoklijst);
    const Velden velden;
    // Starts the next ring: the key, every flag (Geent, Selectie1..10)
    // false, the other fields empty. A text is looked at until VoegToe.
    void Begin(QStringView vernr, QStringView lidnr, QStringView jaar, QStringView voorloop, QStringView nummer);
    void Zet(int veld, QStringView tekst);
    // The date's fields and Geent true, unless the date is empty; the date
    // is looked at until VoegToe.
    void ZetEntdatum(const Entdatum &datum);
    // Adds the ring; false, without a word or a change, when the member has
    // it already. A row the register refuses otherwise throws as post does.
    bool VoegToe();

private:
    Table &m_hoklijst;
    std::vector<RowValue> m_rij;
};

// Posts the row being edited or added. A ring that the member has already is
// cancelled by the register's rule without a word: false. Any other failure
// was shown by the register's rule and is passed on, the row still being
// edited, so nothing typed is lost. Without a row being edited nothing
// happens: false.
bool Bewaar(Table &hoklijst);

// Puts every row of the view in editing in turn, lets wijzig change it and
// stores it as the walk moves on, in one transaction; a failure cancels the
// row and undoes the walk. The register is left on its first row.
template <typename Wijzig>
void WijzigElkeRing(Table &hoklijst, Wijzig &&wijzig)
{
    Bewaar(hoklijst);
    try {
        TableTransaction tx{&hoklijst};
        for (hoklijst.first(); !hoklijst.eof(); hoklijst.next()) {
            hoklijst.edit();
            wijzig();
        }
        Bewaar(hoklijst);
        tx.commit();
    } catch (...) {
        hoklijst.cancel();
        throw;
    }
    hoklijst.first();
}

} // namespace Hoklijst
