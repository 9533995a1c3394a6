#pragma once

#include <QString>
#include <QStringList>

class MessageService;
class Table;

// What splitting a flight and copying one share: the new flight codes, the
// question before an existing release is replaced, and the release rows
// they make.

// The code as the edits take it: blanks around it dropped, upper case.
QString NieuweVluchtcode(const QString &invoer);

// For every code that is a release already, in descending code order, the
// question "Vlucht overschrijven?". True when none exists or every answer
// was Yes; the first No ends the questions. Nothing is deleted here, so a No
// to the second code leaves the first release as it was.
bool MagOverschrijven(Table &lossingen, const QStringList &codes, MessageService &msg);

// Replaces the releases of the codes by copies of the release bron: every
// field but the code, so that a copied ZLU or overnight flight keeps its
// rules. One transaction: all rows or none. Throws TableError (nothing
// changed) when a row cannot be written, KorvelError when bron is gone.
void MaakLossingen(Table &lossingen, const QString &bron, const QStringList &codes);

// Puts the releases table on the release of the code (opening it when
// closed); false, and the table where it was, when there is none.
bool ZoekLossing(Table &lossingen, const QString &code);
