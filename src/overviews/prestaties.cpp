/*
 * Lets flights be chosen from the releases, merges their recalculated results into one performance
 * table, and turns that table into a member's overview with a line per flight and totals per ring.
 * The chosen lines carry code, place and date in fixed columns, from which the merge takes its
 * order and the flight codes. For each flight the merge runs the calculation, gathers the pigeons
 * in memory, adds speeds and prizes to them by member and ring, and only then writes rows. The
 * overview later reads those rows back from the same data module's table, so it shows what the
 * last completed merge put there. Number formatting for the lines is shared by both kinds of
 * overview line and stands at the end.
 */
#include "overviews/prestaties.h"

#include "base/cijfers.h"
#include "base/cp1252.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/numberformat.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "results/udpuits.h"
#include "results/uitslagberekening.h"
#include "results/uitslagregel.h"
#include "udp/udpbestand.h"
#include "udp/udprec.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

const QChar kSpatie = QLatin1Char(' ');

// The overview's lines are built in place, field after field.
void spaties(QString &regel, qsizetype aantal)
{
    if (aantal > 0)
        regel.resize(regel.size() + aantal, kSpatie);
}

// The digits of a number, without the heap.
struct Cijfers
{
    char16_t tekens[48];
    // The number of characters in use; tekst() is a view on this object's own buffer, so it may
    // not outlive the object. voeg does not test the length: whoever appends must stay within the
    // 48 characters.
    int lengte = 0;
    QStringView tekst() const { return QStringView(tekens, lengte); }
    void voeg(char16_t c) { tekens[lengte++] = c; }
    // n from 0, at least minstens digits.
    void voegGetal(qint64 n, int minstens = 1)
    {
        // CijfersVoor fills this buffer from the end backwards and returns the first digit, so the
        // digits come out in reading order. A qint64 has at most 19 digits, which leaves room for
        // a few leading zeros.
        char16_t getal[24];
        char16_t *const eind = getal + std::size(getal);
        for (const char16_t *p = CijfersVoor(eind, quint64(n), minstens); p != eind; ++p)
            voeg(*p);
    }
};

// Right-aligned; a longer number is not cut.
void voegRechts(QString &regel, int waarde, int breedte)
{
    Cijfers c;
    if (waarde < 0)
        c.voeg(u'-');
    // Widened to 64 bits before the sign is turned, because the negative of the smallest int does
    // not fit in an int.
    c.voegGetal(waarde < 0 ? -qint64(waarde) : qint64(waarde));
    VoegRechtsUitgelijndOngekniptToe(regel, c.tekst(), breedte);
}

// Declared here because the field writers above the overview need it; the body stands at the end,
// in the same unnamed namespace.
Cijfers vast(double waarde, int decimalen, int significant);

// A number field of the overview: empty for 0.
void voegGetal(QString &regel, double waarde, int decimalen, int significant, int breedte)
{
    // Only an exact zero leaves the field blank. A small value that rounds to zero is still
    // printed: 0.04 with one decimal shows as 0,0.
    if (waarde == 0)
        spaties(regel, breedte);
    else
        VoegRechtsUitgelijndOngekniptToe(regel, vast(waarde, decimalen, significant).tekst(), breedte);
}

// The fields of the performance table by position, found once.
struct PrestatieVelden
{
    explicit PrestatieVelden(const Table &t)
        : lid(t.fieldIndex(QStringLiteral("Lidnummer"))), ring(t.fieldIndex(QStringLiteral("Ringnummer"))),
          volgnr(t.fieldIndex(QStringLiteral("VluchtVolgnr"))), code(t.fieldIndex(QStringLiteral("Vluchtcode"))),
          nul(t.fieldIndex(QStringLiteral("Volgnr"))), getekende(t.fieldIndex(QStringLiteral("Getekende"))),
          afstand(t.fieldIndex(QStringLiteral("Afstand"))), snelheid(t.fieldIndex(QStringLiteral("Snelheid"))),
          duiven(t.fieldIndex(QStringLiteral("AantalDuiven"))), plaats(t.fieldIndex(QStringLiteral("Plaatscijfer"))),
          punten(t.fieldIndex(QStringLiteral("Punten"))), bedrag(t.fieldIndex(QStringLiteral("Bedrag")))
    {}
    int lid, ring, volgnr, code, nul, getekende, afstand, snelheid, duiven, plaats, punten, bedrag;
};

// A number field of a result line: blank is 0, anything else must be a
// number (a KorvelError otherwise), read in single precision.
double enkel(const QString &veld)
{
    return QStringView(veld).trimmed().isEmpty() ? 0.0 : double(TekstNaarFloat(veld));
}

// The bits of these fields (by position) for a walk that reads only them.
quint64 velden(std::initializer_list<int> posities)
{
    quint64 bits = 0;
    for (int p : posities)
        if (p >= 0 && p < 64)
            bits |= quint64(1) << p;
    return bits;
}

} // namespace

// ----- choosing the flights -----------------------------------------------------------------

QString Vluchtregel(const QString &code, const QString &losplaats, const QString &losdatum)
{
    using namespace Vluchtkeuzeregel;
    QString regel;
    VoegVulRechtsAanToe(regel, code, kVluchtkeuzeregel[Vluchtcode].breedte);
    // The resize puts the end of the line exactly at the start of the next column, by adding
    // blanks or by cutting. Volgordetekst and VluchtcodeVan read the columns back by the same
    // table, so the positions must agree.
    regel.resize(kVluchtkeuzeregel[Losplaats].begin(), kSpatie);
    VoegVulRechtsAanToe(regel, losplaats, kVluchtkeuzeregel[Losplaats].breedte);
    regel.resize(kVluchtkeuzeregel[Losdatum].begin(), kSpatie);
    return regel + losdatum;
}

// Lists the releases that can be calculated: those without a date, hour or minute are passed over.
// The walk moves the table's own cursor and leaves it on the first record, not where the caller
// had it.
QStringList DatumVluchten(Table &lossingen)
{
    lossingen.ensureOpen();
    const int code = lossingen.fieldIndex(QStringLiteral("Vluchtcode"));
    const int losplaats = lossingen.fieldIndex(QStringLiteral("Losplaats"));
    const int losdatum = lossingen.fieldIndex(QStringLiteral("Losdatum"));
    const int uur = lossingen.fieldIndex(QStringLiteral("LosUur"));
    const int minuut = lossingen.fieldIndex(QStringLiteral("LosMinuut"));
    QStringList vluchten;
    for (lossingen.first(); !lossingen.eof(); lossingen.next()) {
        const QString datum = lossingen.fieldAt(losdatum).asString();
        if (datum.isEmpty() || lossingen.fieldAt(uur).asString().isEmpty() ||
            lossingen.fieldAt(minuut).asString().isEmpty())
            continue;
        vluchten << Vluchtregel(lossingen.fieldAt(code).asString(), lossingen.fieldAt(losplaats).asString(), datum);
    }
    lossingen.first();
    return vluchten;
}

QString Volgordetekst(const QString &vluchtregel)
{
    using namespace Vluchtkeuzeregel;
    // A release without its year keeps the code in its place.
    const RecordVeld &datumveld = kVluchtkeuzeregel[Losdatum];
    const QString datum = Kolomtekst(vluchtregel, datumveld).leftJustified(datumveld.breedte, kSpatie);
    // Turns day-month-year around so that comparing text compares dates: 05-07-2003 becomes
    // 20030705, followed by the code, which decides between flights of the same day. A missing
    // year comes out as blanks, which sort before digits.
    return datum.mid(6, 4) + datum.mid(3, 2) + datum.mid(0, 2) +
           Kolomtekst(vluchtregel, kVluchtkeuzeregel[Vluchtcode]).leftJustified(kVluchtkeuzeregel[Vluchtcode].breedte);
}

QString VluchtcodeVan(const QString &vluchtregel)
{
    return Kolomtekst(vluchtregel, kVluchtkeuzeregel[Vluchtkeuzeregel::Vluchtcode]).trimmed();
}

// Starts the choice anew: all flights on the left, none on the right, and no line selected. The
// lines may come in any order, since voegToe sorts them in.
void Vluchtkeuze::Vul(const QStringList &vluchten)
{
    m_links = {};
    m_rechts = {};
    for (const QString &v : vluchten)
        m_links.voegToe(v);
    m_links.index = -1;
}

void Vluchtkeuze::Lijst::voegToe(const QString &regel)
{
    // A sorted list box: by text, without regard to case; the selection
    // stays on its line.
    const auto plek = std::upper_bound(regels.begin(), regels.end(), regel, [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // upper_bound finds the place behind lines with equal text, so duplicates are kept and stay in
    // the order of their arrival.
    const int i = int(plek - regels.begin());
    regels.insert(i, regel);
    // A line put in at or before the selected one pushes it down: with index 2, an insertion at 1
    // or 2 makes it 3. Without a selection the index is -1, below every i, and stays so.
    if (index >= i)
        ++index;
}

// Moves the selected line to its sorted place in the other list; without a valid selection nothing
// happens.
void Vluchtkeuze::verplaats(Lijst &van, Lijst &naar)
{
    const int index = van.index;
    if (index < 0 || index >= van.regels.size())
        return;
    naar.voegToe(van.regels.takeAt(index));
    // The index stays where it was, so the line after the moved one becomes selected and repeated
    // moves work down the list. After the last of three lines (index 2) it falls back to 1, and an
    // emptied list gets -1.
    van.index = van.regels.isEmpty() ? -1 : std::min(index, int(van.regels.size()) - 1);
}

void Vluchtkeuze::SelecteerAlles()
{
    // Ends only because each Selecteer takes a line out of the left list; the index is set to 0
    // every round so that there is always a line to take.
    while (!m_links.regels.isEmpty()) {
        m_links.index = 0;
        Selecteer();
    }
}

void Vluchtkeuze::DeselecteerAlles()
{
    while (!m_rechts.regels.isEmpty()) {
        m_rechts.index = 0;
        Deselecteer();
    }
}

// ----- one flight's rows ----------------------------------------------------------------------

QString PrestatieVlucht::Ringnummer(QStringView ringjaar, QStringView landcode, QStringView voorloop, QStringView nummer)
{
    // The flight file carries the year with zeros after it and the prefix
    // and number with zeros before them; the result lines are made from it.
    QString ring;
    ring.reserve(2 + nummer.size());
    // Only the second character of the year is used: year 03 and number 1234567 give 3-1234567. A
    // year of one character or none gives 0.
    ring += ringjaar.size() > 1 ? ringjaar[1] : QLatin1Char('0');
    ring += QLatin1Char('-');
    if (IsDuitseRing(landcode))
        ring += DuitsRingnummer(voorloop.toString().rightJustified(kRingVoorloop, QLatin1Char('0')) +
                                nummer.toString().rightJustified(kRingNummer, QLatin1Char('0')));
    else
        ring += nummer;
    return ring;
}

// Builds a key of fixed width: the member's number in the first 8 places, the ring in the next 9,
// blanks behind each. Trailing blanks in the input therefore make no difference, and longer texts
// are cut, so the table and the result file find the same pigeon however they pad their fields.
PrestatieVlucht::Sleutel::Sleutel(QStringView lidnummer, QStringView ringnummer)
{
    tekens.fill(u' ');
    const QStringView lid = ZonderSlotspaties(lidnummer.left(8));
    const QStringView ring = ZonderSlotspaties(ringnummer.left(9));
    std::copy(lid.utf16(), lid.utf16() + lid.size(), tekens.begin());
    std::copy(ring.utf16(), ring.utf16() + ring.size(), tekens.begin() + 8);
}

// Returns the row of this member and ring, or null when the flight has no such pigeon. The index
// holds positions rather than pointers because m_rijen may move when it grows; for the same reason
// the returned pointer is good only until a row is added.
PrestatieVlucht::Rij *PrestatieVlucht::zoek(QStringView lidnummer, QStringView ringnummer)
{
    const auto it = m_index.constFind(Sleutel(lidnummer, ringnummer));
    return it == m_index.constEnd() ? nullptr : &m_rijen[std::size_t(*it)];
}

// Makes the rows of the flight, one per pigeon. It has to run before VoegSnelhedenToe and
// VoegUitslagToe, which only fill in rows that already exist and pass over everything else.
void PrestatieVlucht::VoegDuivenToe(Table &udp4, ProgressSink *voortgang)
{
    udp4.ensureOpen();
    // Every pigeon of every participant, not those of the one the
    // participants table stands on.
    DataSource *meester = udp4.masterSource();
    const QStringList koppeling{QStringLiteral("Lidnummer")};
    udp4.setMasterSource(nullptr, {});
    struct Terug
    {
        Table &t;
        DataSource *m;
        const QStringList &k;
        // Puts the link to the participants back on every way out, also when reading throws. As
        // lezen is declared later it is destroyed earlier, so the read transaction has ended by
        // then.
        ~Terug() { t.setMasterSource(m, k); }
    } terug{udp4, meester, koppeling};

    const int lid = udp4.fieldIndex(QStringLiteral("Lidnummer"));
    const int getekende = udp4.fieldIndex(QStringLiteral("Getekende"));
    const int landcode = udp4.fieldIndex(QStringLiteral("Landcode"));
    const int ringjaar = udp4.fieldIndex(QStringLiteral("RingJaar"));
    const int voorloop = udp4.fieldIndex(QStringLiteral("RingVoorloop"));
    const int nummer = udp4.fieldIndex(QStringLiteral("RingNummer"));
    TableTransaction lezen{&udp4}; // the file locked once for the walk
    const qsizetype aantal = udp4.recordCount();
    m_rijen.reserve(m_rijen.size() + std::size_t(aantal));
    m_index.reserve(m_index.size() + aantal);
    for (RowReader duif(udp4, velden({lid, getekende, landcode, ringjaar, voorloop, nummer})); duif.next();) {
        Rij rij;
        const QStringView lidnummer = duif.text(lid);
        // The pigeons of a member follow each other: his number is shared.
        rij.Lidnummer = !m_rijen.empty() && m_rijen.back().Lidnummer == lidnummer ? m_rijen.back().Lidnummer
                                                                                  : lidnummer.toString();
        const QStringView land = duif.text(landcode);
        // Only a German ring is made of its prefix too.
        const QStringView voor = IsDuitseRing(land) ? duif.text(voorloop) : QStringView();
        rij.Ringnummer = Ringnummer(duif.text(ringjaar), land, voor, duif.text(nummer));
        // The size before and after operator[] tells whether the key was new, which saves a second
        // lookup. An existing entry keeps its position, since plek is written only for a new one.
        const qsizetype bekend = m_index.size();
        qsizetype &plek = m_index[Sleutel(rij.Lidnummer, rij.Ringnummer)];
        if (m_index.size() == bekend)
            continue; // the same ring twice in one flight: the first stays
        // The position this row gets from the push_back at the end of the round; nothing may be
        // added to m_rijen in between.
        plek = qsizetype(m_rijen.size());
        rij.Getekende = duif.integer(getekende);
        if (voortgang)
            voortgang->status(m_vluchtcode + kSpatie + rij.Lidnummer + kSpatie + QString::number(rij.Getekende) +
                              QStringLiteral("e get ") + rij.Ringnummer);
        m_rijen.push_back(std::move(rij));
    }
    lezen.commit();
}

void PrestatieVlucht::VoegSnelhedenToe(const QStringList &uitslagregels)
{
    // The encoded bytes are a temporary that lives until this call returns, which is long enough
    // for the view the other overload takes.
    VoegSnelhedenToe(encodeLines(uitslagregels));
}

void PrestatieVlucht::VoegSnelhedenToe(QByteArrayView uitslagbestand)
{
    // Only the fields read are decoded.
    QString lidnummer;
    QString ring;
    ByteLines regels(uitslagbestand);
    for (QByteArrayView regel; regels.next(regel);) {
        decodeCp1252Into(uitslagveld(regel, Uitslagregel::Vereniging), lidnummer);
        decodeCp1252Into(uitslagveld(regel, Uitslagregel::Lid), m_veld);
        lidnummer += m_veld;
        decodeCp1252Into(uitslagveld(regel, Uitslagregel::Ringnummer), ring);
        // The key's member number is the club field followed by the member field, as in the
        // pigeons table's single Lidnummer. A line whose member and ring are not among the pigeons
        // is skipped before its numbers are read, so text in those columns can do no harm there.
        Rij *rij = zoek(lidnummer, ring);
        if (!rij)
            continue;
        decodeCp1252Into(uitslagveld(regel, Uitslagregel::Afstand), m_veld);
        rij->Afstand = enkel(m_veld);
        decodeCp1252Into(uitslagveld(regel, Uitslagregel::SnelheidWerkelijk), m_veld);
        // A field that is not a number throws out of this walk and leaves the rows partly filled.
        // VoegVluchtToe then drops the whole flight, so no such row reaches the table.
        rij->Snelheid = enkel(m_veld);
    }
}

void PrestatieVlucht::VoegUitslagToe(Table &uitslag)
{
    uitslag.ensureOpen();
    const int vernr = uitslag.fieldIndex(QStringLiteral("Vernr"));
    const int lidnr = uitslag.fieldIndex(QStringLiteral("Lidnr"));
    const int ring = uitslag.fieldIndex(QStringLiteral("Ringnummer"));
    const int plaats = uitslag.fieldIndex(QStringLiteral("Plaatscijfer"));
    const int punten = uitslag.fieldIndex(QStringLiteral("Punten"));
    const int bedrag = uitslag.fieldIndex(QStringLiteral("Bedrag"));
    TableTransaction lezen{&uitslag};
    QString lid;
    for (RowReader prijs(uitslag, velden({vernr, lidnr, ring, plaats, punten, bedrag})); prijs.next();) {
        // resize(0) keeps the string's buffer for the next row, where a fresh string would
        // allocate each time.
        lid.resize(0);
        lid += prijs.text(vernr);
        lid += prijs.text(lidnr);
        Rij *rij = zoek(lid, prijs.text(ring));
        if (!rij)
            continue;
        // Place, points and amount come from the prize table alone; a pigeon without a row there
        // keeps what its Rij started with. Should a pigeon occur twice, the last row counts.
        rij->Plaatscijfer = prijs.integer(plaats);
        rij->Punten = prijs.number(punten);
        rij->Bedrag = prijs.number(bedrag);
    }
    lezen.commit();
}

void PrestatieVlucht::Schrijf(Table &t) const
{
    const PrestatieVelden v(t);
    const auto plek = [](int veld) { return std::size_t(veld); };
    // One row buffer serves all pigeons: the values that hold for the whole flight are set once,
    // and the loop overwrites the others. A per-pigeon field left out of the loop would keep the
    // value of the row before.
    std::vector<RowValue> waarden(std::size_t(t.fieldCount()));
    waarden[plek(v.volgnr)] = RowValue::number(m_volgnr);
    waarden[plek(v.code)] = RowValue::of(m_vluchtcode);
    waarden[plek(v.nul)] = RowValue::number(0);
    waarden[plek(v.duiven)] = RowValue::number(m_aantalDuiven);
    TableTransaction transactie{&t};
    for (const Rij &r : m_rijen) {
        waarden[plek(v.lid)] = RowValue::of(r.Lidnummer);
        waarden[plek(v.ring)] = RowValue::of(r.Ringnummer);
        waarden[plek(v.getekende)] = RowValue::number(r.Getekende);
        waarden[plek(v.afstand)] = RowValue::ofReal(r.Afstand);
        waarden[plek(v.snelheid)] = RowValue::ofReal(r.Snelheid);
        waarden[plek(v.plaats)] = RowValue::number(r.Plaatscijfer);
        waarden[plek(v.punten)] = RowValue::ofReal(r.Punten);
        waarden[plek(v.bedrag)] = RowValue::ofReal(r.Bedrag);
        t.insertRow(waarden);
    }
    transactie.commit();
}

// ----- the merge ------------------------------------------------------------------------------

PrestatieSamenvoeging::PrestatieSamenvoeging(AppContext &context) : m_ctx(context)
{}

// One line per flight, joined by line ends; an empty list gives an empty text.
QString PrestatieSamenvoeging::Foutmelding(const QStringList &vluchtcodes)
{
    QStringList regels;
    for (const QString &code : vluchtcodes)
        regels << QStringLiteral("Er is een fout geconstateerd bij het berekenen van de uitslag voor vlucht ") + code;
    return regels.join(QLatin1Char('\n'));
}

PrestatieSamenvoeging::Uitkomst PrestatieSamenvoeging::Samenvoegen(const QStringList &vluchtregels,
                                                                   ProgressSink *voortgang)
{
    TDM &dm = m_ctx.dm;
    const QString datamap = m_ctx.hoofd.GetDatamap();
    const QString programmamap = m_ctx.hoofd.GetProgrammamap();

    // The data of an earlier merge is replaced whole, once this merge is
    // done: the new table is built beside it, and a merge cut off by an
    // error or a crash leaves it as it was. A merge stopped by the user
    // puts in place the flights merged until then.
    Table &prestaties = dm.tbPrestaties;
    prestaties.close();
    prestaties.setFolder(datamap);
    TableRebuild nieuw(prestaties);
    // The new file is nobody's but this merge's: one commit at the end.
    TableTransaction transactie{&nieuw.table()};

    // Each entry behind its place in the order.
    QList<std::pair<QString, QString>> volgorde;
    for (const QString &regel : vluchtregels)
        volgorde.emplace_back(Volgordetekst(regel), regel);
    // Pairs compare by order text first and by the whole line after that, so the outcome does not
    // depend on the order in which the flights were chosen.
    std::sort(volgorde.begin(), volgorde.end());

    Uitkomst uitkomst;
    UitslagBerekening berekening(m_ctx);
    berekening.SetProgrammaBestanden(m_programmaBestanden);
    // The position j is also stored as the flight's sequence number. Flights left out still use up
    // theirs: of three flights with the second failing, the others get 0 and 2.
    for (qsizetype j = 0; j < volgorde.size(); ++j) {
        // Looked at between flights only, so a flight is merged whole or not at all.
        if (voortgang && voortgang->cancelled()) {
            uitkomst.gestopt = true;
            break;
        }
        const QString code = VluchtcodeVan(volgorde[j].second);
        if (voortgang) {
            voortgang->progress(j, volgorde.size());
            voortgang->status(QStringLiteral("Bereken vlucht: ") + code);
        }
        // One calculation object serves all flights, so it is initialised again before each code
        // is set.
        berekening.InitUitslagModule();
        berekening.SetVluchtcode(code);
        // A flight that stops is told of and left out, as one with remarks.
        Probeer(m_ctx.msg, [&] { berekening.HerberekenUitslag(); });
        if (!berekening.GetFoutrapport().isEmpty()) {
            uitkomst.foutVluchten << code;
            continue;
        }
        // A flight without a flight file in the data folder is passed over silently: it is not
        // counted among the failed ones.
        if (findIgnoringCase(QDir(programmamap).filePath(datamap), VluchtbestandNaam(code)).isEmpty())
            continue;
        // Besides the number of pigeons, everything is read from the shared tables and the result
        // file, so this must come directly after the flight's own calculation and before the next
        // one.
        if (!VoegVluchtToe(dm, programmamap, nieuw.table(), code, int(j), berekening.GetAantalDuiven(), voortgang))
            uitkomst.foutVluchten << code;
    }
    // The rows are committed in the new table first, and only then does the new table take the
    // place of the old. An exception before this point skips both commits.
    transactie.commit();
    nieuw.commit();
    if (voortgang) {
        if (!uitkomst.gestopt)
            voortgang->progress(volgorde.size(), volgorde.size());
        voortgang->status(uitkomst.gestopt ? QStringLiteral("Samenvoegen vluchten is gestopt")
                                           : QStringLiteral("Samenvoegen vluchten voltooid"));
    }
    return uitkomst;
}

// Gathers everything in memory and writes only when all three sources were read, so a failing
// flight leaves no rows behind. A KorvelError while reading gives false; an error while writing is
// not caught here and ends the whole merge.
bool PrestatieSamenvoeging::VoegVluchtToe(TDM &dm, const QString &programmamap, Table &nieuw, const QString &code,
                                          int volgnr, int aantalDuiven, ProgressSink *voortgang)
{
    PrestatieVlucht vlucht(code, volgnr, aantalDuiven);
    try {
        vlucht.VoegDuivenToe(dm.tbUDP4, voortgang);
        vlucht.VoegSnelhedenToe(readBytes(QDir(programmamap).filePath(FileNames::Uitslag)));
        vlucht.VoegUitslagToe(dm.tbUitslag);
    } catch (const KorvelError &) {
        return false;
    }
    vlucht.Schrijf(nieuw);
    return true;
}

// ----- the overview ---------------------------------------------------------------------------

const QString PrestatieOverzicht::Kolomkop = QStringLiteral(
    "  Datum      Losplaats            Vlu  Afstand  Snelheid Get     AD  Plc   Punten   Bedrag Weer");

QString PrestatieOverzicht::Titel(const PrestatieLid &lid)
{
    return QStringLiteral(" Prestatie-overzicht:  ") + lid.naam + QStringLiteral(", ") + lid.adres +
           QStringLiteral(", ") + lid.postcode + QStringLiteral("  ") + lid.plaats;
}

// The widths here must match Kolomkop. As long as each value fits its field, the weather starts
// after 91 characters, right under its heading; a number too long for its field is not cut and
// pushes the rest to the right.
QString PrestatieOverzicht::Vluchtregel(const Lossing &l, const QString &vluchtcode, double afstand, double snelheid,
                                        int getekende, int aantalDuiven, int plaatscijfer, double punten, double bedrag)
{
    // A flight no longer in the releases table keeps its columns: its date
    // is ten blanks.
    QString regel;
    regel.reserve(128);
    spaties(regel, 2);
    VoegVulRechtsAanToe(regel, l.gevonden ? QStringView(l.datum) : QStringView(), 10);
    spaties(regel, 1);
    VoegVulRechtsAanToe(regel, l.losplaats, 20);
    spaties(regel, 1);
    VoegVulRechtsAanToe(regel, vluchtcode, 3);
    spaties(regel, 1);
    voegGetal(regel, afstand, 3, 8, 8);
    // A # directly behind the distance marks a flight that has a distance but no prize place.
    regel += plaatscijfer == 0 && afstand > 0 ? QLatin1Char('#') : kSpatie;
    spaties(regel, 1);
    voegGetal(regel, snelheid, 3, 8, 8);
    spaties(regel, 1);
    voegRechts(regel, getekende, 3);
    spaties(regel, 1);
    voegRechts(regel, aantalDuiven, 6);
    spaties(regel, 1);
    if (plaatscijfer > 0)
        voegRechts(regel, plaatscijfer, 4);
    else
        spaties(regel, 4);
    spaties(regel, 2);
    voegGetal(regel, punten, 1, 7, 7);
    spaties(regel, 2);
    voegGetal(regel, bedrag, 2, 7, 7);
    spaties(regel, 1);
    VoegVulRechtsAanToe(regel, l.weer, 30);
    return regel;
}

// Distance, points and amount get one place more than in a flight line, taken from the gap before
// them, so that the larger sums still end in the same columns.
QString PrestatieOverzicht::Totaalregel(const Totalen &t, bool prijsPercentage)
{
    QString regel;
    regel.reserve(128);
    regel += QLatin1String(" Totaal      ");
    voegRechts(regel, t.vluchten, 2);
    regel += QLatin1String(" vluchten             ");
    voegGetal(regel, t.afstand, 3, 9, 9);
    spaties(regel, 24);
    voegRechts(regel, t.prijzen, 2);
    spaties(regel, 1);
    voegGetal(regel, t.punten, 1, 8, 8);
    spaties(regel, 1);
    voegGetal(regel, t.bedrag, 2, 8, 8);
    if (prijsPercentage) {
        // Without flights the percentage is 0, not a division by zero. 3 prizes in 8 flights is
        // 37.5 and prints as 38%; a zero is printed as 0 here, because vast is called directly and
        // not through voegGetal.
        const double percentage = t.vluchten == 0 ? 0.0 : t.prijzen * 100.0 / t.vluchten;
        regel += QLatin1String(" Prijspercentage: ");
        VoegRechtsUitgelijndOngekniptToe(regel, vast(percentage, 0, 3).tekst(), 3);
        regel += QLatin1Char('%');
    }
    return regel;
}

Regelopmaak PrestatieOverzicht::AfdrukOpmaak()
{
    Regelopmaak opmaak;
    // The same constant on which voegRegelToe starts a new page, so the printed pages break where
    // the page headings stand.
    opmaak.regelsPerPagina = RegelsPerPagina;
    opmaak.regelafstand = 3;
    opmaak.links = 3;
    opmaak.boven = 5;
    opmaak.grootte = 8;
    opmaak.vet = true;
    return opmaak;
}

void PrestatieOverzicht::voegRegelToe(const QString &regel)
{
    // The counter includes heading lines. A line that no longer fits first brings a new heading of
    // title, blank, column heads and blank; with the line itself that makes the 5 set below.
    if (++m_regelTeller > RegelsPerPagina) {
        ++m_pagina;
        m_regels << m_titel + QString(40, kSpatie) + QStringLiteral("Pag ") + QString::number(m_pagina) << QString()
                 << Kolomkop << QString();
        m_regelTeller = 5;
    }
    m_regels << regel;
}

PrestatieOverzicht::Lossing PrestatieOverzicht::lossing(const QString &vluchtcode)
{
    const auto it = m_lossingen.constFind(vluchtcode);
    // A code that was not found is remembered as well, so each flight is looked up once however
    // many rings flew it. Changes in the releases are not seen until Sluit empties this store.
    if (it != m_lossingen.constEnd())
        return *it;
    Table &t = m_dm.tbLossingen;
    Lossing l;
    if (t.findKey({vluchtcode})) {
        l.gevonden = true;
        l.datum = t.str(QStringLiteral("LosDag")) + QLatin1Char('-') + t.str(QStringLiteral("LosMaand")) +
                  QLatin1Char('-') + t.str(QStringLiteral("LosJaar"));
        l.losplaats = t.str(QStringLiteral("Losplaats"));
        l.weer = t.str(QStringLiteral("Weer"));
    }
    m_lossingen.insert(vluchtcode, l);
    return l;
}

// Belongs after the last Maak, which leaves the performance table limited to one member; without
// it the next user of the table would see only that member's rows.
void PrestatieOverzicht::Sluit()
{
    m_lossingen.clear();
    if (m_dm.tbPrestaties.isOpen())
        m_dm.tbPrestaties.cancelRange();
}

QStringList PrestatieOverzicht::Maak(const Lidnummer &lid, const PrestatieLid &gegevens)
{
    m_regels.clear();
    m_pagina = 1;
    m_titel = Titel(gegevens);
    m_regels << m_titel + QString(40, kSpatie) + QStringLiteral("Pag 1") << QString() << Kolomkop;
    // The first page has a heading of 3 lines, without the blank line that later pages have under
    // the column heads.
    m_regelTeller = 3;

    m_dm.tbLossingen.ensureOpen();
    Table &t = m_dm.tbPrestaties;
    t.ensureOpen();
    // The member's rows only, in the order of the key: ring, then flight.
    // The range moves the table to the member's first row. One read
    // transaction: the file is locked once for all of them.
    TableTransaction lezen{&t};
    const QString sleutel = lid.Sleutel();
    // Both ends are the same member, given by the first part of the key alone, so all his rings
    // and flights fall within the range.
    t.setRange({sleutel}, {sleutel});
    const PrestatieVelden v(t);

    Totalen totalen;
    bool eerste = true;
    QString vorigeRing;
    for (; !t.eof(); t.next()) {
        const QString r = t.fieldAt(v.ring).asString();
        // The rows come sorted by ring, so a different ring means the previous one is complete and
        // its totals can be written. The separate flag is needed because a first row with an empty
        // ring would equal the initial vorigeRing.
        if (eerste || r != vorigeRing) {
            if (!eerste)
                voegRegelToe(Totaalregel(totalen, m_prijsPercentages));
            eerste = false;
            vorigeRing = r;
            totalen = {};
            voegRegelToe(QString(122, QLatin1Char('=')));
            voegRegelToe(QStringLiteral(" Ringnummer: ") + r);
        }
        const double a = t.fieldAt(v.afstand).asFloat();
        const int p = t.fieldAt(v.plaats).asInteger();
        const double pt = t.fieldAt(v.punten).asFloat();
        const double b = t.fieldAt(v.bedrag).asFloat();
        ++totalen.vluchten;
        // Every flight counts as flown, but distance, points and amount are added up for prize
        // flights only. With 10 flights and 3 prizes, the total distance is that of those 3.
        if (p > 0) {
            ++totalen.prijzen;
            // Each value is brought to single precision before it is added; without these casts
            // the last digits of a total can come out differently.
            totalen.afstand += float(a);
            totalen.punten += float(pt);
            totalen.bedrag += float(b);
        }
        const QString code = t.fieldAt(v.code).asString();
        voegRegelToe(Vluchtregel(lossing(code), code, a, t.fieldAt(v.snelheid).asFloat(),
                                 t.fieldAt(v.getekende).asInteger(), t.fieldAt(v.duiven).asInteger(), p, pt, b));
    }
    lezen.commit();
    // The loop writes a total only when the next ring begins, so the last ring gets its total
    // here. A member without rows gets just this line under the heading.
    voegRegelToe(Totaalregel(totalen, m_prijsPercentages));
    return m_regels;
}

// ----- numbers --------------------------------------------------------------------------------

namespace {

// Writes a number with a decimal comma and a fixed count of decimals, but never more than the
// given significant digits of real precision. Numbers with more whole digits than that take the
// exponent form, and infinity or not-a-number becomes 0.
Cijfers vast(double waarde, int decimalen, int significant)
{
    Cijfers uit;
    const auto neem = [&uit](const QString &tekst) {
        for (QChar c : tekst)
            if (uit.lengte < int(std::size(uit.tekens)))
                uit.voeg(c.unicode());
    };
    if (!std::isfinite(waarde)) {
        uit.voeg(u'0');
        return uit;
    }
    const double grootte = std::fabs(waarde);
    // The count of digits before the comma: 999 gives 3, 1000 gives 4, and everything below 1
    // counts its leading zero as 1.
    const int heel = grootte < 1 ? 1 : int(std::floor(std::log10(grootte))) + 1;
    if (heel > significant) {
        // The exponent form: the significant digits, no trailing zeros.
        const QString tekst = QString::number(waarde, 'E', significant - 1);
        // With 8 significant digits 123456789 is first 1.2345679E+08 and ends as 1,2345679E8:
        // point to comma, and no plus sign or leading zero in the exponent.
        const qsizetype e = tekst.indexOf(QLatin1Char('E'));
        QString mantisse = tekst.left(e);
        if (mantisse.contains(QLatin1Char('.'))) {
            while (mantisse.endsWith(QLatin1Char('0')))
                mantisse.chop(1);
            if (mantisse.endsWith(QLatin1Char('.')))
                mantisse.chop(1);
        }
        neem(mantisse.replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('E') +
             QString::number(tekst.mid(e + 1).toInt()));
        return uit;
    }
    // Rounded once, at the decimals or at the last significant digit when
    // that comes first, half up on the exact binary value; the decimals then
    // filled with zeros.
    const int afgerond = std::max(0, std::min(decimalen, significant - heel));
    if (waarde < 0)
        uit.voeg(u'-');
    // Within these bounds the product stays below 1e15, where a double still represents halves
    // exactly and the whole part fits easily in 64 bits. Larger cases go through roundedDigits.
    if (afgerond <= 6 && grootte < 1e9) {
        // The product with its rounding error (fma) tells exactly on which
        // side of the half the value lies, without printing its binary
        // expansion.
        const double schaal = std::pow(10.0, afgerond);
        const double p = grootte * schaal;
        const double fout = std::fma(grootte, schaal, -p);
        const double onder = std::floor(p);
        const double rest = (p - onder) - 0.5;
        // When the product lands exactly on a half, the sign of the lost part decides. 0.15 is
        // stored slightly below 0.15, so at one decimal p is 1.5 with a negative fout and the
        // result is 0,1; 0.25 is exact, gives 2.5 with fout 0, and becomes 0,3.
        const bool op = rest > 0 || (rest == 0 && fout >= 0);
        const qint64 n = qint64(onder) + (op ? 1 : 0);
        qint64 deler = 1;
        for (int i = 0; i < afgerond; ++i)
            deler *= 10;
        // Rounding was done on the scaled whole number, so a carry needs no extra step: 9.96 at
        // one decimal makes n 100, which splits into 10 and 0.
        uit.voegGetal(n / deler);
        if (afgerond > 0) {
            uit.voeg(u',');
            // The least number of digits keeps leading zeros in the fraction: 1205 at two decimals
            // is 12,05 and not 12,5.
            uit.voegGetal(n % deler, afgerond);
        }
    } else {
        neem(roundedDigits(grootte, afgerond).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    if (decimalen > 0) {
        // When the significant digits ran out before the comma, the comma has not been written
        // yet: 12345678 with 3 decimals and 8 digits becomes 12345678,000.
        if (afgerond == 0)
            uit.voeg(u',');
        for (int i = afgerond; i < decimalen; ++i)
            uit.voeg(u'0');
    }
    // No sign before a value that shows as zero.
    const auto nul = [](char16_t c) { return c == u'0' || c == u','; };
    // The check starts behind the minus sign at position 0: -0.04 at one decimal is first -0,0 and
    // then 0,0. Shifting the rest one place forward removes the sign.
    if (waarde < 0 && std::all_of(uit.tekens + 1, uit.tekens + uit.lengte, nul)) {
        std::copy(uit.tekens + 1, uit.tekens + uit.lengte, uit.tekens);
        --uit.lengte;
    }
    return uit;
}

} // namespace

QString VastGetal(double waarde, int decimalen, int significant)
{
    // The digits sit in a temporary, so they are copied into a string of their own before it goes.
    return vast(waarde, decimalen, significant).tekst().toString();
}
