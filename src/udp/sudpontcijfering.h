#pragma once

#include "base/errors.h"

#include <QList>
#include <QString>

#include <functional>

// The deciphering of the bodies of ".sudp" ring-file lines.
//
// A body is a run of three-digit decimal groups, one group for each plain
// character, keyed by the 8-character member key from the plain head of the
// line. How the key is prepared and how a group becomes a character belong to
// the maker of the ring files and are not part of this program: they come in
// as one routine, installed with SetOntcijferRoutine. Until it is installed,
// ring files cannot be read.

// The maker's routine: the key (8 characters) and the groups as numbers, in
// order; one plain character for each group.
using OntcijferRoutine = std::function<QString(const QString &sleutel, const QList<int> &groepen)>;

// Installs the routine (an empty function removes it again).
void SetOntcijferRoutine(OntcijferRoutine routine);
bool IsOntcijferingAanwezig();

// No routine is installed: the Dutch text says that ring files cannot be read
// in this version.
class OntcijferingOntbreekt : public KorvelError
{
public:
    OntcijferingOntbreekt();
};

// The plain body of an enciphered body: the body is taken in groups of three
// characters from its start, each read as a decimal number (a group that is
// not three digits counts as 0), and the routine turns them into one
// character each; characters after the last whole group are ignored. An
// empty body (or one shorter than a group) gives the empty text without the
// routine. Throws OntcijferingOntbreekt when a group is to be deciphered and
// no routine is installed, and KorvelError when the routine does not give one
// character per group.
QString Ontcijfer(const QString &sleutel, const QString &lichaam);
