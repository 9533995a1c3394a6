#pragma once

#include <QString>

// The rules of the pre-send check: the weekday that goes with a release
// date, and the costs and boxes as four digits.
namespace ControleGegevens {

// The Dutch weekday ("Zondag" .. "Zaterdag") of a date DDMMJJ in the year
// 20JJ; empty for a text that is no such date (too short, not digits, no
// such day, or the year digits "00").
QString Weekdag(const QString &ddmmjj);

// A typed number as the computing office takes it: "0000" for a text that is
// not a whole number, else zeros in front up to four characters.
QString VierCijfers(const QString &tekst);

} // namespace ControleGegevens
