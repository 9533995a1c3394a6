/*
 * Rebuilds the indexes of a fixed list of tables and collects the ones that failed.
 * TeIndexerenTabellen makes the list, IndexeerBestanden closes the shared table objects and works
 * through it one file at a time, and IndexerenVoltooidTekst turns the returned names into the
 * closing message. A failure of one table is shown and recorded, and the loop goes on.
 */
#include "frame/indexeren.h"

#include "base/filenames.h"
#include "base/messages.h"
#include "base/table.h"
#include "frame/datmod.h"

#include <QDir>
#include <QFileInfo>

QList<TeIndexerenTabel> TeIndexerenTabellen()
{
    QList<TeIndexerenTabel> lijst;
    const QDir data(FileNames::DataFolder);
    using namespace FileNames;
    // These four are tried even when the file is absent, so a missing one is reported. The other
    // entries may be absent without a message. In all the list has 4 + 2 + 4 x 2 + 3 x 3 = 23
    // tables.
    for (const QString &naam : {LedenTabel, LosplaatsenSjabloon, LossingenTabel, HoklijstenTabel})
        lijst << TeIndexerenTabel{data.filePath(naam), true};
    for (const QString &naam : {KampSrtSjabloon, KampVluSjabloon})
        lijst << TeIndexerenTabel{data.filePath(naam), false};
    for (const char *map : {"GroepA", "GroepB", "GroepC", "GroepD"})
        for (const QString &naam : {KampSrtSjabloon, KampVluSjabloon})
            lijst << TeIndexerenTabel{data.filePath(QString::fromLatin1(map) + QLatin1Char('/') + naam), false};
    for (const char *map : {"Inkorf", "ZLU", "Samensp"})
        for (const QString &naam : {KampSrtSjabloon, KampVluSjabloon, LedenTabel})
            lijst << TeIndexerenTabel{data.filePath(QString::fromLatin1(map) + QLatin1Char('/') + naam), false};
    return lijst;
}

QStringList IndexeerBestanden(TDM &dm, MessageService &messages, ProgressSink &voortgang)
{
    // Must come before the loop: a table still open here would stand in the way of opening its
    // file exclusively. They are not opened again here, so that is left to the caller.
    for (Table *t : {&dm.tbLosplaatsen, &dm.tbLeden, &dm.tbLossingen, &dm.tbHoklijsten, &dm.tbKampSrt, &dm.tbKampVlu})
        t->close();

    const QString titel = QStringLiteral("Indexeren bestanden");
    QStringList overgeslagen;
    for (const TeIndexerenTabel &tabel : TeIndexerenTabellen()) {
        const QFileInfo info(tabel.pad);
        // A fresh table object per file, made from the folder and file name, apart from those of
        // the data module.
        Table tbIndex(info.path(), info.fileName());
        if (!tabel.altijd && !tbIndex.exists())
            continue;
        const QString getoond = QDir::toNativeSeparators(tabel.pad);
        voortgang.status(QStringLiteral(" Indexeren ") + getoond + QStringLiteral(" ..."));
        try {
            tbIndex.open();
        } catch (const TableError &e) {
            // The status is cleared here because the continue skips the clearing at the end of the
            // loop.
            voortgang.status(QString());
            messages.inform(QStringLiteral(" Bestand kan niet exclusief worden geopend!\n\n") + getoond +
                                QStringLiteral(" kon niet worden gereorganiseerd!\n\n") + e.message(),
                            titel, MessageService::Kind::Error);
            overgeslagen << getoond;
            continue;
        }
        try {
            tbIndex.reindex();
        } catch (const TableError &e) {
            messages.inform(getoond + QStringLiteral(" kon niet worden gereorganiseerd!\n\n") + e.message(), titel,
                            MessageService::Kind::Error);
            overgeslagen << getoond;
        }
        // Also reached after a failed rebuild, so the file does not stay open while the rest is
        // handled.
        tbIndex.close();
        voortgang.status(QString());
    }
    voortgang.status(QStringLiteral("Indexeren voltooid"));
    return overgeslagen;
}

QString IndexerenVoltooidTekst(const QStringList &overgeslagen)
{
    QString tekst = QStringLiteral(" Het indexeren van de bestanden is voltooid! ");
    if (!overgeslagen.isEmpty())
        tekst += QStringLiteral("\n\nNiet geïndexeerd:\n") + overgeslagen.join(QLatin1Char('\n'));
    return tekst;
}
