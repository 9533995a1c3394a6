/*
 * Checks what the settings screens offer for a mode letter or payout kind, and two rules of the
 * settings object itself. The first four tests call free functions that need no set-up and compare
 * their answers with tables of expected values. The last two run on the fixture's object s: they
 * write its fields directly, call one method, then read back both what had to change and what had
 * to stay.
 */
#include "frame/instelpaginas.h"

#include "instellingen_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace InstelPaginas;

// Flattens a page list to one string such as "Uitslag=2", joined by ", ", so a single comparison
// covers texts, page numbers and order, and a failure prints the whole list.
QString lijst(const QList<Item> &items)
{
    QStringList delen;
    for (const Item &i : items)
        delen << QStringLiteral("%1=%2").arg(i.tekst).arg(i.pagina);
    return delen.join(", ");
}

TEST(InstelPaginas, PageListPerMode)
{
    // The number after "=" is the page, not the position: mode N has no page 6 or 8, so "Upload
    // UDP=9" stands at index 7.
    const QString eerste = "Puntentelling=0, Kampioenschappen=1, Uitslag=2";
    const struct
    {
        const char *groep;
        const char *titel;
        QString items;
    } gevallen[] = {
        {"V", "Instellingen voor Verenigingsprogramma",
         eerste + ", UDP-bestanden inlezen=3, Standaard kosten=4, Poules inleg=5, Poules uitkering=6, Vrachtbrieven=7, "
                  "Hoklijsten=8, Upload UDP=9"},
        {"A", "Instellingen voor Groepen", eerste},
        {"D", "Instellingen voor Groepen", eerste},
        {"N", "Instellingen voor Nationaal Inkorfcentrum",
         eerste + ", UDP-bestanden inlezen=3, Standaard kosten=4, Poules inleg=5, Vrachtbrieven=7, Upload UDP=9"},
        {"Z", "Instellingen voor ZLU Inkorfcentrum",
         eerste + ", UDP-bestanden inlezen=3, Standaard kosten=4, Poules inleg=5, Vrachtbrieven=7, Upload UDP=9"},
        {"S", "Instellingen voor Samenspel",
         eerste + ", UDP-bestanden inlezen=3, Standaard kosten=4, Poules inleg=5, Poules uitkering=6"},
    };
    for (const auto &g : gevallen) {
        // Every mode runs through the same expectations, so without this trace a failure would not
        // tell which one broke.
        SCOPED_TRACE(g.groep);
        EXPECT_EQ(Titel(g.groep), g.titel);
        EXPECT_EQ(lijst(Items(g.groep)), g.items);
    }
}

TEST(InstelPaginas, StartPageOnlyWhenTheListHasIt)
{
    // The sending dialog opens mode N on item 7, "Upload UDP".
    EXPECT_EQ(StartItem(7, int(Items("N").size())), 7);
    EXPECT_EQ(Items("N")[7].pagina, UploadenUdp);
    EXPECT_EQ(StartItem(9, int(Items("V").size())), 9);
    // Mode A has three items: a start page of 9 shows the first.
    EXPECT_EQ(StartItem(9, int(Items("A").size())), 0);
    // The limit is the item count itself: with three items index 2 is the last that holds, and 3
    // already falls back to 0.
    EXPECT_EQ(StartItem(3, 3), 0);
    EXPECT_EQ(StartItem(2, 3), 2);
}

TEST(InstelPaginas, ControlsShownPerMode)
{
    const struct
    {
        const char *groep;
        // The rows below fill these four flags by position; reordering them still compiles but
        // changes what each mode expects.
        bool plaatscijfers, groepsNaam, samenspel, woonplaats;
    } gevallen[] = {
        {"V", true, false, false, false},  {"B", false, true, false, false}, {"N", false, false, false, true},
        {"Z", false, false, false, false}, {"S", false, false, true, true},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.groep);
        const Modusvelden v = Velden(g.groep);
        EXPECT_EQ(v.plaatscijfersGroepen, g.plaatscijfers);
        EXPECT_EQ(v.groepsNaam, g.groepsNaam);
        EXPECT_EQ(v.samenspelNiveau, g.samenspel);
        EXPECT_EQ(v.woonplaats, g.woonplaats);
    }
}

TEST(InstelPaginas, PayoutLabelsPerKind)
{
    EXPECT_EQ(Labels(0).lbParam[0], "Aantal prijzen");
    EXPECT_EQ(Labels(5).lbParam[0], "Aantal prijzen");
    EXPECT_EQ(Labels(5).aantalParameters, 1);
    EXPECT_EQ(Labels(1).lbParam[0], "Verhoudingsgetal  (n)");
    EXPECT_EQ(Labels(1).lbParam[1], "");
    EXPECT_EQ(Labels(2).lbParam[4], "% restanten");
    EXPECT_EQ(Labels(2).lbOpmerking, "(Percentages van totale inleg)");
    EXPECT_EQ(Labels(3).lbParam[1], "Bedrag prijs 2");
    EXPECT_EQ(Labels(3).lbOpmerking, "(Bedragen in Euro-centen)");
    EXPECT_EQ(Labels(3).aantalParameters, 5);
    EXPECT_EQ(Labels(4).aantalParameters, 0);
    EXPECT_EQ(Labels(4).lbOpmerking, "(Winnende plaats is datumnr.)");
    // A kind of -1 yields -1 parameters, which keeps it distinct from kind 4, a real kind that
    // takes 0.
    EXPECT_EQ(Labels(-1).aantalParameters, -1);
}

TEST_F(InstellingenTest, ChangingThePayoutKindZeroesTheFiveParameters)
{
    s->UitkeringsSoort[5] = 2;
    // The fifth value is "0" already, so only the first four can show that the change of kind
    // zeroes them.
    const QStringList percentages{"50", "25", "15", "10", "0"};
    s->UitkeringParam1[5] = percentages[0];
    s->UitkeringParam2[5] = percentages[1];
    s->UitkeringParam3[5] = percentages[2];
    s->UitkeringParam4[5] = percentages[3];
    s->UitkeringParam5[5] = percentages[4];
    s->Waarborg[5] = "500";
    s->UitkeringParam1[6] = "7";

    s->ZetUitkeringsSoort(5, 1);
    EXPECT_EQ(s->GetUitkeringsSoort(5), 1);
    for (const QString &p : {s->GetUitkeringParam1(5), s->GetUitkeringParam2(5), s->GetUitkeringParam3(5),
                             s->GetUitkeringParam4(5), s->GetUitkeringParam5(5)})
        EXPECT_EQ(p, "0");
    // The guarantee and the other poules keep theirs.
    EXPECT_EQ(s->GetWaarborg(5), "500");
    EXPECT_EQ(s->GetUitkeringParam1(6), "7");
}

TEST_F(InstellingenTest, ReplyAddressesRefuseTheResultsService)
{
    const struct
    {
        const char *club;
        bool geleegd;
    } gevallen[] = {{"1234", true}, {"1540", false}, {"1554", false}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.club);
        // Set again for each club, because the round for 1234 empties the second and third
        // address.
        s->edUplUdpReply1 = "secretaris@zwaluw.nl";
        s->edUplUdpReply2 = "uitslagen@TorDel.NL";
        s->edUplUdpReply3 = "tordel";
        EXPECT_EQ(s->ControleerReplyAdressen(g.club), g.geleegd);
        EXPECT_EQ(s->edUplUdpReply1, "secretaris@zwaluw.nl");
        // One flag serves both the return value and the clearing: true goes with emptied
        // addresses, false with untouched ones. The match ignores case and also takes the bare
        // name without a domain.
        EXPECT_EQ(s->edUplUdpReply2.isEmpty(), g.geleegd);
        EXPECT_EQ(s->edUplUdpReply3.isEmpty(), g.geleegd);
    }
    s->edUplUdpReply2.clear();
    s->edUplUdpReply3 = "penningmeester@zwaluw.nl";
    // Club 1234 again, now with nothing to refuse: the result reports that an address was cleared,
    // not which club asked.
    EXPECT_FALSE(s->ControleerReplyAdressen("1234"));
}

} // namespace
