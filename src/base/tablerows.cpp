// Walking the rows of a table by position, without a row of values.
#include "base/tableintern.h"

#include "base/cp1252.h"

#include <charconv>

using namespace TableIntern;

namespace {

// The digits of a whole number as QString::number writes them, in room.
QByteArrayView digitsOf(qint64 n, std::array<char, 24> &room)
{
    return QByteArrayView(room.data(), std::to_chars(room.data(), room.data() + room.size(), n).ptr);
}

} // namespace

RowReader::Kind RowReader::kindOf(FieldType type)
{
    if (isTextType(type))
        return Kind::Text;
    if (type == FieldType::SmallInt || type == FieldType::Integer)
        return Kind::WholeNumber;
    return type == FieldType::Logical ? Kind::Logical : Kind::Other;
}

RowReader::RowReader(Table &table) : RowReader(table, ~quint64(0))
{}

RowReader::RowReader(Table &table, quint64 fields) : RowReader(table, fields, {}, {})
{}

RowReader::RowReader(Table &table, quint64 fields, const QVariantList &start, const QVariantList &end,
                     const QList<FilterCondition> &where)
    : m_table(table)
{
    table.requireOpen("de rijen te lezen");
    table.checkBrowseMode();
    if (table.m_filterFunction)
        throw TableError(
            QStringLiteral("Tabel \"%1\" heeft een filter in code en kan niet rij voor rij worden gelezen.")
                .arg(table.m_fileName));
    table.syncMaster();
    table.followRoute();
    const Table::Order &o = table.currentOrder();
    // The table's selection and the conditions are bound once; the range
    // again at every restart, so it comes last.
    QVariantList extra, bounds;
    QStringList parts = table.conditions(where, extra);
    const QString range = table.rangeCondition(start, end, bounds);
    if (!range.isEmpty())
        parts << range;
    const QString selection = table.whereClause(m_selection, parts.join(QStringLiteral(" AND ")));
    m_selection << extra;
    m_startCount = start.size();
    m_endCount = end.size();
    // Only the fields asked for are fetched, each in a column of its own.
    m_fetched.resize(table.m_dataFieldCount);
    QString columns;
    int n = 0;
    for (int i = 0; i < table.m_dataFieldCount; ++i) {
        const bool asked = fields == ~quint64(0) || (i < 64 && (fields >> i) & 1);
        m_fetched[i] = {asked ? n++ : -1, kindOf(table.m_fields[i].type)};
        if (asked)
            columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(table.m_fields[i].name);
    }
    if (columns.isEmpty())
        columns = QStringLiteral("NULL");
    m_sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table.quotedName() + selection +
            QStringLiteral(" ORDER BY ") + o.ascending;
    m_statement = table.takePrepared(m_sql);
    m_route = table.m_route;
    m_texts.resize(table.m_dataFieldCount);
    m_digits.resize(table.m_dataFieldCount);
    try {
        bind(start, end);
    } catch (...) {
        table.givePrepared(m_sql, m_statement, m_route);
        throw;
    }
}

RowReader::~RowReader()
{
    m_table.givePrepared(m_sql, m_statement, m_route);
}

void RowReader::bind(const QVariantList &start, const QVariantList &end)
{
    QVariantList params = m_selection;
    if (!start.isEmpty() || !end.isEmpty())
        m_table.rangeCondition(start, end, params);
    qsizetype room = 0;
    for (const QVariant &v : std::as_const(params))
        room += textRoom(v);
    m_bound.resize(room);
    char *out = m_bound.data();
    for (int i = 0; i < params.size(); ++i)
        out = bindValue(m_statement, i + 1, params[i], out);
}

void RowReader::restart(const QVariantList &start, const QVariantList &end)
{
    if (start.size() != m_startCount || end.size() != m_endCount)
        throw TableError(QStringLiteral("Tabel \"%1\": een reeks heeft %2 en %3 waarden.")
                             .arg(m_table.m_fileName)
                             .arg(m_startCount)
                             .arg(m_endCount));
    sqlite3_reset(m_statement);
    m_atEnd = false;
    m_onRow = false;
    bind(start, end);
}

bool RowReader::next()
{
    if (m_atEnd)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        m_onRow = true;
        return true;
    }
    m_onRow = false;
    m_atEnd = true;
    if (rc != SQLITE_DONE) {
        const TableError error = m_table.sqlError(QStringLiteral("het lezen"), rc);
        sqlite3_reset(m_statement);
        throw error;
    }
    // The file is not held for reading once the walk is done.
    sqlite3_reset(m_statement);
    return false;
}

void RowReader::refuseField(int field) const
{
    if (!m_onRow)
        throw TableError(QStringLiteral("Tabel \"%1\" staat niet op een rij.").arg(m_table.m_fileName));
    throw TableError(
        QStringLiteral("Tabel \"%1\": veld %2 kan niet rij voor rij worden gelezen.").arg(m_table.m_fileName).arg(field));
}

QVariant RowReader::value(int field) const
{
    return columnValue(m_statement, column(field));
}

bool RowReader::isNull(int field) const
{
    // As Field has it: an empty text is null too.
    const Fetched f = fetched(field);
    sqlite3_value *stored = sqlite3_column_value(m_statement, f.column);
    const int storage = sqlite3_value_type(stored);
    if (storage == SQLITE_NULL)
        return true;
    return f.kind == Kind::Text && (storage == SQLITE_TEXT || storage == SQLITE_BLOB) && sqlite3_value_bytes(stored) == 0;
}

QStringView RowReader::text(int field) const
{
    // The field's kind from the reader's own list: the table's field list
    // is not const here, and each look into it would check for sharing.
    const auto [c, kind] = fetched(field);
    QString &room = m_texts[field];
    if (kind == Kind::Text) {
        // A text field holds text or null: its bytes are read straight, plain
        // ASCII unit by unit while they are copied.
        sqlite3_value *stored = sqlite3_column_value(m_statement, c);
        const auto *bytes = sqlite3_value_text(stored);
        if (!bytes)
            return {};
        const int size = sqlite3_value_bytes(stored);
        room.resize(size);
        QChar *to = room.data();
        for (int i = 0; i < size; ++i) {
            if (bytes[i] >= 0x80) {
                room = QString::fromUtf8(reinterpret_cast<const char *>(bytes), size);
                return room;
            }
            to[i] = QLatin1Char(char(bytes[i]));
        }
        return room;
    }
    sqlite3_value *stored = sqlite3_column_value(m_statement, c);
    const int storage = sqlite3_value_type(stored);
    if (storage == SQLITE_NULL)
        return {};
    if (kind == Kind::WholeNumber && storage == SQLITE_INTEGER) {
        // Made in place, without a string of their own.
        std::array<char, 24> buffer;
        const QByteArrayView digits = digitsOf(sqlite3_value_int64(stored), buffer);
        room.resize(digits.size());
        QChar *to = room.data();
        for (qsizetype i = 0; i < digits.size(); ++i)
            to[i] = QLatin1Char(digits[i]);
        return room;
    }
    room = textOfValue(std::as_const(m_table.m_fields)[field].type, value(field));
    return room;
}

bool RowReader::utf8Text(int field, QByteArrayView &bytes) const
{
    // One call for the column, then its value read directly: the walk is
    // on this connection's thread alone, as every use of the connection is.
    const Fetched f = fetched(field);
    sqlite3_value *value = sqlite3_column_value(m_statement, f.column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        bytes = {};
        return true;
    case SQLITE_INTEGER:
        if (f.kind != Kind::WholeNumber)
            return false;
        bytes = digitsOf(sqlite3_value_int64(value), m_digits[field]);
        return true;
    case SQLITE_TEXT:
        if (f.kind != Kind::Text)
            return false;
        bytes = QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        return true;
    default:
        return false;
    }
}

bool RowReader::asciiText(int field, QByteArrayView &bytes) const
{
    return utf8Text(field, bytes) && isAscii(bytes);
}

int RowReader::integer(int field) const
{
    // The column's value once, read directly, as utf8Text reads it.
    const auto [c, kind] = fetched(field);
    sqlite3_value *stored = sqlite3_column_value(m_statement, c);
    const int storage = sqlite3_value_type(stored);
    if (storage == SQLITE_NULL)
        return 0;
    if (storage == SQLITE_INTEGER && (kind == Kind::WholeNumber || kind == Kind::Logical))
        return int(sqlite3_value_int64(stored));
    const FieldDef &def = std::as_const(m_table.m_fields)[field];
    return integerOfValue(def.type, def.name, value(field));
}

double RowReader::number(int field) const
{
    const int c = column(field);
    const FieldType type = std::as_const(m_table.m_fields)[field].type;
    const int storage = sqlite3_column_type(m_statement, c);
    if (storage == SQLITE_NULL)
        return 0;
    if (isNumberType(type) && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER))
        return sqlite3_column_double(m_statement, c);
    return floatOfValue(type, m_table.m_fields[field].name, value(field));
}
