#pragma once

// A program folder with the data module, the main window's state of club 1234
// and one clock-file engine, for the tests of reading, writing and the flight
// operations.

#include "base/cp1252.h"
#include "base/filenames.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/tudp.h"

#include "recordingmessages.h"
#include "tabelrijen.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

// The fixtures of testdata/udp (see its README.md).
inline QString fixture(const QString &naam)
{
    return QStringLiteral(KORVEL_TESTDATA "/udp/") + naam;
}

struct UdpMotorTest : ::testing::Test
{
    TempProgramFolder folder;
    RecordingMessages msg;
    Hoofd hoofd;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TUdp> udp;

    void SetUp() override
    {
        QDir().mkpath(QStringLiteral("Data"));
        hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("De Zwaluw"), QStringLiteral("Ede"));
        dm = std::make_unique<TDM>(msg);
        udp = std::make_unique<TUdp>(msg, *dm, hoofd);
        udp->SetKlok([] { return QDateTime(QDate(2024, 6, 15), QTime(20, 15, 30)); });
    }

    // A fixture copied into the program folder under a name of its own.
    QString kopie(const QString &naam, const QString &doel = QString())
    {
        const QString pad = folder.file(doel.isEmpty() ? naam : doel);
        QDir().mkpath(QFileInfo(pad).path());
        QFile::remove(pad);
        EXPECT_TRUE(QFile::copy(fixture(naam), pad));
        QFile::setPermissions(pad, QFile::ReadOwner | QFile::WriteOwner);
        return pad;
    }

    // The stored flight file of testdata/udp read into fresh flight tables.
    QString leesVlucht(const QString &doel = QStringLiteral("QXDNA12"))
    {
        const QString pad = kopie(QStringLiteral("QXDNA12"), doel);
        udp->InitLezen();
        EXPECT_TRUE(udp->LeesUDP(pad));
        return pad;
    }

    // A file of the given lines (Windows-1252, CR LF) in the program folder.
    QString bestand(const QString &naam, const QStringList &regels)
    {
        const QString pad = folder.file(naam);
        QDir().mkpath(QFileInfo(pad).path());
        writeLines(pad, regels);
        return pad;
    }

    QStringList programmabestand(const QString &naam) const
    {
        const QString pad = folder.file(naam);
        return QFile::exists(pad) ? readLines(pad) : QStringList{QStringLiteral("<ontbreekt>")};
    }

    // Every row of a flight table in key order, over all participants.
    static QList<QVariantMap> rijen(Table &t) { return tabelRijen(t); }

    struct Vlucht
    {
        QList<QVariantMap> udp1, udp2, udp3, udp4;
        bool operator==(const Vlucht &) const = default;
    };
    Vlucht vlucht() { return {rijen(dm->tbUDP1), rijen(dm->tbUDP2), rijen(dm->tbUDP3), rijen(dm->tbUDP4)}; }

    // The row of a flight table with this key, as a map; empty when absent.
    QVariantMap rij(Table &t, const QVariantList &sleutel)
    {
        for (const QVariantMap &r : rijen(t)) {
            bool gelijk = true;
            const QStringList velden = t.definition().primaryKey;
            for (int i = 0; i < sleutel.size(); ++i)
                gelijk = gelijk && r.value(velden[i]).toString() == sleutel[i].toString();
            if (gelijk)
                return r;
        }
        return {};
    }
};
