#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct AppContext;
class RowReader;
class TDM;
struct UitslagLijstInvoer;

struct KrantUitslag
{
    QStringList regels;
    // True when the first two lines are to print as headings: the list
    // has a member line.
    bool kopregels = false;
};

// The work tables of the newspaper and teletext lists, made anew from the
// computed result ("TmpUitsl.db"): "~TmpKra1.db" one row per fancier whose
// fastest bird has a place, keyed by that place, "~TmpKra2.db" one row per
// placed bird. Afterwards the places are linked to their fancier again and
// the result table and "~TmpKra1.db" stand on their first row.
void VulKrantTabellen(TDM &dm);

// The fanciers of "~TmpKra1.db" by their first place, with the fields of
// ledenVelden (bits by field position), each with his places of
// "~TmpKra2.db" from the lowest, read as a range of their key rather than
// through the link to the fancier; elk is called per fancier, the places
// not yet walked, and the walk stops when it returns false. "~TmpKra1.db"
// stands on its first row afterwards.
void LoopKrantLeden(TDM &dm, quint64 ledenVelden,
                    const std::function<bool(const RowReader &lid, RowReader &plaatsen)> &elk);

// The computed result ("TmpUitsl.db") as a newspaper list: the result
// list's first three title lines (as in its text file) and the weather,
// then one entry per member whose fastest bird has a place, ordered by that
// place, with the member's prizes, pigeons and places, at most the
// settings' limit of places and ten to a line; the flight's extra text
// under it when one is asked for and its file exists. A limit that is not a
// number becomes "99" in the settings. The work tables "~TmpKra1.db" and
// "~TmpKra2.db" are made anew; the result table ends on its first row.
//
// kop gives the title lines' club, flight and counts; extraTekst names the
// extra text's file, empty for none.
KrantUitslag MaakKrantUitslag(AppContext &context, const UitslagLijstInvoer &kop, const QString &extraTekst);
