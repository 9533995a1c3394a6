/*
 * Holds the numbers the club picker offers in tbVerSel. MaakTabel empties it, Vul adds numbers,
 * and the choice is simply the row on which a search or the grid leaves the table.
 */
#include "masterdata/versel.h"

#include "frame/datmod.h"
#include "frame/hoofd.h"

void VerSelectie::MaakTabel()
{
    Table &t = m_dm.tbVerSel;
    // The data source stays off until Vul has added its rows.
    m_dm.dsVerSel.setEnabled(false);
    t.close();
    t.setDefinition(TableDefs::verSel());
    t.create(true);
    t.open();
}

void VerSelectie::Vul(const QStringList &nummers)
{
    Table &t = m_dm.tbVerSel;
    if (!t.isOpen())
        t.open();
    {
        TableTransaction tx{&t};
        for (const QString &nummer : nummers) {
            // A number already present is skipped, so duplicates give one row and a second Vul
            // without MaakTabel extends the list.
            if (t.findKey({nummer}))
                continue;
            t.insert();
            t.setValue(QStringLiteral("Vernum"), nummer);
            t.post();
        }
        tx.commit();
    }
    t.first();
    m_dm.dsVerSel.setEnabled(true);
}

QStringList VerSelectie::ModusVerenigingen(const Hoofd &hoofd)
{
    const QString groep = hoofd.GetGroep();
    if (groep == QLatin1String("N"))
        return hoofd.InkorfVerenigingen();
    if (groep == QLatin1String("Z"))
        return hoofd.ZLUVerenigingen();
    if (groep == QLatin1String("S"))
        return hoofd.SamenspelVerenigingen();
    return {};
}

void VerSelectie::ZoekDichtstbij(const QString &vernum)
{
    Table &t = m_dm.tbVerSel;
    if (!t.isOpen())
        t.open();
    t.findNearest({vernum});
}

QString VerSelectie::GetVernum() const
{
    const Table &t = m_dm.tbVerSel;
    // The open check comes first; without a row the result is empty.
    return t.isOpen() && t.hasRow() ? t.str(QStringLiteral("Vernum")) : QString();
}
