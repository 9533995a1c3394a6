/*
 * Fills in, checks, stores and prints the consignment note of one flight, with its numbers held as
 * text in the velden array. Activeer sets the flow: the stored CSV line fills the fields, the
 * flight file fills tbUDP1 and tbUDP2, and the counts from those tables replace the ones just
 * read. Reading, counting and saving all end or begin with Herbereken, which derives the totals,
 * the difference and the two flags. Fout and the printout are const and show what the last
 * Herbereken left, so a changed field needs one first. SetVluchtcode has to come before the rest,
 * because the flight code determines both the note's file and the flight file.
 */
#include "entry/vrachtbr.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/udpbestand.h"

#include <QDir>
#include <QFileInfo>

namespace {

using V = Vrachtbrief;

// The three fields (boxes, pigeons per box, pigeons) of each rest box.
struct RestBox
{
    // Indices into Vrachtbrief::velden, not numbers themselves.
    V::Veld aantal, perBox, totaal;
    const char *label; // on the printout, 29 characters
};
// Herbereken sums these rows and the printout lists them in this order. The labels are padded to
// one length so that the columns behind them line up.
const RestBox kRestBoxen[] = {
    {V::RBoxWedAantal, V::RBoxWedPerBox, V::RBoxWedTotaal, "Aantal restboxen weduwnaars: "},
    {V::RBoxNestAantal, V::RBoxNestPerBox, V::RBoxNestTotaal, "Aantal restboxen nestdoffers:"},
    {V::RBoxDvinAantal, V::RBoxDvinPerBox, V::RBoxDvinTotaal, "Aantal restboxen duivinnen:  "},
    {V::RBoxJngAantal, V::RBoxJngPerBox, V::RBoxJngTotaal, "Aantal restboxen jongen:     "},
    {V::RBoxAantal, V::RBoxPerBox, V::RBoxTotaal, "Aantal restboxen:            "},
};

// The full boxes of sizes 1 to 3: boxes, pigeons per box, pigeons.
V::Veld volBox(int maat, int deel)
{
    // Relies on the nine full-box fields standing together in the enum, three per size. Size 2,
    // part 1 gives VolBox1Aantal + 3 + 1, which is VolBox2PerBox.
    return V::Veld(V::VolBox1Aantal + (maat - 1) * 3 + deel);
}

// Reads a field for calculating. A number that TekstNaarGetal refuses with an exception counts as
// 0, so typed input never breaks off a recalculation.
int waarde(const QString &tekst)
{
    try {
        return TekstNaarGetal(tekst);
    } catch (const KorvelError &) {
        return 0; // more digits than any count
    }
}

// The counterpart of waarde: 0 becomes the empty text, which waarde reads as 0 again.
QString alsVeld(int getal)
{
    return getal == 0 ? QString() : QString::number(getal);
}

// A number on the printout: an empty field prints as 0, right-aligned.
QString opmaak(const QString &tekst, int breedte)
{
    return VulLinksAan(tekst.isEmpty() ? QStringLiteral("0") : tekst, breedte, QStringLiteral(" "));
}

} // namespace

namespace {

// Each field's edit and the most characters it takes (0: no limit), in the
// order of Vrachtbrief::Veld.
const struct
{
    // Entries are matched to the enum by position alone. A field added to the enum needs its entry
    // at the same place here; one left out at the end would have a null name and width 0.
    const char *naam;
    int breedte;
} kVelden[V::AantalVelden] = {
    {"edBoxenVoorInmanden", 3}, {"edDeelnemersConcours", 3}, {"edDeelnemersInvlieg", 3}, {"edVolBox1Aantal", 4},
    {"edVolBox1PerBox", 2},     {"edVolBox1Totaal", 5},      {"edVolBox2Aantal", 4},     {"edVolBox2PerBox", 2},
    {"edVolBox2Totaal", 5},     {"edVolBox3Aantal", 4},      {"edVolBox3PerBox", 2},     {"edVolBox3Totaal", 5},
    {"edRBoxWedAantal", 4},     {"edRBoxWedPerBox", 2},      {"edRBoxWedTotaal", 5},     {"edRBoxNestAantal", 4},
    {"edRBoxNestPerBox", 2},    {"edRBoxNestTotaal", 5},     {"edRBoxDvinAantal", 4},    {"edRBoxDvinPerBox", 2},
    {"edRBoxDvinTotaal", 5},    {"edRBoxJngAantal", 4},      {"edRBoxJngPerBox", 2},     {"edRBoxJngTotaal", 5},
    {"edRBoxAantal", 4},        {"edRBoxPerBox", 2},         {"edRBoxTotaal", 5},        {"edBoxenTotaal", 0},
    {"edDuivenTotaal", 0},      {"edConcoursduiven", 5},     {"edInvliegduiven", 4},     {"edBoxenDefect", 3}};

} // namespace

// The index is not checked: AantalVelden itself is no field and must not be passed.
QString Vrachtbrief::VeldNaam(Veld veld)
{
    return QString::fromLatin1(kVelden[veld].naam);
}

int Vrachtbrief::Breedte(Veld veld)
{
    return kVelden[veld].breedte;
}

Vrachtbrief::Vrachtbrief(AppContext &context) : m_ctx(context), m_udp(context)
{}

// Goes through the number and back: "08" becomes 8 and then "8", while "0" becomes 0 and then the
// empty text.
QString Vrachtbrief::Normaliseer(const QString &tekst)
{
    return alsVeld(waarde(tekst));
}

int Vrachtbrief::getal(Veld veld) const
{
    return waarde(velden[veld]);
}

void Vrachtbrief::SetVluchtcode(const QString &vluchtcode)
{
    // Cleared before the lookup, so that a code that is refused leaves no flight instead of the
    // previous one.
    m_vluchtcode.clear();
    m_vluchtTekst.clear();
    Table &lossingen = m_ctx.dm.tbLossingen;
    lossingen.ensureOpen();
    // The code goes into the note's file name.
    if (!TUdp::IsGeldigeVluchtcode(vluchtcode) || !lossingen.findKey({vluchtcode}))
        return;
    // findKey has put the table on the release, so the site and date below are read from that
    // record.
    m_vluchtcode = vluchtcode;
    m_vluchtTekst = vluchtcode + QLatin1Char(' ') + lossingen.str(QStringLiteral("Losplaats")) + QLatin1Char(' ') +
                    lossingen.str(QStringLiteral("Losdatum"));
}

QString Vrachtbrief::VluchtTekst() const
{
    return m_vluchtcode.isEmpty() ? QStringLiteral("Géén geldige vlucht") : m_vluchtTekst;
}

QString Vrachtbrief::Bestand() const
{
    // The club number comes from the installation file, which a backup
    // brings back as it was packed.
    return QDir(FileNames::DataFolder)
        .filePath(fileNameFrom({QStringLiteral("Vracht"),
                                {StoredField::Vluchtcode, m_vluchtcode},
                                {StoredField::Vernr, m_ctx.hoofd.GetVerenigingsnummer(), FileNames::Installatie},
                                QStringLiteral(".CSV")}));
}

void Vrachtbrief::Activeer(ProgressSink *voortgang)
{
    // Comes before the counting: the file also holds the four participant and pigeon counts, and
    // TelDeelnemers must overwrite those with the current ones.
    LeesVrachtbrief();
    if (voortgang)
        voortgang->status(QStringLiteral("Laden vlucht..."));
    try {
        LaadVlucht(voortgang);
    } catch (...) {
        // The counts are those of the tables as the failed load left them:
        // none.
        TelDeelnemers();
        // Rethrows the load's own exception after the recount, so the caller still learns why the
        // load failed while the fields already agree with the tables.
        throw;
    }
    if (voortgang)
        voortgang->status(QStringLiteral("Laden vlucht gereed"));
    TelDeelnemers();
}

void Vrachtbrief::LaadVlucht(ProgressSink *voortgang)
{
    // Without a flight the bare prefix: the name that the message shows.
    const QString pad = QDir(m_ctx.hoofd.GetDatamap())
                            .filePath(m_vluchtcode.isEmpty() ? FileNames::VluchtbestandPrefix
                                                             : VluchtbestandNaam(m_vluchtcode));
    // Done before the check on the file, so that a missing file does not leave the previous
    // flight's participants to be counted.
    m_udp.InitLezen();
    if (m_vluchtcode.isEmpty() || !QFileInfo::exists(pad))
        throw MeldingsFout(QStringLiteral("Bestand ") + QDir::toNativeSeparators(pad) + QStringLiteral(" niet gevonden!"));
    if (voortgang)
        voortgang->status(QStringLiteral("Laden vlucht ..."));
    // A read that was abandoned leaves the tables empty: writing them back
    // would empty the stored file.
    if (!m_udp.LeesUDP(pad))
        throw KorvelError(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(pad) +
                          QStringLiteral(" kon niet worden gelezen:\n\n") + m_udp.GetStatus());
    if (voortgang)
        voortgang->status(QStringLiteral("Vlucht opslaan..."));
    m_udp.MaakUDPW(pad, m_vluchtcode);
    if (voortgang)
        voortgang->status(QStringLiteral("Vlucht geladen..."));
}

// Walks the participants once and closes a club's subtotal whenever the club number changes.
// Members of one club must therefore follow each other in the table's order; otherwise the club
// would get several entries.
void Vrachtbrief::TelDeelnemers()
{
    VerenigingsTellingen.clear();
    TDM &dm = m_ctx.dm;
    Table &deelnemers = dm.tbUDP1;
    Table &niveaus = dm.tbUDP2;
    for (Table *t : {&deelnemers, &niveaus}) {
        t->ensureOpen();
    }
    int deelnemersConcours = 0, deelnemersInvlieg = 0, concours = 0, invlieg = 0;
    QString club;
    int clubTotaal = 0;
    // Adds the finished club to the list. The empty club number, which is also the state before
    // the first participant, adds nothing.
    const auto sluitClub = [&]() {
        if (!club.isEmpty())
            VerenigingsTellingen << club + QLatin1Char(':') +
                                        VulLinksAan(QString::number(clubTotaal), 4, QStringLiteral(" ")) +
                                        QLatin1Char(';') + QString(7, QLatin1Char(' '));
    };
    for (deelnemers.first(); !deelnemers.eof(); deelnemers.next()) {
        const QString lidnummer = deelnemers.str(QStringLiteral("Lidnummer"));
        const QString vernr = Lidnummer::Uit(lidnummer).vernr;
        if (vernr != club) {
            sluitClub();
            club = vernr;
            clubTotaal = 0;
        }
        const int mee = deelnemers.integer(QStringLiteral("Mee"));
        // Added before the split below, so the club's figure covers race and training pigeons
        // alike.
        clubTotaal += mee;
        // With this mark the participant has training pigeons only: all of them go to invlieg, and
        // level 1 is not consulted.
        if (deelnemers.str(QStringLiteral("Invliegduiven")) == QLatin1String("1")) {
            invlieg += mee;
            ++deelnemersInvlieg;
            continue;
        }
        ++deelnemersConcours;
        // Level 1 counts the race pigeons; what it does not count flies in.
        const QVariant niveau1 = niveaus.lookup({QStringLiteral("Lidnummer"), QStringLiteral("Niveau")}, {lidnummer, 1},
                                                QStringLiteral("Mee"));
        // No level 1 record means no race pigeons. With Mee 12 and 9 at level 1, concours grows by
        // 9 and invlieg by 3.
        const int wedstrijd = niveau1.isNull() ? 0 : niveau1.toInt();
        concours += wedstrijd;
        // Held at 0 so that a level 1 count above Mee cannot lower the training total of the other
        // participants.
        invlieg += std::max(0, mee - wedstrijd);
    }
    // The last club has no successor to close it within the loop.
    sluitClub();
    deelnemers.first();
    velden[DeelnemersConcours] = alsVeld(deelnemersConcours);
    velden[DeelnemersInvlieg] = alsVeld(deelnemersInvlieg);
    velden[Concoursduiven] = alsVeld(concours);
    velden[Invliegduiven] = alsVeld(invlieg);
    Herbereken();
}

// Normalises the typed fields first, then adds them up, and compares the sum with the basketed
// pigeons last. The totals of the full boxes are taken as they stand, not multiplied again, so a
// total typed by hand survives; BerekenVolBox does the multiplying.
void Vrachtbrief::Herbereken()
{
    for (Veld v : {BoxenVoorInmanden, DeelnemersConcours, DeelnemersInvlieg})
        velden[v] = Normaliseer(velden[v]);
    for (int maat = 1; maat <= 3; ++maat)
        for (int deel = 0; deel < 3; ++deel)
            velden[volBox(maat, deel)] = Normaliseer(velden[volBox(maat, deel)]);

    int boxen = getal(VolBox1Aantal) + getal(VolBox2Aantal) + getal(VolBox3Aantal);
    int duiven = getal(VolBox1Totaal) + getal(VolBox2Totaal) + getal(VolBox3Totaal);
    // A rest box is a single box holding all its pigeons, so the total alone decides: total "7"
    // gives 1 box of 7, an empty total no box. Whatever stood in the other two fields is
    // overwritten.
    for (const RestBox &r : kRestBoxen) {
        const QString totaal = Normaliseer(velden[r.totaal]);
        velden[r.totaal] = totaal;
        velden[r.perBox] = totaal;
        velden[r.aantal] = totaal.isEmpty() ? QString() : QStringLiteral("1");
        boxen += totaal.isEmpty() ? 0 : 1;
        duiven += getal(r.totaal);
    }
    velden[BoxenTotaal] = alsVeld(boxen);
    velden[DuivenTotaal] = alsVeld(duiven);

    for (Veld v : {Concoursduiven, Invliegduiven, BoxenDefect})
        velden[v] = Normaliseer(velden[v]);
    const int ingekorfd = getal(Concoursduiven) + getal(Invliegduiven);
    TotaalIngekorfd = alsVeld(ingekorfd);
    // Basketed minus boxed: 120 basketed and 113 in boxes give 7, and a negative result means more
    // in the boxes than basketed.
    const int verschil = ingekorfd - duiven;
    // Not through alsVeld, because a difference of zero has to be visible as "0".
    Verschil = QString::number(verschil);
    VerschilNul = verschil == 0;
    // Looks at the pigeons in the boxes, not at those basketed.
    GeenDuiven = duiven <= 0;
}

// Replaces the size's total by the product, for example 4 boxes of 20 give 80. When either factor
// is empty the total becomes empty too.
void Vrachtbrief::BerekenVolBox(int maat)
{
    velden[volBox(maat, 2)] = alsVeld(getal(volBox(maat, 0)) * getal(volBox(maat, 1)));
    Herbereken();
}

QString Vrachtbrief::CsvRegel() const
{
    QStringList f{m_vluchtcode + m_ctx.hoofd.GetVerenigingsnummer()};
    // The array's order is the file's order, so moving a field in the enum changes how stored
    // notes are read.
    for (const QString &v : velden)
        f << v;
    // Ends the line with two visible characters, a backslash and an "n", not with a line break.
    // LeesCsvRegel stops at that backslash.
    return f.join(QLatin1Char(';')) + QStringLiteral("\\n");
}

void Vrachtbrief::LeesCsvRegel(const QString &regel)
{
    QStringList f{QString()};
    // The bound leaves out the last character, which in a line from CsvRegel is the "n" of the
    // ending.
    for (qsizetype i = 0; i + 1 < regel.size(); ++i) {
        const QChar c = regel[i];
        if (c == QLatin1Char('\\'))
            break;
        if (c == QLatin1Char(';'))
            f << QString();
        else
            f.last() += c;
    }
    // Skips field 1 by the offset. A line with too few fields is no error: value() gives the empty
    // text for those beyond its end.
    for (int v = 0; v < AantalVelden; ++v)
        velden[v] = f.value(v + 1);
}

void Vrachtbrief::LeesVrachtbrief()
{
    velden.fill(QString());
    if (!m_vluchtcode.isEmpty() && QFileInfo::exists(Bestand())) {
        const QStringList regels = readLines(Bestand());
        if (!regels.isEmpty())
            LeesCsvRegel(regels.first());
    }
    // Also needed when nothing was read: the difference and the flags are not in the file and
    // would otherwise still be those of the previous note.
    Herbereken();
}

void Vrachtbrief::SchrijfVrachtbrief()
{
    Herbereken();
    // Without a flight there is no note to keep.
    if (!m_vluchtcode.isEmpty())
        writeLines(Bestand(), {CsvRegel()});
}

QString Vrachtbrief::Fout(const QString &eindeVerschil, const QString &eindeGeenDuiven) const
{
    const QString nul = QStringLiteral("Het veld \"Verschil\" moet nul zijn.\n\n");
    // Tested before GeenDuiven, since an empty note for a flight with pigeons is a difference as
    // well. The second check then catches 0 basketed against 0 boxed, where the difference is zero
    // but nothing was filled in.
    if (!VerschilNul)
        return QStringLiteral(
                   "Het aantal duiven in de boxen komt niet overeen met het aantal duiven in het UDP-bestand!\n\n") +
               nul + eindeVerschil;
    if (GeenDuiven)
        return QStringLiteral("Er zijn geen gegevens ingevoerd!\n\n") + nul + eindeGeenDuiven;
    return QString();
}

bool Vrachtbrief::DrukOphaalgeleidebrief(PagePainter &painter, const QString &datumTijd) const
{
    const Hoofd &h = m_ctx.hoofd;
    painter.setOrientation(PagePainter::Orientation::Portrait);
    if (!painter.beginJob(QStringLiteral("Vrachtbrief_") + h.GetVerenigingsnummer() + QLatin1Char('_') + m_vluchtcode))
        return false;
    // Positions are counted in 196 by 290 units per page, so the layout scales with the painter's
    // resolution.
    const double eenheidX = painter.pageWidth() / 196.0;
    const double eenheidY = painter.pageHeight() / 290.0;
    const double regelhoogte = 6 * eenheidY;
    int n = 1;
    const auto regel = [&](const QString &tekst) {
        painter.drawText(int(10 * eenheidX), int(n * regelhoogte + 10 * eenheidY), tekst);
        ++n;
    };
    const auto boxregel = [&](const QString &label, Veld aantal, Veld perBox, Veld totaal) {
        regel(label + opmaak(velden[aantal], 3) + QStringLiteral("    à    ") + opmaak(velden[perBox], 2) +
              QStringLiteral(" stuks =  ") + opmaak(velden[totaal], 5) + QStringLiteral(" duiven"));
    };

    painter.setFont(QStringLiteral("Arial"), 18, true);
    regel(QString(37, QLatin1Char(' ')) + QStringLiteral("Ophaalgeleidebrief"));
    // A fixed-width font from here on: the columns are lined up with blanks alone.
    painter.setFont(QStringLiteral("Courier New"), 11, false);
    n = 4;
    regel(QStringLiteral("Wedvlucht:          ") + VluchtTekst());
    regel(QStringLiteral("Verenigingsnummer:  ") + h.GetVerenigingsnummer() +
          QStringLiteral("                      Datum/tijd:  ") + datumTijd);
    regel(QStringLiteral("Naam vereniging:    ") + h.GetVerenigingsnaam() + QStringLiteral("      Plaats: ") +
          h.GetVerenigingsplaats());
    // Printed without opmaak, so an empty field stays blank here instead of showing 0.
    regel(QStringLiteral("Totaal aantal boxen in de vereniging voor aanvang van het inmanden: ") +
          velden[BoxenVoorInmanden]);
    regel(QStringLiteral("Aantal deelnemers met wedstrijdduiven:        ") + opmaak(velden[DeelnemersConcours], 3));
    regel(QStringLiteral("Aantal deelnemers met alleen invliegduiven:   ") + opmaak(velden[DeelnemersInvlieg], 3));
    n = 11;
    for (int maat = 1; maat <= 3; ++maat) {
        const QString totaal = velden[volBox(maat, 2)];
        // Size 1 is printed even when empty; sizes 2 and 3 only with a total. A skipped size takes
        // no line, so what follows moves up.
        if (maat == 1 || !(totaal.isEmpty() || totaal == QLatin1String(" ")))
            boxregel(QStringLiteral("Aantal volle boxen:          "), volBox(maat, 0), volBox(maat, 1), volBox(maat, 2));
    }
    for (const RestBox &r : kRestBoxen)
        boxregel(QString::fromLatin1(r.label), r.aantal, r.perBox, r.totaal);
    // As wide as a box line: 29 for the label, 3 + 9 + 2 + 10 + 5 for the numbers and the text
    // between them, and 7 for " duiven" make 65.
    regel(QString(65, QLatin1Char('=')));
    regel(QStringLiteral("Totaal boxen                 ") + opmaak(velden[BoxenTotaal], 3) +
          QStringLiteral("           Totaal    ") + opmaak(velden[DuivenTotaal], 5) + QStringLiteral(" duiven"));
    ++n;
    regel(QStringLiteral("Totaal aantal wedstrijdduiven: ") + opmaak(velden[Concoursduiven], 5) +
          QStringLiteral("    Totaal aantal invliegduiven: ") + opmaak(velden[Invliegduiven], 5));
    ++n;
    regel(QStringLiteral("Aantal defecte boxen retour met vervoerder: ") + opmaak(velden[BoxenDefect], 3));
    n += 3;
    regel(QString(37, QLatin1Char(' ')) + QStringLiteral("Handtekening: _______________________"));
    n += 2;
    regel(QStringLiteral("Aantal ingekorfde duiven gesplitst per vereniging: "));
    QString tellingen;
    for (int i = 0; i < VerenigingsTellingen.size(); ++i) {
        // Prints five clubs to a line: the line goes out just before the sixth is added.
        if (i > 0 && i % 5 == 0) {
            regel(tellingen);
            tellingen.clear();
        }
        tellingen += VerenigingsTellingen[i];
    }
    // Prints the remaining one to five clubs, or a blank line when there are none.
    regel(tellingen);
    return painter.endJob();
}
