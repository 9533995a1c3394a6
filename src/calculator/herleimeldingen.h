#pragma once

#include <string>

class HerleiBatch;

// What the calculator shows its user. Texts are Windows-1252 bytes. The
// batch itself loads no Qt: the program hands these to the system's message
// service in a part of it that is loaded at the first message (Qt Widgets
// with a display, the standard error stream without one), and tests to their
// recording service (calculator/meldingenvia.h).
class HerleiMeldingen
{
public:
    enum class Soort { Informatie, Fout };
    enum class Invoer {
        Gegeven,     // the user typed an answer and pressed OK
        Geannuleerd, // the user cancelled
        Onmogelijk,  // nobody can answer: the run ends
    };

    virtual ~HerleiMeldingen() = default;

    // A plain box with only an OK button and the program's title.
    virtual void melding(const std::string &tekst) = 0;
    // A box with a title, an icon and only an OK button.
    virtual void toon(const std::string &tekst, const std::string &titel, Soort soort) = 0;
    // An input box whose field starts empty; antwoord holds what was typed.
    virtual Invoer vraag(const std::string &titel, const std::string &prompt, std::string &antwoord) = 0;
    // The message that the yearly table of the international rule set is
    // missing; its text points to the installation's web address.
    virtual void geenNeutralisatietabel() = 0;
};

// The calculator window, as the batch sees it. The batch runs without one:
// then nothing is shown and a request of kind "1" or "3" goes on at once, as
// if "Volgende record" had been pressed.
class HerleiVenster
{
public:
    virtual ~HerleiVenster() = default;
    // Shows or hides the window (the state's Zichtbaar is already set).
    virtual void toon(HerleiBatch &batch, bool zichtbaar);
    // Lets waiting window events be handled.
    virtual void verwerkGebeurtenissen();
    // Handles window events while the request in hand waits for the user;
    // the batch calls it again until "Volgende record"
    // (HerleiBatch::VolgendVerzoek) has changed the request's kind, or the
    // window was closed (HerleiBatch::VensterGesloten).
    virtual void wachtOpGebruiker(HerleiBatch &batch);
};
