#pragma once

#include <QString>

class ProgressSink;
class Table;

// The member search: marks every member of the members table found by the
// last search with Selectie "J" (every other member gets the empty mark)
// and shows the table filtered on that mark. The marks are stored in the
// table and last after the search closes and after the program ends.
class LedenZoeker
{
public:
    // The parts typed into the search fields; empty ones are ignored.
    struct Velden
    {
        QString vernr;
        QString naam;
        QString adres;
        QString postcode;
        QString woonplaats;
        bool isLeeg() const;
    };

    explicit LedenZoeker(Table &leden) : m_leden(leden) {}

    // Whether a member's fields match: every non-empty search part is found
    // anywhere in its field, upper and lower case alike.
    static bool Past(const Velden &zoek, const QString &vernr, const QString &naam, const QString &adres,
                     const QString &postcode, const QString &plaats);

    // Rewrites the mark of every member in one transaction and filters the
    // table on the members found; returns their number. Reports
    // "Aantal gevonden: N" as it goes. Call only with a non-empty search.
    int ZoekLeden(const Velden &zoek, ProgressSink &voortgang);

    // When the search shows: after a search of this run the members found
    // last, else every member.
    void FilterAan();
    // When the search closes: every member again.
    void FilterUit();

    // "Vernr" followed by "Lidnr" of the current row.
    QString GetLidnummer() const;

private:
    void zetMarkeringFilter();

    Table &m_leden;
    bool m_gezocht = false;
};
