/*
 * Brings a typed vaccination date into its stored form and writes it to, or clears it from, the
 * rings of a loft list. ZetEntingen stores the three text parts and does not look at datum, so the
 * caller has to test that first. Both table functions leave the walk over the rows to
 * Hoklijst::WijzigElkeRing and only set fields of the current row.
 */
#include "loftlists/entingenzetten.h"

#include "base/table.h"
#include "base/verutil2.h"
#include "loftlists/hoklijst.h"
#include "loftlists/hoklond.h"

namespace {

const QString kDag = QStringLiteral("Entdatum_DD");
const QString kMaand = QStringLiteral("Entdatum_MM");
const QString kJaar = QStringLiteral("Entdatum_JJJJ");
const QString kGeent = QStringLiteral("Geent");

} // namespace

Entdatum ControleerEntdatum(const QString &dag, const QString &maand, const QString &jaar)
{
    Entdatum e{DagNaVerlaten(dag), MaandNaVerlaten(maand), JaarNaVerlaten(jaar), std::nullopt};
    if (IsNumeriek(e.dag) && IsNumeriek(e.maand) && IsNumeriek(e.jaar)) {
        // Uses the completed parts, so a typed "24" is tested as 2024. For 31-04-2024 QDate is
        // invalid and datum stays empty, while the texts are still returned.
        const QDate d(e.jaar.toInt(), e.maand.toInt(), e.dag.toInt());
        if (d.isValid() && d.year() >= 1)
            e.datum = d;
    }
    return e;
}

void ZetEntingen(Table &hoklijst, const Entdatum &datum, bool overschrijven)
{
    Hoklijst::WijzigElkeRing(hoklijst, [&]() {
        // The day alone decides whether a ring counts as vaccinated; month, year and Geent are not
        // looked at.
        if (!overschrijven && !hoklijst.str(kDag).isEmpty())
            return;
        hoklijst.setValue(kDag, datum.dag);
        hoklijst.setValue(kMaand, datum.maand);
        hoklijst.setValue(kJaar, datum.jaar);
        hoklijst.setValue(kGeent, true);
    });
}

void VerwijderEntingen(Table &hoklijst)
{
    Hoklijst::WijzigElkeRing(hoklijst, [&]() {
        hoklijst.setValue(kDag, QString());
        hoklijst.setValue(kMaand, QString());
        hoklijst.setValue(kJaar, QString());
        hoklijst.setValue(kGeent, false);
    });
}
