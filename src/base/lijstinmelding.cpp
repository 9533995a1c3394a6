#include "base/lijstinmelding.h"

#include <algorithm>

namespace {

constexpr qsizetype kRegels = 20;
constexpr qsizetype kMinRegelsPerInvoer = 2;
constexpr qsizetype kTekensPerRegel = 50;

// The text as Zichtbaar shows it, in pieces that a shortened entry never
// cuts: a character, a pair of surrogates, or the escape of one character.
QStringList stukken(const QString &tekst)
{
    QStringList uit;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        if (c.isHighSurrogate() && i + 1 < tekst.size() && tekst.at(i + 1).isLowSurrogate()) {
            uit << tekst.mid(i, 2);
            ++i;
        } else if (c.category() == QChar::Other_Control) {
            uit << QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            uit << QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            uit << QString(c);
        }
    }
    return uit;
}

// The entry as shown, shortened in the middle where it takes more than
// maxRegels lines.
QString regelVan(const QString &invoer, qsizetype maxRegels)
{
    const QStringList delen = stukken(invoer);
    QString heel = delen.join(QString());
    const qsizetype kMax = maxRegels * kTekensPerRegel;
    if (heel.size() <= kMax)
        return heel;
    // The ellipsis takes one character; the end, where the reason stands,
    // keeps the other half.
    const qsizetype kVoor = (kMax - 1) / 2, kNa = kMax - 1 - kVoor;
    QString voor, na;
    for (qsizetype i = 0; i < delen.size() && voor.size() + delen[i].size() <= kVoor; ++i)
        voor += delen[i];
    for (qsizetype i = delen.size() - 1; i >= 0 && na.size() + delen[i].size() <= kNa; --i)
        na.prepend(delen[i]);
    return voor + QChar(0x2026) + na;
}

} // namespace

QString Zichtbaar(const QString &tekst)
{
    return stukken(tekst).join(QString());
}

QString LijstInMelding(const QStringList &lijst)
{
    QStringList regels;
    qsizetype schermregels = 0;
    // A few entries share the lines among them, so that a long reason is
    // seen whole; many take two lines each at most.
    const qsizetype perInvoer = std::max(kMinRegelsPerInvoer, kRegels / std::clamp<qsizetype>(lijst.size(), 1, kRegels));
    for (const QString &invoer : lijst) {
        QString regel = regelVan(invoer, perInvoer);
        const qsizetype nodig = std::max<qsizetype>(1, (regel.size() + kTekensPerRegel - 1) / kTekensPerRegel);
        if (schermregels + nodig > kRegels)
            break;
        schermregels += nodig;
        regels << std::move(regel);
    }
    if (regels.size() < lijst.size())
        regels << QStringLiteral("... en nog %1 andere").arg(lijst.size() - regels.size());
    return regels.join(QLatin1Char('\n'));
}
