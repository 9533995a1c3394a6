#include "results/herreken.h"

#include "udp/tudp.h"

#include "vluchtfixture.h"

namespace {

struct HerrekenTest : VluchtTest
{
    // Besides the fixture flight B01: C01, the same release with only
    // Bakker's birds, which compute without remark; A01 dated but without
    // a flight file; D01 without a release date.
    void SetUp() override
    {
        VluchtTest::SetUp();
        Table &l = dm->tbLossingen;
        ASSERT_TRUE(l.findKey({"B01"}));
        QList<std::pair<QString, QVariant>> velden;
        for (const FieldDef &f : l.fields())
            if (!l.field(f.name).isCalculated())
                velden.append({f.name, l.value(f.name)});
        for (const char *code : {"A01", "C01", "D01"}) {
            l.insert();
            for (const auto &[naam, waarde] : velden)
                l.setValue(naam, waarde);
            l.setValue("Vluchtcode", code);
            if (QString(code) == "D01")
                l.setValue("LosDag", QString());
            l.post();
        }
        TUdp udp(*ctx);
        udp.InitLezen();
        ASSERT_TRUE(udp.LeesUDP("Data/QXDNB01"));
        for (const char *lid : {"12340001", "12340003", "12340004", "12340005", "12340006"}) {
            if (dm->tbUDP1.findKey({lid}))
                udp.VerwijderDeelnemer();
        }
        ASSERT_TRUE(udp.MaakUDPW("Data/QXDNC01", "C01"));
        herreken = std::make_unique<HerrekenVluchten>(*ctx);
    }

    QStringList log;
    std::unique_ptr<HerrekenVluchten> herreken;
};

// Stops after the flights it was told to let through.
struct StopNa : ProgressSink
{
    int toegestaan;
    QStringList statussen;
    explicit StopNa(int n) : toegestaan(n) {}
    void status(const QString &tekst) override { statussen << tekst; }
    void progress(qint64, qint64) override {}
    bool cancelled() const override { return statussen.size() >= toegestaan; }
};

TEST_F(HerrekenTest, EveryDatedFlightIsComputedAndLogged)
{
    EXPECT_EQ(herreken->Vluchten(), QStringList({"A01", "B01", "C01"}));
    msg.expect("Bestand Data/QXDNA01 niet gevonden!");
    StopNa alles(99);
    EXPECT_TRUE(herreken->Herreken([this](const QStringList &r) { log << r; }, &alles));
    EXPECT_EQ(alles.statussen, QStringList({"Bereken vlucht: A01", "Bereken vlucht: B01", "Bereken vlucht: C01"}));
    // The stop for the missing file is an error of that flight, not an ok.
    const QStringList verwacht = QStringList{"", "A01", "Bestand Data/QXDNA01 niet gevonden!", "", "", "B01"} +
                                 readLines(data + "verwacht_pijplijn_fouten") + QStringList{"", "C01   ==>   ok"};
    EXPECT_EQ(log, verwacht);
    // Each computation wrote its points files.
    EXPECT_TRUE(QFile::exists("Data/QXPTC01"));
}

TEST_F(HerrekenTest, TheRunStopsBetweenFlights)
{
    msg.expect("Bestand Data/QXDNA01 niet gevonden!");
    StopNa eenVlucht(1);
    EXPECT_FALSE(herreken->Herreken([this](const QStringList &r) { log << r; }, &eenVlucht));
    EXPECT_EQ(log, QStringList({"", "A01", "Bestand Data/QXDNA01 niet gevonden!", ""}));
    EXPECT_FALSE(QFile::exists("Data/QXPTC01"));
}

// A flight file without a single arrival: the computation has nothing to
// rank, and the log says the flight was not computed and why, not "ok".
TEST_F(HerrekenTest, AFlightWithoutArrivalsIsNotLoggedAsOk)
{
    zonderDuiven("Data/QXDNA01");
    msg.expect("Geen gegevens voor berekening vlucht A01");
    StopNa eenVlucht(1);
    EXPECT_FALSE(herreken->Herreken([this](const QStringList &r) { log << r; }, &eenVlucht));
    EXPECT_EQ(log, QStringList({"", "A01",
                                "Niet berekend: geen gegevens voor berekening (geen duif met een aankomst om te "
                                "berekenen).",
                                ""}));
}

TEST_F(HerrekenTest, NoDatedReleaseLogsNothing)
{
    Table &l = dm->tbLossingen;
    for (l.first(); !l.eof(); l.next()) {
        l.edit();
        l.setValue("LosJaar", QString());
        l.post();
    }
    EXPECT_TRUE(herreken->Herreken([this](const QStringList &r) { log << r; }, nullptr));
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
