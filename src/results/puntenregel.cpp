#include "results/puntenregel.h"

namespace Puntenregel {

bool VoegNullenToe(QString &regel, qint64 getal, int breedte)
{
    if (getal < 0)
        return false;
    char16_t cijfers[24];
    int n = 0;
    do {
        cijfers[n++] = char16_t(u'0' + getal % 10);
        getal /= 10;
    } while (getal);
    if (n > breedte)
        return false;
    const qsizetype begin = regel.size();
    regel.resize(begin + breedte);
    char16_t *d = reinterpret_cast<char16_t *>(regel.data()) + begin;
    for (int i = n; i < breedte; ++i)
        *d++ = u'0';
    while (n > 0)
        *d++ = cijfers[--n];
    return true;
}

bool VoegWaardeToe(QString &regel, qint64 tienden)
{
    if (VoegNullenToe(regel, tienden, WaardeBreedte))
        return true;
    regel += QString(WaardeBreedte, QLatin1Char('0'));
    return false;
}

} // namespace Puntenregel
