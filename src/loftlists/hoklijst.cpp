#include "loftlists/hoklijst.h"

#include "base/table.h"

namespace Hoklijst {

QString SelectieVeld(int n)
{
    return QStringLiteral("Selectie") + QString::number(n);
}

QString SelectieTitel(int n, const QString &naam)
{
    return QStringLiteral("S%1. ").arg(n) + naam;
}

QString ZonderSlotspaties(const QString &tekst)
{
    qsizetype n = tekst.size();
    while (n > 0 && tekst.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == tekst.size() ? tekst : tekst.left(n);
}

void ZetLidWeergave(Table &hoklijst, const QString &vernr, const QString &lidnr)
{
    FilterCondition club;
    club.field = QStringLiteral("Vernr");
    club.value = vernr;
    FilterCondition lid;
    lid.field = QStringLiteral("Lidnr");
    lid.value = lidnr;
    hoklijst.setFilter({club, lid});
}

void NieuweRing(Table &hoklijst, const Ringsleutel &sleutel)
{
    hoklijst.insert();
    hoklijst.setValue(QStringLiteral("Vernr"), sleutel.vernr);
    hoklijst.setValue(QStringLiteral("Lidnr"), sleutel.lidnr);
    hoklijst.setValue(QStringLiteral("RingJaar"), sleutel.jaar);
    hoklijst.setValue(QStringLiteral("RingVoorloop"), ZonderSlotspaties(sleutel.voorloop));
    hoklijst.setValue(QStringLiteral("RingNummer"), sleutel.nummer);
    hoklijst.setValue(QStringLiteral("Geent"), false);
    for (int n = 1; n <= AantalSelecties; ++n)
        hoklijst.setValue(SelectieVeld(n), false);
}

void ZetEntdatumDDMMJJ(Table &hoklijst, const QString &datum)
{
    const QString d = ZonderSlotspaties(datum);
    if (d.isEmpty())
        return;
    hoklijst.setValue(QStringLiteral("Entdatum_DD"), d.mid(0, 2));
    hoklijst.setValue(QStringLiteral("Entdatum_MM"), d.mid(2, 2));
    hoklijst.setValue(QStringLiteral("Entdatum_JJJJ"), QStringLiteral("20") + d.mid(4, 2));
    hoklijst.setValue(QStringLiteral("Geent"), true);
}

bool Bewaar(Table &hoklijst)
{
    if (hoklijst.state() != Table::State::Edit && hoklijst.state() != Table::State::Insert)
        return false;
    try {
        hoklijst.post();
        return true;
    } catch (const DuplicateKeyError &) {
        return false;
    }
}

} // namespace Hoklijst
