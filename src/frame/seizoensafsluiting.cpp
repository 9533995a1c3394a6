#include "frame/seizoensafsluiting.h"

#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "frame/datmod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The matching files are listed first and deleted from the last to the first.
void verwijder(const QString &map, const QStringList &maskers, ProgressSink &voortgang)
{
    QDir dir(map);
    dir.setNameFilters(maskers);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList namen = dir.entryList();
    for (auto it = namen.crbegin(); it != namen.crend(); ++it) {
        voortgang.status(QStringLiteral("Verwijderen ") + *it);
        QFile::remove(dir.filePath(*it));
    }
}

bool isMap(const QString &pad)
{
    return QFileInfo(pad).isDir();
}

} // namespace

const QStringList &Seizoensmaskers()
{
    static const QStringList maskers = QStringLiteral("QXDN???;QXPT???;QXDK???;QXTX???;QXPL???;QXPH???;KampSrt.*;"
                                                      "KampVlu.*;Vracht*.CSV")
                                           .split(QLatin1Char(';'));
    return maskers;
}

const QStringList &Seizoensmodusmappen()
{
    static const QStringList mappen{QStringLiteral("GroepA"), QStringLiteral("GroepB"), QStringLiteral("GroepC"),
                                    QStringLiteral("GroepD"), QStringLiteral("Inkorf"), QStringLiteral("ZLU"),
                                    QStringLiteral("Samensp")};
    return mappen;
}

void SluitSeizoenAf(TDM &dm, const QString &udpMap, const SeizoensafsluitingKeuze &keuze, MessageService &messages,
                    ProgressSink &voortgang)
{
    if (keuze.Lossingsgegevens) {
        voortgang.status(QStringLiteral("Verwijderen lossingsgegevens ..."));
        Table &lossingen = dm.tbLossingen;
        const bool wasOpen = lossingen.isOpen();
        lossingen.close();
        lossingen.emptyTable();
        if (wasOpen)
            lossingen.open();
        voortgang.status(QStringLiteral("Verwijderen lossingsgegevens voltooid!"));
    }
    if (!keuze.Vluchten)
        return;

    dm.tbKampSrt.close();
    dm.tbKampVlu.close();
    verwijder(FileNames::DataFolder, Seizoensmaskers(), voortgang);
    for (const QString &modus : Seizoensmodusmappen()) {
        const QString map = resolveIgnoringCase(FileNames::DataFolder, modus);
        if (isMap(map))
            verwijder(map, Seizoensmaskers(), voortgang);
    }
    const QString tmp = resolveIgnoringCase(QStringLiteral("."), QStringLiteral("Tmp"));
    if (isMap(tmp))
        verwijder(tmp, {QStringLiteral("*")}, voortgang);

    const QString titel = QStringLiteral("Seizoensafsluiting");
    if (udpMap.trimmed().isEmpty()) {
        messages.inform(QStringLiteral("Er is geen map voor het inlezen van UDP-bestanden ingesteld: er zijn geen "
                                       "UDP-bestanden verwijderd."),
                        titel, MessageService::Kind::Warning);
    } else if (QDir::isRelativePath(udpMap)) {
        messages.inform(QStringLiteral("De map voor het inlezen van UDP-bestanden \"%1\" is geen volledig pad: de "
                                       "UDP-bestanden daarin zijn niet verwijderd.\n\nGeef bij Instellingen, "
                                       "\"UDP-bestanden inlezen\" de volledige map op.")
                            .arg(udpMap),
                        titel, MessageService::Kind::Warning);
    } else if (isMap(udpMap)) {
        verwijder(udpMap, {QStringLiteral("*.UDP")}, voortgang);
    }
}
