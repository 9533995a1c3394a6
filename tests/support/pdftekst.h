#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <optional>

// The words of a PDF file as pdftotext reads them, blanks folded to one (the
// layout of the extracted text differs between versions); page ends are
// kept as form feeds. Nothing when pdftotext is not installed.
inline std::optional<QString> pdfTekst(const QString &pad)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pad, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    QString tekst = QString::fromUtf8(p.readAllStandardOutput());
    tekst.replace(QRegularExpression(QStringLiteral("[ \\t\\r\\n]+")), QStringLiteral(" "));
    return tekst;
}
