#pragma once

#include "base/launcher.h"
#include "base/textfile.h"

#include <QDir>
#include <QFile>
#include <QString>

// A stand-in calculator in the program folder: it answers each request of
// "~RekIn" with the request followed by the answer fields that a table gives
// for its member and marking number (columns 2-12). A request that the table
// lacks gets no answer fields, which the client counts as a missing answer.
inline void standInRekenaar(const QString &programmamap, const QString &antwoordtabel)
{
    const QString naam = QDir(programmamap).filePath(programmaBestand(QStringLiteral("Herlei")));
    // Bytes as bytes: an answer may hold characters above 127.
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "export LC_ALL=C\n"
                                          "while IFS= read -r r; do\n"
                                          "  r=${r%?}\n"
                                          "  k=$(printf '%s\\n' \"$r\" | cut -c2-12)\n"
                                          "  s=$(grep \"^$k\" '%1' | cut -c12-)\n"
                                          "  printf '%s%s\\r\\n' \"$r\" \"$s\"\n"
                                          "done < '~RekIn' > '~RekUit'\n")
                               .arg(antwoordtabel);
    writeBytesAtomic(naam, script.toUtf8());
    QFile::setPermissions(naam, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The answer fields (columns 116-186) of a stopped request: no distance, no
// speed, no net time, the code.
inline QString gestoptAntwoord(const QString &code)
{
    return QStringLiteral("0000,000000") + QStringLiteral("0000,000000") + QString(17, QLatin1Char(' ')) + code +
           QStringLiteral("0000,000000") + QString(17, QLatin1Char(' ')) + QLatin1Char(' ');
}
