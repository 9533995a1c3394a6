/*
 * Finds participants by marking the rows of tbUDP1Z and then filtering on the mark. ZoekDeelnemers
 * drops the old filter, walks the table, writes J or an empty value into Selectie and puts the
 * filter on; Open and Sluit stand around each showing. The flag m_gefilterd outlives Sluit, so the
 * next Open shows the last selection again from the marks in the table.
 */
#include "udp/zoekudp.h"

#include "base/messages.h"
#include "frame/datmod.h"

namespace {

const QString kSelectie = QStringLiteral("Selectie");

bool bevat(const QString &veld, const QString &deel)
{
    // An empty part fits any value; "jan" is found in "Jansen" because both sides go to upper
    // case.
    return deel.isEmpty() || veld.toUpper().contains(deel.toUpper());
}

} // namespace

bool ZoekVelden::isLeeg() const
{
    return lidnummer.isEmpty() && naam.isEmpty() && adres.isEmpty() && postcode.isEmpty() && woonplaats.isEmpty();
}

bool ZoekVelden::past(const QString &lidnummerVeld, const QString &naamVeld, const QString &adresVeld,
                      const QString &postcodeVeld, const QString &woonplaatsVeld) const
{
    return bevat(naamVeld, naam) && bevat(adresVeld, adres) && bevat(postcodeVeld, postcode) &&
           bevat(woonplaatsVeld, woonplaats) && bevat(lidnummerVeld, lidnummer);
}

void DeelnemerZoeker::zetFilter()
{
    Table &t = m_dm.tbUDP1Z;
    if (m_gefilterd)
        t.setFilter({FilterCondition{kSelectie, FilterCondition::Op::Equal, QStringLiteral("J")}});
    else
        t.clearFilter();
    t.first();
}

void DeelnemerZoeker::Open()
{
    Table &t = m_dm.tbUDP1Z;
    t.ensureOpen();
    zetFilter();
}

int DeelnemerZoeker::ZoekDeelnemers(const ZoekVelden &velden, ProgressSink *voortgang)
{
    if (velden.isLeeg())
        throw MeldingsFout(QStringLiteral("Geen zoekveld opgegeven!"));
    NoProgress stil;
    // Without a sink the reports go to stil, so the steps below need no null check.
    ProgressSink &meld = voortgang ? *voortgang : stil;
    meld.status(QStringLiteral("Bezig met zoeken ..."));
    meld.progress(0, 0);
    Table &t = m_dm.tbUDP1Z;
    t.ensureOpen();
    m_dm.dsUDP1Z.setEnabled(false);
    // With the filter of the previous search still on, the walk would miss the rows it hides.
    t.clearFilter();
    int gevonden = 0;
    {
        TableTransaction transactie{&t};
        for (t.first(); !t.eof(); t.next()) {
            const bool past = velden.past(t.str(QStringLiteral("Lidnummer")), t.str(QStringLiteral("Naam")),
                                          t.str(QStringLiteral("Adres")), t.str(QStringLiteral("Postcode")),
                                          t.str(QStringLiteral("Woonplaats")));
            const QString merk = past ? QStringLiteral("J") : QString();
            // Posts only rows whose mark changes, so repeating a search writes nothing.
            if (t.str(kSelectie) != merk) {
                t.edit();
                t.setValue(kSelectie, merk);
                t.post();
            }
            if (past)
                meld.progress(++gevonden, 0);
        }
        transactie.commit();
    }
    m_gefilterd = true;
    zetFilter();
    m_dm.dsUDP1Z.setEnabled(true);
    meld.status(QStringLiteral("Zoeken voltooid!"));
    meld.progress(gevonden, 0);
    return gevonden;
}

void DeelnemerZoeker::Sluit()
{
    Table &t = m_dm.tbUDP1Z;
    if (!t.isOpen())
        return;
    t.clearFilter();
    t.close();
}
