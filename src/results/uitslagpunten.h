#pragma once

#include "base/textfile.h"
#include "results/uitslagrij.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Instellingen;

// The lines in the order of QString's operator<, each text once: the member
// lines of the points, sorted before they are totalled per member.
std::vector<const QString *> GesorteerdEenmaal(const QStringList &regels);

// A number field of a member line, as QString::toLongLong reads it (0 when
// it is no number).
qint64 Puntengetal(QStringView veld);

// What the points of one flight depend on besides its rows.
struct PuntenInvoer
{
    QString groep; // mode letter
    QString vluchtcode;
    int aantalPrijzen = 0;
    int aantalDeelnemers = 0;
    int aantalDuiven = 0;
    QString snelheidLaatstePrijs; // real speed (text) of the last prize bird
    // The flight's average distance in whole kilometres; needed only when the
    // settings add 10 % of it to the start points.
    std::optional<int> gemiddeldeAfstand;
    // The place of the member's next bird after this row, 0 when it has none.
    std::function<int(const UitslagRij &)> volgendePlaatscijfer;
};

// The points of a flight's prize birds by the deduction system of the
// settings, and the per-flight points files that the season's championships
// read: "QXDK" (per pigeon), "QXPT" (per member: not designated, designated,
// their sum), "QXPH" (loft average) and in the group modes "QXPL" (the
// group's places, which the club's result takes over).
//
// The running values of the deduction are single precision, as the points
// of earlier seasons were computed; every file value is a whole number of
// tenths of a point.
class PuntenTelling
{
public:
    // The count settings that are not whole numbers are set to "0" in the
    // settings themselves.
    explicit PuntenTelling(Instellingen &instellingen);

    // Gives every row with a place its points and builds the lines of the
    // files. Rows must be in ranking order.
    void BerekenPunten(std::vector<UitslagRij> &rijen, const PuntenInvoer &invoer);

    // The deduction per prize of the system "Prijsafslag" (0 in the others).
    float GetPuntenStap() const { return m_puntenStap; }

    // The lines of the files as they are written.
    QStringList DuifPuntenRegels() const { return splitLines(m_duifPunten); }
    QStringList LidPuntenRegels() const { return splitLines(m_lidPunten); }
    QStringList HokPuntenRegels() const { return splitLines(m_hokPunten); }
    QStringList GroepsPlaatsRegels() const { return splitLines(m_groepsPlaatsen); }
    bool IsGroepsmodus() const { return m_groepsmodus; }

    // Report lines of values too wide for their column; a file with such a
    // value is not written.
    const QStringList &GetFouten() const { return m_fouten; }

    // Writes the files of the last computation into the mode folder as one
    // set: after a crash they are all of this computation or all of the one
    // before (see MaakBestandenHeel). A file that holds a value too wide for
    // its column is not written, and an older one of the same name is
    // removed so that it does not pass for this flight's.
    void SchrijfBestanden(const QString &map) const;

    // The names of the flight's four points files: the members of their set, the only
    // names its note may carry out. These and the name of the set's note
    // throw InvalidStoredValue (base/paths.h) for a code that is no flight
    // code.
    static QStringList Bestandsnamen(const QString &vluchtcode);
    static QString Setnaam(const QString &vluchtcode);

    // Removes the four points files of the flight from the mode folder, all
    // or none.
    static void VerwijderBestanden(const QString &map, const QString &vluchtcode);

    // Finishes a write or removal of the flight's points files that a crash
    // cut off, so that they are all new or all old; every reader of the
    // files calls it first.
    static void MaakBestandenHeel(const QString &map, const QString &vluchtcode);

private:
    struct Werkregel;
    static std::vector<Werkregel> GesorteerdAlsTekst(const std::vector<Werkregel> &werk);
    void SchrijfPuntenbestanden(const std::vector<Werkregel> &werk);
    int leesAantal(QString &instelling);

    Instellingen &m_inst;
    QString m_vluchtcode;
    bool m_groepsmodus = false;
    float m_puntenStap = 0;
    QByteArray m_duifPunten;     // the file's bytes
    QByteArray m_lidPunten;      // the file's bytes
    QByteArray m_hokPunten;      // the file's bytes
    QByteArray m_groepsPlaatsen; // the file's bytes
    QStringList m_fouten;
    // Files that got a value too wide for them.
    bool m_foutDK = false, m_foutPT = false, m_foutPH = false, m_foutPL = false;
};
