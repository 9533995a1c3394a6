#pragma once

#include <QString>

// Names of the UDP clock-data files.
//
// D- and W-files are named kind letter + flight code + club number + ".UDP"
// (DA121234.UDP: the D-file of flight A12 of club 1234). For the national and
// the ZLU basketing centre (module letters "N" and "Z") a numeric club number
// below 5000 is raised by 5000 in the name (1234 becomes 6234); record 0
// keeps the plain number. The club's stored flight file is "QXDN" + flight
// code, without extension, in the mode's data folder.

// The club number as it appears in a D- or W-file name.
QString UdpClubnummerInNaam(const QString &vernr, const QString &moduleLetter);

// "D" or "W" + flight code + club number in the name + ".UDP". Throws
// InvalidStoredValue (base/paths.h) for a flight code or club number that
// is not what its field allows.
QString UdpBestandsnaam(const QString &soortLetter, const QString &vluchtcode, const QString &vernr,
                        const QString &moduleLetter);

// Whether a stored flight file is from a season before 2008, told by its
// first line, the release record: its release year below "08", a blank year
// included.
bool IsVluchtbestandVoor2008(const QString &eersteRegel);

// FileNames::VluchtbestandPrefix ("QXDN") + flight code; throws InvalidStoredValue as UdpBestandsnaam does.
QString VluchtbestandNaam(const QString &vluchtcode);
