/*
 * Formats dates, times and file sizes through an explicit Dutch locale, so these texts do not
 * depend on the default locale, which MaakNederlandsStandaard sets for code that uses QLocale().
 */
#include "base/nederlands.h"

#include <QDateTime>

QLocale Nederlands()
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands);
}

void MaakNederlandsStandaard()
{
    QLocale::setDefault(Nederlands());
}

QString KorteDatum(const QDate &datum)
{
    return Nederlands().toString(datum, QLocale::ShortFormat);
}

QString LangeTijd(const QTime &tijd)
{
    return Nederlands().toString(tijd, QStringLiteral("HH:mm:ss"));
}

QString KorteDatumTijd(const QDateTime &moment)
{
    return Nederlands().toString(moment, QLocale::ShortFormat);
}

QString Bestandsgrootte(qint64 bytes)
{
    return Nederlands().formattedDataSize(bytes);
}
