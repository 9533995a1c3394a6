#pragma once

#include <QFile>
#include <QString>
#include <sqlite3.h>

// The first column of the first row SQLite answers to a query on a table
// file, opened read only apart from the program's table layer; empty when
// there is no answer.
inline QString sqliteAntwoord(const QString &pad, const char *vraag)
{
    sqlite3 *db = nullptr;
    QString antwoord;
    if (sqlite3_open_v2(QFile::encodeName(pad).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, vraag, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            antwoord = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return antwoord;
}
