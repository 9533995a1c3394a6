/*
 * Carries the club list between fixed-width text lines and tbVerenigingen, and makes the
 * single-row changes of the dialog. kVerenigingsregel steers both reading and writing, which keeps
 * their columns equal. The mode letter from Hoofd decides which clubs are let in and which file is
 * written. Additions, edits and deletions stay in the table until SchrijfVerenigingen is called.
 */
#include "masterdata/verenig.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/versel.h"

#include <QDir>
#include <QFileInfo>

QString Verenigingen::VerenigingenBestand(const QString &letter)
{
    // SchrijfVerenigingen takes the empty result as the sign to write nothing.
    if (letter != QLatin1String("N") && letter != QLatin1String("Z") && letter != QLatin1String("S"))
        return {};
    return QDir(Hoofd::Datamap(letter)).filePath(FileNames::Veren);
}

void Verenigingen::MaakVerenigingenTabel()
{
    Table &t = m_dm.tbVerenigingen;
    // The data source is off while the table is closed and rebuilt, so nothing attached to it
    // works on a half-made table.
    m_dm.dsVerenigingen.setEnabled(false);
    t.close();
    t.setDefinition(TableDefs::verenigingen());
    t.create(true);
    m_dm.dsVerenigingen.setEnabled(true);
    t.open();
}

void Verenigingen::LeesVerenigingen(const QString &file, int overwrite)
{
    Table &t = m_dm.tbVerenigingen;
    t.ensureOpen();
    QStringList regels;
    if (QFileInfo::exists(file))
        regels = readLines(file);
    const QString groep = m_hoofd.GetGroep();
    TableTransaction tx{&t};
    for (const QString &regel : regels) {
        const QString nummer = Kolomtekst(regel, kVerenigingsregel[Verenigingsregel::Verenigingsnummer]);
        // In a mode other than N, S or Z none of these tests holds, so the file adds nothing.
        const bool doetMee = (groep == QLatin1String("N") && m_hoofd.IsInkorfVereniging(nummer)) ||
                             (groep == QLatin1String("S") && m_hoofd.IsSamenspelVereniging(nummer)) ||
                             (groep == QLatin1String("Z") && m_hoofd.IsZLUVereniging(nummer));
        if (!doetMee)
            continue;
        // Lines posted earlier in this loop count too. When a number occurs twice in the file, the
        // last line wins with overwrite 1 and otherwise the first.
        if (t.findKey({nummer})) {
            if (overwrite != 1)
                continue;
            t.del();
        }
        t.insert();
        for (const RecordVeld &v : kVerenigingsregel)
            t[QString::fromLatin1(v.naam)].setAsString(Kolomtekst(regel, v));
        t.post();
    }
    tx.commit();
    t.first();
    m_dm.dsVerenigingen.setEnabled(true);
}

void Verenigingen::SchrijfVerenigingen()
{
    Table &t = m_dm.tbVerenigingen;
    t.ensureOpen();
    QStringList regels;
    // This moves the table's own position and leaves it past the last row; a caller that needs its
    // row must restore it.
    for (t.first(); !t.eof(); t.next()) {
        QString regel;
        for (const RecordVeld &v : kVerenigingsregel) {
            // Fills the gap up to the field's first column. After the number the line is 4 long
            // and the name starts in column 6, so one blank is added; the later fields adjoin and
            // need none.
            regel.resize(v.begin(), QLatin1Char(' '));
            VoegVulRechtsAanToe(regel, t.str(QString::fromLatin1(v.naam)), v.breedte);
        }
        regels << regel;
    }
    const QString file = VerenigingenBestand(m_hoofd.GetGroep());
    if (!file.isEmpty())
        writeLines(file, regels);
}

// The table is made anew in every mode, so a mode without clubs gets an empty list and not the
// numbers of an earlier one.
void Verenigingen::VulVerenigingSelectie()
{
    VerSelectie selectie(m_dm);
    selectie.MaakTabel();
    if (m_hoofd.IsVerenigingenModus())
        selectie.Vul(VerSelectie::ModusVerenigingen(m_hoofd));
}

Verenigingen::Toevoeging Verenigingen::VoegToe(const QString &nummer)
{
    Table &t = m_dm.tbVerenigingen;
    t.ensureOpen();
    // Four is the width of the number in the file line. The empty text of a picker left without a
    // choice is refused here too.
    if (nummer.size() != 4)
        return Toevoeging::OngeldigNummer;
    if (t.findKey({nummer}))
        return Toevoeging::BestaatAl;
    t.insert();
    t[QStringLiteral("Verenigingsnummer")].setAsString(nummer);
    t.post();
    t.findKey({nummer});
    return Toevoeging::Toegevoegd;
}

void Verenigingen::BewaarVelden(const QString &nummer, const QString &naam, const QString &plaats,
                                const QString &organisatie)
{
    Table &t = m_dm.tbVerenigingen;
    if (!t.isOpen())
        return;
    // findKey moves the shared table, so the row is marked first and restored on the normal way
    // out as well as before the rethrow.
    const Table::Bookmark hier = t.bookmark();
    // An unknown number changes nothing, and equal texts cause no edit.
    if (t.findKey({nummer}) &&
        (t.str(QStringLiteral("Verenigingsnaam")) != naam || t.str(QStringLiteral("Verenigingsplaats")) != plaats ||
         t.str(QStringLiteral("Organisatie")) != organisatie)) {
        t.edit();
        try {
            t[QStringLiteral("Verenigingsnaam")].setAsString(naam);
            t[QStringLiteral("Verenigingsplaats")].setAsString(plaats);
            t[QStringLiteral("Organisatie")].setAsString(organisatie);
            t.post();
        } catch (const KorvelError &) {
            // A refused text leaves the stored row as it was.
            t.cancel();
            if (hier.valid)
                t.gotoBookmark(hier);
            throw;
        }
    }
    if (hier.valid)
        t.gotoBookmark(hier);
}

// Deletes the row the table stands on, so the caller must have placed it; a closed or empty table
// is left alone.
void Verenigingen::Verwijder()
{
    Table &t = m_dm.tbVerenigingen;
    if (t.isOpen() && t.hasRow())
        t.del();
}
