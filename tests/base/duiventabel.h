#pragma once

// A small table of pigeons and what SQLite holds of it, for the tests that
// compare two ways of writing rows.
#include "base/table.h"

#include <sqlite3.h>

namespace DuivenTabel {

inline TableDef pigeonsDef()
{
    TableDef d;
    d.fields = {textField("Lid", 4),    smallIntField("Nr"),  textField("Naam", 8), integerField("Punten"),
                floatField("Snelheid"), smallIntField("Vak"), textField("Tijd", 6)};
    d.primaryKey = {"Lid", "Nr"};
    d.indexes = {IndexDef{"OpVak", {"Vak"}, false}};
    return d;
}

// Every stored value with its storage class, as SQLite holds it.
inline QStringList stored(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid", -1, &s, nullptr);
    sqlite3_step(s);
    const QString table = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    QStringList columns;
    for (const char *c : {"Lid", "Nr", "Naam", "Punten", "Snelheid", "Vak", "Tijd"})
        columns << QStringLiteral("typeof(%1) || quote(%1)").arg(QLatin1String(c));
    const QByteArray sql = (QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM \"") + table + QStringLiteral("\" ORDER BY Lid, Nr"))
                               .toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    QStringList out;
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < 7; ++i)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)));
        out << row.join(QLatin1Char('|'));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

} // namespace DuivenTabel
