#include "udp/verutil.h"

#include "base/cp1252.h"
#include "base/messages.h"
#include "base/verutil2.h"
#include "udp/crc32.h"
#include "udp/udplayout.h"

namespace {

// The check field covers at most this many characters of a line.
constexpr qsizetype kMaxCrcLengte = 749;

} // namespace

void TUdp::ControleerTekens(QString &regel, int recordnummer, MessageService &messages)
{
    for (qsizetype i = 0; i < regel.size(); ++i) {
        const unsigned char code = static_cast<unsigned char>(cp1252Byte(regel[i]));
        if (code >= 32)
            continue;
        QString tekst = QStringLiteral("Ongeldig teken in record: %1  positie: %2  Ascii-waarde: %3\n\n")
                            .arg(recordnummer)
                            .arg(i + 1)
                            .arg(code)
            + regel[i] + QStringLiteral(" gewijzigd in *");
        if (regel.startsWith(QLatin1Char('1'))) {
            const UdpLayout::Veld &lid = UdpLayout::Record1().veld(u"Lidnummer");
            const QString lidnummer = UdpLayout::Lees(lid, regel);
            tekst += QStringLiteral("\n\n(Zie ledenbestand lidnummer: ") + lidnummer.left(4) + QLatin1Char('.')
                + lidnummer.mid(4) + QLatin1Char(')');
        }
        messages.showMessage(tekst);
        regel[i] = QLatin1Char('*');
    }
}

double TUdp::Tekensom(QStringView regel)
{
    qint64 som = 0;
    for (QChar c : regel)
        som += static_cast<signed char>(cp1252Byte(c));
    return double(som);
}

double TUdp::NumeriekeWaarde(const QString &tekst, const QString &veldnaam)
{
    Q_UNUSED(veldnaam);
    if (!IsNumeriek(tekst))
        return 0;
    return tekst.toDouble();
}

QString TUdp::BerekenCRC(const QString &regel, MessageService &messages)
{
    QStringView deel(regel);
    if (deel.size() > kMaxCrcLengte) {
        messages.showMessage(QStringLiteral("Record is langer dan maximaal toegestane lengte!"));
        deel = deel.left(kMaxCrcLengte);
    }
    QByteArray bytes = encodeCp1252(deel.toString());
    // The old routine stopped at a NUL byte; a line that passed the character
    // check holds none.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QStringLiteral("%1").arg(BerekenCRC32(bytes), 8, 16, QLatin1Char('0')).toUpper();
}
