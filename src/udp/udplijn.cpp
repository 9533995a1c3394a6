/*
 * Closes record lines with a check field of eight hexadecimal digits and verifies that field on
 * lines read back, while keeping a running character sum for the caller. Text lines are first
 * cleared of control characters, then get their CRC, and only then are summed, since the CRC and
 * the sum must describe the line as finally written. The byte versions do the same work on lines
 * already in Windows-1252 and must give the same digits.
 */
#include "base/lidnummer.h"
#include "udp/tudp.h"

#include "base/cp1252.h"
#include "base/messages.h"
#include "base/verutil2.h"
#include "udp/crc32.h"
#include "udp/udpintern.h"
#include "udp/udplayout.h"

#include <cstring>

namespace {

// The check field covers at most this many characters of a line.
constexpr qsizetype kMaxCrcLengte = 749;

} // namespace

void TUdp::ControleerTekens(QString &regel, int recordnummer, MessageService &messages)
{
    for (qsizetype i = 0; i < regel.size(); ++i) {
        const char16_t u = regel[i].unicode();
        // Plain ASCII passes without conversion; everything else is judged by its Windows-1252
        // byte.
        if (u >= 32 && u < 0x80)
            continue;
        const unsigned char code = static_cast<unsigned char>(cp1252Byte(regel[i]));
        if (code >= 32)
            continue;
        QString tekst = QStringLiteral("Ongeldig teken in record: %1  positie: %2  Ascii-waarde: %3\n\n")
                            .arg(recordnummer)
                            .arg(i + 1)
                            .arg(code) +
                        regel[i] + QStringLiteral(" gewijzigd in *");
        // Only lines starting with 1 have the Record1 layout, so only there can the member number
        // be read.
        if (regel.startsWith(QLatin1Char('1'))) {
            const UdpLayout::Veld &lid = UdpLayout::Record1().veld(u"Lidnummer");
            const QString lidnummer = UdpLayout::Lees(lid, regel);
            tekst += QStringLiteral("\n\n(Zie ledenbestand lidnummer: ") + Lidnummer::Uit(lidnummer).Weergave() +
                     QLatin1Char(')');
        }
        messages.showMessage(tekst);
        // Replaced after the message, which still shows the original character; the length stays
        // the same, so later positions remain right.
        regel[i] = QLatin1Char('*');
    }
}

double TUdp::Tekensom(QStringView regel)
{
    qint64 som = 0;
    // Bytes from 0x80 count as signed: 0xE9 adds 233 - 256 = -23, not 233.
    for (QChar c : regel)
        som += c.unicode() < 0x80 ? c.unicode() : static_cast<signed char>(cp1252Byte(c));
    return double(som);
}

double TUdp::Tekensom(QByteArrayView regel)
{
    return double(Bytesom(regel));
}

// Text that is not numeric gives 0, which the caller cannot tell from a real zero.
double TUdp::NumeriekeWaarde(const QString &tekst, const QString &veldnaam)
{
    Q_UNUSED(veldnaam);
    if (!IsNumeriek(tekst))
        return 0;
    return tekst.toDouble();
}

QString TUdp::BerekenCRC(const QString &regel, MessageService &messages)
{
    return BerekenCRC(QStringView(regel), messages);
}

namespace {

// The check field's 8 hexadecimal digits into uit.
template <typename Teken>
void alsHex(quint32 crc, Teken *uit)
{
    static const char hex[] = "0123456789ABCDEF";
    // Fills from the last digit backwards, lowest four bits first, so leading zeros stay: 0x1A2B
    // becomes 00001A2B. No terminator is written.
    for (int i = 7; i >= 0; --i, crc >>= 4)
        uit[i] = Teken(hex[crc & 0xF]);
}

QString alsHex(quint32 crc)
{
    QString uit(8, Qt::Uninitialized);
    alsHex(crc, uit.data());
    return uit;
}

} // namespace

QString TUdp::BerekenCRC(QStringView regel, MessageService &messages)
{
    QStringView deel(regel);
    if (deel.size() > kMaxCrcLengte) {
        messages.showMessage(QStringLiteral("Record is langer dan maximaal toegestane lengte!"));
        deel = deel.left(kMaxCrcLengte);
    }
    // The bytes of the line in Windows-1252, up to a NUL byte, where the old
    // routine stopped; a line that passed the character check holds none.
    quint32 crc = 0xFFFFFFFFu;
    for (QChar c : deel) {
        const char16_t u = c.unicode();
        const quint8 b = u < 0x80 ? quint8(u) : quint8(cp1252Byte(c));
        if (b == 0)
            break;
        crc = UpdateCRC32(crc, b);
    }
    return alsHex(~crc);
}

bool TUdp::CrcKlopt(QByteArrayView regel, MessageService &messages)
{
    qint64 tekensom = 0;
    return CrcKlopt(regel, messages, tekensom);
}

// Adds to tekensom without resetting it, also when the check fails, so one variable can run over
// many lines.
bool TUdp::CrcKlopt(QByteArrayView regel, MessageService &messages, qint64 &tekensom)
{
    const UdpIntern::Regelcontrole controle = UdpIntern::ControleerRegel(regel);
    UdpIntern::MeldControle(controle, messages);
    tekensom += controle.tekensom;
    return controle.klopt;
}

void UdpIntern::MeldControle(const Regelcontrole &controle, MessageService &messages)
{
    if (controle.teLang)
        messages.showMessage(QStringLiteral("Record is langer dan maximaal toegestane lengte!"));
}

UdpIntern::Regelcontrole UdpIntern::ControleerRegel(QByteArrayView regel)
{
    Regelcontrole controle;
    // The last eight bytes are taken as the check field, so the line end must already be removed.
    // A shorter line gives data 0 and leaves below at the size test.
    const qsizetype data = qMax<qsizetype>(0, regel.size() - UdpLayout::kControleveldBreedte);
    QByteArrayView deel = regel.first(data);
    if (deel.size() > kMaxCrcLengte) {
        controle.teLang = true;
        deel = deel.first(kMaxCrcLengte);
    }
    // The check stops at a NUL byte; the sum takes every byte.
    if (!deel.isEmpty()) {
        if (const void *nul = std::memchr(deel.data(), 0, size_t(deel.size())))
            deel = deel.first(static_cast<const char *>(nul) - deel.data());
    }
    quint32 crc = ~UpdateCRC32(0xFFFFFFFFu, deel, controle.tekensom);
    // Sums what the CRC pass skipped, check field included: of 760 bytes, 752 are data, the CRC
    // covers 749 and this adds the last 11.
    controle.tekensom += Bytesom(regel.sliced(deel.size()));
    const QByteArrayView veld = regel.sliced(data);
    if (veld.size() != UdpLayout::kControleveldBreedte)
        return controle;
    char verwacht[UdpLayout::kControleveldBreedte];
    alsHex(crc, verwacht);
    controle.klopt = std::memcmp(verwacht, veld.data(), sizeof verwacht) == 0;
    return controle;
}

void TUdp::MaakRegelAf(QString &regel, int recordnummer, double &som, MessageService &messages)
{
    quint32 crc = 0xFFFFFFFFu;
    qint64 tekens = 0;
    bool gewoon = regel.size() <= kMaxCrcLengte;
    for (qsizetype i = 0; gewoon && i < regel.size(); ++i) {
        const QChar c = regel[i];
        const char16_t u = c.unicode();
        const quint8 b = u < 0x80 ? quint8(u) : quint8(cp1252Byte(c));
        // A character below 32 (or a line too long) has its message: the
        // steps one by one.
        gewoon = b >= 32;
        crc = UpdateCRC32(crc, b);
        tekens += qint8(b);
    }
    // The partial CRC and sum are dropped here, because replacing characters changes both.
    if (!gewoon) {
        ControleerTekens(regel, recordnummer, messages);
        regel += BerekenCRC(regel, messages);
        som += Tekensom(regel);
        return;
    }
    const QString controle = alsHex(~crc);
    // The check digits count in the sum too: an empty line gets 00000000 and adds 8 x 48 = 384.
    for (QChar c : controle)
        tekens += c.unicode();
    regel += controle;
    som += double(tekens);
}

// The line runs from begin to the end of uit. On false, uit and som are unchanged, so the caller
// can still handle the line another way.
bool TUdp::MaakRegelAf(QByteArray &uit, qsizetype begin, double &som)
{
    const QByteArrayView regel = QByteArrayView(uit).sliced(begin);
    if (regel.size() > kMaxCrcLengte)
        return false;
    qint64 tekens = 0;
    bool stuurteken = false;
    const quint32 crc = ~UpdateCRC32(0xFFFFFFFFu, regel, tekens, stuurteken);
    if (stuurteken)
        return false;
    const qsizetype einde = uit.size();
    // Resizing may move the buffer and leave regel dangling, so the CRC is computed before it and
    // veld is fetched after it.
    uit.resize(einde + UdpLayout::kControleveldBreedte + 2);
    char *veld = uit.data() + einde;
    alsHex(crc, veld);
    // Only the check field is added; the CR and LF stay outside the sum.
    tekens += Bytesom(QByteArrayView(veld, UdpLayout::kControleveldBreedte));
    veld[UdpLayout::kControleveldBreedte] = '\r';
    veld[UdpLayout::kControleveldBreedte + 1] = '\n';
    som += double(tekens);
    return true;
}
