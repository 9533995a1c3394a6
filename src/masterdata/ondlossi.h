#pragma once

#include <QDate>
#include <QString>

class MessageService;
class TDM;

// The rules of one release row ("Lossing.db") as the secretary types it in
// the release dialog. The engine works on the current row of the release
// table, which the release list has put in insert state (add) or left on the
// chosen release (edit); the dialog calls it when a field is left and on OK.
// A rule that writes a field puts the row in edit state first.
class Lossingbewerking
{
public:
    Lossingbewerking(TDM &dm, MessageService &messages) : m_dm(dm), m_msg(messages) {}

    // The flight-code check on the stored code: "X9" is completed to "X09"
    // and stored; the empty code passes (OK refuses it later); otherwise one
    // of the three "Ongeldige vluchtcode" messages and false.
    bool ControleerVluchtcode();

    // Leaving the code field: the check (false stops here), the code in
    // upper case, and the ZLU shortest distance of the code.
    bool VerlaatVluchtcode();

    // Sets the ZLU shortest distance from the flight code: the table of the
    // ZLU races for their codes, unchanged for another code beginning with
    // "Z", emptied for a code not beginning with "Z".
    void BepaalZLUKortsteAfstand();

    // Leaving the year field: a two-character year "25" becomes "2025".
    void VerlaatLosjaar();

    // The warning of a release year other than the current one (shown when
    // the year is not empty and differs); true when it was shown.
    bool Jaarwaarschuwing(const QDate &vandaag = QDate::currentDate());

    // What OK did: the dialog closes, or stays open with the focus on the
    // field that was refused.
    enum class OKUitkomst { Sluiten, FocusVluchtcode, FocusLosplaats, FocusKortsteAfstand, Blijven };

    // OK: an unchanged row closes at once; otherwise the code, the site's
    // coordinates and, for a ZLU flight, the shortest distance are checked
    // (each refusal with its message), and the row is posted. A refused post
    // (a flight code that exists) keeps the row in editing.
    OKUitkomst OK();

    // Annuleren and every other close: a pending change is dropped.
    void Annuleer();

    // The ZLU shortest distance of a flight code by the table of ZLU races;
    // huidig is returned for another code beginning with "Z", the empty text
    // for a code not beginning with "Z".
    static QString ZLUKortsteAfstand(const QString &vluchtcode, const QString &huidig);

private:
    void bewerk();

    TDM &m_dm;
    MessageService &m_msg;
};
