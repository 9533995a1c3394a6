#pragma once

#include <QString>

class MessageService;
class TDM;

// One site line of a release-site file (".LP"), as the import takes it.
struct LosplaatsRegel
{
    QString code;      // Losplaatscode
    QString naam;      // Losplaats
    QString latitude;  // DDMMSSt
    QString longitude; // DDMMSSt
    QString plusMin;   // "-" west, else "+"
};

// The release-site file: a header line ("0LP" at 1-3, format "01" at 8-9)
// and one site per following line at fixed positions. Fields beyond the end
// of a short line are empty.
LosplaatsRegel LeesLosplaatsRegel(const QString &regel);

// The release sites ("losplts.db", the same for every mode): the import of a
// release-site file, the distance-card mark for all sites, deleting all
// sites, and the rules of the site dialog's fields.
class Losplaatsenbeheer
{
public:
    Losplaatsenbeheer(TDM &dm, MessageService &messages) : m_dm(dm), m_msg(messages) {}

    // Imports a release-site file. A new site is added with its mark for the
    // distance card on; an existing one (same name) is replaced by the line
    // with overwrite, else left alone. A file with a wrong header, an empty
    // file or one that cannot be read changes nothing and throws why. The
    // whole import is one transaction: it is stored whole or not at all. Ends
    // with "Importeren losplaatsen voltooid" and the table on its first row.
    // Lines without a site name are passed over.
    void ImporteerLosplaatsen(const QString &bestand, bool overschrijven);

    // Sets the distance-card mark of every site, in one transaction; ends on
    // the first row.
    void ZetOpAfstandenkaart(bool waarde);

    // Deletes every site (releases keep the name they refer to).
    void VerwijderAlle();

    // A site code when its field is left: "0000" for a code that is not all
    // digits (the empty code too), else filled with zeros in front to 4.
    static QString LosplaatscodeAanvullen(const QString &code);

    // The coordinate checks of the site dialog, with their messages: a
    // latitude from 41 to 57 degrees north, a longitude from 4 west to 16
    // east. An empty coordinate passes.
    bool ControleerLatitude(const QString &latitude);
    bool ControleerLongitude(const QString &teken, const QString &longitude);

private:
    TDM &m_dm;
    MessageService &m_msg;
};
