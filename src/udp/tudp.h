#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <map>
#include <optional>

class Hoofd;
class MessageService;
class Table;
namespace UdpLayout {
struct Record;
}
class TDM;
struct AppContext;

// Told when the engine starts and ends work that moves through the flight
// tables row by row (a read, a write, the level completion, the level
// totals), so that a form that follows the current participant can stop
// following while it runs. Calls do not nest: an operation that calls
// another announces itself once.
class UdpBulkLuisteraar
{
public:
    virtual ~UdpBulkLuisteraar() = default;
    virtual void BulkBegint() = 0;
    virtual void BulkKlaar() = 0;
};

// The clock-file engine: it turns a UDP file into the rows of the flight
// tables and back.
//
// All engine objects share the four flight tables of the data module and the
// files "Foutlst.txt", "FoutLst2.txt", "~UDP_Rest" and "~CRC_Log" in the
// program folder; they differ only in their own members. An object is held
// by the form that uses it and is never copied.
class TUdp
{
public:
    // ---- Line operations, shared by the reader and the writer (udplijn.cpp).

    // Every character below code 32 is shown in a message naming the record
    // number, its 1-based position and its code, and is then replaced by "*";
    // a record-1 line also names its member number. Codes 32-255 pass.
    static void ControleerTekens(QString &regel, int recordnummer, MessageService &messages);

    // The character sum of the control totals: every Windows-1252 byte of
    // the line as a signed 8-bit number ("é", byte 233, counts -23).
    static double Tekensom(QStringView regel);
    static double Tekensom(QByteArrayView regel);

    // The value of the text when it is all digits, else 0. The field name
    // only names the field at the call.
    static double NumeriekeWaarde(const QString &tekst, const QString &veldnaam);

    // The check field of a line: its CRC-32 as 8 upper-case hexadecimal
    // digits. A line of 750 characters or more shows "Record is langer dan
    // maximaal toegestane lengte!" and only its first 749 count.
    static QString BerekenCRC(const QString &regel, MessageService &messages);
    static QString BerekenCRC(QStringView regel, MessageService &messages);
    // True when a line's last 8 bytes are the check field of the bytes
    // before them (Windows-1252, as read from the file).
    static bool CrcKlopt(QByteArrayView regel, MessageService &messages);
    // The same, with the line's Tekensom added to tekensom in the same pass.
    static bool CrcKlopt(QByteArrayView regel, MessageService &messages, qint64 &tekensom);

    // The three together for a line being written: the characters checked,
    // the check field added and the character sum of the whole line (with
    // its check field) added to som; one pass over a line that needs no
    // message.
    static void MaakRegelAf(QString &regel, int recordnummer, double &som, MessageService &messages);
    // The same for a line held as Windows-1252 bytes at the end of uit, from
    // begin: finished there, its check field and line end appended. False,
    // with nothing changed, for a line that needs a message (a byte below 32,
    // a line too long): that one goes through MaakRegelAf on its text.
    static bool MaakRegelAf(QByteArray &uit, qsizetype begin, double &som);

    // ---- The engine itself: reading, merging and writing a flight.

    TUdp(MessageService &messages, TDM &dm, const Hoofd &hoofd);
    explicit TUdp(AppContext &context);
    TUdp(const TUdp &) = delete;
    TUdp &operator=(const TUdp &) = delete;

    // The form that must stop following the flight tables during bulk work;
    // nullptr for none.
    void SetBulkLuisteraar(UdpBulkLuisteraar *luisteraar) { m_luisteraar = luisteraar; }
    // The clock of the date and time of writing in record 0 (the system
    // clock unless set).
    void SetKlok(std::function<QDateTime()> klok) { m_klok = std::move(klok); }

    // ---- Reading (udplezen.cpp).

    // Prepares a fresh read: empties the four flight tables (for every engine
    // object, as they share them) and leaves their data sources disabled,
    // which each caller enables again after its reads; empties the rest list
    // and starts the CRC log.
    void InitLezen();

    // Reads one UDP file into the flight tables, on top of what they hold: a
    // row that is there is found and updated, so a second file after the
    // stored flight file is merged into it (with the W-file rules when the
    // file's name begins with "W" or "w"). Errors and changes of the merge go
    // to "Foutlst.txt", written when the read ends; the rest lines go to
    // "~UDP_Rest" and the numbers of lines with a wrong check field to
    // "~CRC_Log".
    //
    // The read is one transaction. A line whose number cannot be converted
    // (a clock type of versions 01-03, a control total of the closing record)
    // or a row the tables refuse abandons the whole read: the tables, the rest
    // list and the CRC log are as before the call, "Foutlst.txt" names the
    // line, the status says that nothing was read, and the result is false. A file that cannot be read
    // throws FileError before any line is taken. A commit that fails (a
    // flight table locked by another program, a full disk) throws TableError
    // and leaves the tables, the rest list and the CRC log as before the
    // call; "Foutlst.txt" and the status say why. The data sources of the
    // flight tables are off while it runs and as before afterwards. Where
    // gelezen is given, it receives the file's bytes once they are read,
    // however the read goes on: room for a write that follows at once.
    bool LeesUDP(const QString &pad, QByteArray *gelezen = nullptr);

    // Reads the flight's file afresh into the flight tables: InitLezen and
    // LeesUDP as one whole. When the read is abandoned (false) or its commit
    // fails (TableError, a flight table locked by another program) the
    // tables, the rest list and the CRC log hold what they held before, so
    // that the flight in them stays open and can be written again. The data
    // sources of the flight tables are off afterwards, as after InitLezen.
    bool HerlaadUDP(const QString &pad);

    // The file name stored in the last record 0 read.
    QString GetUDPNaam() const { return m_rec0.UDPNaam; }
    // The release date ddmmyy of the last record 0 read (six blanks when a
    // version-05 record held "000000"); after a write the date written.
    QString GetLosdatum() const { return m_rec0.Losdatum; }
    QString GetLostijd() const { return m_rec0.Lostijd; }
    QString GetLosplaatsnaam() const { return m_rec0.Losplaatsnaam; }
    // "Bestand is correct", the failed checks of the closing record (each
    // behind a line break), "Geen sluitrecord gevonden!", or the text of an
    // abandoned read.
    QString GetStatus() const { return m_status; }
    // "04" current format, "99" the old 128-character format, empty when no
    // record 0 was met.
    QString GetFormaat() const { return m_formaat; }
    int GetAantalCRCFouten() const { return m_aantalCRCFouten; }
    // The error and change lines of the last read, as in "Foutlst.txt".
    QStringList GetFoutLijst() const { return m_foutLijst; }

    // ---- Writing (udpschrijven.cpp).

    // Writes the flight of the tables as a UDP file: kind letter "D" or "W",
    // module letter "V", "N" or "Z" (which raises the club number in the file
    // name by 5000). Completes the lines from the club's tables and changes
    // them on the way (two-digit release day, month, hour and minute in
    // "Lossing.db", "0000" for a bad release-site code in "losplts.db", the
    // vaccination dates of the own club's pigeons aligned with "Hoklijst.db").
    // Rewrites "FoutLst2.txt". The club's stored flight file ("QXDN" + code)
    // is always written; any other file, which leaves the club, is not
    // written when "FoutLst2.txt" is not empty. Files are written whole or
    // not at all. Returns false, writing nothing, only when the flight is not
    // in "Lossing.db". Leaves the data sources of the flight tables on and
    // tbUDP1 on its first row.
    //
    // The file is put in place only after the changes to the club's tables
    // are committed: when the commit fails (TableError) the file is as it
    // was. Flight tables that no longer hold the flight that was read into
    // them (another run of the program made them anew) are never written:
    // a KorvelError says so and the file is as it was.
    //
    // Where geschreven is given, it receives the bytes of the file put in
    // place (none when no file was), so that a reader that follows at once
    // need not read the file back. ruimte, when given, is memory whose bytes
    // are done with, such as the file's bytes as just read: the file is made
    // in it where it is large enough.
    bool MaakUDP(const QString &pad, const QString &vluchtcode, const QString &soort, const QString &module,
                 QByteArray *geschreven = nullptr, QByteArray ruimte = QByteArray());
    // MaakUDP with kind letter "W" and module letter "V": the write-back of
    // the stored flight file.
    bool MaakUDPW(const QString &pad, const QString &vluchtcode, QByteArray *geschreven = nullptr,
                  QByteArray ruimte = QByteArray());

    // Pigeons with an arrival time in the last file written.
    int GetAantalConstateringen() const { return m_aantalConstateringen; }
    // The file name put into records 0 and 9 by the last write.
    QString GetGeschrevenUDPNaam() const { return m_geschrevenUDPNaam; }
    // The error lines of the last write, as in "FoutLst2.txt".
    QStringList GetFoutLijst2() const { return m_foutLijst2; }

    // ---- A flight under another code (udpkopie.cpp).

    // The rest lines of the last read go into the next write of the flight
    // with this code as well: a flight split from the one read keeps the
    // records of other programs that the read found. Without it they are
    // written only into the files of the flight they were read from.
    void RestRegelsOvernemen(const QString &vluchtcode);

    // Makes the lines of a stored flight file that was copied to another
    // flight code, and changed line by line on the way, a whole file of that
    // flight again: the file name in record 0 and in the closing record gets
    // the new code, the own record 7 the authenticity number of the new code,
    // and the closing record the record count and control totals of the
    // lines as they stand; each of these lines gets a fresh check field.
    // Every other line is left as it is: a caller that changed a line gives
    // it its check field (BerekenCRC). A file without a closing record gets
    // none. Lines of the old 128-character format are left alone.
    void HerberekenKopie(QStringList &regels, const QString &vluchtcode);

    // ---- Flight operations (udpbewerkingen.cpp).

    // Exactly three characters: a letter A-Z in either case and two digits.
    // Otherwise the message "Vluchtcode moet uit 1 letter + 2 cijfers
    // bestaan!" under "Ongeldige vluchtcode" and false. The code is not
    // changed; callers upper-case it themselves.
    bool ControleerVluchtcode(const QString &vluchtcode) const;
    static bool ControleerVluchtcode(const QString &vluchtcode, MessageService &messages);
    // The same test for an operation that ends on a bad code: throws that
    // message as its failure.
    static void EisVluchtcode(const QString &vluchtcode);
    // The same test without a message, for code that builds a file name
    // from a flight code.
    static bool IsGeldigeVluchtcode(QStringView vluchtcode);

    // The totals of one level: recreates "~TmpTot" (tbTotalen) with one row
    // per participant of the level that is not a fly-in participant, and the
    // total row "99999999"; keeps the sums for the getters below. Leaves the
    // data sources of the flight tables enabled.
    void BerekenTotalen(int niveau);
    int GetTotaalMee() const { return m_totaalMee; }
    int GetAantalDeelnemers() const { return m_aantalDeelnemers; }
    // Poule 1 to 32; 0 for any other number.
    int GetPouleTotaal(int poule) const;

    // Removes the participant on which tbUDP1 stands, with his levels, clocks
    // and pigeons, in one transaction. Asks nothing and writes no file: the
    // callers ask and write. Leaves the data sources enabled.
    void VerwijderDeelnemer();

    // Makes every participant of the UDP file pad agree in the flight tables
    // with his level 1: the levels 1 to 9 get his level-1 count (levels 7
    // and 8 are only lowered, never added), missing levels are added, and a
    // fly-in participant's levels are set to zero; on a special flight
    // (IsSpeciaalVluchtcode) fly-in participants become ordinary ones. The
    // file is not changed; callers write the tables back.
    void NiveausAanvullen(const QString &pad);

private:
    // The texts of record 0, all emptied when a record 0 is read.
    struct Record0Gegevens
    {
        QString Formaatcode, Losdatum, Lostijd, Losplaatscode, Losplaatsnaam, Vrijetekst, LosplaatsX, LosplaatsY,
            LosplaatsLatitude, LosplaatsLongitude, UDPNaam, Nulveld, Verenigingsnummer, Weer;
    };

    // The rest lines (records 5, 6, 8 and foreign 7): ascending text order
    // without regard to letter case, a line equal to one in the list (letter
    // case ignored) dropped, the first form kept.
    class RestLijst
    {
    public:
        void voegToe(const QString &regel);
        void wis() { m_regels.clear(); }
        QStringList regels() const;

    private:
        std::map<QString, QString> m_regels; // by case-folded line
    };

    // What a read changes in the engine beside the tables, kept so that a
    // read that is abandoned or not committed can put it back.
    struct LeesStand
    {
        RestLijst restRegels;
        QString restVlucht;
        Record0Gegevens rec0;
        QStringList crcLog;
    };
    LeesStand leesStand() const { return {m_restRegels, m_restVlucht, m_rec0, m_crcLog}; }
    void herstelLeesStand(const LeesStand &stand);

    // Reading. Where the fields of each line layout go in the flight tables
    // is found once per read, not per line (udplezen.cpp).
    struct Leesplannen;
    Leesplannen *m_plannen = nullptr;
    void LeesRecord0(const QString &regel, int n);
    void LeesRecord1(QStringView regel, int n);
    void LeesRecord2(QStringView regel, int n);
    void LeesRecord3(QStringView regel, int n);
    void LeesRecord4(QStringView regel, int n);
    void DuifBijwerken(QStringView regel, int n);
    void DuifToevoegen(QStringView regel, int n);
    void LeesSluitrecord(const QString &regel, int n);
    void telRecord(QStringView regel, QByteArrayView bytes, qint64 tekensom);
    // Puts the flight table of the record type on the row with this key
    // (the member number, and the line's number where the key has one);
    // false when it has none.
    bool zoekRij(Table &t, int soort, QStringView lidnummer, std::optional<int> nummer = {});
    bool isOudFormaat() const { return m_formaat.size() == 2 && m_formaat[0] == u'9' && m_formaat[1] == u'9'; }
    bool isWBestand() const { return m_bestandssoort.size() == 1 && m_bestandssoort[0] == u'W'; }
    // Where the key fields of a line stand: by the file's format, whatever
    // the line's version.
    const UdpLayout::Record &formaatLayout(QChar soort) const;
    // The version of a line; every line of the old format counts as "00".
    QStringView versieVan(QStringView regel) const;
    // The layout of a line of record type 2, 3 or 4 of that version; for a
    // version the reader does not know the message naming line n, and nullptr.
    const UdpLayout::Record *leesLayout(QChar soort, QStringView versie, int n);
    void schrijfLeesBestanden();

    // The check, in the transaction of a write, that the flight tables carry
    // the stamp that InitLezen gave them (TDM::udpStempel); throws
    // KorvelError naming the file that does not.
    void ControleerUdpStempel(const QString &pad);

    // Writing.
    void bouwRecord0(const QString &soort, const QString &module);
    void bouwDeelnemers(const QString &vluchtcode);
    void bouwRestRegels(const QString &vluchtcode);
    // The closing record with its check field.
    QString bouwRecord9();
    // Finishes the line with its check field (adding its sum to controle)
    // and puts it into the file's bytes.
    void voegRegelToe(QString &regel, double &controle);
    // The same for the line that stands at the end of the file's bytes from
    // begin.
    void voegRegelToe(qsizetype begin, double &controle);
    // The vaccination dates of the loft list during one write.
    class Entingen;
    // The lines of the participants, records 1 to 4, of one write.
    class Deelnemerregels;
    // The authenticity number of the own record 7; losdatum ddmmyy.
    QString Echtheidsgetal(const QString &vluchtcode, const QString &losdatum) const;

    // The flight the rest list belongs to: mode letter and flight code.
    QString vluchtVan(const QString &vluchtcode) const;
    void laadRestBestand(const QString &vlucht);
    // The first line of "~UDP_Rest", followed by the flight of its lines.
    static QString RestKop() { return QStringLiteral("#Vlucht="); }

    QString inProgrammamap(const QString &naam) const;

    MessageService &m_msg;
    TDM &m_dm;
    const Hoofd &m_hoofd;
    UdpBulkLuisteraar *m_luisteraar = nullptr;
    int m_bulkDiepte = 0;
    std::function<QDateTime()> m_klok;

    // Announces bulk work to the listener for as long as it lives; nested
    // work is announced once.
    class Bulk
    {
    public:
        explicit Bulk(TUdp &udp) : m_udp(udp)
        {
            if (m_udp.m_bulkDiepte++ == 0 && m_udp.m_luisteraar)
                m_udp.m_luisteraar->BulkBegint();
        }
        ~Bulk()
        {
            if (--m_udp.m_bulkDiepte == 0 && m_udp.m_luisteraar)
                m_udp.m_luisteraar->BulkKlaar();
        }
        Bulk(const Bulk &) = delete;
        Bulk &operator=(const Bulk &) = delete;

    private:
        TUdp &m_udp;
    };

    // The bytes of the file that MaakUDP writes, line by line.
    QByteArray m_uit;
    RestLijst m_restRegels;
    // The flight whose rest lines the list holds (mode letter "/" flight
    // code); empty when unknown. Rest lines are written only into that
    // flight's files.
    QString m_restVlucht;
    QStringList m_crcLog;
    QStringList m_foutLijst;
    QStringList m_foutLijst2;

    int m_totaalMee = 0;
    int m_totaalUitslagen = 0;
    int m_aantalDeelnemers = 0;
    std::array<int, 33> m_pouleTotaal{}; // 1..32

    Record0Gegevens m_rec0;
    int m_aantalRecords = 0;
    double m_controle[5] = {0, 0, 0, 0, 0};
    double m_sluitInkorfcontrole = 0;
    double m_inkorfcontrole = 0;
    QString m_geschrevenUDPNaam;
    QString m_status;
    QString m_formaat;
    QString m_schrijfSoort;
    QString m_bestandssoort;
    QString m_schrijfModule;
    QString m_versie0, m_versie1, m_versie2, m_versie3, m_versie4, m_versie9;
    int m_aantalConstateringen = 0;
    int m_aantalCRCFouten = 0;

    // During one read.
    QString m_eigenVereniging;
    bool m_sluitrecordGezien = false;
};

// True when the flight code in the file name is one of the special flights
// A23, A24, A27, A29, A30, M22, M24, E27, E29, F34, F36, J34, J36 (compared
// exactly, upper case). The code is the three characters before the club
// number and ".UDP" of a D- or W-file name, otherwise the last three
// characters of the name (the old format's extension).
bool IsSpeciaalVluchtcode(const QString &bestandsnaam);

// The flight code that a clock-file name carries: the code after "QXDN" of a
// stored flight file, or characters 2-4 of a D- or W-file name (kind letter,
// code, club number, ".UDP"); empty for any other name.
QString VluchtcodeUitNaam(const QString &bestandsnaam);
