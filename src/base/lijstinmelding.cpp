#include "base/lijstinmelding.h"

#include <algorithm>

namespace {

constexpr qsizetype kRegels = 20;
constexpr qsizetype kMinRegelsPerInvoer = 2;
constexpr qsizetype kTekensPerRegel = 50;
// The least a path keeps beside a reason too long for its share: half a line.
constexpr qsizetype kMinPad = kTekensPerRegel / 2;
// The least its folders keep where its last name must be shortened too: the
// ellipsis and the separator, or all of them where they are no longer than
// a start such as "Data/", "../" or "C:\", which tells where a name stands.
constexpr qsizetype kMinMappen = 2;
constexpr qsizetype kKorteMappen = 5;

// The escape of a character that would not show as itself; empty for one
// that does.
QString escape(char32_t teken)
{
    switch (QChar::category(teken)) {
    case QChar::Other_Control:
        return QStringLiteral("\\x%1").arg(uint(teken), 2, 16, QLatin1Char('0'));
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
        if (teken > 0xffff)
            return QStringLiteral("\\u{%1}").arg(uint(teken), 0, 16);
        return QStringLiteral("\\u%1").arg(uint(teken), 4, 16, QLatin1Char('0'));
    default:
        return {};
    }
}

qsizetype regelsVoor(qsizetype tekens)
{
    return std::max<qsizetype>(1, (tekens + kTekensPerRegel - 1) / kTekensPerRegel);
}

qsizetype lengte(const QStringList &delen)
{
    qsizetype n = 0;
    for (const QString &deel : delen)
        n += deel.size();
    return n;
}

// The pieces, shortened in the middle to at most max characters where they
// take more; the ellipsis takes one.
QString kort(const QStringList &delen, qsizetype max)
{
    if (lengte(delen) <= max)
        return delen.join(QString());
    const qsizetype kVoor = (max - 1) / 2, kNa = max - 1 - kVoor;
    QString voor, na;
    for (qsizetype i = 0; i < delen.size() && voor.size() + delen[i].size() <= kVoor; ++i)
        voor += delen[i];
    for (qsizetype i = delen.size() - 1; i >= 0 && na.size() + delen[i].size() <= kNa; --i)
        na.prepend(delen[i]);
    return voor + QChar(0x2026) + na;
}

// A separator of a path's folders as shown: a backslash may be doubled.
bool isScheiding(const QString &stuk)
{
    return stuk == QLatin1String("/") || stuk == QLatin1String("\\") || stuk == QLatin1String("\\\\");
}

// The entry as shown in at most maxRegels lines, more only for a long
// reason: the middle of its folders goes first, then that of its last name,
// never any of the reason.
QString regelVan(const QString &pad, const QString &waarom, qsizetype maxRegels)
{
    const QStringList delen = ZichtbaarPerTeken(pad);
    // A separator that ends the path belongs to the last name, the folder's.
    qsizetype begin = 0;
    for (qsizetype i = delen.size() - 2; i >= 0 && begin == 0; --i)
        if (isScheiding(delen[i]))
            begin = i + 1;
    const QStringList mappen = delen.first(begin), naam = delen.sliced(begin);
    const QString reden = waarom.isEmpty() ? QString() : QStringLiteral(": ") + Zichtbaar(waarom);
    qsizetype ruimte = maxRegels * kTekensPerRegel - reden.size();
    // The lines a long reason takes with half a line are its path's to fill.
    if (ruimte < kMinPad)
        ruimte = regelsVoor(reden.size() + kMinPad) * kTekensPerRegel - reden.size();
    qsizetype mapRuimte = ruimte - lengte(naam);
    if (mapRuimte < kMinMappen)
        mapRuimte = lengte(mappen) <= kKorteMappen ? lengte(mappen) : kMinMappen;
    const QString voor = kort(mappen, mapRuimte);
    return voor + kort(naam, ruimte - voor.size()) + reden;
}

} // namespace

QStringList ZichtbaarPerTeken(const QString &tekst)
{
    QStringList uit;
    uit.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        const bool paar = c.isHighSurrogate() && i + 1 < tekst.size() && tekst.at(i + 1).isLowSurrogate();
        const QString ontsnapt = escape(paar ? QChar::surrogateToUcs4(c, tekst.at(i + 1)) : char32_t(c.unicode()));
        uit << (ontsnapt.isEmpty() ? tekst.mid(i, paar ? 2 : 1) : ontsnapt);
        if (paar)
            ++i;
    }
    // A backslash before what reads as an escape is doubled, so that no
    // escape looks like the letters that spell it.
    for (qsizetype i = 0; i + 1 < uit.size(); ++i) {
        const QChar volgend = uit[i + 1].front();
        if (uit[i] == QLatin1String("\\") &&
            (volgend == QLatin1Char('x') || volgend == QLatin1Char('u') || volgend == QLatin1Char('\\')))
            uit[i] = QStringLiteral("\\\\");
    }
    return uit;
}

QString Zichtbaar(const QString &tekst)
{
    return ZichtbaarPerTeken(tekst).join(QString());
}

QString LijstInMelding(const QList<Vermelding> &lijst)
{
    // A reason that every entry shares is said once, after the list: each
    // line then names its own path, whatever the reason's length.
    const bool eenReden = lijst.size() > 1 && !lijst.first().waarom.isEmpty() &&
                          std::all_of(lijst.cbegin(), lijst.cend(),
                                      [&lijst](const Vermelding &v) { return v.waarom == lijst.first().waarom; });
    QStringList regels;
    qsizetype schermregels = 0;
    // A few entries share the lines among them, so that a long path is
    // seen whole; many take two lines each at most.
    const qsizetype perInvoer = std::max(kMinRegelsPerInvoer, kRegels / std::clamp<qsizetype>(lijst.size(), 1, kRegels));
    for (const Vermelding &invoer : lijst) {
        QString regel = regelVan(invoer.pad, eenReden ? QString() : invoer.waarom, perInvoer);
        const qsizetype nodig = regelsVoor(regel.size());
        if (!regels.isEmpty() && schermregels + nodig > kRegels)
            break;
        schermregels += nodig;
        regels << std::move(regel);
    }
    if (regels.size() < lijst.size())
        regels << QStringLiteral("... en nog %1 andere").arg(lijst.size() - regels.size());
    if (eenReden)
        regels << QStringLiteral("Bij elk daarvan: ") + Zichtbaar(lijst.first().waarom);
    return regels.join(QLatin1Char('\n'));
}

QString LijstInMelding(const QStringList &lijst)
{
    QList<Vermelding> vermeldingen;
    vermeldingen.reserve(lijst.size());
    for (const QString &naam : lijst)
        vermeldingen.append({naam, {}});
    return LijstInMelding(vermeldingen);
}
