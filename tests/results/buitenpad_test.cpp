// A release of a restored Lossing.db whose code field is wider than the
// program's: its code climbs out of the data folder to another
// installation's flight file. The group selection, the result computation
// and its extra text refuse it; "Herreken alle vluchten" skips its row and
// computes the others.
#include "base/paths.h"
#include "results/extrtkst.h"
#include "results/groepsel.h"
#include "results/herreken.h"
#include "results/uitslagberekening.h"

#include "buitenbestand.h"
#include "tabelrijen.h"
#include "vluchtfixture.h"

#include <gtest/gtest.h>

namespace {

// Another installation's copy of B01, with the line ends of a text editor:
// a computation that read it would write it back in its own form.
QByteArray vreemdeVlucht(const QString &data)
{
    return readBytes(data + "QXDNB01").replace("\r\n", "\n");
}

struct BuitenpadVlucht : VluchtTest
{
    std::unique_ptr<Buitenbestand> vlucht;
    QString code;

    void SetUp() override
    {
        VluchtTest::SetUp();
        vlucht = std::make_unique<Buitenbestand>(folder, vreemdeVlucht(data));
        code = vlucht->omhoog("B", 1);
        // The release B01 and the same release under that code, which sorts
        // before it.
        Table &l = dm->tbLossingen;
        QList<QVariantMap> rijen = tabelRijen(l);
        QVariantMap vreemd = rijen.first();
        vreemd.insert("Vluchtcode", code);
        rijen << vreemd;
        l.close();
        verbredeTabel("Data", FileNames::LossingenTabel, TableDefs::lossingen(), "Vluchtcode", rijen);
        l.open();
        ASSERT_TRUE(l.findKey({code}));
        for (const char *map : {"Data/QXDNB", "Data/QXPTB", "Data/QXDKB", "Data/QXPHB", "Data/QXPLB", "Data/~PuntenB",
                                "Data/QXTXB", "Data/GroepA/QXDNB"})
            QDir().mkpath(map);
    }
};

TEST_F(BuitenpadVlucht, OneFlightStopsWithTheMessageThatNamesTheCode)
{
    const QString melding = "De vluchtcode \"B/../../../";

    GroepSelectie selectie(*ctx);
    selectie.SetVluchtcode(code);
    selectie.SetGroep("A");
    EXPECT_THROW(selectie.SelecteerGroep(), InvalidStoredValue);

    UitslagBerekening berekening(*ctx);
    berekening.InitUitslagModule();
    berekening.SetVluchtcode(code);
    msg.expect(melding);
    EXPECT_FALSE(Probeer(msg, [&] { berekening.BerekenUitslag(true); })); // as the window shows it
    EXPECT_TRUE(berekening.GetFoutrapport().join('\n').contains(melding));

    EXPECT_THROW(ExtraTekst::Pad("Data", code), InvalidStoredValue);
    vlucht->isOngemoeid();
}

TEST_F(BuitenpadVlucht, TheRecomputationOfAllFlightsSkipsTheRowAndGoesOn)
{
    HerrekenVluchten herreken(*ctx);
    QStringList log;
    EXPECT_TRUE(herreken.Herreken([&log](const QStringList &r) { log << r; }, nullptr));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.first().startsWith("De vluchtcode \"B/../../../")) << log.first().toStdString();
    EXPECT_TRUE(log.first().endsWith(" in Lossing.db, rij 1 is ongeldig: een vluchtcode bestaat uit 1 letter en 2 "
                                     "cijfers. De rij wordt overgeslagen."))
        << log.first().toStdString();
    EXPECT_TRUE(log.contains("B01"));
    EXPECT_TRUE(QFile::exists("Data/QXPTB01"));
    vlucht->isOngemoeid();
}

} // namespace
