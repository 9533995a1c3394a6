// The participant search: every given part must occur in its field.
#include "udp/zoekudp.h"

#include "frame/datmod.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both tests start from the same four participants, written through tbUDP1, while search results
// are read back through tbUDP1Z.
struct ZoekUdpTest : ::testing::Test
{
    // Members are destroyed in reverse order, so dm goes first, while the msg it was built with
    // and the folder still exist.
    TempProgramFolder folder;
    RecordingMessages msg;
    std::unique_ptr<TDM> dm;

    void SetUp() override
    {
        dm = std::make_unique<TDM>(msg);
        Table &t = dm->tbUDP1;
        t.open();
        const struct
        {
            // The rows overlap on purpose: "jan" occurs in two names and one street, "0123" starts
            // one number and ends another, and one postcode has no blank.
            const char *lid, *naam, *adres, *postcode, *plaats;
        } deelnemers[] = {
            {"12340001", "de Janssen", "Kerkstraat 1", "6811 AB", "Arnhem"},
            {"12340002", "Jansen, H.", "Molenweg 3", "7121 AB", "Aalten"},
            {"01230003", "Bakker", "Jan Steenlaan 4", "6812 CD", "Arnhem"},
            {"12340123", "Wolters", "Dorpsstraat 9", "6813EF", "ARNHEM"},
        };
        for (const auto &d : deelnemers) {
            t.insert();
            t.setValue("Lidnummer", d.lid);
            t.setValue("Naam", d.naam);
            t.setValue("Adres", d.adres);
            t.setValue("Postcode", d.postcode);
            t.setValue("Woonplaats", d.plaats);
            t.post();
        }
        t.first();
    }

    // Lists the member numbers in the order tbUDP1Z gives them, so expected lists must follow that
    // order; with no rows the loop is skipped and the list is empty.
    QStringList getoond()
    {
        QStringList out;
        Table &t = dm->tbUDP1Z;
        for (t.first(); !t.eof(); t.next())
            out << t.str("Lidnummer");
        return out;
    }
};

TEST_F(ZoekUdpTest, EveryGivenPartMustOccurAnywhereInItsField)
{
    // Parks the caller's list on a row that none of the cases below finds, so a moved cursor shows
    // up in the last check.
    dm->tbUDP1.findKey({"12340002"});
    DeelnemerZoeker zoeker(*dm);
    zoeker.Open();
    EXPECT_EQ(getoond().size(), 4) << "the first showing lists every participant";

    struct Geval
    {
        const char *naam;
        // Filled by position: number, name, address, postcode, town. An empty entry does not
        // restrict the search.
        ZoekVelden velden;
        QStringList gevonden;
    };
    // In the first case "jan" fits 12340001 and 12340002, but only the former lives in Arnhem;
    // 01230003 has "Jan" in its address, which does not count as a name.
    const Geval gevallen[] = {
        {"name and town", {{}, "jan", {}, {}, "arnhem"}, {"12340001"}},
        {"member key in the club part too", {"0123", {}, {}, {}, {}}, {"01230003", "12340123"}},
        {"address", {{}, {}, "straat", {}, {}}, {"12340001", "12340123"}},
        {"postal code without its blank", {{}, {}, {}, "6811AB", {}}, {}},
        {"postal code as stored", {{}, {}, {}, "6813E", {}}, {"12340123"}},
    };
    // The cases share one open zoeker, so hits left over from an earlier case would make the next
    // one fail.
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        struct : ProgressSink
        {
            QString laatsteStatus;
            // Starts at -1 so that a search without hits must still report 0.
            qint64 gevonden = -1;
            void status(const QString &text) override { laatsteStatus = text; }
            void progress(qint64 done, qint64) override { gevonden = done; }
        } voortgang;
        const int n = zoeker.ZoekDeelnemers(g.velden, &voortgang);
        EXPECT_EQ(n, g.gevonden.size());
        EXPECT_EQ(getoond(), g.gevonden);
        EXPECT_EQ(voortgang.laatsteStatus, "Zoeken voltooid!");
        EXPECT_EQ(voortgang.gevonden, g.gevonden.size());
    }
    EXPECT_EQ(dm->tbUDP1.str("Lidnummer"), QString("12340002")) << "the caller's list does not move";
}

TEST_F(ZoekUdpTest, TheLastSearchIsShownAgainAndNoFieldChangesNothing)
{
    DeelnemerZoeker zoeker(*dm);
    zoeker.Open();
    zoeker.ZoekDeelnemers({{}, "bakker", {}, {}, {}});
    zoeker.Sluit();
    EXPECT_FALSE(dm->tbUDP1Z.isOpen());

    zoeker.Open();
    EXPECT_EQ(getoond(), QStringList{"01230003"});
    msg.expect("Geen zoekveld opgegeven!");
    // With every field empty the search is refused, and the result of "bakker" has to stay on
    // show.
    EXPECT_FALSE(Probeer(msg, [&] { zoeker.ZoekDeelnemers({}); })); // as the dialog's button
    EXPECT_EQ(getoond(), QStringList{"01230003"});
    zoeker.Sluit();
    // The marks never reach the participant's other fields.
    dm->tbUDP1.refresh();
    dm->tbUDP1.findKey({"01230003"});
    // The mark is still on the found row after Sluit.
    EXPECT_EQ(dm->tbUDP1.str("Selectie"), "J");
    EXPECT_EQ(dm->tbUDP1.str("Naam"), "Bakker");
}

} // namespace
