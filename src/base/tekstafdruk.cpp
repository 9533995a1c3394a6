/*
 * Prints lists of plain lines through a PagePainter, and turns typed text into a number of copies
 * or a file name. Both printing loops set the orientation and begin the job before they read the
 * page size for their scales. A counter of the lines placed on the page decides when newPage is
 * called. DrukTekstAf only fills in a Regelopmaak for DrukRegelsAf.
 */
#include "base/tekstafdruk.h"

#include "base/pagepainter.h"
#include "base/verutil2.h"

namespace {

const QString kCourier = QStringLiteral("Courier New");

} // namespace

bool DrukRegelsAf(PagePainter &painter, const QStringList &regels, const Regelopmaak &opmaak, const QString &titel)
{
    painter.setOrientation(opmaak.liggend ? PagePainter::Orientation::Landscape : PagePainter::Orientation::Portrait);
    if (!painter.beginJob(titel))
        return false;
    const double vSchaal = painter.pageHeight() / (opmaak.liggend ? 196.0 : 290.0);
    const double hSchaal = painter.pageWidth() / (opmaak.liggend ? 290.0 : 196.0);
    const double regelHoogte = opmaak.regelafstand * vSchaal;
    const int x = int(opmaak.links * hSchaal);
    painter.setFont(opmaak.lettertype, opmaak.kopGrootte, opmaak.kopVet);
    int teller = 0;
    bool leeg = true; // nothing drawn on the page yet
    for (qsizetype j = 0; j < regels.size(); ++j) {
        // The index in the list counts here, not the position on the page; with kopregels 0 the
        // body font is set before anything is drawn.
        if (j == opmaak.kopregels)
            painter.setFont(opmaak.lettertype, opmaak.grootte, opmaak.vet);
        const QString &regel = regels[j];
        if (!opmaak.paginamarker.isEmpty() && regel.startsWith(opmaak.paginamarker)) {
            // A page that stayed blank (it was begun for an empty line that
            // did not fit) takes what follows the marker: no blank sheet.
            if (!leeg)
                painter.newPage();
            leeg = true;
            teller = opmaak.tellerNaMarker;
            continue;
        }
        // Empty lines count too: at 55 lines a page the 56th begins a new page and takes position
        // 1.
        if (++teller > opmaak.regelsPerPagina) {
            painter.newPage();
            leeg = true;
            teller = 1;
        }
        if (!regel.isEmpty()) {
            painter.drawText(x, int(teller * regelHoogte + opmaak.boven * vSchaal), regel);
            leeg = false;
        }
    }
    return painter.endJob();
}

bool DrukTekstAf(PagePainter &painter, const QStringList &regels, int kopregels, const QString &titel, bool liggend,
                 int regelsPerPagina)
{
    Regelopmaak opmaak;
    opmaak.liggend = liggend;
    opmaak.regelsPerPagina = regelsPerPagina;
    opmaak.kopregels = kopregels;
    return DrukRegelsAf(painter, regels, opmaak, titel);
}

bool DrukViewerTekstAf(PagePainter &painter, const QStringList &regels)
{
    painter.setOrientation(PagePainter::Orientation::Portrait);
    if (!painter.beginJob(QStringLiteral("Korvel")))
        return false;
    const double vSchaal = painter.pageHeight() / 290.0;
    const double hSchaal = painter.pageWidth() / 196.0;
    painter.setFont(kCourier, 8, false);
    int teller = 0;
    for (const QString &regel : regels) {
        if (++teller > 70) {
            painter.newPage();
            teller = 1;
        }
        if (!regel.isEmpty())
            painter.drawText(int(5 * hSchaal), int((5 + 4 * (teller - 1)) * vSchaal), regel);
    }
    return painter.endJob();
}

int AantalExemplaren(const QString &tekst)
{
    return StriktGetal(tekst).value_or(1);
}

QString MetTxtExtensie(const QString &naam)
{
    if (naam.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return naam;
    return naam + QStringLiteral(".txt");
}
