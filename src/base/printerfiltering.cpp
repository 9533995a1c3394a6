/*
 * Sorts the system's printers into visible and hidden ones and translates between positions in the
 * two lists. The constructor must run LeesPrinters first, since it fills the records in Printers
 * that GetZichtbarePrinters and GetPrinterIndex parse. The position to preselect is fixed in that
 * same pass.
 */
#include "base/printerfiltering.h"

#include "base/csvrec.h"
#include "base/verutil2.h"

TPrinterFiltering::TPrinterFiltering(const QList<PrinterEntry> &printers, int huidigePrinter, MessageService &messages)
    : m_messages(messages)
{
    LeesPrinters(printers, huidigePrinter);
    GetZichtbarePrinters();
}

bool TPrinterFiltering::IsVerborgen(const PrinterEntry &printer)
{
    const QString naam = printer.naam.toLower();
    const QString driver = printer.driver.toLower();
    const QString poort = printer.poort.toLower();
    // These are substring tests on lowercased text, so a port "FILE:" is caught by "file" below.
    for (const char *woord : {"text", "xps", "onenote"})
        if (naam.contains(QLatin1String(woord)) || driver.contains(QLatin1String(woord)))
            return true;
    return poort.contains(QLatin1String("file")) || poort.contains(QLatin1String("onenote"));
}

void TPrinterFiltering::LeesPrinters(const QList<PrinterEntry> &printers, int huidigePrinter)
{
    Printers.clear();
    m_standaardIndex = -1;
    int zichtbaar = -1;
    for (int k = 0; k < printers.size(); ++k) {
        const bool verborgen = IsVerborgen(printers[k]);
        if (!verborgen)
            ++zichtbaar;
        // A name holding ";" would shift the fields of its record.
        QString naam = printers[k].naam;
        naam.replace(QLatin1Char(';'), QLatin1Char(','));
        // For visible A, hidden B and visible C the records are "A;0;0;J;", "B;1;0;N;" and
        // "C;2;1;J;".
        Printers.append(naam + QLatin1Char(';') + QString::number(k) + QLatin1Char(';') + QString::number(zichtbaar) +
                        QLatin1Char(';') + (verborgen ? QLatin1Char('N') : QLatin1Char('J')) + QLatin1Char(';'));
        if (k == huidigePrinter && !verborgen)
            m_standaardIndex = zichtbaar;
    }
    // Reached when the current printer is hidden or not in the list.
    if (m_standaardIndex == -1 && zichtbaar >= 0)
        m_standaardIndex = 0;
}

QStringList TPrinterFiltering::GetZichtbarePrinters()
{
    ZichtbarePrinters.clear();
    for (const QString &record : Printers) {
        const TCsvRec rec(record, m_messages);
        if (rec.GetVeld(3) == QLatin1String("J"))
            ZichtbarePrinters.append(rec.GetVeld(0));
    }
    return ZichtbarePrinters;
}

int TPrinterFiltering::GetPrinterIndex(int zichtbarePositie) const
{
    for (const QString &record : Printers) {
        const TCsvRec rec(record, m_messages);
        const QString veld = rec.GetVeld(2);
        const int positie = veld == QLatin1String("-1") ? -1 : TekstNaarGetal(veld);
        // A hidden printer shares its position with the visible one before it; the visible one
        // comes first in Printers, so the first hit is right.
        if (positie == zichtbarePositie)
            return TekstNaarGetal(rec.GetVeld(1));
    }
    return -1;
}
