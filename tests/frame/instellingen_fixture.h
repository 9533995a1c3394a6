#pragma once

#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/instellingen.h"
#include "frame/sjabloon.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

// The mode the tests put the program in.
struct TestModus : Modusbron
{
    QString groep = QStringLiteral("V");
    QString GetGroep() const override { return groep; }
    QString GetDatamap() const override
    {
        if (groep == QLatin1String("V"))
            return QStringLiteral("Data");
        if (groep == QLatin1String("N"))
            return QStringLiteral("Data/Inkorf");
        if (groep == QLatin1String("Z"))
            return QStringLiteral("Data/ZLU");
        if (groep == QLatin1String("S"))
            return QStringLiteral("Data/Samensp");
        return QStringLiteral("Data/Groep") + groep;
    }
};

// A program folder with "Data", the data module and a settings model on the
// template archive made by the build.
struct InstellingenTest : ::testing::Test
{
    TempProgramFolder folder;
    RecordingMessages msg;
    TestModus modus;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<Instellingen> s;

    void SetUp() override
    {
        QDir().mkpath("Data");
        dm = std::make_unique<TDM>(msg);
        s = std::make_unique<Instellingen>(*dm, msg, modus, EmptFil(QStringLiteral(KORVEL_EMPTFIL_RES)));
    }

    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void write(const QString &path, const QStringList &lines)
    {
        QDir().mkpath(QFileInfo(path).path());
        writeLines(path, lines);
    }

    // The value of a key in a settings file; "<absent>" when the key is not there.
    static QString value(const QString &path, const QString &key)
    {
        for (const QString &line : readLines(path))
            if (line.startsWith(key + QLatin1Char('=')))
                return line.mid(key.size() + 1);
        return QStringLiteral("<absent>");
    }
};
