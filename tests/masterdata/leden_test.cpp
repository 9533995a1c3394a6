/*
 * Exercises the member list as a user works with it: positioning, marking, deleting, printing,
 * editing, renumbering and searching, plus the club list and the map link made from coordinates.
 * The table tests share one seeded member table and a mode letter set with SetGroep, which decides
 * whether the club is fixed or picked. An edit opens with NieuwLid or BewerkLid, gets its field
 * values, and ends in Opslaan, which posts, or Annuleer, which drops it. A message is announced
 * with msg.expect before the call that shows it.
 */
#include "masterdata/kaartlink.h"
#include "masterdata/ledenbst.h"
#include "masterdata/lidnrwyz.h"
#include "masterdata/ondleden.h"
#include "masterdata/verenig.h"
#include "masterdata/zoeklid.h"

#include "base/messages.h"
#include "base/textfile.h"

#include "ledenfixture.h"

#include <QFile>

namespace {

struct LedenlijstTest : LedenTest
{
    void SetUp() override
    {
        LedenTest::SetUp();
        // 2222 is in the list but gets no members, which the positioning test needs in order to
        // fall through to 3333.
        hoofd.SetInkorfVerenigingen({"2222", "3333"});
        lid("1234", "0001", "Jansen", "Aalten");
        lid("1234", "0007", "de Vries", "Lichtenvoorde");
        lid("1234", "0120", "Bakker", "Aalten");
        lid("3333", "0002", "Pietersen", "Winterswijk");
    }

    // Walks the table as it is filtered at that moment. It leaves the cursor past the last row, so
    // a test that needs a current record must position again.
    QStringList sleutels()
    {
        QStringList out;
        Table &t = dm->tbLeden;
        for (t.first(); !t.eof(); t.next())
            out << t.str("Vernr") + t.str("Lidnr");
        return out;
    }
    QStringList verSel()
    {
        QStringList out;
        Table &t = dm->tbVerSel;
        for (t.first(); !t.eof(); t.next())
            out << t.str("Vernum");
        return out;
    }
};

TEST_F(LedenlijstTest, TheClubFieldIsFixedInTheClubModesAndPickedInTheOthers)
{
    Ledenbestand lijst(*ctx);
    hoofd.SetGroep("B");
    EXPECT_EQ(lijst.Voorbereiden(), "1234");
    EXPECT_TRUE(verSel().isEmpty());
    // The same object answers differently after SetGroep, so the mode is read at the call and not
    // kept from construction.
    hoofd.SetGroep("N");
    EXPECT_EQ(lijst.Voorbereiden(), "");
    EXPECT_EQ(verSel(), (QStringList{"2222", "3333"}));
    // A club without members shows the first member of the next club.
    lijst.Positioneer("2222", "");
    EXPECT_EQ(dm->tbLeden.str("Naam"), "Pietersen");
    // With part of a number the cursor goes to the first key at or after it: 0001 and 0007 sort
    // before "01", so 0120 is next.
    lijst.Positioneer("1234", "01");
    EXPECT_EQ(dm->tbLeden.str("Naam"), "Bakker");
    // An apostrophe sorts before the digits, so "0'" comes ahead of 0001. It must also pass as
    // plain data and not end a quoted text.
    lijst.Positioneer("1234", "0'");
    EXPECT_EQ(dm->tbLeden.str("Naam"), "Jansen");
}

TEST_F(LedenlijstTest, MarkForEveryMemberEndsOnTheFirst)
{
    Ledenbestand lijst(*ctx);
    for (bool aan : {true, false}) {
        dm->tbLeden.last();
        lijst.ZetOpLedenlijst(aan);
        EXPECT_EQ(dm->tbLeden.str("Lidnr"), "0001");
        Table &t = dm->tbLeden;
        for (t.first(); !t.eof(); t.next())
            EXPECT_EQ(t.boolean("OpLedenlijst"), aan) << t.str("Lidnr").toStdString();
    }
}

TEST_F(LedenlijstTest, DeletingOneOrAll)
{
    Ledenbestand lijst(*ctx);
    // The key is club and member number joined, four characters each. The title and the delete
    // below both work on the record this call makes current.
    ASSERT_TRUE(lijst.GaNaarLid("12340007"));
    EXPECT_EQ(lijst.VerwijderTitel(), "1234.0007 de Vries");
    lijst.VerwijderLid();
    EXPECT_EQ(sleutels(), (QStringList{"12340001", "12340120", "33330002"}));
    EXPECT_FALSE(lijst.GaNaarLid("12340007"));
    lijst.VerwijderAlleLeden();
    EXPECT_TRUE(dm->tbLeden.isEmpty());
}

// Stands in for starting a real program: it keeps the last program and arguments and reports a
// finished or a failed start, as the start flag says.
struct RecordingLauncher : Launcher
{
    QString program;
    QStringList arguments;
    bool start = true;
    Uitvoering run(const QString &p, const QStringList &a, const QString &, const Wachten &) override
    {
        program = p;
        arguments = a;
        return {start ? Afloop::Beeindigd : Afloop::NietGestart, 0};
    }
};

TEST_F(LedenlijstTest, RolvakGetsTheMembersFolderOfTheMode)
{
    RecordingLauncher rolvak;
    // A second context with the fixture's own parts but this launcher. lijst reaches the launcher
    // by reference, since the later change of start still takes effect.
    AppContext c{msg, *dm, hoofd, *inst, rolvak};
    Ledenbestand lijst(c);
    const QString naam = programmaBestand("Rolvak");
    // As the dialog's button: a failure is shown once.
    const auto afdrukken = [&] { Probeer(msg, [&] { lijst.AfdrukkenLeden(); }); };
    msg.expect(QString("Het bestand \"%1\" ontbreekt in de map \"%2\"!").arg(naam, folder.path()));
    afdrukken();
    EXPECT_TRUE(rolvak.program.isEmpty());

    // An empty file is enough, as its presence is what counts here.
    QFile(folder.file(naam)).open(QIODevice::WriteOnly);
    hoofd.SetGroep("N");
    afdrukken();
    EXPECT_EQ(rolvak.program, folder.file(naam));
    EXPECT_EQ(rolvak.arguments, QStringList{QDir::toNativeSeparators("Data/Inkorf/")});
    // Mode C passes the plain Data folder. The arguments are recorded even when the start is
    // reported as failed.
    hoofd.SetGroep("C");
    rolvak.start = false;
    msg.expect(QString("Fout bij opstarten van %1").arg(naam));
    afdrukken();
    EXPECT_EQ(rolvak.arguments, QStringList{QDir::toNativeSeparators("Data/")});
    EXPECT_EQ(msg.shown().last().title, "PrintFout!");
}

TEST_F(LedenlijstTest, NewMemberDefaultsAndTheKeyChecks)
{
    LidOnderhoud onderhoud(dm->tbLeden, hoofd, msg);
    hoofd.SetGroep("V");
    EXPECT_EQ(onderhoud.VulVerenigingen(), QStringList{"1234"});
    onderhoud.NieuwLid();
    Table &t = dm->tbLeden;
    EXPECT_TRUE(t.boolean("OpLedenlijst"));
    EXPECT_FALSE(t.boolean("Voorzitter"));
    EXPECT_EQ(t.str("Groepen"), "");
    EXPECT_EQ(t.str("Status"), "");
    EXPECT_TRUE(t.field("SpelerSoort").isNull());

    t.setValue("Lidnr", "001");
    msg.expect("Ongeldig lidnummer!");
    EXPECT_EQ(onderhoud.Opslaan("1234"), LidOnderhoud::Uitkomst::OngeldigLidnummer);
    EXPECT_EQ(t.state(), Table::State::Insert);

    // A well-formed number that is taken gets a different outcome from a malformed one. Both
    // refusals leave the new record pending, so the number can be corrected without entering the
    // rest again.
    t.setValue("Lidnr", "0001"); // exists
    msg.expect("Lidnummer bestaat al");
    EXPECT_EQ(onderhoud.Opslaan("1234"), LidOnderhoud::Uitkomst::NietOpgeslagen);
    EXPECT_EQ(msg.shown().last().title, "1234.0001");
    EXPECT_EQ(t.state(), Table::State::Insert);

    t.setValue("Lidnr", "00A9"); // only the length counts here
    for (const char *f : {"A_Groep", "C_Groep", "Jeugdlid", "Voorzitter", "Vluchtpenningmeester", "Donateur"})
        t.setValue(f, true);
    EXPECT_EQ(onderhoud.Opslaan("1234"), LidOnderhoud::Uitkomst::Opgeslagen);
    ASSERT_TRUE(dm->ZoekLid("1234", "00A9"));
    // The flags read back as letters in a fixed order: A_Groep, C_Groep and Jeugdlid give ACD,
    // while Voorzitter, Vluchtpenningmeester and Donateur give VpD. So D stands for Jeugdlid in
    // the one field and Donateur in the other.
    EXPECT_EQ(t.str("Groepen"), "ACD");
    EXPECT_EQ(t.str("Status"), "VpD");

    // Annuleren leaves no row behind.
    const qint64 aantal = t.recordCount();
    // A refused save is made first on purpose: the row it leaves pending must go too when Annuleer
    // is called.
    onderhoud.NieuwLid();
    t.setValue("Lidnr", "0001");
    msg.expect("Lidnummer bestaat al");
    onderhoud.Opslaan("1234");
    onderhoud.Annuleer();
    EXPECT_EQ(t.recordCount(), aantal);

    // In mode N with an empty list there is no club to give.
    hoofd.SetGroep("N");
    hoofd.SetInkorfVerenigingen({});
    EXPECT_TRUE(onderhoud.VulVerenigingen().isEmpty());
    onderhoud.NieuwLid();
    t.setValue("Lidnr", "0001");
    msg.expect("Ongeldig lidnummer!");
    EXPECT_EQ(onderhoud.Opslaan(""), LidOnderhoud::Uitkomst::OngeldigLidnummer);
    onderhoud.Annuleer();
}

// A coordinate is seven digits: two for degrees, two for minutes and three for seconds in tenths.
// So 4959599 is 49 degrees, 59 minutes and 59.9 seconds. An empty latitude is accepted.
TEST_F(LedenlijstTest, LoftCoordinateBounds)
{
    LidOnderhoud onderhoud(dm->tbLeden, hoofd, msg);
    struct Geval
    {
        bool latitude;
        const char *waarde;
        const char *melding; // nullptr: accepted
    };
    const Geval gevallen[] = {
        {true, "4959599", "De waarde voor dit coördinaat is te laag"},
        {true, "5100000", nullptr},
        {true, "", nullptr},
        {true, "5360000", "Fout: minuten is groter dan 59"},
        {false, "0560000", "Fout: minuten is groter dan 59"},
        {false, "1000000", "De waarde voor dit coördinaat is te hoog"},
        {false, "0900000", nullptr},
        {false, "0112000", "De waarde voor dit coördinaat is te laag"},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.waarde);
        if (g.melding)
            msg.expect(g.melding);
        const bool ok = g.latitude ? onderhoud.ControleerLatitude(g.waarde) : onderhoud.ControleerLongitude(g.waarde);
        EXPECT_EQ(ok, g.melding == nullptr);
        msg.verify();
    }
}

// Wijzig puts the new number in the record being edited and no further: Annuleer takes it back,
// Opslaan makes it final.
TEST_F(LedenlijstTest, NumberChangeStoresOnlyThroughThePost)
{
    LidnummerWijziging wijziging(dm->tbLeden, hoofd);
    struct Geval
    {
        const char *vernr;
        const char *lidnr;
        bool geldig;
    };
    // Both parts must be four digits here. That is stricter than saving a new member, where 00A9
    // passes on its length.
    for (const Geval &g : {Geval{"1234", "0009", true}, Geval{"1234", "009", false}, Geval{"", "0009", false},
                           Geval{"1234", "00A9", false}, Geval{"12 4", "0009", false}})
        EXPECT_EQ(LidnummerWijziging::IsGeldigLidnummer(g.vernr, g.lidnr), g.geldig) << g.vernr << g.lidnr;

    hoofd.SetGroep("V");
    ASSERT_TRUE(dm->ZoekLid("1234", "0007"));
    LidOnderhoud onderhoud(dm->tbLeden, hoofd, msg);
    onderhoud.BewerkLid();
    EXPECT_EQ(wijziging.VastVernr(), "1234");
    EXPECT_FALSE(wijziging.IsVerenigingKiesbaar());
    ASSERT_TRUE(wijziging.Wijzig("1234", "0008"));
    onderhoud.Annuleer();
    EXPECT_TRUE(dm->ZoekLid("1234", "0007"));
    EXPECT_FALSE(dm->ZoekLid("1234", "0008"));

    // To another member's number: refused by the post, still editing.
    onderhoud.BewerkLid();
    // Wijzig accepts a taken number, because the clash is found when the record is posted. The
    // edit stays open after that, so the next Wijzig needs no new BewerkLid.
    ASSERT_TRUE(wijziging.Wijzig("1234", "0001"));
    msg.expect("Lidnummer bestaat al");
    EXPECT_EQ(onderhoud.Opslaan("1234"), LidOnderhoud::Uitkomst::NietOpgeslagen);
    ASSERT_TRUE(wijziging.Wijzig("1234", "0008"));
    EXPECT_EQ(onderhoud.Opslaan("1234"), LidOnderhoud::Uitkomst::Opgeslagen);
    EXPECT_EQ(sleutels(), (QStringList{"12340001", "12340008", "12340120", "33330002"}));
    ASSERT_TRUE(dm->ZoekLid("1234", "0008"));
    EXPECT_EQ(dm->tbLeden.str("Naam"), "de Vries");

    hoofd.SetGroep("N");
    EXPECT_TRUE(wijziging.IsVerenigingKiesbaar());
    EXPECT_EQ(wijziging.VastVernr(), "");
}

// A given part must occur somewhere in its member field, whatever the case, and the parts given
// must all match. Empty parts are skipped: "12" with "aalten" passes on 1234 and Aalten, while
// "33" fails on the club although the place fits.
TEST_F(LedenlijstTest, SearchFindsContainedPartsOfEveryGivenField)
{
    struct Geval
    {
        LedenZoeker::Velden zoek;
        bool past;
    };
    const Geval gevallen[] = {
        {{"", "jan", "", "", ""}, true},     // start, lower case
        {{"", "SEN", "", "", ""}, true},     // end, upper case
        {{"", "aNs", "", "", ""}, true},     // middle, mixed case
        {{"", "jan", "", "", "aalt"}, true}, // AND over two fields
        {{"", "jan", "", "", "winter"}, false},
        {{"12", "", "", "", "aalten"}, true},
        {{"33", "", "", "", "aalten"}, false},
        {{"", "", "kerk", "", ""}, false}, // an empty member field holds nothing
        {{"", "'", "", "", ""}, false},
    };
    for (const Geval &g : gevallen)
        EXPECT_EQ(LedenZoeker::Past(g.zoek, "1234", "Jansen", "", "", "Aalten"), g.past)
            << g.zoek.naam.toStdString() << "/" << g.zoek.woonplaats.toStdString();
}

TEST_F(LedenlijstTest, SearchMarksPersistAndTheTableShowsThoseFound)
{
    LedenZoeker zoeker(dm->tbLeden);
    NoProgress stil;
    zoeker.FilterAan();
    EXPECT_EQ(dm->tbLeden.recordCount(), 4); // before any search: everyone

    LedenZoeker::Velden zoek;
    zoek.woonplaats = "aalten";
    zoek.vernr = "1234";
    // Two of the three members of club 1234 live in Aalten. ZoekLeden also leaves the filter on,
    // so the next check sees just these two.
    EXPECT_EQ(zoeker.ZoekLeden(zoek, stil), 2);
    EXPECT_EQ(sleutels(), (QStringList{"12340001", "12340120"}));
    zoeker.FilterUit();
    EXPECT_EQ(sleutels().size(), 4);
    // Reopened: those found last.
    zoeker.FilterAan();
    EXPECT_EQ(sleutels(), (QStringList{"12340001", "12340120"}));
    zoeker.FilterUit();

    // The marks are in the table itself, also for a new run.
    dm->tbLeden.close();
    dm->tbLeden.open();
    QStringList gemarkeerd;
    for (dm->tbLeden.first(); !dm->tbLeden.eof(); dm->tbLeden.next())
        gemarkeerd << dm->tbLeden.str("Selectie");
    EXPECT_EQ(gemarkeerd, (QStringList{"J", "", "J", ""}));

    zoek = {};
    zoek.naam = "nobody";
    EXPECT_EQ(zoeker.ZoekLeden(zoek, stil), 0);
    // After a search without hits the table is empty, unlike FilterAan before any search, which
    // shows everyone.
    EXPECT_TRUE(dm->tbLeden.isEmpty());
    zoeker.FilterUit();
    for (dm->tbLeden.first(); !dm->tbLeden.eof(); dm->tbLeden.next())
        EXPECT_EQ(dm->tbLeden.str("Selectie"), "");
}

TEST_F(LedenlijstTest, AssociationsAddAndPickerTable)
{
    QDir().mkpath("Data/Inkorf");
    hoofd.SetGroep("N");
    Verenigingen ver(*dm, hoofd);
    ver.MaakVerenigingenTabel();
    ver.VulVerenigingSelectie();
    EXPECT_EQ(verSel(), (QStringList{"2222", "3333"}));
    EXPECT_EQ(ver.VoegToe(""), Verenigingen::Toevoeging::OngeldigNummer);
    EXPECT_EQ(ver.VoegToe("3333"), Verenigingen::Toevoeging::Toegevoegd);
    EXPECT_EQ(ver.VoegToe("2222"), Verenigingen::Toevoeging::Toegevoegd);
    // BewaarVelden updates the club it is given without moving the cursor, and Verwijder removes
    // the current one, so here 2222 goes and 3333 stays.
    ver.BewaarVelden("3333", "De Duif", "Winterswijk", "NPO");
    EXPECT_EQ(dm->tbVerenigingen.str("Verenigingsnummer"), "2222"); // stays where it stood
    ver.Verwijder();
    EXPECT_EQ(ver.VoegToe("3333"), Verenigingen::Toevoeging::BestaatAl);
    EXPECT_EQ(dm->tbVerenigingen.str("Verenigingsnaam"), "De Duif");
    ver.SchrijfVerenigingen();
    EXPECT_EQ(readLines("Data/Inkorf/Veren.cfg"),
              QStringList{"3333 De Duif                 Winterswijk        NPO                 "});
    ver.Verwijder();
    EXPECT_TRUE(dm->tbVerenigingen.isEmpty());
    hoofd.SetGroep("V");
    ver.VulVerenigingSelectie();
    EXPECT_TRUE(verSel().isEmpty());
}

TEST(KaartlinkTest, WorkedExampleAndRefusals)
{
    using namespace Kaartlink;
    // 5212345 is written as 52, 12 and 34.5 with a plus sign. The last argument, true, makes the
    // longitude 0405067 negative, as -04, 05 and 06.7, and the blanks between the parts become
    // %20.
    const Adres site = MaakAdres("https://maps.example.org", "5212345", "0405067", true);
    ASSERT_TRUE(site.isGeldig());
    EXPECT_EQ(site.url.toString(QUrl::FullyEncoded),
              "https://maps.example.org/maps?q=+52%2012%2034.5,-04%2005%2006.7&hl=nl");
    EXPECT_EQ(MaakAdres("https://maps.example.org/", "5100000", "0600000", false).url.query(QUrl::FullyEncoded),
              "q=+51%2000%2000.0,+06%2000%2000.0&hl=nl");

    struct Geval
    {
        const char *basis;
        const char *lat;
        const char *lon;
        Fout fout;
    };
    // Coordinates must be exactly seven digits with minutes and seconds below 60, and a latitude
    // of all zeros is refused as well. The base must be https and carry no query or user name,
    // since the link adds its own path and query.
    const Geval gevallen[] = {
        {"https://m.example.org", "5159590", "0600000", Fout::Geen},
        {"https://m.example.org", "5160000", "0600000", Fout::OngeldigeCoordinaten}, // minutes 60
        {"https://m.example.org", "5100600", "0600000", Fout::OngeldigeCoordinaten}, // seconds 60
        {"https://m.example.org", "0000000", "0600000", Fout::OngeldigeCoordinaten},
        {"https://m.example.org", "5100000", "", Fout::OngeldigeCoordinaten},
        {"https://m.example.org", "51000", "0600000", Fout::OngeldigeCoordinaten},
        {"https://m.example.org", "51/../", "0600000", Fout::OngeldigeCoordinaten},
        {"https://m.example.org", "5100000&", "0600000", Fout::OngeldigeCoordinaten},
        {"http://m.example.org", "5100000", "0600000", Fout::OngeldigBasisadres},
        {"file:///etc/passwd", "5100000", "0600000", Fout::OngeldigBasisadres},
        {"https://m.example.org/x?y=1", "5100000", "0600000", Fout::OngeldigBasisadres},
        {"https://user@m.example.org", "5100000", "0600000", Fout::OngeldigBasisadres},
        {"", "5100000", "0600000", Fout::OngeldigBasisadres},
    };
    for (const Geval &g : gevallen)
        EXPECT_EQ(MaakAdres(g.basis, g.lat, g.lon, false).fout, g.fout) << g.basis << " " << g.lat << " " << g.lon;
    EXPECT_EQ(FoutTekst(Fout::OngeldigeCoordinaten, {}), "Ongeldige coördinaten");
}

} // namespace
