#include "results/udpuits.h"

#include "base/cijfers.h"
#include "base/cp1252.h"
#include "base/filenames.h"
#include "base/jaarwissel.h"
#include "base/messages.h"
#include "base/naastelkaar.h"
#include "base/numberformat.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "calculator/rekrecords.h"
#include "results/uitslagregel.h"
#include "udp/udplayout.h"
#include "udp/udprec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <future>
#include <span>

using UdpLayout::Veld;
namespace U = Uitslagregel;

namespace {

// The pieces joined into one text.
template <typename... Delen>
QString plak(const Delen &...delen)
{
    QString tekst;
    (tekst.append(delen), ...);
    return tekst;
}

// The characters of a field in a line, fewer when the line ends earlier.
QStringView deel(const QString &regel, int positie, int breedte)
{
    const qsizetype begin = positie - 1;
    if (begin >= regel.size())
        return {};
    return QStringView(regel).mid(begin, qMin<qsizetype>(breedte, regel.size() - begin));
}

QStringView deel(const QString &regel, const Veld &veld)
{
    return deel(regel, veld.positie, veld.breedte);
}

// One character of a line, a blank past its end.
QChar teken(const QString &regel, int positie)
{
    return positie >= 1 && positie <= regel.size() ? regel[positie - 1] : QLatin1Char(' ');
}

// The fields of the stored flight file that the engine reads, looked up once.
struct Velden
{
    const Veld &losdatum = UdpLayout::Record0().veld(u"Losdatum");
    const Veld &lostijd = UdpLayout::Record0().veld(u"Lostijd");
    const Veld &losplaats = UdpLayout::Record0().veld(u"Losplaatsnaam");
    const Veld &losLat = UdpLayout::Record0().veld(u"LosplaatsLatitude");
    const Veld &losLon = UdpLayout::Record0().veld(u"LosplaatsLongitude");

    const Veld &inkorfcentrum = UdpLayout::Record1().veld(u"Inkorfcentrum");
    const Veld &lid1 = UdpLayout::Record1().veld(u"Lidnummer");
    const Veld &lat = UdpLayout::Record1().veld(u"Latitude");
    const Veld &lon = UdpLayout::Record1().veld(u"Longitude");
    const Veld &naam = UdpLayout::Record1().veld(u"Naam");
    const Veld &woonplaats = UdpLayout::Record1().veld(u"Woonplaats");
    const Veld &invlieg = UdpLayout::Record1().veld(u"Invliegduiven");

    const Veld &lid2 = UdpLayout::Record2().veld(u"Lidnummer");
    const Veld &niveau = UdpLayout::Record2().veld(u"Niveau");
    const Veld &mee = UdpLayout::Record2().veld(u"Mee");

    const Veld &lid3 = UdpLayout::Record3().veld(u"Lidnummer");
    const Veld &klok3 = UdpLayout::Record3().veld(u"Kloknummer");
    const Veld &mkAanslagdag = UdpLayout::Record3().veld(u"MKAanslagdag");
    const Veld &mkAanslagtijd = UdpLayout::Record3().veld(u"MKAanslagtijd");
    const Veld &mkAfslagdag = UdpLayout::Record3().veld(u"MKAfslagdag");
    const Veld &mkAfslagtijd = UdpLayout::Record3().veld(u"MKAfslagtijd");
    const Veld &lkAfslagdag = UdpLayout::Record3().veld(u"LKAfslagdag");
    const Veld &lkAfslagtijd = UdpLayout::Record3().veld(u"LKAfslagtijd");
    const Veld &kloktype = UdpLayout::Record3().veld(u"Kloktype");

    const Veld &lid4 = UdpLayout::Record4().veld(u"Lidnummer");
    const Veld &geslacht = UdpLayout::Record4().veld(u"Geslacht");
    const Veld &landcode = UdpLayout::Record4().veld(u"Landcode");
    const Veld &ringjaar = UdpLayout::Record4().veld(u"RingJaar");
    const Veld &ringvoorloop = UdpLayout::Record4().veld(u"RingVoorloop");
    const Veld &ringnummer = UdpLayout::Record4().veld(u"RingNummer");
    const Veld &getekende = UdpLayout::Record4().veld(u"Getekende");
    const Veld &klok4 = UdpLayout::Record4().veld(u"Kloknummer");
    const Veld &vak = UdpLayout::Record4().veld(u"Vaknummer");
    const Veld &aankomstdag = UdpLayout::Record4().veld(u"Aankomstdag");
    const Veld &aankomsttijd = UdpLayout::Record4().veld(u"Aankomsttijd");
};

const Velden &velden()
{
    static const Velden v;
    return v;
}

// A value put into its field of a ranked line of Windows-1252 bytes: cut
// to the field's width, then filled behind. Always in the caller's code, so
// that a field named there is copied in its known width.
Q_ALWAYS_INLINE void zet(char *regel, U::Veld veld, QByteArrayView tekst, char vul = ' ')
{
    const RecordVeld &v = kUitslagVelden[veld];
    // Mostly the value fills the field: a copy of the field's own width.
    if (tekst.size() == v.breedte) {
        std::memcpy(regel + v.positie - 1, tekst.data(), std::size_t(v.breedte));
        return;
    }
    const qsizetype n = qMin<qsizetype>(tekst.size(), v.breedte);
    char *p = regel + v.positie - 1;
    std::copy_n(tekst.data(), n, p);
    std::fill_n(p + n, v.breedte - n, vul);
}

// A value in millionths (or thousandths) put into its field as
// fixed-decimal text with the decimal comma, right-aligned with blanks and
// cut to the width as every field is. Exact: the value is already a whole
// number of the smallest unit.
void zetKommaTekst(char *regel, U::Veld veld, qint64 eenheden, int decimalen)
{
    // The text made from its last character backwards, at the end of a room
    // of its own.
    char tekst[32];
    char *const eind = tekst + sizeof tekst;
    const bool negatief = eenheden < 0;
    const quint64 v = negatief ? quint64(-eenheden) : quint64(eenheden);
    const quint64 deler = quint64(kTienmachten[std::size_t(decimalen)]);
    char *p = CijfersVoor(eind, v % deler, decimalen);
    *--p = ',';
    p = CijfersVoor(p, v / deler);
    if (negatief)
        *--p = '-';
    // Blanks in front, then the text's first characters that fit.
    const qsizetype n = eind - p;
    const qsizetype breedte = kUitslagVelden[veld].breedte;
    char *uit = regel + kUitslagVelden[veld].positie - 1;
    uit = std::fill_n(uit, qMax<qsizetype>(breedte - n, 0), ' ');
    std::copy_n(p, qMin(n, breedte), uit);
}

// zetKommaTekst, for the four numbers of every ranked line. Mostly the value
// is not negative and its text fits the field: then the text is written in
// its place from its last character backwards, in code made for the field
// and the number of decimals.
template <U::Veld veld, int decimalen>
inline void zetKomma(char *regel, qint64 eenheden)
{
    constexpr RecordVeld f = kUitslagVelden[veld];
    constexpr int ruimte = f.breedte - 1 - decimalen; // for the whole part
    static_assert(ruimte >= 1 && ruimte < int(kTienmachten.size()), "a whole part fits the field");
    constexpr quint64 deler = quint64(kTienmachten[decimalen]);
    if (eenheden < 0 || quint64(eenheden) / deler >= quint64(kTienmachten[ruimte])) {
        zetKommaTekst(regel, veld, eenheden, decimalen);
        return;
    }
    char *const begin = regel + f.positie - 1;
    char *p = CijfersVoor(begin + f.breedte, quint64(eenheden) % deler, decimalen);
    *--p = ',';
    p = CijfersVoor(p, quint64(eenheden) / deler);
    // Blanks in front of the whole part.
    std::fill(begin, p, ' ');
}

// A request written straight into the bytes of "~RekIn": each value cut to its width and filled behind, encoded in
// place; a request written short ends where the writing stopped. The
// record's line end follows it, and a line break inside it becomes a blank,
// as in every written line.
class Verzoekbouwer
{
public:
    Verzoekbouwer(QByteArray &uit, qsizetype lengte) : m_uit(uit), m_start(uit.size())
    {
        m_uit.resize(m_start + lengte);
        m_p = m_uit.data() + m_start;
        m_eind = m_p + lengte;
    }

    void veld(QStringView tekst, qsizetype breedte)
    {
        breedte = qMin<qsizetype>(breedte, m_eind - m_p);
        const qsizetype n = qMin(tekst.size(), breedte);
        char *na = encodeCp1252To(tekst.first(n), m_p);
        std::fill(na, m_p + breedte, ' ');
        m_p += breedte;
    }

    // Where the next field begins, from the request's start.
    qsizetype plek() const { return m_p - (m_uit.constData() + m_start); }

    void klaar()
    {
        char *begin = m_uit.data() + m_start;
        for (const char c : {'\r', '\n'})
            for (char *p = begin; (p = static_cast<char *>(std::memchr(p, c, std::size_t(m_p - p)))); ++p)
                *p = ' ';
        m_uit.truncate(m_p - m_uit.constData());
        m_uit.append("\r\n", 2);
    }

private:
    QByteArray &m_uit;
    qsizetype m_start;
    char *m_p;
    char *m_eind;
};

// A ranked line up to its bird's order within the fancier: up to the end of
// the last field before it.
constexpr qsizetype kVoorVolgorde = kUitslagVelden[U::SnelheidWerkelijk].positie - 1 +
                                    kUitslagVelden[U::SnelheidWerkelijk].breedte;
static_assert(kUitslagVelden[U::Volgorde].positie - 1 + kUitslagVelden[U::Volgorde].breedte == kUitslagregelLengte,
              "the bird's order ends the line");

// Millionths rounded to thousandths, a half upwards: floor(x * 1000 + 0.5).
qint64 opDuizendsten(qint64 miljoensten)
{
    const qint64 t = miljoensten + 500;
    return t >= 0 ? t / 1000 : -((-t + 999) / 1000);
}

// A short field's characters, decoded into a room of its own.
class Kort
{
public:
    explicit Kort(QByteArrayView bytes) : m_n(bytes.size())
    {
        Q_ASSERT(m_n <= kRuimte);
        m_n = qMin(m_n, kRuimte);
        for (qsizetype i = 0; i < m_n; ++i)
            m_tekens[i] = tekenVan(bytes[i]);
    }
    QStringView tekst() const { return QStringView(m_tekens, m_n); }

private:
    static constexpr qsizetype kRuimte = 16;
    char16_t m_tekens[kRuimte];
    qsizetype m_n;
};

// Whether a text orders after another, as QStringView::compare orders
// them: by their characters' UTF-16 units, a longer text after its start.
// The short marking numbers compare here without a call.
bool boven(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] > b[i];
    return a.size() > b.size();
}

// The bytes of a field in a line, fewer when the line ends earlier.
inline QByteArrayView deel(QByteArrayView regel, int positie, int breedte)
{
    const qsizetype begin = positie - 1;
    if (begin >= regel.size())
        return {};
    return regel.sliced(begin, qMin<qsizetype>(breedte, regel.size() - begin));
}

inline QByteArrayView deel(QByteArrayView regel, const Veld &veld)
{
    return deel(regel, veld.positie, veld.breedte);
}

// Whether two pieces of bytes are the same, here in the code: the views'
// own comparison is a call for each, and a literal's length is counted
// anew each time.
bool gelijk(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), std::size_t(a.size())) == 0;
}

template <std::size_t N>
bool gelijk(QByteArrayView a, const char (&tekst)[N])
{
    return a.size() == qsizetype(N - 1) && std::memcmp(a.data(), tekst, N - 1) == 0;
}

// Compares the pieces of bytes, taken as one text, with a text as their
// characters compare; no text is built.
int vergelijk(std::initializer_list<QByteArrayView> delen, QStringView tekst)
{
    qsizetype i = 0;
    for (QByteArrayView deel : delen) {
        for (const char b : deel) {
            if (i >= tekst.size())
                return 1;
            const char16_t c = tekenVan(b);
            if (c != tekst[i].unicode())
                return c < tekst[i].unicode() ? -1 : 1;
            ++i;
        }
    }
    return i < tekst.size() ? -1 : 0;
}

bool cijfers(QByteArrayView bytes)
{
    return !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of plain digits.
qint64 waardeVan(QByteArrayView bytes)
{
    qint64 waarde = 0;
    for (const char c : bytes)
        waarde = waarde * 10 + (c - '0');
    return waarde;
}

// The answer's fields: the request's part by the request layout, the answer's
// by the answer layout.
QByteArrayView verzoekveld(QByteArrayView antwoord, RekIn::Veld v)
{
    return deel(antwoord, kRekInVelden[v].positie, kRekInVelden[v].breedte);
}

QByteArrayView antwoordveld(QByteArrayView antwoord, RekUit::Veld v)
{
    return deel(antwoord, kRekUitVelden[v].positie, kRekUitVelden[v].breedte);
}

enum class Klasse { Goed, Waarschuwing, Fataal, Afgewezen };

Klasse klasse(QByteArrayView code)
{
    if (gelijk(code, "000"))
        return Klasse::Goed;
    if (gelijk(code, "015") || gelijk(code, "016") || gelijk(code, "018"))
        return Klasse::Waarschuwing;
    if (gelijk(code, "019") || gelijk(code, "020") || gelijk(code, "024") || gelijk(code, "025") ||
        gelijk(code, "031") || gelijk(code, "032"))
        return Klasse::Fataal;
    return Klasse::Afgewezen;
}

QString codeTekst(QByteArrayView code)
{
    return cijfers(code) ? RekenFoutTekst(int(waardeVan(code))) : QString();
}

// A number of the answer that is not one: the computation cannot go on.
struct Omzetfout
{
    QString melding;
    QString rapportregel;
};

// A whole part and six decimals of the answer as millionths, as StriktGetal
// and IsNumeriek judge them.
qint64 miljoensten(QStringView geheel, QStringView decimalen, int regelnummer)
{
    const std::optional<int> g = StriktGetal(geheel);
    if (!g || decimalen.size() != 6 || !IsNumeriek(decimalen))
        throw Omzetfout{QStringLiteral("Ongeldig getal \"%1,%2\" in ~RekUit regelnummer: %3")
                            .arg(geheel.toString(), decimalen.toString())
                            .arg(regelnummer),
                        QStringLiteral("Ongeldig getal in ~RekUit regelnummer: %1").arg(regelnummer)};
    qint64 fractie = 0;
    for (QChar c : decimalen)
        fractie = fractie * 10 + (c.unicode() - u'0');
    return qint64(*g) * 1000000 + fractie;
}

// Whether each of eight bytes, the first the lowest, is a digit: its high
// half 3, and 3 still after adding 6.
bool achtCijfers(quint64 acht)
{
    constexpr quint64 kHoog = 0xF0F0F0F0F0F0F0F0ULL;
    return ((acht & kHoog) | (((acht + 0x0606060606060606ULL) & kHoog) >> 4)) == 0x3333333333333333ULL;
}

// The value of eight digits, the first the lowest byte: the digits joined
// in pairs, the pairs in fours, the fours into one, each a multiplication.
quint64 waardeVanAcht(quint64 acht)
{
    acht -= 0x3030303030303030ULL;
    acht = acht * 10 + (acht >> 8);
    constexpr quint64 kMasker = 0x000000FF000000FFULL;
    constexpr quint64 kHonderd = 100 + (1000000ULL << 32);
    constexpr quint64 kEen = 1 + (10000ULL << 32);
    return (((acht & kMasker) * kHonderd) + (((acht >> 16) & kMasker) * kEen)) >> 32;
}

// A number of the answer as millionths, read as text. Apart, so that the
// common path of getalVeld holds none of its work.
Q_NEVER_INLINE qint64 getalTekst(QByteArrayView veld, int regelnummer)
{
    constexpr qsizetype kKomma = 4;
    const QByteArrayView geheel = veld.first(qMin<qsizetype>(kKomma, veld.size()));
    return miljoensten(decodeCp1252(geheel), decodeCp1252(deel(veld, kKomma + 2, 6)), regelnummer);
}

inline qint64 getalVeld(QByteArrayView antwoord, RekUit::Veld v, int regelnummer)
{
    const QByteArrayView veld = antwoordveld(antwoord, v);
    // Mostly four digits, the decimal comma and six digits: the four and the
    // six are each read as eight digits with zeros in front, all eight at
    // once. The comma is not looked at, as a number read as text does not.
    constexpr qsizetype kLengte = 11;
    if (veld.size() == kLengte) {
        const quint64 voor = quint64(qFromLittleEndian<quint32>(veld.data())) << 32 | 0x30303030U;
        const quint64 na = (qFromLittleEndian<quint64>(veld.data() + kLengte - 8) & ~quint64(0xFFFF)) | 0x3030U;
        if (achtCijfers(voor) && achtCijfers(na))
            return qint64(waardeVanAcht(voor) * 1000000 + waardeVanAcht(na));
    }
    return getalTekst(veld, regelnummer);
}

// The part of a fancier's lines that is his: the birds' fields blank.
void vulSjabloon(char *sjabloon, QByteArrayView lidnummer, QByteArrayView naam, QByteArrayView plaats,
                 QByteArrayView mee, QByteArrayView inkorfcentrum)
{
    std::fill_n(sjabloon, kVoorVolgorde, ' ');
    sjabloon[0] = '<';
    sjabloon[kUitslagVelden[U::TweedeVolgnummer].positie + kUitslagVelden[U::TweedeVolgnummer].breedte - 1] = '>';
    // The club's four characters and the member's own four.
    zet(sjabloon, U::Vereniging, lidnummer.first(4));
    sjabloon[kUitslagVelden[U::Lid].positie - 2] = '.';
    zet(sjabloon, U::Lid, lidnummer.sliced(4, 4));
    zet(sjabloon, U::Naam, naam);
    zet(sjabloon, U::Woonplaats, plaats);
    sjabloon[kUitslagVelden[U::RingCijfers].positie - 2] = '-';
    // The net time as HH.MM.SS.
    sjabloon[kUitslagVelden[U::Tijd].positie + 1] = '.';
    sjabloon[kUitslagVelden[U::Tijd].positie + 4] = '.';
    zet(sjabloon, U::Mee, mee, '0');
    zet(sjabloon, U::Inkorfcentrum, inkorfcentrum, '0');
}

// The ranked line of an answer that is not rejected, in the room of a whole
// line: all but the bird's order within his fancier, which VoegLiefhebberToe
// adds. The compartment comes first when vakEerst. Gives the distance in
// thousandths of a kilometre; a net time that is no time throws Omzetfout.
qint64 zetAntwoordregel(char *regel, const char *sjabloon, QByteArrayView antwoord, bool vakEerst, int regelnummer)
{
    const QByteArrayView getekende = verzoekveld(antwoord, RekIn::Kenmerk1);
    const QByteArrayView vak = verzoekveld(antwoord, RekIn::Kenmerk2);
    const QByteArrayView kenmerk3 = verzoekveld(antwoord, RekIn::Kenmerk3);
    // Speed 1 leads the line as its complement to 9999, unrounded.
    const qint64 snelheid1 = getalVeld(antwoord, RekUit::Snelheid1, regelnummer);
    const qint64 snelheid2 = getalVeld(antwoord, RekUit::Snelheid2, regelnummer);
    const qint64 afstand = getalVeld(antwoord, RekUit::Afstand, regelnummer);
    const QByteArrayView netto1 = antwoordveld(antwoord, RekUit::ZuivereTijd1);
    const QByteArrayView netto2 = antwoordveld(antwoord, RekUit::ZuivereTijd2);
    const QByteArrayView uur = netto1.sliced(4, 2), minuut = netto1.sliced(6, 2), seconde = netto1.sliced(8, 2);

    // 99 minus hours, minutes and seconds, a point and 999999
    // minus the millionths: thirteen characters.
    char tiebreak[13];
    const bool verschillend = !gelijk(netto1, netto2);
    if (verschillend) {
        const QByteArrayView delen[3] = {uur, minuut, seconde};
        for (int i = 0; i < 3; ++i) {
            if (!cijfers(delen[i]))
                throw Omzetfout{
                    QStringLiteral("(%1) Fout bij berekenen uitslag.\n\n"
                                   "Controleer datum- en tijdformaat bij de Landinstellingen van Windows.\n\n"
                                   "Korte datumnotatie:    dd-MM-jjjj\n\n"
                                   "Tijdstijl:    UU:mm:ss\n\n"
                                   "~RekUit regelnummer: %2")
                        .arg(i + 1)
                        .arg(regelnummer),
                    QStringLiteral("(%1) Fout bij berekenen uitslag. ~RekUit regelnummer: %2").arg(i + 1).arg(regelnummer)};
            CijfersVoor(tiebreak + 2 * i + 2, quint64(99 - waardeVan(delen[i])), 2);
        }
        const QByteArrayView fractie = netto1.sliced(11, 6);
        if (!cijfers(fractie))
            throw Omzetfout{QStringLiteral("Ongeldige nettotijd \"%1\" in ~RekUit regelnummer: %2")
                                .arg(decodeCp1252(netto1))
                                .arg(regelnummer),
                            QStringLiteral("Ongeldige nettotijd in ~RekUit regelnummer: %1").arg(regelnummer)};
        tiebreak[6] = '.';
        CijfersVoor(tiebreak + 13, quint64(999999 - waardeVan(fractie)), 6);
    }

    // The bird's fields into the fancier's part.
    std::copy_n(sjabloon, kVoorVolgorde, regel);
    zetKomma<U::Snelheidscomplement, 6>(regel, qint64(9999) * 1000000 - snelheid1);
    zet(regel, U::Tiebreak, verschillend ? QByteArrayView(tiebreak, 13) : QByteArrayView(), '0');
    zet(regel, U::EersteVolgnummer, vakEerst ? vak : getekende);
    zet(regel, U::TweedeVolgnummer, vakEerst ? getekende : vak);
    zet(regel, U::Getekende, getekende, '0');
    zet(regel, U::RingJaar, kenmerk3.first(2), '0');
    zet(regel, U::RingCijfers, kenmerk3.sliced(2, 7), '0');
    char *const tijd = regel + kUitslagVelden[U::Tijd].positie - 1;
    std::copy_n(uur.data(), 2, tijd);
    std::copy_n(minuut.data(), 2, tijd + 3);
    std::copy_n(seconde.data(), 2, tijd + 6);
    if (verschillend)
        zet(regel, U::Snelheid, {});
    else
        zetKomma<U::Snelheid, 3>(regel, opDuizendsten(snelheid1));
    zetKomma<U::Afstand, 3>(regel, opDuizendsten(afstand));
    zet(regel, U::NFVlag, antwoordveld(antwoord, RekUit::NFVlag));
    zetKomma<U::SnelheidWerkelijk, 3>(regel, opDuizendsten(snelheid2));
    return opDuizendsten(afstand);
}

// Where a pigeon's own fields stand in a request.
struct Verzoekkamers
{
    struct Kamer
    {
        qsizetype begin = 0;
        qsizetype breedte = 0;
    };
    Kamer getekende, vak, ringjaar, ring, aankomstdag, aankomsttijd;
};

// The request of a member's clock in sjabloon, its pigeon's fields left
// blank; gives where they stand.
Verzoekkamers maakVerzoeksjabloon(QByteArray &sjabloon, const QString &lidnummer, const QString &jaar,
                                  const QString &deelnemer, const QString &losLat, const QString &losLon,
                                  const QString &lossing, const QString &klokregel)
{
    const Velden &v = velden();
    Verzoekkamers kamers;
    sjabloon.clear();
    Verzoekbouwer r(sjabloon, CalculatorClient::kVerzoekLengte);
    // The request's fields follow each other in the layout's order.
    auto veld = [&r](RekIn::Veld veld, QStringView waarde) { r.veld(waarde, kRekInVelden[veld].breedte); };
    auto duifveld = [&r](Verzoekkamers::Kamer &kamer, qsizetype breedte) {
        kamer.begin = r.plek();
        r.veld({}, breedte);
        kamer.breedte = r.plek() - kamer.begin;
    };
    veld(RekIn::Soort, u"0");
    veld(RekIn::Lidnummer, lidnummer);
    duifveld(kamers.getekende, kRekInVelden[RekIn::Kenmerk1].breedte);
    duifveld(kamers.vak, kRekInVelden[RekIn::Kenmerk2].breedte);
    duifveld(kamers.ringjaar, 2);
    duifveld(kamers.ring, kRekInVelden[RekIn::Kenmerk3].breedte - 2);
    veld(RekIn::Jaar, jaar);
    veld(RekIn::LatLiefhebber, deel(deelnemer, v.lat).left(9));
    veld(RekIn::LonLiefhebber, deel(deelnemer, v.lon).left(9));
    veld(RekIn::LatLosplaats, losLat);
    veld(RekIn::LonLosplaats, losLon);
    veld(RekIn::Lossing, lossing);
    r.veld(deel(klokregel, v.mkAanslagdag), 4);
    r.veld(deel(klokregel, v.mkAanslagtijd), kRekInVelden[RekIn::MKAanslag].breedte - 4);
    r.veld(deel(klokregel, v.mkAfslagdag), 4);
    r.veld(deel(klokregel, v.mkAfslagtijd), kRekInVelden[RekIn::MKAfslag].breedte - 4);
    r.veld(deel(klokregel, v.lkAfslagdag), 4);
    r.veld(deel(klokregel, v.lkAfslagtijd), kRekInVelden[RekIn::LKAfslag].breedte - 4);
    duifveld(kamers.aankomstdag, 4);
    duifveld(kamers.aankomsttijd, kRekInVelden[RekIn::Aankomst].breedte - 4);
    veld(RekIn::Kloktype, deel(klokregel, v.kloktype));
    r.klaar();
    return kamers;
}

// A pigeon's fields into its request of lengte bytes, as the pigeon's line
// holds them: one byte a character either way.
void zetDuif(char *verzoek, qsizetype lengte, const Verzoekkamers &kamers, QByteArrayView bytes)
{
    const Velden &v = velden();
    const auto zet = [verzoek](const Verzoekkamers::Kamer &kamer, QByteArrayView waarde) {
        std::memcpy(verzoek + kamer.begin, waarde.data(), std::size_t(qMin(waarde.size(), kamer.breedte)));
    };
    zet(kamers.getekende, deel(bytes, v.getekende));
    zet(kamers.vak, deel(bytes, v.vak));
    zet(kamers.ringjaar, deel(bytes, v.ringjaar));
    const QByteArrayView landcode = deel(bytes, v.landcode);
    const QByteArrayView tien = deel(bytes, v.ringvoorloop.positie, v.ringvoorloop.breedte + v.ringnummer.breedte);
    if (IsDuitseRing(landcode)) {
        // A German ring is shortened.
        const QString kort = DuitsRingnummer(Kort(tien).tekst());
        zet(kamers.ring, encodeCp1252(kort.first(qMin(kort.size(), kamers.ring.breedte))));
    } else {
        zet(kamers.ring, RingZonderVoorloop(tien));
    }
    zet(kamers.aankomstdag, deel(bytes, v.aankomstdag));
    zet(kamers.aankomsttijd, deel(bytes, v.aankomsttijd));
    // A line break among the pigeon's bytes becomes a blank, as in every
    // written line; the rest of the request holds none. A line of the
    // file, split at its line feeds, can hold only a carriage return:
    // the request is searched only where the line has one.
    if (std::memchr(bytes.data(), '\r', std::size_t(bytes.size()))) {
        char *const eind = verzoek + lengte - 2;
        for (const char c : {'\r', '\n'})
            for (char *p = verzoek; (p = static_cast<char *>(std::memchr(p, c, std::size_t(eind - p)))); ++p)
                *p = ' ';
    }
}

} // namespace

UdpNaarUits::UdpNaarUits(MessageService &messages, CalculatorClient &client, const QString &programmamap)
    : m_msg(messages), m_client(client), m_programmamap(programmamap)
{}

QString UdpNaarUits::pad(const QString &naam) const
{
    return QDir(m_programmamap).filePath(naam);
}

void UdpNaarUits::schrijfFouten()
{
    if (m_foutenSchrijven)
        writeLines(pad(FileNames::Fouten), m_fouten);
}

void UdpNaarUits::SetBestand(const QString &pad, int niveau)
{
    m_bestand = pad;
    m_inhoud.clear();
    m_niveau = niveau;
    m_vluchtcode = pad.right(3);
    m_losdatum.clear();
    m_lostijd.clear();
    m_losplaats.clear();
    m_losLat.clear();
    m_losLon.clear();
    m_deelnemers.clear();
    m_niveaus.clear();
    m_klokken.clear();
    m_duiven.clear();
    m_verzoeken.clear();
    m_aantalVerzoeken = 0;
    m_duivinnen.clear();
    m_duivinstukken.clear();
    m_regels.clear();
    m_regelstukken.clear();
    m_fouten.clear();
    m_uitslagGeschreven = false;
    m_afgebroken = false;
}

QString UdpNaarUits::Ringnummer(QStringView landcode, QStringView voorloopEnNummer)
{
    if (IsDuitseRing(landcode))
        return DuitsRingnummer(voorloopEnNummer);
    return RingZonderVoorloop(voorloopEnNummer).toString().leftJustified(kRingNummer, QLatin1Char(' '));
}

void UdpNaarUits::BerekenUdp(int selectie, int sortering, const std::optional<CalculatorClient::Methode> &methode,
                             const std::function<void()> &intussen)
{
    // Nothing of an earlier computation may pass for this one's, nor be
    // written after its start.
    if (m_uitslagSchrijven.valid())
        m_uitslagSchrijven.wait();
    m_uitslagSchrijven = {};
    for (const QString &naam : {FileNames::Uitslag, FileNames::Fouten, FileNames::GemAfst, FileNames::Duivinnen})
        QFile::remove(pad(naam));
    LeesUdp();
    RekenVlucht(selectie, sortering, methode, intussen);
}

namespace {

// A list of record lines by their keys, as sleutel gives a line's key: of
// two lines with one key the lower one counts, as a search from the start
// of a sorted list would find it.
void vulLijst(QHash<QString, QString> &lijst, const std::vector<QByteArrayView> &regels,
              QString (*sleutel)(const QString &regel))
{
    QString tekst;
    lijst.reserve(qsizetype(regels.size()));
    for (const QByteArrayView bytes : regels) {
        decodeCp1252Into(bytes, tekst);
        const QString sleutelTekst = sleutel(tekst);
        const auto it = lijst.find(sleutelTekst);
        if (it == lijst.end())
            lijst.insert(sleutelTekst, tekst);
        else if (tekst < *it)
            *it = tekst;
    }
}

// The keys of the lists: the participant by member, the level by member
// and level, the clock by member and clock.
QString deelnemersleutel(const QString &regel)
{
    return deel(regel, velden().lid1).toString();
}

QString niveausleutel(const QString &regel)
{
    return plak(deel(regel, velden().lid2), deel(regel, velden().niveau));
}

QString kloksleutel(const QString &regel)
{
    return plak(deel(regel, velden().lid3), deel(regel, velden().klok3));
}

} // namespace

void UdpNaarUits::LeesUdp()
{
    // The file is read on its bytes: one byte a character, a line decoded
    // only where it is kept as text.
    m_duiven.clear();
    m_udpBytes = m_inhoud.isNull() ? readBytes(m_bestand) : std::exchange(m_inhoud, QByteArray());
    QString regel;
    int n = 0;
    const char *b = m_udpBytes.constData();
    const qsizetype grootte = m_udpBytes.size();
    // Room for a file of pigeon lines of 128 bytes; more grows as needed.
    m_duiven.reserve(std::size_t(grootte / 128));
    // The lines of records 1 to 3, by their kind: their lists are made once
    // their number is known, at their size.
    std::array<std::vector<QByteArrayView>, 3> sleutelregels;
    // Lines end in LF or CR LF; a last line without a line end counts.
    for (qsizetype start = 0; start < grootte;) {
        const char *lf = static_cast<const char *>(std::memchr(b + start, '\n', std::size_t(grootte - start)));
        const qsizetype volgende = lf ? lf - b + 1 : grootte;
        qsizetype eind = lf ? lf - b : grootte;
        if (eind > start && b[eind - 1] == '\r')
            --eind;
        const QByteArrayView bytes(b + start, eind - start);
        start = volgende;
        ++n;
        if (bytes.isEmpty())
            continue;
        const char soort = bytes.front();
        switch (soort) {
        case '0':
            decodeCp1252Into(bytes, regel);
            LeesKopregel(regel);
            break;
        case '1':
        case '2':
        case '3':
            sleutelregels[std::size_t(soort - '1')].push_back(bytes);
            break;
        case '4':
            m_duiven.emplace_back(bytes);
            break;
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            break;
        default: {
            decodeCp1252Into(bytes.first(1), regel);
            // One report line per such record rather than one box each.
            m_fouten.append(QStringLiteral("Regel %1: Ongeldige recordsoort %2%3")
                                .arg(n)
                                .arg(regel)
                                .arg(soort == ' ' ? QStringLiteral("  (spatie)") : QString()));
            break;
        }
        }
    }
    // The three lists share nothing: a large flight's are made side by side.
    const auto launch = sleutelregels[0].size() >= 256 ? std::launch::async : std::launch::deferred;
    auto niveaus = std::async(launch, vulLijst, std::ref(m_niveaus), std::cref(sleutelregels[1]), niveausleutel);
    auto klokken = std::async(launch, vulLijst, std::ref(m_klokken), std::cref(sleutelregels[2]), kloksleutel);
    vulLijst(m_deelnemers, sleutelregels[0], deelnemersleutel);
    niveaus.get();
    klokken.get();
    SorteerDuifregels(m_duiven);
}

void UdpNaarUits::LeesKopregel(const QString &regel)
{
    const Velden &v = velden();
    m_losdatum = deel(regel, v.losdatum).toString();
    m_lostijd = deel(regel, v.lostijd).toString();
    m_losplaats = deel(regel, v.losplaats).toString();
    m_losLat = deel(regel, v.losLat).left(9).toString();
    m_losLon = deel(regel, v.losLon).left(9).toString();
}

void UdpNaarUits::RekenVlucht(int selectie, int sortering, const std::optional<CalculatorClient::Methode> &methode,
                              const std::function<void()> &intussen)
{
    auto decimaalteken = [](const QString &coordinaat) {
        const QChar c = teken(coordinaat, 8);
        return c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    if (!decimaalteken(m_losLat) || !decimaalteken(m_losLon)) {
        const QString melding = QStringLiteral("Ongeldige coördinaten voor losplaats ") +
                                m_losplaats.leftJustified(20, QLatin1Char(' '));
        m_fouten.append(melding);
        schrijfFouten();
        throw RangschikkingGestopt(melding, QString(), MessageService::Kind::Plain);
    }

    CalculatorClient::RuimVorigeOp(m_programmamap);
    MaakRekIn(selectie);
    // The hens' list needs no answer: it is made and written while the
    // calculator works, or before any stop where the calculator did not
    // get so far, so that every way out leaves it as it left it before.
    bool duivinnen = false;
    bool duivinnenMislukt = false;
    const auto schrijfDuivinnen = [&] {
        duivinnen = true;
        try {
            MaakDuivinnen();
            const Regelreeks hennen = GetDuivinregels();
            writeByteLines(pad(FileNames::Duivinnen), hennen.size(), [&hennen](qsizetype i) { return hennen.at(i); });
        } catch (...) {
            duivinnenMislukt = true;
            throw;
        }
    };
    if (m_aantalVerzoeken == 0) {
        schrijfDuivinnen();
        writeLines(pad(FileNames::Uitslag), {});
        m_uitslagGeschreven = true;
        schrijfFouten();
        m_msg.showMessage(QStringLiteral("Geen gegevens voor berekening vlucht ") + m_vluchtcode);
        return;
    }

    CalculatorClient::Antwoorden antwoorden;
    try {
        antwoorden = m_client.RekenBytes(
            m_verzoeken, m_aantalVerzoeken, methode,
            [&] {
                schrijfDuivinnen();
                if (intussen)
                    intussen();
            },
            // Once the hens' list is made the flight file's bytes are done
            // with: the answers are read into their memory.
            [&] {
                if (!duivinnen)
                    return QByteArray();
                m_duiven.clear();
                return std::exchange(m_udpBytes, QByteArray());
            });
    } catch (const CalculatorError &e) {
        if (!duivinnen)
            schrijfDuivinnen();
        m_fouten.append(e.message());
        schrijfFouten();
        throw RangschikkingGestopt(e.message());
    } catch (...) {
        if (duivinnenMislukt) {
            // The hens' file failed: no requests or answers are left, as
            // where it is written before the calculator starts.
            CalculatorClient::RuimVorigeOp(m_programmamap);
        } else if (!duivinnen) {
            schrijfDuivinnen();
        }
        throw;
    }
    if (!duivinnen)
        schrijfDuivinnen();
    LeesRekUit(sortering, antwoorden);
}

void UdpNaarUits::MaakDuivinnen()
{
    const Velden &v = velden();
    m_duivinnen.clear();
    m_duivinstukken.clear();
    // A hen is listed whatever the requests' checks decide of her: her
    // member, the second digit of her ring's year, a dash and her ring.
    // One byte a character, as the line has it.
    for (const Duifregel &duif : m_duiven) {
        const QByteArrayView bytes = v.geslacht.positie <= Duifregel::kKop ? duif.start() : duif.regel;
        const char geslacht = v.geslacht.positie <= bytes.size() ? bytes[v.geslacht.positie - 1] : ' ';
        if (geslacht != 'V' && geslacht != 'v')
            continue;
        // The fields up to the ring lie in the start of a line as far as the
        // line goes.
        const qsizetype begin = m_duivinnen.size();
        m_duivinnen.append(deel(bytes, v.lid4));
        const qsizetype jaarcijfer = v.ringjaar.positie; // 0-based place of the year's second digit
        m_duivinnen.append(jaarcijfer < bytes.size() ? bytes[jaarcijfer] : ' ');
        m_duivinnen.append('-');
        const QByteArrayView landcode = deel(bytes, v.landcode);
        const QByteArrayView tien = deel(bytes, v.ringvoorloop.positie, v.ringvoorloop.breedte + v.ringnummer.breedte);
        if (IsDuitseRing(landcode)) {
            m_duivinnen.append(encodeCp1252(DuitsRingnummer(Kort(tien).tekst())));
        } else {
            // Blanks past the line's end.
            const QByteArrayView ring = RingZonderVoorloop(tien);
            m_duivinnen.append(ring);
            m_duivinnen.append(kRingNummer - ring.size(), ' ');
        }
        m_duivinstukken.push_back({begin, m_duivinnen.size() - begin});
    }
}

namespace {

// The level as the key of a level line holds it, after the member.
QString niveauTekst(int niveau)
{
    return QStringLiteral("%1").arg(niveau, 2, 10, QLatin1Char('0'));
}

// A member as his first pigeon judges him, for the requests of his pigeons.
struct Lidoordeel
{
    QByteArrayView bytes; // his number as his pigeons' lines hold it
    QString lidnummer;
    bool overslaan = false; // none of his pigeons gets a request
    QString deelnemer;      // his participant line
    QString mee;            // the number he basketed in the level
};

// Judges the member lid.lidnummer at his first pigeon: his participant line
// and the number he basketed in the level, or why none of his pigeons gets
// a request, with an error line where the file is at fault.
void beoordeelLid(Lidoordeel &lid, const QHash<QString, QString> &deelnemers, const QHash<QString, QString> &niveaus,
                  const QString &niveau, QStringList &fouten)
{
    const Velden &v = velden();
    lid.overslaan = true;
    lid.mee.clear();
    const auto it = deelnemers.constFind(lid.lidnummer);
    if (it == deelnemers.constEnd()) {
        fouten.append(lid.lidnummer + QStringLiteral("    ") + QStringLiteral(" geen lidgegevens gevonden"));
        return;
    }
    lid.deelnemer = *it;
    if (deel(lid.deelnemer, v.invlieg) != u"0")
        return;
    if (deel(lid.deelnemer, v.lat).left(9).trimmed().isEmpty() || deel(lid.deelnemer, v.lon).left(9).trimmed().isEmpty()) {
        fouten.append(lid.lidnummer + QStringLiteral("    ") + QStringLiteral(" geen geldige coördinaten"));
        return;
    }
    lid.overslaan = false;
    const auto niv = niveaus.constFind(lid.lidnummer + niveau);
    if (niv != niveaus.constEnd())
        lid.mee = deel(*niv, v.mee).toString();
}

// The clock line of the last lookup of a member's clock: his pigeons come
// by clock, so it mostly answers for the next pigeon.
struct Klokzoeker
{
    bool gezocht = false;
    QByteArrayView bytes;           // the clock looked up
    const QString *regel = nullptr; // its line, nullptr where it has none
};

// The clock line for a request of the pigeon line bytes of the member
// lidnummer; nullptr where the pigeon gets none: it has no arrival, or
// (with an error line) no clock, the clock "0", or a clock without its line.
const QString *klokregelVoor(QByteArrayView bytes, const QString &lidnummer, Klokzoeker &klok,
                             const QHash<QString, QString> &klokken, QStringList &fouten)
{
    const Velden &v = velden();
    const QByteArrayView aankomstdag = deel(bytes, v.aankomstdag);
    if (gelijk(aankomstdag, "0000") || gelijk(aankomstdag, "    ") || gelijk(deel(bytes, v.aankomsttijd), "      "))
        return nullptr;
    const QByteArrayView klokBytes = deel(bytes, v.klok4);
    const Kort klokTekst(klokBytes);
    const auto fout = [&](QLatin1String tekst) {
        fouten.append(
            plak(lidnummer, QLatin1Char('.'), Kort(deel(bytes, v.getekende)).tekst(), QLatin1String("    "), tekst));
    };
    if (klokTekst.tekst().trimmed().isEmpty()) {
        fouten.append(lidnummer + QStringLiteral("    ") + QStringLiteral(" kloknummer ontbreekt"));
        return nullptr;
    }
    if (gelijk(klokBytes, "00")) {
        fout(QLatin1String(" ongeldig kloknummer \"0\""));
        return nullptr;
    }
    // A byte is one character: the clock's bytes compare as its text.
    if (!klok.gezocht || !gelijk(klok.bytes, klokBytes)) {
        klok.gezocht = true;
        klok.bytes = klokBytes;
        const auto k = klokken.constFind(plak(lidnummer, klokTekst.tekst()));
        klok.regel = k == klokken.constEnd() ? nullptr : &*k;
    }
    if (!klok.regel)
        fout(QLatin1String(" geen aan/afslaggegevens gevonden"));
    return klok.regel;
}

// Whether a pigeon's marking number lies above the number his member
// basketed in the level; the numbers compare as text.
bool bovenMee(QStringView getekende, const QString &mee)
{
    return getekende.size() == 3 ? boven(getekende, mee) : getekende.toString().leftJustified(3, QLatin1Char(' ')) > mee;
}

// The fancier's part of his lines in sjabloon, from his participant and
// level lines.
void vulLiefhebber(char *sjabloon, QByteArrayView lidnummer, const QString &lidTekst,
                   const QHash<QString, QString> &deelnemers, const QHash<QString, QString> &niveaus,
                   const QString &niveau)
{
    const Velden &v = velden();
    QByteArray naam, plaats, inkorfcentrum, mee = QByteArrayLiteral("000");
    const auto it = deelnemers.constFind(lidTekst);
    if (it != deelnemers.constEnd()) {
        naam = encodeCp1252(deel(*it, v.naam));
        plaats = encodeCp1252(deel(*it, v.woonplaats));
        inkorfcentrum = encodeCp1252(deel(*it, v.inkorfcentrum));
    }
    const auto niv = niveaus.constFind(lidTekst + niveau);
    if (niv != niveaus.constEnd())
        mee = encodeCp1252(deel(*niv, v.mee));
    vulSjabloon(sjabloon, lidnummer, naam, plaats, mee, inkorfcentrum);
}

// The earliest allowed arrival (month, day and time) against the answers'
// arrivals. Month, day and time compare within one year; an arrival or
// earliest time across 31 December from the release lies in the year
// beside it.
class Vroegste
{
public:
    Vroegste(const QString &vroegste, int losmaand)
        : m_vroegste(vroegste), m_losmaand(losmaand), m_jaar(jaarVan(QStringView(vroegste).left(2)))
    {}

    // The answer's code: "018" where the calculator found it good but the
    // bird arrived before the earliest allowed arrival.
    QByteArrayView code(QByteArrayView antwoord)
    {
        const QByteArrayView code = antwoordveld(antwoord, RekUit::Foutcode);
        if (!gelijk(code, "000"))
            return code;
        const RecordVeld &aankomst = kRekInVelden[RekIn::Aankomst];
        const QByteArrayView maand = deel(antwoord, aankomst.positie + 2, 2);
        // The month read as its year by its bytes, mostly that of the
        // answer before.
        if (!gelijk(maand, m_vorigeMaand)) {
            m_vorigeMaand = maand;
            m_vorigJaar = jaarVan(decodeCp1252(maand));
        }
        const bool eerder = m_vorigJaar != m_jaar ? m_vorigJaar < m_jaar
                                                  : vergelijk({maand, deel(antwoord, aankomst.positie, 2),
                                                               deel(antwoord, aankomst.positie + 4, 6)},
                                                              m_vroegste) < 0;
        return eerder ? QByteArrayView("018", 3) : code;
    }

private:
    int jaarVan(QStringView maand) const { return JaarVerschuiving(StriktGetal(maand).value_or(0), m_losmaand); }

    QString m_vroegste;
    int m_losmaand;
    int m_jaar;
    QByteArrayView m_vorigeMaand;
    int m_vorigJaar = 0;
};

// The earliest allowed arrival as its file holds it: month, day and time;
// no earliest where the file is absent or empty.
QString leesVroegste(const QString &pad)
{
    if (QFileInfo::exists(pad)) {
        const QStringList regels = readLines(pad);
        if (!regels.isEmpty())
            return regels.first();
    }
    return QStringLiteral("0000000000");
}

// The report line of an answer of class k, where it has one: a fatal
// answer, a warning or a rejection.
void meldAntwoord(QStringList &fouten, Klasse k, QByteArrayView code, const QString &lidTekst, QByteArrayView antwoord)
{
    if (k == Klasse::Goed)
        return;
    if (k == Klasse::Fataal) {
        fouten.append(QStringLiteral("***  ") + codeTekst(code) + QStringLiteral("    ***"));
        return;
    }
    const QByteArrayView aankomsttijd = deel(antwoord, kRekInVelden[RekIn::Aankomst].positie + 4, 6);
    QString regel = lidTekst + QLatin1Char('.') + decodeCp1252(verzoekveld(antwoord, RekIn::Kenmerk1)) +
                    QLatin1String("    ") + codeTekst(code);
    if (code == "014" && aankomsttijd == "000000")
        regel += QStringLiteral("  (controleer aankomstdag)");
    fouten.append(regel);
}

// The parts of aantal items for work side by side, about as large as each
// other, each from a member's first item on (lid gives an item's member),
// each with the room of its items in ruimte, plek bytes an item.
template <typename Deel, typename Lid>
std::vector<Deel> delenPerLid(qsizetype aantal, const Lid &lid, char *ruimte, qsizetype plek)
{
    const int aantalDelen = AantalDelen(aantal, 2048);
    const std::vector<qsizetype> grenzen = Grenzen(aantal, aantalDelen,
                                                   [&lid](qsizetype i) { return gelijk(lid(i), lid(i - 1)); });
    std::vector<Deel> delen(static_cast<std::size_t>(aantalDelen));
    for (std::size_t d = 0; d < delen.size(); ++d) {
        delen[d].van = grenzen[d];
        delen[d].tot = grenzen[d + 1];
        delen[d].ruimte = ruimte + grenzen[d] * plek;
    }
    return delen;
}

// Asks the processor to fetch the memory at p while other work goes on,
// where the compiler has a way to say so.
inline void haalVooruit(const char *p)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    Q_UNUSED(p);
#endif
}

// Copies the lines of stukken from where they lie in van one after the
// other to uit, each followed by CR LF, and gives each the place where it
// now lies: from plek, uit's place in its buffer, on. True where a line
// holds a line break.
bool zetOpVolgorde(const char *van, std::span<Regelstuk> stukken, char *uit, qsizetype plek)
{
    bool breuk = false;
    // The lines lie where they were made: the one this many ahead is
    // fetched while this one is copied.
    constexpr std::size_t kVooruit = 8;
    for (std::size_t k = 0; k < stukken.size(); ++k) {
        if (k + kVooruit < stukken.size()) {
            const Regelstuk &later = stukken[k + kVooruit];
            for (qsizetype b = 0; b < later.lengte; b += 64)
                haalVooruit(van + later.begin + b);
        }
        Regelstuk &r = stukken[k];
        std::memcpy(uit, van + r.begin, std::size_t(r.lengte));
        breuk = breuk || std::memchr(uit, '\n', std::size_t(r.lengte)) || std::memchr(uit, '\r', std::size_t(r.lengte));
        r.begin = plek;
        plek += r.lengte + 2;
        uit += r.lengte;
        *uit++ = '\r';
        *uit++ = '\n';
    }
    return breuk;
}

} // namespace

// What every part of the requests reads and none writes.
struct UdpNaarUits::Verzoekbron
{
    const std::vector<Duifregel> &duiven;
    bool inStart; // every field read lies in the copied start of a line
    const QHash<QString, QString> &deelnemers;
    const QHash<QString, QString> &niveaus;
    const QHash<QString, QString> &klokken;
    QString niveau; // as niveauTekst gives it
    // The flight's own fields of every request.
    QString jaar, lossing, losLat, losLon;
    bool standaard; // the standard selection, not the arrival list

    // The bytes of pigeon d's line that the requests read.
    QByteArrayView regel(qsizetype d) const
    {
        const Duifregel &duif = duiven[std::size_t(d)];
        return inStart ? duif.start() : duif.regel;
    }
};

// A part of the pigeons, from van, a member's first pigeon, up to tot, and
// what it makes: its requests one after the other from the start of its
// room, which holds one of each of its pigeons, and its error lines, in the
// pigeons' order.
struct UdpNaarUits::Verzoekdeel
{
    qsizetype van = 0, tot = 0;
    char *ruimte = nullptr;
    qsizetype bytes = 0, aantal = 0;
    QStringList fouten;
};

void UdpNaarUits::MaakVerzoeken(const Verzoekbron &bron, Verzoekdeel &werk)
{
    const Velden &v = velden();
    // A pigeon line is read on its bytes; its short fields are decoded on
    // the stack where they are compared as text, its member number only
    // when the member changes. A part after the first starts at a new
    // member, judged as the pigeons in one run would judge him.
    Lidoordeel lid;
    lid.bytes = werk.van > 0 ? deel(bron.regel(werk.van - 1), v.lid4) : QByteArrayView();
    Klokzoeker klok;
    Verzoekkamers kamers;
    QByteArray sjabloon;
    const QString *sjabloonVan = nullptr; // the clock line of the request in sjabloon
    for (qsizetype d = werk.van; d < werk.tot; ++d) {
        const QByteArrayView bytes = bron.regel(d);
        // Each member is judged once, at his first pigeon.
        if (const QByteArrayView lidBytes = deel(bytes, v.lid4); !gelijk(lidBytes, lid.bytes)) {
            lid.bytes = lidBytes;
            decodeCp1252Into(lidBytes, lid.lidnummer);
            beoordeelLid(lid, bron.deelnemers, bron.niveaus, bron.niveau, werk.fouten);
            klok = {};
            sjabloonVan = nullptr;
        }
        if (lid.overslaan)
            continue;
        const QString *klokregel = klokregelVoor(bytes, lid.lidnummer, klok, bron.klokken, werk.fouten);
        if (!klokregel)
            continue;
        // Under the standard selection a pigeon marked above the member's
        // number basketed in the level gets no request.
        if (bron.standaard && bovenMee(Kort(deel(bytes, v.getekende)).tekst(), lid.mee))
            continue;
        // The request of a member's clock, its pigeon's fields left blank,
        // made once; the rooms of the pigeon's fields are noted.
        if (sjabloonVan != klokregel) {
            kamers = maakVerzoeksjabloon(sjabloon, lid.lidnummer, bron.jaar, lid.deelnemer, bron.losLat, bron.losLon,
                                         bron.lossing, *klokregel);
            sjabloonVan = klokregel;
        }
        // The pigeon's fields go in as the file holds them: one byte a
        // character either way.
        char *verzoek = werk.ruimte + werk.bytes;
        werk.bytes += sjabloon.size();
        std::memcpy(verzoek, sjabloon.constData(), std::size_t(sjabloon.size()));
        zetDuif(verzoek, sjabloon.size(), kamers, bytes);
        ++werk.aantal;
    }
}

void UdpNaarUits::MaakRekIn(int selectie)
{
    const Velden &v = velden();
    m_regels.clear();
    m_regelstukken.clear();
    m_verzoeken.clear();
    m_aantalVerzoeken = 0;
    // Room for a request of every pigeon: each part of the pigeons writes
    // its requests in its own pigeons' room, and the parts' requests are
    // moved together at the end.
    constexpr qsizetype kPlek = CalculatorClient::kVerzoekLengte + 2;
    const qsizetype aantalDuiven = qsizetype(m_duiven.size());
    m_verzoeken.resize(aantalDuiven * kPlek);
    char *const ruimte = m_verzoeken.data();

    // Every field read lies in the copied start of a line.
    qsizetype gebruikt = 0;
    for (const Veld *veld : {&v.lid4, &v.klok4, &v.ringjaar, &v.getekende, &v.landcode, &v.ringvoorloop, &v.ringnummer,
                             &v.vak, &v.aankomstdag, &v.aankomsttijd, &v.geslacht})
        gebruikt = qMax<qsizetype>(gebruikt, veld->positie - 1 + veld->breedte);
    const Verzoekbron bron{m_duiven,
                           gebruikt <= Duifregel::kKop,
                           m_deelnemers,
                           m_niveaus,
                           m_klokken,
                           niveauTekst(m_niveau),
                           QStringLiteral("20") + m_losdatum.mid(4, 2),
                           m_losdatum.left(4) + m_lostijd + QStringLiteral("00"),
                           m_losLat,
                           m_losLon,
                           selectie != Meldingslijst};

    // Large flights are cut into parts made side by side, each part ending
    // where a member ends.
    const auto lidVan = [&bron, &v](qsizetype i) { return deel(bron.regel(i), v.lid4); };
    std::vector<Verzoekdeel> delen = delenPerLid<Verzoekdeel>(aantalDuiven, lidVan, ruimte, kPlek);
    NaastElkaar(int(delen.size()), [&bron, &delen](int d) { MaakVerzoeken(bron, delen[std::size_t(d)]); });
    qsizetype geschreven = 0;
    for (const Verzoekdeel &stuk : delen) {
        std::memmove(ruimte + geschreven, stuk.ruimte, std::size_t(stuk.bytes));
        geschreven += stuk.bytes;
        m_aantalVerzoeken += stuk.aantal;
        m_fouten += stuk.fouten;
    }
    m_verzoeken.truncate(geschreven);
}

// What every part of the answers reads and none writes.
struct UdpNaarUits::Antwoordbron
{
    const CalculatorClient::Antwoorden &antwoorden;
    const QHash<QString, QString> &deelnemers;
    const QHash<QString, QString> &niveaus;
    QString niveau;   // as niveauTekst gives it
    QString vroegste; // the earliest allowed arrival: month, day and time
    int losmaand;     // the release's month
    bool vakEerst;    // the compartment breaks a tie before the marking number
};

// A part of the answers, from van, a fancier's first answer, up to tot, and
// what it makes: its lines in its room, which holds one of each of its
// answers; their places in the room in the fanciers' order, each fancier's
// numbered in his order (those of an order of four places or more in lang,
// at a place below 0); its report lines in the answers' order, and how it
// ended.
struct UdpNaarUits::Antwoorddeel
{
    qsizetype van = 0, tot = 0;
    char *ruimte = nullptr;
    std::vector<Regelstuk> stukken, liefhebber;
    QByteArray lang;
    QStringList fouten;
    qint64 afstandSom = 0; // of each fancier's first bird, in thousandths of a kilometre
    int eersteDuiven = 0;
    bool fataal = false;
    std::optional<Omzetfout> omzetfout;
};

void UdpNaarUits::LeesAntwoorden(const Antwoordbron &bron, Antwoorddeel &werk)
{
    // The answers are read on their bytes: one byte a character. What a
    // line takes of its fancier is looked up at his first answer.
    QByteArray vorigLid;
    QString lidTekst;
    char sjabloon[kVoorVolgorde]; // the fancier's part of his lines
    bool eerste = false;
    int regelnummer = int(werk.van);
    qsizetype plek = 0;
    Vroegste vroegste(bron.vroegste, bron.losmaand);
    try {
        for (qsizetype a = werk.van; a < werk.tot; ++a) {
            const QByteArrayView antwoord = bron.antwoorden.at(a);
            ++regelnummer;
            const QByteArrayView lidnummer = verzoekveld(antwoord, RekIn::Lidnummer);
            if (!gelijk(lidnummer, vorigLid)) {
                if (!vorigLid.isEmpty())
                    VoegLiefhebberToe(werk.ruimte, werk.liefhebber, werk.stukken, werk.lang);
                werk.liefhebber.clear();
                vorigLid = lidnummer.toByteArray();
                lidTekst = decodeCp1252(lidnummer);
                vulLiefhebber(sjabloon, lidnummer, lidTekst, bron.deelnemers, bron.niveaus, bron.niveau);
                eerste = true;
            }
            const QByteArrayView code = vroegste.code(antwoord);
            const Klasse k = klasse(code);
            meldAntwoord(werk.fouten, k, code, lidTekst, antwoord);
            if (k != Klasse::Afgewezen) {
                werk.liefhebber.push_back({plek, kVoorVolgorde});
                const qint64 afstand = zetAntwoordregel(werk.ruimte + plek, sjabloon, antwoord, bron.vakEerst,
                                                        regelnummer);
                plek += kUitslagregelLengte;
                if (eerste) {
                    werk.afstandSom += afstand;
                    ++werk.eersteDuiven;
                }
            }
            eerste = false;
            if (k == Klasse::Fataal) {
                werk.fataal = true;
                return;
            }
        }
    } catch (const Omzetfout &fout) {
        werk.omzetfout = fout;
        return;
    }
    if (!vorigLid.isEmpty())
        VoegLiefhebberToe(werk.ruimte, werk.liefhebber, werk.stukken, werk.lang);
}

void UdpNaarUits::LeesRekUit(int sortering, CalculatorClient::Antwoorden &antwoorden)
{
    // The lines are made in the room of the requests, which are done with
    // once answered: memory the process has written to costs no page faults.
    // Each answer has the room of a line at its own place.
    m_regels = std::exchange(m_verzoeken, QByteArray());
    m_regels.resize(antwoorden.size() * kUitslagregelLengte);
    m_regelstukken.clear();
    m_regelstukken.reserve(std::size_t(antwoorden.size()));
    char *const ruimte = m_regels.data();
    const Antwoordbron bron{antwoorden,
                            m_deelnemers,
                            m_niveaus,
                            niveauTekst(m_niveau),
                            leesVroegste(pad(FileNames::Vroegste)),
                            StriktGetal(QStringView(m_losdatum).mid(2, 2)).value_or(0),
                            sortering == Vaknummer};

    // A large flight's answers are read in parts side by side, each from a
    // fancier's first answer on, and taken together in their order: up to
    // the part that ends the reading, as one walk over them would end it.
    const auto lid = [&antwoorden](qsizetype a) { return verzoekveld(antwoorden.at(a), RekIn::Lidnummer); };
    std::vector<Antwoorddeel> delen = delenPerLid<Antwoorddeel>(antwoorden.size(), lid, ruimte, kUitslagregelLengte);
    NaastElkaar(int(delen.size()), [&bron, &delen](int d) { LeesAntwoorden(bron, delen[std::size_t(d)]); });
    qint64 afstandSom = 0;
    int eersteDuiven = 0;
    m_afgebroken = false;
    for (const Antwoorddeel &stuk : delen) {
        const qsizetype lang = m_regels.size();
        m_regels.append(stuk.lang);
        for (Regelstuk regel : stuk.stukken) {
            regel.begin = regel.begin < 0 ? lang - 1 - regel.begin : stuk.ruimte - ruimte + regel.begin;
            m_regelstukken.push_back(regel);
        }
        m_fouten += stuk.fouten;
        afstandSom += stuk.afstandSom;
        eersteDuiven += stuk.eersteDuiven;
        if (stuk.omzetfout) {
            // The lines of the fanciers read before stay as they were added.
            m_fouten.append(stuk.omzetfout->rapportregel);
            schrijfFouten();
            throw RangschikkingGestopt(stuk.omzetfout->melding, QString(), MessageService::Kind::Plain);
        }
        if (stuk.fataal) {
            m_afgebroken = true;
            m_fouten.append(QString());
            m_fouten.append(QStringLiteral("***  Berekenen uitslag is afgebroken  ***"));
            break;
        }
    }
    SorteerRegels(m_regels.constData(), m_regelstukken);
    SchrijfUitslag(std::exchange(antwoorden.bytes, QByteArray()), afstandSom, eersteDuiven);
}

void UdpNaarUits::SchrijfUitslag(QByteArray ruimte, qint64 afstandSom, int eersteDuiven)
{
    // The lines put in their order, each followed by its line end: the
    // passes after this one read them one after the other. Where no line
    // holds a line break these are the file's bytes; otherwise the file has
    // a blank for each, and the lines stay as they are: the caller decodes
    // what it keeps.
    const bool breuk = ZetOpVolgorde(std::move(ruimte));
    if (breuk) {
        const Regelreeks regels = GetUitslagregels();
        writeByteLines(pad(FileNames::Uitslag), regels.size(), [&regels](qsizetype i) { return regels.at(i); });
    } else if (m_uitslagNaast) {
        m_uitslagSchrijven = std::async(std::launch::async, [bestand = pad(FileNames::Uitslag), bytes = m_regels] {
            writeBytesAtomic(bestand, bytes);
        });
    } else {
        writeBytesAtomic(pad(FileNames::Uitslag), m_regels);
    }
    m_uitslagGeschreven = true;
    schrijfFouten();
    const qint64 gemiddelde = eersteDuiven == 0 ? 0
                                                : qint64(std::floor(double(afstandSom) / 1000.0 / eersteDuiven + 0.5));
    writeLines(pad(FileNames::GemAfst), {QString::number(gemiddelde)});
}

void UdpNaarUits::WachtOpUitslag()
{
    if (!m_uitslagSchrijven.valid())
        return;
    try {
        m_uitslagSchrijven.get();
    } catch (...) {
        // As where the file is written before the run ends.
        m_uitslagGeschreven = false;
        QFile::remove(pad(FileNames::GemAfst));
        throw;
    }
}

bool UdpNaarUits::ZetOpVolgorde(QByteArray ruimte)
{
    // Many lines are put in place in parts side by side, each part where
    // its first line goes.
    const int delen = AantalDelen(qsizetype(m_regelstukken.size()), 2048);
    const std::vector<qsizetype> grenzen = Grenzen(qsizetype(m_regelstukken.size()), delen);
    std::vector<qsizetype> plekken(std::size_t(delen) + 1, 0);
    for (int d = 0; d < delen; ++d) {
        qsizetype grootte = 0;
        for (qsizetype k = grenzen[d]; k < grenzen[d + 1]; ++k)
            grootte += m_regelstukken[std::size_t(k)].lengte + 2;
        plekken[std::size_t(d) + 1] = plekken[std::size_t(d)] + grootte;
    }
    QByteArray gesorteerd = bufferIn(std::move(ruimte), plekken.back());
    const char *const van = m_regels.constData();
    char *const begin = gesorteerd.data();
    Regelstuk *const stukken = m_regelstukken.data();
    std::vector<char> breuken(static_cast<std::size_t>(delen));
    // Each part reaches its own lines and place, not the object.
    NaastElkaar(delen, [&grenzen, &plekken, &breuken, stukken, van, begin](int d) {
        const std::span<Regelstuk> deel(stukken + grenzen[d], std::size_t(grenzen[d + 1] - grenzen[d]));
        breuken[std::size_t(d)] = zetOpVolgorde(van, deel, begin + plekken[std::size_t(d)], plekken[std::size_t(d)]);
    });
    m_regels = std::move(gesorteerd);
    return std::any_of(breuken.begin(), breuken.end(), [](char b) { return b; });
}

void UdpNaarUits::VoegLiefhebberToe(char *regels, std::vector<Regelstuk> &liefhebber, std::vector<Regelstuk> &stukken,
                                    QByteArray &lang)
{
    // The fancier's lines in their order, each numbered by its place in it
    // in the room behind it; a number of four places or more makes a longer
    // line, put in lang at a place below 0 (-1 its first).
    SorteerRegels(regels, liefhebber);
    const int kolom = kUitslagVelden[U::Volgorde].positie - 1;
    for (std::size_t k = 0; k < liefhebber.size(); ++k) {
        Regelstuk regel = liefhebber[k];
        const qsizetype volgorde = qsizetype(k) + 1;
        if (volgorde < 1000) {
            // Right-aligned in three places, the common case.
            char *const p = regels + regel.begin + kVoorVolgorde;
            char *const eind = p + (kolom - kVoorVolgorde) + 3;
            std::fill(p, CijfersVoor(eind, quint64(volgorde)), ' ');
            regel.lengte = kolom + 3;
        } else {
            const qsizetype begin = lang.size();
            lang.append(regels + regel.begin, kVoorVolgorde);
            lang.append(kolom - kVoorVolgorde, ' ');
            lang.append(QByteArray::number(volgorde));
            regel = {-1 - begin, lang.size() - begin};
        }
        stukken.push_back(regel);
    }
}
