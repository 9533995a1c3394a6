#pragma once

#include <QString>

class TDM;

// What the flight selector does with the release table: it offers the
// flight chosen last time, narrows the releases to the codes that begin with
// what is typed, and hands back the chosen flight's code, release site and
// release date. The choice is kept in the user's settings store as
// "ActieveVluchtcode", which the main window uses for its current flight too.
//
// The table is filtered only while a code is typed; Sluit leaves it
// unfiltered and standing on the chosen code (or on its first row).
class Vluchtselectie
{
public:
    explicit Vluchtselectie(TDM &dm) : m_dm(dm) {}

    // At every showing: the remembered code (kept from the previous showing
    // when the store holds nothing), the release table opened when closed,
    // positioned on that code or else on its first row, and that row taken.
    void Activeer();

    // The code box's text as typed: the releases are limited to the codes
    // that begin with it in upper case (the typed text is compared as it
    // stands, a quote or a percent sign is just a character) and the table
    // moves to the first of them. The row is not taken.
    void Filter(const QString &getypt);

    // The code box's text without filtering (set by the program).
    void SetTekst(const QString &tekst) { m_vluchtcode = tekst; }

    // Takes the table's current row: its code, site and date. With no row
    // (an empty or fully filtered list) all three are empty apart from the
    // date's two separators.
    void NeemRij();

    // At every close, whatever the result: the filter off, the table on the
    // code of the code box when a release has it (else on its first row),
    // and the code box's text remembered.
    void Sluit();

    QString GetVluchtcode() const { return m_vluchtcode; }
    QString GetLosplaats() const { return m_losplaats; }
    QString GetLosdatum() const { return m_losdatum; }

private:
    TDM &m_dm;
    QString m_vluchtcode;
    QString m_losplaats;
    QString m_losdatum;
};
