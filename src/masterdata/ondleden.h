#pragma once

#include <QString>
#include <QStringList>

class Hoofd;
class MessageService;
class Table;

// The member record as the member edit dialog keeps it: a new member with
// its defaults, an existing member put into editing, the clubs a member may
// be given, storing with the key-length check, and the bounds of a loft's
// coordinates. The dialog edits the members table's current row in place.
class LidOnderhoud
{
public:
    LidOnderhoud(Table &leden, const Hoofd &hoofd, MessageService &messages)
        : m_leden(leden), m_hoofd(hoofd), m_messages(messages)
    {}

    // Inserts a row with the defaults: every flag false except OpLedenlijst;
    // texts, SpelerSoort and notes empty.
    void NieuwLid();
    // Puts the current member into editing.
    void BewerkLid();

    // The club numbers the combo offers: the own club in the modes V and A
    // to D, the mode's list in N, Z and S.
    QStringList VulVerenigingen() const;
    // True in the modes V and A to D, where the combo's one item is chosen
    // and the focus goes on to the member number.
    bool IsVerenigingVast() const;

    enum class Uitkomst {
        Opgeslagen,        // posted; the table is back in browse state
        OngeldigLidnummer, // "Ongeldig lidnummer!" was shown; still editing
        NietOpgeslagen,    // the table refused the post (and said why); still editing
    };
    // OK: the club number goes into Vernr; with Vernr and Lidnr of four
    // characters each (digits are not required) the row is posted.
    Uitkomst Opslaan(const QString &vernr);
    // Annuleren and every other way out: a pending insert or edit is dropped.
    void Annuleer();

    // Checks on leaving the coordinate fields (DDMMSSt, empty passes): a
    // loft lies at 50 to 53 degrees north and 2 to 9 degrees east. A failure
    // has shown its message.
    bool ControleerLatitude(const QString &latitude);
    bool ControleerLongitude(const QString &longitude);

private:
    Table &m_leden;
    const Hoofd &m_hoofd;
    MessageService &m_messages;
};
