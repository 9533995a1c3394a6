#pragma once

#include <QString>
#include <QStringList>

class MessageService;
class ProgressSink;
class TDM;

// The season closing: empties the releases table and deletes the flight
// files, points and places files, extra texts, championship tables and
// consignment notes of the data folder and of every mode folder, the files
// of the scratch folder "Tmp" and the UDP files of the other UDP import
// folder. The loft lists and the members are never touched.

struct SeizoensafsluitingKeuze
{
    bool Lossingsgegevens = true; // empty "Lossing.db"
    bool Vluchten = true;         // delete the files of the season
};

// The masks of the files deleted in the data folder and each mode folder;
// "?" stands for one character, "*" for any run, case is ignored.
const QStringList &Seizoensmaskers();

// The mode folders after the data folder itself, in the order they are cleaned.
const QStringList &Seizoensmodusmappen();

// Runs the season closing (the dialog's two questions come first). udpMap is
// the other folder for reading UDP files (the setting TramonDir): its
// "*.UDP" files are deleted only when it is a full path to an existing
// folder; an empty or relative value is refused with a message, as it would
// otherwise point into the program folder. Only regular files go there, no
// link and no hidden file. When that folder lies outside the program folder
// and holds such files, a question naming the folder and their number comes
// before anything is deleted; No throws AbortError and nothing changes. The
// hourglass shows while the work runs. A file that cannot be deleted is
// passed over. Throws TableError when the releases table cannot be emptied.
void SluitSeizoenAf(TDM &dm, const QString &udpMap, const SeizoensafsluitingKeuze &keuze, MessageService &messages,
                    ProgressSink &voortgang);
