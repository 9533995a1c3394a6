#pragma once

// What the parts of the table layer (table*.cpp) share: SQLite's handles,
// value conversions and the open files. Not for use outside the table layer.

#include "base/cp1252.h"
#include "base/table.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <cstring>

namespace TableIntern {

// A name in SQL text, quoted; never a value.
QString quoted(const QString &identifier);

// An empty text that binds as '' rather than as NULL.
inline QString emptyText()
{
    return QStringLiteral("");
}

QString trimTrailingBlanks(const QString &s);

// The text without its trailing blanks. The fields of fixed-width lines
// often end in runs of blanks, so four of them are looked at a step.
inline QStringView withoutTrailingBlanks(QStringView text)
{
    const char16_t *d = text.utf16();
    qsizetype n = text.size();
    constexpr quint64 fourBlanks = 0x0020002000200020ull;
    for (quint64 four; n >= 4; n -= 4) {
        std::memcpy(&four, d + n - 4, sizeof four);
        if (four != fourBlanks)
            break;
    }
    while (n > 0 && d[n - 1] == u' ')
        --n;
    return text.first(n);
}

// A text as a text field of the size keeps it: cut to the size with its
// characters whole, trailing blanks gone.
inline QStringView keptText(QStringView text, int size)
{
    if (size > 0 && text.size() > size)
        text.truncate(wholeCharsLength(text, size));
    return withoutTrailingBlanks(text);
}

// Whether a whole number lies within the range of a whole-number field
// (SmallInt or Integer); false for a field of another type.
inline bool inWholeNumberRange(FieldType t, qlonglong v)
{
    if (t == FieldType::SmallInt)
        return v >= -32768 && v <= 32767;
    return t == FieldType::Integer && v >= -2147483648LL && v <= 2147483647LL;
}

inline bool isNumberType(FieldType t)
{
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::Float || t == FieldType::Logical;
}

inline bool isTextType(FieldType t)
{
    return t == FieldType::Text || t == FieldType::Memo;
}

// Float text as the old engine shows it: up to 15 significant digits, the
// Dutch decimal comma, an exponent only for very large or small values.
QString formatFloat(double v);
bool parseFloat(const QString &text, double &out);
bool parseBool(const QString &text, bool &out);

// A stored value as Field::asString, Field::asInteger and Field::asFloat read
// it from a field of this type (a null number reads as 0 and as the empty
// text).
QString textOfValue(FieldType type, const QVariant &value);
int integerOfValue(FieldType type, const QString &fieldName, const QVariant &value);
double floatOfValue(FieldType type, const QString &fieldName, const QVariant &value);

// What an SQLite result code means for the user, in Dutch; for a failed
// read, write or opening with the system's cause where the system gave one.
QString describeSqlite(int code, sqlite3 *db);

QString absolutePath(const QString &path);

// Values cross into SQLite by type and position: a null QString or an
// invalid QVariant binds NULL, numbers as numbers, and text as UTF-8 that the
// caller's buffer holds until the statement is reset, so that SQLite neither
// converts nor copies it. textRoom is what a value needs of that buffer;
// bindValue writes the text at out and returns where the next one goes.
inline qsizetype textRoom(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? 3 * static_cast<const QString *>(value.constData())->size() : 0;
}
char *bindValue(sqlite3_stmt *statement, int position, const QVariant &value, char *out);
// UTF-16 to UTF-8 at out (at most 3 bytes per unit); returns the end.
char *toUtf8(QStringView text, char *out);
// The same for a line text, checked in the same pass: null when the text
// holds a control character or a character Windows-1252 lacks (lineTextRefusal
// names it).
char *lineTextToUtf8(QStringView text, char *out);
// toUtf8, or lineTextToUtf8 for a line text, with printable ASCII (nearly
// every text) copied in place without a call.
inline char *textToUtf8(QStringView text, char *out, bool lineText)
{
    char *p = out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (char16_t(u - 0x20) >= 0x5F)
            return lineText ? lineTextToUtf8(text, out) : toUtf8(text, out);
        *p++ = char(u);
    }
    return p;
}
// The same for a value whose type the caller has looked up already.
char *bindValue(sqlite3_stmt *statement, int position, const QVariant &value, int typeId, char *out);
// A column of the current result row: integer, float, text, blob or null.
// last, when given, is the text this column had in the row read before; it
// is shared when the text is the same and replaced when not.
QVariant columnValue(sqlite3_stmt *statement, int column, QString *last = nullptr);

// What a field without a value is stored as: key fields and text fields
// never hold null, so that key order and comparisons stay total.
enum class Blank : quint8 { EmptyText, Zero, Null };

inline void bindBlank(sqlite3_stmt *statement, int position, Blank blank)
{
    switch (blank) {
    case Blank::EmptyText:
        sqlite3_bind_text(statement, position, "", 0, SQLITE_STATIC);
        break;
    case Blank::Zero:
        sqlite3_bind_int64(statement, position, 0);
        break;
    case Blank::Null:
        sqlite3_bind_null(statement, position);
        break;
    }
}

// The master values of a detail whose master has no row: it shows no rows.
inline const QString &noMasterRow()
{
    static const QString marker = QStringLiteral("\x01no-master-row");
    return marker;
}

inline bool isNoMasterRow(const QVariantList &values)
{
    return values.size() == 1 && values[0].typeId() == QMetaType::QString && values[0].toString() == noMasterRow();
}

// One run of a prepared statement: it is reset when the run ends, whatever
// way it ends, so a statement never holds a read lock between calls.
class Run
{
public:
    explicit Run(sqlite3_stmt *statement) : m_statement(statement) {}
    ~Run() { sqlite3_reset(m_statement); }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
    sqlite3_stmt *statement() const { return m_statement; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_statement); }

private:
    sqlite3_stmt *m_statement;
};

// Prepares, runs to its end and finalizes a statement without values; the
// result code of the first failure, or SQLITE_OK.
int execOnce(sqlite3 *db, const QString &sql);

// A new number for a route (below); never used twice in a run.
quint64 newRoute();

} // namespace TableIntern

// One open database file, shared by every table object on it, so that two
// objects on one file (a participant table and its search copy) see each
// other's writes and share a transaction.
//
// While a transaction over several files runs, the files are attached to the
// connection of the first one (the host) and every table on them works
// through the host's handle under the file's schema name: SQLite then
// commits all files at once through its super-journal, or none. The route
// number changes whenever the handle or schema a file is reached by changes,
// so that tables know to prepare their statements again.
struct Table::Connection : std::enable_shared_from_this<Table::Connection>
{
    QString path;
    sqlite3 *db = nullptr;
    quint64 generation = 1; // bumped by every write; fetched-ahead rows check it
    quint64 route = TableIntern::newRoute();
    int txDepth = 0; // on this handle, when it holds the transaction

    Connection *host = nullptr;                 // while attached to another file's handle
    QByteArray schema = "main";                 // the file's name on the handle in use
    QList<std::shared_ptr<Connection>> members; // on a host: the files attached to it

    ~Connection();

    sqlite3 *handle() const { return host ? host->db : db; }
    // The connection whose handle holds the file's transaction.
    Connection &owner() { return host ? *host : *this; }
    // The file's table name qualified by its schema, for SQL text.
    QString qualified(const QString &table) const;
};

namespace TableIntern {

// True while some table object has the file open.
bool connectionAlive(const QString &path);
// Sets SQLite up for the table layer; called before any file is opened.
void prepareSqlite();
// Opens a handle on the file (sqlite3_open_v2's flags and result) for the
// table layer: every file may have come from elsewhere, a backup or another
// computer, so each handle takes SQLite's defences for such files. The
// caller closes the handle, also when the open failed.
int openHandle(const QString &path, int flags, sqlite3 **db);
// The open connection to the file, or a new one; throws TableError.
std::shared_ptr<Table::Connection> connect(const QString &path);
// Rolls back the transaction the connection's handle holds, over every file
// attached to it, and sends those files back to their own handles.
void rollbackTransaction(Table::Connection &owner) noexcept;

} // namespace TableIntern

// The order the cursor walks: the index's fields, then the primary key's
// fields that the index lacks (or the row id), so that every row has one
// place. Made once per structure and index.
struct Table::Order
{
    QStringList columns;  // SQL expressions, collation included
    QList<int> positions; // position of each column in a row
    QStringList plain;    // the bare column names
    QString columnList;   // every data column (and the row id), for SELECT
    QString ascending;    // ORDER BY text, both ways
    QString descending;
    bool caseInsensitive = false; // the index compares text without case
};

// The statements that write one row or test a key, made once per structure
// and per way the file is reached, and kept prepared: the work of every row
// uses them.
struct Table::Statements
{
    QString insert;
    QString update;
    QString updateInPlace; // the fields outside the key, for a row that keeps its key
    QList<int> inPlaceFields;
    quint64 keyFields = 0; // the key's fields among the first 64
    // Updates of some fields of a row that keeps its key, by the fields.
    QHash<quint64, sqlite3_stmt *> updateSome;
    // The same, writing only when one of the fields differs from the value.
    QHash<quint64, sqlite3_stmt *> updateSomeChanged;
    QString remove;
    QString keyExists;
    QList<bool> keyOrIndex;          // per data field: part of the key or an index
    QList<TableIntern::Blank> blank; // per data field
    QList<int> afterPostWhenEmpty;   // the positions of setAfterPostOnlyWhenEmpty's fields
    qsizetype textRoom = 0;          // the UTF-8 bytes of the texts of a row of the fields' widths

    sqlite3_stmt *insertStatement = nullptr;
    sqlite3_stmt *updateStatement = nullptr;
    sqlite3_stmt *updateInPlaceStatement = nullptr;
    sqlite3_stmt *removeStatement = nullptr;
    sqlite3_stmt *keyExistsStatement = nullptr;
    // The key search by the first k fields of the walk order, at k.
    QList<sqlite3_stmt *> findKey;

    Statements() = default;
    Statements(const Statements &) = delete;
    Statements &operator=(const Statements &) = delete;
    ~Statements()
    {
        clearFindKey();
        for (sqlite3_stmt *s : std::as_const(updateSome))
            sqlite3_finalize(s);
        for (sqlite3_stmt *s : std::as_const(updateSomeChanged))
            sqlite3_finalize(s);
        for (sqlite3_stmt *s :
             {insertStatement, updateStatement, updateInPlaceStatement, removeStatement, keyExistsStatement})
            sqlite3_finalize(s);
    }
    void clearFindKey()
    {
        for (sqlite3_stmt *s : std::as_const(findKey))
            sqlite3_finalize(s);
        findKey.clear();
    }
};

// A statement run for a table: values bound by position, a failure thrown as
// the table's error naming what was being done.
class Table::Query : public TableIntern::Run
{
public:
    Query(Table &table, const QString &sql, const QVariantList &params, const QString &what)
        : Query(table, table.prepared(sql), params, what)
    {}
    Query(Table &table, sqlite3_stmt *statement, const QVariantList &params, const QString &what)
        : Run(statement), m_table(table), m_what(what)
    {
        qsizetype room = 0;
        for (const QVariant &v : params)
            room += TableIntern::textRoom(v);
        m_text.resize(room);
        char *out = m_text.data();
        for (int i = 0; i < params.size(); ++i)
            out = TableIntern::bindValue(statement, i + 1, params[i], out);
    }
    // True for a row, false at the end; throws on failure.
    bool next()
    {
        const int rc = step();
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw m_table.sqlError(m_what, rc);
    }

private:
    Table &m_table;
    QString m_what;
    QVarLengthArray<char, 512> m_text;
};
