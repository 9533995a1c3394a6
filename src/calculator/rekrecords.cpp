/*
 * Fields are read and overwritten in place in one string, whose length is fixed at construction
 * and never changes, so every field keeps its position. The layout is only referred to and must
 * outlive the record.
 */
#include "calculator/rekrecords.h"

#include <algorithm>

VasteRecord::VasteRecord(std::span<const RecordVeld> velden, int lengte)
    : m_velden(velden), m_tekst(std::size_t(lengte), ' ')
{}

VasteRecord::VasteRecord(std::span<const RecordVeld> velden, int lengte, std::string_view tekst)
    : VasteRecord(velden, lengte)
{
    zetTekst(tekst);
}

void VasteRecord::zetTekst(std::string_view tekst)
{
    const std::size_t n = std::min(tekst.size(), m_tekst.size());
    std::copy_n(tekst.data(), n, m_tekst.data());
    std::fill(m_tekst.begin() + std::ptrdiff_t(n), m_tekst.end(), ' ');
}

std::string_view VasteRecord::stuk(int index) const
{
    const RecordVeld &v = m_velden[std::size_t(index)];
    // Layout positions count from 1, so position 1 is offset 0. The view points into m_tekst:
    // later writes show through it, and it must not outlive the record.
    return std::string_view(m_tekst).substr(std::size_t(v.positie - 1), std::size_t(v.breedte));
}

void VasteRecord::zetVeld(int index, std::string_view waarde)
{
    const RecordVeld &v = m_velden[std::size_t(index)];
    char *p = m_tekst.data() + v.positie - 1;
    const std::size_t breedte = std::size_t(v.breedte);
    const std::size_t n = std::min(waarde.size(), breedte);
    std::copy_n(waarde.data(), n, p);
    std::fill(p + n, p + breedte, ' ');
}

std::string_view RekUitRecord::lidnummer() const
{
    // The answer carries the request as one field, so the request's own layout applies inside that
    // piece.
    const RecordVeld &v = kRekInVelden[RekIn::Lidnummer];
    return stuk(RekUit::Verzoek).substr(std::size_t(v.positie - 1), std::size_t(v.breedte));
}
