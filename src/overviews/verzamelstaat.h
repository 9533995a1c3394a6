#pragma once

#include "overviews/totaalstaat.h"

#include <QDate>
#include <QString>

struct AppContext;
class PagePainter;
class ProgressSink;

// The collection statement of one flight and level: per participant the
// pigeons entered at the level, the fly-in pigeons, the result lists and
// the entries in poules 1 to 25, and a totals row "99999999". It is kept in
// the scratch table "~TmpVerz.DB" (tbVerzamelstaat), which is made anew for
// every build, and printed through the page printer.
class Verzamelstaat
{
public:
    static constexpr int AantalPoules = 25;
    static inline const QString TotaalLidnummer = QStringLiteral("99999999");

    explicit Verzamelstaat(AppContext &context);

    // The flight; the code is emptied when "Lossing.db" does not hold it.
    void SetVluchtcode(const QString &code);
    QString GetVluchtcode() const { return m_lossing.vluchtcode; }
    const StaatLossing &Lossing() const { return m_lossing; }

    // The mode whose data folder holds the flight file: "Data", the group
    // folders, "Data/Inkorf", "Data/ZLU", "Data/Samensp"; any other letter
    // leaves the folder as it was.
    void SetGroep(const QString &groep);
    QString GetGroep() const { return m_groep; }
    QString GetDatamap() const { return m_datamap; }
    QString VluchtBestand() const;

    // The statement table made empty, then the flight loaded from its file
    // into the flight tables and written back.
    void LaadVlucht(ProgressSink *voortgang);
    // The statement table made empty: no flight is shown.
    void Leeg();
    // The statement of the level built anew from the flight tables as they
    // stand, in one transaction; the fly-in column is filled only with
    // invliegers. The table stands on its first row afterwards.
    void MaakVerzamelstaat(int niveau, bool invliegers);

    // What a printout shows beyond the table.
    struct Afdruk
    {
        int lettergrootte = 8;
        bool lijnen = false; // "Lijnen tussen kolommen bij afdrukken"
        QString niveauTekst; // the level chosen
        QDate vandaag = QDate::currentDate();
    };
    // The second title line: the club, the group's name in A to D,
    // "Inkorfcentrum " before it in N, "Samenspel " and the print name in S.
    QString Clubregel() const;
    // One copy as one job: a landscape table of 30 columns with the totals
    // row set apart. False when the printer failed or the page printer
    // refused the font size (its message shown): later copies would too.
    bool DrukVerzamelstaat(PagePainter &painter, const Afdruk &afdruk);

private:
    void maakTabel();

    AppContext &m_ctx;
    TUdp m_udp;
    StaatLossing m_lossing;
    QString m_groep = QStringLiteral("V");
    QString m_datamap = QStringLiteral("Data");
};
