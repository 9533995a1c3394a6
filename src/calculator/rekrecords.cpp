#include "calculator/rekrecords.h"

#include "base/cp1252.h"
#include "base/textfile.h"

VasteRecord::VasteRecord(std::span<const RecordVeld> velden, int lengte)
    : m_velden(velden), m_tekst(lengte, QLatin1Char(' '))
{
}

VasteRecord::VasteRecord(std::span<const RecordVeld> velden, int lengte, QStringView tekst)
    : VasteRecord(velden, lengte)
{
    const qsizetype n = std::min<qsizetype>(tekst.size(), lengte);
    for (qsizetype i = 0; i < n; ++i)
        m_tekst[i] = tekst[i];
}

QString VasteRecord::veld(int index) const
{
    const RecordVeld &v = m_velden[std::size_t(index)];
    return m_tekst.mid(v.positie - 1, v.breedte);
}

void VasteRecord::zetVeld(int index, QStringView waarde)
{
    const RecordVeld &v = m_velden[std::size_t(index)];
    for (int i = 0; i < v.breedte; ++i)
        m_tekst[v.positie - 1 + i] = i < waarde.size() ? waarde[i] : QLatin1Char(' ');
}

QByteArray VasteRecord::regel() const
{
    return encodeCp1252(m_tekst) + kCrLf;
}

RekInRecord RekInRecord::uitBytes(const QByteArray &bytes, qsizetype offset)
{
    return RekInRecord(decodeCp1252(bytes.mid(offset, kLengte)));
}

QString RekUitRecord::lidnummer() const
{
    return RekInRecord(veld(RekUit::Verzoek)).veld(RekIn::Lidnummer);
}
