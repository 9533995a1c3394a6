#include "loftlists/reorganisatie.h"

#include "base/table.h"
#include "frame/datmod.h"
#include "loftlists/hoklijst.h"

#include <algorithm>
#include <vector>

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

    // A row of one table as values of the other, field by field of the same
    // name: a text as stored, a flag or number as stored or empty.
    const auto velden = [&def](Table &t) {
        QList<int> posities;
        for (const FieldDef &f : def.fields)
            posities << t.fieldIndex(f.name);
        return posities;
    };
    const QList<int> register_ = velden(hoklijst), kopie = velden(tmpHok);
    const int voorloop = tmpHok.fieldIndex(QStringLiteral("RingVoorloop"));
    const auto lees = [&def](const RowReader &rij, const QList<int> &uit, std::vector<RowValue> &in,
                             const QList<int> &inPos) {
        std::fill(in.begin(), in.end(), RowValue());
        for (int i = 0; i < uit.size(); ++i) {
            if (uit[i] < 0 || inPos[i] < 0)
                continue;
            RowValue &w = in[std::size_t(inPos[i])];
            if (def.fields[i].type == FieldType::Text || def.fields[i].type == FieldType::Memo)
                w = RowValue::of(rij.text(uit[i]));
            else if (!rij.isNull(uit[i]))
                w = RowValue::number(rij.integer(uit[i]));
        }
    };
    std::vector<RowValue> naarKopie(std::size_t(tmpHok.fieldCount()));
    std::vector<RowValue> naarRegister(std::size_t(hoklijst.fieldCount()));
    std::vector<RowValue> sleutel;

    try {
        TableTransaction tx{&hoklijst, &tmpHok};
        // Every row with a prefix moves out of the register. Within one ring
        // the prefixes come in ascending order, so the last one written to
        // the scratch table, the highest, stays there.
        FilterCondition metVoorloop;
        metVoorloop.field = QStringLiteral("RingVoorloop");
        metVoorloop.op = FilterCondition::Op::NotEqual;
        metVoorloop.value = QString();
        {
            RowReader rij(hoklijst, ~quint64(0), {}, {}, {metVoorloop});
            while (rij.next()) {
                lees(rij, register_, naarKopie, kopie);
                naarKopie[std::size_t(voorloop)] = RowValue::of(QStringView());
                if (!tmpHok.insertRowIfNew(naarKopie)) {
                    sleutel.clear();
                    for (const QString &k : def.primaryKey)
                        sleutel.push_back(naarKopie[std::size_t(tmpHok.fieldIndex(k))]);
                    tmpHok.deleteKey(sleutel);
                    tmpHok.insertRow(naarKopie);
                }
            }
        }
        hoklijst.deleteRows({metVoorloop});

        // Back into the register wherever the ring has no row left.
        {
            RowReader rij(tmpHok);
            while (rij.next()) {
                lees(rij, kopie, naarRegister, register_);
                hoklijst.insertRowIfNew(naarRegister);
            }
        }
        tx.commit();
    } catch (...) {
        hoklijst.cancel();
        tmpHok.cancel();
        throw;
    }
    hoklijst.first();
}
