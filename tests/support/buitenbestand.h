#pragma once

#include "base/table.h"
#include "base/tabledef.h"
#include "base/textfile.h"

#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVariantMap>
#include <gtest/gtest.h>

// A file of the user beside the program folder, which no value read from a
// table or a settings file may reach. Its name begins with the program
// folder's own, so that tests running side by side each have their own.
class Buitenbestand
{
public:
    // inhoud: the file's bytes (another installation's flight file, say,
    // which a reader would take for a flight).
    explicit Buitenbestand(const TempProgramFolder &folder, const QByteArray &inhoud = kBrief)
        : m_pad(folder.path() + QStringLiteral("-brief.txt")), m_inhoud(inhoud)
    {
        writeBytesAtomic(m_pad, m_inhoud);
    }
    ~Buitenbestand()
    {
        QFile::remove(m_pad);
        QFile::remove(m_pad + QStringLiteral("~beschadigd"));
    }
    Buitenbestand(const Buitenbestand &) = delete;
    Buitenbestand &operator=(const Buitenbestand &) = delete;

    QString naam() const { return QFileInfo(m_pad).fileName(); }

    // The value that leads to this file from a name in a folder `diepte`
    // steps below the program folder, through a folder named by the prefix
    // and begin: "A/../../../<name>" for a flight code of a file in Data
    // when the folder "Data/<prefix>A" stands there.
    QString omhoog(const QString &begin, int diepte) const
    {
        QString waarde = begin;
        for (int i = 0; i < diepte + 2; ++i)
            waarde += QStringLiteral("/..");
        return waarde + QLatin1Char('/') + naam();
    }

    // Still there with its bytes, and nothing set aside beside it.
    void isOngemoeid() const
    {
        ASSERT_TRUE(QFileInfo::exists(m_pad)) << m_pad.toStdString();
        EXPECT_EQ(readBytes(m_pad), m_inhoud);
        EXPECT_FALSE(QFileInfo::exists(m_pad + QStringLiteral("~beschadigd")));
    }

private:
    inline static const QByteArray kBrief = QByteArrayLiteral("Een brief van de gebruiker\r\n");
    QString m_pad;
    QByteArray m_inhoud;
};

// A table file as a restored backup may bring it: the program's definition
// with one text field wider, which the table layer then takes as the
// file's own, and the rows given.
inline void verbredeTabel(const QString &map, const QString &bestand, TableDef definitie, const QString &veld,
                          const QList<QVariantMap> &rijen)
{
    definitie.fields[definitie.indexOf(veld)].size = 60;
    QDir().mkpath(map);
    Table t(map, bestand, definitie);
    t.create(true);
    t.open();
    for (const QVariantMap &rij : rijen) {
        t.insert();
        for (auto it = rij.cbegin(); it != rij.cend(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }
    t.close();
}
