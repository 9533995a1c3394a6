#pragma once

#include "base/cijfers.h"
#include "base/numberformat.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>

// The fixed-width lines of a flight's points files, and the work line the
// points of the members are totalled from, each laid out once below as a
// table of fields. Lees cuts a field from a line and VoegToe appends a value
// padded to its field; nothing else counts their columns. The result writes
// the files; the manual points write and read "QXPT", the standings read
// "QXPT", "QXPH" and "QXDK", and the club's result reads the groups' "QXPL".
namespace Puntenregel {

// How a value shorter than its field is filled.
enum class Vulling {
    Tekst, // blanks after it; a longer text is kept whole and shifts the
           // fields after it, as the files of earlier seasons have it
    Getal, // a whole number from 0, zeros in front
};

struct PuntenVeld
{
    int positie; // first column, 1-based
    int breedte;
    Vulling vulling;

    constexpr int begin() const { return positie - 1; } // counted from 0
    constexpr int einde() const { return positie + breedte - 1; }
};

inline constexpr int kMaxBreedte = int(kTienmachten.size()) - 1;

// A table's fields follow each other from column 1 without a gap, each at
// most kMaxBreedte wide.
template <std::size_t N>
constexpr bool Aaneengesloten(const PuntenVeld (&velden)[N])
{
    int volgende = 1;
    for (const PuntenVeld &v : velden) {
        if (v.positie != volgende || v.breedte < 1 || v.breedte > kMaxBreedte)
            return false;
        volgende = v.einde() + 1;
    }
    return true;
}

// The length of a line with every field at its width.
template <std::size_t N>
constexpr int Lengte(const PuntenVeld (&velden)[N])
{
    return velden[N - 1].einde();
}

// ---- "QXPT<code>": a line per member, values in tenths of a point. A line
// of "QXPH<code>" has the loft average in the first value and zeros in the
// other two.
namespace Lidregel {
enum Veld { Sleutel, Onaangewezen, Aangewezen, Samen };
}
inline constexpr PuntenVeld kLidregel[] = {
    {1, 8, Vulling::Tekst},  // the member's key: club (4) and member (4)
    {9, 7, Vulling::Getal},  // not designated; the loft average in "QXPH"
    {16, 7, Vulling::Getal}, // designated
    {23, 7, Vulling::Getal}, // the sum of the two
};

// ---- "QXDK<code>": a line per prize bird.
namespace Duifregel {
enum Veld { Sleutel, Ring, Punten, Teken };
}
inline constexpr PuntenVeld kDuifregel[] = {
    {1, 8, Vulling::Tekst},  // the member's key
    {9, 9, Vulling::Tekst},  // the ring number
    {18, 7, Vulling::Getal}, // its points in tenths
    {25, 1, Vulling::Tekst}, // "V" for a hen, a blank otherwise
};

// ---- "QXPL<code>", in the group modes only: a heading line, then a line
// per prize bird in ranking order.
namespace Plaatskop {
enum Veld { Merk, Deelnemers, Duiven };
}
inline constexpr char16_t kPlaatskopMerk = u'#';
inline constexpr PuntenVeld kPlaatskop[] = {
    {1, 1, Vulling::Tekst}, // kPlaatskopMerk, which tells the heading from a bird's line
    {2, 5, Vulling::Getal}, // the participants of the group's flight
    {7, 5, Vulling::Getal}, // its pigeons
};
namespace Plaatsregel {
enum Veld { Ring, Groep, Plaats, Punten };
}
inline constexpr PuntenVeld kPlaatsregel[] = {
    {1, 9, Vulling::Tekst},  // the ring number
    {10, 1, Vulling::Tekst}, // the group's letter (the mode letter)
    {11, 5, Vulling::Getal}, // the place in the group's result
    {16, 5, Vulling::Getal}, // the points in tenths
};

// ---- The work line: one per prize bird with points. Sorted as text, the
// lines of a member follow each other in the order of his places.
namespace Werkregel {
enum Veld { Sleutel, Plaats, Getekende, Mee, Punten, PuntenAangewezen };
}
inline constexpr PuntenVeld kWerkregel[] = {
    {1, 8, Vulling::Tekst},  // the member's key
    {9, 5, Vulling::Getal},  // the place
    {14, 3, Vulling::Getal}, // the bird's marking number
    {17, 3, Vulling::Getal}, // the member's pigeons basketed
    {20, 7, Vulling::Getal}, // points in tenths
    {27, 7, Vulling::Getal}, // designated points in tenths
};

static_assert(Aaneengesloten(kLidregel) && Aaneengesloten(kDuifregel) && Aaneengesloten(kPlaatskop) &&
                  Aaneengesloten(kPlaatsregel) && Aaneengesloten(kWerkregel),
              "every field follows the one before it");

// The three values of a member line, as the championships name them.
enum class Waarde {
    Onaangewezen = Lidregel::Onaangewezen,
    Aangewezen = Lidregel::Aangewezen,
    Samen = Lidregel::Samen,
};
inline constexpr Waarde HokGemiddelde = Waarde::Onaangewezen;

constexpr const PuntenVeld &Waardeveld(Waarde w)
{
    return kLidregel[int(w)];
}

// What the standings read in place from a line's bytes: the values of the
// member lines and the points of a bird's line have one width, and a bird
// is known by the characters before its points.
inline constexpr int SleutelBreedte = kLidregel[Lidregel::Sleutel].breedte;
inline constexpr int WaardeBreedte = kLidregel[Lidregel::Onaangewezen].breedte;
constexpr int Begin(Waarde w)
{
    return Waardeveld(w).begin();
}
inline constexpr int DuifRingBegin = kDuifregel[Duifregel::Ring].begin();
inline constexpr int DuifPuntenBegin = kDuifregel[Duifregel::Punten].begin();
inline constexpr int DuifTekenBegin = kDuifregel[Duifregel::Teken].begin();
static_assert(kLidregel[Lidregel::Aangewezen].breedte == WaardeBreedte &&
                  kLidregel[Lidregel::Samen].breedte == WaardeBreedte &&
                  kDuifregel[Duifregel::Punten].breedte == WaardeBreedte,
              "the standings read every value at one width");

// The field's characters in the line; fewer or none where the line ends
// earlier. No trimming, no conversion.
inline QStringView Lees(QStringView regel, const PuntenVeld &veld)
{
    return regel.mid(veld.begin(), veld.breedte);
}

// Whether the number can stand in its field: from 0 and no more digits than
// the field is wide.
constexpr bool Past(const PuntenVeld &veld, qint64 getal)
{
    return getal >= 0 && getal < kTienmachten[std::size_t(veld.breedte)];
}

// The field written at uit, which has room for it: the number with zeros in
// front, or the field's width in zeros where it does not fit; the text with
// blanks after it, or whole where it is longer. Each returns the end of what
// it wrote. The result builds thousands of lines in place with these.
inline char16_t *Zet(char16_t *uit, const PuntenVeld &veld, qint64 getal)
{
    char16_t *const einde = uit + veld.breedte;
    CijfersVoor(einde, Past(veld, getal) ? quint64(getal) : 0, veld.breedte);
    return einde;
}
inline char16_t *Zet(char16_t *uit, const PuntenVeld &veld, QStringView tekst)
{
    uit = std::copy(tekst.utf16(), tekst.utf16() + tekst.size(), uit);
    for (qsizetype i = tekst.size(); i < veld.breedte; ++i)
        *uit++ = u' ';
    return uit;
}

// Appends the number to the line in its field, zeros in front. One below 0
// or with more digits than the field is written as the field's width in
// zeros and answers false: the file that holds the line must then not be
// written.
bool VoegToe(QString &regel, const PuntenVeld &veld, qint64 getal);
// Appends the text to the line in its field, blanks after it; a longer text
// is kept whole.
void VoegToe(QString &regel, const PuntenVeld &veld, QStringView tekst);

} // namespace Puntenregel
