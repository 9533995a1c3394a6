#include "base/textfile.h"

#include "base/cp1252.h"
#include "base/errors.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet lezen: %2").arg(path, f.errorString()));
    return f.readAll();
}

QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] == '\n') {
            qsizetype end = i;
            if (end > start && bytes[end - 1] == '\r')
                --end;
            lines.append(decodeCp1252(QByteArray::fromRawData(bytes.constData() + start, end - start)));
            start = i + 1;
        }
    }
    if (start < n) {
        qsizetype end = n;
        if (bytes[end - 1] == '\r')
            --end;
        lines.append(decodeCp1252(bytes.mid(start, end - start)));
    }
    return lines;
}

QStringList readLines(const QString &path)
{
    return splitLines(readBytes(path));
}

void writeBytesAtomic(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2").arg(path, f.errorString()));
    // Written in pieces: one write of many megabytes is at times several
    // times slower than the same bytes in pieces of a megabyte.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        const qsizetype n = qMin(kPiece, bytes.size() - at);
        if (f.write(bytes.constData() + at, n) != n)
            throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2").arg(path, f.errorString()));
    }
    if (!f.commit())
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2").arg(path, f.errorString()));
}

static QByteArray joinLines(const QStringList &lines, const QByteArray &lineEnd)
{
    // Encoded straight into the file's bytes: every character is one byte.
    // A line break inside a line would make two lines of it, and becomes a
    // blank.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + lineEnd.size();
    QByteArray out(size, Qt::Uninitialized);
    char *d = out.data();
    for (const QString &line : lines) {
        char *begin = d;
        d = encodeCp1252To(line, d);
        for (char *p = begin; (p = static_cast<char *>(std::memchr(p, '\n', d - p))); ++p)
            *p = ' ';
        for (char *p = begin; (p = static_cast<char *>(std::memchr(p, '\r', d - p))); ++p)
            *p = ' ';
        d = std::copy(lineEnd.constBegin(), lineEnd.constEnd(), d);
    }
    return out;
}

void writeLines(const QString &path, const QStringList &lines, const QByteArray &lineEnd)
{
    writeBytesAtomic(path, joinLines(lines, lineEnd));
}

void writeLinesIfChanged(const QString &path, const QStringList &lines, const QByteArray &lineEnd)
{
    const QByteArray bytes = joinLines(lines, lineEnd);
    QFile f(path);
    if (f.size() == bytes.size() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
        return;
    f.close();
    writeBytesAtomic(path, bytes);
}

void writeLinesTransient(const QString &path, const QStringList &lines, const QByteArray &lineEnd)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2").arg(path, f.errorString()));
    const QByteArray bytes = joinLines(lines, lineEnd);
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2").arg(path, f.errorString()));
}

void appendLines(const QString &path, const QStringList &lines, const QByteArray &lineEnd)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2").arg(path, f.errorString()));
    const QByteArray bytes = joinLines(lines, lineEnd);
    if (f.write(bytes) != bytes.size())
        throw FileError(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2").arg(path, f.errorString()));
}
