#include "results/puntenregel.h"

#include "base/verutil2.h"

namespace Puntenregel {

bool VoegToe(QString &regel, const PuntenVeld &veld, qint64 getal)
{
    char16_t cijfers[24];
    int n = 0;
    for (qint64 rest = getal; n == 0 || rest; rest /= 10)
        cijfers[n++] = char16_t(u'0' + rest % 10);
    const bool past = getal >= 0 && n <= veld.breedte;
    const qsizetype begin = regel.size();
    regel.resize(begin + veld.breedte, QLatin1Char('0'));
    if (past) {
        char16_t *d = reinterpret_cast<char16_t *>(regel.data()) + begin + veld.breedte;
        for (int i = 0; i < n; ++i)
            *--d = cijfers[i];
    }
    return past;
}

void VoegToe(QString &regel, const PuntenVeld &veld, QStringView tekst)
{
    VoegLinksUitgelijndOngekniptToe(regel, tekst, veld.breedte);
}

} // namespace Puntenregel
