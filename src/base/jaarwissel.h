#pragma once

// The moments of a flight are stored as day and month without a year (DDMM):
// the clocks are set before the release and unset days after it, and the
// arrivals follow the release by up to a week. A flight released at the end
// of December has moments in January, and one released early in January may
// have its clocks set in December. Each such day lies in the year that puts
// it nearest the flight's reference day (the release, or the setting of the
// clock), so a day and month become a moment in their own year.
//
// Plain C++, for the calculator too.

// The year of a day of the month maand (1..12) relative to the year of the
// reference month: -1 when it lies more than half a year after the
// reference month (it belongs to the year before), 1 when more than half a
// year before it (the year after), else 0. A month outside 1..12 on either
// side gives 0.
constexpr int JaarVerschuiving(int maand, int referentiemaand)
{
    if (maand < 1 || maand > 12 || referentiemaand < 1 || referentiemaand > 12)
        return 0;
    if (maand - referentiemaand > 6)
        return -1;
    if (referentiemaand - maand > 6)
        return 1;
    return 0;
}
