#pragma once

#include <QString>
#include <QStringList>

class PagePainter;

// The geometry of a printout of plain lines, in page units (196 across and
// 290 down in portrait, 290 by 196 in landscape): line p of a page (1 for
// the first) is drawn at x = links and y = p * regelafstand + boven, both
// truncated to whole pixels.
struct Regelopmaak
{
    bool liggend = false;
    int regelsPerPagina = 55;
    double regelafstand = 4.5;
    double links = 10;
    double boven = 10;
    QString lettertype = QStringLiteral("Courier New");
    // The first kopregels lines of the text (by their index, markers
    // included) in the heading font, the rest in the body font.
    int kopregels = 0;
    int kopGrootte = 12;
    bool kopVet = true;
    int grootte = 10;
    bool vet = false;
    // A line that begins with the marker is not printed and starts a new
    // page (unless nothing has been drawn on the current one), after which
    // the line counter stands at tellerNaMarker (the next line takes the
    // position after it). No marker when empty.
    QString paginamarker;
    int tellerNaMarker = 1;
};

// Prints the lines as one job under the title; false when the painter could
// not make the job (its lastError says why). Empty lines take their place
// but draw nothing.
bool DrukRegelsAf(PagePainter &painter, const QStringList &regels, const Regelopmaak &opmaak, const QString &titel);

// The printouts of a plain text (the print preview, the distance cards, the
// text viewer): no columns, just lines, one job per call. Both return false
// when the painter could not make the job (its lastError says why).

// Portrait (or landscape), 55 lines a page (or regelsPerPagina), 4.5 units
// apart, the left edge at 10 units and the first line 14.5 units below the
// top. The first kopregels lines are in Courier New 12 points bold and are
// not repeated on later pages; the rest in Courier New 10 points regular.
bool DrukTekstAf(PagePainter &painter, const QStringList &regels, int kopregels, const QString &titel,
                 bool liggend = false, int regelsPerPagina = 55);

// The viewer's printout: portrait, job title "Korvel", Courier New 8 points
// regular, 70 lines a page, 4 units apart from 5 units down, left edge at 5.
bool DrukViewerTekstAf(PagePainter &painter, const QStringList &regels);

// The copies of the printer dialog's "Aantal exemplaren": the whole number
// typed, 1 for a text that is no whole number; 0 or less prints nothing.
int AantalExemplaren(const QString &tekst);

// The name under which a printout is saved as text: ".txt" is added unless
// the name already ends in it (in any case).
QString MetTxtExtensie(const QString &naam);
