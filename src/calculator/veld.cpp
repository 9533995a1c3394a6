/*
 * Keeps a field either as a text or as a computed value and turns one into the other on demand.
 * The setters pass through zetBron, which drops what was worked out for the former content; the
 * readers answer from the value where they can and otherwise read tekst(), remembering the outcome
 * under a bit of m_gelezen. Those caches are mutable, so const readers write to the object, and
 * two threads reading one field need a lock.
 */
#include "calculator/veld.h"

#include <cmath>

void Veld::zetBron(Bron bron)
{
    // With no bits left, the text and the readings are worked out anew from the value that the
    // caller stores next.
    m_bron = bron;
    m_gelezen = 0;
    m_heeftEenheden = false;
}

void Veld::zetTekst(std::string_view tekst)
{
    // The same text again keeps what it was read as.
    if (m_bron == Bron::Tekst && std::string_view(m_tekst) == tekst)
        return;
    // An empty view may carry a null pointer, as the one from leeg() does, so it does not reach
    // assign.
    if (tekst.empty())
        m_tekst.clear();
    else
        m_tekst.assign(tekst.data(), tekst.size());
    zetBron(Bron::Tekst);
    // The text is the source here: without this bit tekst() would clear it and have nothing to
    // rebuild it from.
    m_gelezen = TekstGemaakt;
}

void Veld::zetMoment(Moment m)
{
    zetBron(Bron::Moment);
    m_waarde = m;
}

void Veld::zetDatum(std::int64_t dag)
{
    zetBron(Bron::Datum);
    m_waarde = dag;
}

void Veld::zetTijd(std::int64_t seconden)
{
    zetBron(Bron::Tijd);
    // The second modulo brings negative times into the day: -600 gives 85800, shown as 23:50:00.
    m_waarde = (seconden % kSecPerDag + kSecPerDag) % kSecPerDag;
}

void Veld::zetGeheel(std::int64_t n)
{
    zetBron(Bron::Geheel);
    m_waarde = n;
}

void Veld::zetGetal(double x, int minCijfers, int decimalen)
{
    zetBron(Bron::Getal);
    // An infinity or a NaN has no decimal text and is stored as 0.
    m_getal = std::isfinite(x) ? x : 0;
    m_minCijfers = std::int8_t(minCijfers);
    m_decimalen = std::int8_t(decimalen);
}

void Veld::zetNettoTijd(Moment m, std::int64_t miljoensten)
{
    zetBron(Bron::NettoTijd);
    m_moment = m;
    m_waarde = miljoensten;
}

void Veld::maakEenheden() const
{
    if (m_gelezen & EenhedenBekend)
        return;
    // Set before the attempt, so that a number whose units do not fit is not tried again.
    m_gelezen |= EenhedenBekend;
    // 10^18 is the largest power of ten in a signed 64-bit integer.
    if (m_decimalen > 18)
        return;
    if (const auto e = afgerondeEenheden(m_getal, m_decimalen)) {
        m_eenheden = *e;
        m_heeftEenheden = true;
    }
}

const std::string &Veld::tekst() const
{
    if (m_gelezen & TekstGemaakt)
        return m_tekst;
    // Text of an earlier value may still be here, and some cases below append.
    m_tekst.clear();
    switch (m_bron) {
    case Bron::Tekst:
        break;
    case Bron::Moment:
        m_tekst = momentTekst(m_waarde);
        break;
    case Bron::Datum:
        m_tekst = datumTekst(m_waarde);
        break;
    case Bron::Tijd:
        m_tekst = tijdTekst(m_waarde);
        break;
    case Bron::Geheel:
        m_tekst = std::to_string(m_waarde);
        break;
    case Bron::Getal:
        maakEenheden();
        if (m_heeftEenheden)
            eenhedenErbij(m_tekst, m_eenheden, m_minCijfers, m_decimalen);
        else
            m_tekst = vastFormaat(m_getal, m_minCijfers, m_decimalen);
        break;
    case Bron::NettoTijd:
        momentCijfersErbij(m_tekst, m_moment);
        m_tekst += '.';
        cijfersErbij(m_tekst, m_waarde, 6);
        break;
    }
    m_gelezen |= TekstGemaakt;
    return m_tekst;
}

bool Veld::isLeeg() const
{
    return m_bron == Bron::Tekst || m_bron == Bron::Getal ? isLeegNaBijsnijden(tekst()) : false;
}

std::optional<Moment> Veld::moment() const
{
    // A moment outside the writable days gives what its text reads as, like a typed one.
    if (m_bron == Bron::Moment && isSchrijfbareDag(dagVan(m_waarde)))
        return m_waarde;
    if (!(m_gelezen & GelezenMoment)) {
        m_leesMoment = leesMoment(tekst());
        m_gelezen |= GelezenMoment;
    }
    return m_leesMoment;
}

std::optional<std::int64_t> Veld::datum() const
{
    if (m_bron == Bron::Datum && isSchrijfbareDag(m_waarde))
        return m_waarde;
    if (!(m_gelezen & GelezenDatum)) {
        m_leesDatum = leesDatum(tekst());
        m_gelezen |= GelezenDatum;
    }
    return m_leesDatum;
}

std::optional<int> Veld::tijd() const
{
    // zetTijd has already wrapped the value to within one day, so it fits an int.
    if (m_bron == Bron::Tijd)
        return int(m_waarde);
    if (!(m_gelezen & GelezenTijd)) {
        m_leesTijd = leesTijd(tekst());
        m_gelezen |= GelezenTijd;
    }
    return m_leesTijd;
}

double Veld::voorloopGetal() const
{
    switch (m_bron) {
    case Bron::Geheel:
        return double(m_waarde);
    case Bron::Getal:
        maakEenheden();
        // Integer division drops the decimals: 12,75 is 1275 units at two decimals and gives 12;
        // -0,4 is -4 units at one decimal and gives -0.0.
        if (m_heeftEenheden) {
            // The whole part of the text, a minus sign in front of a zero
            // included.
            const double heel = double(m_eenheden / machtVanTien(m_decimalen));
            return m_eenheden < 0 && heel == 0 && m_minCijfers > 0 ? -0.0 : heel;
        }
        break;
    default:
        break;
    }
    if (!(m_gelezen & GelezenVoorloop)) {
        m_leesVoorloop = ::voorloopGetal(tekst());
        m_gelezen |= GelezenVoorloop;
    }
    return m_leesVoorloop;
}

double Veld::getalOf0() const
{
    switch (m_bron) {
    case Bron::Geheel:
        return double(m_waarde);
    case Bron::Getal:
        maakEenheden();
        // One exact division gives the double nearest to the decimal text,
        // as reading it does.
        if (m_heeftEenheden)
            return double(m_eenheden) / double(machtVanTien(m_decimalen));
        break;
    default:
        break;
    }
    if (!(m_gelezen & GelezenGetal)) {
        m_leesGetal = ::getalOf0(tekst());
        m_gelezen |= GelezenGetal;
    }
    return m_leesGetal;
}

std::optional<Veld::Eenheden> Veld::eenheden() const
{
    if (m_bron != Bron::Getal)
        return std::nullopt;
    maakEenheden();
    if (!m_heeftEenheden)
        return std::nullopt;
    return Eenheden{m_eenheden, m_decimalen};
}

std::optional<Veld::NettoTijd> Veld::nettoTijd() const
{
    if (m_bron != Bron::NettoTijd)
        return std::nullopt;
    return NettoTijd{m_moment, m_waarde};
}
