// Why the table layer failed, in Dutch words: SQLite's result codes, and
// the system's cause of a failed read or opening.
#include "base/errors.h"
#include "base/table.h"
#include "base/tableintern.h"

#include "crashvfs.h"
#include "tempfolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

namespace {

TableDef ledenDef()
{
    TableDef d;
    d.fields = {textField("Lidnr", 4), textField("Naam", 20)};
    d.primaryKey = {"Lidnr"};
    return d;
}

// The message of the table error that werk throws; empty when it throws none.
template <typename Werk>
QString foutVan(Werk werk)
{
    try {
        werk();
    } catch (const TableError &e) {
        return e.message();
    }
    return {};
}

TEST(TableFout, SQLitesCodesInDutchWords)
{
    const struct
    {
        int code;
        const char *woorden;
    } gevallen[] = {
        {SQLITE_ERROR, "de tabel heeft niet de opbouw die het programma verwacht"},
        {SQLITE_PERM, "het systeem staat de gevraagde toegang tot het bestand niet toe"},
        {SQLITE_NOMEM, "er is niet genoeg geheugen"},
        {SQLITE_BUSY_SNAPSHOT, "het bestand is in gebruik door een ander programma"},
        {SQLITE_READONLY_DIRECTORY, "het bestand is alleen-lezen"},
        {SQLITE_FULL, "de schijf is vol"},
        {SQLITE_TOOBIG, "een waarde is te groot om in de tabel op te slaan"},
        {SQLITE_CONSTRAINT_NOTNULL, "een waarde voldoet niet aan de regels van de tabel"},
        {SQLITE_AUTH, "de toegang tot de tabel is geweigerd"},
        {SQLITE_NOTADB, "het bestand is geen geldige tabel of is beschadigd"},
        // Without a handle nothing says what the system answered.
        {SQLITE_IOERR_WRITE, "lees- of schrijffout op de schijf"},
        {SQLITE_CANTOPEN, "het bestand kan niet worden geopend"},
        {SQLITE_WARNING, "de tabelbibliotheek meldt fout 28"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.code);
        EXPECT_EQ(TableIntern::describeSqlite(g.code, nullptr), QString::fromUtf8(g.woorden));
    }
    // No code that SQLite has words for reaches the user in them.
    const QString onbekend = QString::fromUtf8(sqlite3_errstr(0xFF));
    for (int code = 1; code <= 0xFF; ++code) {
        const QString engels = QString::fromUtf8(sqlite3_errstr(code));
        if (engels == onbekend)
            continue;
        SCOPED_TRACE(engels.toStdString());
        EXPECT_NE(TableIntern::describeSqlite(code, nullptr), engels);
    }
}

// A file that cannot be opened and a disk that fails to read: the message
// gives the system's cause.
TEST(TableFout, AFailedOpeningOrReadSaysTheSystemsCause)
{
    TempProgramFolder folder;
    ASSERT_TRUE(QDir().mkdir("Map.db"));
    Table map(QString(), "Map.db", ledenDef());
    EXPECT_EQ(
        foutVan([&] { map.open(); }),
        "Tabel \"./Map.db\" kan niet worden geopend: het bestand kan niet worden geopend (op die plaats staat een "
        "map)");

    Table leden(QString(), "Leden", ledenDef());
    leden.create();
    leden.open();
    leden.insert();
    leden["Lidnr"].setAsString("0001");
    leden["Naam"].setAsString("Jansen");
    leden.post();
    leden.close();

    crash::install({});
    struct Terug
    {
        ~Terug() { crash::uninstall(); }
    } terug;
    const struct
    {
        const char *naam;
        int code;
        int systeem;
        const char *oorzaak;
    } gevallen[] = {
        {"a failing disk", SQLITE_IOERR_READ, EIO, "de schijf gaf een lees- of schrijffout"},
        {"no right to read", SQLITE_IOERR_READ, EACCES, "u hebt geen recht om het te lezen"},
        {"a code without words", SQLITE_IOERR_READ, 9999, "het systeem meldt fout 9999"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        leden.open();
        crash::g_leesFout = [&g] {
            errno = g.systeem;
            return g.code;
        };
        const QString fout = foutVan([&] { leden.first(); });
        crash::g_leesFout = {};
        EXPECT_TRUE(fout.startsWith("Fout bij ")) << fout.toStdString();
        EXPECT_TRUE(fout.endsWith(QStringLiteral("Leden.db\": ") + g.oorzaak)) << fout.toStdString();
        // The file itself is as it was.
        leden.close();
        leden.open();
        leden.first();
        EXPECT_EQ(leden.str("Naam"), "Jansen");
        leden.close();
    }
}

} // namespace
