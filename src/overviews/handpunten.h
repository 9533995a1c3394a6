#pragma once

#include <QList>
#include <QString>

struct AppContext;
class TDM;

// Championship points given by hand: a fictitious flight (a release without
// a release date) whose member points file "QXPT<code>" in the mode's data
// folder is edited as rows of the work table "~TmpPunt.db" (tbPunten) and
// written in the result's own line form. The flight's code and description
// are the dialog's; every operation takes them.
class HandmatigePunten
{
public:
    explicit HandmatigePunten(AppContext &context) : m_ctx(context) {}
    AppContext &context() { return m_ctx; }

    // At every activation: the work table made anew, empty and closed, and
    // the data folder of the current mode, where a save that a crash cut
    // off is finished.
    void Activeer();
    QString GetDatamap() const { return m_datamap; }
    bool IsOpen() const;

    // The flight chosen in the flight selector: a flight with a release date
    // is refused ("Deze vluchtcode wordt voor een echte vlucht gebruikt!")
    // and false; otherwise true.
    bool IsFictief(const QString &losdatum) const;

    // The points file of the flight into the work table (opened; empty when
    // there is no file). A code of fewer than 2 characters does nothing.
    void LaadPunten(const QString &vluchtcode, const QString &omschrijving);
    // The work table emptied and opened for a new flight.
    void NieuweVlucht(const QString &omschrijving);
    // True when the rows or the description differ from what was loaded.
    bool IsGewijzigd(const QString &omschrijving);

    // The code typed for a new fictitious flight: "X9" is completed to
    // "X09", letters become capitals; "Ongeldige vluchtcode" for anything
    // that is no flight code, "Deze vlucht bestaat reeds!!" for a flight
    // that exists. The completed code, or the empty text when refused.
    QString ControleerNieuweCode(const QString &invoer);

    // Adds a member with no points ("Lidnummer bestaat al" when the table
    // holds him). True when added.
    bool VoegLidToe(const QString &lidnummer);
    // Asks, then deletes the current row. True when deleted.
    bool VerwijderLid();

    // The release row (added, or its description changed) and, while the
    // table is open, the points file written whole in Lidnummer order with
    // the members of the mode only; then the table is closed. Nothing for a
    // code of fewer than 2 characters but closing the table. The row and
    // the file change together: in the set of the flight's points files,
    // with a note of the row that MaakHeel writes into the releases table
    // should a crash come between the two.
    void BewaarPunten(const QString &vluchtcode, const QString &omschrijving);
    // Finishes a save of the flight that a crash cut off: its files put in
    // place and its release row written, or nothing of it when the crash
    // came before the set was decided. Every reader of the flight's points
    // file calls it first.
    static void MaakHeel(TDM &dm, const QString &datamap, const QString &vluchtcode);
    // Closes the table; nothing is saved.
    void Annuleer();

    // A member of the mode's members table.
    bool IsLid(const QString &lidnummer);
    // Points as tenths of a point in 7 digits: one decimal exactly, further
    // decimals dropped (0.7 gives "0000007", 12.39 "0000123").
    static QString Tienden(double punten);
    static int TiendenGetal(double punten);

private:
    struct Rij
    {
        QString lidnummer;
        double onaangewezen;
        double aangewezen;
        bool operator==(const Rij &) const = default;
    };
    QList<Rij> rijen();
    void opnieuw();

    AppContext &m_ctx;
    QString m_datamap = QStringLiteral("Data");
    QList<Rij> m_geladen;
    QString m_omschrijving;
};
