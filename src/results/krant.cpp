#include "results/krant.h"

#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/instellingen.h"
#include "base/verutil2.h"
#include "results/extrtkst.h"
#include "results/uitslaglijst.h"

#include <QFileInfo>

namespace {

constexpr int kPlaatsenPerRegel = 10;

QString rechts(int getal, int breedte)
{
    return QString::number(getal).rightJustified(breedte, QLatin1Char(' '));
}

} // namespace

KrantUitslag MaakKrantUitslag(AppContext &context, const UitslagLijstInvoer &kop, const QString &extraTekst)
{
    TDM &dm = context.dm;
    QString &maximum = context.instellingen.edKranteUitslagMax;
    if (!IsNumeriek(maximum))
        maximum = QStringLiteral("99");
    const int limiet = maximum.toInt();

    Table &uitslag = dm.tbUitslag;
    Table &leden = dm.tbKrantLeden;
    Table &plaatsen = dm.tbKrantPlaatsen;
    if (!uitslag.isOpen())
        uitslag.open();
    for (Table *t : {&leden, &plaatsen}) {
        t->close();
        t->create(true);
        t->open();
    }
    // Filled without the link to the member; read through it.
    dm.dsKrantLeden.setEnabled(false);
    {
        TableTransaction transactie{&leden, &plaatsen};
        for (uitslag.first(); !uitslag.eof(); uitslag.next()) {
            const int plaats = uitslag.integer(QStringLiteral("Plaatscijfer"));
            if (plaats <= 0)
                continue;
            const QString vernr = uitslag.str(QStringLiteral("Vernr"));
            const QString lidnr = uitslag.str(QStringLiteral("Lidnr"));
            if (uitslag.integer(QStringLiteral("Snelste")) == 1) {
                leden.insert();
                leden.setValue(QStringLiteral("EersteDuif"), plaats);
                leden.setValue(QStringLiteral("Vernr"), vernr);
                leden.setValue(QStringLiteral("Lidnr"), lidnr);
                leden.setValue(QStringLiteral("Mee"), uitslag.integer(QStringLiteral("Mee")));
                leden.setValue(QStringLiteral("Naam"), uitslag.str(QStringLiteral("Naam")));
                leden.setValue(QStringLiteral("Plaats"), uitslag.str(QStringLiteral("Plaats")));
                leden.post();
            }
            plaatsen.insert();
            plaatsen.setValue(QStringLiteral("Vernr"), vernr);
            plaatsen.setValue(QStringLiteral("Lidnr"), lidnr);
            plaatsen.setValue(QStringLiteral("Plaatscijfer"), plaats);
            plaatsen.post();
        }
        transactie.commit();
    }
    uitslag.first();
    dm.dsKrantLeden.setEnabled(true);

    KrantUitslag krant;
    const QStringList titel = UitslagLijst::Kopregels(kop, true);
    // The weather alone: the newspaper leaves out the group counts.
    krant.regels << titel[0] << titel[1] << QString() << titel[2] << QStringLiteral(" Weer: ") + kop.weer << QString()
                 << QStringLiteral(" Naam                 ( AP/Mee)    Plaatscijfers   ") << QString();

    for (leden.first(); !leden.eof(); leden.next()) {
        krant.kopregels = true;
        QList<int> lijst;
        for (plaatsen.first(); !plaatsen.eof(); plaatsen.next())
            lijst << plaatsen.integer(QStringLiteral("Plaatscijfer"));
        QString regel = QStringLiteral(" ") + leden.str(QStringLiteral("Naam")).leftJustified(20, QLatin1Char(' ')) +
                        QStringLiteral(" (") + rechts(int(lijst.size()), 3) + QLatin1Char('/') +
                        rechts(leden.integer(QStringLiteral("Mee")), 3) + QStringLiteral(") ");
        const QString vervolg(regel.size(), QLatin1Char(' '));
        int opRegel = 0;
        for (int i = 0; i < lijst.size() && i < limiet; ++i) {
            if (opRegel == kPlaatsenPerRegel) {
                krant.regels << regel;
                regel = vervolg;
                opRegel = 0;
            }
            regel += rechts(lijst[i], 5);
            ++opRegel;
        }
        if (opRegel > 0)
            krant.regels << regel;
    }
    leden.first();

    // An empty text still adds its empty line.
    if (!extraTekst.isEmpty() && QFileInfo::exists(extraTekst))
        krant.regels << QString() << ExtraTekst::Laad(extraTekst);
    return krant;
}
