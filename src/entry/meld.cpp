/*
 * Keeps the current participant, his pigeons, his clock and his level rows in step while arrivals
 * of an open flight are entered. The row on which udp1() stands decides whose data is handled, so
 * code that moves it calls ToonDeelnemer afterwards to refill the level grid, the label and the
 * speed. The number of pigeons lives in two places, the participant's Mee and the Gezet cell of
 * level 1. Code that changes Mee sets that cell before the next BewaarNiveauRaster, because that
 * save writes the cell back into Mee. Activeer comes first and Sluit last.
 */
#include "entry/meld.h"

#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/verutil2.h"
#include "entry/gebruikersopties.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"

#include <QScopeGuard>

namespace {

const QString kLidnummer = QStringLiteral("Lidnummer");
const QString kGrootLedenScherm = QStringLiteral("GrootLedenScherm");
// The sequence numbers the editor gives to new pigeons.
constexpr int kHoogsteGetekende = 99;

// A grid cell as a number: empty or not all digits gives 0.
int celGetal(const QString &tekst)
{
    // The length limit keeps the text within an int: 999999999 still fits, ten digits may not and
    // count as 0.
    return IsNumeriek(tekst) && tekst.size() <= 9 ? tekst.toInt() : 0;
}

// Looks at the text only and checks no range: an empty field and exactly seven zeros count as not
// filled in.
bool ongeldigeCoordinaat(const QString &waarde)
{
    return waarde.isEmpty() || waarde == QLatin1String("0000000");
}

} // namespace

// The day for the first new pigeon starts as today in day and month without a year, so 5 July
// becomes "0507", until the form supplies another day.
Meldingen::Meldingen(AppContext &context)
    : GeopendeVlucht(context, Soort{.losplaatsInMelding = true, .terugLezen = false}), m_duifSnelheid(context),
      m_laatsteAankomstdag(QDate::currentDate().toString(QStringLiteral("ddMM")))
{}

QDate Meldingen::losdatum() const
{
    const Table &l = m_ctx.dm.tbLossingen;
    if (!l.isOpen() || !l.hasRow())
        return {};
    // The text must match the whole pattern. An empty or partial date gives an invalid QDate, just
    // as a missing row does, so callers need to test isValid only.
    return QDate::fromString(l.str(QStringLiteral("Losdatum")), QStringLiteral("dd-MM-yyyy"));
}

// ---- Opening and closing -----------------------------------------------------------

void Meldingen::Activeer()
{
    // Outside the mode letters the flight lies in the club's own folder.
    m_datamap = QStringLiteral("Data");
    OptieLezer lezer;
    bool groot = false;
    lezer.lees(kGrootLedenScherm, groot);
    m_grootLedenScherm = groot;
    m_lidLabel.clear();
    // A failed load still shows the participant that the tables hold at that moment, so label,
    // grid and figures agree with them before the exception goes on to the caller.
    try {
        OpenBijActiveren();
    } catch (...) {
        ToonDeelnemer();
        throw;
    }
    ToonDeelnemer();
}

void Meldingen::Sluit()
{
    Table &t = udp1();
    // Mee is the count that holds, so it goes into the level 1 cell first: the save below would
    // otherwise write an older cell value back into Mee.
    if (t.hasRow())
        m_raster.SetCel(NiveauRaster::RijGezet, 1, QString::number(t.integer(QStringLiteral("Mee"))));
    BewaarNiveauRaster();
    // The form closes whether or not the flight could be saved.
    const auto sluit = qScopeGuard([this] {
        m_vluchtTekst.clear();
        OptieSchrijver schrijver;
        schrijver.schrijf(kGrootLedenScherm, m_grootLedenScherm);
    });
    // An exception from this save reaches the caller only after the guard has cleared the flight
    // text and stored the panel width.
    BewaarVlucht();
}

// ---- The current participant ---------------------------------------------------------

void Meldingen::ToonDeelnemer()
{
    // Rebuilds what depends on the participant in a fixed order: level grid, member, first pigeon,
    // then the speed of that pigeon. Each step needs the current row of the step before it, so
    // call this after the participant list has moved, not before.
    TDM &dm = m_ctx.dm;
    zetGegevensbronnen(true);
    const QString lidnummer = GetLidnummer();
    VulNiveauRaster();

    const Table &leden = dm.tbLeden;
    // toonLid runs before the two fields are read, as they come from the current row of the
    // members table. An unknown member gives an empty label.
    m_lidLabel = toonLid(lidnummer) ? leden.str(QStringLiteral("Vernr")) + leden.str(QStringLiteral("Lidnr")) : QString();
    m_snelheid.clear();
    Table &duiven = dm.tbUDP4;
    duiven.ensureOpen();
    if (!lidnummer.isEmpty())
        duiven.first();
    const QString tijd = duiven.hasRow() ? duiven.str(QStringLiteral("Aankomsttijd")) : QString();
    // Six blanks have the right length but hold no time, hence the trim. Such a pigeon leaves the
    // speed empty, as cleared above.
    if (tijd.size() == 6 && !tijd.trimmed().isEmpty())
        BerekenSnelheid(tijd);
    toonDuifgegevens();
}

void Meldingen::toonDuifgegevens()
{
    Table &duiven = m_ctx.dm.tbUDP4;
    duiven.ensureOpen();
    m_duifgegevens = !GetLidnummer().isEmpty() && duiven.hasRow();
}

bool Meldingen::IsDeelnemer(const QString &lidnummer)
{
    // The search moves the participant list, also when the answer is false, so a caller that only
    // wants the answer still gets another current participant. The data source is off during the
    // moves, and the inner block ends before ToonDeelnemer so that the display is rebuilt for the
    // row finally chosen.
    bool gevonden = false;
    {
        Bulk bulk(*this);
        m_ctx.dm.dsUDP1.setEnabled(false);
        Table &t = udp1();
        gevonden = t.findKey({lidnummer});
        if (!gevonden)
            t.first();
        m_ctx.dm.dsUDP1.setEnabled(true);
    }
    ToonDeelnemer();
    return gevonden;
}

bool Meldingen::VoegDeelnemerToe(const QString &lidnummer)
{
    // Does not test whether the member already takes part. DeelnemerToevoegen and VraagLidnummer
    // call IsDeelnemer first and come here only when it returns false.
    TDM &dm = m_ctx.dm;
    const Table &leden = dm.tbLeden;
    // Showing a participant moves the members table to his member, so the
    // member is looked up again here: his name and loft are the ones taken.
    if (!BestaatLid(lidnummer)) {
        m_ctx.msg.showMessage(QStringLiteral("Onbekend lidnummer!"));
        return false;
    }
    if (ongeldigeCoordinaat(leden.str(QStringLiteral("Latitude"))) ||
        ongeldigeCoordinaat(leden.str(QStringLiteral("Longitude")))) {
        // Every answer other than Yes returns before the insert, so no participant row has to be
        // undone.
        if (m_ctx.msg.ask(lidnummer + QStringLiteral("\n\nGeen geldige hokcoördinaten\n\nDoorgaan?"),
                          QStringLiteral("Coördinaat fout"), MessageService::Kind::Error,
                          MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
            return false;
    }
    const QString naam = leden.str(QStringLiteral("Naam"));
    Table &t = udp1();
    t.insert();
    t.setValue(kLidnummer, lidnummer);
    t.setValue(QStringLiteral("Inkorfcentrum"), m_ctx.hoofd.GetVerenigingsnummer());
    t.setValue(QStringLiteral("Naam"), naam);
    t.setValue(QStringLiteral("Mee"), 0);
    t.setValue(QStringLiteral("Invliegduiven"), QStringLiteral("0"));
    t.post();
    // Finds the new row by its key before showing it, because what ToonDeelnemer displays follows
    // the current row.
    t.findKey({lidnummer});
    ToonDeelnemer();
    // Has to follow ToonDeelnemer, which wipes and refills the grid and would remove a zero set
    // earlier.
    m_raster.SetCel(NiveauRaster::RijGezet, 1, QStringLiteral("0"));
    return true;
}

void Meldingen::DeelnemerToevoegen()
{
    // A form that supplied no dialog is treated like a cancelled one: nothing happens and no
    // message appears.
    if (!m_deelnemerKiezer)
        return;
    const std::optional<QString> gekozen = m_deelnemerKiezer();
    if (!gekozen)
        return;
    const QString nr = *gekozen;
    if (!BestaatLid(nr)) {
        m_ctx.msg.showMessage(QStringLiteral("Onbekend lidnummer!"));
        return;
    }
    // For a member who already takes part, IsDeelnemer has left the list on him, so the message
    // appears with his data in view.
    if (IsDeelnemer(nr)) {
        m_ctx.msg.showMessage(QStringLiteral("Lidnummer is reeds ingevoerd bij deze vlucht"));
        return;
    }
    VoegDeelnemerToe(nr);
}

// ---- Pigeons ---------------------------------------------------------------------

bool Meldingen::VraagLidnummer()
{
    if (!m_lidnummerVrager)
        return false;
    const std::optional<QString> antwoord = m_lidnummerVrager(GetLidnummer());
    if (!antwoord)
        return false;
    const QString t = *antwoord;
    MessageService &msg = m_ctx.msg;
    if (t.isEmpty()) {
        msg.showMessage(QStringLiteral("Geen lidnummer opgegeven!"));
        return false;
    }
    // The association number is taken out of the typed key and checked before the members table is
    // consulted, so a key of an association that is not handled here gets this message even when
    // the member is unknown too.
    if (!m_ctx.hoofd.IsInkorfVereniging(Lidnummer::Uit(t).vernr)) {
        msg.showMessage(QStringLiteral("Geen registratie voor verwerking van dit verenigingsnummer"));
        return false;
    }
    if (!BestaatLid(t)) {
        msg.showMessage(QStringLiteral("Onbekend lidnummer!"));
        return false;
    }
    // A member found here is already the current participant; otherwise VoegDeelnemerToe makes him
    // so after its insert. DuifToevoegen relies on this, as it takes the key from the current row
    // and not from the typed text.
    if (IsDeelnemer(t))
        return true;
    return VoegDeelnemerToe(t);
}

std::optional<int> Meldingen::VrijeGetekende(const QString &lidnummer)
{
    Table &duiven = m_ctx.dm.tbUDP4;
    duiven.ensureOpen();
    // Tries the full key of member and number from 1 upwards, so a gap left by a removed pigeon is
    // filled first: with 1, 2 and 4 in use the answer is 3.
    for (int g = 1; g <= kHoogsteGetekende; ++g)
        if (!duiven.hasKey({lidnummer, g}))
            return g;
    return std::nullopt;
}

void Meldingen::ZorgVoorKlok1(const QString &lidnummer)
{
    Table &klokken = m_ctx.dm.tbUDP3;
    klokken.ensureOpen();
    // An existing clock 1 keeps its own days and times, so this can be called for each new pigeon
    // and adds the clock once.
    if (klokken.hasKey({lidnummer, 1}))
        return;
    // An open flight without a release date gives clock 1 no days: the
    // calculator then reports the clock, nothing is guessed here.
    const QDate los = losdatum();
    // Only day and month are stored. A release on 28 June gives "2806" as the first day and "0407"
    // as the last, because addDays carries over into the next month.
    const QString aanslagdag = los.isValid() ? los.toString(QStringLiteral("ddMM")) : QString();
    const QString afslagdag = los.isValid() ? los.addDays(6).toString(QStringLiteral("ddMM")) : QString();
    klokken.insert();
    klokken.setValue(kLidnummer, lidnummer);
    klokken.setValue(QStringLiteral("Kloknummer"), 1);
    klokken.setValue(QStringLiteral("MKAanslagdag"), aanslagdag);
    // Both sets of fields get equal days and times, from 000001 on the release day to 235959 on
    // the sixth day after it.
    klokken.setValue(QStringLiteral("MKAanslagtijd"), QStringLiteral("000001"));
    klokken.setValue(QStringLiteral("LKAanslagdag"), aanslagdag);
    klokken.setValue(QStringLiteral("LKAanslagtijd"), QStringLiteral("000001"));
    klokken.setValue(QStringLiteral("MKAfslagdag"), afslagdag);
    klokken.setValue(QStringLiteral("MKAfslagtijd"), QStringLiteral("235959"));
    klokken.setValue(QStringLiteral("LKAfslagdag"), afslagdag);
    klokken.setValue(QStringLiteral("LKAfslagtijd"), QStringLiteral("235959"));
    klokken.setValue(QStringLiteral("Kloktype"), 0);
    klokken.post();
}

bool Meldingen::DuifToevoegen()
{
    if (!VraagLidnummer())
        return false;
    Table &t = udp1();
    const QString lidnummer = GetLidnummer();
    // Determined before the count is raised, so a refusal leaves Mee, the grid and the pigeon
    // table as they were.
    const std::optional<int> getekende = VrijeGetekende(lidnummer);
    if (!getekende) {
        m_ctx.msg.showMessage(QStringLiteral("Deelnemer %1 heeft alle getekende nummers 1 t/m 99 al in gebruik; "
                                             "er is geen duif toegevoegd.")
                                  .arg(lidnummer));
        return false;
    }
    const int mee = t.integer(QStringLiteral("Mee")) + 1;
    t.edit();
    t.setValue(QStringLiteral("Mee"), mee);
    t.post();
    // The cell is set before the save, which would otherwise put the old count back into Mee. With
    // 4 pigeons, Mee becomes 5, the cell "5", and the level 1 row is saved with 5.
    m_raster.SetCel(NiveauRaster::RijGezet, 1, QString::number(mee));
    BewaarNiveauRaster();

    Table &duiven = m_ctx.dm.tbUDP4;
    duiven.ensureOpen();
    duiven.insert();
    duiven.setValue(QStringLiteral("Inkorfcentrum"), t.str(QStringLiteral("Inkorfcentrum")));
    duiven.setValue(kLidnummer, lidnummer);
    duiven.setValue(QStringLiteral("Getekende"), *getekende);
    duiven.setValue(QStringLiteral("Kloknummer"), 1);
    // Only the day is filled in beforehand, with the one entered last; the arrival time is left
    // for the user.
    duiven.setValue(QStringLiteral("Aankomstdag"), m_laatsteAankomstdag);
    duiven.post();
    // Selects the new pigeon by its key, so that the data shown and the edits that follow concern
    // this one.
    duiven.findKey({lidnummer, *getekende});
    toonDuifgegevens();
    ZorgVoorKlok1(lidnummer);
    return true;
}

void Meldingen::DuifVerwijderen()
{
    Table &duiven = m_ctx.dm.tbUDP4;
    duiven.ensureOpen();
    const QString lidnummer = GetLidnummer();
    if (!lidnummer.isEmpty() && duiven.hasRow()) {
        if (m_ctx.msg.ask(QLatin1Char('"') + duiven.str(kLidnummer) + QLatin1Char(' ') +
                              QString::number(duiven.integer(QStringLiteral("Getekende"))) +
                              QStringLiteral("e get verwijderen?\""),
                          QStringLiteral("Duif verwijderen"), MessageService::Kind::Question,
                          MessageService::Yes | MessageService::No, MessageService::No) == MessageService::Yes) {
            duiven.del();
            Table &t = udp1();
            const int mee = t.integer(QStringLiteral("Mee"));
            // Keeps the count from going below zero. From 1 to 0 the cell becomes "0": the save
            // then empties any level 1 poule above it and removes the level row unless a number of
            // results is left. It copies only a positive cell into Mee, so the 0 posted here
            // stands.
            if (mee > 0) {
                t.edit();
                t.setValue(QStringLiteral("Mee"), mee - 1);
                t.post();
                m_raster.SetCel(NiveauRaster::RijGezet, 1, QString::number(mee - 1));
                BewaarNiveauRaster();
            }
        }
    }
    toonDuifgegevens();
}

// ---- Live distance and speed -----------------------------------------------------------

void Meldingen::BerekenSnelheid(const QString &aankomsttijd)
{
    // These returns leave the figures in view untouched, unlike the missing coordinates below,
    // which clear them.
    if (!m_gereed || !m_losdatumBekend || m_npoBezig)
        return;
    Table &duiven = m_ctx.dm.tbUDP4;
    if (!duiven.isOpen() || !duiven.hasRow())
        return;
    if (!m_losplaats || !m_lid) {
        // Without the site's or the loft's coordinates nothing is computed,
        // and another pigeon's or flight's figures must not stay in view.
        m_afstand.clear();
        m_snelheid.clear();
        return;
    }
    // A short or blank time does not stop the run: the distance is still wanted, and metSnelheid
    // then asks for no speed.
    const bool metSnelheid = aankomsttijd.size() == 6 && !aankomsttijd.trimmed().isEmpty();
    const DuifSnelheid::Resultaat r = m_duifSnelheid.Bereken(*m_losplaats, *m_lid, m_liefhebberNaam, metSnelheid, false);
    // Returns before the assignments below, so without a clock both texts stay as they were.
    if (r.uitkomst == DuifSnelheid::Uitkomst::GeenKlok)
        return;
    // Whatever the earlier pigeon showed goes: a failed run shows nothing.
    m_afstand = r.afstand;
    m_snelheid = r.snelheid;
}

void Meldingen::DuifGekozen(const QString &aankomsttijd)
{
    // Cleared here because BerekenSnelheid can return without touching the speed, which would
    // leave the value of the pigeon chosen before in view.
    m_snelheid.clear();
    if (aankomsttijd.size() == 6 && !aankomsttijd.trimmed().isEmpty())
        BerekenSnelheid(aankomsttijd);
}

void Meldingen::AankomsttijdVerlaten(const QString &aankomsttijd)
{
    const Table &duiven = m_ctx.dm.tbUDP4;
    // The stored time decides whether to compute, while the text from the form decides whether a
    // speed is asked for. A pigeon without a stored time therefore keeps its figures, whatever the
    // form shows.
    if (duiven.isOpen() && duiven.hasRow() && !duiven.str(QStringLiteral("Aankomsttijd")).isEmpty())
        BerekenSnelheid(aankomsttijd);
}

void Meldingen::AankomstdagVerlaten(const QString &aankomstdag, const QString &aankomsttijd)
{
    // Kept before any check, so the day also counts for the next pigeon when there is no current
    // one.
    m_laatsteAankomstdag = aankomstdag;
    AankomsttijdVerlaten(aankomsttijd);
}

// ---- The hidden level grid ---------------------------------------------------------------

void Meldingen::VulNiveauRaster()
{
    const QString lidnummer = GetLidnummer();
    Table &niveaus = m_ctx.dm.tbUDP2;
    niveaus.ensureOpen();
    // Wiped before the key is tested, so without a participant an empty grid remains and not the
    // levels of the previous one.
    m_raster.Wis();
    if (lidnummer.isEmpty())
        return;
    for (niveaus.first(); !niveaus.eof(); niveaus.next()) {
        if (niveaus.str(kLidnummer) != lidnummer)
            continue;
        const int n = niveaus.integer(QStringLiteral("Niveau"));
        // A level outside 1 to 18 has no column here. BewaarNiveauRaster visits the same range, so
        // such a row is left alone by a save as well.
        if (n < 1 || n > NiveauRaster::Niveaus)
            continue;
        const auto cel = [&](int rij, const QString &veld) {
            const int waarde = niveaus.integer(veld);
            // Zero is shown as an empty cell, and celGetal turns an empty cell back into 0 when
            // saving.
            m_raster.SetCel(rij, n, waarde != 0 ? QString::number(waarde) : QString());
        };
        cel(NiveauRaster::RijGezet, QStringLiteral("Mee"));
        cel(NiveauRaster::RijUitsl, QStringLiteral("Uitslagen"));
        for (int k = 1; k <= NiveauRaster::Poules; ++k)
            cel(NiveauRaster::RijPoule(k), QStringLiteral("P%1").arg(k));
    }
    // The loop leaves the table past its last row, so it is put back on a row.
    niveaus.first();
}

void Meldingen::ControleerNiveauRaster()
{
    for (int n = 1; n <= NiveauRaster::Niveaus; ++n) {
        // The Gezet cell of the same level is the bound for its poules. With Gezet 3, a poule of
        // "3" stays, "5" gives the message and is emptied, and "1234" or "2a" is emptied without
        // one. An empty Gezet counts as 0, so each positive poule is then refused.
        const int gezet = celGetal(m_raster.Cel(NiveauRaster::RijGezet, n));
        for (int k = 1; k <= NiveauRaster::Poules; ++k) {
            QString t = m_raster.Cel(NiveauRaster::RijPoule(k), n);
            if (t.size() > 3 || !IsNumeriek(t))
                t.clear();
            if (!t.isEmpty() && t.toInt() > gezet) {
                m_ctx.msg.inform(QStringLiteral("Poule is hoger dan aantal duiven!"), QStringLiteral("Poule-fout"),
                                 MessageService::Kind::Error);
                t.clear();
            }
            m_raster.SetCel(NiveauRaster::RijPoule(k), n, t);
        }
    }
}

void Meldingen::BewaarNiveauRaster()
{
    bezig(true);
    // Comes before the cells are read and before the transaction starts, so only corrected values
    // are stored and no message waits for the user halfway through the writing.
    ControleerNiveauRaster();
    Table &t = udp1();
    const QString lidnummer = GetLidnummer();
    if (lidnummer.isEmpty()) {
        bezig(false);
        return;
    }
    Table &niveaus = m_ctx.dm.tbUDP2;
    niveaus.ensureOpen();
    const QString inkorfcentrum = t.str(QStringLiteral("Inkorfcentrum"));
    TableTransaction transactie{&t, &niveaus};
    for (int n = 1; n <= NiveauRaster::Niveaus; ++n) {
        // Indexed like the grid rows, so w[RijGezet] belongs to that row; index 0 is the header
        // row and stays unused. A level counts as empty when all its numbers are 0, even if a cell
        // holds the text "0".
        std::array<int, NiveauRaster::Rijen> w{};
        bool leeg = true;
        for (int r = 1; r < NiveauRaster::Rijen; ++r) {
            w[r] = celGetal(m_raster.Cel(r, n));
            leeg = leeg && w[r] == 0;
        }
        // findKey also moves the table to the row it finds, and del and edit below work on that
        // row.
        const bool bestaat = niveaus.findKey({lidnummer, n});
        if (leeg) {
            if (bestaat)
                niveaus.del();
            continue;
        }
        if (bestaat) {
            niveaus.edit();
        } else {
            niveaus.insert();
            niveaus.setValue(QStringLiteral("Inkorfcentrum"), inkorfcentrum);
            niveaus.setValue(kLidnummer, lidnummer);
            niveaus.setValue(QStringLiteral("Niveau"), n);
        }
        niveaus.setValue(QStringLiteral("Mee"), w[NiveauRaster::RijGezet]);
        niveaus.setValue(QStringLiteral("Uitslagen"), w[NiveauRaster::RijUitsl]);
        for (int k = 1; k <= NiveauRaster::Poules; ++k)
            niveaus.setValue(QStringLiteral("P%1").arg(k), w[NiveauRaster::RijPoule(k)]);
        niveaus.post();
        // A level 1 without pigeons leaves Mee alone, so a caller that wants 0 there has to store
        // it itself, as DuifVerwijderen does.
        if (n == 1 && w[NiveauRaster::RijGezet] > 0) {
            t.edit();
            t.setValue(QStringLiteral("Mee"), w[NiveauRaster::RijGezet]);
            t.post();
        }
    }
    // The level rows and Mee belong to one transaction, committed after the last level, so they
    // are stored together.
    transactie.commit();
    bezig(false);
}
