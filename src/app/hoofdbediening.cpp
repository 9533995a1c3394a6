/*
 * Brings the program into use and switches it between modes: it checks the data folder, opens and
 * upgrades the tables, loads the settings, members and menu states that belong to a mode letter,
 * and runs the outside programs. Opstarten sets the order: tables, mode, season check, calculator,
 * update program. MeldGegevensBijStart has to come before it, since it first settles a restore
 * that was broken off. The methods share m_ctx, whose Hoofd keeps the mode, the flight code and
 * the Tramon folders, while m_menu holds the menu states as plain data.
 */
#include "app/hoofdbediening.h"

#include "base/calculatorclient.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/gebruikersinstellingen.h"
#include "base/launcher.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/beveiliging.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "frame/sjabloon.h"
#include "frame/terugzetplan.h"
#include "frame/upgrades.h"
#include "masterdata/oudevlu.h"
#include "masterdata/verenig.h"
#include "udp/udpbestand.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kV = QStringLiteral("V");

// What an outside program left behind, to tell a file it wrote in this run
// from one that lay there before.
struct Bestandsstempel
{
    // The defaults are also what a missing file yields: size -1 keeps it apart from an empty file,
    // whose size is 0.
    bool bestaat = false;
    QDateTime gewijzigd;
    qint64 grootte = -1;

    // Two stamps of a missing file are equal, so a file that appears between them always counts as
    // changed.
    static Bestandsstempel van(const QString &path)
    {
        QFileInfo info(path);
        return {info.exists(), info.exists() ? info.lastModified() : QDateTime(), info.exists() ? info.size() : -1};
    }
    // Only existence, time and size are compared; the contents are not read.
    bool operator==(const Bestandsstempel &o) const
    {
        return bestaat == o.bestaat && gewijzigd == o.gewijzigd && grootte == o.grootte;
    }
};

// A message box shows "\r\r" of the old texts as an empty line.
QString regels(const QString &text)
{
    // Each "\r" becomes one "\n", so "\r\r" gives two line ends and thus one empty line.
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A file that is missing, unreadable or empty gives an empty string, which in a text comparison is
// never greater than the installed version, so StartNuwer sees no newer version in it.
QString eersteRegel(const QString &path)
{
    try {
        const QStringList lines = readLines(path);
        return lines.isEmpty() ? QString() : lines.first();
    } catch (const FileError &) {
        return {};
    }
}

} // namespace

// Only the two ZLU entries are set here; the entries that depend on the mode follow when KiesGroep
// calls zetMenu. The folder of the executable is kept as a second place to look for the
// calculator.
HoofdBediening::HoofdBediening(AppContext &context)
    : m_ctx(context), m_programmaBestandenMap(QCoreApplication::applicationDirPath())
{
    // Every item is offered at start; the ZLU mode and statement only to a ZLU club.
    m_menu.visible.insert(QStringLiteral("spbZLU"), m_ctx.hoofd.IsZLUClub());
    m_menu.visible.insert(QStringLiteral("mnTotaalstaatZLU"), m_ctx.hoofd.IsZLUClub());
}

QString HoofdBediening::inProgrammamap(const QString &name) const
{
    return QDir(m_ctx.hoofd.GetProgrammamap()).filePath(name);
}

// Reports what is wrong with the data folder but never stops the start itself: each finding is a
// warning, after which the caller goes on. The order matters, because a restore that is put right
// may bring back the very folder the later checks look at.
void MeldGegevensBijStart(MessageService &msg, Hoofd &hoofd)
{
    // A restore broken off at any step leaves folders of its own beside
    // the data folder, and perhaps no data folder: before anything reads
    // the data, the complete one is put in use and the rest removed.
    const QString hersteld = HerstelOnderbrokenTerugzetting();
    if (!hersteld.isEmpty())
        msg.inform(hersteld, QStringLiteral("Terugzetten beveiliging"), MessageService::Kind::Warning);
    // A data folder that is a loop of links is named as such, not as a
    // folder that is missing.
    if (const Gegevensplek plek = VindGegevensplek(); plek.kring) {
        msg.inform(KringMelding(plek, QStringLiteral(" en start Korvel opnieuw.")), QStringLiteral("Waarschuwing!"),
                   MessageService::Kind::Warning);
        // Leaving here avoids a second warning that Installatie.cfg is missing, which would point
        // the user to the wrong cause.
        return;
    }
    if (!hoofd.LeesInstallatie())
        msg.inform(QStringLiteral("Het bestand met de verenigingsgegevens (Data/Installatie.cfg) ontbreekt.\n\n"
                                  "Het programma werkt zonder verenigingsnummer, -naam en -plaats."),
                   QStringLiteral("Waarschuwing!"), MessageService::Kind::Warning);
}

// ----- tables --------------------------------------------------------------------

void HoofdBediening::OpenTabellen()
{
    // A data folder that is a loop of links has no tables: the start said
    // so, and asked for a new start once it is mended.
    if (VindGegevensplek().kring)
        return;
    TDM &dm = m_ctx.dm;
    MessageService &msg = m_ctx.msg;
    const bool tramon = VindTramon();
    // VindTramon has already stored the folders it found, so they are passed back as they stand
    // and only the last argument is new.
    m_ctx.hoofd.SetTramon(m_ctx.hoofd.GetTramonInstallatiemap(), m_ctx.hoofd.GetTramonBackupmap(),
                          m_ctx.hoofd.GetTramonStammap(), tramon);

    // Each table is upgraded before it is opened here, so that the rest of the program meets only
    // the current layout. Keep the pairs together when a table is added.
    UpgradeLosplaatsen(dm, msg);
    dm.tbLosplaatsen.open();
    UpgradeLeden(dm, msg, FileNames::DataFolder);
    dm.tbLeden.open();
    UpgradeLossing(dm, msg);
    dm.tbLossingen.open();
    dm.dsLossingen.setEnabled(true);

    // A missing register is made empty from its definition and then takes the same path as an
    // existing one, through the upgrade and the open.
    if (!dm.tbHoklijsten.exists()) {
        dm.tbHoklijsten.close();
        dm.tbHoklijsten.setDefinition(TableDefs::hoklijsten());
        dm.tbHoklijsten.create(true);
    }
    UpgradeHoklijst(dm, msg);
    dm.tbHoklijsten.open();

    if (!QFileInfo::exists(FileNames::ZLUNeut2017))
        HaalStandaardBestand(FileNames::ZLUNeut2017);
    const QDir data(FileNames::DataFolder);
    // These files belong together in pairs: when either one is missing, a single call restores the
    // pair. The label files below follow the same rule.
    if (!(QFileInfo::exists(data.filePath(FileNames::VerAfd)) && QFileInfo::exists(data.filePath(FileNames::AfdSec))))
        HerstelAfdelingsbestanden();
    if (!(QFileInfo::exists(data.filePath(FileNames::LabelCtr)) && QFileInfo::exists(data.filePath(FileNames::Label))))
        HerstelLabelbestanden();

    // The remembered flight counts only if it is still in the flights table. findKey must come
    // first, because NeemVluchtVanLossingen reads the row on which the table then stands.
    // Otherwise both the code and its text are cleared, so that nothing refers to a flight that is
    // gone.
    m_ctx.hoofd.LeesActieveVlucht();
    const QString code = m_ctx.hoofd.GetVluchtcode();
    if (!code.isEmpty() && dm.tbLossingen.findKey({code})) {
        NeemVluchtVanLossingen();
    } else {
        m_ctx.hoofd.SetVluchtcode(QString());
        m_vluchtTekst.clear();
    }
}

// The code and the text shown for it are set together here and cleared together elsewhere in this
// class; change one only along with the other.
void HoofdBediening::ZetActieveVlucht(const QString &vluchtcode, const QString &losplaats, const QString &losdatum)
{
    m_ctx.hoofd.SetVluchtcode(vluchtcode);
    m_vluchtTekst = vluchtcode + QLatin1Char(' ') + losplaats + QLatin1Char(' ') + losdatum;
}

// Takes the flight from the current row of the table, so the caller must have placed the table on
// the right row. A closed table or one without a row means no active flight.
void HoofdBediening::NeemVluchtVanLossingen()
{
    Table &lossingen = m_ctx.dm.tbLossingen;
    if (!lossingen.isOpen() || !lossingen.hasRow()) {
        m_ctx.hoofd.SetVluchtcode(QString());
        m_vluchtTekst.clear();
        return;
    }
    ZetActieveVlucht(lossingen.str(QStringLiteral("Vluchtcode")), lossingen.str(QStringLiteral("Losplaats")),
                     lossingen.str(QStringLiteral("Losdatum")));
}

// The first five tables may hold a row that is being edited, which is posted before closing so
// that the input is not lost. The result tables in the second loop are closed without a post.
void HoofdBediening::SluitTabellen()
{
    TDM &dm = m_ctx.dm;
    for (Table *t : {&dm.tbLosplaatsen, &dm.tbLeden, &dm.tbLossingen, &dm.tbKampSrt, &dm.tbKampVlu}) {
        // Every post is on disk when it returns; what is left to do is to
        // store a row still in editing and let go of the file.
        if (t->exists() && t->isOpen() && (t->state() == Table::State::Edit || t->state() == Table::State::Insert))
            t->post();
        t->close();
    }
    for (Table *t : {&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4, &dm.tbUitslag, &dm.tbTotalen})
        t->close();
}

// ----- modes ---------------------------------------------------------------------

void HoofdBediening::BewaarMenuStatus()
{
    // Keeps the three menu states that no mode fixes by itself. KiesGroep calls this only while
    // the mode being left is V, so the values are those of V and remain available through a series
    // of other modes.
    m_tramonMenuAan = m_menu.isEnabled(QStringLiteral("mnTramon"));
    m_financieelMenuAan = m_menu.isEnabled(QStringLiteral("mnFinancieleOverzichten"));
    m_groepenMenuAan = m_menu.isEnabled(QStringLiteral("mnUitslagMetGroepen"));
}

void HoofdBediening::zetMenu(const QString &letter)
{
    // The names are the column numbers of state[] below, so their order must match that of the
    // table. A, B, C and D share the last column.
    enum Col { V, N, Z, S, G };
    int c = -1;
    if (letter == QLatin1String("V"))
        c = V;
    else if (letter == QLatin1String("N"))
        c = N;
    else if (letter == QLatin1String("Z"))
        c = Z;
    else if (letter == QLatin1String("S"))
        c = S;
    else if (letter == QLatin1String("A") || letter == QLatin1String("B") || letter == QLatin1String("C") ||
             letter == QLatin1String("D"))
        c = G;
    // An unknown letter leaves every menu state as it was.
    if (c < 0)
        return;

    // -1: remembered state, -2: not touched.
    constexpr int R = -1, X = -2;
    struct Row
    {
        // visibility chooses the map that is written: true for m_menu.visible, false for
        // m_menu.enabled. An entry is never set in both by one row.
        const char *control;
        bool visibility;
        int state[5]; // V, N, Z, S, A-D
    };
    // For these two club numbers the UDP exports stay enabled in mode S; for the others e is 0 and
    // they are disabled.
    const bool exportInS = m_ctx.hoofd.GetVerenigingsnummer() == QLatin1String("1540") ||
                           m_ctx.hoofd.GetVerenigingsnummer() == QLatin1String("1657");
    const int e = exportInS ? 1 : 0;
    // Read a row by the column of the letter. For B, c is 4: mnVluchten is hidden, toolbutGroepen
    // is shown, and mnVerzamelstaat keeps the state the previous mode gave it.
    const Row rows[] = {
        {"mnTramon", false, {R, R, R, R, 0}},
        {"mnUitslagMetGroepen", false, {R, 0, 0, 0, 0}},
        {"mnFinancieleOverzichten", false, {R, R, R, R, 0}},
        {"mnVluchten", true, {1, 1, 1, 1, 0}},
        {"mnBeveiligingGegevens", false, {1, 0, 0, 0, 0}},
        {"mnIndexeren", false, {1, 0, 0, 0, 0}},
        {"mnHoklijsten", false, {1, 0, 0, 0, 0}},
        {"mnLosplaatsen", false, {1, 0, 0, 0, 0}},
        {"mnSeizoensafsluiting", false, {1, 0, 0, 0, 0}},
        {"mnAfstandenKaarten", false, {1, 1, 1, 1, 0}},
        {"mnLossingsgegevens", false, {1, 1, 1, 1, 0}},
        {"mnUDP_Inlezen", false, {1, 1, 1, 1, 0}},
        {"mnInkorfLijsten", false, {1, 1, 1, 1, 0}},
        {"mnUitslagEmail", false, {1, 1, 1, 0, 0}},
        {"mnExporterenUDP_D", false, {1, 1, 1, e, 0}},
        {"mnExporterenUDP_W", false, {1, 1, 1, e, 0}},
        {"mnVerzamelstaat", false, {1, 1, 1, 1, X}},
        {"mnVerenigingen", false, {0, 1, 1, 1, 0}},
        {"toolbutTramon", true, {1, 1, 1, 1, 0}},
        {"toolbutLossingen", true, {1, 1, 1, 1, 0}},
        {"toolbutUDPlezen", true, {1, 1, 1, 1, 0}},
        {"toolbutInkorfLijsten", true, {1, 1, 1, 1, 0}},
        {"toolbutUDPuitNIC", true, {1, 0, 0, 0, 0}},
        {"toolbutVerzenden", true, {1, 1, 1, 0, 0}},
        {"toolbutMeldingen", true, {0, 1, 0, 0, 0}},
        {"toolbutGroepen", true, {0, 0, 0, 0, 1}},
    };
    for (const Row &row : rows) {
        const QString name = QString::fromLatin1(row.control);
        int state = row.state[c];
        if (state == X)
            continue;
        if (state == R) {
            // Exactly three rows use R, and the last branch stands for mnUitslagMetGroepen. A
            // fourth row with R needs a branch of its own, or it would take over that state.
            if (name == QLatin1String("mnTramon"))
                state = m_tramonMenuAan;
            else if (name == QLatin1String("mnFinancieleOverzichten"))
                state = m_financieelMenuAan;
            else
                state = m_groepenMenuAan;
        }
        (row.visibility ? m_menu.visible : m_menu.enabled).insert(name, state != 0);
    }
}

// Has to run before verplaatsLeden, which opens the table in the folder: the copy must be in place
// by then. Names are matched ignoring case, so a file spelled differently also counts as present,
// and without a source nothing is copied.
void HoofdBediening::kopieerLedenNaar(const QString &folder)
{
    // A copy only where the mode has no members of its own yet.
    const QString leden = m_ctx.dm.tbLeden.fileName();
    if (!findIgnoringCase(folder, leden).isEmpty())
        return;
    const QString bron = findIgnoringCase(FileNames::DataFolder, leden);
    if (!bron.isEmpty())
        QFile::copy(bron, QDir(folder).filePath(leden));
}

void HoofdBediening::verplaatsLeden(const QString &folder)
{
    TDM &dm = m_ctx.dm;
    // At the start the members' table was checked and opened in the data
    // folder a moment ago: opening it there once more changes nothing.
    if (m_ledenNetGeopend && folder == FileNames::DataFolder && dm.tbLeden.isOpen() && dm.tbLeden.folder() == folder)
        return;
    // The table is closed before its folder changes, and the upgrade gets that same folder, so the
    // file that is checked is the file that is opened.
    dm.tbLeden.close();
    dm.tbLeden.setFolder(folder);
    UpgradeLeden(dm, m_ctx.msg, folder);
    dm.tbLeden.open();
}

// Makes the given letter the current mode. Every branch loads settings, places the members' table
// and sets the menu, but modes differ in whose files they use: V uses the data folder itself, A to
// D share its members and have their own settings, and N, Z and S have both in their own folder.
void HoofdBediening::KiesGroep(const QString &letter)
{
    Hoofd &hoofd = m_ctx.hoofd;
    Instellingen &inst = m_ctx.instellingen;
    // Must happen before SetGroep and zetMenu, which overwrite what is being saved. Going from V
    // to N and then to Z saves once, on leaving V; the restricted states of N are never saved over
    // it.
    if (hoofd.GetGroep() == kV)
        BewaarMenuStatus();
    hoofd.SetGroep(letter);

    const QString folder = Hoofd::Datamap(letter);
    const QString cfg = QDir(folder).filePath(FileNames::KorvelCfg);
    const QString dataCfg = QDir(FileNames::DataFolder).filePath(FileNames::KorvelCfg);
    // Gives a mode its own folder and, only if it has none yet, a copy of the general settings as
    // a starting point. Settings changed later in the mode are thus kept.
    auto zorgVoorMap = [&]() {
        QDir().mkpath(folder);
        if (!QFileInfo::exists(cfg))
            QFile::copy(dataCfg, cfg);
    };
    Verenigingen verenigingen(m_ctx.dm, hoofd);

    if (letter == kV) {
        inst.LeesInstellingen(dataCfg);
        zetMenu(letter);
        verplaatsLeden(FileNames::DataFolder);
        inst.LeesPoulUitkering();
    } else if (letter == QLatin1String("A") || letter == QLatin1String("B") || letter == QLatin1String("C") ||
               letter == QLatin1String("D")) {
        // The groups work with the members of the data folder, so the table goes back there when
        // the previous mode had moved it. The settings are copied only when the group's folder is
        // first made.
        verplaatsLeden(FileNames::DataFolder);
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(folder);
            QFile::copy(dataCfg, cfg);
        }
        inst.LeesInstellingen(cfg);
        zetMenu(letter);
    } else if (letter == QLatin1String("N") || letter == QLatin1String("Z")) {
        zorgVoorMap();
        inst.LeesInstellingen(cfg);
        kopieerLedenNaar(folder);
        verplaatsLeden(folder);
        zetMenu(letter);
        // The list of clubs is prepared before the table is made and read, and each of the two
        // modes has its own way of building it.
        if (letter == QLatin1String("N"))
            hoofd.VernieuwInkorfVerenigingen();
        else
            hoofd.BouwZLULijst();
        verenigingen.MaakVerenigingenTabel();
        verenigingen.LeesVerenigingen(Verenigingen::VerenigingenBestand(letter), 1);
    } else if (letter == QLatin1String("S")) {
        zorgVoorMap();
        inst.LeesInstellingen(cfg);
        const QString poulUit = QDir(folder).filePath(FileNames::PoulUitCfg);
        // Mode S has its own pool payments file. The data folder's copy serves as its first
        // contents and an existing one is left alone; it must be there before LeesPoulUitkering.
        if (findIgnoringCase(folder, FileNames::PoulUitCfg).isEmpty()) {
            const QString bron = findIgnoringCase(FileNames::DataFolder, FileNames::PoulUitCfg);
            if (!bron.isEmpty())
                QFile::copy(bron, poulUit);
        }
        inst.LeesInstellingen(cfg);
        inst.LeesPoulUitkering();
        kopieerLedenNaar(folder);
        verplaatsLeden(folder);
        zetMenu(letter);
        hoofd.VernieuwSamenspelVerenigingen();
        verenigingen.MaakVerenigingenTabel();
        verenigingen.LeesVerenigingen(Verenigingen::VerenigingenBestand(letter), 1);
    }
}

// ----- season start ------------------------------------------------------------------

bool HoofdBediening::HeeftOudeVluchtbestanden(const QString &folder) const
{
    // Looks only in the given folder, not below it, and only at the first line of each flight
    // file. A file that is empty or cannot be read says nothing about its age and is passed over;
    // the first old one settles the answer.
    QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    bool oud = false;
    for (const QString &name : names) {
        // "QXDN" and a three-character flight code, without extension.
        if (name.size() != 7 || !fileNameStartsWith(name, FileNames::VluchtbestandPrefix))
            continue;
        QStringList lines;
        try {
            lines = readLines(dir.filePath(name));
        } catch (const FileError &) {
            continue;
        }
        if (lines.isEmpty())
            continue;
        if (IsVluchtbestandVoor2008(lines.first())) {
            oud = true;
            break;
        }
    }
    m_ctx.hoofd.HerstelWerkmap();
    return oud;
}

// Looks for flights of an earlier season from cheap to dear: the open flights table, the files in
// the data folder, then the subfolders, stopping at the first find. The marker is written only
// when nothing old was found, so as long as old flights remain the search is repeated at a
// following start.
void HoofdBediening::ControleerSeizoensstart(const std::function<void()> &toonOudeVluchten, const QDate &today)
{
    const QString jaar = GetHuidigJaar(today);
    if (!QFileInfo::exists(OudeVluchtenMarkering(today))) {
        bool oud = false;
        Table &lossingen = m_ctx.dm.tbLossingen;
        if (lossingen.isOpen()) {
            for (lossingen.first(); !lossingen.eof(); lossingen.next()) {
                // This compares text, which for years of four digits gives the order of the years:
                // "2023" comes before "2024". An empty LosJaar comes before any year and so counts
                // as old.
                if (lossingen.str(QStringLiteral("LosJaar")) < jaar) {
                    oud = true;
                    break;
                }
            }
        }
        if (!oud)
            oud = HeeftOudeVluchtbestanden(FileNames::DataFolder);
        if (!oud) {
            for (const char *sub : {"GroepA", "GroepB", "GroepC", "GroepD", "Inkorf", "Samensp", "ZLU"}) {
                const QString map = QDir(FileNames::DataFolder).filePath(QString::fromLatin1(sub));
                if (QFileInfo(map).isDir() && HeeftOudeVluchtbestanden(map)) {
                    oud = true;
                    break;
                }
            }
        }
        if (oud) {
            // The callback may be left empty; calling an empty std::function would throw.
            if (toonOudeVluchten)
                toonOudeVluchten();
        } else {
            SchrijfOudeVluchtenMarkering(today);
        }
    }
    // Cleared whatever the outcome, so Opstarten does not run this check a second time for the
    // same object.
    m_eersteActivering = false;
}

// ----- calculator and outside programs -------------------------------------------------

QString HoofdBediening::RekenprogrammaPad() const
{
    return CalculatorClient::ZoekRekenprogramma(m_ctx.hoofd.GetProgrammamap(), m_programmaBestandenMap);
}

// Only reports and returns false; ending the program is left to the caller, which gets that
// request through the result of Opstarten.
bool HoofdBediening::ControleerRekenprogramma()
{
    if (!RekenprogrammaPad().isEmpty())
        return true;
    m_ctx.msg.ask(regels(QStringLiteral("Het bestand \"%1\" ontbreekt! \r\rHet programma wordt beëindigd.\r\r"
                                        "Voer de laatste update van het programma uit.")
                             .arg(programmaBestand(FileNames::Herlei))),
                  QStringLiteral("Programma fout"), MessageService::Kind::Error, MessageService::Ok, MessageService::Ok);
    return false;
}

QString HoofdBediening::ZoekTramon()
{
    // Without a registered folder the backup and stem folders are cleared too, since both are
    // derived from it. The installation folder and the present flag are passed through, as those
    // are for VindTramon to decide.
    const QString folder = tramoninstellingen().value(QStringLiteral("Tramonmap")).toString();
    if (folder.isEmpty()) {
        m_ctx.hoofd.SetTramon(m_ctx.hoofd.GetTramonInstallatiemap(), QString(), QString(),
                              m_ctx.hoofd.IsTramonAanwezig());
        return {};
    }
    m_ctx.hoofd.SetTramon(m_ctx.hoofd.GetTramonInstallatiemap(), QDir(folder).filePath(QStringLiteral("Sichern")),
                          QDir(folder).filePath(QStringLiteral("Stamm")), m_ctx.hoofd.IsTramonAanwezig());
    const QString naam = programmaBestand(FileNames::Tramon);
    const QString found = vindProgramma(folder, naam);
    // The path returned need not exist: when the program is not found, the expected place is
    // given, and VindTramon tests it as a candidate.
    return found.isEmpty() ? QDir(folder).filePath(naam) : found;
}

// Gathers the possible places in order of preference and takes the first that is a real file. The
// registered folder comes first; the registry and the fixed paths are tried on Windows only.
bool HoofdBediening::VindTramon()
{
    QStringList kandidaten;
    const QString geregistreerd = ZoekTramon();
    if (!geregistreerd.isEmpty())
        kandidaten << geregistreerd;
#ifdef Q_OS_WIN
    if (const QString pad = geregistreerdProgrammapad(QStringLiteral("Tramon.exe")); !pad.isEmpty())
        kandidaten << pad;
    kandidaten << QStringLiteral("c:/WinTramon/Tramon.Exe");
    // Takes the drive letter of the program folder: for "D:/Korvel" the last candidate becomes
    // "d:/WinTramon/Tramon.Exe".
    const QString drive = QDir(m_ctx.hoofd.GetProgrammamap()).absolutePath().left(1).toLower();
    kandidaten << drive + QStringLiteral(":/WinTramon/Tramon.Exe");
#endif
    for (const QString &pad : kandidaten) {
        if (QFileInfo(pad).isFile()) {
            QString map = QFileInfo(pad).absolutePath();
            // absolutePath gives "c:/WinTramon" without a slash at the end but a drive root as
            // "c:/", hence the test before adding one.
            if (!map.endsWith(QLatin1Char('/')))
                map += QLatin1Char('/');
            m_ctx.hoofd.SetTramon(map, m_ctx.hoofd.GetTramonBackupmap(), m_ctx.hoofd.GetTramonStammap(), true);
            return true;
        }
    }
    // The installation folder found earlier stays stored; only the flag says that the program is
    // not there now.
    m_ctx.hoofd.SetTramon(m_ctx.hoofd.GetTramonInstallatiemap(), m_ctx.hoofd.GetTramonBackupmap(),
                          m_ctx.hoofd.GetTramonStammap(), false);
    return false;
}

void HoofdBediening::StartTramon()
{
    const QString map = m_ctx.hoofd.GetTramonInstallatiemap();
    const QString naam = programmaBestand(FileNames::Tramon);
    // An empty folder is not searched, so that no program is looked for in a place that was never
    // set; it ends in the same message as a missing program.
    const QString pad = map.isEmpty() ? QString() : vindProgramma(map, naam);
    if (pad.isEmpty())
        throw MeldingsFout(OntbrekendProgrammaTekst(naam, map));
    // The program is started without waiting for it. HerstelWerkmap comes before the test, so it
    // also runs when the start failed and an exception follows.
    const bool gestart = m_ctx.launcher.startDetached(pad, {}, map);
    m_ctx.hoofd.HerstelWerkmap();
    if (!gestart)
        throw KorvelError(QStringLiteral("Fout bij opstarten van %1").arg(naam), QStringLiteral("Tramon fout"),
                          MessageService::Kind::Error);
}

// Runs the update program and waits for it, then opens the installer it may have left. The result
// is true only when an installer was handed to the launcher, which makes Opstarten ask for the end
// of the program.
bool HoofdBediening::StartNuwer()
{
    const QString nuwer = programmaBestand(FileNames::Nuwer);
    const QString nuwerPad = vindProgramma(m_ctx.hoofd.GetProgrammamap(), nuwer);
    if (nuwerPad.isEmpty()) {
#ifndef Q_OS_WIN
        // The maker's update programs exist for Windows only; elsewhere Korvel
        // is updated by a new build, and a missing update program is no fault.
        return false;
#endif
        m_ctx.msg.ask(regels(OntbrekendProgrammaTekst(nuwer, m_ctx.hoofd.GetProgrammamap()) +
                             QStringLiteral(" \r\rVoer de laatste update van het programma uit.")),
                      QStringLiteral("Programma fout"), MessageService::Kind::Error, MessageService::Ok,
                      MessageService::Ok);
        return false;
    }
    const QString installer = inProgrammamap(programmaBestand(FileNames::KRUpdate));
    // Must be taken before the update program runs, since the later stamp is judged against it.
    const Bestandsstempel voor = Bestandsstempel::van(installer);
    const Launcher::Afloop afloop = m_ctx.launcher
                                        .run(nuwerPad,
                                             {QStringLiteral("korvel"), m_ctx.hoofd.GetVerenigingsnummer(),
                                              m_ctx.hoofd.GetVersie()},
                                             m_ctx.hoofd.GetProgrammamap())
                                        .afloop;
    // A failed start is reported but does not return. The installer is then unchanged, so the test
    // at the end still gives false, even if an old version file names a newer version.
    if (afloop == Launcher::Afloop::NietGestart) {
        m_ctx.msg.ask(QStringLiteral("Fout bij opstarten van %1").arg(nuwer), QStringLiteral("Nuwer fout"),
                      MessageService::Kind::Error, MessageService::Ok, MessageService::Ok);
    }
    m_ctx.hoofd.HerstelWerkmap();
    // Stopped by the user: the check is skipped for this start.
    if (afloop == Launcher::Afloop::Gestopt)
        return false;

    bool nieuwer = false;
    const QString versieBestand = inProgrammamap(FileNames::NuwerVersie);
    if (QFileInfo::exists(versieBestand)) {
        QString beschikbaar = eersteRegel(versieBestand);
        // Spaces and control characters at the end come off because this is a comparison of text,
        // in which "3.1 " would count as newer than "3.1".
        while (!beschikbaar.isEmpty() && beschikbaar.back().unicode() <= 32)
            beschikbaar.chop(1);
        nieuwer = beschikbaar > m_ctx.hoofd.GetVersie();
    }
    // Only an installer that the update program left in this run is opened;
    // one that lay there before (stale or put there by someone) never is.
    const Bestandsstempel na = Bestandsstempel::van(installer);
    if (nieuwer && na.bestaat && !(na == voor)) {
        m_ctx.launcher.startDetached(installer, {}, m_ctx.hoofd.GetProgrammamap());
        return true;
    }
    return false;
}

// Works in two downloads: first the small file with the available version, and only after the user
// agrees the installer itself. True means that the installer was handed to the launcher; every
// other way out gives false.
bool HoofdBediening::ControleerOpUpdates()
{
    const QString titel = QStringLiteral("Controleren op updates");
    const QString ophaler = programmaBestand(FileNames::Ophaler);
#ifndef Q_OS_WIN
    if (vindProgramma(m_ctx.hoofd.GetProgrammamap(), ophaler).isEmpty()) {
        m_ctx.msg.showMessage(QStringLiteral("Op dit systeem wordt Korvel niet via internet bijgewerkt: updates komen "
                                             "met een nieuwe build van het programma."));
        return false;
    }
#endif
    if (m_ctx.msg.ask(regels(QStringLiteral("Deze controle is alleen mogelijk als u vanaf deze \r\rpc een verbinding "
                                            "met internet hebt.\r\rWilt u doorgaan?")),
                      titel, MessageService::Kind::Question, MessageService::Yes | MessageService::No,
                      MessageService::Yes) != MessageService::Yes)
        return false;

    const QString installer = inProgrammamap(programmaBestand(FileNames::KRUpdate));
    // Results of an earlier check are removed first, so that a version file found after the
    // download is not a leftover from before.
    for (const QString &name : {FileNames::KRVersie, FileNames::KRVers2})
        QFile::remove(inProgrammamap(name));
    QFile::remove(installer);

    // False when the user stopped the download, which may have left half a
    // file.
    auto haalOp = [&](const QString &argument) {
        const QString pad = vindProgramma(m_ctx.hoofd.GetProgrammamap(), ophaler);
        const Launcher::Afloop afloop = pad.isEmpty()
                                            ? Launcher::Afloop::NietGestart
                                            : m_ctx.launcher.run(pad, {argument}, m_ctx.hoofd.GetProgrammamap()).afloop;
        // A program that did not start is reported here, yet the result stays true: only a stop by
        // the user gives false. The caller notices the failure itself, because the expected file
        // is missing or unchanged.
        if (afloop == Launcher::Afloop::NietGestart)
            m_ctx.msg.ask(QStringLiteral("Fout bij opstarten van %1").arg(ophaler), QStringLiteral("Ophaler fout"),
                          MessageService::Kind::Error, MessageService::Ok, MessageService::Ok);
        m_ctx.hoofd.HerstelWerkmap();
        return afloop != Launcher::Afloop::Gestopt;
    };

    if (!haalOp(QStringLiteral("krvers2")))
        return false;
    const QString versies = inProgrammamap(FileNames::KRVers2);
    if (!QFileInfo::exists(versies))
        return false;
    QStringList lines;
    try {
        lines = readLines(versies);
    } catch (const FileError &) {
        return false;
    }
    if (lines.isEmpty())
        return false;
    const QString beschikbaar = lines.first();
    const QString versie = m_ctx.hoofd.GetVersie();
    // An equal version also ends here, so the question below is asked only when the available
    // version is greater as text.
    if (versie >= beschikbaar) {
        m_ctx.msg.inform(regels(QStringLiteral("U werkt op dit moment met de laatste versie.\r\rHet programma hoeft "
                                               "niet te worden geupdate!")),
                         titel, MessageService::Kind::Information);
        return false;
    }
    if (m_ctx.msg.ask(regels(QStringLiteral("Geïnstalleerde versie: ") + versie +
                             QStringLiteral("\r\rBeschikbare update: ") + beschikbaar + QStringLiteral("\r\r") +
                             QStringLiteral("Er is een nieuwere versie beschikbaar.\r\rWilt u deze nu downloaden en "
                                            "installeren?")),
                      titel, MessageService::Kind::Question, MessageService::Yes | MessageService::No,
                      MessageService::Yes) != MessageService::Yes)
        return false;
    // The installer was removed above, so this is normally the stamp of a missing file. It still
    // matters if the removal failed, because a file that stayed behind is then not mistaken for a
    // fresh download.
    const Bestandsstempel voor = Bestandsstempel::van(installer);
    if (!haalOp(programmaBestand(FileNames::KRUpdate).toLower())) {
        // Half an installer is never opened.
        if (!(Bestandsstempel::van(installer) == voor))
            QFile::remove(installer);
        return false;
    }
    const Bestandsstempel na = Bestandsstempel::van(installer);
    if (na.bestaat && !(na == voor)) {
        m_ctx.launcher.startDetached(installer, {}, m_ctx.hoofd.GetProgrammamap());
        return true;
    }
    m_ctx.msg.showMessage(QStringLiteral("Installeren van de update kon niet worden uitgevoerd!"));
    return false;
}

// Runs the steps of the start in their fixed order and returns true when the program has to end,
// either because the calculator is missing or because an installer was started.
bool HoofdBediening::Opstarten(const std::function<void()> &toonOudeVluchten)
{
    QFile::remove(inProgrammamap(FileNames::TstUdpBestand));
    // Nor are a group's tables opened in a data folder that is a loop of
    // links (see OpenTabellen).
    if (!VindGegevensplek().kring) {
        OpenTabellen();
        // Holds only during the first KiesGroep, where it lets verplaatsLeden skip a second
        // upgrade and open of the members' table. It is reset on an exception too, since a later
        // mode change must always do the full work.
        m_ledenNetGeopend = true;
        try {
            KiesGroep(m_ctx.hoofd.GetGroep());
        } catch (...) {
            m_ledenNetGeopend = false;
            throw;
        }
        m_ledenNetGeopend = false;
    }
    if (m_eersteActivering)
        ControleerSeizoensstart(toonOudeVluchten);
    bool einde = !ControleerRekenprogramma();
    // Runs even when the calculator is missing, so that an update can still be offered then. Its
    // result can only set einde, never clear it.
    if (StartNuwer())
        einde = true;
    return einde;
}
