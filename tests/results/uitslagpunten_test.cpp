#include "results/puntenregel.h"
#include "results/uitslagpunten.h"

#include "base/cp1252.h"
#include "base/lidnummer.h"
#include "base/textfile.h"
#include "frame/instellingen.h"

#include "contextfixture.h"
#include "doodbijstap.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

UitslagRij rij(int plaats, const QString &lid, int getekende, int mee, int snelste, const QString &ring = QString())
{
    UitslagRij r;
    r.Plaatscijfer = plaats;
    const Lidnummer nummer = Lidnummer::Uit(lid);
    r.Vernr = nummer.vernr;
    r.Lidnr = nummer.lidnr;
    r.Getekende = getekende;
    r.Mee = mee;
    r.Snelste = snelste;
    r.Ringnummer = ring.isEmpty()
                       ? QStringLiteral("5-%1").arg(lid.right(3) + QString::number(getekende), 7, QLatin1Char('0'))
                       : ring;
    r.SnelheidWerkelijk = QStringLiteral("1000,000");
    return r;
}

struct PuntenTest : ContextTest
{
    std::vector<UitslagRij> rijen;
    PuntenInvoer invoer;

    void SetUp() override
    {
        ContextTest::SetUp();
        Instellingen &i = *inst;
        i.rgPuntenaftrek = 0;
        i.edStartpunten = "1000";
        i.edEindpunten = "100";
        i.OnaangewKeuze = Instellingen::Onaangewezen::Onaan1;
        i.edOnaan1Aant = "1";
        i.edAangewAant = "1";
        i.edAangewMax = "1";
        invoer.groep = "V";
        invoer.vluchtcode = "B01";
    }

    PuntenTelling bereken()
    {
        invoer.aantalPrijzen = 0;
        for (const UitslagRij &r : rijen)
            invoer.aantalPrijzen += r.Plaatscijfer > 0;
        PuntenTelling telling(*inst);
        telling.BerekenPunten(rijen, invoer);
        return telling;
    }

    QList<double> veld(double UitslagRij::*v) const
    {
        QList<double> uit;
        for (const UitslagRij &r : rijen)
            uit << r.*v;
        return uit;
    }
};

TEST_F(PuntenTest, OnePointPerPlaceNeverBelowZeroAndPigeonPointsToTheEnd)
{
    inst->rgPuntenaftrek = 4;
    inst->edStartpunten = "100";
    inst->edEindpunten = "95";
    for (int i = 1; i <= 8; ++i)
        rijen.push_back(rij(i, QStringLiteral("123400%1").arg(i, 2, 10, QLatin1Char('0')), 1, 1, 1));
    rijen.insert(rijen.begin() + 3, rij(0, "12340099", 1, 1, 1)); // no place: left alone
    bereken();
    EXPECT_EQ(veld(&UitslagRij::PuntenDuif), (QList<double>{100, 99, 98, 0, 97, 96, 95, 95, 95}));
    EXPECT_EQ(veld(&UitslagRij::Punten), (QList<double>{100, 99, 98, 0, 97, 96, 95, 94, 93}));
    EXPECT_FALSE(rijen[3].MetPunten);

    inst->edStartpunten = "3";
    rijen.resize(5);
    rijen[3].Plaatscijfer = 4;
    bereken();
    EXPECT_EQ(veld(&UitslagRij::Punten), (QList<double>{3, 2, 1, 0, 0}));
}

TEST_F(PuntenTest, PrizeDeductionStep)
{
    const struct
    {
        int prijzen;
        bool plusAftrekgetal;
        double laatste;
    } gevallen[] = {{10, false, 100}, {10, true, 190}, {1, false, 1000}, {3, false, 100}};
    for (const auto &g : gevallen) {
        rijen.clear();
        for (int i = 1; i <= g.prijzen; ++i)
            rijen.push_back(rij(i, QStringLiteral("123400%1").arg(i, 2, 10, QLatin1Char('0')), 1, 1, 1));
        inst->chkPlusAftrekgetal = g.plusAftrekgetal;
        bereken();
        EXPECT_NEAR(rijen.back().Punten, g.laatste, 1e-9) << g.prijzen << " " << g.plusAftrekgetal;
    }
}

// One point per fancier: only a fancier's fastest bird scores, the
// designated points go to each fancier's first bird within the marked
// limit, the files carry the pigeon points; a bird that scores nothing
// has its pigeon line but no member line.
TEST_F(PuntenTest, OnePointPerFancier)
{
    inst->rgPuntenaftrek = 5;
    inst->edStartpunten = "10";
    inst->edEindpunten = "0";
    inst->edAangewMax = "2";
    rijen = {rij(1, "12340001", 1, 3, 1), rij(2, "12340001", 2, 3, 2), rij(3, "12340002", 3, 3, 1),
             rij(4, "12340003", 1, 3, 1)};
    const PuntenTelling t = bereken();
    EXPECT_EQ(veld(&UitslagRij::Punten), (QList<double>{10, 0, 9, 8}));
    EXPECT_EQ(veld(&UitslagRij::PuntenAang), (QList<double>{10, 0, 0, 9}));
    EXPECT_EQ(t.DuifPuntenRegels(), (QStringList{"123400015-00000110000100 ", "123400015-00000120000090 ",
                                                 "123400025-00000230000080 ", "123400035-00000310000070 "}));
    EXPECT_EQ(t.LidPuntenRegels(), (QStringList{"12340001000010000001000000200", "12340002000009000000000000090",
                                                "12340003000008000000900000170"}));
}

TEST_F(PuntenTest, OneInNChampionships)
{
    const struct
    {
        const char *naam;
        Instellingen::Onaangewezen soort;
        int mee;
        int plusMin, extra, afronden, systeem;
        bool compensatie;
        const char *onaangewezen;
    } gevallen[] = {
        {"1 op 4, Mee 6: 1.5 birds", Instellingen::Onaangewezen::Onaan1op4, 6, 0, 0, 0, 4, false, "0000933"},
        {"Min 3 extra, Mee 8: 1 bird", Instellingen::Onaangewezen::Onaan1op4, 8, 1, 3, 0, 4, false, "0001000"},
        {"rounded up, 1.5 becomes 2", Instellingen::Onaangewezen::Onaan1op4, 6, 0, 0, 1, 4, false, "0000900"},
        {"rounded up, 2.1 becomes 3", Instellingen::Onaangewezen::Onaan1op10, 21, 0, 0, 1, 4, false, "0000600"},
        {"1 op 5, Mee 10: 2 birds", Instellingen::Onaangewezen::Onaan1op5, 10, 0, 0, 0, 4, false, "0000900"},
        {"compensation gives back the own deduction", Instellingen::Onaangewezen::Onaan1op4, 8, 0, 0, 0, 0, true,
         "0007750"},
        {"without compensation", Instellingen::Onaangewezen::Onaan1op4, 8, 0, 0, 0, 0, false, "0005500"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        inst->OnaangewKeuze = g.soort;
        inst->rgExtraDuivenPlusMin = g.plusMin;
        inst->edOnaangewExtraDuiven = QString::number(g.extra);
        inst->edOnaangewMinimumDuiven = "0";
        inst->rgKampAfronden = g.afronden;
        inst->rgPuntenaftrek = g.systeem;
        inst->chkKampCompensatie = g.compensatie;
        if (g.systeem == 4) {
            // 100 and 80 points for the member's two birds.
            inst->edStartpunten = "100";
            rijen = {rij(1, "12340001", 1, g.mee, 1)};
            for (int i = 2; i <= 20; ++i)
                rijen.push_back(rij(i, "12340002", i, 30, i));
            rijen.push_back(rij(21, "12340001", 2, g.mee, 2));
        } else {
            // Prize deduction, 3 prizes, step 450: 1000 and 100 for the member.
            inst->edStartpunten = "1000";
            rijen = {rij(1, "12340001", 1, g.mee, 1), rij(2, "12340002", 1, 8, 1), rij(3, "12340001", 2, g.mee, 2)};
        }
        const PuntenTelling t = bereken();
        ASSERT_FALSE(t.LidPuntenRegels().isEmpty());
        EXPECT_EQ(t.LidPuntenRegels().first().mid(8, 7), QString::fromLatin1(g.onaangewezen));
    }
}

TEST_F(PuntenTest, LoftAverageDivisor)
{
    const struct
    {
        const char *vlucht;
        int minimum, mee;
        const char *gemiddelde;
    } gevallen[] = {
        {"E01", 0, 2, "0000250"}, // at least 4
        {"Z03", 0, 5, "0000200"}, // E, A and Z flights: 4 is enough
        {"B01", 0, 5, "0000125"}, // other flights at least 8
        {"B01", 1, 5, "0000200"}, // no minimum
        {"B01", 1, 0, "0000000"}, // no minimum and no birds basketed
    };
    for (const auto &g : gevallen) {
        inst->rgHokGemiddeldeMinimum = g.minimum;
        invoer.vluchtcode = g.vlucht;
        inst->edStartpunten = "100";
        rijen = {rij(1, "12340001", 1, g.mee, 1)};
        const PuntenTelling t = bereken();
        EXPECT_EQ(t.HokPuntenRegels(), QStringList{"12340001" + QString::fromLatin1(g.gemiddelde) + "00000000000000"})
            << g.vlucht << " " << g.mee;
    }
}

TEST_F(PuntenTest, FilesOfAGroupAndValuesTooWide)
{
    invoer.groep = "A";
    invoer.aantalDeelnemers = 12;
    invoer.aantalDuiven = 340;
    QDir().mkpath("Data/GroepA");
    // No prize bird: empty files and only the group's heading line.
    bereken().SchrijfBestanden("Data/GroepA");
    EXPECT_EQ(readLines("Data/GroepA/QXPLB01"), QStringList{"#0001200340"});
    for (const char *f : {"Data/GroepA/QXDKB01", "Data/GroepA/QXPTB01", "Data/GroepA/QXPHB01"})
        EXPECT_EQ(readBytes(QString::fromLatin1(f)), QByteArray()) << f;

    // 99999 points do not fit the 5 places of the group's file, and six of
    // them not the 7 places of the member's sum: neither file is written.
    inst->edStartpunten = "99999";
    inst->edEindpunten = "99999";
    inst->edOnaan1Aant = "6";
    inst->edAangewAant = "6";
    inst->edAangewMax = "999";
    for (int i = 1; i <= 6; ++i)
        rijen.push_back(rij(i, "12340001", i, 6, i));
    const PuntenTelling t = bereken();
    t.SchrijfBestanden("Data/GroepA");
    EXPECT_FALSE(QFileInfo::exists("Data/GroepA/QXPLB01"));
    EXPECT_FALSE(QFileInfo::exists("Data/GroepA/QXPTB01"));
    EXPECT_EQ(readLines("Data/GroepA/QXDKB01").first(), "123400015-00000110999990 ");
    // 5999940 / 8, a B flight.
    EXPECT_EQ(readLines("Data/GroepA/QXPHB01"), QStringList{"123400010749993" + QString(14, '0')});
    EXPECT_EQ(
        t.GetFouten(),
        (QStringList{"QXPLB01: de waarde 999990 van 5-0000011 past niet in 5 posities; het bestand is niet geschreven.",
                     "QXPTB01: de punten van 12340001 (5999940 en 5999940) passen niet in 7 posities; het bestand is "
                     "niet geschreven."}));
}

// A ring shorter than its nine places is padded with blanks, a longer one
// goes whole, in the pigeon's line and in the group's.
TEST_F(PuntenTest, RingsArePaddedToNinePlacesOrKeptWhole)
{
    invoer.groep = "A";
    inst->edStartpunten = "100";
    inst->edEindpunten = "100";
    const struct
    {
        const char *ring, *duif, *groep;
    } gevallen[] = {
        {"5-123", "123400015-123    0001000 ", "5-123    A0000101000"},
        {"5-1234567", "123400015-12345670001000 ", "5-1234567A0000101000"},
        {"NL-12345678", "12340001NL-123456780001000 ", "NL-12345678A0000101000"},
        {"5-Ré€", "123400015-Ré€    0001000 ", "5-Ré€    A0000101000"},
    };
    QDir().mkpath("Data/GroepA");
    for (const auto &g : gevallen) {
        rijen = {rij(1, "12340001", 1, 6, 1, QString::fromUtf8(g.ring))};
        const PuntenTelling t = bereken();
        EXPECT_EQ(t.DuifPuntenRegels(), QStringList{QString::fromUtf8(g.duif)}) << g.ring;
        EXPECT_EQ(t.GroepsPlaatsRegels().mid(1), QStringList{QString::fromUtf8(g.groep)}) << g.ring;
        // The files hold the lines in Windows-1252, one byte a character.
        t.SchrijfBestanden("Data/GroepA");
        EXPECT_EQ(readBytes("Data/GroepA/QXDKB01"), encodeCp1252(QString::fromUtf8(g.duif)) + "\r\n") << g.ring;
        EXPECT_EQ(readBytes("Data/GroepA/QXPLB01"), "#0000000000\r\n" + encodeCp1252(QString::fromUtf8(g.groep)) + "\r\n")
            << g.ring;
    }
}

// The member lines are sorted as QString sorts them and counted once,
// whatever their characters: compared with std::sort and std::unique on the
// same lines, of every length around the 16 characters compared as numbers.
TEST(PuntenRegels, SortedAsQStringSortsThemEachOnce)
{
    QStringList regels{"12340001000010010060001000",
                       "12340001000010010060001000",
                       "12340001000020010060000900",
                       "1234000",
                       "",
                       " ",
                       "1234é001000010010060001000",
                       "1234€001000010010060001000",
                       "1234\u00ff001000010010060001000",
                       QString::fromUtf8("1234\xf0\x9f\x90\xa6"
                                         "001"),
                       QString(QChar(0)) + "a",
                       QString(QChar(0)),
                       "123400010000100100600010001",
                       "1234000100001001006000100",
                       "1234000100001001"};
    // And many short lines of a few characters, ties of 16 and more among them.
    const QChar tekens[] = {QChar(0), QChar(' '), QChar('0'), QChar('1'), QChar(0xe9), QChar(0x20ac)};
    quint32 toeval = 12345;
    for (int i = 0; i < 3000; ++i) {
        toeval = toeval * 1103515245 + 12345;
        const int lengte = int(toeval >> 16) % 22;
        QString r(14, QChar('1'));
        r.resize(lengte);
        for (int k = 12; k < lengte; ++k) {
            toeval = toeval * 1103515245 + 12345;
            r[k] = tekens[(toeval >> 16) % std::size(tekens)];
        }
        regels.append(r);
    }
    QStringList verwacht = regels;
    std::sort(verwacht.begin(), verwacht.end());
    verwacht.erase(std::unique(verwacht.begin(), verwacht.end()), verwacht.end());
    QStringList gekregen;
    for (const QString *r : GesorteerdEenmaal(regels))
        gekregen.append(*r);
    EXPECT_EQ(gekregen, verwacht);
}

// A number field is read as QString::toLongLong reads it.
TEST(PuntenRegels, NumberFieldsReadAsToLongLong)
{
    for (const char *tekst : {"012", "0000000", "9999999", "", " ", "  5", "5  ", "+12", "-3", "1a", "12.3", "1 2", "٣",
                              "é", "999999999999999999", "9999999999999999999"}) {
        const QString veld = QString::fromUtf8(tekst);
        EXPECT_EQ(Puntengetal(veld), QStringView(veld).toLongLong()) << tekst;
    }
}

// The points files of a flight are one set: a computation killed at any
// step of writing them leaves, once the next reader has run, all four files
// of the computation before or all four of the new one.
TEST_F(PuntenTest, AKillWhileTheFilesAreWrittenLeavesAllOldOrAllNew)
{
    invoer.groep = "A";
    invoer.aantalDeelnemers = 3;
    invoer.aantalDuiven = 9;
    for (int i = 1; i <= 3; ++i)
        rijen.push_back(rij(i, QStringLiteral("1234000%1").arg(i), 1, 3, 1));
    const QStringList namen{"QXDKB01", "QXPTB01", "QXPHB01", "QXPLB01"};
    auto inhoud = [&namen](const QString &map) {
        QList<QByteArray> uit;
        for (const QString &naam : namen)
            uit << (QFileInfo::exists(map + "/" + naam) ? readBytes(map + "/" + naam) : QByteArray("<ontbreekt>"));
        return uit;
    };
    QDir().mkpath("Data/Nieuw");
    QDir().mkpath("Data/GroepA");
    inst->edStartpunten = "500";
    const PuntenTelling nieuw = bereken();
    nieuw.SchrijfBestanden("Data/Nieuw");
    inst->edStartpunten = "1000";
    bereken().SchrijfBestanden("Data/GroepA");
    const QList<QByteArray> oud = inhoud("Data/GroepA");
    ASSERT_NE(oud, inhoud("Data/Nieuw"));

    int oudNaKill = 0, nieuwNaKill = 0;
    bool voltooid = false;
    for (int stap = 0; stap < 40 && !voltooid; ++stap) {
        SCOPED_TRACE(stap);
        QDir("Data/GroepA").removeRecursively();
        QDir().mkpath("Data/GroepA");
        for (int i = 0; i < namen.size(); ++i)
            writeBytesAtomic("Data/GroepA/" + namen[i], oud[i]);
        const KindAfloop afloop = DoodBijStap(stap, FileSet::setStepHook,
                                              [&nieuw] { nieuw.SchrijfBestanden("Data/GroepA"); });
        ASSERT_NE(afloop, KindAfloop::Mislukt);
        const bool gedood = afloop == KindAfloop::Gedood;
        voltooid = afloop == KindAfloop::Voltooid;

        PuntenTelling::MaakBestandenHeel("Data/GroepA", "B01");
        const QList<QByteArray> na = inhoud("Data/GroepA");
        ASSERT_TRUE(na == oud || na == inhoud("Data/Nieuw"));
        if (gedood)
            (na == oud ? oudNaKill : nieuwNaKill)++;
        // The next write leaves nothing of the set's own beside the files.
        nieuw.SchrijfBestanden("Data/GroepA");
        EXPECT_EQ(QDir("Data/GroepA").entryList(QDir::Files | QDir::Hidden).size(), namen.size());
    }
    EXPECT_TRUE(voltooid);
    // The kills fell on both sides of the moment the set is decided.
    EXPECT_GT(oudNaKill, 0);
    EXPECT_GT(nieuwNaKill, 0);
}

// A member key longer than its eight places shifts the work line's fields,
// and the member's lines read them where the fields stand: key "12345000",
// marking number "100" (the place's last digit and two zeros), basketed
// "100" and 3001000 points.
TEST_F(PuntenTest, AKeyLongerThanItsPlacesShiftsTheWorkLine)
{
    inst->rgHokGemiddeldeMinimum = 1;
    UitslagRij r = rij(1, "12340001", 1, 3, 1, "5-1234567");
    r.Vernr = "12345";
    rijen = {r};
    const PuntenTelling t = bereken();
    EXPECT_EQ(t.LidPuntenRegels(), QStringList{"12345000300100000000003001000"});
    EXPECT_EQ(t.HokPuntenRegels(), QStringList{"12345000003001000000000000000"});
    EXPECT_EQ(t.DuifPuntenRegels(), QStringList{"1234500015-12345670010000 "});
}

TEST_F(PuntenTest, CountSettingsThatAreNoNumberBecomeZero)
{
    inst->edOnaan1Aant = "x";
    inst->edAangewAant = "";
    inst->edAangewMax = "2a";
    rijen = {rij(1, "12340001", 1, 1, 1)};
    const PuntenTelling t = bereken();
    EXPECT_EQ(inst->edOnaan1Aant, "0");
    EXPECT_EQ(inst->edAangewAant, "0");
    EXPECT_EQ(inst->edAangewMax, "0");
    EXPECT_EQ(t.LidPuntenRegels(), QStringList{"12340001000000000000000000000"});
}

} // namespace

TEST(Puntenregel, EachValueInItsSevenPlacesOrZerosWhenItDoesNotFit)
{
    const struct
    {
        qint64 tienden;
        const char *tekst;
        bool past;
    } gevallen[] = {{0, "0000000", true},
                    {125, "0000125", true},
                    {9999999, "9999999", true},
                    {10000000, "0000000", false},
                    {-1, "0000000", false}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.tienden);
        QString regel = QStringLiteral("01230045");
        EXPECT_EQ(Puntenregel::VoegToe(regel, Puntenregel::Waardeveld(Puntenregel::Waarde::Onaangewezen), g.tienden),
                  g.past);
        EXPECT_EQ(regel, QStringLiteral("01230045") + QLatin1String(g.tekst));
    }

    // A line of the file as the standings and the manual points read it.
    const QString regel = QStringLiteral("01230045000012500003400000465");
    EXPECT_EQ(Puntenregel::Lees(regel, Puntenregel::Waardeveld(Puntenregel::Waarde::Onaangewezen)).toString(),
              "0000125");
    EXPECT_EQ(Puntenregel::Lees(regel, Puntenregel::Waardeveld(Puntenregel::Waarde::Aangewezen)).toString(), "0000340");
    EXPECT_EQ(Puntenregel::Lees(regel, Puntenregel::Waardeveld(Puntenregel::Waarde::Samen)).toString(), "0000465");
    EXPECT_TRUE(
        Puntenregel::Lees(QStringLiteral("01230045"), Puntenregel::Waardeveld(Puntenregel::Waarde::Samen)).isEmpty());
}
