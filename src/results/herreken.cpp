#include "results/herreken.h"

#include "base/messages.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "results/uitslagberekening.h"

HerrekenVluchten::HerrekenVluchten(AppContext &context) : m_ctx(context)
{}

QStringList HerrekenVluchten::Vluchten()
{
    Table &lossingen = m_ctx.dm.tbLossingen;
    lossingen.ensureOpen();
    QStringList codes;
    for (lossingen.first(); !lossingen.eof(); lossingen.next()) {
        if (!lossingen.str(QStringLiteral("LosJaar")).isEmpty() &&
            !lossingen.str(QStringLiteral("LosMaand")).isEmpty() && !lossingen.str(QStringLiteral("LosDag")).isEmpty())
            codes << lossingen.str(QStringLiteral("Vluchtcode"));
    }
    return codes;
}

QStringList HerrekenVluchten::LogRegels(const QString &vluchtcode, const QStringList &rapport, bool zonderGegevens)
{
    if (rapport.isEmpty() && !zonderGegevens)
        return {vluchtcode + QStringLiteral("   ==>   ok")};
    QStringList regels{QString(), vluchtcode};
    if (zonderGegevens)
        regels << UitslagBerekening::NietBerekendZonderGegevens();
    return regels + rapport + QStringList{QString()};
}

bool HerrekenVluchten::Herreken(const std::function<void(const QStringList &)> &log, ProgressSink *voortgang)
{
    const QStringList codes = Vluchten();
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
        berekening.InitUitslagModule();
        berekening.SetVluchtcode(code);
        berekening.HerberekenUitslag();
        log(LogRegels(code, berekening.GetFoutrapport(), berekening.IsZonderGegevens()));
    }
    if (voortgang)
        voortgang->progress(codes.size(), codes.size());
    return true;
}
