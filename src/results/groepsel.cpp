/*
 * Copies a club flight file into a group's folder, keeping only the lines that belong to the
 * group. SetVluchtcode and SetGroep supply the flight and the letter, and SelecteerGroep works
 * from that state: it locates the source, collects the group's member numbers from the members
 * table, filters the lines by their first character and member number, and writes the result in
 * one go. A missing source ends the run before anything is written.
 */
#include "results/groepsel.h"

#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/udpbestand.h"
#include "udp/udplayout.h"

#include <QDir>
#include <QHash>

GroepSelectie::GroepSelectie(AppContext &context) : m_ctx(context)
{}

void GroepSelectie::SetVluchtcode(const QString &code)
{
    m_vluchtcode = code;
    // Cleared before the lookup, so a code without a release row leaves no text of an earlier
    // flight behind.
    m_vluchtTekst.clear();
    Table &lossingen = m_ctx.dm.tbLossingen;
    lossingen.ensureOpen();
    if (code.isEmpty() || !lossingen.findKey({code})) {
        m_vluchtcode.clear();
        return;
    }
    m_vluchtTekst = code + QLatin1Char(' ') + lossingen.str(QStringLiteral("Losplaats")) + QLatin1Char(' ') +
                    lossingen.str(QStringLiteral("Losdatum"));
}

bool GroepSelectie::SelecteerGroep()
{
    m_melding.clear();
    const QDir programma(m_ctx.hoofd.GetProgrammamap());
    // Without a flight the bare prefix serves as the name and bron stays empty, so the one check
    // below covers both a missing choice and a missing file.
    const QString naam = m_vluchtcode.isEmpty() ? FileNames::VluchtbestandPrefix : VluchtbestandNaam(m_vluchtcode);
    const QString bron = m_vluchtcode.isEmpty() ? QString()
                                                : findIgnoringCase(programma.filePath(FileNames::DataFolder), naam);
    if (bron.isEmpty()) {
        m_melding = QStringLiteral("Bestand ") +
                    QDir::toNativeSeparators(FileNames::DataFolder + QLatin1Char('/') + naam) +
                    QStringLiteral(" niet gevonden!");
        m_ctx.msg.showMessage(m_melding);
        return false;
    }

    // The club's members and their groups, read once; the club's own table
    // in the data folder, whatever mode the data module points at.
    const char *vlag = m_groep == QLatin1String("A")   ? "A_Groep"
                       : m_groep == QLatin1String("B") ? "B_Groep"
                       : m_groep == QLatin1String("C") ? "C_Groep"
                       : m_groep == QLatin1String("D") ? "Jeugdlid"
                                                       : nullptr;
    // The keys are Vernr and Lidnr joined as Latin-1 bytes, the form in which the Lidnummer field
    // of a line is looked up. A letter other than A to D, or a missing table, leaves this empty,
    // and then only lines of kind 0 are copied.
    QHash<QByteArray, bool> inGroep;
    if (vlag) {
        Table leden(programma.filePath(FileNames::DataFolder), FileNames::LedenTabel, TableDefs::leden());
        if (leden.exists()) {
            leden.open();
            const int vernr = leden.fieldIndex(QStringLiteral("Vernr"));
            const int lidnr = leden.fieldIndex(QStringLiteral("Lidnr"));
            const int groep = leden.fieldIndex(QString::fromLatin1(vlag));
            for (leden.first(); !leden.eof(); leden.next())
                if (leden.fieldAt(groep).asBoolean())
                    inGroep.insert((leden.fieldAt(vernr).asString() + leden.fieldAt(lidnr).asString()).toLatin1(), true);
        }
    }

    // The member's field of the participant, level, clock and pigeon records.
    const UdpLayout::Veld *lidveld[5] = {};
    for (char soort = '1'; soort <= '4'; ++soort)
        lidveld[soort - '0'] = &UdpLayout::RecordVoorSoort(QLatin1Char(soort))->veld(u"Lidnummer");

    // The lines are copied as bytes, so each keeps its own check field.
    const QByteArray inhoud = readBytes(bron);
    QByteArray kopie;
    qsizetype begin = 0;
    while (begin < inhoud.size()) {
        // A last line without a line break runs to the end of the data: in "0ab\r\n1cd" the first
        // line ends at 4 and the second at 8, after which begin is 9 and the loop stops.
        qsizetype eind = inhoud.indexOf('\n', begin);
        if (eind < 0)
            eind = inhoud.size();
        QByteArrayView regel = QByteArrayView(inhoud).sliced(begin, eind - begin);
        begin = eind + 1;
        if (regel.endsWith('\r'))
            regel.chop(1);
        if (regel.isEmpty())
            continue;
        const char soort = regel.at(0);
        // Kind 0 is kept for every group, kinds 1 to 4 only for a member in inGroep; a line of
        // another kind is dropped.
        bool houden = soort == '0';
        if (soort >= '1' && soort <= '4')
            houden = inGroep.contains(UdpLayout::LeesBytes(*lidveld[soort - '0'], regel).toByteArray());
        if (houden) {
            kopie.append(regel);
            // The line end was cut off above, so the copy ends each line in the same way whatever
            // the source used.
            kopie.append(kCrLf);
        }
    }
    const QString map = programma.filePath(Hoofd::Datamap(m_groep));
    QDir().mkpath(map);
    writeBytesAtomic(resolveIgnoringCase(map, naam), kopie);
    return true;
}
