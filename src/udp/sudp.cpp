#include "udp/sudp.h"

#include "udp/sudpontcijfering.h"

namespace {

// Columns 1..kop stay plain, the key is the 8 columns ending at kop, the
// rest is the enciphered body.
QString ontcijferRegel(const QString &regel, int kop)
{
    return regel.left(kop) + Ontcijfer(regel.mid(kop - 8, 8), regel.mid(kop));
}

} // namespace

const QStringList &TSudp::LeesSudp(const QStringList &regels)
{
    m_regels.clear();
    QStringList uit;
    uit.reserve(regels.size());
    for (const QString &regel : regels) {
        const QChar soort = regel.isEmpty() ? QChar() : regel[0];
        if (soort >= QLatin1Char('1') && soort <= QLatin1Char('4'))
            uit.append(ontcijferRegel(regel, 15));
        else if (soort == QLatin1Char('5'))
            uit.append(ontcijferRegel(regel, 21));
        else
            uit.append(regel);
    }
    m_regels = std::move(uit);
    return m_regels;
}
