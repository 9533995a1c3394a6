#pragma once

#include <QStringList>

class TDM;
struct UitslagLijstInvoer;

// The computed result ("TmpUitsl.db") as a teletext page: a heading (own
// club name and release site, marked by mode) and one line of at most 38
// characters for each of the first 18 fanciers by the place of their
// fastest bird: the name, a blank, then " " + place for each of the first 15
// places that still fits. A fancier whose fastest bird has no place is not
// listed. The work tables of the newspaper list are made anew for it.
//
// kop gives the club, the release site, the mode and its names.
QStringList MaakTeletekstUitslag(TDM &dm, const UitslagLijstInvoer &kop);
