/*
 * Builds club tables with the structure of older releases, runs the upgrade functions on them and
 * reads back both the new table and the old one set aside under a name with a tilde. An upgrade is
 * expected to carry the rows over into the current structure, fill in certain fields depending on
 * what the old structure lacked, and put the table objects and data sources of the data module
 * back in their earlier state. The last tests cover the failures: an unusable template leaves the
 * club's table byte for byte as it was, and a missing table raises an exception.
 */
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/datmod.h"
#include "frame/sjabloon.h"
#include "frame/upgrades.h"

#include "recordingmessages.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A definition without the named fields: the structure of an older release.
TableDef without(TableDef def, const QStringList &fields)
{
    // The definition comes in by value, so only this copy is cut down. A name that matches no
    // field is passed over silently, so a misspelt one would leave the structure complete.
    for (const QString &f : fields)
        def.fields.removeIf([&](const FieldDef &d) { return d.name == f; });
    return def;
}

struct UpgradeTest : ::testing::Test
{
    // The order of these members matters: the data module is built on msg and is declared after
    // it, so it is destroyed first. It is held by pointer because it is made only after Data
    // exists.
    TempProgramFolder folder;
    RecordingMessages msg;
    std::unique_ptr<TDM> dm;
    EmptFil sjabloon{QStringLiteral(KORVEL_EMPTFIL_RES)};

    void SetUp() override
    {
        QDir().mkpath("Data");
        dm = std::make_unique<TDM>(msg);
    }

    // An old members table: no LL_Naam and no SpelerSoort; three members, the
    // second a youth member.
    void oldMembers(const QString &map = QStringLiteral("Data"))
    {
        Table old(map, "Leden.db", without(TableDefs::leden(), {"LL_Naam", "SpelerSoort"}));
        old.create();
        old.open();
        const struct
        {
            const char *lidnr, *naam;
            bool jeugd, voorzitter;
        } rows[] = {{"0001", "Jansen", false, true}, {"0002", "de Vries", true, false}, {"0003", "Bakker", false, false}};
        for (const auto &r : rows) {
            old.insert();
            old.setValue("Vernr", "1540");
            old.setValue("Lidnr", r.lidnr);
            old.setValue("Naam", r.naam);
            old.setValue("Jeugdlid2", r.jeugd);
            old.setValue("Voorzitter", r.voorzitter);
            // Written as false on purpose: the fill-in pass sets this field to true when the old
            // structure lacks it, so a pass that ran wrongly would show.
            old.setValue("OpLedenlijst", false);
            old.post();
        }
    }
};

TEST_F(UpgradeTest, OldMembersTableKeepsEveryRowAndGetsItsPlayerKind)
{
    oldMembers();
    dm->dsLeden.setEnabled(true);
    // The folder is given here with a trailing backslash, elsewhere with a slash or with nothing;
    // each form must lead to the same kind of path.
    EXPECT_TRUE(UpgradeLeden(*dm, msg, "Data\\", sjabloon));
    EXPECT_TRUE(dm->dsLeden.isEnabled());
    // The table object was closed before the call and stays so; one that was open is opened again,
    // as a later test checks.
    EXPECT_FALSE(dm->tbLeden.isOpen());

    Table &l = dm->tbLeden;
    l.open();
    // Only as many leading fields as the definition has are compared, so further fields behind
    // them are allowed.
    EXPECT_EQ(l.fields().mid(0, TableDefs::leden().fields.size()), TableDefs::leden().fields);
    ASSERT_EQ(l.recordCount(), 3);
    struct Expect
    {
        const char *lidnr, *naam;
        int spelerSoort;
        bool voorzitter;
    };
    for (const Expect &e :
         {Expect{"0001", "Jansen", 0, true}, Expect{"0002", "de Vries", 1, false}, Expect{"0003", "Bakker", 0, false}}) {
        SCOPED_TRACE(e.lidnr);
        // Moves the table to the member's row, which the reads below depend on. Only de Vries was
        // a youth member, so only that row gets player kind 1.
        ASSERT_TRUE(dm->ZoekLid("1540", e.lidnr));
        EXPECT_EQ(l.str("Naam"), e.naam);
        EXPECT_EQ(l.integer("SpelerSoort"), e.spelerSoort);
        EXPECT_EQ(l.str("LL_Naam"), "");
        // Jeugdlid2 and OpLedenlijst were in the old structure: not filled in.
        EXPECT_EQ(l.boolean("Voorzitter"), e.voorzitter);
        EXPECT_FALSE(l.boolean("OpLedenlijst"));
    }
    l.close();

    // The table set aside must still have the old structure and all three rows.
    Table aside("Data", "~Leden.db");
    aside.open();
    EXPECT_FALSE(aside.hasField("LL_Naam"));
    EXPECT_EQ(aside.recordCount(), 3);
}

TEST_F(UpgradeTest, FillInPassFollowsWhatTheOldStructureLacked)
{
    // All the fields that steer the fill-in pass are left out, the opposite of the table made by
    // oldMembers.
    Table old("Data/Inkorf", "Leden.db",
              without(TableDefs::leden(), {"LL_Naam", "SpelerSoort", "Jeugdlid2", "OpLedenlijst", "Voorzitter"}));
    old.create();
    old.open();
    old.insert();
    old.setValue("Vernr", "2301");
    old.setValue("Lidnr", "0009");
    // Set to true to show that the pass overwrites it: the field was in the old structure, yet it
    // must be false afterwards, along with the other roles.
    old.setValue("Basislid", true);
    old.post();
    old.close();

    EXPECT_TRUE(UpgradeLeden(*dm, msg, "Data/Inkorf/", sjabloon));
    Table t("Data/Inkorf", "Leden.db");
    t.open();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_TRUE(t.boolean("OpLedenlijst"));
    for (const char *f : {"Voorzitter", "Secretaris", "Penningmeester", "Vluchtpenningmeester", "Basislid", "Donateur",
                          "Overig", "Jeugdlid2"})
        EXPECT_FALSE(t.boolean(f)) << f;
    // Without Jeugdlid2 in the old table there is no youth member to recognise, so the kind stays
    // 0.
    EXPECT_EQ(t.integer("SpelerSoort"), 0);
    EXPECT_FALSE(QFile::exists("Data/~Leden.db")) << "only the folder given is touched";
}

TEST_F(UpgradeTest, CurrentTableIsLeftAlone)
{
    dm->tbLeden.create();
    dm->tbLeden.open();
    dm->tbLeden.insert();
    dm->tbLeden.setValue("Vernr", "1540");
    dm->tbLeden.setValue("Lidnr", "0001");
    dm->tbLeden.post();
    const QByteArray before = readBytes("Data/Leden.db");
    // Disabled beforehand, because a call that finds nothing to upgrade must not switch the data
    // source on. The open table must likewise stay open.
    dm->dsLeden.setEnabled(false);

    EXPECT_TRUE(UpgradeLeden(*dm, msg, "Data", sjabloon));
    EXPECT_FALSE(dm->dsLeden.isEnabled());
    EXPECT_TRUE(dm->tbLeden.isOpen());
    EXPECT_FALSE(QFile::exists("Data/~Leden.db"));
    dm->tbLeden.close();
    EXPECT_EQ(readBytes("Data/Leden.db"), before);
}

TEST_F(UpgradeTest, SecondUpgradeReplacesTheEarlierOldTable)
{
    oldMembers();
    ASSERT_TRUE(UpgradeLeden(*dm, msg, "Data", sjabloon));

    // The members table is replaced by an even older copy and upgraded again.
    QFile::remove("Data/Leden.db");
    // Lacks one field more than the first old table and holds no rows, so the checks below can
    // tell which of the two was set aside.
    Table older("Data", "Leden.db", without(TableDefs::leden(), {"LL_Naam", "SpelerSoort", "Selectie"}));
    older.create();
    older.close();
    ASSERT_TRUE(UpgradeLeden(*dm, msg, "Data", sjabloon));

    Table aside("Data", "~Leden.db");
    aside.open();
    EXPECT_FALSE(aside.hasField("Selectie")) << "the first upgrade's old table is gone";
    EXPECT_EQ(aside.recordCount(), 0);
    // Hidden files are listed too, so that a leftover working file would be noticed. The tilde
    // sorts after the letters.
    EXPECT_EQ(QDir("Data").entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"Leden.db", "~Leden.db"}));
}

TEST_F(UpgradeTest, TheOtherClubTables)
{
    {
        // The tables live in a block of their own, so these objects are gone before the upgrades
        // open the same files. The file name is in small letters to test that its spelling
        // survives, also in the name set aside.
        Table sites("Data", "losplts.db", without(TableDefs::losplaatsen(), {"OpAfstandenkaart"}));
        sites.create();
        sites.open();
        sites.insert();
        sites.setValue("Losplaats", "Quievrain");
        sites.setValue("Latitude", "5024100");
        sites.post();
        Table releases("Data", "Lossing.db", without(TableDefs::lossingen(), {"ZLU_Vlucht", "ZLU_KortsteAfstand"}));
        releases.create();
        releases.open();
        releases.insert();
        releases.setValue("Vluchtcode", "A01");
        releases.setValue("Losplaats", "Quievrain");
        releases.post();
        Table lofts("Data", "Hoklijst.db",
                    without(TableDefs::hoklijsten(), {"Entdatum_DD", "Entdatum_MM", "Entdatum_JJJJ"}));
        lofts.create();
        lofts.open();
        // Two rows, each with Geent and Selectie3 set, show that the pass visits every row and not
        // just the first.
        for (const char *ring : {"1234567", "7654321"}) {
            lofts.insert();
            lofts.setValue("Vernr", "1540");
            lofts.setValue("Lidnr", "0001");
            lofts.setValue("RingJaar", "24");
            lofts.setValue("RingNummer", ring);
            lofts.setValue("Geent", true);
            lofts.setValue("Hoklijst", true);
            lofts.setValue("Selectie3", true);
            lofts.post();
        }
    }
    EXPECT_TRUE(UpgradeLosplaatsen(*dm, msg, sjabloon));
    EXPECT_TRUE(UpgradeLossing(*dm, msg, sjabloon));
    EXPECT_TRUE(UpgradeHoklijst(*dm, msg, sjabloon));

    EXPECT_TRUE(QFile::exists("Data/losplts.db")) << "the club's own spelling of the file is kept";
    EXPECT_TRUE(QFile::exists("Data/~losplts.db"));
    dm->tbLosplaatsen.open();
    ASSERT_TRUE(dm->tbLosplaatsen.locate("Losplaats", "Quievrain"));
    EXPECT_EQ(dm->tbLosplaatsen.str("Latitude"), "5024100");
    EXPECT_FALSE(dm->tbLosplaatsen.boolean("OpAfstandenkaart"));

    dm->tbLossingen.open();
    ASSERT_TRUE(dm->tbLossingen.locate("Vluchtcode", "A01"));
    EXPECT_EQ(dm->tbLossingen.str("ZLU_KortsteAfstand"), "");
    EXPECT_EQ(dm->tbLossingen.str("Losplaats"), "Quievrain");

    Table &h = dm->tbHoklijsten;
    h.open();
    EXPECT_EQ(h.fields().mid(0, TableDefs::hoklijsten().fields.size()), TableDefs::hoklijsten().fields);
    ASSERT_EQ(h.recordCount(), 2);
    for (h.first(); !h.eof(); h.next()) {
        SCOPED_TRACE(h.str("RingNummer").toStdString());
        // Geent and the ten selections existed in the old table with values, but the pass clears
        // them because the date fields were lacking.
        EXPECT_FALSE(h.boolean("Geent"));
        for (int i = 1; i <= 10; ++i)
            EXPECT_FALSE(h.boolean(QStringLiteral("Selectie%1").arg(i)));
        EXPECT_TRUE(h.boolean("Hoklijst")) << "fields outside the fill-in pass keep their values";
    }
}

TEST_F(UpgradeTest, WithoutAUsableTemplateTheClubsTableStaysAsItWas)
{
    oldMembers();
    const QByteArray before = readBytes("Data/Leden.db");
    writeZip("zonder.zip", {{"Lossing.db", "geen tabel"}});
    // The club's own old table serves as the template here, so the member is a readable table that
    // still has the wrong structure.
    writeZip("oud.zip", {{"Leden.db", readBytes("Data/Leden.db")}}); // an old structure: no marker

    struct Case
    {
        const char *name;
        QString archive;
    };
    for (const Case &c : {Case{"no archive", "ontbreekt.zip"}, Case{"member missing", "zonder.zip"},
                          Case{"member without the marker", "oud.zip"}}) {
        SCOPED_TRACE(c.name);
        // Announced before each call, since every failed upgrade shows the message once more.
        msg.expect("Het Ledenbestand kon niet worden geupdate");
        EXPECT_FALSE(UpgradeLeden(*dm, msg, "Data", EmptFil(c.archive)));
        EXPECT_EQ(readBytes("Data/Leden.db"), before);
        // Folders and hidden files count too: neither a table set aside nor a working folder may
        // remain after a failure.
        EXPECT_EQ(QDir("Data").entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList({"Leden.db"}));
    }
    EXPECT_TRUE(dm->dsLeden.isEnabled());
}

TEST_F(UpgradeTest, AMissingTableIsTheTableLayersError)
{
    // Data exists but holds no Lossing.db. That is not reported as a failed upgrade with a message
    // and false; the exception passes through, and the data source must still be enabled
    // afterwards.
    EXPECT_THROW(UpgradeLossing(*dm, msg, sjabloon), TableError);
    EXPECT_TRUE(dm->dsLossingen.isEnabled());
}

TEST_F(UpgradeTest, OpenTableObjectIsClosedForTheUpgradeAndOpenedAgain)
{
    oldMembers();
    dm->tbLeden.open();
    EXPECT_TRUE(UpgradeLeden(*dm, msg, "Data", sjabloon));
    EXPECT_TRUE(dm->tbLeden.isOpen());
    // The reopened object must see the new structure and not the one it read when it was first
    // opened.
    EXPECT_TRUE(dm->tbLeden.hasField("LL_Naam"));
    EXPECT_EQ(dm->tbLeden.recordCount(), 3);
}

} // namespace
