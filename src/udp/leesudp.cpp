/*
 * Brings a UDP file into the stored file of its flight in two stages, a test and a merge.
 * Activeer, KiesBestand and Download settle on a file and hand it to ControleerBestand, which
 * derives the flight code from the file name, fills m_udpLossing from the release record and lets
 * ToonLossing fill m_verLossing, so that the two release dates can be compared. StartToevoegen
 * takes the flight code from m_udpLossing and not from its argument, so the test of the same file
 * has to come first. What forbids the import is thrown; milder findings are only shown to the
 * user.
 */
#include "udp/leesudp.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/gebruikersinstellingen.h"
#include "base/launcher.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "udp/udpbestand.h"
#include "udp/udpintern.h"
#include "udp/udplayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// The index of a name is also its place in the pointer list of LeesOpties and in the value list of
// SchrijfOpties, so the three change together. The order matters for reading too: with UDPControle
// missing, the first two options are taken over and UdpUitTramon is not looked at, even when it is
// stored.
const QStringList kOptieNamen = {QStringLiteral("LossingenBijwerken"), QStringLiteral("LedenBijwerken"),
                                 QStringLiteral("UDPControle"), QStringLiteral("UdpUitTramon")};

// The first line whose first character is "0": the release record.
QString releaseRecord(const QStringList &regels)
{
    for (const QString &r : regels)
        if (r.startsWith(QLatin1Char('0')))
            return r;
    // An empty text cannot be told from a record without content, so callers ask
    // heeftReleaseRecord first.
    return QString();
}

bool heeftReleaseRecord(const QStringList &regels)
{
    for (const QString &r : regels)
        if (r.startsWith(QLatin1Char('0')))
            return true;
    return false;
}

// A stored option as a boolean: the registry's own type, or the text of a
// settings file.
std::optional<bool> alsBool(const QVariant &v)
{
    // The text must match exactly, in lower case: "True", "1" or a stored integer gives nullopt,
    // which makes LeesOpties stop at that option.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        if (v.toString() == QLatin1String("true"))
            return true;
        if (v.toString() == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

} // namespace

UdpImport::UdpImport(AppContext &context) : m_ctx(context), m_udp(context)
{}

void UdpImport::status(const QString &tekst)
{
    // The progress sink is optional; without one the import runs the same, only silently.
    if (m_voortgang)
        m_voortgang->status(tekst);
}

void UdpImport::bezig(bool aan)
{
    if (m_voortgang)
        m_voortgang->busy(aan);
}

QString UdpImport::Vluchtbestand(const QString &vluchtcode) const
{
    const QString groep = m_ctx.hoofd.GetGroep();
    // In a club mode the flight file lives in the data folder of that group, otherwise in the
    // general one, so the same code leads to different files as the group changes.
    const QString map = Hoofd::IsVerenigingenModus(groep) ? Hoofd::Datamap(groep) : FileNames::DataFolder;
    return QDir(map).filePath(VluchtbestandNaam(vluchtcode));
}

// ---- Options ---------------------------------------------------------------------

void UdpImport::LeesOpties()
{
    QSettings settings = gebruikersinstellingen();
    // Pointers into m_opties, in the order of kOptieNamen, so that one loop can fill the four
    // members.
    bool *doelen[] = {&m_opties.LossingenBijwerken, &m_opties.LedenBijwerken, &m_opties.UDPControle,
                      &m_opties.UdpUitTramon};
    for (int i = 0; i < kOptieNamen.size(); ++i) {
        if (!settings.contains(kOptieNamen[i]))
            return;
        const std::optional<bool> waarde = alsBool(settings.value(kOptieNamen[i]));
        if (!waarde)
            return;
        *doelen[i] = *waarde;
    }
}

void UdpImport::SchrijfOpties() const
{
    QSettings settings = gebruikersinstellingen();
    const bool waarden[] = {m_opties.LossingenBijwerken, m_opties.LedenBijwerken, m_opties.UDPControle,
                            m_opties.UdpUitTramon};
    for (int i = 0; i < kOptieNamen.size(); ++i)
        settings.setValue(kOptieNamen[i], waarden[i]);
}

// ---- Before the showing ------------------------------------------------------------

void UdpImport::WisVelden()
{
    m_udpLossing = LossingTekst();
    m_verLossing = LossingTekst();
    status(QString());
}

void UdpImport::ZoekVlucht(const QString &vluchtcode)
{
    Table &lossing = m_ctx.dm.tbLossingen;
    lossing.ensureOpen();
    // The row reached here is the one Activeer takes its flight from, because it reads the current
    // row of the same table.
    lossing.findKey({vluchtcode});
}

// ---- Activation and the choice of a file ---------------------------------------------

QString UdpImport::GetStartmap() const
{
    return IsUitTramon() ? m_backupmap : m_ctx.instellingen.edTramonDir;
}

bool UdpImport::IsUitTramon() const
{
    // The option alone is not enough: it can be set through GetOpties or from the stored settings
    // while no backup folder is known, and GetStartmap would then return an empty path.
    return m_opties.UdpUitTramon && !m_backupmap.isEmpty();
}

void UdpImport::Activeer()
{
    // All results of an earlier activation go first, so that each early return below leaves no
    // file chosen and the start impossible.
    m_bestand.clear();
    m_automatischBestand.clear();
    m_startMogelijk = false;
    m_downloadVlucht.clear();
    LeesOpties();
    // Has to run before GetTramonBackupmap, since it refreshes the folders in Hoofd that the call
    // reads.
    if (m_tramonZoeker)
        m_tramonZoeker();
    m_backupmap = m_ctx.hoofd.GetTramonBackupmap();
    // Overrules the stored value that LeesOpties has just read: the installation setting and the
    // presence of a backup folder decide, whatever was saved.
    m_opties.UdpUitTramon = m_ctx.instellingen.rgUDPImportMap == 0 && !m_backupmap.isEmpty();
    if (!m_ctx.instellingen.chkUDPActueleVluchtcode)
        return;

    MessageService &msg = m_ctx.msg;
    Table &lossing = m_ctx.dm.tbLossingen;
    lossing.ensureOpen();
    const QString code = lossing.hasRow() ? lossing.str(QStringLiteral("Vluchtcode")) : QString();
    const QString vervolg = QStringLiteral("Het UDP-bestand wordt niet automatisch ingelezen.\n\n"
                                           "Selecteer handmatig het UDP-bestand dat moet worden ingelezen.");
    if (code.isEmpty()) {
        msg.inform(QStringLiteral("Er is geen actieve vlucht in het hoofdscherm\n\n") + vervolg,
                   QStringLiteral("Geen actuele vlucht"), MessageService::Kind::Warning);
        return;
    }
    const QDate los = QDate::fromString(lossing.str(QStringLiteral("Losdatum")), QStringLiteral("dd-MM-yyyy"));
    // A release date that cannot be read counts as age 0 and so passes as current; a date in the
    // future gives a negative age and passes as well.
    const qint64 leeftijd = los.isValid() ? los.daysTo(vandaag()) : 0;
    // A flight released on the 1st is still accepted on the 3rd (age 2) and refused on the 4th
    // (age 3).
    if (leeftijd > 2) {
        msg.inform(QStringLiteral("De actieve vlucht in het hoofdscherm is geen actuele vlucht\n\n") + vervolg,
                   QStringLiteral("Geen actuele vlucht"), MessageService::Kind::Warning);
        return;
    }
    // The code comes from the releases table, the club number from the
    // installation: both are checked before they make a file name.
    TUdp::EisVluchtcode(code);
    const QString map = GetStartmap();
    const QString club = m_ctx.hoofd.GetVerenigingsnummer();
    QString gekozen;
    // The W-file goes before the D-file: the D-file is looked for only when no W-file of this year
    // is found. A file of another year is passed over without a message.
    for (const QString &soort : {QStringLiteral("W"), QStringLiteral("D")}) {
        QString naam;
        try {
            naam = UdpBestandsnaam(soort, code, club, QStringLiteral("V"));
        } catch (const KorvelError &) {
            // When no file name can be made from these values there is no automatic pick; the user
            // can still choose by hand.
            return;
        }
        const QString pad = findIgnoringCase(map, naam);
        if (!pad.isEmpty() && IsBestandVanDitJaar(pad)) {
            gekozen = pad;
            break;
        }
    }
    if (gekozen.isEmpty())
        return;
    // Recorded before the test, because ControleerBestand may throw and the caller can then still
    // tell which file was picked. m_bestand and m_startMogelijk follow only after the test has
    // passed.
    m_automatischBestand = gekozen;
    ControleerBestand(gekozen);
    m_bestand = gekozen;
    m_startMogelijk = true;
}

void UdpImport::KiesBestand(const QString &pad)
{
    // Withdrawn before the test, so that a failing file cannot leave the start open for the file
    // chosen earlier.
    m_startMogelijk = false;
    m_bestand.clear();
    ControleerBestand(pad);
    m_bestand = pad;
    m_startMogelijk = true;
}

bool UdpImport::IsBestandVanDitJaar(const QString &pad)
{
    QStringList regels;
    try {
        regels = UdpIntern::LeesRegels(pad);
    } catch (const KorvelError &) {
        // An unreadable file is treated as one of another year, so the automatic pick moves on to
        // the next kind and does not break off.
        return false;
    }
    if (!heeftReleaseRecord(regels))
        return false;
    return UdpLayout::Lees(UdpLayout::Jaar(UdpLayout::Record0().veld(u"Losdatum")), releaseRecord(regels)) == jaar2();
}

// ---- The file test ----------------------------------------------------------------

void UdpImport::oudFormaat()
{
    m_ctx.msg.inform(QStringLiteral("Let op! \n\nDit is een verouderd UDP-formaat!"), QStringLiteral("Oud UDP-formaat"),
                     MessageService::Kind::Warning);
}

void UdpImport::ControleerBestand(const QString &pad)
{
    MessageService &msg = m_ctx.msg;
    const QStringList regels = UdpIntern::LeesRegels(pad);
    if (regels.isEmpty())
        throw MeldingsFout(QStringLiteral("Het UDP-bestand is leeg en kan niet worden ingelezen."));

    const QString eerste = regels.first();
    const UdpLayout::Record &record0 = UdpLayout::Record0();
    enum class Formaat { Nieuw, Oud, Onbekend } formaat;
    // A new-format file is known by the content of its first line, an old one only by that line
    // being exactly 128 characters long. The content is tested first, so a new-format line of 128
    // characters is not taken for an old one.
    if (UdpLayout::Lees(record0.veld(u"Recordsoort"), eerste) == QLatin1String("0") &&
        UdpLayout::Lees(record0.veld(u"Formaatcode"), eerste) == QLatin1String("00")) {
        formaat = Formaat::Nieuw;
    } else if (eerste.size() == 128) {
        formaat = Formaat::Oud;
        oudFormaat();
    } else {
        // Only a message: the test goes on with an empty flight code, which EisVluchtcode gets to
        // judge below.
        formaat = Formaat::Onbekend;
        msg.showMessage(QStringLiteral("Onbekend formaat!"));
    }
    if (formaat == Formaat::Nieuw) {
        const QString versie = UdpLayout::Lees(record0.veld(u"Versie"), eerste);
        if (!QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("05")}.contains(
                versie))
            msg.showMessage(QStringLiteral("Onbekend versienummer voor UDP-2004 formaat"));
        // Comparing as text works because the versions are two digits with a leading zero. "04"
        // gives the warning of an old format, "05" does not, and "03" gives both this warning and
        // the one above.
        if (versie < QLatin1String("05"))
            oudFormaat();
    }

    QString code;
    // New-format names carry the code in characters 2 to 4, after the letter for the kind: a name
    // starting with "WZ24" gives "Z24". For the old format the last three characters of the path
    // are the code.
    if (formaat == Formaat::Nieuw)
        code = GetBestandsnaam(pad).mid(1, 3);
    else if (formaat == Formaat::Oud)
        code = pad.right(3);
    code = code.toUpper();
    TUdp::EisVluchtcode(code);
    m_udpLossing.vluchtcode = code;

    if (!heeftReleaseRecord(regels)) {
        msg.showMessage(QStringLiteral("Geen lossingsrecord gevonden in UDP-bestand"));
        return;
    }
    const QString rec0 = releaseRecord(regels);
    // The old format has its release fields in other places, so its own layout is looked up; the
    // field names used below are the same for both.
    const UdpLayout::Record &layout = formaat == Formaat::Oud ? *UdpLayout::LeesLayout(QLatin1Char('0'), u"00") : record0;
    const UdpLayout::Veld &losdatum = layout.veld(u"Losdatum");
    const QString dag = UdpLayout::Lees(UdpLayout::Dag(losdatum), rec0);
    const QString maand = UdpLayout::Lees(UdpLayout::Maand(losdatum), rec0);
    const QString jaar = UdpLayout::Lees(UdpLayout::Jaar(losdatum), rec0);
    m_udpLossing.losplaats = UdpLayout::Lees(layout.veld(u"Losplaatsnaam"), rec0);
    // Day "05", month "07" and year "25" become "05-07-2025", the form ToonLossing builds too. A
    // blank or zero day leaves the field as it was, so WisVelden must have emptied it beforehand.
    if (dag != QLatin1String("  ") && dag != QLatin1String("00"))
        m_udpLossing.losdatum = dag + QLatin1Char('-') + maand + QStringLiteral("-20") + jaar;

    // A year of "00" or blanks means no date was filled in and raises no question. No is the
    // default button, and any answer but Yes ends the import.
    if (jaar != jaar2() && jaar != QLatin1String("00") && jaar != QLatin1String("  ")) {
        if (msg.ask(QStringLiteral("Dit UDP-bestand is niet van dit jaar!\n\nLosdatum: ") + m_udpLossing.losdatum +
                        QStringLiteral("\n\nDoorgaan met inlezen?"),
                    QStringLiteral("UDP-bestand niet van dit jaar"), MessageService::Kind::Error,
                    MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
            throw AbortError();
    }

    if (m_ctx.hoofd.GetGroep() == QLatin1String("Z")) {
        const QString titel = QStringLiteral("Geen geldige vluchtcode");
        if (!code.startsWith(QLatin1Char('Z')))
            throw KorvelError(QStringLiteral("De Z-module kan alleen voor ZLU-vluchten worden gebruikt!"), titel,
                              MessageService::Kind::Error);
        // For codes of three characters the order of the text equals that of the numbers: "Z30"
        // falls in the second range, "Z32" in neither.
        const bool reeks1 = code >= QLatin1String("Z91") && code <= QLatin1String("Z98");
        const bool reeks2 = code >= QLatin1String("Z24") && code <= QLatin1String("Z31");
        if (!reeks1 && !reeks2)
            throw KorvelError(code + QStringLiteral(" is geen geldige ZLU-vluchtcode!"), titel,
                              MessageService::Kind::Error);
    }

    // Comes before ToonLossing, which throws when the flight is not in the releases table: the
    // import can supply that row first.
    if (m_opties.LossingenBijwerken && m_lossingImport)
        m_lossingImport(pad);
    ToonLossing(code);
    // The dates are compared as text, so both sides must keep the same DD-MM-YYYY form. Two empty
    // dates count as equal.
    if (m_verLossing.losdatum != m_udpLossing.losdatum)
        throw MeldingsFout(
            QStringLiteral("Losdatum UDP komt niet overeen met Lossingsgegevens in verenigingsprogramma"));
}

void UdpImport::ToonLossing(const QString &vluchtcode)
{
    Table &lossing = m_ctx.dm.tbLossingen;
    lossing.ensureOpen();
    // Thrown before m_verLossing is touched, so the fields keep their earlier content on failure.
    if (!lossing.findKey({vluchtcode}))
        throw MeldingsFout(QStringLiteral("Lossingsgegevens van deze vlucht zijn nog niet ingebracht!"));
    m_verLossing.vluchtcode = vluchtcode;
    m_verLossing.losplaats = lossing.str(QStringLiteral("Losplaats"));
    const QString dag = lossing.str(QStringLiteral("LosDag"));
    if (!dag.trimmed().isEmpty() && dag != QLatin1String("00"))
        m_verLossing.losdatum = dag + QLatin1Char('-') + lossing.str(QStringLiteral("LosMaand")) + QLatin1Char('-') +
                                lossing.str(QStringLiteral("LosJaar"));
    else
        m_verLossing.losdatum.clear();
}

// ---- The import ------------------------------------------------------------------

void UdpImport::StartToevoegen(const QString &pad)
{
    MessageService &msg = m_ctx.msg;
    m_foutlijst.clear();
    const QString code = m_udpLossing.vluchtcode;
    TUdp::EisVluchtcode(code);
    bezig(true);
    status(QStringLiteral("Laden UDP-bestand ..."));
    // Whatever is thrown from here on, the user's own refusal included, passes through the handler
    // at the end, which ends the busy state before passing it on.
    try {
        if (m_opties.LedenBijwerken && m_ledenImport)
            m_ledenImport(pad);
        const QString opgeslagen = Vluchtbestand(code);
        // The stored flight is read first and the new file after it into the same engine, so that
        // MaakUDPW writes the two merged back to the path of the stored file. Another InitLezen
        // between the two readings would break that order.
        m_udp.InitLezen();
        // A stored flight that cannot be read is not written over.
        if (QFileInfo::exists(opgeslagen) && !m_udp.LeesUDP(opgeslagen))
            throw KorvelError(QStringLiteral("Het opgeslagen vluchtbestand kon niet worden gelezen:\n\n") +
                              m_udp.GetStatus());

        // In the N group a file is expected to hold guests: participants whose member number
        // carries another club number than the installation's. One such type 1 line is enough to
        // skip the question.
        if (m_ctx.hoofd.GetGroep() == QLatin1String("N")) {
            const QString club = m_ctx.hoofd.GetVerenigingsnummer();
            bool gasten = false;
            const UdpLayout::Veld &lidnummer = UdpLayout::Record1().veld(u"Lidnummer");
            for (const QString &r : UdpIntern::LeesRegels(pad))
                if (r.startsWith(QLatin1Char('1')) && Lidnummer::VernrVan(UdpLayout::Lees(lidnummer, r)) != club)
                    gasten = true;
            if (!gasten &&
                msg.ask(QStringLiteral("U probeert een UDP-bestand in te lezen in de N-module dat geen gastleden "
                                       "bevat.\n\nVanuit de N-module kunt u geen UDP-bestand insturen zonder "
                                       "gastleden!\n\nDat kan alleen vanuit de V-module\n\nWilt u toch doorgaan met "
                                       "inlezen?"),
                        QStringLiteral("UDP-bestand zonder gastleden"), MessageService::Kind::Error,
                        MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
                throw AbortError();
        }

        if (!m_udp.LeesUDP(pad))
            throw KorvelError(QStringLiteral("Het UDP-bestand kon niet worden ingelezen:\n\n") + m_udp.GetStatus());
        // Kept right after the reading, so that the message at the end tells about this file and
        // not about the later steps.
        const QString leesStatus = m_udp.GetStatus();
        m_foutlijst = m_udp.GetFoutLijst();
        m_udp.NiveausAanvullen(pad);
        m_udp.MaakUDPW(opgeslagen, code);
        // Ended before the message box, which waits for the user.
        bezig(false);
        status(QStringLiteral("Toevoegen gereed"));
        msg.showMessage(QStringLiteral("Toevoegen gereed"));
        status(QString());
        if (m_opties.UDPControle)
            msg.showMessage(leesStatus);
    } catch (...) {
        bezig(false);
        status(QStringLiteral("Inlezen UDP-bestand afgebroken"));
        throw;
    }
}

// ---- The download -----------------------------------------------------------------

QString UdpImport::SetDownloadVlucht(const QString &vluchtcode, const QString &losplaats, const QString &losdatum)
{
    m_downloadVlucht = vluchtcode;
    return vluchtcode + QLatin1Char(' ') + losplaats + QLatin1Char(' ') + losdatum;
}

QStringList UdpImport::DownloadArgumenten(const QString &vluchtcode, const QString &vernr, const QString &soort)
{
    return {QStringLiteral("Korvel"), QStringLiteral("Bricon"), vluchtcode, vernr, soort};
}

void UdpImport::Download(const QString &soort)
{
    const Opties bewaard = m_opties;
    // The downloaded file is tested against the release already in the table and does not update
    // it first, so a flight without a release row is refused in ToonLossing.
    m_opties.LossingenBijwerken = false;
    struct Herstel
    {
        Opties &opties;
        const Opties bewaard;
        // Runs on every way out of Download, thrown errors included, so the user's choices survive
        // a failed download.
        ~Herstel()
        {
            opties.LossingenBijwerken = bewaard.LossingenBijwerken;
            opties.LedenBijwerken = bewaard.LedenBijwerken;
        }
    } herstel{m_opties, bewaard};

    const QString code = m_downloadVlucht;
    const QString club = m_ctx.hoofd.GetVerenigingsnummer();
    // Code and club number become part of a file name and of a program's arguments, so both are
    // checked before either is used.
    TUdp::EisVluchtcode(code);
    if (!isValidStoredValue(StoredField::Vernr, club))
        throw MeldingsFout(QStringLiteral("Ongeldig verenigingsnummer: \"%1\"").arg(club));
    const QString programmamap = m_ctx.hoofd.GetProgrammamap();
    const QString tmp = QDir(programmamap).filePath(QStringLiteral("Tmp"));
    const QString naam = UdpBestandsnaam(soort, code, club, QStringLiteral("V"));
    const QString doel = QDir(tmp).filePath(naam);
    // An earlier download of the same name is cleared away, so that a file found after the run is
    // not mistaken for a new one. Write protection is lifted first, as it can block the removal.
    const QString oud = findIgnoringCase(tmp, naam);
    if (!oud.isEmpty()) {
        MaakSchrijfbaar(oud);
        QFile::remove(oud);
    }
    const QString exeNaam = programmaBestand(FileNames::HuisAfslag);
    const QString exe = vindProgramma(programmamap, exeNaam);
    if (exe.isEmpty())
        throw MeldingsFout(QStringLiteral("Bestand %1 niet gevonden!").arg(exeNaam));
    QDir().mkpath(tmp);
    const Launcher::Afloop afloop = m_ctx.launcher.run(exe, DownloadArgumenten(code, club, soort), programmamap).afloop;
    if (afloop == Launcher::Afloop::NietGestart)
        throw KorvelError(QStringLiteral("Fout bij opstarten van %1").arg(exeNaam),
                          QStringLiteral("KRTHuisAfslag fout"), MessageService::Kind::Error);
    // A download that the user stopped may have left half a file.
    if (afloop != Launcher::Afloop::Beeindigd)
        throw AbortError();
    // Looked up again regardless of case, since the download program may write the name in other
    // capitals than asked.
    const QString gevonden = findIgnoringCase(tmp, naam);
    if (gevonden.isEmpty())
        throw MeldingsFout(QStringLiteral("Bestand ") + QDir::toNativeSeparators(doel) + QStringLiteral("niet gevonden!"));
    // The test must precede the import, which uses the flight code the test leaves in
    // m_udpLossing.
    ControleerBestand(gevonden);
    StartToevoegen(gevonden);
}
