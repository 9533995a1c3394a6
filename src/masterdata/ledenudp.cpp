/*
 * Turns record-1 lines into rows of the members table and rows back into such lines. On import
 * layoutVan picks the layout of a line, leesRegel gathers its values in a LidRegel, and
 * ImporteerRegels merges these into a new or existing row inside one transaction. On export
 * MaakRegels walks the table and Regel builds a line from the current row, so Regel needs an open
 * table standing on a member. Import and MaakRegels both move the table and leave it on the first
 * member when they succeed.
 */
#include "masterdata/ledenudp.h"

#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/table.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/hoofd.h"
#include "udp/udplayout.h"

#include <QHash>

namespace {

using UdpLayout::Record;
using UdpLayout::Veld;

// The board functions in the order of their digits in the record; the fifth
// digit of the record is not read.
const char *const kFuncties[] = {"Voorzitter", "Secretaris", "Penningmeester", "Vluchtpenningmeester", "Overig"};

// What one record-1 line says about a member, read by its layout.
struct LidRegel
{
    QString vernr;
    QString lidnr;
    // Values that a member takes where they are not empty, by field name.
    QList<std::pair<QString, QString>> waarden;
    QString zondag; // "0", "1" or anything else
    bool functies[5] = {};
    QString spelerSoort; // "1".."3" or anything else

    // A record without one of these three digits leaves the stored SpelerSoort as it is.
    bool heeftSpelerSoort() const
    {
        return spelerSoort == QLatin1String("1") || spelerSoort == QLatin1String("2") ||
               spelerSoort == QLatin1String("3");
    }
};

// The layout of a line: the old 128-character format by its length, else
// version 01 to 07 of record 1 by its version field (every field where
// version 07 has it; a shorter line gives empty values). nullptr for another
// version.
const Record *layoutVan(const QString &regel)
{
    // Length decides before the version field is read, so a line of exactly 128 characters counts
    // as the old format whatever its version field holds.
    if (regel.size() == 128)
        return UdpLayout::LeesLayout(QLatin1Char('1'), u"00");
    const QString versie = UdpLayout::Lees(UdpLayout::VersieVeld(), regel);
    if (versie.size() == 2 && versie[0] == QLatin1Char('0') && versie[1] >= QLatin1Char('1') &&
        versie[1] <= QLatin1Char('7'))
        return &UdpLayout::Record1();
    return nullptr;
}

LidRegel leesRegel(const Record &layout, const QString &regel)
{
    // A field that the chosen layout lacks reads as empty, so that old and new lines can go
    // through the same code below.
    auto lees = [&](const char *naam) {
        const QString n = QString::fromLatin1(naam);
        return layout.heeftVeld(n) ? UdpLayout::Lees(layout.veld(n), regel) : QString();
    };
    LidRegel r;
    const Lidnummer lid = Lidnummer::Uit(lees("Lidnummer"));
    r.vernr = lid.vernr;
    // Trailing blanks go, since this text is the second part of the key for findKey and is stored
    // as Lidnr in a new row.
    r.lidnr = ZonderSlotspaties(lid.lidnr);
    const QString lat = lees("Latitude");
    const QString lon = lees("Longitude");
    QString naam = ZonderSlotspaties(lees("Naam"));
    const QString lijstnaam = ZonderSlotspaties(lees("Naam2"));
    // Naam2 wins over Naam when it is filled, so Naam counts only for lines without the second
    // name.
    if (!lijstnaam.isEmpty())
        naam = lijstnaam;
    r.waarden = {
        {QStringLiteral("XCoord"), ConverteerXY(ZonderSlotspaties(lees("XCoord")))},
        {QStringLiteral("YCoord"), ConverteerXY(ZonderSlotspaties(lees("YCoord")))},
        // DDMMSS and the tenths; the sign before and the point between are
        // not read: a loft lies north and east.
        {QStringLiteral("Latitude"), ZonderSlotspaties(UdpLayout::CoordinaatUit(lat))},
        {QStringLiteral("Longitude"), ZonderSlotspaties(UdpLayout::CoordinaatUit(lon))},
        {QStringLiteral("Naam"), naam},
        {QStringLiteral("Adres"), ZonderSlotspaties(lees("Adres"))},
        {QStringLiteral("Postcode"), ZonderSlotspaties(lees("Postcode"))},
        {QStringLiteral("Plaats"), ZonderSlotspaties(lees("Woonplaats"))},
        {QStringLiteral("Telefoon1"), ZonderSlotspaties(lees("Telefoon"))},
        {QStringLiteral("Email"), ZonderSlotspaties(lees("Email"))},
    };
    r.zondag = lees("ZondagSpeler");
    // Anything other than "1" counts as false, also a digit absent from the layout or the line.
    for (int i = 0; i < 5; ++i)
        r.functies[i] = lees(kFuncties[i]) == QLatin1String("1");
    r.spelerSoort = lees("SpelerSoort");
    return r;
}

} // namespace

// The forms taken are told apart by where the leading 1 stands. "12345.6" gives "123456" with the
// point dropped, "1234567" is cut to "123456", and "0123456" skips its first character and gives
// "123456". A text with a 1 in neither of its first two places gives an empty text, which the
// import then passes over.
QString ConverteerXY(const QString &t)
{
    // The point is tested first, since the next branch would keep it and give "12345." for
    // "12345.6".
    if (t.startsWith(QLatin1Char('1')) && t.size() >= 6 && t[5] == QLatin1Char('.'))
        return t.mid(0, 5) + t.mid(6, 1);
    if (t.startsWith(QLatin1Char('1')))
        return t.mid(0, 6);
    if (t.size() >= 2 && t[1] == QLatin1Char('1'))
        return t.mid(1, 6);
    return {};
}

void LedenImport::ImporteerLeden(const QString &bestand, bool overschrijven)
{
    ImporteerRegels(readLines(bestand), overschrijven);
}

void LedenImport::ImporteerRegels(const QStringList &regels, bool overschrijven)
{
    Table &t = m_leden;
    t.ensureOpen();
    const int zondag = t.fieldIndex(QStringLiteral("NietOpZondag"));
    const int soort = t.fieldIndex(QStringLiteral("SpelerSoort"));
    // Declared outside the try block, so that the handler cancels the open row before the
    // transaction is rolled back on leaving.
    TableTransaction tx{&t};
    try {
        for (const QString &regel : regels) {
            if (!regel.startsWith(QLatin1Char('1')))
                continue;
            const Record *layout = layoutVan(regel);
            if (!layout) {
                m_messages.showMessage(QStringLiteral("Onbekend versienummer voor UDP-1 record"));
                continue;
            }
            const LidRegel r = leesRegel(*layout, regel);
            if (!m_hoofd.IsToegelatenVereniging(r.vernr))
                continue;

            // A successful findKey leaves the table on the member found, and edit() below works on
            // that row.
            const bool nieuw = !t.findKey({r.vernr, r.lidnr});
            if (nieuw) {
                t.insert();
                t.setValue(QStringLiteral("Vernr"), r.vernr);
                t.setValue(QStringLiteral("Lidnr"), r.lidnr);
                // These flags start as false rather than unset; NietOpZondag may still be changed
                // below from the record.
                for (const char *veld :
                     {"A_Groep", "B_Groep", "C_Groep", "Jeugdlid", "NietOpZondag", "Basislid", "Donateur", "Jeugdlid2"})
                    t.setValue(QString::fromLatin1(veld), false);
            } else {
                t.edit();
            }
            const bool vulAlles = nieuw || overschrijven;
            for (const auto &[veld, waarde] : r.waarden) {
                if (waarde.isEmpty())
                    continue; // an empty value in the file never clears a field
                // Completing an existing member tests the value stored: with Plaats filled and
                // Email empty, only Email is taken from the line.
                if (vulAlles || t.str(veld).isEmpty())
                    t.setValue(veld, waarde);
            }
            if (vulAlles) {
                // A blank or other character in this position leaves NietOpZondag as it was.
                if (r.zondag == QLatin1String("0") || r.zondag == QLatin1String("1"))
                    t.fieldAt(zondag).setAsBoolean(r.zondag == QLatin1String("1"));
                for (int i = 0; i < 5; ++i)
                    t.setValue(QString::fromLatin1(kFuncties[i]), r.functies[i]);
            }
            // A stored 0 counts as filled when only completing.
            if (r.heeftSpelerSoort() && (vulAlles || t.fieldAt(soort).isNull()))
                t.fieldAt(soort).setAsInteger(r.spelerSoort.toInt());
            t.post();
        }
    } catch (...) {
        // Nothing of the file is kept: the transaction rolls back as well.
        t.cancel();
        throw;
    }
    tx.commit();
    t.first();
}

QString LedenExport::Bestandsnaam() const
{
    return fileNameFrom({QStringLiteral("WNAW"),
                         {StoredField::Vernr, m_hoofd.GetVerenigingsnummer(), FileNames::Installatie},
                         QStringLiteral(".UDP")});
}

QString LedenExport::Regel() const
{
    const Table &t = m_leden;
    // An empty coordinate is kept empty, so that no sign is put before nothing.
    auto coordinaat = [](const QString &c) { return c.isEmpty() ? QString() : UdpLayout::Coordinaat(u"+", c); };
    // NietOpZondag goes out under the name ZondagSpeler with the same digit that the import reads
    // back: 1 stands for true in both directions.
    auto cijfer = [&t](const char *veld) {
        return t.boolean(QString::fromLatin1(veld)) ? QStringLiteral("1") : QStringLiteral("0");
    };
    const QString vernr = UdpLayout::Vul(UdpLayout::Vulling::Tekst, t.str(QStringLiteral("Vernr")), 4);
    const QString lidnr = UdpLayout::Vul(UdpLayout::Vulling::Tekst, t.str(QStringLiteral("Lidnr")), 4);
    const int soort = t.integer(QStringLiteral("SpelerSoort"));
    const QString llNaam = t.str(QStringLiteral("LL_Naam"));
    // The values go by layout field name, and Maak builds the line from them. A SpelerSoort
    // outside 1 to 3 goes out empty, which the import ignores, and an LL_Naam for which IsHexCode8
    // holds is left out.
    QHash<QString, QString> w{
        {QStringLiteral("Inkorfcentrum"), m_hoofd.GetVerenigingsnummer()},
        {QStringLiteral("Lidnummer"), vernr + lidnr},
        {QStringLiteral("XCoord"), t.str(QStringLiteral("XCoord"))},
        {QStringLiteral("YCoord"), t.str(QStringLiteral("YCoord"))},
        {QStringLiteral("Latitude"), coordinaat(t.str(QStringLiteral("Latitude")))},
        {QStringLiteral("Longitude"), coordinaat(t.str(QStringLiteral("Longitude")))},
        {QStringLiteral("ZondagSpeler"), cijfer("NietOpZondag")},
        {QStringLiteral("Naam"), t.str(QStringLiteral("Naam"))},
        {QStringLiteral("Adres"), t.str(QStringLiteral("Adres"))},
        {QStringLiteral("Postcode"), t.str(QStringLiteral("Postcode"))},
        {QStringLiteral("Woonplaats"), t.str(QStringLiteral("Plaats"))},
        // The function letters are those of the members table's Status.
        {QStringLiteral("Spelsoort"), t.str(QStringLiteral("Status"))},
        {QStringLiteral("Telefoon"), t.str(QStringLiteral("Telefoon1"))},
        {QStringLiteral("Email"), t.str(QStringLiteral("Email"))},
        {QStringLiteral("Naam2"), t.str(QStringLiteral("Naam"))},
        {QStringLiteral("Voorzitter"), cijfer("Voorzitter")},
        {QStringLiteral("Secretaris"), cijfer("Secretaris")},
        {QStringLiteral("Penningmeester"), cijfer("Penningmeester")},
        {QStringLiteral("Vluchtpenningmeester"), cijfer("Vluchtpenningmeester")},
        {QStringLiteral("Overig"), cijfer("Overig")},
        {QStringLiteral("SpelerSoort"), soort >= 1 && soort <= 3 ? QString::number(soort) : QString()},
        {QStringLiteral("LL_Naam"), IsHexCode8(llNaam) ? QString() : llNaam},
    };
    return UdpLayout::Maak(UdpLayout::Record1(), w);
}

QStringList LedenExport::MaakRegels()
{
    Table &t = m_leden;
    t.ensureOpen();
    QStringList regels;
    for (t.first(); !t.eof(); t.next())
        regels << Regel();
    t.first();
    return regels;
}

void LedenExport::Schrijf(const QString &pad, const QStringList &regels)
{
    writeLines(pad, regels);
}
