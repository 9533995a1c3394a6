/*
 * Compares and checks file names, finds entries on disk without regard to ASCII case, and converts
 * paths for code outside Qt. The comparisons fold through asciiLower, and the folder searches
 * build on them. FolderListing answers repeated lookups from a cache that its caller keeps current
 * through added. fileNameFrom checks stored values by kind, joins the parts and passes the result
 * through checkedPlainFileName, so a refused value ends in an exception instead of a path.
 */
#include "base/paths.h"

#include "base/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

QDir::Filters listingFilter(EntryKind kind)
{
    // Without Hidden and System, entryList would leave such entries out and a lookup would report
    // an existing name as absent.
    return (kind == EntryKind::File ? QDir::Files : QDir::AllEntries) | QDir::Hidden | QDir::System |
           QDir::NoDotAndDotDot;
}

QString folderOrCurrent(const QString &folder)
{
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

} // namespace

bool sameFileName(QStringView a, QStringView b)
{
    // Folding ASCII letters never changes a length, so names of different size cannot be equal,
    // and the loop may index both by i.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode()))
            return false;
    return true;
}

QString fileNameKey(QStringView name)
{
    // The buffer starts with undefined contents; the loop below must write every position.
    QString key(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        key[i] = QChar(asciiLower(name[i].unicode()));
    return key;
}

QString lookAlikeKey(QStringView path)
{
    // Empty parts are kept, and a part of dots alone is trimmed to nothing, so "a/../b" and "a//b"
    // both give "a//b".
    QStringList parts;
    for (QStringView part : path.split(QLatin1Char('/'))) {
        while (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        parts << part.toString();
    }
    return parts.join(QLatin1Char('/')).normalized(QString::NormalizationForm_KC).toUpper().toLower();
}

bool fileNameStartsWith(QStringView name, QStringView part)
{
    // The size test must come first, because first() requires a length within the view.
    return name.size() >= part.size() && sameFileName(name.first(part.size()), part);
}

bool fileNameEndsWith(QStringView name, QStringView part)
{
    return name.size() >= part.size() && sameFileName(name.last(part.size()), part);
}

bool fileNameMatches(QStringView name, QStringView pattern)
{
    // Matches from left to right and, on a mismatch, goes back to the latest "*" to let it take
    // one more character. With "*ab" against "abab", the star first takes nothing and "ab" fits,
    // but name is left over; it then takes "a", then "ab", and the last "ab" completes the match.
    // Earlier stars need no second try.
    const auto gelijk = [](QChar a, QChar b) { return asciiLower(a.unicode()) == asciiLower(b.unicode()); };
    qsizetype p = 0, n = 0;
    qsizetype starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || gelijk(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            // starN grows with each retry, which is what makes the loop end.
            n = ++starN;
        } else {
            return false;
        }
    }
    // What remains of the pattern may only be stars, which match nothing: "abc*" accepts "abc".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

QString findIgnoringCase(const QString &folder, const QString &name, EntryKind kind)
{
    const bool alleenBestand = kind == EntryKind::File;
    const QDir dir(folderOrCurrent(folder));
    // Where the file system itself ignores case it may take a name for
    // another by a wider rule: only an entry listed under a name of the
    // program's rule counts.
    const QString exact = dir.filePath(name);
    const QFileInfo exactInfo(exact);
    if (alleenBestand ? exactInfo.isFile() : exactInfo.exists()) {
        const QString opSchijf = exactInfo.canonicalFilePath();
        // The canonical path shows the spelling on disk. For a symbolic link it names the target
        // instead, so a link is accepted without that comparison, as is an entry whose canonical
        // path comes back empty. Otherwise a different spelling goes on to the listing below.
        if (opSchijf.isEmpty() || QFileInfo(opSchijf).fileName() == name || exactInfo.isSymLink())
            return exact;
    }
    for (const QString &entry : dir.entryList(listingFilter(kind)))
        if (sameFileName(entry, name))
            return dir.filePath(entry);
    return {};
}

QString resolveIgnoringCase(const QString &folder, const QString &name)
{
    const QString found = findIgnoringCase(folder, name);
    if (!found.isEmpty())
        return found;
    return QDir(folderOrCurrent(folder)).filePath(name);
}

// The cache key is the folder text as given, so two spellings of one folder get separate listings.
// The reference points into m_folders and may become invalid when another folder is inserted, so
// use it at once.
FolderListing::Names &FolderListing::namesIn(const QString &folder)
{
    auto it = m_folders.find(folder);
    if (it != m_folders.end())
        return *it;
    Names names;
    for (const QString &entry : QDir(folderOrCurrent(folder)).entryList(listingFilter(EntryKind::Any)))
        names.byKey[fileNameKey(entry)].append(entry);
    return *m_folders.insert(folder, std::move(names));
}

QString FolderListing::resolve(const QString &folder, const QString &name)
{
    const QDir dir(folderOrCurrent(folder));
    const QStringList onDisk = namesIn(folder).byKey.value(fileNameKey(name));
    // An exact spelling wins over the first listed variant: with "LEDEN.DB" and "Leden.db" both
    // present, each resolves to itself, while "leden.db" gets whichever was listed first.
    if (onDisk.contains(name))
        return dir.filePath(name);
    return dir.filePath(onDisk.isEmpty() ? name : onDisk.first());
}

void FolderListing::added(const QString &folder, const QString &name)
{
    QStringList &onDisk = namesIn(folder).byKey[fileNameKey(name)];
    // If this is the folder's first use, namesIn has just listed it and may already have found the
    // new entry; the test keeps it from being stored twice.
    if (!onDisk.contains(name))
        onDisk.append(name);
}

bool isInsidePart(QStringView part)
{
    while (!part.isEmpty() && (part.back() == QLatin1Char('.') || part.back() == QLatin1Char(' ')))
        part.chop(1);
    return !part.isEmpty();
}

bool isPlainFileName(const QString &name)
{
    if (!isInsidePart(name))
        return false;
    // The backslash and colon are refused on every system, also where they are legal in a name, so
    // that the answer does not depend on the platform.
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
    // One closing slash is removed before splitting, because it would leave an empty last part.
    // "map/" passes; "/", "map//" and "a//b" do not, and "map\..\x" fails on its ".." part.
    if (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty() || p.startsWith(QLatin1Char('/')) || p.contains(QLatin1Char(':')))
        return false;
    for (const QStringView part : QStringView(p).split(QLatin1Char('/')))
        if (!isInsidePart(part))
            return false;
    return true;
}

#ifdef Q_OS_WIN
std::filesystem::path systemPath(const QString &path)
{
    return std::filesystem::path(path.toStdWString());
}

std::filesystem::path systemPathOfName(const QByteArray &name)
{
    return systemPath(QFile::decodeName(name));
}

QByteArray systemNameOf(const std::filesystem::path &path)
{
    return QFile::encodeName(QString::fromStdWString(path.native()));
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

std::filesystem::path systemPathOfName(const QByteArray &name)
{
    // The bytes go in directly, so a name that is not valid in the system's encoding survives,
    // which a detour through QString could not promise.
    return std::filesystem::path(name.toStdString());
}

QByteArray systemNameOf(const std::filesystem::path &path)
{
    return QByteArray::fromStdString(path.native());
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
    // Compares with the ASCII digits; QChar::isDigit would also accept digits of other scripts.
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
    // One arg call with all the values fills the places in a single pass, so a "%1" inside the
    // quoted value stays as text. Chained calls would replace it.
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
        // The size test above makes value[0] and the two characters after it available: "A12" and
        // "a12" pass, "A1" and "112" do not.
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
    // Builds the sentence anew with where in place of the source given at construction, from the
    // full value in m_value; refusal shortens it again.
    return refusal(m_field, m_value, where) + QStringLiteral(" De rij wordt overgeslagen.");
}

QString fileNameFrom(std::initializer_list<NamePart> parts)
{
    QString name;
    for (const NamePart &part : parts) {
        // Fixed text has no field and skips this test, but it is still covered by the check of the
        // whole name below. An empty list of parts gives an empty name and is refused there.
        if (part.field && !isValidStoredValue(*part.field, part.text))
            throw InvalidStoredValue(*part.field, part.text, part.source);
        name += part.text;
    }
    return checkedPlainFileName(name);
}
