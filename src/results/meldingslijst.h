#pragma once

#include <QString>
#include <QStringList>

class TDM;
struct UitslagLijstInvoer;

// Which clubs a report list shows: every club that "~AfdSec.db" knows, or
// those of one division, sector or rayon.
enum class MeldingenVoor { Allen = 0, Afdeling = 1, Sector = 2, Rayon = 3 };

// The report list ("Meldingslijst") of a computed flight: the birds of
// "TmpUitsl.db" in ranking order, numbered, for the clubs chosen, in one of
// the five layouts of the settings. Which division, sector and rayon a club
// belongs to comes from "VerAfd.cfg", "AfdSec.cfg" and "VerRay.cfg" in the
// data folder, gathered into "~AfdSec.db" at the first list of the run (the
// object lives as long as the result window, which lives for the run).
class Meldingslijst
{
public:
    explicit Meldingslijst(TDM &dm) : m_dm(dm) {}

    // Makes "~AfdSec.db" anew from the files in datamap (a missing file
    // counts as empty): one row per club of "VerAfd.cfg" (its first line
    // wins) with its division and the sector of the first "AfdSec.cfg" line
    // of that division, and the rayon of "VerRay.cfg"; a club only there
    // gets its rayon alone.
    void LaadAfdSec(const QString &datamap);
    bool IsAfdSecGeladen() const { return m_afdSecGeladen; }

    // The typed number as the list uses it and the box shows it afterwards:
    // padded with "0" on the left to two characters.
    static QString Nummer(const QString &getypt);

    // The list: the heading block (the same for every choice), the column
    // header of the layout (0 to 4; any other as 0), then one line per bird
    // of a chosen club, an empty line before the 11th, 21st, ... of them;
    // under it an empty line and the extra text when extraTekst names a file
    // that exists. "~AfdSec.db" is gathered from datamap at the first list;
    // the number is used as given (see Nummer). When no bird is listed
    // because the own club (kop.vernr) is in no club file, a line under the
    // heading says so. The result table ends on its first row.
    QStringList Maak(const UitslagLijstInvoer &kop, int layout, MeldingenVoor voor, const QString &nummer,
                     const QString &datamap, const QString &extraTekst);

private:
    TDM &m_dm;
    bool m_afdSecGeladen = false;
};
