// The distance map of a flight from the basketing list's button, on the
// screen (offscreen): computed by a stand-in calculator, written to
// "~AfstKrt.txt" and shown in the viewer.
#include "app/ui/fmhoofd.h"
#include "base/filenames.h"
#include "base/textfile.h"
#include "entry/ui/fminkorflijst.h"
#include "frame/ui/fmviewer.h"

#include "inkorf_fixture.h"
#include "modaal.h"
#include "standin.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Puts a calculator script in the program folder, so that the map is computed from answers the
// test chooses.
struct KaartSchermTest : InkorfTest
{
    void SetUp() override
    {
        InkorfTest::SetUp();
        maakStandInRekenaar(folder.path());
    }
};

TEST_F(KaartSchermTest, TheButtonShowsTheMapOfTheOpenFlightInTheViewer)
{
    TfmHoofd venster(*ctx);
    TfmInkorfLijst &lijst = venster.fmInkorfLijst();
    lijst.SetVluchtcode("A01");
    Table &deelnemers = dm->tbUDP1;
    deelnemers.open();
    for (const char *lid : {"12340002", "12340001"}) {
        // The members are inserted in reverse, yet the map lists 0001 first. The answers below are
        // therefore in member order: 87,654321 belongs to 0001 and 101,500000 to 0002.
        deelnemers.insert();
        deelnemers.setValue("Lidnummer", lid);
        deelnemers.post();
    }
    writeLines("uitkomsten", {antwoordStaart("0087,654321", "000"), antwoordStaart("0101,500000", "000")});

    QStringList getoond;
    // The handler is set before the click, because the click does not return until the viewer is
    // closed. It copies the text and closes the viewer.
    opModaal<TfmViewer>([&](TfmViewer &viewer) {
        getoond = viewer.RichEdit1->toPlainText().split('\n');
        viewer.reject();
    });
    lijst.bbAfstandenKaart->click();

    ASSERT_EQ(getoond.size(), 6);
    EXPECT_EQ(getoond[0], " Afstandenkaart voor Quievrain     Lat: +502416,0   Long: +003402,2");
    EXPECT_EQ(getoond[4], " 1234.0001  Jansen, H.           Aalten                    87,654321");
    EXPECT_TRUE(getoond[5].startsWith(" 1234.0002  ")) << getoond[5].toStdString();
    EXPECT_TRUE(getoond[5].endsWith("  101,500000")) << getoond[5].toStdString();
    EXPECT_EQ(readLines(FileNames::AfstKrt), getoond);
    // The map goes through the participants and has to leave the table on the one it stood on, the
    // last one inserted.
    EXPECT_EQ(deelnemers.str("Lidnummer"), "12340001");
}

} // namespace
