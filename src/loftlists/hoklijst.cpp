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

Velden::Velden(Table &t)
    : vernr(t.fieldIndex(QStringLiteral("Vernr"))), lidnr(t.fieldIndex(QStringLiteral("Lidnr"))),
      jaar(t.fieldIndex(QStringLiteral("RingJaar"))), voorloop(t.fieldIndex(QStringLiteral("RingVoorloop"))),
      nummer(t.fieldIndex(QStringLiteral("RingNummer"))), chipring(t.fieldIndex(QStringLiteral("Chipring"))),
      geslacht(t.fieldIndex(QStringLiteral("Geslacht"))), land(t.fieldIndex(QStringLiteral("Land"))),
      geent(t.fieldIndex(QStringLiteral("Geent"))), dag(t.fieldIndex(QStringLiteral("Entdatum_DD"))),
      maand(t.fieldIndex(QStringLiteral("Entdatum_MM"))), jaartal(t.fieldIndex(QStringLiteral("Entdatum_JJJJ")))
{
    for (int n = 0; n < AantalSelecties; ++n)
        selectie[n] = t.fieldIndex(SelectieVeld(n + 1));
}

void NieuweRing(Table &hoklijst, const Velden &v, const Ringsleutel &sleutel)
{
    hoklijst.insert();
    hoklijst.fieldAt(v.vernr).setAsString(sleutel.vernr);
    hoklijst.fieldAt(v.lidnr).setAsString(sleutel.lidnr);
    hoklijst.fieldAt(v.jaar).setAsString(sleutel.jaar);
    hoklijst.fieldAt(v.voorloop).setAsString(ZonderSlotspaties(sleutel.voorloop));
    hoklijst.fieldAt(v.nummer).setAsString(sleutel.nummer);
    hoklijst.fieldAt(v.geent).setAsBoolean(false);
    for (int s : v.selectie)
        hoklijst.fieldAt(s).setAsBoolean(false);
}

namespace {

// Day, month and four-digit year of a date DDMMYY without its trailing blanks.
struct DatumDelen
{
    QString dag, maand, jaar;
};
DatumDelen Delen(const QString &d)
{
    return {d.mid(0, 2), d.mid(2, 2), QStringLiteral("20") + d.mid(4, 2)};
}

} // namespace

void ZetEntdatumDDMMJJ(Table &hoklijst, const Velden &v, const QString &datum)
{
    const QString d = ZonderSlotspaties(datum);
    if (d.isEmpty())
        return;
    const DatumDelen delen = Delen(d);
    hoklijst.fieldAt(v.dag).setAsString(delen.dag);
    hoklijst.fieldAt(v.maand).setAsString(delen.maand);
    hoklijst.fieldAt(v.jaartal).setAsString(delen.jaar);
    hoklijst.fieldAt(v.geent).setAsBoolean(true);
}

bool HeeftEntdatumDDMMJJ(Table &hoklijst, const Velden &v, const QString &datum)
{
    const QString d = ZonderSlotspaties(datum);
    if (d.isEmpty())
        return true;
    const DatumDelen delen = Delen(d);
    return hoklijst.fieldAt(v.geent).asBoolean() && hoklijst.fieldAt(v.dag).asString() == ZonderSlotspaties(delen.dag) &&
           hoklijst.fieldAt(v.maand).asString() == ZonderSlotspaties(delen.maand) &&
           hoklijst.fieldAt(v.jaartal).asString() == ZonderSlotspaties(delen.jaar);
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
