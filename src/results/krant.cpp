/*
 * Turns the computed result into the compact newspaper list, with one entry per fancier followed
 * by his places. VulKrantTabellen rebuilds two work tables from the result, one row per fancier
 * and one per place; LoopKrantLeden walks the fanciers and gives a callback a reader on the places
 * of each; MaakKrantUitslag calls both in that order and formats the lines. The work tables belong
 * to the data module and are emptied on each run, so the walk relies on them having been filled
 * first.
 */
#include "results/krant.h"

#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/instellingen.h"
#include "results/extrtkst.h"
#include "results/uitslaglijst.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

constexpr int kPlaatsenPerRegel = 10;

} // namespace

void VulKrantTabellen(TDM &dm)
{
    Table &uitslag = dm.tbUitslag;
    Table &leden = dm.tbKrantLeden;
    Table &plaatsen = dm.tbKrantPlaatsen;
    uitslag.ensureOpen();
    // Both work tables are closed, created anew and opened before the field positions are asked
    // for, so nothing of an earlier flight remains in them.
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
    // The new rows by field position.
    std::vector<RowValue> lid(std::size_t(leden.fieldCount()));
    std::vector<RowValue> plaats(std::size_t(plaatsen.fieldCount()));
    // Returns a reference into the row vector. The references taken below stay valid only as long
    // as lid and plaats are not resized; writing through them fills the row that insertRow takes.
    const auto veld = [](std::vector<RowValue> &rij, Table &t, const char *naam) -> RowValue & {
        return rij.at(std::size_t(t.fieldIndex(QString::fromLatin1(naam))));
    };
    RowValue &eersteDuif = veld(lid, leden, "EersteDuif");
    RowValue &lidVernr = veld(lid, leden, "Vernr");
    RowValue &lidLidnr = veld(lid, leden, "Lidnr");
    RowValue &lidMee = veld(lid, leden, "Mee");
    RowValue &lidNaam = veld(lid, leden, "Naam");
    RowValue &lidPlaats = veld(lid, leden, "Plaats");
    RowValue &plVernr = veld(plaats, plaatsen, "Vernr");
    RowValue &plLidnr = veld(plaats, plaatsen, "Lidnr");
    RowValue &plPlaats = veld(plaats, plaatsen, "Plaatscijfer");

    // Filled without the link to the fancier; read through it.
    dm.dsKrantLeden.setEnabled(false);
    {
        // One transaction spans the reading of the result and the filling of both tables, so the
        // commit after the loop covers the fanciers and their places together.
        TableTransaction transactie{&uitslag, &leden, &plaatsen};
        RowReader rij(uitslag, uitslag.fieldBits({QStringLiteral("Plaatscijfer"), QStringLiteral("Snelste"),
                                                  QStringLiteral("Vernr"), QStringLiteral("Lidnr"), QStringLiteral("Mee"),
                                                  QStringLiteral("Naam"), QStringLiteral("Plaats")}));
        while (rij.next()) {
            const int p = rij.integer(plaatsV);
            // Rows without a positive place take no part: they add neither a place nor a fancier,
            // even when Snelste is 1.
            if (p <= 0)
                continue;
            const QStringView vernr = rij.text(vernrV);
            const QStringView lidnr = rij.text(lidnrV);
            // One row per place: the ranking gives every place once, so
            // the first place is a key of its fancier.
            if (rij.integer(snelste) == 1) {
                // Only the row with Snelste 1 makes a fancier row, so EersteDuif holds the place
                // of that pigeon. With places 4, 9 and 30, of which 4 has Snelste 1, one fancier
                // row with 4 and three place rows are written.
                eersteDuif = RowValue::number(p);
                lidVernr = RowValue::of(vernr);
                lidLidnr = RowValue::of(lidnr);
                lidMee = RowValue::number(rij.integer(mee));
                lidNaam = RowValue::of(rij.text(naam));
                lidPlaats = RowValue::of(rij.text(woonplaats));
                leden.insertRow(lid);
            }
            plVernr = RowValue::of(vernr);
            plLidnr = RowValue::of(lidnr);
            plPlaats = RowValue::number(p);
            plaatsen.insertRow(plaats);
        }
        transactie.commit();
    }
    // The result is put on its first row before the fancier source is enabled again, and the
    // fancier table moves to its first row last, when its source is already active.
    uitslag.first();
    dm.dsKrantLeden.setEnabled(true);
    leden.first();
}

// Calls elk once per fancier with a reader limited to his places, until elk returns false or the
// fanciers run out. The two key fields are added to ledenVelden, so a caller names only the fields
// it reads itself. The places reader is reused for the next fancier, so a callback must not keep
// it.
void LoopKrantLeden(TDM &dm, quint64 ledenVelden,
                    const std::function<bool(const RowReader &lid, RowReader &plaatsen)> &elk)
{
    Table &leden = dm.tbKrantLeden;
    Table &plaatsen = dm.tbKrantPlaatsen;
    const int vernr = leden.fieldIndex(QStringLiteral("Vernr"));
    const int lidnr = leden.fieldIndex(QStringLiteral("Lidnr"));
    {
        DataSourceStand los({&dm.dsKrantLeden}, false);
        RowReader lid(leden, ledenVelden | leden.fieldBits({QStringLiteral("Vernr"), QStringLiteral("Lidnr")}));
        std::optional<RowReader> plaats;
        while (lid.next()) {
            // Club and member number serve as both lower and upper bound, which narrows the places
            // to this one fancier. They are copied into strings, so the key does not depend on the
            // reader's text views.
            const QVariantList sleutel{lid.text(vernr).toString(), lid.text(lidnr).toString()};
            if (plaats)
                plaats->restart(sleutel, sleutel);
            else
                plaats.emplace(plaatsen, plaatsen.fieldBits({QStringLiteral("Plaatscijfer")}), sleutel, sleutel);
            if (!elk(lid, *plaats))
                break;
        }
    }
    leden.first();
}

KrantUitslag MaakKrantUitslag(AppContext &context, const UitslagLijstInvoer &kop, const QString &extraTekst)
{
    TDM &dm = context.dm;
    // A reference to the setting itself: a value that is not numeric is replaced by 99 in the
    // settings too, not just for this list.
    QString &maximum = context.instellingen.edKranteUitslagMax;
    if (!IsNumeriek(maximum))
        maximum = QStringLiteral("99");
    const int limiet = maximum.toInt();

    VulKrantTabellen(dm);
    Table &leden = dm.tbKrantLeden;
    const int naam = leden.fieldIndex(QStringLiteral("Naam"));
    const int mee = leden.fieldIndex(QStringLiteral("Mee"));
    const int plaatscijfer = dm.tbKrantPlaatsen.fieldIndex(QStringLiteral("Plaatscijfer"));

    KrantUitslag krant;
    const QStringList titel = UitslagLijst::Kopregels(kop, true);
    // The weather alone: the newspaper leaves out the group counts.
    krant.regels << titel[0] << titel[1] << QString() << titel[2] << QStringLiteral(" Weer: ") + kop.weer << QString()
                 << QStringLiteral(" Naam                 ( AP/Mee)    Plaatscijfers   ") << QString();

    QList<int> lijst;
    LoopKrantLeden(
        dm, leden.fieldBits({QStringLiteral("Naam"), QStringLiteral("Mee")}),
        [&](const RowReader &lid, RowReader &plaatsen) {
            // Set from within the walk, so it tells that at least one fancier was listed; without
            // one the lines hold the headings and any extra text.
            krant.kopregels = true;
            lijst.clear();
            while (plaatsen.next())
                lijst << plaatsen.integer(plaatscijfer);
            // The number before the slash counts all his places, also those the limit leaves out
            // below. leftJustified does not cut, so a name longer than 20 makes the line wider.
            QString regel = QStringLiteral(" ") + lid.text(naam).toString().leftJustified(20, QLatin1Char(' ')) +
                            QStringLiteral(" (") + RechtsUitgelijndOngeknipt(QString::number(int(lijst.size())), 3) +
                            QLatin1Char('/') + RechtsUitgelijndOngeknipt(QString::number(lid.integer(mee)), 3) +
                            QStringLiteral(") ");
            // Taken from the real width of the start of the line, so the places on following lines
            // stand under the first ones even after a long name.
            const QString vervolg(regel.size(), QLatin1Char(' '));
            int opRegel = 0;
            for (int i = 0; i < lijst.size() && i < limiet; ++i) {
                // The line is closed only when another place follows, so ten places give one line
                // and no empty second one. With 23 places and a limit of 99 the lines hold 10, 10
                // and 3; with a limit of 15 they hold 10 and 5.
                if (opRegel == kPlaatsenPerRegel) {
                    krant.regels << regel;
                    regel = vervolg;
                    opRegel = 0;
                }
                regel += RechtsUitgelijndOngeknipt(QString::number(lijst[i]), 5);
                ++opRegel;
            }
            // Writes the last, partly or just filled line. With a limit of 0 no place was added,
            // so the fancier gets no line at all.
            if (opRegel > 0)
                krant.regels << regel;
            return true;
        });

    // An empty text still adds its empty line.
    if (!extraTekst.isEmpty() && QFileInfo::exists(extraTekst))
        krant.regels << QString() << ExtraTekst::Laad(extraTekst);
    return krant;
}
