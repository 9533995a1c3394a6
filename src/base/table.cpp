#include "base/table.h"

#include "base/numberformat.h"
#include "base/paths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <cmath>
#include <filesystem>

namespace {

constexpr int kFetchAhead = 256;

QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString withExtension(const QString &fileName)
{
    if (fileName.isEmpty() || QFileInfo(fileName).suffix().isEmpty())
        return fileName + QLatin1String(".db");
    return fileName;
}

// An empty text that binds as '' rather than as NULL.
QString emptyText()
{
    return QStringLiteral("");
}

QString trimTrailingBlanks(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    if (n == 0)
        return emptyText();
    return n == s.size() ? s : s.left(n);
}

bool isNumberType(FieldType t)
{
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::Float || t == FieldType::Logical;
}

// Float text as the old engine shows it: up to 15 significant digits, the
// Dutch decimal comma, an exponent only for very large or small values.
QString formatFloat(double v)
{
    QString s = QString::number(v, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        const bool neg = exp.startsWith(QLatin1Char('-'));
        if (exp.startsWith(QLatin1Char('+')) || neg)
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        s = mant + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

bool parseFloat(const QString &text, double &out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.contains(QLatin1Char(',')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = t.toDouble(&ok);
    return ok && std::isfinite(out);
}

bool parseBool(const QString &text, bool &out)
{
    const QString t = text.trimmed().toLower();
    static const QStringList yes{QStringLiteral("true"), QStringLiteral("t"), QStringLiteral("j"),
                                 QStringLiteral("ja"), QStringLiteral("y"), QStringLiteral("yes"),
                                 QStringLiteral("1")};
    static const QStringList no{QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("n"),
                                QStringLiteral("nee"), QStringLiteral("no"), QStringLiteral("0")};
    if (yes.contains(t)) {
        out = true;
        return true;
    }
    if (no.contains(t)) {
        out = false;
        return true;
    }
    return false;
}

QString describeSqlite(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    switch (code) {
    case 5: // busy
    case 6: // locked
        return QStringLiteral("het bestand is in gebruik door een ander programma");
    case 8:
        return QStringLiteral("het bestand is alleen-lezen");
    case 10:
        return QStringLiteral("lees- of schrijffout op de schijf");
    case 11:
    case 26:
        return QStringLiteral("het bestand is geen geldige tabel of is beschadigd");
    case 13:
        return QStringLiteral("de schijf is vol");
    case 14:
        return QStringLiteral("het bestand kan niet worden geopend");
    default:
        break;
    }
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text;
}

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// ---------------------------------------------------------------------------
// Connections: one per database file, shared by every table object on it, so
// that two objects on one file (a participant table and its search copy) see
// each other's writes and share a transaction.

struct Table::Connection
{
    QString name;
    QString path;
    quint64 generation = 1; // bumped by every write; fetched-ahead rows check it
    int txDepth = 0;

    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }

    ~Connection()
    {
        {
            QSqlDatabase d = QSqlDatabase::database(name, false);
            if (d.isOpen())
                d.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

namespace {

QHash<QString, std::weak_ptr<Table::Connection>> &registry()
{
    static QHash<QString, std::weak_ptr<Table::Connection>> r;
    return r;
}

bool connectionAlive(const QString &path)
{
    auto it = registry().find(absolutePath(path));
    return it != registry().end() && !it->expired();
}

} // namespace

// The order the cursor walks: the index's fields, then the primary key's
// fields that the index lacks (or the row id), so that every row has one
// place.
struct Table::Order
{
    QStringList columns;   // SQL expressions, collation included
    QList<int> positions;  // position of each column in a row
    QStringList plain;     // the bare column names
    mutable QString columnList; // every data column (and the row id), for SELECT
    mutable std::shared_ptr<Statements> statements;
    mutable QHash<QString, QString> locateSql; // by the search's conditions
};

// The statements that write one row, made once per structure.
struct Table::Statements
{
    QString insert;
    QString update;
    QString remove;
    QString keyExists;
    QVector<bool> keyOrIndex; // per data field: part of the key or an index
};

// ---------------------------------------------------------------------------

Table::Table(const QString &folder, const QString &fileName, const TableDef &definition)
    : m_folder(folder), m_fileName(withExtension(fileName)), m_definition(definition)
{
    rebuildClosedFields();
}

Table::~Table()
{
    if (isOpen()) {
        try {
            close();
        } catch (...) {
        }
    }
    clearPrepared();
}

void Table::setFolder(const QString &folder)
{
    requireClosed("de map te wijzigen");
    m_folder = folder;
}

void Table::setFileName(const QString &fileName)
{
    requireClosed("de naam te wijzigen");
    m_fileName = withExtension(fileName);
}

QString Table::filePath() const
{
    return resolveIgnoringCase(m_folder, m_fileName);
}

void Table::setDefinition(const TableDef &definition)
{
    requireClosed("de structuur te wijzigen");
    m_definition = definition;
    rebuildClosedFields();
}

void Table::addCalculatedField(const FieldDef &field, Compute compute)
{
    m_calculated.append({field, std::move(compute)});
    if (!isOpen())
        rebuildClosedFields();
    else {
        m_fields.append(field);
        m_fieldPos.clear();
    }
}

void Table::setFieldDisplay(const QString &field, const FieldDisplay &display)
{
    m_display.insert(field.toLower(), display);
}

FieldDisplay Table::fieldDisplay(const QString &field) const
{
    return m_display.value(field.toLower());
}

void Table::addFieldCheck(const QString &field, std::function<bool(const QVariant &)> accept, const QString &message)
{
    m_checks.insert(field.toLower(), {std::move(accept), message});
}

void Table::rebuildClosedFields()
{
    m_order.reset();
    m_fields = m_definition.fields;
    m_dataFieldCount = int(m_fields.size());
    for (const Calculated &c : m_calculated)
        m_fields.append(c.def);
    m_fieldPos.clear();
}

void Table::requireOpen(const char *what) const
{
    if (!isOpen())
        throw TableError(QStringLiteral("Tabel \"%1\" is niet geopend (%2).")
                             .arg(m_fileName, QString::fromLatin1(what)));
}

void Table::requireClosed(const char *what) const
{
    if (isOpen())
        throw TableError(QStringLiteral("Tabel \"%1\" moet gesloten zijn om %2.")
                             .arg(m_fileName, QString::fromLatin1(what)));
}

TableError Table::sqlError(const QString &what, const QString &detail) const
{
    return TableError(QStringLiteral("Fout bij %1 van tabel \"%2\": %3").arg(what, filePath(), detail));
}

// ----- the file ------------------------------------------------------------

bool Table::exists() const
{
    return !findIgnoringCase(m_folder, m_fileName).isEmpty();
}

void Table::create(bool overwrite)
{
    requireClosed("hem aan te maken");
    const QString path = filePath();
    if (QFileInfo::exists(path) && !overwrite)
        throw TableError(QStringLiteral("Tabel \"%1\" bestaat al.").arg(path));
    if (connectionAlive(path))
        throw TableError(QStringLiteral("Tabel \"%1\" is nog in gebruik en kan niet opnieuw worden aangemaakt.").arg(path));
    if (m_definition.fields.isEmpty())
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen velden om aan te maken.").arg(path));

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw TableError(QStringLiteral("Map \"%1\" kan niet worden aangemaakt.").arg(folder));

    const QString tmp = path + QStringLiteral(".new~");
    QFile::remove(tmp);
    const QString tableName = QFileInfo(path).completeBaseName();
    QStringList columns;
    for (const FieldDef &f : m_definition.fields) {
        QString col = quoted(f.name) + QLatin1Char(' ') + sqlTypeFor(f);
        const bool inKey = m_definition.primaryKey.contains(f.name, Qt::CaseInsensitive);
        if (f.type == FieldType::Text || f.type == FieldType::Memo)
            col += QStringLiteral(" NOT NULL DEFAULT ''");
        else if (inKey)
            col += QStringLiteral(" NOT NULL DEFAULT 0");
        columns << col;
    }
    QString sql = QStringLiteral("CREATE TABLE %1 (%2").arg(quoted(tableName), columns.join(QStringLiteral(", ")));
    if (!m_definition.primaryKey.isEmpty()) {
        QStringList keys;
        for (const QString &k : m_definition.primaryKey)
            keys << quoted(k);
        sql += QStringLiteral(", PRIMARY KEY (%1)) WITHOUT ROWID").arg(keys.join(QStringLiteral(", ")));
    } else {
        sql += QLatin1Char(')');
    }

    const QString connName = QStringLiteral("create:") + tmp;
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName);
        db.setDatabaseName(tmp);
        if (!db.open()) {
            failure = describeSqlite(db.lastError());
        } else {
            QSqlQuery q(db);
            QStringList statements{sql};
            for (const IndexDef &idx : m_definition.indexes) {
                QStringList cols;
                for (const QString &f : idx.fields)
                    cols << quoted(f) + (idx.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
                statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                  .arg(quoted(idx.name), quoted(tableName), cols.join(QStringLiteral(", ")));
            }
            for (const QString &s : statements) {
                if (!q.exec(s)) {
                    failure = describeSqlite(q.lastError());
                    break;
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connName);
    if (!failure.isEmpty()) {
        QFile::remove(tmp);
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden aangemaakt: %2").arg(path, failure));
    }
    std::error_code ec;
    std::filesystem::rename(tmp.toStdString(), path.toStdString(), ec);
    if (ec) {
        QFile::remove(tmp);
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden aangemaakt: %2")
                             .arg(path, QString::fromLocal8Bit(ec.message().c_str())));
    }
    QFile::remove(path + QStringLiteral("-journal"));
}

void Table::emptyTable()
{
    const bool wasOpen = isOpen();
    if (!wasOpen)
        open();
    checkBrowseMode();
    QSqlQuery &q = prepared(QStringLiteral("DELETE FROM ") + quotedName());
    const bool ok = q.exec();
    const QString err = ok ? QString() : describeSqlite(q.lastError());
    q.finish();
    m_conn->generation++;
    clearCurrent();
    if (!wasOpen)
        close();
    if (!ok)
        throw sqlError(QStringLiteral("het leegmaken"), err);
}

void Table::deleteTable()
{
    requireClosed("hem te verwijderen");
    const QString path = findIgnoringCase(m_folder, m_fileName);
    if (path.isEmpty())
        return;
    if (connectionAlive(path))
        throw TableError(QStringLiteral("Tabel \"%1\" is nog in gebruik en kan niet worden verwijderd.").arg(path));
    if (!QFile::remove(path))
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden verwijderd.").arg(path));
    QFile::remove(path + QStringLiteral("-journal"));
}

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
    QString failure;
    {
        QSqlQuery q(m_conn->db());
        if (!q.exec(QStringLiteral("REINDEX")))
            failure = describeSqlite(q.lastError());
        else if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
            failure = describeSqlite(q.lastError());
        else if (q.next() && q.value(0).toString() != QLatin1String("ok"))
            failure = QStringLiteral("het bestand is beschadigd (%1)").arg(q.value(0).toString());
        q.finish();
        if (failure.isEmpty() && m_conn->txDepth == 0 && !q.exec(QStringLiteral("VACUUM")))
            failure = describeSqlite(q.lastError());
    }
    m_conn->generation++;
    if (!wasOpen)
        close();
    if (!failure.isEmpty())
        throw sqlError(QStringLiteral("het herindexeren"), failure);
}

int Table::copyRowsFrom(Table &source)
{
    const bool sourceWasOpen = source.isOpen();
    const bool wasOpen = isOpen();
    if (!sourceWasOpen)
        source.open();
    if (!wasOpen)
        open();
    checkBrowseMode();

    // Map destination fields to source fields by name.
    QList<int> from;
    QStringList cols;
    QStringList marks;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        from << -1;
        for (int j = 0; j < source.m_dataFieldCount; ++j)
            if (source.m_fields[j].name.compare(m_fields[i].name, Qt::CaseInsensitive) == 0)
                from.last() = j;
        cols << quoted(m_fields[i].name);
        marks << QStringLiteral("?");
    }
    const QString verb = m_primaryKey.isEmpty() ? QStringLiteral("INSERT") : QStringLiteral("INSERT OR REPLACE");
    const QString sql = QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                            .arg(verb, quotedName(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    int count = 0;
    beginTransaction();
    try {
        QSqlQuery read(source.m_conn->db());
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT %1 FROM %2").arg(source.columnList(), source.quotedName())))
            throw source.sqlError(QStringLiteral("het lezen"), describeSqlite(read.lastError()));
        QSqlQuery &write = prepared(sql);
        while (read.next()) {
            for (int i = 0; i < m_dataFieldCount; ++i) {
                QVariant v;
                if (from[i] >= 0) {
                    try {
                        v = normalizeValue(i, read.value(from[i]));
                    } catch (const TableError &) {
                        v = QVariant(); // a value the new type cannot hold stays empty
                    }
                }
                const bool inKey = m_primaryKey.contains(m_fields[i].name, Qt::CaseInsensitive);
                if (v.isNull() && (inKey || m_fields[i].type == FieldType::Text || m_fields[i].type == FieldType::Memo))
                    v = isNumberType(m_fields[i].type) ? QVariant(qlonglong(0)) : QVariant(emptyText());
                write.bindValue(i, v);
            }
            if (!write.exec())
                throw sqlError(QStringLiteral("het kopiëren naar"), describeSqlite(write.lastError()));
            ++count;
        }
        commit();
    } catch (...) {
        rollback();
        if (!wasOpen)
            close();
        if (!sourceWasOpen)
            source.close();
        throw;
    }
    m_conn->generation++;
    if (!wasOpen)
        close();
    if (!sourceWasOpen)
        source.close();
    return count;
}

// ----- opening -------------------------------------------------------------

void Table::open()
{
    if (isOpen())
        return;
    const QString path = findIgnoringCase(m_folder, m_fileName);
    if (path.isEmpty())
        throw TableError(QStringLiteral("Tabel \"%1\" bestaat niet.").arg(QDir(m_folder).filePath(m_fileName)));
    const QString key = absolutePath(path);
    std::shared_ptr<Connection> conn = registry().value(key).lock();
    if (!conn) {
        static quint64 counter = 0;
        conn = std::make_shared<Connection>();
        conn->name = QStringLiteral("tbl%1:%2").arg(++counter).arg(key);
        conn->path = key;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn->name);
        db.setDatabaseName(key);
        if (!db.open()) {
            const QString err = describeSqlite(db.lastError());
            db = QSqlDatabase();
            conn.reset();
            throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden geopend: %2").arg(path, err));
        }
        registry().insert(key, conn);
    }
    m_conn = conn;
    try {
        readStructure();
    } catch (...) {
        clearPrepared();
        m_conn.reset();
        throw;
    }
    m_state = State::Browse;
    m_hasRange = false;
    m_masterApplied = false;
    first();
}

void Table::readStructure()
{
    QSqlQuery q(m_conn->db());
    const QString path = m_conn->path;
    auto damaged = [&](const QSqlError &e) {
        return TableError(QStringLiteral("Tabel \"%1\" kan niet worden geopend: %2").arg(path, describeSqlite(e)));
    };
    if (!q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        throw damaged(q.lastError());
    if (!q.next())
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden geopend: het bestand bevat geen tabel.").arg(path));
    m_sqlTable = q.value(0).toString();
    const bool withoutRowid = q.value(1).toString().contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive);
    q.finish();

    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(m_sqlTable))))
        throw damaged(q.lastError());
    QList<FieldDef> fields;
    QMap<int, QString> keyByPos;
    while (q.next()) {
        const QString name = q.value(1).toString();
        fields << fieldFromSqlType(name, q.value(2).toString());
        const int pk = q.value(5).toInt();
        if (pk > 0)
            keyByPos.insert(pk, name);
    }
    q.finish();
    if (fields.isEmpty())
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden geopend: de tabel heeft geen velden.").arg(path));

    QList<IndexDef> indexes;
    if (!q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(m_sqlTable))))
        throw damaged(q.lastError());
    QStringList indexNames;
    while (q.next())
        if (q.value(3).toString() == QLatin1String("c"))
            indexNames << q.value(1).toString();
    q.finish();
    for (const QString &name : indexNames) {
        IndexDef idx;
        idx.name = name;
        if (!q.exec(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoted(name))))
            throw damaged(q.lastError());
        while (q.next()) {
            if (q.value(5).toInt() != 1)
                continue; // not a key column of the index
            idx.fields << q.value(2).toString();
            if (q.value(4).toString().compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0)
                idx.caseInsensitive = true;
        }
        q.finish();
        indexes << idx;
    }

    m_order.reset();
    m_fields = fields;
    m_dataFieldCount = int(fields.size());
    for (const Calculated &c : m_calculated)
        m_fields.append(c.def);
    m_fieldPos.clear();
    m_primaryKey = keyByPos.values();
    m_indexes = indexes;
    m_hasRowid = !withoutRowid && m_primaryKey.isEmpty();
    if (!withoutRowid && !m_primaryKey.isEmpty())
        m_hasRowid = false; // a foreign file with a rowid and a key: the key orders
    if (!m_indexName.isEmpty() && !m_definition.index(m_indexName)) {
        bool found = false;
        for (const IndexDef &i : m_indexes)
            found = found || i.name.compare(m_indexName, Qt::CaseInsensitive) == 0;
        if (!found)
            m_indexName.clear();
        m_order.reset();
    }
}

void Table::close()
{
    if (!isOpen())
        return;
    m_state = State::Browse;
    clearCurrent();
    clearPrepared();
    if (m_conn && m_conn->txDepth > 0 && m_conn.use_count() == 1) {
        // The last user of the file closes inside a transaction: keep nothing half done.
        m_conn->db().rollback();
        m_conn->txDepth = 0;
    }
    m_conn.reset();
    m_state = State::Inactive;
    m_masterApplied = false;
    rebuildClosedFields();
}

// ----- fields --------------------------------------------------------------

const QList<FieldDef> &Table::fields() const
{
    return m_fields;
}

int Table::fieldCount() const
{
    return int(m_fields.size());
}

int Table::fieldIndex(const QString &name) const
{
    // Names as written are found at once; other spellings through the
    // lower-case entries.
    if (m_fieldPos.isEmpty()) {
        for (int i = 0; i < m_fields.size(); ++i) {
            m_fieldPos.insert(m_fields[i].name, i);
            m_fieldPos.insert(m_fields[i].name.toLower(), i);
        }
    }
    const auto it = m_fieldPos.constFind(name);
    if (it != m_fieldPos.constEnd())
        return *it;
    return m_fieldPos.value(name.toLower(), -1);
}

bool Table::hasField(const QString &name) const
{
    return fieldIndex(name) >= 0;
}

Field Table::field(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(m_fileName, name));
    return Field(this, i);
}

QVariant Table::fieldValue(int index) const
{
    // A detail read after its master moved shows the new master's rows.
    if (m_master && m_state == State::Browse)
        const_cast<Table *>(this)->syncMaster();
    if (index >= m_dataFieldCount) {
        const Calculated &c = m_calculated[index - m_dataFieldCount];
        return c.compute ? c.compute(*this) : QVariant();
    }
    if (m_state == State::Edit || m_state == State::Insert)
        return m_editRow.value(index);
    if (!m_hasRow)
        return {};
    return m_current.value(index);
}

void Table::setFieldValue(int index, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw TableError(QStringLiteral("Tabel \"%1\" staat niet in bewerkmodus.").arg(m_fileName));
    if (index >= m_dataFieldCount)
        throw TableError(QStringLiteral("Veld \"%1\" is berekend en kan niet worden gewijzigd.").arg(m_fields[index].name));
    const QVariant normalized = normalizeValue(index, value);
    if (!m_checks.isEmpty()) {
        auto it = m_checks.constFind(m_fields[index].name.toLower());
        if (it != m_checks.constEnd() && !normalized.isNull() && !it->accept(normalized))
            throw TableError(it->message);
    }
    m_editRow[index] = normalized;
    m_modified = true;
    ++m_rowSerial;
}

QVariant Table::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(m_fileName, name));
    return fieldValue(i);
}

QString Table::str(const QString &name) const
{
    return const_cast<Table *>(this)->field(name).asString();
}

int Table::integer(const QString &name) const
{
    return const_cast<Table *>(this)->field(name).asInteger();
}

double Table::number(const QString &name) const
{
    return const_cast<Table *>(this)->field(name).asFloat();
}

bool Table::boolean(const QString &name) const
{
    return const_cast<Table *>(this)->field(name).asBoolean();
}

void Table::setValue(const QString &name, const QVariant &value)
{
    field(name).setValue(value);
}

QVariant Table::normalizeValue(int index, const QVariant &value) const
{
    const FieldDef &f = m_fields[index];
    auto bad = [&](const QString &text) {
        return TableError(QStringLiteral("'%1' is geen geldige waarde voor veld %2.").arg(text, f.name));
    };
    if (f.type == FieldType::Text || f.type == FieldType::Memo) {
        if (value.isNull())
            return emptyText();
        QString s;
        if (value.typeId() == QMetaType::Double)
            s = formatFloat(value.toDouble());
        else if (value.typeId() == QMetaType::Bool)
            s = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else
            s = value.toString();
        if (f.type == FieldType::Text && f.size > 0 && s.size() > f.size)
            s.truncate(f.size);
        return f.type == FieldType::Text ? trimTrailingBlanks(s) : s;
    }
    if (value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    if (isText && text.trimmed().isEmpty())
        return {};
    switch (f.type) {
    case FieldType::SmallInt:
    case FieldType::Integer: {
        qlonglong v = 0;
        if (isText) {
            bool ok = false;
            v = text.trimmed().toLongLong(&ok);
            if (!ok)
                throw bad(text);
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            v = qRound64(value.toDouble());
        } else {
            bool ok = false;
            v = value.toLongLong(&ok);
            if (!ok)
                throw bad(value.toString());
        }
        const qlonglong lo = f.type == FieldType::SmallInt ? -32768 : -2147483648LL;
        const qlonglong hi = f.type == FieldType::SmallInt ? 32767 : 2147483647LL;
        if (v < lo || v > hi)
            throw TableError(QStringLiteral("Waarde %1 valt buiten het bereik van veld %2.").arg(v).arg(f.name));
        return v;
    }
    case FieldType::Float: {
        double d = 0;
        if (isText) {
            if (!parseFloat(text, d))
                throw bad(text);
        } else {
            bool ok = false;
            d = value.toDouble(&ok);
            if (!ok)
                throw bad(value.toString());
        }
        return d;
    }
    case FieldType::Logical: {
        if (isText) {
            bool b = false;
            if (!parseBool(text, b))
                throw bad(text);
            return qlonglong(b ? 1 : 0);
        }
        return qlonglong(value.toBool() ? 1 : 0);
    }
    case FieldType::Date: {
        QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
        if (isText) {
            d = QDate::fromString(text.trimmed(), QStringLiteral("dd-MM-yyyy"));
            if (!d.isValid())
                d = QDate::fromString(text.trimmed(), Qt::ISODate);
        }
        if (!d.isValid())
            throw bad(value.toString());
        return d.toString(Qt::ISODate);
    }
    case FieldType::Time: {
        QTime t = value.typeId() == QMetaType::QTime ? value.toTime() : QTime();
        if (isText) {
            t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm:ss"));
            if (!t.isValid())
                t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
        }
        if (!t.isValid())
            throw bad(value.toString());
        return t.toString(QStringLiteral("HH:mm:ss"));
    }
    default:
        return value;
    }
}

// ----- Field -----------------------------------------------------------------

const QString &Field::name() const { return m_table->m_fields[m_index].name; }
FieldType Field::type() const { return m_table->m_fields[m_index].type; }
int Field::size() const { return m_table->m_fields[m_index].size; }
bool Field::isCalculated() const { return m_index >= m_table->m_dataFieldCount; }
QVariant Field::value() const { return m_table->fieldValue(m_index); }

bool Field::isNull() const
{
    const QVariant v = value();
    if (v.isNull())
        return true;
    return (type() == FieldType::Text || type() == FieldType::Memo) && v.toString().isEmpty();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (type()) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Float:
        return formatFloat(v.toDouble());
    case FieldType::Logical:
        return v.toLongLong() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date: {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : v.toString();
    }
    case FieldType::Time:
        return v.toString();
    }
    return v.toString();
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (type()) {
    case FieldType::Float:
        return int(qRound64(v.toDouble()));
    case FieldType::Text:
    case FieldType::Memo: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return 0;
        bool ok = false;
        const int n = s.toInt(&ok);
        if (!ok)
            throw TableError(QStringLiteral("'%1' is geen geldige gehele waarde (veld %2).").arg(s, name()));
        return n;
    }
    default:
        return int(v.toLongLong());
    }
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (type() == FieldType::Text || type() == FieldType::Memo) {
        double d = 0;
        const QString s = v.toString();
        if (s.trimmed().isEmpty())
            return 0;
        if (!parseFloat(s, d))
            throw TableError(QStringLiteral("'%1' is geen geldig getal (veld %2).").arg(s, name()));
        return d;
    }
    return v.toDouble();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (type() == FieldType::Text || type() == FieldType::Memo) {
        bool b = false;
        if (!parseBool(v.toString(), b))
            throw TableError(QStringLiteral("'%1' is geen geldige logische waarde (veld %2).").arg(v.toString(), name()));
        return b;
    }
    return v.toLongLong() != 0;
}

QString Field::displayText() const
{
    const FieldDisplay d = m_table->fieldDisplay(name());
    if (type() == FieldType::Logical && !(d.trueText.isEmpty() && d.falseText.isEmpty()))
        return isNull() ? QString() : (asBoolean() ? d.trueText : d.falseText);
    if (!d.format.isEmpty() && (type() == FieldType::SmallInt || type() == FieldType::Integer || type() == FieldType::Float))
        return isNull() ? QString() : FormatFloat(d.format, asFloat());
    return asString();
}

void Field::setValue(const QVariant &value) { m_table->setFieldValue(m_index, value); }
void Field::setAsString(const QString &text) { m_table->setFieldValue(m_index, text); }
void Field::setAsInteger(int value) { m_table->setFieldValue(m_index, qlonglong(value)); }
void Field::setAsFloat(double value) { m_table->setFieldValue(m_index, value); }
void Field::setAsBoolean(bool value) { m_table->setFieldValue(m_index, value); }
void Field::clear() { m_table->setFieldValue(m_index, QVariant()); }

// ----- order, selection ------------------------------------------------------

QString Table::quotedName() const
{
    return quoted(m_sqlTable);
}

const Table::Statements &Table::statements() const
{
    const Order &o = currentOrder();
    if (o.statements)
        return *o.statements;
    auto st = std::make_shared<Statements>();
    QStringList cols, marks, sets, conds;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const QString q = quoted(m_fields[i].name);
        cols << q;
        marks << QStringLiteral("?");
        sets << q + QStringLiteral(" = ?");
        bool keyOrIndex = m_primaryKey.contains(m_fields[i].name, Qt::CaseInsensitive);
        for (const IndexDef &idx : m_indexes)
            keyOrIndex = keyOrIndex || idx.fields.contains(m_fields[i].name, Qt::CaseInsensitive);
        st->keyOrIndex << keyOrIndex;
    }
    if (m_primaryKey.isEmpty())
        conds << QStringLiteral("rowid = ?");
    else
        for (const QString &k : m_primaryKey)
            conds << quoted(k) + QStringLiteral(" = ?");
    st->insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(quotedName(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!m_primaryKey.isEmpty())
        st->insert += QStringLiteral(" ON CONFLICT DO NOTHING");
    st->update = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                     .arg(quotedName(), sets.join(QStringLiteral(", ")), conds.join(QStringLiteral(" AND ")));
    st->remove = QStringLiteral("DELETE FROM %1 WHERE %2").arg(quotedName(), conds.join(QStringLiteral(" AND ")));
    st->keyExists = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(quotedName(), conds.join(QStringLiteral(" AND ")));
    o.statements = st;
    return *st;
}

QString Table::columnList() const
{
    // Kept with the walk order: both change only with the structure.
    const Order &o = currentOrder();
    if (!o.columnList.isEmpty())
        return o.columnList;
    QStringList cols;
    for (int i = 0; i < m_dataFieldCount; ++i)
        cols << quoted(m_fields[i].name);
    if (m_hasRowid)
        cols << QStringLiteral("rowid");
    o.columnList = cols.join(QStringLiteral(", "));
    return o.columnList;
}

const Table::Order &Table::currentOrder() const
{
    if (m_order)
        return *m_order;
    m_order = std::make_shared<Order>();
    Order &o = *m_order;
    auto add = [&](const QString &name, bool nocase) {
        for (const QString &p : o.plain)
            if (p.compare(name, Qt::CaseInsensitive) == 0)
                return;
        const int pos = fieldIndex(name);
        o.plain << name;
        o.positions << pos;
        o.columns << quoted(name) + (nocase ? QStringLiteral(" COLLATE NOCASE") : QString());
    };
    if (!m_indexName.isEmpty()) {
        for (const IndexDef &idx : m_indexes)
            if (idx.name.compare(m_indexName, Qt::CaseInsensitive) == 0)
                for (const QString &f : idx.fields)
                    add(f, idx.caseInsensitive);
    }
    for (const QString &k : m_primaryKey)
        add(k, false);
    if (m_hasRowid) {
        o.plain << QStringLiteral("rowid");
        o.positions << m_dataFieldCount;
        o.columns << QStringLiteral("rowid");
    }
    return o;
}

void Table::setIndexName(const QString &name)
{
    if (isOpen()) {
        bool found = name.isEmpty();
        for (const IndexDef &idx : m_indexes)
            found = found || idx.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!found)
            throw TableError(QStringLiteral("Tabel \"%1\" heeft geen index \"%2\".").arg(m_fileName, name));
    }
    m_indexName = name;
    m_order.reset();
    m_hasRange = false;
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

void Table::setRange(const QVariantList &start, const QVariantList &end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
    m_hasRange = true;
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

void Table::cancelRange()
{
    m_hasRange = false;
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

void Table::setFilter(const QList<FilterCondition> &conditions)
{
    m_filter = conditions;
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

void Table::setFilterFunction(std::function<bool(const Table &)> accept)
{
    m_filterFunction = std::move(accept);
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

void Table::clearFilter()
{
    m_filter.clear();
    m_filterFunction = nullptr;
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

void Table::setMasterSource(DataSource *source, const QStringList &detailFields, const QStringList &masterFields)
{
    m_master = source;
    m_detailFields = detailFields;
    m_masterFields = masterFields.isEmpty() ? detailFields : masterFields;
    m_masterApplied = false;
}

bool Table::masterValues(QVariantList &values) const
{
    values.clear();
    if (!m_master || !m_master->isEnabled() || !m_master->table() || !m_master->table()->isOpen())
        return false;
    const Table *mt = m_master->table();
    for (const QString &f : m_masterFields)
        values << (mt->hasRow() || mt->state() == State::Edit || mt->state() == State::Insert ? mt->value(f) : QVariant());
    if (!mt->hasRow() && mt->state() == State::Browse)
        values = {QVariant(QStringLiteral("\x01no-master-row"))};
    return true;
}

// Follows the master: when it moved (or the link was switched on or off)
// since the rows were last selected, the detail stands on its first row
// again and true is returned.
bool Table::syncMaster()
{
    if (!m_master && !m_masterApplied)
        return false;
    MasterSeen seen;
    if (m_master) {
        seen.table = m_master->table();
        seen.enabled = m_master->isEnabled();
        seen.open = seen.table && seen.table->isOpen();
        seen.serial = seen.table ? seen.table->m_rowSerial : 0;
    }
    if (seen == m_masterSeen && (m_master || !m_masterApplied))
        return false;
    m_masterSeen = seen;
    QVariantList values;
    const bool active = masterValues(values);
    if (!active) {
        if (!m_masterApplied)
            return false;
        m_masterApplied = false;
        m_appliedMaster.clear();
    } else {
        if (m_masterApplied && values == m_appliedMaster)
            return false;
        m_masterApplied = true;
        m_appliedMaster = values;
    }
    loadFirst();
    return true;
}

void Table::loadFirst()
{
    QList<QVariantList> rows;
    if (fetchAt(nullptr, true, true, kFetchAhead, rows)) {
        setCurrentRow(rows.takeFirst());
        m_ahead = rows;
        m_eof = false;
    } else {
        clearCurrent();
    }
    m_bof = true;
}

QVariantList Table::normalizeForIndex(const QStringList &fields, const QVariantList &values) const
{
    QVariantList out;
    for (int i = 0; i < values.size() && i < fields.size(); ++i) {
        const int pos = fieldIndex(fields[i]);
        if (pos < 0 || pos >= m_dataFieldCount) {
            out << values[i];
            continue;
        }
        QVariant v;
        try {
            v = normalizeValue(pos, values[i]);
        } catch (const TableError &) {
            v = values[i];
        }
        if (v.isNull())
            v = isNumberType(m_fields[pos].type) ? QVariant(qlonglong(0)) : QVariant(emptyText());
        out << v;
    }
    return out;
}

QString Table::whereClause(QVariantList &params, const QString &extra) const
{
    QStringList parts;
    if (m_hasRange) {
        const Order &o = currentOrder();
        auto bound = [&](const QVariantList &values, const QString &op) {
            const int k = int(std::min<qsizetype>(values.size(), o.columns.size()));
            if (k == 0)
                return;
            QStringList cols, marks;
            for (int i = 0; i < k; ++i) {
                cols << o.columns[i];
                marks << QStringLiteral("?");
            }
            const QVariantList norm = normalizeForIndex(o.plain.mid(0, k), values.mid(0, k));
            if (k == 1)
                parts << cols[0] + op + QStringLiteral("?");
            else
                parts << QStringLiteral("(%1) %2 (%3)").arg(cols.join(QStringLiteral(", ")), op, marks.join(QStringLiteral(", ")));
            params << norm;
        };
        bound(m_rangeStart, QStringLiteral(" >= "));
        bound(m_rangeEnd, QStringLiteral(" <= "));
    }
    for (const FilterCondition &c : m_filter) {
        const QString col = quoted(c.field) + (c.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
        const int pos = fieldIndex(c.field);
        QVariant v = c.value;
        if (pos >= 0 && pos < m_dataFieldCount) {
            try {
                v = normalizeValue(pos, c.value);
            } catch (const TableError &) {
            }
            if (v.isNull() && (m_fields[pos].type == FieldType::Text || m_fields[pos].type == FieldType::Memo))
                v = emptyText();
        }
        if (c.op == FilterCondition::Op::StartsWith) {
            const QString s = v.toString();
            parts << QStringLiteral("substr(%1, 1, ?) = ?%2")
                         .arg(quoted(c.field), c.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
            params << qlonglong(s.size()) << s;
            continue;
        }
        if (v.isNull()) {
            if (c.op == FilterCondition::Op::Equal)
                parts << quoted(c.field) + QStringLiteral(" IS NULL");
            else if (c.op == FilterCondition::Op::NotEqual)
                parts << quoted(c.field) + QStringLiteral(" IS NOT NULL");
            else
                parts << QStringLiteral("0");
            continue;
        }
        static const char *ops[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
        parts << col + QLatin1String(ops[int(c.op)]) + QStringLiteral("?");
        params << v;
    }
    if (m_masterApplied) {
        if (m_appliedMaster.size() == 1 && m_appliedMaster[0].toString() == QStringLiteral("\x01no-master-row")) {
            parts << QStringLiteral("0");
        } else {
            const QVariantList norm = normalizeForIndex(m_detailFields, m_appliedMaster);
            for (int i = 0; i < m_detailFields.size(); ++i) {
                parts << quoted(m_detailFields[i]) + QStringLiteral(" = ?");
                params << norm.value(i);
            }
        }
    }
    if (!extra.isEmpty())
        parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QSqlQuery &Table::execute(const QString &sql, const QVariantList &params, const QString &what)
{
    QSqlQuery &q = prepared(sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec()) {
        const QString err = describeSqlite(q.lastError());
        q.finish();
        throw sqlError(what, err);
    }
    return q;
}

QSqlQuery &Table::prepared(const QString &sql)
{
    auto it = m_queries.find(sql);
    if (it != m_queries.end())
        return **it;
    if (m_queries.size() > 64)
        clearPrepared();
    auto *q = new QSqlQuery(m_conn->db());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        const QString err = describeSqlite(q->lastError());
        delete q;
        throw sqlError(QStringLiteral("het lezen"), err);
    }
    m_queries.insert(sql, q);
    return *q;
}

void Table::clearPrepared()
{
    qDeleteAll(m_queries);
    m_queries.clear();
}

bool Table::passesFunctionFilter(const QVariantList &row)
{
    if (!m_filterFunction)
        return true;
    // The filter reads the candidate row through the table's own accessors.
    const QVariantList savedCurrent = m_current;
    const bool savedHasRow = m_hasRow;
    const State savedState = m_state;
    m_current = row;
    m_hasRow = true;
    m_state = State::Browse;
    bool ok = false;
    try {
        ok = m_filterFunction(*this);
    } catch (...) {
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

QVariantList Table::readRow(const QSqlQuery &q) const
{
    const int columnCount = m_dataFieldCount + (m_hasRowid ? 1 : 0);
    QVariantList row;
    row.reserve(columnCount);
    for (int i = 0; i < columnCount; ++i)
        row << q.value(i);
    return row;
}

QVariantList Table::orderKeyOf(const QVariantList &row) const
{
    const Order &o = currentOrder();
    QVariantList key;
    for (int p : o.positions)
        key << row.value(p);
    return key;
}

bool Table::fetchAt(const QVariantList *orderKey, bool forward, bool inclusive, int limit,
                    QList<QVariantList> &rows, const QString &extraWhere, const QVariantList &extraParams)
{
    rows.clear();
    const Order &o = currentOrder();
    QVariantList key = orderKey ? *orderKey : QVariantList();
    const QString dir = forward ? QString() : QStringLiteral(" DESC");
    QStringList orderBy;
    for (const QString &c : o.columns)
        orderBy << c + dir;

    while (true) {
        QVariantList params;
        QString cursorCond;
        if (!key.isEmpty()) {
            QStringList marks;
            for (int i = 0; i < o.columns.size(); ++i)
                marks << QStringLiteral("?");
            const QString op = forward ? (inclusive ? QStringLiteral(">=") : QStringLiteral(">"))
                                       : (inclusive ? QStringLiteral("<=") : QStringLiteral("<"));
            const QString lead = forward ? QStringLiteral(">=") : QStringLiteral("<=");
            // The bound on the leading column alone lets SQLite seek in the index.
            cursorCond = QStringLiteral("%1 %2 ? AND (%3) %4 (%5)")
                             .arg(o.columns[0], lead, o.columns.join(QStringLiteral(", ")), op,
                                  marks.join(QStringLiteral(", ")));
            if (o.columns.size() == 1)
                cursorCond = QStringLiteral("%1 %2 ?").arg(o.columns[0], op);
        }
        QString extra = extraWhere;
        if (!cursorCond.isEmpty())
            extra = extra.isEmpty() ? cursorCond : extra + QStringLiteral(" AND ") + cursorCond;
        const QString where = whereClause(params, extra);
        params << extraParams;
        if (!key.isEmpty()) {
            if (o.columns.size() > 1)
                params << key.value(0);
            params << key;
        }
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT %5")
                                .arg(columnList(), quotedName(), where, orderBy.join(QStringLiteral(", ")))
                                .arg(limit);
        QSqlQuery &q = execute(sql, params, QStringLiteral("het lezen"));
        int fetched = 0;
        QVariantList last;
        while (q.next()) {
            const QVariantList row = readRow(q);
            ++fetched;
            last = row;
            if (passesFunctionFilter(row))
                rows << row;
        }
        q.finish();
        m_bufferGeneration = m_conn->generation;
        if (!rows.isEmpty() || fetched < limit)
            return !rows.isEmpty();
        // Every fetched row was filtered out: continue after the last one.
        key = orderKeyOf(last);
        inclusive = false;
    }
}

void Table::setCurrentRow(const QVariantList &row)
{
    m_current = row;
    m_hasRow = true;
    ++m_rowSerial;
}

void Table::clearCurrent()
{
    ++m_rowSerial;
    m_current.clear();
    m_hasRow = false;
    m_ahead.clear();
    m_eof = true;
    m_bof = true;
}

void Table::invalidateBuffer()
{
    m_ahead.clear();
}

void Table::ensureBufferCurrent()
{
    if (m_conn && m_bufferGeneration != m_conn->generation)
        m_ahead.clear();
}

void Table::checkBrowseMode()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

// ----- cursor ------------------------------------------------------------------

void Table::first()
{
    requireOpen("naar het begin te gaan");
    checkBrowseMode();
    if (!syncMaster())
        loadFirst();
}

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
        const QVariantList key = orderKeyOf(m_current);
        fetchAt(&key, true, false, kFetchAhead, m_ahead);
    }
    if (m_ahead.isEmpty()) {
        m_eof = true;
        return;
    }
    setCurrentRow(m_ahead.takeFirst());
    m_eof = false;
    m_bof = false;
}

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
    ensureBufferCurrent();
    m_ahead.prepend(m_current);
    setCurrentRow(rows.first());
    m_bof = false;
    m_eof = false;
}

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
    if (m_filterFunction) {
        qint64 n = 0;
        QList<QVariantList> rows;
        QVariantList key;
        bool more = fetchAt(nullptr, true, true, 1024, rows);
        while (more) {
            n += rows.size();
            key = orderKeyOf(rows.last());
            more = fetchAt(&key, true, false, 1024, rows);
        }
        return n;
    }
    QVariantList params;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(quotedName(), whereClause(params));
    QSqlQuery &q = execute(sql, params, QStringLiteral("het tellen"));
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return n;
}

bool Table::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    requireOpen("te zoeken");
    checkBrowseMode();
    syncMaster();
    QStringList conds;
    QVariantList params;
    for (int i = 0; i < fields.size(); ++i) {
        const int pos = fieldIndex(fields[i]);
        if (pos < 0 || pos >= m_dataFieldCount)
            throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(m_fileName, fields[i]));
        QVariant v;
        try {
            v = normalizeValue(pos, values.value(i));
        } catch (const TableError &) {
            return false; // a value the field cannot hold matches no row
        }
        const bool text = m_fields[pos].type == FieldType::Text || m_fields[pos].type == FieldType::Memo;
        const QString coll = options.caseInsensitive && text ? QStringLiteral(" COLLATE NOCASE") : QString();
        if (v.isNull() && !text) {
            conds << quoted(fields[i]) + QStringLiteral(" IS NULL");
        } else if (options.partialKey && text) {
            conds << QStringLiteral("substr(%1, 1, ?) = ?%2").arg(quoted(fields[i]), coll);
            params << qlonglong(v.toString().size()) << v.toString();
        } else {
            conds << quoted(fields[i]) + coll + QStringLiteral(" = ?");
            params << v;
        }
    }
    QList<QVariantList> rows;
    const bool plainSelection = !m_hasRange && m_filter.isEmpty() && !m_filterFunction && !m_masterApplied;
    if (plainSelection) {
        // The common search of bulk work: no range, filter or master, so the
        // statement depends on the searched fields alone and is made once.
        const Order &o = currentOrder();
        QString &sql = o.locateSql[conds.join(QStringLiteral(" AND "))];
        if (sql.isEmpty())
            sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                      .arg(columnList(), quotedName(), conds.join(QStringLiteral(" AND ")),
                           o.columns.join(QStringLiteral(", ")));
        QSqlQuery &q = execute(sql, params, QStringLiteral("het zoeken"));
        if (q.next())
            rows << readRow(q);
        q.finish();
        if (rows.isEmpty())
            return false;
    } else if (!fetchAt(nullptr, true, true, 1, rows, conds.join(QStringLiteral(" AND ")), params)) {
        return false;
    }
    setCurrentRow(rows.first());
    m_ahead.clear();
    m_eof = false;
    m_bof = false;
    return true;
}

bool Table::findKey(const QVariantList &values)
{
    const Order &o = currentOrder();
    const int k = int(std::min<qsizetype>(values.size(), o.plain.size()));
    bool nocase = false;
    if (!m_indexName.isEmpty())
        for (const IndexDef &idx : m_indexes)
            if (idx.name.compare(m_indexName, Qt::CaseInsensitive) == 0)
                nocase = idx.caseInsensitive;
    LocateOptions opt;
    opt.caseInsensitive = nocase;
    return locate(o.plain.mid(0, k), values.mid(0, k), opt);
}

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
        QStringList marks;
        for (int i = 0; i < k; ++i)
            marks << QStringLiteral("?");
        cond = QStringLiteral("(%1) >= (%2)").arg(o.columns.mid(0, k).join(QStringLiteral(", ")),
                                                   marks.join(QStringLiteral(", ")));
    }
    QList<QVariantList> rows;
    if (fetchAt(nullptr, true, true, kFetchAhead, rows, cond, params)) {
        setCurrentRow(rows.takeFirst());
        m_ahead = rows;
        m_eof = false;
        m_bof = false;
    } else {
        last();
    }
}

QVariant Table::lookup(const QStringList &keyFields, const QVariantList &keyValues, const QString &resultField)
{
    if (!isOpen())
        return {};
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
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                            .arg(columnList(), quotedName(), conds.join(QStringLiteral(" AND ")));
    QSqlQuery &q = execute(sql, params, QStringLiteral("het opzoeken"));
    if (!q.next()) {
        q.finish();
        return {};
    }
    if (resultPos < m_dataFieldCount) {
        const QVariant v = q.value(resultPos);
        q.finish();
        return v;
    }
    // A calculated field of the found row.
    const QVariantList row = readRow(q);
    q.finish();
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

bool Table::positionAtOrderKey(const QVariantList &orderKey, bool inclusive, bool forward)
{
    QList<QVariantList> rows;
    if (!fetchAt(&orderKey, forward, inclusive, forward ? kFetchAhead : 1, rows))
        return false;
    setCurrentRow(rows.takeFirst());
    m_ahead = forward ? rows : QList<QVariantList>();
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
    if (!positionAtOrderKey(key, true, true)) {
        if (!positionAtOrderKey(key, false, false))
            first();
    }
}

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
    if (orderKeyOf(rows.first()) != bookmark.order)
        return false;
    setCurrentRow(rows.takeFirst());
    m_ahead = rows;
    m_eof = false;
    m_bof = false;
    return true;
}

// ----- editing -------------------------------------------------------------------

void Table::insert()
{
    requireOpen("een rij toe te voegen");
    checkBrowseMode();
    syncMaster();
    m_editRow = QVariantList();
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const FieldType t = m_fields[i].type;
        m_editRow << ((t == FieldType::Text || t == FieldType::Memo) ? QVariant(emptyText()) : QVariant());
    }
    if (m_hasRowid)
        m_editRow << QVariant();
    m_state = State::Insert;
    ++m_rowSerial;
    m_modified = false;
    if (m_masterApplied && !(m_appliedMaster.size() == 1 && m_appliedMaster[0].toString() == QStringLiteral("\x01no-master-row")))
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
    for (const QString &k : m_primaryKey)
        values << row.value(fieldIndex(k));
    return values;
}

bool Table::keyExists(const QVariantList &pkValues)
{
    QSqlQuery &q = execute(statements().keyExists, pkValues, QStringLiteral("het zoeken"));
    const bool found = q.next();
    q.finish();
    return found;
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
        if (!row[i].isNull() && !(row[i].typeId() == QMetaType::QString && row[i].toString().isNull()))
            continue;
        const FieldType t = m_fields[i].type;
        if (t == FieldType::Text || t == FieldType::Memo)
            row[i] = emptyText();
        else if (st.keyOrIndex[i])
            row[i] = qlonglong(0);
    }

    auto fail = [&](const QString &detail) {
        TableError error = sqlError(QStringLiteral("het opslaan van een rij"), detail);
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
    if (inserting) {
        QSqlQuery &q = prepared(st.insert);
        for (int i = 0; i < m_dataFieldCount; ++i)
            q.bindValue(i, row[i]);
        if (!q.exec()) {
            const QString err = describeSqlite(q.lastError());
            q.finish();
            fail(err);
        }
        const int affected = q.numRowsAffected();
        const QVariant rowid = q.lastInsertId();
        q.finish();
        if (!m_primaryKey.isEmpty() && affected == 0)
            duplicate();
        if (m_hasRowid)
            row[m_dataFieldCount] = rowid;
    } else {
        const QVariantList oldKey = m_primaryKey.isEmpty() ? QVariantList{m_current.value(m_dataFieldCount)}
                                                            : primaryKeyValues(m_current);
        if (!m_primaryKey.isEmpty()) {
            const QVariantList newKey = primaryKeyValues(row);
            if (newKey != oldKey && keyExists(newKey))
                duplicate();
        }
        QSqlQuery &q = prepared(st.update);
        int b = 0;
        for (int i = 0; i < m_dataFieldCount; ++i)
            q.bindValue(b++, row[i]);
        for (const QVariant &v : oldKey)
            q.bindValue(b++, v);
        if (!q.exec()) {
            const QString err = describeSqlite(q.lastError());
            q.finish();
            fail(err);
        }
        q.finish();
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
    QSqlQuery &q = execute(statements().remove, params, QStringLiteral("het verwijderen van een rij"));
    q.finish();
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

// ----- transactions ------------------------------------------------------------

void Table::beginTransaction()
{
    requireOpen("een transactie te beginnen");
    if (m_conn->txDepth++ == 0) {
        QSqlDatabase db = m_conn->db();
        if (!db.transaction()) {
            m_conn->txDepth = 0;
            throw sqlError(QStringLiteral("het beginnen van een transactie"), describeSqlite(db.lastError()));
        }
    }
}

void Table::commit()
{
    requireOpen("een transactie af te sluiten");
    if (m_conn->txDepth == 0)
        return;
    if (--m_conn->txDepth == 0) {
        QSqlDatabase db = m_conn->db();
        if (!db.commit()) {
            const QString err = describeSqlite(db.lastError());
            db.rollback();
            m_conn->generation++;
            throw sqlError(QStringLiteral("het vastleggen van de wijzigingen"), err);
        }
    }
}

void Table::rollback()
{
    if (!isOpen() || m_conn->txDepth == 0)
        return;
    m_conn->txDepth = 0;
    m_conn->db().rollback();
    m_conn->generation++;
    cancel();
    refresh();
}

TableTransaction::TableTransaction(std::initializer_list<Table *> tables) : TableTransaction(QList<Table *>(tables)) {}

TableTransaction::TableTransaction(const QList<Table *> &tables)
{
    for (Table *t : tables) {
        if (!t || !t->isOpen())
            continue;
        t->beginTransaction();
        m_tables << t;
    }
}

TableTransaction::~TableTransaction()
{
    if (m_done)
        return;
    for (Table *t : m_tables) {
        try {
            t->rollback();
        } catch (...) {
        }
    }
}

void TableTransaction::commit()
{
    m_done = true;
    for (Table *t : m_tables)
        t->commit();
}
