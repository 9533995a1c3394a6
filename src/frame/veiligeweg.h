#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Whether anybody but the user may rename an entry on the way to a folder:
// the backup, the restore and the start's recovery act on the data folder
// and the backup's folder only where nobody else can swap what they look
// at for something of their own, and stop before any step elsewhere.

// The first place on the way where someone else may rename, and why.
struct OnveiligeMap
{
    enum class Waarom {
        IedereenSchrijft, // others may write in the folder, and its sticky bit is off
        GroepSchrijft,    // a group the user is not in may write there, and its sticky bit is off
        AndereEigenaar,   // the folder (or link) is another user's: for root, any user's but root's
    };
    QString pad; // the folder or link, as the system reaches it
    Waarom waarom = Waarom::IedereenSchrijft;
    bool koppeling = false; // pad is a link
    quint32 eigenaar = 0;   // the number of the user who owns it
    quint32 groep = 0;      // the number of its group
};

// Every folder from "/" down to and including map, each looked at without
// following a link at its end. A link on the way is followed as the system
// follows it: the folder that holds it counts, the link must be the user's
// or root's, and the way goes on along where it leads (from "/" for an
// absolute target), whose folders count in turn. The way ends without a
// word where an entry is missing or is no folder (nothing below it can be
// reached). Unsafe for a plain user: a folder others may write in without
// the sticky bit; one a group may write in without it, where the user is
// not in that group; one of another user than the user and root, unless
// it shares it with a group of the user's that may write there. For root
// (effective user 0) every folder and link on the way must be root's. On
// Windows nothing is checked.
std::optional<OnveiligeMap> OnveiligeWeg(const QString &map);

// Why the work stops, for the user: the place, what makes it unsafe,
// daarom (what Korvel therefore does not do, a sentence) and what makes it
// safe.
QString OnveiligeWegMelding(const OnveiligeMap &onveilig, const QString &daarom);

// The message for the first of the folders whose way is unsafe; empty
// where every way is safe.
QString OnveiligeWegen(const QStringList &mappen, const QString &daarom);
