// The two NPO forms, drawn whole on blank portrait pages. Their positions
// are page units (196 across, 290 down) turned into pixels by scales kept in
// single precision and truncated toward zero, as the printed forms were
// measured against; a position given from another one adds its offset to
// that one's pixel value before truncating.
#include "loftlists/hoklijstafdruk.h"

#include "base/coordinaat.h"
#include "base/pagepainter.h"
#include "base/verutil2.h"
#include "loftlists/hoklijst.h"
#include "loftlists/hoklijstrec.h"

#include <algorithm>

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier New");

struct Schaal
{
    float x;
    float y;

    explicit Schaal(const PagePainter &p) : x(float(p.pageWidth()) / 196.0f), y(float(p.pageHeight()) / 290.0f) {}

    int X(double eenheden) const { return int(eenheden * x); }
    int Y(double eenheden) const { return int(eenheden * y); }
    // From a pixel position, an offset in units.
    int X(int pixel, double eenheden) const { return int(pixel + eenheden * x); }
};

void Lijn(PagePainter &p, const Schaal &s, double x1, double y1, double x2, double y2)
{
    p.drawLine(s.X(x1), s.Y(y1), s.X(x2), s.Y(y2));
}

// ----- the loft-list form -----------------------------------------------------------

struct Kolommen
{
    // The left edge in pixels of each half of the form; headings and ring rows both count their
    // offsets from it.
    int doffers;
    int duivinnen;
};

// A coordinate "ddmmsst" as "ddmmss.t", right-aligned to end at the pixel.
void Coordinaat(PagePainter &p, const QString &waarde, int eind, int y)
{
    const QString tekst = Coordinaatbeeld(waarde, {}, {}, u".");
    p.drawText(eind - p.textWidth(tekst), y, tekst);
}

// Draws everything on a page except the ring rows and returns where the two halves start. It
// leaves the regular 9-point Courier set, which the ring rows drawn after it rely on, so the font
// changes must keep their order.
Kolommen DrukNPOHoklijstFormulier(PagePainter &p, const Schaal &s, const AfdrukLid &lid, const NPOKop &kop)
{
    // Each row is x1, y1, x2, y2 in page units. The pairs at 92.5/93 and 105/105.5 are double
    // lines on both sides of the narrow "Nr." column; 66 and 131 divide the foot into three boxes.
    static const double regels[][4] = {
        {0, 15, 196, 15},    {0, 52, 196, 52},      {0, 61, 196, 61},    {0, 78, 196, 78},    {0, 253, 196, 253},
        {49, 61, 49, 253},   {92.5, 61, 92.5, 253}, {93, 61, 93, 253},   {105, 61, 105, 253}, {105.5, 61, 105.5, 253},
        {156, 61, 156, 253}, {66, 253, 66, 280},    {131, 253, 131, 280}};
    for (const auto &r : regels)
        Lijn(p, s, r[0], r[1], r[2], r[3]);

    p.setFont(kArial, 16, true);
    p.drawText(s.X(50), s.Y(7), QStringLiteral("Hoklijst voor het jaar ") + kop.huidigJaar4);

    const int a = s.X(2), b = s.X(33), c = s.X(81), d = s.X(129), e = s.X(167);
    // The step is truncated once and then multiplied, so the heading rows are evenly spaced in
    // whole pixels. Row 1 lies one step below the line at 15.
    const int boven = s.Y(15), stap = s.Y(5);
    const auto rij = [&](int n) { return boven + n * stap; };
    struct Label
    {
        const char *a, *c, *d, *e;
    };
    static const Label labels[6] = {{"Naam", "Geboortedatum", "  Klokmerk", "Kloknummer    "},
                                    {"Adres          :", nullptr, "1.              ", nullptr},
                                    {"Woonplaats", "N.P.O.-lidnr.:", "2.              ", nullptr},
                                    {"Lid van P.V.   :", nullptr, "3.              ", nullptr},
                                    {"Gevestigd te   :", "Latitude:", "4.              ", nullptr},
                                    {"Afdeling       :", "Longitude:", "Datum inlevering:", nullptr}};
    p.setFont(kCourier, 9, true);
    for (int n = 0; n < 6; ++n) {
        const Label &l = labels[n];
        const int y = rij(n + 1);
        // The colon stands in the 16th place whatever the label's length.
        p.drawText(a, y, QStringLiteral("               :"));
        // Printed over the blanks and colon just drawn. This works because Courier gives every
        // character the same width: a label with its own colon has it in the same 16th place.
        p.drawText(a, y, QString::fromLatin1(l.a));
        for (const auto &[x, tekst] : {std::pair{c, l.c}, std::pair{d, l.d}, std::pair{e, l.e}})
            if (tekst)
                p.drawText(x, y, QString::fromLatin1(tekst));
    }

    p.setFont(kCourier, 9, false);
    p.drawText(b, rij(1), lid.naam);
    p.drawText(b, rij(2), lid.adres);
    p.drawText(b, rij(3), lid.postcode);
    p.drawText(s.X(b, 16), rij(3), lid.plaats);
    p.drawText(b, rij(4), kop.clubnaam);
    p.drawText(c, rij(4), lid.vernr + lid.lidnr);
    p.drawText(b, rij(5), kop.clubplaats);
    // Both coordinates end at this one pixel, so their last digits stand under each other whatever
    // the length of the text.
    const int eind = s.X(c, 35);
    Coordinaat(p, lid.latitude, eind, rij(5));
    Coordinaat(p, lid.longitude, eind, rij(6));

    // The right half starts at 107, just past the double line at 105.5. Moving either origin moves
    // headings and rings together, but not the vertical lines, which have positions of their own.
    const Kolommen k{s.X(0), s.X(107)};
    p.setFont(kCourier, 9, true);
    p.drawText(s.X(k.doffers, 38), s.Y(55), QStringLiteral("DOFFERS"));
    p.drawText(s.X(k.duivinnen, 38), s.Y(55), QStringLiteral("DUIVINNEN"));
    for (const int o : {k.doffers, k.duivinnen}) {
        p.drawText(s.X(o, 8), s.Y(64), QStringLiteral("National."));
        p.drawText(s.X(o, 8), s.Y(68), QStringLiteral("   +     "));
        p.drawText(s.X(o, 8), s.Y(72), o == k.doffers ? QStringLiteral("jaartal ") : QStringLiteral("jaartal  "));
        p.drawText(s.X(o, 33), s.Y(64), QStringLiteral("Nummer  "));
        p.drawText(s.X(o, 33), s.Y(68), QStringLiteral("vaste   "));
        p.drawText(s.X(o, 33), s.Y(72), QStringLiteral("voetring"));
        p.drawText(s.X(o, 57), s.Y(68), QStringLiteral("Kleur"));
    }
    p.drawText(s.X(k.doffers, 97), s.Y(68), QStringLiteral("Nr."));

    // The three boxes at the foot; an empty place is a line left blank.
    static const char *const voet[6][3] = {
        {"Ringenseries jonge duiven:       ", "Ondergetekende verklaart dat de  ", "Ondergetekenden verklaren dat zij"},
        {"______________ t/m ______________", "bovenvermelde duiven zijn eigen- ", "bovenvermelde duiven met de ei-  "},
        {nullptr, "dom zijn en dat hij de eigendoms-", "gendomsbewijzen hebben gecontro- "},
        {"______________ t/m ______________", "bewijzen kan overleggen.         ", "leerd en in orde bevonden.       "},
        {nullptr, "                                 ", "Datum:___________________________"},
        {"______________ t/m ______________", "Handtekening:____________________", "Handtekening:____________________"}};
    p.setFont(kCourier, 9, false);
    // The first foot line comes one step below 250, at about 254, just under the line at 253. The
    // sixth comes at about 275, inside the boxes that end at 280.
    const int q = s.Y(250), voetstap = s.Y(4.25);
    const int vakken[3] = {s.X(k.doffers, 2), s.X(k.doffers, 67), s.X(k.doffers, 132)};
    for (int regel = 0; regel < 6; ++regel)
        for (int vak = 0; vak < 3; ++vak)
            if (voet[regel][vak])
                p.drawText(vakken[vak], q + (regel + 1) * voetstap, QString::fromLatin1(voet[regel][vak]));
    return k;
}

// Unpacks one packed ring record and draws its parts in one half of the form. The colour at offset
// 51 falls just right of the vertical lines: 51 against 49 on the left, 107 + 51 = 158 against 156
// on the right.
void DrukRingDelen(PagePainter &p, const Schaal &s, int kolom, int y, const QString &regel)
{
    const THoklijstRec rec(regel);
    p.drawText(s.X(kolom, 7), y, rec.GetLand());
    p.drawText(s.X(kolom, 17), y, rec.GetRingJaar() + QLatin1Char('-') + rec.GetRingNummer());
    p.drawText(s.X(kolom, 51), y, rec.GetKleur());
}

// ----- the vaccination declaration ----------------------------------------------------

void DrukNPOEntingsverklaring(PagePainter &p, const Schaal &s, const AfdrukLid &lid)
{
    const int x = s.X(7);
    p.setFont(kArial, 16, true);
    p.drawText(x, s.Y(8), QStringLiteral("Verklaring van enting van duiven"));
    p.drawText(x, s.Y(16), QStringLiteral("tegen Newcastle Disease (Paramyxo)"));

    p.setFont(kArial, 8, true);
    const int stap = s.Y(7);
    // Five lines from 27 in steps of 7, the last at about 55, above the grid that starts at 61.
    // The number of vaccinated birds comes from the member's totals, not from the length of the
    // ring list.
    const QStringList eigenaar{
        QStringLiteral("De ondergetekende ") + lid.naam + QStringLiteral(" wonende te"),
        lid.adres + QStringLiteral(", ") + lid.postcode + QStringLiteral("  ") + lid.plaats,
        QStringLiteral("verklaart dat hij eigenaar c.q. houder is van in totaal ") + lid.totalen.GeentTekst() +
            QStringLiteral(" duiven, verblijvende op:"),
        QStringLiteral("__________________________________________ (adres) te _____________________________________ "
                       "(plaats)"),
        QStringLiteral("waarvan hieronder de ringnummers volgen")};
    for (int i = 0; i < eigenaar.size(); ++i)
        p.drawText(x, s.Y(27) + i * stap, eigenaar[i]);

    // One entry is one printed line, its adjacent literals joined; a null entry leaves a line open
    // but still takes its step. The texts are UTF-8 because of the two-byte "ë", hence fromUtf8
    // below, where the other form uses fromLatin1.
    static const char *const onder[] = {
        "Hij verklaart voorts dat hij al deze dieren op _____________________________________(datum) ter enting "
        "heeft aangeboden aan",
        "dierenarts ________________________________(naam + voorletters) wonende te "
        "____________________________________(plaats)",
        "Datum ______________ Handtekening eigenaar/houder: "
        "________________________________________________________________",
        nullptr,
        "De ondergetekende dierenarts:__________________________________________________________________(naam + "
        "voorletters)",
        "wonende te ______________________________________________________________________________(adres, postcode + "
        "plaats)",
        "verklaart dat hij bovengenoemde __________(aantal) duiven heeft ge\xC3\xABnt tegen paramyxovirusinfectie op "
        "_______________(datum)",
        "met de voor duiven (voorlopig) geregistreerde entstof ____________________________ "
        "fabrikaat___________________________",
        "partij nr._____________________________________ overeenkomstig de registratiebeschikking van de "
        "betreffende entstof",
        nullptr,
        "Datum: _____________________  Handtekening dierenarts: "
        "__________________________________________________________"};
    // The first line comes at about 202, clear of the grid's bottom at 196, and the eleventh at
    // about 272 of the 290 units.
    const int r = s.Y(195);
    for (int k = 0; k < int(std::size(onder)); ++k)
        if (onder[k])
            p.drawText(x, r + (k + 1) * stap, QString::fromUtf8(onder[k]));
    // Sets the font for the ring lines that the caller draws next; it has to stay the last step
    // here.
    p.setFont(kCourier, 8, true);
}

// Four columns of 44 units between 6 and 182. The ring texts start at 8, 52, 96 and 140, two units
// inside each column, so the two sets of positions must change together.
void DrukNPOEntingsraster(PagePainter &p, const Schaal &s)
{
    Lijn(p, s, 6, 61, 182, 61);
    Lijn(p, s, 6, 196, 182, 196);
    for (const double x : {6.0, 50.0, 94.0, 138.0, 182.0})
        Lijn(p, s, x, 61, x, 196);
}

} // namespace

bool DrukNPOHoklijst(PagePainter &p, const AfdrukLid &lid, const NPOKop &kop)
{
    p.setOrientation(PagePainter::Orientation::Portrait);
    if (!p.beginJob(QStringLiteral("Korvel_Hoklijst_") + lid.vernr + lid.lidnr))
        return false;
    // The scale is taken from the page size, so it is made after the orientation has been set.
    const Schaal s(p);
    const Kolommen k = DrukNPOHoklijstFormulier(p, s, lid, kop);

    QStringList doffers, duivinnen;
    // Splits the rings by sex, keeping their order: "V" or "v" goes to the right half and
    // everything else, an empty sex included, to the left.
    for (const AfdrukRing &r : lid.ringen) {
        THoklijstRec rec;
        rec.SetLand(r.land);
        rec.SetRingJaar(r.jaar);
        rec.SetRingNummer(r.nummer);
        rec.SetKleur(r.kleur);
        (r.geslacht.toUpper() == QLatin1String("V") ? duivinnen : doffers) << rec.GetRecord();
    }

    // The longer list sets the number of rows: 45 against 12 gives 45 rows, the last 5 on a second
    // page. Without rings the form is still printed once, with no rows.
    const qsizetype rijen = std::max(doffers.size(), duivinnen.size());
    int paginarij = 0;
    for (qsizetype r = 1; r <= rijen; ++r) {
        // Row 40 comes at 78 + 40 * 4.25 = 248, short of the line at 253. The columns returned for
        // a following page are the same as the first, as the scale does not change, so they are
        // not taken again.
        if (++paginarij > 40) {
            p.newPage();
            DrukNPOHoklijstFormulier(p, s, lid, kop);
            paginarij = 1;
        }
        // The whole sum is truncated once, so rounding does not add up down the page: at 2.5
        // pixels a unit the first rows come at 205, 216 and 226.
        const int y = int(paginarij * 4.25 * s.y + 78 * s.y);
        if (r <= doffers.size())
            DrukRingDelen(p, s, k.doffers, y, doffers[r - 1]);
        const QString nummer = QString::number(r);
        // Each extra digit, up to three, starts the number 1.86 units further left, so it grows to
        // the left within its column. The count runs on over the pages and serves both halves.
        const double plek = nummer.size() == 1 ? 99.86 : nummer.size() == 2 ? 98 : 96.14;
        p.drawText(s.X(k.doffers, plek), y, nummer);
        if (r <= duivinnen.size())
            DrukRingDelen(p, s, k.duivinnen, y, duivinnen[r - 1]);
    }
    return p.endJob();
}

QStringList MaakNPOEntingsregels(const QList<AfdrukRing> &ringen, const QString &huidigJaar2)
{
    QStringList regels;
    int pagina = 1, rij = 0, kolom = 1, nummer = 0;
    for (const AfdrukRing &r : ringen) {
        ++nummer;
        if (++rij > 30) {
            rij = 1;
            if (++kolom > 4) {
                kolom = 1;
                ++pagina;
            }
        }
        // Only the first column adds lines. It is filled before the second begins, so the index
        // below finds an existing line for the later columns.
        if (kolom == 1)
            regels << QString();
        QString &regel = regels[(pagina - 1) * 30 + (rij - 1)];
        if (kolom > 1)
            regel += QStringLiteral("    ");
        // A ring without a sex gets a blank when it is of the current year and "M" otherwise: with
        // "24" as the current year, a "24" ring stays blank and a "23" ring gets "M".
        const QString geslacht = !r.geslacht.isEmpty()   ? r.geslacht
                                 : r.jaar == huidigJaar2 ? QStringLiteral(" ")
                                                         : QStringLiteral("M");
        const QString ring = ZonderSlotspaties(r.land) + QLatin1Char(' ') + r.jaar + QLatin1Char('-') + r.nummer +
                             QLatin1Char(' ') + geslacht;
        // A cell is 3 for the number, 1 blank and 20 for the ring, 24 in all; with the 4 blanks
        // between columns that is 28, the distance at which the printing cuts the line apart. A
        // ring such as "NL 24-1234567 M" takes 15 of the 20.
        regel += VulLinksAan(QString::number(nummer), 3, QStringLiteral(" ")) + QLatin1Char(' ') +
                 VulRechts(QString(), ring, 20, QStringLiteral(" "));
    }
    return regels;
}

bool DrukNPOEntingslijst(PagePainter &p, const AfdrukLid &lid, const NPOKop &kop)
{
    p.setOrientation(PagePainter::Orientation::Portrait);
    if (!p.beginJob(QStringLiteral("Korvel_Entingslijst_") + lid.vernr + lid.lidnr))
        return false;
    const Schaal s(p);
    // Kept as a float and truncated only when drawn, so the rows do not drift. The first row comes
    // at 57.5 + 4.5 = 62 and the thirtieth at 192.5, both within the grid from 61 to 196.
    const float stap = 4.5f * s.y;
    DrukNPOEntingsverklaring(p, s, lid);
    const float basis = 57.5f * s.y;
    const QStringList regels = MaakNPOEntingsregels(lid.ringen, kop.huidigJaar2);

    int rij = 0;
    float y = basis;
    const int x[4] = {s.X(8), s.X(52), s.X(96), s.X(140)};
    for (const QString &regel : regels) {
        // The same 30 as in MaakNPOEntingsregels; with another number, rings would land on the
        // wrong page. The grid of the full page is drawn before the new page starts, and the
        // declaration is drawn again, which also sets the row font.
        if (++rij > 30) {
            DrukNPOEntingsraster(p, s);
            p.newPage();
            DrukNPOEntingsverklaring(p, s, lid);
            rij = 1;
            y = basis;
        }
        y = y + stap;
        for (int deel = 0; deel < 4; ++deel) {
            // Past the end of a line mid gives an empty text, so columns that were not filled are
            // skipped: a line of two cells has 52 characters and nothing from 56 on.
            const QString tekst = regel.mid(deel * 28, 24);
            if (!tekst.isEmpty())
                p.drawText(x[deel], int(y), tekst);
        }
    }
    // Closes the last page, which the loop leaves without a grid. With no rings this still gives
    // one page, the declaration around an empty grid.
    DrukNPOEntingsraster(p, s);
    return p.endJob();
}
