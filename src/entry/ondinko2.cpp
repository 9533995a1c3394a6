/*
 * Keeps the ticks of the participant dialog in the settings store and narrows the members table to
 * the chosen club for as long as the dialog needs it.
 */
#include "entry/ondinko2.h"

#include "entry/gebruikersopties.h"
#include "frame/datmod.h"

namespace OndInko2 {

void LaadKeuzes(Keuzes &keuzes)
{
    OptieLezer lezer;
    // The stored names count from 1 and the array from 0: mee[0] is "DuifMee1" and mee[13] is
    // "DuifMee14".
    for (int k = 0; k < 14; ++k)
        lezer.lees(QStringLiteral("DuifMee%1").arg(k + 1), keuzes.mee[k]);
    for (int k = 0; k < 14; ++k)
        lezer.lees(QStringLiteral("Uitslag%1").arg(k + 1), keuzes.uitslag[k]);
}

void BewaarKeuzes(const Keuzes &keuzes)
{
    OptieSchrijver schrijver;
    for (int k = 0; k < 14; ++k)
        schrijver.schrijf(QStringLiteral("DuifMee%1").arg(k + 1), keuzes.mee[k]);
    for (int k = 0; k < 14; ++k)
        schrijver.schrijf(QStringLiteral("Uitslag%1").arg(k + 1), keuzes.uitslag[k]);
}

void FilterOpVereniging(TDM &dm, const QString &vernr)
{
    dm.tbLeden.ensureOpen();
    dm.tbLeden.setFilter({FilterCondition{QStringLiteral("Vernr"), FilterCondition::Op::Equal, vernr}});
    dm.tbLeden.first();
}

void FilterUit(TDM &dm)
{
    if (dm.tbLeden.isOpen())
        dm.tbLeden.clearFilter();
}

} // namespace OndInko2
