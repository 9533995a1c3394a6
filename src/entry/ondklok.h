#pragma once

#include <QString>
#include <QStringList>

class MessageService;
class TDM;

// The master clock's set and unset moments recorded with a release, and
// adding one clock of the current participant (the current row of tbUDP1)
// with the deviation check of that clock.
class KlokInvoer
{
public:
    KlokInvoer(TDM &dm, MessageService &messages) : m_dm(dm), m_msg(messages) {}

    // The master moments of the release as list items "DD-MM   hh:mm":
    // Aanslag1..3 and Afslag1..3 in order, each when its hour is filled.
    // False, after the message, when the flight is not a release. Says when
    // one or both lists stay empty.
    bool LeesMoederklok(const QString &vluchtcode);
    const QStringList &Aanslagen() const { return m_aanslagen; }
    const QStringList &Afslagen() const { return m_afslagen; }

    // The participant's unset time preset from an unset item: hhmm00 (or
    // "00" for no item).
    static QString AfslagtijdVan(const QString &item);

    // Adds the clock: the number as typed, the master set and unset moments
    // of the chosen items (the participant's clock counts as set with the
    // master), the participant's unset time hhmmss and the clock type 0-2.
    // A number that is not a whole number is refused with its message; a
    // number in use or outside 1 to 4 by the table's rules. After a stored
    // clock the deviation check runs; its warning leaves the clock stored.
    // True when the clock is stored.
    bool VoegKlokToe(const QString &kloknummer, const QString &aanslagItem, const QString &afslagItem,
                     const QString &lkAfslagtijd, int kloktype);

    // The deviation check of a stored clock: the warning when the deviation
    // exceeds the allowed deviation of its type; nothing for a clock whose
    // moments are not valid. True when the warning was shown. It reads no
    // table.
    static bool ControleerVerloop(MessageService &messages, const QString &mkAanslagdag, const QString &mkAanslagtijd,
                                  const QString &mkAfslagdag, const QString &mkAfslagtijd, const QString &lkAfslagdag,
                                  const QString &lkAfslagtijd, int kloktype);

private:
    TDM &m_dm;
    MessageService &m_msg;
    QStringList m_aanslagen;
    QStringList m_afslagen;
};
