#pragma once

#include "udp/tudp.h"

#include <QString>
#include <QStringList>

#include <array>

struct AppContext;
class PagePainter;
class ProgressSink;

// The consignment note of one flight: how the basketed pigeons were loaded
// into the transporter's boxes, compared with the number basketed according
// to the flight's stored file. It is kept as one CSV line in
// "Data/Vracht<code><club>.CSV" (whatever the mode), which the results
// sending packs with the D-file, and printed as the collection note
// "Ophaalgeleidebrief".
//
// Every number is held as the text its field shows: without leading zeros,
// 0 as the empty text (the difference shows "0").
class Vrachtbrief
{
public:
    // The fields of the note in the order of the file's fields 2 to 33.
    enum Veld {
        BoxenVoorInmanden,
        DeelnemersConcours,
        DeelnemersInvlieg,
        VolBox1Aantal,
        VolBox1PerBox,
        VolBox1Totaal,
        VolBox2Aantal,
        VolBox2PerBox,
        VolBox2Totaal,
        VolBox3Aantal,
        VolBox3PerBox,
        VolBox3Totaal,
        RBoxWedAantal,
        RBoxWedPerBox,
        RBoxWedTotaal,
        RBoxNestAantal,
        RBoxNestPerBox,
        RBoxNestTotaal,
        RBoxDvinAantal,
        RBoxDvinPerBox,
        RBoxDvinTotaal,
        RBoxJngAantal,
        RBoxJngPerBox,
        RBoxJngTotaal,
        RBoxAantal,
        RBoxPerBox,
        RBoxTotaal,
        BoxenTotaal,
        DuivenTotaal,
        Concoursduiven,
        Invliegduiven,
        BoxenDefect,
        AantalVelden
    };
    // The name of a field's edit ("edBoxenVoorInmanden") and the most
    // characters it takes, 0 for no limit.
    static QString VeldNaam(Veld veld);
    static int Breedte(Veld veld);

    explicit Vrachtbrief(AppContext &context);

    // The flight of the note; empty when "Lossing.db" has no release with
    // the code (or the code is no flight code). The releases table stands
    // on the release afterwards.
    void SetVluchtcode(const QString &vluchtcode);
    QString GetVluchtcode() const { return m_vluchtcode; }
    // Code, site and date of the release, or "Géén geldige vlucht".
    QString VluchtTekst() const;
    // The note's file; throws KorvelError when code and club number make no
    // plain file name.
    QString Bestand() const;

    // The showing of the dialog: the note read from its file, the flight
    // loaded from its stored file (and written back), the counts of the
    // flight in place of those of the file. Status texts go to the sink. A
    // flight file that is missing or cannot be read throws KorvelError
    // after the counts were taken from the emptied tables.
    void Activeer(ProgressSink *voortgang = nullptr);

    std::array<QString, AantalVelden> velden;
    QString TotaalIngekorfd;
    QString Verschil = QStringLiteral("0");
    bool VerschilNul = false;
    bool GeenDuiven = true;
    // Per club: club number, ":", the club's pigeons basketed right-aligned
    // in 4, ";" and seven blanks.
    QStringList VerenigingsTellingen;

    // A typed number as its field shows it: "08" gives "8", "0" and any
    // text that is not a whole number give the empty text.
    static QString Normaliseer(const QString &tekst);

    // After every change: the fields made whole numbers again, the rest
    // boxes, the totals, the difference and its two flags.
    void Herbereken();
    // Full boxes of size 1 to 3: pigeons := boxes times pigeons per box.
    void BerekenVolBox(int maat);
    // The counts of the flight in the flight tables: participants and
    // pigeons, race and training, and the pigeons per club.
    void TelDeelnemers();

    // The file's one line, and the fields of such a line put back (field 1,
    // the flight and club, is not read; the reading stops at the first
    // backslash and never takes the line's last character).
    QString CsvRegel() const;
    void LeesCsvRegel(const QString &regel);
    // Reads the file; a missing or empty file leaves every field empty.
    void LeesVrachtbrief();
    // Herbereken, then the file written whole; throws FileError.
    void SchrijfVrachtbrief();

    // What the checks of OK and Afdrukken say when the note cannot be
    // accepted (empty when it can); einde is the last sentence.
    QString Fout(const QString &eindeVerschil, const QString &eindeGeenDuiven) const;

    // The collection note on one page; the date and time as the system
    // shows them. False when the painter could not make the job.
    bool DrukOphaalgeleidebrief(PagePainter &painter, const QString &datumTijd) const;

private:
    int getal(Veld veld) const;
    void LaadVlucht(ProgressSink *voortgang);

    AppContext &m_ctx;
    TUdp m_udp;
    QString m_vluchtcode;
    QString m_vluchtTekst;
};
