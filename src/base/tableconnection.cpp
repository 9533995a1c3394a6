// The table layer's ground: SQLite handles, statements, values crossing into
// SQLite and back, and transactions over one file or several.
#include "base/tableintern.h"

#include "base/cp1252.h"
#include "base/paths.h"
#include "base/systeemcode.h"
#include "base/systeemfout.h"
#include "base/verutil2.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace TableIntern;

// ---- Values and texts ------------------------------------------------------------

namespace TableIntern {

QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString trimTrailingBlanks(const QString &s)
{
    const QString zonder = ZonderSlotspaties(s);
    return zonder.isEmpty() ? emptyText() : zonder;
}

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
                                 QStringLiteral("ja"),   QStringLiteral("y"), QStringLiteral("yes"),
                                 QStringLiteral("1")};
    static const QStringList no{QStringLiteral("false"), QStringLiteral("f"),  QStringLiteral("n"),
                                QStringLiteral("nee"),   QStringLiteral("no"), QStringLiteral("0")};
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

namespace {

// What the system answered to the call that failed under SQLite's I/O
// error or failed opening; empty when it gave no code. A short read is no
// failed call: the code SQLite would give is one left over from an earlier
// call.
QString systeemOorzaak(int code, sqlite3 *db)
{
    const int fout = db && code != SQLITE_IOERR_SHORT_READ ? sqlite3_system_errno(db) : 0;
    if (fout == 0)
        return {};
    // SQLite opens a file for reading alone where opening it to write fails:
    // the code of a failed opening is that of reading.
    const bool lezen = code == SQLITE_IOERR_READ || code == SQLITE_IOERR_FSTAT || code == SQLITE_IOERR_ACCESS ||
                       (code & 0xFF) == SQLITE_CANTOPEN;
    return QString::fromStdString(
        Systeemcode::Oorzaak(fout, lezen ? Systeemcode::Richting::Lezen : Systeemcode::Richting::Schrijven));
}

} // namespace

QString describeSqlite(int code, sqlite3 *db)
{
    switch (code & 0xFF) {
    case SQLITE_ERROR:
        return QStringLiteral("de tabel heeft niet de opbouw die het programma verwacht");
    case SQLITE_INTERNAL:
        return QStringLiteral("de tabelbibliotheek meldt een interne fout");
    case SQLITE_PERM:
        return QStringLiteral("het systeem staat de gevraagde toegang tot het bestand niet toe");
    case SQLITE_ABORT:
        return QStringLiteral("de bewerking is afgebroken");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("het bestand is in gebruik door een ander programma");
    case SQLITE_NOMEM:
        return SysteemOorzaak(std::make_error_code(std::errc::not_enough_memory));
    case SQLITE_READONLY:
        return QStringLiteral("het bestand is alleen-lezen");
    case SQLITE_INTERRUPT:
        return QStringLiteral("de bewerking is onderbroken");
    case SQLITE_IOERR:
        // The system's cause says more than that reading or writing failed.
        if (const QString oorzaak = systeemOorzaak(code, db); !oorzaak.isEmpty())
            return oorzaak;
        return QStringLiteral("lees- of schrijffout op de schijf");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("het bestand is geen geldige tabel of is beschadigd");
    case SQLITE_FULL:
        return SysteemOorzaak(std::make_error_code(std::errc::no_space_on_device));
    case SQLITE_CANTOPEN:
        if (const QString oorzaak = systeemOorzaak(code, db); !oorzaak.isEmpty())
            return QStringLiteral("het bestand kan niet worden geopend (%1)").arg(oorzaak);
        return QStringLiteral("het bestand kan niet worden geopend");
    case SQLITE_PROTOCOL:
        return QStringLiteral("het bestand kon niet worden vergrendeld");
    case SQLITE_SCHEMA:
        return QStringLiteral("de opbouw van de tabel is intussen gewijzigd");
    case SQLITE_TOOBIG:
        return QStringLiteral("een waarde is te groot om in de tabel op te slaan");
    case SQLITE_CONSTRAINT:
        // A trigger of the file refuses in the words its maker gave it.
        if (code == SQLITE_CONSTRAINT_TRIGGER && db)
            return QStringLiteral("een regel in het bestand weigert de wijziging (%1)")
                .arg(QString::fromUtf8(sqlite3_errmsg(db)));
        return QStringLiteral("een waarde voldoet niet aan de regels van de tabel");
    case SQLITE_MISMATCH:
        return QStringLiteral("een waarde past niet bij de soort van het veld");
    case SQLITE_MISUSE:
        return QStringLiteral("de tabelbibliotheek is verkeerd aangeroepen");
    case SQLITE_NOLFS:
        return QStringLiteral("het bestand is te groot voor dit systeem");
    case SQLITE_AUTH:
        return QStringLiteral("de toegang tot de tabel is geweigerd");
    case SQLITE_RANGE:
        return QStringLiteral("de opdracht aan de tabel noemt een waarde die er niet is");
    default:
        break;
    }
    // Codes that SQLite does not use, or only for its log.
    return QStringLiteral("de tabelbibliotheek meldt fout %1").arg(code);
}

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

char *lineTextToUtf8(QStringView text, char *out)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (isControlCharacter(u))
                return nullptr;
            *out++ = char(u);
            continue;
        }
        // Windows-1252 holds A0..FF as they are and a few other characters
        // of the Basic Multilingual Plane, none of them a surrogate.
        if ((u < 0xA0 || u > 0xFF) && cp1252Byte(c) == '?')
            return nullptr;
        if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// UTF-16 to UTF-8 at out (at most 3 bytes per unit); a lone surrogate
// becomes U+FFFD.
char *toUtf8(QStringView text, char *out)
{
    const auto *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        char32_t u = *p++;
        if (u < 0x80) {
            *out++ = char(u);
            continue;
        }
        if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
            continue;
        }
        if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            u = QChar::surrogateToUcs4(char16_t(u), *p++);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(u))
            u = 0xFFFD;
        *out++ = char(0xE0 | (u >> 12));
        *out++ = char(0x80 | ((u >> 6) & 0x3F));
        *out++ = char(0x80 | (u & 0x3F));
    }
    return out;
}

char *bindValue(sqlite3_stmt *statement, int position, const QVariant &value, char *out)
{
    return bindValue(statement, position, value, value.typeId(), out);
}

char *bindValue(sqlite3_stmt *statement, int position, const QVariant &value, int typeId, char *out)
{
    switch (typeId) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(statement, position);
        return out;
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        if (text.isNull()) {
            sqlite3_bind_null(statement, position);
            return out;
        }
        char *end = toUtf8(text, out);
        sqlite3_bind_text(statement, position, out, int(end - out), SQLITE_STATIC);
        return end;
    }
    case QMetaType::LongLong:
        sqlite3_bind_int64(statement, position, *static_cast<const qlonglong *>(value.constData()));
        return out;
    case QMetaType::Double:
        sqlite3_bind_double(statement, position, *static_cast<const double *>(value.constData()));
        return out;
    case QMetaType::Bool:
        sqlite3_bind_int64(statement, position, value.toBool() ? 1 : 0);
        return out;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_bind_int64(statement, position, value.toLongLong());
        return out;
    case QMetaType::Float:
        sqlite3_bind_double(statement, position, value.toDouble());
        return out;
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
        sqlite3_bind_blob(statement, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return out;
    }
    default:
        break;
    }
    if (value.isNull()) {
        sqlite3_bind_null(statement, position);
        return out;
    }
    const QByteArray text = value.toString().toUtf8();
    sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    return out;
}

QVariant columnValue(sqlite3_stmt *statement, int column, QString *last)
{
    sqlite3_value *value = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const int bytes = sqlite3_value_bytes(value);
        if (bytes == 0)
            return QVariant(emptyText());
        // Rows read one after the other repeat many texts (the member of
        // every pigeon, the country, the year): the text of the row before,
        // when it is the same, is shared instead of made again. Only plain
        // ASCII is compared this way, where bytes and characters agree.
        if (last && last->size() == bytes && QLatin1StringView(text, bytes) == *last) {
            bool ascii = true;
            for (int i = 0; i < bytes && ascii; ++i)
                ascii = static_cast<unsigned char>(text[i]) < 0x80;
            if (ascii)
                return QVariant(*last);
        }
        QString made = QString::fromUtf8(text, bytes);
        if (last)
            *last = made;
        return QVariant(std::move(made));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
        return QVariant(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default:
        return {};
    }
}

int execOnce(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {}
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc;
}

quint64 newRoute()
{
    static quint64 last = 0;
    return ++last;
}

} // namespace TableIntern

// ---- Connections -------------------------------------------------------------------

namespace {

int g_busyTimeout = 5000;

// A national centre's flight changes tens of megabytes in one transaction:
// with room for them in memory (64 MB a file, a size SQLite takes as
// kilobytes when negative) SQLite need not write pages out and sync its
// journal before the commit.
const QString kCacheSize = QStringLiteral("-65536");

} // namespace

namespace TableIntern {
QHash<QString, std::weak_ptr<Table::Connection>> &registry();
}

void Table::setBusyTimeout(int milliseconds)
{
    g_busyTimeout = milliseconds;
    for (const std::weak_ptr<Connection> &w : std::as_const(registry()))
        if (const std::shared_ptr<Connection> conn = w.lock())
            sqlite3_busy_timeout(conn->db, milliseconds);
}

Table::Connection::~Connection()
{
    // Statements a table still holds keep the handle until they are finalized.
    if (db)
        sqlite3_close_v2(db);
}

QString Table::Connection::qualified(const QString &table) const
{
    return quoted(QString::fromLatin1(schema)) + QLatin1Char('.') + quoted(table);
}

namespace TableIntern {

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

void prepareSqlite()
{
    // SQLite's count of its memory costs a lock on every allocation; the
    // program never asks for it. A connection takes memory for its cache
    // page by page as it reads, not twenty pages at its opening (most files
    // of the club are a few pages). Only possible before SQLite starts, so
    // done once, before the first file is opened.
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    Q_UNUSED(done);
}

int openHandle(const QString &path, int flags, sqlite3 **db)
{
    prepareSqlite();
    const int rc = sqlite3_open_v2(libraryPath(path).constData(), db, flags, nullptr);
    if (rc == SQLITE_OK) {
        // Defensive: nothing can change the schema but its own statements
        // (no writable schema, no journal switched off). Untrusted schema:
        // the triggers, views, defaults and indexes a file brings cannot call
        // functions or virtual tables that SQLite does not call harmless.
        sqlite3_db_config(*db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(*db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    }
    return rc;
}

// A file in WAL mode (one that an earlier restore put back with its log)
// goes back to the rollback journal: in WAL mode a transaction over several
// table files is no longer made all at once. A file that cannot be switched
// (read only) is still read as it is.
void leaveWalMode(sqlite3 *db)
{
    sqlite3_stmt *s = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA main.journal_mode", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        wal = sqlite3_stricmp(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "wal") == 0;
    sqlite3_finalize(s);
    if (wal)
        execOnce(db, QStringLiteral("PRAGMA main.journal_mode = DELETE"));
}

// The open connection to the file, or a new one; throws TableError.
std::shared_ptr<Table::Connection> connect(const QString &path)
{
    const QString key = absolutePath(path);
    if (std::shared_ptr<Table::Connection> conn = registry().value(key).lock())
        return conn;
    auto conn = std::make_shared<Table::Connection>();
    conn->path = key;
    const int rc = openHandle(key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &conn->db);
    if (rc != SQLITE_OK) {
        const QString err = describeSqlite(rc, conn->db);
        throw TableError(QStringLiteral("Tabel \"%1\" kan niet worden geopend: %2").arg(path, err));
    }
    sqlite3_extended_result_codes(conn->db, 1);
    sqlite3_busy_timeout(conn->db, g_busyTimeout);
    execOnce(conn->db, QStringLiteral("PRAGMA main.cache_size = ") + kCacheSize);
    leaveWalMode(conn->db);
    registry().insert(key, conn);
    return conn;
}

} // namespace TableIntern

// ---- Statements --------------------------------------------------------------------

void Table::followRoute()
{
    if (m_route == m_conn->route)
        return;
    clearPrepared();
    m_route = m_conn->route;
}

sqlite3_stmt *Table::prepareStatement(const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3 *db = m_conn->handle();
    const int rc = sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
        const QString err = describeSqlite(rc, db);
        sqlite3_finalize(s);
        throw sqlError(QStringLiteral("het lezen"), err);
    }
    return s;
}

sqlite3_stmt *Table::prepared(const QString &sql)
{
    followRoute();
    auto it = m_queries.constFind(sql);
    if (it != m_queries.constEnd())
        return *it;
    if (m_queries.size() > 64) {
        for (sqlite3_stmt *s : std::as_const(m_queries))
            sqlite3_finalize(s);
        m_queries.clear();
    }
    sqlite3_stmt *s = prepareStatement(sql);
    m_queries.insert(sql, s);
    return s;
}

sqlite3_stmt *Table::takePrepared(const QString &sql)
{
    followRoute();
    if (sqlite3_stmt *s = m_queries.take(sql))
        return s;
    return prepareStatement(sql);
}

void Table::givePrepared(const QString &sql, sqlite3_stmt *statement, quint64 route)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!isOpen() || route != m_route || route != m_conn->route || m_queries.contains(sql) || m_queries.size() > 64)
        sqlite3_finalize(statement);
    else
        m_queries.insert(sql, statement);
}

sqlite3_stmt *Table::kept(sqlite3_stmt *&slot, const QString &sql)
{
    if (!slot)
        slot = prepareStatement(sql);
    return slot;
}

void Table::clearPrepared()
{
    for (sqlite3_stmt *s : std::as_const(m_queries))
        sqlite3_finalize(s);
    m_queries.clear();
    m_statements.reset();
    m_searchSql.clear();
}

TableError Table::sqlError(const QString &what, const QString &detail) const
{
    return TableError(QStringLiteral("Fout bij %1 van tabel \"%2\": %3").arg(what, filePath(), detail));
}

TableError Table::sqlError(const QString &what, int code) const
{
    return sqlError(what, describeSqlite(code, m_conn ? m_conn->handle() : nullptr));
}

// ---- Transactions ------------------------------------------------------------------

namespace {

using Conn = Table::Connection;

// Ends the transaction of the owner's handle: the attached files go back to
// their own handles, and after a rollback every file's rows are read anew.
void endTransaction(Conn &owner, bool rolledBack)
{
    owner.txDepth = 0;
    if (rolledBack)
        owner.generation++;
    for (const std::shared_ptr<Conn> &m : std::as_const(owner.members)) {
        execOnce(owner.db, QStringLiteral("DETACH DATABASE ") + quoted(QString::fromLatin1(m->schema)));
        m->host = nullptr;
        m->schema = "main";
        m->route = newRoute();
        if (rolledBack)
            m->generation++;
    }
    owner.members.clear();
}

} // namespace

void TableIntern::rollbackTransaction(Conn &owner) noexcept
{
    if (owner.txDepth == 0)
        return;
    if (!sqlite3_get_autocommit(owner.db))
        execOnce(owner.db, QStringLiteral("ROLLBACK"));
    endTransaction(owner, true);
}

namespace {

void rollbackOwner(Conn &owner) noexcept
{
    rollbackTransaction(owner);
}

QStringList filePaths(const Conn &owner)
{
    QStringList paths{owner.path};
    for (const std::shared_ptr<Conn> &m : owner.members)
        paths << m->path;
    return paths;
}

QString fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &p : paths)
        names << QFileInfo(p).fileName();
    return names.join(QStringLiteral(", "));
}

// The files that another program holds now: a fresh handle cannot take
// them for itself at once.
QStringList filesInUse(const QStringList &paths)
{
    QStringList inUse;
    for (const QString &path : paths) {
        sqlite3 *db = nullptr;
        if (openHandle(path, SQLITE_OPEN_READWRITE, &db) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 0);
            const int rc = execOnce(db, QStringLiteral("BEGIN EXCLUSIVE"));
            if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
                inUse << path;
            else if (rc == SQLITE_OK)
                execOnce(db, QStringLiteral("ROLLBACK"));
        }
        sqlite3_close_v2(db);
    }
    return inUse;
}

// Commits the outermost level of the owner's transaction; a failure rolls
// every file back and throws.
void commitOwner(Conn &owner)
{
    if (owner.txDepth == 0)
        return;
    if (--owner.txDepth > 0)
        return;
    const int rc = execOnce(owner.db, QStringLiteral("COMMIT"));
    if (rc == SQLITE_OK) {
        endTransaction(owner, false);
        return;
    }
    QString reason = describeSqlite(rc, owner.db);
    const QStringList paths = filePaths(owner);
    owner.txDepth = 1;
    rollbackOwner(owner);
    // Which of the files another program holds, once this program's own
    // locks are gone.
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
        const QStringList inUse = filesInUse(paths);
        if (inUse.size() == 1)
            reason = QStringLiteral("het bestand %1 is in gebruik door een ander programma").arg(fileNames(inUse));
        else if (inUse.size() > 1)
            reason = QStringLiteral("de bestanden %1 zijn in gebruik door een ander programma").arg(fileNames(inUse));
    }
    throw TableError(
        QStringLiteral("De wijzigingen zijn niet opgeslagen: %1. De tabellen (%2) zijn ongewijzigd gebleven.")
            .arg(reason, fileNames(paths)));
}

void beginOwner(Conn &owner)
{
    if (owner.txDepth++ > 0)
        return;
    const int rc = execOnce(owner.db, QStringLiteral("BEGIN"));
    if (rc != SQLITE_OK) {
        const QString reason = describeSqlite(rc, owner.db);
        endTransaction(owner, false);
        throw TableError(
            QStringLiteral("Er kan geen transactie worden begonnen op tabel \"%1\": %2").arg(owner.path, reason));
    }
}

// SQLite attaches at most this many files to one handle.
constexpr int kMostAttached = 10;

// Attaches the file to the host's handle; false when SQLite refuses.
bool attach(Conn &host, const std::shared_ptr<Conn> &file)
{
    static quint64 counter = 0;
    const QByteArray schema = "bestand" + QByteArray::number(++counter);
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(host.db, "ATTACH DATABASE ? AS ?", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return false;
    }
    const QByteArray path = libraryPath(file->path);
    sqlite3_bind_text(s, 1, path.constData(), int(path.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, schema.constData(), int(schema.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        return false;
    execOnce(host.db, QStringLiteral("PRAGMA ") + quoted(QString::fromLatin1(schema)) +
                          QStringLiteral(".cache_size = ") + kCacheSize);
    file->host = &host;
    file->schema = schema;
    file->route = newRoute();
    host.members.append(file);
    return true;
}

} // namespace

void Table::beginTransaction()
{
    requireOpen("een transactie te beginnen");
    beginOwner(m_conn->owner());
}

void Table::commit()
{
    requireOpen("een transactie af te sluiten");
    Conn &owner = m_conn->owner();
    if (owner.txDepth == 0)
        return;
    commitOwner(owner);
}

void Table::rollback()
{
    if (!isOpen() || m_conn->owner().txDepth == 0)
        return;
    rollbackOwner(m_conn->owner());
    cancel();
    refresh();
}

TableTransaction::TableTransaction(std::initializer_list<Table *> tables) : TableTransaction(QList<Table *>(tables))
{}

TableTransaction::TableTransaction(const QList<Table *> &tables)
{
    QList<std::shared_ptr<Conn>> files;
    for (Table *t : tables) {
        if (!t || !t->isOpen())
            continue;
        m_tables << t;
        if (!files.contains(t->m_conn))
            files << t->m_conn;
    }
    // A file in a transaction already counts one level deeper in it; the
    // others are attached to the first of them and share one transaction.
    QList<std::shared_ptr<Conn>> free;
    try {
        for (const std::shared_ptr<Conn> &f : std::as_const(files)) {
            Conn &owner = f->owner();
            if (owner.txDepth == 0) {
                free << f;
                continue;
            }
            std::shared_ptr<Conn> ref = owner.shared_from_this();
            if (!m_owners.contains(ref)) {
                beginOwner(owner);
                m_owners << ref;
            }
        }
        while (!free.isEmpty()) {
            std::shared_ptr<Conn> host = free.takeFirst();
            while (!free.isEmpty() && host->members.size() < kMostAttached && attach(*host, free.first()))
                free.removeFirst();
            try {
                beginOwner(*host);
            } catch (...) {
                endTransaction(*host, false);
                throw;
            }
            m_owners << host;
        }
    } catch (...) {
        rollbackAll();
        throw;
    }
}

TableTransaction::~TableTransaction()
{
    if (!m_done)
        rollbackAll();
}

void TableTransaction::rollbackAll() noexcept
{
    m_done = true;
    for (const std::shared_ptr<Conn> &owner : std::as_const(m_owners))
        rollbackOwner(*owner);
    m_owners.clear();
    for (Table *t : std::as_const(m_tables)) {
        try {
            if (t->isOpen()) {
                t->cancel();
                t->refresh();
            }
        } catch (...) {}
    }
}

void TableTransaction::commit()
{
    try {
        for (qsizetype i = m_owners.size() - 1; i >= 0; --i)
            commitOwner(*m_owners[i]);
    } catch (...) {
        rollbackAll();
        throw;
    }
    m_done = true;
    m_owners.clear();
}
