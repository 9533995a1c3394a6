// The stores of user settings: a user's settings of an earlier version,
// written under the names the program always used, are read, and the test
// hook moves every store into the test's folder.
#include "base/gebruikersinstellingen.h"

#include "tempfolder.h"

#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

TEST(Gebruikersinstellingen, ReadsTheStoresOfEarlierVersionsFromTheTestFolder)
{
    TempProgramFolder folder;
    const QString map = folder.file("instellingen");
    ZetInstellingenmap(map);
    QSettings("Tordel", "Korvel").setValue("ActieveVluchtcode", "B07");
    QSettings("Tordel", "Tramon").setValue("Tramonmap", "/opt/tramon");
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Tordel", "Korvel").setValue("UploadHost", "h");

    EXPECT_EQ(gebruikersinstellingen().value("ActieveVluchtcode").toString(), "B07");
    EXPECT_EQ(tramoninstellingen().value("Tramonmap").toString(), "/opt/tramon");
    EXPECT_EQ(QFileInfo(instellingenmap()).absoluteFilePath(), QFileInfo(map + "/Tordel").absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(map + "/Tordel/Korvel.conf"));
    EXPECT_TRUE(QFileInfo::exists(map + "/Tordel/Tramon.conf"));
    EXPECT_TRUE(QFileInfo::exists(map + "/Tordel/Korvel.ini"));
}
