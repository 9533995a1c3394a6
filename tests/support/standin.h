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
