// The clock-file engine on a national centre's flight against what the disk
// and SQLite allow, measured in the same run:
//
// - read:  LeesUDP of the stored flight file, against the same lines parsed,
//          CRC-checked and inserted through SQLite's C interface, one
//          prepared statement per table, all in one transaction;
// - merge: LeesUDP of a W-file of the same flight into it, against the same
//          insert limit;
// - write: MaakUDPW, against the same rows read in key order through the C
//          interface (with the member and the loft-list row of each), the
//          same lines formatted with their CRC and written.
//
// Each is printed per line and as a ratio over its limit (the best of five
// rounds of each), in wall-clock time and, in brackets, in processor time,
// for 2,000
// participants with 25 pigeons each (60,003 lines) and for four times as
// many. Arguments: the numbers of participants to run (default 2000 8000).
#include "benchvlucht.h"

#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "base/cp1252.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "udp/crc32.h"
#include "udp/udplayout.h"
#include "udp/tudp.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kRondes = 5;

// Wall-clock and processor time of one piece of work. The wall clock is what
// a user waits, disk included; the processor time shows the work itself when
// other programs share the machine.
struct Tijd
{
    double wand = 0;
    double processor = 0;
};

double processortijd()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class Klok
{
public:
    Klok() { m_wand.start(); }
    Tijd tijd() const { return {m_wand.nsecsElapsed() / 1e9, processortijd() - m_processor}; }

private:
    QElapsedTimer m_wand;
    double m_processor = processortijd();
};

// Keeps the best (shortest) of each kind of time over the rounds.
void beste(Tijd &best, Tijd tijd)
{
    best.wand = best.wand == 0 ? tijd.wand : qMin(best.wand, tijd.wand);
    best.processor = best.processor == 0 ? tijd.processor : qMin(best.processor, tijd.processor);
}

// ---- The limits, through SQLite's C interface ----------------------------------

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(2);
    }
}

sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    check(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr), db, "prepare");
    return s;
}

void attach(sqlite3 *db, const QString &path, const char *schema)
{
    sqlite3_stmt *s = prepare(db, QStringLiteral("ATTACH DATABASE ? AS ") + QLatin1String(schema));
    const QByteArray p = path.toUtf8();
    sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_STATIC);
    check(sqlite3_step(s), db, "attach");
    sqlite3_finalize(s);
}

QString kolommen(const TableDef &def)
{
    QString out;
    for (const FieldDef &f : def.fields)
        out += (out.isEmpty() ? "\"" : ", \"") + f.name + "\"";
    return out;
}

QString crcTekst(QStringView data)
{
    return QStringLiteral("%1").arg(BerekenCRC32(encodeCp1252(data.toString())), 8, 16, QLatin1Char('0')).toUpper();
}

// One table of the insert limit: its statement and, per column, the field of
// the record layout that fills it.
struct Invoeger
{
    sqlite3_stmt *stmt = nullptr;
    QList<FieldDef> velden;
    QList<const UdpLayout::Veld *> bron;

    Invoeger(sqlite3 *db, const QString &schema, const QString &tabel, const TableDef &def,
             const UdpLayout::Record &layout)
        : velden(def.fields)
    {
        QString vraag;
        for (const FieldDef &f : def.fields) {
            vraag += vraag.isEmpty() ? "?" : ", ?";
            const UdpLayout::Veld *v = nullptr;
            for (const UdpLayout::Veld &l : layout.velden)
                if (l.naam == f.name)
                    v = &l;
            bron << v;
        }
        stmt = prepare(db, "INSERT INTO " + schema + ".\"" + tabel + "\" (" + kolommen(def) + ") VALUES (" + vraag + ")");
    }

    void voegIn(sqlite3 *db, QStringView regel)
    {
        static const QString leeg = QStringLiteral("");
        for (int c = 0; c < velden.size(); ++c) {
            const UdpLayout::Veld *v = bron[c];
            if (!v) {
                if (velden[c].type == FieldType::Text)
                    sqlite3_bind_text16(stmt, c + 1, leeg.utf16(), 0, SQLITE_STATIC);
                else
                    sqlite3_bind_null(stmt, c + 1);
                continue;
            }
            QStringView w = regel.mid(v->positie - 1, v->breedte);
            if (velden[c].type == FieldType::Text) {
                while (!w.isEmpty() && w.back() == QLatin1Char(' '))
                    w.chop(1);
                sqlite3_bind_text16(stmt, c + 1, w.utf16(), int(w.size() * 2), SQLITE_STATIC);
            } else {
                sqlite3_bind_int(stmt, c + 1, w.toInt());
            }
        }
        check(sqlite3_step(stmt), db, "insert");
        sqlite3_reset(stmt);
    }
};

// The read limit: the file's lines parsed, checked and inserted into empty
// flight tables in the folder.
Tijd invoegGrens(const QString &pad, const QString &map)
{
    const Klok klok;
    const QString tekst = decodeCp1252(readBytes(pad));
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(QDir(map).filePath("UDP1.db").toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
          db, "open");
    attach(db, QDir(map).filePath("UDP2.db"), "u2");
    attach(db, QDir(map).filePath("UDP3.db"), "u3");
    attach(db, QDir(map).filePath("UDP4.db"), "u4");
    Invoeger tabellen[] = {{db, "main", "UDP1", TableDefs::udp1(), UdpLayout::Record1()},
                           {db, "u2", "UDP2", TableDefs::udp2(), UdpLayout::Record2()},
                           {db, "u3", "UDP3", TableDefs::udp3(), UdpLayout::Record3()},
                           {db, "u4", "UDP4", TableDefs::udp4(), UdpLayout::Record4()}};
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    int fout = 0;
    for (QStringView regel : QStringView(tekst).split(u"\r\n", Qt::SkipEmptyParts)) {
        const QStringView data = regel.chopped(UdpLayout::kControleveldBreedte);
        if (crcTekst(data) != regel.right(UdpLayout::kControleveldBreedte))
            ++fout;
        const int soort = regel[0].digitValue();
        if (soort >= 1 && soort <= 4)
            tabellen[soort - 1].voegIn(db, data);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    for (Invoeger &t : tabellen)
        sqlite3_finalize(t.stmt);
    sqlite3_close(db);
    if (fout)
        std::printf("(%d lines with a wrong check field in the limit)\n", fout);
    return klok.tijd();
}

// One record type of the write limit: per field of the layout the column of
// the flight table that fills it, and the column of the member row that
// fills it instead (record 1 takes the address from the members), or -1.
struct Opmaker
{
    const UdpLayout::Record &layout;
    QList<int> kolom;
    QList<int> lidKolom;

    Opmaker(const UdpLayout::Record &l, const TableDef &def) : layout(l)
    {
        const TableDef leden = TableDefs::leden();
        const QStringList vanLid = {"XCoord", "YCoord", "Latitude", "Longitude", "Naam", "Adres", "Postcode"};
        for (const UdpLayout::Veld &v : layout.velden) {
            kolom << def.indexOf(v.naam);
            const bool uitLid = layout.soort == QLatin1Char('1') && (vanLid.contains(v.naam) || v.naam == "Woonplaats");
            lidKolom << (uitLid ? leden.indexOf(v.naam == "Woonplaats" ? QStringLiteral("Plaats") : v.naam) : -1);
        }
    }
    QString regel(sqlite3_stmt *s, sqlite3_stmt *lid = nullptr) const
    {
        const auto tekst = [](sqlite3_stmt *st, int c) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                     sqlite3_column_bytes(st, c));
        };
        QString uit;
        uit.reserve(layout.regelLengte());
        for (int i = 0; i < layout.velden.size(); ++i) {
            const UdpLayout::Veld &v = layout.velden[i];
            QString w = v.vast;
            if (lid && lidKolom[i] >= 0)
                w = tekst(lid, lidKolom[i]);
            else if (kolom[i] >= 0)
                w = tekst(s, kolom[i]);
            uit += UdpLayout::Vul(v.vulling, w, v.breedte);
        }
        return uit;
    }
};

// The write limit: the flight tables of the program folder read in key order,
// each participant's member row and each pigeon's loft-list row looked up,
// every line formatted with its CRC, and the file written.
Tijd schrijfGrens(const QString &pad)
{
    const Klok klok;
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2("UDP1.db", &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    attach(db, "UDP2.db", "u2");
    attach(db, "UDP3.db", "u3");
    attach(db, "UDP4.db", "u4");
    attach(db, "Data/Leden.db", "leden");
    attach(db, "Data/Hoklijst.db", "hok");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt *s1 = prepare(db, "SELECT " + kolommen(TableDefs::udp1()) + " FROM main.UDP1 ORDER BY Lidnummer");
    sqlite3_stmt *s2 = prepare(db, "SELECT " + kolommen(TableDefs::udp2()) + " FROM u2.UDP2 ORDER BY Lidnummer, Niveau");
    sqlite3_stmt *s3 = prepare(db, "SELECT " + kolommen(TableDefs::udp3()) + " FROM u3.UDP3 ORDER BY Lidnummer, Kloknummer");
    sqlite3_stmt *s4 = prepare(db, "SELECT " + kolommen(TableDefs::udp4()) + " FROM u4.UDP4 ORDER BY Lidnummer, Getekende");
    sqlite3_stmt *lid = prepare(db, "SELECT " + kolommen(TableDefs::leden()) + " FROM leden.Leden WHERE Vernr = ? AND Lidnr = ?");
    sqlite3_stmt *hok = prepare(db, "SELECT " + kolommen(TableDefs::hoklijsten()) +
                                        " FROM hok.Hoklijst WHERE Vernr = ? AND Lidnr = ? AND RingJaar = ? "
                                        "AND RingVoorloop = ? AND RingNummer = ?");
    const Opmaker r1(UdpLayout::Record1(), TableDefs::udp1());
    const Opmaker r2(UdpLayout::Record2(), TableDefs::udp2());
    const Opmaker r3(UdpLayout::Record3(), TableDefs::udp3());
    const Opmaker r4(UdpLayout::Record4(), TableDefs::udp4());
    QByteArray uit;
    const auto schrijf = [&uit](const QString &data) {
        uit += encodeCp1252(data + crcTekst(data));
        uit += "\r\n";
    };
    schrijf(UdpLayout::Maak(UdpLayout::Record0(), {}));
    const auto tekst = [](sqlite3_stmt *s, int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    };
    const auto bind = [](sqlite3_stmt *s, int i, const QString &w) {
        sqlite3_bind_text16(s, i, w.utf16(), int(w.size() * 2), SQLITE_TRANSIENT);
    };
    bool meer2 = sqlite3_step(s2) == SQLITE_ROW;
    bool meer3 = sqlite3_step(s3) == SQLITE_ROW;
    bool meer4 = sqlite3_step(s4) == SQLITE_ROW;
    while (sqlite3_step(s1) == SQLITE_ROW) {
        const QString nummer = tekst(s1, 0);
        bind(lid, 1, nummer.left(4));
        bind(lid, 2, nummer.mid(4));
        schrijf(r1.regel(s1, sqlite3_step(lid) == SQLITE_ROW ? lid : nullptr));
        sqlite3_reset(lid);
        for (; meer2 && tekst(s2, 0) == nummer; meer2 = sqlite3_step(s2) == SQLITE_ROW)
            schrijf(r2.regel(s2));
        for (; meer3 && tekst(s3, 0) == nummer; meer3 = sqlite3_step(s3) == SQLITE_ROW)
            schrijf(r3.regel(s3));
        for (; meer4 && tekst(s4, 0) == nummer; meer4 = sqlite3_step(s4) == SQLITE_ROW) {
            bind(hok, 1, nummer.left(4));
            bind(hok, 2, nummer.mid(4));
            bind(hok, 3, tekst(s4, 5));
            bind(hok, 4, QStringLiteral(""));
            bind(hok, 5, tekst(s4, 7));
            sqlite3_step(hok);
            sqlite3_reset(hok);
            schrijf(r4.regel(s4));
        }
    }
    schrijf(UdpLayout::Maak(UdpLayout::Record7(), {}));
    schrijf(UdpLayout::Maak(UdpLayout::Record9(), {}));
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    for (sqlite3_stmt *s : {s1, s2, s3, s4, lid, hok})
        sqlite3_finalize(s);
    sqlite3_close(db);
    writeBytesAtomic(pad, uit);
    return klok.tijd();
}

struct Meting
{
    qsizetype regels = 0;
    Tijd schrijven, schrijfGrens, lezen, invoegGrens, samenvoegen;
    bool goed = false;
};

Meting meet(int deelnemers, QTextStream &out)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("Data"));
    Meting m;

    SilentMessages msg;
    Hoofd hoofd;
    hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("Bench"), QStringLiteral("Ede"));
    TDM dm(msg);
    BenchVlucht vlucht;
    vlucht.deelnemers = deelnemers;
    vlucht.maakClubtabellen(dm);
    TUdp udp(msg, dm, hoofd);
    udp.InitLezen();
    vlucht.vulVlucht(dm, false);
    const QString vluchtbestand = QStringLiteral("Data/QXDNA12");
    const QString wBestand = QStringLiteral("WA121234.UDP");
    for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4})
        t->close();

    // Each measurement and its limit side by side, the limit first; the
    // best of a few rounds counts, so that a busy disk or processor in one
    // round does not decide the ratio.
    bool gelezen = true, samengevoegd = true;
    QString statusLezen, statusW;
    for (int ronde = 0; ronde < kRondes; ++ronde) {
        beste(m.schrijfGrens, schrijfGrens(QStringLiteral("grens.UDP")));
        const Klok klok;
        udp.MaakUDPW(vluchtbestand, QStringLiteral("A12"));
        beste(m.schrijven, klok.tijd());
    }
    m.regels = readLines(vluchtbestand).size();

    QDir().mkpath(QStringLiteral("grens"));
    for (int ronde = 0; ronde < kRondes; ++ronde) {
        for (const auto &[naam, def] : {std::pair{"UDP1", TableDefs::udp1()}, {"UDP2", TableDefs::udp2()},
                                        {"UDP3", TableDefs::udp3()}, {"UDP4", TableDefs::udp4()}})
            Table(QStringLiteral("grens"), QString::fromLatin1(naam), def).create();
        beste(m.invoegGrens, invoegGrens(vluchtbestand, QStringLiteral("grens")));
        udp.InitLezen();
        const Klok klok;
        gelezen = gelezen && udp.LeesUDP(vluchtbestand);
        beste(m.lezen, klok.tijd());
        statusLezen = udp.GetStatus();
    }

    // The W-file: the same flight after the clocks were read out.
    udp.InitLezen();
    vlucht.vulVlucht(dm, true);
    udp.MaakUDP(wBestand, QStringLiteral("A12"), QStringLiteral("W"), QStringLiteral("V"));
    for (int ronde = 0; ronde < kRondes; ++ronde) {
        udp.InitLezen();
        udp.LeesUDP(vluchtbestand);
        const Klok klok;
        samengevoegd = samengevoegd && udp.LeesUDP(wBestand);
        beste(m.samenvoegen, klok.tijd());
        statusW = udp.GetStatus();
    }

    m.goed = gelezen && samengevoegd && statusLezen == QLatin1String("Bestand is correct") &&
             statusW == QLatin1String("Bestand is correct") && msg.shown == 0;
    if (!m.goed)
        out << "FOUT: " << statusLezen << " / " << statusW << " / " << msg.shown << " messages\n";
    QDir::setCurrent(QDir::tempPath());
    return m;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> groottes;
    for (int i = 1; i < argc; ++i)
        groottes << QString::fromLocal8Bit(argv[i]).toInt();
    if (groottes.isEmpty())
        groottes = {2000, 8000};

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    bool goed = true;
    for (int deelnemers : groottes) {
        const Meting m = meet(deelnemers, out);
        goed = goed && m.goed;
        const auto regel = [&](const char *wat, Tijd eigen, Tijd grens) {
            out.setRealNumberPrecision(3);
            out << "  " << wat << eigen.wand << " s, " << eigen.wand * 1e6 / m.regels << " us/line; limit "
                << grens.wand << " s, " << grens.wand * 1e6 / m.regels << " us/line; ratio ";
            out.setRealNumberPrecision(2);
            out << eigen.wand / grens.wand << " (processor " << eigen.processor / grens.processor << ")\n";
        };
        out << "flight: " << deelnemers << " participants, " << deelnemers * BenchVlucht().duivenPerDeelnemer << " pigeons, "
            << m.regels << " lines\n";
        regel("read  (LeesUDP):            ", m.lezen, m.invoegGrens);
        regel("merge (LeesUDP of W-file):  ", m.samenvoegen, m.invoegGrens);
        regel("write (MaakUDPW):           ", m.schrijven, m.schrijfGrens);
        out.flush();
    }
    return goed ? 0 : 1;
}
