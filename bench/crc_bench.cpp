// The check of the clock-file lines (the CRC-32 and the signed byte sum of
// every line, in one pass) against zlib's crc32_z with the byte sum in a
// pass of its own, over the lines of a large flight: 240,000 lines of 165
// bytes. Both sides must give the same CRC for every line and the same sum
// before a ratio is printed; the project is to be no slower than zlib.
#include "grens.h"

#include "udp/crc32.h"

#include <zlib.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTextStream>

#include <vector>

namespace {

constexpr int kRegels = 240000;
constexpr int kLengte = 165;
constexpr int kRondes = 7;

// Lines as a flight file holds them: digits and letters, now and then a
// byte above 127 (an accented name in Windows-1252).
QByteArray maakRegels()
{
    QByteArray bytes(qsizetype(kRegels) * kLengte, '0');
    quint32 toeval = 12345;
    for (char &b : bytes) {
        toeval = toeval * 1103515245u + 12345u;
        const quint32 w = (toeval >> 16) % 100;
        b = w < 60 ? char('0' + w % 10) : w < 97 ? char('A' + w % 26) : char(0xE9);
    }
    return bytes;
}

struct Uitkomst
{
    std::vector<quint32> crcs;
    qint64 som = 0;
    bool operator==(const Uitkomst &) const = default;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    Grens::Bank bank(out);
    const QByteArray regels = maakRegels();
    out << "lines: " << kRegels << " of " << kLengte << " bytes\n";

    Uitkomst eigen, grens;
    eigen.crcs.resize(kRegels);
    grens.crcs.resize(kRegels);
    Grens::Rij &rij = bank.rij(QStringLiteral("  CRC and byte sum per line"), 1.0, kRegels);
    for (int r = 0; r < kRondes; ++r) {
        eigen.som = grens.som = 0;
        const bool gelopen = bank.ronde(
            rij, r,
            [&] {
                for (int i = 0; i < kRegels; ++i) {
                    const QByteArrayView regel(regels.constData() + qsizetype(i) * kLengte, kLengte);
                    eigen.crcs[i] = ~UpdateCRC32(0xFFFFFFFFu, regel, eigen.som);
                }
            },
            [&] {
                for (int i = 0; i < kRegels; ++i) {
                    const auto *regel = reinterpret_cast<const Bytef *>(regels.constData() + qsizetype(i) * kLengte);
                    grens.crcs[i] = quint32(crc32_z(0, regel, kLengte));
                    qint64 som = 0;
                    for (int k = 0; k < kLengte; ++k)
                        som += qint8(regel[k]);
                    grens.som += som;
                }
            });
        if (!gelopen)
            break;
        bank.vergelijk(rij, eigen == grens, QStringLiteral("the CRCs and sums"));
    }
    return bank.einde();
}
