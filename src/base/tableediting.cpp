// Editing one row at a time: insert, edit, post, cancel and delete, with the
// table's rules for a failed post.
#include "base/tableintern.h"

using namespace TableIntern;

namespace {

bool isNoValue(const QVariant &v)
{
    // A null QString in a QVariant is not null to QVariant in Qt 6.
    return v.typeId() == QMetaType::UnknownType ||
           (v.typeId() == QMetaType::QString && static_cast<const QString *>(v.constData())->isNull()) ||
           v.isNull();
}

} // namespace

void Table::insert()
{
    requireOpen("een rij toe te voegen");
    checkBrowseMode();
    syncMaster();
    m_editRow.clear();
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
    m_editRow = m_current;
    m_state = State::Edit;
    ++m_rowSerial;
    m_modified = false;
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

void Table::post()
{
    requireOpen("een rij op te slaan");
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    const Statements &st = statements();

    // Key fields and text fields never hold null, so that key order and
    // comparisons stay total.
    QVariantList row = m_editRow;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        if (!isNoValue(row[i]))
            continue;
        if (isTextType(m_fields[i].type))
            row[i] = emptyText();
        else if (st.keyOrIndex[i])
            row[i] = qlonglong(0);
    }

    auto fail = [&](int code) {
        TableError error = sqlError(QStringLiteral("het opslaan van een rij"), code);
        reportPostError(error);
        if (onPostError)
            error.setReported();
        throw error;
    };
    auto duplicate = [&]() {
        DuplicateKeyError error(QStringLiteral("De sleutel bestaat al in tabel \"%1\".").arg(m_fileName));
        reportPostError(error);
        if (onPostError)
            error.setReported();
        throw error;
    };

    const bool inserting = m_state == State::Insert;
    // An edit that leaves the row's place alone keeps the rows fetched ahead.
    const bool keepAhead = !inserting && m_bufferGeneration == m_conn->generation &&
                           orderKeyOf(row) == orderKeyOf(m_current);
    sqlite3 *db = m_conn->handle();
    if (inserting) {
        sqlite3_stmt *s = prepared(st.insert);
        int rc = SQLITE_OK;
        {
            Run run(s);
            for (int i = 0; i < m_dataFieldCount; ++i)
                bindValue(s, i + 1, row[i]);
            rc = run.step();
        }
        if (rc != SQLITE_DONE)
            fail(rc);
        if (!m_primaryKey.isEmpty() && sqlite3_changes(db) == 0)
            duplicate();
        if (m_hasRowid)
            row[m_dataFieldCount] = qlonglong(sqlite3_last_insert_rowid(db));
    } else {
        const QVariantList oldKey = m_primaryKey.isEmpty() ? QVariantList{m_current.value(m_dataFieldCount)}
                                                            : primaryKeyValues(m_current);
        if (!m_primaryKey.isEmpty()) {
            const QVariantList newKey = primaryKeyValues(row);
            if (newKey != oldKey && keyExists(newKey))
                duplicate();
        }
        sqlite3_stmt *s = prepared(st.update);
        int rc = SQLITE_OK;
        {
            Run run(s);
            int b = 1;
            for (int i = 0; i < m_dataFieldCount; ++i)
                bindValue(s, b++, row[i]);
            for (const QVariant &v : oldKey)
                bindValue(s, b++, v);
            rc = run.step();
        }
        if (rc != SQLITE_DONE)
            fail(rc);
    }
    m_conn->generation++;
    m_state = State::Browse;
    m_modified = false;
    m_editRow.clear();
    setCurrentRow(row);
    if (keepAhead)
        m_bufferGeneration = m_conn->generation;
    else
        m_ahead.clear();
    m_eof = false;
    m_bof = false;
    if (afterPost)
        afterPost(*this);
}

void Table::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    ++m_rowSerial;
    m_state = State::Browse;
    m_modified = false;
    m_editRow.clear();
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
        Query q(*this, statements().remove, params, QStringLiteral("het verwijderen van een rij"));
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
