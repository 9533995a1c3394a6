// The checks before a send package is made: the rings of the flight tables
// and the records of the file written.

#include "transmission/zenduitslag.h"

#include "base/errors.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/udplayout.h"
#include "udp/udprec.h"

#include <QHash>

namespace {} // namespace

// Counts the ringed pigeons per Lidnummer first, then sets each participant's Mee against that
// count. With Mee 12 and 10 rings, 2 are reported missing.
void ZendUitslag::ControleerRingnummers()
{
    TDM &dm = m_ctx.dm;
    // A lower-case "t" counts too. For such a flight missing rings are not reported.
    const bool trainingsvlucht = m_vluchtcode.left(1).toUpper() == QLatin1String("T");
    dm.tbUDP1.ensureOpen();
    dm.tbUDP4.ensureOpen();

    // The pigeons of every participant with a ring, counted in one pass.
    QHash<QString, int> geringd;
    // The state is remembered so that a source that was already disabled stays so afterwards.
    const bool gekoppeld = dm.dsUDP1.isEnabled();
    dm.dsUDP1.setEnabled(false);
    Table &duiven = dm.tbUDP4;
    const int lidVeld = duiven.fieldIndex(QStringLiteral("Lidnummer"));
    const int ringVeld = duiven.fieldIndex(QStringLiteral("RingNummer"));
    for (duiven.first(); !duiven.eof(); duiven.next()) {
        // A blank ring or one of seven zeros is no ring, so that pigeon ends up among the missing.
        const QString ring = duiven.fieldAt(ringVeld).asString().trimmed();
        if (!ring.isEmpty() && ring != QLatin1String("0000000"))
            ++geringd[duiven.fieldAt(lidVeld).asString()];
    }
    dm.dsUDP1.setEnabled(gekoppeld);

    QStringList meldingen;
    Table &deelnemers = dm.tbUDP1;
    for (deelnemers.first(); !deelnemers.eof(); deelnemers.next()) {
        const QString lidnummer = deelnemers.str(QStringLiteral("Lidnummer"));
        // A participant without any ring is absent from the hash and counts as 0. More rings than
        // Mee gives a negative number, which passes here; ControleerUdpBestand tests for too many
        // pigeon lines.
        const int ontbrekend = deelnemers.integer(QStringLiteral("Mee")) - geringd.value(lidnummer);
        if (ontbrekend > 0 && !trainingsvlucht)
            meldingen << QStringLiteral("Er ontbreken %1 ringnummers bij lidnummer %2!")
                             .arg(ontbrekend)
                             .arg(Lidnummer::Uit(lidnummer).Weergave());
    }
    // Thrown after the loop, so one message lists all participants with a shortage.
    if (!meldingen.isEmpty())
        throw KorvelError(meldingen.join(QLatin1Char('\n')), QStringLiteral("Waarschuwing!"),
                          MessageService::Kind::Error);
}

// Walks the sorted lines once, holding the latest '1' line in lid, meeTekst and mee; the '2' and
// '4' lines are judged against it. This needs each participant's '1' line to come before its other
// lines. The walk stops after the first faulty line, and m_invliegregels and m_aantalGastleden
// then cover only the lines up to there.
void ZendUitslag::ControleerUdpBestand(const QString &pad)
{
    QStringList regels = readLines(pad);
    TUDPRec::SorteerUDP(regels);
    const UdpLayout::Veld &naamVeld = UdpLayout::Record1().veld(u"Naam");
    const QString eigenVereniging = m_ctx.hoofd.GetVerenigingsnummer();

    // Emptied first, so that a repeated check does not add to the results of the one before.
    m_invliegregels.clear();
    m_aantalGastleden = 0;
    QString lid;
    QString meeTekst;
    int mee = 0;
    int duifregels = 0;
    // The faults of the line that stops the check, in the order found.
    QStringList fouten;
    // The participant before: more pigeon lines than pigeons basketed.
    const auto controleerDuifregels = [&]() {
        // Works on the variables by reference, so it must run before they are overwritten. At the
        // first '1' line both counts are 0 and it passes; with mee 3, a fourth pigeon line is a
        // fault.
        if (duifregels <= mee)
            return;
        fouten << (QStringLiteral("UDP4-fout lidnummer %1\n\nEr zijn meer ringnummers aanwezig dan totaal aantal "
                                  "ingekorfde duiven!\n\nIngekorfd: %2\n\nAantal duifregels: %3")
                       .arg(lid)
                       .arg(mee)
                       .arg(duifregels));
    };

    for (const QString &regel : std::as_const(regels)) {
        // Tested between lines, not within one, so that every fault of the same line is gathered.
        if (!fouten.isEmpty())
            break;
        // An empty line gets a null character, which matches no kind and is passed over, as are
        // other record kinds.
        const QChar soort = regel.isEmpty() ? QChar() : regel[0];
        if (soort == QLatin1Char('1')) {
            const TUDP1Rec r(regel);
            // Closes the previous participant, so it comes before lid and mee change.
            controleerDuifregels();
            lid = r.GetLidnummer();
            meeTekst = r.GetMee();
            // A text that is not numeric counts as 0, which makes any pigeon line of this
            // participant one too many.
            mee = IsNumeriek(meeTekst) ? meeTekst.toInt() : 0;
            const QString lidnr = Lidnummer::Uit(lid).lidnr;
            if (lidnr == QLatin1String("0000") || lidnr == QLatin1String("8888")) {
                fouten << QStringLiteral("UDP1-fout lidnummer %1\n\nDit lidnummer is niet toegestaan!").arg(lid);
            }
            if (r.HeeftInvliegduiven()) {
                // The heading goes in with the first such participant, so an empty list means
                // there are none.
                if (m_invliegregels.isEmpty())
                    m_invliegregels << QStringLiteral("Volgende liefhebbers nemen niet deel aan het concours want "
                                                      "hebben uitsluitend invliegduiven.\n")
                                    << QStringLiteral("Eventuele constateringen van deze liefhebbers worden bij "
                                                      "inzenden verwijderd.")
                                    << QStringLiteral("Reclames op invliegerduiven zijn niet mogelijk.\n");
                m_invliegregels << Lidnummer::Uit(lid).Weergave() + QLatin1Char(' ') + UdpLayout::Lees(naamVeld, regel) +
                                       QLatin1Char(' ') + r.GetMeeTekst() + QStringLiteral(" duiven");
            }
            if (r.GetVernr() != eigenVereniging)
                ++m_aantalGastleden;
            // Reset only after the previous count has been judged; this also keeps the call after
            // the loop from reporting that participant twice.
            duifregels = 0;
        } else if (soort == QLatin1Char('2')) {
            const TUDP2Rec r(regel);
            // Before the first '1' line lid is empty, so a line standing ahead of it is caught
            // here too.
            if (r.GetLidnummer() != lid) {
                fouten << (QStringLiteral("UDP2-fout lidnummer %1\n\nGeen UDP1-record gevonden voor dit lidnummer!")
                               .arg(r.GetLidnummer()));
            }
            // Compared as text, which follows the numbers only while both are padded alike: "010"
            // is above "009", but "10" is below "9".
            if (r.GetMee() > meeTekst) {
                fouten << (QStringLiteral("UDP2-fout lidnummer %1\n\nAantal duiven op niveau %2 is groter dan het "
                                          "totaal aantal ingekorfde duiven!")
                               .arg(r.GetLidnummer(), r.GetNiveau()));
            }
        } else if (soort == QLatin1Char('4')) {
            const TUDP4Rec r(regel);
            if (r.GetLidnummer() != lid) {
                fouten << (QStringLiteral("UDP4-fout lidnummer %1\n\nGeen UDP1-record gevonden voor dit lidnummer!")
                               .arg(r.GetLidnummer()));
            }
            if (r.GetGetekende() > meeTekst) {
                fouten << (QStringLiteral("UDP4-fout lidnummer %1 getekende %2\n\nGetekende is groter dan aantal "
                                          "ingekorfde duiven!")
                               .arg(r.GetLidnummer(), r.GetGetekende()));
            }
            ++duifregels;
        }
    }
    // The last participant has no next '1' line to close it. After an early stop this can still
    // add a fault to those of the stopping line.
    controleerDuifregels();
    if (fouten.isEmpty())
        return;
    // The first fault becomes the error itself; the others follow it in the order found.
    KorvelError fout = MeldingsFout(fouten.takeFirst());
    for (const QString &verder : std::as_const(fouten))
        fout.addFollowUp(verder);
    throw fout;
}
