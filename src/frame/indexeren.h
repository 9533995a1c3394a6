#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MessageService;
class ProgressSink;
class TDM;

// The re-index of the lasting tables of the data folder and of every mode
// folder: each listed table that exists gets its indexes rebuilt and its file
// checked, while no table object of the program has it open.

struct TeIndexerenTabel
{
    QString pad; // relative to the program folder
    bool altijd; // re-indexed without a test that it exists
};

// The tables in the order of the re-index.
QList<TeIndexerenTabel> TeIndexerenTabellen();

// Closes the data module's tables on these files and re-indexes them. A table
// that cannot be opened (missing, damaged, or held by another program) or
// whose indexes cannot be rebuilt is reported and passed over, and the run
// goes on with the others. The result: the tables passed over, as shown.
QStringList IndexeerBestanden(TDM &dm, MessageService &messages, ProgressSink &voortgang);

// The closing message of a run that passed over these tables.
QString IndexerenVoltooidTekst(const QStringList &overgeslagen);
