/*
 * Guides the entry of pigeons in the basketing list: it completes shortened times and rings, ties
 * a pigeon to a clock, guards against double rings and has the speed calculated. The window calls
 * a method when a field is entered or left, and many of them answer with the field that gets the
 * focus next. The work is done on the current rows of the shared tables, tbUDP4 for the pigeon and
 * tbUDP3 for the clock. The entering methods remember the old values that the leaving methods
 * compare with, so the two belong in pairs.
 */
#include "entry/duifinvoer.h"

#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/verutil2.h"
#include "entry/inkrflst.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"

namespace {

const QString kAankomsttijd = QStringLiteral("Aankomsttijd");
const QString kAankomstdag = QStringLiteral("Aankomstdag");
const QString kRingJaar = QStringLiteral("RingJaar");
const QString kRingNummer = QStringLiteral("RingNummer");
const QString kGeslacht = QStringLiteral("Geslacht");
const QString kGetekende = QStringLiteral("Getekende");
const QString kKloknummer = QStringLiteral("Kloknummer");

bool isGeslacht(const QString &g)
{
    return g == QLatin1String("M") || g == QLatin1String("V");
}

// A row being inserted counts too, also where the table has no stored row yet; the guards below
// therefore test this next to hasRow().
bool inBewerking(const Table &t)
{
    return t.state() == Table::State::Edit || t.state() == Table::State::Insert;
}

} // namespace

DuifInvoer::DuifInvoer(AppContext &context, InkorfLijst &lijst)
    : m_ctx(context), m_lijst(lijst), m_duifSnelheid(context)
{}

// Puts the front of the last time before a shortened one: "45" after "143012" gives "143045". An
// empty or full entry comes back as typed, and so does a short one when the last time is not six
// characters long.
QString DuifInvoer::VulTijdAan(const QString &getypt, const QString &laatste)
{
    if (getypt.size() < 1 || getypt.size() > 5 || laatste.size() != 6)
        return getypt;
    return laatste.left(6 - getypt.size()) + getypt;
}

// The same for rings of seven characters: "12" after "1234567" gives "1234512".
QString DuifInvoer::VulRingAan(const QString &getypt, const QString &laatste)
{
    if (getypt.size() < 1 || getypt.size() > 6 || laatste.size() != 7)
        return getypt;
    return laatste.left(7 - getypt.size()) + getypt;
}

// Called before the changes to the pigeon's row; a row already being edited or inserted is left in
// that state, so typed values are kept.
void DuifInvoer::bewerk()
{
    Table &duif = m_ctx.dm.tbUDP4;
    if (!inBewerking(duif))
        duif.edit();
}

// True means that nothing is left to store, also when the row was not being edited.
bool DuifInvoer::post()
{
    Table &duif = m_ctx.dm.tbUDP4;
    if (!inBewerking(duif))
        return true;
    try {
        duif.post();
        return true;
    } catch (const TableError &) {
        // The table's own rule has told the user; the row stays as it is.
        return false;
    }
}

DuifInvoer::Veld DuifInvoer::RingVeld() const
{
    return m_lijst.Opties().VerkorteRingInvoer == 1 ? Veld::RingNummer : Veld::RingJaar;
}

// ---- Clocks and arrival times --------------------------------------------------------

bool DuifInvoer::KlokAanwezig()
{
    const Table &klok = m_ctx.dm.tbUDP3;
    if (!klok.isOpen() || !klok.hasRow() || m_lijst.GetLidnummer().isEmpty()) {
        m_ctx.msg.showMessage(QStringLiteral("Geen klok ingebracht!"));
        return false;
    }
    if (klok.integer(kKloknummer) == 0) {
        m_ctx.msg.showMessage(QStringLiteral("Ongeldig kloknummer 0 !"));
        return false;
    }
    return true;
}

// Checks and completes the time of the current pigeon and returns the field to go to, or Geen to
// leave the focus alone. What it changes stays in edit state; the next post() stores it.
DuifInvoer::Veld DuifInvoer::VerwerkAankomsttijd()
{
    Table &duif = m_ctx.dm.tbUDP4;
    if (!duif.isOpen() || (!duif.hasRow() && !inBewerking(duif)))
        return Veld::Geen;
    // Storing first lets the table's own rules judge the typed values; a refused row is not worked
    // on further.
    if (!post())
        return Veld::Geen;

    Veld focus = Veld::Geen;
    if (!duif.str(kAankomsttijd).isEmpty()) {
        if (!KlokAanwezig()) {
            bewerk();
            // Without a clock the time goes, and the user is sent to add a clock.
            duif.setValue(kAankomsttijd, QString());
            focus = Veld::KlokToevoegen;
        } else {
            // A pigeon takes the clock chosen in the clock grid and the day
            // that clock was unset, unless it has its own.
            const Table &klok = m_ctx.dm.tbUDP3;
            if (duif.integer(kKloknummer) == 0) {
                bewerk();
                duif.setValue(kKloknummer, klok.integer(kKloknummer));
            }
            if (duif.str(kAankomstdag).isEmpty()) {
                bewerk();
                duif.setValue(kAankomstdag, klok.str(QStringLiteral("LKAfslagdag")));
            }
        }
    }

    // Read again, because the step above may have cleared the time; an empty text is not
    // completed.
    const QString getypt = duif.str(kAankomsttijd);
    const QString tijd = VulTijdAan(getypt, LaatsteAankomsttijd);
    if (tijd != getypt) {
        bewerk();
        duif.setValue(kAankomsttijd, tijd);
    }
    // Only a full time becomes the example for the next one, so a short entry does not spoil the
    // completion.
    if (tijd.size() == 6)
        LaatsteAankomsttijd = tijd;

    // Reached with an empty time, also one cleared above for want of a clock. Yes removes the day;
    // No keeps it and sends the focus back to the time.
    if (!duif.str(kAankomstdag).isEmpty() && tijd.isEmpty()) {
        if (m_ctx.msg.ask(QStringLiteral("Er is geen constateringstijd ingegeven terwijl er wel een constateringsdag "
                                         "is ingegeven!\n\nConstateringsdag verwijderen?"),
                          QStringLiteral("Ongeldige tijd"), MessageService::Kind::Error,
                          MessageService::Yes | MessageService::No) == MessageService::Yes) {
            bewerk();
            duif.setValue(kAankomstdag, QString());
        } else {
            focus = Veld::Aankomsttijd;
        }
    }
    return focus;
}

// Keeps the time as it was on entry, for the comparison in AankomsttijdVerlaten.
void DuifInvoer::AankomsttijdBinnen()
{
    const Table &duif = m_ctx.dm.tbUDP4;
    VorigeAankomsttijd = duif.isOpen() ? duif.str(kAankomsttijd) : QString();
}

DuifInvoer::Veld DuifInvoer::AankomsttijdVerlaten()
{
    // Goes before the comparison, so that the completed time is compared and not the shortened
    // one.
    const Veld focus = VerwerkAankomsttijd();
    Table &duif = m_ctx.dm.tbUDP4;
    if (!duif.isOpen() || (!duif.hasRow() && !inBewerking(duif)))
        return focus;
    if (duif.str(kAankomsttijd) != VorigeAankomsttijd) {
        bewerk();
        // A changed time marks the clock reading as done by hand; a pigeon with a chip ring is
        // also marked as altered since it was read.
        duif.setValue(QStringLiteral("KlokHandmatig"), QStringLiteral("KRH"));
        // Blank-only texts read as empty, so eight blanks are no chip ring.
        if (!duif.str(QStringLiteral("Chipring")).trimmed().isEmpty())
            duif.setValue(QStringLiteral("GewijzigdSindsLezenEC"), QStringLiteral("1"));
    }
    return focus;
}

// Stores the row, checks the time and calculates the speed. If the calculation fails, the focus
// follows the time check; otherwise it goes on to the next field of the chosen way of entry.
DuifInvoer::Veld DuifInvoer::AankomstdagEnter()
{
    post();
    Veld focus = VerwerkAankomsttijd();
    if (!BerekenSnelheid())
        return focus;
    // This way of entry goes down the list by time, so the next pigeon's time follows instead of
    // the ring.
    if (m_lijst.Opties().InvoerVelden == 2) {
        Table &duif = m_ctx.dm.tbUDP4;
        if (duif.isOpen() && !duif.eof())
            duif.next();
        return Veld::Aankomsttijd;
    }
    return RingVeld();
}

void DuifInvoer::AankomstdagVerlaten()
{
    const Table &duif = m_ctx.dm.tbUDP4;
    if (duif.isOpen() && !duif.str(kAankomsttijd).isEmpty())
        BerekenSnelheid();
}

// Moves on only while the table still stands on the pigeon given by getekende, so a move made in
// the meantime is not followed by a second one.
void DuifInvoer::VolgendeDuif(int getekende)
{
    Table &duif = m_ctx.dm.tbUDP4;
    if (duif.isOpen() && !duif.eof() && duif.hasRow() && duif.integer(kGetekende) == getekende)
        duif.next();
}

// Calculates distance and speed for the current pigeon. True also covers the cases where there is
// nothing to calculate yet, so that the entry can go on; false means the run found no clock or did
// not succeed.
bool DuifInvoer::BerekenSnelheid()
{
    if (!m_lijst.IsGereed() || !m_lijst.IsLosdatumBekend())
        return true;
    const Table &duif = m_ctx.dm.tbUDP4;
    if (!duif.isOpen() || !duif.hasRow() || !m_ctx.dm.tbUDP3.isOpen())
        return true;
    const std::optional<Coordinaten> losplaats = m_lijst.LosplaatsCoordinaten();
    const std::optional<Coordinaten> lid = m_lijst.LidCoordinaten();
    // Without both places there is no distance, and that of an earlier pigeon must not stay in
    // view.
    if (!losplaats || !lid) {
        m_afstand.clear();
        m_snelheid.clear();
        return true;
    }
    const QString tijd = duif.str(kAankomsttijd);
    // The distance needs no time; the speed is asked for with a time of six characters that are
    // not all blank.
    const bool metSnelheid = tijd.size() == 6 && !tijd.trimmed().isEmpty();
    const DuifSnelheid::Resultaat r = m_duifSnelheid.Bereken(*losplaats, *lid, m_lijst.GetLiefhebberNaam(), metSnelheid,
                                                             true);
    // Leaves before the assignments, so the values shown so far stay.
    if (r.uitkomst == DuifSnelheid::Uitkomst::GeenKlok)
        return false;
    // Whatever the earlier pigeon showed goes: a failed run shows nothing.
    m_afstand = r.afstand;
    m_snelheid = r.snelheid;
    return r.uitkomst == DuifSnelheid::Uitkomst::Correct;
}

// ---- Rings ---------------------------------------------------------------------------

void DuifInvoer::RingJaarVerlaten()
{
    Table &duif = m_ctx.dm.tbUDP4;
    if (!duif.isOpen())
        return;
    const QString jaar = duif.str(kRingJaar);
    if (!jaar.isEmpty()) {
        Probeer(m_ctx.msg, [&] {
            const QString volledig = BepaalJaar2(jaar);
            // Written only when the year differs, so that leaving an unchanged field does not put
            // the row in edit state.
            if (volledig != jaar) {
                bewerk();
                duif.setValue(kRingJaar, volledig);
            }
        });
    }
    // Taken from the row after the completion, so the list remembers the year as it was stored, an
    // empty one included.
    m_lijst.LaatsteRingJaar() = duif.str(kRingJaar);
}

// Keeps the ring the pigeon had on entry, which RingNummerVerlaten needs to take it out of the
// list of rings in use.
void DuifInvoer::RingNummerBinnen()
{
    const Table &duif = m_ctx.dm.tbUDP4;
    VorigeRingNummer = duif.isOpen() ? duif.str(kRingNummer) : QString();
    VorigeRingJaar = duif.isOpen() ? duif.str(kRingJaar) : QString();
}

// Completes the number, looks for the ring among those already entered, and brings the list of
// rings up to date before it chooses the next field.
DuifInvoer::Veld DuifInvoer::RingNummerVerlaten()
{
    Table &duif = m_ctx.dm.tbUDP4;
    if (!duif.isOpen() || (!duif.hasRow() && !inBewerking(duif)))
        return Veld::Geen;

    const QString getypt = duif.str(kRingNummer);
    const QString nummer = VulRingAan(getypt, LaatsteRingNummer);
    if (nummer != getypt) {
        bewerk();
        duif.setValue(kRingNummer, nummer);
    }
    // Remembered whatever its length; after an empty or short number, VulRingAan completes nothing
    // until a number of seven characters has been entered.
    LaatsteRingNummer = nummer;

    const QString jaar = duif.str(kRingJaar);
    const QString tekst = InkorfLijst::RingTekst(jaar, nummer);
    const QString getekende = QString::number(duif.integer(kGetekende));
    QStringList &ringen = m_lijst.Ringen();
    bool dubbel = false;
    for (const QString &ring : std::as_const(ringen)) {
        // An entry is the ring text in a fixed width with the pigeon's getekende number behind it.
        // An entry with this pigeon's own number is skipped, otherwise leaving the field a second
        // time would report the ring as double.
        const QStringView bij = QStringView(ring).mid(InkorfLijst::kRingBreedte);
        if (QStringView(ring).left(InkorfLijst::kRingBreedte) != tekst || bij == getekende)
            continue;
        dubbel = true;
        m_ctx.msg.inform(QStringLiteral("Ringnummer al ingegeven bij getekende ") + bij.toString(),
                         QStringLiteral("Dubbel ringnummer"), MessageService::Kind::Error);
    }

    // The pigeon's former ring is free again once it has another.
    if ((VorigeRingNummer.size() == 7 && VorigeRingNummer != nummer) || VorigeRingJaar != jaar)
        ringen.removeAll(InkorfLijst::RingTekst(VorigeRingJaar, VorigeRingNummer) + getekende);

    // A double ring is not added to the list; the number is cleared, the year stays, and the user
    // returns to the number.
    if (dubbel) {
        bewerk();
        duif.setValue(kRingNummer, QString());
        return Veld::RingNummer;
    }
    if (nummer.isEmpty())
        return m_lijst.Opties().GummiesInbrengen ? Veld::Gummi1 : Veld::DuifToevoegen;
    // Leaving an unchanged ring adds the same entry again, so removal has to take out all copies,
    // as removeAll does.
    ringen << tekst + getekende;
    if (m_lijst.Opties().HoklijstControleBijInvoer)
        return ControleerHoklijst();
    return m_lijst.Opties().GummiesInbrengen ? Veld::Gummi1 : Veld::DuifToevoegen;
}

// Looks up a pigeon of this participant by the fifth to seventh characters of its ring number,
// "567" for "1234567", and copies the chosen ring to the current row.
DuifInvoer::Veld DuifInvoer::ZoekRingInHoklijst(const QString &drie)
{
    // The picker's lines and, at the same places, what each gives.
    QStringList regels;
    QList<Ringkeuze> keuzes;
    Table &hok = m_ctx.dm.tbHoklijsten;
    hok.ensureOpen();
    const Lidnummer lid = Lidnummer::Uit(m_lijst.GetLidnummer());
    // The filter stays until the basketing list closes.
    hok.setFilter({FilterCondition{QStringLiteral("Vernr"), FilterCondition::Op::Equal, lid.vernr},
                   FilterCondition{QStringLiteral("Lidnr"), FilterCondition::Op::Equal, lid.lidnr}});
    for (hok.first(); !hok.eof(); hok.next()) {
        const QString nummer = hok.str(kRingNummer);
        if (nummer.mid(4, 3) != drie)
            continue;
        const QString jaar = hok.str(kRingJaar);
        QString geslacht = hok.str(kGeslacht).toUpper();
        // Small letters are accepted through toUpper(); anything other than M or V is taken as
        // unknown.
        if (!isGeslacht(geslacht))
            geslacht.clear();
        regels << (jaar + QLatin1Char('-') + nummer).leftJustified(10, QLatin1Char(' ')) + geslacht;
        // Appended together with its line in regels, because the picker answers with an index that
        // serves both lists.
        keuzes.append({jaar, nummer, geslacht});
    }

    std::optional<int> keuze;
    // A single match is taken without asking. Several need the picker; without one, or without a
    // choice, the search ends as not found.
    if (keuzes.size() == 1)
        keuze = 0;
    else if (keuzes.size() > 1 && m_kiezer)
        keuze = m_kiezer(regels);
    // The index comes from outside this class, so its range is checked before it is used.
    if (!keuze || *keuze < 0 || *keuze >= keuzes.size()) {
        m_ctx.msg.inform(QStringLiteral("Geen ringnummer gevonden"), QStringLiteral("Hoklijst"),
                         MessageService::Kind::Error);
        return Veld::Geen;
    }
    return neemKeuze(keuzes[*keuze]);
}

// Puts ring and sex in the current row and leaves it in edit state, to be stored by a later
// post().
DuifInvoer::Veld DuifInvoer::neemKeuze(const Ringkeuze &keuze)
{
    Table &duif = m_ctx.dm.tbUDP4;
    bewerk();
    duif.setValue(kRingJaar, keuze.jaar);
    duif.setValue(kRingNummer, keuze.nummer);
    duif.setValue(kGeslacht, keuze.geslacht);
    return Veld::DuifToevoegen;
}

// Looks for the ring on the participant's loft list. A hit may supply the sex; without one the
// user chooses between correcting the number and keeping it as typed.
DuifInvoer::Veld DuifInvoer::ControleerHoklijst()
{
    Table &hok = m_ctx.dm.tbHoklijsten;
    Table &duif = m_ctx.dm.tbUDP4;
    hok.ensureOpen();
    const Lidnummer lid = Lidnummer::Uit(m_lijst.GetLidnummer());
    // Looked up by the whole key, past the filter of an earlier look-up
    // (which may be another participant's).
    const QVariantList sleutel{lid.vernr, lid.lidnr, duif.str(kRingJaar), QString(), duif.str(kRingNummer)};
    if (hok.hasKey(sleutel)) {
        // The field names stand in the same order as the values in sleutel.
        const QString geslacht = hok.lookup({QStringLiteral("Vernr"), QStringLiteral("Lidnr"), kRingJaar,
                                             QStringLiteral("RingVoorloop"), kRingNummer},
                                            sleutel, kGeslacht)
                                     .toString()
                                     .toUpper();
        // A sex already entered for the pigeon goes before that of the loft list.
        if (isGeslacht(geslacht) && !isGeslacht(duif.str(kGeslacht))) {
            bewerk();
            duif.setValue(kGeslacht, geslacht);
        }
        return Veld::DuifToevoegen;
    }
    if (m_ctx.msg.ask(QStringLiteral("Ringnummer komt niet voor op de hoklijst!\n\nCorrigeren?"),
                      QStringLiteral("Hoklijst controle"), MessageService::Kind::Error,
                      MessageService::Yes | MessageService::No) == MessageService::Yes)
        return Veld::RingNummer;
    return Veld::DuifToevoegen;
}

// ---- Deleting ------------------------------------------------------------------------

void DuifInvoer::VerwijderKlok()
{
    Table &klok = m_ctx.dm.tbUDP3;
    // Established before the question, which appears even without a clock; the deletion then
    // depends on both the answer and this value.
    const bool heeftKlok = klok.isOpen() && klok.hasRow() && !m_lijst.GetLidnummer().isEmpty();
    const QString lidnummer = heeftKlok ? klok.str(QStringLiteral("Lidnummer")) : QString();
    const QString nummer = heeftKlok ? QString::number(klok.integer(kKloknummer)) : QString();
    if (m_ctx.msg.ask(lidnummer + QStringLiteral(" klok ") + nummer + QStringLiteral(" verwijderen?"),
                      QStringLiteral("Klok verwijderen"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No) == MessageService::Yes &&
        heeftKlok)
        klok.del();
    // Runs after a No as well, so the clock numbers are read again in either case.
    m_lijst.VulKloknummers();
}

void DuifInvoer::VerwijderDuif()
{
    Table &duif = m_ctx.dm.tbUDP4;
    const bool heeftDuif = duif.isOpen() && duif.hasRow() && !m_lijst.GetLidnummer().isEmpty();
    const QString lidnummer = heeftDuif ? duif.str(QStringLiteral("Lidnummer")) : QString();
    const QString getekende = heeftDuif ? QString::number(duif.integer(kGetekende)) : QString();
    if (m_ctx.msg.ask(QLatin1Char('"') + lidnummer + QLatin1Char(' ') + getekende + QStringLiteral("e get verwijderen?\""),
                      QStringLiteral("Duif verwijderen"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No) != MessageService::Yes ||
        !heeftDuif)
        return;
    // Goes before the deletion, since the ring is read from the row that is about to disappear.
    // Once it is off the list, the ring can be entered for another pigeon.
    m_lijst.Ringen().removeAll(InkorfLijst::RingTekst(duif.str(kRingJaar), duif.str(kRingNummer)) + getekende);
    duif.del();
}
