// The performance overviews over a season of 20 flights, each of 500
// participants with 10 clocked pigeons, computed by the real calculator.
// Two ratios, measured in the same run, the two sides in turn:
//
// - the merge's own part (the rows of every computed flight, taken from its
//   pigeons table, "~uitslag" and "TmpUitsl.db", into a new "~Prestat.db"
//   built beside the old one and put in its place) against its limit: the
//   same reads through SQLite's C interface and of the same file, the same
//   rows inserted through the C interface into a new file beside the old
//   one with the same cache and durability, committed once and renamed over
//   the old file. The 20 computations that both sides need are run once a
//   round, each flight's before both sides take its rows in turn, and left
//   out of both times. Before the rounds, the whole merge
//   (PrestatieSamenvoeging::Samenvoegen) must leave the table that the
//   rounds' own part leaves; in every round both tables must hold it.
// - the overview of a member (PrestatieOverzicht::Maak) against reading that
//   member's rows through the C interface with one prepared statement; the
//   overview must hold a flight line for every row read.
//
//   prestaties_bench [rounds] [flights] (default 5 rounds of 20 flights)
#include "benchrun.h"
#include "grens.h"
#include "rekenvlucht.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "overviews/prestaties.h"
#include "results/uitslagberekening.h"
#include "results/uitslagregel.h"
#include "udp/tudp.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
namespace {

int g_vluchten = 20; // a smaller season when asked, for profiling
constexpr int kDeelnemers = 500;
constexpr int kDuiven = 10;

QString code(int v)
{
    return QStringLiteral("A%1").arg(v + 1, 2, 10, QLatin1Char('0'));
}

// Flight v is released on May 3 + v at 09:30.
int dag(int v)
{
    return 3 + v;
}

void maakSeizoen(BenchRun &run)
{
    TDM &dm = run.dm;
    // The club's members and release site; the flights are our own.
    BenchVlucht{kDeelnemers, kDuiven, 1}.maakClubtabellen(dm);
    for (dm.tbLossingen.first(); !dm.tbLossingen.eof();)
        dm.tbLossingen.del();
    for (int v = 0; v < g_vluchten; ++v) {
        Table &l = dm.tbLossingen;
        l.insert();
        l.setValue("Vluchtcode", code(v));
        l.setValue("LosJaar", "2025");
        l.setValue("LosMaand", "05");
        l.setValue("LosDag", twee(dag(v)));
        l.setValue("LosUur", "09");
        l.setValue("LosMinuut", "30");
        l.setValue("Losplaats", "Quievrain");
        l.setValue("Weer", "Zonnig");
        l.setValue("Prijsverhouding", 4);
        l.setValue("LossingsSoort", 1);
        l.post();

        TUdp udp(run.ctx);
        udp.InitLezen();
        for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
            ds->setEnabled(false);
        // Every pigeon on the clock; one in ten stays out.
        Klokking klokking;
        klokking.duiven = kDuiven;
        klokking.dag = dag(v);
        klokking.spreiding = v * 97;
        klokking.geklokt = [v](int d, int g) { return (d + g + v) % 10 != 0; };
        klokking.vakAltijd = true;
        vulVlucht(dm, kDeelnemers, klokking);
        udp.MaakUDPW(QStringLiteral("Data/QXDN") + code(v), code(v));
    }
}

// ----- the merge's own part -------------------------------------------------------------------

// The flights in merge order: code and position.
QStringList volgorde(BenchRun &run)
{
    QStringList teksten;
    for (const QString &r : DatumVluchten(run.dm.tbLossingen))
        teksten << Volgordetekst(r);
    teksten.sort();
    QStringList v;
    for (const QString &t : std::as_const(teksten))
        v << t.mid(8, 3);
    return v;
}

// One flight computed as the merge computes it; false when it reported
// anything. Its time is no part of the merge's own.
bool bereken(BenchRun &run, UitslagBerekening &berekening, const QString &vlucht, int &duiven)
{
    berekening.InitUitslagModule();
    berekening.SetVluchtcode(vlucht);
    berekening.HerberekenUitslag();
    duiven = berekening.GetAantalDuiven();
    return berekening.GetFoutrapport().isEmpty();
}

// The project's own part of the merge, as Samenvoegen runs it: the new
// table beside the old, each computed flight's rows, the new table put in
// place.
struct EigenDeel
{
    BenchRun &run;
    std::optional<TableRebuild> nieuw;
    std::optional<TableTransaction> transactie;

    void begin()
    {
        Table &prestaties = run.dm.tbPrestaties;
        prestaties.close();
        prestaties.setFolder(run.hoofd.GetDatamap());
        nieuw.emplace(prestaties);
        transactie.emplace(std::initializer_list<Table *>{&nieuw->table()});
    }
    void vlucht(const QString &code, int j, int duiven)
    {
        Grens::eis(PrestatieSamenvoeging::VoegVluchtToe(run.dm, run.hoofd.GetProgrammamap(), nieuw->table(), code, j,
                                                        duiven, nullptr),
                   QStringLiteral("VoegVluchtToe gave false for ") + code);
    }
    void einde()
    {
        transactie->commit();
        nieuw->commit();
        transactie.reset();
        nieuw.reset();
    }
};

// ----- its limit through the C interface ---------------------------------------------------------

// A pigeon by member and ring: 8 characters of the member, the ring's 9
// with its trailing blanks dropped and blanks after it.
struct Sleutel
{
    std::array<char, 17> b;
    bool operator==(const Sleutel &) const = default;
};

struct SleutelHash
{
    size_t operator()(const Sleutel &k) const noexcept
    {
        return std::hash<std::string_view>{}(std::string_view(k.b.data(), k.b.size()));
    }
};

Sleutel sleutel(const char *lid, int lidLengte, const char *ring, int ringLengte)
{
    Sleutel k;
    k.b.fill(' ');
    std::copy(lid, lid + std::min(lidLengte, 8), k.b.begin());
    while (ringLengte > 0 && ring[ringLengte - 1] == ' ')
        --ringLengte;
    std::copy(ring, ring + std::min(ringLengte, 9), k.b.begin() + 8);
    return k;
}

struct Rij
{
    Sleutel k;
    int lidLengte = 0, ringLengte = 0;
    int getekende = 0;
    double afstand = 0, snelheid = 0;
    int plaats = 0;
    double punten = 0, bedrag = 0;
};

// A number of a result line: blank is 0, read in single precision with the
// decimal comma.
double getal(QByteArrayView veld)
{
    char room[16] = {};
    std::copy(veld.begin(), veld.begin() + std::min<qsizetype>(veld.size(), 15), room);
    std::replace(room, room + 15, ',', '.');
    return double(std::strtof(room, nullptr));
}

// The limit's handles on the flight's work files.
struct GrensBestanden
{
    Grens::Db udp4{QStringLiteral("UDP4.db")};
    Grens::Db uitslag{QStringLiteral("TmpUitsl.db")};
    sqlite3_stmt *duiven = Grens::prepare(
        udp4, "SELECT Lidnummer, Getekende, RingJaar, RingNummer FROM UDP4 ORDER BY Lidnummer, Getekende");
    sqlite3_stmt *prijzen = Grens::prepare(
        uitslag, "SELECT Vernr, Lidnr, Ringnummer, Plaatscijfer, Punten, Bedrag FROM TmpUitsl ORDER BY Sleutel");
    ~GrensBestanden()
    {
        sqlite3_finalize(duiven);
        sqlite3_finalize(prijzen);
    }
};

const char *tekst(sqlite3_stmt *s, int c, int &lengte)
{
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
    lengte = sqlite3_column_bytes(s, c);
    return t;
}

// One flight's rows into the open new file, the least way.
void grensVlucht(GrensBestanden &b, sqlite3 *nieuw, sqlite3_stmt *invoegen, const QString &vlucht, int j, int duiven)
{
    std::vector<Rij> rijen;
    std::unordered_map<Sleutel, size_t, SleutelHash> index;
    rijen.reserve(size_t(kDeelnemers * kDuiven));
    index.reserve(size_t(kDeelnemers * kDuiven));
    while (sqlite3_step(b.duiven) == SQLITE_ROW) {
        Rij r;
        int lidLengte = 0, jaarLengte = 0, nummerLengte = 0;
        const char *lid = tekst(b.duiven, 0, lidLengte);
        const char *jaar = tekst(b.duiven, 2, jaarLengte);
        const char *nummer = tekst(b.duiven, 3, nummerLengte);
        char ring[16] = {jaarLengte > 1 ? jaar[1] : '0', '-'};
        nummerLengte = std::min(nummerLengte, 7);
        std::copy(nummer, nummer + nummerLengte, ring + 2);
        r.k = sleutel(lid, lidLengte, ring, 2 + nummerLengte);
        r.lidLengte = std::min(lidLengte, 8);
        r.ringLengte = 2 + nummerLengte;
        r.getekende = sqlite3_column_int(b.duiven, 1);
        if (index.emplace(r.k, rijen.size()).second)
            rijen.push_back(r);
    }
    sqlite3_reset(b.duiven);

    const QByteArray regels = Grens::leesBestand(FileNames::Uitslag);
    ByteLines lijnen(regels);
    for (QByteArrayView r; lijnen.next(r);) {
        if (r.size() < kUitslagregelLengte)
            continue;
        const auto veld = [&r](Uitslagregel::Veld v) { return uitslagveld(r, v); };
        char lid[8];
        std::copy(veld(Uitslagregel::Vereniging).begin(), veld(Uitslagregel::Vereniging).end(), lid);
        std::copy(veld(Uitslagregel::Lid).begin(), veld(Uitslagregel::Lid).end(), lid + 4);
        const QByteArrayView ring = veld(Uitslagregel::Ringnummer);
        const auto it = index.find(sleutel(lid, 8, ring.data(), int(ring.size())));
        if (it != index.end()) {
            rijen[it->second].afstand = getal(veld(Uitslagregel::Afstand));
            rijen[it->second].snelheid = getal(veld(Uitslagregel::SnelheidWerkelijk));
        }
    }

    while (sqlite3_step(b.prijzen) == SQLITE_ROW) {
        int vernrLengte = 0, lidnrLengte = 0, ringLengte = 0;
        const char *vernr = tekst(b.prijzen, 0, vernrLengte);
        const char *lidnr = tekst(b.prijzen, 1, lidnrLengte);
        const char *ring = tekst(b.prijzen, 2, ringLengte);
        char lid[8];
        std::copy(vernr, vernr + std::min(vernrLengte, 4), lid);
        std::copy(lidnr, lidnr + std::min(lidnrLengte, 4), lid + std::min(vernrLengte, 4));
        const auto it = index.find(sleutel(lid, std::min(vernrLengte, 4) + std::min(lidnrLengte, 4), ring, ringLengte));
        if (it == index.end())
            continue;
        rijen[it->second].plaats = sqlite3_column_int(b.prijzen, 3);
        rijen[it->second].punten = sqlite3_column_double(b.prijzen, 4);
        rijen[it->second].bedrag = sqlite3_column_double(b.prijzen, 5);
    }
    sqlite3_reset(b.prijzen);

    const QByteArray code = vlucht.toUtf8();
    sqlite3_bind_int(invoegen, 3, j);
    sqlite3_bind_text(invoegen, 4, code.constData(), int(code.size()), SQLITE_STATIC);
    sqlite3_bind_int(invoegen, 5, 0);
    sqlite3_bind_int(invoegen, 9, duiven);
    for (const Rij &r : rijen) {
        sqlite3_bind_text(invoegen, 1, r.k.b.data(), r.lidLengte, SQLITE_STATIC);
        sqlite3_bind_text(invoegen, 2, r.k.b.data() + 8, r.ringLengte, SQLITE_STATIC);
        sqlite3_bind_int(invoegen, 6, r.getekende);
        sqlite3_bind_double(invoegen, 7, r.afstand);
        sqlite3_bind_double(invoegen, 8, r.snelheid);
        sqlite3_bind_int(invoegen, 10, r.plaats);
        sqlite3_bind_double(invoegen, 11, r.punten);
        sqlite3_bind_double(invoegen, 12, r.bedrag);
        Grens::check(sqlite3_step(invoegen), nieuw, "insert");
        sqlite3_reset(invoegen);
    }
}

// The statements that make the performance table, as its file holds them.
QList<QByteArray> schema(const QString &pad)
{
    Grens::Db db(pad);
    sqlite3_stmt *s = Grens::prepare(db, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
    QList<QByteArray> uit;
    while (sqlite3_step(s) == SQLITE_ROW)
        uit << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return uit;
}

// The limit's part: the new file beside the old through the C interface,
// each flight's rows, committed once and renamed over the old file.
struct GrensDeel
{
    QString pad;
    const QList<QByteArray> &maak;
    QByteArray nieuwNaam = QFile::encodeName(pad + QStringLiteral(".new~"));
    sqlite3 *nieuw = nullptr;
    sqlite3_stmt *invoegen = nullptr;

    ~GrensDeel() { sluit(); }
    void sluit()
    {
        sqlite3_finalize(invoegen);
        sqlite3_close(nieuw);
        invoegen = nullptr;
        nieuw = nullptr;
    }
    void begin()
    {
        std::remove(nieuwNaam.constData());
        Grens::check(sqlite3_open_v2(nieuwNaam.constData(), &nieuw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
                     nieuw, "open");
        Grens::pragmas(nieuw, "main");
        for (const QByteArray &sql : maak)
            Grens::exec(nieuw, sql);
        invoegen = Grens::prepare(nieuw, "INSERT INTO \"~Prestat\" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Grens::exec(nieuw, "BEGIN");
    }
    void vlucht(const QString &code, int j, int duiven)
    {
        // The flight's files as the computation left them, opened as the
        // table layer has them open.
        GrensBestanden bestanden;
        grensVlucht(bestanden, nieuw, invoegen, code, j, duiven);
    }
    void einde()
    {
        Grens::exec(nieuw, "COMMIT");
        sluit();
        Grens::eis(std::rename(nieuwNaam.constData(), QFile::encodeName(pad).constData()) == 0,
                   QStringLiteral("cannot rename ") + QString::fromLocal8Bit(nieuwNaam));
    }
};

// ----- the overview of a member against its rows through the C interface ----------------------

void bindTekst(sqlite3_stmt *s, int i, const QString &tekst)
{
    sqlite3_bind_text16(s, i, tekst.utf16(), int(tekst.size() * 2), SQLITE_STATIC);
}

double overzichten(BenchRun &run, const std::vector<int> &leden, std::vector<int> &regels)
{
    // The merge left the table in the data folder.
    PrestatieOverzicht overzicht(run.dm);
    QElapsedTimer klok;
    klok.start();
    regels.clear();
    for (int d : leden) {
        const QStringList lijnen = overzicht.Maak(Lidnummer::Uit(lidnummer(d)),
                                                  PrestatieLid{QStringLiteral("Liefhebber"), {}, {}, {}});
        regels.push_back(int(std::count_if(lijnen.cbegin(), lijnen.cend(), [](const QString &l) {
            return l.size() == 121 && l.startsWith(QLatin1String("  ")) && l.at(2).isDigit();
        })));
    }
    return klok.nsecsElapsed() / 1e9;
}

double rijenInC(sqlite3 *db, sqlite3_stmt *s, const std::vector<int> &leden, std::vector<int> &rijen)
{
    QElapsedTimer klok;
    klok.start();
    rijen.clear();
    qint64 som = 0;
    for (int d : leden) {
        const QString lid = lidnummer(d);
        bindTekst(s, 1, lid);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++n;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                    som += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                             sqlite3_column_bytes(s, c))
                               .size();
                else
                    som += qint64(sqlite3_column_double(s, c));
            }
        }
        sqlite3_reset(s);
        rijen.push_back(n);
    }
    if (som == 0)
        std::printf("(nothing read)\n");
    return klok.nsecsElapsed() / 1e9;
}

// The whole merge once: the table it leaves is the one that the rounds' own
// part must leave. False, with the failure told, when it left a flight out
// or showed a message.
bool heleSamenvoeging(BenchRun &run, Grens::Bank &bank)
{
    bank.bezig(QStringLiteral("the whole merge"));
    PrestatieSamenvoeging samenvoeging(run.ctx);
    samenvoeging.SetProgrammaBestanden(QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
    const auto uitkomst = samenvoeging.Samenvoegen(DatumVluchten(run.dm.tbLossingen), nullptr);
    run.dm.tbPrestaties.close();
    if (!uitkomst.foutVluchten.isEmpty() || uitkomst.gestopt || run.msg.shown != 0) {
        bank.faalBank(QStringLiteral("the whole merge left out %1 flights, messages shown %2: %3")
                          .arg(uitkomst.foutVluchten.size())
                          .arg(run.msg.shown)
                          .arg(run.msg.laatste));
        return false;
    }
    return true;
}

// The merge's own part, flight by flight after each flight's computation,
// against its C limit, which builds its table at grensPad (a copy of the old
// one); each round's tables are compared with geheel, the whole merge's.
void meetSamenvoegen(BenchRun &run, Grens::Bank &bank, int rondes, const QString &eigenPad, const QString &grensPad)
{
    const QByteArray geheel = Grens::inhoud(eigenPad);
    const QList<QByteArray> maak = schema(eigenPad);
    QDir().mkpath(QStringLiteral("Grens"));
    QFile::copy(eigenPad, grensPad); // the old table that the limit replaces
    const qint64 rijen = geheel.count('\n') - maak.size();

    Grens::Rij &samenvoegen = bank.rij(QStringLiteral("merge's own part (%1 rows) against its C limit").arg(rijen),
                                       Grens::kDoel, rijen, QStringLiteral("row"));
    {
        UitslagBerekening berekening(run.ctx);
        berekening.SetProgrammaBestanden(QFileInfo(QStringLiteral(HERLEI_PROGRAMMA)).absolutePath());
        const QStringList vluchten = volgorde(run);
        EigenDeel eigen{run, {}, {}};
        GrensDeel grens{grensPad, maak};
        for (int r = 0; r < rondes; ++r) {
            // The limit first in every other round.
            const Grens::Kant eerste = r % 2 ? Grens::Kant::Grens : Grens::Kant::Project;
            const Grens::Kant tweede = r % 2 ? Grens::Kant::Project : Grens::Kant::Grens;
            const auto stap = [&](Grens::Kant kant, auto &&eigenWerk, auto &&grensWerk) {
                return kant == Grens::Kant::Project ? bank.deel(samenvoegen, kant, eigenWerk)
                                                    : bank.deel(samenvoegen, kant, grensWerk);
            };
            const auto beide = [&](auto &&eigenWerk, auto &&grensWerk) {
                return stap(eerste, eigenWerk, grensWerk) && stap(tweede, eigenWerk, grensWerk);
            };
            bool goed = beide([&] { eigen.begin(); }, [&] { grens.begin(); });
            for (int j = 0; goed && j < vluchten.size(); ++j) {
                int duiven = 0;
                bank.bezig(QStringLiteral("the computation of flight ") + vluchten[j]);
                if (!bereken(run, berekening, vluchten[j], duiven)) {
                    bank.faal(samenvoegen, Grens::Kant::Project,
                              QStringLiteral("the computation of %1 reported: %2")
                                  .arg(vluchten[j], berekening.GetFoutrapport().value(0)));
                    break;
                }
                goed = beide([&] { eigen.vlucht(vluchten[j], j, duiven); },
                             [&] { grens.vlucht(vluchten[j], j, duiven); });
            }
            goed = goed && beide([&] { eigen.einde(); }, [&] { grens.einde(); });
            goed = bank.sluit(samenvoegen, eerste) && bank.sluit(samenvoegen, tweede) && goed;
            if (!goed)
                break;
            if (run.msg.shown != 0) {
                bank.faal(samenvoegen, Grens::Kant::Project, QStringLiteral("a message was shown: ") + run.msg.laatste);
                break;
            }
            const QByteArray samengevoegd = Grens::inhoud(eigenPad);
            if (!bank.vergelijk(samenvoegen, samengevoegd == geheel,
                                QStringLiteral("the tables of the merge's steps and of the whole merge")) ||
                !bank.vergelijk(samenvoegen, Grens::inhoud(grensPad) == geheel,
                                QStringLiteral("the tables of the merge and of the limit")))
                break;
        }
    }
    bank.druk(samenvoegen);
}

// The overviews of every fifth member, many times over so that the times
// are long enough to measure, against reading their rows through C.
void meetOverzicht(BenchRun &run, Grens::Bank &bank, int rondes, const QString &eigenPad)
{
    std::vector<int> leden;
    for (int herhaling = 0; herhaling < 20; ++herhaling)
        for (int d = 0; d < kDeelnemers; d += 5)
            leden.push_back(d);
    Grens::Db db(eigenPad);
    sqlite3_stmt *s = Grens::prepare(db, "SELECT * FROM \"~Prestat\" WHERE Lidnummer = ? ORDER BY Lidnummer, "
                                         "Ringnummer, VluchtVolgnr, Vluchtcode, Volgnr");
    Grens::Rij &overzicht = bank.rij(
        QStringLiteral("overview of a member (%1 overviews) against its rows through C").arg(leden.size()), 3.0);
    for (int r = 0; r < rondes; ++r) {
        std::vector<int> regels, rijenGelezen;
        if (!bank.ronde(
                overzicht, r, [&] { overzichten(run, leden, regels); }, [&] { rijenInC(db, s, leden, rijenGelezen); }))
            break;
        if (!bank.vergelijk(overzicht, regels == rijenGelezen,
                            QStringLiteral("the overviews' flight lines and the rows read")))
            break;
    }
    sqlite3_finalize(s);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rondes = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
    if (argc > 2)
        g_vluchten = std::clamp(std::atoi(argv[2]), 1, 28);
    BenchRun run;
    run.instellingen.edStartpunten = "1000";
    run.instellingen.edEindpunten = "100";
    maakSeizoen(run);
    std::printf("season: %d flights of %d participants with %d pigeons each\n", g_vluchten, kDeelnemers, kDuiven);

    QTextStream out(stdout);
    Grens::Bank bank(out);
    if (!heleSamenvoeging(run, bank))
        return bank.einde();
    const QString eigenPad = QStringLiteral("Data/~Prestat.db");
    meetSamenvoegen(run, bank, rondes, eigenPad, QStringLiteral("Grens/~Prestat.db"));
    meetOverzicht(run, bank, rondes, eigenPad);
    return bank.einde();
}
