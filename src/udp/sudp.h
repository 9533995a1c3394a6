#pragma once

#include <QStringList>

// Turns the lines of a ".sudp" ring file into plain UDP lines, line by line,
// so that the loft-list import can read its pigeon records as those of a
// plain UDP file. The participant, level, clock and pigeon lines (types 1 to
// 4) keep columns 1-15 plain and carry the member key at 8-15; a record-5
// line keeps 1-21 plain with its key at 14-21; the rest of those lines is
// deciphered (Ontcijfer). Every other line passes unchanged.
class TSudp
{
public:
    TSudp() = default;

    // The plain lines, one for each input line in the same order. The list
    // belongs to the object, stays valid while it lives and is emptied by the
    // next call. Throws OntcijferingOntbreekt (sudpontcijfering.h) when a
    // line needs deciphering and no routine is installed; the list is then
    // empty.
    const QStringList &LeesSudp(const QStringList &regels);

private:
    QStringList m_regels;
};
