// The money settings: standard costs ("Kosten.cfg"), poule levels and stakes
// ("QXPOULOM.CFG") and the payouts per poule ("PoulUit.cfg").
#include "frame/instellingen.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/datmod.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMap>

#include <cstring>

#include <utility>

namespace PoulBestand {

// The position in this list is the kind number, while "PoulUit.cfg" holds the text.
// LeesPoulUitkering looks the text up and pouleRegel writes it back, so rewording an entry makes
// existing lines read as kind 0, and reordering changes what stored numbers mean. An entry must
// fit in 15 columns.
const QStringList &Uitkeringssoorten()
{
    static const QStringList soorten{QStringLiteral("Niet uitkeren"), QStringLiteral("1 op n"),
                                     QStringLiteral("Percentages"),   QStringLiteral("Vaste bedragen"),
                                     QStringLiteral("Datum"),         QStringLiteral("Natura")};
    return soorten;
}

// Series numbers are the position plus one, so "2O" is 1 and "4A" is 6; 0 is left for no series.
// Each text fills exactly the two columns it has in the file.
const QStringList &Seriesoorten()
{
    static const QStringList soorten{QStringLiteral("2O"), QStringLiteral("3O"), QStringLiteral("4O"),
                                     QStringLiteral("2A"), QStringLiteral("3A"), QStringLiteral("4A")};
    return soorten;
}

} // namespace PoulBestand

namespace {

using namespace PoulBestand;

// The eight amounts of a level block in "Kosten.cfg", in file order.
const char *const kKostenvelden[] = {"InlegDuif", "InlegLiefh", "Uitslag",    "Klok",
                                     "Vracht",    "Rekenen",    "OnkostDuif", "OnkostLiefh"};
// One block is eight fields of five characters, so these two constants and kKostenvelden have to
// change together.
constexpr int kKostenBlok = 40;
constexpr int kKostenVeld = 5;

const QString kSpatie = QStringLiteral(" ");

QString dataPad(const QString &naam)
{
    return resolveIgnoringCase(FileNames::DataFolder, naam);
}

QString tweeCijfers(int n)
{
    return VulLinksAan(QString::number(n), 2, QStringLiteral("0"));
}

// Cuts every leading character up to and including the space, so tabs and control characters go as
// well; a blank text becomes empty.
QString linksGetrimd(const QString &tekst)
{
    qsizetype i = 0;
    while (i < tekst.size() && tekst[i] <= QLatin1Char(' '))
        ++i;
    return tekst.mid(i);
}

// A parameter of the payout file: the digits without leading zeros, "0" for
// anything that is not all digits.
QString pouleParameter(const QString &veld)
{
    const QString t = linksGetrimd(veld);
    if (!IsNumeriek(t))
        return QStringLiteral("0");
    // The loop stops before the last character, so "000120" becomes "120" and "000000" stays "0"
    // instead of becoming empty.
    qsizetype i = 0;
    while (i + 1 < t.size() && t[i] == QLatin1Char('0'))
        ++i;
    return t.mid(i);
}

// A value that does not fit its column would shift every later field of the
// line, so the file is not written; the texts say which value and why.
class Breedtecontrole
{
public:
    // Meant to be fed every value first and asked once at the end: getal and tekst only collect,
    // and controleer throws one error that lists all of them. Call controleer before writing.
    explicit Breedtecontrole(QString bestand) : m_bestand(std::move(bestand)) {}
    void getal(const QString &wat, qint64 waarde, int cijfers)
    {
        // The first value that no longer fits: 5 digits give 100000, so 99999 is the highest one
        // allowed.
        qint64 grens = 1;
        for (int i = 0; i < cijfers; ++i)
            grens *= 10;
        if (waarde < 0 || waarde >= grens)
            m_fouten << QStringLiteral("%1: %2 (toegestaan: 0 tot en met %3)")
                            .arg(wat, QString::number(waarde), QString::number(grens - 1));
    }
    void tekst(const QString &wat, const QString &waarde, int breedte)
    {
        // All texts go into one arg call, which fills the places in a single pass, so a "%1" typed
        // by the user is not filled in itself.
        if (waarde.size() > breedte)
            m_fouten << QStringLiteral("%1: \"%2\" (ten hoogste %3 tekens)").arg(wat, waarde, QString::number(breedte));
    }
    void controleer() const
    {
        if (m_fouten.isEmpty())
            return;
        throw KorvelError(QStringLiteral("Het bestand \"%1\" is niet opgeslagen, omdat deze waarden niet in hun "
                                         "kolom passen:\n\n%2\n\nPas de waarden aan en sla opnieuw op.")
                              .arg(m_bestand, m_fouten.join(QLatin1Char('\n'))));
    }

private:
    QString m_bestand;
    QStringList m_fouten;
};

// The arrays per poule are indexed with the poule number itself, so this check must come before
// each access with a number from outside.
bool isPoule(int poule)
{
    return poule >= 1 && poule <= AantalPoules;
}

// The layouts of the tables and the lines their rows are made from, as one
// number kept in each table's file (never 0, the number of a new file).
qint32 vulStempel(std::initializer_list<const Table *> tabellen, const QStringList &regels)
{
    // Hashing the layouts as well as the lines means that a changed field, key or index also gives
    // another stamp, and so a refill, even when the config file is the same.
    QCryptographicHash h(QCryptographicHash::Sha1);
    // What the fill below puts in beside the lines.
    h.addData(QByteArray::number(AantalNiveaus) + ' ' + QByteArray::number(AantalPoules) + '\n');
    for (const Table *t : tabellen) {
        const TableDef &def = t->definition();
        for (const FieldDef &f : def.fields)
            h.addData(f.name.toUtf8() + ' ' + QByteArray::number(int(f.type)) + ' ' + QByteArray::number(f.size) + ';');
        h.addData(def.primaryKey.join(QLatin1Char(',')).toUtf8() + '\n');
        for (const IndexDef &i : def.indexes)
            h.addData(i.name.toUtf8() + ' ' + i.fields.join(QLatin1Char(',')).toUtf8() +
                      (i.caseInsensitive ? " i;" : ";"));
        h.addData("\n");
    }
    for (const QString &r : regels)
        h.addData(r.toUtf8() + '\n');
    const QByteArray d = h.result();
    // The first four bytes of the hash become the stamp. A 0 is moved to 1, because 0 is also what
    // vergeetStempel sets for an edited table.
    qint32 stempel = 0;
    std::memcpy(&stempel, d.constData(), sizeof stempel);
    return stempel == 0 ? 1 : stempel;
}

// True, with the table open, when its file was filled under this stamp and
// not opened for editing since; else the table is closed.
bool gevuldOnder(Table &t, qint32 stempel)
{
    if (!t.exists())
        return false;
    // A table that cannot be opened or read counts as not filled: the error is swallowed, the
    // table closed, and the caller builds it anew.
    try {
        t.open();
        if (t.fileStamp() == stempel)
            return true;
    } catch (const TableError &) {}
    t.close();
    return false;
}

// The stamp of a table opened for editing is dropped.
void vergeetStempel(Table &t)
{
    // Edited rows may differ from the config file. With the old stamp still in place, gevuldOnder
    // would take them for rows read from that file. A stamp that is already 0 is not written
    // again.
    if (t.isOpen() && t.fileStamp() != 0)
        t.setFileStamp(0);
}

// Shared by the accessors at the end: a number outside 1 to AantalPoules gives 0 or an empty
// string instead of an access outside the range.
template <typename T>
T perPoule(const Instellingen::PerPoule<T> &reeks, int poule)
{
    return isPoule(poule) ? reeks[std::size_t(poule)] : T{};
}

} // namespace

// ----- Kosten.cfg -----------------------------------------------------------

void Instellingen::TabellenInBewerking()
{
    // Covers the tables filled from "Kosten.cfg" and "QXPOULOM.CFG"; the payouts live in arrays
    // and have no stamp. A closed table is skipped, so call this while the tables are open.
    for (Table *t : {&m_dm.tbStdKosten, &m_dm.tbPoulNivs, &m_dm.tbPoulInleg})
        vergeetStempel(*t);
}

// Cuts the first line of the file into amounts per level, makes a stamp from them, and then either
// keeps the table that carries this stamp or builds it again.
void Instellingen::LeesKosten()
{
    // The file is read first: one that cannot be read leaves the table as it was.
    QString regel;
    const QString bestand = findIgnoringCase(FileNames::DataFolder, FileNames::KostenCfg);
    if (!bestand.isEmpty()) {
        const QStringList regels = readLines(bestand);
        if (!regels.isEmpty())
            regel = regels.first();
    }
    // The amounts of each level; a field the line lacks is 0.
    std::array<std::array<int, 8>, AantalNiveaus> bedragen{};
    QStringList rijen;
    for (int niveau = 1; niveau <= AantalNiveaus; ++niveau) {
        std::array<int, 8> &b = bedragen[std::size_t(niveau - 1)];
        for (int j = 0; j < 8; ++j) {
            // Level 11, field 2 starts at 10 * 40 + 2 * 5 = 410, counted from 0. Past the end of
            // the line, mid gives an empty text.
            const QString stuk = regel.mid((niveau - 1) * kKostenBlok + j * kKostenVeld, kKostenVeld);
            // This skips the defaults below too: with a missing or empty file, levels 11 and 14
            // get zeros, not 120, 200 and 25.
            if (stuk.isEmpty())
                continue;
            // A field of the line that is not a number, or that the table cannot hold, counts as 0.
            int waarde = TekstNaarGetal(stuk);
            if (waarde > 32767)
                waarde = 0;
            // The defaults come after the upper limit, so a value that is too large is first made
            // 0 and then replaced. A 0 that stands in the file for one of these three fields is
            // replaced as well.
            if (niveau == 11 && j == 0 && waarde == 0)
                waarde = 120;
            if (niveau == 11 && j == 2 && waarde == 0)
                waarde = 200;
            if (niveau == 14 && j == 0 && waarde == 0)
                waarde = 25;
            b[std::size_t(j)] = waarde;
        }
        // The rows for the stamp are made from the final amounts, so a changed default also leads
        // to a refill.
        QString rij;
        for (int w : b)
            rij += QString::number(w) + QLatin1Char(' ');
        rijen << rij;
    }

    Table &t = m_dm.tbStdKosten;
    // The data source stays off while the table is closed and possibly rebuilt, and goes on again
    // once the table stands at its first row.
    m_dm.dsStdKosten.setEnabled(false);
    t.close();
    // The start keeps a table filled with the same amounts.
    const qint32 stempel = vulStempel({&t}, rijen);
    // Without m_houdGevuldeTabellen the stamp is not even looked at and the table is always
    // rebuilt. When gevuldOnder returns true, it has already opened the table.
    if (!(m_houdGevuldeTabellen && gevuldOnder(t, stempel))) {
        t.create(true);
        t.open();
        TableTransaction tx({&t});
        for (int niveau = 1; niveau <= AantalNiveaus; ++niveau) {
            t.insert();
            t.setValue(QStringLiteral("Niveau"), niveau);
            for (int j = 0; j < 8; ++j)
                t.setValue(QString::fromLatin1(kKostenvelden[j]), bedragen[std::size_t(niveau - 1)][std::size_t(j)]);
            t.post();
        }
        // Set after the last row and before the commit, so a fill that throws halfway never gets a
        // matching stamp.
        t.setFileStamp(stempel);
        tx.commit();
    }
    t.first();
    m_dm.dsStdKosten.setEnabled(true);
}

// Copies the table to memory, puts table and data source back as they were, and only then checks
// and writes, so a refused save leaves both in their earlier state.
void Instellingen::SchrijfKosten()
{
    Table &t = m_dm.tbStdKosten;
    const bool wasOpen = t.isOpen();
    const bool bronAan = m_dm.dsStdKosten.isEnabled();
    m_dm.dsStdKosten.setEnabled(false);
    if (!wasOpen)
        t.open();

    // Each level's block stands at its own level's place; a level without a
    // row is written as zeros, so no later level moves up.
    QMap<int, std::array<int, 8>> bedragen;
    // The map is keyed by level, so the order of the rows does not matter; of two rows with the
    // same level the last one counts.
    for (t.first(); !t.eof(); t.next()) {
        std::array<int, 8> b{};
        for (int j = 0; j < 8; ++j)
            b[std::size_t(j)] = t.integer(QString::fromLatin1(kKostenvelden[j]));
        bedragen.insert(t.integer(QStringLiteral("Niveau")), b);
    }
    t.first();
    if (!wasOpen)
        t.close();
    m_dm.dsStdKosten.setEnabled(bronAan);

    Breedtecontrole controle(FileNames::KostenCfg);
    QString regel;
    for (int niveau = 1; niveau <= AantalNiveaus; ++niveau) {
        const std::array<int, 8> b = bedragen.value(niveau, std::array<int, 8>{});
        for (int j = 0; j < 8; ++j) {
            // The check gets the raw number and the line gets the padded one: 120 becomes "00120",
            // while 100000 is reported.
            controle.getal(QStringLiteral("niveau %1, %2").arg(niveau).arg(QString::fromLatin1(kKostenvelden[j])),
                           b[std::size_t(j)], kKostenVeld);
            regel += VulLinksAan(QString::number(b[std::size_t(j)]), kKostenVeld, QStringLiteral("0"));
        }
    }
    controle.controleer();
    // All levels go on one single line, and LeesKosten reads no further than that first line.
    writeLinesIfChanged(dataPad(FileNames::KostenCfg), {regel});
}

// ----- QXPOULOM.CFG ----------------------------------------------------------

QStringList Instellingen::VoegZLUNiveausIn(const QStringList &regels)
{
    // Gives the lines before "N11" followed by the lines of the ZLU file. The repair call comes
    // before the search, so that a file it puts in place is found.
    HerstelPoulOmZLUCfg(m_sjabloon);
    const QString bestand = findIgnoringCase(FileNames::DataFolder, FileNames::PoulOmZLUCfg);
    QStringList zlu;
    bool gelezen = false;
    if (!bestand.isEmpty()) {
        // A file that exists but cannot be read is treated like a missing one. The separate flag
        // is needed because a readable empty file also leaves zlu empty.
        try {
            zlu = readLines(bestand);
            gelezen = true;
        } catch (const FileError &) {}
    }
    if (!gelezen) {
        // Dropping the old levels from 11 on without the template's would
        // lose them at the next save.
        m_messages.inform(QStringLiteral("Het bestand \"%1\" ontbreekt en kan niet uit \"%2\" worden gehaald.\n\n"
                                         "De poule-instellingen worden niet aangevuld met de ZLU-niveaus.")
                              .arg(FileNames::PoulOmZLUCfg, FileNames::EmptFilRes),
                          QStringLiteral("Waarschuwing!"), MessageService::Kind::Warning);
        return regels;
    }
    QStringList nieuw;
    for (const QString &regel : regels) {
        // Everything from level 11 on is dropped, so the ZLU lines take its place. If no line
        // starts with "N11", all lines stay and the ZLU lines follow them; for a level found twice
        // the later lines win when the tables are filled.
        if (regel.startsWith(QLatin1String("N11")))
            break;
        nieuw << regel;
    }
    return nieuw + zlu;
}

// Works in two passes: first every level and poule gets a default row, then the lines of the file
// overwrite them. A short or empty file therefore still gives complete tables.
void Instellingen::vulPoultabellen(const QStringList &regels, qint32 stempel)
{
    Table &nivs = m_dm.tbPoulNivs;
    Table &inleg = m_dm.tbPoulInleg;
    nivs.close();
    inleg.close();
    nivs.create(true);
    nivs.open();
    inleg.create(true);
    inleg.open();

    TableTransaction tx({&nivs, &inleg});
    for (int n = 1; n <= AantalNiveaus; ++n) {
        nivs.insert();
        nivs.setValue(QStringLiteral("Niveau"), n);
        nivs.setValue(QStringLiteral("Omschrijving"),
                      QStringLiteral("Niveau") + VulLinksAan(QString::number(n), 3, kSpatie));
        // This 27 is for a level without an N line; a level that has one with an unreadable number
        // gets 25 below.
        nivs.setValue(QStringLiteral("AantalPoules"), 27);
        nivs.post();
        for (int p = 1; p <= AantalPoules; ++p) {
            inleg.insert();
            inleg.setValue(QStringLiteral("Niveau"), n);
            inleg.setValue(QStringLiteral("Poule"), p);
            inleg.setValue(QStringLiteral("Omschrijving"), QStringLiteral("P") + tweeCijfers(p));
            inleg.setValue(QStringLiteral("Inleg"), 0);
            inleg.post();
        }
    }

    // Holds the level of the last N line, because a P line names only its poule. The order of the
    // lines therefore matters, and P lines before the first N line are ignored.
    int niveau = 0;
    for (const QString &regel : regels) {
        const QChar soort = regel.isEmpty() ? QChar() : regel[0];
        if (soort == QLatin1Char('N')) {
            const QString nr = Kolomtekst(regel, 2, 3);
            // An unreadable number sets the level to 0, so the P lines that follow are skipped
            // instead of landing in the previous level.
            niveau = IsNumeriek(nr) ? nr.toInt() : 0;
            if (niveau <= 0)
                continue;
            // The default row is usually there and is edited; a level above AantalNiveaus gets a
            // new row. With repeated lines the last one wins.
            if (nivs.findKey({niveau}))
                nivs.edit();
            else
                nivs.insert();
            const QString aantal = Kolomtekst(regel, 18, 19);
            nivs.setValue(QStringLiteral("Niveau"), niveau);
            // Columns count from 1 and include both ends: number in 2-3, name in 6-15, count in
            // 18-19, as SchrijfPoulOmCfg lays them out.
            nivs.setValue(QStringLiteral("Omschrijving"), Kolomtekst(regel, 6, 15));
            nivs.setValue(QStringLiteral("AantalPoules"), IsNumeriek(aantal) ? aantal.toInt() : 25);
            nivs.post();
        } else if (soort == QLatin1Char('P') && niveau > 0) {
            const QString nr = Kolomtekst(regel, 2, 3);
            const int poule = IsNumeriek(nr) ? nr.toInt() : 0;
            if (poule <= 0)
                continue;
            if (inleg.findKey({niveau, poule}))
                inleg.edit();
            else
                inleg.insert();
            // Leading blanks are cut first, so that an amount padded with spaces can pass the
            // digit test; anything else that is not a number becomes 0.
            const QString bedrag = linksGetrimd(Kolomtekst(regel, 13, 17));
            inleg.setValue(QStringLiteral("Niveau"), niveau);
            inleg.setValue(QStringLiteral("Poule"), poule);
            inleg.setValue(QStringLiteral("Omschrijving"), Kolomtekst(regel, 6, 11));
            inleg.setValue(QStringLiteral("Inleg"), IsNumeriek(bedrag) ? bedrag.toInt() : 0);
            inleg.post();
        }
    }
    // Both tables get the same stamp, as LeesPoulOmCfg keeps them only as a pair.
    nivs.setFileStamp(stempel);
    inleg.setFileStamp(stempel);
    tx.commit();
}

// Reads and completes the lines, fills or keeps the two tables, and builds both level lists from
// the result. With no file found, the tables hold just the defaults.
void Instellingen::LeesPoulOmCfg()
{
    // The file is read first: one that cannot be read leaves the tables as they were.
    HerstelPoulOmCfg(m_sjabloon);
    const QString bestand = findIgnoringCase(FileNames::DataFolder, FileNames::PoulOmCfg);
    QStringList regels;
    if (!bestand.isEmpty()) {
        regels = readLines(bestand);
        // Fewer than 450 lines is taken as a file without the ZLU levels. The completed lines go
        // only into the tables here; SchrijfPoulOmCfg brings them into the file.
        if (regels.size() < 450)
            regels = VoegZLUNiveausIn(regels);
    }

    Table &nivs = m_dm.tbPoulNivs;
    Table &inleg = m_dm.tbPoulInleg;

    m_dm.dsPoulNivs.setEnabled(false);
    nivs.close();
    // The link to the current level is taken off before filling, since rows of all levels are
    // searched and added; it is put back at the end.
    inleg.setMasterSource(nullptr, {});
    m_dm.dsPoulInleg.setEnabled(false);
    inleg.close();
    inleg.setIndexName(QString());
    // Columns 4 to 33 follow the "K  " that SchrijfPoulOmCfg writes. The last K line counts, and
    // without one PoulKop keeps its value.
    for (const QString &regel : std::as_const(regels))
        if (regel.startsWith(QLatin1Char('K')))
            PoulKop = Kolomtekst(regel, 4, 33);
    // If the levels match but the stakes do not, tbPoulNivs is already open at that point;
    // vulPoultabellen closes both before it rebuilds them.
    const qint32 stempel = vulStempel({&nivs, &inleg}, regels);
    // The start keeps tables filled from the same lines.
    if (!(m_houdGevuldeTabellen && gevuldOnder(nivs, stempel) && gevuldOnder(inleg, stempel)))
        vulPoultabellen(regels, stempel);

    // Both lists follow the order of the level table, because saving takes a list position plus
    // one as the level number.
    cbVrachtkostenNiveau.Items.clear();
    cbSamenspelNiveau.Items.clear();
    for (nivs.first(); !nivs.eof(); nivs.next()) {
        cbVrachtkostenNiveau.Items << nivs.str(QStringLiteral("Omschrijving"));
        cbSamenspelNiveau.Items << nivs.str(QStringLiteral("Omschrijving"));
    }
    // Refilled lists have no item selected until the levels read select theirs.
    cbVrachtkostenNiveau.ItemIndex = -1;
    cbSamenspelNiveau.ItemIndex = -1;

    inleg.setMasterSource(&m_dm.dsPoulNivs, {QStringLiteral("Niveau")});
    nivs.first();
    inleg.first();
    m_dm.dsPoulNivs.setEnabled(true);
    m_dm.dsPoulInleg.setEnabled(true);
}

void Instellingen::SchrijfPoulOmCfg()
{
    Table &nivs = m_dm.tbPoulNivs;
    Table &inleg = m_dm.tbPoulInleg;

    // These states are needed only when the check or the write fails; after a successful save both
    // sources are switched on whatever they were.
    const bool nivsBron = m_dm.dsPoulNivs.isEnabled();
    const bool inlegBron = m_dm.dsPoulInleg.isEnabled();
    m_dm.dsPoulNivs.setEnabled(false);
    m_dm.dsPoulInleg.setEnabled(false);
    nivs.open();
    inleg.close();
    inleg.setIndexName(QString());
    inleg.open();

    struct Niveau
    {
        QString naam;
        int aantal = 0;
    };
    struct Poule
    {
        QString naam;
        qint64 inleg = 0;
    };
    // Keyed by level, and by level and poule, so the output runs in fixed order and a missing row
    // is simply not found.
    QMap<int, Niveau> niveaus;
    QMap<std::pair<int, int>, Poule> poules;
    for (nivs.first(); !nivs.eof(); nivs.next())
        niveaus.insert(nivs.integer(QStringLiteral("Niveau")),
                       {nivs.str(QStringLiteral("Omschrijving")), nivs.integer(QStringLiteral("AantalPoules"))});
    for (inleg.first(); !inleg.eof(); inleg.next())
        poules.insert({inleg.integer(QStringLiteral("Niveau")), inleg.integer(QStringLiteral("Poule"))},
                      {inleg.str(QStringLiteral("Omschrijving")), inleg.integer(QStringLiteral("Inleg"))});

    Breedtecontrole controle(FileNames::PoulOmCfg);
    // The 14 in these lines is fixed text and does not follow AantalNiveaus.
    QStringList regels{QStringLiteral("K  ") + PoulKop, QStringLiteral(";  Aantal niveaus in het programma"),
                       QStringLiteral(";   |         (maximaal 14)"), QStringLiteral("A01 14  "),
                       QStringLiteral(";  Eerste niveau moet altijd vereniging zijn !!! ")};
    // Gets an entry for every level, empty when the row is missing, so that position n - 1 keeps
    // standing for level n.
    QStringList namen;
    for (int n = 1; n <= AantalNiveaus; ++n) {
        const auto nv = niveaus.constFind(n);
        const QString naam = nv != niveaus.cend() ? nv->naam : QString();
        // A missing level gives an empty count that is padded like the others and has nothing to
        // check.
        const QString aantal = nv != niveaus.cend() ? QString::number(nv->aantal) : QString();
        if (nv != niveaus.cend())
            controle.getal(QStringLiteral("aantal poules van niveau %1").arg(n), nv->aantal, 2);
        namen << naam;
        // Lines starting with ";" are only a ruler for people; vulPoultabellen skips them. Level 3
        // with 27 poules becomes "N03", two spaces, the name in ten columns, two spaces and "27".
        regels << QStringLiteral(";     niv.naam  aant.poules") << QStringLiteral(";    |--------|  ||  ")
               << QStringLiteral("N") + tweeCijfers(n) + QStringLiteral("  ") + VulRechts(QString(), naam, 10, kSpatie) +
                      QStringLiteral("  ") + VulLinksAan(aantal, 2, QStringLiteral("0"))
               << QStringLiteral(";    omschr inleg ") << QStringLiteral(";    |----| |---|");
        for (int p = 1; p <= AantalPoules; ++p) {
            const auto pl = poules.constFind({n, p});
            const QString pnaam = pl != poules.cend() ? pl->naam : QString();
            const qint64 bedrag = pl != poules.cend() ? pl->inleg : 0;
            // Five digits, so at most 99999 eurocent. A stake of 250 for poule 7 gives a line that
            // begins with "P07" and ends with "00250" in columns 13 to 17.
            controle.getal(QStringLiteral("inleg van poule %1 op niveau %2 (eurocent)").arg(p).arg(n), bedrag, 5);
            regels << QStringLiteral("P") + tweeCijfers(p) + QStringLiteral("  ") +
                          VulRechts(QString(), pnaam, 6, kSpatie) + QLatin1Char(' ') +
                          VulLinksAan(QString::number(bedrag), 5, QStringLiteral("0"));
        }
    }

    nivs.first();
    inleg.first();
    // All values are checked before the file is touched. On an error the sources get their earlier
    // state back, and the lists and level numbers are not changed.
    try {
        controle.controleer();
        for (QString &r : regels)
            r = LinksUitgelijndOngeknipt(r, RegelbreedtePoulOm);
        writeLinesIfChanged(dataPad(FileNames::PoulOmCfg), regels);
    } catch (...) {
        m_dm.dsPoulNivs.setEnabled(nivsBron);
        m_dm.dsPoulInleg.setEnabled(inlegBron);
        throw;
    }

    // The lists are filled anew from the levels written; each keeps its
    // level, or gets the first when it had none.
    VrachtkostenNiveauNummer = cbVrachtkostenNiveau.ItemIndex + 1;
    // Position 2 is level 3, and no selection, -1, becomes 0. The numbers are taken before the
    // lists are replaced.
    SamenspelNiveauNummer = cbSamenspelNiveau.ItemIndex + 1;
    cbVrachtkostenNiveau.Items = namen;
    cbSamenspelNiveau.Items = namen;
    selecteerNiveaus();
    if (cbVrachtkostenNiveau.ItemIndex < 0)
        cbVrachtkostenNiveau.ItemIndex = 0;
    if (cbSamenspelNiveau.ItemIndex < 0)
        cbSamenspelNiveau.ItemIndex = 0;
    m_dm.dsPoulNivs.setEnabled(true);
    m_dm.dsPoulInleg.setEnabled(true);
}

// ----- PoulUit.cfg -------------------------------------------------------------

QString Instellingen::PoulUitkeringsbestand() const
{
    // Mode S has its own payout file in the data folder of that mode; the other modes use the
    // common one. Reading and writing both get their path here, so they cannot drift apart.
    const QString map = m_modus.GetGroep() == QLatin1String("S") ? m_modus.GetDatamap() : FileNames::DataFolder;
    return resolveIgnoringCase(map, FileNames::PoulUitCfg);
}

// Overwrites the payouts of the poules that have a line in the file; a poule without a usable line
// keeps the values it had. A repeated line wins over the earlier one.
void Instellingen::LeesPoulUitkering()
{
    HerstelPoulUitCfg(m_sjabloon);
    const QString pad = PoulUitkeringsbestand();
    if (!QFileInfo::exists(pad))
        return; // the payouts keep their values; the next save writes the file

    for (const QString &regel : readLines(pad)) {
        if (!regel.startsWith(QLatin1Char('P')))
            continue;
        const QString nr = Kolomtekst(regel, 2, 3);
        if (!IsNumeriek(nr))
            continue;
        const int p = nr.toInt();
        if (!isPoule(p))
            continue;
        const std::size_t i = std::size_t(p);
        // The columns must match pouleRegel: code in 5, series in 7-8, "S" or "D" in 9, kind in
        // 12-26, then six fields of six characters that start every seven columns from 28.
        UitkeringsCode[i] = Kolomtekst(regel, 5, 5);
        // indexOf gives -1 for an unknown text, so that becomes 0, no series, and "3O" becomes 2.
        const int serie = int(Seriesoorten().indexOf(Kolomtekst(regel, 7, 8))) + 1;
        SerieSoort[i] = serie;
        // Only an "S" beside a known series gives 1; a "D", a blank or a line without series gives
        // 0.
        SerieInlegPer[i] = serie != 0 && Kolomtekst(regel, 9, 9) == QLatin1String("S") ? 1 : 0;
        // The text is padded to 15 columns in the file, so the blanks at the end go before the
        // lookup. An unknown text gives -1, which is raised to 0, "Niet uitkeren".
        UitkeringsSoort[i] = std::max<int>(0, int(Uitkeringssoorten().indexOf(RechtsGetrimd(Kolomtekst(regel, 12, 26)))));
        UitkeringParam1[i] = pouleParameter(Kolomtekst(regel, 28, 33));
        UitkeringParam2[i] = pouleParameter(Kolomtekst(regel, 35, 40));
        UitkeringParam3[i] = pouleParameter(Kolomtekst(regel, 42, 47));
        UitkeringParam4[i] = pouleParameter(Kolomtekst(regel, 49, 54));
        UitkeringParam5[i] = pouleParameter(Kolomtekst(regel, 56, 61));
        Waarborg[i] = pouleParameter(Kolomtekst(regel, 63, 68));
    }
}

// Builds the line that LeesPoulUitkering takes apart. The caller must pass a number from 1 to
// AantalPoules, as there is no check here, and must have checked the widths.
QString Instellingen::pouleRegel(int poule) const
{
    const std::size_t i = std::size_t(poule);
    const int serie = SerieSoort[i];
    // Without a valid series the three columns become "0 " and a blank, which read back as series
    // 0.
    const bool metSerie = serie >= 1 && serie <= 6;
    const int soort = UitkeringsSoort[i] >= 0 && UitkeringsSoort[i] <= 5 ? UitkeringsSoort[i] : 0;
    // An empty code still takes its one column, else all fields after it would move one place to
    // the left.
    const QString code = UitkeringsCode[i].isEmpty() ? QStringLiteral(" ") : UitkeringsCode[i];
    auto param = [](const QString &p) { return VulLinksAan(p, 6, QStringLiteral(" ")); };
    // Poule 7 with code "U", series 2, SerieInlegPer 0 and kind 1 starts as "P07 U 3OD  1 op n";
    // the parameters follow from column 28, aligned right.
    return QStringLiteral("P") + tweeCijfers(poule) + QLatin1Char(' ') + code + QLatin1Char(' ') +
           (metSerie ? Seriesoorten()[serie - 1] : QStringLiteral("0 ")) +
           (metSerie ? (SerieInlegPer[i] == 1 ? QStringLiteral("S") : QStringLiteral("D")) : QStringLiteral(" ")) +
           QStringLiteral("  ") + VulRechts(QString(), Uitkeringssoorten()[soort], 15, kSpatie) + QLatin1Char(' ') +
           param(UitkeringParam1[i]) + QLatin1Char(' ') + param(UitkeringParam2[i]) + QLatin1Char(' ') +
           param(UitkeringParam3[i]) + QLatin1Char(' ') + param(UitkeringParam4[i]) + QLatin1Char(' ') +
           param(UitkeringParam5[i]) + QLatin1Char(' ') + param(Waarborg[i]);
}

void Instellingen::SchrijfPoulUitkering()
{
    const QString groep = m_modus.GetGroep();
    // In the other modes nothing is written and no error is given.
    if (groep != QLatin1String("V") && groep != QLatin1String("S"))
        return;

    Breedtecontrole controle(FileNames::PoulUitCfg);
    QStringList regels{QStringLiteral(";   U Ser.  Uitkeringsrt   Param1 Param2 Param3 Param4 Param5 Waarbo"),
                       QStringLiteral(";     |--| |-------------| |----| |----| |----| |----| |----| |----|")};
    // Every poule that can be loaded is written, also those above the 27 a
    // level starts with.
    for (int p = 1; p <= AantalPoules; ++p) {
        const std::size_t i = std::size_t(p);
        // The code has only column 5, so two characters would already shift the line.
        controle.tekst(QStringLiteral("code van poule %1").arg(p), UitkeringsCode[i], 1);
        const std::array<const QString *, 5> params{&UitkeringParam1[i], &UitkeringParam2[i], &UitkeringParam3[i],
                                                    &UitkeringParam4[i], &UitkeringParam5[i]};
        // Pointers avoid copying the texts; k + 1 gives the parameter number that the message
        // shows.
        for (int k = 0; k < 5; ++k)
            controle.tekst(QStringLiteral("parameter %1 van poule %2").arg(k + 1).arg(p), *params[std::size_t(k)], 6);
        controle.tekst(QStringLiteral("gewaarborgde inleg van poule %1 (eurocent)").arg(p), Waarborg[i], 6);
        regels << pouleRegel(p);
    }
    // Throws before the write when any poule has a value that is too wide, so the file is written
    // with all poules or not at all.
    controle.controleer();
    for (QString &r : regels)
        r = LinksUitgelijndOngeknipt(r, RegelbreedtePoulUit);
    writeLinesIfChanged(PoulUitkeringsbestand(), regels);
}

// Sets the kind and puts all five parameters to "0", because their meaning depends on the kind: a
// percentage must not live on as an amount. Code, series and Waarborg stay. The kind is stored as
// given; pouleRegel writes one outside 0 to 5 as 0.
bool Instellingen::ZetUitkeringsSoort(int poule, int soort)
{
    if (!isPoule(poule))
        return false;
    const std::size_t i = std::size_t(poule);
    UitkeringsSoort[i] = soort;
    for (PerPoule<QString> *param :
         {&UitkeringParam1, &UitkeringParam2, &UitkeringParam3, &UitkeringParam4, &UitkeringParam5})
        (*param)[i] = QStringLiteral("0");
    return true;
}

// Gives the array itself, not a copy, so the caller can assign to it. There is no default, so a
// compiler can warn about a new field that is not handled; Waarborg leaves the switch for the
// shared return.
Instellingen::PerPoule<QString> &Instellingen::uitkeringsReeks(Uitkeringsveld veld)
{
    switch (veld) {
    case Uitkeringsveld::Code:
        return UitkeringsCode;
    case Uitkeringsveld::Param1:
        return UitkeringParam1;
    case Uitkeringsveld::Param2:
        return UitkeringParam2;
    case Uitkeringsveld::Param3:
        return UitkeringParam3;
    case Uitkeringsveld::Param4:
        return UitkeringParam4;
    case Uitkeringsveld::Param5:
        return UitkeringParam5;
    case Uitkeringsveld::Waarborg:
        break;
    }
    return Waarborg;
}

// Stores the text unchecked, and ignores a poule out of range; ControleerUitkeringswaarde is the
// separate test for digits.
void Instellingen::ZetUitkeringsveld(int poule, Uitkeringsveld veld, const QString &tekst)
{
    if (isPoule(poule))
        uitkeringsReeks(veld)[std::size_t(poule)] = tekst;
}

// Takes 0 for no series, or the position in Seriesoorten plus one.
void Instellingen::ZetSerieSoort(int poule, int soort)
{
    if (isPoule(poule))
        SerieSoort[std::size_t(poule)] = soort;
}

// 1 is written as "S" and any other value as "D", but only if the poule has a series.
void Instellingen::ZetSerieInlegPer(int poule, int per)
{
    if (isPoule(poule))
        SerieInlegPer[std::size_t(poule)] = per;
}

// Returns the text to go on with. A numeric text comes back unchanged and is not stored here; for
// any other text a message is shown, and "0" is both stored and returned.
QString Instellingen::ControleerUitkeringswaarde(int poule, Uitkeringsveld veld, const QString &tekst)
{
    if (IsNumeriek(tekst))
        return tekst;
    m_messages.showMessage(QStringLiteral("Ongeldige waarde"));
    const QString nul = QStringLiteral("0");
    ZetUitkeringsveld(poule, veld, nul);
    return nul;
}

// Works on the current row of the stakes table, so the caller has to stand on the right poule.
// True means that a row was posted.
bool Instellingen::WijzigPouleInleg(const QString &omschrijving, const QString &inleg)
{
    Table &t = m_dm.tbPoulInleg;
    if (!t.isOpen() || !t.hasRow())
        return false;
    // Compared as text, before edit, so an unchanged row is never put into edit state.
    if (omschrijving == t.str(QStringLiteral("Omschrijving")) && inleg == t.str(QStringLiteral("Inleg")))
        return false;
    try {
        t.edit();
        t.setValue(QStringLiteral("Omschrijving"), omschrijving);
        // toLongLong gives 0 for a text that is not a number.
        t.setValue(QStringLiteral("Inleg"), inleg.toLongLong());
        t.post();
    } catch (const TableError &) {
        // Ends the edit before the error goes on, so the table is not left with a half-changed
        // row.
        t.cancel();
        throw;
    }
    return true;
}

// ----- accessors ---------------------------------------------------------------

int Instellingen::GetUitkeringsSoort(int poule) const
{
    // For a poule out of range this 0 is the same as "Niet uitkeren".
    return perPoule(UitkeringsSoort, poule);
}
QString Instellingen::GetUitkeringParam1(int poule) const
{
    // The text as stored; an empty one rather than "0" for a poule out of range, as for the other
    // parameters.
    return perPoule(UitkeringParam1, poule);
}
QString Instellingen::GetUitkeringParam2(int poule) const
{
    return perPoule(UitkeringParam2, poule);
}
QString Instellingen::GetUitkeringParam3(int poule) const
{
    return perPoule(UitkeringParam3, poule);
}
QString Instellingen::GetUitkeringParam4(int poule) const
{
    return perPoule(UitkeringParam4, poule);
}
QString Instellingen::GetUitkeringParam5(int poule) const
{
    return perPoule(UitkeringParam5, poule);
}
QString Instellingen::GetWaarborg(int poule) const
{
    return perPoule(Waarborg, poule);
}
int Instellingen::GetSerieSoort(int poule) const
{
    // 0 means no series as well as a poule out of range.
    return perPoule(SerieSoort, poule);
}
int Instellingen::GetSerieInlegPer(int poule) const
{
    return perPoule(SerieInlegPer, poule);
}
QString Instellingen::GetUitkeringsCode(int poule) const
{
    return perPoule(UitkeringsCode, poule);
}
