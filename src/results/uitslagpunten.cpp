/*
 * Turns the ranked rows of a flight into points and into the bytes of its points files.
 * BerekenPunten walks the rows once: it gives each placed row its points, appends the pigeon and
 * group lines directly and collects a work line for rows with enough points. The work lines,
 * sorted by member key and then place, go to SchrijfPuntenbestanden, which totals them per member
 * into the member and loft lines. Bytes, error flags and the flight code stay in the object, so
 * SchrijfBestanden has to follow BerekenPunten and writes what the last computation left.
 */
#include "results/uitslagpunten.h"

#include "base/filenames.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/instellingen.h"
#include "results/puntenregel.h"

#include <QDir>
#include <QFile>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <type_traits>

namespace {

// Points as tenths, a whole number.
qint64 tienden(double punten)
{
    // Rounding, not truncating, recovers the whole number that opTienden started from: 123 * 0.1
    // may lie a hair beside 12.3, yet still gives 123.
    return std::llround(punten * 10);
}

// Rounded to a tenth: floor(x * 10 + 0.5) * 0.1.
double opTienden(double punten)
{
    // Halves go up: 12.34 becomes floor(123.9) = 123 and so 12.3, while 12.25 becomes floor(123.0)
    // = 123 and also 12.3.
    return std::floor(punten * 10 + 0.5) * 0.1;
}

// The name in an error line: a text, or the text a function makes.
template <typename Naam>
QString naamVan(const Naam &naam)
{
    // A function is called only here, so a caller can pass a lambda and pay for building the text
    // only when an error line needs it.
    if constexpr (std::is_invocable_v<const Naam &>)
        return naam();
    else
        return naam;
}

// A blank speed counts as 0, without asking the number conversion to read an empty text.
double snelheid(const QString &tekst)
{
    return QStringView(tekst).trimmed().isEmpty() ? 0.0 : TekstNaarDouble(tekst);
}

} // namespace

// Fast path for plain digits; a sign, a blank, another character, an empty field or a long one
// goes to toLongLong, so the result is the same as reading everything with it.
qint64 Puntengetal(QStringView veld)
{
    // Eighteen digits stay below 10^18, which fits a qint64, so the loop below needs no overflow
    // check.
    if (veld.isEmpty() || veld.size() > 18)
        return veld.toLongLong();
    qint64 waarde = 0;
    for (QChar c : veld) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return veld.toLongLong();
        waarde = waarde * 10 + (c.unicode() - u'0');
    }
    return waarde;
}

namespace {

// The first 4 * N characters of a text as N numbers that compare as the
// characters do, vul standing for those after its end.
template <std::size_t N>
std::array<quint64, N> alsGetallen(QStringView tekst, char16_t vul)
{
    // Starts at zero because the loops below put each character in with an OR.
    std::array<quint64, N> w{};
    const qsizetype n = std::min<qsizetype>(tekst.size(), 4 * N);
    // Four 16-bit characters fill one number, the first in the highest bits (shift 48, then 32,
    // 16, 0). Comparing two numbers therefore decides on the first character that differs, as a
    // text comparison does.
    for (qsizetype i = 0; i < n; ++i)
        w[std::size_t(i / 4)] |= quint64(tekst[i].unicode()) << (48 - 16 * (i % 4));
    for (qsizetype i = n; i < qsizetype(4 * N); ++i)
        w[std::size_t(i / 4)] |= quint64(vul) << (48 - 16 * (i % 4));
    return w;
}

// The first 16 characters of a line as four numbers that compare as the
// characters do (zeros after its end; a tie is told by the whole lines).
struct Voorstuk
{
    std::array<quint64, 4> w{};
    // Points at the caller's line, which must outlive this object; voor falls back on it when the
    // four numbers are equal.
    const QString *regel = nullptr;
};

// Filling with 0 puts a short line before a longer one that starts with it, as QString's operator<
// does.
Voorstuk voorstukVan(const QString &regel)
{
    return {alsGetallen<4>(regel, 0), &regel};
}

// Most comparisons need just the packed numbers. Lines that agree in their first 16 characters are
// compared whole, so longer lines still get their full order.
bool voor(const Voorstuk &a, const Voorstuk &b)
{
    for (int i = 0; i < 4; ++i)
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i];
    return *a.regel < *b.regel;
}

} // namespace

// The result points into regels, so the list has to stay alive and unchanged while the pointers
// are used.
std::vector<const QString *> GesorteerdEenmaal(const QStringList &regels)
{
    std::vector<Voorstuk> gesorteerd;
    gesorteerd.reserve(std::size_t(regels.size()));
    for (const QString &regel : regels)
        gesorteerd.push_back(voorstukVan(regel));
    std::sort(gesorteerd.begin(), gesorteerd.end(), voor);
    std::vector<const QString *> uit;
    uit.reserve(gesorteerd.size());
    // Equal texts are neighbours after the sort, so comparing with the last one kept is enough to
    // drop repeats.
    for (const Voorstuk &v : gesorteerd)
        if (uit.empty() || *uit.back() != *v.regel)
            uit.push_back(v.regel);
    return uit;
}

PuntenTelling::PuntenTelling(Instellingen &instellingen) : m_inst(instellingen)
{}

// Takes the setting by reference because a text that is not numeric is replaced by "0" in the
// settings object itself, not just read as 0.
int PuntenTelling::leesAantal(QString &instelling)
{
    if (!IsNumeriek(instelling))
        instelling = QStringLiteral("0");
    return TekstNaarGetal(instelling);
}

namespace {

namespace Werk = Puntenregel::Werkregel;

// Where a work line's value from Plaats on stands among the numbers it is
// sorted by (see Werkregel): which number, the bit it starts at and its bits.
struct Plek
{
    std::size_t getal;
    int schuif, bits;
};
// One entry per field from Plaats on, in the order of Werk::Veld. Number 2 holds place, marking
// number and pigeons basketed from high bits to low; number 3 holds the points above the
// designated points. This order of bits is the sort order after the key.
constexpr Plek kWerkplek[] = {{2, 42, 21}, {2, 21, 21}, {2, 0, 21}, {3, 32, 32}, {3, 0, 32}};

constexpr const Plek &werkplek(Werk::Veld veld)
{
    return kWerkplek[std::size_t(veld - Werk::Plaats)];
}

// Runs at compile time: 10 to the power of a field's width must not exceed 2 to the power of its
// bits. With 21 bits there is room for 2097152 values, so at most six digits. It also checks that
// the table has an entry for each value field.
constexpr bool werkwaardenPassen()
{
    for (int v = Werk::Plaats; v <= Werk::PuntenAangewezen; ++v)
        if (kTienmachten[std::size_t(Puntenregel::kWerkregel[v].breedte)] > (qint64(1) << werkplek(Werk::Veld(v)).bits))
            return false;
    return std::size(kWerkplek) == Werk::PuntenAangewezen - Werk::Plaats + 1;
}
static_assert(werkwaardenPassen(), "every value of a work line has the bits for its digits");

constexpr int kSleutelBreedte = Puntenregel::kWerkregel[Werk::Sleutel].breedte;
// Both widths are fixed at eight because zetSleutel packs the key as two numbers of four
// characters; a wider key field would need more numbers in orde and new places in kWerkplek.
static_assert(kSleutelBreedte == 8 && Puntenregel::SleutelBreedte == 8, "a work line's key is two numbers");

} // namespace

// A work line as its values, which are those the line holds (0 where one
// does not fit), and as four numbers that compare as its text does while
// every key fits its field: the member's key in its eight places (blanks
// after a shorter key), four characters a number; then the place, the
// marking number and the pigeons basketed; then the points and the
// designated points. Lines of one text have equal numbers. The computation
// sorts thousands of these and makes no text of them.
struct PuntenTelling::Werkregel
{
    // Numbers 0 and 1 hold the key, 2 and 3 the values. Lines from GesorteerdAlsTekst fill only
    // the key part, so those must not be sorted or compared with these operators again.
    std::array<quint64, 4> orde{};
    std::array<qint64, 5> waarden{}; // from Plaats on
    // The row the line came from, needed to get the full key back when it is longer than eight
    // characters. It stays null in lines that were read back from text.
    const UitslagRij *rij = nullptr;

    void zetSleutel(QStringView sleutel)
    {
        // Blanks fill a short key, so it compares as it would in its padded field. Characters
        // after the eighth are dropped here, which is why BerekenPunten notes long keys
        // separately.
        const std::array<quint64, 2> tekens = alsGetallen<2>(sleutel, u' ');
        orde[0] = tekens[0];
        orde[1] = tekens[1];
    }
    bool zelfdeSleutel(const Werkregel &b) const { return orde[0] == b.orde[0] && orde[1] == b.orde[1]; }
    void sleutelNaar(char16_t (&uit)[kSleutelBreedte]) const
    {
        // Reverses the packing of alsGetallen, giving eight characters including the trailing
        // blanks.
        for (int i = 0; i < kSleutelBreedte; ++i)
            uit[i] = char16_t(orde[std::size_t(i / 4)] >> (48 - 16 * (i % 4)));
    }
    // A value that fits its field.
    void zet(Werk::Veld veld, qint64 waarde)
    {
        waarden[std::size_t(veld - Werk::Plaats)] = waarde;
        // The value is ORed in, so each field may be set once on a fresh line. A value wider than
        // its bits would spill into the neighbouring field; the callers pass it through the width
        // check first.
        orde[werkplek(veld).getal] |= quint64(waarde) << werkplek(veld).schuif;
    }
    qint64 waarde(Werk::Veld veld) const { return waarden[std::size_t(veld - Werk::Plaats)]; }
    bool operator<(const Werkregel &b) const
    {
        for (std::size_t i = 0; i < orde.size(); ++i)
            if (orde[i] != b.orde[i])
                return orde[i] < b.orde[i];
        return false;
    }
    // Equal numbers mean equal key and values; rij is left out, so two rows with the same work
    // line count as one.
    bool operator==(const Werkregel &b) const { return orde == b.orde; }
};

namespace {

// Builds a line of at most n characters in place, in room that serves every
// line, and appends it to the file's bytes; velden writes the fields from
// where it is given and returns their end.
template <typename Velden>
void voegRegelToe(QByteArray &bestand, QString &ruimte, qsizetype n, Velden velden)
{
    // The room grows when needed and does not shrink, so later lines reuse it. n must be an upper
    // bound of what velden writes, since nothing checks it while the characters are being placed.
    if (ruimte.size() < n)
        ruimte.resize(n);
    char16_t *const begin = reinterpret_cast<char16_t *>(ruimte.data());
    // Only the part up to the returned end is appended; leftovers of an earlier, longer line in
    // the room stay out.
    appendLine(bestand, QStringView(begin, velden(begin)));
}

} // namespace

void PuntenTelling::BerekenPunten(std::vector<UitslagRij> &rijen, const PuntenInvoer &invoer)
{
    m_vluchtcode = invoer.vluchtcode;
    m_groepsmodus = invoer.groep == QLatin1String("A") || invoer.groep == QLatin1String("B") ||
                    invoer.groep == QLatin1String("C") || invoer.groep == QLatin1String("D");
    // Everything of the previous flight is cleared before the first line is made, so one object
    // can compute several flights. The flags come before the group header because that header can
    // already set m_foutPL.
    m_duifPunten.clear();
    m_lidPunten.clear();
    m_hokPunten.clear();
    m_groepsPlaatsen.clear();
    m_fouten.clear();
    m_foutDK = m_foutPT = m_foutPH = m_foutPL = false;

    // The value as its field holds it: one too wide for the field is written
    // as zeros and is an error line of its file, which is then not written.
    // Whose value it is (a text, or what makes it) is needed only then.
    auto waarde = [this](const Puntenregel::PuntenVeld &veld, qint64 w, const QString &bestand, const auto &wie,
                         bool &fout) -> qint64 {
        if (Puntenregel::Past(veld, w))
            return w;
        // The flag limits this to the first wide value seen under it; later ones under the same
        // flag are zeroed without a new message.
        if (!fout)
            m_fouten.append(
                QStringLiteral("%1%2: de waarde %3 van %4 past niet in %5 posities; het bestand is niet geschreven.")
                    .arg(bestand, m_vluchtcode)
                    .arg(w)
                    .arg(naamVan(wie))
                    .arg(veld.breedte));
        fout = true;
        // Returning 0 keeps the line at its fixed columns and the packed work line within its
        // bits.
        return 0;
    };
    using Puntenregel::kDuifregel, Puntenregel::kPlaatskop, Puntenregel::kPlaatsregel, Puntenregel::kWerkregel,
        Puntenregel::Zet, Puntenregel::Lengte;
    namespace DK = Puntenregel::Duifregel;
    namespace PL = Puntenregel::Plaatsregel;
    // The pigeon and group lines go into their files' bytes as they are
    // made, each built in this room.
    QString ruimte;

    // The header with the numbers of participants and pigeons has to be the first line of the
    // group file, so it is made before the loop over the rows.
    if (m_groepsmodus) {
        namespace Kop = Puntenregel::Plaatskop;
        voegRegelToe(m_groepsPlaatsen, ruimte, Lengte(kPlaatskop), [&](char16_t *uit) {
            uit = Zet(uit, kPlaatskop[Kop::Merk], QStringView(&Puntenregel::kPlaatskopMerk, 1));
            uit = Zet(uit, kPlaatskop[Kop::Deelnemers],
                      waarde(kPlaatskop[Kop::Deelnemers], invoer.aantalDeelnemers, FileNames::GroepPlaatsenPrefix,
                             QStringLiteral("het aantal deelnemers"), m_foutPL));
            return Zet(uit, kPlaatskop[Kop::Duiven],
                       waarde(kPlaatskop[Kop::Duiven], invoer.aantalDuiven, FileNames::GroepPlaatsenPrefix,
                              QStringLiteral("het aantal duiven"), m_foutPL));
        });
    }

    const int systeem = m_inst.rgPuntenaftrek;
    int S = StriktGetal(m_inst.edStartpunten, 0);
    // Ten percent of the distance, rounded to whole points: 437 km gives floor(43.7 + 0.5) = 44
    // extra. Without a distance the start points stay as set.
    if (m_inst.chkPlusAfstand && invoer.gemiddeldeAfstand)
        S += int(std::floor(0.1 * *invoer.gemiddeldeAfstand + 0.5));
    // The end points read "NVT" in the systems that have none; they count 0.
    const int E = StriktGetal(m_inst.edEindpunten, 0);
    // Stays 0 outside system 0, where SchrijfPuntenbestanden has no compensation to give.
    m_puntenStap = 0;
    if (systeem == 0) {
        // With one less than the number of prizes the last prize lands on the end points: from 100
        // to 50 over 51 prizes is a step of 1. With chkPlusAftrekgetal the full number is used, so
        // the last prize stays one step above them. The minimum of 1 covers zero or one prize.
        int deler = m_inst.chkPlusAftrekgetal ? invoer.aantalPrijzen : invoer.aantalPrijzen - 1;
        if (deler < 1)
            deler = 1;
        m_puntenStap = float(double(S - E) / deler);
    }
    const int aangewMax = systeem == 5 ? leesAantal(m_inst.edAangewMax) : 0;

    // Three running values start at S: p for the ordinary points, a for the designated points and
    // d for the per-pigeon points of system 5.
    float p = float(S);
    float a = float(S);
    float d = float(S);
    double W = 0;
    double factor = 0;
    // Keys that already received designated points. The transparent comparison lets a QStringView
    // be looked up without first making a QString.
    std::set<QString, std::less<>> aangewezen;
    std::vector<Werkregel> werk;
    werk.reserve(rijen.size());
    bool langeSleutel = false;
    m_duifPunten.reserve(qsizetype(rijen.size()) * (Lengte(kDuifregel) + 2));
    if (m_groepsmodus)
        m_groepsPlaatsen.reserve(qsizetype(rijen.size() + 1) * (Lengte(kPlaatsregel) + 2));
    // The member's key, club and member number, made in this room for
    // every row.
    QVarLengthArray<char16_t, 16> sleuteltekens;

    for (UitslagRij &rij : rijen) {
        // Rows without a place get no points and no lines, and they do not move the running
        // values.
        if (rij.Plaatscijfer <= 0)
            continue;
        rij.MetPunten = true;
        sleuteltekens.clear();
        sleuteltekens.append(QStringView(rij.Vernr).utf16(), rij.Vernr.size());
        sleuteltekens.append(QStringView(rij.Lidnr).utf16(), rij.Lidnr.size());
        // A view into the reused room, valid until the next row clears it; anything kept longer,
        // such as an entry of aangewezen, needs its own copy.
        const QStringView sleutel(sleuteltekens.constData(), sleuteltekens.size());
        const auto sleutelTekst = [sleutel] { return sleutel.toString(); };
        const double v = snelheid(rij.SnelheidWerkelijk);
        // The winner's speed is the reference for systems 1 to 3, so the row with place 1 must
        // come before the others.
        if (rij.Plaatscijfer == 1)
            W = v;
        // Systems 0, 4 and 5 lower p after using it, so it can fall below zero at the end of a
        // row; it is corrected here before the next use.
        if (p < 0)
            p = 0;
        double punten = p;
        double puntenAang = 0;
        switch (systeem) {
        case 0:
            punten = p;
            p = p - m_puntenStap;
            break;
        case 1:
            // One point off for each unit of speed below the winner: S = 100, W = 1400 and v =
            // 1380.5 give 80.5.
            p = float(S - (W - v));
            if (p < 0)
                p = 0;
            punten = p;
            break;
        case 2: {
            // The percentage below the winner's speed is taken off the start points: 1330 against
            // 1400 is 5 %, so S = 100 gives 95. A winner's speed of 0 would divide by zero and
            // counts as no difference.
            const double percentage = W > 0 ? (W - v) * 100 / W : 0;
            p = float(S - S * percentage * 0.01);
            if (p < 0)
                p = 0;
            punten = p;
            break;
        }
        case 3:
            if (rij.Plaatscijfer == 1) {
                const double L = snelheid(invoer.snelheidLaatstePrijs);
                // Spreads S to E evenly over the speeds from first to last prize. With S = 100, E
                // = 40, W = 1400 and L = 1100 the factor is 0.2, so v = 1250 gets 100 - 150 * 0.2
                // = 70. Equal speeds give factor 0, and no points are taken off.
                factor = W == L ? 0 : double(S - E) / (W - L);
            }
            p = float(S - (W - v) * factor);
            if (p < 0)
                p = 0;
            punten = p;
            break;
        case 4:
            punten = p;
            p = p - 1;
            break;
        case 5:
            // Only a row marked Snelste takes points and uses up a step; others get 0 and leave p
            // where it is for the next such row.
            if (rij.Snelste == 1) {
                punten = p;
                p = p - 1;
            } else {
                punten = 0;
            }
            if (a < 0)
                a = 0;
            if (rij.Getekende <= aangewMax) {
                // A key gets designated points once, on its best placed row within the marking
                // limit. Later rows of that key get 0 and do not lower a.
                if (aangewezen.find(sleutel) != aangewezen.end()) {
                    puntenAang = 0;
                } else {
                    puntenAang = a;
                    a = a - 1;
                    aangewezen.insert(sleutel.toString());
                }
            }
            break;
        default:
            break;
        }
        // Drops one point per placed row until it reaches the end points. It is set in each
        // system, but the pigeon file uses it only in system 5.
        rij.PuntenDuif = d;
        if (E < d)
            d = d - 1;
        rij.Punten = opTienden(punten);
        rij.PuntenAang = opTienden(puntenAang);

        // Rows whose points round to 0 make no work line, so they count in neither the member
        // totals nor the loft average: 0.5 takes part, 0.4 does not. Their pigeon line is still
        // written below.
        if (std::lround(rij.Punten) >= 1 || std::lround(rij.PuntenAang) >= 1) {
            // The work line is internal: its widths are checked where its
            // values are written.
            bool intern = false;
            const QString &pt = FileNames::LidPuntenPrefix;
            Werkregel &w = werk.emplace_back();
            w.zetSleutel(sleutel);
            w.rij = &rij;
            langeSleutel = langeSleutel || sleutel.size() > kSleutelBreedte;
            w.zet(Werk::Plaats, waarde(kWerkregel[Werk::Plaats], rij.Plaatscijfer, pt, sleutelTekst, intern));
            w.zet(Werk::Getekende, waarde(kWerkregel[Werk::Getekende], rij.Getekende, pt, sleutelTekst, intern));
            w.zet(Werk::Mee, waarde(kWerkregel[Werk::Mee], rij.Mee, pt, sleutelTekst, intern));
            w.zet(Werk::Punten, waarde(kWerkregel[Werk::Punten], tienden(rij.Punten), pt, sleutelTekst, m_foutPT));
            w.zet(Werk::PuntenAangewezen,
                  waarde(kWerkregel[Werk::PuntenAangewezen], tienden(rij.PuntenAang), pt, sleutelTekst, m_foutPT));
            // Place, marking number and pigeons basketed appear in no member line, but a zero in
            // their place would spoil the order and the counts, so the member file is rejected
            // too.
            if (intern)
                m_foutPT = true;
        }
        // Key and ring are added to the normal length because a text longer than its field moves
        // the rest of the line up instead of being cut.
        const qsizetype dkLengte = Lengte(kDuifregel) + sleutel.size() + rij.Ringnummer.size();
        voegRegelToe(m_duifPunten, ruimte, dkLengte, [&](char16_t *uit) {
            uit = Zet(uit, kDuifregel[DK::Sleutel], sleutel);
            uit = Zet(uit, kDuifregel[DK::Ring], rij.Ringnummer);
            uit = Zet(uit, kDuifregel[DK::Punten],
                      waarde(
                          kDuifregel[DK::Punten], tienden(systeem == 5 ? rij.PuntenDuif : rij.Punten),
                          FileNames::DuifPuntenPrefix,
                          [&] { return sleutel.toString() + QLatin1Char(' ') + rij.Ringnummer; }, m_foutDK));
            return Zet(uit, kDuifregel[DK::Teken], rij.Geslacht == QLatin1String("V") ? u"V" : u" ");
        });
        if (m_groepsmodus) {
            const qsizetype plLengte = Lengte(kPlaatsregel) + rij.Ringnummer.size() + invoer.groep.size();
            voegRegelToe(m_groepsPlaatsen, ruimte, plLengte, [&](char16_t *uit) {
                uit = Zet(uit, kPlaatsregel[PL::Ring], rij.Ringnummer);
                uit = Zet(uit, kPlaatsregel[PL::Groep], invoer.groep);
                uit = Zet(uit, kPlaatsregel[PL::Plaats],
                          waarde(kPlaatsregel[PL::Plaats], rij.Plaatscijfer, FileNames::GroepPlaatsenPrefix,
                                 rij.Ringnummer, m_foutPL));
                return Zet(uit, kPlaatsregel[PL::Punten],
                           waarde(kPlaatsregel[PL::Punten], tienden(rij.Punten), FileNames::GroepPlaatsenPrefix,
                                  rij.Ringnummer, m_foutPL));
            });
        }
        // Called after this row's points are filled in; without a function the place stays 0.
        rij.VolgendePlaatscijfer = invoer.volgendePlaatscijfer ? invoer.volgendePlaatscijfer(rij) : 0;
    }

    // The packed order knows only the first eight characters of a key, so one longer key sends the
    // whole flight through the text route. Both routes deliver lines grouped by key and without
    // repeats.
    if (langeSleutel) {
        SchrijfPuntenbestanden(GesorteerdAlsTekst(werk));
    } else {
        std::sort(werk.begin(), werk.end());
        werk.erase(std::unique(werk.begin(), werk.end()), werk.end());
        SchrijfPuntenbestanden(werk);
    }
}

// A key longer than its field shifts the fields after it in the work line
// (see Vulling::Tekst): then the lines are made, ordered as their texts and
// read back from their columns, where a value need not fit its field.
std::vector<PuntenTelling::Werkregel> PuntenTelling::GesorteerdAlsTekst(const std::vector<Werkregel> &werk)
{
    using Puntenregel::kWerkregel;
    QStringList regels;
    // The sorted result points at these strings, so the list is completed before GesorteerdEenmaal
    // is called and lives until the reading is done.
    regels.reserve(qsizetype(werk.size()));
    for (const Werkregel &w : werk) {
        QString regel;
        // Uses the row's full key, because the packed one has lost the characters after the
        // eighth.
        Puntenregel::VoegToe(regel, kWerkregel[Werk::Sleutel], w.rij->Lidnummer());
        for (int v = Werk::Plaats; v <= Werk::PuntenAangewezen; ++v)
            Puntenregel::VoegToe(regel, kWerkregel[v], w.waarde(Werk::Veld(v)));
        regels.append(regel);
    }
    std::vector<Werkregel> uit;
    for (const QString *regel : GesorteerdEenmaal(regels)) {
        Werkregel &w = uit.emplace_back();
        w.zetSleutel(Puntenregel::Lees(*regel, kWerkregel[Werk::Sleutel]));
        // Fills waarden directly instead of through zet: a shifted column can hold more than its
        // bits allow. The lines are already in order, so the packed values are not needed.
        for (int v = Werk::Plaats; v <= Werk::PuntenAangewezen; ++v)
            w.waarden[std::size_t(v - Werk::Plaats)] = Puntengetal(Puntenregel::Lees(*regel, kWerkregel[v]));
    }
    return uit;
}

// Totals the lines per member in one pass, so they must arrive grouped by key and by ascending
// place; "the first n" below means the best placed n. It fills m_lidPunten and m_hokPunten in
// memory, and SchrijfBestanden puts them on disk.
void PuntenTelling::SchrijfPuntenbestanden(const std::vector<Werkregel> &werk)
{
    enum class Soort { Onaan1, Onaan2, EenOpN };
    const Soort soort = m_inst.rbOnaan1() ? Soort::Onaan1 : m_inst.rbOnaan2() ? Soort::Onaan2 : Soort::EenOpN;
    // n is how many prizes count and m the highest marking number that may count. In the form
    // Onaan1 the marking number plays no part, so m stays 0.
    int n = 0, m = 0, extra = 0, minimum = 0;
    if (soort == Soort::Onaan1) {
        n = leesAantal(m_inst.edOnaan1Aant);
    } else if (soort == Soort::Onaan2) {
        n = leesAantal(m_inst.edOnaan2Aant);
        m = leesAantal(m_inst.edOnaan2Max);
    } else {
        extra = leesAantal(m_inst.edOnaangewExtraDuiven);
        minimum = leesAantal(m_inst.edOnaangewMinimumDuiven);
        const QString &grens = m_vluchtcode.startsWith(QLatin1Char('J'))   ? m_inst.edOnaanJMax
                               : m_vluchtcode.startsWith(QLatin1Char('N')) ? m_inst.edOnaanNMax
                                                                           : m_inst.edOnaanOverigMax;
        // The limit depends on the first letter of the flight code. An empty or zero limit becomes
        // 999, so that marking numbers up to 999 take part.
        m = TekstNaarGetal(grens);
        if (m < 1)
            m = 999;
    }
    const int c = leesAantal(m_inst.edAangewAant);
    const int g = leesAantal(m_inst.edAangewMax);
    const int q = m_inst.rbOnaan1op4() ? 4 : m_inst.rbOnaan1op5() ? 5 : 10;
    const bool systeem5 = m_inst.rgPuntenaftrek == 5;
    const bool compensatie = m_inst.chkKampCompensatie && m_inst.rgPuntenaftrek == 0;
    using Puntenregel::kLidregel, Puntenregel::Zet, Puntenregel::Past;
    namespace Lid = Puntenregel::Lidregel;

    const Werkregel *lidRegel = nullptr; // the member's first line
    char16_t lidTekens[kSleutelBreedte];
    const QStringView lid(lidTekens, kSleutelBreedte);
    QString ruimte;
    int lidMee = 0;
    int i = 0, j = 0, k = 0, r = 0;
    qint64 onaangewezen = 0, aangewezen = 0, alle = 0;
    // The number of birds over which the one-in-q average is taken; it can have a fraction, of
    // which heel and fractie are the whole part and the rest.
    float aantal = 0;
    int heel = 0, volgend = 0;
    double fractie = 0;

    // Closes the current member: turns sums into averages, checks widths and appends one member
    // line and one loft line. It reads the totals as they stand, so it must run before they are
    // reset for the next member.
    auto sluitLid = [&]() {
        if (soort == Soort::EenOpN)
            onaangewezen = aantal == 0 ? 0 : qint64(std::floor(onaangewezen / double(aantal) + 0.5));
        // Divides by the set number c, not by the number of birds found: with c = 5 and three
        // birds totalling 1200 tenths the average is 240, so missing birds count as 0.
        if (m_inst.chkAangewGemiddeld && c != 0)
            aangewezen = qint64(std::floor(aangewezen / double(c) + 0.5));
        if (!Past(kLidregel[Lid::Onaangewezen], onaangewezen) || !Past(kLidregel[Lid::Aangewezen], aangewezen) ||
            !Past(kLidregel[Lid::Samen], onaangewezen + aangewezen)) {
            if (!m_foutPT)
                m_fouten.append(
                    QStringLiteral(
                        "%1%2: de punten van %3 (%4 en %5) passen niet in %6 posities; het bestand is niet geschreven.")
                        .arg(FileNames::LidPuntenPrefix, m_vluchtcode, lid)
                        .arg(onaangewezen)
                        .arg(aangewezen)
                        .arg(Puntenregel::WaardeBreedte));
            m_foutPT = true;
        }
        voegRegelToe(m_lidPunten, ruimte, Puntenregel::Lengte(kLidregel), [&](char16_t *uit) {
            uit = Zet(uit, kLidregel[Lid::Sleutel], lid);
            uit = Zet(uit, kLidregel[Lid::Onaangewezen], onaangewezen);
            uit = Zet(uit, kLidregel[Lid::Aangewezen], aangewezen);
            return Zet(uit, kLidregel[Lid::Samen], onaangewezen + aangewezen);
        });

        // The loft average is taken over the pigeons basketed, but with this setting over at least
        // 4, and at least 8 unless the code starts with E, A or Z. For 3 pigeons and 1200 tenths
        // that is 300 on an E code and 150 on an N code.
        int deler = lidMee;
        if (m_inst.rgHokGemiddeldeMinimum == 0) {
            if (deler < 4)
                deler = 4;
            const QChar eerste = m_vluchtcode.isEmpty() ? QChar() : m_vluchtcode[0];
            if (eerste != QLatin1Char('E') && eerste != QLatin1Char('A') && eerste != QLatin1Char('Z') && deler < 8)
                deler = 8;
        }
        const qint64 gemiddelde = deler == 0 ? 0 : qint64(std::floor(alle / double(deler) + 0.5));
        if (!Past(Puntenregel::Waardeveld(Puntenregel::HokGemiddelde), gemiddelde)) {
            if (!m_foutPH)
                m_fouten.append(
                    QStringLiteral(
                        "%1%2: het hokgemiddelde %3 van %4 past niet in %5 posities; het bestand is niet geschreven.")
                        .arg(FileNames::HokPuntenPrefix, m_vluchtcode)
                        .arg(gemiddelde)
                        .arg(lid)
                        .arg(Puntenregel::WaardeBreedte));
            m_foutPH = true;
        }
        // The loft line has the layout of a member line with the average as its first value and
        // zeros in the other two.
        voegRegelToe(m_hokPunten, ruimte, Puntenregel::Lengte(kLidregel), [&](char16_t *uit) {
            uit = Zet(uit, kLidregel[Lid::Sleutel], lid);
            uit = Zet(uit, Puntenregel::Waardeveld(Puntenregel::HokGemiddelde), gemiddelde);
            uit = Zet(uit, kLidregel[Lid::Aangewezen], 0);
            return Zet(uit, kLidregel[Lid::Samen], 0);
        });
    };

    for (const Werkregel &w : werk) {
        const int get = int(w.waarde(Werk::Getekende));
        const int mee = int(w.waarde(Werk::Mee));
        const qint64 pts = w.waarde(Werk::Punten);
        const qint64 apts = w.waarde(Werk::PuntenAangewezen);
        // A new key closes the member before it; the first line has none to close.
        if (!lidRegel || !w.zelfdeSleutel(*lidRegel)) {
            if (lidRegel)
                sluitLid();
            lidRegel = &w;
            i = j = k = r = 0;
            onaangewezen = aangewezen = alle = 0;
            w.sleutelNaar(lidTekens);
            lidMee = mee;
            if (soort == Soort::EenOpN) {
                // Example: 15 pigeons with q = 4 give 3.75, so three birds count fully and a
                // fourth for 0.75. The limit m replaces the number of pigeons when it is lower.
                aantal = float(double(mee) / q);
                if (m > 0 && m < mee)
                    aantal = float(double(m) / q);
                if (m_inst.rgExtraDuivenPlusMin == 1) {
                    aantal = float(double(aantal) - extra);
                    if (aantal < 1)
                        aantal = 1;
                } else {
                    aantal = float(double(aantal) + extra);
                }
                // Adding 0.99 before the floor rounds a fraction such as 3.25 up to 4 and leaves 3
                // at 3. The minimum is applied afterwards, so it has the last word.
                if (m_inst.rgKampAfronden == 1)
                    aantal = float(std::floor(double(aantal) + 0.99));
                if (minimum > aantal)
                    aantal = float(minimum);
                heel = int(std::floor(aantal));
                volgend = heel + 1;
                fractie = double(aantal) - heel;
            }
        }
        // r counts each of the member's lines, j only those within the marking limit; the
        // compensation uses r, the choice of birds uses j.
        ++r;
        if (get <= m)
            ++j;
        alle += pts;
        switch (soort) {
        case Soort::Onaan1:
            if (r <= n)
                onaangewezen += pts;
            break;
        case Soort::Onaan2:
            if (i < n && get <= m) {
                onaangewezen += pts;
                ++i;
            }
            break;
        case Soort::EenOpN: {
            // Gives back the steps taken by the member's own earlier lines, in tenths: with a step
            // of 0.5 the third line gets 2 * 0.5 * 10 = 10 tenths, one point.
            const double comp = compensatie ? (r - 1) * double(m_puntenStap) * 10 : 0;
            // With 3.75 birds and 500, 480, 460 and 440 tenths, the first three count whole and
            // the fourth for 330. The sum 1770 divided by 3.75 in sluitLid gives 472.
            if (j <= heel && get <= m)
                onaangewezen += qint64(std::floor(pts + comp + 0.5));
            else if (j == volgend && get <= m)
                onaangewezen += qint64(std::floor((pts + comp) * fractie + 0.5));
            break;
        }
        }
        // In system 5 the designated points were already given out per row, so they are just
        // added. Otherwise the first c lines within marking number g count with their ordinary
        // points.
        if (systeem5) {
            aangewezen += apts;
        } else if (get <= g && k < c) {
            ++k;
            aangewezen += pts;
        }
    }
    // The last member has no following key to close it; without any work line nothing is added.
    if (lidRegel)
        sluitLid();
}

QStringList PuntenTelling::Bestandsnamen(const QString &vluchtcode)
{
    QStringList namen;
    // The group file is included whatever the mode, so removing or completing a flight covers it
    // as well.
    for (const QString &prefix : {FileNames::DuifPuntenPrefix, FileNames::LidPuntenPrefix, FileNames::HokPuntenPrefix,
                                  FileNames::GroepPlaatsenPrefix})
        namen << fileNameFrom({prefix, {StoredField::Vluchtcode, vluchtcode}});
    return namen;
}

QString PuntenTelling::Setnaam(const QString &vluchtcode)
{
    return fileNameFrom({FileNames::PuntenSetPrefix, {StoredField::Vluchtcode, vluchtcode}});
}

void PuntenTelling::SchrijfBestanden(const QString &map) const
{
    // Uses the flight code kept by BerekenPunten, so the names belong to the bytes that are held.
    FileSet set(map, Setnaam(m_vluchtcode), Bestandsnamen(m_vluchtcode));
    auto schrijf = [&](const QString &prefix, const QByteArray &bytes, bool fout) {
        const QString naam = fileNameFrom({prefix, {StoredField::Vluchtcode, m_vluchtcode}});
        if (fout)
            set.remove(naam);
        else
            set.writeBytes(naam, bytes);
    };
    schrijf(FileNames::LidPuntenPrefix, m_lidPunten, m_foutPT);
    schrijf(FileNames::HokPuntenPrefix, m_hokPunten, m_foutPH);
    schrijf(FileNames::DuifPuntenPrefix, m_duifPunten, m_foutDK);
    // Outside the group modes the group file is neither written nor removed.
    if (m_groepsmodus)
        schrijf(FileNames::GroepPlaatsenPrefix, m_groepsPlaatsen, m_foutPL);
    set.commit();
}

void PuntenTelling::VerwijderBestanden(const QString &map, const QString &vluchtcode)
{
    const QStringList namen = Bestandsnamen(vluchtcode);
    FileSet set(map, Setnaam(vluchtcode), namen);
    // Works from the given flight code alone and needs no computation first.
    for (const QString &naam : namen)
        set.remove(naam);
    set.commit();
}

void PuntenTelling::MaakBestandenHeel(const QString &map, const QString &vluchtcode)
{
    FileSet::complete(map, Setnaam(vluchtcode), Bestandsnamen(vluchtcode));
}
