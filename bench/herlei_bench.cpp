// Timings of the calculator Herlei (not a test): the batches that the main
// program sends it, and the start of the program itself, which the main
// program pays for every arrival time that is typed.
//
//   herlei_bench [path of the Herlei program]
#include "base/messages.h"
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
#include <vector>

namespace {

constexpr int kLeden = 2000;
constexpr int kPerLid = 50;

// Answers nothing and shows nothing: a benchmark cannot click.
class StilleMeldingen : public MessageService
{
public:
    void showMessage(const QString &) override {}
    Button ask(const QString &, const QString &, Kind, Buttons, Button) override { return Ok; }
    bool input(const QString &, const QString &, QString &) override { return false; }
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
        const QString lat = QStringLiteral("+5%1%2%3,%4").arg(lid % 3).arg(twee(lid % 60)).arg(twee(lid * 7 % 60)).arg(lid % 10);
        const QString lon = QStringLiteral("+0%1%2%3,0").arg(4 + lid % 3).arg(twee(lid * 3 % 60)).arg(twee(lid % 60));
        for (int duif = 0; duif < kPerLid; ++duif) {
            RekInRecord r;
            r.zetVeld(RekIn::Soort, soort);
            r.zetVeld(RekIn::Lidnummer, QStringLiteral("1234%1").arg(lid, 4, 10, QLatin1Char('0')));
            r.zetVeld(RekIn::Kenmerk1, QStringLiteral("%1").arg(duif, 3, 10, QLatin1Char('0')));
            r.zetVeld(RekIn::Jaar, QStringLiteral("2017"));
            r.zetVeld(RekIn::LatLiefhebber, lat);
            r.zetVeld(RekIn::LonLiefhebber, lon);
            // Kind "2" asks for distance cards: each request another site.
            r.zetVeld(RekIn::LatLosplaats, soort == QLatin1String("2") ? QStringLiteral("+49%1%2,0").arg(twee(duif)).arg(twee(lid % 60))
                                                                        : QStringLiteral("+495000,0"));
            r.zetVeld(RekIn::LonLosplaats, QStringLiteral("+031500,0"));
            r.zetVeld(RekIn::Lossing, QStringLiteral("0508070000"));
            r.zetVeld(RekIn::MKAanslag, QStringLiteral("0408200000"));
            r.zetVeld(RekIn::MKAfslag, QStringLiteral("0708200000"));
            r.zetVeld(RekIn::LKAfslag, QStringLiteral("0708200004"));
            // Arrivals from the release day into the second night.
            const int minuten = 120 + (lid * kPerLid + duif) % 2400;
            r.zetVeld(RekIn::Aankomst, QStringLiteral("%1%2%3%4").arg(twee(5 + (7 * 60 + minuten) / 1440)).arg(QStringLiteral("08"))
                                           .arg(twee((7 * 60 + minuten) % 1440 / 60)).arg(twee(minuten % 60) + QStringLiteral("00")));
            r.zetVeld(RekIn::Kloktype, QString::number(duif % 3));
            out += r.regel();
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
            out += (twee(dag) + twee(maand) + QStringLiteral("2017") + QStringLiteral("0620") + QStringLiteral("2130")).toLatin1() + "\r\n";
    return out;
}

// How many answers came back, and how many of them were computed (000).
QString telling()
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
    herlei.Form_Load();
    return double(t.nsecsElapsed()) / 1e6;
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
    for (const QString &methode : {QStringLiteral("OL"), QStringLiteral("NVT"), QStringLiteral("ML"),
                                   QStringLiteral("ZLU0910000"), QStringLiteral("INT0910000")}) {
        const double ms = batch(snelheden, methode);
        QFile cfg(QStringLiteral("RekIn.cfg"));
        cfg.open(QIODevice::ReadOnly);
        const QByteArray regel = cfg.readLine().trimmed();
        out << "100000 requests of kind \"0\" under " << methode << ": " << ms << " ms"
            << (regel == "NFO18" ? " (with the second pass under NFO18)" : "") << telling() << "\n";
    }

    QString programma = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(HERLEI_PROGRAMMA);
    schrijf(QStringLiteral("~RekIn"), snelheden.left(RekInRecord::kRecordBytes));
    schrijf(QStringLiteral("RekIn.cfg"), "OL\r\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    std::vector<double> tijden;
    for (int i = 0; i < 30; ++i) {
        QProcess herlei;
        herlei.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        herlei.start(programma, {});
        if (!herlei.waitForFinished(30000)) {
            out << "Herlei did not finish: " << programma << "\n";
            return 1;
        }
        tijden.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(tijden.begin(), tijden.end());
    out << "one single-request run of the program (30 runs): median " << tijden[tijden.size() / 2] << " ms, fastest "
        << tijden.front() << " ms, slowest " << tijden.back() << " ms\n";
    return 0;
}
