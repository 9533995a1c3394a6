/*
 * Builds the report list as plain text lines: a heading block, the column header, then numbered
 * bird lines read from the computed result. Maak drives it. It first sees that the club table is
 * filled, turns the chosen division, sector or rayon into a set of club numbers, and then walks
 * the result once, keeping the rows whose club is in that set. LaadAfdSec fills the club table
 * from three text files and runs by itself at the first list. Both share that table and the loaded
 * flag, and the small helpers format single columns straight into the line being built.
 */
#include "results/meldingslijst.h"

#include "base/filenames.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/afdelingslijsten.h"
#include "frame/datmod.h"
#include "results/extrtkst.h"
#include "results/uitslaglijst.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The lines of a file of the data folder; none when it is missing.
QStringList cfgRegels(const QString &datamap, const QString &naam)
{
    // The name is matched without regard to case, so the path that is read may be spelt
    // differently from naam.
    const QString pad = findIgnoringCase(datamap, naam);
    return pad.isEmpty() ? QStringList() : readLines(pad);
}

// The distance in whole kilometres: filled with blanks on the left to at
// least minimum characters, then without its last four (the separator and
// three decimals) when it is longer than four. A fancier's later birds
// carry their order number in "Afstand", which stays as it is.
void heleKilometers(QString &regel, QStringView afstand, int minimum, int w)
{
    // With minimum 3, "123,456" becomes "123". With minimum 4 an order number "2" becomes three
    // blanks and the digit, exactly four characters, so nothing is chopped off it.
    QString a = afstand.toString().rightJustified(minimum, QLatin1Char(' '));
    if (a.size() > 4)
        a.chop(4);
    VoegVulRechtsAanToe(regel, a, w);
}

// The speed without its last four characters: "1234,567" gives "1234", while a text of four
// characters or fewer, an empty one included, comes back whole. The result is a view into the text
// passed in and must not outlive it.
QStringView heleSnelheid(QStringView snelheid)
{
    return snelheid.size() > 4 ? snelheid.left(snelheid.size() - 4) : snelheid;
}

// The marking number as the lists show it: padded with blanks on the left
// to three characters, then left in 4.
void getekende(QString &regel, QStringView nummer)
{
    // All sizes count from here, because the line already holds the columns before this one.
    const qsizetype begin = regel.size();
    regel.resize(begin + std::max<qsizetype>(0, 3 - nummer.size()), QLatin1Char(' '));
    regel += nummer.left(4);
    // At most four characters were added, so this can only lengthen the line: "7" ends as two
    // blanks, the digit and one blank, and "12345" as "1234".
    regel.resize(begin + 4, QLatin1Char(' '));
}

// The header texts are spaced by hand to match the widths used per layout in Maak, so a width
// changed there needs its header changed here. Layout 2 separates its columns with tabs instead.
// Layout 0 has no case of its own and takes the default.
QString Kolomkop(int layout)
{
    switch (layout) {
    case 1:
        return QStringLiteral(
            "  plc lidnr     naam                 plaats                  afs       mpm     ringnr       "
            "tijd  get inko");
    case 2:
        return QStringLiteral("  plc\tnaam\tplaats\tafs\tmpm\ttijd");
    case 3:
        return QStringLiteral("pc naam               plaats       mpm");
    case 4:
        return QStringLiteral(
            "  plc lidnr     naam                 plaats               afs       mpm     tijd get inko");
    default:
        return QStringLiteral("  plc naam                 plaats                afs  mpm  tijd");
    }
}

} // namespace

// "5" gives "05" and an empty text "00"; two or more characters stay as they are, since nothing is
// cut.
QString Meldingslijst::Nummer(const QString &getypt)
{
    return getypt.rightJustified(2, QLatin1Char('0'));
}

// Runs in two passes over one table: the first inserts the clubs with division and sector, the
// second adds the rayon to them or inserts the clubs still missing. The passes can't be swapped,
// because the first skips every club that already has a row.
void Meldingslijst::LaadAfdSec(const QString &datamap)
{
    Table &t = m_dm.tbAfdSec;
    t.clearFilter();
    t.close();
    t.create(true);
    t.open();
    const QStringList verAfd = cfgRegels(datamap, FileNames::VerAfd);
    const QStringList afdSec = cfgRegels(datamap, FileNames::AfdSec);
    const QStringList verRay = cfgRegels(datamap, FileNames::VerRay);

    // The lines are walked from last to first, and each insert replaces the earlier value, so the
    // first line of a division is the one that remains.
    QHash<QString, QString> sectoren; // by division, from its first line
    for (auto it = afdSec.crbegin(); it != afdSec.crend(); ++it)
        sectoren.insert(Kolomtekst(*it, kAfdSecRegel[AfdSec::Afdeling]), Kolomtekst(*it, kAfdSecRegel[AfdSec::Sector]));

    Field vernr = t.field(QStringLiteral("Vernr"));
    Field afdeling = t.field(QStringLiteral("Afdeling"));
    Field sector = t.field(QStringLiteral("Sector"));
    Field rayon = t.field(QStringLiteral("Rayon"));
    TableTransaction transactie{&t};
    for (const QString &regel : verAfd) {
        const QString club = Kolomtekst(regel, kVerAfdRegel[VerAfd::Vernr]);
        // A club listed twice keeps its first row; the key lookup also sees the rows posted
        // earlier in this loop.
        if (t.hasKey({club}))
            continue;
        const QString afd = Kolomtekst(regel, kVerAfdRegel[VerAfd::Afdeling]);
        t.insert();
        vernr.setAsString(club);
        afdeling.setAsString(afd);
        // A division without a line in the sector file gets an empty sector.
        sector.setAsString(sectoren.value(afd));
        t.post();
    }
    for (const QString &regel : verRay) {
        const QString club = Kolomtekst(regel, kVerRayRegel[VerRay::Vernr]);
        // A club with several rayon lines ends with the last one, as each line overwrites the
        // field.
        if (t.findKey({club})) {
            t.edit();
        } else {
            t.insert();
            vernr.setAsString(club);
        }
        rayon.setAsString(Kolomtekst(regel, kVerRayRegel[VerRay::Rayon]));
        t.post();
    }
    transactie.commit();
    // Set last, so that a load broken off by an exception is tried again at the next list.
    m_afdSecGeladen = true;
}

QStringList Meldingslijst::Maak(const UitslagLijstInvoer &kop, int layout, MeldingenVoor voor, const QString &nummer,
                                const QString &datamap, const QString &extraTekst)
{
    // The layout is an index into kLayoutVelden further down, so it has to be within 0 to 4 from
    // here on.
    if (layout < 0 || layout > 4)
        layout = 0;
    Table &afdSec = m_dm.tbAfdSec;
    // The filter set below is still on the table after a call, so the one of the previous list has
    // to go first.
    afdSec.clearFilter();
    if (!m_afdSecGeladen)
        LaadAfdSec(datamap);
    // Indexed by the value of MeldingenVoor, so the order must follow the enum. The null entry
    // stands for Allen, which sets no filter and never reads it.
    static const char *const kVelden[] = {nullptr, "Afdeling", "Sector", "Rayon"};
    if (voor != MeldingenVoor::Allen)
        afdSec.setFilter({FilterCondition{QString::fromLatin1(kVelden[int(voor)]), FilterCondition::Op::Equal, nummer}});
    afdSec.ensureOpen();
    // The filtered club numbers are gathered once, so that each bird costs a set lookup instead of
    // a search in the table.
    QSet<QString> clubs;
    const int vernrA = afdSec.fieldIndex(QStringLiteral("Vernr"));
    for (afdSec.first(); !afdSec.eof(); afdSec.next())
        clubs.insert(afdSec.fieldAt(vernrA).asString());

    const QStringList titel = UitslagLijst::Kopregels(kop, true);
    // Takes the second and third title lines, so Kopregels has to return at least three.
    QStringList regels{QStringLiteral(" Meldingslijst Wedvlucht  "), titel[1],  QString(),        titel[2],
                       QStringLiteral(" Weer: ") + kop.weer,         QString(), Kolomkop(layout), QString()};

    Table &u = m_dm.tbUitslag;
    u.ensureOpen();
    const int vernr = u.fieldIndex(QStringLiteral("Vernr"));
    const int lidnr = u.fieldIndex(QStringLiteral("Lidnr"));
    const int naam = u.fieldIndex(QStringLiteral("Naam"));
    const int plaats = u.fieldIndex(QStringLiteral("Plaats"));
    const int getekendeV = u.fieldIndex(QStringLiteral("Getekende"));
    const int tijdV = u.fieldIndex(QStringLiteral("Tijd"));
    const int snelheidV = u.fieldIndex(QStringLiteral("Snelheid"));
    const int afstand2 = u.fieldIndex(QStringLiteral("Afstand2"));
    const int afstand = u.fieldIndex(QStringLiteral("Afstand"));
    const int ring = u.fieldIndex(QStringLiteral("Ringnummer"));
    const int inkorf = u.fieldIndex(QStringLiteral("Inkorfcentrum"));
    // Only the fields of the layout are read.
    static const QStringList kLayoutVelden[] = {
        {QStringLiteral("Afstand2"), QStringLiteral("Tijd")},
        {QStringLiteral("Lidnr"), QStringLiteral("Afstand2"), QStringLiteral("Ringnummer"), QStringLiteral("Tijd"),
         QStringLiteral("Getekende"), QStringLiteral("Inkorfcentrum")},
        {QStringLiteral("Afstand"), QStringLiteral("Tijd")},
        {},
        {QStringLiteral("Lidnr"), QStringLiteral("Afstand2"), QStringLiteral("Tijd"), QStringLiteral("Getekende"),
         QStringLiteral("Inkorfcentrum")}};
    // These four fields serve every layout. A field newly used in one of the cases below must also
    // be added to that layout's entry in kLayoutVelden, or it is not among the fields requested
    // from the reader.
    const quint64 velden = u.fieldBits({QStringLiteral("Vernr"), QStringLiteral("Naam"), QStringLiteral("Plaats"),
                                        QStringLiteral("Snelheid")}) |
                           u.fieldBits(kLayoutVelden[layout]);
    const QChar tab(QLatin1Char('\t'));

    int n = 0;
    int blok = 0;
    {
        // The braces end the reader before the table's own cursor is moved to the first row.
        RowReader rij(u, velden);
        while (rij.next()) {
            const QStringView club = rij.text(vernr);
            // fromRawData wraps the characters without copying them, which is enough for a lookup
            // but not for a string that is kept.
            if (!clubs.contains(QString::fromRawData(club.data(), club.size())))
                continue;
            ++n;
            // The 11th bird raises blok to 11, which adds the empty line and starts again at 1;
            // the 21st does the same. Birds of other clubs were skipped above and count in neither
            // number.
            if (++blok > 10) {
                regels << QString();
                blok = 1;
            }
            const QStringView snelheid = rij.text(snelheidV);
            QString r;
            r.reserve(120);
            // Layout 3 has room for two digits only, so from the 100th bird on the number stays
            // blank.
            if (layout == 3)
                VoegVulLinksAanToe(r, n < 100 ? QString::number(n) : QString(), 2);
            else
                VoegVulLinksAanToe(r, QString::number(n), 5);
            r += layout == 2 ? tab : QChar(QLatin1Char(' '));
            if (layout == 1 || layout == 4) {
                VoegVulRechtsAanToe(r, club, 4);
                r += QLatin1Char('.');
                VoegVulRechtsAanToe(r, rij.text(lidnr), 4);
                r += QLatin1Char(' ');
            }
            switch (layout) {
            case 0:
                VoegVulRechtsAanToe(r, rij.text(naam), 21);
                VoegVulRechtsAanToe(r, rij.text(plaats), 21);
                heleKilometers(r, rij.text(afstand2), 3, 5);
                VoegVulRechtsAanToe(r, heleSnelheid(snelheid), 5);
                VoegVulRechtsAanToe(r, rij.text(tijdV).left(5), 6);
                break;
            case 1:
                VoegVulRechtsAanToe(r, rij.text(naam), 21);
                VoegVulRechtsAanToe(r, rij.text(plaats), 21);
                VoegVulRechtsAanToe(r, rij.text(afstand2), 10);
                VoegVulRechtsAanToe(r, snelheid, 10);
                r += QLatin1Char(' ');
                VoegVulRechtsAanToe(r, rij.text(ring), 11);
                VoegVulRechtsAanToe(r, rij.text(tijdV), 8);
                getekende(r, rij.text(getekendeV));
                VoegVulRechtsAanToe(r, rij.text(inkorf), 5);
                break;
            case 2:
                r += rij.text(naam);
                r += tab;
                r += rij.text(plaats);
                r += tab;
                // Reads "Afstand", not "Afstand2" as layout 0 does, so order numbers can occur
                // here. The minimum of 4 keeps them whole.
                heleKilometers(r, rij.text(afstand), 4, 5);
                r += tab;
                VoegVulRechtsAanToe(r, heleSnelheid(snelheid), 5);
                r += tab;
                VoegVulRechtsAanToe(r, rij.text(tijdV).left(5), 6);
                break;
            case 3:
                VoegVulRechtsAanToe(r, rij.text(naam), 18);
                r += QLatin1Char(' ');
                VoegVulRechtsAanToe(r, rij.text(plaats), 11);
                r += QLatin1Char(' ');
                VoegVulRechtsAanToe(r, heleSnelheid(snelheid), 5);
                break;
            case 4:
                VoegVulRechtsAanToe(r, rij.text(naam), 21);
                VoegVulRechtsAanToe(r, rij.text(plaats), 17);
                r += QLatin1Char(' ');
                VoegVulRechtsAanToe(r, rij.text(afstand2), 10);
                VoegVulRechtsAanToe(r, snelheid, 10);
                VoegVulRechtsAanToe(r, rij.text(tijdV).left(5), 6);
                getekende(r, rij.text(getekendeV));
                VoegVulRechtsAanToe(r, rij.text(inkorf), 5);
                break;
            }
            regels << r;
        }
    }
    u.first();
    // A list of the heading alone says why, where the club files are the cause.
    if (n == 0 && u.hasRow() && !afdSec.hasKey({kop.vernr}))
        regels << QStringLiteral(" Vereniging %1 staat niet in %2 of %3 in de map %4: daarom staan er geen duiven op "
                                 "deze lijst.")
                      .arg(kop.vernr, FileNames::VerAfd, FileNames::VerRay, FileNames::DataFolder);

    // When the file isn't found, the empty line is left out too.
    if (!extraTekst.isEmpty()) {
        const QFileInfo info(extraTekst);
        if (!findIgnoringCase(info.path(), info.fileName()).isEmpty())
            regels << QString() << ExtraTekst::Laad(extraTekst);
    }
    return regels;
}
