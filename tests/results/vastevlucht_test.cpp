// The fixed flight of vastevlucht.h written as a flight file and computed
// whole with the real calculator; every file the two leave behind is
// compared with the files in testdata/results/vast. Text files are compared
// byte for byte; a table file by its structure and its rows (in storage
// order, every value quoted as SQLite quotes it), since the pages of a
// database file need not lie the same way to hold the same data.
//
// The expected files (see testdata/results/README.md) were written by this
// test itself, once, from the code as it stood before the reading, writing
// and computing paths were made to work on bytes. They stay as they are: a
// change of any byte is a change of the program's output and needs a reason
// of its own.
#include "vastevlucht.h"

#include "tabelinhoud.h"
#include "vastebestanden.h"

#include <QDir>
#include <QDirIterator>

#include <map>

namespace {

// Every file below the folder by its path, the settings store and the
// calculator left out; a table file under its name with ".rijen" added.
std::map<QString, QByteArray> bestanden(const QString &map)
{
    std::map<QString, QByteArray> uit;
    QDirIterator it(map, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pad = it.next();
        const QString naam = QDir(map).relativeFilePath(pad);
        if (naam == QLatin1String("instellingen") || naam.startsWith(QLatin1String("instellingen/")))
            continue;
        if (naam.endsWith(QLatin1String(".db")))
            uit[naam + QStringLiteral(".rijen")] = tabelInhoud(pad);
        else if (!naam.endsWith(QLatin1String("-journal")))
            uit[naam] = readBytes(pad);
    }
    return uit;
}

TEST_F(VasteVlucht, FilesOfTheWrittenFlightAndTheComputedResult)
{
    schrijfVlucht();
    const QByteArray geschreven = readBytes(QStringLiteral("Data/QXDNA01"));
    UitslagBerekening b(*ctx);
    bereken(b);
    for (Table *t : dm->allTables())
        t->close();

    std::map<QString, QByteArray> uit = bestanden(folder.path());
    uit[QStringLiteral("QXDNA01.geschreven")] = geschreven;
    vergelijkMetVast(QStringLiteral("results/vast"), uit);
}

} // namespace
