/*
 * Turns typed digit texts into a weekday or a number of at least four digits, with a fixed result
 * for input that does not fit.
 */
#include "transmission/controlegegevens.h"

#include "base/verutil2.h"

#include <QDate>

namespace ControleGegevens {

QString Weekdag(const QString &ddmmjj)
{
    static const char *const namen[] = {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"};
    if (ddmmjj.size() < 6)
        return {};
    const QString dag = ddmmjj.mid(0, 2), maand = ddmmjj.mid(2, 2), jaar = ddmmjj.mid(4, 2);
    if (!IsNumeriek(dag) || !IsNumeriek(maand) || !IsNumeriek(jaar) || jaar == QLatin1String("00"))
        return {};
    const QDate datum(2000 + jaar.toInt(), maand.toInt(), dag.toInt());
    if (!datum.isValid())
        return {};
    // Qt counts Monday as 1 and Sunday as 7, so namen starts at Monday: "250425" is a Friday, day
    // 5, index 4, "Vrijdag".
    return QString::fromLatin1(namen[datum.dayOfWeek() - 1]);
}

QString VierCijfers(const QString &tekst)
{
    if (!IsNumeriek(tekst))
        return QStringLiteral("0000");
    // "75" becomes "0075"; "12345" is longer than four and stays whole.
    return tekst.size() < 4 ? tekst.rightJustified(4, QLatin1Char('0')) : tekst;
}

} // namespace ControleGegevens
