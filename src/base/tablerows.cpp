// Walking the rows of a table by position, without a row of values.
#include "base/tableintern.h"

#include <charconv>
#include <cstring>

using namespace TableIntern;

RowReader::RowReader(Table &table) : RowReader(table, ~quint64(0))
{}

RowReader::RowReader(Table &table, quint64 fields) : m_table(table), m_fields(fields)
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
    QVariantList params;
    const QString where = table.whereClause(params);
    // A field not fetched stays in its place as a constant.
    QString columns;
    if (fields == ~quint64(0)) {
        columns = o.columnList;
    } else {
        for (int i = 0; i < table.m_dataFieldCount; ++i) {
            if (i > 0)
                columns += QStringLiteral(", ");
            columns += i < 64 && (fields >> i) & 1 ? quoted(table.m_fields[i].name) : QStringLiteral("NULL");
        }
    }
    const QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table.quotedName() + where +
                        QStringLiteral(" ORDER BY ") + o.ascending;
    sqlite3 *db = table.m_conn->handle();
    const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        const QString err = describeSqlite(rc, db);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw table.sqlError(QStringLiteral("het lezen"), err);
    }
    qsizetype room = 0;
    for (const QVariant &v : std::as_const(params))
        room += textRoom(v);
    m_bound.resize(room);
    char *out = m_bound.data();
    for (int i = 0; i < params.size(); ++i)
        out = bindValue(m_statement, i + 1, params[i], out);
    m_fieldCount = table.m_dataFieldCount;
    m_texts.resize(table.m_dataFieldCount);
    m_digits.resize(table.m_dataFieldCount);
    m_kinds.resize(table.m_dataFieldCount);
    for (int i = 0; i < table.m_dataFieldCount; ++i) {
        const FieldType type = table.m_fields[i].type;
        m_kinds[i] = isTextType(type)                                            ? Kind::Text
                     : type == FieldType::SmallInt || type == FieldType::Integer ? Kind::WholeNumber
                                                                                 : Kind::Other;
    }
}

RowReader::~RowReader()
{
    sqlite3_finalize(m_statement);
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
    return columnValue(m_statement, field);
}

bool RowReader::isNull(int field) const
{
    requireField(field);
    // As Field has it: an empty text is null too.
    const int storage = sqlite3_column_type(m_statement, field);
    if (storage == SQLITE_NULL)
        return true;
    return isTextType(m_table.m_fields[field].type) && (storage == SQLITE_TEXT || storage == SQLITE_BLOB) &&
           sqlite3_column_bytes(m_statement, field) == 0;
}

QStringView RowReader::text(int field) const
{
    requireField(field);
    const FieldType type = m_table.m_fields[field].type;
    const int storage = sqlite3_column_type(m_statement, field);
    QString &room = m_texts[field];
    if (storage == SQLITE_NULL)
        return {};
    QByteArrayView ascii;
    if (asciiText(field, ascii)) {
        room.resize(ascii.size());
        QChar *to = room.data();
        for (qsizetype i = 0; i < ascii.size(); ++i)
            to[i] = QLatin1Char(ascii[i]);
        return room;
    }
    if (isTextType(type) && storage == SQLITE_TEXT) {
        room = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, field)),
                                 sqlite3_column_bytes(m_statement, field));
        return room;
    }
    room = textOfValue(type, value(field));
    return room;
}

bool RowReader::asciiText(int field, QByteArrayView &bytes) const
{
    requireField(field);
    // One call for the column, then its value read directly: the walk is
    // on this connection's thread alone, as every use of the connection is.
    sqlite3_value *value = sqlite3_column_value(m_statement, field);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        bytes = {};
        return true;
    case SQLITE_INTEGER: {
        if (m_kinds[field] != Kind::WholeNumber)
            return false;
        // The digits as QString::number writes them.
        std::array<char, 24> &room = m_digits.data()[field];
        const char *end = std::to_chars(room.data(), room.data() + room.size(), sqlite3_value_int64(value)).ptr;
        bytes = QByteArrayView(room.data(), end);
        return true;
    }
    case SQLITE_TEXT: {
        if (m_kinds[field] != Kind::Text)
            return false;
        const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const int size = sqlite3_value_bytes(value);
        // Eight bytes at a time, all bits above 7F gathered.
        quint64 all = 0;
        int i = 0;
        for (; size - i >= 8; i += 8) {
            quint64 eight;
            std::memcpy(&eight, data + i, sizeof eight);
            all |= eight;
        }
        for (; i < size; ++i)
            all |= static_cast<unsigned char>(data[i]);
        if (all & 0x8080808080808080ull)
            return false;
        bytes = QByteArrayView(data, size);
        return true;
    }
    default:
        return false;
    }
}

int RowReader::integer(int field) const
{
    requireField(field);
    const FieldType type = m_table.m_fields[field].type;
    const int storage = sqlite3_column_type(m_statement, field);
    if (storage == SQLITE_NULL)
        return 0;
    if (isNumberType(type) && type != FieldType::Float && storage == SQLITE_INTEGER)
        return int(sqlite3_column_int64(m_statement, field));
    return integerOfValue(type, m_table.m_fields[field].name, value(field));
}

double RowReader::number(int field) const
{
    requireField(field);
    const FieldType type = m_table.m_fields[field].type;
    const int storage = sqlite3_column_type(m_statement, field);
    if (storage == SQLITE_NULL)
        return 0;
    if (isNumberType(type) && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER))
        return sqlite3_column_double(m_statement, field);
    return floatOfValue(type, m_table.m_fields[field].name, value(field));
}
