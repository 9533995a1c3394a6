#pragma once

#include "base/errors.h"
#include "base/tabledef.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct sqlite3_stmt;
class Table;

// A table could not be opened, read or written. The text names the file.
class TableError : public KorvelError
{
public:
    explicit TableError(const QString &message) : KorvelError(message) {}
};

// A post whose primary key exists already.
class DuplicateKeyError : public TableError
{
public:
    using TableError::TableError;
};

// Binds detail tables to the current row of a master table; a detail shows
// only the rows whose link fields equal the master's while the source is
// enabled. Code that fills or scans detail tables in bulk disables it.
class DataSource
{
public:
    explicit DataSource(Table *table = nullptr) : m_table(table) {}
    Table *table() const { return m_table; }
    void setTable(Table *table) { m_table = table; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    Table *m_table;
    bool m_enabled = true;
};

// Sets the data sources to a state while it lives and puts back the state
// each had before.
class DataSourceStand
{
public:
    DataSourceStand(std::initializer_list<DataSource *> bronnen, bool aan)
    {
        for (DataSource *b : bronnen) {
            m_oud.append({b, b->isEnabled()});
            b->setEnabled(aan);
        }
    }
    ~DataSourceStand()
    {
        for (const auto &[bron, aan] : m_oud)
            bron->setEnabled(aan);
    }
    DataSourceStand(const DataSourceStand &) = delete;
    DataSourceStand &operator=(const DataSourceStand &) = delete;

private:
    QList<std::pair<DataSource *, bool>> m_oud;
};

// How a field is shown in grids and lists; the stored value is not changed.
struct FieldDisplay
{
    QString format = {};    // number picture, see FormatFloat
    QString trueText = {};  // a logical field shown as text ("X", "J") when true
    QString falseText = {}; // ... and when false
    QString editMask = {};
    int width = 0; // characters
    bool centred = false;
};

// One field of the current row of a table, by position. Reading follows the
// old engine's conversions: a null number reads as 0 and as the empty text.
class Field
{
public:
    Field(Table *table, int index) : m_table(table), m_index(index) {}

    const QString &name() const;
    FieldType type() const;
    int size() const;
    bool isCalculated() const;

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    // The value as grids and lists show it (display format, logical texts).
    QString displayText() const;

    void setValue(const QVariant &value);
    void setAsString(const QString &text);
    void setAsInteger(int value);
    void setAsFloat(double value);
    void setAsBoolean(bool value);
    void clear();

private:
    Table *m_table;
    int m_index;
};

// A condition of a table filter; values are always bound, never spliced.
struct FilterCondition
{
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, StartsWith };
    QString field;
    Op op = Op::Equal;
    QVariant value;
    bool caseInsensitive = false;
};

// A value of a new row handed to Table::insertRow by field position: not
// set, a number, a text (taken as Field::setAsString takes it) or a real
// number (as Field::setAsFloat takes it). A text is only looked at during
// the call.
struct RowValue
{
    enum class Kind : quint8 { None, Integer, Text, Real };
    Kind kind = Kind::None;
    qlonglong integer = 0;
    QStringView text;
    double real = 0;

    static RowValue number(qlonglong value) { return {Kind::Integer, value, {}}; }
    static RowValue of(QStringView value) { return {Kind::Text, 0, value}; }
    static RowValue ofReal(double value) { return {Kind::Real, 0, {}, value}; }
};

// Options of Table::locate.
struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // a text value matches the start of the field
};

// A table object: a folder plus a file name, one SQLite database file holding
// one table. It carries its structure as data, walks its rows in key order
// (or in the order of a named index) through a cursor, and edits one row at a
// time with insert / edit / post / cancel / delete, as the program's
// algorithms are written.
class Table
{
public:
    enum class State { Inactive, Browse, Edit, Insert };

    // A calculated or lookup field: computed for the current row on reading.
    using Compute = std::function<QVariant(const Table &)>;

    Table();
    Table(const QString &folder, const QString &fileName, const TableDef &definition = {});
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // ----- addressing -----
    // An empty folder is the program folder (the current folder).
    void setFolder(const QString &folder);
    const QString &folder() const { return m_folder; }
    // A name without extension gets ".db".
    void setFileName(const QString &fileName);
    const QString &fileName() const { return m_fileName; }
    // The file's path: found without regard to case when it exists.
    QString filePath() const;

    void setDefinition(const TableDef &definition);
    const TableDef &definition() const { return m_definition; }
    void addCalculatedField(const FieldDef &field, Compute compute);
    void setFieldDisplay(const QString &field, const FieldDisplay &display);
    FieldDisplay fieldDisplay(const QString &field) const;
    // A check on values set into a field; a value it refuses throws a
    // TableError with the message and is not set.
    void addFieldCheck(const QString &field, std::function<bool(const QVariant &)> accept, const QString &message);
    // Text fields take only what a field of a line of the program's files
    // can hold: a value with a line break or another control character, or a
    // character that Windows-1252 lacks, throws a TableError naming the field
    // and the character, and is not set (see lineTextRefusal).
    void setLineTextOnly(bool on) { m_lineTextOnly = on; }
    // A work table holds nothing that is not kept elsewhere (a flight read
    // from its file, a computed result): emptying it frees its pages without
    // overwriting them, which would read and journal every page.
    void setWorkTable(bool on) { m_workTable = on; }

    // ----- the file -----
    bool exists() const;
    // Creates the table from its definition. An existing file is replaced
    // only with overwrite set (else a TableError); the new file is built
    // beside it and renamed, so a failed create leaves the old file whole.
    void create(bool overwrite = true);
    // Removes every row.
    void emptyTable();
    // True when the file holds the table of the definition, with its
    // indexes, without rows and not in use: what create would make.
    bool isEmptyAsDefined() const;
    // The same with rows allowed: the file holds the table and indexes of
    // the definition, is whole (no journal left behind) and not in use.
    bool matchesDefinition() const;
    // What a table file from elsewhere (a backup, another computer) holds,
    // read only, so that nothing in it runs; the file is read alone, and
    // nothing beside it is read, played back or made.
    struct FileCheck
    {
        // Empty when the file is whole (SQLite's integrity check, indexes
        // and keys included) and not in WAL mode, and holds the table of its
        // own name (sameFileName) and indexes on it, each
        // exactly as create() writes them for that structure, and nothing
        // else: no trigger, view or other table. Otherwise why not, in Dutch.
        QString fault;
        TableDef structure; // the table's fields, key and indexes
    };
    static FileCheck checkFile(const QString &path);
    // The name of the table file that fileName is a name of what SQLite
    // keeps beside it and reads with it, as lookAlikeKey has it: the
    // rollback journal ("-journal"), the super-journal of a transaction
    // over several tables ("-mj" and nine hex digits), and the log and
    // shared memory of WAL mode ("-wal", "-shm"); each belongs to the table
    // file as it was written, never to another copy of it. The name is
    // taken as the widest system may take it (lookAlikeKey):
    // "Leden.db-journal." is the journal on Windows, which drops the dot.
    // Empty when fileName is no such name. It judges the name alone;
    // whether an entry so named is SQLite's is decided by what stands
    // beside it (frame/gegevensmap).
    static QString companionOwnerKey(const QString &fileName);
    // Opens the table, closing it first; a file that is missing, unreadable
    // or of another layout than the definition is made anew first (create).
    // The rows of a matching file stay: a work table refilled on every use
    // is emptied in the transaction that fills it, which costs no file sync
    // of its own.
    void openAsDefined();
    // Gives the field one value in every row of the selection, under the
    // rules of a field set by hand (cut, trimmed, checked): in one statement
    // where no range, filter, master or after-post rule asks for the rows one
    // by one. The cursor stands on the first row afterwards. Throws
    // TableError.
    void setForAll(const QString &field, const QVariant &value);
    // Removes the file; a missing file is no error.
    void deleteTable();
    // Renames the file to "~" + its name, replacing an older "~" copy;
    // returns the new path.
    QString moveAside();
    // Copies the file to another path, replacing it.
    void copyFileTo(const QString &path) const;
    // Rebuilds the indexes and checks the file.
    void reindex();
    // A number the program keeps in the file beside the rows (0 in a new
    // file), read and written the way the table reaches its file now: inside
    // a transaction over several files, the file that transaction holds.
    qint32 fileStamp();
    void setFileStamp(qint32 stamp);
    // Appends every row of source, and replaces rows whose key exists, taking
    // fields by name; fields the source lacks stay empty. Returns the number
    // of rows copied. Runs in one transaction.
    int copyRowsFrom(Table &source);

    // ----- opening -----
    // Opens the file and reads its structure from it. Throws TableError when
    // the file is missing, is not a table or is damaged; nothing is changed.
    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // Opens the table unless it is open already.
    void ensureOpen()
    {
        if (!isOpen())
            open();
    }
    State state() const { return m_state; }

    // The structure of the open table (from its file) or else the definition.
    const QList<FieldDef> &fields() const;
    bool hasField(const QString &name) const;
    int fieldIndex(const QString &name) const; // -1 when absent
    // The bits of these fields by position (among the first 64), for a walk
    // that reads only them (RowReader); a name the table lacks throws
    // TableError.
    quint64 fieldBits(const QStringList &names) const;
    Field field(const QString &name);
    Field operator[](const QString &name) { return field(name); }
    Field fieldAt(int index) { return Field(this, index); }
    int fieldCount() const;

    // Convenience: the current row's value of a field.
    QString str(const QString &name) const;
    int integer(const QString &name) const;
    double number(const QString &name) const;
    bool boolean(const QString &name) const;
    QVariant value(const QString &name) const;
    void setValue(const QString &name, const QVariant &value);

    // ----- order and selection -----
    // The index that gives the order; empty for the primary key.
    void setIndexName(const QString &name);
    const QString &indexName() const { return m_indexName; }
    // Limits the rows to those whose leading index fields lie between start
    // and end (inclusive). Partial keys compare on the fields given. An open
    // table moves to the first row of the new selection.
    void setRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();
    void setFilter(const QList<FilterCondition> &conditions);
    // A filter in code for what a condition list cannot say.
    void setFilterFunction(std::function<bool(const Table &)> accept);
    void clearFilter();
    // Makes this table a detail of the source's table: only rows whose
    // detailFields equal the master's masterFields (the same names when
    // empty) are seen while the source is enabled.
    void setMasterSource(DataSource *source, const QStringList &detailFields, const QStringList &masterFields = {});
    DataSource *masterSource() const { return m_master; }

    // ----- cursor -----
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    bool hasRow() const { return m_hasRow; }
    qint64 recordCount();
    // Moves to the first row (in the current order) whose fields equal the
    // values; returns false and stays put when there is none.
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {})
    {
        return locate(QStringList{field}, QVariantList{value}, options);
    }
    // Moves to the row whose leading index fields equal the values; returns
    // false and stays put when there is none.
    bool findKey(const QVariantList &values);
    // Moves to the first row whose leading index fields are at or after the
    // values (the last row when none is).
    void findNearest(const QVariantList &values);
    // True when a row with this primary key is in the file (range, filter and
    // master link are not looked at); the cursor does not move and no row is
    // read.
    bool hasKey(const QVariantList &primaryKey);
    // The same with the key's values in key order as insertRow takes values:
    // a text is looked for as the field keeps it (cut to its size, trailing
    // blanks gone), bound by position without a value object.
    bool hasKey(std::span<const RowValue> primaryKey);
    // Deletes the row with this primary key (values as hasKey takes them),
    // under the rules of del, without moving to it: false when there is
    // none. The cursor stands on no row afterwards.
    bool deleteKey(std::span<const RowValue> primaryKey);
    // Deletes in one statement every row of the selection (range, filter
    // conditions, master link) that also meets these conditions, and
    // returns how many; a table with a filter function throws TableError.
    // The cursor stands on no row afterwards.
    int deleteRows(const QList<FilterCondition> &where);
    // True when the file holds no row at all (range, filter and master link
    // are not looked at).
    bool fileIsEmpty();
    // A value of another row found by key fields, without moving the cursor;
    // a null value when no row matches.
    QVariant lookup(const QStringList &keyFields, const QVariantList &keyValues, const QString &resultField);
    // Re-reads the current row and the rows around it.
    void refresh();

    // A place in the table to return to.
    struct Bookmark
    {
        QVariantList order;
        bool valid = false;
    };
    Bookmark bookmark() const;
    // Returns to the bookmarked row; false when it no longer exists.
    bool gotoBookmark(const Bookmark &bookmark);

    // ----- editing -----
    void insert();
    void append() { insert(); }
    void edit();
    // Writes the row. A duplicate key throws DuplicateKeyError, any other
    // failure TableError; the table's post-error rule runs first and the
    // row stays in editing unless that rule cancels it.
    void post();
    // Inserts a row in one go, as insert(), setting each value given and
    // post() would, under the same rules (cut, trimmed, checked, the
    // post-error and after-post rules), without making a value per field.
    // Values past the given ones are not set. The cursor stands on the new
    // row when the table has an after-post rule (which sees it there) and
    // else on no row. A value the fast way cannot take as it stands (a text
    // into a number field, a refused text, a duplicate key) and a table
    // with field checks or a master link go the way of insert and post,
    // with its errors.
    void insertRow(std::span<const RowValue> values);
    // insertRow for bulk work that adds only what is not there yet: a row
    // whose primary key exists is left as it is, without a word (the
    // post-error rule does not run), and false is returned.
    bool insertRowIfNew(std::span<const RowValue> values);
    void cancel();
    // Deletes the current row; the cursor moves to the next row (or the
    // prior one at the end).
    void del();

    // ----- rules of the table -----
    std::function<void(Table &, const TableError &)> onPostError;
    std::function<void(Table &)> afterPost;
    // Says that the after-post rule has work only for a row whose number
    // field lies outside min..max (a rule that drops such rows): insertRow
    // and KeyedRow::post pass the rule by for a row inside, and then leave
    // the cursor on no row. post() always runs the rule.
    void setAfterPostOnlyOutside(const QString &field, qlonglong min, qlonglong max);
    // The same for a rule that drops a row in which one of these text fields
    // is empty or holds white space only: a row with something else in all
    // of them is passed by.
    void setAfterPostOnlyWhenEmpty(const QStringList &fields);

    // ----- transactions -----
    // Bulk work (reading a flight, an import) runs in one transaction; nested
    // calls are counted and only the outermost commits. A table whose file
    // is in a TableTransaction over several files shares that transaction.
    // A commit that fails rolls everything back and throws a TableError.
    void beginTransaction();
    void commit();
    void rollback();

    // How long a table waits for a file that another program has locked
    // before it gives up (milliseconds).
    static void setBusyTimeout(int milliseconds);

    // One open database file, shared by the table objects on it.
    struct Connection;

private:
    friend class Field;
    friend class TableTransaction;
    friend class RowReader;
    friend class KeyedRow;
    friend class TableRebuild;
    struct Order;
    struct Statements;
    class Query;

    void requireOpen(const char *what) const;
    void requireClosed(const char *what) const;
    void readStructure();
    QString quotedName() const;
    const Order &currentOrder() const;
    void resetOrder();
    Statements &statements();
    // The kept statement in the slot, prepared from the SQL text when empty.
    sqlite3_stmt *kept(sqlite3_stmt *&slot, const QString &sql);
    QString whereClause(QVariantList &params, const QString &extra = {}) const;
    bool plainSelection() const;
    bool masterValues(QVariantList &values) const;
    bool syncMaster();
    void loadFirst();
    bool fetchAt(const QVariantList *orderKey, bool forward, bool inclusive, int limit, QList<QVariantList> &rows,
                 const QString &extraWhere = {}, const QVariantList &extraParams = {});
    bool fetchOne(const QString &sql, const QVariantList &params, const QString &what, QVariantList &row);
    // A key search answered from the current row and the rows fetched ahead
    // of it, when they tell.
    enum class WindowAnswer { Found, Absent, Unknown };
    WindowAnswer findInWindow(const QVariantList &key);
    // The key (in walk order) against a row's: below, equal or above zero, or
    // no answer when SQLite's order is not certain here.
    std::optional<int> compareToRow(const QVariantList &key, const QVariantList &row) const;
    // Throws unless the key has a value for each primary-key field.
    void requireKeySize(qsizetype size) const;
    // insertRow's work; with ifNew a row whose key exists gives false.
    bool insertRowAs(std::span<const RowValue> values, bool ifNew);
    // The same through insert, the setters and post, for what the direct
    // insert does not take as it stands; failed, the SQLite code of a direct
    // insert that failed, is reported as a failed post.
    bool insertRowByPost(std::span<const RowValue> values, bool ifNew, int failed = 0);
    // The kept insert statement run with the row, texts as the fields keep
    // them; its result code, or none for a value it does not bind as it
    // stands (of another kind than its field, a number beyond its field's
    // range, a value beyond the data fields) or a line text that the post
    // refuses: the statement is not run then.
    std::optional<int> insertDirect(std::span<const RowValue> values);
    // Whether the after-post rule has work for the row inserted directly.
    bool afterPostHasWorkFor(std::span<const RowValue> values);
    // The row inserted directly as post leaves it current.
    QVariantList postedRow(std::span<const RowValue> values);
    // The key's values as the key statement binds them (see hasKey), at out;
    // false when a value does not go by position (the general way then).
    bool bindKey(sqlite3_stmt *statement, std::span<const RowValue> key, char *out) const;
    qsizetype keyRoom(std::span<const RowValue> key) const;
    QVariantList keyValues(std::span<const RowValue> key) const;
    void setCurrentRow(const QVariantList &row);
    void setCurrentRow(QVariantList &&row);
    void clearCurrent();
    bool positionAtOrderKey(const QVariantList &orderKey, bool inclusive, bool forward);
    QVariantList orderKeyOf(const QVariantList &row) const;
    // The current result row of a statement over the data columns.
    QVariantList readRow(sqlite3_stmt *statement) const;
    QVariantList normalizeForIndex(const QStringList &fields, const QVariantList &values) const;
    QVariant normalizeValue(int fieldIndex, const QVariant &value) const;
    bool passesFunctionFilter(const QVariantList &row);
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant &value);
    void setFieldText(int index, const QString &text);
    void setFieldInteger(int index, qlonglong value);
    // The value of a field in the row being edited, and putting one there.
    const QVariant &editValue(int index) const;
    // Makes m_editRow the blank row an insert starts from.
    void blankEditRow();
    // What a field of a new row holds until it is set.
    QVariant blankValue(int index) const;
    bool isStale(int index) const { return index < 64 && (m_staleFields & (quint64(1) << index)); }
    // Blanks the fields of m_editRow that still hold the row before's values.
    void clearStaleFields();
    // After an insert is posted: the new row becomes current, and the list
    // of the row it replaces is kept for the next insert (filled: the bits
    // of the fields the post filled in).
    void keepPostedRow(quint64 filled);
    void putValue(int index, QVariant &&value);
    template <typename T>
    void putValueAs(int index, const T &value);
    void markChanged(int index)
    {
        m_modified = true;
        if (index < 64)
            m_changed |= quint64(1) << index;
        else
            m_changedBeyond = true;
    }
    void ensureBufferCurrent();
    // The rows after the current one, fetched now.
    void setAhead(QList<QVariantList> &&rows);
    QVariantList primaryKeyValues(const QVariantList &row) const;
    bool keyExists(const QVariantList &pkValues);
    void reportPostError(const TableError &error);
    // A failed post: the post-error rule runs, then the error is thrown.
    [[noreturn]] void failPost(int code);
    [[noreturn]] void refuseDuplicateKey();
    // post's two kinds of work; they leave the row written and current.
    void postInsert();
    void postEdit();
    // Binds the row being inserted by position, filling in each field that
    // has no value as the row is kept (their positions are appended).
    void bindInsertRow(sqlite3_stmt *statement, const Statements &st, QVarLengthArray<int, 8> &filled);
    // What a field without a value is stored as; invalid for a field that
    // stays null.
    QVariant fillValue(int index, const Statements &st) const;
    // The kept update of these fields (bits by field position) of a row
    // found by its key; onlyChanged: only where one of them differs from the
    // value bound for it (sqlite3_changes tells).
    sqlite3_stmt *updateOf(quint64 fields, bool onlyChanged = false);
    // Room for the text of a row as a post binds it.
    char *textBuffer(qsizetype room);
    // The statement of this SQL text on the file's current handle, prepared
    // once and kept.
    sqlite3_stmt *prepared(const QString &sql);
    // A new statement on the file's current handle; throws TableError.
    sqlite3_stmt *prepareStatement(const QString &sql);
    // The same taken out of the kept ones for a user that holds it for a
    // while (a walk), and given back (reset) to be kept again; a statement
    // of an earlier route, or one whose text is kept already, is finalized.
    sqlite3_stmt *takePrepared(const QString &sql);
    void givePrepared(const QString &sql, sqlite3_stmt *statement, quint64 route);
    // The condition of a range over the leading fields of the walk order,
    // its values appended to params; empty for no bounds.
    QString rangeCondition(const QVariantList &start, const QVariantList &end, QVariantList &params) const;
    // The SQL of filter conditions, their values appended to params.
    QStringList conditions(const QList<FilterCondition> &filter, QVariantList &params) const;
    void followRoute();
    void clearPrepared();
    void checkBrowseMode();
    void rebuildClosedFields();
    TableError sqlError(const QString &what, const QString &detail) const;
    TableError sqlError(const QString &what, int code) const;

    QString m_folder;
    QString m_fileName;
    TableDef m_definition;
    // The name of the table inside a file that create() makes; empty: the
    // file's base name.
    QString m_createdName;

    struct Calculated
    {
        FieldDef def;
        Compute compute;
    };
    QList<Calculated> m_calculated;
    QHash<QString, FieldDisplay> m_display; // by lower-case field name
    struct Check
    {
        std::function<bool(const QVariant &)> accept;
        QString message;
    };
    QHash<QString, Check> m_checks; // by lower-case field name
    bool m_lineTextOnly = false;
    // The rows the after-post rule has no work for (setAfterPostOnlyOutside).
    struct AfterPostRange
    {
        QString field;
        qlonglong min = 0;
        qlonglong max = 0;
    };
    std::optional<AfterPostRange> m_afterPostRange;
    QStringList m_afterPostWhenEmpty; // setAfterPostOnlyWhenEmpty
    bool afterPostNarrowed() const { return m_afterPostRange || !m_afterPostWhenEmpty.isEmpty(); }

    // Open state.
    State m_state = State::Inactive;
    std::shared_ptr<Connection> m_conn;
    QString m_sqlTable;       // the table's name inside its file
    QList<FieldDef> m_fields; // data fields from the file, then calculated ones
    int m_dataFieldCount = 0;
    QStringList m_primaryKey;
    QList<int> m_primaryKeyPos; // positions of the key fields in a row
    QList<IndexDef> m_indexes;
    bool m_hasRowid = false; // a table without primary key keeps insertion order
    mutable QHash<QString, int> m_fieldPos;
    mutable QString m_lastName; // the name fieldIndex answered last, and its answer
    mutable int m_lastIndex = -1;

    // Order and selection.
    QString m_indexName;
    QVariantList m_rangeStart;
    QVariantList m_rangeEnd;
    bool m_hasRange = false;
    bool m_workTable = false;
    QList<FilterCondition> m_filter;
    std::function<bool(const Table &)> m_filterFunction;
    DataSource *m_master = nullptr;
    QStringList m_detailFields;
    QStringList m_masterFields;
    QVariantList m_appliedMaster;
    bool m_masterApplied = false;
    // What the detail last looked at of its master; unchanged means the
    // master did not move and its values need not be read again.
    struct MasterSeen
    {
        const Table *table = nullptr;
        bool enabled = false;
        bool open = false;
        quint64 serial = 0;
        bool operator==(const MasterSeen &) const = default;
    };
    MasterSeen m_masterSeen;
    quint64 m_rowSerial = 1; // changes whenever the current row or its values do

    // Cursor.
    QVariantList m_current; // the current row as stored (data fields, rowid last)
    QVariantList m_editRow; // the row being inserted
    // The row posted last by an insert, sharing the list with m_current while
    // that holds it, and the bits of its fields that differ from a blank row.
    QVariantList m_lastPosted;
    quint64 m_lastPostedDirty = 0;
    // m_editRow, outside an insert, is a blank row but for these fields.
    bool m_spareKnown = false;
    quint64 m_spareDirty = 0;
    // In an insert, the fields of m_editRow not set yet that still hold the
    // row before's values: they read as blank.
    quint64 m_staleFields = 0;
    // The fields set in the row being edited, over m_current; a post writes
    // them into it, a cancel forgets them.
    QVarLengthArray<std::pair<int, QVariant>, 16> m_edits;
    bool m_hasRow = false;
    bool m_eof = true;
    bool m_bof = true;
    QList<QVariantList> m_ahead; // rows after the current one, fetched ahead
    int m_seekWindow = 1;        // rows a key search fetches; grows while searches go forward
    quint64 m_bufferGeneration = 0;
    // The generation at which m_current was known to hold what the file
    // holds: a field set to its value there may skip its write only then.
    quint64 m_currentGeneration = 0;
    bool m_modified = false;
    // The fields set since edit(), so that a post writes those alone.
    quint64 m_changed = 0;
    bool m_changedBeyond = false; // a field past the 64th was set

    // Statements, for the handle and schema of m_route; made again when the
    // file is reached another way (attached to a transaction over several
    // files, or back on its own).
    quint64 m_route = 0;
    mutable QList<QString> m_lastTexts;       // per column, the text of the row read last
    QHash<QString, sqlite3_stmt *> m_queries; // prepared statements by text
    std::unique_ptr<Statements> m_statements;
    QByteArray m_textBuffer;                // the text of the row being posted, as SQLite reads it
    QHash<QString, QString> m_searchSql;    // searches by their conditions
    mutable std::shared_ptr<Order> m_order; // the walk order, made when first needed
};

// A forward walk over the rows of a table in the order and selection its
// cursor shows them (index, range, filter conditions, master link as it
// stands when the walk starts), reading each field by position straight from
// the file instead of making a row of values: for loops that read many rows.
// The table's own cursor does not move. A text handed out stays valid until
// the next call of next(). A table with a filter function cannot be walked
// this way, nor a calculated field read (TableError). The table is not
// written while the walk lives. Its statement is prepared once and kept by
// the table for the next walk of the same shape.
class RowReader
{
public:
    explicit RowReader(Table &table);
    // Fetches only the fields whose bits are set (by field position, among
    // the first 64; see Table::fieldBits): for a walk that reads a few
    // fields of wide rows. Reading a field that is not fetched is an error
    // (TableError).
    RowReader(Table &table, quint64 fields);
    // Only the rows whose leading fields of the walk order lie between
    // start and end (inclusive; partial keys compare on the fields given, as
    // Table::setRange) and that meet the conditions, within the table's own
    // selection.
    RowReader(Table &table, quint64 fields, const QVariantList &start, const QVariantList &end,
              const QList<FilterCondition> &where = {});
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // Walks again from the first row of another range with as many start and
    // end values as the walk was made with (the statement is not prepared
    // again); throws TableError for another number of values.
    void restart(const QVariantList &start, const QVariantList &end);
    // Moves to the next row, the first one on the first call; false after
    // the last.
    bool next();
    bool atEnd() const { return m_atEnd; }
    // A field of the current row by position, read as Field reads it (an
    // empty text is null, a null number reads as 0 and as the empty text).
    bool isNull(int field) const;
    QStringView text(int field) const;
    // What text() reads, as plain ASCII bytes without making a string: the
    // stored bytes of a text field holding ASCII (or nothing), the digits of
    // a whole number (valid until the next row); false for anything else
    // (a byte above 7F, a fraction, a value stored as another kind): read
    // it by text().
    bool asciiText(int field, QByteArrayView &bytes) const;
    // The same without looking at the bytes: what text() reads as its UTF-8
    // bytes, for a caller that looks at them while it copies them.
    bool utf8Text(int field, QByteArrayView &bytes) const;
    int integer(int field) const;
    double number(int field) const;

private:
    // Per field, what a read can take straight from the stored value: the
    // bytes of a text, the digits of a whole number, the number of either
    // kind of whole number.
    enum class Kind : quint8 { Text, WholeNumber, Logical, Other };
    static Kind kindOf(FieldType type);
    // A data field's column in the statement's rows (-1 when it is not
    // fetched) and its kind, side by side: a read looks up both at once.
    struct Fetched
    {
        int column;
        Kind kind;
    };
    // The column and kind of a fetched field; throws for one that is not
    // fetched or when the walk stands on no row. Every read of a field
    // passes here: the check is inline, the error not.
    Fetched fetched(int field) const
    {
        // One unsigned comparison stands for field < 0 and field >= size.
        if (!m_onRow || size_t(field) >= size_t(m_fetched.size()) || m_fetched[field].column < 0) [[unlikely]]
            refuseField(field);
        return m_fetched[field];
    }
    int column(int field) const { return fetched(field).column; }
    [[noreturn]] void refuseField(int field) const;
    QVariant value(int field) const;
    void bind(const QVariantList &start, const QVariantList &end);

    Table &m_table;
    QVarLengthArray<Fetched, 64> m_fetched; // per data field
    QString m_sql;
    quint64 m_route = 0; // the way the table reached its file when the statement was made
    sqlite3_stmt *m_statement = nullptr;
    QVariantList m_selection; // the values of the table's own selection
    qsizetype m_startCount = 0, m_endCount = 0;
    QByteArray m_bound;                                 // the texts bound to the statement
    mutable QList<QString> m_texts;                     // per field, the room its text is made in
    mutable std::vector<std::array<char, 24>> m_digits; // per field, the room of a number's digits
    bool m_atEnd = false;
    bool m_onRow = false;
};

// One row of a table found by its primary key, read and changed by field
// position without a value object per field read: for bulk work that looks
// up and rewrites many rows (merging a file into filled tables). It does
// what findKey, edit, the field setters and post do, under their rules: a
// text is cut to its field and trimmed, a field set to the value it holds
// is not written, the others are written in one UPDATE of the row, and the
// after-post rule sees the row where post leaves it. A table with field
// checks, a master link in force, a range, a filter or an index order, and
// a value the fast way cannot take as it stands (a text into a number field,
// a refused text, a new key) go the way of findKey, edit, the setters and
// post, with their messages, from that value on. A text handed to set() is
// looked at until post(). The cursor stands on the row after post() where
// the table's after-post rule looks at it (it does not move before), and
// else on no row, as after insertRow (no rule, or one with no work for it:
// Table::setAfterPostOnlyOutside); the rows fetched ahead are dropped.
class KeyedRow
{
public:
    explicit KeyedRow(Table &table);
    KeyedRow(const KeyedRow &) = delete;
    KeyedRow &operator=(const KeyedRow &) = delete;

    // The fields the user of this row reads (bits by field position): only
    // they, the key and the after-post rule's range field are fetched ahead.
    // A field set that was not fetched is written where it differs from the
    // stored value, as SQLite compares them. Reading another field, or a
    // post whose after-post rule looks at the row, goes the general way from
    // there on. Every field when not called; call before the first find.
    void useFields(quint64 fields);
    // Looks for the row with this primary key (values in key order, as
    // findKey takes them); false when there is none. Forgets the row before.
    bool find(std::span<const RowValue> key);
    // A field of the row as Field reads it, with what was set since find.
    QStringView text(int field);
    int integer(int field);
    // Sets a field of the row found; RowValue() makes it empty.
    void set(int field, RowValue value);
    // Writes the row as post does; throws as post throws.
    void post();

private:
    bool settable(int field, const RowValue &value, QStringView &text) const;
    void generalWay();
    // Whether the field is among the columns fetched ahead.
    bool fetched(int field) const { return field >= 0 && field < m_slot.size() && m_slot[field] >= 0; }
    int fastKey(std::span<const RowValue> key);
    const QVariantList &keyList();
    quint64 changedFields() const;
    char *bindField(sqlite3_stmt *statement, int position, int field, char *out) const;
    void setByTable(int field, const RowValue &value);
    void forget();
    bool afterPostHasWork() const;

    // A field of the row as found: its SQLite type and value, a text or
    // blob by its place in m_rowBytes.
    struct Column
    {
        int type = 0;
        qlonglong integer = 0;
        double number = 0;
        qsizetype offset = 0;
        int bytes = 0;
    };
    QVariant valueAt(int field) const;
    QByteArrayView bytesAt(int field) const;
    // The key against a row fetched ahead: below, equal or above zero, or
    // no answer where SQLite's order is not certain here.
    std::optional<int> compareKey(int row) const;
    void take(int row);
    bool fetch(int limit);

    const Column &column(int field) const;

    Table &m_table;
    int m_rowAt = 0; // the row found, among the rows fetched ahead
    // The rows from the key looked for on, in key order, fetched in one go
    // while the table's file is as it was then (its write count); finds
    // that go forward through the key order are answered from them.
    QList<Column> m_ahead;
    QByteArray m_aheadBytes;
    qsizetype m_aheadBytesUsed = 0;
    int m_aheadRows = 0;
    int m_aheadPos = 0; // the first row not yet passed
    quint64 m_aheadGeneration = 0;
    int m_window = 1;
    QList<QByteArray> m_keyBytes; // the key's texts as stored, per key field
    QList<qlonglong> m_keyNumbers;
    bool m_found = false;
    bool m_fast = false;
    // The key as handed to find, made into values only when the general way
    // needs them.
    QVarLengthArray<RowValue::Kind, 4> m_keyKinds;
    QList<QString> m_keyTexts;
    QList<double> m_keyReals;
    QVariantList m_key;
    bool m_keyListMade = false;
    // The fields fetched ahead: their columns in the order fetched, and per
    // data field its column there or -1.
    quint64 m_useFields = ~quint64(0);
    QVarLengthArray<int, 64> m_slot;
    quint64 m_fetched = 0;
    int m_width = 0;
    bool m_whole = true; // every data field fetched
    quint64 m_set = 0;
    QVarLengthArray<RowValue, 64> m_values;   // the values set, by field
    QVarLengthArray<QStringView, 64> m_texts; // the texts set, as the field keeps them
    QList<QString> m_read;                    // per field, the room its text is read into
};

// Runs a block of bulk work in one transaction over the files of the tables;
// rolls back unless commit() was called. The files are committed together
// or not at all: when the commit fails (a file locked by another program, a
// full disk) every file stays as it was, the tables are read again and a
// TableError says what happened. Files already in a transaction stay in it
// (the block is nested in that one).
class TableTransaction
{
public:
    explicit TableTransaction(std::initializer_list<Table *> tables);
    explicit TableTransaction(const QList<Table *> &tables);
    ~TableTransaction();
    TableTransaction(const TableTransaction &) = delete;
    TableTransaction &operator=(const TableTransaction &) = delete;
    void commit();

private:
    void rollbackAll() noexcept;
    QList<Table *> m_tables;
    QList<std::shared_ptr<Table::Connection>> m_owners; // the transactions this block counts in
    bool m_done = false;
};

// A table's file made anew beside the file in place and put in its place
// whole: the new file ("<file>.new~", an empty table of the definition under
// the name of the file in place) is filled through table() and renamed over
// the old file by commit(), one step of the file system. Until then every
// reader sees the old file; a failure, an end without commit or a program
// stopped before the rename leaves the old file as it was, and the next
// rebuild replaces a new file left behind.
class TableRebuild
{
public:
    // The table in place must be closed. Throws TableError.
    explicit TableRebuild(Table &inPlace);
    ~TableRebuild();
    TableRebuild(const TableRebuild &) = delete;
    TableRebuild &operator=(const TableRebuild &) = delete;

    Table &table() { return m_new; }
    // Closes the new file and puts it in place; the table in place stays
    // closed. A transaction of the new file must be committed before.
    // Throws TableError (the old file in use, a failed rename).
    void commit();

private:
    QString m_path; // the file in place
    Table m_new;
    bool m_done = false;
};
