#pragma once

#include <QString>
#include <QStringList>

class Hoofd;
class TDM;

// The club picker's table "~VerSel.db" (one field Vernum): the dialog that
// opens the picker fills it with the clubs to offer, the picker positions
// on it, and the caller reads the chosen club from its current row.
class VerSelectie
{
public:
    explicit VerSelectie(TDM &dm) : m_dm(dm) {}

    // Recreates the table empty and opens it; its data source stays off
    // until Vul enables it.
    void MaakTabel();
    // Adds every number of the list that is not there yet, in list order,
    // in one transaction; ends on the first row with the data source on.
    void Vul(const QStringList &nummers);
    // The clubs the picker offers in the current mode: the mode's list in
    // N, Z and S, none in the other modes.
    static QStringList ModusVerenigingen(const Hoofd &hoofd);

    // Moves to the first club number equal to or following the typed text.
    void ZoekDichtstbij(const QString &vernum);
    // The club the table stands on; empty when the table has no row.
    QString GetVernum() const;

private:
    TDM &m_dm;
};
