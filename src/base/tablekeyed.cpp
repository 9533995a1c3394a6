// A row found by its primary key and rewritten where it changed, read by
// field position: the update of bulk merging.
#include "base/tableintern.h"

#include <algorithm>

#include "base/cp1252.h"

#include <cstring>

using namespace TableIntern;

namespace {

using Kind = RowValue::Kind;

} // namespace

KeyedRow::KeyedRow(Table &table) : m_table(table)
{}

// Sets which fields a later fetch() reads, one bit per field position. The rows already fetched
// were laid out for the former choice, so they are dropped, together with values set but not
// posted.
void KeyedRow::useFields(quint64 fields)
{
    forget();
    m_useFields = fields;
    m_aheadGeneration = 0;
    m_aheadRows = 0;
}

// The fetched rows lie end to end in one array, m_width columns to a row, and m_slot gives the
// field's place within its row: with 3 columns, row 2 and slot 1 lead to entry 7. The field must
// have been fetched, as one that was not has slot -1.
const KeyedRow::Column &KeyedRow::column(int field) const
{
    return m_ahead.at(qsizetype(m_rowAt) * m_width + m_slot[field]);
}

// The view points into the buffer that fetch() fills, so it holds only until the next fetch.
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
        // The string last read for this field is kept in the table and handed out again when the
        // text repeats, so that both share the same characters.
        QString &last = m_table.m_lastTexts[field];
        if (last.size() == c.bytes && QLatin1StringView(b) == last) {
            // The comparison above reads the bytes as Latin-1, which agrees with UTF-8 only for
            // ASCII: the bytes C3 A9 would equal a string of two characters although they encode
            // one.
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

// Ends the work on the current row but leaves the fetched rows in place, so the next find() can go
// on in them. The contents of m_values stay too; generalWay() still reads them after this call.
void KeyedRow::forget()
{
    m_found = false;
    m_fast = false;
    m_set = 0;
}

// Looks among the rows fetched ahead, then with a fetch of its own, and falls back on the table's
// findKey() where the fast way does not apply. A row taken from the fetched rows leaves the
// table's cursor where it was; m_fast tells the other methods to read from here and not from the
// table.
bool KeyedRow::find(std::span<const RowValue> key)
{
    forget();
    Table &t = m_table;
    // The key is kept as handed in; its texts are copied only when they
    // change from one find to the next.
    m_keyListMade = false;
    m_keyKinds.resize(qsizetype(key.size()));
    m_keyTexts.resize(qsizetype(key.size()));
    m_keyNumbers.resize(qsizetype(key.size()));
    m_keyBytes.resize(qsizetype(key.size()));
    m_keyReals.resize(qsizetype(key.size()));
    for (qsizetype i = 0; i < qsizetype(key.size()); ++i) {
        const RowValue &v = key[size_t(i)];
        m_keyKinds[i] = v.kind;
        if (v.kind == Kind::Text && QStringView(m_keyTexts[i]) != v.text)
            m_keyTexts[i] = v.text.toString();
        m_keyNumbers[i] = v.kind == Kind::Integer ? v.integer : 0;
        m_keyReals[i] = v.real;
    }
    t.requireOpen("te zoeken");
    t.checkBrowseMode();
    t.syncMaster();
    t.followRoute();
    // The limit of 64 fields comes from the quint64 masks, which have one bit for each field.
    m_fast = t.m_checks.isEmpty() && t.plainSelection() && t.m_indexName.isEmpty() && !t.m_primaryKey.isEmpty() &&
             !t.m_hasRowid && t.m_dataFieldCount <= 64 && t.m_state == Table::State::Browse &&
             key.size() == size_t(t.m_primaryKey.size());
    int simple = m_fast ? fastKey(key) : 0;
    if (simple < 0) {
        m_fast = false;
        return false; // a value the field cannot hold matches no row
    }
    if (simple == 0) {
        m_fast = false;
        m_found = t.findKey(keyList());
        return m_found;
    }

    const quint64 generation = t.m_conn->generation;
    bool forward = false;
    // Fetched rows count as current only while the connection's generation is the one they were
    // read under.
    if (m_aheadGeneration == generation && m_aheadRows > 0) {
        // The walk starts behind the row last taken, so keys in rising order pass through the
        // window once. The same key a second time is not met here and is fetched anew, which
        // matters because post() does not update the bytes kept in the window.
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
                // With fetched keys 20 and 30, a search for 25 compares below 30 and above 20,
                // which proves it absent without a query. The position stays at 30, where the next
                // key may lie. The first row has no row before it to prove this, so there a fetch
                // decides.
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
            // The walk may have begun at the end, so reaching it proves nothing yet: the last row
            // tells a key beyond the window from one at or before its end.
            const std::optional<int> last = compareKey(m_aheadRows - 1);
            forward = last && *last > 0;
        }
    }
    // The size grows while the search runs forward: after a jump, which fetches 1 row, the next
    // fetches take 1, 4, 16, 64 and then 256 rows. Another jump sets it back, so scattered keys do
    // not read rows that go unused.
    const int size = forward ? m_window : 1;
    m_window = forward ? qMin(256, qMax(4, m_window * 4)) : 1;
    // No row at all means that no stored key is equal or greater, so the key is absent.
    if (!fetch(size)) {
        m_fast = false;
        return false;
    }
    const std::optional<int> c = compareKey(0);
    if (c && *c == 0) {
        take(0);
        return true;
    }
    m_fast = false;
    // The query asked for keys from this one up. A first row that compares lower shows that the
    // stored order is not plain byte order, and an empty result shows a stored type compareKey()
    // cannot judge.
    if (!c || *c > 0) {
        // Not an order this can tell: the general way searches.
        m_aheadGeneration = 0;
        m_found = t.findKey(keyList());
        return m_found;
    }
    // The first row from the key onwards has a greater key, so this one is absent. The rows stay
    // for the next search.
    return false;
}

// The key as findKey converts it, for a text into a text field and a
// number into a number field: 1 when each is such, 0 when one is not (the
// general way converts it), -1 for a number the field cannot hold.
int KeyedRow::fastKey(std::span<const RowValue> key)
{
    const Table &t = m_table;
    for (qsizetype i = 0; i < qsizetype(key.size()); ++i) {
        const RowValue &v = key[size_t(i)];
        const FieldDef &f = t.m_fields[t.m_primaryKeyPos[i]];
        if (f.type == FieldType::Text && v.kind == Kind::Text) {
            const QStringView w = keptText(v.text, f.size);
            QByteArray &b = m_keyBytes[i];
            // A UTF-16 unit takes at most 3 bytes in UTF-8, and a surrogate pair 4 for its two
            // units, so three times the length is room enough. The second resize cuts the array to
            // what was written.
            b.resize(3 * w.size());
            b.resize(toUtf8(w, b.data()) - b.data());
        } else if ((f.type == FieldType::SmallInt || f.type == FieldType::Integer) && v.kind == Kind::Integer) {
            if (!inWholeNumberRange(f.type, v.integer))
                return -1;
        } else {
            return 0;
        }
    }
    return 1;
}

// Builds the key as a list only when the general way asks for it, and once per find(). It works
// from the copies find() made, so it does not need the caller's key any more.
const QVariantList &KeyedRow::keyList()
{
    if (!m_keyListMade) {
        m_key.clear();
        for (qsizetype i = 0; i < m_keyKinds.size(); ++i) {
            switch (m_keyKinds[i]) {
            case Kind::Integer:
                m_key << QVariant(m_keyNumbers[i]);
                break;
            case Kind::Text:
                m_key << QVariant(m_keyTexts[i]);
                break;
            case Kind::Real:
                m_key << QVariant(m_keyReals[i]);
                break;
            case Kind::None:
                m_key << QVariant();
                break;
            }
        }
        m_keyListMade = true;
    }
    return m_key;
}

// Reads up to limit rows from the key onwards, replacing the rows held before. It returns whether
// there was a row, not whether the first one has the key; find() tests that. It needs the key as
// find() and fastKey() left it in m_keyNumbers and m_keyBytes.
bool KeyedRow::fetch(int limit)
{
    Table &t = m_table;
    const Table::Order &o = t.currentOrder();
    const int n = t.m_dataFieldCount;
    // The fields used, the key and the after-post rule's field, in the
    // table's order.
    quint64 wanted = m_useFields | t.statements().keyFields;
    if (t.m_afterPostRange) {
        const int f = t.fieldIndex(t.m_afterPostRange->field);
        if (f >= 0 && f < 64)
            wanted |= quint64(1) << f;
    }
    for (int f : std::as_const(t.statements().afterPostWhenEmpty))
        if (f >= 0 && f < 64)
            wanted |= quint64(1) << f;
    m_slot.resize(n);
    m_width = 0;
    m_fetched = wanted;
    QString columns;
    for (int i = 0; i < n; ++i) {
        m_slot[i] = -1;
        if (!(wanted & (quint64(1) << i)))
            continue;
        if (m_width > 0)
            columns += QStringLiteral(", ");
        columns += quoted(t.m_fields[i].name);
        m_slot[i] = m_width++;
    }
    m_whole = m_width == n;
    const qsizetype keys = m_keyBytes.size();
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < keys; ++i)
        marks += QStringLiteral(", ?");
    // Row values are compared from left to right, as the sort order needs: (2, 1) >= (1, 9) holds
    // although 1 is less than 9.
    const QString from = keys == 1
                             ? o.columns[0] + QStringLiteral(" >= ?")
                             : QLatin1Char('(') + o.ascending + QStringLiteral(") >= (") + marks + QLatin1Char(')');
    sqlite3_stmt *s = t.prepared(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + t.quotedName() +
                                 QStringLiteral(" WHERE ") + from + QStringLiteral(" ORDER BY ") + o.ascending +
                                 QStringLiteral(" LIMIT ?"));
    // The key takes parameters 1 to keys and the limit the one after them. Texts are bound without
    // a copy, so m_keyBytes must not change until the run below has ended.
    for (int i = 0; i < keys; ++i) {
        if (t.m_fields[t.m_primaryKeyPos[i]].type == FieldType::Text)
            sqlite3_bind_text(s, i + 1, m_keyBytes[i].constData(), int(m_keyBytes[i].size()), SQLITE_STATIC);
        else
            sqlite3_bind_int64(s, i + 1, m_keyNumbers[i]);
    }
    sqlite3_bind_int(s, int(keys) + 1, limit);
    const int w = m_width;
    m_ahead.clear();
    // Only the fill mark goes back to 0; the buffer keeps its size, so this fetch can reuse its
    // room.
    m_aheadBytesUsed = 0;
    m_aheadRows = 0;
    m_aheadPos = 0;
    int rc = SQLITE_OK;
    {
        Run run(s);
        while ((rc = run.step()) == SQLITE_ROW) {
            // The rows are kept as bytes, so that no statement stays open.
            m_ahead.resize(m_ahead.size() + w);
            // The pointer is taken after the resize, which may move the array.
            Column *row = m_ahead.data() + m_ahead.size() - w;
            for (int i = 0; i < w; ++i) {
                Column &c = row[i];
                c.type = sqlite3_column_type(s, i);
                if (c.type == SQLITE_INTEGER) {
                    c.integer = sqlite3_column_int64(s, i);
                } else if (c.type == SQLITE_FLOAT) {
                    c.number = sqlite3_column_double(s, i);
                } else if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
                    // The value is asked for before its length, the order SQLite prescribes, since
                    // reading it as text may convert it. The pointer does not outlast the next
                    // step, hence the copy below.
                    const char *b = c.type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_column_text(s, i))
                                                          : static_cast<const char *>(sqlite3_column_blob(s, i));
                    c.bytes = sqlite3_column_bytes(s, i);
                    // An offset is kept and not a pointer, because the buffer may move when it
                    // grows.
                    c.offset = m_aheadBytesUsed;
                    // Growth at least doubles the buffer: with 4096 bytes of which 4000 are used,
                    // a text of 200 gives the larger of 8192 and 8296, so 8296.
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
        // Some rows may have been stored before the failure; the reset generation marks them as
        // not to be used.
        m_aheadGeneration = 0;
        throw t.sqlError(QStringLiteral("het zoeken"), rc);
    }
    m_aheadGeneration = t.m_conn->generation;
    return m_aheadRows > 0;
}

// Tells where the searched key lies against a fetched row: -1 before it, 0 on it, 1 after it, and
// no value where the stored type is not the one the field calls for. The first key field that
// differs decides, so (3, "b") against a row (3, "a") gives 1.
std::optional<int> KeyedRow::compareKey(int row) const
{
    const Table &t = m_table;
    const Column *r = m_ahead.constData() + qsizetype(row) * m_width;
    for (qsizetype i = 0; i < m_keyBytes.size(); ++i) {
        const Column &c = r[m_slot[t.m_primaryKeyPos[i]]];
        if (isTextType(t.m_fields[t.m_primaryKeyPos[i]].type)) {
            if (c.type != SQLITE_TEXT)
                return std::nullopt;
            const QByteArray &k = m_keyBytes[i];
            const int n = qMin(int(k.size()), c.bytes);
            const int cmp = std::memcmp(k.constData(), m_aheadBytes.constData() + c.offset, size_t(n));
            if (cmp != 0)
                return cmp < 0 ? -1 : 1;
            // When all shared bytes are equal the shorter text comes first: "ab" lies before
            // "abc".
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

// Makes a fetched row the current one without moving the table's cursor. Values of an earlier row
// may still stand in m_values, but find() has cleared their bits in m_set.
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

// Gives the field as it now stands, a value set but not yet posted going before the fetched one.
// Except for a text set on the fast way, the view points into m_read and lasts until the next call
// for the same field.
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
    // A field that was not fetched can only be had from the table. generalWay() moves the table to
    // the row and opens it for editing, and from then on this row is read and written through the
    // table.
    if (!fetched(field)) {
        generalWay();
        room = t.fieldAt(field).asString();
        return room;
    }
    if (column(field).type == SQLITE_TEXT && isTextType(type)) {
        // Plain ASCII is widened into the room the field's text had.
        const QByteArrayView b = bytesAt(field);
        bool ascii = true;
        for (char ch : b)
            ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
        if (!ascii) {
            room = QString::fromUtf8(b);
            return room;
        }
        room.resize(b.size());
        char16_t *d = reinterpret_cast<char16_t *>(room.data());
        for (qsizetype i = 0; i < b.size(); ++i)
            d[i] = char16_t(static_cast<unsigned char>(b[i]));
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
    if (!fetched(field)) {
        generalWay();
        return t.fieldAt(field).asInteger();
    }
    // A whole number in such a field needs no conversion, so no QVariant is made for it.
    if (column(field).type == SQLITE_INTEGER &&
        (f.type == FieldType::SmallInt || f.type == FieldType::Integer || f.type == FieldType::Logical))
        return int(column(field).integer);
    return integerOfValue(f.type, f.name, valueAt(field));
}

// Tells whether the fast way can hold the value and, for a text, gives back the part that would be
// stored. False is no error in itself: set() then hands the value to the table.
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
        if (f.type == FieldType::Logical)
            return true; // stored as post stores a flag: 1 or 0
        return inWholeNumberRange(f.type, value.integer);
    }
    case Kind::Real:
        return false; // the general way converts it
    case Kind::Text:
        break;
    }
    if (f.type != FieldType::Text)
        return false;
    text = keptText(value.text, f.size);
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

// Moves the work on this row over to the table: finds the row again by its key, opens the edit and
// sets the values collected so far, in field order. The mask and the found flag are copied first
// because forget() clears both.
void KeyedRow::generalWay()
{
    const quint64 set = m_set;
    const bool found = m_found;
    forget();
    Table &t = m_table;
    m_found = found && t.findKey(keyList());
    t.edit();
    for (int i = 0; i < 64; ++i)
        if (set & (quint64(1) << i))
            setByTable(i, m_values[i]);
}

// On the fast way this only collects the value, and post() writes it. A text is kept as a view, so
// the characters handed in must live until then. Setting a field twice leaves the last value.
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
    // A flag is brought to 1 or 0 here, so that 5 set over a stored 1 counts as no change.
    if (value.kind == Kind::Integer && m_table.m_fields[field].type == FieldType::Logical)
        value.integer = value.integer != 0;
    m_values[field] = value;
    m_texts[field] = text;
    m_set |= quint64(1) << field;
}

// Whether a text as it would be stored is the stored UTF-8 text: unit by
// byte while both are ASCII, else as UTF-8.
static bool sameText(QStringView w, QByteArrayView b)
{
    // Each UTF-16 unit yields at least one byte, so fewer bytes than units cannot match.
    if (b.size() < w.size())
        return false;
    if (b.size() == w.size()) {
        qsizetype i = 0;
        while (i < w.size() && w[i].unicode() < 0x80 && w[i].unicode() == static_cast<unsigned char>(b[i]))
            ++i;
        if (i == w.size())
            return true;
        // A first difference between two ASCII characters settles it, as in "abc" and "abd". With
        // a non-ASCII character on either side the encoded form below decides.
        if (w[i].unicode() < 0x80 && static_cast<unsigned char>(b[i]) < 0x80)
            return false;
    }
    QVarLengthArray<char, 256> utf8(3 * w.size());
    return toUtf8(w, utf8.data()) - utf8.data() == b.size() &&
           std::memcmp(utf8.constData(), b.data(), size_t(b.size())) == 0;
}

// The fields set and fetched whose stored value changes: a field set empty
// is filled as post fills it.
quint64 KeyedRow::changedFields() const
{
    const Table &t = m_table;
    const Table::Statements &st = *t.m_statements;
    // A field set but not fetched has no old value to compare with; post() leaves that comparison
    // to SQLite.
    const quint64 known = m_set & m_fetched;
    quint64 changed = 0;
    for (int i = 0; i < t.m_dataFieldCount; ++i) {
        if (!(known & (quint64(1) << i)))
            continue;
        const Column &c = column(i);
        const RowValue &v = m_values[i];
        const bool text = isTextType(t.m_fields[i].type);
        bool same = false;
        // An empty value in a number field of the key or an index is stored as 0, so it is no
        // change over a stored 0 but is one over a null. Other number fields take null, and text
        // fields an empty text.
        if (v.kind == Kind::Integer || (v.kind == Kind::None && !text && st.keyOrIndex[i]))
            same = c.type == SQLITE_INTEGER && c.integer == (v.kind == Kind::Integer ? v.integer : 0);
        else if (v.kind == Kind::Text || text)
            same = c.type == SQLITE_TEXT && sameText(v.kind == Kind::Text ? m_texts[i] : QStringView(), bytesAt(i));
        else
            same = c.type == SQLITE_NULL;
        if (!same)
            changed |= quint64(1) << i;
    }
    return changed;
}

// Binds the value the field takes: as set, or as fetched.
char *KeyedRow::bindField(sqlite3_stmt *s, int position, int field, char *out) const
{
    const Table &t = m_table;
    // Texts and blobs are bound without a copy, from the fetched rows or from the caller's buffer,
    // so both must stay unchanged until the statement has run.
    if (!(m_set & (quint64(1) << field))) {
        const Column &c = column(field);
        switch (c.type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(s, position, c.integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(s, position, c.number);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(s, position, m_aheadBytes.constData() + c.offset, c.bytes, SQLITE_STATIC);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(s, position, m_aheadBytes.constData() + c.offset, c.bytes, SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(s, position);
            break;
        }
        return out;
    }
    const RowValue &v = m_values[field];
    const bool text = isTextType(t.m_fields[field].type);
    if (v.kind == Kind::Integer || (v.kind == Kind::None && !text && t.m_statements->keyOrIndex[field])) {
        sqlite3_bind_int64(s, position, v.kind == Kind::Integer ? v.integer : 0);
        return out;
    }
    if (v.kind == Kind::Text || text) {
        // The end of this text is returned as the place for the next one, so the texts of one
        // statement lie behind one another in the buffer.
        char *end = toUtf8(v.kind == Kind::Text ? m_texts[field] : QStringView(), out);
        sqlite3_bind_text(s, position, out, int(end - out), SQLITE_STATIC);
        return end;
    }
    sqlite3_bind_null(s, position);
    return out;
}

// Writes the values collected by set(), or leaves the row to the table's own post() where the fast
// way does not apply. When no value differs no statement runs, but the after-post rule is still
// called if it has work.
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
    // The cursor is left on the row only where the after-post rule looks
    // at it; the rule sees the whole row, which only a whole fetch has.
    const bool keepRow = t.afterPost && afterPostHasWork();
    // Where the general way is certain to follow, the comparison is skipped.
    const quint64 changed = keepRow && !m_whole ? 0 : changedFields();
    // A new key is the general way's, with its duplicate test.
    if ((keepRow && !m_whole) || (changed & st.keyFields)) {
        generalWay();
        forget();
        t.post();
        return;
    }
    // The fields set but not fetched are written where SQLite finds one of
    // them changed, or with the fields known to change.
    const quint64 unknown = m_set & ~m_fetched;
    const quint64 written = changed | unknown;
    if (written) {
        qsizetype room = 0;
        for (int i = 0; i < n; ++i)
            if ((written & (quint64(1) << i)) && m_values[i].kind == Kind::Text)
                room += 3 * m_texts[i].size();
        sqlite3_stmt *s = t.updateOf(written, !changed);
        int rc = SQLITE_OK;
        bool wrote = true;
        {
            Run run(s);
            char *out = t.textBuffer(room);
            int b = 1;
            for (int i = 0; i < n; ++i)
                if (written & (quint64(1) << i))
                    out = bindField(s, b++, i, out);
            for (int p : std::as_const(t.m_primaryKeyPos))
                out = bindField(s, b++, p, out);
            rc = run.step();
            // With a known change the row is sure to be written. Otherwise the count of changed
            // rows tells whether SQLite found a difference, and without one the generation stays
            // as it is.
            wrote = changed || sqlite3_changes(sqlite3_db_handle(s)) > 0;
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
        if (wrote)
            t.m_conn->generation++;
        // This write would make the fetched rows look stale. A window that was current until now
        // is carried along, so a run of find(), set() and post() keeps reading from it.
        if (ahead)
            m_aheadGeneration = t.m_conn->generation;
    }
    // The row as post leaves it: as read, with the fields set laid over it
    // and an empty one filled as post fills it.
    QVariantList row;
    // Each column can be read here, because a row that was not fetched whole has taken the general
    // way above.
    if (keepRow) {
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (!(m_set & (quint64(1) << i))) {
                row << valueAt(i);
                continue;
            }
            const RowValue &v = m_values[i];
            const bool text = isTextType(t.m_fields[i].type);
            if (v.kind == Kind::Integer || (v.kind == Kind::None && !text && st.keyOrIndex[i])) {
                row << QVariant(v.kind == Kind::Integer ? v.integer : qlonglong(0));
            } else if (v.kind == Kind::Text || text) {
                const QStringView w = v.kind == Kind::Text ? m_texts[i] : QStringView();
                row << QVariant(w.isEmpty() ? emptyText() : w.toString());
            } else {
                row << QVariant();
            }
        }
    }
    // The collected values may go only now, since the row above was built from them.
    forget();
    t.m_state = Table::State::Browse;
    t.m_modified = false;
    t.m_changed = 0;
    t.m_changedBeyond = false;
    // The table's cursor did not follow the row found here, so its current row is cleared.
    if (!keepRow) {
        t.clearCurrent();
        return;
    }
    t.m_ahead.clear();
    t.setCurrentRow(std::move(row));
    t.m_eof = false;
    t.m_bof = false;
    // The rule runs last, when the table is browsing again and has the written row as its current
    // one.
    t.afterPost(t);
}

// Whether the after-post rule has work for the row as post leaves it (see
// Table::setAfterPostOnlyOutside): a number field set empty or stored null
// reads as 0; a value of another kind is left to the rule.
bool KeyedRow::afterPostHasWork() const
{
    const Table &t = m_table;
    // In each unclear case the answer is yes, so that the rule is run and not skipped.
    if (!t.afterPostNarrowed())
        return true;
    if (t.m_afterPostRange) {
        const int f = t.fieldIndex(t.m_afterPostRange->field);
        if (f < 0 || f >= t.m_dataFieldCount || f >= 64 || isTextType(t.m_fields[f].type))
            return true;
        // With a range of 1 to 5, an empty field counts as 0, lies outside, and gives the rule
        // work.
        qlonglong v = 0;
        if (m_set & (quint64(1) << f)) {
            const RowValue &w = m_values[f];
            if (w.kind == Kind::Integer)
                v = w.integer;
            else if (w.kind != Kind::None)
                return true;
        } else {
            const Column &c = column(f);
            if (c.type == SQLITE_INTEGER)
                v = c.integer;
            else if (c.type != SQLITE_NULL)
                return true;
        }
        if (v < t.m_afterPostRange->min || v > t.m_afterPostRange->max)
            return true;
    }
    for (int f : std::as_const(t.m_statements->afterPostWhenEmpty)) {
        if (f < 0 || f >= 64 || !fetched(f))
            return true;
        if (m_set & (quint64(1) << f)) {
            if (m_values[f].kind != Kind::Text || m_texts[f].trimmed().isEmpty())
                return true;
            continue;
        }
        if (column(f).type != SQLITE_TEXT)
            return true;
        // A byte of plain ASCII beyond the blank is no white space; other
        // text is looked at whole.
        const QByteArrayView bytes = bytesAt(f);
        // One visible ASCII character proves the field filled without building a string. Bytes
        // from 0x80 up fail this test whether char is signed or not, so a text of only those goes
        // on to the full check.
        if (std::none_of(bytes.begin(), bytes.end(), [](char b) { return b > ' ' && b < 0x7F; }) &&
            QString::fromUtf8(bytes).trimmed().isEmpty())
            return true;
    }
    return false;
}
