/*
 * Appends at the line's end and never looks at the field's position, so callers must add a table's
 * fields in order.
 */
#include "results/puntenregel.h"

#include "base/verutil2.h"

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
    VoegLinksUitgelijndOngekniptToe(regel, tekst, veld.breedte);
}

} // namespace Puntenregel
