/*
 * Turns day and time texts into seconds of a 365-day year, derives from three such moments a
 * running time and a deviation, and weighs the deviation against a tolerance that grows with the
 * running time. BerekenVerloop must return Goed first: it stores the moments, deviation and clock
 * type that VerloopToegestaan and GetToegestaanVerloop read. The conversion of a single moment and
 * the number formatting use no stored state and can be called on their own.
 */
#include "base/snelh.h"

#include "base/jaarwissel.h"
#include "base/verutil2.h"

#include <cmath>

namespace {

// Days before each month, February always 28 days.
constexpr int kDagenVoorMaand[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr qint32 kSecondenPerJaar = 365 * 86400;

// The decimal constants of the old tolerance rule, as written (not 1/28800
// and 1/1200): tolerances at the edge depend on them.
constexpr double kFactorKwarts = 0.00003472;
constexpr double kFactorMechanisch = 0.00083333;

} // namespace

std::optional<qint32> TSnelheid::moment(const QString &dag, const QString &tijd)
{
    QString seconde;
    if (tijd.size() == 4)
        seconde = QStringLiteral("00");
    else if (tijd.size() == 6)
        seconde = tijd.mid(4, 2);
    const std::optional<int> d = StriktGetal(dag.mid(0, 2));
    const std::optional<int> m = StriktGetal(dag.mid(2, 2));
    const std::optional<int> h = StriktGetal(tijd.mid(0, 2));
    const std::optional<int> n = StriktGetal(tijd.mid(2, 2));
    const std::optional<int> s = StriktGetal(seconde);
    if (!d || !m || !h || !n || !s)
        return std::nullopt;
    // The month has to be checked before it serves as an index into kDagenVoorMaand.
    if (*h < 0 || *h > 23 || *n < 0 || *n > 59 || *s < 0 || *s > 59 || *m < 1 || *m > 12)
        return std::nullopt;
    // Day 01 of month 03 at 0130 gives (59 + 1 - 1) * 86400 + 5400 = 5103000.
    return (kDagenVoorMaand[*m - 1] + *d - 1) * 86400 + *h * 3600 + *n * 60 + *s;
}

int TSnelheid::SecondenInJaar(const QString &dag, const QString &tijd)
{
    return moment(dag, tijd).value_or(-1);
}

int TSnelheid::BerekenVerloop(const QString &mkAanslagdag, const QString &mkAanslagtijd, const QString &mkAfslagdag,
                              const QString &mkAfslagtijd, const QString &lkAfslagdag, const QString &lkAfslagtijd,
                              const QString &kloktype)
{
    m_kloktype = kloktype;
    const std::optional<qint32> aanslag = moment(mkAanslagdag, mkAanslagtijd);
    if (!aanslag)
        return OngeldigAanslagMoederklok;
    // The members are filled as the checks pass. After an early return m_looptijd and m_verloop
    // still hold the values of the call before.
    m_aanslagMoederklok = *aanslag;
    // A clock set in December and unset in January: the unset moments count
    // on from the end of the year of the setting.
    const int aanslagMaand = StriktGetal(mkAanslagdag.mid(2, 2)).value_or(0);
    // Set on 31 December 23:00 (31532400) and stopped on 1 January 01:00 (3600): shifted by one
    // year the stop becomes 31539600, a running time of 7200 seconds.
    const auto inJaarVanAanslag = [aanslagMaand](const QString &dag, qint32 seconden) {
        return seconden + JaarVerschuiving(StriktGetal(dag.mid(2, 2)).value_or(0), aanslagMaand) * kSecondenPerJaar;
    };
    const std::optional<qint32> afslag = moment(mkAfslagdag, mkAfslagtijd);
    if (!afslag)
        return OngeldigAfslagMoederklok;
    m_afslagMoederklok = inJaarVanAanslag(mkAfslagdag, *afslag);
    const std::optional<qint32> klok = moment(lkAfslagdag, lkAfslagtijd);
    if (!klok)
        return OngeldigAfslagKlok;
    m_afslagKlok = inJaarVanAanslag(lkAfslagdag, *klok);
    m_looptijd = m_afslagMoederklok - m_aanslagMoederklok;
    m_verloop = std::abs(m_afslagKlok - m_afslagMoederklok);
    return Goed;
}

qint32 TSnelheid::GetToegestaanVerloop() const
{
    // For "1" or "2" a day gives 86400 * 0.00003472 = 2.9998, rounded to 3. At 43200 seconds the
    // product is 1.4999 and the tolerance 1, where an exact 1/28800 would give 2.
    const double factor = (m_kloktype == QLatin1String("1") || m_kloktype == QLatin1String("2")) ? kFactorKwarts
                                                                                                 : kFactorMechanisch;
    // The product passes through single precision before the half is added.
    const float product = float(double(m_looptijd) * factor);
    return qint32(std::floor(double(product) + 0.5));
}

bool TSnelheid::VerloopToegestaan()
{
    // Yields the same running time as BerekenVerloop, from the same stored moments; the deviation
    // is taken as it was left there.
    m_looptijd = m_afslagMoederklok - m_aanslagMoederklok;
    return m_verloop <= GetToegestaanVerloop();
}

QString TSnelheid::RealNaarTekst(int breedte, int decimalen, double waarde)
{
    double scaled = std::isfinite(waarde) ? waarde : 0.0;
    // Shifts the wanted decimals before the comma, so that floor cuts the rest: 12.3456 with 3
    // decimals becomes 12345. Floor goes down for negative values too: -0.25 with 1 decimal
    // becomes -3, shown as "-0,3".
    for (int i = 0; i < decimalen; ++i)
        scaled = scaled * 10;
    scaled = std::floor(scaled);
    const bool negative = scaled < 0;
    QString digits = QString::number(std::fabs(scaled), 'f', 0);
    const int places = qMax(decimalen, 0);
    // Guarantees a digit before the comma: 0.5 with 3 decimals gives "500", padded to "0500" and
    // split into "0,500".
    digits = digits.rightJustified(places + 1, QLatin1Char('0'));
    QString text = digits.left(digits.size() - places);
    if (places > 0)
        text += QLatin1Char(',') + digits.right(places);
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text.rightJustified(breedte, QLatin1Char(' '));
}
