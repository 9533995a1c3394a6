/*
 * Gives access by name to single fields of one UDP line and puts the lines of a whole file into
 * participant order. The accessors take column and width from the record layouts, read with the
 * inherited GetVeld and write with ZetVeldOpmaak on the line the object holds; counts and texts
 * are cut to their field first. They do not look at the line's type digit, so the caller must pick
 * the class that fits the record. Sorting and the German ring number stand apart from that: they
 * work on plain text and keep nothing between calls except field references.
 */
#include "udp/udprec.h"

#include "base/verutil2.h"
#include "udp/udplayout.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using UdpLayout::Veld;

// Lidnummer is the club number (4) followed by the member number (4).
constexpr int kVernrBreedte = 4;

QString lees(const TAlgemeenRec &rec, const Veld &veld)
{
    // positie is a column counted from 1, as in the record descriptions, not an index into the
    // string.
    return rec.GetVeld(veld.positie, veld.breedte);
}

const Veld &veld1(QStringView naam)
{
    return UdpLayout::Record1().veld(naam);
}
const Veld &veld2(QStringView naam)
{
    return UdpLayout::Record2().veld(naam);
}
const Veld &veld3(QStringView naam)
{
    return UdpLayout::Record3().veld(naam);
}
const Veld &veld4(QStringView naam)
{
    return UdpLayout::Record4().veld(naam);
}

// The 13-character sort prefix of a line; parts that a short line lacks are
// filled with blanks so that the prefix keeps its width.
QString sorteerPrefix(const QString &regel)
{
    // The fields are looked up by name at the first call only, as this runs for every line sorted.
    // Record 1's Lidnummer serves the lines of records 2 to 4 too, because the key has the same
    // columns there.
    static const Veld &lid = veld1(u"Lidnummer");
    static const Veld &niveau = veld2(u"Niveau");
    static const Veld &klok = veld3(u"Kloknummer");
    static const Veld &getekende = veld4(u"Getekende");
    const auto deel = [&regel](const Veld &v) {
        return UdpLayout::Vul(UdpLayout::Vulling::Tekst, UdpLayout::Lees(v, regel), v.breedte);
    };

    const QChar soort = regel.isEmpty() ? QLatin1Char(' ') : regel[0];
    switch (soort.unicode()) {
    // Records 1 to 4 all start with "1", so the member number weighs before the record type and a
    // participant's lines stay together. A clock line of member 12340007 with clock 05 gets 1
    // 12340007 3 05 0, behind his record 1 and his levels.
    case '1':
        return QStringLiteral("1") + deel(lid) + QStringLiteral("1000");
    case '2':
        return QStringLiteral("1") + deel(lid) + QStringLiteral("2") + deel(niveau) + QStringLiteral("0");
    case '3':
        return QStringLiteral("1") + deel(lid) + QStringLiteral("3") + deel(klok) + QStringLiteral("0");
    case '4':
        return QStringLiteral("1") + deel(lid) + QStringLiteral("4") + deel(getekende);
    default:
        // The type digit itself leads here, which puts record 0 before the participants and types
        // 5 and up behind them. An empty line counts as a blank, which sorts even before record 0.
        return QString(soort) + QStringLiteral("00000000") + soort + QStringLiteral("000");
    }
}

// A count over its whole field, zeros in front; a value too large for the
// field is a fault of the caller, which the field's width would hide.
void zetAantal(TAlgemeenRec &rec, const Veld &veld, int aantal)
{
    const QString tekst = QString::number(aantal);
    Q_ASSERT(aantal >= 0 && tekst.size() <= veld.breedte);
    // Without assertions the last digits remain: 1234 in a field of 3 becomes 234, and the next
    // field is not touched. The argument false asks for zeros in front.
    rec.ZetVeldOpmaak(false, tekst.right(veld.breedte), veld.positie, veld.breedte);
}

const Veld &pouleVeld(int poule)
{
    Q_ASSERT(poule >= 1 && poule <= 32);
    return veld2(QStringLiteral("P%1").arg(poule));
}

} // namespace

QString TUDPRec::GetInkorfcentrum() const
{
    return lees(*this, veld1(u"Inkorfcentrum"));
}

QString TUDPRec::GetLidnummer() const
{
    return lees(*this, veld1(u"Lidnummer"));
}

void TUDPRec::zetInkorfcentrum(const QString &code)
{
    // Cut to the field: a longer code would overwrite the member number.
    const Veld &v = veld1(u"Inkorfcentrum");
    ZetVeldOpmaak(false, code.left(v.breedte), v.positie, v.breedte);
}

void TUDPRec::SorteerUDP(QStringList &regels)
{
    // Case is folded once per line, not in every comparison.
    std::vector<std::pair<QString, qsizetype>> sleutels;
    sleutels.reserve(regels.size());
    // The whole line follows its prefix in the key, so lines with equal prefixes are ordered by
    // their text. The index leads back to the line as it was written, before folding.
    for (qsizetype i = 0; i < regels.size(); ++i)
        sleutels.emplace_back((sorteerPrefix(regels[i]) + regels[i]).toCaseFolded(), i);
    std::stable_sort(sleutels.begin(), sleutels.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Built as a second list, since the indices in the keys refer to the unsorted one.
    QStringList gesorteerd;
    gesorteerd.reserve(regels.size());
    for (const auto &s : sleutels)
        gesorteerd.append(regels[s.second]);
    regels = std::move(gesorteerd);
}

QString TUDP1Rec::GetVernr() const
{
    return GetVeld(veld1(u"Lidnummer").positie, kVernrBreedte);
}

QString TUDP1Rec::GetMee() const
{
    return lees(*this, veld1(u"Mee"));
}

void TUDP1Rec::SetMee(int mee)
{
    zetAantal(*this, veld1(u"Mee"), mee);
}

QString TUDP1Rec::GetMeeTekst() const
{
    // Filled to the field's width even where a short line makes GetMee return fewer characters.
    return VoorloopnullenWeg(GetMee()).rightJustified(veld1(u"Mee").breedte, QLatin1Char(' '));
}

bool TUDP1Rec::HeeftInvliegduiven() const
{
    // Only an exact "1" counts; a blank or a line that ends before this column gives false.
    return lees(*this, veld1(u"Invliegduiven")) == QLatin1String("1");
}

void TUDP1Rec::SetInvliegduiven(bool invliegduiven)
{
    const Veld &v = veld1(u"Invliegduiven");
    ZetVeldOpmaak(false, invliegduiven ? QStringLiteral("1") : QStringLiteral("0"), v.positie, v.breedte);
}

QString TUDP2Rec::GetNiveau() const
{
    return lees(*this, veld2(u"Niveau"));
}

QString TUDP2Rec::GetMee() const
{
    return lees(*this, veld2(u"Mee"));
}

void TUDP2Rec::SetMee(int mee)
{
    zetAantal(*this, veld2(u"Mee"), mee);
}

QString TUDP2Rec::GetPoule(int poule) const
{
    return lees(*this, pouleVeld(poule));
}

void TUDP2Rec::SetPoule(int poule, int aantal)
{
    zetAantal(*this, pouleVeld(poule), aantal);
}

QString TUDP3Rec::GetKloknummer() const
{
    return lees(*this, veld3(u"Kloknummer"));
}

QString TUDP3Rec::GetMKAfslag() const
{
    // Joined as read: 0107 and 143005 give 0107143005. On a short line the result has fewer than
    // ten characters.
    return GetMKAfslagdag() + GetMKAfslagtijd();
}

QString TUDP3Rec::GetLKAfslag() const
{
    return GetLKAfslagdag() + GetLKAfslagtijd();
}

QString TUDP3Rec::GetMKAfslagdag() const
{
    return lees(*this, veld3(u"MKAfslagdag"));
}

QString TUDP3Rec::GetMKAfslagtijd() const
{
    return lees(*this, veld3(u"MKAfslagtijd"));
}

QString TUDP3Rec::GetLKAfslagdag() const
{
    return lees(*this, veld3(u"LKAfslagdag"));
}

QString TUDP3Rec::GetLKAfslagtijd() const
{
    return lees(*this, veld3(u"LKAfslagtijd"));
}

QString DuitsRingnummer(QStringView voorloopEnNummer)
{
    // Prefix 0..2, number 3..9.
    constexpr qsizetype kVoorloop = kRingVoorloop, kNummer = kRingNummer, kTien = kVoorloop + kNummer;
    char16_t tien[kTien];
    const qsizetype n = qMin(voorloopEnNummer.size(), kTien);
    std::copy_n(voorloopEnNummer.utf16(), n, tien);
    // Blanks up to ten characters keep the fixed indices below within filled memory; an empty text
    // gives seven blanks.
    std::fill(tien + n, tien + kTien, u' ');
    // The tail: from the number's second character on, past up to three
    // zeros.
    qsizetype staart = kVoorloop + 1;
    // The limit is an index: only positions 4 to 6 are tested, so the last three characters always
    // remain. A zero as the number's first character, position 3, is kept.
    while (staart < kNummer && tien[staart] == u'0')
        ++staart;
    // In front of it the characters that end with the number's first.
    const qsizetype voor = kNummer - (kTien - staart);
    // Left unfilled because the two copies write exactly seven characters. For 012 and 3004567,
    // staart ends at 6 and voor is 3: "123" and "4567" give 1234567. Without zeros voor is 1 and
    // the number comes out unchanged; with three it is 4, which reaches back to the prefix's first
    // character.
    QString ring(kNummer, Qt::Uninitialized);
    char16_t *uit = reinterpret_cast<char16_t *>(ring.data());
    uit = std::copy(tien + kVoorloop + 1 - voor, tien + kVoorloop + 1, uit);
    std::copy(tien + staart, tien + kTien, uit);
    return ring;
}

QString TUDP4Rec::GetGetekende() const
{
    return lees(*this, veld4(u"Getekende"));
}

QString TUDP4Rec::GetRingJaar() const
{
    return lees(*this, veld4(u"RingJaar"));
}

QString TUDP4Rec::GetRingNummer() const
{
    return lees(*this, veld4(u"RingNummer"));
}

void TUDP4Rec::SetGetekende(int getekende)
{
    zetAantal(*this, veld4(u"Getekende"), getekende);
}

QString TUDP4Rec::GetKloknummer() const
{
    return lees(*this, veld4(u"Kloknummer"));
}

QString TUDP4Rec::GetVaknummer() const
{
    return lees(*this, veld4(u"Vaknummer"));
}

QString TUDP4Rec::GetAankomstdag() const
{
    return lees(*this, veld4(u"Aankomstdag"));
}

QString TUDP4Rec::GetAankomsttijd() const
{
    return lees(*this, veld4(u"Aankomsttijd"));
}

QString TUDP4Rec::GetControletijd() const
{
    return lees(*this, veld4(u"Controletijd"));
}

QString TUDP4Rec::GetControleklok() const
{
    return lees(*this, veld4(u"Controleklok"));
}

QString TUDP4Rec::GetMerkspecifiekeGegevens() const
{
    return lees(*this, veld4(u"MerkspecifiekeGegevens"));
}

void TUDP4Rec::SetMerkspecifiekeGegevens(const QString &gegevens)
{
    // Cut to the field: a longer text would overwrite the data logger's
    // serial number behind it.
    const Veld &v = veld4(u"MerkspecifiekeGegevens");
    // True fills with blanks behind the text, unlike the zeros in front that the counts and codes
    // get.
    ZetVeldOpmaak(true, gegevens.left(v.breedte), v.positie, v.breedte);
}
