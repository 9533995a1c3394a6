#pragma once

#include "calculator/herleistate.h"

#include <QByteArray>
#include <QString>

#include <memory>

class MessageService;
class QFile;

// What the batch asks of the calculator window. The batch runs without one:
// then nothing is shown and a request of kind "1" or "3" goes on at once, as
// if "Volgende record" had been pressed.
class HerleiVenster
{
public:
    virtual ~HerleiVenster() = default;
    // Shows or hides the window (state.Zichtbaar is already set).
    virtual void toon(bool zichtbaar);
    // Lets waiting window events be handled.
    virtual void verwerkGebeurtenissen();
    // Handles window events while the request in hand waits for the user;
    // the batch calls it again until "Volgende record"
    // (HerleiBatch::Command5_Click) has changed the request's kind, or the
    // window was closed (HerleiBatch::Form_Unload).
    virtual void wachtOpGebruiker(class HerleiBatch &batch);
};

// The calculator's one run: the start-up from Herlei.CFG and the method line
// of RekIn.cfg, the start guard, the batch over ~RekIn into ~RekUit, at most
// one second pass under "NFO18", and the end. All files lie in the current
// folder (the program folder).
class HerleiBatch
{
public:
    explicit HerleiBatch(MessageService &messages, HerleiVenster *venster = nullptr);
    ~HerleiBatch();

    HerleiState &state() { return m_state; }
    const HerleiState &state() const { return m_state; }

    // The program's start: returns when the program ends.
    void Form_Load();

    // The start-up; ends in the start guard.
    void FrmHerlei_Load();
    // The start guard: runs the batch once per start-up, then ends the program.
    void Command6_GotFocus();
    // The batch over every request of ~RekIn.
    void bereken();
    // Builds the answer record of the request in hand from the state.
    void VulUitvoerRecord();
    // "Volgende record": the request in hand goes on ("3" becomes "2", any
    // other kind "0").
    void Command5_Click();
    // The window was closed: the files are closed and the program ends as
    // soon as the batch regains control, the remaining requests unanswered.
    void Form_Unload();

    bool isBeeindigd() const { return m_beeindigd; }
    bool isRekenafdeling() const { return m_isRekenafdeling; }

private:
    enum class Afloop { Klaar, Gestopt };

    void verwerkVerzoek(const QByteArray &invoer, qsizetype n);
    Afloop verzoekStappen();
    bool zetMomenten();
    void meldingsregel();
    void schrijfAntwoord();
    void kortsteAfstandUitMethode();
    void vraagKortsteAfstand();
    void toon(bool zichtbaar);
    void verwerkGebeurtenissen();
    void kanNietSchrijven(const QString &naam, const QString &reden);

    MessageService &m_messages;
    HerleiVenster m_zonderVenster;
    HerleiVenster *m_venster;
    HerleiState m_state;
    std::unique_ptr<QFile> m_uitvoer;
    bool m_startVlag = false;
    bool m_isRekenafdeling = false;
    bool m_zonTijdenBerekend = false;
    bool m_tweedeRunGedaan = false;
    bool m_beeindigd = false;
    bool m_gesloten = false;
};

// The calculator's own message for an answer code (shown for requests of
// kind "1"); empty for a code that has none.
QString HerleiFoutTekst(int code);
