#pragma once

#include <QString>

// One fixed-width text record held as a line, with 1-based get and put of
// fields. Putting fills a value to its width (blanks after, or zeros in
// front) and never cuts it; the line grows with blanks where needed.
class TAlgemeenRec
{
public:
    TAlgemeenRec() = default;
    explicit TAlgemeenRec(const QString &regel) : m_regel(regel) {}

    const QString &GetRecord() const { return m_regel; }
    void SetRecord(const QString &regel) { m_regel = regel; }

    // The characters positie .. positie + lengte - 1; shorter or empty when
    // the line ends earlier.
    QString GetVeld(int positie, int lengte) const;

    // Puts waarde from positie on: the line is first lengthened with blanks
    // to positie + length of waarde - 1, then overwritten there.
    void ZetVeld(const QString &waarde, int positie);

    // Fills waarde to breedte, with blanks after it when padRechts is true
    // and with zeros in front when false (a longer value stays whole), then
    // puts it as ZetVeld does.
    void ZetVeldOpmaak(bool padRechts, const QString &waarde, int positie, int breedte);

protected:
    QString m_regel;
};
