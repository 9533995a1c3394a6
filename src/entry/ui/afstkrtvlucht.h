#pragma once

#include <QString>

struct AppContext;
class Afdrukdiensten;

// The distance map of the flight open in the basketing list: computed by
// the calculator, written as "~AfstKrt.txt" in the program folder and shown
// in the text viewer, from which it can be printed. When the calculator
// gives no answers the reason is shown and no map is written.
void ToonAfstandenkaartVlucht(AppContext &context, Afdrukdiensten &afdrukdiensten, const QString &vluchtcode);
