// The financial statements and the collection statement of a national
// centre's flight (2,000 participants, 50,000 pigeons; every seventh a
// fly-in participant, every fifth entering 20 of his 25 at level 1, every
// third also playing level 11) against what SQLite allows, measured in the
// same run:
//
// - the statements: per level (level 1), all levels, per member (every
//   strip, as the screen shows them) and ZLU, each as the form builds it:
//   the tariffs and the flight tables read into memory, then the lines;
// - the collection statement of level 1: "~TmpVerz.DB" made anew and
//   filled;
// - the limit of a statement: the tariffs and one ordered read of UDP1,
//   UDP2 and UDP3 through SQLite's C interface, opened as the table layer
//   opens its files and kept open from round to round as it keeps its own,
//   then the same lines built as plain bytes; of the collection statement
//   the same read plus the same rows written into a table file made the
//   same way, in one transaction.
//
// Both sides' outputs must be equal, every line of a statement and every
// row of the collection statement. Prints min and median and their ratios
// over five rounds beside the target, in wall-clock and in processor time.
#include "benchrun.h"
#include "grens.h"

#include "base/tabledef.h"
#include "overviews/totaalstaat.h"
#include "overviews/verzamelstaat.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <string>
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

// The lines of a statement, as plain bytes.
using Regels = std::vector<std::string>;

struct Niveau
{
    bool aanwezig = false;
    int mee = 0, uitslagen = 0;
    std::array<int, kPoules + 1> p{};
};
struct Deelnemer
{
    std::string lid, naam;
    int mee = 0;
    bool invlieg = false;
    int klokken = 0;
    std::array<Niveau, kNiveaus + 1> niveaus{};
};

// The money columns of a line, in their order.
enum Kolom { Inleg, Uitslag, Klok, Vracht, Rekenen, Onkost, Poules, Totaal, AantalKolommen };
using Bedragen = std::array<qint64, AantalKolommen>;

// The charges of an ordinary participant's level row beside the freight,
// with their total; clocks and poules also without pigeons unless
// alleenMetDuiven (the strip).
Bedragen heffing(const Tarief &t, const Niveau &n, int klokken, bool alleenMetDuiven, qint64 vracht)
{
    Bedragen b{};
    if (n.mee > 0) {
        b[Inleg] = t.inlegLiefh + qint64(t.inlegDuif) * n.mee;
        b[Onkost] = t.onkostLiefh + qint64(t.onkostDuif) * n.mee;
    }
    b[Uitslag] = qint64(t.uitslag) * n.uitslagen;
    b[Rekenen] = qint64(t.rekenen) * n.mee;
    if (n.mee > 0 || !alleenMetDuiven) {
        b[Klok] = qint64(t.klok) * klokken;
        for (int i = 1; i <= kPoules; ++i)
            b[Poules] += qint64(n.p[std::size_t(i)]) * t.poule[std::size_t(i)];
    }
    b[Vracht] = vracht;
    for (int k = Inleg; k < Totaal; ++k)
        b[Totaal] += b[std::size_t(k)];
    return b;
}

void spaties(std::string &r, qsizetype n)
{
    if (n > 0)
        r.append(std::size_t(n), ' ');
}

// A whole number right-aligned in breedte, a longer one whole; blank for 0
// when leegBijNul.
void getal(std::string &r, qint64 n, int breedte, bool leegBijNul)
{
    char b[24];
    const qsizetype lengte = leegBijNul && n == 0 ? 0 : std::to_chars(b, b + sizeof b, n).ptr - b;
    spaties(r, breedte - lengte);
    r.append(b, std::size_t(lengte));
}

// Cents as "1234.56", right-aligned in 7 (a longer one whole), then to
// breedte; a negative amount takes its sign behind; blank for 0.
void bedrag(std::string &r, qint64 centen, int breedte = 7)
{
    if (centen == 0)
        return spaties(r, breedte);
    const quint64 a = centen < 0 ? 0 - quint64(centen) : quint64(centen);
    char b[32];
    char *p = std::to_chars(b, b + 24, a / 100).ptr;
    *p++ = '.';
    *p++ = char('0' + a % 100 / 10);
    *p++ = char('0' + a % 10);
    const qsizetype lengte = p - b;
    spaties(r, qMax<qsizetype>(0, 7 - lengte) + qMax<qsizetype>(0, breedte - qMax<qsizetype>(7, lengte) - (centen < 0)));
    r.append(b, std::size_t(lengte));
    if (centen < 0)
        r += '-';
}

// The member number shown as "NNNN.NNNN", then the name left-aligned in 20
// characters as a QString counts them (UTF-16 units), a longer one whole.
void lidEnNaam(std::string &r, const Deelnemer &d)
{
    r.append(d.lid, 0, 4);
    r += '.';
    r.append(d.lid, qMin<std::size_t>(4, d.lid.size()), 4);
    r += "  ";
    r += d.naam;
    qsizetype eenheden = 0;
    for (const char c : d.naam)
        eenheden += (c & 0xC0) == 0x80 ? 0 : (static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1);
    spaties(r, 20 - eenheden);
}

void bedragen(std::string &r, const Bedragen &b, int breedte = 7)
{
    for (qint64 w : b) {
        r += ' ';
        bedrag(r, w, breedte);
    }
}

// The limit's side of the financial statements. Its connection and
// statements are made once, before the rounds, as the table layer keeps its
// own; each round reads the tariffs and the flight anew in one transaction
// (lees) and then builds a statement's lines from them.
class Grensstaat
{
public:
    Grensstaat()
        : m_db(QStringLiteral("UDP1.db"), {{QStringLiteral("UDP2.db"), "u2"},
                                           {QStringLiteral("UDP3.db"), "u3"},
                                           {QStringLiteral("~TmpKost.db"), "k"},
                                           {QStringLiteral("~PoulInl.DB"), "i"}})
    {
        QString p;
        for (int i = 1; i <= kPoules; ++i)
            p += QStringLiteral(", P%1").arg(i);
        m_kosten = m_db.prepare(QStringLiteral("SELECT Niveau, InlegDuif, InlegLiefh, Uitslag, Klok, Rekenen, "
                                               "OnkostDuif, OnkostLiefh FROM k.\"~TmpKost\""));
        m_inleg = m_db.prepare(QStringLiteral("SELECT Niveau, Poule, Inleg FROM i.\"~PoulInl\""));
        m_deelnemers = m_db.prepare(
            QStringLiteral("SELECT Lidnummer, Naam, Mee, Invliegduiven FROM main.UDP1 ORDER BY Lidnummer"));
        m_niveaus = m_db.prepare(QStringLiteral("SELECT Lidnummer, Niveau, Mee, Uitslagen") + p +
                                 QStringLiteral(" FROM u2.UDP2 ORDER BY Lidnummer, Niveau"));
        m_klokken = m_db.prepare(QStringLiteral("SELECT Lidnummer FROM u3.UDP3 ORDER BY Lidnummer, Kloknummer"));
        for (int l = 1; l <= kNiveaus; ++l)
            m_namen[std::size_t(l)] = "Niveau " + std::to_string(l);
        const std::string jaar = std::to_string(QDate::currentDate().year());
        m_club = "1234   Bench Ede";
        m_vlucht = "A12 Quievrain 15-06-" + jaar;
    }
    ~Grensstaat()
    {
        for (sqlite3_stmt *s : {m_kosten, m_inleg, m_deelnemers, m_niveaus, m_klokken})
            sqlite3_finalize(s);
    }
    Grensstaat(const Grensstaat &) = delete;
    Grensstaat &operator=(const Grensstaat &) = delete;

    // The tariffs (the freight on level 1, at the release's freight per
    // pigeon) and the participants merged with their level rows and clocks,
    // each table read once in key order.
    void lees()
    {
        Grens::exec(m_db, "BEGIN");
        std::array<std::array<int, kPoules + 1>, kNiveaus + 1> inleg{};
        for (sqlite3_reset(m_inleg); stap(m_inleg);) {
            const int n = sqlite3_column_int(m_inleg, 0), p = sqlite3_column_int(m_inleg, 1);
            if (n >= 1 && n <= kNiveaus && p >= 1 && p <= kPoules)
                inleg[std::size_t(n)][std::size_t(p)] = sqlite3_column_int(m_inleg, 2);
        }
        m_tarief = {};
        for (sqlite3_reset(m_kosten); stap(m_kosten);) {
            const int n = sqlite3_column_int(m_kosten, 0);
            if (n < 1 || n > kNiveaus)
                continue;
            const auto veld = [this](int c) { return sqlite3_column_int(m_kosten, c); };
            m_tarief[std::size_t(n)] = {veld(1), veld(2), veld(3), veld(4),
                                        veld(5), veld(6), veld(7), inleg[std::size_t(n)]};
        }

        const auto tekst = [](sqlite3_stmt *s, int c) {
            return std::string(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                               std::size_t(sqlite3_column_bytes(s, c)));
        };
        // The key of a detail row against the participant's, without a copy.
        const auto van = [](sqlite3_stmt *s, const std::string &lid) {
            return std::size_t(sqlite3_column_bytes(s, 0)) == lid.size() &&
                   std::memcmp(sqlite3_column_text(s, 0), lid.data(), lid.size()) == 0;
        };
        m_deelnemersGelezen.clear();
        for (sqlite3_stmt *s : {m_deelnemers, m_niveaus, m_klokken})
            sqlite3_reset(s);
        bool meer2 = stap(m_niveaus);
        bool meer3 = stap(m_klokken);
        while (stap(m_deelnemers)) {
            Deelnemer &d = m_deelnemersGelezen.emplace_back();
            d.lid = tekst(m_deelnemers, 0);
            d.naam = tekst(m_deelnemers, 1);
            d.mee = sqlite3_column_int(m_deelnemers, 2);
            d.invlieg = sqlite3_column_bytes(m_deelnemers, 3) == 1 && sqlite3_column_text(m_deelnemers, 3)[0] == '1';
            for (; meer2 && van(m_niveaus, d.lid); meer2 = stap(m_niveaus)) {
                const int n = sqlite3_column_int(m_niveaus, 1);
                if (n < 1 || n > kNiveaus)
                    continue;
                Niveau &niv = d.niveaus[std::size_t(n)];
                niv.aanwezig = true;
                niv.mee = sqlite3_column_int(m_niveaus, 2);
                niv.uitslagen = sqlite3_column_int(m_niveaus, 3);
                for (int i = 1; i <= kPoules; ++i)
                    niv.p[std::size_t(i)] = sqlite3_column_int(m_niveaus, 3 + i);
            }
            for (; meer3 && van(m_klokken, d.lid); meer3 = stap(m_klokken))
                ++d.klokken;
        }
        Grens::exec(m_db, "COMMIT");
    }

    // Level 1, the freight level.
    Regels perNiveau() const
    {
        Regels r{" Totaalstaat   spelsoort: " + m_namen[1],
                 ' ' + m_club,
                 {},
                 ' ' + m_vlucht,
                 {},
                 " Lidnummer  Naam                 Mee Inv   Inleg Uitslag    Klok  Vracht Rek.gld. Onkost  Poules  "
                 "Totaal",
                 {}};
        r.reserve(m_deelnemersGelezen.size() + 9);
        int dln = 0, meeTotaal = 0, invTotaal = 0;
        Bedragen totaal{};
        for (const Deelnemer &d : m_deelnemersGelezen) {
            const qint64 vracht = qint64(kVrachtgeld) * d.mee;
            const Niveau &n = d.niveaus[1];
            Bedragen b{};
            b[Vracht] = b[Totaal] = vracht;
            int mee = 0, inv = 0;
            if (d.invlieg) {
                inv = d.mee;
            } else if (n.aanwezig) {
                b = heffing(m_tarief[1], n, d.klokken, false, vracht);
                mee = n.mee;
                dln += mee > 0;
                inv = d.mee > mee ? d.mee - mee : 0;
            }
            meeTotaal += mee;
            invTotaal += inv;
            for (std::size_t k = 0; k < b.size(); ++k)
                totaal[k] += b[k];
            std::string &regel = r.emplace_back();
            regel.reserve(110);
            regel += ' ';
            lidEnNaam(regel, d);
            regel += ' ';
            getal(regel, mee, 3, true);
            regel += ' ';
            getal(regel, inv, 3, true);
            bedragen(regel, b);
        }
        r.emplace_back();
        std::string &som = r.emplace_back(" Totaal     ");
        getal(som, dln, 3, false);
        som += " deelnemers       ";
        getal(som, meeTotaal, 3, true);
        som += ' ';
        getal(som, invTotaal, 3, true);
        bedragen(som, totaal);
        return r;
    }

    Regels alleNiveaus() const
    {
        std::string koppen = "Lidnummer  Naam                ";
        for (int l = 1; l <= kNiveaus; ++l) {
            const std::string kort = m_namen[std::size_t(l)].substr(0, 6);
            koppen += ' ';
            spaties(koppen, 6 - qsizetype(kort.size()));
            koppen += kort;
        }
        koppen += " Totaal";
        Regels r{"Totaalstaat alle niveau's   ", m_club, {}, m_vlucht, {}, koppen, {}};
        r.reserve(m_deelnemersGelezen.size() + 9);
        std::array<qint64, kNiveaus + 1> kolom{};
        for (const Deelnemer &d : m_deelnemersGelezen) {
            std::array<qint64, kNiveaus + 1> perNiveau{};
            perNiveau[1] = qint64(kVrachtgeld) * d.mee;
            for (int l = 1; l <= kNiveaus && !d.invlieg; ++l) {
                const Niveau &n = d.niveaus[std::size_t(l)];
                if (n.aanwezig)
                    perNiveau[std::size_t(l)] += heffing(m_tarief[std::size_t(l)], n, d.klokken, false, 0)[Totaal];
            }
            std::string &regel = r.emplace_back();
            regel.reserve(140);
            lidEnNaam(regel, d);
            qint64 som = 0;
            for (int l = 1; l <= kNiveaus; ++l) {
                bedrag(regel, perNiveau[std::size_t(l)]);
                som += perNiveau[std::size_t(l)];
                kolom[std::size_t(l)] += perNiveau[std::size_t(l)];
            }
            bedrag(regel, som);
            kolom[0] += som;
        }
        r.emplace_back();
        std::string &som = r.emplace_back("Totaal");
        spaties(som, 25);
        for (int l = 1; l <= kNiveaus; ++l)
            bedrag(som, kolom[std::size_t(l)]);
        bedrag(som, kolom[0]);
        return r;
    }

    // Every participant's strip, each led by its separator as the screen
    // shows them.
    Regels stroken() const
    {
        const std::string scheiding(90, '=');
        const std::string kop1 = " Totaalstaat    ", kop3 = ' ' + m_club, kop5 = ' ' + m_vlucht;
        const std::string kolommen =
            " Niveau     Mee Inv   Inleg Uitslag    Klok  Vracht Rek.gld. Onkost  Poules  Totaal";
        std::array<std::string, kNiveaus + 1> namen;
        for (int l = 1; l <= kNiveaus; ++l) {
            std::string &n = namen[std::size_t(l)];
            n = ' ' + m_namen[std::size_t(l)];
            spaties(n, 11 - qsizetype(n.size()));
            n += ' ';
        }
        Regels r;
        r.reserve(m_deelnemersGelezen.size() * 26);
        for (const Deelnemer &d : m_deelnemersGelezen) {
            r.push_back(scheiding);
            r.push_back(kop1);
            r.push_back(kop3);
            r.emplace_back();
            r.push_back(kop5);
            r.emplace_back();
            std::string &lid = r.emplace_back(" ");
            lidEnNaam(lid, d);
            r.emplace_back();
            r.push_back(kolommen);
            r.emplace_back();
            Bedragen som{};
            for (int l = 1; l <= kNiveaus; ++l) {
                const Niveau &n = d.niveaus[std::size_t(l)];
                const qint64 vracht = l == 1 ? qint64(kVrachtgeld) * d.mee : 0;
                Bedragen b{};
                b[Vracht] = b[Totaal] = vracht;
                int mee = 0, inv = 0;
                if (d.invlieg) {
                    inv = l == 1 ? d.mee : 0;
                } else if (n.aanwezig) {
                    b = heffing(m_tarief[std::size_t(l)], n, d.klokken, true, vracht);
                    mee = n.mee;
                    inv = l == 1 && d.mee > mee ? d.mee - mee : 0;
                }
                for (std::size_t k = 0; k < b.size(); ++k)
                    som[k] += b[k];
                std::string &regel = r.emplace_back(namen[std::size_t(l)]);
                regel.reserve(90);
                getal(regel, mee, 3, true);
                regel += ' ';
                getal(regel, inv, 3, true);
                bedragen(regel, b);
            }
            r.emplace_back();
            std::string &totaal = r.emplace_back(" Totaal");
            spaties(totaal, 12);
            bedragen(totaal, som);
        }
        return r;
    }

    // The levels 11, 13 and 14, none of them the freight level.
    Regels zlu() const
    {
        Regels r{"Totaalstaat ZLU  ",
                 "Inkorfcentrum " + m_club,
                 {},
                 m_vlucht,
                 {},
                 "Verband   Dln Mee Inv    Inleg  Uitslag     Klok   Vracht  Rek.gld.  Onkost   Poules   Totaal",
                 {}};
        qint64 generaal = 0;
        for (int l : {11, 13, 14}) {
            int dln = 0, mee = 0, inv = 0;
            Bedragen som{};
            for (const Deelnemer &d : m_deelnemersGelezen) {
                const Niveau &n = d.niveaus[std::size_t(l)];
                if (d.invlieg) {
                    inv += d.mee;
                } else if (n.aanwezig) {
                    const Bedragen b = heffing(m_tarief[std::size_t(l)], n, d.klokken, false, 0);
                    for (std::size_t k = 0; k < b.size(); ++k)
                        som[k] += b[k];
                    dln += n.mee > 0;
                    mee += n.mee;
                }
            }
            generaal += som[Totaal];
            std::string &regel = r.emplace_back();
            spaties(regel, 6 - qsizetype(m_namen[std::size_t(l)].size()));
            regel += m_namen[std::size_t(l)];
            regel.resize(10, ' ');
            getal(regel, dln, 3, false);
            regel += ' ';
            getal(regel, mee, 3, false);
            regel += ' ';
            getal(regel, inv, 3, false);
            bedragen(regel, som, 8);
        }
        r.emplace_back();
        std::string &totaal = r.emplace_back("Totaal");
        spaties(totaal, 79);
        bedrag(totaal, generaal, 8);
        return r;
    }

private:
    // The next row; false after the last, a failure thrown.
    bool stap(sqlite3_stmt *s)
    {
        const int rc = sqlite3_step(s);
        check(rc, m_db, "read");
        return rc == SQLITE_ROW;
    }

    Grens::Db m_db;
    sqlite3_stmt *m_kosten = nullptr, *m_inleg = nullptr;
    sqlite3_stmt *m_deelnemers = nullptr, *m_niveaus = nullptr, *m_klokken = nullptr;
    std::array<std::string, kNiveaus + 1> m_namen; // as "~PoulNiv.DB" holds none
    std::string m_club, m_vlucht;                  // the lines of the club and the release
    std::array<Tarief, kNiveaus + 1> m_tarief{};
    std::vector<Deelnemer> m_deelnemersGelezen;
};

// The project's lines against the limit's: empty when equal, else the
// first line that differs.
QString verschil(const QStringList &project, const Regels &grens)
{
    const qsizetype n = qMax(project.size(), qsizetype(grens.size()));
    for (qsizetype i = 0; i < n; ++i) {
        const QString g = i < qsizetype(grens.size()) ? QString::fromStdString(grens[std::size_t(i)]) : QString();
        if (i >= project.size() || i >= qsizetype(grens.size()) || project[i] != g)
            return QStringLiteral("line %1 of %2 (the limit's %3): \"%4\", the limit \"%5\"")
                .arg(i + 1)
                .arg(project.size())
                .arg(grens.size())
                .arg(project.value(i), g);
    }
    return {};
}

// The collection statement's limit: what the statement needs of the flight
// tables read in key order (the participants' number, name, pigeons and
// fly-in mark, their rows at level 1 with pigeons, result lists and poules
// 1 to 25) over a connection kept from round to round, the same rows
// written into a table file made new (beside the old one and renamed, as
// the table layer makes one) from the statement table's own structure, in
// one transaction; returns the totals row's pigeons entered.
class Verzamelgrens
{
public:
    Verzamelgrens(const QString &pad, const QByteArray &structuur)
        : m_pad(pad), m_structuur(structuur), m_db(QStringLiteral("UDP1.db"), {{QStringLiteral("UDP2.db"), "u2"}})
    {
        QString p;
        for (int i = 1; i <= 25; ++i)
            p += QStringLiteral(", P%1").arg(i);
        m_deelnemers = m_db.prepare(
            QStringLiteral("SELECT Lidnummer, Naam, Mee, Invliegduiven FROM main.UDP1 ORDER BY Lidnummer"));
        m_niveau = m_db.prepare(QStringLiteral("SELECT Lidnummer, Mee, Uitslagen") + p +
                                QStringLiteral(" FROM u2.UDP2 WHERE Niveau = 1 ORDER BY Lidnummer, Niveau"));
    }
    ~Verzamelgrens()
    {
        sqlite3_finalize(m_deelnemers);
        sqlite3_finalize(m_niveau);
    }
    Verzamelgrens(const Verzamelgrens &) = delete;
    Verzamelgrens &operator=(const Verzamelgrens &) = delete;

    int maak()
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
        const auto stap = [this](sqlite3_stmt *s) {
            const int rc = sqlite3_step(s);
            check(rc, m_db, "read");
            return rc == SQLITE_ROW;
        };
        const auto tekst = [](sqlite3_stmt *s, int c) {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
        };
        const auto van = [](sqlite3_stmt *s, const QByteArray &lid) {
            return sqlite3_column_bytes(s, 0) == lid.size() &&
                   std::memcmp(sqlite3_column_text(s, 0), lid.constData(), size_t(lid.size())) == 0;
        };
        Grens::exec(m_db, "BEGIN");
        sqlite3_reset(m_deelnemers);
        sqlite3_reset(m_niveau);
        Rij totaal;
        totaal.lid = "99999999";
        totaal.speler = true;
        totaal.invlieg = 0;
        int spelers = 0;
        bool meer2 = stap(m_niveau);
        while (stap(m_deelnemers)) {
            Rij &r = rijen.emplace_back();
            r.lid = tekst(m_deelnemers, 0);
            r.naam = tekst(m_deelnemers, 1);
            const int mee = sqlite3_column_int(m_deelnemers, 2);
            const bool invlieg = sqlite3_column_bytes(m_deelnemers, 3) == 1 &&
                                 sqlite3_column_text(m_deelnemers, 3)[0] == '1';
            for (; meer2 && van(m_niveau, r.lid); meer2 = stap(m_niveau)) {
                if (invlieg)
                    continue;
                ++spelers;
                r.speler = true;
                r.mee = sqlite3_column_int(m_niveau, 1);
                r.uitslagen = sqlite3_column_int(m_niveau, 2);
                r.invlieg = mee > r.mee ? mee - r.mee : 0;
                totaal.invlieg += r.invlieg;
                totaal.mee += r.mee;
                totaal.uitslagen += r.uitslagen;
                for (int i = 1; i <= 25; ++i) {
                    r.p[std::size_t(i)] = sqlite3_column_int(m_niveau, 2 + i);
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
        Grens::exec(m_db, "COMMIT");

        const QString nieuwPad = m_pad + QStringLiteral(".new~");
        QFile::remove(nieuwPad);
        {
            Grens::Db nieuw(nieuwPad, true);
            Grens::exec(nieuw, m_structuur);
        }
        QFile::remove(m_pad);
        QFile::rename(nieuwPad, m_pad);

        Grens::Db db(m_pad, false);
        QString vragen = QStringLiteral("?");
        for (int c = 2; c <= 30; ++c)
            vragen += QStringLiteral(", ?");
        sqlite3_stmt *in = db.prepare(QStringLiteral("INSERT INTO \"~TmpVerz\" VALUES (") + vragen + QLatin1Char(')'));
        Grens::exec(db, "BEGIN");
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
        Grens::exec(db, "COMMIT");
        sqlite3_finalize(in);
        return totaal.mee;
    }

private:
    QString m_pad;
    QByteArray m_structuur;
    Grens::Db m_db;
    sqlite3_stmt *m_deelnemers = nullptr, *m_niveau = nullptr;
};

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
        Grens::Db db(verzamelPad, false);
        sqlite3_stmt *s = db.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table'"));
        check(sqlite3_step(s), db, "structure");
        verzamelStructuur = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    Grensstaat grens;
    Verzamelgrens verzamelGrens(verzamelGrensPad, verzamelStructuur);

    QTextStream out(stdout);
    Grens::Bank bank(out);
    out << "statements of " << vlucht.deelnemers << " participants, " << vlucht.deelnemers * vlucht.duivenPerDeelnemer
        << " pigeons\n";
    // A statement's row: the form's reading and its lines against the
    // limit's, compared line by line.
    const auto statement = [&](Grens::Rij &rij, int ronde, const std::function<QStringList()> &project,
                               const std::function<Regels()> &limiet) {
        QStringList regels;
        Regels grensRegels;
        if (bank.ronde(
                rij, ronde,
                [&] {
                    staat.LeesTarieven();
                    staat.LeesVlucht();
                    regels = project();
                },
                [&] {
                    grens.lees();
                    grensRegels = limiet();
                })) {
            const QString anders = verschil(regels, grensRegels);
            bank.vergelijk(rij, anders.isEmpty(), QStringLiteral("the lines differ at ") + anders);
        }
    };
    Grens::Rij &perNiveauRij = bank.rij(QStringLiteral("per level"));
    Grens::Rij &alleRij = bank.rij(QStringLiteral("all levels"));
    Grens::Rij &strokenRij = bank.rij(QStringLiteral("per member"));
    Grens::Rij &zluRij = bank.rij(QStringLiteral("ZLU"));
    Grens::Rij &verzamelRij = bank.rij(QStringLiteral("collection"));
    for (int ronde = 0; ronde < kRondes; ++ronde) {
        statement(
            perNiveauRij, ronde, [&] { return staat.StaatPerNiveau(1, false); }, [&] { return grens.perNiveau(); });
        statement(
            alleRij, ronde, [&] { return staat.StaatAlleNiveaus(); }, [&] { return grens.alleNiveaus(); });
        statement(
            strokenRij, ronde, [&] { return TotaalStaat::StrokenOpScherm(staat.Afrekenstroken(QString(), QString())); },
            [&] { return grens.stroken(); });
        statement(
            zluRij, ronde, [&] { return staat.StaatZLU(); }, [&] { return grens.zlu(); });
        int grensMee = 0;
        if (bank.ronde(
                verzamelRij, ronde, [&] { verzamel.MaakVerzamelstaat(1, true); },
                [&] { grensMee = verzamelGrens.maak(); })) {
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
