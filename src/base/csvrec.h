#pragma once

#include <QString>

#include <array>

class MessageService;

// A line of ";"-separated fields, split when it is made: "A;;B" gives A, an
// empty field and B; a line ending in ";" has an empty last field; the empty
// line is one empty field. Fields are right-trimmed, blanks in front stay.
// At most 250 fields: a longer line shows "Foutmelding: maximum aantal velden
// van 250 is bereikt!" and keeps the first 250.
class TCsvRec
{
public:
    static constexpr int MaxVelden = 250;

    TCsvRec(const QString &regel, MessageService &messages);

    // Field i, counted from 0; empty outside the fields found.
    QString GetVeld(int i) const;
    int AantalVelden() const { return m_aantal; }

private:
    std::array<QString, MaxVelden> m_velden;
    int m_aantal = 0;
};
