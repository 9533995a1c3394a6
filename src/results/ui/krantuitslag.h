#pragma once

#include <QStringList>

struct AppContext;
class Afdrukdiensten;
class TfmUitslag;

// "Krant uitslag": the computed result of the window as a newspaper list in
// the print preview, where it can still be edited before it is printed or
// saved as a text file. Each call builds the list afresh.
void ToonKrantUitslag(AppContext &context, Afdrukdiensten &afdrukdiensten, TfmUitslag &uitslag);

// Shows a list modally in the print preview under the caption, its text
// editable while it is shown; afdrukTitel is the title of its print job,
// naam the list's own name for a PDF file. The heading lines are set by the
// caller.
void ToonInAfdrukScherm(Afdrukdiensten &afdrukdiensten, const QStringList &regels, const QString &titel,
                        const QString &afdrukTitel, const QString &naam);
