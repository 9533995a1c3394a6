// The body of a loft-list upload for a register of 40,000 rings (2,000
// fanciers of 20 clubs, 20 rings each, about 2.6 MB of lines), built through
// the upload's own writer from one pass over the register, and in the same
// run the limit: the same rows read through SQLite's own interface in key
// order, the same lines built and the same bytes written in pieces of a
// megabyte. Both bodies must be equal. Prints min and median and their
// ratios beside the target.
#include "benchrun.h"
#include "grens.h"

#include "transmission/hoklijstupload.h"
#include "transmission/multipart.h"

#include <QCoreApplication>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kVerenigingen = 20;
constexpr int kLedenPerVereniging = 100;
constexpr int kRingenPerLid = 20;
constexpr int kRondes = 5;
const QString kToken = QStringLiteral("HokTokenVoorDeBench");
// The body may take twice the time of the same lines made through C.
constexpr double kDoel = 2.0;

// Fills the register with rows that follow wholly from the running counter n and the loop numbers,
// so every run gives the same data. The whole fill is one transaction, committed after the last
// row.
void vul(Table &t)
{
    // Colours are cut to five bytes before they are cleaned, so "Rood|wit" becomes "Rood|" and
    // then "Rood:", while "Donker <b>" ends as "Donke" and its brackets are never reached.
    static const char *const kleuren[] = {"Blauw gekrast", "Rood|wit", "Schimmel", "Donker <b>", "Vaal", "Zwart"};
    t.create(true);
    t.open();
    TableTransaction tx{&t};
    int n = 0;
    for (int v = 0; v < kVerenigingen; ++v)
        for (int l = 1; l <= kLedenPerVereniging; ++l)
            for (int r = 0; r < kRingenPerLid; ++r, ++n) {
                t.insert();
                t.setValue(QStringLiteral("Vernr"), QString::number(1200 + v));
                // Padding to four digits makes text order equal number order: member 7 is "0007"
                // and sorts before "0010".
                t.setValue(QStringLiteral("Lidnr"), QStringLiteral("%1").arg(l, 4, 10, QLatin1Char('0')));
                // A few rows lack their year and are not sent.
                t.setValue(QStringLiteral("RingJaar"), n % 97 == 0 ? QString() : QStringLiteral("%1").arg(19 + r % 6));
                // The number runs from 1000000 to 1279993, seven digits throughout and different
                // for each row. The year wraps after every six rings, so rows are not inserted in
                // key order and the sorting on both sides matters.
                t.setValue(QStringLiteral("RingNummer"),
                           QStringLiteral("%1").arg(n * 7 + 1000000, 7, 10, QLatin1Char('0')));
                t.setValue(QStringLiteral("Land"), QStringLiteral("NL"));
                t.setValue(QStringLiteral("Geslacht"), r % 2 ? QStringLiteral("V") : QStringLiteral("M"));
                t.setValue(QStringLiteral("Kleur"), QString::fromLatin1(kleuren[n % 6]));
                // The counter gives three cases in turn: not Geent, Geent with a date, and Geent
                // without one, so a filled and an empty date field both occur.
                t.setValue(QStringLiteral("Geent"), n % 3 != 0);
                if (n % 3 == 1) {
                    t.setValue(QStringLiteral("Entdatum_DD"), QStringLiteral("03"));
                    t.setValue(QStringLiteral("Entdatum_MM"), QStringLiteral("05"));
                    t.setValue(QStringLiteral("Entdatum_JJJJ"), QStringLiteral("2024"));
                }
                t.post();
            }
    tx.commit();
}

// ----- the limit -----

void schoon(QByteArray &uit, const unsigned char *waarde, int lengte)
{
    // Works byte by byte, which leaves UTF-8 text whole: the characters replaced are ASCII, and no
    // byte of a multi-byte character falls in that range.
    for (int i = 0; i < lengte; ++i) {
        switch (waarde[i]) {
        case '|':
            uit += ':';
            break;
        case '"':
        case '\'':
            uit += ' ';
            break;
        case '<':
            uit += "&lt;";
            break;
        case '>':
            uit += "&gt;";
            break;
        case '&':
            uit += "&amp;";
            break;
        case '\\':
            uit += '-';
            break;
        default:
            uit += char(waarde[i]);
        }
    }
}

// Gives a part's boundary, header and value without a line end after it. The caller puts "\r\n" in
// the value when another part follows, because a boundary must start on a new line.
QByteArray deel(const char *naam, const QByteArray &waarde)
{
    return QByteArray("--") + Multipart::Grens + "\r\nContent-Disposition: form-data; name=\"" + naam + "\"\r\n\r\n" +
           waarde;
}

void grens(const QString &register_, const QString &doel)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(register_).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *naam = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &naam, nullptr);
    sqlite3_step(naam);
    // The column text belongs to the statement, so it is copied into the QByteArray before
    // sqlite3_finalize frees it.
    const QByteArray tabel = reinterpret_cast<const char *>(sqlite3_column_text(naam, 0));
    sqlite3_finalize(naam);
    // The column numbers used below, 0 to 10, are positions in this list. RingVoorloop only takes
    // part in the sorting and is not read.
    const QByteArray sql = "SELECT Vernr, Lidnr, RingJaar, RingNummer, Land, Geslacht, Kleur, Geent, Entdatum_DD, "
                           "Entdatum_MM, Entdatum_JJJJ FROM \"" +
                           tabel + "\" ORDER BY Vernr, Lidnr, RingJaar, RingVoorloop, RingNummer";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));

    QFile uit(doel);
    uit.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The Hoklijst part gets an empty value here because its lines are appended straight after the
    // header.
    QByteArray buffer = deel("Versie", "2017\r\n") + deel("Extra", kToken.toLatin1() + "\r\n") + deel("Hoklijst", {});
    const auto tekst = [st](int kolom) { return sqlite3_column_text(st, kolom); };
    const auto lengte = [st](int kolom) { return sqlite3_column_bytes(st, kolom); };
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A row without club, member, year or number gives no line. Here that is n = 0, 97, ...
        // 39964, or 413 rows, which leaves 39,587 lines.
        if (!lengte(0) || !lengte(1) || !lengte(2) || !lengte(3))
            continue;
        // The row n = 1 shows the whole line:
        // 120020201000007|1200|12000001|NL|2020|1000007|V|Rood:||J|2024-05-03. The first field
        // joins club, "20", year and number; the third joins club and member.
        QByteArray veld = QByteArray(reinterpret_cast<const char *>(tekst(0)), lengte(0)) + "20" +
                          QByteArray(reinterpret_cast<const char *>(tekst(2)), lengte(2)) +
                          QByteArray(reinterpret_cast<const char *>(tekst(3)), lengte(3));
        schoon(buffer, reinterpret_cast<const unsigned char *>(veld.constData()), int(veld.size()));
        buffer += '|';
        schoon(buffer, tekst(0), lengte(0));
        buffer += '|';
        schoon(buffer, tekst(0), lengte(0));
        schoon(buffer, tekst(1), lengte(1));
        buffer += '|';
        schoon(buffer, tekst(4), lengte(4));
        buffer += "|20";
        schoon(buffer, tekst(2), lengte(2));
        buffer += '|';
        schoon(buffer, tekst(3), lengte(3));
        buffer += '|';
        schoon(buffer, tekst(5), lengte(5));
        buffer += '|';
        schoon(buffer, tekst(6), std::min(lengte(6), 5));
        buffer += "||";
        if (sqlite3_column_int(st, 7))
            buffer += 'J';
        buffer += '|';
        // The day decides whether there is a date at all; the parts are then written year first,
        // the reverse of their column order.
        if (lengte(8)) {
            schoon(buffer, tekst(10), lengte(10));
            buffer += '-';
            schoon(buffer, tekst(9), lengte(9));
            buffer += '-';
            schoon(buffer, tekst(8), lengte(8));
        }
        buffer += "\r\n";
        // The size is tested after a complete line, so a piece may run somewhat past 1,048,576
        // bytes but never splits a line.
        if (buffer.size() >= (1 << 20)) {
            uit.write(buffer);
            buffer.resize(0);
        }
    }
    buffer += QByteArray("\r\n--") + Multipart::Grens + "--\r\n";
    uit.write(buffer);
    uit.close();
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchRun run;
    Table &register_ = run.dm.tbHoklijsten;
    vul(register_);
    const QString pad = register_.filePath();

    int regels = 0;
    auto motor = [&]() {
        QFile body(QStringLiteral("TstHokl"));
        Grens::eis(body.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("cannot write TstHokl"));
        regels = HoklijstUpload::SchrijfBody(body, register_, kToken);
        body.close();
    };
    // Opens the register's file through a second, read-only connection while the Table still has
    // it in use, which works because vul has committed its rows.
    auto limiet = [&]() { grens(pad, QStringLiteral("grens")); };

    QTextStream out(stdout);
    Grens::Bank bank(out);
    Grens::Rij &upload = bank.rij(QStringLiteral("the body of a loft-list upload"), kDoel);
    qsizetype bytes = 0;
    for (int r = 0; r < kRondes; ++r) {
        if (!bank.ronde(upload, r, motor, limiet))
            break;
        // Both files are read back after the round has returned, so the comparison is no part of
        // the work handed to ronde.
        const QByteArray motorBody = Grens::leesBestand(QStringLiteral("TstHokl"));
        bytes = motorBody.size();
        bank.vergelijk(upload, motorBody == Grens::leesBestand(QStringLiteral("grens")),
                       QStringLiteral("the two bodies"));
    }
    if (run.msg.shown)
        bank.faalBank(QStringLiteral("the upload showed a message: ") + run.msg.laatste);
    // The line count comes from the upload's own writer and is lower than the ring count because
    // of the rows without a year.
    out << kVerenigingen * kLedenPerVereniging * kRingenPerLid << " rings, " << regels << " lines, "
        << QString::number(double(bytes) / 1e6, 'f', 1) << " MB of body\n";
    bank.druk(upload);
    return bank.einde();
}
