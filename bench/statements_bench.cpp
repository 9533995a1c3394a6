// The financial statements and the collection statement of a national
// centre's flight (2,000 participants, 50,000 pigeons; every seventh a
// fly-in participant, every fifth entering 20 of his 25 at level 1, every
// third also playing level 11) against what SQLite allows, measured in the
// same run:
//
// - the statements: per level (level 1), all levels, per member (every
//   strip) and ZLU, each as the form builds it: the tariffs, the flight
//   tables read into memory and the text made;
// - the collection statement of level 1: "~TmpVerz.DB" made anew and
//   filled;
// - the limit of a statement: one ordered read of UDP1, UDP2 and UDP3
//   through SQLite's C interface summing the same fields into the same
//   totals; of the collection statement the same read plus the same rows
//   written into a table file made the same way, in one transaction.
//
// Both sides' totals must be equal. Prints min and median and their ratios
// over five rounds beside the target, in wall-clock and in processor time.
#include "benchrun.h"
#include "grens.h"

#include "base/tabledef.h"
#include "overviews/totaalstaat.h"
#include "overviews/verzamelstaat.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kRondes = 5;
constexpr int kNiveaus = 14;
constexpr int kPoules = 27;
constexpr int kVrachtgeld = 15;

// The tariffs in cents, as "~TmpKost.db" and "~PoulInl.DB" get them.
struct Tarief
{
    int inlegDuif = 0, inlegLiefh = 0, uitslag = 0, klok = 0, rekenen = 0, onkostDuif = 0, onkostLiefh = 0;
    std::array<int, kPoules + 1> poule{};
};
std::array<Tarief, kNiveaus + 1> tarieven()
{
    std::array<Tarief, kNiveaus + 1> t{};
    t[1] = {10, 100, 50, 25, 5, 2, 30, {}};
    t[2] = {0, 0, 40, 20, 0, 0, 0, {}};
    t[3] = {20, 0, 0, 0, 3, 0, 50, {}};
    t[11] = {15, 200, 0, 30, 4, 1, 0, {}};
    for (int p = 1; p <= 8; ++p) {
        t[1].poule[std::size_t(p)] = 10 * p;
        t[2].poule[std::size_t(p)] = 5;
    }
    t[1].poule[27] = 1000;
    return t;
}

void maakTarieven(TDM &dm)
{
    const auto t = tarieven();
    for (Table *tabel : {&dm.tbStdKosten, &dm.tbPoulNivs, &dm.tbPoulInleg}) {
        tabel->create(true);
        tabel->open();
    }
    dm.dsPoulNivs.setEnabled(false);
    for (int n : {1, 2, 3, 11, 13, 14}) {
        const Tarief &r = t[std::size_t(n)];
        Table &k = dm.tbStdKosten;
        k.insert();
        k.setValue(QStringLiteral("Niveau"), n);
        k.setValue(QStringLiteral("InlegDuif"), r.inlegDuif);
        k.setValue(QStringLiteral("InlegLiefh"), r.inlegLiefh);
        k.setValue(QStringLiteral("Uitslag"), r.uitslag);
        k.setValue(QStringLiteral("Klok"), r.klok);
        k.setValue(QStringLiteral("Rekenen"), r.rekenen);
        k.setValue(QStringLiteral("OnkostDuif"), r.onkostDuif);
        k.setValue(QStringLiteral("OnkostLiefh"), r.onkostLiefh);
        k.post();
        for (int p = 1; p <= kPoules; ++p) {
            if (r.poule[std::size_t(p)] == 0)
                continue;
            Table &i = dm.tbPoulInleg;
            i.insert();
            i.setValue(QStringLiteral("Niveau"), n);
            i.setValue(QStringLiteral("Poule"), p);
            i.setValue(QStringLiteral("Inleg"), r.poule[std::size_t(p)]);
            i.post();
        }
    }
    dm.dsPoulNivs.setEnabled(true);
    Table &l = dm.tbLossingen;
    l.findKey({QStringLiteral("A12")});
    l.edit();
    l.setValue(QStringLiteral("Vrachtgeld"), kVrachtgeld);
    l.post();
}

// The flight made less even than the benchmark flight: fly-in
// participants, fly-in pigeons at level 1 and a ZLU level.
void maakVerschillen(TDM &dm, const BenchVlucht &vlucht)
{
    TableTransaction tx{&dm.tbUDP1, &dm.tbUDP2};
    dm.dsUDP1.setEnabled(false);
    for (int d = 0; d < vlucht.deelnemers; ++d) {
        const QString lid = lidnummer(d);
        if (d % 7 == 0) {
            dm.tbUDP1.findKey({lid});
            dm.tbUDP1.edit();
            dm.tbUDP1.setValue(QStringLiteral("Invliegduiven"), QStringLiteral("1"));
            dm.tbUDP1.post();
        }
        if (d % 5 == 0) {
            dm.tbUDP2.findKey({lid, 1});
            dm.tbUDP2.edit();
            dm.tbUDP2.setValue(QStringLiteral("Mee"), 20);
            dm.tbUDP2.setValue(QStringLiteral("Uitslagen"), 2);
            dm.tbUDP2.setValue(QStringLiteral("P27"), 1);
            dm.tbUDP2.post();
        }
        if (d % 3 == 0) {
            dm.tbUDP2.insert();
            dm.tbUDP2.setValue(QStringLiteral("Lidnummer"), lid);
            dm.tbUDP2.setValue(QStringLiteral("Niveau"), 11);
            dm.tbUDP2.setValue(QStringLiteral("Mee"), d % 2 == 0 ? 10 : 0);
            dm.tbUDP2.setValue(QStringLiteral("Uitslagen"), 1);
            dm.tbUDP2.post();
        }
    }
    tx.commit();
    dm.dsUDP1.setEnabled(true);
}

// ----- the limit, through SQLite's C interface -----

using Grens::check;
using Grens::prepare;

void attach(sqlite3 *db, const char *path, const char *schema)
{
    check(sqlite3_exec(db,
                       (QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(QLatin1String(path), QLatin1String(schema)))
                           .toUtf8()
                           .constData(),
                       nullptr, nullptr, nullptr),
          db, "attach");
}

struct Niveau
{
    bool aanwezig = false;
    int mee = 0, uitslagen = 0;
    std::array<int, kPoules + 1> p{};
};
struct Deelnemer
{
    QByteArray lid;
    int mee = 0;
    bool invlieg = false;
    int klokken = 0;
    std::array<Niveau, kNiveaus + 1> niveaus{};
};

// The totals the statements end with.
struct Totalen
{
    // Per level (level 1): participants, Mee, Inv and the eight money columns.
    int dln = 0, mee = 0, inv = 0;
    std::array<qint64, 8> niveau1{};
    // All levels: the column totals and their sum.
    std::array<qint64, kNiveaus + 1> kolom{};
    qint64 alle = 0;
    // The strips: the sum of the participants' grand totals.
    qint64 stroken = 0;
    // ZLU: the grand total of levels 11, 13 and 14.
    qint64 zlu = 0;
    bool operator==(const Totalen &) const = default;
};

// One ordered read of the flight tables, the participants merged with their
// level rows and clocks.
std::vector<Deelnemer> leesVlucht(sqlite3 *db)
{
    QString p;
    for (int i = 1; i <= kPoules; ++i)
        p += QStringLiteral(", P%1").arg(i);
    sqlite3_stmt *s1 = prepare(db, "SELECT Lidnummer, Mee, Invliegduiven FROM main.UDP1 ORDER BY Lidnummer");
    sqlite3_stmt *s2 = prepare(db, "SELECT Lidnummer, Niveau, Mee, Uitslagen" + p +
                                       " FROM u2.UDP2 ORDER BY Lidnummer, Niveau");
    sqlite3_stmt *s3 = prepare(db, "SELECT Lidnummer FROM u3.UDP3 ORDER BY Lidnummer, Kloknummer");
    const auto tekst = [](sqlite3_stmt *s, int c) {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    };
    // The key of a detail row against the participant's, without a copy.
    const auto van = [](sqlite3_stmt *s, const QByteArray &lid) {
        const void *k = sqlite3_column_text(s, 0);
        return sqlite3_column_bytes(s, 0) == lid.size() && std::memcmp(k, lid.constData(), size_t(lid.size())) == 0;
    };
    std::vector<Deelnemer> vlucht;
    vlucht.reserve(4096);
    bool meer2 = sqlite3_step(s2) == SQLITE_ROW;
    bool meer3 = sqlite3_step(s3) == SQLITE_ROW;
    while (sqlite3_step(s1) == SQLITE_ROW) {
        Deelnemer &d = vlucht.emplace_back();
        d.lid = tekst(s1, 0);
        d.mee = sqlite3_column_int(s1, 1);
        d.invlieg = sqlite3_column_bytes(s1, 2) == 1 && sqlite3_column_text(s1, 2)[0] == '1';
        for (; meer2 && van(s2, d.lid); meer2 = sqlite3_step(s2) == SQLITE_ROW) {
            const int n = sqlite3_column_int(s2, 1);
            if (n < 1 || n > kNiveaus)
                continue;
            Niveau &niv = d.niveaus[std::size_t(n)];
            niv.aanwezig = true;
            niv.mee = sqlite3_column_int(s2, 2);
            niv.uitslagen = sqlite3_column_int(s2, 3);
            for (int i = 1; i <= kPoules; ++i)
                niv.p[std::size_t(i)] = sqlite3_column_int(s2, 3 + i);
        }
        for (; meer3 && van(s3, d.lid); meer3 = sqlite3_step(s3) == SQLITE_ROW)
            ++d.klokken;
    }
    for (sqlite3_stmt *s : {s1, s2, s3})
        sqlite3_finalize(s);
    return vlucht;
}

sqlite3 *openVlucht()
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2("UDP1.db", &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    check(sqlite3_exec(db, "PRAGMA main.cache_size = -65536", nullptr, nullptr, nullptr), db, "cache");
    attach(db, "UDP2.db", "u2");
    attach(db, "UDP3.db", "u3");
    return db;
}

// The charges of an ordinary participant's level row: Inleg, Uitslag, Klok,
// Rekenen, Onkost, Poules; clocks and poules also without pigeons unless
// alleenMetDuiven (the strip).
std::array<qint64, 6> heffing(const Tarief &t, const Niveau &n, int klokken, bool alleenMetDuiven)
{
    std::array<qint64, 6> b{};
    if (n.mee > 0) {
        b[0] = t.inlegLiefh + qint64(t.inlegDuif) * n.mee;
        b[4] = t.onkostLiefh + qint64(t.onkostDuif) * n.mee;
    }
    b[1] = qint64(t.uitslag) * n.uitslagen;
    b[3] = qint64(t.rekenen) * n.mee;
    if (n.mee > 0 || !alleenMetDuiven) {
        b[2] = qint64(t.klok) * klokken;
        for (int i = 1; i <= kPoules; ++i)
            b[5] += qint64(n.p[std::size_t(i)]) * t.poule[std::size_t(i)];
    }
    return b;
}

Totalen tel(const std::vector<Deelnemer> &vlucht)
{
    const auto t = tarieven();
    Totalen s;
    for (const Deelnemer &d : vlucht) {
        const qint64 vracht = qint64(kVrachtgeld) * d.mee; // the freight lies on level 1
        // Per level, level 1.
        s.niveau1[3] += vracht;
        qint64 totaal1 = vracht;
        if (d.invlieg) {
            s.inv += d.mee;
        } else if (d.niveaus[1].aanwezig) {
            const Niveau &n = d.niveaus[1];
            const auto b = heffing(t[1], n, d.klokken, false);
            const int kolom[6] = {0, 1, 2, 4, 5, 6};
            for (int i = 0; i < 6; ++i) {
                s.niveau1[std::size_t(kolom[i])] += b[std::size_t(i)];
                totaal1 += b[std::size_t(i)];
            }
            s.mee += n.mee;
            s.dln += n.mee > 0 ? 1 : 0;
            s.inv += d.mee > n.mee ? d.mee - n.mee : 0;
        }
        s.niveau1[7] += totaal1;
        // All levels and the strip.
        s.kolom[1] += vracht;
        s.alle += vracht;
        s.stroken += vracht;
        if (d.invlieg)
            continue;
        for (int l = 1; l <= kNiveaus; ++l) {
            const Niveau &n = d.niveaus[std::size_t(l)];
            if (!n.aanwezig)
                continue;
            qint64 som = 0;
            for (qint64 w : heffing(t[std::size_t(l)], n, d.klokken, false))
                som += w;
            s.kolom[std::size_t(l)] += som;
            s.alle += som;
            if (l == 11 || l == 13 || l == 14)
                s.zlu += som;
            for (qint64 w : heffing(t[std::size_t(l)], n, d.klokken, true))
                s.stroken += w;
        }
    }
    return s;
}

Totalen grens()
{
    sqlite3 *db = openVlucht();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    const Totalen s = tel(leesVlucht(db));
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    return s;
}

// The collection statement's limit: what the statement needs of the flight
// tables read in key order (the participants' number, name, pigeons and
// fly-in mark, their rows at level 1 with pigeons, result lists and poules
// 1 to 25), the same rows written into a table file made new (beside the
// old one and renamed, as the table layer makes one) from the statement
// table's own structure, in one transaction; returns the totals row's
// pigeons entered.
int verzamelGrens(const QString &pad, const QByteArray &structuur)
{
    struct Rij
    {
        QByteArray lid, naam;
        int invlieg = -1; // none shown
        bool speler = false;
        int mee = 0, uitslagen = 0;
        std::array<int, 26> p{};
    };
    std::vector<Rij> rijen;
    rijen.reserve(4096);
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2("UDP1.db", &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    check(sqlite3_exec(db, "PRAGMA main.cache_size = -65536", nullptr, nullptr, nullptr), db, "cache");
    attach(db, "UDP2.db", "u2");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    QString p;
    for (int i = 1; i <= 25; ++i)
        p += QStringLiteral(", P%1").arg(i);
    sqlite3_stmt *s1 = prepare(db, "SELECT Lidnummer, Naam, Mee, Invliegduiven FROM main.UDP1 ORDER BY Lidnummer");
    sqlite3_stmt *s2 = prepare(db, "SELECT Lidnummer, Mee, Uitslagen" + p +
                                       " FROM u2.UDP2 WHERE Niveau = 1 ORDER BY Lidnummer, Niveau");
    const auto tekst = [](sqlite3_stmt *s, int c) {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    };
    const auto van = [](sqlite3_stmt *s, const QByteArray &lid) {
        return sqlite3_column_bytes(s, 0) == lid.size() &&
               std::memcmp(sqlite3_column_text(s, 0), lid.constData(), size_t(lid.size())) == 0;
    };
    Rij totaal;
    totaal.lid = "99999999";
    totaal.speler = true;
    totaal.invlieg = 0;
    int spelers = 0;
    bool meer2 = sqlite3_step(s2) == SQLITE_ROW;
    while (sqlite3_step(s1) == SQLITE_ROW) {
        Rij &r = rijen.emplace_back();
        r.lid = tekst(s1, 0);
        r.naam = tekst(s1, 1);
        const int mee = sqlite3_column_int(s1, 2);
        const bool invlieg = sqlite3_column_bytes(s1, 3) == 1 && sqlite3_column_text(s1, 3)[0] == '1';
        for (; meer2 && van(s2, r.lid); meer2 = sqlite3_step(s2) == SQLITE_ROW) {
            if (invlieg)
                continue;
            ++spelers;
            r.speler = true;
            r.mee = sqlite3_column_int(s2, 1);
            r.uitslagen = sqlite3_column_int(s2, 2);
            r.invlieg = mee > r.mee ? mee - r.mee : 0;
            totaal.invlieg += r.invlieg;
            totaal.mee += r.mee;
            totaal.uitslagen += r.uitslagen;
            for (int i = 1; i <= 25; ++i) {
                r.p[std::size_t(i)] = sqlite3_column_int(s2, 2 + i);
                totaal.p[std::size_t(i)] += r.p[std::size_t(i)];
            }
        }
        if (invlieg) {
            r.invlieg = mee;
            totaal.invlieg += mee;
        }
    }
    totaal.naam = "Totaal:   " + QByteArray::number(spelers);
    rijen.push_back(totaal);
    for (sqlite3_stmt *st : {s1, s2})
        sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);

    const QByteArray nieuwPad = QFile::encodeName(pad + QStringLiteral(".new~"));
    QFile::remove(QFile::decodeName(nieuwPad));
    sqlite3 *nieuw = nullptr;
    check(sqlite3_open_v2(nieuwPad.constData(), &nieuw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), nieuw,
          "create");
    check(sqlite3_exec(nieuw, structuur.constData(), nullptr, nullptr, nullptr), nieuw, "create table");
    sqlite3_close(nieuw);
    QFile::remove(pad);
    QFile::rename(QFile::decodeName(nieuwPad), pad);

    check(sqlite3_open_v2(QFile::encodeName(pad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    check(sqlite3_exec(db, "PRAGMA main.cache_size = -65536", nullptr, nullptr, nullptr), db, "cache");
    QString vragen = QStringLiteral("?");
    for (int c = 2; c <= 30; ++c)
        vragen += QStringLiteral(", ?");
    sqlite3_stmt *in = prepare(db, "INSERT INTO \"~TmpVerz\" VALUES (" + vragen + ")");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    for (const Rij &r : rijen) {
        sqlite3_bind_text(in, 1, r.lid.constData(), int(r.lid.size()), SQLITE_STATIC);
        sqlite3_bind_text(in, 2, r.naam.constData(), int(r.naam.size()), SQLITE_STATIC);
        for (int c = 3; c <= 30; ++c)
            sqlite3_bind_null(in, c);
        if (r.invlieg >= 0)
            sqlite3_bind_int(in, 3, r.invlieg);
        if (r.speler) {
            sqlite3_bind_int(in, 4, r.uitslagen);
            sqlite3_bind_int(in, 5, r.mee);
            for (int i = 1; i <= 25; ++i)
                sqlite3_bind_int(in, 5 + i, r.p[std::size_t(i)]);
        }
        check(sqlite3_step(in), db, "insert");
        sqlite3_reset(in);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_finalize(in);
    sqlite3_close(db);
    return totaal.mee;
}

// ----- the engine's totals, read from its text -----

// An amount as the statements show it ("12345.67", blank for 0).
qint64 bedrag(const QString &tekst)
{
    QString t = tekst.trimmed();
    return t.isEmpty() ? 0 : qint64(t.remove(QLatin1Char('.')).toLongLong());
}

// Amounts written side by side, each right-aligned in 7 unless it is
// wider ("12345.67" takes 8 and touches the next).
std::vector<qint64> bedragenAaneen(QStringView tekst)
{
    std::vector<qint64> uit;
    qsizetype i = 0;
    while (i < tekst.size()) {
        qsizetype j = i;
        while (j < tekst.size() && j - i < 7 && tekst[j] == QLatin1Char(' '))
            ++j;
        if (j - i == 7) {
            uit.push_back(0);
            i = j;
            continue;
        }
        const qsizetype punt = tekst.indexOf(QLatin1Char('.'), j);
        const qsizetype einde = qMin(tekst.size(), qMax(i + 7, punt + 3));
        uit.push_back(bedrag(tekst.mid(i, einde - i).toString()));
        i = einde;
    }
    return uit;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchRun run;
    BenchVlucht vlucht;
    vlucht.maakClubtabellen(run.dm);
    for (Table *t : {&run.dm.tbUDP1, &run.dm.tbUDP2, &run.dm.tbUDP3, &run.dm.tbUDP4})
        t->ensureOpen();
    vlucht.vulVlucht(run.dm, false);
    maakVerschillen(run.dm, vlucht);
    maakTarieven(run.dm);
    run.instellingen.cbVrachtkostenNiveau.ItemIndex = 0;

    TotaalStaat staat(run.ctx);
    staat.SetVluchtcode(QStringLiteral("A12"));
    staat.VulNiveaus();
    Verzamelstaat verzamel(run.ctx);
    verzamel.SetVluchtcode(QStringLiteral("A12"));
    // The statement once before the rounds, for the structure of its table,
    // which the limit makes its own from.
    verzamel.MaakVerzamelstaat(1, true);
    const QString verzamelPad = run.dm.tbVerzamelstaat.filePath();
    const QString verzamelGrensPad = QStringLiteral("Grens/") + QFileInfo(verzamelPad).fileName();
    QDir().mkpath(QStringLiteral("Grens"));
    QByteArray verzamelStructuur;
    {
        sqlite3 *db = nullptr;
        check(sqlite3_open_v2(QFile::encodeName(verzamelPad).constData(), &db, SQLITE_OPEN_READONLY, nullptr), db,
              "open");
        sqlite3_stmt *s = prepare(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table'"));
        check(sqlite3_step(s), db, "structure");
        verzamelStructuur = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }

    QTextStream out(stdout);
    Grens::Bank bank(out);
    out << "statements of " << vlucht.deelnemers << " participants, " << vlucht.deelnemers * vlucht.duivenPerDeelnemer
        << " pigeons\n";
    Grens::Rij &perNiveauRij = bank.rij(QStringLiteral("per level"));
    Grens::Rij &alleRij = bank.rij(QStringLiteral("all levels"));
    Grens::Rij &strokenRij = bank.rij(QStringLiteral("per member"));
    Grens::Rij &zluRij = bank.rij(QStringLiteral("ZLU"));
    Grens::Rij &verzamelRij = bank.rij(QStringLiteral("collection"));
    for (int ronde = 0; ronde < kRondes; ++ronde) {
        QStringList perNiveau, alle, zlu, stroken;
        const auto bereid = [&]() {
            staat.LeesTarieven();
            staat.LeesVlucht();
        };
        Totalen verwacht;
        const auto limiet = [&] { verwacht = grens(); };
        if (bank.ronde(
                perNiveauRij, ronde,
                [&] {
                    bereid();
                    perNiveau = staat.StaatPerNiveau(1, false);
                },
                limiet)) {
            // Every amount of the level-1 total is set, so the line's parts
            // are all there.
            const QStringList delen = perNiveau.last().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool gelijk = delen.size() == 13 && delen[1].toInt() == verwacht.dln && delen[3].toInt() == verwacht.mee &&
                          delen[4].toInt() == verwacht.inv;
            for (int k = 0; gelijk && k < 8; ++k)
                gelijk = bedrag(delen[5 + k]) == verwacht.niveau1[std::size_t(k)];
            bank.vergelijk(perNiveauRij, gelijk, QStringLiteral("the total line of level 1: ") + perNiveau.last());
        }
        if (bank.ronde(
                alleRij, ronde,
                [&] {
                    bereid();
                    alle = staat.StaatAlleNiveaus();
                },
                limiet)) {
            const std::vector<qint64> kolommen = bedragenAaneen(QStringView(alle.last()).mid(31));
            bool gelijk = kolommen.size() == kNiveaus + 1 && kolommen.back() == verwacht.alle;
            for (int l = 1; gelijk && l <= kNiveaus; ++l)
                gelijk = kolommen[std::size_t(l - 1)] == verwacht.kolom[std::size_t(l)];
            bank.vergelijk(alleRij, gelijk, QStringLiteral("the total line of all levels: ") + alle.last());
        }
        if (bank.ronde(
                strokenRij, ronde,
                [&] {
                    bereid();
                    stroken = TotaalStaat::StrokenOpScherm(staat.Afrekenstroken(QString(), QString()));
                },
                limiet)) {
            qint64 som = 0;
            for (qsizetype i = 25; i < stroken.size(); i += 26)
                som += bedrag(stroken[i].split(QLatin1Char(' '), Qt::SkipEmptyParts).last());
            bank.vergelijk(strokenRij, som == verwacht.stroken,
                           QStringLiteral("the strips add up to %1, the limit to %2").arg(som).arg(verwacht.stroken));
        }
        if (bank.ronde(
                zluRij, ronde,
                [&] {
                    bereid();
                    zlu = staat.StaatZLU();
                },
                limiet))
            bank.vergelijk(zluRij, bedrag(zlu.last().mid(85)) == verwacht.zlu,
                           QStringLiteral("the ZLU total line: ") + zlu.last());
        int grensMee = 0;
        if (bank.ronde(
                verzamelRij, ronde, [&] { verzamel.MaakVerzamelstaat(1, true); },
                [&] { grensMee = verzamelGrens(verzamelGrensPad, verzamelStructuur); })) {
            Table &t = run.dm.tbVerzamelstaat;
            t.last();
            bank.vergelijk(verzamelRij,
                           t.str(QStringLiteral("Lidnummer")) == QLatin1String("99999999") &&
                               t.integer(QStringLiteral("Mee")) == grensMee,
                           QStringLiteral("the totals row of the collection statement"));
            bank.vergelijk(verzamelRij, Grens::inhoud(verzamelPad) == Grens::inhoud(verzamelGrensPad),
                           QStringLiteral("the rows of the collection statement"));
        }
    }
    if (run.msg.shown != 0)
        bank.faalBank(QStringLiteral("a statement showed a message: ") + run.msg.laatste);
    return bank.einde();
}
