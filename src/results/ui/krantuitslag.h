#pragma once

struct AppContext;
class Afdrukdiensten;
class TfmUitslag;

// "Krant uitslag": the computed result of the window as a newspaper list in
// the print preview, where it can still be edited before it is printed or
// saved as a text file. Each call builds the list afresh.
void ToonKrantUitslag(AppContext &context, Afdrukdiensten &afdrukdiensten, TfmUitslag &uitslag);
