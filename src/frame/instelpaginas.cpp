/*
 * Turns a mode code or payout kind into fixed texts, list rows and flags for a settings dialog,
 * without keeping state or touching a control. Titel, Items and Velden each compare the code
 * themselves, so a new mode has to be added in all three. Rows carry their own page number because
 * position and page drift apart once a mode leaves pages out.
 */
#include "frame/instelpaginas.h"

namespace InstelPaginas {

namespace {

bool isGroep(const QString &groep)
{
    return groep == QLatin1String("A") || groep == QLatin1String("B") || groep == QLatin1String("C") ||
           groep == QLatin1String("D");
}

} // namespace

QString Titel(const QString &groep)
{
    if (groep == QLatin1String("V"))
        return QStringLiteral("Instellingen voor Verenigingsprogramma");
    if (isGroep(groep))
        return QStringLiteral("Instellingen voor Groepen");
    if (groep == QLatin1String("N"))
        return QStringLiteral("Instellingen voor Nationaal Inkorfcentrum");
    if (groep == QLatin1String("Z"))
        return QStringLiteral("Instellingen voor ZLU Inkorfcentrum");
    if (groep == QLatin1String("S"))
        return QStringLiteral("Instellingen voor Samenspel");
    // An unknown code gives an empty caption.
    return {};
}

QList<Item> Items(const QString &groep)
{
    // These three rows are given for any code; the groups A to D and unknown codes get nothing
    // more.
    QList<Item> items{{QStringLiteral("Puntentelling"), Puntentelling},
                      {QStringLiteral("Kampioenschappen"), Kampioenschappen},
                      {QStringLiteral("Uitslag"), Uitslag}};
    const Item udp{QStringLiteral("UDP-bestanden inlezen"), ElConst};
    const Item kosten{QStringLiteral("Standaard kosten"), Kosten};
    const Item inleg{QStringLiteral("Poules inleg"), Inleg};
    const Item uitkering{QStringLiteral("Poules uitkering"), Uitkering};
    const Item vracht{QStringLiteral("Vrachtbrieven"), Vrachtbrieven};
    const Item hok{QStringLiteral("Hoklijsten"), Hoklijsten};
    const Item upload{QStringLiteral("Upload UDP"), UploadenUdp};
    if (groep == QLatin1String("V"))
        items << udp << kosten << inleg << uitkering << vracht << hok << upload;
    else if (groep == QLatin1String("N") || groep == QLatin1String("Z"))
        items << udp << kosten << inleg << vracht << upload;
    else if (groep == QLatin1String("S"))
        items << udp << kosten << inleg << uitkering;
    return items;
}

int StartItem(int startPagina, int aantalItems)
{
    // The value is used as a list position, not a page number: with 8 items, 7 stays 7 and 9 falls
    // back to 0.
    return startPagina >= 0 && startPagina < aantalItems ? startPagina : 0;
}

Modusvelden Velden(const QString &groep)
{
    // The values fill Modusvelden by position, and four bools swap unnoticed, so keep the order of
    // its fields.
    return {groep == QLatin1String("V"), isGroep(groep), groep == QLatin1String("S"),
            groep == QLatin1String("N") || groep == QLatin1String("S")};
}

Uitkeringslabels Labels(int soort)
{
    switch (soort) {
    case 0:
    case 5:
        return {{QStringLiteral("Aantal prijzen"), {}, {}, {}, {}}, {}, 1};
    case 1:
        return {{QStringLiteral("Verhoudingsgetal  (n)"), {}, {}, {}, {}}, {}, 1};
    case 2:
        return {{QStringLiteral("% prijs 1"), QStringLiteral("% prijs 2"), QStringLiteral("% prijs 3"),
                 QStringLiteral("% prijs 4"), QStringLiteral("% restanten")},
                QStringLiteral("(Percentages van totale inleg)"),
                5};
    case 3:
        return {{QStringLiteral("Bedrag prijs 1"), QStringLiteral("Bedrag prijs 2"), QStringLiteral("Bedrag prijs 3"),
                 QStringLiteral("Bedrag prijs 4"), QStringLiteral("Restanten van")},
                QStringLiteral("(Bedragen in Euro-centen)"),
                5};
    case 4:
        // No edits here, but a remark; 0 still counts as a known kind, unlike the -1 below.
        return {{}, QStringLiteral("(Winnende plaats is datumnr.)"), 0};
    default:
        return {{}, {}, -1};
    }
}

} // namespace InstelPaginas
