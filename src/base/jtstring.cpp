/*
 * Cuts and pads one record text, reporting a bad cut through the message service instead of
 * throwing.
 */
#include "base/jtstring.h"

#include "base/messages.h"
#include "base/verutil2.h"

QString JTstring::Deel(int start, int aantal, MessageService &messages) const
{
    // Widened before adding, so large arguments cannot overflow int. Start 3 with aantal 4 ends at
    // 6, past a five-character text.
    const qint64 einde = qint64(start) + aantal - 1;
    if (einde > m_tekst.size()) {
        messages.showMessage(QStringLiteral("Veld valt buiten record: ") + QString::number(einde));
        return QString();
    }
    if (start < 1) {
        messages.showMessage(QStringLiteral("Ongeldige startpositie!!! "));
        return QString();
    }
    // Checked last, so an empty stretch can still report a bad position.
    if (aantal <= 0)
        return QString();
    return m_tekst.mid(start - 1, aantal);
}

QString JTstring::VulLinks(int breedte) const
{
    return RechtsUitgelijndOngeknipt(m_tekst, breedte);
}

QString JTstring::ZonderVoorloopnullen() const
{
    qsizetype i = 0;
    while (i < m_tekst.size() && m_tekst[i] == QLatin1Char('0'))
        ++i;
    return m_tekst.mid(i);
}
