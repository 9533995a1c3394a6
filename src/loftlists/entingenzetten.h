#pragma once

#include <QDate>
#include <QString>

#include <optional>

class Table;

// A vaccination date as typed in the three edits, brought into the form the
// window stores (two-digit day and month, four-digit year: "5" becomes "05",
// "24" becomes "2024"), and the calendar date it names. A date that does not
// exist (31 April, 29 February outside a leap year) or an empty or
// non-numeric part gives no date.
struct Entdatum
{
    QString dag;
    QString maand;
    QString jaar;
    std::optional<QDate> datum;
};
Entdatum ControleerEntdatum(const QString &dag, const QString &maand, const QString &jaar);

// Gives every ring of the view the date and Geent, in one transaction: with
// overschrijven every ring, otherwise only rings without a vaccination day.
// The register is left on its first row.
void ZetEntingen(Table &hoklijst, const Entdatum &datum, bool overschrijven);

// Empties the date and clears Geent on every ring of the view.
void VerwijderEntingen(Table &hoklijst);
