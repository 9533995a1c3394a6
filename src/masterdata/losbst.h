#pragma once

#include <QString>
#include <QStringList>

class MessageService;
class TDM;

// The release list's work on "Lossing.db": a new release with its defaults,
// the preparation of an edit, deleting a release with its flight files in
// every data folder, and the release import from record 0 of a clock file.
class Lossingenbeheer
{
public:
    Lossingenbeheer(TDM &dm, MessageService &messages) : m_dm(dm), m_msg(messages) {}

    // Inserts a new row with the prize ratio 3 and the kind 0; the release
    // dialog posts or cancels it.
    void Toevoegen();

    // Before the current release is edited: an empty kind is stored as 0.
    void BereidBewerkenVoor();

    // Asks "Vlucht verwijderen (in alle aanwezige modules)?" and on Yes
    // deletes the current release and its flight files in "Data" and in
    // every mode folder that exists. True when it was deleted.
    bool Verwijder();

    // The data folders in which a release's flight files are deleted:
    // "Data" and the eight mode folders, relative to the program folder.
    static QStringList Datamappen();

    // Deletes the flight files of a flight ("qxdn", "qxpt", "qxdk", "qxtx",
    // "qxpl" + code; the points per loft "QXPH" stay) in the folder, found
    // without regard to letter case. Nothing happens for a code that is not
    // a letter and two digits, so a code never leads out of the folder.
    static void VerwijderVluchtbestanden(const QString &vluchtcode, const QString &map);

    // The release of a clock file's release record (record 0):
    //  variant 1 (the clock-file import) takes the first release record, the
    //   flight code from the file's name, overwrites without asking, and
    //   reads the old 128-character layout as well;
    //  any other variant (the menu) takes every current-layout release record
    //   with the flight code inside it and asks before it overwrites.
    // A release site that is not known is added with the record's
    // coordinates. Both variants upper-case the code and leave a release
    // without a release date ("000000") with a blank date. The import is
    // stored whole or not at all: a file that cannot be read, a code that
    // is no flight code or a refused post throws KorvelError and stores
    // nothing.
    void ImporteerLossing(const QString &bestand, int variant);

    // Looks a site up by name without regard to letter case and trailing
    // blanks; on a match the name becomes the stored one.
    bool ZoekLosplaats(QString &naam);

private:
    enum class Variant { UitImport, UitMenu };
    // One release record; false when the rest of the file is to be skipped.
    bool neemRecordOver(const QString &regel, const QString &vluchtcode, bool oudFormaat, Variant variant);

    TDM &m_dm;
    MessageService &m_msg;
};
