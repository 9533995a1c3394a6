#include "results/puntenregel.h"

namespace Puntenregel {

bool VoegToe(QString &regel, const PuntenVeld &veld, qint64 getal)
{
    const qsizetype begin = regel.size();
    regel.resize(begin + veld.breedte);
    Zet(reinterpret_cast<char16_t *>(regel.data()) + begin, veld, getal);
    return Past(veld, getal);
}

void VoegToe(QString &regel, const PuntenVeld &veld, QStringView tekst)
{
    const qsizetype begin = regel.size();
    regel.resize(begin + Ruimte(veld, tekst));
    Zet(reinterpret_cast<char16_t *>(regel.data()) + begin, veld, tekst);
}

} // namespace Puntenregel
