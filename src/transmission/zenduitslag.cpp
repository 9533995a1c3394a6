/*
 * Takes one flight from its stored file to a zip in the Tmp folder, which is then copied to a
 * folder or uploaded. LaadVlucht fills the flight tables; MaakVerzendbestand checks the codes and
 * ring numbers, then builds a participation or a race package from those tables. Both builders
 * write a clock file, check it, pack it and may still ask the user to confirm. Failures and
 * refusals travel as exceptions, so OpslaanNaar and Uploaden reach the package only after a
 * complete build. The flight code, the chosen kind and the club number for file names are shared
 * state that must be set before the package path is asked for.
 */
#include "transmission/zenduitslag.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "base/ziparchive.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "frame/instelpaginas.h"
#include "results/uitslagberekening.h"
#include "transmission/uitslagupload.h"
#include "transmission/uploadaccount.h"
#include "transmission/uploadbody.h"
#include "udp/udpbestand.h"
#include "udp/vluchtexport.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kN = QStringLiteral("N");
const QString kZ = QStringLiteral("Z");

// "DD-MM-YYYY" as DDMMJJ.
QString kortDatum(const QString &losdatum)
{
    // Picks by position, skipping the separators at 2 and 5 and the century: "21-06-2025" gives
    // "21", "06" and "25", so "210625".
    return losdatum.mid(0, 2) + losdatum.mid(3, 2) + losdatum.mid(8, 2);
}

} // namespace

// The hourglass for as long as it lives, or until it is put off before a
// question.
class ZendUitslag::Zandloper
{
public:
    explicit Zandloper(Verzendschermen &schermen) : m_schermen(schermen) { m_schermen.Zandloper(true); }
    ~Zandloper() { uit(); }
    // May be called more than once: m_aan makes the second call, usually the destructor's, do
    // nothing. When an exception leaves the builder, the destructor is what takes the hourglass
    // away.
    void uit()
    {
        if (m_aan)
            m_schermen.Zandloper(false);
        m_aan = false;
    }

private:
    Verzendschermen &m_schermen;
    bool m_aan = true;
};

// The default check captures this, which stays valid because the class cannot be copied.
// SetUitslagcontrole can replace it later.
ZendUitslag::ZendUitslag(AppContext &context, Verzendschermen &schermen, ProgressSink &status)
    : m_ctx(context), m_schermen(schermen), m_status(status), m_udp(context),
      m_uitslagcontrole([this](const QString &code) { return ControleerUitslag(m_ctx, code); })
{}

QString ZendUitslag::modus() const
{
    return m_ctx.hoofd.GetGroep();
}

QString ZendUitslag::moduleLetter() const
{
    const QString groep = modus();
    // Every group other than N and Z counts as V, so callers never get another letter from here.
    return groep == kN || groep == kZ ? groep : QStringLiteral("V");
}

QString ZendUitslag::vluchtbestand() const
{
    const QString groep = modus();
    // N and Z keep their flights in a data folder of their own; the other modes share the general
    // one.
    const QString map = groep == kN || groep == kZ ? Hoofd::Datamap(groep) : FileNames::DataFolder;
    return resolveIgnoringCase(map, VluchtbestandNaam(m_vluchtcode));
}

QString ZendUitslag::tmpPad(const QString &naam) const
{
    return FileNames::TmpFolder + QLatin1Char('/') + naam;
}

// ----- the flight ----------------------------------------------------------------------------

void ZendUitslag::KiesVlucht(const QString &code)
{
    // The code is taken first and dropped again when the release table lacks it. The date is
    // emptied beforehand, so an unknown code never keeps the date of the flight chosen before.
    m_vluchtcode = code;
    m_losdatum.clear();
    Table &lossingen = m_ctx.dm.tbLossingen;
    lossingen.ensureOpen();
    if (!lossingen.findKey({code}))
        m_vluchtcode.clear();
    else
        m_losdatum = kortDatum(lossingen.str(QStringLiteral("Losdatum")));
}

// Unlike KiesVlucht this does not look the code up or move the release table; code and date are
// taken as the caller gives them.
void ZendUitslag::NeemGekozenVlucht(const QString &code, const QString &losdatum)
{
    m_vluchtcode = code;
    m_losdatum = kortDatum(losdatum);
}

QString ZendUitslag::VluchtTekst() const
{
    Table &lossingen = m_ctx.dm.tbLossingen;
    lossingen.ensureOpen();
    // The lookup also moves the release table to this flight, although the method is const. With
    // no such row the bare code is the text.
    if (!lossingen.findKey({m_vluchtcode}))
        return m_vluchtcode;
    return m_vluchtcode + QLatin1Char(' ') + lossingen.str(QStringLiteral("Losplaats")) + QLatin1Char(' ') +
           lossingen.str(QStringLiteral("Losdatum"));
}

// Either reset alone already makes KnoppenAan false; the flight code and date are kept.
void ZendUitslag::Herstel()
{
    m_vluchtGeladen = false;
    m_inzending = Inzending::Geen;
}

void ZendUitslag::LaadVlucht()
{
    // The code names files from here on.
    TUdp::EisVluchtcode(m_vluchtcode);
    const QString groep = modus();
    const QString naam = VluchtbestandNaam(m_vluchtcode);
    // Outside N and Z, one flight file of the same name in either centre's folder is enough to
    // refuse. This comes before the club's own file is looked for, so the refusal wins over "niet
    // gevonden".
    if (groep != kN && groep != kZ &&
        (!findIgnoringCase(Hoofd::Datamap(kN), naam).isEmpty() || !findIgnoringCase(Hoofd::Datamap(kZ), naam).isEmpty())) {
        throw VluchtGeweigerd(QStringLiteral("U probeert een verenigingsbestand in te zenden \n"
                                             "terwijl er ook een NIC of ZLU-bestand \n"
                                             "voor deze vlucht bestaat!\n"
                                             "Dit is niet toegestaan! \n\n"
                                             "U dient alle liefhebbers, zowel die van uw eigen vereniging \n"
                                             "als de gastleden in te sturen vanuit de N-module \n"
                                             "of de Z-module!  \n\n"
                                             "Het scherm wordt daarom afgesloten."),
                              QStringLiteral("Fout! Inzending vanuit V-module niet toegestaan voor deze vlucht!"),
                              MessageService::Kind::Error);
    }
    const QString pad = vluchtbestand();
    if (!QFileInfo::exists(pad))
        throw MeldingsFout(QStringLiteral("Bestand ") + QDir::toNativeSeparators(QDir::cleanPath(pad)) +
                           QStringLiteral(" niet gevonden!"));
    // The reader is reset before each load, ahead of LeesUDP.
    m_udp.InitLezen();
    m_status.status(QStringLiteral("Laden vlucht ..."));
    // Nothing of a half-read flight is sent.
    if (!m_udp.LeesUDP(pad))
        throw KorvelError(m_udp.GetStatus());
    m_status.status(QStringLiteral("Vlucht opslaan..."));
    // Reached only after a successful read; a throw above skips enabling the four sources.
    for (DataSource *ds : {&m_ctx.dm.dsUDP1, &m_ctx.dm.dsUDP2, &m_ctx.dm.dsUDP3, &m_ctx.dm.dsUDP4})
        ds->setEnabled(true);
    m_status.status(QStringLiteral("Vlucht geladen..."));
    // Set last, since KnoppenAan opens the send buttons on it: a failed load does not get this
    // far.
    m_vluchtGeladen = true;
}

// ----- the package ---------------------------------------------------------------------------

QString ZendUitslag::Pakketnaam() const
{
    // Only Wedvlucht gives "W"; the value Geen would also come out as "D", so the kind must be
    // chosen before the name is used.
    const QString soort = m_inzending == Inzending::Wedvlucht ? QStringLiteral("W") : QStringLiteral("D");
    return fileNameFrom(
        {soort, {StoredField::Vluchtcode, m_vluchtcode}, {StoredField::Vernr, m_bestandsVernr}, QStringLiteral(".zip")});
}

// Uses m_bestandsVernr, which MaakVerzendbestand fills; before that call the number is not that of
// this package.
QString ZendUitslag::kostenbestand() const
{
    return fileNameFrom({QStringLiteral("KS"),
                         {StoredField::Vernr, m_bestandsVernr},
                         QStringLiteral("."),
                         {StoredField::Vluchtcode, m_vluchtcode}});
}

QString ZendUitslag::Pakketpad() const
{
    return tmpPad(Pakketnaam());
}

void ZendUitslag::MaakVerzendbestand()
{
    TUdp::EisVluchtcode(m_vluchtcode);
    // Only the Z mode limits the codes. The comparison is on text with both ends included: "Z27"
    // lies within Z24 to Z31 and passes, while "Z40" lies in neither range and is refused.
    if (modus() == kZ) {
        QString fout;
        if (!m_vluchtcode.startsWith(kZ))
            fout = QStringLiteral("De Z-module kan alleen voor ZLU-vluchten worden gebruikt!");
        else if (!(m_vluchtcode >= QLatin1String("Z91") && m_vluchtcode <= QLatin1String("Z98")) &&
                 !(m_vluchtcode >= QLatin1String("Z24") && m_vluchtcode <= QLatin1String("Z31")))
            fout = m_vluchtcode + QStringLiteral(" is geen geldige ZLU-vluchtcode!");
        if (!fout.isEmpty())
            throw KorvelError(fout, QStringLiteral("Geen geldige vluchtcode"), MessageService::Kind::Error);
    }
    // The club number names every file of the package.
    const QString vernr = m_ctx.hoofd.GetVerenigingsnummer();
    if (!isValidStoredValue(StoredField::Vernr, vernr))
        throw InvalidStoredValue(StoredField::Vernr, vernr, FileNames::Installatie);
    // Stored before the builders run, because Pakketnaam and kostenbestand read it. The clock
    // files' names are made from the plain club number and the module letter instead.
    m_bestandsVernr = UdpClubnummerInNaam(vernr, moduleLetter());
    ControleerRingnummers();
    // Each builder returns on success; with no kind chosen the switch falls out to the AbortError
    // below.
    switch (m_inzending) {
    case Inzending::Deelname:
        maakDeelnamebestand();
        return;
    case Inzending::Wedvlucht:
        maakWedvluchtbestand();
        return;
    case Inzending::Geen:
        break;
    }
    throw AbortError();
}

// The path must lie in the Tmp folder: the old file is deleted there by its bare name, whatever
// folder the path itself holds.
void ZendUitslag::schrijfUdp(const QString &pad, const QString &soort)
{
    // A file of an earlier send is never checked or packed for this one.
    if (!VerwijderBestand(FileNames::TmpFolder, QFileInfo(pad).fileName()))
        throw FileError(QStringLiteral("Het bestand %1 kon niet worden vervangen.").arg(pad));
    // The writer said why it wrote nothing.
    if (!m_udp.MaakUDP(pad, m_vluchtcode, soort, moduleLetter()))
        throw AbortError();
}

// Must follow a MaakUDP call directly, as it reads the error list the writer left behind. An empty
// list lets the build go on.
void ZendUitslag::zonderSchrijffouten(Zandloper &zandloper)
{
    const QStringList fouten = m_udp.GetFoutLijst2();
    if (fouten.isEmpty())
        return;
    // The hourglass goes off before the list is shown, so the user does not face a busy cursor
    // while reading.
    zandloper.uit();
    m_schermen.ToonFoutlijst(fouten);
    throw AbortError();
}

void ZendUitslag::pakIn(const QStringList &bestanden)
{
    const QString pakket = Pakketpad();
    // A failed delete and a failed write both end in the same message, because every FileError in
    // this block is caught and replaced.
    try {
        // An old archive of this flight never leaves in place of a new one.
        if (!VerwijderBestand(FileNames::TmpFolder, Pakketnaam()))
            throw FileError(pakket);
        QList<ZipMember> leden;
        // Members are stored under their bare file names, so the archive carries no trace of the
        // Tmp path.
        for (const QString &pad : bestanden)
            leden << ZipMember{QFileInfo(pad).fileName(), {}, systemPath(pad)};
        writeZip(pakket, leden);
    } catch (const FileError &) {
        throw MeldingsFout(QStringLiteral("Bestanden konden niet worden ingepakt"));
    }
}

void ZendUitslag::schrijfKostenbestand(const Kostenopgave &kosten)
{
    // The file is one line, the three numbers joined without separators: "0125", "0350" and "0012"
    // become "012503500012". Their widths must be right beforehand, as nothing is padded here.
    writeLines(tmpPad(kostenbestand()), {kosten.Regel()});
}

void ZendUitslag::maakDeelnamebestand()
{
    MessageService &msg = m_ctx.msg;
    // Read once, so that showing the note and packing it follow the same choice.
    const bool vrachtbrief = m_ctx.instellingen.chkVrachtbrieven;
    if (vrachtbrief && !m_schermen.ToonVrachtbrief(m_vluchtcode))
        throw AbortError();
    // Started only after the note's screen has closed; from here each throw also ends the
    // hourglass.
    Zandloper zandloper(m_schermen);
    // The writer said why it wrote nothing.
    if (!m_udp.MaakUDP(vluchtbestand(), m_vluchtcode, QStringLiteral("D"), moduleLetter()))
        throw AbortError();
    QDir().mkpath(FileNames::TmpFolder);
    const QString dBestand = tmpPad(
        UdpBestandsnaam(QStringLiteral("D"), m_vluchtcode, m_ctx.hoofd.GetVerenigingsnummer(), moduleLetter()));
    // The second write of the same tables: the first went to the stored flight file, this one goes
    // to Tmp and is the one checked and packed.
    schrijfUdp(dBestand, QStringLiteral("D"));
    zonderSchrijffouten(zandloper);
    ControleerUdpBestand(dBestand);
    QStringList bestanden{dBestand};
    // The note of this flight only when the settings ask for one: an old
    // note of the same code never goes along.
    if (vrachtbrief)
        bestanden << resolveIgnoringCase(
            FileNames::DataFolder,
            fileNameFrom({QStringLiteral("Vracht"),
                          {StoredField::Vluchtcode, m_vluchtcode},
                          {StoredField::Vernr, m_ctx.hoofd.GetVerenigingsnummer(), FileNames::Installatie},
                          QStringLiteral(".CSV")}));
    pakIn(bestanden);
    zandloper.uit();
    // Asked when the package is already in Tmp. Answering no leaves the zip there, but the
    // exception keeps the caller from copying or uploading it.
    if (m_udp.GetAantalConstateringen() > 0 &&
        msg.ask(QStringLiteral("U zendt een Deelname-bestand in terwijl er al\n\n"
                               "constateringen zijn opgenomen in deze vlucht!!\n\n"
                               "Indien dit een bestand is na afslaan van de klokken,\n\n"
                               "stuur dan een Wedvlucht-bestand in i.p.v. een Deelname-bestand!\n\n\n"
                               "Wilt u toch doorgaan?"),
                QStringLiteral("Waarschuwing!"), MessageService::Kind::Error,
                MessageService::Yes | MessageService::No) != MessageService::Yes)
        throw AbortError();
    // The lines come from ControleerUdpBestand above, so this question cannot be moved ahead of
    // that check.
    if (!m_invliegregels.isEmpty()) {
        const QString tekst = (m_invliegregels + QStringList{QStringLiteral("\nIs dit akkoord?")}).join(QLatin1Char('\n'));
        if (msg.ask(tekst, QStringLiteral("Controle invliegduiven"), MessageService::Kind::Warning,
                    MessageService::Yes | MessageService::No) != MessageService::Yes)
            throw AbortError();
    }
}

void ZendUitslag::maakWedvluchtbestand()
{
    MessageService &msg = m_ctx.msg;
    // An empty optional means the screen was cancelled; nothing has been written at that point.
    const std::optional<Kostenopgave> kosten = m_schermen.ToonControleGegevens(m_vluchtcode, m_losdatum);
    if (!kosten)
        throw AbortError();
    Zandloper zandloper(m_schermen);
    QDir().mkpath(FileNames::TmpFolder);
    const QString wBestand = tmpPad(
        UdpBestandsnaam(QStringLiteral("W"), m_vluchtcode, m_ctx.hoofd.GetVerenigingsnummer(), moduleLetter()));
    schrijfUdp(wBestand, QStringLiteral("W"));
    zonderSchrijffouten(zandloper);
    // Runs before the costs file and the zip are made, so a remark on the result stops the build
    // with only the W-file written.
    const QStringList rapport = m_uitslagcontrole(m_vluchtcode);
    zandloper.uit();
    // A computation that was refused (no release time, no flight file) says
    // so in its report: no race package without a clean result.
    if (!rapport.isEmpty())
        throw KorvelError(Vluchtexport::WFoutmelding(m_vluchtcode, rapport), QStringLiteral("Waarschuwing!"),
                          MessageService::Kind::Error);
    ControleerUdpBestand(wBestand);
    // schrijfKostenbestand works out this same path itself; the two agree because neither the code
    // nor the number changes in between.
    const QString ksBestand = tmpPad(kostenbestand());
    schrijfKostenbestand(*kosten);
    pakIn({wBestand, ksBestand});
    // The mirror of the question in maakDeelnamebestand: there clockings are suspicious, here
    // their absence is.
    if (m_udp.GetAantalConstateringen() == 0 &&
        msg.ask(QStringLiteral("U zendt een Wedvlucht-bestand in terwijl er geen\n\n"
                               "enkele constatering is opgenomen in deze vlucht!!\n\n"
                               "Indien dit een bestand is na inkorving,\n\n"
                               "stuur dan een Deelname-bestand in i.p.v. een Wedvlucht-bestand!\n\n\n"
                               "Wilt u toch doorgaan?"),
                QStringLiteral("Waarschuwing!"), MessageService::Kind::Error,
                MessageService::Yes | MessageService::No) != MessageService::Yes)
        throw AbortError();
}

// ----- the buttons ---------------------------------------------------------------------------

void ZendUitslag::OpslaanNaar(const QString &map)
{
    MessageService &msg = m_ctx.msg;
    maakMetVervolg(QStringLiteral("Er is geen verzendbestand aangemaakt"));
    // Cancelling ends without a message; the package stays in Tmp and is built anew next time.
    if (msg.ask(QStringLiteral("Bestanden schrijven naar map ") + QDir::toNativeSeparators(map) + QStringLiteral(" ?"),
                QStringLiteral("Opslaan naar schijf"), MessageService::Kind::Plain,
                MessageService::Ok | MessageService::Cancel, MessageService::Ok) != MessageService::Ok)
        return;
    try {
        writeBytesAtomic(QDir(map).filePath(Pakketnaam()), readBytes(Pakketpad()));
    } catch (const FileError &) {
        // Replaces a failure to read the package as well as one to write the copy, since both
        // calls stand in the try block.
        KorvelError fout(QStringLiteral("Er kon niet naar dit station worden geschreven"),
                         QStringLiteral("Schrijffout!"), MessageService::Kind::Error);
        fout.addFollowUp(QStringLiteral("Fout bij schrijven bestanden !!! "));
        throw fout;
    }
    msg.showMessage(QStringLiteral("Schrijven bestanden gereed "));
}

void ZendUitslag::Uploaden(const UploadAccount &account)
{
    MessageService &msg = m_ctx.msg;
    Instellingen &inst = m_ctx.instellingen;
    // An address of only spaces counts as empty. The fetch may fill it in, which is why the same
    // test is made again below.
    if (RechtsGetrimd(inst.edUplUdpReply1).isEmpty())
        inst.HaalReplyAdres();
    if (RechtsGetrimd(inst.edUplUdpReply1).isEmpty() &&
        msg.ask(QStringLiteral("Er is nog geen emailadres ingegeven voor ontvangstbevestiting\n\n"
                               "Openen instellingen voor toevoegen?"),
                QStringLiteral("Waarschuwing!"), MessageService::Kind::Error,
                MessageService::Yes | MessageService::No) == MessageService::Yes) {
        const QList<InstelPaginas::Item> items = InstelPaginas::Items(modus());
        // Item 0 stands when no item leads to the upload page; if several did, the last would win.
        int item = 0;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].pagina == InstelPaginas::UploadenUdp)
                item = i;
        m_schermen.OpenInstellingen(item);
    }

    // What is sent must be settled before anything is built.
    if (!account.IsCompleet(false))
        throw MeldingsFout(GeenUploadAccountTekst());
    const Hoofd &hoofd = m_ctx.hoofd;
    // Filled after the settings dialog may have been open, so the addresses are those in force
    // now. The last field, the package path, stays empty until the build has succeeded.
    UitslagGegevens gegevens{
        hoofd.GetVerenigingsnummer(),
        hoofd.GetVerenigingsnaam(),
        hoofd.GetVerenigingsplaats(),
        m_vluchtcode,
        {RechtsGetrimd(inst.edUplUdpReply1), RechtsGetrimd(inst.edUplUdpReply2), RechtsGetrimd(inst.edUplUdpReply3)},
        hoofd.GetVersie(),
        {}};
    UitslagUpload::EisVelden(gegevens);

    // The answer and copy of an earlier upload go first, so they cannot be taken for those of this
    // one.
    VerwijderBestand(QString(), FileNames::UploadUdpAntwoord);
    VerwijderBestand(QString(), FileNames::UploadUdpKopie);
    maakMetVervolg(QStringLiteral("Er is geen bestand geupload"));
    // The guests are counted by ControleerUdpBestand during the build, so this test can only
    // follow it. It stands outside maakMetVervolg and therefore carries its own full explanation.
    if (modus() == kN && m_aantalGastleden == 0) {
        throw KorvelError(
            QStringLiteral("Dit bestand bevat geen gastleden!\n\nU kunt alleen gebruik maken van de N-module als "
                           "er naast de eigen leden tevens gastleden zijn!\n\nHet uploaden wordt niet "
                           "uitgevoerd!\n\n") +
                QStringLiteral("Exporteer eerst de vlucht naar een D-bestand.\n\nVerwijder daarna de vlucht in "
                               "Korvel en lees het geëxporteerde bestand opnieuw in in de V-module.\n\n") +
                QStringLiteral("Verzend de vlucht daarna vanuit de V-module."),
            QStringLiteral("Fout! Inzending vanuit N-module niet toegestaan zonder gastleden!"),
            MessageService::Kind::Error);
    }
    gegevens.pakket = Pakketpad();
    // Uses the member poster, the same one Poster() hands out, so whatever was set on it
    // beforehand applies here.
    UitslagUpload(msg, m_poster).UploadUitslag(gegevens, account);
}

void ZendUitslag::maakMetVervolg(const QString &vervolg)
{
    try {
        MaakVerzendbestand();
    } catch (KorvelError &e) {
        // Caught by reference and passed on with a bare throw, so the same exception leaves with
        // its own type and the extra message attached.
        e.addFollowUp(vervolg);
        throw;
    }
}

// Static and without use of the flight, so it can run whether or not anything was loaded or sent;
// the results of the deletes are ignored.
void ZendUitslag::RuimOp()
{
    for (const QString &naam :
         {FileNames::UploadUdpAntwoord, FileNames::UploadUdpKopie, FileNames::TstUdpBestand, FileNames::UploadStatusLog})
        VerwijderBestand(QString(), naam);
}
