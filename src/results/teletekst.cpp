#include "results/teletekst.h"

#include "frame/datmod.h"
#include "results/krant.h"
#include "results/uitslaglijst.h"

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
    const int plaatscijfer = plaatsen.fieldIndex(QStringLiteral("Plaatscijfer"));

    QStringList regels{kopregel(kop)};
    TableTransaction lezen{&leden, &plaatsen}; // both files locked once for the reads
    int liefhebbers = 0;
    for (leden.first(); !leden.eof() && liefhebbers < kLiefhebbers; leden.next(), ++liefhebbers) {
        QString regel = leden.fieldAt(naam).asString() + QLatin1Char(' ');
        int gelezen = 0;
        for (plaatsen.first(); !plaatsen.eof() && gelezen < kPlaatsen; plaatsen.next(), ++gelezen) {
            const QString plaats = plaatsen.fieldAt(plaatscijfer).asString();
            if (regel.size() + 1 + plaats.size() <= kBreedte)
                regel += QLatin1Char(' ') + plaats;
        }
        regels << regel;
    }
    lezen.commit();
    leden.first();
    return regels;
}
