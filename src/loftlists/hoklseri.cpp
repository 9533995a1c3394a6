/*
 * Turns a typed start and end ring into a run of new rows in the register. The start check splits
 * its ring into prefix, digit count and number and keeps these as state; the end check measures
 * the other ring against that state, so it must come second. Adding runs the end check itself,
 * then rebuilds each ring from the kept parts.
 */
#include "loftlists/hoklseri.h"

#include "base/messages.h"
#include "base/table.h"
#include "loftlists/hoklijst.h"

namespace {

constexpr int kGrootsteAfstand = 200;

bool IsCijfer(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool AlleenCijfers(QStringView tekst)
{
    for (QChar c : tekst)
        if (!IsCijfer(c))
            return false;
    return !tekst.isEmpty();
}

} // namespace

bool HoklijstSerie::ControleerBeginRing(const QString &begin)
{
    if (begin.isEmpty())
        return true;
    // Walks back over the trailing digits: "AB-0098" gives a prefix of 3, 4 digits and number 98.
    // The split is kept only once the digit count has passed, so a refused ring leaves the earlier
    // one in force.
    int voorloop = int(begin.size());
    while (voorloop > 0 && IsCijfer(begin.at(voorloop - 1)))
        --voorloop;
    const int cijfers = int(begin.size()) - voorloop;
    if (cijfers < 2) {
        m_messages.showMessage(QStringLiteral("Ongeldig startringnummer"));
        return false;
    }
    m_begin = begin;
    m_voorloopLengte = voorloop;
    m_aantalCijfers = cijfers;
    m_beginNummer = begin.mid(voorloop).toInt();
    return true;
}

bool HoklijstSerie::ControleerEindRing(const QString &eind)
{
    if (eind.isEmpty())
        return true;
    if (eind.size() != m_begin.size() || eind.left(m_voorloopLengte) != m_begin.left(m_voorloopLengte))
        throw KorvelError(QStringLiteral("Ongeldig eindringnummer"));
    const QString staart = eind.mid(m_voorloopLengte, m_aantalCijfers);
    if (!AlleenCijfers(staart)) {
        m_messages.showMessage(QStringLiteral(" Eind ringnummer is niet numeriek! "));
        return false;
    }
    m_eindNummer = staart.toInt();
    if (m_eindNummer < m_beginNummer) {
        m_messages.showMessage(QStringLiteral(" Het tweede ringnummer is kleiner dan het eerste!"));
        return false;
    }
    if (m_eindNummer - m_beginNummer > kGrootsteAfstand) {
        m_messages.showMessage(QStringLiteral("Serie is te groot"));
        return false;
    }
    return true;
}

int HoklijstSerie::VoegSerieToe(const QString &vernr, const QString &lidnr, const QString &jaar, const QString &eind,
                                const QString &land)
{
    if (!ControleerEindRing(eind))
        return -1;
    const QString voorloop = m_begin.left(m_voorloopLengte);
    int toegevoegd = 0;
    Table &hok = m_hoklijst;
    // A row still in edit is stored before the transaction opens, so it is not part of the series.
    Hoklijst::Bewaar(hok);
    const Hoklijst::Velden velden(hok);
    try {
        TableTransaction tx{&hok};
        for (int i = m_beginNummer; i <= m_eindNummer; ++i) {
            // Zeros in front restore the width that the number lost: 98 in 4 digits becomes
            // "0098".
            const QString nummer = voorloop + QStringLiteral("%1").arg(i, m_aantalCijfers, 10, QLatin1Char('0'));
            Hoklijst::NieuweRing(hok, velden, {vernr, lidnr, jaar, QString(), nummer});
            hok.fieldAt(velden.land).setAsString(land);
            if (Hoklijst::Bewaar(hok))
                ++toegevoegd;
        }
        tx.commit();
    } catch (...) {
        hok.cancel();
        throw;
    }
    return toegevoegd;
}
