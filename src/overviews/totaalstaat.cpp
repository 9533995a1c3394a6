/*
 * Turns the pigeons, result copies, clocks and poule entries of one flight into the charge
 * statements per level, over all levels and for ZLU, and into a settlement strip per participant,
 * all as lines of fixed columns. SetVluchtcode picks the release, LaadVlucht fills the flight
 * tables from the stored file, and LeesVlucht copies those into m_vlucht, which the statements
 * walk. LeesTarieven uses the freight rate of the chosen release, so it comes after SetVluchtcode.
 * The statements are const and work from the gathered members, so VulNiveaus, LeesTarieven and
 * LeesVlucht must have run before them.
 */
#include "overviews/totaalstaat.h"

#include "base/filenames.h"
#include "base/gebruikersinstellingen.h"
#include "base/messages.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "udp/udpbestand.h"

#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include <cstring>
#include <type_traits>

namespace {

// Shared by LeesStrookLayout and SchrijfStrookLayout; with another key a layout that a user stored
// earlier is no longer found.
const QString kLayoutSleutel = QStringLiteral("AfrekenstrokenAantalPerBlad");

// The money columns of a statement line, in their order.
enum Kolom { Inleg, Uitslag, Klok, Vracht, Rekenen, Onkost, Poules, Totaal, AantalKolommen };
using Bedragen = std::array<qint64, AantalKolommen>;

// Adds the Totaal column like the others, so a sum gets its total from the totals of its rows and
// needs no zetTotaal. Each row must therefore have its total before it is added.
void telOp(Bedragen &som, const Bedragen &b)
{
    for (std::size_t i = 0; i < som.size(); ++i)
        som[i] += b[i];
}

// Overwrites Totaal rather than adding to it, so it can be called again, but it must come after
// the last change to a column, freight included.
void zetTotaal(Bedragen &b)
{
    b[Totaal] = b[Inleg] + b[Uitslag] + b[Klok] + b[Vracht] + b[Rekenen] + b[Onkost] + b[Poules];
}

// The charges of an ordinary participant's row at a level with tariffs t
// and klokken clocks: stake and expenses only when he entered pigeons
// there; clocks and poules whatever he entered (the per-level, all-level
// and ZLU statements) or only when he entered pigeons (the strip). The
// freight and the total are the caller's.
Bedragen heffingen(const Kosten::Niveau &t, const StaatNiveau &n, int klokken, bool klokEnPoulesBijNul)
{
    // Starts at zero, so the columns that are skipped below stay 0. With a fixed stake of 100, 50
    // per pigeon and 3 pigeons, Inleg becomes 100 + 50 * 3 = 250; with 0 pigeons it stays 0 and
    // the fixed part is not charged either.
    Bedragen b{};
    const int m = n.mee;
    if (m > 0) {
        b[Inleg] = t.inlegLiefh + t.inlegDuif * m;
        b[Onkost] = t.onkostLiefh + t.onkostDuif * m;
    }
    // Stands outside the test on pigeons: result copies are charged even to someone who entered
    // none at this level. The Rekenen amount needs no test, as it is a rate times m.
    b[Uitslag] = t.uitslag * n.uitslagen;
    b[Rekenen] = t.rekenen * m;
    if (m > 0 || klokEnPoulesBijNul) {
        b[Klok] = t.klok * klokken;
        // Poules are numbered from 1 in both arrays, so slot 0 is never used.
        for (int i = 1; i <= kStaatPoules; ++i)
            b[Poules] += n.p[std::size_t(i)] * t.poule[std::size_t(i)];
    }
    return b;
}

// " " before each amount, 7 wide (8 in the ZLU statement).
void voegBedragenToe(QString &regel, const Bedragen &b, int breedte = 7)
{
    // Runs over the whole array, Totaal included, so the order of enum Kolom is also the order of
    // the printed columns under the headings.
    for (qint64 waarde : b) {
        regel += QLatin1Char(' ');
        VoegBedragToe(regel, waarde, breedte);
    }
}

// The figures of a line (counts and amounts) gathered as bytes and added to
// it at once: the statements write tens of thousands of lines of a dozen
// figures each, and every piece appended to a string costs more than the
// piece itself.
class Cijfers
{
public:
    // Nothing here checks the room left in m_begin; whoever makes a line longer than the ones
    // described at the buffer must enlarge the buffer too.
    void tekst(QLatin1StringView t)
    {
        std::memcpy(m_eind, t.data(), std::size_t(t.size()));
        m_eind += t.size();
    }
    void spaties(int n)
    {
        std::memset(m_eind, ' ', std::size_t(n));
        m_eind += n;
    }
    // A count right-aligned in 3, blank for 0.
    void aantal(int a) { m_eind = SchrijfAantalOfLeeg(m_eind, a, 3); }
    void bedrag(qint64 centen) { m_eind = SchrijfBedrag(m_eind, centen); }
    // " " before each amount, as voegBedragenToe.
    void bedragen(const Bedragen &b)
    {
        for (qint64 waarde : b) {
            *m_eind++ = ' ';
            bedrag(waarde);
        }
    }
    // Leaves the gathered bytes in place, so a Cijfers serves one line: a second line needs a new
    // object, or it would start with the figures of the first.
    void voegToeAan(QString &regel) const { regel.append(QLatin1StringView(m_begin, m_eind - m_begin)); }
    QString regel() const { return QString::fromLatin1(m_begin, m_eind - m_begin); }

private:
    // The longest line holds fifteen amounts (all levels and the total) or
    // two counts and eight amounts behind a short text, each amount within
    // kBedragRuimte and its width.
    char m_begin[16 * (kBedragRuimte + 8) + 2 * (kAantalRuimte + 3) + 32];
    // Points into the object's own buffer. A copied Cijfers would go on writing into the buffer of
    // the original, so it is used as a local and not copied.
    char *m_eind = m_begin;
};

// The member number as "NNNN.NNNN", two blanks and the name left-aligned in
// 20 (a longer one whole), as every statement starts a participant's line.
void voegLidEnNaamToe(QString &regel, const StaatDeelnemer &d)
{
    Lidnummer::VoegWeergaveToe(regel, d.lidnummer);
    regel += QLatin1String("  ");
    VoegLinksUitgelijndOngekniptToe(regel, d.naam, 20);
}

// A text field of a flight table row into doel, whose room serves again:
// plain ASCII without the detour of text(), which makes a string of its own
// first.
void leesTekst(const RowReader &rij, int veld, QString &doel)
{
    QByteArrayView ascii;
    if (rij.asciiText(veld, ascii))
        doel = QLatin1StringView(ascii);
    else
        doel = rij.text(veld).toString();
}

// The participant of a detail row of the flight tables. The rows of one
// participant follow each other and the participants come in the order of
// UDP1, so the one found last and the few after it are tried first, by the
// bytes of their numbers; else a look-up by number, whose index is built
// only when it is needed.
class Deelnemerzoeker
{
public:
    // Keeps a reference to the participants and finds them by position: key i in m_sleutels
    // belongs to m_vlucht[i]. All neemOp calls, one per participant in order, and the final resize
    // of the vector must therefore be done before the first zoek.
    explicit Deelnemerzoeker(StaatVlucht &vlucht) : m_vlucht(vlucht) {}

    // The number of the participant that UDP1's row adds to the flight, into
    // lid; its bytes are kept when it is plain ASCII.
    void neemOp(const RowReader &rij, int veld, QString &lid)
    {
        QByteArrayView ascii;
        const bool gewoon = rij.asciiText(veld, ascii);
        // Pushed for a number that is not plain ASCII as well, with length -1, so that the
        // positions of keys and participants stay equal.
        m_sleutels.push_back({qsizetype(m_tekens.size()), gewoon ? ascii.size() : -1});
        if (!gewoon) {
            lid = rij.text(veld).toString();
            return;
        }
        m_tekens.append(ascii.data(), std::size_t(ascii.size()));
        lid = QLatin1StringView(ascii);
    }
    // A walk over another table starts at the first participant again.
    void vanVoren() { m_plaats = 0; }

    // The participant whose number the row's field holds, or none.
    StaatDeelnemer *zoek(const RowReader &rij, int veld)
    {
        QByteArrayView ascii;
        if (!rij.asciiText(veld, ascii))
            return opzoeken(rij.text(veld).toString());
        // Tries the current participant and the three after it: with m_plaats 5 that is 5 to 8, or
        // fewer at the end of the list. This covers participants without rows in the table being
        // read, at the cost of a few byte comparisons.
        const std::size_t tot = qMin(m_vlucht.size(), m_plaats + 4);
        for (std::size_t i = m_plaats; i < tot; ++i) {
            const Sleutel &k = m_sleutels[i];
            // The length is compared first, so a key with length -1 never matches and memcmp never
            // gets a negative length.
            if (k.lengte == ascii.size() &&
                std::memcmp(m_tekens.data() + k.begin, ascii.data(), std::size_t(k.lengte)) == 0) {
                // Stays on the participant found instead of moving past him, because his next row
                // usually follows directly.
                m_plaats = i;
                return &m_vlucht[i];
            }
        }
        // Reached when the rows skip more participants than the window holds, go back, or name
        // somebody who is not in the flight.
        return opzoeken(QString::fromLatin1(ascii));
    }

private:
    // Where a participant's number lies in m_tekens; no length when it is
    // not plain ASCII.
    struct Sleutel
    {
        qsizetype begin = 0;
        qsizetype lengte = -1;
    };

    StaatDeelnemer *opzoeken(const QString &lid)
    {
        // An empty index means it is not built yet. It is built once and not renewed, so
        // participants added after the first look-up would not be found. Of a number that occurs
        // twice, the index keeps the last position.
        if (m_index.isEmpty()) {
            m_index.reserve(qsizetype(m_vlucht.size()));
            for (std::size_t i = 0; i < m_vlucht.size(); ++i)
                m_index.insert(m_vlucht[i].lidnummer, i);
        }
        const auto it = m_index.constFind(lid);
        if (it == m_index.cend())
            return nullptr;
        // Moves the window to the participant found, so his following rows take the short way
        // again. A number that is not found leaves the window where it was.
        m_plaats = *it;
        return &m_vlucht[*it];
    }

    StaatVlucht &m_vlucht;
    std::string m_tekens; // the ASCII numbers one after the other
    std::vector<Sleutel> m_sleutels;
    std::size_t m_plaats = 0;
    QHash<QString, std::size_t> m_index;
};

} // namespace

// Reads UDP1 for the participants, then UDP2 for their figures per level, and UDP3 for their
// clocks. UDP1 must come first, since the rows of the other two are attached to the participants
// it yields.
void LeesStaatVlucht(TDM &dm, StaatVlucht &vlucht)
{
    Table &udp1 = dm.tbUDP1;
    Table &udp2 = dm.tbUDP2;
    Table &udp3 = dm.tbUDP3;
    for (Table *t : {&udp1, &udp2, &udp3})
        t->ensureOpen();
    {
        // Lives until the end of this block, which closes before udp1.first(), so that the move of
        // the cursor at the end happens after the guard is gone.
        DataSourceStand uit({&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4}, false);
        const int lLid = udp1.fieldIndex(QStringLiteral("Lidnummer"));
        const int lNaam = udp1.fieldIndex(QStringLiteral("Naam"));
        const int lMee = udp1.fieldIndex(QStringLiteral("Mee"));
        const int lInvlieg = udp1.fieldIndex(QStringLiteral("Invliegduiven"));
        Deelnemerzoeker zoeker(vlucht);
        // The participants of an earlier read give their places, and the room
        // of their texts, to the new ones.
        std::size_t aantal = 0;
        for (RowReader rij(udp1, udp1.fieldBits({QStringLiteral("Lidnummer"), QStringLiteral("Naam"),
                                                 QStringLiteral("Mee"), QStringLiteral("Invliegduiven")}));
             rij.next();) {
            // The vector grows only when this flight has more participants than the one read
            // before it; otherwise an existing entry is filled again.
            if (aantal == vlucht.size())
                vlucht.emplace_back();
            StaatDeelnemer &d = vlucht[aantal++];
            // A reused entry still holds the counts of the earlier flight. Clocks are counted up
            // and levels are set only where a row exists, so both must be cleared here; the other
            // fields are overwritten below.
            d.klokken = 0;
            d.niveaus = {};
            zoeker.neemOp(rij, lLid, d.lidnummer);
            leesTekst(rij, lNaam, d.naam);
            d.mee = rij.integer(lMee);
            QByteArrayView invlieg;
            // Exactly "1" marks a participant with fly-in pigeons only; an empty field or any
            // other text counts as no.
            d.invlieg = rij.asciiText(lInvlieg, invlieg) ? invlieg == "1" : rij.text(lInvlieg) == QLatin1String("1");
        }
        // Drops entries left over from a longer earlier flight: after 80 participants and now 60,
        // the last 20 go. It also makes the vector as long as the keys of zoeker, which zoek
        // relies on.
        vlucht.resize(aantal);

        const int nLid = udp2.fieldIndex(QStringLiteral("Lidnummer"));
        const int nNiveau = udp2.fieldIndex(QStringLiteral("Niveau"));
        const int nMee = udp2.fieldIndex(QStringLiteral("Mee"));
        const int nUitslagen = udp2.fieldIndex(QStringLiteral("Uitslagen"));
        QStringList niveauVelden{QStringLiteral("Lidnummer"), QStringLiteral("Niveau"), QStringLiteral("Mee"),
                                 QStringLiteral("Uitslagen")};
        // One slot more than there are poules, so that poule i stands at index i.
        std::array<int, kStaatPoules + 1> pVeld{};
        for (int i = 1; i <= kStaatPoules; ++i) {
            niveauVelden << QStringLiteral("P") + QString::number(i);
            pVeld[std::size_t(i)] = udp2.fieldIndex(niveauVelden.last());
        }
        for (RowReader rij(udp2, udp2.fieldBits(niveauVelden)); rij.next();) {
            const int niveau = rij.integer(nNiveau);
            // The level serves as an index into niveaus further on, so a row outside 1 to
            // kStaatNiveaus must be dropped before that. Doing it before the look-up also saves
            // the search.
            if (niveau < 1 || niveau > kStaatNiveaus)
                continue;
            StaatDeelnemer *d = zoeker.zoek(rij, nLid);
            if (!d)
                continue;
            StaatNiveau &n = d->niveaus[std::size_t(niveau)];
            // Tells a level with a row and 0 pigeons from a level without a row: the first can
            // still bear clocks, poules and result copies, the second bears none of these. A
            // second row for the same level replaces the figures of the first.
            n.aanwezig = true;
            n.mee = rij.integer(nMee);
            n.uitslagen = rij.integer(nUitslagen);
            for (int i = 1; i <= kStaatPoules; ++i)
                n.p[std::size_t(i)] = rij.integer(pVeld[std::size_t(i)]);
        }

        const int kLid = udp3.fieldIndex(QStringLiteral("Lidnummer"));
        // The walk over UDP2 leaves the window near the last participant. Without this step the
        // first clock rows would miss it and cause the index to be built; the result would be the
        // same, only slower.
        zoeker.vanVoren();
        for (RowReader rij(udp3, udp3.fieldBits({QStringLiteral("Lidnummer")})); rij.next();)
            if (StaatDeelnemer *d = zoeker.zoek(rij, kLid))
                ++d->klokken;
    }
    udp1.first();
}

// Gives one name for each level, so the name of level n stands at index n - 1. A level without a
// description, or a table that does not exist, yields "Niveau " and the number, so the list has
// its full length either way.
QStringList NiveauNamen(TDM &dm)
{
    QStringList namen;
    Table &t = dm.tbPoulNivs;
    const bool bestaat = t.exists();
    if (bestaat)
        t.ensureOpen();
    for (int n = 1; n <= kStaatNiveaus; ++n) {
        const QVariant omschrijving = bestaat ? t.lookup({QStringLiteral("Niveau")}, {n}, QStringLiteral("Omschrijving"))
                                              : QVariant();
        namen << (omschrijving.isNull() ? QStringLiteral("Niveau ") + QString::number(n) : omschrijving.toString());
    }
    return namen;
}

// Returns a default StaatLossing when the code is empty, the table does not exist or the code is
// not in it. The code is filled in only after the release is found, so an unknown code is not
// passed on to the loading of a file.
StaatLossing ZoekStaatLossing(TDM &dm, const QString &vluchtcode)
{
    StaatLossing l;
    Table &t = dm.tbLossingen;
    if (vluchtcode.isEmpty() || !t.exists())
        return l;
    t.ensureOpen();
    if (!t.findKey({vluchtcode}))
        return l;
    l.vluchtcode = vluchtcode;
    l.losplaats = t.str(QStringLiteral("Losplaats"));
    l.losdatum = t.str(QStringLiteral("Losdatum"));
    l.vrachtgeld = t.integer(QStringLiteral("Vrachtgeld"));
    return l;
}

// Picks day, month and the last two digits of the year from positions 0, 3 and 8 of the date, so
// DD-MM-YYYY is shown as DDMMYY. A shorter date gives fewer characters, since mid returns what is
// there.
QString GekozenVluchtTekst(const QString &code, const QString &losplaats, const QString &losdatum)
{
    return code + QLatin1Char(' ') + losplaats + QLatin1Char(' ') + losdatum.mid(0, 2) + losdatum.mid(3, 2) +
           losdatum.mid(8, 2);
}

void LaadStaatBestand(AppContext &ctx, TUdp &udp, const QString &pad, const QString &vluchtcode, ProgressSink *voortgang)
{
    // The caller may pass no progress sink; the status texts are then dropped.
    auto status = [voortgang](const QString &tekst) {
        if (voortgang)
            voortgang->status(tekst);
    };
    // Comes before the check on the file, so it also runs when the flight is missing and the
    // function returns early.
    udp.InitLezen();
    if (vluchtcode.isEmpty() || !QFileInfo::exists(pad)) {
        ctx.msg.showMessage(QStringLiteral("Bestand ") + QDir::toNativeSeparators(pad) +
                            QStringLiteral(" niet gevonden!"));
        return;
    }
    status(QStringLiteral("Laden vlucht ..."));
    // An abandoned read leaves the tables empty: writing them back would
    // empty the stored file.
    if (!udp.LeesUDP(pad)) {
        ToonFout(ctx.msg, QStringLiteral("Het bestand ") + QDir::toNativeSeparators(pad) +
                              QStringLiteral(" kon niet worden gelezen:\n\n") + udp.GetStatus());
        return;
    }
    status(QStringLiteral("Vlucht opslaan..."));
    // Writes to the same path that was just read, which is why it may be reached only after a
    // complete read.
    udp.MaakUDPW(pad, vluchtcode);
    status(QStringLiteral("Vlucht geladen..."));
}

// ----- TotaalStaat ------------------------------------------------------------------

TotaalStaat::TotaalStaat(AppContext &context) : m_ctx(context), m_udp(context)
{
    // Gives the tariffs their number of levels before the first LeesTarieven, which replaces the
    // whole object.
    m_tarieven.aantalNiveaus = kStaatNiveaus;
}

// Sets the release that the headings, the freight rate and the file name come from. It loads
// nothing, so the tariffs and participants in memory remain those of the earlier flight until
// LeesTarieven, LaadVlucht and LeesVlucht run.
void TotaalStaat::SetVluchtcode(const QString &code)
{
    m_lossing = ZoekStaatLossing(m_ctx.dm, code);
}

// Groups N, Z and S have a data folder of their own; every other group uses the general one.
QString TotaalStaat::VluchtBestand(const QString &groep, const QString &code)
{
    QString map = FileNames::DataFolder;
    if (groep == QLatin1String("N") || groep == QLatin1String("Z") || groep == QLatin1String("S"))
        map = Hoofd::Datamap(groep);
    // Without a flight the bare prefix: the name that the message of a
    // missing file shows.
    return QDir(map).filePath(code.isEmpty() ? FileNames::VluchtbestandPrefix : VluchtbestandNaam(code));
}

// Drops the mark of GeenVlucht even when the load fails; a later LeesVlucht then reads whatever
// the flight tables hold.
void TotaalStaat::LaadVlucht(ProgressSink *voortgang)
{
    m_geenVlucht = false;
    LaadStaatBestand(m_ctx, m_udp, VluchtBestand(m_ctx.hoofd.GetGroep(), m_lossing.vluchtcode), m_lossing.vluchtcode,
                     voortgang);
}

// The flight tables themselves are left alone here. The mark is what keeps LeesVlucht from reading
// their rows back in while no flight is chosen.
void TotaalStaat::GeenVlucht()
{
    m_geenVlucht = true;
    m_lossing = {};
    m_vlucht.clear();
}

void TotaalStaat::VulNiveaus()
{
    m_niveaus = NiveauNamen(m_ctx.dm);
}

// Takes the freight rate from m_lossing, so it must run again whenever another flight is chosen.
void TotaalStaat::LeesTarieven()
{
    m_tarieven = LaadKosten(m_ctx.dm, m_ctx.instellingen, m_lossing.vrachtgeld, kStaatNiveaus);
}

void TotaalStaat::LeesVlucht()
{
    if (m_geenVlucht)
        m_vlucht.clear();
    else
        LeesStaatVlucht(m_ctx.dm, m_vlucht);
}

QString TotaalStaat::clubregel() const
{
    Hoofd &h = m_ctx.hoofd;
    const QString groep = h.GetGroep();
    if (groep == QLatin1String("S"))
        return QStringLiteral("Samenspel ") + h.GetAfdruknaam();
    QString regel = h.GetVerenigingsnummer() + QStringLiteral("   ") + h.GetVerenigingsnaam() + QLatin1Char(' ') +
                    h.GetVerenigingsplaats();
    if (groep == QLatin1String("N") || groep == QLatin1String("Z"))
        regel.prepend(QStringLiteral("Inkorfcentrum "));
    return regel;
}

QString TotaalStaat::vluchtregel() const
{
    return m_lossing.Tekst();
}

// Makes a line per participant, also for those who entered nothing at this level, and with
// perVereniging a block per club. Freight appears at one level only, vrachtNiveau, and is reckoned
// over all pigeons the participant sent, not over those entered at that level.
QStringList TotaalStaat::StaatPerNiveau(int niveau, bool perVereniging) const
{
    const int f = m_tarieven.vrachtNiveau;
    const Kosten::Niveau &t = m_tarieven.Van(niveau);
    const qint64 vrachtPerDuif = m_tarieven.Van(f).vracht;
    const QString naam = niveau >= 1 && niveau <= m_niveaus.size() ? m_niveaus[niveau - 1] : QString();
    const QStringList kop{
        QStringLiteral(" Totaalstaat   spelsoort: ") + naam,
        QLatin1Char(' ') + clubregel(),
        QString(),
        QLatin1Char(' ') + vluchtregel(),
        QString(),
        QStringLiteral(" Lidnummer  Naam                 Mee Inv   Inleg Uitslag    Klok  Vracht Rek.gld. Onkost  "
                       "Poules  Totaal"),
        QString()};
    QStringList regels = kop;
    regels.reserve(kop.size() + qsizetype(m_vlucht.size()) + 3);

    struct Som
    {
        int deelnemers = 0;
        int mee = 0;
        int inv = 0;
        Bedragen b{};
    };
    Som club;
    Som totaal;
    QString huidigeClub;
    bool heeftClub = false;
    // Lines up with the participant lines: begin (12), the count (3) and the text (18) make 33
    // characters before Mee, as do the blank, number, two blanks, name and blank (1 + 9 + 2 + 20 +
    // 1).
    auto somregel = [](const QString &begin, const Som &s) {
        QString regel = begin + RechtsUitgelijndOngeknipt(QString::number(s.deelnemers), 3) +
                        QStringLiteral(" deelnemers       ") + AantalOfLeeg(s.mee, 3) + QLatin1Char(' ') +
                        AantalOfLeeg(s.inv, 3);
        voegBedragenToe(regel, s.b);
        return regel;
    };
    // Ends a club with its sums and a "+---" line, which begins with the paginamarker of
    // LiggendeStaatOpmaak, and repeats the heading for what follows. A club number of 4 characters
    // with the blank before and the 7 after it gives the 12 characters that somregel expects.
    auto sluitClub = [&]() {
        regels << QString() << somregel(QLatin1Char(' ') + huidigeClub + QString(7, QLatin1Char(' ')), club)
               << QString() << QLatin1Char('+') + QString(105, QLatin1Char('-'));
        regels += kop;
    };

    for (const StaatDeelnemer &d : m_vlucht) {
        const QStringView lidClub = Lidnummer::VernrVan(d.lidnummer);
        // Closes a club as soon as the club number changes, so the participants of one club must
        // follow each other; a club that returns later would get a second block. heeftClub keeps
        // the first participant from closing a club that never began.
        if (!heeftClub || lidClub != huidigeClub) {
            if (heeftClub && perVereniging)
                sluitClub();
            huidigeClub = lidClub.toString();
            heeftClub = true;
            club = Som{};
        }
        Bedragen b{};
        int mee = 0;
        int inv = 0;
        if (niveau == f)
            b[Vracht] = vrachtPerDuif * d.mee;
        // Someone with fly-in pigeons only shows all his pigeons under Inv, whichever level is
        // asked for, and pays nothing but the freight set above.
        if (d.invlieg) {
            inv = d.mee;
        } else if (niveau >= 1 && niveau <= kStaatNiveaus) {
            const StaatNiveau &n = d.niveaus[std::size_t(niveau)];
            if (n.aanwezig) {
                // heffingen returns a new set with freight 0, so the freight is kept aside and put
                // back; without this it would vanish for everyone with a row at this level.
                const qint64 vracht = b[Vracht];
                b = heffingen(t, n, d.klokken, true);
                b[Vracht] = vracht;
                mee = n.mee;
                if (mee > 0) {
                    ++club.deelnemers;
                    ++totaal.deelnemers;
                }
                // At the freight level the pigeons sent but not entered count as fly-in pigeons:
                // 12 sent and 9 entered gives Mee 9 and Inv 3.
                if (niveau == f && d.mee > mee)
                    inv = d.mee - mee;
            }
        }
        // Must stand after the freight is put back and before telOp, which adds this total to the
        // sums.
        zetTotaal(b);
        for (Som *s : {&club, &totaal}) {
            s->mee += mee;
            s->inv += inv;
            telOp(s->b, b);
        }
        QString regel;
        regel.reserve(110);
        regel += QLatin1Char(' ');
        voegLidEnNaamToe(regel, d);
        Cijfers cijfers;
        cijfers.spaties(1);
        cijfers.aantal(mee);
        cijfers.spaties(1);
        cijfers.aantal(inv);
        cijfers.bedragen(b);
        cijfers.voegToeAan(regel);
        regels << regel;
    }
    // The last club has no successor to close it, so it is closed here. The heading that sluitClub
    // repeats then stands above the grand total. Without participants, or without blocks per club,
    // a single empty line takes its place.
    if (heeftClub && perVereniging)
        sluitClub();
    else
        regels << QString();
    regels << somregel(QStringLiteral(" Totaal     "), totaal);
    return regels;
}

// Shows one amount per level for each participant, the total of that level's charges, and at the
// right the sum of these. Both the row totals and the column totals come from the same perNiveau,
// so they agree.
QStringList TotaalStaat::StaatAlleNiveaus() const
{
    const int f = m_tarieven.vrachtNiveau;
    const qint64 vrachtPerDuif = m_tarieven.Van(f).vracht;
    QString koppen = QStringLiteral("Lidnummer  Naam                ");
    // Cuts or fills each name to 6 with a blank before it, 7 in all, the width of the amounts
    // below. The list counts from 0, so l here is the level minus 1.
    for (int l = 0; l < kStaatNiveaus; ++l)
        koppen += QLatin1Char(' ') + m_niveaus.value(l).left(6).rightJustified(6, QLatin1Char(' '));
    koppen += QStringLiteral(" Totaal");
    QStringList regels{QStringLiteral("Totaalstaat alle niveau's   "),
                       clubregel(),
                       QString(),
                       vluchtregel(),
                       QString(),
                       koppen,
                       QString()};
    regels.reserve(regels.size() + qsizetype(m_vlucht.size()) + 2);

    std::array<qint64, kStaatNiveaus + 1> kolomTotaal{};
    qint64 generaal = 0;
    for (const StaatDeelnemer &d : m_vlucht) {
        std::array<qint64, kStaatNiveaus + 1> perNiveau{};
        // Freight is put in first and the charges are added to it below. heffingen leaves freight
        // at 0, so it is not counted twice: 200 freight and 500 charges at level f give 700. It
        // also counts for participants without a row at that level.
        if (f >= 1 && f <= kStaatNiveaus)
            perNiveau[std::size_t(f)] = vrachtPerDuif * d.mee;
        if (!d.invlieg) {
            for (int l = 1; l <= kStaatNiveaus; ++l) {
                const StaatNiveau &n = d.niveaus[std::size_t(l)];
                if (!n.aanwezig)
                    continue;
                Bedragen b = heffingen(m_tarieven.Van(l), n, d.klokken, true);
                zetTotaal(b);
                perNiveau[std::size_t(l)] += b[Totaal];
            }
        }
        QString regel;
        regel.reserve(140);
        voegLidEnNaamToe(regel, d);
        Cijfers cijfers;
        qint64 deelnemerTotaal = 0;
        for (int l = 1; l <= kStaatNiveaus; ++l) {
            const qint64 w = perNiveau[std::size_t(l)];
            cijfers.bedrag(w);
            deelnemerTotaal += w;
            kolomTotaal[std::size_t(l)] += w;
        }
        cijfers.bedrag(deelnemerTotaal);
        cijfers.voegToeAan(regel);
        generaal += deelnemerTotaal;
        regels << regel;
    }
    // "Totaal" and 25 blanks make 31 characters, as do number, blanks and name (9 + 2 + 20), so
    // the totals fall under their columns. A name longer than 20 shifts its own line.
    QString som = QStringLiteral("Totaal") + QString(25, QLatin1Char(' '));
    for (int l = 1; l <= kStaatNiveaus; ++l)
        VoegBedragToe(som, kolomTotaal[std::size_t(l)]);
    VoegBedragToe(som, generaal);
    regels << QString() << som;
    return regels;
}

// One line for each of the levels 11, 13 and 14, each summed in its own pass over all
// participants, with the same rules for charges and fly-in pigeons as StaatPerNiveau. Freight
// joins in only when the freight level is one of these three.
QStringList TotaalStaat::StaatZLU() const
{
    Hoofd &h = m_ctx.hoofd;
    QStringList regels{QStringLiteral("Totaalstaat ZLU  "),
                       QStringLiteral("Inkorfcentrum ") + h.GetVerenigingsnummer() + QStringLiteral("   ") +
                           h.GetVerenigingsnaam() + QLatin1Char(' ') + h.GetVerenigingsplaats(),
                       QString(),
                       vluchtregel(),
                       QString(),
                       QStringLiteral("Verband   Dln Mee Inv    Inleg  Uitslag     Klok   Vracht  Rek.gld.  Onkost   "
                                      "Poules   Totaal"),
                       QString()};
    const int f = m_tarieven.vrachtNiveau;
    const qint64 vrachtPerDuif = m_tarieven.Van(f).vracht;
    qint64 generaal = 0;
    for (int i : {11, 13, 14}) {
        const Kosten::Niveau &t = m_tarieven.Van(i);
        int dln = 0;
        int mee = 0;
        int inv = 0;
        Bedragen som{};
        for (const StaatDeelnemer &d : m_vlucht) {
            Bedragen b{};
            if (i == f)
                b[Vracht] = vrachtPerDuif * d.mee;
            if (d.invlieg) {
                inv += d.mee;
            } else {
                const StaatNiveau &n = d.niveaus[std::size_t(i)];
                if (n.aanwezig) {
                    const qint64 vracht = b[Vracht];
                    b = heffingen(t, n, d.klokken, true);
                    b[Vracht] = vracht;
                    if (n.mee > 0)
                        ++dln;
                    if (i == f && d.mee > n.mee)
                        inv += d.mee - n.mee;
                    mee += n.mee;
                }
            }
            zetTotaal(b);
            telOp(som, b);
        }
        // The Totaal column is already the sum of the participants' totals, freight included.
        generaal += som[Totaal];
        const QString naam = m_niveaus.value(i - 1).rightJustified(6, QLatin1Char(' '));
        QString regel = VulRechts(QString(), naam, 10, QStringLiteral(" ")) +
                        RechtsUitgelijndOngeknipt(QString::number(dln), 3) + QLatin1Char(' ') +
                        RechtsUitgelijndOngeknipt(QString::number(mee), 3) + QLatin1Char(' ') +
                        RechtsUitgelijndOngeknipt(QString::number(inv), 3);
        voegBedragenToe(regel, som, 8);
        regels << regel;
    }
    // The total ends under the last column: 21 characters of name and counts and 8 amounts of 9
    // make 93, less the 8 of the amount itself leaves 85, which is 6 + 79.
    QString totaal = QStringLiteral("Totaal") + QString(79, QLatin1Char(' '));
    VoegBedragToe(totaal, generaal, 8);
    regels << QString() << totaal;
    return regels;
}

// Makes a strip for everyone when lidnr is empty, whatever vernr holds; otherwise for the
// participant whose club and member number both match, and an empty list when there is none. Each
// strip has a line for every level, also where nothing was entered.
QList<QStringList> TotaalStaat::Afrekenstroken(const QString &vernr, const QString &lidnr) const
{
    const qint64 vrachtPerDuif = m_tarieven.Van(m_tarieven.vrachtNiveau).vracht;
    const bool iedereen = lidnr.isEmpty();
    const QString kop1 = QStringLiteral(" Totaalstaat    ");
    const QString kop3 = QLatin1Char(' ') + clubregel();
    const QString kop5 = QLatin1Char(' ') + vluchtregel();
    const QString kolommen = QStringLiteral(
        " Niveau     Mee Inv   Inleg Uitslag    Klok  Vracht Rek.gld. Onkost  Poules  Totaal");

    // The names as the level lines start, made once for every strip.
    std::array<QString, kStaatNiveaus + 1> namen;
    for (int l = 1; l <= kStaatNiveaus; ++l)
        namen[std::size_t(l)] = QLatin1Char(' ') + m_niveaus.value(l - 1).leftJustified(10, QLatin1Char(' ')) +
                                QLatin1Char(' ');
    const auto niveauregel = [&namen](std::size_t i, int mee, int inv, const Bedragen &b) {
        QString regel;
        regel.reserve(namen[i].size() + 80);
        regel += namen[i];
        Cijfers cijfers;
        cijfers.aantal(mee);
        cijfers.spaties(1);
        cijfers.aantal(inv);
        cijfers.bedragen(b);
        cijfers.voegToeAan(regel);
        return regel;
    };
    const int f = m_tarieven.vrachtNiveau;
    // The line of a level where the participant has no row (or sends fly-in
    // pigeons only) and that carries no freight: the same in every strip,
    // made once.
    std::array<QString, kStaatNiveaus + 1> leeg;
    for (int l = 1; l <= kStaatNiveaus; ++l)
        leeg[std::size_t(l)] = niveauregel(std::size_t(l), 0, 0, {});
    QList<QStringList> stroken;
    stroken.reserve(qsizetype(m_vlucht.size()));
    for (const StaatDeelnemer &d : m_vlucht) {
        if (!iedereen && (Lidnummer::VernrVan(d.lidnummer) != vernr || Lidnummer::LidnrVan(d.lidnummer) != lidnr))
            continue;
        std::array<int, kStaatNiveaus + 1> mee{};
        std::array<int, kStaatNiveaus + 1> inv{};
        std::array<Bedragen, kStaatNiveaus + 1> b{};
        const bool vrachtNiveau = f >= 1 && f <= kStaatNiveaus;
        // Without a valid freight level no freight appears on the strips. Otherwise it opens the
        // total of that level, to which the charges are added further on.
        if (vrachtNiveau) {
            b[std::size_t(f)][Vracht] = vrachtPerDuif * d.mee;
            b[std::size_t(f)][Totaal] = b[std::size_t(f)][Vracht];
        }
        if (d.invlieg) {
            if (vrachtNiveau)
                inv[std::size_t(f)] = d.mee;
        } else {
            for (int l = 1; l <= kStaatNiveaus; ++l) {
                const StaatNiveau &n = d.niveaus[std::size_t(l)];
                if (!n.aanwezig)
                    continue;
                const std::size_t i = std::size_t(l);
                mee[i] = n.mee;
                if (l == f && n.mee < d.mee)
                    inv[i] = d.mee - n.mee;
                // Unlike the statements, the strip charges clocks and poules only at levels where
                // pigeons were entered. With a row of 0 pigeons, one clock and a rate of 250,
                // StaatPerNiveau shows 250 under Klok and the strip shows nothing for it.
                const Bedragen h = heffingen(m_tarieven.Van(l), n, d.klokken, false);
                // Vracht is left out, as it already stands in b[i] and would be overwritten with
                // 0. Totaal is built up column by column on top of that freight.
                for (Kolom k : {Inleg, Uitslag, Klok, Rekenen, Onkost, Poules}) {
                    b[i][k] = h[k];
                    b[i][Totaal] += h[k];
                }
            }
        }
        QString lid;
        lid.reserve(32);
        lid += QLatin1Char(' ');
        voegLidEnNaamToe(lid, d);
        QStringList strook;
        // Ten lines before the levels, 14 levels, an empty line and the total make 26.
        strook.reserve(26);
        strook << QString() << kop1 << kop3 << QString() << kop5 << QString() << lid << QString() << kolommen
               << QString();
        Bedragen som{};
        for (int l = 1; l <= kStaatNiveaus; ++l) {
            const std::size_t i = std::size_t(l);
            // The freight level is always made afresh, because it can carry freight without a row.
            // The lines skipped here hold zeros only, so leaving them out of som changes nothing.
            if (l != f && (d.invlieg || !d.niveaus[i].aanwezig)) {
                strook << leeg[i];
                continue;
            }
            strook << niveauregel(i, mee[i], inv[i], b[i]);
            telOp(som, b[i]);
        }
        Cijfers totaal;
        totaal.tekst(QLatin1StringView(" Totaal"));
        // " Totaal" and 12 blanks make 19, the same as a level line before its amounts: the name
        // part of 12, two counts of 3 and a blank between them.
        totaal.spaties(12);
        totaal.bedragen(som);
        strook << QString() << totaal.regel();
        stroken << strook;
    }
    return stroken;
}

// Joins the strips into one list, each opened by a separator of 90 characters. If a strip's first
// line does hold text, it is kept behind the separator.
QStringList TotaalStaat::StrokenOpScherm(const QList<QStringList> &stroken)
{
    const QString scheiding(90, QLatin1Char('='));
    qsizetype aantal = 0;
    // A strip without lines still yields its separator, so it counts for one.
    for (const QStringList &strook : stroken)
        aantal += qMax<qsizetype>(1, strook.size());
    QStringList regels;
    regels.reserve(aantal);
    for (const QStringList &strook : stroken) {
        // The separator takes the strip's first line, which is empty.
        const QString eerste = strook.value(0);
        regels << (eerste.isEmpty() ? scheiding : scheiding + eerste);
        for (qsizetype i = 1; i < strook.size(); ++i)
            regels << strook[i];
    }
    return regels;
}

// The layout with one per sheet gets each strip as it is; every other layout gets groups of three,
// with a shorter last one: 7 strips become 3, 3 and 1. Three strips of 26 lines take 78, within
// the 90 lines a page of StaandeStrookOpmaak.
QList<QStringList> TotaalStaat::StrookAfdrukken(const QList<QStringList> &stroken, StrookLayout layout)
{
    if (layout == Liggend1PerBlad)
        return stroken;
    QList<QStringList> groepen;
    for (qsizetype i = 0; i < stroken.size(); i += 3)
        groepen << StrokenOpScherm(stroken.mid(i, 3));
    return groepen;
}

// Gives nothing when no layout was stored or the stored value is no number, so the caller can tell
// this from a stored 0. The number is not checked against the known layouts.
std::optional<int> TotaalStaat::LeesStrookLayout()
{
    QSettings s = gebruikersinstellingen();
    if (!s.contains(kLayoutSleutel))
        return std::nullopt;
    bool ok = false;
    const int waarde = s.value(kLayoutSleutel).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return waarde;
}

void TotaalStaat::SchrijfStrookLayout(int layout)
{
    QSettings s = gebruikersinstellingen();
    s.setValue(kLayoutSleutel, layout);
}

// The four heading lines are the title, the club, an empty line and the flight, with which each
// statement starts. The marker must remain the beginning of the "+---" line that StaatPerNiveau
// writes between clubs.
Regelopmaak LiggendeStaatOpmaak()
{
    Regelopmaak o;
    o.liggend = true;
    o.regelsPerPagina = 40;
    o.regelafstand = 4.5;
    o.links = 10;
    o.boven = 10;
    o.kopregels = 4;
    o.kopGrootte = 10;
    o.kopVet = false;
    o.grootte = 9;
    o.vet = false;
    o.paginamarker = QStringLiteral("+------");
    o.tellerNaMarker = 0;
    return o;
}

Regelopmaak StaandeStrookOpmaak()
{
    Regelopmaak o;
    o.liggend = false;
    o.regelsPerPagina = 90;
    o.regelafstand = 3.3;
    o.links = 10;
    o.boven = 6;
    o.kopregels = 0;
    o.grootte = 8;
    o.vet = false;
    return o;
}
