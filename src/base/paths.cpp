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

namespace {

bool allDigits(QStringView value, qsizetype count)
{
    if (value.size() != count)
        return false;
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

struct FieldWords
{
    const char *noun;    // with its article, as the message begins
    const char *kind;    // the thing without article
    const char *pattern; // what the field holds
};

FieldWords wordsFor(StoredField field)
{
    switch (field) {
    case StoredField::Vluchtcode:
        return {"De vluchtcode", "vluchtcode", "1 letter en 2 cijfers"};
    case StoredField::Vernr:
        return {"Het verenigingsnummer", "verenigingsnummer", "4 cijfers"};
    case StoredField::Lidnummer:
        return {"Het lidnummer", "lidnummer", "8 cijfers"};
    }
    return {"De waarde", "waarde", "?"};
}

// A value quoted in a message: a crafted one may be long.
QString quoted(const QString &value)
{
    constexpr qsizetype kMaximum = 40;
    return QLatin1Char('"') + (value.size() > kMaximum ? value.left(kMaximum) + QChar(0x2026) : value) + QLatin1Char('"');
}

QString refusal(StoredField field, const QString &value, const QString &where)
{
    const FieldWords w = wordsFor(field);
    return QStringLiteral("%1 %2%3 is ongeldig: een %4 bestaat uit %5.")
        .arg(QLatin1String(w.noun), quoted(value), where.isEmpty() ? QString() : QStringLiteral(" in ") + where,
             QLatin1String(w.kind), QLatin1String(w.pattern));
}

} // namespace

bool isValidStoredValue(StoredField field, QStringView value)
{
    switch (field) {
    case StoredField::Vluchtcode: {
        if (value.size() != 3)
            return false;
        const QChar letter = value[0];
        const bool isLetter = (letter >= QLatin1Char('A') && letter <= QLatin1Char('Z')) ||
                              (letter >= QLatin1Char('a') && letter <= QLatin1Char('z'));
        return isLetter && allDigits(value.mid(1), 2);
    }
    case StoredField::Vernr:
        return allDigits(value, 4);
    case StoredField::Lidnummer:
        return allDigits(value, 8);
    }
    return false;
}

InvalidStoredValue::InvalidStoredValue(StoredField field, const QString &value, const QString &source)
    : KorvelError(refusal(field, value, source)), m_field(field), m_value(value)
{}

QString InvalidStoredValue::skippedMessage(const QString &where) const
{
    return refusal(m_field, m_value, where) + QStringLiteral(" De rij wordt overgeslagen.");
}

QString fileNameFrom(std::initializer_list<NamePart> parts)
{
    QString name;
    for (const NamePart &part : parts) {
        if (part.field && !isValidStoredValue(*part.field, part.text))
            throw InvalidStoredValue(*part.field, part.text, part.source);
        name += part.text;
    }
    return checkedPlainFileName(name);
}
