#include "base/paths.h"

#include "base/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString findIgnoringCase(const QString &folder, const QString &name, EntryKind kind)
{
    const bool alleenBestand = kind == EntryKind::File;
    const QString dirPath = folder.isEmpty() ? QStringLiteral(".") : folder;
    const QString exact = QDir(dirPath).filePath(name);
    if (alleenBestand ? QFileInfo(exact).isFile() : QFileInfo::exists(exact))
        return exact;
    const QDir dir(dirPath);
    const QStringList entries = dir.entryList((alleenBestand ? QDir::Files : QDir::AllEntries) | QDir::Hidden |
                                              QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

QString resolveIgnoringCase(const QString &folder, const QString &name)
{
    const QString found = findIgnoringCase(folder, name);
    if (!found.isEmpty())
        return found;
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(name);
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

QString checkedPlainFileName(const QString &name)
{
    if (!isPlainFileName(name))
        throw KorvelError(QStringLiteral("Ongeldige bestandsnaam: \"%1\"").arg(name));
    return name;
}

bool staysInside(const QString &relativePath)
{
    QString p = relativePath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty() || p.startsWith(QLatin1Char('/')) || p.contains(QLatin1Char(':')))
        return false;
    int depth = 0;
    for (const QString &part : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            --depth;
        else if (part != QLatin1String("."))
            ++depth;
        if (depth < 0)
            return false;
    }
    return true;
}

#ifdef Q_OS_WIN
std::filesystem::path systemPath(const QString &path)
{
    return std::filesystem::path(path.toStdWString());
}

QByteArray libraryPath(const QString &path)
{
    return path.toUtf8();
}
#else
std::filesystem::path systemPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QByteArray libraryPath(const QString &path)
{
    return QFile::encodeName(path);
}
#endif
