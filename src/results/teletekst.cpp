/*
 * Makes the teletext result as plain lines: a heading, then one line per member with his name and
 * places, read from the tables that VulKrantTabellen is called for first.
 */
#include "results/teletekst.h"

#include "frame/datmod.h"
#include "results/krant.h"
#include "results/uitslaglijst.h"

namespace {

constexpr int kLiefhebbers = 18;
constexpr int kPlaatsen = 15;
constexpr int kBreedte = 38;

// N and Z put their text before club and release place, S replaces both.
QString kopregel(const UitslagLijstInvoer &kop)
{
    const QString &g = kop.groep;
    QString regel = kop.verenigingsnaam + QLatin1Char(' ') + kop.losplaats;
    if (g == QLatin1String("A") || g == QLatin1String("B") || g == QLatin1String("C") || g == QLatin1String("D"))
        regel += QLatin1Char(' ') + kop.groepsNaam;
    else if (g == QLatin1String("N") || g == QLatin1String("Z"))
        regel = QStringLiteral(" Inkorfcentrum ") + regel;
    else if (g == QLatin1String("S"))
        regel = QStringLiteral(" Samenspel ") + kop.afdruknaam;
    return regel;
}

} // namespace

QStringList MaakTeletekstUitslag(TDM &dm, const UitslagLijstInvoer &kop)
{
    VulKrantTabellen(dm);
    Table &leden = dm.tbKrantLeden;
    const int naam = leden.fieldIndex(QStringLiteral("Naam"));
    const int plaatscijfer = dm.tbKrantPlaatsen.fieldIndex(QStringLiteral("Plaatscijfer"));

    QStringList regels{kopregel(kop)};
    LoopKrantLeden(dm, leden.fieldBits({QStringLiteral("Naam")}), [&](const RowReader &lid, RowReader &plaatsen) {
        QString regel = lid.text(naam).toString() + QLatin1Char(' ');
        for (int gelezen = 0; gelezen < kPlaatsen && plaatsen.next(); ++gelezen) {
            const QStringView p = plaatsen.text(plaatscijfer);
            // A place that does not fit is skipped yet counts as read: at 36 characters "12" would
            // make 39, but a later "7" still fits.
            if (regel.size() + 1 + p.size() <= kBreedte) {
                regel += QLatin1Char(' ');
                regel += p;
            }
        }
        regels << regel;
        // The heading is counted too: 19 lines, so 18 members, turn this false.
        return regels.size() <= kLiefhebbers;
    });
    return regels;
}
