#pragma once

#include "udp/recordalgemeen.h"

#include <QString>

// One ring of a loft list as a line of text, as the NPO forms keep their
// rings: country 1-4, ring year 5-6, ring number 7-13 and colour 14-23, each
// padded with blanks on the right. A value longer than its field is not cut
// (the callers pass the register's fields, whose widths match).
class THoklijstRec : public TAlgemeenRec
{
public:
    THoklijstRec() = default;
    explicit THoklijstRec(const QString &regel) : TAlgemeenRec(regel) {}

    void SetLand(const QString &waarde);
    void SetRingJaar(const QString &waarde);
    void SetRingNummer(const QString &waarde);
    void SetKleur(const QString &waarde);

    // The field's characters, trailing blanks included; shorter or empty
    // when the line ends earlier.
    QString GetLand() const;
    QString GetRingJaar() const;
    QString GetRingNummer() const;
    QString GetKleur() const;
};
