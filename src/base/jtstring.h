#pragma once

#include <QString>

class MessageService;

// A copy of one text of a fixed-width record, with the cutting and filling
// the printed lists use for their cells.
class JTstring
{
public:
    explicit JTstring(const QString &tekst) : m_tekst(tekst) {}

    const QString &GetTekst() const { return m_tekst; }
    int GetLengte() const { return int(m_tekst.size()); }

    // The aantal characters from the 1-based start. A stretch that ends past
    // the text shows "Veld valt buiten record: " + its end position, a start
    // below 1 shows "Ongeldige startpositie!!! "; both give the empty text and
    // the caller goes on.
    QString Deel(int start, int aantal, MessageService &messages) const;

    // The text preceded by blanks up to breedte characters; unchanged when it
    // is as long or longer.
    QString VulLinks(int breedte) const;

    // The text without its leading "0" characters (any text, zeros after the
    // first other character stay); a text of zeros only gives the empty text.
    QString ZonderVoorloopnullen() const;

private:
    QString m_tekst;
};
