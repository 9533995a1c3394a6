// The cursor: reading rows in the walk order, a window of rows fetched ahead,
// moving, searching and bookmarks.
#include "base/tableintern.h"

#include "base/cp1252.h"

#include <optional>

using namespace TableIntern;

namespace {

// The upper limit of the window: next() reads this many rows when the window runs out, and findKey
// lets its seek window grow no further than this.
constexpr int kFetchAhead = 256;
// The rows fetched when a walk starts: a table put back on its first row
// after bulk work, or a detail following its master, is mostly looked at
// there; a walk that goes on fetches the full window.
constexpr int kFirstWindow = 32;

} // namespace

// Builds a row as the data fields in structure order, plus one extra value at the end when
// m_hasRowid is set. Positions below m_dataFieldCount are therefore always data fields.
QVariantList Table::readRow(sqlite3_stmt *statement) const
{
    const int columnCount = m_dataFieldCount + (m_hasRowid ? 1 : 0);
    // Each column hands columnValue its own slot in m_lastTexts, so the list must have its full
    // size before pointers into it are taken.
    if (m_lastTexts.size() != columnCount)
        m_lastTexts.resize(columnCount);
    QVariantList row;
    row.reserve(columnCount);
    for (int i = 0; i < columnCount; ++i)
        row.append(columnValue(statement, i, &m_lastTexts[i]));
    return row;
}

// The key holds the row's values in the sequence of the current order's positions, so it only fits
// the order that was current when it was taken. A position outside the row gives a null value.
QVariantList Table::orderKeyOf(const QVariantList &row) const
{
    const Order &o = currentOrder();
    QVariantList key;
    key.reserve(o.positions.size());
    for (int p : o.positions)
        key << row.value(p);
    return key;
}

bool Table::passesFunctionFilter(const QVariantList &row)
{
    if (!m_filterFunction)
        return true;
    // The filter reads the candidate row through the table's own accessors.
    const QVariantList savedCurrent = m_current;
    const bool savedHasRow = m_hasRow;
    const State savedState = m_state;
    // The candidate poses as the current row in browse state while the filter runs. The row serial
    // and the window stay untouched, because the cursor does not really move.
    m_current = row;
    m_hasRow = true;
    m_state = State::Browse;
    bool ok = false;
    try {
        ok = m_filterFunction(*this);
    } catch (...) {
        // A filter that throws must not leave the cursor standing on the candidate, so the three
        // members are put back before the exception goes on.
        m_current = savedCurrent;
        m_hasRow = savedHasRow;
        m_state = savedState;
        throw;
    }
    m_current = savedCurrent;
    m_hasRow = savedHasRow;
    m_state = savedState;
    return ok;
}

// Leaves row as it was when the statement gives nothing; the result alone tells whether it was
// filled.
bool Table::fetchOne(const QString &sql, const QVariantList &params, const QString &what, QVariantList &row)
{
    Query q(*this, sql, params, what);
    if (!q.next())
        return false;
    row = readRow(q.statement());
    return true;
}

// The walk's reader: it collects up to limit rows at or past orderKey, nearest first, so a
// backward read comes back in descending order. Without a key it starts at the first or last row.
// It never moves the cursor; callers place the rows themselves. With a filter function the result
// can be shorter than limit while more rows follow, so only a false result means the end.
bool Table::fetchAt(const QVariantList *orderKey, bool forward, bool inclusive, int limit, QList<QVariantList> &rows,
                    const QString &extraWhere, const QVariantList &extraParams)
{
    rows.clear();
    const Order &o = currentOrder();
    // A copy, because the loop below moves the key along when a whole batch is filtered out.
    QVariantList key = orderKey ? *orderKey : QVariantList();

    while (true) {
        QVariantList params;
        QString cursorCond;
        if (!key.isEmpty()) {
            const QString op = forward ? (inclusive ? QStringLiteral(" >= ") : QStringLiteral(" > "))
                                       : (inclusive ? QStringLiteral(" <= ") : QStringLiteral(" < "));
            if (o.columns.size() == 1) {
                cursorCond = o.columns[0] + op + QLatin1Char('?');
            } else {
                // For an order on A and B, a forward read past the key (3, x) becomes (A, B) > (?,
                // ?), which compares B only where A equals 3.
                QString marks = QStringLiteral("?");
                for (int i = 1; i < o.columns.size(); ++i)
                    marks += QStringLiteral(", ?");
                // SQLite seeks in the index on the row value itself, unless
                // its columns carry a collation: then only a bound on the
                // leading column lets it seek (and a bound beside the row
                // value would make it seek on that column alone).
                const QString rowValue = QLatin1Char('(') + o.ascending + QLatin1Char(')') + op + QLatin1Char('(') +
                                         marks + QLatin1Char(')');
                // The bound on the leading column keeps the equal sign even when the read is
                // exclusive: rows that share the leading value may still lie past the key on a
                // later column.
                cursorCond = o.caseInsensitive
                                 ? o.columns[0] +
                                       (forward ? QStringLiteral(" >= ? AND ") : QStringLiteral(" <= ? AND ")) + rowValue
                                 : rowValue;
            }
        }
        QString extra = extraWhere;
        if (!cursorCond.isEmpty())
            extra = extra.isEmpty() ? cursorCond : extra + QStringLiteral(" AND ") + cursorCond;
        // Values must be added in the sequence of the question marks: first those whereClause adds
        // for its own conditions, then extraParams, then the key. With a collation the leading key
        // value goes in twice, so (3, x) is bound as 3, 3, x.
        const QString where = whereClause(params, extra);
        params << extraParams;
        if (!key.isEmpty()) {
            if (o.columns.size() > 1 && o.caseInsensitive)
                params << key.value(0);
            params << key;
        }
        const QString sql = QStringLiteral("SELECT ") + o.columnList + QStringLiteral(" FROM ") + quotedName() + where +
                            QStringLiteral(" ORDER BY ") + (forward ? o.ascending : o.descending) +
                            QStringLiteral(" LIMIT ") + QString::number(limit);
        // The rows are read whole before any filter runs, so that a filter
        // may search other tables while no statement is half read.
        QList<QVariantList> batch;
        {
            Query q(*this, sql, params, QStringLiteral("het lezen"));
            while (q.next())
                batch.append(readRow(q.statement()));
        }
        // Counted before filtering, since only the number of rows read tells whether the table had
        // more to give.
        const qsizetype fetched = batch.size();
        if (!m_filterFunction) {
            rows = std::move(batch);
            return !rows.isEmpty();
        }
        for (const QVariantList &row : std::as_const(batch))
            if (passesFunctionFilter(row))
                rows << row;
        // A batch shorter than limit was the last one. With a limit of 32 and 20 rows read, none
        // passing, the search ends here; with 32 read and none passing it goes round again.
        if (!rows.isEmpty() || fetched < limit)
            return !rows.isEmpty();
        // Every fetched row was filtered out: continue after the last one.
        key = orderKeyOf(batch.last());
        // The last row has been judged already. Reading it again with a limit of 1 would fetch the
        // same rejected row forever.
        inclusive = false;
    }
}

// Every change of row raises m_rowSerial and notes the connection's generation at that moment. The
// window and the m_eof and m_bof flags are left to the caller, which knows how the row was
// reached.
void Table::setCurrentRow(const QVariantList &row)
{
    m_current = row;
    m_hasRow = true;
    ++m_rowSerial;
    m_currentGeneration = m_conn ? m_conn->generation : 0;
}

void Table::setCurrentRow(QVariantList &&row)
{
    m_current = std::move(row);
    m_hasRow = true;
    ++m_rowSerial;
    m_currentGeneration = m_conn ? m_conn->generation : 0;
}

// The state of an empty selection: no row, no window, and both ends reached at once.
void Table::clearCurrent()
{
    ++m_rowSerial;
    m_current.clear();
    m_hasRow = false;
    m_ahead.clear();
    m_eof = true;
    m_bof = true;
}

// The rows must follow the current row directly in the walk order, as next() and findInWindow take
// them without looking at the database. The generation stored here is what they are later checked
// against. An empty window says nothing about the end of the table.
void Table::setAhead(QList<QVariantList> &&rows)
{
    m_ahead = std::move(rows);
    m_bufferGeneration = m_conn->generation;
}

// Drops the rows fetched ahead once the connection's generation differs from the one they were
// stored under; next() then reads them anew from the current row's key.
void Table::ensureBufferCurrent()
{
    if (m_conn && m_bufferGeneration != m_conn->generation)
        m_ahead.clear();
}

void Table::loadFirst()
{
    QList<QVariantList> rows;
    // The first of the rows becomes current and the rest the window: of 32 rows read, 31 stay
    // ahead.
    if (fetchAt(nullptr, true, true, kFirstWindow, rows)) {
        setCurrentRow(rows.takeFirst());
        setAhead(std::move(rows));
        m_eof = false;
    } else {
        clearCurrent();
    }
    // Set with or without a row: after a load the cursor stands at the beginning, and the next
    // successful move clears the flag.
    m_bof = true;
}

void Table::first()
{
    requireOpen("naar het begin te gaan");
    checkBrowseMode();
    // A true answer from syncMaster ends the move here, as in next() and prior(), so the rows are
    // not loaded a second time.
    if (!syncMaster())
        loadFirst();
}

// Reads one row in descending order. Nothing can follow the last row, so the window is emptied,
// and m_eof is set although the cursor does stand on a row.
void Table::last()
{
    requireOpen("naar het einde te gaan");
    checkBrowseMode();
    syncMaster();
    QList<QVariantList> rows;
    m_ahead.clear();
    if (fetchAt(nullptr, false, true, 1, rows)) {
        setCurrentRow(rows.first());
        m_bof = false;
    } else {
        clearCurrent();
    }
    m_eof = true;
}

// Steps to the first row of the window, filling it when it is empty. At the end the current row
// stays where it is and only m_eof changes, so a loop must test that flag and not the row.
void Table::next()
{
    requireOpen("verder te gaan");
    checkBrowseMode();
    if (syncMaster())
        return;
    if (!m_hasRow) {
        m_eof = true;
        return;
    }
    ensureBufferCurrent();
    if (m_ahead.isEmpty()) {
        // The refill starts from the current row's key and excludes that row. After first() has
        // read 32 rows, 31 steps come from the window and the next one reads up to 256 more.
        const QVariantList key = orderKeyOf(m_current);
        QList<QVariantList> rows;
        fetchAt(&key, true, false, kFetchAhead, rows);
        setAhead(std::move(rows));
    }
    if (m_ahead.isEmpty()) {
        m_eof = true;
        return;
    }
    setCurrentRow(m_ahead.takeFirst());
    m_eof = false;
    m_bof = false;
}

// Each step back costs a query for one row, while the row being left goes to the front of the
// window, so that a following next() can take it from there. At the beginning the current row
// stays and only m_bof changes.
void Table::prior()
{
    requireOpen("terug te gaan");
    checkBrowseMode();
    if (syncMaster())
        return;
    if (!m_hasRow) {
        m_bof = true;
        return;
    }
    const QVariantList key = orderKeyOf(m_current);
    QList<QVariantList> rows;
    if (!fetchAt(&key, false, false, 1, rows)) {
        m_bof = true;
        return;
    }
    // Outdated rows must go before the current row is put in front of them, or old and new rows
    // would stand in one window.
    ensureBufferCurrent();
    m_ahead.prepend(m_current);
    setCurrentRow(rows.first());
    m_bof = false;
    m_eof = false;
}

// Looks for a single row within the range, filter and master in force, without moving to it;
// fileIsEmpty looks at the whole table instead.
bool Table::isEmpty()
{
    requireOpen("te tellen");
    syncMaster();
    QList<QVariantList> rows;
    return !fetchAt(nullptr, true, true, 1, rows);
}

qint64 Table::recordCount()
{
    requireOpen("te tellen");
    syncMaster();
    // SQL cannot evaluate the filter function, so all rows are read and counted in batches;
    // without one the database does the counting.
    if (m_filterFunction) {
        qint64 n = 0;
        QList<QVariantList> rows;
        QVariantList key;
        bool more = fetchAt(nullptr, true, true, 1024, rows);
        // Each round continues after the last row that passed. A batch of 1024 rows of which 10
        // pass adds 10 and is no sign of the end; the loop stops when fetchAt finds nothing more.
        while (more) {
            n += rows.size();
            key = orderKeyOf(rows.last());
            more = fetchAt(&key, true, false, 1024, rows);
        }
        return n;
    }
    QVariantList params;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + quotedName() + whereClause(params);
    Query q(*this, sql, params, QStringLiteral("het tellen"));
    return q.next() ? sqlite3_column_int64(q.statement(), 0) : 0;
}

// Moves to the first row in the current order that meets all the conditions. When there is none
// the cursor keeps its row and flags.
bool Table::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    requireOpen("te zoeken");
    checkBrowseMode();
    syncMaster();
    followRoute();
    QStringList conds;
    QVariantList params;
    for (int i = 0; i < fields.size(); ++i) {
        const int pos = fieldIndex(fields[i]);
        // Positions from m_dataFieldCount on are not data fields, so there is no column in the
        // file to search.
        if (pos < 0 || pos >= m_dataFieldCount)
            throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(m_fileName, fields[i]));
        QVariant v;
        try {
            v = normalizeValue(pos, values.value(i));
        } catch (const TableError &) {
            return false; // a value the field cannot hold matches no row
        }
        const bool text = isTextType(m_fields[pos].type);
        const QString coll = options.caseInsensitive && text ? QStringLiteral(" COLLATE NOCASE") : QString();
        // In SQL a comparison with null by the equal sign is never true, so a null in a field that
        // is not text needs IS NULL and binds no value.
        if (v.isNull() && !text) {
            conds << quoted(fields[i]) + QStringLiteral(" IS NULL");
        } else if (options.partialKey && text) {
            // A search for Jan binds 3 and Jan, and finds Jansen because its first three
            // characters are equal.
            conds << QStringLiteral("substr(") + quoted(fields[i]) + QStringLiteral(", 1, ?) = ?") + coll;
            params << qlonglong(v.toString().size()) << v.toString();
        } else {
            conds << quoted(fields[i]) + coll + QStringLiteral(" = ?");
            params << v;
        }
    }
    const QString condition = conds.join(QStringLiteral(" AND "));
    QList<QVariantList> rows;
    if (plainSelection()) {
        // The common search of bulk work: no range, filter or master, so the
        // statement depends on the searched fields alone and is made once.
        QString &sql = m_searchSql[condition];
        if (sql.isEmpty()) {
            const Order &o = currentOrder();
            sql = QStringLiteral("SELECT ") + o.columnList + QStringLiteral(" FROM ") + quotedName() +
                  QStringLiteral(" WHERE ") + condition + QStringLiteral(" ORDER BY ") + o.ascending +
                  QStringLiteral(" LIMIT 1");
        }
        QVariantList row;
        if (!fetchOne(QString(sql), params, QStringLiteral("het zoeken"), row))
            return false;
        rows << row;
    } else if (!fetchAt(nullptr, true, true, 1, rows, condition, params)) {
        return false;
    }
    setCurrentRow(rows.first());
    // The rows ahead followed the old position; next() reads new ones from the found row.
    m_ahead.clear();
    m_eof = false;
    m_bof = false;
    return true;
}

// Searches on the leading fields of the current order, with as many values as are given, and keeps
// the current row when nothing is found. Selections with a range, filter or master go through
// locate; otherwise the window is tried first, then a kept statement.
bool Table::findKey(const QVariantList &values)
{
    requireOpen("te zoeken");
    checkBrowseMode();
    syncMaster();
    followRoute();
    const Order &o = currentOrder();
    // Extra values are ignored: three values for an order on two fields search on two.
    const int k = int(std::min<qsizetype>(values.size(), o.plain.size()));
    LocateOptions options;
    options.caseInsensitive = o.caseInsensitive;
    if (!plainSelection() || k == 0)
        return locate(o.plain.mid(0, k), values.mid(0, k), options);

    // The search of bulk work: the statement is made once per number of key
    // fields; the values are only converted to the fields' types.
    QVariantList params;
    params.reserve(k);
    for (int i = 0; i < k; ++i) {
        const int pos = o.positions[i];
        if (pos < 0 || pos >= m_dataFieldCount)
            return locate(o.plain.mid(0, k), values.mid(0, k), options);
        QVariant v;
        try {
            v = normalizeValue(pos, values[i]);
        } catch (const TableError &) {
            return false; // a value the field cannot hold matches no row
        }
        // The kept statement compares with an equal sign only, so a null is left to locate, which
        // writes IS NULL.
        if (v.isNull() && !isTextType(m_fields[pos].type))
            return locate(o.plain.mid(0, k), values.mid(0, k), options);
        params << v;
    }
    // Searches that go forward through the order (merging a sorted file)
    // are answered from the rows fetched ahead, and fetch ever larger
    // windows; a search elsewhere costs one row.
    const bool window = k == o.plain.size() && !o.caseInsensitive && !m_hasRowid;
    if (window) {
        switch (findInWindow(params)) {
        case WindowAnswer::Found:
            return true;
        case WindowAnswer::Absent:
            return false;
        case WindowAnswer::Unknown:
            break;
        }
        // A positive result means the key lies past the current row. No row, or values that cannot
        // be compared, counts as not going forward.
        const std::optional<int> after = m_hasRow ? compareToRow(params, m_current) : std::nullopt;
        const bool forward = after && *after > 0;
        const int size = forward ? m_seekWindow : 1;
        // The size used now was set by the previous search. A run of forward searches that miss
        // the window reads 1, 4, 16, 64 and then 256 rows; one search that does not go forward
        // sets it back to 1.
        m_seekWindow = forward ? qMin(kFetchAhead, qMax(4, m_seekWindow * 4)) : 1;
        if (size > 1) {
            QList<QVariantList> rows;
            if (!fetchAt(&params, true, true, size, rows) || compareToRow(params, rows.first()) != 0)
                return false;
            setCurrentRow(rows.takeFirst());
            setAhead(std::move(rows));
            m_eof = false;
            m_bof = false;
            return true;
        }
    }
    Statements &st = statements();
    // The list is indexed by the number of key fields, so it needs k + 1 places; k is at least 1
    // here and place 0 stays unused. A null pointer marks a statement not yet made.
    if (st.findKey.size() <= k)
        st.findKey.resize(k + 1, nullptr);
    if (!st.findKey[k]) {
        QString condition;
        for (int i = 0; i < k; ++i) {
            const bool nocase = o.caseInsensitive && isTextType(m_fields[o.positions[i]].type);
            condition += (i ? QStringLiteral(" AND ") : QString()) + quoted(o.plain[i]) +
                         (nocase ? QStringLiteral(" COLLATE NOCASE") : QString()) + QStringLiteral(" = ?");
        }
        kept(st.findKey[k], QStringLiteral("SELECT ") + o.columnList + QStringLiteral(" FROM ") + quotedName() +
                                QStringLiteral(" WHERE ") + condition + QStringLiteral(" ORDER BY ") + o.ascending +
                                QStringLiteral(" LIMIT 1"));
    }
    {
        Query q(*this, st.findKey[k], params, QStringLiteral("het zoeken"));
        if (!q.next())
            return false;
        setCurrentRow(readRow(q.statement()));
    }
    m_ahead.clear();
    m_eof = false;
    m_bof = false;
    return true;
}

namespace {

// The order of two key values as SQLite orders them: integers by value,
// text by its characters (BINARY). No answer for other kinds, or for text
// beyond the characters where UTF-16 and UTF-8 order part.
std::optional<int> compareKeyValues(const QVariant &a, const QVariant &b)
{
    const int ta = a.typeId();
    const int tb = b.typeId();
    if (ta == QMetaType::LongLong && tb == QMetaType::LongLong) {
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QString && tb == QMetaType::QString) {
        const QString &x = *static_cast<const QString *>(a.constData());
        const QString &y = *static_cast<const QString *>(b.constData());
        const qsizetype n = qMin(x.size(), y.size());
        const QChar *px = x.constData();
        const QChar *py = y.constData();
        qsizetype i = 0;
        // Finds the first difference. For Jan and Jansen there is none in the three shared
        // characters, so the shorter text comes first.
        while (i < n && px[i] == py[i])
            ++i;
        if (i == n)
            return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
        // UTF-16 order is SQLite's (UTF-8) order below the surrogates.
        if (px[i].unicode() >= 0xD800 || py[i].unicode() >= 0xD800)
            return std::nullopt;
        return px[i].unicode() < py[i].unicode() ? -1 : 1;
    }
    return std::nullopt;
}

} // namespace

// The sign places the key relative to the row: negative before it, positive past it. The first
// column that differs or cannot be compared decides. A key shorter than the order gives 0 as soon
// as its own columns are equal.
std::optional<int> Table::compareToRow(const QVariantList &key, const QVariantList &row) const
{
    static const QVariant none;
    const Order &o = currentOrder();
    for (int i = 0; i < key.size(); ++i) {
        const int pos = o.positions[i];
        const std::optional<int> c = compareKeyValues(key[i], pos >= 0 && pos < row.size() ? row.at(pos) : none);
        if (!c || *c != 0)
            return c;
    }
    return 0;
}

// Answers a search from the current row and the window without a query. With 10 current and 20 and
// 30 ahead, 30 is Found and becomes current, 25 is Absent, and 5 or 40 is Unknown, which sends the
// caller to the database. Only Found moves the cursor, so the window can serve the next search
// after an Absent.
Table::WindowAnswer Table::findInWindow(const QVariantList &key)
{
    if (!m_hasRow || m_state != State::Browse || m_bufferGeneration != m_conn->generation)
        return WindowAnswer::Unknown;
    const std::optional<int> here = compareToRow(key, m_current);
    // The window only looks forward; it knows nothing of the rows before the current one.
    if (!here || *here < 0)
        return WindowAnswer::Unknown;
    if (*here == 0) {
        m_eof = false;
        m_bof = false;
        return WindowAnswer::Found;
    }
    for (qsizetype i = 0; i < m_ahead.size(); ++i) {
        const std::optional<int> c = compareToRow(key, m_ahead[i]);
        if (!c)
            return WindowAnswer::Unknown;
        if (*c < 0)
            return WindowAnswer::Absent; // between two rows that follow each other
        if (*c == 0) {
            // The skipped rows go first, so that the found row stands in front and the rest still
            // follow it directly.
            m_ahead.remove(0, i);
            setCurrentRow(m_ahead.takeFirst());
            m_eof = false;
            m_bof = false;
            return WindowAnswer::Found;
        }
    }
    // The key lies past the last row fetched, and more rows may follow in the table.
    return WindowAnswer::Unknown;
}

// Tells whether a row with this primary key is in the file, whatever range or filter is set, and
// leaves the cursor alone. A value the field cannot hold gives false; a wrong number of values
// throws.
bool Table::hasKey(const QVariantList &primaryKey)
{
    requireOpen("te zoeken");
    requireKeySize(primaryKey.size());
    QVariantList values;
    values.reserve(primaryKey.size());
    for (int i = 0; i < primaryKey.size(); ++i) {
        const int pos = m_primaryKeyPos[i];
        QVariant v;
        try {
            v = normalizeValue(pos, primaryKey[i]);
        } catch (const TableError &) {
            return false;
        }
        // A missing key part is looked up as 0 or as empty text, the same values bindKey binds for
        // it.
        if (v.isNull())
            v = isNumberType(m_fields[pos].type) ? QVariant(qlonglong(0)) : QVariant(emptyText());
        values << v;
    }
    return keyExists(values);
}

void Table::requireKeySize(qsizetype size) const
{
    if (m_primaryKey.isEmpty() || size != m_primaryKey.size())
        throw TableError(QStringLiteral("Tabel \"%1\": een sleutel heeft %2 waarden.")
                             .arg(m_fileName, QString::number(m_primaryKey.size())));
}

// The most bytes the key's texts can need as UTF-8: one UTF-16 unit takes at most three, and a
// surrogate pair takes four for two units. Jan reserves 9.
qsizetype Table::keyRoom(std::span<const RowValue> key) const
{
    qsizetype room = 0;
    for (const RowValue &v : key)
        room += v.kind == RowValue::Kind::Text ? 3 * v.text.size() : 0;
    return room;
}

// Binds the key without making variants. The texts are written one after another into out, which
// needs keyRoom bytes and must live as long as the bindings, since SQLITE_STATIC makes SQLite keep
// the pointer. False means a value or field kind not handled here; earlier parts may be bound by
// then.
bool Table::bindKey(sqlite3_stmt *statement, std::span<const RowValue> key, char *out) const
{
    using Kind = RowValue::Kind;
    for (size_t i = 0; i < key.size(); ++i) {
        const FieldDef &f = m_fields.at(m_primaryKeyPos.at(qsizetype(i)));
        const RowValue &v = key[i];
        const int position = int(i) + 1;
        if (isTextType(f.type)) {
            if (v.kind == Kind::None) {
                sqlite3_bind_text(statement, position, "", 0, SQLITE_STATIC);
                continue;
            }
            if (v.kind != Kind::Text)
                return false;
            // As the field keeps it: a memo's size does not cut it.
            const QStringView t = keptText(v.text, f.type == FieldType::Text ? f.size : 0);
            // AB followed by C takes bytes 0 and 1, then byte 2; the length is bound, so no
            // terminator is needed.
            char *end = toUtf8(t, out);
            sqlite3_bind_text(statement, position, out, int(end - out), SQLITE_STATIC);
            out = end;
            continue;
        }
        if (f.type != FieldType::SmallInt && f.type != FieldType::Integer)
            return false;
        if (v.kind == Kind::None)
            sqlite3_bind_int64(statement, position, 0);
        else if (v.kind == Kind::Integer)
            sqlite3_bind_int64(statement, position, v.integer);
        else
            return false;
    }
    return true;
}

// The slower route for keys bindKey refuses: the values become variants, with texts copied out of
// their views, so that normalizeValue can convert them.
QVariantList Table::keyValues(std::span<const RowValue> key) const
{
    QVariantList values;
    for (const RowValue &v : key) {
        switch (v.kind) {
        case RowValue::Kind::Integer:
            values << QVariant(v.integer);
            break;
        case RowValue::Kind::Text:
            values << QVariant(v.text.toString());
            break;
        case RowValue::Kind::Real:
            values << QVariant(v.real);
            break;
        case RowValue::Kind::None:
            values << QVariant();
            break;
        }
    }
    return values;
}

bool Table::hasKey(std::span<const RowValue> primaryKey)
{
    requireOpen("te zoeken");
    requireKeySize(qsizetype(primaryKey.size()));
    Statements &st = statements();
    sqlite3_stmt *s = kept(st.keyExistsStatement, st.keyExists);
    // Declared before run, so it is destroyed after it and the bound texts outlive the execution.
    // Keys of up to 256 bytes need no heap memory.
    QVarLengthArray<char, 256> text(keyRoom(primaryKey));
    Run run(s);
    if (!bindKey(s, primaryKey, text.data())) {
        // The parts bound so far may point into the local text buffer, so they are removed before
        // the key goes the slower way.
        sqlite3_clear_bindings(s);
        return hasKey(keyValues(primaryKey));
    }
    const int rc = run.step();
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal answer for an absent key; any other code is an error and must not
    // pass for "not found".
    if (rc != SQLITE_DONE)
        throw sqlError(QStringLiteral("het zoeken"), rc);
    return false;
}

bool Table::fileIsEmpty()
{
    requireOpen("te tellen");
    Query q(*this, QStringLiteral("SELECT 1 FROM ") + quotedName() + QStringLiteral(" LIMIT 1"), {},
            QStringLiteral("het tellen"));
    return !q.next();
}

// Expects values already converted to the key fields' types, in primary key order, because they
// are bound as they come.
bool Table::keyExists(const QVariantList &pkValues)
{
    Statements &st = statements();
    Query q(*this, kept(st.keyExistsStatement, st.keyExists), pkValues, QStringLiteral("het zoeken"));
    return q.next();
}

// Moves to the first row at or past the given values, or to the last row when all lie before them.
// With rows 10, 20 and 30, 15 gives 20 and 40 gives 30. Without values there is no condition and
// the first row is taken.
void Table::findNearest(const QVariantList &values)
{
    requireOpen("te zoeken");
    checkBrowseMode();
    syncMaster();
    const Order &o = currentOrder();
    const int k = int(std::min<qsizetype>(values.size(), o.columns.size()));
    QVariantList params = normalizeForIndex(o.plain.mid(0, k), values.mid(0, k));
    QString cond;
    if (k == 1) {
        cond = o.columns[0] + QStringLiteral(" >= ?");
    } else if (k > 1) {
        QString marks = QStringLiteral("?");
        for (int i = 1; i < k; ++i)
            marks += QStringLiteral(", ?");
        // With fewer values than order columns only the leading columns are compared, so every row
        // sharing those values counts as reached.
        cond = QLatin1Char('(') + o.columns.mid(0, k).join(QStringLiteral(", ")) + QStringLiteral(") >= (") + marks +
               QLatin1Char(')');
    }
    QList<QVariantList> rows;
    if (fetchAt(nullptr, true, true, kFetchAhead, rows, cond, params)) {
        setCurrentRow(rows.takeFirst());
        setAhead(std::move(rows));
        m_eof = false;
        m_bof = false;
    } else {
        last();
    }
}

// Fetches one field of a matching row without moving the cursor or applying the range and filter.
// A closed table, a value the field cannot hold and a search without result all give an empty
// variant; an unknown field name throws.
QVariant Table::lookup(const QStringList &keyFields, const QVariantList &keyValues, const QString &resultField)
{
    if (!isOpen())
        return {};
    followRoute();
    const int resultPos = fieldIndex(resultField);
    if (resultPos < 0)
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(m_fileName, resultField));
    QStringList conds;
    QVariantList params;
    for (int i = 0; i < keyFields.size(); ++i) {
        const int pos = fieldIndex(keyFields[i]);
        if (pos < 0 || pos >= m_dataFieldCount)
            throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(m_fileName, keyFields[i]));
        QVariant v;
        try {
            v = normalizeValue(pos, keyValues.value(i));
        } catch (const TableError &) {
            return {};
        }
        conds << quoted(keyFields[i]) + QStringLiteral(" = ?");
        params << v;
    }
    const QString condition = conds.join(QStringLiteral(" AND "));
    // The leading character keeps these entries apart from those of locate, whose statements for
    // the same condition also have an ORDER BY.
    QString &sql = m_searchSql[QString(QChar(2)) + condition];
    if (sql.isEmpty())
        sql = QStringLiteral("SELECT ") + currentOrder().columnList + QStringLiteral(" FROM ") + quotedName() +
              QStringLiteral(" WHERE ") + condition + QStringLiteral(" LIMIT 1");
    QVariantList row;
    if (!fetchOne(QString(sql), params, QStringLiteral("het opzoeken"), row))
        return {};
    if (resultPos < m_dataFieldCount)
        return row.value(resultPos);
    // A calculated field of the found row.
    const QVariantList saved = m_current;
    const bool savedHas = m_hasRow;
    const State savedState = m_state;
    m_current = row;
    m_hasRow = true;
    m_state = State::Browse;
    const QVariant v = fieldValue(resultPos);
    m_current = saved;
    m_hasRow = savedHas;
    m_state = savedState;
    return v;
}

// Leaves the cursor untouched when no row is found. Backward only one row is read and the window
// stays empty, because rows before the new position cannot serve next().
bool Table::positionAtOrderKey(const QVariantList &orderKey, bool inclusive, bool forward)
{
    QList<QVariantList> rows;
    if (!fetchAt(&orderKey, forward, inclusive, forward ? kFetchAhead : 1, rows))
        return false;
    setCurrentRow(rows.takeFirst());
    setAhead(forward ? std::move(rows) : QList<QVariantList>());
    m_eof = false;
    m_bof = false;
    return true;
}

void Table::refresh()
{
    requireOpen("te verversen");
    checkBrowseMode();
    syncMaster();
    m_ahead.clear();
    if (!m_hasRow) {
        first();
        return;
    }
    const QVariantList key = orderKeyOf(m_current);
    // The row itself or, if it is gone, its successor is tried first, then the row before it, then
    // the start. If 20 has vanished from 10, 20 and 30 the cursor goes to 30; if 30 has vanished,
    // to 20.
    if (!positionAtOrderKey(key, true, true)) {
        if (!positionAtOrderKey(key, false, false))
            first();
    }
}

// Holds the order key and not the row, so it can only be found again under the same order. Without
// a current row it is not valid.
Table::Bookmark Table::bookmark() const
{
    Bookmark b;
    if (m_hasRow) {
        b.order = orderKeyOf(m_current);
        b.valid = true;
    }
    return b;
}

bool Table::gotoBookmark(const Bookmark &bookmark)
{
    requireOpen("een plaats terug te vinden");
    checkBrowseMode();
    if (!bookmark.valid)
        return false;
    QList<QVariantList> rows;
    if (!fetchAt(&bookmark.order, true, true, kFetchAhead, rows))
        return false;
    // The read gives the row at or after the key, so a deleted row would yield its successor; the
    // comparison turns that into false before the cursor moves.
    if (orderKeyOf(rows.first()) != bookmark.order)
        return false;
    setCurrentRow(rows.takeFirst());
    setAhead(std::move(rows));
    m_eof = false;
    m_bof = false;
    return true;
}
