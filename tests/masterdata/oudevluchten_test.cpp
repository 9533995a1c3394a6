/*
 * Checks the marker file that silences the warning about old flights: its name and content follow
 * the year of a date, and the dialog makes it only if the box is ticked when it closes. Each test
 * runs in its own temporary program folder.
 */
#include "masterdata/oudevlu.h"
#include "masterdata/ui/fmoudevluchten.h"

#include "base/textfile.h"

#include "guiapp.h"
#include "recordingmessages.h"
#include "tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(OudeVluchten, MarkerCarriesTheYearAndHoldsIt)
{
    TempProgramFolder folder;
    SchrijfOudeVluchtenMarkering(QDate(2026, 3, 1));
    EXPECT_EQ(OudeVluchtenMarkering(QDate(2026, 3, 1)), "Ctrl2026");
    EXPECT_EQ(readBytes("Ctrl2026"), QByteArray("2026\r\n"));
}

TEST(OudeVluchten, WarningWritesTheMarkerOnlyWhenTicked)
{
    guiApp();
    TempProgramFolder folder;
    RecordingMessages msg;
    // Both dialogs below are checked against this one name, so the first must leave no file, or
    // the later checks would prove nothing.
    const QString marker = OudeVluchtenMarkering();
    {
        TfmOudeVluchten dlg(msg);
        dlg.show();
        dlg.bbOK->click();
        EXPECT_FALSE(QFileInfo::exists(marker));
    }
    {
        TfmOudeVluchten dlg(msg);
        bool closingShown = false;
        dlg.setSeizoensafsluiting([&] { closingShown = true; });
        dlg.show();
        dlg.bbSeizoensafsluiting->click();
        EXPECT_TRUE(closingShown);
        EXPECT_TRUE(dlg.isVisible()); // the warning stays open
        EXPECT_FALSE(QFileInfo::exists(marker));
        dlg.chkMeldingUitschakelen->setChecked(true);
        dlg.close(); // the close box counts as well
        EXPECT_TRUE(QFileInfo::exists(marker));
    }
}

} // namespace
