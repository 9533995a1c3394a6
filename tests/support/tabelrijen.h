#pragma once

#include "base/table.h"

#include <QList>
#include <QVariantMap>

// Every row of a table in its order as field maps (calculated fields left
// out), over all rows of a detail table whatever its master stands on. The
// table's cursor and its master link are as before afterwards.
inline QList<QVariantMap> tabelRijen(Table &t)
{
    DataSource *master = t.masterSource();
    const bool aan = master && master->isEnabled();
    if (master)
        master->setEnabled(false);
    t.ensureOpen();
    const Table::Bookmark hier = t.bookmark();
    QList<QVariantMap> out;
    for (t.first(); !t.eof(); t.next()) {
        QVariantMap rij;
        for (int i = 0; i < t.fieldCount(); ++i) {
            Field f = t.fieldAt(i);
            if (!f.isCalculated())
                rij.insert(f.name(), f.value());
        }
        out.append(rij);
    }
    if (master)
        master->setEnabled(aan);
    if (hier.valid)
        t.gotoBookmark(hier);
    return out;
}

// The row whose leading primary-key fields equal the values, compared as
// text; an empty map when there is none.
inline QVariantMap tabelRij(Table &t, const QVariantList &sleutel)
{
    const QStringList velden = t.definition().primaryKey;
    for (const QVariantMap &r : tabelRijen(t)) {
        bool gelijk = true;
        for (int i = 0; i < sleutel.size(); ++i)
            gelijk = gelijk && r.value(velden[i]).toString() == sleutel[i].toString();
        if (gelijk)
            return r;
    }
    return {};
}
