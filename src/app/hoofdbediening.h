#pragma once

#include "frame/appcontext.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>

// Which menu items and tool buttons the main window offers: by control
// name, the enabled and visible states the mode switch decided. Controls
// without an entry keep their state.
struct MenuStatus
{
    QHash<QString, bool> enabled;
    QHash<QString, bool> visible;

    bool isEnabled(const QString &name) const { return enabled.value(name, true); }
    bool isVisible(const QString &name) const { return visible.value(name, true); }
};

// What the start says of the data folder before the main window shows,
// through msg: a restore broken off that it finished, a data folder that is
// a loop of links, the club's installation file missing (read into hoofd).
// A loop is all that is said then: it holds nothing to read and takes
// nothing written, and the settings and the tables leave it alone.
void MeldGegevensBijStart(MessageService &msg, Hoofd &hoofd);

// What the main window does beyond showing itself: opening and closing the
// club tables, the mode switch with its folders and menus, the season-start
// check, the calculator check and the outside programs. The window calls
// these and shows their results; tests call them without a screen.
class HoofdBediening
{
public:
    explicit HoofdBediening(AppContext &context);

    // ----- tables -----
    // Opens (upgrading or creating where needed) the club tables, extracts
    // missing default files and reloads the current flight.
    void OpenTabellen();
    void SluitTabellen();
    // The flight box: code, site and date of the current flight, or empty.
    QString GetVluchtTekst() const { return m_vluchtTekst; }
    // A flight chosen in the flight selector becomes the current flight.
    void ZetActieveVlucht(const QString &vluchtcode, const QString &losplaats, const QString &losdatum);
    // The release on which "Lossing.db" stands becomes the current flight
    // (none when the table is empty).
    void NeemVluchtVanLossingen();

    // ----- modes -----
    void KiesGroep(const QString &letter);
    const MenuStatus &GetMenuStatus() const { return m_menu; }

    // ----- season start -----
    // Runs once per run; shows the old-flights warning through the callback
    // when old flights are found, else writes the marker of the year.
    void ControleerSeizoensstart(const std::function<void()> &toonOudeVluchten,
                                 const QDate &today = QDate::currentDate());
    bool IsEersteActivering() const { return m_eersteActivering; }
    // True when a flight file "QXDN???" of the folder is of an old season.
    bool HeeftOudeVluchtbestanden(const QString &folder) const;

    // ----- calculator and outside programs -----
    // The calculator's path: the program folder first, then beside this
    // program; empty when neither holds it.
    QString RekenprogrammaPad() const;
    // False (after the message) when the calculator is missing.
    bool ControleerRekenprogramma();
    QString ZoekTramon();
    bool VindTramon();
    // Starts the clock read-out program from the folder it was found in;
    // throws KorvelError when it is not there or does not start.
    void StartTramon();
    // The update check of every start; true when it asks the program to end.
    bool StartNuwer();
    // The update check of the Help menu; true when it asks the program to end.
    bool ControleerOpUpdates();

    // The start-up sequence after the window texts: left-over upload body,
    // tables, mode V, season check, calculator check, update check. Returns
    // true when the program is to end once the sequence is done.
    bool Opstarten(const std::function<void()> &toonOudeVluchten);

    // Where the program's own files lie (the calculator, the template archive).
    void setProgrammaBestandenMap(const QString &folder) { m_programmaBestandenMap = folder; }

private:
    void BewaarMenuStatus();
    void zetMenu(const QString &letter);
    void verplaatsLeden(const QString &folder);
    void kopieerLedenNaar(const QString &folder);
    QString inProgrammamap(const QString &name) const;

    AppContext &m_ctx;
    MenuStatus m_menu;
    QString m_vluchtTekst;
    bool m_eersteActivering = true;
    bool m_tramonMenuAan = false;
    bool m_financieelMenuAan = false;
    bool m_groepenMenuAan = false;
    // Between the opening of the tables and the first mode switch of the start.
    bool m_ledenNetGeopend = false;
    QString m_programmaBestandenMap;
};
