#pragma once

#include <QString>

class ProgressSink;
class TDM;

// The clock read-out program keeps one link file per member in its
// master-data folder: one line per ring with country (1-2), ring year (3-4),
// prefix (5-7), ring number (9-15), sex (16), chip ring (21-30) and the
// vaccination date DDMMYY (213-218). A line counts when it does not start
// with "0" and has 30 characters or more; a line of more than 599 characters
// ends the file.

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
