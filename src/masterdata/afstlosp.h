#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

class CalculatorClient;
class TDM;

// The distance cards: the distances from one release site to every member's
// loft, and from one member's loft to every marked release site. Both ask
// the calculator in one run, with distance-only requests (kind "2"), and
// show its answers as they come: the distance, or the text of its answer
// code. What the two cards share is declared here.

// A stored coordinate DDMMSSt as the calculator takes it: a sign, the
// first six characters, a comma and the seventh ("+515506,3"). A shorter
// value gives a shorter text (the empty one "+,").
QString RekenCoordinaat(const QString &waarde, bool west = false);

// A request or answer of the calculator as the Windows-1252 bytes of its
// record (calculator/rekrecords.h), and back.
std::string RekBytes(const QString &tekst);
QString RekTekst(std::string_view bytes);

// One distance request of 115 characters: kind "2", the member's club and
// member number, the loft and the site as request coordinates, the rest
// blank. Each field is cut to its width.
QString AfstandVerzoek(const QString &vernr, const QString &lidnr, const QString &hokLatitude,
                       const QString &hokLongitude, const QString &losLatitude, const QString &losLongitude);

// The answer code of an answer (its Foutcode); -1 when it is no number.
int AntwoordCode(const QString &antwoord);

// What a card shows for an answer: for code 000 the distance (its Afstand)
// with its leading zeros as blanks, else the code's text.
QString AfstandCel(const QString &antwoord);

// A computed card: its lines, and the code that stopped it (-1 when every
// answer was shown). A stopping code's line is on the card.
struct Afstandenkaart
{
    QStringList regels;
    int stopCode = -1;
};

// "Fout bij berekenen afstanden", an empty line and the code's text.
QString StopMelding(int code);

// A card of a release site over the given distance requests (AfstandVerzoek,
// one per loft): the four header lines, then one line per answer in the
// order of the requests, with the member's name and place from tbLeden
// (blank when the member is not there). The site's coordinate faults
// (codes 024, 025, 031, 032) hold for every loft and stop the card after
// its first line. Throws CalculatorError or FileError when the calculator
// gives no answers.
Afstandenkaart KaartVanLosplaats(TDM &dm, CalculatorClient &client, const QString &losplaats, const QString &losLat,
                                 const QString &losLong, const QStringList &verzoeken);

// The card of the release site on which tbLosplaatsen stands: four header
// lines and one line per member of the members table, in key order. The
// site's coordinate faults (codes 024, 025, 031, 032) hold for every member
// and stop the card after its first line. tbLeden ends on its first row.
// Throws CalculatorError or FileError when the calculator gives no answers.
Afstandenkaart BerekenKaartLosplaats(TDM &dm, CalculatorClient &client);
