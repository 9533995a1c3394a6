#pragma once

#include <array>

class Table;

// Sets the ticked selection flags (aangevinkt[0] is Selectie1) to waarde on
// every ring of the view, in one transaction; the unticked flags stay as they
// are. The register is left on its first row.
void ZetRingSelecties(Table &hoklijst, const std::array<bool, 10> &aangevinkt, bool waarde);
