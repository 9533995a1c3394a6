#pragma once

#include "base/staphaak.h"
#include "base/vastemap.h"
#include "frame/terugzetplan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The folders a restore makes beside the data folder, the note in which it
// records them, and what the start does with what a broken-off restore
// left. Everything here acts through the folder that holds the data folder,
// held open (base/vastemap): a name that another user of the computer
// changes between a look and an act changes nothing of what is done.
//
// A restore unpacks into "Data.~uitpak", renames that to "Data.~terug" once
// it is complete (the decision), puts the data folder aside as "Data.~oud"
// and the restored folder in its place, and removes the old one; what cannot
// be removed goes aside as "Data.~rest". Its note "Data.~terugzet" names the
// folders it made and the data folder of before by their numbers on the
// disk and by a token that a mark in each holds (a disk may number its
// entries anew when it is mounted again), and the folders of the data
// folder it opened to read them. Only a folder under these names that the
// note of the user's own knows is the restore's, the ones it made only
// with the owner the disk showed for them: anything else is named and left
// alone.

// The point before each step of a restore and of the start's work that
// changes the disk (for tests that kill the program there).
StapHaak &TerugzetStap();

// The note of a restore under way, kept open while it runs: each line is
// added at its end and put on the disk before the step it announces.
class Terugzetnotitie
{
public:
    Terugzetnotitie() = default;
    // Made anew beside the data folder, open to the user alone, where
    // nothing stands under its name. Throws FileError.
    Terugzetnotitie(const VasteMap &boven, const QByteArray &naam, const QString &getoond);
    Terugzetnotitie(Terugzetnotitie &&) = default;
    Terugzetnotitie &operator=(Terugzetnotitie &&) = default;

    bool isOpen() const { return bool(m_fd); }
    // The lines; each throws FileError where it cannot be written, or
    // where the note's name no longer holds it. The first, written when
    // the note is made, is a random token: the marks below hold it.
    void data(const Kijk &data);
    void nieuwAangekondigd();
    void nieuw(const Kijk &nieuw);
    void inhoud(qint64 aantal);
    void geopend(const QByteArray &rel, unsigned rechten);
    // Before the data folder of before is marked (merkOud).
    void dataGemerkt();
    // The names of the marks, files that the restore writes into the
    // folder it unpacks into and into the data folder of before, so that
    // the next start knows them where the disk numbers its entries anew.
    QByteArray merkNieuw() const;
    QByteArray merkOud() const;
    // The note emptied through its descriptor, then removed where its name
    // still holds it; for the user where it did not (empty where it did).
    QString klaar();

private:
    void schrijf(const QByteArray &regel);

    const VasteMap *m_boven = nullptr;
    QByteArray m_naam;
    QString m_getoond;
    Descriptor m_fd;
    Kijk m_zelf;
    QByteArray m_merk;
};

// What a note of the user's own says.
struct Notitie
{
    std::optional<quint64> data;  // the data folder of before
    std::optional<quint64> nieuw; // the unpacked folder ("~uitpak", "~terug")
    bool nieuwAangekondigd = false;
    std::optional<qint64> inhoud; // entries directly in the unpacked folder once complete
    QList<std::pair<QByteArray, unsigned>> geopend;
    QByteArray merk;       // the token of the marks
    bool datamerk = false; // the data folder of before may hold its mark
};

// The largest note the restore writes: a line a folder it opened.
inline constexpr qint64 kMaxNotitie = 64 * 1024;

// Reads the lines of a note. A line that is not of the note's form (a NUL
// in it, a part missing, a path that would leave the data folder) is passed
// over; so is a last line without its line end, which a kill cut off.
Notitie LeesNotitieregels(const QByteArray &bytes);

// The restore in the folder that holds the data folder: its folders, its
// note, its steps from the first folder made to the last one removed. Each
// step throws FileError (KorvelError where the disk does not do what it
// says) with the data folder as it was until the decision.
class Terugzetting
{
public:
    explicit Terugzetting(const Terugzetplan &plan);
    ~Terugzetting();

    // The note begun and the unpacked folder made, open to the user alone.
    void begin();
    const VasteMap &uitpak() const { return m_uitpak; }
    Terugzetnotitie &notitie() { return m_notitie; }

    // The unpacked folder with the permissions of the data folder (those of
    // a new folder where there was none), then whole on the disk.
    void maakKlaar();
    // The decision: the unpacked folder, complete, under the name that says
    // so, put on the disk.
    void besluit();
    // The decided restore in the place of the data folder; the data folder
    // of before aside. Where that fails, or the restored folder does not
    // show what was unpacked once renamed, the data folder of before is put
    // back and the restored one taken back, as before the restore; where
    // that fails too, the message says where the data are. Throws
    // FileError.
    void neemInGebruik();
    // The data of before removed, the mark, and the note; for the user what
    // could not be removed (empty when all went).
    QString ruimOudOp();
    // The unpacked folder removed after a failure before the decision, and
    // the note; what could not be removed, for the user.
    QString ruimUitpakOp();

private:
    const Terugzetplan &m_plan;
    Terugzetnotitie m_notitie;
    VasteMap m_uitpak;
    qint64 m_inhoud = 0;
    QByteArray m_oudMerk;           // the mark in the data folder of before, where it could be written
    std::vector<QByteArray> m_voor; // what the data folder of before showed, in order
};

// The names of the restore's folders and note that something stands under
// that the restore did not make: what each is, for the user, and whether
// any is another user's. A restore waits while there is any.
struct Bezetting
{
    QStringList regels;
    bool vanAnder = false; // only its owner or an administrator can remove it
    bool isEmpty() const { return regels.isEmpty(); }
};
Bezetting BezetteNamen(const Gegevensplek &plek, const VasteMap &boven);
QString BezetMelding(const Bezetting &bezet);

// " (map …)", the folder shown as the lists show a path.
QString InMap(const QString &map);

// The folders of the data folder that the user may not read as they stand,
// opened to their owner while the restore copies them (read and search
// added), and closed again afterwards: the note names each with its
// permissions before it is opened, so that what a kill left open is closed
// at the next start.
class Geopend
{
public:
    Geopend(const VasteMap &data, Terugzetnotitie &notitie) : m_data(data), m_notitie(notitie) {}
    ~Geopend();
    Geopend(const Geopend &) = delete;
    Geopend &operator=(const Geopend &) = delete;

    void open(const QByteArray &rel, unsigned rechten);
    void sluit();

private:
    const VasteMap &m_data;
    Terugzetnotitie &m_notitie;
    QList<std::pair<QByteArray, unsigned>> m_mappen;
};
