#pragma once

#include "base/launcher.h"
#include "base/textfile.h"

#include <QDir>
#include <QFile>
#include <QString>

// A stand-in for an outside program: a shell script at the path, with the
// given body; it runs in the folder the program is started in. Without
// `uitvoerbaar` it cannot be started, as a program the user may not run.
inline void schrijfStandIn(const QString &pad, const QString &script, bool uitvoerbaar = true)
{
    writeBytesAtomic(pad, ("#!/bin/sh\n" + script + "\n").toUtf8());
    QFile::setPermissions(pad, QFile::ReadOwner | QFile::WriteOwner |
                                   (uitvoerbaar ? QFile::ExeOwner : QFile::Permissions()));
}

// The stand-in under the program's file name in the folder, so the launcher
// finds and starts it as it would the real one.
inline void maakStandIn(const QString &map, const QString &programma, const QString &script, bool uitvoerbaar = true)
{
    QDir().mkpath(map);
    schrijfStandIn(QDir(map).filePath(programmaBestand(programma)), script, uitvoerbaar);
}

// A program that writes its process id to "pid" and then sleeps far longer
// than any test runs; "pid" appears whole or not at all.
inline QString standInHangt()
{
    return QStringLiteral("echo $$ > pid.0 && mv pid.0 pid\nexec sleep 600");
}

// A calculator that writes an empty answer file.
inline QString standInZonderAntwoorden()
{
    return QStringLiteral(": > '~RekUit'");
}

// A calculator that answers every request with the request followed by 71
// zeros, as long as the calculator's records are. Lines after it may change
// the answers in "~RekUit".
inline QString standInBeantwoordtAlles()
{
    return QStringLiteral(
        "while IFS= read -r r; do r=${r%?}; printf '%s%071d\\r\\n' \"$r\" 0; done < '~RekIn' > '~RekUit'");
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

// A stand-in calculator in the program folder: it answers each request of
// "~RekIn" with the request followed by the answer fields that a table gives
// for its member and marking number (columns 2-12). A request that the table
// lacks gets no answer fields, which the client counts as a missing answer.
inline void standInRekenaar(const QString &programmamap, const QString &antwoordtabel)
{
    // Bytes as bytes: an answer may hold characters above 127. One process
    // for all requests, so that a flight of thousands is answered at once.
    maakStandIn(programmamap, QStringLiteral("Herlei"),
                QStringLiteral("export LC_ALL=C\n"
                               "awk 'NR==FNR{a[substr($0,1,11)]=substr($0,12);next}"
                               "{sub(/\\r$/,\"\");printf \"%s%s\\r\\n\",$0,a[substr($0,2,11)]}' "
                               "'%1' '~RekIn' > '~RekUit'")
                    .arg(antwoordtabel));
}

// The answer fields (columns 116-186) of a stopped request: no distance, no
// speed, no net time, the code.
inline QString gestoptAntwoord(const QString &code)
{
    return QStringLiteral("0000,000000") + QStringLiteral("0000,000000") + QString(17, QLatin1Char(' ')) + code +
           QStringLiteral("0000,000000") + QString(17, QLatin1Char(' ')) + QLatin1Char(' ');
}
