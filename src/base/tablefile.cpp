// The table's file: create, empty, delete, move aside, copy, re-index, copy
// rows from another table, and opening and closing.
#include "base/tableintern.h"

#include "base/paths.h"
#include "base/systeemfout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>

#include <filesystem>

using namespace TableIntern;

// Finds the file even when its name differs in upper and lower case, by the same lookup that open,
// deleteTable, moveAside and copyFileTo use; create goes by filePath instead.
bool Table::exists() const
{
    return !findIgnoringCase(m_folder, m_fileName).isEmpty();
}

namespace {

// The statements that make a table file of the definition: the table, then
// its indexes.
QStringList createStatements(const TableDef &definition, const QString &tableName)
{
    // The exact text matters here, down to the spaces: fileAsDefined and checkFile compare it with
    // the SQL that the file itself keeps. After a change in this wording, files made before no
    // longer match, and openAsDefined would replace them with empty ones.
    QStringList columns;
    for (const FieldDef &f : definition.fields) {
        QString col = quoted(f.name) + QLatin1Char(' ') + sqlTypeFor(f);
        // Text fields and key fields refuse null, so a row always has a comparable key. A number
        // field outside the key gets no such clause and may hold null, which is how a field
        // without a value can stay apart from 0.
        const bool inKey = definition.primaryKey.contains(f.name, Qt::CaseInsensitive);
        if (isTextType(f.type))
            col += QStringLiteral(" NOT NULL DEFAULT ''");
        else if (inKey)
            col += QStringLiteral(" NOT NULL DEFAULT 0");
        columns << col;
    }
    QStringList statements;
    QString table = QStringLiteral("CREATE TABLE ") + quoted(tableName) + QStringLiteral(" (") +
                    columns.join(QStringLiteral(", "));
    if (!definition.primaryKey.isEmpty()) {
        QStringList keys;
        for (const QString &k : definition.primaryKey)
            keys << quoted(k);
        // A table with a key is stored by that key and has no row id. readStructure looks for
        // these same words in the SQL to decide whether the table has one.
        table += QStringLiteral(", PRIMARY KEY (") + keys.join(QStringLiteral(", ")) + QStringLiteral(")) WITHOUT ROWID");
    } else {
        table += QLatin1Char(')');
    }
    statements << table;
    for (const IndexDef &idx : definition.indexes) {
        QStringList cols;
        for (const QString &f : idx.fields)
            cols << quoted(f) + (idx.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
        statements << QStringLiteral("CREATE INDEX ") + quoted(idx.name) + QStringLiteral(" ON ") + quoted(tableName) +
                          QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return statements;
}

} // namespace

// Builds the new file under a temporary name beside the target and renames it into place when it
// is complete, so a failure on the way leaves an existing table as it was. Even with overwrite
// set, a file that still has a live connection is refused.
void Table::create(bool overwrite)
{
    requireClosed("hem aan te maken");
    const QString path = filePath();
    if (QFileInfo::exists(path) && !overwrite)
        throw TableError(QStringLiteral("Tabel \"%1\" bestaat al.").arg(path));
    if (connectionAlive(path))
        throw TableError(
            QStringLiteral("Tabel \"%1\" is nog in gebruik en kan niet opnieuw worden aangemaakt.").arg(path));
    if (m_definition.fields.isEmpty())
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen velden om aan te maken.").arg(path));

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw TableError(QStringLiteral("Map \"%1\" kan niet worden aangemaakt.").arg(folder));

    // A temporary file left by an interrupted run must go first: SQLite would open it as an
    // existing database, and CREATE TABLE would then fail on the table already in it.
    const QString tmp = path + QStringLiteral(".new~");
    QFile::remove(tmp);
    // The table is named after its file, "Leden" for "Leden.db", unless m_createdName gives
    // another name. TableRebuild uses that, because its file carries a temporary name while the
    // table must already have the final one.
    const QString tableName = m_createdName.isEmpty() ? QFileInfo(path).completeBaseName() : m_createdName;
    const QStringList statements = createStatements(m_definition, tableName);

    QString failure;
    sqlite3 *db = nullptr;
    int rc = openHandle(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
    if (rc == SQLITE_OK) {
        for (const QString &s : std::as_const(statements)) {
            rc = execOnce(db, s);
            if (rc != SQLITE_OK)
                break;
        }
    }
    // The message is taken before the handle is closed, since SQLite keeps the text of its last
    // error in the handle. The close also runs when opening failed; sqlite3_close_v2 accepts a
    // null handle.
    if (rc != SQLITE_OK)
        failure = describeSqlite(rc, db);
    sqlite3_close_v2(db);
    if (!failure.isEmpty()) {
        QFile::remove(tmp);
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden aangemaakt: %2").arg(path, failure));
    }
    std::error_code ec;
    // Unlike QFile::rename, this replaces a file that already has the target name. Both names are
    // in one folder, so the content is not copied and no half-written table appears under the
    // final name.
    std::filesystem::rename(systemPath(tmp), systemPath(path), ec);
    if (ec) {
        QFile::remove(tmp);
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden aangemaakt: %2").arg(path, SysteemOorzaak(ec)));
    }
    QFile::remove(path + QStringLiteral("-journal"));
}

// Deletes the rows with one statement that has no condition, so a range, filter or master set on
// this table does not limit it. A table that was closed is opened for this and closed again, also
// when the delete fails.
void Table::emptyTable()
{
    const bool wasOpen = isOpen();
    if (!wasOpen)
        open();
    checkBrowseMode();
    int rc = SQLITE_OK;
    // For a work table SQLite need not overwrite the deleted content with zeros, which saves
    // writing those pages. If the setting fails, the delete is skipped and rc carries the error to
    // the message below.
    if (m_workTable)
        rc = execOnce(m_conn->handle(), QStringLiteral("PRAGMA ") + quoted(QString::fromLatin1(m_conn->schema)) +
                                            QStringLiteral(".secure_delete = 0"));
    if (rc == SQLITE_OK) {
        Run run(prepared(QStringLiteral("DELETE FROM ") + quotedName()));
        rc = run.step();
    }
    // Both the error text and the generation count need the connection, which close lets go of, so
    // they come before it. The throw waits until the table is back in the state it was found in.
    const QString err = rc == SQLITE_DONE ? QString() : describeSqlite(rc, m_conn->handle());
    m_conn->generation++;
    clearCurrent();
    if (!wasOpen)
        close();
    if (!err.isEmpty())
        throw sqlError(QStringLiteral("het leegmaken"), err);
}

// The stamp is the user_version number in the header of the database file, which SQLite keeps but
// does not use itself. A file fresh from create has 0, so a stamp does not survive a rebuild
// unless it is set again.
qint32 Table::fileStamp()
{
    requireOpen("zijn stempel te lezen");
    Run run(prepared(QStringLiteral("PRAGMA %1.user_version").arg(quoted(QString::fromLatin1(m_conn->schema)))));
    const int rc = run.step();
    if (rc != SQLITE_ROW)
        throw sqlError(QStringLiteral("het lezen"), rc);
    return sqlite3_column_int(run.statement(), 0);
}

void Table::setFileStamp(qint32 stamp)
{
    requireOpen("zijn stempel te zetten");
    // The stamp is a number of this program, not outside input; PRAGMA takes
    // no bound values.
    const int rc = execOnce(
        m_conn->handle(),
        QStringLiteral("PRAGMA %1.user_version = %2").arg(quoted(QString::fromLatin1(m_conn->schema))).arg(stamp));
    if (rc != SQLITE_OK)
        throw sqlError(QStringLiteral("het schrijven"), rc);
}

namespace {

// Whether the file at path holds the table of the definition with its
// indexes, and is whole and not in use; with rowsAllowed false it must also
// hold no rows.
bool fileAsDefined(const QString &path, const TableDef &definition, bool rowsAllowed)
{
    if (!QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral("-journal")) || connectionAlive(path))
        return false;
    sqlite3 *db = nullptr;
    bool same = false;
    if (openHandle(path, SQLITE_OPEN_READONLY, &db) == SQLITE_OK) {
        const QString tableName = QFileInfo(path).completeBaseName();
        QStringList found;
        sqlite3_stmt *s = nullptr;
        // The rows come in the order in which the table and its indexes were made, the order
        // createStatements gives. The comparison is therefore strict: the same indexes made in
        // another order count as a difference.
        if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master ORDER BY rowid", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                found << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        same = found == createStatements(definition, tableName);
        if (same && !rowsAllowed) {
            s = nullptr;
            const QByteArray sql =
                (QStringLiteral("SELECT 1 FROM ") + quoted(tableName) + QStringLiteral(" LIMIT 1")).toUtf8();
            // The first step decides: SQLITE_DONE means that there is no row. A row found and a
            // failure to read both give false, so a table that cannot be read does not pass as
            // empty.
            same = sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK &&
                   sqlite3_step(s) == SQLITE_DONE;
            sqlite3_finalize(s);
        }
    }
    sqlite3_close_v2(db);
    return same;
}

} // namespace

bool Table::isEmptyAsDefined() const
{
    return fileAsDefined(filePath(), m_definition, false);
}

bool Table::matchesDefinition() const
{
    return fileAsDefined(filePath(), m_definition, true);
}

// Opens the table with exactly the defined structure, at the cost of its rows when the file
// differs: create then puts an empty table in its place. While another table object still has the
// file open, matchesDefinition is false and create throws, so that file is left alone.
void Table::openAsDefined()
{
    if (isOpen())
        close();
    if (!matchesDefinition())
        create(true);
    open();
}

void Table::setForAll(const QString &field, const QVariant &value)
{
    const bool wasOpen = isOpen();
    if (!wasOpen)
        open();
    checkBrowseMode();
    if (m_hasRange || !m_filter.isEmpty() || m_filterFunction || m_master || afterPost) {
        // A selection, a master or a rule after each post: row by row.
        TableTransaction tx{this};
        for (first(); !eof(); next()) {
            edit();
            setValue(field, value);
            post();
        }
        tx.commit();
        first();
        if (!wasOpen)
            close();
        return;
    }
    const int index = fieldIndex(field);
    // Calculated fields stand after the data fields in m_fields and have no column in the file, so
    // an index from m_dataFieldCount on cannot be used in the UPDATE.
    if (index < 0 || index >= m_dataFieldCount)
        throw TableError(QStringLiteral("Veld \"%1\" kan niet voor alle rijen worden gezet.").arg(field));
    // The value as setValue would store it, checks included.
    m_state = State::Insert;
    // The edit row is borrowed as scratch space: in Insert state setFieldValue checks and converts
    // the value into it, and nothing is posted. Pending stale fields are dropped because they
    // belong to the list replaced here. Both ways out return to Browse before anything else
    // happens.
    m_editRow = QVariantList(m_fields.size());
    m_staleFields = 0;
    QVariant normalized;
    try {
        setFieldValue(index, value);
        normalized = m_editRow[index];
    } catch (...) {
        m_state = State::Browse;
        m_editRow.clear();
        throw;
    }
    m_state = State::Browse;
    // An empty list also tells blankEditRow that there is no spare row to reuse: its size no
    // longer equals the row width, so the next insert builds a new blank row.
    m_editRow.clear();
    int rc = SQLITE_OK;
    {
        sqlite3_stmt *s = prepared(QStringLiteral("UPDATE ") + quotedName() + QStringLiteral(" SET ") +
                                   quoted(m_fields[index].name) + QStringLiteral(" = ?"));
        Run run(s);
        QByteArray room(textRoom(normalized), Qt::Uninitialized);
        bindValue(s, 1, normalized, room.data());
        rc = run.step();
    }
    const QString err = rc == SQLITE_DONE ? QString() : describeSqlite(rc, m_conn->handle());
    // Every row may have changed, so rows that this or another table object fetched before now
    // count as old. It is raised after a failed update too, and must come before close, which
    // releases m_conn.
    m_conn->generation++;
    clearCurrent();
    if (!err.isEmpty()) {
        if (!wasOpen)
            close();
        throw sqlError(QStringLiteral("het wijzigen"), err);
    }
    if (wasOpen)
        first();
    else
        close();
}

void Table::deleteTable()
{
    requireClosed("hem te verwijderen");
    const QString path = findIgnoringCase(m_folder, m_fileName);
    // A missing file is no error here: the result asked for is already there. TableRebuild's
    // destructor can therefore call this whether or not its file still exists.
    if (path.isEmpty())
        return;
    if (connectionAlive(path))
        throw TableError(QStringLiteral("Tabel \"%1\" is nog in gebruik en kan niet worden verwijderd.").arg(path));
    if (!QFile::remove(path))
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden verwijderd.").arg(path));
    QFile::remove(path + QStringLiteral("-journal"));
}

// Renames the file within its folder, "Leden.db" to "~Leden.db", and returns the new path. One
// older copy set aside under that name is replaced. The table inside keeps its name; readStructure
// still opens the file because it takes the one table a file holds when none has the file's name.
QString Table::moveAside()
{
    requireClosed("hem opzij te zetten");
    const QString path = findIgnoringCase(m_folder, m_fileName);
    if (path.isEmpty())
        throw TableError(QStringLiteral("Tabel \"%1\" bestaat niet.").arg(QDir(m_folder).filePath(m_fileName)));
    if (connectionAlive(path))
        throw TableError(QStringLiteral("Tabel \"%1\" is nog in gebruik.").arg(path));
    const QString asideName = QLatin1Char('~') + QFileInfo(path).fileName();
    const QString folder = QFileInfo(path).path();
    const QString old = findIgnoringCase(folder, asideName);
    if (!old.isEmpty()) {
        if (connectionAlive(old))
            throw TableError(QStringLiteral("Tabel \"%1\" is nog in gebruik.").arg(old));
        // QFile::rename does not overwrite, so the older copy has to go first. If it cannot be
        // removed, the rename below fails and reports it.
        QFile::remove(old);
        QFile::remove(old + QStringLiteral("-journal"));
    }
    const QString target = QDir(folder).filePath(asideName);
    if (!QFile::rename(path, target))
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden hernoemd naar \"%2\".").arg(path, target));
    return target;
}

void Table::copyFileTo(const QString &path) const
{
    const QString source = findIgnoringCase(m_folder, m_fileName);
    if (source.isEmpty())
        throw TableError(QStringLiteral("Tabel \"%1\" bestaat niet.").arg(QDir(m_folder).filePath(m_fileName)));
    // QFile::copy refuses a target that exists, so a file already at path is removed first.
    QFile::remove(path);
    if (!QFile::copy(source, path))
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden gekopieerd naar \"%2\".").arg(source, path));
}

void Table::reindex()
{
    const bool wasOpen = isOpen();
    if (!wasOpen)
        open();
    checkBrowseMode();
    clearPrepared(); // VACUUM wants no statements of its own handle
    sqlite3 *db = m_conn->handle();
    const QString schema = quoted(QString::fromLatin1(m_conn->schema));
    QString failure;
    // The indexes are rebuilt from the rows before the check, so the check judges the new indexes
    // and what it still reports lies in the file itself.
    int rc = execOnce(db, QStringLiteral("REINDEX ") + quotedName());
    if (rc != SQLITE_OK) {
        failure = describeSqlite(rc, db);
    } else {
        sqlite3_stmt *s = nullptr;
        rc = sqlite3_prepare_v2(db, (QStringLiteral("PRAGMA ") + schema + QStringLiteral(".integrity_check")).toUtf8(),
                                -1, &s, nullptr);
        // One row is enough: a whole file answers with the single row "ok", and any other text is
        // the first problem found. A failed prepare leaves rc at its error code and so ends in the
        // last branch.
        if (rc == SQLITE_OK)
            rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const QString answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
            if (answer != QLatin1String("ok"))
                failure = QStringLiteral("het bestand is beschadigd (%1)").arg(answer);
        } else {
            failure = describeSqlite(rc, db);
        }
        // The check's statement must be finished before VACUUM, which fails while another
        // statement on the same connection is active.
        sqlite3_finalize(s);
    }
    // SQLite refuses VACUUM inside a transaction. Then this step is left out without an error; the
    // indexes have been rebuilt and checked all the same.
    if (failure.isEmpty() && m_conn->owner().txDepth == 0) {
        rc = execOnce(db, QStringLiteral("VACUUM ") + schema);
        if (rc != SQLITE_OK)
            failure = describeSqlite(rc, db);
    }
    m_conn->generation++;
    if (!wasOpen)
        close();
    if (!failure.isEmpty())
        throw sqlError(QStringLiteral("het herindexeren"), failure);
}

// Copies the whole source table in one transaction, whatever range or filter is set on it, and
// returns the number of rows written. With a key, a row whose key exists already replaces the old
// one and still counts; without a key each row is added, so copying twice gives the rows twice.
int Table::copyRowsFrom(Table &source)
{
    const bool sourceWasOpen = source.isOpen();
    const bool wasOpen = isOpen();
    if (!sourceWasOpen)
        source.open();
    if (!wasOpen)
        open();
    checkBrowseMode();

    // Destination fields taken from source fields of the same name.
    QList<int> from;
    QStringList cols;
    QStringList marks;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        // For each destination field, from holds the column of the source field with the same
        // name, or -1 when there is none. With destination fields Nr, Naam, Plaats and source
        // fields Naam, Nr it becomes 1, 0, -1, and Plaats gets no value.
        from << -1;
        for (int j = 0; j < source.m_dataFieldCount; ++j)
            if (source.m_fields[j].name.compare(m_fields[i].name, Qt::CaseInsensitive) == 0)
                from.last() = j;
        cols << quoted(m_fields[i].name);
        marks << QStringLiteral("?");
    }
    const QString verb = m_primaryKey.isEmpty() ? QStringLiteral("INSERT") : QStringLiteral("INSERT OR REPLACE");
    const QString sql = verb + QStringLiteral(" INTO ") + quotedName() + QStringLiteral(" (") +
                        cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        marks.join(QStringLiteral(", ")) + QLatin1Char(')');

    int count = 0;
    const auto closeBoth = [&]() {
        if (!wasOpen)
            close();
        if (!sourceWasOpen)
            source.close();
    };
    beginTransaction();
    try {
        // The numbers in from are positions in source.m_fields, so this relies on columnList
        // naming the data fields in that same order.
        const QString read = QStringLiteral("SELECT ") + source.currentOrder().columnList + QStringLiteral(" FROM ") +
                             source.quotedName();
        Query rows(source, read, {}, QStringLiteral("het lezen"));
        QVariantList values(m_dataFieldCount);
        while (rows.next()) {
            for (int i = 0; i < m_dataFieldCount; ++i) {
                QVariant v;
                if (from[i] >= 0) {
                    try {
                        v = normalizeValue(i, columnValue(rows.statement(), from[i]));
                    } catch (const TableError &) {
                        v = QVariant(); // a value the new type cannot hold stays empty
                    }
                }
                const bool inKey = m_primaryKey.contains(m_fields[i].name, Qt::CaseInsensitive);
                // Key and text columns are declared NOT NULL by createStatements, so a missing or
                // refused value becomes 0 or the empty text there. A number outside the key stays
                // null.
                if (v.isNull() && (inKey || isTextType(m_fields[i].type)))
                    v = isNumberType(m_fields[i].type) ? QVariant(qlonglong(0)) : QVariant(emptyText());
                values[i] = v;
            }
            Query write(*this, sql, values, QStringLiteral("het kopiëren naar"));
            write.next();
            ++count;
        }
        commit();
    } catch (...) {
        // One failed row undoes the whole copy, so the destination never keeps part of the source.
        // The rollback needs the connection and therefore comes before closeBoth, which closes
        // just the tables that this call opened.
        rollback();
        closeBoth();
        throw;
    }
    m_conn->generation++;
    closeBoth();
    return count;
}

// ----- a file rebuilt beside the one in place --------------------------------

TableRebuild::TableRebuild(Table &inPlace)
    : m_path(inPlace.filePath()),
      m_new(QFileInfo(m_path).path(), QFileInfo(m_path).fileName() + QStringLiteral(".new~"), inPlace.definition())
{
    // The table in place must be closed, because commit renames the new file over its file. Until
    // then that file is only named here, not changed.
    inPlace.requireClosed("hem opnieuw op te bouwen");
    // For "Leden.db" the new file is "Leden.db.new~", whose base name is "Leden.db"; without this
    // line the table inside would get that name instead of "Leden".
    m_new.m_createdName = QFileInfo(m_path).completeBaseName();
    m_new.create(true);
    m_new.open();
}

TableRebuild::~TableRebuild()
{
    // Without a successful commit the new file is thrown away and the one in place stays as it
    // was. Errors are swallowed below because an exception that leaves a destructor ends the
    // program.
    if (m_done)
        return;
    try {
        m_new.close();
        m_new.deleteTable();
    } catch (...) {} // the next rebuild replaces what is left
}

void TableRebuild::commit()
{
    // The new file is closed before it is renamed, as Windows does not rename a file that is held
    // open. Its rows must have been committed by now: close rolls back a transaction still open on
    // a connection it is the last to use.
    m_new.close();
    const QString from = m_new.filePath();
    if (connectionAlive(m_path))
        throw TableError(QStringLiteral("Tabel \"%1\" is nog in gebruik en kan niet worden vervangen.").arg(m_path));
    // A journal of the old file would be played back into the new one.
    QFile::remove(m_path + QStringLiteral("-journal"));
    std::error_code ec;
    std::filesystem::rename(systemPath(from), systemPath(m_path), ec);
    if (ec)
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden vervangen: %2").arg(m_path, SysteemOorzaak(ec)));
    // Set as the very last step: if anything above throws, the destructor still sees an unfinished
    // rebuild and removes the new file.
    m_done = true;
}

// ----- opening -------------------------------------------------------------

void Table::open()
{
    if (isOpen())
        return;
    const QString path = findIgnoringCase(m_folder, m_fileName);
    if (path.isEmpty())
        throw TableError(QStringLiteral("Tabel \"%1\" bestaat niet.").arg(QDir(m_folder).filePath(m_fileName)));
    m_conn = connect(path);
    // If the structure cannot be read, the table must end up closed as before. The prepared
    // statements go before the connection they were made on.
    try {
        readStructure();
    } catch (...) {
        clearPrepared();
        m_conn.reset();
        throw;
    }
    m_state = State::Browse;
    // A range does not outlast closing, and the master's values are to be applied afresh, so both
    // are cleared before first looks for a row.
    m_hasRange = false;
    m_masterApplied = false;
    first();
}

namespace {

// The rows of a statement on the structure of a file; a failure throws the
// table's message that the file cannot be opened.
class StructureQuery
{
public:
    StructureQuery(sqlite3 *db, const QString &sql, const QString &path) : m_db(db), m_path(path)
    {
        const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_statement, nullptr);
        // When this throws, the destructor does not run, as the object was never completed.
        // Nothing is left behind, since SQLite sets the statement to null when preparing fails.
        if (rc != SQLITE_OK)
            fail(rc);
    }
    ~StructureQuery() { sqlite3_finalize(m_statement); }
    bool next()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(rc);
        return false;
    }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)));
    }
    int integer(int column) const { return sqlite3_column_int(m_statement, column); }

private:
    [[noreturn]] void fail(int rc)
    {
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden geopend: %2").arg(m_path, describeSqlite(rc, m_db)));
    }
    // Borrowed from the caller, who must keep the handle open for as long as the query exists; it
    // also supplies the error text.
    sqlite3 *m_db;
    QString m_path;
    sqlite3_stmt *m_statement = nullptr;
};

// The fields, key and indexes of the named table as the file declares them.
TableDef structureOf(sqlite3 *db, const QString &schema, const QString &table, const QString &path)
{
    TableDef def;
    QMap<int, QString> keyByPos;
    {
        StructureQuery q(
            db, QStringLiteral("PRAGMA ") + schema + QStringLiteral(".table_info(") + quoted(table) + QLatin1Char(')'),
            path);
        while (q.next()) {
            const QString name = q.text(1);
            def.fields << fieldFromSqlType(name, q.text(2));
            // The pk column gives the place of the field in the key, counted from 1, with 0 for a
            // field outside it. The map sorts by that place: in a table with fields A, B and key
            // (B, A), A has 2 and B has 1, and values() gives B, A.
            const int pk = q.integer(5);
            if (pk > 0)
                keyByPos.insert(pk, name);
        }
    }
    def.primaryKey = keyByPos.values();

    QStringList indexNames;
    {
        StructureQuery q(
            db, QStringLiteral("PRAGMA ") + schema + QStringLiteral(".index_list(") + quoted(table) + QLatin1Char(')'),
            path);
        while (q.next())
            if (q.text(3) == QLatin1String("c"))
                indexNames << q.text(1);
    }
    for (const QString &name : std::as_const(indexNames)) {
        IndexDef idx;
        idx.name = name;
        StructureQuery q(
            db, QStringLiteral("PRAGMA ") + schema + QStringLiteral(".index_xinfo(") + quoted(name) + QLatin1Char(')'),
            path);
        while (q.next()) {
            if (q.integer(5) != 1)
                continue; // not a key column of the index
            idx.fields << q.text(2);
            // One NOCASE column marks the whole index, while createStatements writes NOCASE on
            // each of its columns. An index that mixes the two therefore does not match its own
            // rebuilt text, and checkFile refuses the file.
            if (q.text(4).compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0)
                idx.caseInsensitive = true;
        }
        def.indexes << idx;
    }
    return def;
}

// The name of the table a file holds: its own name without the extension.
QString ownTableName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

// The file as SQLite's name of a file that nothing changes while it is open
// ("immutable"): SQLite then reads the file alone, neither looking for a
// journal or log beside it nor making one, and leaves its folder as it was.
QString unchangingFileUri(const QString &path)
{
    QByteArray bytes = libraryPath(QFileInfo(path).absoluteFilePath());
    if (!bytes.startsWith('/'))
        bytes.prepend('/'); // a drive letter: "file:///C:/..."
    return QString::fromLatin1("file://" + bytes.toPercentEncoding("/:") + "?immutable=1");
}

} // namespace

void Table::readStructure()
{
    sqlite3 *db = m_conn->handle();
    const QString path = m_conn->path;
    const QString schema = quoted(QString::fromLatin1(m_conn->schema));
    const QString own = m_createdName.isEmpty() ? ownTableName(path) : m_createdName;
    bool withoutRowid = false;
    {
        // An underscore in LIKE matches any character, so it is escaped: just names that really
        // begin with "sqlite_", SQLite's own tables, are passed over.
        StructureQuery q(db,
                         QStringLiteral("SELECT name, sql FROM ") + schema +
                             QStringLiteral(".sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                         path);
        QStringList names;
        QStringList statements;
        while (q.next()) {
            names << q.text(0);
            statements << q.text(1);
        }
        // The table of the file's own name, whatever else the file holds; a
        // file of one table under another name is a copy or a table set
        // aside ("~Leden.db"), and holds that one.
        qsizetype at = -1;
        for (qsizetype i = 0; i < names.size() && at < 0; ++i)
            if (sameFileName(names[i], own))
                at = i;
        if (at < 0 && names.size() == 1)
            at = 0;
        if (names.isEmpty())
            throw TableError(
                QStringLiteral("Tabel \"%1\" kan niet worden geopend: het bestand bevat geen tabel.").arg(path));
        if (at < 0)
            throw TableError(
                QStringLiteral("Tabel \"%1\" kan niet worden geopend: het bestand bevat geen tabel \"%2\".").arg(path, own));
        m_sqlTable = names[at];
        withoutRowid = statements[at].contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive);
    }

    const TableDef found = structureOf(db, schema, m_sqlTable, path);
    const QList<FieldDef> &fields = found.fields;
    if (fields.isEmpty())
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden geopend: de tabel heeft geen velden.").arg(path));
    const QList<IndexDef> &indexes = found.indexes;

    // The order and the prepared statements were built for the former fields, so they are dropped
    // before the new structure takes their place.
    resetOrder();
    clearPrepared();
    m_route = m_conn->route;
    m_fields = fields;
    m_dataFieldCount = int(fields.size());
    // Calculated fields go behind the data fields, so an index below m_dataFieldCount is always a
    // column of the file. The loops that read and post rows depend on this.
    for (const Calculated &c : m_calculated)
        m_fields.append(c.def);
    // What is remembered about field names belongs to the former fields. It is cleared before
    // fieldIndex looks up the key fields below.
    m_fieldPos.clear();
    m_lastName.clear();
    m_primaryKey = found.primaryKey;
    m_primaryKeyPos.clear();
    for (const QString &k : std::as_const(m_primaryKey))
        m_primaryKeyPos << fieldIndex(k);
    m_indexes = indexes;
    // A table without a key keeps insertion order by its row id; a foreign
    // file with a row id and a key is ordered by the key.
    m_hasRowid = !withoutRowid && m_primaryKey.isEmpty();
    // A chosen index that neither the definition nor the file knows is dropped, and the order is
    // worked out again. One that the definition has is kept even when this file lacks it.
    if (!m_indexName.isEmpty() && !m_definition.index(m_indexName)) {
        bool found = false;
        for (const IndexDef &i : std::as_const(m_indexes))
            found = found || i.name.compare(m_indexName, Qt::CaseInsensitive) == 0;
        if (!found)
            m_indexName.clear();
        resetOrder();
    }
}

// Checks a file from cheap to costly: the header, the integrity of the whole database, the objects
// in it, and then whether it is built as createStatements would build it. Problems come back as
// text in fault rather than as an exception. The structure may be filled even when fault is set,
// so look at fault first.
Table::FileCheck Table::checkFile(const QString &path)
{
    FileCheck check;
    const auto fault = [&check](const QString &why) {
        check.fault = why;
        return check;
    };
    // The header says how SQLite writes the file: a file in WAL mode would
    // be changed through a log of its own, outside the rollback journal
    // that commits several tables at once.
    QByteArray header;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            header = file.read(100);
    }
    // The 16 bytes are the 15 characters and the zero byte that ends them.
    if (header.size() < 100 || !header.startsWith(QByteArrayView("SQLite format 3", 16)))
        return fault(describeSqlite(SQLITE_NOTADB, nullptr));
    // These two bytes are the file format versions for writing and reading: 1 for a rollback
    // journal, 2 for WAL.
    if (header[18] != 1 || header[19] != 1)
        return fault(QStringLiteral("het bestand staat in WAL-modus; zo schrijft dit programma zijn tabellen niet"));

    sqlite3 *db = nullptr;
    // The guard holds db by reference because the handle is filled in afterwards. It is declared
    // before the queries below, so they are finished before the handle closes, whichever return is
    // taken.
    const auto closeDb = qScopeGuard([&db] { sqlite3_close_v2(db); });
    int rc = openHandle(unchangingFileUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db);
    // The whole check: the quick one passes an index that disagrees with
    // its table and two rows of one key, which a read through the index
    // would then show.
    QString answer;
    if (rc == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &s, nullptr);
        // A row means that the check itself ran, so rc goes back to SQLITE_OK and the answer
        // decides. Any other result means that the check could not be done and is reported as that
        // error.
        if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
    }
    if (rc != SQLITE_OK)
        return fault(describeSqlite(rc, db));
    if (answer != QLatin1String("ok"))
        return fault(QStringLiteral("het bestand is beschadigd (%1)").arg(answer));

    const QString own = ownTableName(path);
    try {
        QString table;
        QStringList statements;
        QStringList others;
        StructureQuery q(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master ORDER BY rowid"),
                         path);
        while (q.next()) {
            const QString type = q.text(0);
            const QString name = q.text(1);
            const bool onOwn = sameFileName(q.text(2), own);
            if (type == QLatin1String("table") && onOwn && table.isEmpty())
                table = name;
            else if (!(type == QLatin1String("index") && onOwn))
                others << (type == QLatin1String("table")     ? QStringLiteral("nog een tabel (\"%1\")")
                           : type == QLatin1String("trigger") ? QStringLiteral("een trigger (\"%1\")")
                           : type == QLatin1String("view")    ? QStringLiteral("een view (\"%1\")")
                                                              : QStringLiteral("een %2 (\"%1\")").arg(type))
                              .arg(name);
            // An index that SQLite made itself has no SQL and adds an empty text here. No expected
            // statement is empty, so a file with such an index is refused by the comparison below.
            if (onOwn)
                statements << q.text(3);
        }
        if (table.isEmpty())
            return fault(QStringLiteral("het bestand bevat geen tabel \"%1\"").arg(own));
        if (!others.isEmpty())
            return fault(QStringLiteral("het bestand bevat naast de tabel \"%1\" ook %2")
                             .arg(table, others.join(QStringLiteral(", "))));
        check.structure = structureOf(db, QStringLiteral("main"), table, path);
        // What this layer writes for that structure, and nothing more: no
        // check, default, unique or partial index of its own.
        QStringList expected = createStatements(check.structure, table);
        // structureOf may list the indexes in another order than the one in which they were made,
        // and the order says nothing about the structure, so both lists are sorted before they are
        // compared.
        expected.sort();
        statements.sort();
        if (statements != expected)
            return fault(
                QStringLiteral("de tabel \"%1\" is anders opgebouwd dan dit programma zijn tabellen maakt").arg(table));
    } catch (const TableError &) {
        return fault(describeSqlite(SQLITE_CORRUPT, db));
    }
    return check;
}

namespace {

// How many characters at the end of a look-alike key (lookAlikeKey) are
// what SQLite adds to a table file's name for a file it keeps beside it;
// 0 when it ends in none.
qsizetype companionEnding(const QString &key)
{
    for (const QLatin1String achter : {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")})
        if (key.endsWith(achter))
            return achter.size();
    static const QRegularExpression superJournal(QStringLiteral("-mj[0-9a-f]{9}$"));
    // The length is that of "-mj" and nine hexadecimal digits, 3 + 9 = 12.
    return superJournal.match(key).hasMatch() ? 12 : 0;
}

} // namespace

QString Table::companionOwnerKey(const QString &fileName)
{
    const QString key = lookAlikeKey(fileName);
    const qsizetype ending = companionEnding(key);
    // The result is a key to compare with the lookAlikeKey of a table's file, not a file name: a
    // key "leden.db-wal" gives "leden.db". It is empty for a file that is no companion.
    return ending > 0 ? key.chopped(ending) : QString();
}

void Table::close()
{
    if (!isOpen())
        return;
    // A row still being edited is given up, not posted: the state goes back to Browse and the row
    // is cleared without a question or an error.
    m_state = State::Browse;
    clearCurrent();
    m_lastPosted = QVariantList();
    m_spareKnown = false;
    m_staleFields = 0;
    clearPrepared();
    // A use count of 1 means that no other table object shares the connection. While another one
    // does, the transaction stays open for it to finish. The statements were cleared above, so
    // none is still reading when the rollback runs.
    if (m_conn && m_conn->txDepth > 0 && m_conn.use_count() == 1) {
        // The last user of the file closes inside a transaction: keep nothing half done.
        rollbackTransaction(*m_conn);
    }
    m_conn.reset();
    m_state = State::Inactive;
    m_masterApplied = false;
    rebuildClosedFields();
}
