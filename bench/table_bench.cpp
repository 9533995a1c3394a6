// Posts 100,000 pigeon rows into the flight table through the table layer in
// one transaction, then locates 100,000 keys, and prints rows per second.
#include "app/datmod.h"
#include "base/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

class SilentMessages : public MessageService
{
public:
    void showMessage(const QString &) override {}
    Button ask(const QString &, const QString &, Kind, Buttons, Button) override { return Ok; }
    bool input(const QString &, const QString &, QString &) override { return false; }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SilentMessages msg;
    TDM dm(msg);
    Table &t = dm.tbUDP4;
    dm.dsUDP1.setEnabled(false);
    t.open();

    constexpr int kMembers = 2000;
    constexpr int kPigeons = 50;
    constexpr int kRows = kMembers * kPigeons;
    QTextStream out(stdout);

    QElapsedTimer timer;
    timer.start();
    {
        TableTransaction tx{&t};
        for (int m = 0; m < kMembers; ++m) {
            const QString lid = QStringLiteral("1234%1").arg(m, 4, 10, QLatin1Char('0'));
            for (int g = 1; g <= kPigeons; ++g) {
                t.insert();
                t.fieldAt(0).setAsString(lid);
                t.fieldAt(1).setAsInteger(g);
                t["Landcode"].setAsString(QStringLiteral("NL"));
                t["RingJaar"].setAsString(QStringLiteral("24"));
                t["RingNummer"].setAsString(QString::number(1000000 + m * kPigeons + g));
                t["Aankomstdag"].setAsString(QStringLiteral("0506"));
                t["Aankomsttijd"].setAsString(QStringLiteral("123456"));
                t.post();
            }
        }
        tx.commit();
    }
    const double postSeconds = timer.elapsed() / 1000.0;
    out << "post:   " << kRows << " rows in " << postSeconds << " s, " << qRound(kRows / postSeconds) << " rows/s\n";

    timer.restart();
    int found = 0;
    for (int i = 0; i < kRows; ++i) {
        const int m = (i * 7919) % kMembers;
        const int g = 1 + (i * 31) % kPigeons;
        found += t.findKey({QStringLiteral("1234%1").arg(m, 4, 10, QLatin1Char('0')), g}) ? 1 : 0;
    }
    const double findSeconds = timer.elapsed() / 1000.0;
    out << "locate: " << kRows << " keys in " << findSeconds << " s, " << qRound(kRows / findSeconds)
        << " keys/s (" << found << " found)\n";

    timer.restart();
    int walked = 0;
    for (t.first(); !t.eof(); t.next())
        ++walked;
    const double walkSeconds = timer.elapsed() / 1000.0;
    out << "walk:   " << walked << " rows in " << walkSeconds << " s, " << qRound(walked / walkSeconds) << " rows/s\n";
    return found == kRows && walked == kRows ? 0 : 1;
}
