// Walking the rows of a table by position, without a row of values.
#include "base/tableintern.h"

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
    m_texts.resize(table.m_dataFieldCount);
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

void RowReader::requireField(int field) const
{
    if (!m_onRow)
        throw TableError(QStringLiteral("Tabel \"%1\" staat niet op een rij.").arg(m_table.m_fileName));
    if (field < 0 || field >= m_table.m_dataFieldCount ||
        (m_fields != ~quint64(0) && (field >= 64 || !((m_fields >> field) & 1))))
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
    if (isTextType(type) && storage == SQLITE_TEXT) {
        const auto *bytes = sqlite3_column_text(m_statement, field);
        const int size = sqlite3_column_bytes(m_statement, field);
        bool ascii = true;
        for (int i = 0; i < size && ascii; ++i)
            ascii = bytes[i] < 0x80;
        if (!ascii) {
            room = QString::fromUtf8(reinterpret_cast<const char *>(bytes), size);
            return room;
        }
        room.resize(size);
        QChar *to = room.data();
        for (int i = 0; i < size; ++i)
            to[i] = QLatin1Char(char(bytes[i]));
        return room;
    }
    if ((type == FieldType::SmallInt || type == FieldType::Integer) && storage == SQLITE_INTEGER) {
        // The digits as QString::number writes them, made in place.
        const qint64 n = sqlite3_column_int64(m_statement, field);
        char digits[24];
        int at = sizeof digits;
        quint64 rest = n < 0 ? 0 - quint64(n) : quint64(n);
        do {
            digits[--at] = char('0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (n < 0)
            digits[--at] = '-';
        const int size = int(sizeof digits) - at;
        room.resize(size);
        QChar *to = room.data();
        for (int i = 0; i < size; ++i)
            to[i] = QLatin1Char(digits[at + i]);
        return room;
    }
    room = textOfValue(type, value(field));
    return room;
}

bool RowReader::asciiText(int field, QByteArrayView &bytes) const
{
    requireField(field);
    if (!isTextType(m_table.m_fields[field].type))
        return false;
    const int storage = sqlite3_column_type(m_statement, field);
    if (storage == SQLITE_NULL) {
        bytes = {};
        return true;
    }
    if (storage != SQLITE_TEXT)
        return false;
    const auto *data = sqlite3_column_text(m_statement, field);
    const int size = sqlite3_column_bytes(m_statement, field);
    for (int i = 0; i < size; ++i)
        if (data[i] >= 0x80)
            return false;
    bytes = QByteArrayView(reinterpret_cast<const char *>(data), size);
    return true;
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
