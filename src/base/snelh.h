#pragma once

#include <QString>

#include <optional>

// Base of TSnelheid. The distance data it once carried are read by nothing,
// so it has no members of its own.
class TAfstand
{
};

// The clock-deviation check of the clock dialog and the fixed-decimal
// formatting of speeds. A value class held by the dialogs that use it.
//
// Moments count seconds from 1 January 00:00:00 with every year taken as 365
// days and February as 28: day 31 of month 2 equals 3 March, and the day is
// not checked against its month.
class TSnelheid : public TAfstand
{
public:
    // Results of BerekenVerloop.
    enum Code { Goed = 0, OngeldigAanslagMoederklok = 6, OngeldigAfslagMoederklok = 7, OngeldigAfslagKlok = 8 };

    // Day text DDMM, time text hhmm or hhmmss; the moment in seconds, or -1
    // when a part is not a whole number, the month is not 1..12, the hour not
    // 0..23 or a minute or second not 0..59.
    static int SecondenInJaar(const QString &dag, const QString &tijd);

    // Keeps the clock type and computes the three moments and the deviation
    // (never negative) of the clock stop from the master stop. Returns 0, or
    // 6, 7 or 8 for the first moment that is invalid. A stop more than half
    // a year before or after the set month lies in the year after or before
    // it: a clock set on 31 December and stopped on 1 January ran one day.
    int BerekenVerloop(const QString &mkAanslagdag, const QString &mkAanslagtijd, const QString &mkAfslagdag,
                       const QString &mkAfslagtijd, const QString &lkAfslagdag, const QString &lkAfslagtijd,
                       const QString &kloktype);

    // After BerekenVerloop returned 0: true when the deviation lies within the
    // tolerance of the clock type, about 3 seconds per day of running time for
    // the types "1" and "2" and 3 seconds per hour for "0" and any other type.
    // A negative running time (stopped before it was set) gives a negative
    // tolerance, so every deviation is too large.
    bool VerloopToegestaan();

    // The value as fixed-decimal text with the Dutch decimal comma, cut (not
    // rounded) to the decimals and right-aligned with blanks in the width (a
    // longer text is not cut). Below 1 the integer part is "0" ("0,500").
    static QString RealNaarTekst(int breedte, int decimalen, double waarde);

    // Running time (master stop - master set) and deviation, in seconds, of
    // the last BerekenVerloop / VerloopToegestaan.
    qint32 GetLooptijd() const { return m_looptijd; }
    qint32 GetVerloop() const { return m_verloop; }
    // The tolerance in seconds that VerloopToegestaan compared against.
    qint32 GetToegestaanVerloop() const;

private:
    static std::optional<qint32> moment(const QString &dag, const QString &tijd);

    qint32 m_aanslagMoederklok = 0;
    qint32 m_afslagMoederklok = 0;
    qint32 m_afslagKlok = 0;
    qint32 m_looptijd = 0;
    qint32 m_verloop = 0;
    QString m_kloktype;
};
