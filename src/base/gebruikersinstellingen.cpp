/*
 * Builds each settings store on demand from one shared organisation name, so redirecting the user
 * paths must come before a store is opened.
 */
#include "base/gebruikersinstellingen.h"

#include <QFileInfo>

namespace {

const QString kOrganisatie = QStringLiteral("Tordel");

} // namespace

QSettings gebruikersinstellingen()
{
    return QSettings(kOrganisatie, QStringLiteral("Korvel"));
}

QSettings tramoninstellingen()
{
    return QSettings(kOrganisatie, QStringLiteral("Tramon"));
}

QString instellingenmap()
{
    // Built only to ask Qt for the ini path; the native format would give a registry path on
    // Windows.
    const QSettings plaats(QSettings::IniFormat, QSettings::UserScope, kOrganisatie, QStringLiteral("Korvel"));
    return QFileInfo(plaats.fileName()).absolutePath();
}

QString geregistreerdProgrammapad(const QString &programma)
{
#ifdef Q_OS_WIN
    const QSettings appPaths(
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + programma,
        QSettings::NativeFormat);
    // Qt reads a registry key's unnamed value under the name "Default".
    return appPaths.value(QStringLiteral("Default")).toString();
#else
    Q_UNUSED(programma);
    return {};
#endif
}

void ZetInstellingenmap(const QString &map)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, map);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, map);
}
