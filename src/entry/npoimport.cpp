// The NPO arrivals import of the arrival reports: the reported arrivals of
// the participants, one line of 39 characters per pigeon, plain or in an
// archive, read into the open flight.
#include "entry/meld.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/recordveld.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "base/ziparchive.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The search and the insert in npoRegel share this name, so both address the same column of
// tbUDP4.
const QString kLidnummer = QStringLiteral("Lidnummer");

// A line of the arrivals file. The fields between them are not read.
namespace Npoveld {
// The values index kNpoRegel, so they keep the order of its rows. A field added or moved in one
// has to be added or moved in the other.
enum Veld { Lidnummer, Aankomsttijd, Aankomstdag, RingJaar, RingNummer };
}
// Each row holds a name, the first column counted from 1 and a width. Aankomsttijd at 19 with
// width 6 takes columns 19 to 24; RingNummer at 33 with width 7 runs to column 39.
constexpr RecordVeld kNpoRegel[] = {
    {"Lidnummer", 1, 8},     // club (4) and member (4)
    {"Aankomsttijd", 19, 6}, // hhmmss
    {"Aankomstdag", 26, 4},  // DDMM; "0000" or blanks without an arrival
    {"RingJaar", 31, 2},     {"RingNummer", 33, 7},
};
// RingNummer is the last field, so its end, 33 + 7 - 1 = 39, is the length of a full line. A field
// placed behind it would have to take its place here.
constexpr int kRegelLengte = kNpoRegel[Npoveld::RingNummer].einde();

// The fields of a line; a short line gives short or empty fields.
struct NpoRegel
{
    // The fields stay text and nothing is checked here; blanks are stripped where a comparison
    // needs it.
    explicit NpoRegel(const QString &r)
        : lidnummer(veld(r, Npoveld::Lidnummer)), tijd(veld(r, Npoveld::Aankomsttijd)),
          dag(veld(r, Npoveld::Aankomstdag)), ringjaar(veld(r, Npoveld::RingJaar)),
          ringnummer(veld(r, Npoveld::RingNummer))
    {}
    static QString veld(const QString &r, Npoveld::Veld v) { return Kolomtekst(r, kNpoRegel[v]); }
    QString lidnummer, tijd, dag, ringjaar, ringnummer;

    // Four blanks and "0000" both mean no arrival. Any other text counts as one, also a damaged
    // day, and then meets the day check of npoPastBijVlucht.
    bool zonderAankomst() const { return dag.trimmed().isEmpty() || dag == QLatin1String("0000"); }
};

} // namespace

// Copies the archive into the Tmp folder, takes one member out of the copy and writes that as a
// .mld file beside it. The caller gets the path and has to remove the file after reading. Failures
// leave as KorvelError, before any table is touched.
QString Meldingen::PakNPOBestandUit(const QString &pad)
{
    const QString programmamap = m_ctx.hoofd.GetProgrammamap();
    const QString tmp = QDir(programmamap).filePath(QStringLiteral("Tmp"));
    QDir().mkpath(tmp);
    const QString naam = GetBestandsnaam(pad);
    // The name becomes part of two paths in Tmp, so it has to be a bare file name before either
    // path is built.
    if (!isPlainFileName(naam + QStringLiteral(".zip")))
        throw KorvelError(QStringLiteral("Geen geldig bestand gevonden in zip-bestand!"));
    const QString zip = QDir(tmp).filePath(naam + QStringLiteral(".zip"));
    const QString mld = QDir(tmp).filePath(naam + QStringLiteral(".mld"));
    // Leftovers of an earlier run go first. One that cannot be removed is reported and the loop
    // goes on; a leftover .zip then makes the copy below fail.
    for (const QString &oud : {zip, mld}) {
        if (!QFileInfo::exists(oud))
            continue;
        MaakSchrijfbaar(oud);
        if (!QFile::remove(oud))
            m_ctx.msg.inform(QStringLiteral("Oud bestand ") + QDir::toNativeSeparators(oud) +
                                 QStringLiteral(" kon niet worden verwijderd!"),
                             QStringLiteral("Korvel"), MessageService::Kind::Error);
    }
    // QFile::copy does not overwrite an existing target but returns false, which is why the old
    // copy had to be removed above.
    if (!QFile::copy(pad, zip))
        throw KorvelError(QStringLiteral("Fout bij copieren van bestand"));
    // Only the arrivals file of the archive's own name is taken, without
    // folders and up to a size that no arrivals file reaches. The copy has
    // served once it is read.
    std::optional<QByteArray> inhoud;
    try {
        // Two kinds of failure are kept apart: a FileError for an archive that cannot be read, and
        // an empty result, tested below, for one without the wanted member.
        inhoud = readZipMember(zip, naam + QStringLiteral(".mld"), kMaxNPOBestand);
        QFile::remove(zip);
    } catch (const FileError &e) {
        QFile::remove(zip);
        throw KorvelError(QStringLiteral("Fout bij uitpakken bestand\n\n") + e.message());
    }
    if (!inhoud)
        throw KorvelError(QStringLiteral("Geen geldig bestand gevonden in zip-bestand!"));
    // An empty member also gets here and gives an empty file, which ImporteerNPO refuses for its
    // format.
    writeBytesAtomic(mld, *inhoud);
    return mld;
}

// Runs the import in steps: read the lines, check the format, check the days, then merge within
// one transaction. Every normal return is true, also after a refusal, so true does not mean that
// pigeons were added. Without a path only the list with its heading is written.
bool Meldingen::ImporteerNPO(const std::optional<QString> &pad)
{
    TDM &dm = m_ctx.dm;
    MessageService &msg = m_ctx.msg;
    const QString programmamap = m_ctx.hoofd.GetProgrammamap();
    const QString foutlst = QDir(programmamap).filePath(FileNames::Foutlst);
    // Without an open flight the arrivals would be merged into tables that
    // are never saved.
    if (pad && m_vluchtTekst.isEmpty())
        throw MeldingsFout(QStringLiteral("Er is geen vlucht geopend. Kies eerst een vlucht."));

    dm.dsUDP4.setEnabled(false);
    m_npoBezig = true;
    // Restores the data source and the flag on each way out, exceptions from unpacking and reading
    // included. It is set up before the first step that can return early.
    struct Weer
    {
        TDM &dm;
        bool &bezig;
        ~Weer()
        {
            dm.dsUDP4.setEnabled(true);
            bezig = false;
        }
    } weer{dm, m_npoBezig};

    // The old list goes before anything can fail, so that it is not taken for the result of this
    // run.
    QFile::remove(foutlst);
    m_foutregels = {QStringLiteral("Lijst met fouten en wijzigingen"), QString()};
    // The normal exits end with this call. It returns true so that they can return its result
    // directly.
    const auto bewaarLog = [&] {
        m_ctx.hoofd.HerstelWerkmap();
        writeLines(foutlst, m_foutregels);
        return true;
    };
    if (!pad)
        return bewaarLog();
    m_ctx.hoofd.HerstelWerkmap();

    QStringList regels;
    {
        const QString bestand = *pad;
        // The last four characters decide, in either case: "uitslag.Zip" is unpacked, any other
        // name is read as plain text.
        if (bestand.right(4).toUpper() == QLatin1String(".ZIP")) {
            const QString uitgepakt = PakNPOBestandUit(bestand);
            // The unpacked file serves this reading only.
            struct Opruimen
            {
                // The reference stays valid because uitgepakt is declared earlier and so is
                // destroyed later. The file goes also when readLines throws.
                const QString &pad;
                ~Opruimen() { QFile::remove(pad); }
            } opruimen{uitgepakt};
            regels = readLines(uitgepakt);
        } else {
            regels = readLines(bestand);
        }
    }

    // The length of the first line stands for the whole file: 38 or 40 characters there refuse it.
    // Later lines are not measured, and a short one gives short or empty fields.
    if (regels.isEmpty() || regels.first().size() != kRegelLengte) {
        msg.showMessage(QStringLiteral("Dit bestand heeft niet het juiste formaat!"));
        m_foutregels << QStringLiteral("Dit bestand heeft niet het juiste formaat!")
                     << QStringLiteral("Met deze optie kunnen alleen bestanden van de NPO-website worden geïmporteerd");
        return bewaarLog();
    }
    // The question comes before the tables are opened for the import, so a refusal has nothing to
    // undo.
    if (!npoPastBijVlucht(regels)) {
        m_foutregels << QStringLiteral("Inlezen afgebroken: de aankomstdagen passen niet bij vlucht ") + m_vluchtcode;
        return bewaarLog();
    }

    int toegevoegd = 0;
    {
        Bulk bulk(*this);
        Table &udp1 = dm.tbUDP1;
        udp1.ensureOpen();
        dm.tbUDP2.ensureOpen();
        dm.tbUDP3.ensureOpen();
        dm.tbUDP4.ensureOpen();
        // Lines logged during the merge describe changes that a failure takes back, so the list
        // returns to this state then.
        const QStringList logVoor = m_foutregels;
        try {
            // All lines or none: a failure halfway leaves the flight tables
            // as they were before the import.
            TableTransaction transactie{&udp1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
            for (const QString &regel : regels)
                npoRegel(regel, toegevoegd);
            // Reached when all lines went through. On an exception the transaction is destroyed
            // uncommitted before the catch block runs, so ToonDeelnemer there already shows the
            // restored tables.
            transactie.commit();
        } catch (const KorvelError &e) {
            m_foutregels = logVoor;
            m_foutregels << QStringLiteral("Inlezen afgebroken: ") + e.message()
                         << QStringLiteral("Er is niets ingelezen.");
            toegevoegd = 0;
            ToonFout(msg, e);
            ToonDeelnemer();
            return bewaarLog();
        }
    }
    msg.showMessage(QStringLiteral("Aantal duiven toegevoegd: ") + QString::number(toegevoegd));
    // The panel follows the participant where the import ended; no pigeon
    // of it is computed, as none was shown while it ran.
    ToonDeelnemer();
    return bewaarLog();
}

// Compares the arrival days with the release day and the six days after it, and asks the user when
// one falls outside. The file has no year, so day and month decide: a release on 30 June gives
// 3006, 0107 and so on to 0607.
bool Meldingen::npoPastBijVlucht(const QStringList &regels)
{
    const QDate los = losdatum();
    QStringList venster;
    // Without a valid release date the window stays empty. Each line with an arrival then counts
    // as outside, and the user is asked.
    for (int d = 0; los.isValid() && d <= 6; ++d)
        venster << los.addDays(d).toString(QStringLiteral("ddMM"));
    int metAankomst = 0;
    int buiten = 0;
    for (const QString &r : regels) {
        const NpoRegel regel(r);
        if (regel.zonderAankomst())
            continue;
        ++metAankomst;
        if (!venster.contains(regel.dag))
            ++buiten;
    }
    // A file without any arrival day also passes here, without a question.
    if (buiten == 0)
        return true;
    QString tekst = QStringLiteral("Vlucht: ") + m_vluchtTekst +
                    QStringLiteral("\nRegels in het bestand: %1\n"
                                   "Duiven met een aankomstdag: %2\n")
                        .arg(regels.size())
                        .arg(metAankomst);
    // The first arg call fills %1 and %2 together, the second the remaining %3.
    if (los.isValid())
        tekst += QStringLiteral("Aankomstdag buiten %1 t/m %2: %3\n\n")
                     .arg(los.toString(QStringLiteral("dd-MM")), los.addDays(6).toString(QStringLiteral("dd-MM")))
                     .arg(buiten);
    else
        tekst += QStringLiteral("De vlucht heeft geen lossingsdatum: de aankomstdagen zijn niet te controleren.\n\n");
    tekst += QStringLiteral("Het bestand lijkt niet bij deze vlucht te horen. Doorgaan met inlezen?");
    // No is the default, and any answer but Yes stops the import.
    return m_ctx.msg.ask(tekst, QStringLiteral("NPO-bestand"), MessageService::Kind::Warning,
                         MessageService::Yes | MessageService::No, MessageService::No) == MessageService::Yes;
}

// Makes sure that the member of a line takes part in the flight, adding him when needed. npoRegel
// reads the current participant right after a true result, so this has to run first for each line.
// Each refusal logs its reason and skips the line, not the import.
bool Meldingen::npoDeelnemer(const QString &lidnummer)
{
    if (!m_ctx.hoofd.IsInkorfVereniging(Lidnummer::Uit(lidnummer).vernr)) {
        m_foutregels << lidnummer + QStringLiteral(": geen registratie voor verwerking van dit verenigingsnummer");
        return false;
    }
    if (!BestaatLid(lidnummer)) {
        m_foutregels << lidnummer + QStringLiteral(": Onbekend lidnummer!");
        return false;
    }
    if (IsDeelnemer(lidnummer))
        return true;
    if (!VoegDeelnemerToe(lidnummer)) {
        m_foutregels << lidnummer + QStringLiteral(": Geen geldige hokcoördinaten!");
        return false;
    }
    return true;
}

// Merges one line: a pigeon already listed gets the new arrival, an unknown one with an arrival is
// added. The counter grows for added pigeons, not for changed ones.
void Meldingen::npoRegel(const QString &r, int &toegevoegd)
{
    const NpoRegel regel(r);
    if (!npoDeelnemer(regel.lidnummer))
        return;
    TDM &dm = m_ctx.dm;
    const QString lidnummer = GetLidnummer();
    Table &duiven = dm.tbUDP4;
    const QString ringjaar = ZonderSlotspaties(regel.ringjaar);
    const QString ringnummer = ZonderSlotspaties(regel.ringnummer);
    bool gevonden = false;
    // The search leaves the table on the row it finds, and the edit below works on that row.
    // Nothing may move the table in between.
    for (duiven.first(); !duiven.eof(); duiven.next()) {
        if (duiven.str(kLidnummer) == lidnummer && duiven.str(QStringLiteral("RingJaar")) == ringjaar &&
            duiven.str(QStringLiteral("RingNummer")) == ringnummer) {
            gevonden = true;
            break;
        }
    }
    if (gevonden) {
        const QString oudeDag = duiven.str(QStringLiteral("Aankomstdag"));
        const QString oudeTijd = duiven.str(QStringLiteral("Aankomsttijd"));
        // An unchanged arrival is neither written nor logged, so reading the same file twice gives
        // no list of changes.
        if (oudeDag == ZonderSlotspaties(regel.dag) && oudeTijd == ZonderSlotspaties(regel.tijd))
            return;
        m_foutregels << lidnummer + QStringLiteral(" ringnr:") + regel.ringjaar + QLatin1Char('-') + regel.ringnummer +
                            QStringLiteral(" oude tijd: ") + oudeDag + QLatin1Char('-') + oudeTijd +
                            QStringLiteral(" nieuwe tijd: ") + regel.dag + QLatin1Char('-') + regel.tijd;
        duiven.edit();
        duiven.setValue(QStringLiteral("Aankomstdag"), regel.dag);
        duiven.setValue(QStringLiteral("Aankomsttijd"), regel.tijd);
        duiven.post();
        return;
    }
    // This test comes after the known pigeons: a line without an arrival adds no pigeon, but it
    // does replace the stored arrival of a listed one, with a line in the log.
    if (regel.zonderAankomst())
        return;
    const std::optional<int> getekende = VrijeGetekende(lidnummer);
    if (!getekende) {
        m_foutregels << lidnummer + QStringLiteral(" ringnr:") + regel.ringjaar + QLatin1Char('-') + regel.ringnummer +
                            QStringLiteral(": getekende 1 t/m 99 zijn alle in gebruik; duif niet toegevoegd");
        return;
    }
    Table &deelnemers = dm.tbUDP1;
    duiven.insert();
    duiven.setValue(QStringLiteral("Inkorfcentrum"), deelnemers.str(QStringLiteral("Inkorfcentrum")));
    duiven.setValue(kLidnummer, lidnummer);
    duiven.setValue(QStringLiteral("Getekende"), *getekende);
    duiven.setValue(QStringLiteral("RingJaar"), regel.ringjaar);
    duiven.setValue(QStringLiteral("RingNummer"), regel.ringnummer);
    // An added pigeon is put on clock 1, which is why ZorgVoorKlok1 is called for the participant
    // after the post.
    duiven.setValue(QStringLiteral("Kloknummer"), 1);
    duiven.setValue(QStringLiteral("Aankomstdag"), regel.dag);
    duiven.setValue(QStringLiteral("Aankomsttijd"), regel.tijd);
    duiven.post();
    ++toegevoegd;
    ZorgVoorKlok1(lidnummer);
}
