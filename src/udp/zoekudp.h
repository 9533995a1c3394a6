#pragma once

#include <QString>

class ProgressSink;
class TDM;

// The parts of a participant the search looks for; an empty part takes no
// part in the search.
struct ZoekVelden
{
    QString lidnummer;
    QString naam;
    QString adres;
    QString postcode;
    QString woonplaats;

    bool isLeeg() const;
    // Every part that is given occurs in its field of the participant,
    // anywhere and without regard to letter case.
    bool past(const QString &lidnummerVeld, const QString &naamVeld, const QString &adresVeld,
              const QString &postcodeVeld, const QString &woonplaatsVeld) const;
};

// The participant search over the flight in the flight tables. It works on
// the second table object on "UDP1.db" (tbUDP1Z), so the participant list
// of the caller does not move. A search marks each participant in the field
// "Selectie" ("J" for a match) and then shows only the marked ones; the
// marks and that filter stay for the next showing, until the flight tables
// are emptied.
class DeelnemerZoeker
{
public:
    explicit DeelnemerZoeker(TDM &dm) : m_dm(dm) {}

    // At each showing: the table opened, with the filter of the last search
    // (none before the first search).
    void Open();
    // Marks the participants that fit and shows only those; the number
    // found. Throws "Geen zoekveld opgegeven!" when no part was given (the
    // table is then left as it was). voortgang is told the status text at the start
    // and the end, and the count found so far as progress of an unknown
    // total.
    int ZoekDeelnemers(const ZoekVelden &velden, ProgressSink *voortgang = nullptr);
    // At each closing: the filter off and the table closed.
    void Sluit();

    bool IsGefilterd() const { return m_gefilterd; }

private:
    void zetFilter();

    TDM &m_dm;
    bool m_gefilterd = false;
};
