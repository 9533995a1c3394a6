/*
 * Gets the distance and speed of one pigeon from the calculator, and tells the user when that
 * fails. Bereken runs the path: it puts tbUDP3 on the pigeon's clock, has MaakVerzoek turn the
 * current table rows into a request line, sends that, checks that the answer belongs to it and may
 * let ControleerVroegste overrule a correct answer. The tables are shared state, so tbUDP4 and
 * tbLossingen must stand on the right rows before the call.
 */
#include "entry/duifsnelheid.h"

#include "base/calculatorclient.h"
#include "base/errors.h"
#include "base/jaarwissel.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/verutil2.h"
#include "calculator/rekrecords.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/afstlosp.h"

DuifSnelheid::DuifSnelheid(AppContext &context) : m_ctx(context)
{}

// Reads the current rows without moving them, so tbUDP3 must already stand on the pigeon's clock;
// on another row the request would mix that clock's times with this pigeon's arrival.
QString DuifSnelheid::MaakVerzoek(const Coordinaten &losplaats, const Coordinaten &lid, bool metSnelheid) const
{
    const TDM &dm = m_ctx.dm;
    const Table &lossing = dm.tbLossingen;
    const Table &klok = dm.tbUDP3;
    const Table &duif = dm.tbUDP4;
    const auto l = [&](const char *veld) { return lossing.str(QString::fromLatin1(veld)); };
    const auto k = [&](const char *veld) { return klok.str(QString::fromLatin1(veld)); };

    RekInRecord r;
    const auto zet = [&](RekIn::Veld veld, const QString &waarde) { r.zetVeld(veld, RekBytes(waarde)); };
    zet(RekIn::Soort, metSnelheid ? QStringLiteral("0") : QStringLiteral("2"));
    zet(RekIn::Lidnummer, duif.str(QStringLiteral("Lidnummer")));
    // Only the third and fourth characters of LosJaar are used: "2024" gives "20" + "24".
    zet(RekIn::Jaar, QStringLiteral("20") + l("LosJaar").mid(2, 2));
    zet(RekIn::LatLiefhebber, RekenCoordinaat(lid.latitude));
    zet(RekIn::LonLiefhebber, RekenCoordinaat(lid.longitude));
    zet(RekIn::LatLosplaats, RekenCoordinaat(losplaats.latitude));
    zet(RekIn::LonLosplaats, RekenCoordinaat(losplaats.longitude, losplaats.teken == QLatin1String("-")));
    // The release is kept to the minute, so "00" fills the seconds: day 05, month 07, 06:30
    // becomes "0507063000".
    zet(RekIn::Lossing, l("LosDag") + l("LosMaand") + l("LosUur") + l("LosMinuut") + QStringLiteral("00"));
    zet(RekIn::MKAanslag, k("MKAanslagdag") + k("MKAanslagtijd"));
    zet(RekIn::MKAfslag, k("MKAfslagdag") + k("MKAfslagtijd"));
    zet(RekIn::LKAfslag, k("LKAfslagdag") + k("LKAfslagtijd"));
    zet(RekIn::Aankomst, duif.str(QStringLiteral("Aankomstdag")) + duif.str(QStringLiteral("Aankomsttijd")));
    zet(RekIn::Kloktype, QString::number(klok.integer(QStringLiteral("Kloktype"))));
    return RekTekst(r.tekst());
}

// Builds two texts of the same layout (year digit, month, day, hhmmss) and compares them as text,
// which follows time order only while each part keeps its leading zeros. With release and earliest
// time in July, 5 July 06:30 gives "10705063000"; an arrival "0507" at "062959" gives
// "10705062959", which is smaller, hence "018". An arrival at exactly 063000 passes.
QString DuifSnelheid::ControleerVroegste(const Table &lossing, const QString &aankomstdag, const QString &aankomsttijd)
{
    const QString maand = lossing.str(QStringLiteral("VroegsteMaand"));
    const QString uur = lossing.str(QStringLiteral("VroegsteUur"));
    // A release without an earliest month or hour sets no limit, so the arrival passes.
    if (maand.isEmpty() || maand == QLatin1String("00") || uur.isEmpty())
        return QStringLiteral("000");
    // Month, day and time sort as moments within one year; the year of each
    // (the release's, or the one beside it across 31 December) goes first.
    const int losmaand = StriktGetal(lossing.str(QStringLiteral("LosMaand"))).value_or(0);
    // Adding 1 keeps the year a single digit without a minus sign, which would upset the text
    // comparison: the year before the release gives 0, its own year 1, the year after 2.
    const auto jaar = [losmaand](const QString &maand) {
        return QString::number(1 + JaarVerschuiving(StriktGetal(maand).value_or(0), losmaand));
    };
    const QString vroegste = jaar(maand) + maand + lossing.str(QStringLiteral("VroegsteDag")) + uur +
                             lossing.str(QStringLiteral("VroegsteMinuut")) + QStringLiteral("00");
    // The arrival day is DDMM, so month and day change places here to sort: "0507" becomes "07" +
    // "05".
    const QString aankomstmaand = aankomstdag.mid(2, 2);
    const QString aankomst = jaar(aankomstmaand) + aankomstmaand + aankomstdag.left(2) + aankomsttijd;
    return aankomst < vroegste ? QStringLiteral("018") : QStringLiteral("000");
}

DuifSnelheid::Resultaat DuifSnelheid::Bereken(const Coordinaten &losplaats, const Coordinaten &lid, const QString &naam,
                                              bool metSnelheid, bool vroegste)
{
    TDM &dm = m_ctx.dm;
    MessageService &msg = m_ctx.msg;
    Table &duif = dm.tbUDP4;
    Table &klok = dm.tbUDP3;
    // Starts as NietGerekend, which is what the early returns after a failed run or a foreign
    // answer hand back.
    Resultaat resultaat;
    const QString lidnummer = duif.str(QStringLiteral("Lidnummer"));
    const int getekende = duif.integer(QStringLiteral("Getekende"));

    // The look-up also moves tbUDP3 to the pigeon's clock, which MaakVerzoek relies on further
    // down.
    if (!klok.findKey({lidnummer, duif.integer(QStringLiteral("Kloknummer"))})) {
        resultaat.uitkomst = Uitkomst::GeenKlok;
        if (msg.ask(QStringLiteral("Geen geldig kloknummer\n\n") + lidnummer + QLatin1Char(' ') +
                        QString::number(getekende) + QStringLiteral("e get\n\nWilt u de constateringstijd verwijderen?"),
                    QStringLiteral("Duif verwijderen"), MessageService::Kind::Question,
                    MessageService::Yes | MessageService::No, MessageService::No) == MessageService::Yes) {
            // A row already being edited or inserted is left in that state, and the post below
            // then also stores its other pending changes.
            if (duif.state() == Table::State::Browse)
                duif.edit();
            duif.setValue(QStringLiteral("Aankomsttijd"), QString());
            duif.setValue(QStringLiteral("Aankomstdag"), QString());
            duif.post();
        }
        return resultaat;
    }

    const Table &lossing = dm.tbLossingen;
    const QString verzoek = MaakVerzoek(losplaats, lid, metSnelheid);
    QStringList antwoorden;
    try {
        CalculatorClient client(m_ctx.launcher, m_ctx.hoofd.GetProgrammamap());
        antwoorden = client.Reken({verzoek},
                                  CalculatorClient::Methode{lossing.integer(QStringLiteral("LossingsSoort")),
                                                            lossing.str(QStringLiteral("ZLU_KortsteAfstand"))});
    } catch (const KorvelError &e) {
        // No stale answer is shown: without a fresh one the labels stay.
        ToonFout(msg, e.message());
        return resultaat;
    }
    // An empty answer list yields an empty string here instead of an out-of-range access, and it
    // then meets the same check as any other answer.
    const RekUitRecord antwoord(RekBytes(antwoorden.value(0)));
    // The answer repeats its request: one for another member or arrival is
    // no answer for this pigeon.
    const RekInRecord gevraagd(RekBytes(verzoek));
    const RekInRecord beantwoord(antwoord.stuk(RekUit::Verzoek));
    if (beantwoord.stuk(RekIn::Lidnummer) != gevraagd.stuk(RekIn::Lidnummer) ||
        beantwoord.stuk(RekIn::Aankomst) != gevraagd.stuk(RekIn::Aankomst)) {
        ToonFout(msg, QStringLiteral("Het rekenprogramma gaf een antwoord dat niet bij deze duif hoort; "
                                     "afstand en snelheid zijn niet berekend."));
        return resultaat;
    }
    QString code = RekTekst(antwoord.stuk(RekUit::Foutcode));
    // The earliest-arrival rule is applied only to a correct answer, so an error code from the
    // calculator itself is kept.
    if (code == QLatin1String("000") && vroegste)
        code = ControleerVroegste(lossing, duif.str(QStringLiteral("Aankomstdag")),
                                  duif.str(QStringLiteral("Aankomsttijd")));
    if (code == QLatin1String("000")) {
        resultaat.uitkomst = Uitkomst::Correct;
        resultaat.afstand = VoorloopnullenWeg(RekTekst(antwoord.stuk(RekUit::Afstand)));
        if (metSnelheid)
            resultaat.snelheid = VoorloopnullenWeg(RekTekst(antwoord.stuk(RekUit::Snelheid1)));
        return resultaat;
    }
    resultaat.uitkomst = Uitkomst::Fout;
    // The code goes to the text look-up as a number, "018" as 18; one that is not a number becomes
    // -1.
    msg.showMessage(Lidnummer::Uit(lidnummer).Weergave() + QStringLiteral("    (") + QString::number(getekende) +
                    QStringLiteral(")\n") + naam + QStringLiteral("\n\n") +
                    RekenFoutTekst(StriktGetal(code).value_or(-1)));
    return resultaat;
}
