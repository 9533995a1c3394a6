#include "results/krant.h"

#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/instellingen.h"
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

void VulKrantTabellen(TDM &dm)
{
    Table &uitslag = dm.tbUitslag;
    Table &leden = dm.tbKrantLeden;
    Table &plaatsen = dm.tbKrantPlaatsen;
    uitslag.ensureOpen();
    for (Table *t : {&leden, &plaatsen}) {
        t->close();
        t->create(true);
        t->open();
    }
    const int plaatsV = uitslag.fieldIndex(QStringLiteral("Plaatscijfer"));
    const int snelste = uitslag.fieldIndex(QStringLiteral("Snelste"));
    const int vernrV = uitslag.fieldIndex(QStringLiteral("Vernr"));
    const int lidnrV = uitslag.fieldIndex(QStringLiteral("Lidnr"));
    const int mee = uitslag.fieldIndex(QStringLiteral("Mee"));
    const int naam = uitslag.fieldIndex(QStringLiteral("Naam"));
    const int woonplaats = uitslag.fieldIndex(QStringLiteral("Plaats"));
    Field eersteDuif = leden.field(QStringLiteral("EersteDuif"));
    Field lidVernr = leden.field(QStringLiteral("Vernr"));
    Field lidLidnr = leden.field(QStringLiteral("Lidnr"));
    Field lidMee = leden.field(QStringLiteral("Mee"));
    Field lidNaam = leden.field(QStringLiteral("Naam"));
    Field lidPlaats = leden.field(QStringLiteral("Plaats"));
    Field plVernr = plaatsen.field(QStringLiteral("Vernr"));
    Field plLidnr = plaatsen.field(QStringLiteral("Lidnr"));
    Field plPlaats = plaatsen.field(QStringLiteral("Plaatscijfer"));

    // Filled without the link to the fancier; read through it.
    dm.dsKrantLeden.setEnabled(false);
    {
        TableTransaction transactie{&uitslag, &leden, &plaatsen};
        for (uitslag.first(); !uitslag.eof(); uitslag.next()) {
            const int plaats = uitslag.fieldAt(plaatsV).asInteger();
            if (plaats <= 0)
                continue;
            const QString vernr = uitslag.fieldAt(vernrV).asString();
            const QString lidnr = uitslag.fieldAt(lidnrV).asString();
            // One row per place: the ranking gives every place once, so
            // the first place is a key of its fancier.
            if (uitslag.fieldAt(snelste).asInteger() == 1) {
                leden.insert();
                eersteDuif.setAsInteger(plaats);
                lidVernr.setAsString(vernr);
                lidLidnr.setAsString(lidnr);
                lidMee.setAsInteger(uitslag.fieldAt(mee).asInteger());
                lidNaam.setAsString(uitslag.fieldAt(naam).asString());
                lidPlaats.setAsString(uitslag.fieldAt(woonplaats).asString());
                leden.post();
            }
            plaatsen.insert();
            plVernr.setAsString(vernr);
            plLidnr.setAsString(lidnr);
            plPlaats.setAsInteger(plaats);
            plaatsen.post();
        }
        transactie.commit();
    }
    uitslag.first();
    dm.dsKrantLeden.setEnabled(true);
    leden.first();
}

KrantUitslag MaakKrantUitslag(AppContext &context, const UitslagLijstInvoer &kop, const QString &extraTekst)
{
    TDM &dm = context.dm;
    QString &maximum = context.instellingen.edKranteUitslagMax;
    if (!IsNumeriek(maximum))
        maximum = QStringLiteral("99");
    const int limiet = maximum.toInt();

    VulKrantTabellen(dm);
    Table &leden = dm.tbKrantLeden;
    Table &plaatsen = dm.tbKrantPlaatsen;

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
