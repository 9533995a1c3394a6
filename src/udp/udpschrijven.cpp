// The writer of the clock-file engine: MaakUDP and MaakUDPW.
#include "base/lidnummer.h"
#include "udp/tudp.h"

#include "base/cp1252.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "udp/crc32.h"
#include "udp/udpbestand.h"
#include "udp/udpintern.h"
#include "udp/udplayout.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace {

using UdpLayout::Vulling;

// Part of the authenticity number of the own record 7: a fixed text of this
// program, so that another program's record 7 with the same flight, club and
// date carries another number.
const QString kEchtheidSuffix = QStringLiteral("Tordel Korvel C0101KR");

// The own record 7 is built with this in place of its check field; the rest
// lines of version 02 and up lose their last 8 characters (the old check
// field) before they get a fresh one.
const QString kPlaatshouder(UdpLayout::kControleveldBreedte, QLatin1Char('0'));

const QString kKopFoutLst2 = QStringLiteral("Het UDP-bestand kan niet worden aangemaakt vanwege volgende fouten:");

QString nullenAchter(const QString &waarde, int breedte)
{
    return UdpLayout::Vul(Vulling::NullenAchter, waarde, breedte);
}

// A one-character flag that is written as it stands when it is a digit.
QStringView cijferOfNul(QStringView waarde)
{
    return IsNumeriek(waarde) ? waarde : QStringView(u"0");
}

// The most pigeons a level may count, by the flight's category (the first
// letter of its code).
int meeGrens(const QString &vluchtcode)
{
    const QChar categorie = vluchtcode.isEmpty() ? QChar() : vluchtcode[0].toUpper();
    switch (categorie.unicode()) {
    case 'J':
    case 'F':
    case 'L':
    case 'N':
        return 250;
    case 'C':
        return 400;
    default:
        return 150;
    }
}

bool isJongeDuivenvlucht(const QString &vluchtcode)
{
    const QChar categorie = vluchtcode.isEmpty() ? QChar() : vluchtcode[0].toUpper();
    return categorie == QLatin1Char('J') || categorie == QLatin1Char('F') || categorie == QLatin1Char('L');
}

// A date ddmmyy as yymmdd, for comparing; empty unless exactly 6 characters.
QString alsJJMMDD(const QString &ddmmjj)
{
    if (ddmmjj.size() != 6)
        return QString();
    return ddmmjj.mid(4, 2) + ddmmjj.mid(2, 2) + ddmmjj.left(2);
}

} // namespace

bool TUdp::MaakUDPW(const QString &pad, const QString &vluchtcode, QByteArray *geschreven, QByteArray ruimte)
{
    return MaakUDP(pad, vluchtcode, QStringLiteral("W"), QStringLiteral("V"), geschreven, std::move(ruimte));
}

bool TUdp::MaakUDP(const QString &pad, const QString &vluchtcode, const QString &soort, const QString &module,
                   QByteArray *geschreven, QByteArray ruimte)
{
    if (geschreven)
        *geschreven = QByteArray();
    m_foutLijst2.clear();
    m_schrijfSoort = soort;
    m_schrijfModule = module;
    m_aantalConstateringen = 0;
    Bulk bulk(*this);
    // Room for the file once: a rewrite is about as long as the file was.
    m_uit = bufferIn(std::move(ruimte), QFileInfo(pad).size(), 64 << 10);
    m_uit.resize(0);

    TDM &dm = m_dm;
    for (Table *t : {&dm.tbLossingen, &dm.tbLosplaatsen, &dm.tbLeden, &dm.tbHoklijsten, &dm.tbUDP1, &dm.tbUDP2,
                     &dm.tbUDP3, &dm.tbUDP4})
        t->ensureOpen();
    if (!dm.tbLossingen.findKey({vluchtcode})) {
        m_msg.showMessage(QStringLiteral("Geen lossingsgegevens gevonden"));
        return false;
    }
    for (double &c : m_controle)
        c = 0;
    m_inkorfcontrole = 0;
    m_aantalRecords = 0;

    // The changes to the club's tables (release, site, loft list) stand or
    // fall with the write; the flight and the members are read in the same
    // transaction, so that the file shows one state of them.
    TableTransaction transactie{&dm.tbLossingen, &dm.tbLosplaatsen, &dm.tbHoklijsten, &dm.tbLeden,
                                &dm.tbUDP1,      &dm.tbUDP2,        &dm.tbUDP3,       &dm.tbUDP4};
    ControleerUdpStempel(pad);
    bouwRecord0(soort, module);
    bouwDeelnemers(dm.tbLossingen.str(QStringLiteral("Vluchtcode")));
    bouwRestRegels(vluchtcode);
    appendLine(m_uit, bouwRecord9());

    writeLines(inProgrammamap(FileNames::FoutLst2), m_foutLijst2);
    // The club's own stored flight file is always written; a file that
    // leaves the club is never written with errors. It is written whole
    // beside the old one first, so that a full disk stops the write before
    // the tables are committed, and put in place after the commit.
    const bool vluchtbestand = fileNameStartsWith(QFileInfo(pad).fileName(), FileNames::VluchtbestandPrefix);
    std::optional<PendingFile> bestand;
    if (vluchtbestand || m_foutLijst2.isEmpty())
        bestand.emplace(pad, m_uit);
    QByteArray bytes = std::exchange(m_uit, QByteArray());
    transactie.commit();
    if (bestand) {
        bestand->commit();
        if (geschreven)
            *geschreven = std::move(bytes);
    }
    return true;
}

void TUdp::ControleerUdpStempel(const QString &pad)
{
    for (Table *t : {&m_dm.tbUDP1, &m_dm.tbUDP2, &m_dm.tbUDP3, &m_dm.tbUDP4}) {
        if (t->fileStamp() != m_dm.udpStempel)
            throw KorvelError(
                QStringLiteral("De vluchttabellen bevatten niet meer de vlucht die werd geopend: de tabel "
                               "%1 is intussen opnieuw aangemaakt, mogelijk door een tweede Korvel in "
                               "dezelfde programmamap. Het vluchtbestand %2 is niet overschreven.")
                    .arg(t->fileName(), QDir::toNativeSeparators(pad)));
    }
}

void TUdp::voegRegelToe(QString &regel, double &controle)
{
    MaakRegelAf(regel, m_aantalRecords, controle, m_msg);
    appendLine(m_uit, regel);
    ++m_aantalRecords;
}

void TUdp::voegRegelToe(qsizetype begin, double &controle)
{
    if (MaakRegelAf(m_uit, begin, controle)) {
        ++m_aantalRecords;
        return;
    }
    QString regel = decodeCp1252(QByteArrayView(m_uit).sliced(begin));
    m_uit.truncate(begin);
    voegRegelToe(regel, controle);
}

// ---- Record 0 --------------------------------------------------------------------

void TUdp::bouwRecord0(const QString &soort, const QString &module)
{
    Table &lossing = m_dm.tbLossingen;
    // One-digit release parts are stored with a "0" in front.
    for (const char *naam : {"LosDag", "LosMaand", "LosUur", "LosMinuut"}) {
        const QString veld = QString::fromLatin1(naam);
        const QString waarde = lossing.str(veld);
        if (waarde.size() == 1) {
            lossing.edit();
            lossing.setValue(veld, QLatin1Char('0') + waarde);
            lossing.post();
        }
    }
    const QString dag = lossing.str(QStringLiteral("LosDag"));
    const QString maand = lossing.str(QStringLiteral("LosMaand"));
    const QString jaar2 = lossing.str(QStringLiteral("LosJaar")).mid(2, 2);
    m_rec0.Losdatum = dag + maand + jaar2;

    QHash<QString, QString> w;
    w.insert(QStringLiteral("Losdatum"), nullenAchter(dag, 2) + nullenAchter(maand, 2) + nullenAchter(jaar2, 2));
    w.insert(QStringLiteral("Lostijd"), nullenAchter(lossing.str(QStringLiteral("LosUur")), 2) +
                                            nullenAchter(lossing.str(QStringLiteral("LosMinuut")), 2));
    const QString losplaats = lossing.str(QStringLiteral("Losplaats"));
    w.insert(QStringLiteral("Losplaatsnaam"), losplaats);

    Table &plaatsen = m_dm.tbLosplaatsen;
    if (!plaatsen.findKey({losplaats})) {
        m_msg.showMessage(QStringLiteral("Losplaats niet bekend!"));
        w.insert(QStringLiteral("Losplaatscode"), QStringLiteral("0000"));
        w.insert(QStringLiteral("LosplaatsX"), QStringLiteral("0000000"));
        w.insert(QStringLiteral("LosplaatsY"), QStringLiteral("0000000"));
        w.insert(QStringLiteral("LosplaatsLatitude"), QStringLiteral("+000000.0"));
        w.insert(QStringLiteral("LosplaatsLongitude"), QStringLiteral("+000000.0"));
    } else {
        const QString code = plaatsen.str(QStringLiteral("Losplaatscode"));
        if (!IsNumeriek(code) || code.size() < 4) {
            plaatsen.edit();
            plaatsen.setValue(QStringLiteral("Losplaatscode"), QStringLiteral("0000"));
            plaatsen.post();
        }
        w.insert(QStringLiteral("Losplaatscode"), plaatsen.str(QStringLiteral("Losplaatscode")));
        for (const char *as : {"X", "Y"}) {
            QString waarde = plaatsen.str(QStringLiteral("%1Coord").arg(QLatin1String(as)));
            if (waarde.size() == 5)
                waarde.prepend(QLatin1Char('0'));
            w.insert(QStringLiteral("Losplaats%1").arg(QLatin1String(as)), waarde);
        }
        const QString lengteTeken = plaatsen.str(QStringLiteral("LongitudePlusMin")) == QLatin1String("-")
                                        ? QStringLiteral("-")
                                        : QStringLiteral("+");
        w.insert(QStringLiteral("LosplaatsLatitude"),
                 UdpLayout::Coordinaat(u"+", plaatsen.str(QStringLiteral("Latitude"))));
        w.insert(QStringLiteral("LosplaatsLongitude"),
                 UdpLayout::Coordinaat(lengteTeken, plaatsen.str(QStringLiteral("Longitude"))));
    }

    m_geschrevenUDPNaam = soort + lossing.str(QStringLiteral("Vluchtcode")) +
                          UdpClubnummerInNaam(m_hoofd.GetVerenigingsnummer(), module) + QStringLiteral(".UDP");
    w.insert(QStringLiteral("UDPNaam"), m_geschrevenUDPNaam);
    w.insert(QStringLiteral("Verenigingsnummer"), m_hoofd.GetVerenigingsnummer());
    w.insert(QStringLiteral("Weer"), lossing.str(QStringLiteral("Weer")));
    const QDateTime nu = m_klok();
    w.insert(QStringLiteral("Aanmaakdatum"), nu.toString(QStringLiteral("ddMMyy")));
    w.insert(QStringLiteral("Aanmaaktijd"), nu.toString(QStringLiteral("HHmmss")));
    QString regel = UdpLayout::Maak(UdpLayout::Record0(), w);
    voegRegelToe(regel, m_controle[0]);
}

// ---- Records 1 to 4 ----------------------------------------------------------------

namespace {

// A table field and the field of a line layout it is written into, found
// once per write.
struct Uitvoer
{
    const UdpLayout::Veld *veld;
    int tabelveld;
};

int veldIndex(const Table &t, const QString &naam)
{
    const int i = t.fieldIndex(naam);
    if (i < 0)
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(t.fileName(), naam));
    return i;
}

QList<Uitvoer> koppelUit(const UdpLayout::Record &layout, const Table &t, std::initializer_list<const char *> namen)
{
    QList<Uitvoer> out;
    for (const char *naam : namen) {
        const QString n = QString::fromLatin1(naam);
        out.append({&layout.veld(n), veldIndex(t, n)});
    }
    return out;
}

// A text that goes into many lines (the participant's entry centre), with
// its bytes made once when it is plain ASCII.
struct VasteTekst
{
    explicit VasteTekst(const QString &t) : tekst(t)
    {
        if (std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; }))
            ascii = t.toLatin1();
    }
    QString tekst;
    std::optional<QByteArray> ascii;
};

// A line being written, built in place at the end of the file's bytes from
// its layout's empty line.
class Regel
{
public:
    Regel(QByteArray &uit, const QByteArray &leeg) : m_uit(uit), m_begin(uit.size()) { uit.append(leeg); }
    qsizetype begin() const { return m_begin; }
    void zet(const UdpLayout::Veld &veld, QStringView waarde)
    {
        UdpLayout::Zet(m_uit.data() + m_begin, m_uit.size() - m_begin, veld, waarde);
    }
    void zetAscii(const UdpLayout::Veld &veld, QByteArrayView ascii)
    {
        UdpLayout::Zet(m_uit.data() + m_begin, m_uit.size() - m_begin, veld, ascii);
    }
    bool zetUtf8(const UdpLayout::Veld &veld, QByteArrayView utf8)
    {
        return UdpLayout::ZetUtf8(m_uit.data() + m_begin, m_uit.size() - m_begin, veld, utf8);
    }
    void zet(const UdpLayout::Veld &veld, const VasteTekst &waarde)
    {
        if (waarde.ascii)
            zetAscii(veld, *waarde.ascii);
        else
            zet(veld, waarde.tekst);
    }

private:
    QByteArray &m_uit;
    qsizetype m_begin;
};

// The member of a participant, looked up by his number: through rows
// fetched ahead in key order while the members table is in that order
// (the participants come in it), else by the table's own search.
class LidZoeker
{
public:
    LidZoeker(TDM &dm, quint64 velden) : m_dm(dm), m_rij(dm.tbLeden), m_vooruit(dm.tbLeden.indexName().isEmpty())
    {
        m_rij.useFields(velden);
    }
    bool zoek(const QString &vernr, const QString &lidnr)
    {
        if (!m_vooruit)
            return m_dm.ZoekLid(vernr, lidnr);
        const RowValue sleutel[] = {RowValue::of(vernr), RowValue::of(lidnr)};
        return m_rij.find(sleutel);
    }
    QString tekst(int veld) { return m_vooruit ? m_rij.text(veld).toString() : m_dm.tbLeden.fieldAt(veld).asString(); }
    bool waar(int veld) { return m_vooruit ? m_rij.integer(veld) != 0 : m_dm.tbLeden.fieldAt(veld).asBoolean(); }

private:
    TDM &m_dm;
    KeyedRow m_rij;
    bool m_vooruit;
};

void kopieer(Regel &regel, LidZoeker &lid, const QList<Uitvoer> &velden)
{
    for (const Uitvoer &u : velden)
        regel.zet(*u.veld, lid.tekst(u.tabelveld));
}

QByteArrayView zonderSlotspaties(QByteArrayView tekst)
{
    while (!tekst.isEmpty() && tekst.back() == ' ')
        tekst.chop(1);
    return tekst;
}

// A one-character flag of the row, written as it stands when it is a
// number, else "0".
void zetCijferOfNul(Regel &regel, const RowReader &rij, const Uitvoer &u)
{
    QByteArrayView ascii;
    if (!rij.asciiText(u.tabelveld, ascii)) {
        regel.zet(*u.veld, cijferOfNul(rij.text(u.tabelveld)));
        return;
    }
    const bool getal = !ascii.isEmpty() &&
                       std::all_of(ascii.begin(), ascii.end(), [](char c) { return c >= '0' && c <= '9'; });
    regel.zetAscii(*u.veld, getal ? ascii : QByteArrayView("0"));
}

// True when the text is exactly that many zeros; compared in place, as it
// is for every pigeon.
bool alleenNullen(QByteArrayView tekst, qsizetype aantal)
{
    return tekst.size() == aantal && std::all_of(tekst.begin(), tekst.end(), [](char c) { return c == '0'; });
}

// A field of the row as UTF-8 bytes: as stored, or made in room from its
// text where the row holds it as another kind.
QByteArrayView utf8Van(const RowReader &rij, int veld, QByteArray &room)
{
    QByteArrayView utf8;
    if (rij.utf8Text(veld, utf8))
        return utf8;
    room = rij.text(veld).toUtf8();
    return room;
}

void kopieer(Regel &regel, const RowReader &rij, const QList<Uitvoer> &velden)
{
    // Plain ASCII goes from the stored bytes into the line, looked at while
    // it is copied; any other text is decoded as text() does.
    QByteArrayView utf8;
    for (const Uitvoer &u : velden) {
        if (!rij.utf8Text(u.tabelveld, utf8) || !regel.zetUtf8(*u.veld, utf8))
            regel.zet(*u.veld, rij.text(u.tabelveld));
    }
}

} // namespace

// The vaccination date of an own-club pigeon agrees with the loft list: the
// later of the two wins. A later date of the flight goes into the loft list
// (a pigeon it lacks is added); a later date of the loft list goes into the
// line only, the flight's row stays.
//
// The loft list's own-club rows are read once per write, as the table shows
// them (a filter it has counts, as it would for a search), instead of a
// search per pigeon; a pigeon whose row this write changed is searched
// again, and so is every pigeon while the loft list is in another order
// than its key (a search would then compare the leading fields only).
class TUdp::Entingen
{
public:
    Entingen(Table &hok, const QString &eigenClub) : m_hok(hok), m_eigen(eigenClub) {}

    // The date of the pigeon's line: a view of entingsDatum or of a date
    // kept here, valid until the next call.
    QStringView Datum(QStringView vernr, QStringView lidnr, QStringView entingsDatum, QStringView ringJaar,
                      QStringView ringNummer);
    // True when Datum gives a date of this length (without its trailing
    // blanks) as it stands, without a look at the loft list: the pigeon is
    // not the own club's, or the loft list has no row that could answer and
    // the date is no date to put into it.
    bool Ongewijzigd(QStringView vernr, qsizetype datumLengte)
    {
        if (vernr != m_eigen)
            return true;
        if (!m_gelezen)
            lees();
        return !m_zoeken && m_rijen.isEmpty() && m_gewijzigd.isEmpty() && datumLengte != 6;
    }

private:
    struct Rij
    {
        QString dd, mm, jjjj;
    };
    // A value as the table keeps it: cut to the field's width, no trailing
    // blanks.
    QStringView bewaard(int veld, QStringView waarde) const
    {
        const int breedte = m_hok.fields().at(veld).size;
        return ZonderSlotspaties(breedte > 0 ? waarde.left(breedte) : waarde);
    }
    // The key of a row (Lidnr, RingJaar, RingVoorloop, RingNummer as the
    // table keeps them) in one text, the parts apart by a NUL, which no
    // text field holds.
    void maakSleutel(QString &sleutel, QStringView lidnr, QStringView ringJaar, QStringView ringVoorloop,
                     QStringView ringNummer) const
    {
        sleutel.resize(0);
        for (const auto &[veld, waarde] : {std::pair{1, lidnr}, {2, ringJaar}, {3, ringVoorloop}, {4, ringNummer}}) {
            sleutel += bewaard(m_sleutelVelden[veld], waarde);
            sleutel += QChar(0);
        }
    }
    void lees();

    Table &m_hok;
    QString m_eigen;
    bool m_gelezen = false;
    bool m_zoeken = false;                // search the table for every pigeon
    std::array<int, 5> m_sleutelVelden{}; // Vernr, Lidnr, RingJaar, RingVoorloop, RingNummer
    int m_dd = -1, m_mm = -1, m_jjjj = -1;
    QHash<QString, Rij> m_rijen;
    QSet<QString> m_gewijzigd;
    QString m_sleutel; // the room of the key looked for
    QString m_datum;   // the room of a date from the loft list
};

void TUdp::Entingen::lees()
{
    m_gelezen = true;
    int i = 0;
    for (const char *naam : {"Vernr", "Lidnr", "RingJaar", "RingVoorloop", "RingNummer"})
        m_sleutelVelden[i++] = veldIndex(m_hok, QString::fromLatin1(naam));
    m_dd = veldIndex(m_hok, QStringLiteral("Entdatum_DD"));
    m_mm = veldIndex(m_hok, QStringLiteral("Entdatum_MM"));
    m_jjjj = veldIndex(m_hok, QStringLiteral("Entdatum_JJJJ"));
    m_zoeken = !m_hok.indexName().isEmpty();
    if (m_zoeken)
        return;
    const QStringView eigen = bewaard(m_sleutelVelden[0], m_eigen);
    for (m_hok.first(); !m_hok.eof(); m_hok.next()) {
        if (m_hok.fieldAt(m_sleutelVelden[0]).asString() != eigen)
            continue;
        const auto veld = [this](int k) { return m_hok.fieldAt(m_sleutelVelden[k]).asString(); };
        QString sleutel;
        maakSleutel(sleutel, veld(1), veld(2), veld(3), veld(4));
        m_rijen.insert(sleutel, {m_hok.fieldAt(m_dd).asString(), m_hok.fieldAt(m_mm).asString(),
                                 m_hok.fieldAt(m_jjjj).asString()});
    }
}

QStringView TUdp::Entingen::Datum(QStringView vernr, QStringView lidnr, QStringView entingsDatum, QStringView ringJaar,
                                  QStringView ringNummer)
{
    const QStringView datum = ZonderSlotspaties(entingsDatum);
    if (Ongewijzigd(vernr, datum.size()))
        return entingsDatum;
    Table &hok = m_hok;
    const QString u = datum.size() == 6 ? alsJJMMDD(datum.toString()) : QString();
    // The loft list's row: its dates, and whether the cursor stands on it.
    // Without own-club rows and without rows this write changed, there is
    // none to look for.
    std::optional<Rij> rij;
    bool opRij = false;
    const auto zoek = [&] {
        return hok.findKey({vernr.toString(), lidnr.toString(), ringJaar.toString(), QString(), ringNummer.toString()});
    };
    if (m_zoeken || !m_rijen.isEmpty() || !m_gewijzigd.isEmpty()) {
        maakSleutel(m_sleutel, lidnr, ringJaar, QStringView(), ringNummer);
        if (m_zoeken || m_gewijzigd.contains(m_sleutel)) {
            opRij = zoek();
            if (opRij)
                rij = Rij{hok.fieldAt(m_dd).asString(), hok.fieldAt(m_mm).asString(), hok.fieldAt(m_jjjj).asString()};
        } else if (const auto it = m_rijen.constFind(m_sleutel); it != m_rijen.constEnd()) {
            rij = *it;
        }
    }
    const bool gevonden = rij.has_value();
    QString l;
    if (gevonden) {
        const QString &jjjj = rij->jjjj;
        if (!jjjj.isEmpty()) {
            const QString lijst = jjjj.mid(2, 2) + rij->mm + rij->dd;
            if (ZonderSlotspaties(lijst).size() == 6)
                l = lijst;
        }
    }
    if (!u.isEmpty() && (l.isEmpty() || u > l)) {
        if (gevonden) {
            if (!opRij)
                zoek();
            hok.edit();
        } else {
            hok.insert();
        }
        hok.setValue(QStringLiteral("Vernr"), vernr.toString());
        hok.setValue(QStringLiteral("Lidnr"), lidnr.toString());
        hok.setValue(QStringLiteral("RingJaar"), ringJaar.toString());
        hok.setValue(QStringLiteral("RingVoorloop"), QString());
        hok.setValue(QStringLiteral("RingNummer"), ringNummer.toString());
        hok.setValue(QStringLiteral("Entdatum_DD"), entingsDatum.left(2).toString());
        hok.setValue(QStringLiteral("Entdatum_MM"), entingsDatum.mid(2, 2).toString());
        hok.setValue(QStringLiteral("Entdatum_JJJJ"), QStringLiteral("20") + entingsDatum.mid(4, 2).toString());
        QString sleutel;
        maakSleutel(sleutel, lidnr, ringJaar, QStringView(), ringNummer);
        m_gewijzigd.insert(sleutel);
        try {
            hok.post();
        } catch (const DuplicateKeyError &) {
            // The loft list's own rule has cancelled the row without a word.
        }
        return entingsDatum;
    }
    if (!l.isEmpty() && (u.isEmpty() || l > u)) {
        m_datum = rij->dd + rij->mm + rij->jjjj.mid(2, 2);
        return m_datum;
    }
    return entingsDatum;
}

namespace {

const UdpLayout::Veld *veldVan(const UdpLayout::Record &r, const char *naam)
{
    return &r.veld(QString::fromLatin1(naam));
}

int indexVan(const Table &t, const char *naam)
{
    return veldIndex(t, QString::fromLatin1(naam));
}

QByteArray leegVan(const UdpLayout::Record &r)
{
    return encodeCp1252(UdpLayout::Leeg(r));
}

// The fields of record 1 and the columns of the flight's participant and of
// his row in the members table they are written from.
struct Deelnemervelden
{
    Deelnemervelden(const Table &udp1, const Table &lid)
        : lidnummer(indexVan(udp1, "Lidnummer")), inkorfcentrum(indexVan(udp1, "Inkorfcentrum")),
          naam(indexVan(udp1, "Naam")), mee(indexVan(udp1, "Mee")),
          uitVlucht(koppelUit(r, udp1, {"ZondagSpeler", "Mee", "Invliegduiven", "Spelsoort", "Telefoon", "Email"})),
          uitLid({{veldVan(r, "XCoord"), indexVan(lid, "XCoord")},
                  {veldVan(r, "YCoord"), indexVan(lid, "YCoord")},
                  {veldVan(r, "Naam"), indexVan(lid, "Naam")},
                  {veldVan(r, "Naam2"), indexVan(lid, "Naam")},
                  {veldVan(r, "Adres"), indexVan(lid, "Adres")},
                  {veldVan(r, "Postcode"), indexVan(lid, "Postcode")},
                  {veldVan(r, "Woonplaats"), indexVan(lid, "Plaats")}}),
          rollen(koppelUit(r, lid, {"Voorzitter", "Secretaris", "Penningmeester", "Vluchtpenningmeester", "Overig"})),
          latitude{veldVan(r, "Latitude"), indexVan(lid, "Latitude")}, longitude{veldVan(r, "Longitude"),
                                                                                 indexVan(lid, "Longitude")},
          spelerSoort{veldVan(r, "SpelerSoort"), indexVan(lid, "SpelerSoort")}, llNaam{veldVan(r, "LL_Naam"),
                                                                                       indexVan(lid, "LL_Naam")},
          vInkorfcentrum(veldVan(r, "Inkorfcentrum")), vLidnummer(veldVan(r, "Lidnummer")), leeg(leegVan(r))
    {}
    // The fields of the members table that are read (bits by position).
    quint64 lidVelden() const
    {
        quint64 velden = 0;
        for (const QList<Uitvoer> *lijst : {&uitLid, &rollen})
            for (const Uitvoer &u : *lijst)
                velden |= quint64(1) << u.tabelveld;
        for (const Uitvoer *u : {&latitude, &longitude, &spelerSoort, &llNaam})
            velden |= quint64(1) << u->tabelveld;
        return velden;
    }

    const UdpLayout::Record &r = UdpLayout::Record1();
    int lidnummer, inkorfcentrum, naam, mee;
    QList<Uitvoer> uitVlucht, uitLid, rollen;
    Uitvoer latitude, longitude, spelerSoort, llNaam;
    const UdpLayout::Veld *vInkorfcentrum, *vLidnummer;
    QByteArray leeg;
};

// The fields of record 2, one line per level of the participant.
struct Niveauvelden
{
    explicit Niveauvelden(const Table &udp2)
        : uit(koppelUit(r, udp2, {"Lidnummer", "Niveau", "Uitslagen", "Poulebedrag", "Spelverband"})),
          lidnummer(indexVan(udp2, "Lidnummer")), mee(indexVan(udp2, "Mee")), niveau(indexVan(udp2, "Niveau")),
          vMee(veldVan(r, "Mee")), vInkorfcentrum(veldVan(r, "Inkorfcentrum")), leeg(leegVan(r))
    {
        for (int i = 1; i <= 32; ++i) {
            const QString p = QStringLiteral("P%1").arg(i);
            uit.append({&r.veld(p), veldIndex(udp2, p)});
        }
    }

    const UdpLayout::Record &r = UdpLayout::Record2();
    QList<Uitvoer> uit;
    int lidnummer, mee, niveau;
    const UdpLayout::Veld *vMee, *vInkorfcentrum;
    QByteArray leeg;
};

// The fields of record 3, one line per clock of the participant.
struct Klokvelden
{
    explicit Klokvelden(const Table &udp3)
        : uit(koppelUit(r, udp3,
                        {"Lidnummer", "Kloknummer", "MKAanslagdag", "MKAanslagtijd", "LKAanslagdag", "LKAanslagtijd",
                         "MKAfslagdag", "MKAfslagtijd", "LKAfslagdag", "LKAfslagtijd", "Kloktype", "SerienummerKlok",
                         "ControlegetalEC"})),
          gewijzigd{veldVan(r, "GewijzigdSindsLezenEC"), indexVan(udp3, "GewijzigdSindsLezenEC")},
          lidnummer(indexVan(udp3, "Lidnummer")), vInkorfcentrum(veldVan(r, "Inkorfcentrum")), leeg(leegVan(r))
    {}

    const UdpLayout::Record &r = UdpLayout::Record3();
    QList<Uitvoer> uit;
    Uitvoer gewijzigd;
    int lidnummer;
    const UdpLayout::Veld *vInkorfcentrum;
    QByteArray leeg;
};

// The fields of record 4, one line per pigeon of the participant.
struct Duifvelden
{
    explicit Duifvelden(const Table &udp4)
        : uit(koppelUit(r, udp4,
                        {"Lidnummer",
                         "Geslacht",
                         "Landcode",
                         "RingJaar",
                         "RingVoorloop",
                         "RingNummer",
                         "Getekende",
                         "Gummi1",
                         "Gummi2",
                         "Kloknummer",
                         "Vaknummer",
                         "Aankomstdag",
                         "Aankomsttijd",
                         "Vleugelmerk",
                         "Controletijd",
                         "Controleklok",
                         "GetekendeDuivin",
                         "Chipring",
                         "InkorfDag",
                         "InkorfTijd",
                         "KlokControle",
                         "ControlegetalEC",
                         "WCS_Code",
                         "SerienrInkorfantenne",
                         "MerkspecifiekeGegevens",
                         "SerienrDatalogger",
                         "SerienrAankomstantenne",
                         "KlokHandmatig"})),
          gewijzigd{veldVan(r, "GewijzigdSindsLezenEC"), indexVan(udp4, "GewijzigdSindsLezenEC")},
          enting{veldVan(r, "EntingsDatum"), indexVan(udp4, "EntingsDatum")}, lidnummer(indexVan(udp4, "Lidnummer")),
          getekende(indexVan(udp4, "Getekende")), ringJaar(indexVan(udp4, "RingJaar")),
          ringNummer(indexVan(udp4, "RingNummer")), aankomsttijd(indexVan(udp4, "Aankomsttijd")),
          vDag(veldVan(r, "Aankomstdag")), vTijd(veldVan(r, "Aankomsttijd")),
          vInkorfcentrum(veldVan(r, "Inkorfcentrum")), leeg(leegVan(r))
    {}

    const UdpLayout::Record &r = UdpLayout::Record4();
    QList<Uitvoer> uit;
    Uitvoer gewijzigd, enting;
    int lidnummer, getekende, ringJaar, ringNummer, aankomsttijd;
    const UdpLayout::Veld *vDag, *vTijd, *vInkorfcentrum;
    QByteArray leeg;
};

// Moves a detail walk past the rows before the participant; true while it
// stands on one of his rows.
bool bijDeelnemer(RowReader &rij, int sleutel, const VasteTekst &lidnummer)
{
    // The row's key against the number: below, equal or above zero. Against
    // a number of plain ASCII the key's UTF-8 bytes order as its UTF-16 units
    // do (a byte or unit beyond ASCII is above every ASCII one).
    const auto vergelijk = [&] {
        QByteArrayView utf8;
        return lidnummer.ascii && rij.utf8Text(sleutel, utf8) ? utf8.compare(*lidnummer.ascii)
                                                              : rij.text(sleutel).compare(lidnummer.tekst);
    };
    int verschil = 0;
    while (!rij.atEnd() && (verschil = vergelijk()) < 0)
        rij.next();
    return !rij.atEnd() && verschil == 0;
}

} // namespace

// The lines of records 1 to 4: each participant with his levels, clocks
// and pigeons. One ordered pass over each flight table: the detail rows of
// a participant follow each other in key order, so they are taken while
// walking alongside the participants instead of searched per participant.
// Rows of no participant are not written. The flight tables' rows are read
// by position, in the order and selection their cursors walk, without a
// value made per field.
class TUdp::Deelnemerregels
{
public:
    Deelnemerregels(TUdp &udp, const QString &vluchtcode)
        : m_udp(udp), m_deelnemer(udp.m_dm.tbUDP1, udp.m_dm.tbLeden), m_niveau(udp.m_dm.tbUDP2),
          m_klok(udp.m_dm.tbUDP3), m_duif(udp.m_dm.tbUDP4), m_eigen(udp.m_hoofd.GetVerenigingsnummer()),
          m_grens(meeGrens(vluchtcode)), m_jongeDuiven(isJongeDuivenvlucht(vluchtcode)),
          m_losjaar2(udp.m_dm.tbLossingen.str(QStringLiteral("LosJaar")).right(2).toUtf8()),
          m_entingen(udp.m_dm.tbHoklijsten, m_eigen), m_leden(udp.m_dm, m_deelnemer.lidVelden()),
          m_rij1(udp.m_dm.tbUDP1), m_rij2(udp.m_dm.tbUDP2), m_rij3(udp.m_dm.tbUDP3), m_rij4(udp.m_dm.tbUDP4)
    {}

    void schrijf()
    {
        m_rij2.next();
        m_rij3.next();
        m_rij4.next();
        while (m_rij1.next()) {
            const QString lidnummer = m_rij1.text(m_deelnemer.lidnummer).toString();
            const Deelnemer d{VasteTekst(lidnummer), Lidnummer::Uit(lidnummer),
                              VasteTekst(m_rij1.text(m_deelnemer.inkorfcentrum).toString()),
                              m_rij1.text(m_deelnemer.naam).toString(), m_rij1.integer(m_deelnemer.mee)};
            deelnemerRegel(d);
            for (; bijDeelnemer(m_rij2, m_niveau.lidnummer, d.lidnummer); m_rij2.next())
                niveauRegel(d);
            for (; bijDeelnemer(m_rij3, m_klok.lidnummer, d.lidnummer); m_rij3.next())
                klokRegel(d);
            for (; bijDeelnemer(m_rij4, m_duif.lidnummer, d.lidnummer); m_rij4.next())
                duifRegel(d);
        }
    }

private:
    struct Deelnemer
    {
        VasteTekst lidnummer;
        Lidnummer lid;
        VasteTekst inkorfcentrum;
        QString naam;
        int mee;
    };

    // A line of a participant's level, clock or pigeon, begun: his entry
    // centre and what is copied from the row as it stands.
    template <class Velden>
    Regel detailRegel(const Velden &v, const RowReader &rij, const Deelnemer &d)
    {
        Regel regel(m_udp.m_uit, v.leeg);
        regel.zet(*v.vInkorfcentrum, d.inkorfcentrum);
        kopieer(regel, rij, v.uit);
        return regel;
    }

    // Record 1: the entry from the flight, the address from the members.
    void deelnemerRegel(const Deelnemer &d)
    {
        const Deelnemervelden &v = m_deelnemer;
        Regel regel(m_udp.m_uit, v.leeg);
        regel.zet(*v.vInkorfcentrum, d.inkorfcentrum.tekst.isEmpty() ? m_eigen : d.inkorfcentrum.tekst);
        regel.zet(*v.vLidnummer, d.lidnummer);
        kopieer(regel, m_rij1, v.uitVlucht);
        if (m_leden.zoek(d.lid.vernr, d.lid.lidnr)) {
            kopieer(regel, m_leden, v.uitLid);
            const QString lat = m_leden.tekst(v.latitude.tabelveld);
            const QString lon = m_leden.tekst(v.longitude.tabelveld);
            if (!lat.isEmpty())
                regel.zet(*v.latitude.veld, UdpLayout::Coordinaat(u"+", lat));
            if (!lon.isEmpty())
                regel.zet(*v.longitude.veld, UdpLayout::Coordinaat(u"+", lon));
            for (const Uitvoer &rol : v.rollen)
                regel.zetAscii(*rol.veld, m_leden.waar(rol.tabelveld) ? "1" : "0");
            const QString soort = m_leden.tekst(v.spelerSoort.tabelveld);
            if (soort >= QLatin1String("1") && soort <= QLatin1String("3"))
                regel.zet(*v.spelerSoort.veld, soort);
            const QString ll = m_leden.tekst(v.llNaam.tabelveld);
            if (!IsHexCode8(ZonderSlotspaties(ll)))
                regel.zet(*v.llNaam.veld, ll);
        } else {
            m_udp.m_msg.showMessage(d.lidnummer.tekst +
                                    QStringLiteral(": Lidnummer niet bekend in ledenbestand verenigingsprogramma"));
        }
        m_udp.voegRegelToe(regel.begin(), m_udp.m_controle[1]);
    }

    // Record 2, a level: its pigeons no more than the flight's category
    // allows; more than the participant entered is warned of.
    void niveauRegel(const Deelnemer &d)
    {
        const Niveauvelden &v = m_niveau;
        Regel regel = detailRegel(v, m_rij2, d);
        const QString meeTekst = m_rij2.text(v.mee).toString();
        char mee[12];
        regel.zetAscii(
            *v.vMee, QByteArrayView(mee, std::snprintf(mee, sizeof mee, "%d", qMin(TekstNaarGetal(meeTekst), m_grens))));
        if (m_rij2.integer(v.mee) > d.mee) {
            m_udp.m_msg.ask(QStringLiteral("Lidnummer: ") + d.lidnummer.tekst +
                                QStringLiteral("\n\nHet aantal gezette duiven voor niveau ") +
                                m_rij2.text(v.niveau).toString() + QStringLiteral(" is: ") + meeTekst +
                                QStringLiteral("\n\nHet aantal ingekorde duiven is echter maar: ") +
                                QString::number(d.mee),
                            QStringLiteral("Waarschuwing niveau-aantal"), MessageService::Kind::Warning,
                            MessageService::Ok, MessageService::Ok);
        }
        m_udp.voegRegelToe(regel.begin(), m_udp.m_controle[2]);
    }

    // Record 3, a clock.
    void klokRegel(const Deelnemer &d)
    {
        const Klokvelden &v = m_klok;
        Regel regel = detailRegel(v, m_rij3, d);
        zetCijferOfNul(regel, m_rij3, v.gewijzigd);
        m_udp.voegRegelToe(regel.begin(), m_udp.m_controle[3]);
    }

    // Record 4, a pigeon.
    void duifRegel(const Deelnemer &d)
    {
        const Duifvelden &v = m_duif;
        Regel regel = detailRegel(v, m_rij4, d);
        zetCijferOfNul(regel, m_rij4, v.gewijzigd);
        // Only compared, so taken as bytes; made text where a line or a
        // message needs them.
        QByteArray ruimteJaar, ruimteNummer;
        const QByteArrayView ringJaar = utf8Van(m_rij4, v.ringJaar, ruimteJaar);
        const QByteArrayView ringNummer = utf8Van(m_rij4, v.ringNummer, ruimteNummer);
        // An old pigeon's arrival does not count in a young pigeons' flight.
        if (m_jongeDuiven && ringJaar != m_losjaar2) {
            regel.zetAscii(*v.vDag, "0000");
            regel.zetAscii(*v.vTijd, "000000");
            m_udp.m_foutLijst2.append(d.lid.Weergave() + QStringLiteral("   ") + d.naam + QLatin1Char(' ') + getekende() +
                                      QStringLiteral("e getekende constatering van oude duif verwijderd!"));
        }
        // Most dates stand as they are: written from their bytes.
        QByteArrayView datum;
        if (m_rij4.asciiText(v.enting.tabelveld, datum) &&
            m_entingen.Ongewijzigd(d.lid.vernr, zonderSlotspaties(datum).size()))
            regel.zetAscii(*v.enting.veld, datum);
        else
            regel.zet(*v.enting.veld, m_entingen.Datum(d.lid.vernr, d.lid.lidnr, m_rij4.text(v.enting.tabelveld),
                                                       m_rij4.text(v.ringJaar), m_rij4.text(v.ringNummer)));
        m_udp.voegRegelToe(regel.begin(), m_udp.m_controle[4]);
        m_udp.m_inkorfcontrole += Tekensom(
            QByteArrayView(m_udp.m_uit).sliced(regel.begin(), UdpLayout::kInkorfcontroleLengte));
        if (!m_rij4.isNull(v.aankomsttijd))
            ++m_udp.m_aantalConstateringen;
        meldOngeldigeRing(d, ringJaar, ringNummer);
    }

    QString getekende() { return m_rij4.text(m_duif.getekende).toString(); }

    // A ring number or year that cannot be a pigeon's goes into the error
    // list, which keeps the file from leaving the club.
    void meldOngeldigeRing(const Deelnemer &d, QByteArrayView ringJaarUtf8, QByteArrayView ringNummerUtf8)
    {
        const bool ringFout = ringNummerUtf8.isEmpty() || alleenNullen(ringNummerUtf8, 7);
        if (!ringFout && !alleenNullen(ringJaarUtf8, 2))
            return;
        const QString ringJaar = QString::fromUtf8(ringJaarUtf8), ringNummer = QString::fromUtf8(ringNummerUtf8);
        QStringList &fouten = m_udp.m_foutLijst2;
        if (fouten.isEmpty())
            fouten << kKopFoutLst2 << QString();
        if (ringFout)
            fouten.append(d.lid.Weergave() + QStringLiteral("   ") + d.naam + QLatin1Char(' ') + getekende() +
                          QStringLiteral("e getekende ongeldig ringnummer: ") + ringJaar + QLatin1Char('-') + ringNummer);
        else
            fouten.append(d.lid.Weergave() + QLatin1Char(' ') + getekende() +
                          QStringLiteral("e getekende ongeldig ringjaar: ") + ringJaar + QLatin1Char('-') + ringNummer);
    }

    TUdp &m_udp;
    const Deelnemervelden m_deelnemer;
    const Niveauvelden m_niveau;
    const Klokvelden m_klok;
    const Duifvelden m_duif;
    const QString m_eigen;
    const int m_grens;
    const bool m_jongeDuiven;
    const QByteArray m_losjaar2; // as UTF-8, as ring years are compared
    Entingen m_entingen;
    LidZoeker m_leden;
    RowReader m_rij1, m_rij2, m_rij3, m_rij4;
};

void TUdp::bouwDeelnemers(const QString &vluchtcode)
{
    TDM &dm = m_dm;
    for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
        ds->setEnabled(false);
    Deelnemerregels(*this, vluchtcode).schrijf();
    for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
        ds->setEnabled(true);
    dm.tbUDP1.first();
}

// ---- Rest lines, own record 7 and record 9 ---------------------------------------

QString TUdp::Echtheidsgetal(const QString &vluchtcode, const QString &losdatum) const
{
    // CRC-32 of flight code, own club number and the program's suffix, times
    // a million, plus the release date ddmmyy as a number; 15 digits at most.
    const QByteArray invoer = encodeCp1252(vluchtcode + QLatin1Char('|') + m_hoofd.GetVerenigingsnummer() +
                                           QLatin1Char('|') + kEchtheidSuffix);
    const quint64 crc = BerekenCRC32(invoer);
    const QString datum = losdatum.isEmpty() ? QStringLiteral("000000") : losdatum;
    const quint64 datumGetal = IsNumeriek(datum) ? datum.toULongLong() : 0;
    return QString::number((crc * 1000000ULL + datumGetal) % 1000000000000000ULL);
}

void TUdp::laadRestBestand(const QString &vlucht)
{
    // The rest lines travel from the last read to the next write, but only
    // within one flight: lines of another flight never reach this file.
    const QString pad = inProgrammamap(FileNames::UdpRest);
    if (QFileInfo::exists(pad)) {
        QStringList regels = readLines(pad);
        QString bestandVlucht;
        if (!regels.isEmpty() && regels.first().startsWith(RestKop()))
            bestandVlucht = regels.takeFirst().mid(RestKop().size());
        if (!bestandVlucht.isEmpty() && bestandVlucht == vlucht) {
            m_restRegels.wis();
            for (const QString &regel : regels)
                m_restRegels.voegToe(regel);
            m_restVlucht = vlucht;
            return;
        }
    }
    if (m_restVlucht != vlucht) {
        m_restRegels.wis();
        m_restVlucht = vlucht;
    }
}

void TUdp::bouwRestRegels(const QString &vluchtcode)
{
    laadRestBestand(vluchtVan(vluchtcode));
    QHash<QString, QString> w;
    w.insert(QStringLiteral("Programmaversie"), m_hoofd.GetVersie());
    w.insert(QStringLiteral("Echtheidsgetal"),
             Echtheidsgetal(m_dm.tbLossingen.str(QStringLiteral("Vluchtcode")), m_rec0.Losdatum));
    m_restRegels.voegToe(UdpLayout::Maak(UdpLayout::Record7(), w) + kPlaatshouder);

    const UdpLayout::Veld &versie = UdpLayout::VersieVeld();
    for (QString regel : m_restRegels.regels()) {
        ++m_aantalRecords;
        // A line of 8 characters or fewer has no room for data before a check
        // field: it is kept whole, as chopping it would leave a bare check
        // field that reads back as a record 0.
        if (UdpLayout::Lees(versie, regel) < QLatin1String("02"))
            regel = regel.left(versie.positie - 1) + QStringLiteral("02") + regel.mid(versie.einde());
        else if (regel.size() > UdpLayout::kControleveldBreedte)
            regel.chop(UdpLayout::kControleveldBreedte);
        regel += BerekenCRC(regel, m_msg);
        appendLine(m_uit, regel);
    }
}

QString TUdp::bouwRecord9()
{
    ++m_aantalRecords;
    const auto getal = [](double waarde) { return QString::number(qint64(waarde)); };
    QHash<QString, QString> w;
    w.insert(QStringLiteral("AantalRecords"), QString::number(m_aantalRecords));
    for (int i = 0; i < 5; ++i)
        w.insert(QStringLiteral("Controle%1").arg(i), getal(m_controle[i]));
    w.insert(QStringLiteral("Inkorfcontrole"), getal(m_inkorfcontrole));
    w.insert(QStringLiteral("UDPNaam"), m_geschrevenUDPNaam);
    w.insert(QStringLiteral("Programmaversie"), m_hoofd.GetVersie());
    QString regel = UdpLayout::Maak(UdpLayout::Record9(), w);
    regel += BerekenCRC(regel, m_msg);
    return regel;
}
