// A flight file under another flight code: the rest lines that go along and
// the lines that name the flight or add up the file.
#include "udp/tudp.h"

#include "udp/udplayout.h"

namespace {

// The file name of a record with the code put in place of the one after the
// kind letter ("WA071234.UDP" becomes "WB121234.UDP").
QString metVluchtcode(const QString &udpNaam, const QString &vluchtcode)
{
    if (udpNaam.size() < 4)
        return udpNaam;
    return udpNaam.left(1) + vluchtcode + udpNaam.mid(4);
}

// The data part with one field replaced, followed by its fresh check field.
QString metVeld(const QString &regel, const UdpLayout::Veld &veld, const QString &waarde, MessageService &msg)
{
    QString data = UdpLayout::Datadeel(regel);
    data.replace(veld.positie - 1, veld.breedte, UdpLayout::Vul(veld.vulling, waarde, veld.breedte));
    return data + TUdp::BerekenCRC(data, msg);
}

} // namespace

void TUdp::RestRegelsOvernemen(const QString &vluchtcode)
{
    m_restVlucht = vluchtVan(vluchtcode);
}

void TUdp::HerberekenKopie(QStringList &regels, const QString &vluchtcode)
{
    qsizetype sluitregel = -1;
    QString udpNaam;
    for (qsizetype i = 0; i < regels.size(); ++i) {
        QString &regel = regels[i];
        if (regel.startsWith(QLatin1Char('0'))) {
            // Lines of the old format carry no version and no check field.
            const UdpLayout::Record &record0 = UdpLayout::Record0();
            if (UdpLayout::Lees(record0.veld(u"Formaatcode"), regel) != QLatin1String("00"))
                return;
            const UdpLayout::Record *layout = UdpLayout::LeesLayout(QLatin1Char('0'),
                                                                    UdpLayout::Lees(record0.veld(u"Versie"), regel));
            if (!layout || !layout->heeftVeld(u"UDPNaam"))
                continue;
            const UdpLayout::Veld &naamVeld = layout->veld(u"UDPNaam");
            udpNaam = metVluchtcode(UdpLayout::Lees(naamVeld, regel).trimmed(), vluchtcode);
            const QString losdatum = UdpLayout::Lees(layout->veld(u"Losdatum"), regel);
            regel = metVeld(regel, naamVeld, udpNaam, m_msg);
            // The authenticity number depends on the code and the release date.
            for (QString &r : regels) {
                if (UdpLayout::IsEigenRecord7(r, UdpLayout::Record7().versie))
                    r = metVeld(r, UdpLayout::Record7().veld(u"Echtheidsgetal"), Echtheidsgetal(vluchtcode, losdatum),
                                m_msg);
            }
        } else if (regel.startsWith(QLatin1Char('9'))) {
            sluitregel = i;
        }
    }
    if (sluitregel < 0)
        return;
    if (udpNaam.isEmpty())
        udpNaam = metVluchtcode(UdpLayout::Lees(UdpLayout::Record9().veld(u"UDPNaam"), regels[sluitregel]).trimmed(),
                                vluchtcode);

    // The totals as the writer adds them up: every line counts, the closing
    // record too; each record type 0-4 has its character sum.
    for (double &c : m_controle)
        c = 0;
    m_inkorfcontrole = 0;
    m_aantalRecords = int(regels.size()) - 1;
    for (const QString &regel : regels) {
        const int soort = regel.isEmpty() ? -1 : regel[0].digitValue();
        if (soort < 0 || soort > 4)
            continue;
        m_controle[soort] += Tekensom(regel);
        if (soort == 4)
            m_inkorfcontrole += Tekensom(QStringView(regel).left(UdpLayout::kInkorfcontroleLengte));
    }
    m_geschrevenUDPNaam = udpNaam;
    regels[sluitregel] = bouwRecord9();
}
