#include "frame/seizoensafsluiting.h"

#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "frame/datmod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

// The listed files deleted from the last to the first. A link is removed as
// a link, never its target; with alleenGewone only what is still a regular
// file goes.
void verwijderLijst(const QDir &dir, const QStringList &namen, ProgressSink &voortgang, bool alleenGewone = false)
{
    for (auto it = namen.crbegin(); it != namen.crend(); ++it) {
        const QString pad = dir.filePath(*it);
        if (alleenGewone) {
            const QFileInfo info(pad);
            if (info.isSymLink() || !info.isFile())
                continue;
        }
        voortgang.status(QStringLiteral("Verwijderen ") + *it);
        QFile::remove(pad);
    }
}

// The files of the folder whose names match one of the masks by the
// program's name rule, in name order.
QStringList passend(const QDir &dir, QDir::Filters soort, const QStringList &maskers)
{
    QStringList namen = dir.entryList(soort, QDir::Name | QDir::IgnoreCase);
    namen.removeIf([&maskers](const QString &naam) {
        return std::none_of(maskers.cbegin(), maskers.cend(),
                            [&naam](const QString &masker) { return fileNameMatches(naam, masker); });
    });
    return namen;
}

// The matching files are listed first and deleted from the last to the first.
void verwijder(const QString &map, const QStringList &maskers, ProgressSink &voortgang)
{
    const QDir dir(map);
    verwijderLijst(dir, passend(dir, QDir::Files | QDir::Hidden | QDir::System, maskers), voortgang);
}

bool isMap(const QString &pad)
{
    return QFileInfo(pad).isDir();
}

// True when the folder is the program folder or lies below it, links
// followed.
bool inProgrammamap(const QString &map)
{
    const QString pad = QFileInfo(map).canonicalFilePath();
    const QString programmamap = QFileInfo(QDir::currentPath()).canonicalFilePath();
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity hoofdletters = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity hoofdletters = Qt::CaseSensitive;
#endif
    const QString eronder = programmamap.endsWith(QLatin1Char('/')) ? programmamap : programmamap + QLatin1Char('/');
    return !pad.isEmpty() && (pad.compare(programmamap, hoofdletters) == 0 || pad.startsWith(eronder, hoofdletters));
}

// The UDP files of the other UDP import folder that the closing deletes,
// known before anything is deleted.
struct UdpOpruiming
{
    QString map; // empty: nothing is deleted there
    QStringList bestanden;
    bool buiten = false; // outside the program folder
};

// Only regular files named "*.UDP" in any case go: no link (its target
// lies anywhere) and no hidden file (the user does not see it, so the
// number asked about would not be what the user sees).
UdpOpruiming udpOpruiming(const QString &udpMap)
{
    UdpOpruiming o;
    if (udpMap.trimmed().isEmpty() || QDir::isRelativePath(udpMap) || !isMap(udpMap))
        return o;
    const QDir dir(udpMap);
    o.map = QFileInfo(udpMap).canonicalFilePath();
    o.bestanden = passend(dir, QDir::Files | QDir::NoSymLinks, {QStringLiteral("*.UDP")});
    o.buiten = !inProgrammamap(o.map);
    return o;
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
    // The setting may come from a backup or another computer: files outside
    // the program folder go only when the user has seen where and how many.
    const UdpOpruiming udp = keuze.Vluchten ? udpOpruiming(udpMap) : UdpOpruiming();
    if (udp.buiten && !udp.bestanden.isEmpty()) {
        const qsizetype n = udp.bestanden.size();
        const QString tekst =
            QStringLiteral("Ook worden buiten de Korvel-map, in de map voor het inlezen van UDP-bestanden\n\n%1\n\n%2 "
                           "verwijderd. Doorgaan?")
                .arg(QDir::toNativeSeparators(udp.map),
                     n == 1 ? QStringLiteral("1 UDP-bestand") : QStringLiteral("%1 UDP-bestanden").arg(n));
        if (messages.ask(tekst, QStringLiteral("Verwijderen UDP-bestanden"), MessageService::Kind::Warning,
                         MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
            throw AbortError();
    }
    voortgang.busy(true);
    const auto klaar = qScopeGuard([&voortgang] { voortgang.busy(false); });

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
    } else if (!udp.map.isEmpty()) {
        verwijderLijst(QDir(udp.map), udp.bestanden, voortgang, true);
    }
}
