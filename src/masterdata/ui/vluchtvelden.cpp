/*
 * Supplies edit fields for flight dialogs and uses the current row of tbLossingen as the chosen
 * release, which one function sets and another reads.
 */
#include "masterdata/ui/vluchtvelden.h"

#include "base/messages.h"
#include "base/ui/vormgeving.h"
#include "base/ui/widgetfabriek.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "masterdata/nieuwevlucht.h"

#include <QLineEdit>

QLineEdit *maakVluchtVeld(QWidget *parent, const char *naam, bool alleenLezen, int lengte)
{
    QLineEdit *e = MaakEdit(parent, QString::fromLatin1(naam));
    e->setReadOnly(alleenLezen);
    // A length of 0, the default, sets no limit.
    if (lengte > 0)
        e->setMaxLength(lengte);
    if (alleenLezen)
        Vormgeving::Grijs(e, true);
    return e;
}

void ZoekVluchtVoorDialoog(AppContext &context, const QString &vluchtcode)
{
    // A KorvelError ends here as a message. Nothing is returned, so a caller must look at the
    // table's row to know the outcome.
    try {
        if (!ZoekLossing(context.dm.tbLossingen, vluchtcode))
            context.msg.showMessage(QStringLiteral("Vlucht ") + vluchtcode + QStringLiteral(" niet gevonden"));
    } catch (const KorvelError &e) {
        ToonFout(context.msg, e.message());
    }
}

GekozenLossing HuidigeLossing(AppContext &context)
{
    Table &lossing = context.dm.tbLossingen;
    if (!lossing.isOpen() || !lossing.hasRow())
        return {};
    return {lossing.str(QStringLiteral("Vluchtcode")), lossing.str(QStringLiteral("Losplaats")),
            lossing.str(QStringLiteral("Losdatum"))};
}
