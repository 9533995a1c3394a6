#pragma once

#include "base/recordveld.h"

#include <QString>

class Hoofd;
class TDM;

// The club list of the modes N, Z and S: "Veren.cfg" in the mode folder,
// one club per 68-character line, held while the program runs in the table
// "~Veren.db". Only clubs on the current mode's participating list are ever
// loaded.

// A line of "Veren.cfg": the fields of the table's row, each left-aligned,
// cut or filled with blanks to its width; a blank stands in column 5.
namespace Verenigingsregel {
enum Veld { Verenigingsnummer, Verenigingsnaam, Verenigingsplaats, Organisatie };
}
inline constexpr RecordVeld kVerenigingsregel[] = {
    {"Verenigingsnummer", 1, 4},
    {"Verenigingsnaam", 6, 24},
    {"Verenigingsplaats", 30, 19},
    {"Organisatie", 49, 20},
};
class Verenigingen
{
public:
    Verenigingen(TDM &dm, Hoofd &hoofd) : m_dm(dm), m_hoofd(hoofd) {}

    // Recreates "~Veren.db" empty and opens it.
    void MaakVerenigingenTabel();
    // Reads the club lines of a file into "~Veren.db". With overwrite 1 a
    // club already there is replaced by the line; otherwise it keeps its
    // values. A missing file adds nothing.
    void LeesVerenigingen(const QString &file, int overwrite);
    // Writes "~Veren.db" to the current mode's "Veren.cfg" (nothing in the
    // other modes).
    void SchrijfVerenigingen();

    // The file of a mode ("Data/Inkorf/Veren.cfg"), empty for modes without one.
    static QString VerenigingenBestand(const QString &letter);

    // ----- the dialog's work -----
    // Each showing: the club picker's table offers the current mode's clubs.
    void VulVerenigingSelectie();
    enum class Toevoeging { Toegevoegd, OngeldigNummer, BestaatAl };
    // Adds a club picked from the picker (empty when none was picked); the
    // table then stands on the new row.
    Toevoeging VoegToe(const QString &nummer);
    // Name, place and organisation of a club, as typed; the table stays on
    // the row it stands on. A text the table refuses throws, and the row
    // stays as it was stored.
    void BewaarVelden(const QString &nummer, const QString &naam, const QString &plaats, const QString &organisatie);
    void Verwijder();
    // The participating clubs of a file that are not listed yet are added;
    // listed ones keep their values.
    void Importeer(const QString &file) { LeesVerenigingen(file, 0); }

private:
    TDM &m_dm;
    Hoofd &m_hoofd;
};
