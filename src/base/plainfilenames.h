#pragma once

// The fixed file names that code without Qt uses (the calculator's batch,
// which starts for every typed arrival and so loads no Qt at all). They are
// part of the one header of file names: base/filenames.h gives them as
// QString as well, from these spellings.
namespace PlainFileNames {

// Exchange with the calculator, in the program folder.
inline constexpr char RekIn[] = "~RekIn";
inline constexpr char RekUit[] = "~RekUit";
inline constexpr char RekInCfg[] = "RekIn.cfg";
// The calculator's own files, in the program folder.
inline constexpr char HerleiCfg[] = "Herlei.CFG";
inline constexpr char KortsteAfst[] = "KortsteAfst.txt";
// The yearly neutralisation table of the international ZLU rule set: this
// name followed by the four digits of the year, found ignoring case.
inline constexpr char ZLUNeutPrefix[] = "ZLUNeut";

} // namespace PlainFileNames
