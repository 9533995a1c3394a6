#include "entry/ondklok.h"

#include "base/messages.h"
#include "base/snelh.h"
#include "base/verutil2.h"
#include "frame/datmod.h"

namespace {

// An item "DD-MM   hh:mm": the day DDMM and the time hhmm00.
QString dagVan(const QString &item)
{
    return item.mid(0, 2) + item.mid(3, 2);
}

QString tijdVan(const QString &item)
{
    return item.mid(8, 2) + item.mid(11, 2) + QStringLiteral("00");
}

} // namespace

bool KlokInvoer::LeesMoederklok(const QString &vluchtcode)
{
    m_aanslagen.clear();
    m_afslagen.clear();
    Table &lossing = m_dm.tbLossingen;
    lossing.ensureOpen();
    if (!lossing.findKey({vluchtcode})) {
        m_msg.showMessage(QStringLiteral("Geen lossingsgegevens gevonden van deze vlucht"));
        return false;
    }
    const auto vul = [&](const QString &soort, QStringList &lijst) {
        for (int i = 1; i <= 3; ++i) {
            const QString naam = soort + QString::number(i);
            const QString uur = lossing.str(naam + QStringLiteral("Uur"));
            if (uur.isEmpty())
                continue;
            lijst << lossing.str(naam + QStringLiteral("Dag")) + QLatin1Char('-') +
                         lossing.str(naam + QStringLiteral("Maand")) + QStringLiteral("   ") + uur + QLatin1Char(':') +
                         lossing.str(naam + QStringLiteral("Minuut"));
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
    if (!tekst.isEmpty())
        m_msg.inform(tekst, QStringLiteral("Moederklokgegevens ontbreken"), MessageService::Kind::Error);
    return true;
}

QString KlokInvoer::AfslagtijdVan(const QString &item)
{
    return tijdVan(item);
}

bool KlokInvoer::VoegKlokToe(const QString &kloknummer, const QString &aanslagItem, const QString &afslagItem,
                             const QString &lkAfslagtijd, int kloktype)
{
    Table &deelnemer = m_dm.tbUDP1;
    if (!deelnemer.isOpen() || !deelnemer.hasRow())
        return false;
    const std::optional<int> nummer = StriktGetal(kloknummer);
    if (!nummer) {
        m_msg.showMessage(QStringLiteral("Ongeldig kloknummer"));
        return false;
    }
    const QString lidnummer = deelnemer.str(QStringLiteral("Lidnummer"));
    const QString aanslagdag = dagVan(aanslagItem);
    const QString aanslagtijd = tijdVan(aanslagItem);
    const QString afslagdag = dagVan(afslagItem);
    const QString afslagtijd = tijdVan(afslagItem);

    Table &klokken = m_dm.tbUDP3;
    klokken.ensureOpen();
    klokken.insert();
    klokken.setValue(QStringLiteral("Inkorfcentrum"), deelnemer.str(QStringLiteral("Inkorfcentrum")));
    klokken.setValue(QStringLiteral("Lidnummer"), lidnummer);
    klokken.setValue(QStringLiteral("Kloknummer"), *nummer);
    klokken.setValue(QStringLiteral("MKAanslagdag"), aanslagdag);
    klokken.setValue(QStringLiteral("MKAanslagtijd"), aanslagtijd);
    klokken.setValue(QStringLiteral("LKAanslagdag"), aanslagdag);
    klokken.setValue(QStringLiteral("LKAanslagtijd"), aanslagtijd);
    klokken.setValue(QStringLiteral("MKAfslagdag"), afslagdag);
    klokken.setValue(QStringLiteral("MKAfslagtijd"), afslagtijd);
    klokken.setValue(QStringLiteral("LKAfslagdag"), afslagdag);
    klokken.setValue(QStringLiteral("LKAfslagtijd"), lkAfslagtijd);
    klokken.setValue(QStringLiteral("Kloktype"), kloktype);
    try {
        klokken.post();
    } catch (const TableError &) {
        if (klokken.state() == Table::State::Insert)
            klokken.cancel();
        return false;
    }
    // A number outside 1 to 4 was removed again by the table's rule.
    if (!klokken.findKey({lidnummer, *nummer}))
        return false;
    ControleerVerloop(m_msg, aanslagdag, aanslagtijd, afslagdag, afslagtijd, afslagdag, lkAfslagtijd, kloktype);
    return true;
}

bool KlokInvoer::ControleerVerloop(MessageService &messages, const QString &mkAanslagdag, const QString &mkAanslagtijd,
                                   const QString &mkAfslagdag, const QString &mkAfslagtijd, const QString &lkAfslagdag,
                                   const QString &lkAfslagtijd, int kloktype)
{
    TSnelheid snelheid;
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
