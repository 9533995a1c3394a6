/*
 * Closes the program's own club tables, then walks a fixed list of table files and reindexes those
 * that must be there or are found. Progress goes to the ProgressSink, failures to the
 * MessageService. A table that does not open ends the run, while one that fails to reindex is only
 * reported.
 */
#include "app/indexeren.h"

#include "app/datmod.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/table.h"

#include <QDir>
#include <QFileInfo>

// Gives 23 paths: four marked altijd, two optional ones beside them, eight from GroepA to GroepD
// and nine from Inkorf, ZLU and Samensp.
QList<TeIndexerenTabel> TeIndexerenTabellen()
{
    QList<TeIndexerenTabel> lijst;
    const QDir data(FileNames::DataFolder);
    for (const char *naam : {"Leden.db", "Losplts.db", "Lossing.db", "Hoklijst.db"})
        lijst << TeIndexerenTabel{data.filePath(QString::fromLatin1(naam)), true};
    for (const char *naam : {"KampSrt.db", "KampVlu.db"})
        lijst << TeIndexerenTabel{data.filePath(QString::fromLatin1(naam)), false};
    for (const char *map : {"GroepA", "GroepB", "GroepC", "GroepD"})
        for (const char *naam : {"KampSrt.db", "KampVlu.db"})
            lijst << TeIndexerenTabel{data.filePath(QString::fromLatin1(map) + QLatin1Char('/') + QString::fromLatin1(naam)),
                                      false};
    for (const char *map : {"Inkorf", "ZLU", "Samensp"})
        for (const char *naam : {"KampSrt.db", "KampVlu.db", "Leden.db"})
            lijst << TeIndexerenTabel{data.filePath(QString::fromLatin1(map) + QLatin1Char('/') + QString::fromLatin1(naam)),
                                      false};
    return lijst;
}

bool IndexeerBestanden(TDM &dm, MessageService &messages, ProgressSink &voortgang)
{
    // These stay closed on return, so the caller has to open them again before using them.
    for (Table *t : {&dm.tbLosplaatsen, &dm.tbLeden, &dm.tbLossingen, &dm.tbHoklijsten, &dm.tbKampSrt, &dm.tbKampVlu})
        t->close();

    for (const TeIndexerenTabel &tabel : TeIndexerenTabellen()) {
        const QFileInfo info(tabel.pad);
        Table tbIndex(info.path(), info.fileName());
        // A table marked altijd goes on to open() even when its file is absent.
        if (!tabel.altijd && !tbIndex.exists())
            continue;
        const QString getoond = QDir::toNativeSeparators(tabel.pad);
        voortgang.status(QStringLiteral(" Indexeren ") + getoond + QStringLiteral(" ..."));
        try {
            tbIndex.open();
        } catch (const TableError &e) {
            voortgang.status(QString());
            messages.inform(e.message(), QStringLiteral("Fout!"), MessageService::Kind::Error);
            return false;
        }
        try {
            tbIndex.reindex();
        } catch (const TableError &e) {
            // The loop goes on after this, so a true result does not mean that each reindex
            // succeeded.
            messages.inform(getoond + QStringLiteral(" kon niet worden gereorganiseerd!\n\n") + e.message(),
                            QStringLiteral("Indexeren bestanden"), MessageService::Kind::Error);
        }
        tbIndex.close();
        voortgang.status(QString());
    }
    voortgang.status(QStringLiteral("Indexeren voltooid"));
    return true;
}
