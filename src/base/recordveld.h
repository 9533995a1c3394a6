#pragma once

// A field of a fixed-width text line: its name, first column and width. The
// layout of such a line is a table of these, one per field in column order,
// with an enum of the same names to index it ("base/rekvelden.h" has the
// calculator's records); the code that reads or writes the line takes every
// column from its table. Plain data, for the calculator as well.
struct RecordVeld
{
    const char *naam;
    int positie; // first column, 1-based
    int breedte;

    constexpr int begin() const { return positie - 1; } // counted from 0
    constexpr int einde() const { return positie + breedte - 1; }
};
