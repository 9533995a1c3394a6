// Editing one row at a time: insert, edit, post, cancel and delete, with the
// table's rules for a failed post.
#include "base/tableintern.h"

#include "base/cp1252.h"

#include <QVarLengthArray>

using namespace TableIntern;

namespace {

// True when both values would be stored alike: the same kind and the same
// value (a text and a number never count as equal).
bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    const int type = a.typeId();
    if (type != b.typeId())
        return false;
    switch (type) {
    case QMetaType::QString:
        return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(a.constData()) == *static_cast<const qlonglong *>(b.constData());
    case QMetaType::UnknownType:
        return true;
    default:
        return false;
    }
}

} // namespace

void Table::insert()
{
    requireOpen("een rij toe te voegen");
    checkBrowseMode();
    syncMaster();
    m_editRow.clear();
    m_edits.clear();
    m_changed = 0;
    m_changedBeyond = false;
    m_editRow.reserve(m_dataFieldCount + 1);
    for (int i = 0; i < m_dataFieldCount; ++i)
        m_editRow << (isTextType(m_fields[i].type) ? QVariant(emptyText()) : QVariant());
    if (m_hasRowid)
        m_editRow << QVariant();
    m_state = State::Insert;
    ++m_rowSerial;
    m_modified = false;
    if (m_masterApplied && !isNoMasterRow(m_appliedMaster))
        for (int i = 0; i < m_detailFields.size(); ++i)
            setFieldValue(fieldIndex(m_detailFields[i]), m_appliedMaster.value(i));
    m_modified = false;
}

void Table::edit()
{
    requireOpen("een rij te wijzigen");
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (!m_hasRow) {
        insert();
        return;
    }
    m_edits.clear();
    m_state = State::Edit;
    ++m_rowSerial;
    m_modified = false;
    m_changed = 0;
    m_changedBeyond = false;
}

QVariantList Table::primaryKeyValues(const QVariantList &row) const
{
    QVariantList values;
    values.reserve(m_primaryKeyPos.size());
    for (int p : m_primaryKeyPos)
        values << row.value(p);
    return values;
}

void Table::reportPostError(const TableError &error)
{
    if (onPostError)
        onPostError(*this, error);
}

char *Table::textBuffer(qsizetype room)
{
    if (m_textBuffer.size() < room)
        m_textBuffer.resize(room);
    return m_textBuffer.data();
}

sqlite3_stmt *Table::updateOf(quint64 fields, bool onlyChanged)
{
    Statements &st = statements();
    QHash<quint64, sqlite3_stmt *> &statements = onlyChanged ? st.updateSomeChanged : st.updateSome;
    auto it = statements.constFind(fields);
    if (it != statements.constEnd())
        return *it;
    QStringList sets, differs;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        if (fields & (quint64(1) << i)) {
            const QString mark = QStringLiteral("?%1").arg(sets.size() + 1);
            sets << quoted(m_fields[i].name) + QStringLiteral(" = ") + mark;
            differs << quoted(m_fields[i].name) + QStringLiteral(" IS NOT ") + mark;
        }
    }
    QStringList conds;
    for (const QString &k : std::as_const(m_primaryKey))
        conds << quoted(k) + QStringLiteral(" = ?%1").arg(sets.size() + conds.size() + 1);
    if (onlyChanged)
        conds << QLatin1Char('(') + differs.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    sqlite3_stmt *s = nullptr;
    kept(s, QStringLiteral("UPDATE ") + quotedName() + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")));
    statements.insert(fields, s);
    return s;
}

void Table::post()
{
    requireOpen("een rij op te slaan");
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    Statements &st = statements();

    // Key fields and text fields never hold null, so that key order and
    // comparisons stay total. A missing value is filled in where the row is
    // kept; a post that fails gives the fields back as they were typed. The
    // type of each value is looked up once, for filling, sizing and binding.
    const bool inserting = m_state == State::Insert;
    QVariantList &row = m_editRow;
    const auto at = [&](int i) -> const QVariant & { return inserting ? row.at(i) : editValue(i); };
    QVarLengthArray<int, 64> types(m_dataFieldCount);
    QVarLengthArray<int, 8> filled;
    const qsizetype editsBefore = m_edits.size();
    const quint64 changedBefore = m_changed;
    const bool beyondBefore = m_changedBeyond;
    // An edit that keeps the key writes only the fields that were set; the
    // others stay as they are in the file and need no look.
    bool keyKept = !inserting && !m_primaryKey.isEmpty();
    for (int p : m_primaryKeyPos)
        keyKept = keyKept && p < m_current.size() && at(p) == m_current.at(p);
    const bool some = keyKept && !m_changedBeyond && m_dataFieldCount <= 64;
    // The row as read may have been changed since through another table
    // object on the file, or rolled back: then every field set is written.
    const bool fresh = m_currentGeneration == m_conn->generation;
    // Of those, a field set to the value it holds in the file needs no write
    // either: merging a file that repeats most of a row (a pigeon that did
    // not arrive) then costs no statement at all.
    quint64 toWrite = some ? m_changed : 0;
    qsizetype room = 0;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        if (some && !(m_changed & (quint64(1) << i))) {
            types[i] = QMetaType::UnknownType;
            continue;
        }
        const QVariant &v = at(i);
        if (some && fresh && i < m_current.size() && sameStoredValue(v, m_current.at(i))) {
            types[i] = QMetaType::UnknownType;
            toWrite &= ~(quint64(1) << i);
            continue;
        }
        const int type = v.typeId();
        if (type == QMetaType::QString) {
            const QString &text = *static_cast<const QString *>(v.constData());
            if (!text.isNull()) {
                types[i] = type;
                room += 3 * text.size();
                continue;
            }
        } else if (type == QMetaType::LongLong || type == QMetaType::Double ||
                   (type != QMetaType::UnknownType && !v.isNull())) {
            types[i] = type;
            continue;
        }
        // No value.
        QVariant fill;
        if (isTextType(m_fields[i].type)) {
            fill = emptyText();
            types[i] = QMetaType::QString;
        } else if (st.keyOrIndex[i]) {
            fill = qlonglong(0);
            types[i] = QMetaType::LongLong;
        } else {
            types[i] = QMetaType::UnknownType;
            continue;
        }
        if (inserting)
            row[i] = std::move(fill);
        else
            putValue(i, std::move(fill));
        filled.append(i);
    }
    const auto giveBack = [&] {
        if (inserting) {
            for (int i : filled)
                row[i] = QVariant();
        } else {
            m_edits.resize(editsBefore);
            m_changed = changedBefore;
            m_changedBeyond = beyondBefore;
        }
    };

    auto fail = [&](int code) {
        giveBack();
        TableError error = sqlError(QStringLiteral("het opslaan van een rij"), code);
        reportPostError(error);
        if (onPostError)
            error.setReported();
        throw error;
    };
    auto duplicate = [&]() {
        giveBack();
        DuplicateKeyError error(QStringLiteral("De sleutel bestaat al in tabel \"%1\".").arg(m_fileName));
        reportPostError(error);
        if (onPostError)
            error.setReported();
        throw error;
    };

    // An edit that leaves the row's place alone keeps the rows fetched ahead.
    bool keepAhead = !inserting && m_bufferGeneration == m_conn->generation;
    if (keepAhead) {
        for (int p : currentOrder().positions)
            keepAhead = keepAhead && p < m_current.size() && at(p) == m_current.at(p);
    }
    sqlite3 *db = m_conn->handle();
    if (inserting) {
        sqlite3_stmt *s = kept(st.insertStatement, st.insert);
        int rc = SQLITE_OK;
        {
            Run run(s);
            char *out = textBuffer(room);
            for (int i = 0; i < m_dataFieldCount; ++i)
                out = bindValue(s, i + 1, row[i], types[i], out);
            rc = run.step();
        }
        if (rc != SQLITE_DONE)
            fail(rc);
        if (!m_primaryKey.isEmpty() && sqlite3_changes(db) == 0)
            duplicate();
        if (m_hasRowid)
            row[m_dataFieldCount] = qlonglong(sqlite3_last_insert_rowid(db));
    } else {
        // The row is found by its old key (or row id) in m_current.
        QVarLengthArray<int, 8> oldKey;
        if (m_primaryKey.isEmpty())
            oldKey.append(m_dataFieldCount);
        else
            oldKey.append(m_primaryKeyPos.constData(), m_primaryKeyPos.size());
        if (!m_primaryKey.isEmpty() && !keyKept) {
            QVariantList newKey;
            for (int p : m_primaryKeyPos)
                newKey << at(p);
            if (keyExists(newKey))
                duplicate();
        }
        for (int p : oldKey)
            room += textRoom(m_current.value(p));
        // SQLite would move a row whose key columns were set, even to the
        // same values.
        const quint64 changed = toWrite & ~st.keyFields;
        if (!(some && changed == 0)) {
            sqlite3_stmt *s = nullptr;
            if (some)
                s = updateOf(changed);
            else if (keyKept && !st.updateInPlace.isEmpty())
                s = kept(st.updateInPlaceStatement, st.updateInPlace);
            else
                s = kept(st.updateStatement, st.update);
            int rc = SQLITE_OK;
            {
                Run run(s);
                char *out = textBuffer(room);
                int b = 1;
                if (some) {
                    for (int i = 0; i < m_dataFieldCount; ++i)
                        if (changed & (quint64(1) << i))
                            out = bindValue(s, b++, at(i), types[i], out);
                } else if (keyKept && !st.updateInPlace.isEmpty()) {
                    for (int i : st.inPlaceFields)
                        out = bindValue(s, b++, at(i), types[i], out);
                } else {
                    for (int i = 0; i < m_dataFieldCount; ++i)
                        out = bindValue(s, b++, at(i), types[i], out);
                }
                for (int p : oldKey)
                    out = bindValue(s, b++, m_current.at(p), out);
                rc = run.step();
            }
            if (rc != SQLITE_DONE)
                fail(rc);
        }
    }
    m_conn->generation++;
    // The fields not written keep what was read: the row is what the file
    // holds only when it was before.
    if (inserting || fresh)
        m_currentGeneration = m_conn->generation;
    if (inserting) {
        m_current = std::move(m_editRow);
        m_editRow = QVariantList();
    } else {
        for (auto &edit : m_edits)
            m_current[edit.first] = std::move(edit.second);
        m_edits.clear();
    }
    m_state = State::Browse;
    m_modified = false;
    m_changed = 0;
    m_changedBeyond = false;
    m_hasRow = true;
    ++m_rowSerial;
    if (keepAhead)
        m_bufferGeneration = m_conn->generation;
    else
        m_ahead.clear();
    m_eof = false;
    m_bof = false;
    if (afterPost)
        afterPost(*this);
}

void Table::insertRow(std::span<const RowValue> values)
{
    insertRowAs(values, false);
}

bool Table::insertRowIfNew(std::span<const RowValue> values)
{
    return insertRowAs(values, true);
}

namespace {

using Kind = RowValue::Kind;
using RowTexts = QVarLengthArray<QStringView, 64>;

Kind kindAt(std::span<const RowValue> values, int i)
{
    return size_t(i) < values.size() ? values[size_t(i)].kind : Kind::None;
}

// A number as post stores it: a flag as 1 or 0.
qlonglong integerAt(std::span<const RowValue> values, const QList<FieldDef> &fields, int i)
{
    const qlonglong v = values[size_t(i)].integer;
    return fields.at(i).type == FieldType::Logical ? qlonglong(v != 0) : v;
}

// Each text of the row as its field keeps it (cut to the field's width with
// its characters whole, trailing blanks gone) in texts, and the room their
// bytes may take; false when a value is not one the direct insert binds as
// it stands: of another kind than its field, a number beyond its field's
// range, a value beyond the data fields.
bool textsAsKept(std::span<const RowValue> values, const QList<FieldDef> &fields, int dataFieldCount, RowTexts &texts,
                 qsizetype &room)
{
    for (size_t i = 0; i < values.size(); ++i) {
        const RowValue &v = values[i];
        if (v.kind == Kind::None)
            continue;
        if (int(i) >= dataFieldCount)
            return false;
        const FieldDef &f = fields.at(int(i));
        if (v.kind == Kind::Integer) {
            if (f.type == FieldType::Logical)
                continue; // stored as post stores a flag: 1 or 0
            const bool small = f.type == FieldType::SmallInt;
            if (!small && f.type != FieldType::Integer)
                return false;
            if (v.integer < (small ? -32768 : -2147483648LL) || v.integer > (small ? 32767 : 2147483647LL))
                return false;
            continue;
        }
        if (v.kind == Kind::Real) {
            if (f.type != FieldType::Float)
                return false;
            continue;
        }
        if (f.type != FieldType::Text)
            return false;
        QStringView t = v.text;
        if (f.size > 0 && t.size() > f.size)
            t.truncate(wholeCharsLength(t, f.size));
        while (!t.isEmpty() && t.back() == QLatin1Char(' '))
            t.chop(1);
        texts[int(i)] = t;
        room += 3 * t.size();
    }
    return true;
}

} // namespace

bool Table::insertRowAs(std::span<const RowValue> values, bool ifNew)
{
    requireOpen("een rij toe te voegen");
    checkBrowseMode();
    syncMaster();
    if (!m_checks.isEmpty() || (m_masterApplied && !isNoMasterRow(m_appliedMaster)) ||
        values.size() > size_t(m_fields.size()))
        return insertRowByPost(values, ifNew);
    RowTexts texts(m_dataFieldCount);
    qsizetype room = 0;
    if (!textsAsKept(values, m_fields, m_dataFieldCount, texts, room))
        return insertRowByPost(values, ifNew);
    const std::optional<int> rc = insertDirect(values, texts, room);
    if (!rc)
        return insertRowByPost(values, ifNew); // the post refuses it with its message
    if (*rc != SQLITE_DONE)
        return insertRowByPost(values, ifNew, *rc);
    if (!m_primaryKey.isEmpty() && sqlite3_changes(m_conn->handle()) == 0)
        return ifNew ? false : insertRowByPost(values, ifNew); // the post reports the duplicate key

    m_conn->generation++;
    ++m_rowSerial;
    m_modified = false;
    m_changed = 0;
    m_changedBeyond = false;
    m_ahead.clear();
    if (!afterPost || !afterPostHasWorkFor(values, texts)) {
        m_current.clear();
        m_hasRow = false;
        m_eof = true;
        m_bof = true;
        return true;
    }
    // The after-post rule looks at the row where post leaves it.
    m_current = postedRow(values, texts);
    m_currentGeneration = m_conn->generation;
    m_hasRow = true;
    m_eof = false;
    m_bof = false;
    afterPost(*this);
    return true;
}

bool Table::insertRowByPost(std::span<const RowValue> values, bool ifNew, int failed)
{
    if (ifNew && !m_primaryKey.isEmpty()) {
        QVariantList key;
        for (int p : std::as_const(m_primaryKeyPos))
            key << (size_t(p) < values.size() ? keyValues(values.subspan(size_t(p), 1)).constFirst() : QVariant());
        if (hasKey(key))
            return false;
    }
    insert();
    for (size_t i = 0; i < values.size(); ++i) {
        const RowValue &v = values[i];
        if (v.kind == Kind::Integer)
            setFieldValue(int(i), v.integer);
        else if (v.kind == Kind::Real)
            setFieldValue(int(i), v.real);
        else if (v.kind == Kind::Text)
            setFieldText(int(i), v.text.toString());
    }
    if (failed == SQLITE_OK) {
        post();
        return true;
    }
    TableError error = sqlError(QStringLiteral("het opslaan van een rij"), failed);
    reportPostError(error);
    if (onPostError)
        error.setReported();
    throw error;
}

std::optional<int> Table::insertDirect(std::span<const RowValue> values, std::span<const QStringView> texts,
                                       qsizetype room)
{
    // Fields without a value are filled as post fills them.
    Statements &st = statements();
    sqlite3_stmt *s = kept(st.insertStatement, st.insert);
    Run run(s);
    char *out = textBuffer(room);
    for (int i = 0; i < m_dataFieldCount; ++i) {
        switch (kindAt(values, i)) {
        case Kind::Integer:
            sqlite3_bind_int64(s, i + 1, integerAt(values, m_fields, i));
            break;
        case Kind::Real:
            sqlite3_bind_double(s, i + 1, values[size_t(i)].real);
            break;
        case Kind::Text: {
            // A line text is checked as it is converted; one the post would
            // refuse leaves the statement unrun.
            char *end = m_lineTextOnly ? lineTextToUtf8(texts[i], out) : toUtf8(texts[i], out);
            if (!end)
                return std::nullopt;
            sqlite3_bind_text(s, i + 1, out, int(end - out), SQLITE_STATIC);
            out = end;
            break;
        }
        case Kind::None:
            if (isTextType(m_fields.at(i).type))
                sqlite3_bind_text(s, i + 1, "", 0, SQLITE_STATIC);
            else if (st.keyOrIndex[i])
                sqlite3_bind_int64(s, i + 1, 0);
            else
                sqlite3_bind_null(s, i + 1);
            break;
        }
    }
    return run.step();
}

bool Table::afterPostHasWorkFor(std::span<const RowValue> values, std::span<const QStringView> texts)
{
    if (!afterPostNarrowed())
        return true;
    // A number field not given reads as 0, stored as 0 or as null.
    if (m_afterPostRange) {
        const int f = fieldIndex(m_afterPostRange->field);
        if (f < 0 || f >= m_dataFieldCount || isTextType(m_fields.at(f).type))
            return true;
        const qlonglong v = kindAt(values, f) == Kind::Integer ? integerAt(values, m_fields, f) : 0;
        if (v < m_afterPostRange->min || v > m_afterPostRange->max)
            return true;
    }
    for (int f : std::as_const(statements().afterPostWhenEmpty))
        if (f < 0 || f >= m_dataFieldCount || kindAt(values, f) != Kind::Text || texts[f].trimmed().isEmpty())
            return true;
    return false;
}

QVariantList Table::postedRow(std::span<const RowValue> values, std::span<const QStringView> texts)
{
    const Statements &st = statements();
    QVariantList row;
    row.reserve(m_dataFieldCount + 1);
    for (int i = 0; i < m_dataFieldCount; ++i) {
        switch (kindAt(values, i)) {
        case Kind::Integer:
            row << QVariant(integerAt(values, m_fields, i));
            break;
        case Kind::Real:
            row << QVariant(values[size_t(i)].real);
            break;
        case Kind::Text:
            row << QVariant(texts[i].isEmpty() ? emptyText() : texts[i].toString());
            break;
        case Kind::None:
            row << (isTextType(m_fields[i].type) ? QVariant(emptyText())
                    : st.keyOrIndex[i]           ? QVariant(qlonglong(0))
                                                 : QVariant());
            break;
        }
    }
    if (m_hasRowid)
        row << QVariant(qlonglong(sqlite3_last_insert_rowid(m_conn->handle())));
    return row;
}

void Table::setAfterPostOnlyOutside(const QString &field, qlonglong min, qlonglong max)
{
    m_afterPostRange = AfterPostRange{field, min, max};
}

void Table::setAfterPostOnlyWhenEmpty(const QStringList &fields)
{
    m_afterPostWhenEmpty = fields;
    m_statements.reset();
}

void Table::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    ++m_rowSerial;
    m_state = State::Browse;
    m_modified = false;
    m_changed = 0;
    m_changedBeyond = false;
    m_editRow.clear();
    m_edits.clear();
}

bool Table::deleteKey(std::span<const RowValue> primaryKey)
{
    requireOpen("een rij te verwijderen");
    requireKeySize(qsizetype(primaryKey.size()));
    cancel();
    Statements &st = statements();
    sqlite3_stmt *s = kept(st.removeStatement, st.remove);
    int rc = SQLITE_OK;
    {
        QVarLengthArray<char, 256> text(keyRoom(primaryKey));
        Run run(s);
        if (bindKey(s, primaryKey, text.data())) {
            rc = run.step();
        } else {
            sqlite3_clear_bindings(s);
            QVariantList key = keyValues(primaryKey);
            for (int i = 0; i < key.size(); ++i) {
                try {
                    key[i] = normalizeValue(m_primaryKeyPos[i], key[i]);
                } catch (const TableError &) {
                    return false; // no row holds a value its field refuses
                }
                if (key[i].isNull())
                    key[i] = isNumberType(m_fields[m_primaryKeyPos[i]].type) ? QVariant(qlonglong(0))
                                                                             : QVariant(emptyText());
            }
            Query q(*this, s, key, QStringLiteral("het verwijderen van een rij"));
            q.next();
            rc = SQLITE_DONE;
        }
    }
    if (rc != SQLITE_DONE)
        throw sqlError(QStringLiteral("het verwijderen van een rij"), rc);
    const bool gone = sqlite3_changes(m_conn->handle()) > 0;
    if (gone)
        m_conn->generation++;
    clearCurrent();
    return gone;
}

int Table::deleteRows(const QList<FilterCondition> &where)
{
    requireOpen("rijen te verwijderen");
    checkBrowseMode();
    if (m_filterFunction)
        throw TableError(QStringLiteral("Tabel \"%1\" heeft een filter in code en kan niet in één keer worden geleegd.")
                             .arg(m_fileName));
    syncMaster();
    QVariantList params;
    const QStringList parts = conditions(where, params);
    QVariantList selection;
    const QString sql = QStringLiteral("DELETE FROM ") + quotedName() +
                        whereClause(selection, parts.join(QStringLiteral(" AND ")));
    selection << params;
    {
        Query q(*this, sql, selection, QStringLiteral("het verwijderen van rijen"));
        q.next();
    }
    const int count = sqlite3_changes(m_conn->handle());
    m_conn->generation++;
    clearCurrent();
    return count;
}

void Table::del()
{
    requireOpen("een rij te verwijderen");
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (!m_hasRow)
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen rij om te verwijderen.").arg(m_fileName));
    const QVariantList params = m_primaryKey.isEmpty() ? QVariantList{m_current.value(m_dataFieldCount)}
                                                       : primaryKeyValues(m_current);
    const bool aheadCurrent = m_bufferGeneration == m_conn->generation;
    {
        Statements &st = statements();
        Query q(*this, kept(st.removeStatement, st.remove), params, QStringLiteral("het verwijderen van een rij"));
        q.next();
    }
    m_conn->generation++;
    // The next row is the first one fetched ahead, when those are still good.
    if (aheadCurrent && !m_ahead.isEmpty()) {
        setCurrentRow(m_ahead.takeFirst());
        m_bufferGeneration = m_conn->generation;
        m_eof = false;
        m_bof = false;
        return;
    }
    const QVariantList key = orderKeyOf(m_current);
    m_ahead.clear();
    if (positionAtOrderKey(key, false, true))
        return;
    if (positionAtOrderKey(key, false, false)) {
        m_eof = true;
        return;
    }
    clearCurrent();
}
