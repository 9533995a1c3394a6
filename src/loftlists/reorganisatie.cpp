#include "loftlists/reorganisatie.h"

#include "base/table.h"
#include "frame/datmod.h"
#include "loftlists/hoklijst.h"

TableDef TmpHokDefinitie()
{
    TableDef d = TableDefs::hoklijsten();
    d.indexes.clear();
    return d;
}

void ReorganiseerHoklijsten(Table &hoklijst, Table &tmpHok)
{
    const TableDef def = TmpHokDefinitie();
    tmpHok.close();
    tmpHok.setDefinition(def);
    tmpHok.create(true);
    tmpHok.open();

    hoklijst.open();
    Hoklijst::Bewaar(hoklijst);
    hoklijst.clearFilter();

    // Both tables by the same field positions.
    QList<int> van, naar;
    for (const FieldDef &f : def.fields) {
        van << hoklijst.fieldIndex(f.name);
        naar << tmpHok.fieldIndex(f.name);
    }
    const QString kVoorloop = QStringLiteral("RingVoorloop");
    const int voorloop = tmpHok.fieldIndex(kVoorloop);
    const auto kopieer = [&](Table &uit, const QList<int> &uitPos, Table &in, const QList<int> &inPos) {
        for (int i = 0; i < uitPos.size(); ++i)
            if (uitPos[i] >= 0 && inPos[i] >= 0)
                in.fieldAt(inPos[i]).setValue(uit.fieldAt(uitPos[i]).value());
    };

    try {
        TableTransaction tx{&hoklijst, &tmpHok};
        // Every row with a prefix moves out of the register. Within one ring
        // the prefixes come in ascending order, so the last one written to
        // the scratch table, the highest, stays there.
        FilterCondition metVoorloop;
        metVoorloop.field = kVoorloop;
        metVoorloop.op = FilterCondition::Op::NotEqual;
        metVoorloop.value = QString();
        hoklijst.setFilter({metVoorloop});
        for (hoklijst.first(); hoklijst.hasRow();) {
            const QVariantList sleutel{hoklijst.value(QStringLiteral("Vernr")), hoklijst.value(QStringLiteral("Lidnr")),
                                       hoklijst.value(QStringLiteral("RingJaar")), QString(),
                                       hoklijst.value(QStringLiteral("RingNummer"))};
            if (tmpHok.hasKey(sleutel) && tmpHok.findKey(sleutel))
                tmpHok.edit();
            else
                tmpHok.insert();
            kopieer(hoklijst, van, tmpHok, naar);
            tmpHok.fieldAt(voorloop).setValue(QString());
            tmpHok.post();
            hoklijst.del();
        }
        hoklijst.clearFilter();

        // Back into the register wherever the ring has no row left.
        for (tmpHok.first(); !tmpHok.eof(); tmpHok.next()) {
            const QVariantList sleutel{tmpHok.value(QStringLiteral("Vernr")), tmpHok.value(QStringLiteral("Lidnr")),
                                       tmpHok.value(QStringLiteral("RingJaar")), QString(),
                                       tmpHok.value(QStringLiteral("RingNummer"))};
            if (hoklijst.hasKey(sleutel))
                continue;
            hoklijst.insert();
            kopieer(tmpHok, naar, hoklijst, van);
            hoklijst.post();
        }
        tx.commit();
    } catch (const KorvelError &) {
        hoklijst.cancel();
        tmpHok.cancel();
        hoklijst.clearFilter();
        throw;
    }
    hoklijst.first();
}
