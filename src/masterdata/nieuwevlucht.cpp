/*
 * Turns typed text into a flight code, asks before existing releases are replaced, and writes
 * copies of one release under new codes. MaakLossingen replaces without any question, so
 * MagOverschrijven has to be called and answered before it. Both move or query the same releases
 * table, which they open themselves if needed.
 */
#include "masterdata/nieuwevlucht.h"

#include "base/messages.h"
#include "base/table.h"

#include <algorithm>

QString NieuweVluchtcode(const QString &invoer)
{
    return invoer.trimmed().toUpper();
}

bool MagOverschrijven(Table &lossingen, const QStringList &codes, MessageService &msg)
{
    lossingen.ensureOpen();
    QStringList bestaand;
    for (const QString &code : codes) {
        // A code given twice leads to one question.
        if (lossingen.hasKey({code}) && !bestaand.contains(code))
            bestaand << code;
    }
    // The releases were walked from the last to the first.
    std::sort(bestaand.begin(), bestaand.end(), std::greater<>());
    for (const QString &code : bestaand) {
        const auto antwoord = msg.ask(
            QStringLiteral("De vluchtcode ") + code +
                QStringLiteral(" bestaat reeds.\n\nWilt u de bestaande gegevens overschrijven?"),
            QStringLiteral("Vlucht overschrijven?"), MessageService::Kind::Question,
            MessageService::Yes | MessageService::No, MessageService::No);
        if (antwoord != MessageService::Yes)
            return false;
    }
    return true;
}

void MaakLossingen(Table &lossingen, const QString &bron, const QStringList &codes)
{
    if (!ZoekLossing(lossingen, bron))
        throw KorvelError(QStringLiteral("Vlucht ") + bron + QStringLiteral(" niet gevonden"));
    // The values are held in memory because the deletes and inserts below leave the source row. So
    // bron may itself be among the codes: its row is deleted and rebuilt from these values.
    QList<std::pair<QString, QVariant>> velden;
    for (const FieldDef &f : lossingen.fields()) {
        // The values are written after the new code, so a copied Vluchtcode would put the old code
        // back.
        if (lossingen.field(f.name).isCalculated() || f.name == QLatin1String("Vluchtcode"))
            continue;
        velden.append({f.name, lossingen.value(f.name)});
    }
    TableTransaction transactie{&lossingen};
    try {
        for (const QString &code : codes) {
            if (lossingen.findKey({code}))
                lossingen.del();
            lossingen.insert();
            lossingen.setValue(QStringLiteral("Vluchtcode"), code);
            for (const auto &[naam, waarde] : velden)
                lossingen.setValue(naam, waarde);
            lossingen.post();
        }
    } catch (...) {
        // Drops the half-filled row first; the transaction then ends without a commit, which
        // undoes the rows already posted.
        lossingen.cancel();
        throw;
    }
    transactie.commit();
}

bool ZoekLossing(Table &lossingen, const QString &code)
{
    lossingen.ensureOpen();
    return lossingen.findKey({code});
}
