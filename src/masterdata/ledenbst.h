#pragma once

#include "masterdata/lidsel.h"

#include <QString>
#include <QStringList>

struct AppContext;
class Table;

// The member list's work on the members table of the current mode:
// preparing the club field and the club picker's table, positioning on a
// typed key, the members-list mark for every member, deleting one or all
// members and going to a member found by the search.
class Ledenbestand
{
public:
    explicit Ledenbestand(AppContext &context);

    // Each showing: recreates the club picker's table "~VerSel.db" and, in
    // the modes N, Z and S, fills it with the mode's clubs. Returns the club
    // number that stands fixed in the club field: the own club in the modes
    // V and A to D, empty in N, Z and S (the club is picked there).
    QString Voorbereiden();
    // True in the modes where the club field is fixed (V, A to D).
    bool IsVerenigingVast() const;
    // The clubs the picker offers (the mode's list, in its order).
    const QStringList &Verenigingen() const { return m_verenigingen; }

    // The members table on the first member at or after the typed key.
    void Positioneer(const QString &vernr, const QString &lidnr);

    // Sets OpLedenlijst of every member, in one transaction; the table ends
    // on its first member.
    void ZetOpLedenlijst(bool aan);

    // The title of the question before deleting the current member:
    // "Vernr.Lidnr Naam" between double quotes.
    QString VerwijderTitel() const;
    // Deletes the current member's row only (loft lists and flight files
    // keep their rows).
    void VerwijderLid();
    // Empties the members table of the current mode in one statement.
    void VerwijderAlleLeden();

    // Starts the member-printing program Rolvak from the program folder on
    // the data folder of the mode's members table and waits for its end;
    // a missing or failing program is reported.
    void AfdrukkenLeden();
    // Rolvak's one argument: the members' data folder, relative, with a
    // trailing separator ("Data/Inkorf/"; "Data\Inkorf\" on Windows).
    QString RolvakArgument() const;

    // Goes to the member of an 8-character member number (club + member);
    // false when it is not there.
    bool GaNaarLid(const QString &lidnummer);

private:
    Table &leden();

    AppContext &m_ctx;
    LidSelectie m_zoeker;
    QStringList m_verenigingen;
};
