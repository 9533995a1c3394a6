/*
 * Turns a computed flight result into a printable list, either as the lines of a text file or as
 * pages on a printer. Verzamel gathers one input structure from the finished computation, the
 * settings, the release table and the result table. Tekstbestand and Druk then work from that
 * structure alone and open no table themselves. The choice of columns is made twice, in kolommen
 * for paper and in Tekstbestand for the file, with shared helpers for the cells, so a column added
 * or moved in one has to follow in the other.
 */
#include "results/uitslaglijst.h"

#include "base/jtstring.h"
#include "base/numberformat.h"
#include "base/pagina.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "results/extrtkst.h"
#include "results/uitslagberekening.h"

#include <QDir>

#include <functional>

namespace {

// A place that is "0" shows as nothing.
QString plaats(const QString &tekst)
{
    return tekst == QLatin1String("0") ? QString() : tekst;
}

// The modes whose list carries the club number of each row; the width this takes also narrows the
// margin in Druk.
bool isVerenigingenModus(const QString &groep)
{
    return groep == QLatin1String("N") || groep == QLatin1String("Z") || groep == QLatin1String("S");
}

// The distance of a fancier's fastest bird, or the order number of a later
// one, which ends three positions before the distances.
QString afstand(const QString &tekst, bool bestand)
{
    QString a = JTstring(tekst).ZonderVoorloopnullen();
    // Up to three digits left means an order number, anything longer a distance. "0002" becomes
    // "2" and is set in 5 positions on paper, or in 8 with three trailing blanks in the file, so
    // the 2 stands in position 5 both ways; "123456" fills up to position 8.
    if (a.size() <= 3)
        return bestand ? RechtsUitgelijndOngeknipt(a + QStringLiteral("   "), 8) : RechtsUitgelijndOngeknipt(a, 5);
    return RechtsUitgelijndOngeknipt(a, 8);
}

// Seven positions whether or not a count is present: Mee "12" with AantalPrijs "5" gives " 12/5
// ", without a count " 12" and four blanks. A count of "0" is not empty and is shown as "/0".
QString adAp(const UitslagLijstRij &r)
{
    return RechtsUitgelijndOngeknipt(r.Mee, 3) + (r.AantalPrijs.isEmpty()
                                                      ? QString(4, QLatin1Char(' '))
                                                      : LinksUitgelijndOngeknipt(QLatin1Char('/') + r.AantalPrijs, 4));
}

QString ring(const UitslagLijstRij &r)
{
    return r.Geslacht == QLatin1String("V") ? r.Ringnummer + QLatin1Char('V') : r.Ringnummer;
}

QString snelheid(const UitslagLijstRij &r)
{
    // The two blanks keep the speeds under each other when only some rows carry the NF mark.
    return (r.NeutralisatieFaktor == QLatin1String("N") ? QStringLiteral("NF") : QStringLiteral("  ")) + r.Snelheid;
}

// Page settings of one layout. The initialisers of kOpmaak go by position, so the order of these
// fields must stay as it is.
struct Opmaak
{
    int afdrukstand;
    int lettergrootte;
    int regelsPerPagina;
    int bovenMarge;
    bool bedrag;
};

// Indexed by layout number, 0 to 4; go through layoutVan first. Layouts 2, 3 and 4 have the amount
// and poules columns, and the file output follows that same flag.
const Opmaak kOpmaak[5] = {
    {0, 10, 50, 42, false}, {0, 9, 60, 43, false}, {0, 7, 70, 44, true}, {1, 10, 30, 42, true}, {1, 9, 40, 44, true},
};

// A layout number outside 0 to 4 falls back to layout 0, which keeps every index into kOpmaak
// within its five entries.
int layoutVan(const UitslagLijstInvoer &invoer)
{
    return invoer.layout >= 0 && invoer.layout <= 4 ? invoer.layout : 0;
}

// One printed column: heading, width in positions, and the function that makes its cell from a
// row. Heading and cell stay together, so leaving a column out cannot shift the others.
struct Kolom
{
    QString kop;
    int breedte;
    std::function<QString(const UitslagLijstRij &)> cel;
};

// The columns of the printed list, 9 to 15 by mode, points system, layout
// and settings.
std::vector<Kolom> kolommen(const UitslagLijstInvoer &in)
{
    const int layout = layoutVan(in);
    const bool groep = in.groepsplaatsenOvernemen;
    const bool systeem5 = in.puntenaftrek == 5;
    const bool nzs = isVerenigingenModus(in.groep);
    // Builds the cell function for a points field. The member pointer is captured by value because
    // the returned function is called long after this parameter is gone.
    auto punten = [](double UitslagLijstRij::*veld) {
        return [veld](const UitslagLijstRij &r) { return RechtsUitgelijndOngeknipt(UitslagLijst::Vast(r.*veld, 1), 6); };
    };
    std::vector<Kolom> k;
    k.push_back({QStringLiteral("Plc"), 4,
                 [](const UitslagLijstRij &r) { return RechtsUitgelijndOngeknipt(plaats(r.Plaatscijfer), 3); }});
    // Group place and next place compete for the same slot, and the group place wins. Number and
    // letter are joined before aligning: "12" and "B" give "  12B".
    if (groep)
        k.push_back({QStringLiteral("Groep"), 5, [](const UitslagLijstRij &r) {
                         return RechtsUitgelijndOngeknipt(r.PlaatscijferGroep + r.Groep, 5);
                     }});
    else if (in.volgendePlaatscijferAfdrukken)
        k.push_back({QStringLiteral("VlgP"), 4, [](const UitslagLijstRij &r) {
                         return RechtsUitgelijndOngeknipt(plaats(r.VolgendePlaatscijfer), 3);
                     }});
    k.push_back({QStringLiteral("Naam"), 20, [](const UitslagLijstRij &r) { return r.Naam; }});
    // The town is printed in layout 1 only; the text file decides on it by its own setting,
    // woonplaatsInBestand.
    if (layout == 1 && nzs)
        k.push_back({QStringLiteral("Plaats"), 10, [](const UitslagLijstRij &r) { return r.Plaats; }});
    if (nzs)
        k.push_back({QStringLiteral("Ver"), 4, [](const UitslagLijstRij &r) { return r.Vernr; }});
    k.push_back({QStringLiteral(" Afstand"), 8, [](const UitslagLijstRij &r) { return afstand(r.Afstand, false); }});
    k.push_back({QStringLiteral(" AD/AP "), 7, adAp});
    k.push_back(
        {QStringLiteral("Get"), 3, [](const UitslagLijstRij &r) { return RechtsUitgelijndOngeknipt(r.Getekende, 3); }});
    k.push_back({QStringLiteral("Ring"), 10, ring});
    k.push_back({QStringLiteral("Tijd"), 8, [](const UitslagLijstRij &r) { return r.Tijd; }});
    k.push_back({QStringLiteral("Snelheid"), 10, snelheid});
    // Points system 5 has two points columns of its own and leaves no room for group points, even
    // when group places are taken over. Tekstbestand makes the same choice.
    if (systeem5) {
        k.push_back({QStringLiteral(" Onaan"), 6, punten(&UitslagLijstRij::Punten)});
        k.push_back({QStringLiteral("  Aang"), 6, punten(&UitslagLijstRij::PuntenAang)});
    } else {
        k.push_back({QStringLiteral("Punten"), 6, punten(&UitslagLijstRij::Punten)});
        if (groep)
            k.push_back({QStringLiteral(" Groep"), 6, punten(&UitslagLijstRij::PuntenGroep)});
    }
    if (kOpmaak[layout].bedrag) {
        k.push_back({QStringLiteral(" Bedrag"), 7, [](const UitslagLijstRij &r) {
                         return RechtsUitgelijndOngeknipt(UitslagLijst::Vast(r.Bedrag, 2), 7);
                     }});
        k.push_back({QStringLiteral("Poules"), 25, [](const UitslagLijstRij &r) { return r.Poules; }});
    }
    return k;
}

} // namespace

namespace UitslagLijst {

QString Vast(double waarde, int decimalen)
{
    // Written as "not greater than zero" so that NaN gives an empty text too, along with zero and
    // negative values. With one decimal, 12.5 becomes "12,5".
    if (!(waarde > 0))
        return QString();
    return roundedDigits(waarde, decimalen).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Returns exactly four lines, which both callers take by index. For the file, voor puts a blank in
// front of them.
QStringList Kopregels(const UitslagLijstInvoer &in, bool bestand)
{
    const QString voor = bestand ? QStringLiteral(" ") : QString();
    QString kop2 = voor + in.vernr + QStringLiteral("   ") + in.verenigingsnaam + QLatin1Char(' ') + in.verenigingsplaats;
    const QString &g = in.groep;
    // Groups A to D add their name at the end, N and Z put a text in front of the club line, and S
    // replaces the club line altogether. Any other mode keeps the plain club line.
    if (g == QLatin1String("A") || g == QLatin1String("B") || g == QLatin1String("C") || g == QLatin1String("D"))
        kop2 += QLatin1Char(' ') + in.groepsNaam;
    else if (g == QLatin1String("N") || g == QLatin1String("Z"))
        kop2 = QStringLiteral(" Inkorfcentrum ") + kop2;
    else if (g == QLatin1String("S"))
        kop2 = QStringLiteral(" Samenspel ") + in.afdruknaam;
    QString kop4 = voor + QStringLiteral("Weer: ") + in.weer + QStringLiteral("  ");
    if (!in.groepDuiven.isEmpty())
        kop4 += QStringLiteral("Duiven groep ") + in.groepDuiven;
    return {voor + QStringLiteral("Uitslag Wedvlucht  "), kop2,
            voor + in.vluchtcode + QLatin1Char(' ') + in.losplaats + QLatin1Char(' ') + in.losdatum +
                QStringLiteral("   Los:") + in.losUur + QLatin1Char('.') + in.losMinuut +
                QStringLiteral("   Deelnemers:") + in.aantalDeelnemers + QStringLiteral("   Duiven:") + in.aantalDuiven,
            kop4};
}

QStringList Tekstbestand(const UitslagLijstInvoer &in)
{
    const QStringList kop = Kopregels(in, true);
    const int layout = layoutVan(in);
    const bool groep = in.groepsplaatsenOvernemen;
    const bool systeem5 = in.puntenaftrek == 5;
    const bool nzs = isVerenigingenModus(in.groep);
    const bool bedrag = kOpmaak[layout].bedrag;

    // The headings are fixed texts that must match the widths of the cells below plus one blank
    // between cells. Up to the name that blank stands in front of a heading; the town and club
    // headings carry it behind them, as "Woonplaats   " does with 12 positions and 1 blank.
    QString koppen = QStringLiteral(" PLC");
    if (groep)
        koppen += QStringLiteral(" Groep");
    else if (in.volgendePlaatscijferAfdrukken)
        koppen += QStringLiteral(" VPl");
    koppen += QStringLiteral(" Naam                 ");
    if (nzs) {
        if (in.woonplaatsInBestand)
            koppen += QStringLiteral("Woonplaats   ");
        koppen += QStringLiteral("Ver  ");
    }
    if (systeem5) {
        koppen += QStringLiteral(" Afstand  AD/AP  Get Ring       Tijd     Snelheid   Onaan   Aang");
    } else {
        koppen += QStringLiteral(" Afstand  AD/AP  Get Ring       Tijd     Snelheid   Punten");
        if (groep)
            koppen += QStringLiteral("  Groep");
    }
    if (bedrag)
        koppen += QStringLiteral("  Bedrag Poules                   ");

    // Eight lines come before the first bird, with blank ones after the club line, the weather
    // line and the column headings.
    QStringList regels{kop[0], kop[1], QString(), kop[2], kop[3], QString(), koppen, QString()};
    for (const UitslagLijstRij &r : in.rijen) {
        // The extra blank in front makes this piece four wide, like " PLC"; the other pieces get
        // their separating blank from the join at the end of the loop.
        QStringList stukken{QLatin1Char(' ') + RechtsUitgelijndOngeknipt(plaats(r.Plaatscijfer), 3)};
        if (groep)
            stukken << RechtsUitgelijndOngeknipt(r.PlaatscijferGroep + r.Groep, 5);
        else if (in.volgendePlaatscijferAfdrukken)
            stukken << RechtsUitgelijndOngeknipt(plaats(r.VolgendePlaatscijfer), 3);
        stukken << LinksUitgelijndOngeknipt(r.Naam, 20);
        if (nzs) {
            // Cut to 12 before padding, so that a long town name cannot push the columns after it
            // to the right.
            if (in.woonplaatsInBestand)
                stukken << LinksUitgelijndOngeknipt(r.Plaats.left(12), 12);
            // Goes in without padding, so the columns after it line up only when the number fills
            // the four positions its heading allows.
            stukken << r.Vernr;
        }
        stukken << afstand(r.Afstand, true) << adAp(r) << RechtsUitgelijndOngeknipt(r.Getekende, 3)
                << LinksUitgelijndOngeknipt(ring(r), 10) << RechtsUitgelijndOngeknipt(r.Tijd, 8)
                << RechtsUitgelijndOngeknipt(snelheid(r), 10) << RechtsUitgelijndOngeknipt(Vast(r.Punten, 1), 6);
        if (systeem5)
            stukken << RechtsUitgelijndOngeknipt(Vast(r.PuntenAang, 1), 6);
        else if (groep)
            stukken << RechtsUitgelijndOngeknipt(Vast(r.PuntenGroep, 1), 6);
        // The poules come last and need no padding, since nothing has to line up after them.
        if (bedrag)
            stukken << RechtsUitgelijndOngeknipt(Vast(r.Bedrag, 2), 7) << r.Poules;
        regels << stukken.join(QLatin1Char(' '));
    }
    if (!in.extraTekst.isEmpty())
        regels << QString() << in.extraTekst;
    return regels;
}

// Returns true only when the document ended well and was not broken off.
bool Druk(PagePainter &painter, MessageService &messages, const UitslagLijstInvoer &in)
{
    const int layout = layoutVan(in);
    const Opmaak &opmaak = kOpmaak[layout];
    const std::vector<Kolom> k = kolommen(in);
    // Layout 0 drops from size 10 to 9 when the setting for taking over group places is on; the
    // setting counts here, not whether this result really has group places.
    const int letter = layout == 0 && in.plaatscijfersGroepenOvernemen ? 9 : opmaak.lettergrootte;

    // The number of columns is fixed at construction, so the column list has to be complete before
    // the page object is made.
    TPagina p(painter, messages, opmaak.afdrukstand, int(k.size()), letter, 1);
    int marge = 2;
    if (in.puntenaftrek == 5 || in.groepsplaatsenOvernemen)
        marge = 1;
    // The margin chosen above lasts only for layout 0, where it is 2 unless something asks for
    // extra width. The other layouts overwrite it: 2 for layout 4, 1 for layouts 1 to 3.
    if (layout == 0) {
        if (isVerenigingenModus(in.groep) || in.volgendePlaatscijferAfdrukken)
            marge = 1;
    } else {
        marge = layout == 4 ? 2 : 1;
    }
    p.SetMarge(marge);
    p.SetRegelsPerPagina(opmaak.regelsPerPagina);
    p.SetBovenMarge(opmaak.bovenMarge);
    p.SetPaginanummers(in.paginanummersAfdrukken);
    p.SetTienRegelGroep();

    const QStringList kop = Kopregels(in, false);
    p.SetKopregel1(kop[0]);
    p.SetKopregel2(kop[1]);
    p.SetKopregel3(kop[2]);
    p.SetKopregel4(kop[3]);
    p.SetKopregelStijl(1, in.kopregelsVet ? 2 : 1);
    p.SetKopregelStijl(2, in.kopregelsVet ? 2 : 1);
    // Columns and cells are numbered from 1 in TPagina, while k counts from 0.
    for (std::size_t i = 0; i < k.size(); ++i)
        p.SetKolom(int(i) + 1, k[i].breedte, k[i].kop, QString(), false);

    p.BeginDocument();
    p.DrukKop();
    for (const UitslagLijstRij &r : in.rijen) {
        // Looked at before each bird, so a broken-off print stops between rows; EindDocument is
        // still reached afterwards.
        if (p.IsAfgebroken())
            break;
        // Every cell is set for every row, empty ones included, so no text of the previous bird
        // can stay behind.
        for (std::size_t i = 0; i < k.size(); ++i)
            p.SetCel(int(i) + 1, k[i].cel(r));
        p.DrukRegel();
    }
    if (!in.extraTekst.isEmpty()) {
        p.VolgendeRegel();
        p.TelTienRegelGroepen();
        for (const QString &regel : in.extraTekst)
            p.DrukTekstRegel(regel);
    }
    // The document is ended first and the abort flag read after it, so a break during the ending
    // counts as well.
    const bool gelukt = p.EindDocument();
    return gelukt && !p.IsAfgebroken();
}

// Copies the whole result table into memory, in the order in which the table is walked. A closed
// table gives an empty list, not an error.
std::vector<UitslagLijstRij> LeesRijen(TDM &dm)
{
    std::vector<UitslagLijstRij> rijen;
    Table &t = dm.tbUitslag;
    if (!t.isOpen())
        return rijen;
    DataSource &bron = dm.dsUitslag;
    const bool aan = bron.isEnabled();
    // Switched off during the walk so that whatever is attached to this source does not follow
    // each step; afterwards the earlier state is put back, which may have been off.
    bron.setEnabled(false);
    // The field positions are looked up once, before the loop, instead of by name for every row.
    const auto veld = [&t](const char *naam) { return t.fieldIndex(QString::fromLatin1(naam)); };
    const int plaatscijfer = veld("Plaatscijfer"), plcGroep = veld("PlaatscijferGroep"), groep = veld("Groep"),
              volgende = veld("VolgendePlaatscijfer"), naam = veld("Naam"), plaatsV = veld("Plaats"),
              vernr = veld("Vernr"), afst = veld("Afstand"), mee = veld("Mee"), aantal = veld("AantalPrijs"),
              get = veld("Getekende"), ringV = veld("Ringnummer"), geslacht = veld("Geslacht"), tijd = veld("Tijd"),
              snel = veld("Snelheid"), nf = veld("NeutralisatieFaktor"), punten = veld("Punten"),
              aang = veld("PuntenAang"), ptGroep = veld("PuntenGroep"), bedrag = veld("Bedrag"), poules = veld("Poules");
    for (t.first(); !t.eof(); t.next()) {
        UitslagLijstRij r;
        r.Plaatscijfer = t.fieldAt(plaatscijfer).asString();
        r.PlaatscijferGroep = t.fieldAt(plcGroep).asString();
        r.Groep = t.fieldAt(groep).asString();
        r.VolgendePlaatscijfer = t.fieldAt(volgende).asString();
        r.Naam = t.fieldAt(naam).asString();
        r.Plaats = t.fieldAt(plaatsV).asString();
        r.Vernr = t.fieldAt(vernr).asString();
        r.Afstand = t.fieldAt(afst).asString();
        r.Mee = t.fieldAt(mee).asString();
        r.AantalPrijs = t.fieldAt(aantal).asString();
        r.Getekende = t.fieldAt(get).asString();
        r.Ringnummer = t.fieldAt(ringV).asString();
        r.Geslacht = t.fieldAt(geslacht).asString();
        r.Tijd = t.fieldAt(tijd).asString();
        r.Snelheid = t.fieldAt(snel).asString();
        r.NeutralisatieFaktor = t.fieldAt(nf).asString();
        r.Punten = t.fieldAt(punten).asFloat();
        r.PuntenAang = t.fieldAt(aang).asFloat();
        r.PuntenGroep = t.fieldAt(ptGroep).asFloat();
        r.Bedrag = t.fieldAt(bedrag).asFloat();
        r.Poules = t.fieldAt(poules).asString();
        rijen.push_back(std::move(r));
    }
    // The table is left on its first row, not on the row where it stood before the call.
    t.first();
    bron.setEnabled(aan);
    return rijen;
}

// Fills everything except the rows and the extra text, which Verzamel adds. The counts and the
// group data are those of the last computation, so that has to be done first.
UitslagLijstInvoer Kop(AppContext &context, const UitslagBerekening &berekening)
{
    const Instellingen &inst = context.instellingen;
    Hoofd &h = context.hoofd;
    UitslagLijstInvoer in;
    in.groep = berekening.GetGroep();
    in.layout = inst.rgUitslagLayout;
    in.puntenaftrek = inst.rgPuntenaftrek;
    in.volgendePlaatscijferAfdrukken = inst.chkVolgendePlaatscijferAfdrukken;
    in.plaatscijfersGroepenOvernemen = inst.chkPlaatscijfersGroepenOvernemen;
    in.kopregelsVet = inst.chkKopregelsVet;
    in.paginanummersAfdrukken = inst.chkPaginanummersAfdrukken;
    in.woonplaatsInBestand = inst.chkWoonplaatsInUitslagNaarBestand;
    in.groepsNaam = inst.edGroepsNaam;
    in.vernr = h.GetVerenigingsnummer();
    in.verenigingsnaam = h.GetVerenigingsnaam();
    in.verenigingsplaats = h.GetVerenigingsplaats();
    in.afdruknaam = h.GetAfdruknaam();
    in.vluchtcode = berekening.GetVluchtcode();
    Table &lossingen = context.dm.tbLossingen;
    // findKey places the table on the release row that the lines below read. Without a code, an
    // open table or a matching row, the release fields are not filled in and the heading is still
    // made.
    if (!in.vluchtcode.isEmpty() && lossingen.isOpen() && lossingen.findKey({in.vluchtcode})) {
        in.losplaats = lossingen.str(QStringLiteral("Losplaats"));
        in.losdatum = lossingen.str(QStringLiteral("Losdatum"));
        in.losUur = lossingen.str(QStringLiteral("LosUur"));
        in.losMinuut = lossingen.str(QStringLiteral("LosMinuut"));
        in.weer = lossingen.str(QStringLiteral("Weer"));
    }
    in.aantalDeelnemers = QString::number(berekening.GetAantalDeelnemers());
    in.aantalDuiven = QString::number(berekening.GetAantalDuiven());
    in.groepsplaatsenOvernemen = berekening.IsGroepsplaatsenOvernemen();
    in.groepDuiven = berekening.GetGroepDuiven();
    return in;
}

UitslagLijstInvoer Verzamel(AppContext &context, UitslagBerekening &berekening, bool extraTekstAfdrukken)
{
    UitslagLijstInvoer in = Kop(context, berekening);
    // Must come before LeesRijen: it stores the prize counts in the result rows, and rows read
    // earlier would lack them.
    if (context.dm.tbUitslag.isOpen())
        berekening.TelPrijzenPerLiefhebber();
    in.rijen = LeesRijen(context.dm);
    // The extra text is kept per flight in the data folder of the computed mode, so without a
    // flight code there is nothing to look up.
    if (extraTekstAfdrukken && !in.vluchtcode.isEmpty())
        in.extraTekst = ExtraTekst::Laad(
            ExtraTekst::Pad(QDir(context.hoofd.GetProgrammamap()).filePath(berekening.GetDatamap()), in.vluchtcode));
    return in;
}

} // namespace UitslagLijst
