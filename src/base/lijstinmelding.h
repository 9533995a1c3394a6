#pragma once

#include <QString>
#include <QStringList>

// A text for a message with every character that would not show as itself
// made visible: a control character (C0, DEL, C1) as "\x07", two
// lower-case hex digits, and the line and paragraph separators as "\u2028"
// and "\u2029"; every other character as it is. So a name never splits over
// two lines, and two names that differ only in such a character never look
// alike.
QString Zichtbaar(const QString &tekst);

// A list of unbounded length in a message (what an operation left out or
// refused, one entry a line), so that the message box fits the screen
// whatever the count and whatever the entries hold. Each entry is shown
// through Zichtbaar and counted by the lines it takes in a message box,
// estimated from its characters (fifty a line: a box wraps its text at
// about 500 pixels less its icon, where more than fifty of the letters of a
// path or a Dutch text fit). The entries share twenty lines, each at least
// two: an entry longer than its share is shortened in the middle to it (a
// path far down keeps its start and its end, where the reason stands),
// never inside a character or its escape; so one entry alone shows whole
// up to twenty lines, and many take two lines each at most. Entries follow in
// order for as long as the list takes no more than twenty lines, so twenty
// short ones; where some are left out, one last line counts them ("... en
// nog 180 andere"). Empty for an empty list.
QString LijstInMelding(const QStringList &lijst);
