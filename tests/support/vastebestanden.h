#pragma once

#include "base/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>

// The outputs of a test compared byte for byte with the files kept in a
// folder of testdata: the same names, the same bytes. The kept files were
// made once by the test itself, from the code as it stood, and checked by
// eye; a changed byte is a changed output of the program. With
// KORVEL_TESTDATA_SCHRIJF set to the repository's testdata folder the
// outputs are written into it instead (the folder emptied first) and the
// test is skipped.
inline void vergelijkMetVast(const QString &map, const std::map<QString, QByteArray> &uit)
{
    const QString schrijf = qEnvironmentVariable("KORVEL_TESTDATA_SCHRIJF");
    if (!schrijf.isEmpty()) {
        QDir doel(QDir(schrijf).filePath(map));
        const QString leesMijPad = doel.filePath(QStringLiteral("README.md"));
        const QByteArray leesMij = QFileInfo::exists(leesMijPad) ? readBytes(leesMijPad) : QByteArray();
        doel.removeRecursively();
        if (!leesMij.isEmpty())
            writeBytesAtomic(leesMijPad, leesMij);
        for (const auto &[naam, inhoud] : uit) {
            QDir().mkpath(QFileInfo(doel.filePath(naam)).absolutePath());
            writeBytesAtomic(doel.filePath(naam), inhoud);
        }
        GTEST_SKIP() << "expected files written to " << doel.path().toStdString();
    }
    const QDir vast(QStringLiteral(KORVEL_TESTDATA "/") + map);
    QStringList namen, vasteNamen;
    for (const auto &[naam, inhoud] : uit)
        namen << naam;
    QDirIterator it(vast.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString naam = vast.relativeFilePath(it.next());
        if (naam != QLatin1String("README.md"))
            vasteNamen << naam;
    }
    vasteNamen.sort();
    EXPECT_EQ(namen, vasteNamen);
    for (const auto &[naam, inhoud] : uit) {
        if (vasteNamen.contains(naam)) {
            EXPECT_TRUE(readBytes(vast.filePath(naam)) == inhoud) << naam.toStdString() << " differs";
        }
    }
}
