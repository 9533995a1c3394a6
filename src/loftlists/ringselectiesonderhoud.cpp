/*
 * Writes waarde into the ticked selection fields; Hoklijst::WijzigElkeRing walks the rings and
 * runs the callback for them.
 */
#include "loftlists/ringselectiesonderhoud.h"

#include "loftlists/hoklijst.h"

void ZetRingSelecties(Table &hoklijst, const std::array<bool, 10> &aangevinkt, bool waarde)
{
    Hoklijst::WijzigElkeRing(hoklijst, [&]() {
        for (int n = 0; n < Hoklijst::AantalSelecties; ++n)
            if (aangevinkt[n])
                hoklijst.setValue(Hoklijst::SelectieVeld(n + 1), waarde);
    });
}
