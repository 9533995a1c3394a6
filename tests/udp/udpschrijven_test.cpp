#include "udpfixture.h"
#include "udpmotor.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include <filesystem>

namespace {

// The own record 7 of flight A12 of club 1234 released on 15-06-2024 (check
// field computed apart with zlib).
const QString kRecord7A12 = QStringLiteral("702C0101KR25.06               415188068150624C600FD2C");

class UdpSchrijvenTest : public UdpMotorTest
{
protected:
    void SetUp() override
    {
        UdpMotorTest::SetUp();
        udp->SetKlok([] { return QDateTime(QDate(2024, 6, 14), QTime(20, 15, 30)); });
        for (Table *t : {&dm->tbLeden, &dm->tbLosplaatsen, &dm->tbLossingen, &dm->tbHoklijsten}) {
            t->create();
            t->open();
        }
        lossing(QStringLiteral("A12"));
        Table &l = dm->tbLosplaatsen;
        l.insert();
        l["Losplaats"].setAsString("Quievrain");
        l["Losplaatscode"].setAsString("0123");
        l["XCoord"].setAsInteger(12345);
        l["YCoord"].setAsInteger(65432);
        l["Latitude"].setAsString("5023124");
        l["Longitude"].setAsString("0345001");
        l["LongitudePlusMin"].setAsString("-");
        l.post();
        // The members as the flight files of testdata/udp carry them.
        lid("0056", "Jansen-Hé", "Dorpsstraat 1", "1234 AB", "Ede", "123456", "654321", "5201023", "0510204");
        Table &m = dm->tbLeden;
        m.edit();
        m["Voorzitter"].setAsBoolean(true);
        m["SpelerSoort"].setAsInteger(2);
        m.post();
        lid("0078", "Pietersen", "Kerkweg 12", "5678 CD", "Arnhem", "234567", "765432", "", "");
        m.edit();
        m["LL_Naam"].setAsString("0A1B2C3D");
        m.post();
    }

    void lossing(const QString &code, const QString &jaar = "2024", const QString &dag = "15",
                 const QString &losplaats = "Quievrain")
    {
        Table &l = dm->tbLossingen;
        l.insert();
        l["Vluchtcode"].setAsString(code);
        l["LosJaar"].setAsString(jaar);
        l["LosMaand"].setAsString("06");
        l["LosDag"].setAsString(dag);
        l["LosUur"].setAsString("07");
        l["LosMinuut"].setAsString("30");
        l["Losplaats"].setAsString(losplaats);
        l["Weer"].setAsString("Zonnig");
        l.post();
    }

    void lid(const QString &lidnr, const QString &naam, const QString &adres, const QString &postcode,
             const QString &plaats, const QString &x, const QString &y, const QString &lat, const QString &lon)
    {
        Table &m = dm->tbLeden;
        m.insert();
        m["Vernr"].setAsString("1234");
        m["Lidnr"].setAsString(lidnr);
        m["Naam"].setAsString(naam);
        m["Adres"].setAsString(adres);
        m["Postcode"].setAsString(postcode);
        m["Plaats"].setAsString(plaats);
        m["XCoord"].setAsString(x);
        m["YCoord"].setAsString(y);
        m["Latitude"].setAsString(lat);
        m["Longitude"].setAsString(lon);
        m.post();
    }

    // One participant with one level and one pigeon, entered in the tables.
    void deelnemer(const QString &lidnummer, int mee, int niveauMee, const QString &ringJaar = "23",
                   const QString &ringNummer = "0000123", const QString &aankomst = "120000")
    {
        udp->InitLezen();
        Table &d = dm->tbUDP1;
        d.insert();
        d["Lidnummer"].setAsString(lidnummer);
        d["Inkorfcentrum"].setAsString("1234");
        d["Naam"].setAsString("Jansen");
        d["Mee"].setAsInteger(mee);
        d.post();
        Table &n = dm->tbUDP2;
        n.insert();
        n["Lidnummer"].setAsString(lidnummer);
        n["Niveau"].setAsInteger(1);
        n["Mee"].setAsInteger(niveauMee);
        n.post();
        Table &p = dm->tbUDP4;
        p.insert();
        p["Lidnummer"].setAsString(lidnummer);
        p["Getekende"].setAsInteger(1);
        p["RingJaar"].setAsString(ringJaar);
        p["RingNummer"].setAsString(ringNummer);
        p["Aankomstdag"].setAsString(aankomst.isEmpty() ? QString() : QStringLiteral("1506"));
        p["Aankomsttijd"].setAsString(aankomst);
        p.post();
    }

    QStringList regels(const QString &pad) { return readLines(folder.file(pad)); }
};

TEST_F(UdpSchrijvenTest, SampleDFileReadAndWrittenGivesTheSameBytes)
{
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(kopie(QStringLiteral("DA121234.UDP"), QStringLiteral("in/DA121234.UDP"))));
    EXPECT_EQ(udp->GetStatus(), "Bestand is correct");
    Table &m = dm->tbLeden;
    ASSERT_TRUE(dm->ZoekLid("1234", "0056"));
    m.edit();
    m["Vluchtpenningmeester"].setAsBoolean(true);
    m["LL_Naam"].setAsString("Loft Jansen");
    m.post();

    QDir().mkpath(folder.file("uit"));
    ASSERT_TRUE(udp->MaakUDP(folder.file("uit/DA121234.UDP"), "A12", "D", "V"));
    QStringList verwacht = voorbeeldDBestand();
    verwacht[6] = kRecord7A12; // the sample carries another program's number
    EXPECT_EQ(regels("uit/DA121234.UDP"), verwacht);
    EXPECT_EQ(programmabestand(FileNames::FoutLst2), QStringList());
    EXPECT_EQ(udp->GetGeschrevenUDPNaam(), "DA121234.UDP");
    EXPECT_EQ(udp->GetAantalConstateringen(), 1);
    EXPECT_EQ(QFileInfo(folder.file("uit/DA121234.UDP")).size(), QFileInfo(fixture("DA121234.UDP")).size());
}

TEST_F(UdpSchrijvenTest, StoredFlightReadWrittenAndReadAgainIsTheSame)
{
    const QString pad = leesVlucht("Data/QXDNA12");
    const Vlucht voor = vlucht();
    QByteArray geschreven("van een eerdere keer");
    ASSERT_TRUE(udp->MaakUDPW(pad, "A12", &geschreven));
    // What the writer hands over is the file as it was put in place.
    EXPECT_EQ(geschreven, readBytes(pad));
    // The reader hands over the bytes it read, and a write in their room
    // makes the same file there.
    udp->InitLezen();
    QByteArray gelezen;
    ASSERT_TRUE(udp->LeesUDP(pad, &gelezen));
    EXPECT_EQ(gelezen, geschreven);
    const char *plek = gelezen.constData();
    QByteArray opnieuw;
    ASSERT_TRUE(udp->MaakUDPW(pad, "A12", &opnieuw, std::move(gelezen)));
    EXPECT_EQ(opnieuw, geschreven);
    EXPECT_EQ(readBytes(pad), geschreven);
    EXPECT_EQ(opnieuw.constData(), plek) << "the file is made in the room given";
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(pad));
    EXPECT_EQ(udp->GetStatus(), "Bestand is correct");
    EXPECT_EQ(vlucht(), voor);
    EXPECT_EQ(udp->GetUDPNaam(), "WA121234.UDP");

    // Rest lines: a version below 02 is raised and keeps its end, any other
    // loses its old check field; the own record 7 stands among them.
    const QStringList inhoud = readLines(pad);
    EXPECT_EQ(inhoud.mid(inhoud.size() - 5, 4),
              (QStringList{"502Iets van een ander programma01BA6AC8", "602Oude versie van een ander9A59F42AB1DA3F41",
                           kRecord7A12, "705ANDERPROGRAMMAF48BEFA4"}));
    // Club 9999 was not read in mode V and is not written back.
    EXPECT_FALSE(inhoud.join('\n').contains("99990001"));
}

TEST_F(UdpSchrijvenTest, DFileWrittenAndReadBackGivesWhatWasWritten)
{
    leesVlucht("Data/QXDNA12");
    const Vlucht voor = vlucht();
    ASSERT_TRUE(udp->MaakUDP(folder.file("DA121234.UDP"), "A12", "D", "V"));
    EXPECT_EQ(udp->GetAantalConstateringen(), 2);
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(folder.file("DA121234.UDP")));
    EXPECT_EQ(vlucht(), voor);
    EXPECT_EQ(udp->GetStatus(), "Bestand is correct");
    EXPECT_EQ(udp->GetUDPNaam(), "DA121234.UDP");
}

TEST_F(UdpSchrijvenTest, ClubNumberInTheNameOfANationalCentre)
{
    hoofd.SetVereniging("0412", "Club", "Plaats");
    udp->InitLezen();
    ASSERT_TRUE(udp->MaakUDP(folder.file("DA125412.UDP"), "A12", "D", "N"));
    const QStringList r = regels("DA125412.UDP");
    ASSERT_EQ(r.size(), 3); // record 0, the own record 7, record 9
    EXPECT_EQ(r[0].mid(93, 12), "DA125412.UDP");
    EXPECT_EQ(r[0].mid(108, 4), "0412");
    EXPECT_EQ(r[2].mid(99, 12), "DA125412.UDP");
    EXPECT_EQ(r[2].mid(3, 6), "000003");
    EXPECT_EQ(r[2].mid(24, 75), QString(75, '0')); // no participant lines: totals 1-4 and basketing 0
}

// A write that cannot be stored whole leaves the stored flight file as it
// was: when the changes to the club's tables cannot be committed, and when
// the flight tables no longer hold the flight that was read into them
// (another start of the program in the same folder made them anew).
TEST_F(UdpSchrijvenTest, AWriteThatCannotBeStoredLeavesTheStoredFileAsItWas)
{
    sqlite3 *ander = nullptr;
    const struct
    {
        const char *naam;
        std::function<void()> verstoor;
        const char *melding;
    } gevallen[] = {
        {"the release table is held by another program",
         [&] {
             // The write has a change for the release table to commit.
             Table &l = dm->tbLossingen;
             ASSERT_TRUE(l.findKey({"A12"}));
             l.edit();
             l["LosDag"].setAsString("5");
             l.post();
             Table::setBusyTimeout(50);
             ASSERT_EQ(sqlite3_open(folder.file("Data/Lossing.db").toUtf8().constData(), &ander), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(ander, "BEGIN; SELECT COUNT(*) FROM Lossing;", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         "het bestand Lossing.db is in gebruik door een ander programma"},
        {"the flight tables were made anew",
         [&] {
             // As a second start does: new empty files renamed over them.
             const QList<std::pair<QString, TableDef>> tabellen{{"UDP1.db", TableDefs::udp1()},
                                                                {"UDP2.db", TableDefs::udp2()},
                                                                {"UDP3.db", TableDefs::udp3()},
                                                                {"UDP4.db", TableDefs::udp4()}};
             for (const auto &[naam, definitie] : tabellen) {
                 Table nieuw(QStringLiteral("tweede"), naam, definitie);
                 nieuw.create();
                 std::filesystem::rename(folder.file("tweede/" + naam).toStdString(), folder.file(naam).toStdString());
             }
         },
         "de tabel UDP1.db is intussen opnieuw aangemaakt"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QString pad = leesVlucht("Data/QXDNA12");
        const QByteArray voor = readBytes(pad);
        g.verstoor();
        try {
            udp->MaakUDPW(pad, "A12");
            ADD_FAILURE() << "the write went through";
        } catch (const KorvelError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(g.melding))) << e.message().toStdString();
        }
        EXPECT_EQ(readBytes(pad), voor);
        if (ander) {
            sqlite3_exec(ander, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(ander);
            ander = nullptr;
            Table::setBusyTimeout(5000);
        }
    }
    // Read afresh, the flight is written again: both of club 1234's
    // participants with their pigeons.
    const QString pad = leesVlucht("Data/QXDNA12");
    EXPECT_TRUE(udp->MaakUDPW(pad, "A12"));
    EXPECT_EQ(readLines(pad).filter(QRegularExpression("^[14]..12341234")).size(), 7);
}

TEST_F(UdpSchrijvenTest, ReleaseRecordFallbacksAndCorrectionsOfTheClubTables)
{
    Table &l = dm->tbLossingen;
    ASSERT_TRUE(l.findKey({"A12"}));
    l.edit();
    l["LosDag"].setAsString("5");
    l["LosMinuut"].setAsString("3");
    l.post();
    Table &s = dm->tbLosplaatsen;
    ASSERT_TRUE(s.findKey({"Quievrain"}));
    s.edit();
    s["Losplaatscode"].setAsString("12");
    s.post();

    udp->InitLezen();
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNA12"), "A12"));
    ASSERT_TRUE(l.findKey({"A12"}));
    EXPECT_EQ(l.str("LosDag"), "05");
    EXPECT_EQ(l.str("LosMinuut"), "03");
    ASSERT_TRUE(s.findKey({"Quievrain"}));
    EXPECT_EQ(s.str("Losplaatscode"), "0000");
    const QString r0 = regels("Data/QXDNA12")[0];
    EXPECT_EQ(r0.mid(5, 14), "05062407030000");
    EXPECT_EQ(udp->GetLosdatum(), "050624");

    // A site that is not found gives the fallbacks, and the file is made.
    lossing("B05", "2024", "15", "Nergens");
    msg.expect("Losplaats niet bekend!");
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNB05"), "B05"));
    const QString b0 = regels("Data/QXDNB05")[0];
    EXPECT_EQ(b0.mid(15, 4), "0000");
    EXPECT_EQ(b0.mid(19, 20), QString("Nergens").leftJustified(20));
    EXPECT_EQ(b0.mid(59, 34), "00000000000000+000000.0 +000000.0 ");

    // A flight that is not in "Lossing.db": nothing is written.
    writeLines(folder.file(FileNames::FoutLst2), {"van eerder"});
    msg.expect("Geen lossingsgegevens gevonden");
    EXPECT_FALSE(udp->MaakUDPW(folder.file("Data/QXDNZ99"), "Z99"));
    EXPECT_FALSE(QFile::exists(folder.file("Data/QXDNZ99")));
    EXPECT_EQ(programmabestand(FileNames::FoutLst2), QStringList{"van eerder"});
}

TEST_F(UdpSchrijvenTest, LevelCountIsCappedByTheFlightCategory)
{
    struct Case
    {
        const char *code;
        int mee;
        const char *geschreven;
        bool waarschuwing;
    };
    const Case cases[] = {
        {"C01", 420, "400", false}, {"A01", 420, "150", false}, {"n01", 420, "250", false},
        {"J01", 249, "249", false}, {"C02", 420, "400", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        lossing(QString::fromLatin1(c.code));
        deelnemer("12340056", c.waarschuwing ? 100 : 420, c.mee, "24");
        if (c.waarschuwing)
            msg.expect("Lidnummer: 12340056\n\nHet aantal gezette duiven voor niveau 1 is: 420\n\n"
                       "Het aantal ingekorde duiven is echter maar: 100");
        ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDN") + QString::fromLatin1(c.code), QString::fromLatin1(c.code)));
        EXPECT_EQ(regels(QStringLiteral("Data/QXDN") + c.code)[2].mid(19, 3), c.geschreven);
    }
    EXPECT_EQ(msg.shown().last().title, "Waarschuwing niveau-aantal");
}

TEST_F(UdpSchrijvenTest, OldPigeonInAYoungPigeonsFlightLosesItsArrival)
{
    lossing("J05");
    deelnemer("12340056", 1, 1, "23");
    const QString d = folder.file("DJ051234.UDP");
    ASSERT_TRUE(udp->MaakUDP(d, "J05", "D", "V"));
    EXPECT_FALSE(QFile::exists(d)); // a file with errors does not leave the club
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNJ05"), "J05"));
    const QString r4 = regels("Data/QXDNJ05")[3];
    EXPECT_EQ(r4.mid(52, 10), "0000000000");
    EXPECT_EQ(udp->GetAantalConstateringen(), 1);
    EXPECT_EQ(programmabestand(FileNames::FoutLst2),
              QStringList{"1234.0056   Jansen 1e getekende constatering van oude duif verwijderd!"});
    // The flight keeps the arrival.
    EXPECT_EQ(rij(dm->tbUDP4, {"12340056", 1})["Aankomsttijd"], "120000");
}

TEST_F(UdpSchrijvenTest, RingCheckStopsOnlyFilesThatLeaveTheClub)
{
    struct Case
    {
        const char *name;
        QString ringJaar;
        QString ringNummer;
        QString regel;
    };
    const Case cases[] = {
        {"no ring number", "24", "", "1234.0056   Jansen 1e getekende ongeldig ringnummer: 24-"},
        {"ring number of zeros", "24", "0000000", "1234.0056   Jansen 1e getekende ongeldig ringnummer: 24-0000000"},
        {"ring year 00", "00", "0000123", "1234.0056 1e getekende ongeldig ringjaar: 00-0000123"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        deelnemer("12340056", 1, 1, c.ringJaar, c.ringNummer);
        const QStringList fouten = {"Het UDP-bestand kan niet worden aangemaakt vanwege volgende fouten:", "", c.regel};
        // The stored flight file is written, also in a folder whose name holds "udp".
        for (const QString &map : {QStringLiteral("Data"), QStringLiteral("udpbestanden")}) {
            QDir().mkpath(folder.file(map));
            const QString opgeslagen = folder.file(map + "/QXDNA12");
            QFile::remove(opgeslagen);
            ASSERT_TRUE(udp->MaakUDPW(opgeslagen, "A12"));
            EXPECT_TRUE(QFile::exists(opgeslagen));
            EXPECT_EQ(programmabestand(FileNames::FoutLst2), fouten);
            const QString dBestand = folder.file(map + "/DA121234.UDP");
            ASSERT_TRUE(udp->MaakUDP(dBestand, "A12", "D", "V"));
            EXPECT_FALSE(QFile::exists(dBestand));
            EXPECT_EQ(programmabestand(FileNames::FoutLst2), fouten);
        }
    }
}

TEST_F(UdpSchrijvenTest, VaccinationDatesAgreeWithTheLoftList)
{
    struct Case
    {
        const char *name;
        QString vlucht;
        QString hoklijst;
        QString geschreven;
        QString hoklijstNa;
    };
    const Case cases[] = {
        {"flight later: into the loft list", "150324", "02-01-2024", "150324", "15-03-2024"},
        {"loft list later: into the line", "150324", "20-04-2024", "200424", "20-04-2024"},
        {"not in the loft list: added", "150324", "", "150324", "15-03-2024"},
        {"only the loft list", "", "20-04-2024", "200424", "20-04-2024"},
        {"both empty", "", "", "      ", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Table &h = dm->tbHoklijsten;
        h.emptyTable();
        if (!c.hoklijst.isEmpty()) {
            h.insert();
            h["Vernr"].setAsString("1234");
            h["Lidnr"].setAsString("0056");
            h["RingJaar"].setAsString("24");
            h["RingNummer"].setAsString("0000123");
            h["Entdatum_DD"].setAsString(c.hoklijst.left(2));
            h["Entdatum_MM"].setAsString(c.hoklijst.mid(3, 2));
            h["Entdatum_JJJJ"].setAsString(c.hoklijst.mid(6, 4));
            h.post();
        }
        deelnemer("12340056", 1, 1, "24");
        Table &p = dm->tbUDP4;
        dm->dsUDP1.setEnabled(false);
        ASSERT_TRUE(p.findKey({"12340056", 1}));
        p.edit();
        p["EntingsDatum"].setAsString(c.vlucht);
        p.post();
        ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNA12"), "A12"));
        EXPECT_EQ(regels("Data/QXDNA12")[3].mid(148, 6), c.geschreven);
        dm->dsUDP1.setEnabled(false);
        EXPECT_EQ(rij(dm->tbUDP4, {"12340056", 1})["EntingsDatum"], c.vlucht); // the flight is not changed
        const bool gevonden = h.findKey({"1234", "0056", "24", "", "0000123"});
        EXPECT_EQ(gevonden ? h.str("Entdatum") : QString(), c.hoklijstNa);
    }
}

// A ring basketed twice: the second pigeon meets the date the first wrote
// into the loft list, as its later one.
TEST_F(UdpSchrijvenTest, ARingBasketedTwiceSeesTheLoftListAsTheFirstLeftIt)
{
    Table &h = dm->tbHoklijsten;
    h.insert();
    for (const auto &[veld, waarde] : {std::pair{"Vernr", "1234"},
                                       {"Lidnr", "0056"},
                                       {"RingJaar", "24"},
                                       {"RingNummer", "0000123"},
                                       {"Entdatum_DD", "02"},
                                       {"Entdatum_MM", "01"},
                                       {"Entdatum_JJJJ", "2024"}})
        h[QString::fromLatin1(veld)].setAsString(QString::fromLatin1(waarde));
    h.post();
    deelnemer("12340056", 2, 2, "24");
    Table &p = dm->tbUDP4;
    dm->dsUDP1.setEnabled(false);
    ASSERT_TRUE(p.findKey({"12340056", 1}));
    p.edit();
    p["EntingsDatum"].setAsString("150324");
    p.post();
    p.insert();
    p["Lidnummer"].setAsString("12340056");
    p["Getekende"].setAsInteger(2);
    p["RingJaar"].setAsString("24");
    p["RingNummer"].setAsString("0000123");
    p["EntingsDatum"].setAsString("100324");
    p.post();
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNA12"), "A12"));
    const QStringList r = regels("Data/QXDNA12");
    EXPECT_EQ(r[3].mid(148, 6), "150324");
    EXPECT_EQ(r[4].mid(148, 6), "150324");
    ASSERT_TRUE(h.findKey({"1234", "0056", "24", "", "0000123"}));
    EXPECT_EQ(h.str("Entdatum"), "15-03-2024");
}

TEST_F(UdpSchrijvenTest, ParticipantMissingFromTheMembers)
{
    deelnemer("12349999", 1, 1, "24");
    msg.expect("12349999: Lidnummer niet bekend in ledenbestand verenigingsprogramma");
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNA12"), "A12"));
    const QString r1 = regels("Data/QXDNA12")[1];
    EXPECT_EQ(r1.mid(15, 34), QString("00000000000000").leftJustified(34));
    EXPECT_EQ(r1.mid(50, 20), QString(20, ' '));
    EXPECT_EQ(r1.mid(368, 7), "000000 ");
}

// Member texts beyond plain ASCII: a control character is shown and
// written as "*", a character above 7F as its Windows-1252 byte, and the
// file still reads back with its check fields and control totals right.
TEST_F(UdpSchrijvenTest, MemberTextsBeyondPlainAscii)
{
    deelnemer("12340056", 1, 1, "24");
    Table &m = dm->tbLeden;
    ASSERT_TRUE(dm->ZoekLid("1234", "0056"));
    m.edit();
    m["Naam"].setAsString(QStringLiteral("Jan~Jansen-Hé"));
    m["Plaats"].setAsString(QStringLiteral("€dam"));
    m.post();
    // A tab can no longer be typed into a name; an older program left one.
    sqlite3 *ander = nullptr;
    ASSERT_EQ(sqlite3_open(m.filePath().toUtf8().constData(), &ander), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(ander, "UPDATE Leden SET Naam = replace(Naam, '~', char(9))", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(ander);
    // The name stands twice in the line: as Naam from column 51 and as
    // Naam2 from column 333.
    msg.expect("Ongeldig teken in record: 1  positie: 54  Ascii-waarde: 9");
    msg.expect("Ongeldig teken in record: 1  positie: 336  Ascii-waarde: 9");
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNA12"), "A12"));
    msg.verify();

    const QByteArray r1 = readBytes(folder.file("Data/QXDNA12")).split('\n')[1];
    EXPECT_EQ(r1.mid(50, 20), "Jan*Jansen-H\xe9       ");
    EXPECT_EQ(r1.mid(111, 22), "\x80"
                               "dam                  ");
    EXPECT_EQ(r1.mid(332, 20), "Jan*Jansen-H\xe9       ");
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(folder.file("Data/QXDNA12")));
    EXPECT_EQ(udp->GetStatus(), "Bestand is correct");
}

TEST_F(UdpSchrijvenTest, RestLinesGetVersion02AndAFreshCheckField)
{
    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(bestand("Data/QXDNA12", {"501Oud", "603NieuwerOUDECRC0"})));
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNA12"), "A12"));
    // Version 01 is raised and keeps all its characters; version 03 loses
    // its last 8 (the old check field) before the new one.
    EXPECT_EQ(regels("Data/QXDNA12").mid(1, 3), (QStringList{"502Oud7D275D1E", "603Nieuwer62D70747", kRecord7A12}));
}

TEST_F(UdpSchrijvenTest, ShortRestLinesAreKeptWholeAndTheFlightsRecord0Survives)
{
    const QString pad = leesVlucht("Data/QXDNA12");
    // Lines of version 02 and up that are too short to hold a check field
    // behind any data.
    ASSERT_TRUE(udp->LeesUDP(bestand("DA121234.UDP", {"503Kort", "60312345"})));
    ASSERT_TRUE(udp->MaakUDPW(pad, "A12"));
    const QStringList geschreven = readLines(pad);
    EXPECT_TRUE(geschreven.contains("503KortC0336D00"));
    EXPECT_TRUE(geschreven.contains("6031234501DA98C3"));
    EXPECT_EQ(geschreven.filter(QRegularExpression("^0")).size(), 1) << geschreven.join('\n').toStdString();

    udp->InitLezen();
    ASSERT_TRUE(udp->LeesUDP(pad));
    EXPECT_EQ(udp->GetStatus(), "Bestand is correct");
    EXPECT_EQ(udp->GetUDPNaam(), "WA121234.UDP");
    EXPECT_EQ(udp->GetLosdatum(), "150624");
    EXPECT_EQ(udp->GetAantalCRCFouten(), 0);
    const QStringList rest = programmabestand(FileNames::UdpRest);
    EXPECT_TRUE(rest.contains("503KortC0336D00"));
    EXPECT_TRUE(rest.contains("6031234501DA98C3"));
}

TEST_F(UdpSchrijvenTest, RestLinesStayWithTheirOwnFlight)
{
    lossing("B05");
    leesVlucht("Data/QXDNA12"); // the rest lines of A12 go to "~UDP_Rest"

    // Another flight written next gets none of them, only its own record 7.
    udp->InitLezen();
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNB05"), "B05"));
    const QStringList b05 = regels("Data/QXDNB05");
    ASSERT_EQ(b05.size(), 3);
    EXPECT_TRUE(b05[1].startsWith("702C0101KR"));

    // The same flight gets them, also through another engine object that
    // did not read it (the send path writes after the dialog read).
    TUdp ander(msg, *dm, hoofd);
    ander.InitLezen();
    ASSERT_TRUE(ander.MaakUDP(folder.file("DA121234.UDP"), "A12", "D", "V"));
    EXPECT_TRUE(regels("DA121234.UDP").contains("705ANDERPROGRAMMAF48BEFA4"));

    // In another mode the same code is another flight.
    hoofd.SetGroep("N");
    ASSERT_TRUE(ander.MaakUDP(folder.file("DA126234.UDP"), "A12", "D", "N"));
    EXPECT_FALSE(regels("DA126234.UDP").contains("705ANDERPROGRAMMAF48BEFA4"));
    hoofd.SetGroep("V");

    // An engine keeps the lines of its own flight when another engine read
    // another flight in between.
    const QString pad = leesVlucht("Data/QXDNA12");
    TUdp derde(msg, *dm, hoofd);
    derde.InitLezen();
    ASSERT_TRUE(derde.LeesUDP(bestand("Data/QXDNB05", {"503Van B05"})));
    ASSERT_TRUE(udp->MaakUDPW(pad, "A12"));
    const QStringList a12 = readLines(pad);
    EXPECT_TRUE(a12.contains("705ANDERPROGRAMMAF48BEFA4"));
    EXPECT_FALSE(a12.join('\n').contains("Van B05"));

    // Two writes in a row give the same rest lines.
    QDir().mkpath(folder.file("Data/kopie"));
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/kopie/QXDNA12"), "A12"));
    const QStringList tweede = readLines(folder.file("Data/kopie/QXDNA12"));
    EXPECT_EQ(tweede.mid(tweede.size() - 5), a12.mid(a12.size() - 5));
}

TEST_F(UdpSchrijvenTest, WriteIsAnnouncedAsBulkWorkAndLeavesTheDataSourcesOn)
{
    struct Luisteraar : UdpBulkLuisteraar
    {
        int begint = 0, klaar = 0;
        void BulkBegint() override { ++begint; }
        void BulkKlaar() override { ++klaar; }
    } luisteraar;
    leesVlucht("Data/QXDNA12");
    udp->SetBulkLuisteraar(&luisteraar);
    ASSERT_TRUE(udp->MaakUDPW(folder.file("Data/QXDNA12"), "A12"));
    EXPECT_EQ(luisteraar.begint, 1);
    EXPECT_EQ(luisteraar.klaar, 1);
    for (DataSource *ds : {&dm->dsUDP1, &dm->dsUDP2, &dm->dsUDP3, &dm->dsUDP4})
        EXPECT_TRUE(ds->isEnabled());
    EXPECT_EQ(dm->tbUDP1.str("Lidnummer"), "12340056");
}

} // namespace
