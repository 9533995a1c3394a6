/*
 * Computes one flight for the groups A to D in turn and turns each outcome into log lines. The
 * program's mode is switched first, because the computation takes its group and data folder from
 * that mode; then the copy is made and the result computed. A KorvelError in either step becomes a
 * log line, so the remaining groups still run.
 */
#include "results/uitsgrp.h"

#include "base/errors.h"
#include "base/messages.h"
#include "frame/appcontext.h"
#include "results/groepsel.h"
#include "results/uitslagberekening.h"

GroepenVerwerking::GroepenVerwerking(AppContext &context, std::function<void(const QString &)> kiesGroep,
                                     std::function<void(const QStringList &)> log)
    : m_ctx(context), m_kiesGroep(std::move(kiesGroep)), m_log(std::move(log))
{}

void GroepenVerwerking::SetVluchtcode(const QString &code)
{
    GroepSelectie selectie(m_ctx);
    selectie.SetVluchtcode(code);
    // Read back from the selection, so that a code without a release row is not kept.
    m_vluchtcode = selectie.GetVluchtcode();
    m_vluchtTekst = selectie.GetVluchtTekst();
}

void GroepenVerwerking::Verwerk()
{
    for (const QString &letter : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
        const QStringList regels = VerwerkGroep(letter);
        if (m_log)
            m_log(regels);
    }
    // Called without a check, so kiesGroep must hold a function, whereas an empty log is skipped.
    m_kiesGroep(QStringLiteral("V"));
    m_ctx.msg.showMessage(QStringLiteral("Selectie en berekening voltooid"));
}

QStringList GroepenVerwerking::VerwerkGroep(const QString &letter)
{
    m_kiesGroep(letter);
    const QString kop = m_vluchtcode + QStringLiteral("   ") + letter;
    if (m_vluchtcode.isEmpty()) {
        const QString melding = QStringLiteral("Er is geen vlucht geselecteerd!!");
        m_ctx.msg.showMessage(melding);
        return {QString(), kop, melding, QString()};
    }

    // The copy's own failure is part of the group's log; its result is
    // still computed from whatever copy the group's folder holds.
    QStringList redenen;
    try {
        GroepSelectie selectie(m_ctx);
        selectie.SetVluchtcode(m_vluchtcode);
        selectie.SetGroep(letter);
        if (!selectie.SelecteerGroep())
            redenen << selectie.GetMelding();
    } catch (const KorvelError &e) {
        ToonFout(m_ctx.msg, e);
        redenen << e.message();
    }

    try {
        UitslagBerekening berekening(m_ctx);
        berekening.InitUitslagModule();
        berekening.SetVluchtcode(m_vluchtcode);
        // A stop is told of here; its line stands in the report.
        if (Probeer(m_ctx.msg, [&] { berekening.HerberekenUitslag(); }) && berekening.IsZonderGegevens())
            redenen << UitslagBerekening::NietBerekendZonderGegevens();
        // Taken after a stopped computation too, so that its line keeps the group from being ok.
        redenen += berekening.GetFoutrapport();
    } catch (const KorvelError &e) {
        ToonFout(m_ctx.msg, e);
        redenen << e.message();
    }

    // Flight A02 in group B without reasons gives "A02   B   ==>   ok"; otherwise the heading and
    // the reasons stand between two blank lines.
    if (redenen.isEmpty())
        return {kop + QStringLiteral("   ==>   ok")};
    return QStringList{QString(), kop} + redenen + QStringList{QString()};
}
