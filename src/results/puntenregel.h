#pragma once

#include <QString>
#include <QStringView>

// The fixed-width lines of a flight's points files, laid out here once for
// the result that writes them, the manual points that write and read them
// and the standings that read them.
namespace Puntenregel {

// A member line of "QXPT<code>": the member's 8-character key and three
// values in tenths of a point, 7 digits each with zeros in front. A line of
// "QXPH<code>" has the loft average in the first value and zeros after it.
enum class Waarde { Onaangewezen = 0, Aangewezen = 1, Samen = 2 };
inline constexpr Waarde HokGemiddelde = Waarde::Onaangewezen;

inline constexpr int SleutelBreedte = 8;
inline constexpr int WaardeBreedte = 7;

// Where the value starts in a member line, counted from 0.
constexpr int Begin(Waarde w)
{
    return SleutelBreedte + int(w) * WaardeBreedte;
}
// The value's 7 characters (fewer on a short line).
inline QStringView Veld(QStringView regel, Waarde w)
{
    return regel.mid(Begin(w), WaardeBreedte);
}

// A pigeon line of "QXDK<code>": the member's key, the ring number in 9
// characters with blanks after it, the points in 7 digits, then "V" for a
// hen or a blank.
inline constexpr int DuifRingBegin = SleutelBreedte;
inline constexpr int DuifRingBreedte = 9;
inline constexpr int DuifPuntenBegin = DuifRingBegin + DuifRingBreedte;
inline constexpr int DuifTekenBegin = DuifPuntenBegin + WaardeBreedte;

// Appends the number with zeros in front to the width; false, appending
// nothing, when it is below 0 or has more digits than the width.
bool VoegNullenToe(QString &regel, qint64 getal, int breedte);

// Appends a value of tenths to a member line. One that does not fit its 7
// places is written as 7 zeros and answers false: the file that holds the
// line must then not be written.
bool VoegWaardeToe(QString &regel, qint64 tienden);

} // namespace Puntenregel
