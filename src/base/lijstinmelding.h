#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A text for a message with every character that would not show as itself
// made visible: a control character (C0, DEL, C1) as "\x07", two
// lower-case hex digits; a format character (one that shows nothing, as a
// zero-width space, a byte order mark or a soft hyphen, or that turns the
// direction of what follows, as a right-to-left override or isolate), the
// line and paragraph separators and half a pair of surrogates standing alone
// as "\u202e", four lower-case hex digits ("\u{e0001}" for a format
// character beyond them); every other character as it is, a no-break space
// too. A backslash that would start what reads as an escape (one followed
// by "x", "u" or another backslash, or by an escape) is shown doubled: "\\x07"
// is the four letters, "\x07" is BEL, and a Windows path ("C:\Data\René")
// shows as it is. So a name never splits over two lines nor turns the text
// after it around, and two names that differ only in such a character never
// look alike.
QString Zichtbaar(const QString &tekst);

// The text as Zichtbaar shows it, one piece for each character (for a pair
// of surrogates, an escape, a doubled backslash): what shortens a shown text
// cuts between pieces only.
QStringList ZichtbaarPerTeken(const QString &tekst);

// One entry of a list in a message: what it names (a path, or a name), and
// why it is listed; waarom is empty where the sentence around the list
// says why.
struct Vermelding
{
    QString pad;
    QString waarom;
};

// A list of unbounded length in a message (what an operation left out or
// refused, one entry a line), so that the message box fits the screen
// whatever the count and whatever the entries hold. Each entry is shown
// through Zichtbaar, as "<pad>: <waarom>", or the path alone where waarom is
// empty. Where two entries or more all have the same reason, the paths stand
// alone and a last line gives the reason once ("Bij elk daarvan: ...").
// An entry is counted by the lines it takes in a message box, estimated from
// its characters (fifty a line: a box wraps its text at about 500 pixels
// less its icon, where more than fifty of the letters of a path or a Dutch
// text fit). The entries share twenty lines, each at least two: an entry
// longer than its share gives up the middle of its folders first (a path
// keeps the start and the end of its folders, "…" between them); its last
// name (after the last "/" or "\") is shortened in the middle only where it
// does not fit beside the reason with "…/" before it (and then after all of
// its folders where they are as short as "Data/", "../" or "C:\"); its
// reason never is: a reason that leaves its path less than half a line gets
// the lines it needs, and the list takes fewer entries. Nothing is cut
// inside a character or its escape. So one entry alone shows whole up to
// twenty lines, and many take two lines each at most. Entries follow in
// order for as long as the list takes no more than twenty lines (the first
// always), so twenty short ones; where some are left out, a line after them
// counts them ("... en nog 180 andere"). That line and the one reason stand
// beside the twenty lines, as the message's own sentence does. Empty for an
// empty list.
QString LijstInMelding(const QList<Vermelding> &lijst);

// A list of names without reasons (or with their reasons in their text), in
// the same way.
QString LijstInMelding(const QStringList &lijst);
