#pragma once

#include "base/textfile.h"
#include "frame/datmod.h"
#include "ledenfixture.h"

#include <QDir>
#include <QString>
#include <QStringList>

// Points files as a flight's result leaves them, and a members table of the
// own club 1234 with Jansen (0001) and Pietersen (0002).
struct StandTest : LedenTest
{
    void SetUp() override
    {
        LedenTest::SetUp();
        lid("1234", "0001", "Jansen");
        lid("1234", "0002", "Pietersen");
    }

    static QString zeven(int tienden) { return QString::number(tienden).rightJustified(7, '0'); }

    // One member line of "QXPT": undesignated, designated and their sum.
    static QString qxpt(const QString &lid, int onaangewezen, int aangewezen)
    {
        return lid + zeven(onaangewezen) + zeven(aangewezen) + zeven(onaangewezen + aangewezen);
    }
    // One pigeon line of "QXDK".
    static QString qxdk(const QString &lid, const QString &ring, int punten, const QString &teken = " ")
    {
        return lid + ring.leftJustified(9) + zeven(punten) + teken;
    }

    static void bestand(const QString &map, const QString &naam, const QStringList &regels)
    {
        QDir().mkpath(map);
        writeLines(map + "/" + naam, regels);
    }
};
