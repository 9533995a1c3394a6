/*
 * Goes through the lines once, comparing each check field with a freshly computed one and adding
 * up the character sums per record type. Only then are the sums compared with the closing record,
 * so its place among the lines does not matter. A failure goes into the list without stopping the
 * check, so one call can report several.
 */
#include "udp/udpcontrole.h"

#include "udp/tudp.h"
#include "udp/udplayout.h"

#include <optional>

namespace {

// Blanks around the number are allowed; an empty or non-numeric field gives nullopt, which the
// caller counts as a wrong total.
std::optional<qint64> totaal(const UdpLayout::Record &layout, QStringView naam, const QString &regel)
{
    bool ok = false;
    const qint64 waarde = UdpLayout::Lees(layout.veld(naam), regel).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(waarde) : std::nullopt;
}

} // namespace

QStringList ControleerUdpRegels(const QStringList &regels, MessageService &messages)
{
    QStringList fouten;
    double controle[5] = {0, 0, 0, 0, 0};
    double inkorfcontrole = 0;
    std::optional<QString> sluitrecord;
    int n = 0;
    for (const QString &regel : regels) {
        ++n;
        if (TUdp::BerekenCRC(UdpLayout::Datadeel(regel), messages) != UdpLayout::Controleveld(regel))
            fouten << QStringLiteral("Regel %1: onjuiste CRC-code").arg(n);
        const int soort = regel.isEmpty() ? -1 : regel[0].digitValue();
        if (soort >= 1 && soort <= 4) {
            controle[soort] += TUdp::Tekensom(regel);
            if (soort == 4)
                inkorfcontrole += TUdp::Tekensom(QStringView(regel).left(UdpLayout::kInkorfcontroleLengte));
        } else if (soort == 9) {
            // With several closing records the last one counts.
            sluitrecord = regel;
        }
    }
    // Without a closing record there are no totals to compare, but the check field failures found
    // so far are still returned.
    if (!sluitrecord) {
        fouten << QStringLiteral("Geen sluitrecord gevonden!");
        return fouten;
    }
    const UdpLayout::Record &layout = UdpLayout::Record9();
    for (int i = 1; i <= 4; ++i) {
        const std::optional<qint64> t = totaal(layout, QStringLiteral("Controle%1").arg(i), *sluitrecord);
        if (!t || double(*t) != controle[i])
            fouten << QStringLiteral("Controle UDP%1 niet correct!").arg(i);
    }
    const std::optional<qint64> inkorf = totaal(layout, u"Inkorfcontrole", *sluitrecord);
    if (!inkorf || double(*inkorf) != inkorfcontrole)
        fouten << QStringLiteral("Controlegetal inkorving niet correct!");
    return fouten;
}
