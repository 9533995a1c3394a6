#pragma once

#include <QFile>
#include <QString>

// The body file of an upload in the program folder: made anew for each post,
// readable by the user alone (it carries the service's proof token), and
// removed again when the post is over, also when building it failed.
class Uploadbody
{
public:
    // Creates the file; throws FileError when it cannot be made.
    explicit Uploadbody(const QString &pad);
    ~Uploadbody();
    Uploadbody(const Uploadbody &) = delete;
    Uploadbody &operator=(const Uploadbody &) = delete;

    QFile &bestand() { return m_bestand; }

private:
    QFile m_bestand;
};

// Removes a file whose name equals naam without regard to case from the
// folder; false when one is left that could not be removed.
bool VerwijderBestand(const QString &map, const QString &naam);
