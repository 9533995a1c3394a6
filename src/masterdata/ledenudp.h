#pragma once

#include <QString>
#include <QStringList>

class Hoofd;
class MessageService;
class Table;

// Members to and from participant records (record type 1) of clock files.
// Reader and writer share the record's layout of the clock-file engine.

// Reads the record-1 lines of a clock file or member file into the members
// table of the current mode: a new member is added, an existing one is
// overwritten or only completed. Only members of the own club, or in the
// modes N, Z and S of a club on the mode's list, are taken.
class LedenImport
{
public:
    LedenImport(Table &leden, const Hoofd &hoofd, MessageService &messages)
        : m_leden(leden), m_hoofd(hoofd), m_messages(messages)
    {}

    // overschrijven: an existing member takes the file's values (an empty
    // value never clears a field; the five board functions are always
    // replaced); otherwise only its empty fields are filled. The whole file
    // is one transaction: a file that cannot be read, or a failure midway,
    // leaves the table as it was (and throws). A line of an unknown version
    // shows "Onbekend versienummer voor UDP-1 record" and is passed over.
    void ImporteerLeden(const QString &bestand, bool overschrijven);
    // The same over lines already read.
    void ImporteerRegels(const QStringList &regels, bool overschrijven);

private:
    Table &m_leden;
    const Hoofd &m_hoofd;
    MessageService &m_messages;
};

// The member file "WNAW" + own club + ".UDP": every member of the members
// table, in key order, as a record-1 line of version 07 (395 characters, no
// check field).
class LedenExport
{
public:
    LedenExport(Table &leden, const Hoofd &hoofd) : m_leden(leden), m_hoofd(hoofd) {}

    // The proposed file name: "WNAW" + the own club number + ".UDP"; throws
    // InvalidStoredValue (base/paths.h) for a club number that is not four
    // digits.
    QString Bestandsnaam() const;
    // The line of the member the table stands on.
    QString Regel() const;
    // The lines of every member; the table ends on its first member.
    QStringList MaakRegels();
    // Writes the lines (CR LF) whole or not at all; throws FileError.
    static void Schrijf(const QString &pad, const QStringList &regels);

private:
    Table &m_leden;
    const Hoofd &m_hoofd;
};

// An X or Y coordinate of a record-1 line as the members table keeps it
// (6 characters), or empty when it is not taken.
QString ConverteerXY(const QString &tekst);
