// A row found by its primary key and rewritten where it changed, read by
// field position: the update of bulk merging.
#include "base/tableintern.h"

#include "base/cp1252.h"

#include <cstring>

using namespace TableIntern;

namespace {

using Kind = RowValue::Kind;

QVariant variantOf(const RowValue &value)
{
    switch (value.kind) {
    case Kind::Integer:
        return QVariant(value.integer);
    case Kind::Text:
        return QVariant(value.text.toString());
    case Kind::Real:
        return QVariant(value.real);
    case Kind::None:
        break;
    }
    return QVariant();
}

} // namespace

KeyedRow::KeyedRow(Table &table) : m_table(table)
{}

const KeyedRow::Column &KeyedRow::column(int field) const
{
    return m_ahead.at(qsizetype(m_rowAt) * m_table.m_dataFieldCount + field);
}

QByteArrayView KeyedRow::bytesAt(int field) const
{
    const Column &c = column(field);
    return QByteArrayView(m_aheadBytes.constData() + c.offset, c.bytes);
}

// The value as the table reads it into a row (see columnValue).
QVariant KeyedRow::valueAt(int field) const
{
    const Column &c = column(field);
    switch (c.type) {
    case SQLITE_INTEGER:
        return QVariant(c.integer);
    case SQLITE_FLOAT:
        return QVariant(c.number);
    case SQLITE_TEXT: {
        if (c.bytes == 0)
            return QVariant(emptyText());
        const QByteArrayView b = bytesAt(field);
        QString &last = m_table.m_lastTexts[field];
        if (last.size() == c.bytes && QLatin1StringView(b) == last) {
            bool ascii = true;
            for (char ch : b)
                ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
            if (ascii)
                return QVariant(last);
        }
        last = QString::fromUtf8(b);
        return QVariant(last);
    }
    case SQLITE_BLOB:
        return QVariant(bytesAt(field).toByteArray());
    default:
        return {};
    }
}

void KeyedRow::forget()
{
    m_found = false;
    m_fast = false;
    m_set = 0;
}

bool KeyedRow::find(std::span<const RowValue> key)
{
    forget();
    Table &t = m_table;
    m_key.clear();
    for (const RowValue &v : key)
        m_key << variantOf(v);
    t.requireOpen("te zoeken");
    t.checkBrowseMode();
    t.syncMaster();
    t.followRoute();
    m_fast = t.m_checks.isEmpty() && t.plainSelection() && t.m_indexName.isEmpty() && !t.m_primaryKey.isEmpty() &&
             !t.m_hasRowid && t.m_dataFieldCount <= 64 && t.m_state == Table::State::Browse &&
             key.size() == size_t(t.m_primaryKey.size());
    QVariantList params;
    for (qsizetype i = 0; m_fast && i < m_key.size(); ++i) {
        const int pos = t.m_primaryKeyPos[i];
        QVariant v;
        try {
            v = t.normalizeValue(pos, m_key[i]);
        } catch (const TableError &) {
            m_fast = false;
            return false; // a value the field cannot hold matches no row
        }
        if (v.isNull() && !isTextType(t.m_fields[pos].type))
            m_fast = false;
        params << v;
    }
    if (!m_fast) {
        m_found = t.findKey(m_key);
        return m_found;
    }

    m_keyBytes.resize(params.size());
    m_keyNumbers.resize(params.size());
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (params[i].typeId() == QMetaType::QString)
            m_keyBytes[i] = params[i].toString().toUtf8();
        else
            m_keyNumbers[i] = params[i].toLongLong();
    }
    const quint64 generation = t.m_conn->generation;
    bool forward = false;
    if (m_aheadGeneration == generation && m_aheadRows > 0) {
        int r = m_aheadPos;
        for (; r < m_aheadRows; ++r) {
            const std::optional<int> c = compareKey(r);
            if (!c)
                break;
            if (*c == 0) {
                take(r);
                return true;
            }
            if (*c < 0) {
                // Between two rows that follow each other: not there.
                const std::optional<int> before = r > 0 ? compareKey(r - 1) : std::nullopt;
                if (before && *before > 0) {
                    m_aheadPos = r;
                    m_fast = false;
                    return false;
                }
                break;
            }
        }
        // Past the last row fetched: the search goes on forward.
        if (r == m_aheadRows) {
            const std::optional<int> last = compareKey(m_aheadRows - 1);
            forward = last && *last > 0;
        }
    }
    const int size = forward ? m_window : 1;
    m_window = forward ? qMin(256, qMax(4, m_window * 4)) : 1;
    if (!fetch(params, size)) {
        m_fast = false;
        return false;
    }
    const std::optional<int> c = compareKey(0);
    if (c && *c == 0) {
        take(0);
        return true;
    }
    m_fast = false;
    if (!c || *c > 0) {
        // Not an order this can tell: the general way searches.
        m_aheadGeneration = 0;
        m_found = t.findKey(m_key);
        return m_found;
    }
    return false;
}

bool KeyedRow::fetch(const QVariantList &key, int limit)
{
    Table &t = m_table;
    const Table::Order &o = t.currentOrder();
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < key.size(); ++i)
        marks += QStringLiteral(", ?");
    const QString from = key.size() == 1
                             ? o.columns[0] + QStringLiteral(" >= ?")
                             : QLatin1Char('(') + o.ascending + QStringLiteral(") >= (") + marks + QLatin1Char(')');
    sqlite3_stmt *s = t.prepared(QStringLiteral("SELECT ") + o.columnList + QStringLiteral(" FROM ") + t.quotedName() +
                                 QStringLiteral(" WHERE ") + from + QStringLiteral(" ORDER BY ") + o.ascending +
                                 QStringLiteral(" LIMIT ?"));
    qsizetype room = 0;
    for (const QVariant &v : key)
        room += textRoom(v);
    m_buffer.resize(room);
    char *out = m_buffer.data();
    for (int i = 0; i < key.size(); ++i)
        out = bindValue(s, i + 1, key[i], out);
    sqlite3_bind_int(s, int(key.size()) + 1, limit);
    const int n = t.m_dataFieldCount;
    m_ahead.clear();
    m_aheadBytesUsed = 0;
    m_aheadRows = 0;
    m_aheadPos = 0;
    int rc = SQLITE_OK;
    {
        Run run(s);
        while ((rc = run.step()) == SQLITE_ROW) {
            // The rows are kept as bytes, so that no statement stays open.
            m_ahead.resize(m_ahead.size() + n);
            Column *row = m_ahead.data() + m_ahead.size() - n;
            for (int i = 0; i < n; ++i) {
                Column &c = row[i];
                c.type = sqlite3_column_type(s, i);
                if (c.type == SQLITE_INTEGER) {
                    c.integer = sqlite3_column_int64(s, i);
                } else if (c.type == SQLITE_FLOAT) {
                    c.number = sqlite3_column_double(s, i);
                } else if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
                    const char *b = c.type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_column_text(s, i))
                                                          : static_cast<const char *>(sqlite3_column_blob(s, i));
                    c.bytes = sqlite3_column_bytes(s, i);
                    c.offset = m_aheadBytesUsed;
                    if (m_aheadBytesUsed + c.bytes > m_aheadBytes.size())
                        m_aheadBytes.resize(qMax(2 * m_aheadBytes.size(), m_aheadBytesUsed + c.bytes + 4096));
                    std::memcpy(m_aheadBytes.data() + m_aheadBytesUsed, b, size_t(c.bytes));
                    m_aheadBytesUsed += c.bytes;
                }
            }
            ++m_aheadRows;
        }
    }
    if (rc != SQLITE_DONE) {
        m_aheadGeneration = 0;
        throw t.sqlError(QStringLiteral("het zoeken"), rc);
    }
    m_aheadGeneration = t.m_conn->generation;
    return m_aheadRows > 0;
}

std::optional<int> KeyedRow::compareKey(int row) const
{
    const Table &t = m_table;
    const Column *r = m_ahead.constData() + qsizetype(row) * t.m_dataFieldCount;
    for (qsizetype i = 0; i < m_keyBytes.size(); ++i) {
        const Column &c = r[t.m_primaryKeyPos[i]];
        if (isTextType(t.m_fields[t.m_primaryKeyPos[i]].type)) {
            if (c.type != SQLITE_TEXT)
                return std::nullopt;
            const QByteArray &k = m_keyBytes[i];
            const int n = qMin(int(k.size()), c.bytes);
            const int cmp = std::memcmp(k.constData(), m_aheadBytes.constData() + c.offset, size_t(n));
            if (cmp != 0)
                return cmp < 0 ? -1 : 1;
            if (k.size() != c.bytes)
                return k.size() < c.bytes ? -1 : 1;
        } else {
            if (c.type != SQLITE_INTEGER)
                return std::nullopt;
            if (m_keyNumbers[i] != c.integer)
                return m_keyNumbers[i] < c.integer ? -1 : 1;
        }
    }
    return 0;
}

void KeyedRow::take(int row)
{
    Table &t = m_table;
    const int n = t.m_dataFieldCount;
    m_rowAt = row;
    m_aheadPos = row + 1;
    m_found = true;
    if (m_values.size() < n) {
        m_values.resize(n);
        m_texts.resize(n);
    }
    if (t.m_lastTexts.size() != n)
        t.m_lastTexts.resize(n);
}

QStringView KeyedRow::text(int field)
{
    Table &t = m_table;
    if (m_read.size() < t.m_fields.size())
        m_read.resize(t.m_fields.size());
    QString &room = m_read[field];
    if (!m_fast || field >= t.m_dataFieldCount) {
        room = t.fieldAt(field).asString();
        return room;
    }
    const FieldType type = t.m_fields[field].type;
    if (m_set & (quint64(1) << field)) {
        const RowValue &v = m_values[field];
        if (v.kind == Kind::Text)
            return m_texts[field];
        room = textOfValue(type, v.kind == Kind::Integer ? QVariant(v.integer) : QVariant());
        return room;
    }
    if (column(field).type == SQLITE_TEXT && isTextType(type)) {
        room = QString::fromUtf8(bytesAt(field));
        return room;
    }
    room = textOfValue(type, valueAt(field));
    return room;
}

int KeyedRow::integer(int field)
{
    Table &t = m_table;
    if (!m_fast || field >= t.m_dataFieldCount)
        return t.fieldAt(field).asInteger();
    const FieldDef &f = t.m_fields[field];
    if (m_set & (quint64(1) << field)) {
        const RowValue &v = m_values[field];
        if (v.kind == Kind::Integer)
            return integerOfValue(f.type, f.name, QVariant(v.integer));
        return integerOfValue(f.type, f.name, v.kind == Kind::Text ? QVariant(m_texts[field].toString()) : QVariant());
    }
    if (column(field).type == SQLITE_INTEGER && (f.type == FieldType::SmallInt || f.type == FieldType::Integer))
        return int(column(field).integer);
    return integerOfValue(f.type, f.name, valueAt(field));
}

bool KeyedRow::settable(int field, const RowValue &value, QStringView &text) const
{
    const Table &t = m_table;
    if (field < 0 || field >= t.m_dataFieldCount)
        return false;
    const FieldDef &f = t.m_fields[field];
    switch (value.kind) {
    case Kind::None:
        return true;
    case Kind::Integer: {
        const bool small = f.type == FieldType::SmallInt;
        if (!small && f.type != FieldType::Integer)
            return false;
        return value.integer >= (small ? -32768 : -2147483648LL) && value.integer <= (small ? 32767 : 2147483647LL);
    }
    case Kind::Real:
        return false; // the general way converts it
    case Kind::Text:
        break;
    }
    if (f.type != FieldType::Text)
        return false;
    text = value.text;
    if (f.size > 0 && text.size() > f.size)
        text.truncate(wholeCharsLength(text, f.size));
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return !t.m_lineTextOnly || lineTextRefusal(f.name, text).isEmpty();
}

void KeyedRow::setByTable(int field, const RowValue &value)
{
    Table &t = m_table;
    if (t.m_state == Table::State::Browse)
        t.edit();
    switch (value.kind) {
    case Kind::Integer:
        t.setFieldValue(field, value.integer);
        break;
    case Kind::Text:
        t.setFieldText(field, value.text.toString());
        break;
    case Kind::Real:
        t.setFieldValue(field, value.real);
        break;
    case Kind::None:
        t.setFieldValue(field, QVariant());
        break;
    }
}

void KeyedRow::generalWay()
{
    const quint64 set = m_set;
    const bool found = m_found;
    forget();
    Table &t = m_table;
    m_found = found && t.findKey(m_key);
    t.edit();
    for (int i = 0; i < 64; ++i)
        if (set & (quint64(1) << i))
            setByTable(i, m_values[i]);
}

void KeyedRow::set(int field, RowValue value)
{
    if (!m_fast) {
        setByTable(field, value);
        return;
    }
    QStringView text;
    if (!settable(field, value, text)) {
        generalWay();
        setByTable(field, value);
        return;
    }
    m_values[field] = value;
    m_texts[field] = text;
    m_set |= quint64(1) << field;
}

void KeyedRow::post()
{
    Table &t = m_table;
    if (!m_fast) {
        forget();
        t.post();
        return;
    }
    Table::Statements &st = t.statements();
    const int n = t.m_dataFieldCount;
    // The row as post leaves it: as read, with the fields set laid over it
    // and an empty one filled as post fills it; the fields whose stored
    // value changes are written.
    QVariantList row;
    row.reserve(n);
    quint64 changed = 0;
    qsizetype room = 0;
    QVarLengthArray<char, 256> utf8;
    for (int i = 0; i < n; ++i) {
        const int type = column(i).type;
        if (!(m_set & (quint64(1) << i))) {
            row << valueAt(i);
            continue;
        }
        const RowValue &v = m_values[i];
        const bool text = isTextType(t.m_fields[i].type);
        bool same = false;
        if (v.kind == Kind::Integer || (v.kind == Kind::None && !text && st.keyOrIndex[i])) {
            const qlonglong number = v.kind == Kind::Integer ? v.integer : 0;
            same = type == SQLITE_INTEGER && column(i).integer == number;
            row << QVariant(number);
        } else if (v.kind == Kind::Text || text) {
            const QStringView w = v.kind == Kind::Text ? m_texts[i] : QStringView();
            if (type == SQLITE_TEXT) {
                utf8.resize(3 * w.size());
                const QByteArrayView b = bytesAt(i);
                same = toUtf8(w, utf8.data()) - utf8.data() == b.size() &&
                       std::memcmp(utf8.constData(), b.data(), size_t(b.size())) == 0;
            }
            row << QVariant(w.isEmpty() ? emptyText() : w.toString());
            room += 3 * w.size();
        } else {
            same = type == SQLITE_NULL;
            row << QVariant();
        }
        if (!same)
            changed |= quint64(1) << i;
    }
    // A new key is the general way's, with its duplicate test.
    if (changed & st.keyFields) {
        generalWay();
        forget();
        t.post();
        return;
    }
    if (changed) {
        for (int p : std::as_const(t.m_primaryKeyPos))
            room += textRoom(row.at(p));
        sqlite3_stmt *s = t.updateOf(changed);
        int rc = SQLITE_OK;
        {
            Run run(s);
            char *out = t.textBuffer(room);
            int b = 1;
            for (int i = 0; i < n; ++i)
                if (changed & (quint64(1) << i))
                    out = bindValue(s, b++, row.at(i), out);
            for (int p : std::as_const(t.m_primaryKeyPos))
                out = bindValue(s, b++, row.at(p), out);
            rc = run.step();
        }
        if (rc != SQLITE_DONE) {
            // Nothing was written: the general way writes it again and
            // reports a failure as post reports it.
            generalWay();
            forget();
            t.post();
            return;
        }
        // The row keeps its key: the rows fetched after it stay as they are.
        const bool ahead = m_aheadGeneration == t.m_conn->generation;
        t.m_conn->generation++;
        if (ahead)
            m_aheadGeneration = t.m_conn->generation;
    }
    forget();
    t.m_ahead.clear();
    t.setCurrentRow(std::move(row));
    t.m_state = Table::State::Browse;
    t.m_modified = false;
    t.m_changed = 0;
    t.m_changedBeyond = false;
    t.m_eof = false;
    t.m_bof = false;
    if (t.afterPost)
        t.afterPost(t);
}
