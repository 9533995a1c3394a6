#pragma once

#include "base/recordveld.h"

#include <QString>

class ProgressSink;
class TDM;

// The clock read-out program keeps one link file per member in its
// master-data folder: one line per ring, its fields in the table below. A
// line counts when it does not start with "0" and has 30 characters or
// more; a line of more than 599 characters ends the file.
namespace Koppelregel {
enum Veld {
    Land,
    RingJaar,
    RingVoorloop,
    RingNummer,
    Geslacht,
    Chipring,
    Entdatum, // the vaccination date DDMMYY
};
} // namespace Koppelregel

inline constexpr RecordVeld kKoppelregel[] = {
    {"Land", 1, 2},      {"RingJaar", 3, 2},   {"RingVoorloop", 5, 3}, {"RingNummer", 9, 7},
    {"Geslacht", 16, 1}, {"Chipring", 21, 10}, {"Entdatum", 213, 6},
};

// The fields before the date are taken from the line's first characters
// only; the date from the whole line.
inline constexpr int kKoppelregelKop = 32;

// The member's link file "<folder>/0<club>/S0<club>0<m1>.<m2-4>", folder and
// file found without regard to case; the empty text when club or member
// number is not four digits (no path is built from anything else).
QString KoppeltabelPad(const QString &stammap, const QString &vernr, const QString &lidnr);

// Brings the rings of link files into the register: a new ring is added with
// its chip ring, sex, country and date; a ring that is there gets its chip
// ring and, when the line has one, its date again.
class KoppeltabelImport
{
public:
    // stammap: the read-out program's master-data folder, not empty.
    KoppeltabelImport(TDM &dm, const QString &stammap);

    // Members whose link file was found, and rings added.
    int AantalLiefhebbers = 0;
    int AantalRingen = 0;

    // The link file of one member, in one transaction. A member without a
    // file is not counted.
    void ImporteerLid(const QString &vernr, const QString &lidnr);
    // Every member of the members table (as it is filtered), in one
    // transaction, reporting per member.
    void ImporteerAlleLeden(ProgressSink &voortgang);

private:
    struct Schrijver;
    void leesLid(const QString &vernr, const QString &lidnr, Schrijver &schrijver);

    TDM &m_dm;
    QString m_stammap;
};
