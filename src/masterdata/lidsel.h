#pragma once

#include <QString>

class Hoofd;
class Table;

// What the member picker looks up: nearest-key positioning on the members
// table and the test which clubs may be typed in the current mode. The
// table is whichever members table the caller hands over (the data module's
// tbLeden, possibly filtered to one club by the caller).
class LidSelectie
{
public:
    LidSelectie(Table &leden, const Hoofd &hoofd) : m_leden(leden), m_hoofd(hoofd) {}

    // Moves the table to the first member whose key (club, member number) is
    // equal to or follows the typed values, compared as text; to the last
    // member when none follows. The values are bound, never part of SQL.
    void ZoekDichtstbij(const QString &vernr, const QString &lidnr);

    // A typed club number is registered when it is the own club, or in the
    // modes N, Z and S a club on the mode's list.
    bool IsGeregistreerd(const QString &vernr) const;

    // The member the table stands on; empty texts when it has no row.
    QString GetVernr() const;
    QString GetLidnr() const;

private:
    void zorgOpen();

    Table &m_leden;
    const Hoofd &m_hoofd;
};
