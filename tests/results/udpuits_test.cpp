#include "results/udpuits.h"

#include "base/calculatorclient.h"
#include "base/cp1252.h"
#include "base/filenames.h"
#include "base/launcher.h"
#include "base/naastelkaar.h"
#include "base/textfile.h"
#include "udp/udplayout.h"

#include "recordingmessages.h"
#include "standin.h"
#include "tempfolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kData = QStringLiteral(KORVEL_TESTDATA "/results/");

// The fixture flight B01 of club 1234 (see testdata/results/README.md) and
// the answers of its stand-in calculator, computed here by the engine.
struct UdpNaarUitsTest : ::testing::Test
{
    TempProgramFolder map;
    RecordingMessages msg;
    Launcher launcher;
    CalculatorClient client{launcher, map.path()};

    void SetUp() override
    {
        // The earliest allowed arrival: 14 June, 09:00.
        writeLines(FileNames::Vroegste, {QStringLiteral("0614090000")});
        standInRekenaar(map.path(), kData + "antwoorden");
    }

    // The fixture flight with its lines changed by wijzig, as "QXDNB01" here.
    QString vlucht(const std::function<void(QStringList &)> &wijzig = {})
    {
        QStringList regels = readLines(kData + "QXDNB01");
        if (wijzig)
            wijzig(regels);
        writeLines(QStringLiteral("QXDNB01"), regels);
        return map.file("QXDNB01");
    }

    // The answer table with the answer of one request replaced.
    void vervangAntwoord(const QString &sleutel, const QString &antwoord)
    {
        QStringList tabel = readLines(kData + "antwoorden");
        for (QString &regel : tabel)
            if (regel.startsWith(sleutel))
                regel = sleutel + antwoord;
        writeLines(QStringLiteral("antwoorden"), tabel, "\n");
        standInRekenaar(map.path(), map.file("antwoorden"));
    }

    UdpNaarUits bereken(int selectie = UdpNaarUits::Standaard, int sortering = UdpNaarUits::Vaknummer,
                        const QString &pad = {})
    {
        UdpNaarUits engine(msg, client, map.path());
        engine.SetBestand(pad.isEmpty() ? vlucht() : pad, 1);
        engine.BerekenUdp(selectie, sortering);
        return engine;
    }
};

// Thousands of lines: a difference is shown by its first line.
std::string verschil(const QStringList &uit, const QStringList &verwacht)
{
    for (qsizetype i = 0; i < qMin(uit.size(), verwacht.size()); ++i)
        if (uit[i] != verwacht[i])
            return "line " + std::to_string(i) + ": " + uit[i].toStdString() + " instead of " + verwacht[i].toStdString();
    if (uit.size() != verwacht.size())
        return std::to_string(uit.size()) + " lines instead of " + std::to_string(verwacht.size());
    return {};
}

// The work cut into one, two or four parts, whatever the machine.
struct UdpNaarUitsInDelen : UdpNaarUitsTest, ::testing::WithParamInterface<int>
{
    const VasteDelen delen{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Delen, UdpNaarUitsInDelen, ::testing::Values(1, 2, 4),
                         [](const ::testing::TestParamInfo<int> &info) { return std::to_string(info.param); });

#define EXPECT_FILE(naam, verwacht) EXPECT_EQ(readBytes(naam), readBytes(kData + verwacht)) << (naam).toStdString()

// Ties broken by compartment, a German ring, an arrival before the earliest
// allowed one, a rejected first answer that adds nothing to the average, a
// neutralised bird, a fly-in member, and every request-side error line.
TEST_F(UdpNaarUitsTest, FixtureFlightAsWorkedByHand)
{
    const UdpNaarUits engine = bereken();
    EXPECT_FILE(FileNames::RekIn, "verwacht_rekin");
    EXPECT_FILE(FileNames::Uitslag, "verwacht_uitslag");
    EXPECT_FILE(FileNames::Fouten, "verwacht_fouten");
    EXPECT_FILE(FileNames::GemAfst, "verwacht_gemafst");
    EXPECT_FILE(FileNames::Duivinnen, "verwacht_duivinnen");
    EXPECT_TRUE(engine.IsUitslagGeschreven());
    EXPECT_EQ(engine.GetUitslagregels().tekst(), readLines(kData + "verwacht_uitslag"));
}

// A caller that writes the report itself gets the same lines and every other
// file, and no "~fouten" of the engine's own.
TEST_F(UdpNaarUitsTest, LeavesTheReportToItsCallerWhenAsked)
{
    UdpNaarUits engine(msg, client, map.path());
    engine.SetFoutenSchrijven(false);
    engine.SetBestand(vlucht(), 1);
    engine.BerekenUdp(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer);
    EXPECT_FALSE(QFileInfo::exists(FileNames::Fouten));
    EXPECT_EQ(engine.GetFouten(), readLines(kData + "verwacht_fouten"));
    EXPECT_FILE(FileNames::Uitslag, "verwacht_uitslag");
    EXPECT_FILE(FileNames::GemAfst, "verwacht_gemafst");
    EXPECT_FILE(FileNames::Duivinnen, "verwacht_duivinnen");
}

// A number of the answer with blanks in front of its whole part is read as
// the same number with zeros there: the ranking stays as worked by hand.
TEST_F(UdpNaarUitsTest, AnswerNumbersWithBlanksInFront)
{
    vervangAntwoord("12340002002", QStringLiteral(" 255,8765431380,2500001406104512.250000000") +
                                       QStringLiteral("1395,1111111406104400.000000N"));
    const UdpNaarUits engine = bereken();
    EXPECT_FILE(FileNames::Uitslag, "verwacht_uitslag");
    EXPECT_FILE(FileNames::GemAfst, "verwacht_gemafst");
}

// The numbers of an answer at the edges of their fields: a speed above 9999
// gives a complement below zero, a value of five whole places is cut to its
// field's width, a small one stands behind blanks, each rounded half up to
// thousandths. The lines worked by hand from the layout.
TEST_F(UdpNaarUitsTest, NumbersAtTheEdgesOfTheirFields)
{
    const struct
    {
        const char *naam;
        QString sleutel;
        QString antwoord;
        QString regel;
    } gevallen[] = {
        {"above 9999 and five whole places", QStringLiteral("12340001001"),
         QStringLiteral("9999,9996009999,9999991406103015.0000000000000,0004001406103015.000000 "),
         QStringLiteral("<  -0,9999990000000000000001001> 1234.0001 Jansen, H.           Aalten                 001 "
                        "25-1234567 10.30.15 10000,00 10000,00 005 1234      0,000   1")},
        {"below 1000 and one whole place", QStringLiteral("12340002001"),
         QStringLiteral("0001,0005000999,9994991406103015.5000000000000,0005001406103015.500000 "),
         QStringLiteral("<8999,0005010000000000000002001> 1234.0002 Bakker, G.           Aalten                 001 "
                        "25-2304567 10.30.15  999,999    1,001 003 1234      0,001   2")},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        vervangAntwoord(g.sleutel, g.antwoord);
        const UdpNaarUits engine = bereken();
        EXPECT_TRUE(engine.GetUitslagregels().tekst().contains(g.regel))
            << engine.GetUitslagregels().tekst().join(u'\n').toStdString();
    }
}

TEST_F(UdpNaarUitsTest, ArrivalListAndMarkingOrder)
{
    bereken(UdpNaarUits::Meldingslijst, UdpNaarUits::Getekende);
    const QStringList verzoeken = readLines(FileNames::RekIn);
    ASSERT_EQ(verzoeken.size(), 10);
    // Jansen's sixth bird is above his number basketed: asked for only here.
    EXPECT_TRUE(verzoeken[2].startsWith("012340001006006"));
    const QStringList uitslag = readLines(FileNames::Uitslag);
    ASSERT_EQ(uitslag.size(), 8);
    // The same speed and net time: marking number first, so Bakker's 001
    // comes before Jansen's 003.
    EXPECT_EQ(uitslag[3].mid(25, 17), "001002> 1234.0002");
    EXPECT_EQ(uitslag[4].mid(25, 17), "003001> 1234.0001");
    EXPECT_EQ(uitslag[7].mid(25, 17), "006006> 1234.0001");
    EXPECT_EQ(uitslag[7].right(3), "  4");
}

// The fixture flight moved to a release on 28 December with its arrivals in
// January: they lie after an earliest time of 28 December and before one of
// late January, whatever the month numbers say.
TEST_F(UdpNaarUitsTest, TheEarliestArrivalAcrossTheYearEnd)
{
    const auto naarJanuari = [](QStringList &regels) {
        for (QString &r : regels) {
            if (r.startsWith('0'))
                r.replace(5, 4, "2812");
            else if (r.startsWith('4') && r.mid(54, 2) == "06")
                r.replace(54, 2, "01");
        }
    };
    const QString kVroegst = QStringLiteral("constatering valt voor vroegste opgave");
    for (const auto &[vroegste, eerder] : {std::pair{"2812090000", false}, {"0131235959", true}}) {
        SCOPED_TRACE(vroegste);
        writeLines(FileNames::Vroegste, {QString::fromLatin1(vroegste)});
        bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, vlucht(naarJanuari));
        const QStringList fouten = readLines(FileNames::Fouten);
        const qsizetype geweigerd = std::count_if(fouten.cbegin(), fouten.cend(),
                                                  [&](const QString &r) { return r.contains(kVroegst); });
        if (eerder)
            EXPECT_EQ(geweigerd, readLines(FileNames::Uitslag).size() - 1) << "all but the extreme deviation";
        else
            EXPECT_EQ(geweigerd, 0);
    }
}

TEST_F(UdpNaarUitsTest, FatalAnswerStopsTheReading)
{
    vervangAntwoord("12340002002", gestoptAntwoord("024"));
    const UdpNaarUits engine = bereken();
    EXPECT_FILE(FileNames::Uitslag, "verwacht_fataal_uitslag");
    EXPECT_FILE(FileNames::Fouten, "verwacht_fataal_fouten");
    EXPECT_FILE(FileNames::GemAfst, "verwacht_fataal_gemafst");
}

// Each stop says why in the report and leaves no result and no file of an
// earlier computation behind.
TEST_F(UdpNaarUitsTest, StopsEndInTheReport)
{
    const struct
    {
        const char *naam;
        std::function<void(UdpNaarUitsTest &)> voorbereiding;
        const char *melding;
        QString rapportregel;  // empty: the error's own text
        bool duivinnen = true; // the hens' file written before the stop
    } gevallen[] = {
        {"release site without decimal mark",
         [](UdpNaarUitsTest &t) { t.vlucht([](QStringList &r) { r[0].replace(80, 1, QStringLiteral("0")); }); },
         "Ongeldige coördinaten voor losplaats Quievrain",
         QStringLiteral("Ongeldige coördinaten voor losplaats ") + QStringLiteral("Quievrain").leftJustified(20), false},
        {"calculator that does not start",
         [](UdpNaarUitsTest &t) {
             QFile::setPermissions(t.map.file(programmaBestand("Herlei")), QFile::ReadOwner | QFile::WriteOwner);
         },
         "Het programma Herlei kon niet worden gestart!", QString()},
        {"calculator leaves too few answers", [](UdpNaarUitsTest &t) { t.vervangAntwoord("12340004002", QString()); },
         "gaf 6 antwoorden op 9 verzoeken", QString()},
        {"net time that is no time",
         [](UdpNaarUitsTest &t) {
             t.vervangAntwoord("12340002002", QStringLiteral("0255,8765431380,2500001406xx4512.250000000") +
                                                  QStringLiteral("1395,1111111406104400.000000N"));
         },
         "(1) Fout bij berekenen uitslag.", QStringLiteral("(1) Fout bij berekenen uitslag. ~RekUit regelnummer: 5")},
        {"speed that is no number",
         [](UdpNaarUitsTest &t) {
             t.vervangAntwoord("12340002002", QStringLiteral("0255,87a5431380,2500001406104512.250000000") +
                                                  QStringLiteral("1395,1111111406104400.000000N"));
         },
         "Ongeldig getal \"0255,87a543\" in ~RekUit regelnummer: 5",
         QStringLiteral("Ongeldig getal in ~RekUit regelnummer: 5")},
        // An answer that is no answer is not ranked, as a rejected bird
        // with an empty reason or a nameless member would be.
        {"answer code that is no number",
         [](UdpNaarUitsTest &t) {
             t.vervangAntwoord("12340002002", QStringLiteral("0255,8765431380,2500001406104512.2500000ab") +
                                                  QStringLiteral("1395,1111111406104400.000000N"));
         },
         "Antwoord 5 van het rekenprogramma heeft de onbekende antwoordcode \"0ab\"",
         QStringLiteral("Antwoord 5 van het rekenprogramma heeft de onbekende antwoordcode \"0ab\"; "
                        "geen enkel antwoord is gebruikt.")},
        {"answer of another member",
         [](UdpNaarUitsTest &t) {
             const QString herlei = t.map.file(programmaBestand("Herlei"));
             writeBytesAtomic(herlei, readBytes(herlei) + "sed -i '3s/^012340001/012340002/' '~RekUit'\n");
         },
         "Antwoord 3 van het rekenprogramma hoort niet bij verzoek 3: het antwoord noemt lid \"12340002\"", QString()},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        writeLines(FileNames::Uitslag, {QStringLiteral("oud")});
        writeLines(FileNames::GemAfst, {QStringLiteral("999")});
        writeLines(FileNames::Duivinnen, {QStringLiteral("oud")});
        vlucht();
        standInRekenaar(map.path(), kData + "antwoorden");
        g.voorbereiding(*this);
        msg.expect(QString::fromUtf8(g.melding));
        UdpNaarUits engine(msg, client, map.path());
        engine.SetBestand(map.file("QXDNB01"), 1);
        // Thrown as a stop and shown once, by whoever ran the ranking.
        bool gestopt = false;
        EXPECT_FALSE(Probeer(msg, [&] {
            try {
                engine.BerekenUdp(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer);
            } catch (const RangschikkingGestopt &) {
                gestopt = true;
                throw;
            }
        }));
        EXPECT_TRUE(gestopt);
        msg.verify();
        EXPECT_FALSE(engine.IsUitslagGeschreven());
        EXPECT_FALSE(QFileInfo::exists(FileNames::Uitslag));
        EXPECT_FALSE(QFileInfo::exists(FileNames::GemAfst));
        ASSERT_FALSE(engine.GetFouten().isEmpty());
        if (!g.rapportregel.isEmpty()) {
            EXPECT_EQ(engine.GetFouten().last(), g.rapportregel);
        }
        EXPECT_EQ(readLines(FileNames::Fouten), engine.GetFouten());
        if (g.duivinnen) {
            EXPECT_FILE(FileNames::Duivinnen, "verwacht_duivinnen");
        } else {
            EXPECT_FALSE(QFileInfo::exists(FileNames::Duivinnen));
        }
    }
}

TEST_F(UdpNaarUitsTest, NoArrivalsGiveEmptyResultAndMessage)
{
    writeLines(FileNames::GemAfst, {QStringLiteral("999")});
    writeLines(FileNames::RekIn, {QStringLiteral("oud")});
    int onbekend = 0;
    const QString pad = vlucht([&onbekend](QStringList &regels) {
        regels.erase(std::remove_if(regels.begin(), regels.end(),
                                    [](const QString &r) { return r.startsWith('4') || r.startsWith('3'); }),
                     regels.end());
        // A record type the file may not hold goes into the report, not into a box.
        regels.append(QStringLiteral("X onbekend"));
        onbekend = int(regels.size());
    });
    msg.expect("Geen gegevens voor berekening vlucht B01");
    const UdpNaarUits engine = bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, pad);
    EXPECT_EQ(readBytes(FileNames::Uitslag), QByteArray());
    EXPECT_EQ(readLines(FileNames::Fouten),
              QStringList{QStringLiteral("Regel %1: Ongeldige recordsoort X").arg(onbekend)});
    EXPECT_FALSE(QFileInfo::exists(FileNames::GemAfst));
    EXPECT_FALSE(QFileInfo::exists(FileNames::RekIn));
}

// Two hens of one member and clock walk in the order of their lines'
// characters: "é" (U+00E9) before "€" (U+20AC), though the file's byte of
// "€" (0x80) is the lower one. The hens' file lists them in that walk.
TEST_F(UdpNaarUitsTest, PigeonsOfOneClockWalkInTheOrderOfTheirCharacters)
{
    const UdpLayout::Veld &land = UdpLayout::Record4().veld(u"Landcode");
    const UdpLayout::Veld &ring = UdpLayout::Record4().veld(u"RingNummer");
    const QString pad = vlucht([&](QStringList &regels) {
        const QString hen = *std::find_if(regels.begin(), regels.end(),
                                          [](const QString &r) { return r.startsWith('4') && r[15] == 'V'; });
        QString euro = hen, e = hen;
        euro.replace(land.positie - 1, 2, QStringLiteral("N€"));
        euro.replace(ring.positie + ring.breedte - 8, 7, QStringLiteral("1111111"));
        e.replace(land.positie - 1, 2, QStringLiteral("Né"));
        e.replace(ring.positie + ring.breedte - 8, 7, QStringLiteral("9999999"));
        regels << euro << e;
    });
    bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, pad);
    const QStringList hennen = readLines(FileNames::Duivinnen);
    const auto plaats = [&hennen](const QString &staart) {
        return std::find_if(hennen.begin(), hennen.end(), [&](const QString &r) { return r.endsWith(staart); }) -
               hennen.begin();
    };
    ASSERT_LT(plaats(QStringLiteral("-1111111")), hennen.size());
    EXPECT_LT(plaats(QStringLiteral("-9999999")), plaats(QStringLiteral("-1111111")));
}

// The walk does not depend on where the pigeon lines stand in the file:
// members in order with each member's lines reversed (each member sorted on
// his own), or all lines reversed (the whole walk sorted), give the
// requests and hens of the file as it is.
TEST_F(UdpNaarUitsTest, PigeonLinesInAnyOrderWalkAlike)
{
    const UdpLayout::Veld &lid = UdpLayout::Record4().veld(u"Lidnummer");
    const auto herschik = [&lid](bool perLid) {
        return [&lid, perLid](QStringList &regels) {
            QList<qsizetype> plekken;
            QStringList duiven;
            for (qsizetype i = 0; i < regels.size(); ++i)
                if (regels[i].startsWith('4')) {
                    plekken << i;
                    duiven << regels[i];
                }
            if (perLid)
                std::stable_sort(duiven.begin(), duiven.end(), [&lid](const QString &a, const QString &b) {
                    return a.mid(lid.positie - 1, lid.breedte) < b.mid(lid.positie - 1, lid.breedte);
                });
            std::reverse(duiven.begin(), duiven.end());
            if (perLid)
                std::stable_sort(duiven.begin(), duiven.end(), [&lid](const QString &a, const QString &b) {
                    return a.mid(lid.positie - 1, lid.breedte) < b.mid(lid.positie - 1, lid.breedte);
                });
            for (qsizetype i = 0; i < plekken.size(); ++i)
                regels[plekken[i]] = duiven[i];
        };
    };
    for (const bool perLid : {true, false}) {
        bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, vlucht(herschik(perLid)));
        EXPECT_FILE(FileNames::RekIn, "verwacht_rekin") << perLid;
        EXPECT_FILE(FileNames::Duivinnen, "verwacht_duivinnen") << perLid;
    }
}

// A large flight is made in parts, each ending where a member ends: every
// pigeon of the fixture flight entered many times over gives its request as
// many times in its place, and each member is judged once, with the errors
// in the pigeons' order.
TEST_P(UdpNaarUitsInDelen, AFlightOfThousandsOfPigeonsGivesEveryRequestInItsPlace)
{
    constexpr int kKeer = 520;
    const QString pad = vlucht([](QStringList &regels) {
        QStringList meer;
        for (const QString &r : std::as_const(regels))
            for (int i = 0; i < (r.startsWith('4') ? kKeer : 1); ++i)
                meer << r;
        regels = meer;
    });
    const UdpNaarUits engine = bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, pad);
    QStringList verwacht;
    for (const QString &r : readLines(kData + "verwacht_rekin"))
        for (int i = 0; i < kKeer; ++i)
            verwacht << r;
    EXPECT_EQ(verschil(readLines(FileNames::RekIn), verwacht), "");

    QStringList fouten;
    for (const char *perDuif :
         {"12340005.003     ongeldig kloknummer \"0\"", "12340005.004     geen aan/afslaggegevens gevonden"})
        for (int i = 0; i < kKeer; ++i)
            fouten << QString::fromLatin1(perDuif);
    fouten << QString::fromUtf8("12340006     geen geldige coördinaten")
           << QStringLiteral("12349999     geen lidgegevens gevonden");
    EXPECT_EQ(verschil(engine.GetFouten().mid(0, fouten.size()), fouten), "");
}

// Thousands of answers are read in parts side by side: the ranking is the
// one a single walk gives, each fancier's birds numbered once in his order
// (from 1,000 on in a longer line), and a fatal answer or a net time that is
// no time in a later part ends the reading where it stands.
TEST_P(UdpNaarUitsInDelen, ThousandsOfAnswersAreRankedAsOneWalkRanksThem)
{
    constexpr int kKeer = 1200;
    const auto veel = [](QStringList &regels) {
        QStringList meer;
        for (const QString &r : std::as_const(regels))
            for (int i = 0; i < (r.startsWith('4') ? kKeer : 1); ++i)
                meer << r;
        regels = meer;
    };
    // The lines of a ranking with each line kKeer times, each fancier's
    // birds numbered anew in his order, in the order of their texts.
    const auto vermenigvuldigd = [](const QStringList &basis) {
        constexpr int kVolgorde = 149;
        QHash<QString, int> geteld;
        QStringList uit;
        for (const QString &regel : basis) {
            int &volgorde = geteld[regel.mid(33, 9)];
            for (int i = 0; i < kKeer; ++i) {
                ++volgorde;
                uit << regel.left(kVolgorde) +
                           (volgorde < 1000 ? QString::number(volgorde).rightJustified(3) : QString::number(volgorde));
            }
        }
        std::sort(uit.begin(), uit.end());
        return uit;
    };
    const auto keer = [](const QStringList &regels) {
        QStringList uit;
        for (const QString &r : regels)
            for (int i = 0; i < kKeer; ++i)
                uit << r;
        return uit;
    };
    const QStringList verzoekFouten = keer(readLines(kData + "verwacht_fouten").mid(0, 2)) +
                                      readLines(kData + "verwacht_fouten").mid(2, 2);
    const QString verloop = readLines(kData + "verwacht_fouten")[4];

    {
        SCOPED_TRACE("a whole ranking");
        const UdpNaarUits engine = bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, vlucht(veel));
        EXPECT_EQ(verschil(readLines(FileNames::Uitslag), vermenigvuldigd(readLines(kData + "verwacht_uitslag"))), "");
        EXPECT_EQ(verschil(engine.GetFouten(), verzoekFouten + keer(readLines(kData + "verwacht_fouten").mid(4))), "");
        EXPECT_FILE(FileNames::GemAfst, "verwacht_gemafst");
    }
    {
        SCOPED_TRACE("a fatal answer in the second part");
        vervangAntwoord("12340002002", gestoptAntwoord("024"));
        const UdpNaarUits engine = bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, vlucht(veel));
        EXPECT_EQ(
            verschil(readLines(FileNames::Uitslag), vermenigvuldigd(readLines(kData + "verwacht_fataal_uitslag"))), "");
        EXPECT_EQ(verschil(engine.GetFouten(),
                           verzoekFouten + keer({verloop}) + readLines(kData + "verwacht_fataal_fouten").mid(5)),
                  "");
    }
    {
        SCOPED_TRACE("a net time that is no time in the second part");
        vervangAntwoord("12340002002", QStringLiteral("0255,8765431380,2500001406xx4512.250000000") +
                                           QStringLiteral("1395,1111111406104400.000000N"));
        msg.expect("(1) Fout bij berekenen uitslag.");
        UdpNaarUits engine(msg, client, map.path());
        engine.SetBestand(vlucht(veel), 1);
        Probeer(msg, [&] { engine.BerekenUdp(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer); });
        msg.verify();
        // The first of the copies comes after the 4 * kKeer answers of the
        // four before it, as the fixture's is the fifth.
        EXPECT_EQ(verschil(engine.GetFouten(), verzoekFouten + keer({verloop}) +
                                                   QStringList{"(1) Fout bij berekenen uitslag. ~RekUit regelnummer: " +
                                                               QString::number(4 * kKeer + 1)}),
                  "");
        EXPECT_EQ(engine.GetUitslagregels().size(), 3 * kKeer) << "the lines of the fancier read before";
    }
}

// What a run leaves: its files (nothing for one it does not leave), its
// report, its lines as ranked and whether a fatal answer ended it.
struct Uitkomst
{
    std::vector<std::optional<QByteArray>> bestanden;
    QStringList fouten;
    QByteArray regels;
    bool afgebroken = false;
};

Uitkomst uitkomstVan(const UdpNaarUits &engine)
{
    Uitkomst u;
    for (const QString &naam :
         {FileNames::RekIn, FileNames::Uitslag, FileNames::Fouten, FileNames::GemAfst, FileNames::Duivinnen})
        u.bestanden.push_back(QFileInfo::exists(naam) ? std::optional(readBytes(naam)) : std::nullopt);
    u.fouten = engine.GetFouten();
    const Regelreeks regels = engine.GetUitslagregels();
    for (qsizetype i = 0; i < regels.size(); ++i)
        u.regels += regels.at(i).toByteArray() + '\n';
    u.afgebroken = engine.IsAfgebroken();
    return u;
}

// The work in two or four parts leaves the bytes of the work in one: the
// fixture flight, whose few members four parts split between them, in each
// selection and order, with a fatal answer and with a net time that is no
// time; and a flight of thousands of pigeons with a fatal answer in a later
// part.
TEST_F(UdpNaarUitsTest, InTwoOrFourPartsEveryFileIsTheBytesOfOnePart)
{
    const auto veel = [](QStringList &regels) {
        QStringList meer;
        for (const QString &r : std::as_const(regels))
            for (int i = 0; i < (r.startsWith('4') ? 900 : 1); ++i)
                meer << r;
        regels = meer;
    };
    const struct
    {
        const char *naam;
        std::function<void(QStringList &)> wijzig; // of the flight file
        QString antwoord;                          // of the bird "12340002002", where given
        int selectie;
        int sortering;
    } gevallen[] = {
        {"the fixture flight", {}, {}, UdpNaarUits::Standaard, UdpNaarUits::Vaknummer},
        {"the arrival list by marking number", {}, {}, UdpNaarUits::Meldingslijst, UdpNaarUits::Getekende},
        {"a fatal answer", {}, gestoptAntwoord("024"), UdpNaarUits::Standaard, UdpNaarUits::Vaknummer},
        {"a net time that is no time",
         {},
         QStringLiteral("0255,8765431380,2500001406xx4512.250000000") + QStringLiteral("1395,1111111406104400.000000N"),
         UdpNaarUits::Standaard,
         UdpNaarUits::Vaknummer},
        {"thousands of pigeons", veel, {}, UdpNaarUits::Meldingslijst, UdpNaarUits::Vaknummer},
        {"thousands of pigeons and a fatal answer", veel, gestoptAntwoord("024"), UdpNaarUits::Standaard,
         UdpNaarUits::Getekende},
    };
    for (const auto &g : gevallen) {
        standInRekenaar(map.path(), kData + "antwoorden");
        if (!g.antwoord.isEmpty())
            vervangAntwoord("12340002002", g.antwoord);
        const QString pad = vlucht(g.wijzig);
        std::optional<Uitkomst> eenDeel;
        for (const int aantal : {1, 2, 4}) {
            SCOPED_TRACE(std::string(g.naam) + " in " + std::to_string(aantal) + " parts");
            const VasteDelen delen(aantal);
            UdpNaarUits engine(msg, client, map.path());
            engine.SetBestand(pad, 1);
            try {
                engine.BerekenUdp(g.selectie, g.sortering);
            } catch (const RangschikkingGestopt &) {
                EXPECT_FALSE(engine.IsUitslagGeschreven());
            }
            const Uitkomst u = uitkomstVan(engine);
            if (!eenDeel) {
                eenDeel = u;
                continue;
            }
            for (std::size_t b = 0; b < u.bestanden.size(); ++b)
                EXPECT_TRUE(u.bestanden[b] == eenDeel->bestanden[b]) << "file " << b;
            EXPECT_EQ(u.fouten, eenDeel->fouten);
            EXPECT_TRUE(u.regels == eenDeel->regels);
            EXPECT_EQ(u.afgebroken, eenDeel->afgebroken);
        }
    }
}

// Each request carries its own pigeon's clock, also where a member's
// pigeons come on two clocks, and a ring of country "d" is shortened as one
// of "D".
TEST_F(UdpNaarUitsTest, EachRequestCarriesItsOwnClockAndRing)
{
    const UdpLayout::Veld &klok3 = UdpLayout::Record3().veld(u"Kloknummer");
    const UdpLayout::Veld &aanslag = UdpLayout::Record3().veld(u"MKAanslagtijd");
    const UdpLayout::Veld &klok4 = UdpLayout::Record4().veld(u"Kloknummer");
    const UdpLayout::Veld &land = UdpLayout::Record4().veld(u"Landcode");
    const QString pad = vlucht([&](QStringList &regels) {
        for (QString &r : regels) {
            // Wolters' second pigeon on a clock of its own, set an hour later.
            if (r.startsWith("407123412340004") && r.contains("7000002")) {
                r.replace(klok4.positie - 1, 2, "02");
                const QString klok = *std::find_if(regels.begin(), regels.end(),
                                                   [](const QString &k) { return k.startsWith("305123412340004"); });
                regels << QString(klok).replace(klok3.positie - 1, 2, "02").replace(aanslag.positie - 1, 6, "210000");
                break;
            }
        }
        for (QString &r : regels)
            if (r.startsWith('4') && r.mid(land.positie - 1, 1) == "D")
                r.replace(land.positie - 1, 1, "d");
    });
    bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, pad);
    QStringList verwacht = readLines(kData + "verwacht_rekin");
    for (QString &r : verwacht)
        if (r.startsWith("012340004002"))
            r.replace("13062000001406", "13062100001406");
    // Bakker's ring of "d" now walks after his other pigeon ("d" above "N").
    const auto bakker = std::find_if(verwacht.begin(), verwacht.end(),
                                     [](const QString &r) { return r.startsWith("012340002"); });
    std::iter_swap(bakker, bakker + 1);
    EXPECT_EQ(readLines(FileNames::RekIn), verwacht);
}

// A carriage return inside a pigeon's line is no line end of its request:
// it is sent as a blank, and every request keeps its place.
TEST_F(UdpNaarUitsTest, ACarriageReturnInsideALineIsSentAsABlank)
{
    const UdpLayout::Veld &vak = UdpLayout::Record4().veld(u"Vaknummer");
    // Written as bytes: a written line would have its CR made a blank.
    QByteArray bestand;
    for (QString r : readLines(kData + "QXDNB01")) {
        if (r.startsWith('4'))
            r[vak.positie - 1] = QLatin1Char('\r');
        bestand += r.toLatin1() + "\r\n";
    }
    writeBytesAtomic(QStringLiteral("QXDNB01"), bestand);
    bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, map.file("QXDNB01"));
    const QByteArray verzoeken = readBytes(FileNames::RekIn);
    const qsizetype aantal = verzoeken.size() / (CalculatorClient::kVerzoekLengte + 2);
    ASSERT_GT(aantal, 0);
    EXPECT_EQ(verzoeken.size(), aantal * (CalculatorClient::kVerzoekLengte + 2));
    EXPECT_EQ(verzoeken.count('\r'), aantal);
    EXPECT_EQ(verzoeken.count('\n'), aantal);
}

// Pigeon lines read on their bytes: a member number with characters above
// 7F, a hen marked "v", a line ending inside its ring, a ring with "€". The
// hens' file and the report as worked by hand, where the new lines stand
// among their member's (each member's lines sorted) or at the end (the
// whole walk sorted); the requests stay those of the fixture.
TEST_F(UdpNaarUitsTest, HensAndReportLinesFromTheLinesBytes)
{
    const QStringList nieuw = {
        QString::fromUtf8("40712341234ÄÖ€9vNL  240001111111009000000000000010091406103520"),
        QStringLiteral("407123412340001VNL  2400012"),
        QString::fromUtf8("407123412340001VNL  2400012€4567010000000000000010100000000000"),
    };
    for (const bool bijLid : {true, false}) {
        const QString pad = vlucht([&](QStringList &regels) {
            if (bijLid) {
                const auto eerste = std::find_if(regels.begin(), regels.end(),
                                                 [](const QString &r) { return r.startsWith("407123412340001"); });
                regels.insert(eerste - regels.begin(), nieuw[2]);
                regels.insert(eerste - regels.begin(), nieuw[1]);
                regels.append(nieuw[0]);
            } else {
                regels.append(nieuw[2]);
                regels.append(nieuw[0]);
                regels.append(nieuw[1]);
            }
        });
        const UdpNaarUits engine = bereken(UdpNaarUits::Standaard, UdpNaarUits::Vaknummer, pad);
        EXPECT_EQ(readLines(FileNames::Duivinnen),
                  (QStringList{"123400014-12     ", QString::fromUtf8("123400014-12€4567"), "123400014-2345678",
                               "123400065-6000001", QString::fromUtf8("1234ÄÖ€94-1111111")}))
            << bijLid;
        EXPECT_TRUE(engine.GetFouten().contains("12340001     kloknummer ontbreekt")) << bijLid;
        EXPECT_TRUE(engine.GetFouten().contains(QString::fromUtf8("1234ÄÖ€9     geen lidgegevens gevonden"))) << bijLid;
        EXPECT_FILE(FileNames::RekIn, "verwacht_rekin") << bijLid;
    }
}

// The walk's order as the lines' texts give it: by member and clock, each
// filled with blanks to its width, then by the whole text. The lines share
// long starts and differ in few places, past the first 64 characters too,
// hold characters above 7F (whose bytes order otherwise: "€" is 80, "é"
// E9), NUL, undefined bytes, repeats and lines ending inside a field; they
// come grouped by member (each member sorted on his own) and scrambled.
TEST(SorteerDuifregels, GivesTheOrderOfTheTexts)
{
    const UdpLayout::Veld &lid = UdpLayout::Record4().veld(u"Lidnummer");
    const UdpLayout::Veld &klok = UdpLayout::Record4().veld(u"Kloknummer");
    const QByteArray tekens("09 Aa\0\x80\xe9\x81\xff\xa0", 12);
    const QByteArray basis = QByteArray("40712341234000") + QByteArray(70, '0');
    std::vector<QByteArray> lijnen;
    quint32 toeval = 12345;
    const auto volgende = [&toeval](quint32 n) {
        toeval = toeval * 1103515245u + 12345u;
        return (toeval >> 16) % n;
    };
    for (int i = 0; i < 3000; ++i) {
        QByteArray r = basis;
        r[14] = "12\xe9"[volgende(3)]; // the member's last character
        // A few places that differ: in the clock, early, around and past
        // the 64th character.
        for (const int plek : {klok.positie - 1, klok.positie, 16, 20, 30, 60, 63, 64, 70, 83})
            if (volgende(3) == 0)
                r[plek] = tekens[volgende(tekens.size())];
        if (volgende(10) == 0)
            r.truncate(volgende(r.size()) + 1);
        lijnen.push_back(r);
        if (volgende(20) == 0)
            lijnen.push_back(r);
    }
    // The order as text.
    const auto gevuld = [](const QString &t, const UdpLayout::Veld &veld) {
        return t.mid(veld.positie - 1, veld.breedte).leftJustified(veld.breedte, QLatin1Char(' '));
    };
    const auto tekst = [](const QByteArray &b) { return decodeCp1252(b); };
    const auto voor = [&](const QByteArray &a, const QByteArray &b) {
        const QString x = tekst(a), y = tekst(b);
        if (gevuld(x, lid) != gevuld(y, lid))
            return gevuld(x, lid) < gevuld(y, lid);
        if (gevuld(x, klok) != gevuld(y, klok))
            return gevuld(x, klok) < gevuld(y, klok);
        return x < y;
    };
    std::vector<QByteArray> verwacht = lijnen;
    std::stable_sort(verwacht.begin(), verwacht.end(), voor);

    std::vector<QByteArray> perLid = lijnen;
    std::stable_sort(perLid.begin(), perLid.end(), [&](const QByteArray &a, const QByteArray &b) {
        return gevuld(tekst(a), lid) < gevuld(tekst(b), lid);
    });
    for (const std::vector<QByteArray> *invoer : {&perLid, &lijnen}) {
        std::vector<Duifregel> regels;
        for (const QByteArray &r : *invoer)
            regels.emplace_back(QByteArrayView(r));
        SorteerDuifregels(regels);
        std::vector<QByteArray> gesorteerd;
        for (const Duifregel &r : regels)
            gesorteerd.push_back(r.regel.toByteArray());
        EXPECT_EQ(gesorteerd, verwacht) << (invoer == &perLid ? "per member" : "scrambled");
    }
}

// Names and places with characters above 127 (among them the bytes
// Windows-1252 leaves undefined), a blank name and place, a carriage return
// inside a name, a member with more than nine ranked birds and two identical
// ones, ties across members, differing net times, a flag that is no "N",
// numbers with blanks in front, warnings and rejections: ranked in both
// orders, the files and lines are those of the ranking as first written.
TEST_F(UdpNaarUitsTest, RanksUnusualTextsAndAnswersAsBefore)
{
    const UdpLayout::Veld &naam = UdpLayout::Record1().veld(u"Naam");
    const UdpLayout::Veld &plaats = UdpLayout::Record1().veld(u"Woonplaats");
    const UdpLayout::Veld &inkorf = UdpLayout::Record1().veld(u"Inkorfcentrum");
    const UdpLayout::Veld &getekende = UdpLayout::Record4().veld(u"Getekende");
    const UdpLayout::Veld &vak = UdpLayout::Record4().veld(u"Vaknummer");
    const UdpLayout::Veld &ring = UdpLayout::Record4().veld(u"RingNummer");
    const UdpLayout::Veld &tijd = UdpLayout::Record4().veld(u"Aankomsttijd");
    const auto zet = [](QByteArray &regel, const UdpLayout::Veld &veld, const QByteArray &waarde) {
        regel.replace(veld.positie - 1, veld.breedte, waarde.leftJustified(veld.breedte, ' ', true));
    };
    QByteArray bestand, kopie;
    for (QByteArray r : readBytes(kData + "QXDNB01").split('\n')) {
        r.chop(r.endsWith('\r') ? 1 : 0);
        if (r.isEmpty())
            continue;
        if (r.startsWith("10712341234000")) {
            const char lid = r[14];
            if (lid == '1') {
                zet(r, naam, "J\xe4nsen, H. \x80\x81\x9f\x8d");
                zet(r, plaats, "Aalten-Zo\xeb \x9c");
            } else if (lid == '2') {
                zet(r, naam, "");
                zet(r, plaats, "");
                zet(r, inkorf,
                    "\xc9"
                    "12");
            } else if (lid == '4') {
                zet(r, naam, "Wol\rters, A.");
            }
        }
        bestand += r + "\r\n";
        // Wolters' second bird is followed by twelve more, and his line
        // comes twice.
        if (r.startsWith("407123412340004") && r.mid(getekende.positie - 1, 3) == "002") {
            kopie = r + "\r\n";
            for (int i = 3; i <= 14; ++i) {
                QByteArray extra = r;
                const QByteArray nummer = QByteArray::number(i).rightJustified(3, '0');
                zet(extra, getekende, nummer);
                zet(extra, vak, QByteArray::number(17 - i).rightJustified(3, '0'));
                zet(extra, ring, "70001" + nummer.right(2));
                zet(extra, tijd, i % 2 ? "104000" : "105500");
                bestand += extra + "\r\n";
            }
        }
    }
    bestand += kopie;
    writeBytesAtomic(QStringLiteral("QXDNB01"), bestand);

    // Answers of Wolters' birds: odd ones tie with Jansen's 003 and
    // Bakker's 001, even ones differ by their net times or warn.
    QByteArray tabel = readBytes(kData + "antwoorden");
    tabel.replace("123400040020262,0004001350,0005001406105500.0000000001350,0005001406105500.000000 ",
                  "12340004002 262,0004001350,0005001406105500.0000000151350,0005001406105500.000000\xe9");
    for (int i = 3; i <= 14; ++i) {
        const QByteArray sleutel = "12340004" + QByteArray::number(i).rightJustified(3, '0');
        if (i % 2)
            tabel += sleutel + "0262,0004001400,0000001406104000.0000000001400,0000001406104000.000000 \n";
        else if (i == 10)
            tabel += sleutel + "0262,0004001350,0000001406105500.0000000101350,0000001406105500.000000 \n";
        else
            tabel += sleutel + "0262,0004001350,000" + QByteArray::number(i).rightJustified(3, '0') +
                     "1406105500.0000000001350,0000001406105459.9" + QByteArray::number(i).rightJustified(2, '0') +
                     "000N\n";
    }
    writeBytesAtomic(QStringLiteral("antwoorden"), tabel);
    standInRekenaar(map.path(), map.file("antwoorden"));

    for (const auto &[sortering, naamDeel] :
         {std::pair{UdpNaarUits::Vaknummer, "vak"}, {UdpNaarUits::Getekende, "getekende"}}) {
        SCOPED_TRACE(naamDeel);
        UdpNaarUits engine(msg, client, map.path());
        engine.SetBestand(map.file("QXDNB01"), 1);
        engine.BerekenUdp(UdpNaarUits::Meldingslijst, sortering);
        const QString verwacht = QStringLiteral("verwacht_tekens_%1_").arg(QLatin1String(naamDeel));
        EXPECT_FILE(FileNames::Uitslag, verwacht + "uitslag");
        EXPECT_FILE(FileNames::Fouten, verwacht + "fouten");
        EXPECT_FILE(FileNames::GemAfst, verwacht + "gemafst");
        // The lines as ranked keep the carriage return that the file holds
        // as a blank.
        QStringList regels = engine.GetUitslagregels().tekst();
        EXPECT_EQ(regels.filter(QStringLiteral("Wol\rters, A.")).size(), 13);
        for (QString &r : regels)
            r.replace(QLatin1Char('\r'), QLatin1Char(' '));
        EXPECT_EQ(regels, readLines(kData + verwacht + "uitslag"));
    }
}

// The German form itself is DuitsRingnummer's (udp).
TEST(Ringnummer, GermanRingsAreShortenedOthersKeepTheirNumber)
{
    const struct
    {
        const char *land;
        const char *tien; // prefix and number, characters 23-32
        const char *ring;
    } gevallen[] = {
        {"NL  ", "0001234567", "1234567"},
        {"NL  ", "0001230004", "1230004"},
        {"B", "ABC12345", "12345  "},
        {"d   ", "1230004567", "2304567"}, // any case of "D"
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(UdpNaarUits::Ringnummer(QString::fromLatin1(g.land), QString::fromLatin1(g.tien)),
                  QString::fromLatin1(g.ring))
            << g.tien;
}

} // namespace

// The keyed sort of the ranking gives QString's own order of the lines'
// texts: lines that tie in their first characters, a line that is the start
// of another, a byte 0, bytes whose characters lie above 255 (the euro
// sign's 0x80 after "\u00e9"'s 0xE9) and an undefined byte (0x81), in and
// past the first sixteen.
TEST(SorteerRegels, GivesTheOrderOfTheTextItself)
{
    const QByteArray basis[] = {"<8765,432100 0000000000 001 002>1234.0001",
                                "<8765,432100 0000000000 001 001>1234.0002",
                                "<8765,4321",
                                "<8765,43",
                                "<8765,4",
                                "",
                                "<",
                                QByteArray("<8765,43\0"
                                           "1",
                                           10),
                                "<8765,43\x80"
                                "1",
                                "<8765,43\xe9"
                                "1",
                                "<8765,43\x81"
                                "1",
                                "<8765,432100 00\x9f",
                                "<8765,432100 00\xff",
                                "<8765,432100 0000\x80",
                                "<8765,432100 0000\xe9",
                                "<8765,431",
                                "<1234,000000",
                                ">0000"};
    // Many lines in a scrambled order, with repeats; a ranking's many
    // lines are sorted in parts that are merged, also an odd number of them.
    for (const auto &[aantal, delen] : {std::pair{400, 1}, {400, 2}, {400, 3}, {400, 4}, {40000, 1}, {40000, 4}}) {
        SCOPED_TRACE(std::to_string(aantal) + " in " + std::to_string(delen) + " parts");
        const VasteDelen vast(delen);
        QByteArray bytes;
        std::vector<Regelstuk> regels;
        const auto voegToe = [&](const QByteArray &regel) {
            regels.push_back({bytes.size(), regel.size()});
            bytes += regel;
        };
        for (int i = 0; i < aantal; ++i)
            voegToe(basis[(i * 7) % std::size(basis)] + QByteArray::number(i * 7919 % 1009));
        for (const QByteArray &regel : basis)
            voegToe(regel);

        QStringList verwacht;
        for (const Regelstuk &r : regels)
            verwacht << decodeCp1252(bytes.mid(r.begin, r.lengte));
        std::sort(verwacht.begin(), verwacht.end());
        SorteerRegels(bytes.constData(), regels);
        QStringList gesorteerd;
        for (const Regelstuk &r : regels)
            gesorteerd << decodeCp1252(bytes.mid(r.begin, r.lengte));
        EXPECT_EQ(gesorteerd, verwacht);
    }
}
