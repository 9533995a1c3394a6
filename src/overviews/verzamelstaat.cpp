/*
 * Builds the collection statement of a flight at one level in a scratch table and prints it from
 * there. SetVluchtcode and SetGroep fix the flight and the folder of its file; LaadVlucht then
 * fills the shared flight tables, in which MaakVerzamelstaat walks participants and level rows
 * side by side, writing a row per participant and adding up the totals. DrukVerzamelstaat reads
 * the rows from the scratch table alone, so the statement has to be built for the wanted level
 * before it is printed.
 */
#include "overviews/verzamelstaat.h"

#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/nederlands.h"
#include "base/pagina.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "udp/udpbestand.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace {

// Five fixed columns and 25 poules make 30. Arrays by column get one element more, so that the
// column number, counted from 1, is the index.
constexpr int kKolommen = 5 + Verzamelstaat::AantalPoules;

// A number as a cell shows it: "0" and an empty field both blank.
QString getalTekst(const QVariant &waarde)
{
    const QString tekst = waarde.isNull() ? QString() : waarde.toString();
    return tekst == QLatin1String("0") ? QString() : tekst;
}

} // namespace

Verzamelstaat::Verzamelstaat(AppContext &context) : m_ctx(context), m_udp(context)
{}

void Verzamelstaat::SetVluchtcode(const QString &code)
{
    m_lossing = ZoekStaatLossing(m_ctx.dm, code);
}

void Verzamelstaat::SetGroep(const QString &groep)
{
    // The group is stored whatever it is; only a single letter from this list moves the folder.
    // Clubregel therefore goes by the new group even where the folder stays.
    static const QString letters = QStringLiteral("VABCDNZS");
    m_groep = groep;
    if (groep.size() == 1 && letters.contains(groep[0]))
        m_datamap = Hoofd::Datamap(groep);
}

QString Verzamelstaat::VluchtBestand() const
{
    // Without a flight the bare prefix: the name that the message of a
    // missing file shows.
    const QString &code = m_lossing.vluchtcode;
    return QDir(m_datamap).filePath(code.isEmpty() ? FileNames::VluchtbestandPrefix : VluchtbestandNaam(code));
}

void Verzamelstaat::maakTabel()
{
    Table &t = m_ctx.dm.tbVerzamelstaat;
    t.close();
    t.create(true);
    t.open();
}

void Verzamelstaat::Leeg()
{
    maakTabel();
}

void Verzamelstaat::LaadVlucht(ProgressSink *voortgang)
{
    // Emptied before the load, so that no row of the previous flight is left beside the new flight
    // tables.
    maakTabel();
    LaadStaatBestand(m_ctx, m_udp, VluchtBestand(), m_lossing.vluchtcode, voortgang);
}

namespace {

// A row of the statement table by field position, with the fields it fills.
class Staatrij
{
public:
    // The pointers below point into m_waarden, which gets its full size here and must not grow
    // afterwards. For the same reason a copied Staatrij would still write into the row it was
    // copied from.
    explicit Staatrij(const Table &t) : m_waarden(std::size_t(t.fieldCount()))
    {
        const auto veld = [&](const QString &naam) -> RowValue & {
            return m_waarden.at(std::size_t(t.fieldIndex(naam)));
        };
        lidnummer = &veld(QStringLiteral("Lidnummer"));
        naam = &veld(QStringLiteral("Naam"));
        invliegduiven = &veld(QStringLiteral("Invliegduiven"));
        uitslagen = &veld(QStringLiteral("Uitslagen"));
        mee = &veld(QStringLiteral("Mee"));
        for (int i = 1; i <= Verzamelstaat::AantalPoules; ++i)
            poule[std::size_t(i)] = &veld(QStringLiteral("P") + QString::number(i));
    }
    // Overwrites the values in place, which keeps the field pointers valid, and leaves null
    // whatever the next row does not fill.
    void leeg() { std::fill(m_waarden.begin(), m_waarden.end(), RowValue()); }
    std::span<const RowValue> waarden() const { return m_waarden; }

    RowValue *lidnummer, *naam, *invliegduiven, *uitslagen, *mee;
    // Indexed by poule number; element 0 stays null and is not to be used.
    std::array<RowValue *, Verzamelstaat::AantalPoules + 1> poule{};

private:
    std::vector<RowValue> m_waarden;
};

// The fields of the flight tables that the statement reads, by position:
// the participant's in UDP1, his level's in UDP2.
struct Vluchtvelden
{
    // The positions are looked up once for the whole walk. The two bit sets name the same fields
    // to the row readers, so a field that is read in vulDeelnemer has to be in its set as well.
    explicit Vluchtvelden(const Table &udp1, const Table &udp2)
        : lid(udp1.fieldIndex(QStringLiteral("Lidnummer"))), naam(udp1.fieldIndex(QStringLiteral("Naam"))),
          mee(udp1.fieldIndex(QStringLiteral("Mee"))), invlieg(udp1.fieldIndex(QStringLiteral("Invliegduiven"))),
          deelnemer(udp1.fieldBits({QStringLiteral("Lidnummer"), QStringLiteral("Naam"), QStringLiteral("Mee"),
                                    QStringLiteral("Invliegduiven")})),
          niveauLid(udp2.fieldIndex(QStringLiteral("Lidnummer"))), niveauMee(udp2.fieldIndex(QStringLiteral("Mee"))),
          niveauUitslagen(udp2.fieldIndex(QStringLiteral("Uitslagen")))
    {
        QStringList namen{QStringLiteral("Lidnummer"), QStringLiteral("Mee"), QStringLiteral("Uitslagen")};
        for (int i = 1; i <= Verzamelstaat::AantalPoules; ++i) {
            namen << QStringLiteral("P") + QString::number(i);
            poule[std::size_t(i)] = udp2.fieldIndex(namen.last());
        }
        niveau = udp2.fieldBits(namen);
    }

    int lid, naam, mee, invlieg;
    quint64 deelnemer;
    int niveauLid, niveauMee, niveauUitslagen;
    std::array<int, Verzamelstaat::AantalPoules + 1> poule{};
    quint64 niveau = 0;
};

// What the totals row adds up.
struct Totalen
{
    std::array<int, Verzamelstaat::AantalPoules + 1> poule{};
    int uitslagen = 0;
    int invlieg = 0;
    int mee = 0;
    int spelers = 0;
};

// The participant's row: a fly-in participant counts his pigeons as fly-ins
// only; one who plays at the level (niveau, else none) his pigeons, result
// lists and poule entries there, and as fly-ins what he entered beyond the
// level.
void vulDeelnemer(Staatrij &rij, QStringView lid, const RowReader &deelnemer, const RowReader *niveau,
                  const Vluchtvelden &v, bool invliegers, Totalen &totaal)
{
    // The row object is used again for each participant, so it is cleared first; the early returns
    // below then leave the remaining cells null.
    rij.leeg();
    *rij.lidnummer = RowValue::of(lid);
    *rij.naam = RowValue::of(deelnemer.text(v.naam));
    const int deelnemerMee = deelnemer.integer(v.mee);
    // The fly-in total is added up even when the column is not shown; only the cell depends on
    // invliegers. Such a participant is not counted as a player and his level row, if there is
    // one, is ignored.
    if (deelnemer.text(v.invlieg) == QLatin1String("1")) {
        if (invliegers)
            *rij.invliegduiven = RowValue::number(deelnemerMee);
        totaal.invlieg += deelnemerMee;
        return;
    }
    // Without a row at the level only the number and name are shown, and nothing goes into the
    // totals.
    if (!niveau)
        return;
    ++totaal.spelers;
    const int niveauMee = niveau->integer(v.niveauMee);
    // With 12 pigeons entered and 8 of them at the level, 4 count as fly-ins. With 5 entered and 8
    // at the level the result is 0, never a negative number.
    const int inv = deelnemerMee > niveauMee ? deelnemerMee - niveauMee : 0;
    totaal.invlieg += inv;
    if (invliegers)
        *rij.invliegduiven = RowValue::number(inv);
    const int us = niveau->integer(v.niveauUitslagen);
    *rij.uitslagen = RowValue::number(us);
    totaal.uitslagen += us;
    *rij.mee = RowValue::number(niveauMee);
    totaal.mee += niveauMee;
    for (int i = 1; i <= Verzamelstaat::AantalPoules; ++i) {
        const int aantal = niveau->integer(v.poule[std::size_t(i)]);
        *rij.poule[std::size_t(i)] = RowValue::number(aantal);
        totaal.poule[std::size_t(i)] += aantal;
    }
}

void vulTotaal(Staatrij &rij, const Totalen &totaal, bool invliegers, const QString &naam)
{
    // Clears what the last participant left in the row; the fly-in cell stays null when that
    // column is off.
    rij.leeg();
    *rij.lidnummer = RowValue::of(Verzamelstaat::TotaalLidnummer);
    *rij.naam = RowValue::of(naam);
    *rij.mee = RowValue::number(totaal.mee);
    if (invliegers)
        *rij.invliegduiven = RowValue::number(totaal.invlieg);
    *rij.uitslagen = RowValue::number(totaal.uitslagen);
    for (int i = 1; i <= Verzamelstaat::AantalPoules; ++i)
        *rij.poule[std::size_t(i)] = RowValue::number(totaal.poule[std::size_t(i)]);
}

} // namespace

void Verzamelstaat::MaakVerzamelstaat(int niveau, bool invliegers)
{
    TDM &dm = m_ctx.dm;
    Table &udp1 = dm.tbUDP1;
    Table &udp2 = dm.tbUDP2;
    udp1.ensureOpen();
    udp2.ensureOpen();
    // The table is made before the Staatrij, which takes its field count and positions from it.
    maakTabel();
    Table &t = dm.tbVerzamelstaat;
    Staatrij rij(t);
    const Vluchtvelden v(udp1, udp2);
    Totalen totaal;
    {
        // The block ends the readers, the transaction and the switched-off state of the data
        // sources before the table is put on its first row.
        DataSourceStand uit({&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4}, false);
        RowReader deelnemers(udp1, v.deelnemer);
        // The participants' rows at the level, in the same order: only a
        // level of the statements has players.
        std::optional<RowReader> niveaus;
        // A level outside 1 to kStaatNiveaus leaves the reader empty: participants are still
        // listed, but none counts as a player.
        if (niveau >= 1 && niveau <= kStaatNiveaus)
            niveaus.emplace(
                udp2, v.niveau, QVariantList(), QVariantList(),
                QList<FilterCondition>{FilterCondition{QStringLiteral("Niveau"), FilterCondition::Op::Equal, niveau}});
        // Both walks go forward once, which works only while both tables come in ascending order
        // of Lidnummer. Take participants 0101, 0102 and 0104 with level rows 0102 and 0103: 0101
        // finds 0102 waiting and does not play, 0102 matches and moves the level walk to 0103, and
        // at 0104 the row 0103 is skipped as having no participant.
        bool opNiveau = niveaus && niveaus->next();
        TableTransaction tx{&t};
        while (deelnemers.next()) {
            // Each key read once a row: a text read stays valid until the
            // walk moves on.
            const QStringView lid = deelnemers.text(v.lid);
            QStringView niveauLid = opNiveau ? niveaus->text(v.niveauLid) : QStringView();
            while (opNiveau && niveauLid < lid) {
                opNiveau = niveaus->next(); // a level row without its participant
                // Read again after the move, because the former view no longer holds.
                niveauLid = opNiveau ? niveaus->text(v.niveauLid) : QStringView();
            }
            const bool speelt = opNiveau && niveauLid == lid;
            vulDeelnemer(rij, lid, deelnemers, speelt ? &*niveaus : nullptr, v, invliegers, totaal);
            t.insertRow(rij.waarden());
            // A matched level row is used up only after its values have gone into the table.
            if (speelt)
                opNiveau = niveaus->next();
        }
        // The name cell of the totals row carries the number of players, for instance "Totaal:
        // 12 ".
        const QString totaalNaam = QStringLiteral("Totaal:   ") + QString::number(totaal.spelers) + QLatin1Char(' ');
        vulTotaal(rij, totaal, invliegers, totaalNaam);
        t.insertRow(rij.waarden());
        // One commit covers the participants and the totals row together.
        tx.commit();
    }
    t.first();
}

QString Verzamelstaat::Clubregel() const
{
    Hoofd &h = m_ctx.hoofd;
    if (m_groep == QLatin1String("S"))
        return QStringLiteral("Samenspel ") + h.GetAfdruknaam();
    QString regel = h.GetVerenigingsnummer() + QStringLiteral("   ") + h.GetVerenigingsnaam() + QLatin1Char(' ') +
                    h.GetVerenigingsplaats();
    // A group that is none of N and A to D, such as V, keeps the bare club line.
    if (m_groep == QLatin1String("N"))
        regel.prepend(QStringLiteral("Inkorfcentrum "));
    else if (m_groep.size() == 1 && m_groep[0] >= QLatin1Char('A') && m_groep[0] <= QLatin1Char('D'))
        regel += m_ctx.instellingen.edGroepsNaam;
    return regel;
}

bool Verzamelstaat::DrukVerzamelstaat(PagePainter &painter, const Afdruk &afdruk)
{
    // The rows first: a number column is widened where a value does not fit
    // (a hundred result lists, a large total), never cut.
    struct Kolomdef
    {
        int breedte;
        const char *kop;
    };
    // These are the least widths in characters. A null heading marks a poule column, whose heading
    // is made from its number further down.
    std::array<Kolomdef, kKolommen + 1> kolommen{};
    kolommen[1] = {9, "Lidnr"};
    kolommen[2] = {20, "Naam"};
    kolommen[3] = {4, "  AD"};
    kolommen[4] = {4, "Invl"};
    kolommen[5] = {2, "Us"};
    for (int i = 1; i <= AantalPoules; ++i)
        kolommen[std::size_t(5 + i)] = {3, nullptr};

    Table &t = m_ctx.dm.tbVerzamelstaat;
    t.ensureOpen();
    const bool bron = m_ctx.dm.dsVerzamelstaat.isEnabled();
    // Switched off during the walk, so that views on the source do not follow each step; the
    // former state is put back after printing.
    m_ctx.dm.dsVerzamelstaat.setEnabled(false);
    const int fLid = t.fieldIndex(QStringLiteral("Lidnummer"));
    const int fNaam = t.fieldIndex(QStringLiteral("Naam"));
    // Elements 0 to 2 are unused: the number and name are read apart, since they are text and are
    // not widened.
    std::array<int, kKolommen + 1> veld{};
    veld[3] = t.fieldIndex(QStringLiteral("Mee"));
    veld[4] = t.fieldIndex(QStringLiteral("Invliegduiven"));
    veld[5] = t.fieldIndex(QStringLiteral("Uitslagen"));
    for (int i = 1; i <= AantalPoules; ++i)
        veld[std::size_t(5 + i)] = t.fieldIndex(QStringLiteral("P") + QString::number(i));

    struct Rij
    {
        bool totaal = false;
        std::array<QString, kKolommen + 1> cellen;
    };
    // The rows are held in memory because the widths must be known before the first line is
    // printed, and the widest value may be in the last row.
    std::vector<Rij> rijen;
    std::array<int, kKolommen + 1> breedte{};
    for (int k = 1; k <= kKolommen; ++k)
        breedte[std::size_t(k)] = kolommen[std::size_t(k)].breedte;
    for (t.first(); !t.eof(); t.next()) {
        Rij r;
        const QString lid = t.fieldAt(fLid).asString();
        // The totals row is known only by its number, so a participant must not have that number.
        r.totaal = lid == TotaalLidnummer;
        r.cellen[1] = Lidnummer::Uit(lid).Weergave();
        r.cellen[2] = t.fieldAt(fNaam).asString();
        for (int k = 3; k <= kKolommen; ++k) {
            const QString tekst = getalTekst(t.fieldAt(veld[std::size_t(k)]).value());
            // A poule total of 1250 widens its column from 3 to 4, and 100 result lists widen "Us"
            // from 2 to 3.
            breedte[std::size_t(k)] = qMax(breedte[std::size_t(k)], int(tekst.size()));
            r.cellen[std::size_t(k)] = tekst;
        }
        rijen.push_back(std::move(r));
    }
    t.first();

    TPagina p(painter, m_ctx.msg, 1, kKolommen + 1, afdruk.lettergrootte, 1);
    p.SetMarge(1);
    p.SetKopregel1(QStringLiteral("Verzamelstaat  "));
    p.SetKopregelStijl(1, 2);
    p.SetKopregel2(Clubregel());
    p.SetKopregelStijl(2, 2);
    p.SetKopregel3(m_lossing.Tekst() + QStringLiteral("     ") + afdruk.niveauTekst +
                   QStringLiteral("     (afgedrukt op: ") + KorteDatum(afdruk.vandaag) + QLatin1Char(')'));
    // Columns are set before the document begins, with the widths found in the walk.
    for (int k = 1; k <= kKolommen; ++k) {
        const Kolomdef &def = kolommen[std::size_t(k)];
        // Column 6 becomes "P1" and column 30 "P25".
        const QString kop = def.kop ? QString::fromLatin1(def.kop) : QStringLiteral("P") + QString::number(k - 5);
        p.SetKolom(k, breedte[std::size_t(k)], kop, QString(), afdruk.lijnen);
    }
    p.BeginDocument();
    p.DrukKop();
    for (const Rij &r : rijen) {
        // An extra line feed sets the totals row apart from the participants.
        if (r.totaal)
            p.VolgendeRegel();
        for (int k = 1; k <= kKolommen; ++k) {
            const QString &cel = r.cellen[std::size_t(k)];
            // Figures are padded on the left to the final width, so that units stand below each
            // other; number and name stay as they are.
            p.SetCel(k, k >= 3 ? cel.rightJustified(breedte[std::size_t(k)], QLatin1Char(' ')) : cel);
        }
        p.DrukRegel();
    }
    const bool gelukt = p.EindDocument();
    m_ctx.dm.dsVerzamelstaat.setEnabled(bron);
    // A job that ended well but was broken off also counts as not printed.
    return gelukt && !p.IsAfgebroken();
}
