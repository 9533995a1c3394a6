#pragma once

#include <QString>

struct AppContext;

// The copy of the club's flight for one group (A to D): the club's stored
// flight "Data/QXDN<code>" is copied into the group's folder with its
// release record and the records 1 to 4 of the group's members only, so
// that the group's result can be computed there. Membership is the
// member's flag in the club's members table: A_Groep, B_Groep, C_Groep,
// and for group D the youth-member flag Jeugdlid.
class GroepSelectie
{
public:
    explicit GroepSelectie(AppContext &context);

    // The flight; a code without a release row leaves none.
    void SetVluchtcode(const QString &code);
    const QString &GetVluchtcode() const { return m_vluchtcode; }
    // Code, release site and release date, as the dialog shows them.
    const QString &GetVluchtTekst() const { return m_vluchtTekst; }
    void SetGroep(const QString &letter) { m_groep = letter; }
    const QString &GetGroep() const { return m_groep; }

    // Writes the group's copy whole, replacing an earlier one. False (after
    // the message "Bestand Data\QXDN<code> niet gevonden!") when the club's
    // flight file is missing; a file that cannot be read or written throws
    // FileError and leaves the old copy.
    bool SelecteerGroep();
    // The message of the last refused selection.
    const QString &GetMelding() const { return m_melding; }

private:
    AppContext &m_ctx;
    QString m_vluchtcode;
    QString m_vluchtTekst;
    QString m_groep;
    QString m_melding;
};
