#include "base/csvrec.h"

#include "base/messages.h"

namespace {

QString rechtsGetrimd(const QString &tekst)
{
    qsizetype n = tekst.size();
    while (n > 0 && tekst[n - 1].isSpace())
        --n;
    return tekst.left(n);
}

} // namespace

TCsvRec::TCsvRec(const QString &regel, MessageService &messages)
{
    const QString lijn = rechtsGetrimd(regel);
    // The scan position is the separator that closed the last field (0
    // before the first); the next field starts after it.
    qsizetype positie = 0;
    for (int i = 0; i < MaxVelden; ++i) {
        if (lijn.size() < positie)
            break;
        const qsizetype start = positie + 1; // 1-based
        if (start > lijn.size()) {
            // Nothing after the last separator: one empty field ends the line.
            m_aantal = i + 1;
            break;
        }
        qsizetype scheiding = lijn.indexOf(QLatin1Char(';'), start - 1);
        scheiding = scheiding < 0 ? lijn.size() + 1 : scheiding + 1; // 1-based
        m_velden[i] = rechtsGetrimd(lijn.mid(start - 1, scheiding - start));
        m_aantal = i + 1;
        positie = scheiding;
    }
    if (m_aantal == MaxVelden && positie < lijn.size())
        messages.showMessage(QStringLiteral("Foutmelding: maximum aantal velden van ") + QString::number(MaxVelden) +
                             QStringLiteral(" is bereikt!"));
}

QString TCsvRec::GetVeld(int i) const
{
    return i >= 0 && i < MaxVelden ? m_velden[i] : QString();
}
