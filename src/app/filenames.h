#pragma once

#include <QString>

// Every fixed file name of the system, spelled once. Windows ignores the case
// of file names and the old program spelled some of them two ways; here each
// has one spelling, and files that come from outside are found ignoring case
// (app/paths.h).
namespace FileNames {

inline const QString DataFolder = QStringLiteral("Data");

// Exchange with the calculator, in the program folder.
inline const QString RekIn = QStringLiteral("~RekIn");
inline const QString RekUit = QStringLiteral("~RekUit");
inline const QString RekInCfg = QStringLiteral("RekIn.cfg");

} // namespace FileNames
