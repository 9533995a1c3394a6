// A season of 30 flights for 2,000 fanciers of the own club, each flight
// with its member points files "QXPT" and "QXPH" and a pigeon points file
// "QXDK" of 20,000 placed pigeons. Computes through the standings engine
// every member standing (undesignated, designated, both, per loft, side by
// side), the pigeon standing of 999 champions and the summed tours of three
// tours of ten flights (members and pigeons), and measures in the same run
// the limit: the same files read whole and the same text keys of the
// rankings built and sorted with std::sort, with the same totals of the best
// flights. Both sides' rankings must be equal. Prints min and median and
// their ratios beside the target.
#include "benchrun.h"
#include "grens.h"

#include "base/textfile.h"
#include "overviews/kampstand.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The three tours take flights 1 to 10, 11 to 20 and 21 to 30 by fixed numbers, so this must stay
// 30. With 31 flights main would index a fourth tour that does not exist, while the limit's tours
// would still stop at flight 30.
constexpr int kVluchten = 30;
constexpr int kLeden = 2000;
// The ring number is l * 10 + d, so up to ten pigeons a fancier have numbers of their own across
// the club.
constexpr int kDuivenPerLid = 10;
// Flights that do not count, the worst ones first: 27 of the season's 30 count and 7 of a tour's
// 10.
constexpr int kVervallen = 3;
constexpr int kRondes = 5;
// The standings may take twice the time of sorting the same keys.
constexpr double kDoel = 2.0;

QString code(int vlucht)
{
    return QStringLiteral("A%1").arg(vlucht, 2, 10, QLatin1Char('0'));
}

// Seven digits with leading zeros, 250 as "0000250". The fixed width lets the limit read points by
// offset and compare them as text. Larger values are not cut and would shift the columns after
// them.
QString zeven(int waarde)
{
    return QString::number(waarde).rightJustified(7, QLatin1Char('0'));
}

void maakSeizoen(BenchRun &run)
{
    // The fixed seed repeats the same season on every run with the same standard library. Adding
    // or reordering draws below changes all the points that follow.
    std::mt19937 toeval(20250601);
    std::uniform_int_distribution<int> punten(1, 2500);
    std::uniform_int_distribution<int> kans(0, 9);
    for (int v = 1; v <= kVluchten; ++v) {
        QStringList qxpt, qxph, qxdk;
        for (int l = 1; l <= kLeden; ++l) {
            const QString lid = lidnummer(l);
            // Most fanciers score; some do not in a flight.
            const int o = kans(toeval) < 8 ? punten(toeval) : 0;
            // Both point values may be zero in the same flight. The line is still written, and the
            // limit passes over it when it reads that column.
            const int a = kans(toeval) < 6 ? punten(toeval) : 0;
            // Counted from 1, the values start at columns 9, 16 and 23, after the eight characters
            // of the fancier. These are the column numbers that ledenGrens is given.
            qxpt << lid + zeven(o) + zeven(a) + zeven(o + a);
            qxph << lid + zeven(o / 2) + QStringLiteral("0000000") + QStringLiteral("0000000");
            for (int d = 0; d < kDuivenPerLid; ++d) {
                const QString ring = QStringLiteral("%1-%2").arg(d % 10).arg(l * 10 + d, 7, 10, QLatin1Char('0'));
                // Fancier (8), ring (9), points (7) and mark (1) make 25 characters. Fancier 2
                // with d = 3 gets the ring "3-0000023". duivenGrens depends on these offsets.
                qxdk << lid + ring + zeven(punten(toeval)) + (d % 2 ? QStringLiteral("V") : QStringLiteral(" "));
            }
        }
        writeLines(QStringLiteral("Data/QXPT") + code(v), qxpt);
        writeLines(QStringLiteral("Data/QXPH") + code(v), qxph);
        writeLines(QStringLiteral("Data/QXDK") + code(v), qxdk);
    }
    Table &leden = run.dm.tbLeden;
    leden.create(true);
    leden.open();
    // One transaction holds all 2,000 inserts, and it is committed before the table is closed.
    TableTransaction tx{&leden};
    for (int l = 1; l <= kLeden; ++l) {
        leden.insert();
        leden.setValue(QStringLiteral("Vernr"), QStringLiteral("1234"));
        leden.setValue(QStringLiteral("Lidnr"), Lidnummer::Uit(lidnummer(l)).lidnr);
        leden.setValue(QStringLiteral("Naam"), QStringLiteral("Liefhebber %1").arg(l));
        leden.post();
    }
    tx.commit();
    leden.close();
}

// ----- the limit: read the files, build the text keys, sort them -----

using Stand = std::vector<std::pair<std::string, int>>; // key of the member or pigeon, total

// Reads exactly n digits without checking them, so the caller must point at a full zero-filled
// number: "0000250" gives 250.
int getal(const char *p, int n)
{
    int w = 0;
    for (int i = 0; i < n; ++i)
        w = w * 10 + (p[i] - '0');
    return w;
}

// Hands each line of club "1234" to the callback without copying it. The pointer is valid only
// during the call, since the bytes go when the function returns, so callbacks copy what they keep.
// Lines of other clubs and empty lines are passed over.
template <typename Regel>
void leesRegels(const QString &pad, Regel &&regel)
{
    const QByteArray bytes = readBytes(pad);
    const char *data = bytes.constData();
    const qsizetype n = bytes.size();
    for (qsizetype begin = 0; begin < n;) {
        const char *eind = static_cast<const char *>(std::memchr(data + begin, '\n', size_t(n - begin)));
        // Without a closing newline the last line runs to the end of the bytes, and begin becomes
        // n, which ends the loop.
        const qsizetype volgende = eind ? (eind - data) + 1 : n;
        qsizetype lengte = (eind ? eind - data : n) - begin;
        if (lengte > 0 && data[begin + lengte - 1] == '\r')
            --lengte;
        if (lengte >= 4 && std::memcmp(data + begin, "1234", 4) == 0)
            regel(data + begin, lengte);
        begin = volgende;
    }
}

// The text keys of the rankings as fixed-width character arrays, so that
// the limit sorts them without allocating.
template <size_t N>
using Sleutel = std::array<char, N>;

// Writes the number from its last digit backwards and fills with zeros on the left: 42 in width 7
// becomes "0000042". The value must not be negative, and digits beyond the width are lost.
template <size_t N>
void zet(Sleutel<N> &s, size_t op, int waarde, int breedte)
{
    for (int i = breedte - 1; i >= 0; --i, waarde /= 10)
        s[op + size_t(i)] = char('0' + waarde % 10);
}

// Ranks the fanciers over a range of flights in two sorts. The first puts each fancier's results
// together, best first, so that the best ones can be summed in one pass; the second orders the
// totals. kolom is the 1-based start of the points in the line.
Stand ledenGrens(int eerste, int laatste, const char *prefix, int kolom, int vervallen)
{
    // Lidnummer (8), 9999999 minus the points (7), the points (7), the flight (2).
    std::vector<Sleutel<24>> invoer;
    invoer.reserve(size_t(laatste - eerste + 1) * kLeden);
    for (int v = eerste; v <= laatste; ++v) {
        const int n = v - eerste + 1;
        leesRegels(QString::fromLatin1(prefix) + code(v), [&](const char *r, qsizetype) {
            const int p = getal(r + kolom - 1, 7);
            // A flight without points gives no key, so a fancier who never scores is absent from
            // the ranking instead of standing last with 0.
            if (p == 0)
                return;
            Sleutel<24> s;
            std::memcpy(s.data(), r, 8);
            // The complement makes an ascending text sort put high points first: 2500 becomes
            // "9997499" and 1000 becomes "9998999", which sorts after it. The plain points follow
            // in the key so that they can be read back.
            zet(s, 8, 9999999 - p, 7);
            std::memcpy(s.data() + 15, r + kolom - 1, 7);
            zet(s, 22, n, 2);
            invoer.push_back(s);
        });
    }
    std::sort(invoer.begin(), invoer.end());
    // At least one flight counts, even if the range is no longer than the number dropped.
    const int tellend = std::max(1, laatste - eerste + 1 - vervallen);
    // 9999999 minus the total (7), Lidnummer (8), the total (7).
    std::vector<Sleutel<22>> stand;
    for (size_t i = 0; i < invoer.size();) {
        const char *lid = invoer[i].data();
        Sleutel<22> s;
        std::memcpy(s.data() + 7, lid, 8);
        int totaal = 0;
        // This inner loop moves i on, which is why the outer loop has no step. Results ranked
        // beyond tellend are still consumed, though not added. With ten scores in a tour, ranks 0
        // to 6 count and 7 to 9 are dropped.
        for (int rang = 0; i < invoer.size() && std::memcmp(invoer[i].data(), s.data() + 7, 8) == 0; ++i, ++rang)
            if (rang < tellend)
                totaal += getal(invoer[i].data() + 15, 7);
        // Fanciers with equal totals fall into the order of their Lidnummer, the next part of the
        // key. Totals stay far below seven digits: 27 flights of at most 5,000 points make
        // 135,000.
        zet(s, 0, 9999999 - totaal, 7);
        zet(s, 15, totaal, 7);
        stand.push_back(s);
    }
    std::sort(stand.begin(), stand.end());
    Stand uit;
    uit.reserve(stand.size());
    for (const Sleutel<22> &s : stand)
        uit.emplace_back(std::string(s.data() + 7, 8), getal(s.data() + 15, 7));
    return uit;
}

struct Duif
{
    std::string sleutel;
    int totaal;
    int aantal;
};

// Works as ledenGrens does, but groups on fancier and ring together and also counts the flights
// that were added. It returns every pigeon with points and is not cut at the 999 champions of the
// settings.
std::vector<Duif> duivenGrens(int eerste, int laatste, int vervallen)
{
    // Lidnummer and ring (17), 9999999 minus the points (7), the points (7), the mark.
    std::vector<Sleutel<32>> invoer;
    invoer.reserve(size_t(laatste - eerste + 1) * kLeden * kDuivenPerLid);
    for (int v = eerste; v <= laatste; ++v) {
        leesRegels(QStringLiteral("Data/QXDK") + code(v), [&](const char *r, qsizetype lengte) {
            const int p = getal(r + 17, 7);
            if (p == 0)
                return;
            Sleutel<32> s;
            std::memcpy(s.data(), r, 17);
            zet(s, 17, 9999999 - p, 7);
            std::memcpy(s.data() + 24, r + 17, 7);
            // The mark is the last character of the key, so it only orders results of the same
            // pigeon with equal points. It cannot change a total or a count.
            s[31] = lengte >= 25 ? r[24] : ' ';
            invoer.push_back(s);
        });
    }
    std::sort(invoer.begin(), invoer.end());
    const int tellend = std::max(1, laatste - eerste + 1 - vervallen);
    // 9999999 minus the total (7), Lidnummer and ring (17), total (7), count (3).
    std::vector<Sleutel<34>> stand;
    for (size_t i = 0; i < invoer.size();) {
        Sleutel<34> s;
        std::memcpy(s.data() + 7, invoer[i].data(), 17);
        int totaal = 0, aantal = 0;
        for (int rang = 0; i < invoer.size() && std::memcmp(invoer[i].data(), s.data() + 7, 17) == 0; ++i, ++rang)
            if (rang < tellend) {
                totaal += getal(invoer[i].data() + 24, 7);
                // Only flights that entered the total are counted, so a pigeon with points in 29
                // flights of the season gets 27.
                ++aantal;
            }
        zet(s, 0, 9999999 - totaal, 7);
        zet(s, 24, totaal, 7);
        zet(s, 31, aantal, 3);
        stand.push_back(s);
    }
    std::sort(stand.begin(), stand.end());
    std::vector<Duif> uit;
    uit.reserve(stand.size());
    for (const Sleutel<34> &s : stand)
        uit.push_back({std::string(s.data() + 7, 17), getal(s.data() + 24, 7), getal(s.data() + 31, 3)});
    return uit;
}

// The worst flights are dropped within each tour before the tours are summed, so at most 3 x 7 =
// 21 flights count here against 27 in the season standing.
Stand tourenLedenGrens(int kolom)
{
    // Lidnummer (8) and the tour's total (7).
    std::vector<Sleutel<15>> som;
    for (int t = 0; t < 3; ++t)
        for (const auto &[lid, totaal] : ledenGrens(t * 10 + 1, t * 10 + 10, "Data/QXPT", kolom, kVervallen)) {
            Sleutel<15> s;
            std::memcpy(s.data(), lid.data(), 8);
            zet(s, 8, totaal, 7);
            som.push_back(s);
        }
    // Each tour's ranking arrives in order of points. Sorting by Lidnummer brings a fancier's
    // tours, three at most, next to each other for the sum below.
    std::sort(som.begin(), som.end());
    std::vector<Sleutel<22>> stand;
    for (size_t i = 0; i < som.size();) {
        Sleutel<22> s;
        std::memcpy(s.data() + 7, som[i].data(), 8);
        int totaal = 0;
        for (; i < som.size() && std::memcmp(som[i].data(), s.data() + 7, 8) == 0; ++i)
            totaal += getal(som[i].data() + 8, 7);
        zet(s, 0, 9999999 - totaal, 7);
        zet(s, 15, totaal, 7);
        stand.push_back(s);
    }
    std::sort(stand.begin(), stand.end());
    Stand uit;
    for (const Sleutel<22> &s : stand)
        uit.emplace_back(std::string(s.data() + 7, 8), getal(s.data() + 15, 7));
    return uit;
}

// ----- the engine's rankings in the same form -----

Stand leden(const Kampioenschapsstanden &e)
{
    // Copies the engine's current standing in its own order, so it has to be called after the
    // computation wanted and before the next one on the same engine.
    Stand stand;
    for (const Kampioenschapsstanden::LidStand &s : e.Ledenstanden())
        stand.emplace_back(Kampioenschapsstanden::Lidnummer(s.lid).toStdString(), s.totaal);
    return stand;
}

std::vector<Duif> duiven(const Kampioenschapsstanden &e)
{
    std::vector<Duif> uit;
    for (const Kampioenschapsstanden::DuifStand &s : e.Duivenstanden())
        uit.push_back({std::string(s.sleutel.data(), 17), s.totaal, s.aantal});
    return uit;
}

// Position counts as well: two rankings with the same pigeons and totals but another order among
// equals are different.
bool gelijk(const std::vector<Duif> &a, const std::vector<Duif> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Duif &x, const Duif &y) {
               return x.sleutel == y.sleutel && x.totaal == y.totaal && x.aantal == y.aantal;
           });
}

// The pigeon standing of the three tours through C: each pigeon's points of
// the tours summed, highest first (pigeons of equal points in the order of
// their keys).
std::vector<Duif> tourenDuivenGrens()
{
    std::vector<Duif> alle;
    for (int t = 0; t < 3; ++t)
        for (const Duif &d : duivenGrens(t * 10 + 1, t * 10 + 10, kVervallen))
            alle.push_back(d);
    // Entries of one pigeon may end up in either order, which does not matter because their points
    // and counts are only added.
    std::sort(alle.begin(), alle.end(), [](const Duif &a, const Duif &b) { return a.sleutel < b.sleutel; });
    std::vector<Duif> samen;
    for (size_t i = 0; i < alle.size();) {
        Duif d{alle[i].sleutel, 0, 0};
        for (; i < alle.size() && alle[i].sleutel == d.sleutel; ++i) {
            d.totaal += alle[i].totaal;
            d.aantal += alle[i].aantal;
        }
        samen.push_back(d);
    }
    // Only the points are compared here, so the stable sort is what keeps pigeons of equal points
    // in the key order made above. A plain std::sort could mix them and make the comparison with
    // the engine fail.
    std::stable_sort(samen.begin(), samen.end(), [](const Duif &a, const Duif &b) { return a.totaal > b.totaal; });
    return samen;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchRun run;
    run.instellingen.edAantalDuifkampioenen = QStringLiteral("999");
    maakSeizoen(run);

    Kampioenschap seizoen{QStringLiteral("Seizoen"), QStringLiteral("Stand seizoen"), {}, kVervallen, {}};
    QList<Kampioenschap> touren;
    for (int t = 0; t < 3; ++t)
        touren << Kampioenschap{QStringLiteral("Tour %1").arg(t + 1), {}, {}, kVervallen, {}};
    for (int v = 1; v <= kVluchten; ++v) {
        seizoen.vluchtcodes << code(v);
        // Integer division puts flight 10 in tour 0 and flight 11 in tour 1, the same blocks as t
        // * 10 + 1 to t * 10 + 10 in the limit.
        touren[(v - 1) / 10].vluchtcodes << code(v);
    }

    Kampioenschapsstanden engine(run.ctx);
    engine.SetGroep(QStringLiteral("V"));
    // duivenGrens always leaves out the worst flights of a pigeon, so the engine has to do the
    // same for the rankings to agree.
    engine.SetDuifkZonderSlechtste(true);
    qsizetype regels = 0;

    // One round of each side: every standing, as the same rankings.
    struct Standen
    {
        // The index ties both sides together: entry i of soorten in motor must be the same
        // standing as leden[i] in grens.
        Stand leden[4];
        std::vector<Duif> duiven;
        Stand touren;
        std::vector<Duif> tourDuiven;
    } verwacht, gevonden;
    auto grens = [&]() {
        verwacht.leden[0] = ledenGrens(1, kVluchten, "Data/QXPT", 9, kVervallen);
        verwacht.leden[1] = ledenGrens(1, kVluchten, "Data/QXPT", 16, kVervallen);
        verwacht.leden[2] = ledenGrens(1, kVluchten, "Data/QXPT", 23, kVervallen);
        verwacht.leden[3] = ledenGrens(1, kVluchten, "Data/QXPH", 9, kVervallen);
        // The side by side standing reads and ranks columns 9 and 16 again.
        ledenGrens(1, kVluchten, "Data/QXPT", 9, kVervallen);
        ledenGrens(1, kVluchten, "Data/QXPT", 16, kVervallen);
        verwacht.duiven = duivenGrens(1, kVluchten, kVervallen);
        verwacht.touren = tourenLedenGrens(9);
        verwacht.tourDuiven = tourenDuivenGrens();
    };
    auto motor = [&]() {
        const struct
        {
            Puntenregel::Waarde waarde;
            const char *prefix;
        } soorten[] = {{Puntenregel::Waarde::Onaangewezen, "QXPT"},
                       {Puntenregel::Waarde::Aangewezen, "QXPT"},
                       {Puntenregel::Waarde::Samen, "QXPT"},
                       {Puntenregel::HokGemiddelde, "QXPH"}};
        for (int i = 0; i < 4; ++i) {
            const std::optional<QStringList> tekst = engine.Ledenstand(seizoen, soorten[i].waarde,
                                                                       QString::fromLatin1(soorten[i].prefix));
            Grens::eis(tekst.has_value(), QStringLiteral("no member standing of ") + QLatin1String(soorten[i].prefix));
            // The ranking is taken over inside the loop, before the next Ledenstand call. This
            // copying belongs to the engine's side of the round, as building the Stand belongs to
            // the limit's.
            gevonden.leden[i] = leden(engine);
            regels += tekst->size();
        }
        // Only the number of lines is used from this standing; its ranking is not compared.
        const std::optional<QStringList> naastElkaar = engine.NaastElkaar(seizoen);
        Grens::eis(naastElkaar.has_value(), QStringLiteral("no standing side by side"));
        regels += naastElkaar->size();
        const std::optional<QStringList> duif = engine.Duivenstand(seizoen);
        Grens::eis(duif.has_value(), QStringLiteral("no pigeon standing"));
        gevonden.duiven = duiven(engine);
        regels += duif->size();
        // The same points as column 9 of "QXPT", which tourenLedenGrens(9) sums.
        regels += engine.TourenLeden(touren, Puntenregel::Waarde::Onaangewezen, QStringLiteral("Touren"), {}).size();
        gevonden.touren = leden(engine);
        regels += engine.TourenDuiven(touren, QStringLiteral("Touren"), {}).size();
        gevonden.tourDuiven = duiven(engine);
    };

    QTextStream out(stdout);
    Grens::Bank bank(out);
    out << kVluchten << " flights x " << kLeden << " fanciers, " << kLeden * kDuivenPerLid << " pigeons a flight\n";
    Grens::Rij &standen = bank.rij(QStringLiteral("every standing of the season"), kDoel);
    for (int r = 0; r < kRondes; ++r) {
        if (!bank.ronde(standen, r, motor, grens))
            break;
        bool gelijkeLeden = true;
        for (int i = 0; i < 4; ++i)
            gelijkeLeden = gelijkeLeden && gevonden.leden[i] == verwacht.leden[i];
        bank.vergelijk(standen, gelijkeLeden, QStringLiteral("the member standings"));
        bank.vergelijk(standen, gelijk(gevonden.duiven, verwacht.duiven), QStringLiteral("the pigeon standing"));
        bank.vergelijk(standen, gevonden.touren == verwacht.touren, QStringLiteral("the summed members"));
        bank.vergelijk(standen, gelijk(gevonden.tourDuiven, verwacht.tourDuiven), QStringLiteral("the summed pigeons"));
    }
    if (run.msg.shown)
        bank.faalBank(QStringLiteral("the standings showed a message: ") + run.msg.laatste);
    // regels has grown over all rounds, so it is divided by the number of times recorded, and by 1
    // if there are none.
    out << regels / qMax<qsizetype>(1, qsizetype(standen.eigen.tijden.size())) << " report lines a round\n";
    return bank.einde();
}
