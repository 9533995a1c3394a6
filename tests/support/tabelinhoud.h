#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <utility>

// The structure and the rows of every table in a database file, one line
// each: a table without rowid in key order, the others in the order of their
// rowid, every value quoted as SQLite quotes it. Two files that hold the
// same data give the same text, however their pages lie. Without structure
// only the rows, for a test of what was written rather than of the layout.
inline QByteArray tabelInhoud(const QString &pad, bool metStructuur = true)
{
    sqlite3 *db = nullptr;
    QByteArray uit;
    if (sqlite3_open_v2(QFile::encodeName(pad).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "niet te openen\n";
    }
    const auto stap = [&](const QByteArray &sql, auto &&perRij) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            perRij(s);
        sqlite3_finalize(s);
    };
    QList<std::pair<QByteArray, bool>> tabellen;
    stap("SELECT type, name, sql FROM sqlite_master ORDER BY type, name", [&](sqlite3_stmt *s) {
        const QByteArray sql = reinterpret_cast<const char *>(sqlite3_column_text(s, 2));
        if (metStructuur)
            uit += sql + "\n";
        if (QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) == "table")
            tabellen.append({reinterpret_cast<const char *>(sqlite3_column_text(s, 1)), sql.contains("WITHOUT ROWID")});
    });
    for (const auto &[tabel, zonderRowid] : tabellen) {
        QByteArray kolommen;
        stap("SELECT name FROM pragma_table_info('" + tabel + "')", [&](sqlite3_stmt *s) {
            kolommen += (kolommen.isEmpty() ? "quote(\"" : " || '|' || quote(\"") +
                        QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) + "\")";
        });
        stap("SELECT " + kolommen + " FROM \"" + tabel + "\"" + (zonderRowid ? "" : " ORDER BY rowid"),
             [&](sqlite3_stmt *s) {
                 uit += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) + "\n";
             });
    }
    sqlite3_close(db);
    return uit;
}
