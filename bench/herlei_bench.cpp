// Timings of the calculator Herlei (not a test): the batches that the main
// program sends it, and the start of the program itself, which the main
// program pays for every arrival time that is typed. Each figure is set
// against a limit measured in the same run on the same machine:
//
// - kind "0" requests in process, against the target of 500,000 requests a
//   second and against a plain loop that does the same reading, distance,
//   clock correction, speed, formatting and file work without any of the
//   calculator's rules;
// - one single-request run of the whole program, against /bin/true started
//   the same way (the target is 5x at most).
//
// Each of the two runs five rounds; a row prints min and median beside its
// target once its answers were checked, or the failure.
//
//   herlei_bench [path of the Herlei program]
#include "grens.h"

#include "calculator/herleibatch.h"
#include "calculator/rekrecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kLeden = 2000;
constexpr int kPerLid = 50;
constexpr double kDoelPerSeconde = 500000;
constexpr double kDoelStartFactor = 5;
constexpr int kRondes = 5;

// Answers nothing and shows nothing: a benchmark cannot click.
class StilleMeldingen : public HerleiMeldingen
{
public:
    void melding(const std::string &) override {}
    void toon(const std::string &, const std::string &, Soort) override {}
    Invoer vraag(const std::string &, const std::string &, std::string &) override { return Invoer::Onmogelijk; }
    void geenNeutralisatietabel() override {}
};

QString twee(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Lofts spread over the Netherlands, 50 requests a member in a row.
QByteArray verzoeken(const QString &soort)
{
    QByteArray out;
    out.reserve(qsizetype(kLeden) * kPerLid * RekInRecord::kRecordBytes);
    for (int lid = 0; lid < kLeden; ++lid) {
        const QString lat =
            QStringLiteral("+5%1%2%3,%4").arg(lid % 3).arg(twee(lid % 60)).arg(twee(lid * 7 % 60)).arg(lid % 10);
        const QString lon = QStringLiteral("+0%1%2%3,0").arg(4 + lid % 3).arg(twee(lid * 3 % 60)).arg(twee(lid % 60));
        for (int duif = 0; duif < kPerLid; ++duif) {
            RekInRecord r;
            const auto zet = [&r](RekIn::Veld v, const QString &t) { r.zetVeld(v, t.toStdString()); };
            zet(RekIn::Soort, soort);
            zet(RekIn::Lidnummer, QStringLiteral("1234%1").arg(lid, 4, 10, QLatin1Char('0')));
            zet(RekIn::Kenmerk1, QStringLiteral("%1").arg(duif, 3, 10, QLatin1Char('0')));
            zet(RekIn::Jaar, QStringLiteral("2017"));
            zet(RekIn::LatLiefhebber, lat);
            zet(RekIn::LonLiefhebber, lon);
            // Kind "2" asks for distance cards: each request another site.
            zet(RekIn::LatLosplaats, soort == QLatin1String("2")
                                         ? QStringLiteral("+49%1%2,0").arg(twee(duif)).arg(twee(lid % 60))
                                         : QStringLiteral("+495000,0"));
            zet(RekIn::LonLosplaats, QStringLiteral("+031500,0"));
            zet(RekIn::Lossing, QStringLiteral("0508070000"));
            zet(RekIn::MKAanslag, QStringLiteral("0408200000"));
            zet(RekIn::MKAfslag, QStringLiteral("0708200000"));
            zet(RekIn::LKAfslag, QStringLiteral("0708200004"));
            // Arrivals from the release day into the second night.
            const int minuten = 120 + (lid * kPerLid + duif) % 2400;
            zet(RekIn::Aankomst, QStringLiteral("%1%2%3%4")
                                     .arg(twee(5 + (7 * 60 + minuten) / 1440))
                                     .arg(QStringLiteral("08"))
                                     .arg(twee((7 * 60 + minuten) % 1440 / 60))
                                     .arg(twee(minuten % 60) + QStringLiteral("00")));
            zet(RekIn::Kloktype, QString::number(duif % 3));
            out += QByteArray::fromStdString(r.regel());
        }
    }
    return out;
}

void schrijf(const QString &naam, const QByteArray &bytes)
{
    QFile f(naam);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// A yearly table for the international rule set: August and September.
QByteArray jaartabel()
{
    QByteArray out;
    for (int maand = 8; maand <= 9; ++maand)
        for (int dag = 1; dag <= 30; ++dag)
            out += (twee(dag) + twee(maand) + QStringLiteral("2017") + QStringLiteral("0620") + QStringLiteral("2130"))
                       .toLatin1() +
                   "\r\n";
    return out;
}

// How many answers came back, and how many of them were computed (000).
std::pair<int, int> aantallen()
{
    QFile f(QStringLiteral("~RekUit"));
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    int antwoorden = 0, berekend = 0;
    for (qsizetype i = 0; i + RekUitRecord::kRecordBytes <= bytes.size(); i += RekUitRecord::kRecordBytes) {
        ++antwoorden;
        if (bytes.mid(i + 154, 3) == "000")
            ++berekend;
    }
    return {antwoorden, berekend};
}

QString telling()
{
    const auto [antwoorden, berekend] = aantallen();
    return QStringLiteral(" [%1 answers, %2 with code 000]").arg(antwoorden).arg(berekend);
}

double batch(const QByteArray &invoer, const QString &methode)
{
    schrijf(QStringLiteral("~RekIn"), invoer);
    schrijf(QStringLiteral("RekIn.cfg"), methode.toLatin1() + "\r\n");
    StilleMeldingen meldingen;
    QElapsedTimer t;
    t.start();
    HerleiBatch herlei(meldingen);
    herlei.Draai();
    return double(t.nsecsElapsed()) / 1e6;
}

// ---------------------------------------------------------------------------
// The plain loop: what any program answering these requests must do at the
// least. No rule of the calculator's, no checks, no neutralisation.

int getal(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

long long dagen(int j, int m, int d)
{
    j -= m <= 2;
    const long long era = j / 400;
    const long long yoe = j - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}

long long moment(const char *p, int jaar)
{
    return dagen(jaar, getal(p + 2, 2), getal(p, 2)) * 86400 + getal(p + 4, 2) * 3600 + getal(p + 6, 2) * 60 +
           getal(p + 8, 2);
}

double graden(const char *p)
{
    const double g = getal(p + 1, 2) + getal(p + 3, 2) / 60.0 + (getal(p + 5, 2) + getal(p + 8, 1) / 10.0) / 3600;
    return p[0] == '-' ? -g : g;
}

double afstand(const char *r)
{
    constexpr double k = 3.14159265358979 / 180;
    const double lat1 = graden(r + 46), lon1 = graden(r + 55), lat2 = graden(r + 28), lon2 = graden(r + 37);
    const double v = std::sqrt(1 + 0.0067394967422767 * std::pow(std::cos((lat1 + lat2) / 2 * k), 2));
    const double b1 = std::atan(0.99664718933525 * std::tan(lat1 * k));
    const double b2 = std::atan(0.99664718933525 * std::tan(lat2 * k));
    const double c = std::sin(b1) * std::sin(b2) + std::cos(b1) * std::cos(b2) * std::cos(v * (lon2 - lon1) * k);
    return std::acos(c) * 6378137 / v / 1000;
}

void cijfers(char *p, long long v, int n)
{
    for (int i = n - 1; i >= 0; --i, v /= 10)
        p[i] = char('0' + v % 10);
}

// Millionths as "0123,456789".
void getalTekst(char *p, long long miljoensten)
{
    cijfers(p, miljoensten / 1000000 % 10000, 4);
    p[4] = ',';
    cijfers(p + 5, miljoensten % 1000000, 6);
}

double eenvoudig(const QByteArray &invoer)
{
    QElapsedTimer t;
    t.start();
    const qsizetype n = invoer.size() / RekInRecord::kRecordBytes;
    std::string uit;
    uit.reserve(size_t(n) * RekUitRecord::kRecordBytes);
    char vorigLid[8] = {};
    double km = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char *r = invoer.constData() + i * RekInRecord::kRecordBytes;
        if (std::memcmp(vorigLid, r + 1, 8) != 0) {
            std::memcpy(vorigLid, r + 1, 8);
            km = afstand(r);
        }
        const int jaar = getal(r + 24, 4);
        const long long los = moment(r + 64, jaar), aan = moment(r + 74, jaar), af = moment(r + 84, jaar);
        const long long lk = moment(r + 94, jaar), aankomst = moment(r + 104, jaar);
        const double perSec = af > aan ? double((lk - aan) - (af - aan)) / double(af - aan) : 0;
        const double vliegSec = double(aankomst - los) - perSec * double(aankomst - aan);
        const double snelheid = vliegSec > 0 ? km * 1e6 / vliegSec * 60 / 1000 : 0;
        const long long zuiver = los + (long long)vliegSec;
        const long long s = zuiver % 86400;
        const long long fractie = (long long)((vliegSec - std::floor(vliegSec)) * 1e6);
        char a[RekUitRecord::kRecordBytes];
        std::memcpy(a, r, RekInRecord::kLengte);
        getalTekst(a + 115, (long long)std::llround(km * 1e6));
        getalTekst(a + 126, (long long)std::llround(snelheid * 1e6));
        for (char *nt : {a + 137, a + 168}) {
            std::memcpy(nt, r + 104, 4);
            cijfers(nt + 4, s / 3600, 2);
            cijfers(nt + 6, s / 60 % 60, 2);
            cijfers(nt + 8, s % 60, 2);
            nt[10] = '.';
            cijfers(nt + 11, fractie, 6);
        }
        std::memcpy(a + 154, "000", 3);
        std::memcpy(a + 157, a + 126, 11);
        a[185] = ' ';
        a[186] = '\r';
        a[187] = '\n';
        uit.append(a, RekUitRecord::kRecordBytes);
    }
    std::FILE *f = std::fopen("~RekUitEenvoudig", "wb");
    std::fwrite(uit.data(), 1, uit.size(), f);
    std::fclose(f);
    return double(t.nsecsElapsed()) / 1e6;
}

// ---------------------------------------------------------------------------

// One run of a program without arguments in the current folder, started as
// the main program starts the calculator.
void eenRun(const QString &programma)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programma, {});
    Grens::eis(p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
               programma + QStringLiteral(" did not finish well: ") + p.errorString());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir map;
    QDir::setCurrent(map.path());
    schrijf(QStringLiteral("ZLUNeut2017"), jaartabel());

    const QByteArray afstanden = verzoeken(QStringLiteral("2"));
    out << "100000 requests of kind \"2\" from 2000 members: " << batch(afstanden, QStringLiteral("OL")) << " ms"
        << telling() << "\n";

    const QByteArray snelheden = verzoeken(QStringLiteral("0"));
    double perSeconde = 0;
    for (const QString &methode : {QStringLiteral("OL"), QStringLiteral("NVT"), QStringLiteral("ML"),
                                   QStringLiteral("ZLU0910000"), QStringLiteral("INT0910000")}) {
        const double ms = batch(snelheden, methode);
        QFile cfg(QStringLiteral("RekIn.cfg"));
        cfg.open(QIODevice::ReadOnly);
        const bool tweedePas = cfg.readLine().trimmed() == "NFO18";
        out << "100000 requests of kind \"0\" under " << methode << ": " << ms << " ms"
            << (tweedePas ? " (with the second pass under NFO18)" : "") << telling() << "\n";
        if (methode == QLatin1String("OL"))
            perSeconde = double(kLeden) * kPerLid * (tweedePas ? 2 : 1) / (ms / 1000);
    }
    const double msEenvoudig = eenvoudig(snelheden);
    const double perSecondeEenvoudig = double(kLeden) * kPerLid / (msEenvoudig / 1000);
    out << "the plain loop doing the same file, distance, speed and format work: " << qint64(perSecondeEenvoudig)
        << " requests/s; Herlei takes " << perSecondeEenvoudig / perSeconde
        << " x as long (no target: the loop keeps none of the calculator's rules)\n\n";

    Grens::Bank bank(out);
    // Kind "0" under OL again, held to the time the target rate gives.
    const int verzoekenOL = kLeden * kPerLid;
    Grens::Rij &binnen = bank.rijBinnen(QStringLiteral("%1 requests of kind \"0\" in process under OL (target %2/s)")
                                            .arg(verzoekenOL)
                                            .arg(qint64(kDoelPerSeconde)),
                                        double(verzoekenOL) / kDoelPerSeconde);
    for (int r = 0; r < kRondes; ++r) {
        schrijf(QStringLiteral("~RekIn"), snelheden);
        schrijf(QStringLiteral("RekIn.cfg"), "OL\r\n");
        if (!bank.meet(binnen, Grens::Kant::Project, [] {
                StilleMeldingen meldingen;
                HerleiBatch herlei(meldingen);
                herlei.Draai();
            }))
            break;
        const auto [antwoorden, berekend] = aantallen();
        if (!bank.vergelijk(
                binnen, antwoorden == verzoekenOL && berekend == verzoekenOL,
                QStringLiteral("%1 answers, %2 computed, of %3 requests").arg(antwoorden).arg(berekend).arg(verzoekenOL)))
            break;
    }
    bank.druk(binnen);

    const QString programma = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(HERLEI_PROGRAMMA);
    schrijf(QStringLiteral("~RekIn"), snelheden.left(RekInRecord::kRecordBytes));
    schrijf(QStringLiteral("RekIn.cfg"), "OL\r\n");
    // A round: 20 runs of each, in turn, so that both see the same load.
    Grens::Rij &start = bank.rij(QStringLiteral("20 single-request runs of the program against /bin/true"),
                                 kDoelStartFactor);
    for (int r = 0; r < kRondes; ++r) {
        QFile::remove(QStringLiteral("~RekUit"));
        const bool gelopen = bank.ronde(
            start, r,
            [&] {
                for (int i = 0; i < 20; ++i)
                    eenRun(programma);
            },
            [&] {
                for (int i = 0; i < 20; ++i)
                    eenRun(QStringLiteral("/bin/true"));
            });
        if (!gelopen)
            break;
        const auto [antwoorden, berekend] = aantallen();
        if (!bank.vergelijk(start, antwoorden == 1 && berekend == 1,
                            QStringLiteral("%1 answers, %2 computed, of 1 request").arg(antwoorden).arg(berekend)))
            break;
    }
    return bank.einde();
}
