#pragma once

#include <QString>
#include <QStringList>

struct AppContext;
class Hoofd;

// The second title line of the result lists: club number, name and place,
// with the group's name in the modes A to D, " Inkorfcentrum " in front in
// the modes N and Z, and " Samenspel " with the print name in its place in
// mode S. As in the result's text file, the line starts with a blank.
QString UitslagKopregel2(Hoofd &hoofd, const QString &groep, const QString &groepsNaam);

// What the newspaper list takes of the result window.
struct KrantInvoer
{
    QString vluchtcode;
    QString datamap;          // of the mode, where the extra text lies
    QString groep;
    QString aantalDeelnemers; // as the window shows them
    QString aantalDuiven;
    bool extraTekst = true;   // "Extra tekst afdrukken onder uitslag"
};

struct KrantUitslag
{
    QStringList regels;
    // True when the first two lines are to print as headings: the list
    // has a member line.
    bool kopregels = false;
};

// The computed result ("TmpUitsl.db") as a newspaper list: one entry per
// member whose fastest bird has a place, ordered by that place, with the
// member's prizes, pigeons and places, at most the settings' limit of
// places and ten to a line; the flight's extra text under it when asked
// for. A limit that is not a number becomes "99" in the settings. The
// work tables "~TmpKra1.db" and "~TmpKra2.db" are made anew; the result
// table ends on its first row.
KrantUitslag MaakKrantUitslag(AppContext &context, const KrantInvoer &invoer);
