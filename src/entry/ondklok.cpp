/*
 * Reads the master clock's moments from the release record and stores a participant's clock with
 * the moments chosen from them. LeesMoederklok fills two lists, and the other methods take indexes
 * into these, so it has to run first for the flight. VoegKlokToe writes the clock to tbUDP3 and
 * then passes the same values to ControleerVerloop, which computes the deviation without reading
 * the table.
 */
#include "entry/ondklok.h"

#include "base/messages.h"
#include "base/snelh.h"
#include "base/verutil2.h"
#include "frame/datmod.h"

namespace {

// The moment at index i of a list, no moment outside it.
KlokInvoer::Moment momentVan(const QList<KlokInvoer::Moment> &lijst, qsizetype i)
{
    // The index may come from a list without a selection: -1 gives an empty day and the time "00".
    return i >= 0 && i < lijst.size() ? lijst[i] : KlokInvoer::Moment();
}

} // namespace

bool KlokInvoer::LeesMoederklok(const QString &vluchtcode)
{
    // Emptied before the lookup, so that a flight without a release does not keep the moments of
    // the one before.
    m_aanslagen.clear();
    m_afslagen.clear();
    Table &lossing = m_dm.tbLossingen;
    lossing.ensureOpen();
    if (!lossing.findKey({vluchtcode})) {
        m_msg.showMessage(QStringLiteral("Geen lossingsgegevens gevonden van deze vlucht"));
        return false;
    }
    const auto vul = [&](const QString &soort, QList<Moment> &lijst) {
        for (int i = 1; i <= 3; ++i) {
            const QString naam = soort + QString::number(i);
            // The hour decides whether a moment exists. A skipped one shifts the rest: with
            // Aanslag1 and Aanslag3 filled, Aanslag3 has index 1.
            const QString uur = lossing.str(naam + QStringLiteral("Uur"));
            if (uur.isEmpty())
                continue;
            const QString dag = lossing.str(naam + QStringLiteral("Dag"));
            const QString maand = lossing.str(naam + QStringLiteral("Maand"));
            const QString minuut = lossing.str(naam + QStringLiteral("Minuut"));
            // Day 30, month 06, hour 21 and minute 15 give the item "30-06   21:15", the day
            // "3006" and the time "211500".
            lijst.append({dag + QLatin1Char('-') + maand + QStringLiteral("   ") + uur + QLatin1Char(':') + minuut,
                          dag + maand, uur + minuut + QStringLiteral("00")});
        }
    };
    vul(QStringLiteral("Aanslag"), m_aanslagen);
    vul(QStringLiteral("Afslag"), m_afslagen);

    QString tekst;
    if (m_aanslagen.isEmpty() && m_afslagen.isEmpty())
        tekst = QStringLiteral("Er zijn geen moederklok aan- en afslagen ingebracht bij de lossingsgegevens");
    else if (m_aanslagen.isEmpty())
        tekst = QStringLiteral("Er zijn geen moederklok aanslagen ingebracht bij de lossingsgegevens");
    else if (m_afslagen.isEmpty())
        tekst = QStringLiteral("Er zijn geen moederklok afslagen ingebracht bij de lossingsgegevens");
    // Missing moments are reported but do not refuse the flight: the result is still true, and a
    // clock can be added without them.
    if (!tekst.isEmpty())
        m_msg.inform(tekst, QStringLiteral("Moederklokgegevens ontbreken"), MessageService::Kind::Error);
    return true;
}

QString KlokInvoer::AfslagtijdVan(qsizetype afslag) const
{
    return momentVan(m_afslagen, afslag).tijd;
}

bool KlokInvoer::VoegKlokToe(const QString &kloknummer, qsizetype aanslag, qsizetype afslag,
                             const QString &lkAfslagtijd, int kloktype)
{
    Table &deelnemer = m_dm.tbUDP1;
    // Without a current participant there is no member to hang the clock on; the refusal gives no
    // message here.
    if (!deelnemer.isOpen() || !deelnemer.hasRow())
        return false;
    const std::optional<int> nummer = StriktGetal(kloknummer);
    if (!nummer) {
        m_msg.showMessage(QStringLiteral("Ongeldig kloknummer"));
        return false;
    }
    const QString lidnummer = deelnemer.str(QStringLiteral("Lidnummer"));
    const Moment aan = momentVan(m_aanslagen, aanslag);
    const Moment af = momentVan(m_afslagen, afslag);

    Table &klokken = m_dm.tbUDP3;
    klokken.ensureOpen();
    klokken.insert();
    klokken.setValue(QStringLiteral("Inkorfcentrum"), deelnemer.str(QStringLiteral("Inkorfcentrum")));
    klokken.setValue(QStringLiteral("Lidnummer"), lidnummer);
    klokken.setValue(QStringLiteral("Kloknummer"), *nummer);
    klokken.setValue(QStringLiteral("MKAanslagdag"), aan.dag);
    klokken.setValue(QStringLiteral("MKAanslagtijd"), aan.tijd);
    // The set moment is written twice, once for the master and once for the participant's clock.
    // At the unset moment the two share the day, and the time may differ.
    klokken.setValue(QStringLiteral("LKAanslagdag"), aan.dag);
    klokken.setValue(QStringLiteral("LKAanslagtijd"), aan.tijd);
    klokken.setValue(QStringLiteral("MKAfslagdag"), af.dag);
    klokken.setValue(QStringLiteral("MKAfslagtijd"), af.tijd);
    klokken.setValue(QStringLiteral("LKAfslagdag"), af.dag);
    klokken.setValue(QStringLiteral("LKAfslagtijd"), lkAfslagtijd);
    klokken.setValue(QStringLiteral("Kloktype"), kloktype);
    try {
        klokken.post();
    } catch (const TableError &) {
        // A refused row may still be open as an insert; it is cancelled so that the table does not
        // stay in that state.
        if (klokken.state() == Table::State::Insert)
            klokken.cancel();
        return false;
    }
    // A number outside 1 to 4 was removed again by the table's rule.
    if (!klokken.findKey({lidnummer, *nummer}))
        return false;
    // The result is left unused, as the warning does not change that the clock is stored.
    ControleerVerloop(m_msg, aan.dag, aan.tijd, af.dag, af.tijd, af.dag, lkAfslagtijd, kloktype);
    return true;
}

bool KlokInvoer::ControleerVerloop(MessageService &messages, const QString &mkAanslagdag, const QString &mkAanslagtijd,
                                   const QString &mkAfslagdag, const QString &mkAfslagtijd, const QString &lkAfslagdag,
                                   const QString &lkAfslagtijd, int kloktype)
{
    TSnelheid snelheid;
    // Moments that cannot be computed give no warning, for example the empty day of a clock
    // without master moments.
    if (snelheid.BerekenVerloop(mkAanslagdag, mkAanslagtijd, mkAfslagdag, mkAfslagtijd, lkAfslagdag, lkAfslagtijd,
                                QString::number(kloktype)) != TSnelheid::Goed)
        return false;
    if (snelheid.VerloopToegestaan())
        return false;
    messages.inform(QStringLiteral("Let op! \n\n"
                                   "Het verloop van deze klok is groter dan het toegestaan verloop. \n\n"
                                   "Er zullen automatisch strafseconden in rekening worden gebracht. \n\n"
                                   "Controleer aan- en afslagtijden!! \n\n"),
                    QStringLiteral("Verloop controle"), MessageService::Kind::Warning);
    return true;
}
