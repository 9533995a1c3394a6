#pragma once

#include "frame/sjabloon.h"

#include <QString>

class MessageService;
class TDM;

// Brings a club table on disk to the current structure when it lacks one of
// its marker fields (field names compared exactly, case included):
//
//   Leden.db     LL_Naam
//   losplts.db   Longitude, Losplaatscode, OpAfstandenkaart
//   Lossing.db   ZLU_KortsteAfstand
//   Hoklijst.db  Entdatum_DD
//
// The new table is built beside the old one first: the empty table of the
// template archive receives every row of the old table by field name, and
// the fill-in pass runs on it. Only when all that has worked is the old
// table set aside under its "~" name (replacing the one of an earlier
// upgrade) and the new one put in its place; so if the upgrade cannot finish,
// the club's table stays where and as it was.
//
// Each returns true when the table was current or has been upgraded. When
// the template archive does not give a usable empty table, or not every row
// could be copied, the table's message is shown ("Het Ledenbestand kon niet
// worden geupdate", ...) and the result is false. A missing table, or a
// failure of the table layer while copying or renaming, throws TableError.
// The data source's enabled state and the open state of the data module's
// table object are as they were before.
//
// The fill-in passes: in the members table, when the old structure lacked
// OpLedenlijst it becomes true, when it lacked Jeugdlid2 the board roles,
// Basislid, Donateur and Jeugdlid2 become false, and when it lacked
// SpelerSoort that becomes 1 for youth members (Jeugdlid2) and 0 for the
// others. In the loft lists, when the old structure lacked Entdatum_DD,
// Geent and Selectie1..Selectie10 become false.

// map: the folder of the members table ("Data", "Data/Inkorf", ...; a
// trailing "/" or "\" is allowed).
bool UpgradeLeden(TDM &dm, MessageService &messages, const QString &map, const EmptFil &sjabloon = EmptFil());
bool UpgradeLosplaatsen(TDM &dm, MessageService &messages, const EmptFil &sjabloon = EmptFil());
bool UpgradeLossing(TDM &dm, MessageService &messages, const EmptFil &sjabloon = EmptFil());
bool UpgradeHoklijst(TDM &dm, MessageService &messages, const EmptFil &sjabloon = EmptFil());

struct TableDef;

// True when a table file of the given name (one of the four above, found
// ignoring case) with this structure is one that its upgrade brings to the
// current structure: it lacks a marker field, and every field it has is a
// field of the current structure of the same kind and no wider, its key is
// the current one and each index is one of the current ones. A table from a
// backup or from another computer may be such an older one.
bool IsOudeOpbouw(const QString &bestandsnaam, const TableDef &opbouw);
