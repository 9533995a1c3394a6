#pragma once

#include <QString>

#include <array>

class TDM;

// What the participant dialog does with the members table and the settings
// store; the dialog itself writes nothing of the flight. Its club list is
// the club picker's own (VerSelectie).
namespace OndInko2 {

// The 14 participation ticks and the 14 result ticks of the levels.
struct Keuzes
{
    std::array<bool, 14> mee{};
    std::array<bool, 14> uitslag{};
};

// The ticks remembered in the settings store ("DuifMee1".."DuifMee14", then
// "Uitslag1".."Uitslag14"); the reading stops at the first value that is
// missing or of another type, and the ticks not read keep their state.
void LaadKeuzes(Keuzes &keuzes);
void BewaarKeuzes(const Keuzes &keuzes);

// Narrows the members table to one club for the member picker (the club
// number is bound as a value, whatever it holds), and widens it again.
void FilterOpVereniging(TDM &dm, const QString &vernr);
void FilterUit(TDM &dm);

} // namespace OndInko2
