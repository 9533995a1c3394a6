#include "masterdata/vlusel.h"

#include "frame/datmod.h"
#include "frame/hoofd.h"

#include <optional>

void Vluchtselectie::Activeer()
{
    if (const std::optional<QString> code = Hoofd::LeesActieveVluchtcode())
        m_vluchtcode = *code;
    Table &lossingen = m_dm.tbLossingen;
    if (!lossingen.isOpen())
        lossingen.open();
    if (m_vluchtcode.isEmpty() || !lossingen.findKey({m_vluchtcode}))
        lossingen.first();
    NeemRij();
}

void Vluchtselectie::Filter(const QString &getypt)
{
    m_vluchtcode = getypt;
    // The codes from the typed characters up to the same characters followed
    // by "z"s: "z" sorts after every capital and digit, so the range holds
    // exactly the codes that begin with the typed text. The bounds are bound
    // values, compared by character code.
    const QString onder = getypt.toUpper();
    QString boven = onder;
    while (boven.size() < 3)
        boven += QLatin1Char('z');
    m_dm.tbLossingen.setFilter({{QStringLiteral("Vluchtcode"), FilterCondition::Op::GreaterOrEqual, onder},
                                {QStringLiteral("Vluchtcode"), FilterCondition::Op::LessOrEqual, boven}});
}

void Vluchtselectie::NeemRij()
{
    Table &lossingen = m_dm.tbLossingen;
    const bool rij = lossingen.isOpen() && lossingen.hasRow();
    auto veld = [&](const char *naam) { return rij ? lossingen.str(QString::fromLatin1(naam)) : QString(); };
    m_vluchtcode = veld("Vluchtcode");
    m_losplaats = veld("Losplaats");
    m_losdatum = veld("LosDag") + QLatin1Char('-') + veld("LosMaand") + QLatin1Char('-') + veld("LosJaar");
}

void Vluchtselectie::Sluit()
{
    Table &lossingen = m_dm.tbLossingen;
    if (lossingen.isOpen()) {
        lossingen.clearFilter();
        if (!m_vluchtcode.isEmpty())
            lossingen.findKey({m_vluchtcode});
    }
    Hoofd::SchrijfActieveVluchtcode(m_vluchtcode);
}
