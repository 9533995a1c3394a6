#include "results/teletekst.h"

#include "frame/datmod.h"
#include "results/krant.h"
#include "results/uitslaglijst.h"

#include <optional>

namespace {

constexpr int kLiefhebbers = 18;
constexpr int kPlaatsen = 15;
constexpr int kBreedte = 38;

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
    Table &plaatsen = dm.tbKrantPlaatsen;
    const int naam = leden.fieldIndex(QStringLiteral("Naam"));
    const int vernr = leden.fieldIndex(QStringLiteral("Vernr"));
    const int lidnr = leden.fieldIndex(QStringLiteral("Lidnr"));
    const int plaatscijfer = plaatsen.fieldIndex(QStringLiteral("Plaatscijfer"));

    QStringList regels{kopregel(kop)};
    {
        // The places of each fancier as a range of their key, not through
        // the link to the fancier.
        DataSourceStand los({&dm.dsKrantLeden}, false);
        RowReader lid(leden, leden.fieldBits({QStringLiteral("Naam"), QStringLiteral("Vernr"), QStringLiteral("Lidnr")}));
        std::optional<RowReader> plaats;
        for (int liefhebbers = 0; liefhebbers < kLiefhebbers && lid.next(); ++liefhebbers) {
            QString regel = lid.text(naam).toString() + QLatin1Char(' ');
            const QVariantList sleutel{lid.text(vernr).toString(), lid.text(lidnr).toString()};
            if (plaats)
                plaats->restart(sleutel, sleutel);
            else
                plaats.emplace(plaatsen, plaatsen.fieldBits({QStringLiteral("Plaatscijfer")}), sleutel, sleutel);
            for (int gelezen = 0; gelezen < kPlaatsen && plaats->next(); ++gelezen) {
                const QStringView p = plaats->text(plaatscijfer);
                if (regel.size() + 1 + p.size() <= kBreedte) {
                    regel += QLatin1Char(' ');
                    regel += p;
                }
            }
            regels << regel;
        }
    }
    leden.first();
    return regels;
}
