// The clock-file engine on a national centre's flight: 2,000 participants
// with 50,000 pigeons. Writes the stored flight file, reads it, and merges a
// W-file of the same size into it, each in one transaction, and prints the
// times.
#include "app/datmod.h"
#include "app/hoofd.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "udp/verutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

class SilentMessages : public MessageService
{
public:
    int shown = 0;
    void showMessage(const QString &) override { ++shown; }
    Button ask(const QString &, const QString &, Kind, Buttons, Button) override
    {
        ++shown;
        return Ok;
    }
    bool input(const QString &, const QString &, QString &) override { return false; }
};

// KORVEL_BENCH_DEELNEMERS overrides the size, for profiling.
const int kDeelnemers = qEnvironmentVariableIsSet("KORVEL_BENCH_DEELNEMERS") ? qEnvironmentVariableIntValue("KORVEL_BENCH_DEELNEMERS") : 2000;
constexpr int kDuivenPerDeelnemer = 25;
constexpr int kNiveaus = 3;

QString lidnummer(int d)
{
    return QStringLiteral("1234%1").arg(d, 4, 10, QLatin1Char('0'));
}

void maakClubtabellen(TDM &dm)
{
    for (Table *t : {&dm.tbLeden, &dm.tbLosplaatsen, &dm.tbLossingen, &dm.tbHoklijsten}) {
        t->create();
        t->open();
    }
    Table &l = dm.tbLossingen;
    l.insert();
    for (const auto &[veld, waarde] : {std::pair{"Vluchtcode", "A12"}, {"LosJaar", "2024"}, {"LosMaand", "06"},
                                       {"LosDag", "15"}, {"LosUur", "07"}, {"LosMinuut", "30"},
                                       {"Losplaats", "Quievrain"}, {"Weer", "Zonnig"}})
        l.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
    l.post();
    Table &s = dm.tbLosplaatsen;
    s.insert();
    s.setValue("Losplaats", "Quievrain");
    s.setValue("Losplaatscode", "0123");
    s.setValue("XCoord", 12345);
    s.setValue("YCoord", 65432);
    s.setValue("Latitude", "5023124");
    s.setValue("Longitude", "0345001");
    s.post();
    Table &m = dm.tbLeden;
    TableTransaction tx{&m};
    for (int d = 0; d < kDeelnemers; ++d) {
        m.insert();
        m.setValue("Vernr", "1234");
        m.setValue("Lidnr", lidnummer(d).mid(4));
        m.setValue("Naam", QStringLiteral("Liefhebber %1").arg(d));
        m.setValue("Adres", QStringLiteral("Dorpsstraat %1").arg(d));
        m.setValue("Plaats", "Ede");
        m.setValue("XCoord", "123456");
        m.setValue("YCoord", "654321");
        m.setValue("Latitude", "5201023");
        m.setValue("Longitude", "0510204");
        m.post();
    }
    tx.commit();
}

// The flight in the tables; with aankomsten every pigeon has arrived.
void vulVlucht(TDM &dm, bool aankomsten)
{
    TableTransaction tx{&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
    for (int d = 0; d < kDeelnemers; ++d) {
        const QString lid = lidnummer(d);
        Table &p = dm.tbUDP1;
        p.insert();
        p.setValue("Lidnummer", lid);
        p.setValue("Inkorfcentrum", "1234");
        p.setValue("ZondagSpeler", "0");
        p.setValue("Mee", kDuivenPerDeelnemer);
        p.setValue("Invliegduiven", "0");
        p.post();
        for (int n = 1; n <= kNiveaus; ++n) {
            Table &t = dm.tbUDP2;
            t.insert();
            t.setValue("Lidnummer", lid);
            t.setValue("Niveau", n);
            t.setValue("Mee", kDuivenPerDeelnemer);
            for (int i = 1; i <= 8; ++i)
                t.setValue(QStringLiteral("P%1").arg(i), i);
            t.post();
        }
        Table &k = dm.tbUDP3;
        k.insert();
        k.setValue("Lidnummer", lid);
        k.setValue("Kloknummer", 1);
        k.setValue("MKAanslagdag", "1406");
        k.setValue("MKAanslagtijd", "200000");
        k.setValue("Kloktype", 1);
        k.post();
        for (int g = 1; g <= kDuivenPerDeelnemer; ++g) {
            Table &t = dm.tbUDP4;
            t.insert();
            t.setValue("Lidnummer", lid);
            t.setValue("Getekende", g);
            t.setValue("Landcode", "NL");
            t.setValue("RingJaar", "23");
            t.setValue("RingNummer", QString::number(1000000 + d * kDuivenPerDeelnemer + g));
            t.setValue("Chipring", "A1B2C3D4");
            if (aankomsten) {
                t.setValue("Kloknummer", 1);
                t.setValue("Aankomstdag", "1506");
                t.setValue("Aankomsttijd", "113015");
            }
            t.post();
        }
    }
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("Data"));
    QTextStream out(stdout);

    SilentMessages msg;
    Hoofd hoofd;
    hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("Bench"), QStringLiteral("Ede"));
    TDM dm(msg);
    maakClubtabellen(dm);
    TUdp udp(msg, dm, hoofd);
    QElapsedTimer voorbereiding;
    voorbereiding.start();
    udp.InitLezen();
    vulVlucht(dm, false);
    out << "prepare: flight tables filled in " << voorbereiding.elapsed() / 1000.0 << " s\n";
    const QString vluchtbestand = QStringLiteral("Data/QXDNA12");
    const QString wBestand = QStringLiteral("WA121234.UDP");

    QElapsedTimer timer;
    timer.start();
    udp.MaakUDPW(vluchtbestand, QStringLiteral("A12"));
    const double schrijven = timer.elapsed() / 1000.0;
    const qsizetype regels = readLines(vluchtbestand).size();

    timer.restart();
    qsizetype crcFouten = 0;
    for (const QString &regel : readLines(vluchtbestand))
        crcFouten += TUdp::BerekenCRC(regel.left(regel.size() - 8), msg) != regel.right(8) ? 1 : 0;
    const double crc = timer.elapsed() / 1000.0;

    timer.restart();
    udp.InitLezen();
    const bool gelezen = udp.LeesUDP(vluchtbestand);
    const double lezen = timer.elapsed() / 1000.0;
    const QString statusLezen = udp.GetStatus();

    // The W-file: the same flight after the clocks were read out.
    voorbereiding.restart();
    udp.InitLezen();
    vulVlucht(dm, true);
    udp.MaakUDP(wBestand, QStringLiteral("A12"), QStringLiteral("W"), QStringLiteral("V"));
    udp.InitLezen();
    udp.LeesUDP(vluchtbestand);
    out << "prepare: W-file written and stored file read again in " << voorbereiding.elapsed() / 1000.0 << " s\n";
    out.flush();
    timer.restart();
    const bool samengevoegd = udp.LeesUDP(wBestand);
    const double samenvoegen = timer.elapsed() / 1000.0;
    const QString statusW = udp.GetStatus();

    out << "flight: " << kDeelnemers << " participants, " << kDeelnemers * kDuivenPerDeelnemer << " pigeons, "
        << regels << " lines\n";
    out << "write stored file (MaakUDPW):    " << schrijven << " s\n";
    out << "CRC pass over the file:          " << crc << " s (" << crcFouten << " wrong)\n";
    out << "read stored file (LeesUDP):      " << lezen << " s, " << qRound(regels / lezen) << " lines/s, "
        << statusLezen << "\n";
    out << "merge W-file (LeesUDP, W rules): " << samenvoegen << " s, " << qRound(regels / samenvoegen)
        << " lines/s, " << statusW << "\n";
    const bool goed = gelezen && samengevoegd && crcFouten == 0 && statusLezen == QLatin1String("Bestand is correct") &&
                      statusW == QLatin1String("Bestand is correct") && msg.shown == 0;
    return goed ? 0 : 1;
}
