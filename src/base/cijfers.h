#pragma once

#include <array>
#include <cstdint>
#include <cstring>

// Whole numbers written as their decimal digits straight into a line that
// is being built, from the last digit backwards, two digits a step: the
// ranking, the points files, the statements, the lists and the calculator
// write hundreds of thousands of them and need no text of their own for
// each. Plain code, for the calculator as well.

// The two digits of each number below 100, one after the other.
inline constexpr std::array<char, 200> kCijferparen = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[std::size_t(2 * i)] = char('0' + i / 10);
        t[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return t;
}();

// Writes the digits of n, at least minstens of them (zeros in front), so
// that the last stands just before eind; returns where the first stands.
// The room before eind holds them all. With a fixed minstens at least as
// wide as every n it is given, the number of steps is fixed as well.
template <typename Teken>
inline Teken *CijfersVoor(Teken *eind, std::uint64_t n, int minstens = 1)
{
    const auto paar = [](Teken *p, std::uint64_t onder100) {
        const char *twee = kCijferparen.data() + 2 * onder100;
        if constexpr (sizeof(Teken) == 1) {
            std::memcpy(p, twee, 2);
        } else {
            p[0] = Teken(twee[0]);
            p[1] = Teken(twee[1]);
        }
    };
    Teken *p = eind;
    for (; n >= 100 || minstens > 2; n /= 100, minstens -= 2) {
        p -= 2;
        paar(p, n % 100);
    }
    if (n >= 10 || minstens == 2) {
        p -= 2;
        paar(p, n);
    } else {
        *--p = Teken('0' + n);
    }
    return p;
}
