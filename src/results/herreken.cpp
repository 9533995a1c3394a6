/*
 * Runs the result computation for each dated release and hands the caller log lines per flight.
 * Herreken has Vluchten collect the codes, logs the rows that were refused, and then takes one
 * UitslagBerekening through the codes in turn, while LogRegels turns each outcome into lines. A
 * stop request is looked at between flights only.
 */
#include "results/herreken.h"

#include "base/messages.h"
#include "base/paths.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "results/uitslagberekening.h"

HerrekenVluchten::HerrekenVluchten(AppContext &context) : m_ctx(context)
{}

QStringList HerrekenVluchten::Vluchten(QStringList *overgeslagen)
{
    Table &lossingen = m_ctx.dm.tbLossingen;
    lossingen.ensureOpen();
    QStringList codes;
    int rij = 0;
    for (lossingen.first(); !lossingen.eof(); lossingen.next()) {
        // Counted before any row is skipped, so the number in a message is the row's position in
        // the walk, undated rows included.
        ++rij;
        if (lossingen.str(QStringLiteral("LosJaar")).isEmpty() || lossingen.str(QStringLiteral("LosMaand")).isEmpty() ||
            lossingen.str(QStringLiteral("LosDag")).isEmpty())
            continue;
        const QString code = lossingen.str(QStringLiteral("Vluchtcode"));
        // The code names the flight's files. The table's own field width is
        // no check: a restored file keeps the width it was made with.
        if (!isValidStoredValue(StoredField::Vluchtcode, code)) {
            if (overgeslagen)
                *overgeslagen << InvalidStoredValue(StoredField::Vluchtcode, code)
                                     .skippedMessage(QStringLiteral("%1, rij %2").arg(lossingen.fileName()).arg(rij));
            continue;
        }
        codes << code;
    }
    return codes;
}

QStringList HerrekenVluchten::LogRegels(const QString &vluchtcode, const QStringList &rapport, bool zonderGegevens)
{
    if (rapport.isEmpty() && !zonderGegevens)
        return {vluchtcode + QStringLiteral("   ==>   ok")};
    // A report with the single line "x" gives "", the code, "x" and "". An empty report gets here
    // only with zonderGegevens, and then the explanation stands where "x" was.
    QStringList regels{QString(), vluchtcode};
    if (zonderGegevens)
        regels << UitslagBerekening::NietBerekendZonderGegevens();
    return regels + rapport + QStringList{QString()};
}

bool HerrekenVluchten::Herreken(const std::function<void(const QStringList &)> &log, ProgressSink *voortgang)
{
    QStringList overgeslagen;
    const QStringList codes = Vluchten(&overgeslagen);
    for (const QString &melding : std::as_const(overgeslagen))
        log({melding});
    UitslagBerekening berekening(m_ctx);
    berekening.SetProgrammaBestanden(m_programmaBestanden);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (voortgang && voortgang->cancelled())
            return false;
        const QString &code = codes[i];
        if (voortgang) {
            voortgang->status(QStringLiteral("Bereken vlucht: ") + code);
            voortgang->progress(i, codes.size());
        }
        // One object serves the whole run, so it is initialised again before each code is set. Its
        // report must be read before the next round does this.
        berekening.InitUitslagModule();
        berekening.SetVluchtcode(code);
        // A flight that stops is told of; its line in the report goes into
        // the log, and the next flight is computed.
        Probeer(m_ctx.msg, [&] { berekening.HerberekenUitslag(); });
        log(LogRegels(code, berekening.GetFoutrapport(), berekening.IsZonderGegevens()));
    }
    // The loop reports the index before each flight, so three flights give 0, 1 and 2 of 3 and
    // this call adds 3 of 3. A stopped run does not get here.
    if (voortgang)
        voortgang->progress(codes.size(), codes.size());
    return true;
}
