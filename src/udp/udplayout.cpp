/*
 * Describes the lines of a clock file as tables of named, fixed-width fields, and reads, builds
 * and overwrites lines by those tables. A builder lays out the newest version of each record type;
 * most older versions are copied from the start of the newest, so a change there can move fields
 * in the older ones too. The tables are built together on first use and only read afterwards.
 * Reading goes from record type and version to a layout, and from a field name to a slice of the
 * line; writing pads or cuts each value to its field's width. The check field at the end of a line
 * lies outside the tables and is split off separately.
 */
#include "udp/udplayout.h"

#include "base/coordinaat.h"
#include "base/cp1252.h"
#include "base/errors.h"

#include <algorithm>

namespace UdpLayout {

using namespace Intern;

namespace {

using V = Vulling;

// Appends fields one after the other, so that every field starts where the
// previous one ended and the table holds widths only.
class Bouwer
{
public:
    Bouwer(QChar soort, const QString &versie)
    {
        m_record.soort = soort;
        m_record.versie = versie;
    }
    // Positions count from 1 and follow from the widths alone: in record 0 the widths 1, 2 and 2
    // put Losdatum at 1 + 1 + 2 + 2 = 6. Changing a width or inserting a field therefore shifts
    // all fields behind it.
    Bouwer &veld(const QString &naam, int breedte, Vulling vulling, const QString &vast = QString())
    {
        m_record.velden.append({naam, m_volgende, breedte, vulling, vast});
        m_volgende += breedte;
        return *this;
    }
    // Puts the version right behind the type, at positions 2 and 3, where VersieVeld looks for it.
    // Record 0 does not use this, as its format code comes in between.
    Bouwer &soortEnVersie()
    {
        veld(QStringLiteral("Recordsoort"), 1, V::Tekst, QString(m_record.soort));
        return veld(QStringLiteral("Versie"), 2, V::Getal, m_record.versie);
    }
    // Goes on from the fields of another layout up to and including the
    // field laatste (older versions are mostly the start of a newer one).
    Bouwer &tot(const Record &record, QStringView laatste, const QStringList &weglaten = {})
    {
        for (const Veld &v : record.velden) {
            // A field left out takes no room, so the fields behind it move forward by its width.
            if (!weglaten.contains(v.naam))
                veld(v.naam, v.breedte, v.vulling, v.vast);
            // Tested for fields left out as well, so the copy ends at laatste even when that field
            // itself is skipped. A name the record does not have would copy all its fields.
            if (v.naam == laatste)
                break;
        }
        return *this;
    }
    Record klaar() const { return m_record; }

private:
    Record m_record;
    int m_volgende = 1;
};

// The version stands at positions 4 and 5 here, behind the format code. HerberekenKopie reads that
// code first, because in the old format the release date already starts at position 2.
Record maakRecord0()
{
    Bouwer b(QLatin1Char('0'), QStringLiteral("05"));
    b.veld("Recordsoort", 1, V::Tekst, "0")
        .veld("Formaatcode", 2, V::Getal, "00")
        .veld("Versie", 2, V::Getal, "05")
        .veld("Losdatum", 6, V::NullenAchter) // ddmmyy
        .veld("Lostijd", 4, V::NullenAchter)  // hhmm
        .veld("Losplaatscode", 4, V::NullenAchter)
        .veld("Losplaatsnaam", 20, V::Tekst)
        .veld("Vrijetekst", 20, V::Tekst)
        .veld("LosplaatsX", 7, V::NullenAchter)
        .veld("LosplaatsY", 7, V::NullenAchter)
        .veld("LosplaatsLatitude", 10, V::Tekst) // +DDMMSS.t0
        .veld("LosplaatsLongitude", 10, V::Tekst)
        .veld("UDPNaam", 12, V::Tekst)
        .veld("Nulveld", 3, V::Getal, "000")
        .veld("Verenigingsnummer", 4, V::Tekst)
        .veld("Weer", 10, V::Tekst)
        .veld("Aanmaakdatum", 6, V::Tekst) // ddmmyy
        .veld("Aanmaaktijd", 6, V::Tekst); // hhnnss
    return b.klaar();
}

Record maakRecord1()
{
    Bouwer b(QLatin1Char('1'), QStringLiteral("07"));
    b.soortEnVersie()
        .veld("Inkorfcentrum", 4, V::Tekst)
        .veld("Lidnummer", 8, V::Tekst) // club (4) + member (4)
        .veld("XCoord", 7, V::NullenAchter)
        .veld("YCoord", 7, V::NullenAchter)
        .veld("Latitude", 10, V::Tekst)
        .veld("Longitude", 10, V::Tekst)
        .veld("ZondagSpeler", 1, V::NullenAchter)
        .veld("Naam", 20, V::Tekst)
        .veld("Adres", 30, V::Tekst)
        .veld("Postcode", 7, V::Tekst)
        .veld("Landcode", 4, V::Tekst)
        .veld("Woonplaats", 22, V::Tekst)
        .veld("Mee", 3, V::Getal)
        .veld("Invliegduiven", 1, V::NullenAchter)
        .veld("Spelsoort", 10, V::Tekst)
        .veld("Telefoon", 15, V::Tekst)
        .veld("Email", 48, V::Tekst);
    // Ten reserved fields, written blank.
    const int reserveBreedtes[] = {20, 10, 30, 1, 10, 10, 20, 3, 10, 8};
    // The numbering runs on into Gereserveerd11 to 13 below, which are written out because other
    // fields stand between them or they have a fixed value. The ten widths add up to 122, so these
    // fields fill positions 211 to 332 and Naam2 starts at 333.
    int n = 1;
    for (int breedte : reserveBreedtes)
        b.veld(QStringLiteral("Gereserveerd%1").arg(n++), breedte, V::Tekst);
    b.veld("Naam2", 20, V::Tekst)
        .veld("Gereserveerd11", 8, V::Tekst)
        .veld("Gereserveerd12", 8, V::Getal, "00000000")
        .veld("Voorzitter", 1, V::Getal, "0")
        .veld("Secretaris", 1, V::Getal, "0")
        .veld("Penningmeester", 1, V::Getal, "0")
        .veld("Vluchtpenningmeester", 1, V::Getal, "0")
        .veld("Gereserveerd13", 1, V::Getal, "0")
        .veld("Overig", 1, V::Getal, "0")
        .veld("SpelerSoort", 1, V::Tekst)
        .veld("LL_Naam", 20, V::Tekst);
    return b.klaar();
}

Record maakRecord2()
{
    Bouwer b(QLatin1Char('2'), QStringLiteral("02"));
    b.soortEnVersie()
        .veld("Inkorfcentrum", 4, V::Tekst)
        .veld("Lidnummer", 8, V::Tekst)
        .veld("Niveau", 2, V::Getal)
        .veld("Uitslagen", 2, V::Getal)
        .veld("Mee", 3, V::Getal);
    // P1 starts at position 23 and each next one 3 further, so P32 takes positions 116 to 118. The
    // names are needed as they are: the old version of this record is cut off at "P32".
    for (int poule = 1; poule <= 32; ++poule)
        b.veld(QStringLiteral("P%1").arg(poule), 3, V::Getal);
    b.veld("Poulebedrag", 6, V::Getal).veld("Spelverband", 4, V::Getal);
    return b.klaar();
}

Record maakRecord3()
{
    Bouwer b(QLatin1Char('3'), QStringLiteral("05"));
    b.soortEnVersie()
        .veld("Inkorfcentrum", 4, V::Tekst)
        .veld("Lidnummer", 8, V::Tekst)
        .veld("Kloknummer", 2, V::Getal)
        .veld("MKAanslagdag", 4, V::NullenAchter)
        .veld("MKAanslagtijd", 6, V::NullenAchter)
        .veld("LKAanslagdag", 4, V::NullenAchter)
        .veld("LKAanslagtijd", 6, V::NullenAchter)
        .veld("MKAfslagdag", 4, V::NullenAchter)
        .veld("MKAfslagtijd", 6, V::NullenAchter)
        .veld("LKAfslagdag", 4, V::NullenAchter)
        .veld("LKAfslagtijd", 6, V::NullenAchter)
        .veld("Kloktype", 1, V::NullenAchter)
        .veld("SerienummerKlok", 12, V::NullenAchter)
        .veld("GewijzigdSindsLezenEC", 1, V::Getal, "0")
        .veld("ControlegetalEC", 8, V::Tekst);
    return b.klaar();
}

// The fields up to and including Getekende fill exactly the first 35 characters, the part that the
// basketing control adds up. A change of width or order in that part changes what this control
// covers.
Record maakRecord4()
{
    Bouwer b(QLatin1Char('4'), QStringLiteral("07"));
    b.soortEnVersie()
        .veld("Inkorfcentrum", 4, V::Tekst)
        .veld("Lidnummer", 8, V::Tekst)
        .veld("Geslacht", 1, V::Tekst)
        .veld("Landcode", 4, V::Tekst)
        .veld("RingJaar", 2, V::NullenAchter)
        .veld("RingVoorloop", 3, V::Getal)
        .veld("RingNummer", 7, V::Getal)
        .veld("Getekende", 3, V::Getal)
        .veld("Gummi1", 6, V::NullenAchter)
        .veld("Gummi2", 6, V::NullenAchter)
        .veld("Kloknummer", 2, V::Getal)
        .veld("Vaknummer", 3, V::Getal)
        .veld("Aankomstdag", 4, V::NullenAchter)
        .veld("Aankomsttijd", 6, V::NullenAchter)
        .veld("Vleugelmerk", 6, V::Tekst)
        .veld("Controletijd", 6, V::Getal)
        .veld("Controleklok", 2, V::Getal)
        .veld("GetekendeDuivin", 3, V::Getal)
        .veld("Chipring", 8, V::Tekst)
        .veld("InkorfDag", 4, V::Getal)
        .veld("InkorfTijd", 6, V::Getal)
        .veld("KlokControle", 12, V::Tekst)
        .veld("GewijzigdSindsLezenEC", 1, V::Getal, "0")
        .veld("ControlegetalEC", 4, V::Tekst)
        .veld("WCS_Code", 2, V::Tekst)
        .veld("SerienrInkorfantenne", 8, V::Tekst)
        .veld("MerkspecifiekeGegevens", 8, V::Tekst)
        .veld("SerienrDatalogger", 8, V::Tekst)
        .veld("SerienrAankomstantenne", 8, V::Tekst)
        .veld("EntingsDatum", 6, V::Tekst) // ddmmyy
        .veld("KlokHandmatig", 3, V::Tekst);
    return b.klaar();
}

// The fixed texts of the type and of Kenmerk are also what IsEigenRecord7 compares a line with, so
// a change to them decides which lines are still recognised.
Record maakRecord7()
{
    Bouwer b(QLatin1Char('7'), QStringLiteral("02"));
    b.soortEnVersie()
        .veld("Kenmerk", 7, V::Tekst, "C0101KR")
        .veld("Programmaversie", 20, V::Tekst)
        .veld("Echtheidsgetal", 15, V::Getal);
    return b.klaar();
}

// ControleerUdpRegels builds the names Controle1 to Controle4 from the record type, so each total
// has to keep the digit of the type it adds up.
Record maakRecord9()
{
    Bouwer b(QLatin1Char('9'), QStringLiteral("04"));
    b.soortEnVersie()
        .veld("AantalRecords", 6, V::Getal)
        .veld("Controle0", 15, V::Getal)
        .veld("Controle1", 15, V::Getal)
        .veld("Controle2", 15, V::Getal)
        .veld("Controle3", 15, V::Getal)
        .veld("Controle4", 15, V::Getal)
        .veld("Inkorfcontrole", 15, V::Getal)
        .veld("UDPNaam", 12, V::Tekst)
        .veld("Nulveld", 15, V::Getal, QString(15, QLatin1Char('0')))
        .veld("Programmanaam", 20, V::Tekst, "Tordel Korvel ")
        .veld("Programmaversie", 20, V::Tekst);
    return b.klaar();
}

// ---- Older versions, as the reader takes them.

// Version "00" is the old 128-character format: the fields of today at the
// widths of today, without the version and without what came later, and no
// check field.
Record oudeVersie(const Record &nieuwste, QStringView laatste, const QStringList &weglaten)
{
    Bouwer b(nieuwste.soort, QStringLiteral("00"));
    b.tot(nieuwste, laatste, QStringList{QStringLiteral("Versie")} + weglaten);
    return b.klaar();
}

// Built on its own rather than cut from the newest one, because a blank field of six follows the
// type directly. Controle0 therefore starts at position 8 instead of 10, and there is no basketing
// control and no file name.
Record maakOudRecord9()
{
    Bouwer b(QLatin1Char('9'), QStringLiteral("00"));
    b.veld("Recordsoort", 1, V::Tekst, "9")
        .veld("Leeg", 6, V::Tekst)
        .veld("Controle0", 15, V::Getal)
        .veld("Controle1", 15, V::Getal)
        .veld("Controle2", 15, V::Getal)
        .veld("Controle3", 15, V::Getal)
        .veld("Controle4", 15, V::Getal);
    return b.klaar();
}

// Versions of the current format that end earlier than the newest.
Record versieTot(const Record &nieuwste, const QString &versie, QStringView laatste)
{
    Bouwer b(nieuwste.soort, versie);
    b.tot(nieuwste, laatste);
    return b.klaar();
}

// Record 4, versions 01 to 06: the same start as version 07, then the fields
// that each version adds, and the mark "KRH" behind them.
Record maakRecord4Versie(const Record &nieuwste, const QString &versie)
{
    // Copying up to a last field would not do for these versions: KlokHandmatig closes the line
    // from version 03 on, but its position depends on the fields before it. It starts at 110 in
    // version 03, at 115 in version 04 and at 149 in version 05, against 155 in version 07, which
    // has EntingsDatum in front of it.
    Bouwer b(QLatin1Char('4'), versie);
    b.tot(nieuwste, u"Controleklok");
    // Comparing as text gives the order of the numbers only because versions have two digits with
    // a leading zero.
    const bool duivin = versie >= QLatin1String("05");
    // Before version 05 the same three positions are kept under the name Leeg, so Chipring starts
    // at 80 in each version, while asking for GetekendeDuivin in an older layout finds no field.
    b.veld(duivin ? "GetekendeDuivin" : "Leeg", 3, duivin ? V::Getal : V::Tekst).veld("Chipring", 8, V::Tekst);
    // Versions below 03 end with Chipring, at position 87.
    if (versie < QLatin1String("03"))
        return b.klaar();
    b.veld("InkorfDag", 4, V::Getal).veld("InkorfTijd", 6, V::Getal).veld("KlokControle", 12, V::Tekst);
    if (versie == QLatin1String("03"))
        return b.veld("KlokHandmatig", 3, V::Tekst).klaar();
    b.veld("GewijzigdSindsLezenEC", 1, V::Getal, "0").veld("ControlegetalEC", 4, V::Tekst);
    if (versie == QLatin1String("04"))
        return b.veld("KlokHandmatig", 3, V::Tekst).klaar();
    return b.veld("WCS_Code", 2, V::Tekst)
        .veld("SerienrInkorfantenne", 8, V::Tekst)
        .veld("MerkspecifiekeGegevens", 8, V::Tekst)
        .veld("SerienrDatalogger", 8, V::Tekst)
        .veld("SerienrAankomstantenne", 8, V::Tekst)
        .veld("KlokHandmatig", 3, V::Tekst)
        .klaar();
}

} // namespace

// The fields follow each other without gaps, so the end of the last one is the length of the data
// part, without the check field. A record without fields has length 0.
int Record::dataLengte() const
{
    return velden.isEmpty() ? 0 : velden.last().einde();
}

// The test to make before veld() when a layout may be an older version, as veld() throws for a
// missing name.
bool Record::heeftVeld(QStringView naam) const
{
    for (const Veld &v : velden) {
        if (v.naam == naam)
            return true;
    }
    return false;
}

// Returns a reference into this record, so it is valid no longer than the record and its list of
// fields. An unknown name is treated as a programming error and throws, instead of giving an empty
// field that would read as blank data.
const Veld &Record::veld(QStringView naam) const
{
    for (const Veld &v : velden) {
        if (v.naam == naam)
            return v;
    }
    throw KorvelError(QStringLiteral("Programmafout: recordsoort %1 heeft geen veld %2").arg(soort).arg(naam));
}

namespace {

// Members are initialised in the order they are declared, so the newest records have to stay above
// the older versions that are made from them.
struct Layouts
{
    Record r0 = maakRecord0();
    Record r1 = maakRecord1();
    Record r2 = maakRecord2();
    Record r3 = maakRecord3();
    Record r4 = maakRecord4();
    Record r7 = maakRecord7();
    Record r9 = maakRecord9();

    Record oud0 = oudeVersie(r0, u"UDPNaam", {"Formaatcode", "LosplaatsLatitude", "LosplaatsLongitude"});
    Record oud1 = oudeVersie(r1, u"Invliegduiven", {"Latitude", "Longitude"});
    Record oud2 = oudeVersie(r2, u"P32", {});
    Record oud3 = oudeVersie(r3, u"LKAfslagtijd", {});
    Record oud4 = oudeVersie(r4, u"Aankomsttijd", {});
    Record oud9 = maakOudRecord9();
    Record r0v01 = versieTot(r0, QStringLiteral("01"), u"UDPNaam");
    Record r1v01 = versieTot(r1, QStringLiteral("01"), u"Email");
    Record r2v01 = versieTot(r2, QStringLiteral("01"), u"Poulebedrag");
    Record r3v01 = versieTot(r3, QStringLiteral("01"), u"Kloktype");
    Record r3v03 = versieTot(r3, QStringLiteral("03"), u"SerienummerKlok");
    Record r4v01 = maakRecord4Versie(r4, QStringLiteral("01"));
    Record r4v03 = maakRecord4Versie(r4, QStringLiteral("03"));
    Record r4v04 = maakRecord4Versie(r4, QStringLiteral("04"));
    Record r4v05 = maakRecord4Versie(r4, QStringLiteral("05"));
};

// Built once, at the first call, also when several threads ask at the same time. The object lives
// until the program ends, which is why the functions below can hand out references and pointers to
// its records.
const Layouts &layouts()
{
    static const Layouts l;
    return l;
}

} // namespace

const Record &Record0()
{
    return layouts().r0;
}
const Record &Record1()
{
    return layouts().r1;
}
const Record &Record2()
{
    return layouts().r2;
}
const Record &Record3()
{
    return layouts().r3;
}
const Record &Record4()
{
    return layouts().r4;
}
const Record &Record7()
{
    return layouts().r7;
}
const Record &Record9()
{
    return layouts().r9;
}

// Gives the newest layout whatever the version of a line; for a line that may be older, LeesLayout
// picks the layout. Null for a character that is no known record type.
const Record *RecordVoorSoort(QChar soort)
{
    switch (soort.unicode()) {
    case '0':
        return &Record0();
    case '1':
        return &Record1();
    case '2':
        return &Record2();
    case '3':
        return &Record3();
    case '4':
        return &Record4();
    case '7':
        return &Record7();
    case '9':
        return &Record9();
    default:
        return nullptr;
    }
}

// Several versions can share one layout: record 0 of version 02 or 04 is read with that of 05.
// Fields that a shorter line does not reach then read as empty or cut off. Null means that the
// type or version is not known here, and that includes types 7 and 9 in every version.
const Record *LeesLayout(QChar soort, QStringView versie)
{
    const Layouts &l = layouts();
    // Versions are two digits, looked at as their number.
    const auto cijfer = [versie](qsizetype i) { return versie[i] >= u'0' && versie[i] <= u'9'; };
    // For example, "07" gives 0 * 10 + 7 = 7, while "7" or "0A" gives -1, which is in none of the
    // lists below and so ends in null.
    const int nummer = versie.size() == 2 && cijfer(0) && cijfer(1)
                           ? (versie[0].unicode() - u'0') * 10 + versie[1].unicode() - u'0'
                           : -1;
    const auto is = [nummer](std::initializer_list<int> versies) {
        return std::find(versies.begin(), versies.end(), nummer) != versies.end();
    };
    switch (soort.unicode()) {
    case '0':
        if (is({0}))
            return &l.oud0;
        if (is({1}))
            return &l.r0v01;
        if (is({2, 4, 5}))
            return &l.r0;
        return nullptr;
    case '1':
        if (is({0}))
            return &l.oud1;
        if (is({1}))
            return &l.r1v01;
        if (is({2, 3, 4, 5, 6, 7}))
            return &l.r1;
        return nullptr;
    case '2':
        if (is({0}))
            return &l.oud2;
        if (is({1}))
            return &l.r2v01;
        if (is({2}))
            return &l.r2;
        return nullptr;
    case '3':
        if (is({0}))
            return &l.oud3;
        if (is({1, 2}))
            return &l.r3v01;
        if (is({3}))
            return &l.r3v03;
        if (is({4, 5}))
            return &l.r3;
        return nullptr;
    case '4':
        if (is({0}))
            return &l.oud4;
        if (is({1, 2}))
            return &l.r4v01;
        if (is({3}))
            return &l.r4v03;
        if (is({4}))
            return &l.r4v04;
        if (is({5, 6}))
            return &l.r4v05;
        if (is({7}))
            return &l.r4;
        return nullptr;
    default:
        return nullptr;
    }
}

// LeesLayout knows no type 9, so the old closing record has to be asked for here.
const Record &OudRecord9()
{
    return layouts().oud9;
}

// The result is made exactly breedte wide, or empty for a width of 0 or less. With width 5, "42"
// becomes "42" and three blanks as Tekst, "00042" as Getal and "42000" as NullenAchter. A value
// that is too long loses its end, numbers included: "1234" as Getal of width 3 becomes "123".
QString Vul(Vulling vulling, const QString &waarde, int breedte)
{
    if (breedte <= 0)
        return QString();
    QString t = waarde.left(wholeCharsLength(waarde, breedte));
    // Works on the copy t and before the padding, so waarde stays as it was and the width still
    // comes out right.
    zonderRegelovergang(t.data(), t.size());
    switch (vulling) {
    case Vulling::Tekst:
        return t.leftJustified(breedte, QLatin1Char(' '));
    case Vulling::Getal:
        return t.rightJustified(breedte, QLatin1Char('0'));
    case Vulling::NullenAchter:
        return t.leftJustified(breedte, QLatin1Char('0'));
    }
    return t;
}

QString Coordinaat(QStringView teken, QStringView waarde)
{
    QString tekst = teken.toString();
    tekst += Coordinaatbeeld(waarde, {}, {}, u".");
    // The closing zero fills the tenth place of the coordinate fields: sign, six digits, point,
    // tenth and this zero.
    tekst += u'0';
    return tekst;
}

// The digits without sign, point and closing zero: "+521530.40" gives "521530" and "4", together
// "5215304". A field that is too short gives fewer digits, not an error.
QString CoordinaatUit(QStringView veld)
{
    QString tekst;
    tekst.reserve(7);
    tekst += veld.mid(1, 6);
    tekst += veld.mid(8, 1);
    return tekst;
}

// Field positions count from 1 and string positions from 0, hence the - 1. A line that ends inside
// the field gives the part that is there, and one that ends before it an empty string. Padding is
// not removed; callers trim where they need to.
QString Lees(const Veld &veld, const QString &regel)
{
    return regel.mid(veld.positie - 1, veld.breedte);
}

QByteArrayView LeesBytes(const Veld &veld, QByteArrayView regel)
{
    const qsizetype begin = veld.positie - 1;
    // Unlike mid() in Lees, sliced() requires its bounds to lie inside the line, so a line that is
    // too short is dealt with first and the length is limited below. The result is a view and is
    // valid only as long as the bytes of the line.
    if (begin >= regel.size())
        return {};
    return regel.sliced(begin, std::min<qsizetype>(veld.breedte, regel.size() - begin));
}

namespace {

// Makes a field of two characters inside a date of six, ddmmyy. For Losdatum at position 6 the day
// is at 6, the month at 8 and the year at 10. The result belongs to no record, so Record::veld
// does not find it by its name.
Veld datumdeel(const Veld &datum, const char *deel, int vanaf)
{
    return {datum.naam + QLatin1String(deel), datum.positie + vanaf, 2, Vulling::Getal, QString()};
}

} // namespace

Veld Dag(const Veld &datum)
{
    return datumdeel(datum, "Dag", 0);
}
Veld Maand(const Veld &datum)
{
    return datumdeel(datum, "Maand", 2);
}
Veld Jaar(const Veld &datum)
{
    return datumdeel(datum, "Jaar", 4);
}

// Taken from record 1 but valid for each newest layout made with soortEnVersie, positions 2 and 3.
// It does not fit record 0 or lines of the old format.
const Veld &VersieVeld()
{
    static const Veld &versie = Record1().veld(u"Versie");
    return versie;
}

// All three parts have to match exactly. A line too short for one of them gives a shorter piece
// there and so no match, which means that no length check is needed beforehand.
bool IsEigenRecord7(QStringView regel, QStringView versie)
{
    static const Veld &soort = Record7().veld(u"Recordsoort");
    static const Veld &kenmerk = Record7().veld(u"Kenmerk");
    const auto deel = [regel](const Veld &veld) { return regel.mid(veld.positie - 1, veld.breedte); };
    return deel(soort) == soort.vast && deel(VersieVeld()) == versie && deel(kenmerk) == kenmerk.vast;
}

// Values keep their padding, and fields beyond the end of a short line are present with an empty
// value. The names serve as keys, so two fields of one name in a record would leave only the last.
QHash<QString, QString> Knip(const Record &record, const QString &regel)
{
    QHash<QString, QString> out;
    out.reserve(record.velden.size());
    for (const Veld &v : record.velden)
        out.insert(v.naam, Lees(v, regel));
    return out;
}

QString Maak(const Record &record, const QHash<QString, QString> &waarden)
{
    // Checked before building, because the loop below looks up only the names of the record and
    // would silently drop a misspelled one.
    for (auto it = waarden.cbegin(); it != waarden.cend(); ++it)
        record.veld(it.key()); // throws for a name the record does not have
    QString regel;
    regel.reserve(record.dataLengte());
    for (const Veld &v : record.velden) {
        const auto it = waarden.constFind(v.naam);
        // A value that is given goes before the fixed text. With neither, the field becomes all
        // blanks or all zeros, depending on its filling. The check field is not added here.
        regel += Vul(v.vulling, it != waarden.cend() ? *it : v.vast, v.breedte);
    }
    return regel;
}

// A line of full length with the fixed texts in place, in which the Zet functions can then
// overwrite single fields.
QString Leeg(const Record &record)
{
    return Maak(record, {});
}

[[noreturn]] void Intern::teKort(const Veld &veld)
{
    throw KorvelError(QStringLiteral("Programmafout: regel te kort voor veld %1").arg(veld.naam));
}

void Zet(QString &regel, const Veld &veld, QStringView waarde)
{
    // Has to come before the write, which goes through a bare pointer and has no bounds check of
    // its own.
    controleerVeld(regel.size(), veld);
    const qsizetype n = wholeCharsLength(waarde, veld.breedte);
    // data() first detaches a string that is shared, so other copies of the line, such as an empty
    // one kept as a model, do not change with it.
    zetVeld(regel.data(), veld, n, [&](QChar *naar) {
        std::copy_n(waarde.data(), n, naar);
        zonderRegelovergang(naar, n);
    });
}

void Zet(QString &regel, const Veld &veld, QLatin1StringView waarde)
{
    controleerVeld(regel.size(), veld);
    // One character a byte: no surrogate pair to keep whole.
    const qsizetype n = std::min<qsizetype>(waarde.size(), veld.breedte);
    // Each byte becomes one QChar, so n serves both as the number of bytes read and the number of
    // characters written.
    zetVeld(regel.data(), veld, n, [&](QChar *naar) {
        for (qsizetype i = 0; i < n; ++i)
            naar[i] = QLatin1Char(waarde[i]);
        zonderRegelovergang(naar, n);
    });
}

// The same for a line held as bytes: lengte is the size of the whole line, not of the value. The
// count n, taken in characters, is also used as the number of bytes, which relies on Windows-1252
// having one byte a character.
void Zet(char *regel, qsizetype lengte, const Veld &veld, QStringView waarde)
{
    controleerVeld(lengte, veld);
    const qsizetype n = wholeCharsLength(waarde, veld.breedte);
    zetVeld(regel, veld, n, [&](char *naar) {
        encodeCp1252To(waarde.first(n), naar);
        zonderRegelovergang(naar, n);
    });
}

void Zet(char *regel, qsizetype lengte, const Veld &veld, QByteArrayView ascii)
{
    // ASCII text has the same bytes in UTF-8, so the UTF-8 variant can take it as it is.
    ZetUtf8(regel, lengte, veld, ascii);
}

// A line no longer than the check field counts as check field in full, and Datadeel then gives an
// empty string. The two split at the same point, so Datadeel followed by Controleveld is always
// the whole line; a change to one has to be made in the other.
QString Controleveld(const QString &regel)
{
    return regel.size() <= kControleveldBreedte ? regel : regel.right(kControleveldBreedte);
}

QString Datadeel(const QString &regel)
{
    return regel.size() <= kControleveldBreedte ? QString() : regel.left(regel.size() - kControleveldBreedte);
}

} // namespace UdpLayout
