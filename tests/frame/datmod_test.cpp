/*
 * Checks the rules the data module TDM puts on its tables: what happens on posting a duplicate or
 * invalid row, what the calculated fields show, and how flight details follow the current
 * participant. Each test works on real table files in a temporary program folder. The module makes
 * the flight tables itself when it is constructed; other tables have to be created by the test,
 * and a table has to be open before rows go in. A message that a post should give is announced to
 * the recorder beforehand.
 */
#include "frame/datmod.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The module is declared last and so destroyed first, before the message recorder it was given and
// before the folder that holds its files.
struct DataModuleTest : ::testing::Test
{
    TempProgramFolder folder;
    RecordingMessages msg;
    std::unique_ptr<TDM> dm;

    void SetUp() override
    {
        // A relative path, taken from the current folder. It is made before the module, whose
        // constructor already creates tables on disk.
        QDir().mkpath("Data");
        dm = std::make_unique<TDM>(msg);
    }

    // The club tables come with the installation; here they are made from
    // the module's own definitions.
    void createClubTables()
    {
        // Other tables, such as tbStdKosten, tbUitslag and tbPunten, are not made here; tests that
        // use them create them first.
        for (Table *t : {&dm->tbLeden, &dm->tbLosplaatsen, &dm->tbLossingen, &dm->tbHoklijsten}) {
            t->create();
            t->open();
        }
    }
};

TEST_F(DataModuleTest, EveryStartBeginsWithEmptyFlightTables)
{
    dm->tbUDP1.open();
    // This row is the marker: it must survive a module built with Later and be gone after the
    // tables are recreated.
    dm->tbUDP1.insert();
    dm->tbUDP1["Lidnummer"].setAsString("12340001");
    dm->tbUDP1.post();
    dm->tbUDP1.close();

    // Made for later, the data module leaves the flight until it is asked.
    dm.reset();
    // Built after the reset above, so that the old module has let go of the table files before the
    // new one uses them.
    dm = std::make_unique<TDM>(msg, TDM::Vluchttabellen::Later);
    dm->tbUDP1.open();
    EXPECT_EQ(dm->tbUDP1.recordCount(), 1);
    dm->tbUDP1.close();
    dm->recreateFlightTables();
    // The first round looks at what recreateFlightTables() left behind; the second at a module
    // built without the flag, which has to recreate the tables by itself.
    for (const bool later : {true, false}) {
        if (!later) {
            // Without this reset the new module would be constructed while the old one still
            // existed, because the assignment destroys the old one last.
            dm.reset();
            dm = std::make_unique<TDM>(msg);
        }
        for (Table *t : {&dm->tbUDP1, &dm->tbUDP2, &dm->tbUDP3, &dm->tbUDP4}) {
            SCOPED_TRACE(t->fileName().toStdString());
            EXPECT_TRUE(QFile::exists(folder.file(t->fileName())));
            t->open();
            EXPECT_TRUE(t->isEmpty());
            t->close();
        }
        // Either way the link from the participants to their details has to be switched on
        // afterwards.
        EXPECT_TRUE(dm->dsUDP1.isEnabled());
    }
}

TEST_F(DataModuleTest, DuplicateMemberIsReportedUnderItsNumberAndStaysInEditing)
{
    createClubTables();
    Table &l = dm->tbLeden;
    l.insert();
    l["Vernr"].setAsString("1234");
    l["Lidnr"].setAsString("0001");
    l.post();
    l.insert();
    l["Vernr"].setAsString("1234");
    l["Lidnr"].setAsString("0001");
    msg.expect("Lidnummer bestaat al");
    // The user sees a message and the caller gets an exception. The title is built from the row
    // itself: Vernr 1234 and Lidnr 0001 give "1234.0001".
    EXPECT_THROW(l.post(), DuplicateKeyError);
    ASSERT_EQ(msg.shown().size(), 1);
    EXPECT_EQ(msg.shown()[0].title, "1234.0001");
    // Still inserting, so what was typed is kept and the number can be corrected and posted again.
    EXPECT_EQ(l.state(), Table::State::Insert);
}

TEST_F(DataModuleTest, DuplicateTextsOfTheOtherTables)
{
    createClubTables();
    // keepsEditing tells the two outcomes apart: a refused release or site stays in insert state,
    // whereas a refused clock or pigeon row leaves it.
    struct Case
    {
        Table *table;
        QStringList fields;
        QVariantList values;
        QString text, title;
        bool keepsEditing;
    };
    dm->tbUDP3.open();
    dm->tbUDP4.open();
    // The participants table is not opened in this test and the rows bring their own Lidnummer, so
    // the link to a current participant is switched off.
    dm->dsUDP1.setEnabled(false);
    const QList<Case> cases = {
        {&dm->tbLossingen, {"Vluchtcode"}, {"A01"}, "Fout: Lossing bestaat reeds!", "Lossing \"A01\"", true},
        {&dm->tbLosplaatsen, {"Losplaats"}, {"Quievrain"}, "Losplaats bestaat al", "\"Quievrain\"", true},
        {&dm->tbUDP3, {"Lidnummer", "Kloknummer"}, {"12340001", 2}, "Fout: Kloknummer bestaat reeds!", "Kloknummer \"2\"", false},
        {&dm->tbUDP4, {"Lidnummer", "Getekende"}, {"12340001", 7}, "Fout: Getekende bestaat reeds!", "Getekende \"7\"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Round 0 stores the row and round 1 offers the same key again, which must be refused.
        for (int round = 0; round < 2; ++round) {
            c.table->insert();
            for (int i = 0; i < c.fields.size(); ++i)
                c.table->setValue(c.fields[i], c.values[i]);
            if (round == 0) {
                c.table->post();
                continue;
            }
            msg.expect(c.text);
            EXPECT_THROW(c.table->post(), DuplicateKeyError);
            EXPECT_EQ(msg.shown().last().title, c.title);
            EXPECT_EQ(c.table->state() == Table::State::Insert, c.keepsEditing);
            // Ends the editing for the tables that stay in insert state, so that the next case
            // starts clean.
            c.table->cancel();
        }
    }
}

TEST_F(DataModuleTest, LoftListDuplicateIsCancelledWithoutAWord)
{
    createClubTables();
    Table &h = dm->tbHoklijsten;
    for (int round = 0; round < 2; ++round) {
        h.insert();
        h["Vernr"].setAsString("1234");
        h["Lidnr"].setAsString("0001");
        h["RingNummer"].setAsString("1234567");
        if (round == 0)
            h.post();
        else
            EXPECT_THROW(h.post(), DuplicateKeyError);
    }
    // The test does not call cancel(): the module dropped the refused row itself. No message is
    // announced either, so the exception is the one sign of the duplicate.
    EXPECT_EQ(h.state(), Table::State::Browse);
    EXPECT_EQ(h.recordCount(), 1);
}

TEST_F(DataModuleTest, InvalidClockAndPigeonNumbersAreReportedAndRemoved)
{
    dm->dsUDP1.setEnabled(false);
    Table &k = dm->tbUDP3;
    k.open();
    // 4 is accepted while its neighbour 5 and the value 0 are refused, which pins down the upper
    // edge of the range.
    for (int nr : {0, 4, 5}) {
        k.insert();
        k["Lidnummer"].setAsString("12340001");
        k["Kloknummer"].setAsInteger(nr);
        if (nr != 4)
            msg.expect(QString("\"12340001 %1 ongeldig kloknummer\"").arg(nr));
        // Unlike a duplicate key, a wrong number does not make post() throw. The row is reported
        // and taken out again, so a caller cannot tell from the post that it is gone.
        k.post();
    }
    EXPECT_EQ(k.recordCount(), 1);
    k.first();
    EXPECT_EQ(k.integer("Kloknummer"), 4);

    Table &d = dm->tbUDP4;
    d.open();
    d.insert();
    d["Lidnummer"].setAsString("12340001");
    d["Getekende"].setAsInteger(0);
    // The message holds the member number and the refused value, here 12340001 and 0.
    msg.expect("\"12340001 0 ongeldige get\"");
    d.post();
    EXPECT_TRUE(d.isEmpty());
}

TEST_F(DataModuleTest, StandardCostsKeepAtMostFourteenLevels)
{
    Table &k = dm->tbStdKosten;
    k.create();
    k.open();
    // The fifteenth post() does not throw; its row is simply not in the table afterwards.
    for (int n = 1; n <= 15; ++n) {
        k.insert();
        k["Niveau"].setAsInteger(n);
        k.post();
    }
    EXPECT_EQ(k.recordCount(), 14);
    // Shows that the new level was dropped, and not an older one to make room for it.
    EXPECT_FALSE(k.findKey({15}));
}

TEST_F(DataModuleTest, LoftListRowWithoutRingNumberIsRemoved)
{
    createClubTables();
    Table &h = dm->tbHoklijsten;
    h.insert();
    h["Vernr"].setAsString("1234");
    h["Lidnr"].setAsString("0001");
    h["RingNummer"].setAsString("7654321");
    h.post();
    h.insert();
    h["Vernr"].setAsString("1234");
    h["Lidnr"].setAsString("0001");
    // RingNummer was never filled in. The post gives no exception, yet the count stays at the one
    // complete row.
    h.post();
    EXPECT_EQ(h.recordCount(), 1);
}

TEST_F(DataModuleTest, ReleaseShowsItsSiteCoordinatesAndDate)
{
    createClubTables();
    Table &s = dm->tbLosplaatsen;
    s.insert();
    s["Losplaats"].setAsString("Quievrain");
    // Seven digits hold degrees, minutes, seconds and tenths: 5051225 is split as 50, 51, 22 and 5
    // and shown as +50:51:22,5. The sign is a field of its own.
    s["Latitude"].setAsString("5051225");
    s["Longitude"].setAsString("0034100");
    s["LongitudePlusMin"].setAsString("-");
    s.post();
    // No sign was stored for the latitude, and it is shown as a plus.
    EXPECT_EQ(s.str("LatitudeDisp"), "+50:51:22,5");
    EXPECT_EQ(s.str("LongitudeDisp"), "-00:34:10,0");

    Table &r = dm->tbLossingen;
    r.insert();
    r["Vluchtcode"].setAsString("A01");
    r["Losplaats"].setAsString("Quievrain");
    r.post();
    // With day, month and year still empty the date is empty too, without loose dashes.
    EXPECT_EQ(r.str("Losdatum"), "");
    // The release stores just the name of its site; the coordinates come from the row with that
    // name in tbLosplaatsen.
    EXPECT_EQ(r.str("LatitudeDisp"), "+50:51:22,5");
    EXPECT_TRUE(r.str("LongitudeDisp").startsWith("-"));
    r.edit();
    r["LosDag"].setAsString("05");
    r["LosMaand"].setAsString("06");
    r["LosJaar"].setAsString("2021");
    r.post();
    EXPECT_EQ(r.str("Losdatum"), "05-06-2021");
    r.insert();
    r["Vluchtcode"].setAsString("A02");
    r["Losplaats"].setAsString("Onbekend");
    r.post();
    // A site that is not in the table gives an empty text, not the coordinates of the release
    // before it.
    EXPECT_EQ(r.str("LatitudeDisp"), "");
}

TEST_F(DataModuleTest, CalculatedFieldsOfMembersPigeonsClocksAndResults)
{
    createClubTables();
    Table &l = dm->tbLeden;
    l.insert();
    l["Vernr"].setAsString("1234");
    l["Lidnr"].setAsString("0001");
    l["B_Groep"].setAsBoolean(true);
    l["Jeugdlid"].setAsBoolean(true);
    l["Voorzitter"].setAsBoolean(true);
    l["Vluchtpenningmeester"].setAsBoolean(true);
    l["Donateur"].setAsBoolean(true);
    l.post();
    EXPECT_EQ(l.str("Groepen"), "BD");
    EXPECT_EQ(l.str("Status"), "VpD");

    dm->dsUDP1.setEnabled(false);
    Table &d = dm->tbUDP4;
    d.open();
    d.insert();
    d["Lidnummer"].setAsString("12340001");
    d["Getekende"].setAsInteger(1);
    d["Landcode"].setAsString("D");
    d["RingJaar"].setAsString("05");
    d["RingVoorloop"].setAsString("123");
    d["RingNummer"].setAsString("4567890");
    d.post();
    // The prefix 123 and the number 4567890 are joined to 1234567890 and then split after the
    // fourth digit, giving 1234 and 567890.
    EXPECT_EQ(d.str("RingNummerDuits"), "D05-1234-567890");
    d.edit();
    d["Landcode"].setAsString("NL");
    d.post();
    // The same digits under another country code give nothing, so the field is recalculated when
    // Landcode changes.
    EXPECT_EQ(d.str("RingNummerDuits"), "");

    Table &k = dm->tbUDP3;
    k.open();
    // Type 7 stands for any value without a letter of its own and is shown as a dash.
    for (auto [type, shown] :
         std::initializer_list<std::pair<int, const char *>>{{0, "M"}, {1, "C"}, {2, "E"}, {7, "-"}}) {
        k.insert();
        k["Lidnummer"].setAsString("12340001");
        k["Kloknummer"].setAsInteger(1);
        k["Kloktype"].setAsInteger(type);
        // Read before any post: the calculated field already follows the values being edited.
        EXPECT_EQ(k.str("KloktypeWeergave"), shown);
        k.cancel();
    }

    Table &u = dm->tbUitslag;
    u.create();
    u.open();
    u.insert();
    u["Sleutel"].setAsString("1");
    u["Snelheid"].setAsString("1234,567");
    u["NeutralisatieFaktor"].setAsString("N");
    EXPECT_EQ(u.str("NFSnelheid"), "NF1234,567");
    u["NeutralisatieFaktor"].setAsString("");
    // Two spaces take the place of NF, which keeps the speeds aligned in a column.
    EXPECT_EQ(u.str("NFSnelheid"), "  1234,567");
    u["Punten"].setAsFloat(0);
    EXPECT_EQ(u["Punten"].displayText(), "");
    u["Punten"].setAsFloat(12.25);
    // 12.25 can be held exactly, so this is a true tie: the display rounds it up to 12,3 and uses
    // a decimal comma. A zero is shown as nothing.
    EXPECT_EQ(u["Punten"].displayText(), "12,3");
    u.cancel();
}

TEST_F(DataModuleTest, ZoekLidFindsOrStaysPut)
{
    createClubTables();
    Table &l = dm->tbLeden;
    for (const char *nr : {"0001", "0002"}) {
        l.insert();
        l["Vernr"].setAsString("1234");
        l["Lidnr"].setAsString(nr);
        l.post();
    }
    EXPECT_TRUE(dm->ZoekLid("1234", "0001"));
    EXPECT_EQ(l.str("Lidnr"), "0001");
    EXPECT_FALSE(dm->ZoekLid("1234", "0009"));
    // A failed search leaves the row found before as the current one, so callers must look at the
    // returned value and not at the row.
    EXPECT_EQ(l.str("Lidnr"), "0001");
}

TEST_F(DataModuleTest, FlightDetailsFollowTheCurrentParticipant)
{
    for (Table *t : {&dm->tbUDP1, &dm->tbUDP2})
        t->open();
    for (const char *lid : {"12340001", "12340002"}) {
        dm->tbUDP1.insert();
        dm->tbUDP1["Lidnummer"].setAsString(lid);
        dm->tbUDP1.post();
        // Lidnummer is not set here. The link fills it in from the current tbUDP1 row, which is
        // why the participant has to be posted first.
        dm->tbUDP2.insert();
        dm->tbUDP2["Niveau"].setAsInteger(1);
        dm->tbUDP2.post();
    }
    dm->tbUDP1.first();
    // One of the two rows is counted, because the link hides those of the other participant; with
    // dsUDP1 off both are seen.
    EXPECT_EQ(dm->tbUDP2.recordCount(), 1);
    EXPECT_EQ(dm->tbUDP2.str("Lidnummer"), "12340001");
    dm->dsUDP1.setEnabled(false);
    EXPECT_EQ(dm->tbUDP2.recordCount(), 2);
}

TEST_F(DataModuleTest, HandEnteredPointsOutsideTheirRangeAreRefused)
{
    Table &p = dm->tbPunten;
    p.create();
    p.open();
    p.insert();
    // The refusal comes when the value is assigned, not at the post. Of the two values near the
    // upper edge, 99999.8 passes and 99999.9 does not.
    EXPECT_THROW(p["Onaangewezen"].setAsFloat(-1), TableError);
    EXPECT_THROW(p["Aangewezen"].setAsFloat(99999.9), TableError);
    p["Aangewezen"].setAsFloat(99999.8);
    p.cancel();
}

// A flight of a million pigeons: every place, and every count of the
// flight's pigeons, that the work tables keep.
TEST_F(DataModuleTest, WorkTablesHoldThePlacesOfAMillionPigeons)
{
    const struct
    {
        Table *tabel;
        QStringList velden;
    } gevallen[] = {
        {&dm->tbUitslag, {"Plaatscijfer", "PlaatscijferGroep", "VolgendePlaatscijfer"}},
        {&dm->tbPlaatsCijfers, {"Plaatscijfer"}},
        {&dm->tbKrantLeden, {"EersteDuif"}},
        {&dm->tbKrantPlaatsen, {"Plaatscijfer"}},
        {&dm->tbSeries, {"Plaatscijfer1", "Plaatscijfer2", "Plaatscijfer3", "Plaatscijfer4"}},
        {&dm->tbPrijzen, {"Plaatscijfer"}},
        {&dm->tbPrestaties, {"AantalDuiven", "Plaatscijfer"}},
    };
    for (const auto &g : gevallen) {
        Table &t = *g.tabel;
        SCOPED_TRACE(t.fileName().toStdString());
        t.create(true);
        t.open();
        t.insert();
        // A million does not fit in 16 bits. Counting up gives each column its own value, for
        // tbUitslag 1000000, 1000001 and 1000002, so columns that overlap or are swapped show up
        // as well.
        int waarde = 1000000;
        for (const QString &veld : g.velden)
            t[veld].setAsInteger(waarde++);
        t.post();
        // Closed and opened again so that the values are read back from the stored table and not
        // from the row just edited.
        t.close();
        t.open();
        waarde = 1000000;
        for (const QString &veld : g.velden)
            EXPECT_EQ(t[veld].asInteger(), waarde++) << veld.toStdString();
        t.close();
    }
}

} // namespace
