#include "base/tekstafdruk.h"

#include "base/pagepainter.h"
#include "base/verutil2.h"

namespace {

const QString kCourier = QStringLiteral("Courier New");

} // namespace

bool DrukTekstAf(PagePainter &painter, const QStringList &regels, int kopregels, const QString &titel, bool liggend,
                 int regelsPerPagina)
{
    painter.setOrientation(liggend ? PagePainter::Orientation::Landscape : PagePainter::Orientation::Portrait);
    if (!painter.beginJob(titel))
        return false;
    const double vSchaal = painter.pageHeight() / (liggend ? 196.0 : 290.0);
    const double hSchaal = painter.pageWidth() / (liggend ? 290.0 : 196.0);
    const double regelHoogte = 4.5 * vSchaal;
    painter.setFont(kCourier, 12, true);
    int teller = 0;
    for (qsizetype j = 0; j < regels.size(); ++j) {
        if (++teller > regelsPerPagina) {
            painter.newPage();
            teller = 1;
        }
        if (j == kopregels)
            painter.setFont(kCourier, 10, false);
        if (!regels[j].isEmpty())
            painter.drawText(int(10 * hSchaal), int(teller * regelHoogte + 10 * vSchaal), regels[j]);
    }
    return painter.endJob();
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
