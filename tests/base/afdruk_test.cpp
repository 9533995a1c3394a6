/*
 * Checks two classes: one splits a line at its semicolons into fields, the other sorts out which
 * printers of a list the user gets to see and keeps a record with semicolons for each printer
 * examined here. Both are given a message object, here a recording one, on which a test announces
 * an expected message before the step that causes it. The printer lists are made by hand, so the
 * results do not hang on the printers of the machine.
 */
#include "base/csvrec.h"
#include "base/printerfiltering.h"

#include "recordingmessages.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvRec, SplitsAtEverySeparator)
{
    struct Case
    {
        const char *regel;
        QStringList velden;
    };
    // Blanks behind a field go and blanks before it stay: "  A  " becomes "  A". A separator at
    // the end opens one more, empty field, so "A;" has two fields, and an empty line still has
    // one.
    const Case cases[] = {
        {"A;;B", {"A", "", "B"}},
        {"A;", {"A", ""}},
        {"", {""}},
        {"  A  ; B ;C   ", {"  A", " B", "C"}},
        {"Laser;0;0;J;", {"Laser", "0", "0", "J", ""}},
        {";", {"", ""}},
    };
    RecordingMessages msg;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.regel);
        const TCsvRec rec(c.regel, msg);
        QStringList velden;
        for (int i = 0; i < rec.AantalVelden(); ++i)
            velden << rec.GetVeld(i);
        EXPECT_EQ(velden, c.velden);
        // One place past the last field gives an empty text.
        EXPECT_EQ(rec.GetVeld(rec.AantalVelden()), "");
    }
}

TEST(CsvRec, AtMost250Fields)
{
    RecordingMessages msg;
    QStringList velden;
    for (int i = 0; i < 250; ++i)
        velden << QString::number(i);
    {
        const TCsvRec rec(velden.join(';'), msg); // exactly 250: no message
        EXPECT_EQ(rec.AantalVelden(), 250);
        EXPECT_EQ(rec.GetVeld(249), "249");
    }
    msg.expect("Foutmelding: maximum aantal velden van 250 is bereikt!");
    // This line has 252 fields: the last two are dropped, not joined to field 249.
    const TCsvRec rec(velden.join(';') + ";250;251", msg);
    EXPECT_EQ(rec.AantalVelden(), 250);
    EXPECT_EQ(rec.GetVeld(249), "249");
    EXPECT_EQ(rec.GetVeld(250), "");
}

TEST(PrinterFiltering, LeavesOutTextXpsOneNoteAndFilePrinters)
{
    RecordingMessages msg;
    const QList<PrinterEntry> printers = {
        {"Microsoft XPS Document Writer", "PORTPROMPT:", "Microsoft XPS Document Writer v4"},
        {"Kantoor", "USB001", "HP LaserJet"},
        {"Send To OneNote 2016", "nul:", "Send to Microsoft OneNote 16 Driver"},
        {"Generic / TEXT Only", "LPT1:", "Generic / Text Only"},
        {"Etiketten", "USB002", "Generic text driver"},
        {"Naar schijf", "FILE:", "HP LaserJet"},
        {"Portaal", "OneNote:", "Brother"},
        {"Garage", "192.168.1.20", "Brother HL"},
    };
    TPrinterFiltering filter(printers, 1, msg);
    // Name, driver or port can each hide a printer, in capitals or not: "Etiketten" goes by its
    // driver, "Naar schijf" and "Portaal" by their ports.
    EXPECT_EQ(filter.ZichtbarePrinters, QStringList({"Kantoor", "Garage"}));
    // A record holds the name, the place in the full list, the visible position and J or N for
    // visible. The position starts at -1 and rises with each visible printer, so Garage, the
    // second one, has 1.
    EXPECT_EQ(filter.Printers[0], "Microsoft XPS Document Writer;0;-1;N;");
    EXPECT_EQ(filter.Printers[2], "Send To OneNote 2016;2;0;N;");
    EXPECT_EQ(filter.Printers[7], "Garage;7;1;J;");
    EXPECT_EQ(filter.GetStandaardIndex(), 0);
    // A hidden printer repeats the visible position before it; the visible one wins.
    EXPECT_EQ(filter.GetPrinterIndex(0), 1);
    EXPECT_EQ(filter.GetPrinterIndex(1), 7);
    EXPECT_EQ(filter.GetPrinterIndex(2), -1);
    EXPECT_EQ(filter.GetZichtbarePrinters(), QStringList({"Kantoor", "Garage"}));
}

TEST(PrinterFiltering, PreselectsTheCurrentPrinterOrElseTheFirstVisible)
{
    RecordingMessages msg;
    const PrinterEntry xps{"XPS", "", ""};
    const PrinterEntry a{"A", "", ""};
    const PrinterEntry b{"B", "", ""};
    struct Case
    {
        QList<PrinterEntry> printers;
        int huidige;
        int standaard;
    };
    // The last number is a position among the visible printers, not a place in the list: b at
    // place 2 is at position 1, as xps does not count.
    const Case cases[] = {
        {{a, xps, b}, 2, 1}, // current and visible
        {{a, xps, b}, 1, 0}, // current hidden, two visible: the first
        {{xps, b}, 0, 0},    // current hidden, one visible
        {{xps}, 0, -1},      // none visible
        {{a, b}, -1, 0},     // no current printer
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.huidige);
        TPrinterFiltering filter(c.printers, c.huidige, msg);
        EXPECT_EQ(filter.GetStandaardIndex(), c.standaard);
    }
}

} // namespace
