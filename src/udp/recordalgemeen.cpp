/*
 * Reads and overwrites fields of a text line by 1-based column, with ZetVeldOpmaak filling a value
 * before ZetVeld places it.
 */
#include "udp/recordalgemeen.h"

#include "base/verutil2.h"

QString TAlgemeenRec::GetVeld(int positie, int lengte) const
{
    if (positie < 1 || lengte <= 0)
        return QString();
    return m_regel.mid(positie - 1, lengte);
}

void TAlgemeenRec::ZetVeld(const QString &waarde, int positie)
{
    positie = qMax(positie, 1);
    // The last column written: three characters from column 5 end at 7, so a shorter line grows to
    // 7.
    const qsizetype nodig = qsizetype(positie) + waarde.size() - 1;
    if (m_regel.size() < nodig)
        m_regel = m_regel.leftJustified(nodig, QLatin1Char(' '));
    m_regel = VervangDeel(m_regel, waarde, positie);
}

void TAlgemeenRec::ZetVeldOpmaak(bool padRechts, const QString &waarde, int positie, int breedte)
{
    ZetVeld(padRechts ? waarde.leftJustified(breedte, QLatin1Char(' '))
                      : waarde.rightJustified(breedte, QLatin1Char('0')),
            positie);
}
