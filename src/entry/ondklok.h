#pragma once

#include <QList>
#include <QString>

class MessageService;
class TDM;

// The master clock's set and unset moments recorded with a release, and
// adding one clock of the current participant (the current row of tbUDP1)
// with the deviation check of that clock.
class KlokInvoer
{
public:
    KlokInvoer(TDM &dm, MessageService &messages) : m_dm(dm), m_msg(messages) {}

    // A master moment of the release: the list item that shows it,
    // "DD-MM   hh:mm", and the day DDMM and time hhmm00 that a clock keeps of
    // it. No moment is an empty day and the time "00".
    struct Moment
    {
        QString item;
        QString dag;
        QString tijd = QStringLiteral("00");
    };

    // The master moments of the release: Aanslag1..3 and Afslag1..3 in
    // order, each when its hour is filled. False, after the message, when
    // the flight is not a release. Says when one or both lists stay empty.
    bool LeesMoederklok(const QString &vluchtcode);
    const QList<Moment> &Aanslagen() const { return m_aanslagen; }
    const QList<Moment> &Afslagen() const { return m_afslagen; }

    // The participant's unset time preset from the unset moment at index
    // afslag of Afslagen(): hhmm00, or "00" for no moment.
    QString AfslagtijdVan(qsizetype afslag) const;

    // Adds the clock: the number as typed, the master set and unset moments
    // at the indexes aanslag and afslag of the lists (no moment for an index
    // outside them; the participant's clock counts as set with the master),
    // the participant's unset time hhmmss and the clock type 0-2. A number
    // that is not a whole number is refused with its message; a number in
    // use or outside 1 to 4 by the table's rules. After a stored clock the
    // deviation check runs; its warning leaves the clock stored. True when
    // the clock is stored.
    bool VoegKlokToe(const QString &kloknummer, qsizetype aanslag, qsizetype afslag, const QString &lkAfslagtijd,
                     int kloktype);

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
    QList<Moment> m_aanslagen;
    QList<Moment> m_afslagen;
};
