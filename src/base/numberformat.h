#pragma once

#include <QString>

#include <array>

// Number texts as the clubs' lists have always shown them, with the Dutch
// decimal comma and never through the process locale.

// The digits of |value| rounded to the given number of decimals, half away
// from zero on the exact binary value ("0.125" with 2 decimals gives "0.13"),
// with '.' as the decimal point and no sign.
QString roundedDigits(double value, int decimals);

// Formats value by a picture of the old program's lists: up to three sections
// "positive;negative;zero"; '0' a required digit, '#' an optional digit, '.'
// the place of the decimal comma, ',' anywhere before it asks for thousands
// points; text in quotes and other characters stand as they are. An empty
// negative or zero section uses the positive one (negatives then get a
// leading '-'). "###" shows 0 as the empty text.
QString FormatFloat(const QString &picture, double value);

// The powers of ten from 1 to the largest a qint64 holds: for code that
// writes or checks a number's digits by the width of its field.
inline constexpr std::array<qint64, 19> kTienmachten = [] {
    std::array<qint64, 19> macht{1};
    for (std::size_t i = 1; i < macht.size(); ++i)
        macht[i] = macht[i - 1] * 10;
    return macht;
}();
