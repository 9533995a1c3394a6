#pragma once

#include "base/launcher.h"

#include <QDir>
#include <QFile>
#include <QString>

// A stand-in for an outside program: a shell script under the program's file
// name in the folder, so the launcher finds and starts it as it would the
// real one. The script's body is given; it runs in the program folder.
inline void maakStandIn(const QString &map, const QString &programma, const QString &script)
{
    const QString pad = QDir(map).filePath(programmaBestand(programma));
    QFile f(pad);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("#!/bin/sh\n" + script.toUtf8() + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A stand-in calculator: it answers request n of "~RekIn" with the request
// followed by line n of the file "uitkomsten" in the folder.
inline void maakStandInRekenaar(const QString &map)
{
    maakStandIn(map, QStringLiteral("Herlei"),
                QStringLiteral(
                    "awk 'NR==FNR{sub(/\\r$/,\"\");u[FNR]=$0;next}{sub(/\\r$/,\"\");printf \"%s%s\\r\\n\",$0,u[FNR]}' "
                    "uitkomsten '~RekIn' > '~RekUit'"));
}

// The part of a stand-in answer after the request: the distance (answer
// columns 116-126) and the answer code (155-157), zeros elsewhere.
inline QString antwoordStaart(const QString &afstand, const QString &code)
{
    return afstand + QString(28, QLatin1Char('0')) + code + QString(29, QLatin1Char('0'));
}
