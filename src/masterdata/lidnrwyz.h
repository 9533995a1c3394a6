#pragma once

#include <QString>

class Hoofd;
class Table;

// A new key for the member being edited: a new member number and, in the
// modes N, Z and S, a new club. Only the row's Vernr and Lidnr change, and
// only in the edit buffer: the member edit dialog's OK stores it (and
// refuses a key that exists), its Annuleren drops it. Loft lists, flight
// and points files keep the old number.
class LidnummerWijziging
{
public:
    LidnummerWijziging(Table &leden, const Hoofd &hoofd) : m_leden(leden), m_hoofd(hoofd) {}

    QString OudVernr() const;
    QString OudLidnr() const;
    // In the modes V and A to D the club cannot change: the old club number,
    // fixed. Empty in N, Z and S, where the club is picked (also when it
    // stays the same).
    QString VastVernr() const;
    bool IsVerenigingKiesbaar() const;

    // Both parts four digits.
    static bool IsGeldigLidnummer(const QString &vernr, const QString &lidnr);
    // Puts the new key into the row when it is valid; false otherwise.
    bool Wijzig(const QString &vernr, const QString &lidnr);

private:
    Table &m_leden;
    const Hoofd &m_hoofd;
};
