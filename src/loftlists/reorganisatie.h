#pragma once

#include "base/tabledef.h"

class Table;

// The structure of the scratch table "~TmpHok.db": the register's fields
// and its primary key, no other index.
TableDef TmpHokDefinitie();

// Removes the ring prefix from every row of the register, for all members,
// in one transaction over the register and the scratch table (all or
// nothing). The scratch table is made anew and keeps the moved rows. Per
// ring (member, year, number) a row that had no prefix keeps its data; of
// the rows with a prefix the one with the highest prefix in text order is
// moved, the others are dropped. The register is left unfiltered; the
// caller sets its view again.
void ReorganiseerHoklijsten(Table &hoklijst, Table &tmpHok);
