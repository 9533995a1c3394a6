#pragma once

// The limits of the clock-file engine's bulk work, on the file's bytes and
// through SQLite's C interface with the table layer's cache and durability:
//
// - lees:    the lines split, each check field computed and compared, the
//            control totals added up, the own club's lines inserted into the
//            flight tables in one transaction, and the read's three small
//            files written and synced;
// - voegIn:  the same for a file merged into filled tables: each line finds
//            its row by key and rewrites it only where a value differs;
// - schrijf: the flight tables read in key order, each participant's member
//            row looked up and the loft list read once, every line filled
//            in place in one buffer from the layout's empty line, its check
//            field computed eight bytes a step together with its control
//            sum, the closing record with the totals, the file written to
//            a file beside it, its data synced and renamed over it (as the
//            program's writer does), and the error list.
//
// The two lines of a written file that depend on the release alone (record
// 0 and the program's own record 7) are given, taken from the project's
// first write: a few microseconds of work.

#include "grens.h"

#include "base/cp1252.h"
#include "frame/datmod.h"
#include "udp/crc32.h"
#include "udp/udplayout.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace UdpGrens {

using UdpLayout::Record;
using UdpLayout::Veld;

inline const char kHex[] = "0123456789ABCDEF";

inline void hex8(quint32 crc, char *uit)
{
    for (int i = 7; i >= 0; --i, crc >>= 4)
        uit[i] = kHex[crc & 0xF];
}

// Windows-1252 bytes as UTF-8 into out; returns the end.
inline char *naarUtf8(const char *b, qsizetype n, char *out)
{
    static const QString hoog = decodeCp1252(QByteArray([] {
        QByteArray a(128, '\0');
        for (int i = 0; i < 128; ++i)
            a[i] = char(128 + i);
        return a;
    }()));
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c < 0x80) {
            *out++ = char(c);
            continue;
        }
        const char16_t u = hoog[c - 128].unicode();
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

// UTF-8 text of a column as Windows-1252 bytes into out; returns the end.
inline char *naarCp1252(const unsigned char *t, int n, char *out)
{
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i)
        ascii = t[i] < 0x80;
    if (ascii) {
        std::memcpy(out, t, size_t(n));
        return out + n;
    }
    return encodeCp1252To(QString::fromUtf8(reinterpret_cast<const char *>(t), n), out);
}

// ---- reading --------------------------------------------------------------------

struct Kolom
{
    int positie = -1; // 0-based in the line, -1: no field of the layout
    int breedte = 0;
    bool tekst = true;
    // The reader's rules: a pigeon's rubber ring and arrival of zeros are
    // stored empty, a compartment 0 as no value.
    bool nullenLeeg = false;
    bool nulGeen = false;
};

// One flight table's statement and, per column, the field that fills it.
struct Invoeger
{
    sqlite3_stmt *stmt = nullptr;
    QList<Kolom> kolommen;
    int sleutels = 0;
    QByteArray ruimte = QByteArray(4096, Qt::Uninitialized);

    // samenvoegen: an UPDATE of the row with the key, only where a value
    // differs; else an INSERT.
    Invoeger(sqlite3 *db, const QByteArray &schema, const QByteArray &tabel, const TableDef &def, const Record &layout,
             bool samenvoegen)
    {
        QList<QByteArray> namen;
        QList<QByteArray> sleutelNamen;
        for (const QString &k : def.primaryKey)
            sleutelNamen << k.toUtf8();
        // Keys first, so an UPDATE binds them as ?1..?n.
        QList<FieldDef> velden;
        for (const QString &k : def.primaryKey)
            velden << def.fields[def.indexOf(k)];
        for (const FieldDef &f : def.fields)
            if (!def.primaryKey.contains(f.name))
                velden << f;
        sleutels = int(def.primaryKey.size());
        for (const FieldDef &f : velden) {
            Kolom k;
            k.tekst = f.type == FieldType::Text || f.type == FieldType::Memo;
            // The reader leaves the treasurer of the flights as it is.
            if (layout.heeftVeld(f.name) && f.name != QLatin1String("Vluchtpenningmeester")) {
                const Veld &v = layout.veld(f.name);
                k.positie = v.positie - 1;
                k.breedte = v.breedte;
                k.nullenLeeg = f.name.startsWith(QLatin1String("Gummi")) ||
                               f.name.startsWith(QLatin1String("Aankomst"));
                k.nulGeen = f.name == QLatin1String("Vaknummer");
            }
            if (k.positie < 0 && samenvoegen)
                continue;
            kolommen << k;
            namen << "\"" + f.name.toUtf8() + "\"";
        }
        QByteArray sql;
        if (!samenvoegen) {
            QByteArray vraag;
            for (int i = 0; i < namen.size(); ++i)
                vraag += i ? ", ?" : "?";
            sql = "INSERT INTO " + schema + ".\"" + tabel + "\" (" + namen.join(", ") + ") VALUES (" + vraag + ")";
        } else {
            QByteArray zet, anders, waar;
            for (int i = 0; i < namen.size(); ++i) {
                const QByteArray p = "?" + QByteArray::number(i + 1);
                if (i < sleutels) {
                    waar += (waar.isEmpty() ? "" : " AND ") + namen[i] + " = " + p;
                } else {
                    zet += (zet.isEmpty() ? "" : ", ") + namen[i] + " = " + p;
                    anders += (anders.isEmpty() ? "" : " OR ") + namen[i] + " IS NOT " + p;
                }
            }
            sql = "UPDATE " + schema + ".\"" + tabel + "\" SET " + zet + " WHERE " + waar + " AND (" + anders + ")";
        }
        stmt = Grens::prepare(db, sql);
    }
    ~Invoeger() { sqlite3_finalize(stmt); }
    Invoeger(const Invoeger &) = delete;
    Invoeger &operator=(const Invoeger &) = delete;

    void voegIn(sqlite3 *db, const char *regel, qsizetype lengte)
    {
        char *uit = ruimte.data();
        for (int c = 0; c < kolommen.size(); ++c) {
            const Kolom &k = kolommen[c];
            if (k.positie < 0) {
                if (k.tekst)
                    sqlite3_bind_text(stmt, c + 1, "", 0, SQLITE_STATIC);
                else
                    sqlite3_bind_null(stmt, c + 1);
                continue;
            }
            const qsizetype begin = qMin<qsizetype>(k.positie, lengte);
            qsizetype n = qMin<qsizetype>(k.breedte, lengte - begin);
            const char *w = regel + begin;
            if (k.tekst) {
                while (n > 0 && w[n - 1] == ' ')
                    --n;
                if (k.nullenLeeg && n == k.breedte && std::all_of(w, w + n, [](char c) { return c == '0'; }))
                    n = 0;
                char *eind = naarUtf8(w, n, uit);
                sqlite3_bind_text(stmt, c + 1, uit, int(eind - uit), SQLITE_STATIC);
                uit = eind;
            } else {
                qint64 getal = 0;
                bool cijfers = false;
                for (qsizetype i = 0; i < n; ++i)
                    if (w[i] >= '0' && w[i] <= '9') {
                        getal = getal * 10 + (w[i] - '0');
                        cijfers = true;
                    }
                if (cijfers && !(k.nulGeen && getal == 0))
                    sqlite3_bind_int64(stmt, c + 1, getal);
                else
                    sqlite3_bind_null(stmt, c + 1);
            }
        }
        Grens::check(sqlite3_step(stmt), db, "insert");
        sqlite3_reset(stmt);
    }
};

struct LeesUitkomst
{
    qint64 regels = 0;
    int crcFouten = 0;
};

// The read (samenvoegen false) or the merge of the file at pad into the
// flight tables UDP1..UDP4 of the folder. restKop is the first line of the
// rest file ("#Vlucht=" and the flight).
inline LeesUitkomst lees(const QString &pad, const QString &map, const QByteArray &eigenClub, const QByteArray &restKop,
                         bool samenvoegen)
{
    LeesUitkomst u;
    QFile f(pad);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();
    const QDir d(map);
    Grens::Db db(d.filePath("UDP1.db"),
                 {{d.filePath("UDP2.db"), "u2"}, {d.filePath("UDP3.db"), "u3"}, {d.filePath("UDP4.db"), "u4"}});
    Invoeger t1(db, "main", "UDP1", TableDefs::udp1(), UdpLayout::Record1(), samenvoegen);
    Invoeger t2(db, "u2", "UDP2", TableDefs::udp2(), UdpLayout::Record2(), samenvoegen);
    Invoeger t3(db, "u3", "UDP3", TableDefs::udp3(), UdpLayout::Record3(), samenvoegen);
    Invoeger t4(db, "u4", "UDP4", TableDefs::udp4(), UdpLayout::Record4(), samenvoegen);
    Invoeger *tabellen[] = {&t1, &t2, &t3, &t4};
    int lidPositie[5] = {};
    for (int s = 1; s <= 4; ++s)
        lidPositie[s] = UdpLayout::RecordVoorSoort(QChar(u'0' + s))->veld(u"Lidnummer").positie - 1;
    QByteArray crcLog = "Regelnummers met onjuiste CRC-code:\r\n";
    qint64 controle[10] = {}, inkorf = 0;
    Grens::exec(db, "BEGIN");
    const char *p = bytes.constData();
    const char *eind = p + bytes.size();
    while (p < eind) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(eind - p)));
        const char *e = nl ? nl : eind;
        qsizetype n = e - p;
        if (n > 0 && p[n - 1] == '\r')
            --n;
        ++u.regels;
        const qsizetype data = qMax<qsizetype>(0, n - 8);
        quint32 crc = 0xFFFFFFFFu;
        qint64 som = 0;
        for (qsizetype i = 0; i < data; ++i) {
            crc = UpdateCRC32(crc, quint8(p[i]));
            som += qint8(p[i]);
        }
        for (qsizetype i = data; i < n; ++i)
            som += qint8(p[i]);
        char hex[8];
        hex8(~crc, hex);
        if (n - data != 8 || std::memcmp(hex, p + data, 8) != 0) {
            ++u.crcFouten;
            crcLog += QByteArray::number(u.regels) + "\r\n";
        }
        const int soort = n > 0 ? p[0] - '0' : -1;
        if (soort >= 0 && soort <= 9)
            controle[soort] += som;
        if (soort >= 1 && soort <= 4) {
            if (soort == 4)
                for (qsizetype i = 0; i < qMin<qsizetype>(35, n); ++i)
                    inkorf += qint8(p[i]);
            if (n >= lidPositie[soort] + 4 && std::memcmp(p + lidPositie[soort], eigenClub.constData(), 4) == 0)
                tabellen[soort - 1]->voegIn(db, p, data);
        }
        p = e + 1;
    }
    Grens::exec(db, "COMMIT");
    Grens::schrijfDuurzaam(d.filePath(QStringLiteral("~UDP_Rest")), restKop + "\r\n");
    Grens::schrijfDuurzaam(d.filePath(QStringLiteral("~CRC_Log")), crcLog);
    Grens::schrijfDuurzaam(d.filePath(QStringLiteral("Foutlst.txt")), QByteArray());
    return u;
}

// ---- writing --------------------------------------------------------------------

// A field of a line and the column of the statement that fills it.
struct Bron
{
    int positie = 0, breedte = 0;
    UdpLayout::Vulling vulling = UdpLayout::Vulling::Tekst;
    int kolom = -1;
};

inline void zet(char *regel, const Bron &b, const unsigned char *w, int n)
{
    // A value longer than the field is cut: four bytes of UTF-8 a character
    // at most are enough to fill it.
    n = qMin(n, 4 * b.breedte);
    char buf[4 * 256];
    const char *bron = reinterpret_cast<const char *>(w);
    qsizetype lengte = n;
    if (!std::all_of(w, w + n, [](unsigned char c) { return c < 0x80; })) {
        lengte = naarCp1252(w, n, buf) - buf;
        bron = buf;
    }
    lengte = qMin<qsizetype>(lengte, b.breedte);
    char *doel = regel + b.positie - 1;
    const char vul = b.vulling == UdpLayout::Vulling::Tekst ? ' ' : '0';
    if (b.vulling == UdpLayout::Vulling::Getal) {
        std::memset(doel, vul, size_t(b.breedte - lengte));
        doel += b.breedte - lengte;
    } else {
        std::memset(doel + lengte, vul, size_t(b.breedte - lengte));
    }
    for (qsizetype i = 0; i < lengte; ++i)
        doel[i] = bron[i] == '\r' || bron[i] == '\n' ? ' ' : bron[i];
}

inline void zetKolom(char *regel, const Bron &b, sqlite3_stmt *s)
{
    // The column once, its value read directly (one connection, one
    // thread); a whole number made digits here, not by SQLite's formatter.
    sqlite3_value *w = sqlite3_column_value(s, b.kolom);
    if (sqlite3_value_type(w) == SQLITE_INTEGER) {
        char room[24];
        const char *end = std::to_chars(room, room + sizeof room, sqlite3_value_int64(w)).ptr;
        zet(regel, b, reinterpret_cast<const unsigned char *>(room), int(end - room));
        return;
    }
    zet(regel, b, sqlite3_value_text(w), sqlite3_value_bytes(w));
}

inline void zetTekst(char *regel, const Bron &b, QByteArrayView w)
{
    zet(regel, b, reinterpret_cast<const unsigned char *>(w.data()), int(w.size()));
}

inline Bron bron(const Record &r, const char *veld, int kolom = -1)
{
    const Veld &v = r.veld(QString::fromLatin1(veld));
    return {v.positie, v.breedte, v.vulling, kolom};
}

// The statement's columns for the fields named, in that order; the sources
// of the layout's fields of the same names.
inline QList<Bron> bronnen(const Record &r, std::initializer_list<const char *> velden, QByteArray &kolommen, int &teller)
{
    QList<Bron> uit;
    for (const char *v : velden) {
        kolommen += QByteArray(kolommen.isEmpty() ? "" : ", ") + "\"" + v + "\"";
        uit << bron(r, v, teller++);
    }
    return uit;
}

// The written file in one buffer: each line is put in place at its end,
// filled there, and finished with its check field and line end.
class Schrijver
{
public:
    qint64 controle[5] = {}, inkorf = 0, aantal = 0;

    explicit Schrijver(size_t ruimte) { groei(ruimte); }
    ~Schrijver() { std::free(m_buffer); }
    Schrijver(const Schrijver &) = delete;
    Schrijver &operator=(const Schrijver &) = delete;

    // The next line, filled with the layout's empty line.
    char *nieuw(const QByteArray &leeg)
    {
        if (m_lengte + size_t(leeg.size()) + 10 > m_ruimte)
            groei(2 * m_ruimte + size_t(leeg.size()));
        char *d = m_buffer + m_lengte;
        std::memcpy(d, leeg.constData(), size_t(leeg.size()));
        return d;
    }

    // The next line, of n bytes, finished.
    void af(qsizetype n, int soort)
    {
        char *d = m_buffer + m_lengte;
        qint64 som = 0;
        hex8(~UpdateCRC32(0xFFFFFFFFu, QByteArrayView(d, n), som), d + n);
        for (int i = 0; i < 8; ++i)
            som += d[n + i];
        if (soort >= 0 && soort <= 4)
            controle[soort] += som;
        if (soort == 4)
            for (qsizetype i = 0; i < 35; ++i)
                inkorf += qint8(d[i]);
        d[n + 8] = '\r';
        d[n + 9] = '\n';
        m_lengte += size_t(n) + 10;
        ++aantal;
    }

    void regel(const QByteArray &data, int soort)
    {
        std::memcpy(nieuw(data), data.constData(), size_t(data.size()));
        af(data.size(), soort);
    }

    QByteArrayView bytes() const { return QByteArrayView(m_buffer, qsizetype(m_lengte)); }

private:
    void groei(size_t ruimte)
    {
        char *nieuw = static_cast<char *>(std::realloc(m_buffer, ruimte));
        if (!nieuw)
            throw std::bad_alloc();
        m_buffer = nieuw;
        m_ruimte = ruimte;
    }

    char *m_buffer = nullptr;
    size_t m_lengte = 0, m_ruimte = 0;
};

// The flight tables of the program folder written to pad; kop0 and kop7:
// the data parts of record 0 and of the program's record 7.
inline void schrijf(const QString &pad, const QByteArray &kop0, const QByteArray &kop7, const QByteArray &eigenClub,
                    const QByteArray &udpNaam, const QByteArray &versie, int meeGrens)
{
    // The tables the write reads, on one handle opened for it: the program's
    // write attaches them to one handle for its transaction, each time with
    // a page cache of its own that starts empty.
    Grens::Db db(QStringLiteral("UDP1.db"), {{QStringLiteral("UDP2.db"), "u2"},
                                             {QStringLiteral("UDP3.db"), "u3"},
                                             {QStringLiteral("UDP4.db"), "u4"},
                                             {QStringLiteral("Data/Leden.db"), "leden"},
                                             {QStringLiteral("Data/Hoklijst.db"), "hok"}});
    Grens::exec(db, "BEGIN");
    const Record &r1 = UdpLayout::Record1(), &r2 = UdpLayout::Record2(), &r3 = UdpLayout::Record3(),
                 &r4 = UdpLayout::Record4();

    QByteArray k1;
    int t1 = 0;
    const QList<Bron> b1 = bronnen(
        r1, {"Lidnummer", "Inkorfcentrum", "ZondagSpeler", "Mee", "Invliegduiven", "Spelsoort", "Telefoon", "Email"},
        k1, t1);
    QByteArray kl;
    int tl = 0;
    const QList<Bron> bl = bronnen(r1, {"XCoord", "YCoord", "Naam", "Adres", "Postcode"}, kl, tl);
    kl += ", \"Naam\", \"Plaats\", \"Latitude\", \"Longitude\", \"Voorzitter\", \"Secretaris\", \"Penningmeester\", "
          "\"Vluchtpenningmeester\", \"Overig\", \"SpelerSoort\", \"LL_Naam\"";
    const Bron naam2 = bron(r1, "Naam2", tl), woonplaats = bron(r1, "Woonplaats", tl + 1),
               lat = bron(r1, "Latitude", tl + 2), lon = bron(r1, "Longitude", tl + 3);
    QList<Bron> rollen;
    for (const char *r : {"Voorzitter", "Secretaris", "Penningmeester", "Vluchtpenningmeester", "Overig"})
        rollen << bron(r1, r, tl + 4 + int(rollen.size()));
    const Bron spelerSoort = bron(r1, "SpelerSoort", tl + 9), llNaam = bron(r1, "LL_Naam", tl + 10);

    QByteArray k2;
    int t2 = 0;
    QList<Bron> b2 = bronnen(r2, {"Lidnummer", "Niveau", "Uitslagen", "Poulebedrag", "Spelverband"}, k2, t2);
    for (int i = 1; i <= 32; ++i) {
        const QByteArray p = "P" + QByteArray::number(i);
        k2 += ", \"" + p + "\"";
        b2 << bron(r2, p.constData(), t2++);
    }
    k2 += ", \"Mee\"";
    const Bron mee2 = bron(r2, "Mee", t2);

    QByteArray k3;
    int t3 = 0;
    const QList<Bron> b3 = bronnen(r3,
                                   {"Lidnummer", "Kloknummer", "MKAanslagdag", "MKAanslagtijd", "LKAanslagdag",
                                    "LKAanslagtijd", "MKAfslagdag", "MKAfslagtijd", "LKAfslagdag", "LKAfslagtijd",
                                    "Kloktype", "SerienummerKlok", "ControlegetalEC"},
                                   k3, t3);
    k3 += ", \"GewijzigdSindsLezenEC\"";
    const Bron gewijzigd3 = bron(r3, "GewijzigdSindsLezenEC", t3);

    QByteArray k4;
    int t4 = 0;
    const QList<Bron> b4 = bronnen(r4,
                                   {"Lidnummer",
                                    "Geslacht",
                                    "Landcode",
                                    "RingJaar",
                                    "RingVoorloop",
                                    "RingNummer",
                                    "Getekende",
                                    "Gummi1",
                                    "Gummi2",
                                    "Kloknummer",
                                    "Vaknummer",
                                    "Aankomstdag",
                                    "Aankomsttijd",
                                    "Vleugelmerk",
                                    "Controletijd",
                                    "Controleklok",
                                    "GetekendeDuivin",
                                    "Chipring",
                                    "InkorfDag",
                                    "InkorfTijd",
                                    "KlokControle",
                                    "ControlegetalEC",
                                    "WCS_Code",
                                    "SerienrInkorfantenne",
                                    "MerkspecifiekeGegevens",
                                    "SerienrDatalogger",
                                    "SerienrAankomstantenne",
                                    "KlokHandmatig"},
                                   k4, t4);
    k4 += ", \"GewijzigdSindsLezenEC\", \"EntingsDatum\"";
    const Bron gewijzigd4 = bron(r4, "GewijzigdSindsLezenEC", t4), enting = bron(r4, "EntingsDatum", t4 + 1);
    const Bron inkorf2 = bron(r2, "Inkorfcentrum"), inkorf3 = bron(r3, "Inkorfcentrum"),
               inkorf4 = bron(r4, "Inkorfcentrum");

    sqlite3_stmt *s1 = Grens::prepare(db, "SELECT " + k1 + " FROM main.UDP1 ORDER BY \"Lidnummer\"");
    sqlite3_stmt *s2 = Grens::prepare(db, "SELECT " + k2 + " FROM u2.UDP2 ORDER BY \"Lidnummer\", \"Niveau\"");
    sqlite3_stmt *s3 = Grens::prepare(db, "SELECT " + k3 + " FROM u3.UDP3 ORDER BY \"Lidnummer\", \"Kloknummer\"");
    sqlite3_stmt *s4 = Grens::prepare(db, "SELECT " + k4 + " FROM u4.UDP4 ORDER BY \"Lidnummer\", \"Getekende\"");
    sqlite3_stmt *lid = Grens::prepare(db, "SELECT " + kl + " FROM leden.Leden WHERE Vernr = ? AND Lidnr = ?");
    // The own club's vaccination dates, read once.
    QHash<QByteArray, QByteArray> entingen;
    {
        sqlite3_stmt *h = Grens::prepare(db, "SELECT Lidnr, RingJaar, RingVoorloop, RingNummer, Entdatum_DD, "
                                             "Entdatum_MM, Entdatum_JJJJ FROM hok.Hoklijst WHERE Vernr = ?");
        sqlite3_bind_text(h, 1, eigenClub.constData(), 4, SQLITE_STATIC);
        while (sqlite3_step(h) == SQLITE_ROW) {
            QByteArray sleutel;
            for (int c = 0; c < 4; ++c)
                sleutel += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(h, c))) + '|';
            entingen.insert(sleutel, QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(h, 4))) +
                                         reinterpret_cast<const char *>(sqlite3_column_text(h, 5)) +
                                         reinterpret_cast<const char *>(sqlite3_column_text(h, 6)));
        }
        sqlite3_finalize(h);
    }

    const auto leeg = [](const Record &r) { return encodeCp1252(UdpLayout::Leeg(r)); };
    const QByteArray leeg1 = leeg(r1), leeg2 = leeg(r2), leeg3 = leeg(r3), leeg4 = leeg(r4);
    // Room for the file once: a rewrite is about as long as the file was.
    Schrijver w(size_t(QFileInfo(pad).size()) + (64 << 10));
    w.regel(kop0, 0);
    const auto tekst = [](sqlite3_stmt *s, int c) {
        return QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    };
    bool meer2 = sqlite3_step(s2) == SQLITE_ROW, meer3 = sqlite3_step(s3) == SQLITE_ROW,
         meer4 = sqlite3_step(s4) == SQLITE_ROW;
    while (sqlite3_step(s1) == SQLITE_ROW) {
        const QByteArray nummer = tekst(s1, 0).toByteArray();
        QByteArray inkorf = tekst(s1, 1).toByteArray();
        if (inkorf.isEmpty())
            inkorf = eigenClub;
        char *d = w.nieuw(leeg1);
        zetTekst(d, b1[0], nummer);
        zetTekst(d, b1[1], inkorf);
        for (qsizetype i = 2; i < b1.size(); ++i)
            zetKolom(d, b1[i], s1);
        sqlite3_bind_text(lid, 1, nummer.constData(), 4, SQLITE_STATIC);
        sqlite3_bind_text(lid, 2, nummer.constData() + 4, int(nummer.size() - 4), SQLITE_STATIC);
        if (sqlite3_step(lid) == SQLITE_ROW) {
            for (const Bron &b : bl)
                zetKolom(d, b, lid);
            zetKolom(d, naam2, lid);
            zetKolom(d, woonplaats, lid);
            for (const Bron *c : {&lat, &lon}) {
                const QByteArrayView v = tekst(lid, c->kolom);
                if (!v.isEmpty()) {
                    const QByteArray b = v.toByteArray();
                    zetTekst(d, *c, "+" + b.left(6) + "." + b.mid(6, 1) + "0");
                }
            }
            for (const Bron &r : rollen)
                zetTekst(d, r, sqlite3_column_int(lid, r.kolom) ? "1" : "0");
            const QByteArrayView soort = tekst(lid, spelerSoort.kolom);
            if (soort == "1" || soort == "2" || soort == "3")
                zetKolom(d, spelerSoort, lid);
            zetKolom(d, llNaam, lid);
        }
        sqlite3_reset(lid);
        w.af(leeg1.size(), 1);
        for (; meer2 && tekst(s2, 0) == nummer; meer2 = sqlite3_step(s2) == SQLITE_ROW) {
            d = w.nieuw(leeg2);
            zetTekst(d, inkorf2, inkorf);
            for (const Bron &b : b2)
                zetKolom(d, b, s2);
            char mee[12];
            const int n = std::snprintf(mee, sizeof mee, "%d", qMin(sqlite3_column_int(s2, mee2.kolom), meeGrens));
            zetTekst(d, mee2, QByteArrayView(mee, n));
            w.af(leeg2.size(), 2);
        }
        for (; meer3 && tekst(s3, 0) == nummer; meer3 = sqlite3_step(s3) == SQLITE_ROW) {
            d = w.nieuw(leeg3);
            zetTekst(d, inkorf3, inkorf);
            for (const Bron &b : b3)
                zetKolom(d, b, s3);
            const QByteArrayView g = tekst(s3, gewijzigd3.kolom);
            zetTekst(d, gewijzigd3, g.size() == 1 && g[0] >= '0' && g[0] <= '9' ? g : QByteArrayView("0"));
            w.af(leeg3.size(), 3);
        }
        for (; meer4 && tekst(s4, 0) == nummer; meer4 = sqlite3_step(s4) == SQLITE_ROW) {
            d = w.nieuw(leeg4);
            zetTekst(d, inkorf4, inkorf);
            for (const Bron &b : b4)
                zetKolom(d, b, s4);
            const QByteArrayView g = tekst(s4, gewijzigd4.kolom);
            zetTekst(d, gewijzigd4, g.size() == 1 && g[0] >= '0' && g[0] <= '9' ? g : QByteArrayView("0"));
            if (!entingen.isEmpty()) {
                const QByteArray sleutel = nummer.mid(4) + '|' + tekst(s4, 3).toByteArray() + '|' +
                                           tekst(s4, 4).toByteArray() + '|' + tekst(s4, 5).toByteArray() + '|';
                const auto it = entingen.constFind(sleutel);
                zetTekst(d, enting, it != entingen.constEnd() ? QByteArrayView(*it) : tekst(s4, enting.kolom));
            } else {
                zetKolom(d, enting, s4);
            }
            w.af(leeg4.size(), 4);
        }
    }
    w.regel(kop7, 7);
    QHash<QString, QString> totalen;
    totalen.insert(QStringLiteral("AantalRecords"), QString::number(w.aantal + 1));
    for (int i = 0; i < 5; ++i)
        totalen.insert(QStringLiteral("Controle%1").arg(i), QString::number(w.controle[i]));
    totalen.insert(QStringLiteral("Inkorfcontrole"), QString::number(w.inkorf));
    totalen.insert(QStringLiteral("UDPNaam"), QString::fromLatin1(udpNaam));
    totalen.insert(QStringLiteral("Programmaversie"), QString::fromLatin1(versie));
    const QByteArray r9 = encodeCp1252(UdpLayout::Maak(UdpLayout::Record9(), totalen));
    w.regel(r9, 9);
    Grens::exec(db, "COMMIT");
    for (sqlite3_stmt *s : {s1, s2, s3, s4, lid})
        sqlite3_finalize(s);
    Grens::schrijfDuurzaam(QStringLiteral("FoutLst2.txt"), QByteArray());
    Grens::schrijfDuurzaam(pad, w.bytes());
}

} // namespace UdpGrens
