#include "base/bestandskiezer.h"

#include "base/gebruikersinstellingen.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// A path written on Windows (a drive "c:\Tramon", a share "\\server\map")
// means nothing elsewhere: here it would be a file name in the current
// folder.
bool IsWindowspad(const QString &map)
{
#ifdef Q_OS_WIN
    Q_UNUSED(map);
    return false;
#else
    static const QRegularExpression station(QStringLiteral("^[A-Za-z]:"));
    return map.contains(QLatin1Char('\\')) || station.match(map).hasMatch();
#endif
}

// The folder where it is there, else the nearest folder above it that is
// there and no root; empty where there is none.
QString BestaandErboven(const QString &pad)
{
    for (QString map = pad;;) {
        if (QFileInfo(map).isDir())
            return map;
        const QString boven = QFileInfo(map).path();
        if (boven == map || QDir(boven).isRoot())
            return {};
        map = boven;
    }
}

} // namespace

Bestandskiezer::Bestandskiezer(QString programmamap) : m_programmamap(std::move(programmamap))
{}

Bestandskiezer::Start Bestandskiezer::Beginpunt(const Vraag &vraag) const
{
    const QDir programmamap(m_programmamap);
    Start start{programmamap.absolutePath(), vraag.naam};
    const QString onthouden = vraag.doel.isEmpty() ? QString() : gebruikersinstellingen().value(vraag.doel).toString();
    for (const QString &map : {onthouden, vraag.map}) {
        if (map.isEmpty() || IsWindowspad(map))
            continue;
        QString pad = QDir::cleanPath(programmamap.absoluteFilePath(map));
        if (vraag.erboven && map == onthouden)
            pad = BestaandErboven(pad);
        if (!pad.isEmpty() && QFileInfo(pad).isDir()) {
            start.map = pad;
            break;
        }
    }
    return start;
}

QString Bestandskiezer::Kies(QObject *ouder, const Vraag &vraag)
{
    if (!m_dialoog)
        throw std::logic_error("Bestandskiezer: geen dialoog");
    const QString pad = m_dialoog(ouder, vraag, Beginpunt(vraag));
    if (!pad.isEmpty())
        Onthoud(vraag.doel,
                vraag.soort == Soort::Map ? QFileInfo(pad).absoluteFilePath() : QFileInfo(pad).absolutePath());
    return pad;
}

void Bestandskiezer::Onthoud(const QString &doel, const QString &map)
{
    if (!doel.isEmpty() && !map.isEmpty())
        gebruikersinstellingen().setValue(doel, map);
}
