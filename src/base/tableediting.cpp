// Editing one row at a time: insert, edit, post, cancel and delete, with the
// table's rules for a failed post.
#include "base/tableintern.h"

#include "base/cp1252.h"

#include <QVarLengthArray>

#include <bit>
#include <utility>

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
    m_edits.clear();
    m_changed = 0;
    m_changedBeyond = false;
    blankEditRow();
    m_state = State::Insert;
    ++m_rowSerial;
    m_modified = false;
    if (m_masterApplied && !isNoMasterRow(m_appliedMaster))
        for (int i = 0; i < m_detailFields.size(); ++i)
            setFieldValue(fieldIndex(m_detailFields[i]), m_appliedMaster.value(i));
    m_modified = false;
}

void Table::blankEditRow()
{
    const qsizetype width = m_dataFieldCount + (m_hasRowid ? 1 : 0);
    if (std::exchange(m_spareKnown, false) && m_editRow.size() == width && m_editRow.isDetached()) {
        // The fields the row before set are cleared only when the new row
        // leaves them unset: bulk work sets the same fields row after row.
        m_staleFields = m_spareDirty;
        return;
    }
    m_staleFields = 0;
    m_editRow.clear();
    m_editRow.reserve(width);
    for (int i = 0; i < m_dataFieldCount; ++i)
        m_editRow << (isTextType(m_fields[i].type) ? QVariant(emptyText()) : QVariant());
    if (m_hasRowid)
        m_editRow << QVariant();
}

QVariant Table::blankValue(int index) const
{
    return index < m_dataFieldCount && isTextType(m_fields[index].type) ? QVariant(emptyText()) : QVariant();
}

void Table::clearStaleFields()
{
    QVariant *v = m_editRow.data();
    for (quint64 bits = std::exchange(m_staleFields, 0); bits; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        v[i] = blankValue(i);
    }
}

void Table::keepPostedRow(quint64 filled)
{
    // The list of the row that the posted one replaces serves the next
    // insert: when it is the row posted before, unchanged since (it still
    // shares its data with m_lastPosted, so nothing wrote to it), only the
    // fields set in it differ from a blank row.
    const bool known = !m_lastPosted.isEmpty() && m_current.constData() == m_lastPosted.constData();
    m_lastPosted = QVariantList();
    m_current.swap(m_editRow);
    m_spareKnown = known;
    m_spareDirty = m_lastPostedDirty;
    const qsizetype width = m_current.size();
    if (m_changedBeyond || width > 64)
        return;
    m_lastPosted = m_current;
    m_lastPostedDirty = m_changed | filled | (m_hasRowid ? quint64(1) << m_dataFieldCount : 0);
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

void Table::reportPostError(const TableError &error)
{
    if (onPostError)
        onPostError(*this, error);
}

void Table::failPost(int code)
{
    TableError error = sqlError(QStringLiteral("het opslaan van een rij"), code);
    reportPostError(error);
    if (onPostError)
        error.setReported();
    throw error;
}

void Table::refuseDuplicateKey()
{
    DuplicateKeyError error(QStringLiteral("De sleutel bestaat al in tabel \"%1\".").arg(m_fileName));
    reportPostError(error);
    if (onPostError)
        error.setReported();
    throw error;
}

QVariant Table::fillValue(int index, const Statements &st) const
{
    switch (st.blank[index]) {
    case Blank::EmptyText:
        return emptyText();
    case Blank::Zero:
        return qlonglong(0);
    case Blank::Null:
        break;
    }
    return {};
}

void Table::post()
{
    requireOpen("een rij op te slaan");
    if (m_state == State::Insert)
        postInsert();
    else if (m_state == State::Edit)
        postEdit();
    else
        return;
    m_state = State::Browse;
    m_modified = false;
    m_changed = 0;
    m_changedBeyond = false;
    m_hasRow = true;
    ++m_rowSerial;
    m_eof = false;
    m_bof = false;
    if (afterPost)
        afterPost(*this);
}

void Table::bindInsertRow(sqlite3_stmt *statement, const Statements &st, QVarLengthArray<int, 8> &filled)
{
    // Room for the texts of a row of the table's widths; a longer text (a
    // memo) is copied by SQLite instead.
    char *out = textBuffer(st.textRoom);
    const char *const end = out + st.textRoom;
    QVariant *row = m_editRow.data();
    // A field not set holds its blank value (blankEditRow), bound as it is
    // kept without a look at the value.
    const quint64 unset = m_changedBeyond || m_dataFieldCount > 64 ? 0 : ~m_changed;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const int position = i + 1;
        const bool isUnset = unset & (quint64(1) << i);
        if (!isUnset) {
            QVariant &v = row[i];
            const int type = v.typeId();
            if (type == QMetaType::QString) {
                const QString &text = *static_cast<const QString *>(v.constData());
                if (!text.isNull()) {
                    if (text.isEmpty()) {
                        sqlite3_bind_text(statement, position, "", 0, SQLITE_STATIC);
                    } else if (3 * text.size() <= end - out) {
                        char *next = textToUtf8(text, out, false);
                        sqlite3_bind_text(statement, position, out, int(next - out), SQLITE_STATIC);
                        out = next;
                    } else {
                        QVarLengthArray<char, 256> own(3 * text.size());
                        const char *next = toUtf8(text, own.data());
                        sqlite3_bind_text(statement, position, own.data(), int(next - own.data()), SQLITE_TRANSIENT);
                    }
                    continue;
                }
            } else if (type == QMetaType::LongLong) {
                sqlite3_bind_int64(statement, position, *static_cast<const qlonglong *>(v.constData()));
                continue;
            } else if (type != QMetaType::UnknownType && !v.isNull()) {
                bindValue(statement, position, v, type, out); // no text: nothing is written at out
                continue;
            }
        }
        // No value: stored as a field without one is, and kept so in the row.
        const Blank blank = st.blank[i];
        bindBlank(statement, position, blank);
        if (blank == Blank::Zero || (!isUnset && blank == Blank::EmptyText)) {
            row[i] = fillValue(i, st);
            filled.append(i);
        }
    }
}

void Table::postInsert()
{
    Statements &st = statements();
    sqlite3_stmt *s = kept(st.insertStatement, st.insert);
    clearStaleFields();
    // A post that fails gives the fields back as they were typed.
    QVarLengthArray<int, 8> filled;
    const auto giveBack = [&] {
        for (int i : filled)
            m_editRow[i] = QVariant();
    };
    int rc = SQLITE_OK;
    {
        Run run(s);
        bindInsertRow(s, st, filled);
        rc = run.step();
    }
    if (rc != SQLITE_DONE) {
        giveBack();
        failPost(rc);
    }
    sqlite3 *db = m_conn->handle();
    if (!m_primaryKey.isEmpty() && sqlite3_changes(db) == 0) {
        giveBack();
        refuseDuplicateKey();
    }
    if (m_hasRowid)
        m_editRow[m_dataFieldCount] = qlonglong(sqlite3_last_insert_rowid(db));
    m_conn->generation++;
    m_currentGeneration = m_conn->generation;
    quint64 filledBits = 0;
    for (int i : filled)
        filledBits |= i < 64 ? quint64(1) << i : 0;
    keepPostedRow(filledBits);
    m_ahead.clear();
}

void Table::postEdit()
{
    Statements &st = statements();

    // Key fields and text fields never hold null, so that key order and
    // comparisons stay total. A missing value is filled in where the row is
    // kept; a post that fails gives the fields back as they were typed. The
    // type of each value is looked up once, for filling, sizing and binding.
    QVarLengthArray<int, 64> types(m_dataFieldCount);
    const qsizetype editsBefore = m_edits.size();
    const quint64 changedBefore = m_changed;
    const bool beyondBefore = m_changedBeyond;
    // An edit that keeps the key writes only the fields that were set; the
    // others stay as they are in the file and need no look.
    bool keyKept = !m_primaryKey.isEmpty();
    for (int p : m_primaryKeyPos)
        keyKept = keyKept && p < m_current.size() && editValue(p) == m_current.at(p);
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
        const QVariant &v = editValue(i);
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
        QVariant fill = fillValue(i, st);
        if (!fill.isValid()) {
            types[i] = QMetaType::UnknownType;
            continue;
        }
        types[i] = fill.typeId();
        putValue(i, std::move(fill));
    }
    const auto giveBack = [&] {
        m_edits.resize(editsBefore);
        m_changed = changedBefore;
        m_changedBeyond = beyondBefore;
    };

    // An edit that leaves the row's place alone keeps the rows fetched ahead.
    bool keepAhead = m_bufferGeneration == m_conn->generation;
    if (keepAhead) {
        for (int p : currentOrder().positions)
            keepAhead = keepAhead && p < m_current.size() && editValue(p) == m_current.at(p);
    }
    // The row is found by its old key (or row id) in m_current.
    QVarLengthArray<int, 8> oldKey;
    if (m_primaryKey.isEmpty())
        oldKey.append(m_dataFieldCount);
    else
        oldKey.append(m_primaryKeyPos.constData(), m_primaryKeyPos.size());
    if (!m_primaryKey.isEmpty() && !keyKept) {
        QVariantList newKey;
        for (int p : m_primaryKeyPos)
            newKey << editValue(p);
        if (keyExists(newKey)) {
            giveBack();
            refuseDuplicateKey();
        }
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
                        out = bindValue(s, b++, editValue(i), types[i], out);
            } else if (keyKept && !st.updateInPlace.isEmpty()) {
                for (int i : st.inPlaceFields)
                    out = bindValue(s, b++, editValue(i), types[i], out);
            } else {
                for (int i = 0; i < m_dataFieldCount; ++i)
                    out = bindValue(s, b++, editValue(i), types[i], out);
            }
            for (int p : oldKey)
                out = bindValue(s, b++, m_current.at(p), out);
            rc = run.step();
        }
        if (rc != SQLITE_DONE) {
            giveBack();
            failPost(rc);
        }
    }
    m_conn->generation++;
    // The fields not written keep what was read: the row is what the file
    // holds only when it was before.
    if (fresh)
        m_currentGeneration = m_conn->generation;
    for (auto &edit : m_edits)
        m_current[edit.first] = std::move(edit.second);
    m_edits.clear();
    if (keepAhead)
        m_bufferGeneration = m_conn->generation;
    else
        m_ahead.clear();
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

// The text at i as its field keeps it.
QStringView keptTextAt(std::span<const RowValue> values, const QList<FieldDef> &fields, int i)
{
    return keptText(values[size_t(i)].text, fields.at(i).size);
}

// True when the number fits the field as the direct insert binds it: a flag
// takes any number (stored as 1 or 0), the integer fields their range.
bool numberFits(const FieldDef &f, qlonglong v)
{
    return f.type == FieldType::Logical || inWholeNumberRange(f.type, v);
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
    const std::optional<int> rc = insertDirect(values);
    if (!rc)
        return insertRowByPost(values, ifNew); // the post takes it, or refuses it with its message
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
    if (!afterPost || !afterPostHasWorkFor(values)) {
        m_current.clear();
        m_hasRow = false;
        m_eof = true;
        m_bof = true;
        return true;
    }
    // The after-post rule looks at the row where post leaves it.
    m_current = postedRow(values);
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
    failPost(failed);
}

std::optional<int> Table::insertDirect(std::span<const RowValue> values)
{
    // A value beyond the data fields is the post's to refuse.
    for (size_t i = size_t(m_dataFieldCount); i < values.size(); ++i)
        if (values[i].kind != Kind::None)
            return std::nullopt;
    // Fields without a value are filled as post fills them. The values are
    // bound as they are looked at: one the direct insert does not bind as it
    // stands leaves the statement unrun, and every field is bound anew by
    // the next run.
    Statements &st = statements();
    sqlite3_stmt *s = kept(st.insertStatement, st.insert);
    Run run(s);
    char *out = textBuffer(st.textRoom);
    const char *const end = out + st.textRoom;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const FieldDef &f = m_fields.at(i);
        switch (kindAt(values, i)) {
        case Kind::Integer: {
            const qlonglong v = values[size_t(i)].integer;
            if (!numberFits(f, v))
                return std::nullopt;
            sqlite3_bind_int64(s, i + 1, f.type == FieldType::Logical ? qlonglong(v != 0) : v);
            break;
        }
        case Kind::Real:
            if (f.type != FieldType::Float)
                return std::nullopt;
            sqlite3_bind_double(s, i + 1, values[size_t(i)].real);
            break;
        case Kind::Text: {
            const QStringView text = keptTextAt(values, m_fields, i);
            // A line text is checked as it is converted: one the post would
            // refuse goes there. A text longer than the room a row of the
            // fields' widths has (a text field without a width) goes too.
            char *next = f.type == FieldType::Text && 3 * text.size() <= end - out
                             ? textToUtf8(text, out, m_lineTextOnly)
                             : nullptr;
            if (!next)
                return std::nullopt;
            sqlite3_bind_text(s, i + 1, out, int(next - out), SQLITE_STATIC);
            out = next;
            break;
        }
        case Kind::None:
            bindBlank(s, i + 1, st.blank[i]);
            break;
        }
    }
    return run.step();
}

bool Table::afterPostHasWorkFor(std::span<const RowValue> values)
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
        if (f < 0 || f >= m_dataFieldCount || kindAt(values, f) != Kind::Text ||
            keptTextAt(values, m_fields, f).trimmed().isEmpty())
            return true;
    return false;
}

QVariantList Table::postedRow(std::span<const RowValue> values)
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
        case Kind::Text: {
            const QStringView text = keptTextAt(values, m_fields, i);
            row << QVariant(text.isEmpty() ? emptyText() : text.toString());
            break;
        }
        case Kind::None:
            row << fillValue(i, st);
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
    m_staleFields = 0;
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
