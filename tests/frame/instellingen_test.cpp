/*
 * Checks how Instellingen carries settings between its fields and the Key=value lines of
 * Korvel.cfg. A test either sets fields and saves, or writes lines and loads, and then compares
 * fields, single keys or the bytes of the whole file. The mode in modus decides which keys are
 * written and what some of them may hold. The model s is shared by all steps of one test, so later
 * steps see what earlier ones left in the fields. The remaining tests cover refused values, files
 * that cannot be read, and the move of an old settings file.
 */
#include "instellingen_fixture.h"

#include "base/errors.h"

namespace {

const QString kKorvel = QStringLiteral("Data/Korvel.cfg");

// Returns the keys in file order with duplicates kept, so comparing the result with a list checks
// the order as well. A line without "=" comes back whole.
QStringList keysOf(const QString &path)
{
    QStringList keys;
    for (const QString &line : readLines(path))
        keys << line.section(QLatin1Char('='), 0, 0);
    return keys;
}

TEST_F(InstellingenTest, FirstStartWritesEveryDefault)
{
    // SetUp makes only an empty Data folder, so there is no settings file to load and the defaults
    // of the model are what gets saved.
    s->LaadEnBewaarBijStart();

    // The order counts, not only the set of keys: OnaangewType stands before OnaangewAant because
    // loading depends on that. OnaangewMax is absent since it goes with type 2 and the default is
    // type 1; GroepsNaam and SamenspelNiveau are absent because the mode is V.
    const QStringList expectedKeys{"TramonDir",
                                   "UDPAfdeling",
                                   "UDPKring",
                                   "UDPCC",
                                   "UDPImportMap",
                                   "UDPActueleVluchtcode",
                                   "Puntenaftrek",
                                   "Startpunten",
                                   "Eindpunten",
                                   "PlusAftrekgetal",
                                   "PlusAfstand",
                                   "AfrondingPrijzenNaarBoven",
                                   "OnaangewType",
                                   "OnaangewAant",
                                   "KampAfronden",
                                   "HokGemiddeldeMinimum",
                                   "KampCompensatie",
                                   "AangewGemiddeld",
                                   "AangewAant",
                                   "AangewMax",
                                   "OnaangewExtraDuiven",
                                   "ExtraDuivenPlusMin",
                                   "OnaangewMinimumDuiven",
                                   "OnaangewJMax",
                                   "OnaangewNMax",
                                   "OnaangewOverigMax",
                                   "AantalDuifkampioenen",
                                   "Portievliegen",
                                   "PortiePercentage",
                                   "PortieExtraDuiven",
                                   "PortieMinimum",
                                   "BuitenPortieOnderdrukken",
                                   "KranteUitslagMax",
                                   "UitslagLayout",
                                   "UitslagDuifSelectie",
                                   "SorteringVakGet",
                                   "MeldingslijstLayout",
                                   "VolgendePlaatscijferAfdrukken",
                                   "PlaatscijfersGroepenOvernemen",
                                   "WoonplaatsInUitslagNaarBestand",
                                   "KopregelsVet",
                                   "PaginanummersAfdrukken",
                                   "Vrachtbrieven",
                                   "HokSelectie1",
                                   "HokSelectie2",
                                   "HokSelectie3",
                                   "HokSelectie4",
                                   "HokSelectie5",
                                   "HokSelectie6",
                                   "HokSelectie7",
                                   "HokSelectie8",
                                   "HokSelectie9",
                                   "HokSelectie10",
                                   "VrachtkostenNiveau",
                                   "UplUdpReply1",
                                   "UplUdpReply2",
                                   "UplUdpReply3"};
    EXPECT_EQ(keysOf(kKorvel), expectedKeys);

    const std::pair<const char *, const char *> values[] = {{"TramonDir", "c:\\Tramon"},
                                                            {"Startpunten", "1000"},
                                                            {"Eindpunten", "0"},
                                                            {"AantalDuifkampioenen", "50"},
                                                            {"KranteUitslagMax", "99"},
                                                            {"UitslagLayout", "0"},
                                                            {"MeldingslijstLayout", "0"},
                                                            {"KopregelsVet", "J"},
                                                            {"PaginanummersAfdrukken", "J"},
                                                            {"OnaangewType", "1"},
                                                            {"OnaangewAant", ""},
                                                            {"HokSelectie1", "Vitesse"},
                                                            {"HokSelectie2", "Midfond"},
                                                            {"HokSelectie3", "Selectie 3"},
                                                            {"HokSelectie10", "Selectie 10"},
                                                            {"WoonplaatsInUitslagNaarBestand", "N"},
                                                            {"VrachtkostenNiveau", "0"},
                                                            {"UplUdpReply1", ""}};
    for (const auto &[key, v] : values)
        EXPECT_EQ(value(kKorvel, key), v) << key;

    // The same start also creates the cost and poule files, which are separate from Korvel.cfg.
    for (const char *shared : {"Data/Kosten.cfg", "Data/QXPOULOM.CFG", "Data/PoulUit.CFG"})
        EXPECT_TRUE(QFile::exists(shared)) << shared;
    // The last line is closed with CRLF too, even though its value is empty.
    EXPECT_TRUE(bytes(kKorvel).endsWith("\r\nUplUdpReply3=\r\n"));

    // The poule save selected the first level, so the next save writes 1.
    EXPECT_EQ(s->cbVrachtkostenNiveau.ItemIndex, 0);
    // The file counts levels from 1 while ItemIndex counts from 0, so index 0 is saved as 1. The 0
    // found earlier in the file was written before a level was selected.
    s->SchrijfInstellingen(kKorvel);
    EXPECT_EQ(value(kKorvel, "VrachtkostenNiveau"), "1");
}

TEST_F(InstellingenTest, LoadedValuesAreConverted)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        std::function<void(Instellingen &)> check;
    };
    // Lines take effect one by one in file order, and several cases rely on that. With
    // UitslagLayout=1 followed by UitslagLandscape=J the J turns layout 1 into 3; in the reverse
    // order the later layout line simply sets 1. In the same way KampAfronden=7 after J brings the
    // group back to 0.
    const Case cases[] = {
        {"end points NVT under system 0",
         {"Puntenaftrek=0", "Eindpunten=NVT"},
         [](Instellingen &i) { EXPECT_EQ(i.edEindpunten, "0"); }},
        {"end points under system 1",
         {"Puntenaftrek=1", "Eindpunten=500"},
         [](Instellingen &i) {
             // System 1 has no end points: the 500 from the file gives way to the text NVT and the
             // field is locked. Under system 0 the reverse holds, and a loaded NVT becomes 0.
             EXPECT_EQ(i.edEindpunten, "NVT");
             EXPECT_TRUE(i.edEindpuntenReadOnly);
             EXPECT_FALSE(i.chkPlusAftrekgetalEnabled);
         }},
        {"end points 9999 too high", {"Eindpunten=9999"}, [](Instellingen &i) { EXPECT_EQ(i.edEindpunten, "0"); }},
        {"deduction system 3 disables the plus box",
         {"Puntenaftrek=3", "Eindpunten=0012"},
         [](Instellingen &i) {
             // System 3 keeps its end points, unlike system 1, but it does share the disabled plus
             // box. The value passes through a number, so 0012 loses its zeros.
             EXPECT_EQ(i.edEindpunten, "12");
             EXPECT_FALSE(i.chkPlusAftrekgetalEnabled);
         }},
        {"championship rounding J", {"KampAfronden=J"}, [](Instellingen &i) { EXPECT_EQ(i.rgKampAfronden, 1); }},
        {"championship rounding 7",
         {"KampAfronden=J", "KampAfronden=7"},
         [](Instellingen &i) { EXPECT_EQ(i.rgKampAfronden, 0); }},
        {"landscape then layout",
         {"UitslagLandscape=J", "UitslagLayout=1"},
         [](Instellingen &i) { EXPECT_EQ(i.rgUitslagLayout, 1); }},
        {"layout then landscape",
         {"UitslagLayout=1", "UitslagLandscape=J"},
         [](Instellingen &i) { EXPECT_EQ(i.rgUitslagLayout, 3); }},
        {"count before its type",
         {"OnaangewAant=3", "OnaangewType=2"},
         [](Instellingen &i) {
             // A count goes to the field of the type selected at that moment. When OnaangewAant=3
             // is read, the default type 1 still holds, so the 3 lands in the first field, and the
             // later switch to type 2 does not move it.
             EXPECT_EQ(i.edOnaan1Aant, "3");
             EXPECT_EQ(i.edOnaan2Aant, "");
             EXPECT_TRUE(i.rbOnaan2());
         }},
        {"count under a 1-in-n button is dropped",
         {"OnaangewType=4", "OnaangewAant=3", "OnaangewMax=12"},
         [](Instellingen &i) {
             // Type 4 has no count field, so the 3 has nowhere to go. The maximum does not depend
             // on the selected type: 12 reaches edOnaan2Max although type 2 is not chosen.
             EXPECT_TRUE(i.rbOnaan1op10());
             EXPECT_EQ(i.edOnaan1Aant, "");
             EXPECT_EQ(i.edOnaan2Aant, "");
             EXPECT_EQ(i.edOnaan2Max, "12");
         }},
        {"unknown type changes nothing",
         {"OnaangewType=2", "OnaangewType=6"},
         [](Instellingen &i) { EXPECT_TRUE(i.rbOnaan2()); }},
        {"start points with zeros", {"Startpunten=0012"}, [](Instellingen &i) { EXPECT_EQ(i.edStartpunten, "12"); }},
        {"start points too high", {"Startpunten=10000"}, [](Instellingen &i) { EXPECT_EQ(i.edStartpunten, "1000"); }},
        {"start points with a sign", {"Startpunten=+5"}, [](Instellingen &i) { EXPECT_EQ(i.edStartpunten, "5"); }},
        {"pigeon champions negative",
         {"AantalDuifkampioenen=-1"},
         [](Instellingen &i) { EXPECT_EQ(i.edAantalDuifkampioenen, "50"); }},
        {"pigeon champions beyond an int",
         {"AantalDuifkampioenen=99999999999"},
         [](Instellingen &i) { EXPECT_EQ(i.edAantalDuifkampioenen, "50"); }},
        {"pigeon champions zero",
         {"AantalDuifkampioenen=000"},
         [](Instellingen &i) { EXPECT_EQ(i.edAantalDuifkampioenen, "0"); }},
        {"newspaper maximum loads as it stands",
         {"KranteUitslagMax=abc"},
         [](Instellingen &i) { EXPECT_EQ(i.edKranteUitslagMax, "abc"); }},
        {"value with =", {"TramonDir=d:\\a=b"}, [](Instellingen &i) { EXPECT_EQ(i.edTramonDir, "d:\\a=b"); }},
        {"keys are case-sensitive and need =",
         {"tramondir=x", "TramonDir", "=TramonDir"},
         [](Instellingen &i) { EXPECT_EQ(i.edTramonDir, "c:\\Tramon"); }},
        {"the later line wins",
         {"Vrachtbrieven=J", "Vrachtbrieven=j"},
         [](Instellingen &i) { EXPECT_FALSE(i.chkVrachtbrieven); }},
        {"radio group out of range",
         {"UDPImportMap=2", "SorteringVakGet= 1"},
         [](Instellingen &i) {
             // An index of 2 is outside this group and leaves it at 0, whereas the space in " 1"
             // does not stop the number from being read.
             EXPECT_EQ(i.rgUDPImportMap, 0);
             EXPECT_EQ(i.rgSorteringVakGet, 1);
         }},
        {"level that is not a number",
         {"VrachtkostenNiveau=abc", "SamenspelNiveau=abc"},
         [](Instellingen &i) {
             // The two levels end differently on text that is no number: the freight level at 1,
             // the other at 0.
             EXPECT_EQ(i.VrachtkostenNiveauNummer, 1);
             EXPECT_EQ(i.SamenspelNiveauNummer, 0);
         }},
        {"untrimmed values", {"UplUdpReply2= a@b.nl "}, [](Instellingen &i) { EXPECT_EQ(i.edUplUdpReply2, " a@b.nl "); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, because many expectations are defaults that must survive a
        // rejected line, such as "c:\\Tramon" or 1000 start points. With a shared model, a value
        // from an earlier case could pass for the default or hide it.
        Instellingen fresh(*dm, msg, modus);
        write(kKorvel, c.lines);
        fresh.LeesInstellingen(kKorvel);
        c.check(fresh);
    }
}

TEST_F(InstellingenTest, SavedValuesAreChecked)
{
    // These fields are set directly, so the checks made while loading never see them.
    // KranteUitslagMax even loads "abc" unchanged, which leaves the save as the place where it
    // becomes 99.
    s->edKranteUitslagMax = "abc";
    s->edStartpunten = "0";
    s->rgUitslagLayout = -1;
    s->chkPlaatscijfersGroepenOvernemen = true;
    s->chkVolgendePlaatscijferAfdrukken = true;
    s->SchrijfInstellingenbestand(kKorvel);
    EXPECT_EQ(value(kKorvel, "KranteUitslagMax"), "99");
    EXPECT_EQ(value(kKorvel, "Startpunten"), "1000");
    EXPECT_EQ(value(kKorvel, "UitslagLayout"), "0");
    // The correction also reaches the model: the -1 in the field is now 0, the same as in the
    // file.
    EXPECT_EQ(s->rgUitslagLayout, 0);
    EXPECT_EQ(value(kKorvel, "VolgendePlaatscijferAfdrukken"), "N") << "the groups box wins";
    EXPECT_EQ(value(kKorvel, "PlaatscijfersGroepenOvernemen"), "J");
}

// Each value is the text of one line: a control character would be written
// as it is, a line feed would make a line of its own.
TEST_F(InstellingenTest, AValueWithAControlCharacterIsRefusedAndNothingIsWritten)
{
    // A first save with valid values gives the bytes that have to survive each refused save below.
    s->SchrijfInstellingenbestand(kKorvel);
    const QByteArray voor = bytes(kKorvel);
    // This ending belongs to the control character messages. The line feed has a sentence of its
    // own without it, while nietOpgeslagen closes all four.
    const QString weigering = ", dat niet in de bestanden kan worden opgeslagen. Gebruik een ander teken.";
    const QString nietOpgeslagen = "\n\nHet bestand \"Data/Korvel.cfg\" is niet opgeslagen.";
    // The member pointer lets one loop fill a different field in each case. The NUL is added with
    // QChar(0), because a plain string literal would be cut off at that character when converted
    // to QString.
    const struct
    {
        const char *naam;
        QString Instellingen::*veld;
        QString waarde, melding;
    } gevallen[] = {
        {"0x01", &Instellingen::edTramonDir, QString("d:\\Tra\x01mon"),
         "Het veld TramonDir bevat het stuurteken U+0001" + weigering},
        {"tab", &Instellingen::edAangewAant, QString("1\t2"),
         "Het veld AangewAant bevat het stuurteken U+0009 (tab)" + weigering},
        {"line feed", &Instellingen::edUplUdpReply2, QString("a@b.nl\nTramonDir=/elders"),
         "Het veld UplUdpReply2 mag geen regelovergang bevatten."},
        {"NUL", &Instellingen::edUDP_Kring, QString("K") + QChar(0) + "x",
         "Het veld UDPKring bevat het stuurteken U+0000" + weigering},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The old value is put back at the end of each round. Otherwise the bad TramonDir of the
        // first case would still be in the model and could be reported instead of the field under
        // test.
        const QString was = (*s).*g.veld;
        (*s).*g.veld = g.waarde;
        try {
            s->SchrijfInstellingenbestand(kKorvel);
            // Reached only when the save returns without throwing.
            ADD_FAILURE() << "written";
        } catch (const KorvelError &e) {
            EXPECT_EQ(e.message(), g.melding + nietOpgeslagen);
        }
        // The refusal must come before the file is touched, so even a partly written or emptied
        // file would fail here.
        EXPECT_EQ(bytes(kKorvel), voor);
        (*s).*g.veld = was;
    }
}

// A file from a backup may hold such a value: it is not taken, or no save
// could succeed again.
TEST_F(InstellingenTest, AControlCharacterInTheFileIsNotTaken)
{
    write(kKorvel, {"TramonDir=d:\\Tra\x01mon", "UDPAfdeling=\t", "UDPKring=7"});
    // One message is expected for each refused line, in file order, and they must be registered
    // before the load that shows them.
    msg.expect("Het veld TramonDir bevat het stuurteken U+0001")
        .expect("Het veld UDPAfdeling bevat het stuurteken U+0009 (tab)");
    s->LeesInstellingen(kKorvel);
    msg.verify();
    EXPECT_TRUE(msg.shown().last().text.endsWith(
        "Deze waarde uit het bestand \"Data/Korvel.cfg\" is niet overgenomen; de instelling houdt haar vorige "
        "waarde."));
    // Refusal works per line: the two bad values leave the defaults in place, while UDPKring=7
    // from the same file is taken.
    EXPECT_EQ(s->edTramonDir, "c:\\Tramon");
    EXPECT_EQ(s->edUDP_Afdeling, "");
    EXPECT_EQ(s->edUDP_Kring, "7");
    // This save would throw if the control character had reached the field.
    s->SchrijfInstellingenbestand(kKorvel);
    EXPECT_EQ(value(kKorvel, "TramonDir"), "c:\\Tramon");
}

TEST_F(InstellingenTest, KeysOfEachMode)
{
    struct Case
    {
        const char *groep;
        const char *actief;
        QStringList present, absent;
    };
    const Case cases[] = {
        {"V", "V", {"HokSelectie1", "VrachtkostenNiveau", "UplUdpReply1"}, {"SamenspelNiveau", "GroepsNaam"}},
        {"A", "A", {"VrachtkostenNiveau", "GroepsNaam"}, {"HokSelectie1", "SamenspelNiveau", "UplUdpReply1"}},
        {"N", "N", {"VrachtkostenNiveau", "UplUdpReply1", "UplUdpReply3"}, {"HokSelectie1", "SamenspelNiveau", "GroepsNaam"}},
        {"Z", "Z", {"VrachtkostenNiveau", "UplUdpReply1"}, {"HokSelectie1", "SamenspelNiveau", "GroepsNaam"}},
        {"S", "S", {"VrachtkostenNiveau", "SamenspelNiveau"}, {"HokSelectie1", "GroepsNaam", "UplUdpReply1"}},
    };
    // Both boxes are on for the whole loop, so an N in the file comes from the rule for the mode
    // and not from the field. The town box must also stay on in the model: mode Z writes N for it,
    // and S, which comes next, has to write J again.
    s->chkWoonplaatsInUitslagNaarBestand = true;
    s->chkPlaatscijfersGroepenOvernemen = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groep);
        // Set before the next line, because GetDatamap derives the folder from groep. The model
        // gets the mode in two ways: through modus and as arguments of ZetActieveGroep.
        modus.groep = c.groep;
        s->ZetActieveGroep(c.actief, modus.GetDatamap());
        s->SchrijfInstellingenbestand(kKorvel);
        const QStringList keys = keysOf(kKorvel);
        for (const QString &k : c.present)
            EXPECT_TRUE(keys.contains(k)) << k.toStdString();
        for (const QString &k : c.absent)
            EXPECT_FALSE(keys.contains(k)) << k.toStdString();
        // The town setting can be J only in modes N and S, the groups setting only in V.
        const bool woonplaats = QString(c.groep) == "N" || QString(c.groep) == "S";
        EXPECT_EQ(value(kKorvel, "WoonplaatsInUitslagNaarBestand"), woonplaats ? "J" : "N");
        EXPECT_EQ(value(kKorvel, "PlaatscijfersGroepenOvernemen"), QString(c.groep) == "V" ? "J" : "N");
    }
    // The path follows the last activation, S, and is not changed by saving to another file: every
    // save above went to Data/Korvel.cfg.
    EXPECT_EQ(s->Instellingenbestand, "Data/Samensp/Korvel.cfg");
}

TEST_F(InstellingenTest, UndesignatedChampionshipKeys)
{
    // All three fields are filled, so a key that is missing from the file is left out because of
    // the chosen type and not because its field is empty.
    s->edOnaan1Aant = "1";
    s->edOnaan2Aant = "2";
    s->edOnaan2Max = "10";
    struct Case
    {
        Instellingen::Onaangewezen keuze;
        const char *type, *aant, *max;
    };
    // Type 1 writes only its own count, type 2 its count and the maximum, and the 1-in-n types
    // neither. The numbers do not follow n: 1-in-4 is 3, 1-in-10 is 4 and 1-in-5 is 5.
    for (const Case &c : {Case{Instellingen::Onaangewezen::Onaan1, "1", "1", "<absent>"},
                          Case{Instellingen::Onaangewezen::Onaan2, "2", "2", "10"},
                          Case{Instellingen::Onaangewezen::Onaan1op4, "3", "<absent>", "<absent>"},
                          Case{Instellingen::Onaangewezen::Onaan1op10, "4", "<absent>", "<absent>"},
                          Case{Instellingen::Onaangewezen::Onaan1op5, "5", "<absent>", "<absent>"}}) {
        SCOPED_TRACE(c.type);
        s->OnaangewKeuze = c.keuze;
        s->SchrijfInstellingenbestand(kKorvel);
        EXPECT_EQ(value(kKorvel, "OnaangewType"), c.type);
        EXPECT_EQ(value(kKorvel, "OnaangewAant"), c.aant);
        EXPECT_EQ(value(kKorvel, "OnaangewMax"), c.max);
    }
}

TEST_F(InstellingenTest, GroupNameInTheGroupModes)
{
    modus.groep = "A";
    s->SchrijfInstellingenbestand(kKorvel);
    EXPECT_EQ(value(kKorvel, "GroepsNaam"), "Groep A");
    // Saving puts the standard name in the file only; the field stays empty.
    EXPECT_EQ(s->edGroepsNaam, "");

    modus.groep = "B";
    // Loading does fill the field: without a GroepsNaam line it gets the standard name for the
    // current mode, here B. A name in the file, as in the second load, replaces it.
    write("Data/GroepB/Korvel.cfg", {"Startpunten=900"});
    s->LeesInstellingen("Data/GroepB/Korvel.cfg");
    EXPECT_EQ(s->edGroepsNaam, "Groep B");
    write("Data/GroepB/Korvel.cfg", {"GroepsNaam=Jonge duiven"});
    s->LeesInstellingen("Data/GroepB/Korvel.cfg");
    EXPECT_EQ(s->edGroepsNaam, "Jonge duiven");
}

TEST_F(InstellingenTest, KeysAbsentFromAModeFileKeepTheirValues)
{
    // These values differ from the defaults, so a load that reset absent keys would be noticed:
    // the default of KopregelsVet, for instance, is J.
    s->edHokSelectie[0] = "Eigen naam";
    s->cbSamenspelNiveau.Items = {"Niv 1", "Niv 2"};
    s->cbSamenspelNiveau.ItemIndex = 1;
    s->chkKopregelsVet = false;
    modus.groep = "N";
    write("Data/Inkorf/Korvel.cfg", {"Startpunten=750", "HokSelectie1=genegeerd?"});
    s->LeesInstellingen("Data/Inkorf/Korvel.cfg");
    EXPECT_EQ(s->edStartpunten, "750");
    EXPECT_EQ(s->edHokSelectie[0], "genegeerd?") << "a key present is loaded in any mode";
    EXPECT_EQ(s->cbSamenspelNiveau.ItemIndex, 1);
    EXPECT_FALSE(s->chkKopregelsVet);
    // A file that does not exist is no error and resets nothing; the 750 of the previous load
    // remains.
    s->LeesInstellingen("Data/Inkorf/ontbreekt.cfg");
    EXPECT_EQ(s->edStartpunten, "750");
}

TEST_F(InstellingenTest, FileIsWrittenBackByteForByte)
{
    s->edTramonDir = QString::fromUtf8("d:\\Tramon\\Café €");
    s->rgPuntenaftrek = 2;
    s->edStartpunten = "2500";
    s->OnaangewKeuze = Instellingen::Onaangewezen::Onaan2;
    s->edOnaan2Aant = "3";
    s->edOnaan2Max = "12";
    s->rgUitslagLayout = 4;
    s->rgMeldingslijstLayout = 2;
    s->chkPortievliegen = true;
    s->edPortiePercentage = "25";
    s->edHokSelectie[4] = QString::fromUtf8("Überflug");
    s->edUplUdpReply1 = "secretaris@voorbeeld.nl";
    s->cbVrachtkostenNiveau.Items = {"a", "b", "c"};
    s->cbVrachtkostenNiveau.ItemIndex = 2;
    s->SchrijfInstellingenbestand(kKorvel);
    const QByteArray first = bytes(kKorvel);
    // The text is stored as Windows-1252, one byte per character: é is E9 and the euro sign is 80.
    // In UTF-8 these would take two and three bytes.
    EXPECT_TRUE(first.contains("TramonDir=d:\\Tramon\\Caf\xe9 \x80\r\n"));
    // No end points were set here; deduction system 2 gives NVT, as system 1 does.
    EXPECT_TRUE(first.contains("Eindpunten=NVT\r\n"));

    Instellingen second(*dm, msg, modus);
    // The names of the levels are not part of the settings file. The second model therefore gets
    // the same three entries before loading, so that the saved level has an entry to select.
    second.cbVrachtkostenNiveau.Items = {"a", "b", "c"};
    second.LeesInstellingen(kKorvel);
    second.SchrijfInstellingenbestand("Data/Tweede.cfg");
    // Comparing bytes covers key order, encoding and line ends as well as the values.
    EXPECT_EQ(bytes("Data/Tweede.cfg"), first);
}

TEST_F(InstellingenTest, ClubsSettingsFileIsWrittenBackByteForByte)
{
    // The bytes are copied without any text conversion, so the comparison at the end is with the
    // file exactly as stored. If it cannot be opened, bytes gives "<missing>" and the field checks
    // fail.
    const QByteArray club = bytes(QStringLiteral(KORVEL_TESTDATA "/instellingen/Korvel.cfg"));
    writeBytesAtomic(kKorvel, club);
    s->LaadAlleInstellingen(kKorvel);
    EXPECT_EQ(s->rgUitslagLayout, 3);
    EXPECT_TRUE(s->rbOnaan2());
    EXPECT_EQ(s->edOnaan2Max, "12");
    // The array counts from 0 and the keys from 1: element 4 is HokSelectie5 and element 9 is
    // HokSelectie10.
    EXPECT_EQ(s->edHokSelectie[4], QString::fromUtf8("Überflug"));
    EXPECT_EQ(s->edHokSelectie[9], QString::fromUtf8("Kweek €"));
    // This test fills no list of levels itself, so LaadAlleInstellingen alone has to arrive at
    // this selection.
    EXPECT_EQ(s->cbVrachtkostenNiveau.ItemIndex, 1);
    s->SchrijfInstellingenbestand("Data/Terug.cfg");
    EXPECT_EQ(bytes("Data/Terug.cfg"), club);
}

TEST_F(InstellingenTest, ReplyAddressFromTheMailProgram)
{
    // An address of spaces only counts as not set. The save then takes the fourth line of
    // Gavrent.cfg, without the space and tab at its end.
    s->edUplUdpReply1 = "  ";
    write("Gavrent.cfg", {"1", "2", "3", "club@voorbeeld.nl \t"});
    s->SchrijfInstellingenbestand(kKorvel);
    EXPECT_EQ(value(kKorvel, "UplUdpReply1"), "club@voorbeeld.nl");

    s->edUplUdpReply1 = "eigen@voorbeeld.nl";
    s->SchrijfInstellingenbestand(kKorvel);
    EXPECT_EQ(value(kKorvel, "UplUdpReply1"), "eigen@voorbeeld.nl") << "a set address is kept";

    // With three lines there is no address to fetch, and the field must not be emptied.
    write("Gavrent.cfg", {"1", "2", "3"});
    s->HaalReplyAdres();
    EXPECT_EQ(s->edUplUdpReply1, "eigen@voorbeeld.nl");
}

TEST_F(InstellingenTest, OldSettingsFileIsMovedOutOfTheProgramFolder)
{
    write("Korvel.cfg", {"Startpunten=800"});
    Instellingen::VerplaatsOudKorvelCfg();
    EXPECT_FALSE(QFile::exists("Korvel.cfg"));
    EXPECT_EQ(readLines(kKorvel), QStringList({"Startpunten=800"}));

    // Now both files exist. The old one is removed all the same, but its 700 does not replace the
    // 800 already in Data.
    write("Korvel.cfg", {"Startpunten=700"});
    Instellingen::VerplaatsOudKorvelCfg();
    EXPECT_FALSE(QFile::exists("Korvel.cfg"));
    EXPECT_EQ(readLines(kKorvel), QStringList({"Startpunten=800"})) << "the data folder's file wins";

    // When the copy cannot be made, the old file is not lost.
    QDir("Data").removeRecursively();
    // A plain file named Data takes the place of the folder, so Data/Korvel.cfg cannot be created.
    // The real folder has to be removed first to free the name.
    writeBytesAtomic("Data", "geen map");
    write("Korvel.cfg", {"Startpunten=600"});
    Instellingen::VerplaatsOudKorvelCfg();
    EXPECT_EQ(readLines("Korvel.cfg"), QStringList({"Startpunten=600"}));
}

TEST_F(InstellingenTest, AnUnreadableSettingsFileStopsTheStartBeforeAnythingIsWritten)
{
    QDir().mkpath(kKorvel); // a folder where the file should be
    EXPECT_THROW(s->LaadEnBewaarBijStart(), FileError);
    // A normal first start creates this file, so its absence shows that the load failed before the
    // first write. A missing Korvel.cfg, by contrast, does not stop the start.
    EXPECT_FALSE(QFile::exists("Data/Kosten.cfg"));
}

TEST_F(InstellingenTest, PlaceFigureRuleAtActivation)
{
    s->chkPlaatscijfersGroepenOvernemen = true;
    s->chkVolgendePlaatscijferAfdrukken = true;
    s->ZetActieveGroep("V", "Data");
    // With both boxes on, the groups box wins: activation clears the other one and disables it.
    EXPECT_FALSE(s->chkVolgendePlaatscijferAfdrukken);
    EXPECT_FALSE(s->chkVolgendePlaatscijferAfdrukkenEnabled);
    EXPECT_TRUE(s->chkPlaatscijfersGroepenOvernemenEnabled);
    EXPECT_EQ(s->Instellingenbestand, "Data/Korvel.cfg");

    s->chkPlaatscijfersGroepenOvernemen = false;
    // Set again because the activation for V cleared it. With the groups box off it stays
    // available, and in group A it is the groups box that is disabled.
    s->chkVolgendePlaatscijferAfdrukken = true;
    s->ZetActieveGroep("A", "Data/GroepA");
    EXPECT_TRUE(s->chkVolgendePlaatscijferAfdrukkenEnabled);
    EXPECT_FALSE(s->chkPlaatscijfersGroepenOvernemenEnabled);
}

} // namespace
