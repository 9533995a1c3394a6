#pragma once

#include "base/messages.h"

// The answer to a box that nobody sees: its default button, else OK where
// the box has one (or no buttons at all), else Cancel.
inline MessageService::Button OnbekekenAntwoord(MessageService::Buttons buttons, MessageService::Button defaultButton)
{
    if (defaultButton != MessageService::NoButton)
        return defaultButton;
    return (buttons & MessageService::Ok) || buttons == MessageService::NoButton ? MessageService::Ok
                                                                                 : MessageService::Cancel;
}

// A message service that shows nothing: a box is answered as nobody saw it,
// an input box as cancelled. It counts what it would have shown, so that a
// caller that expects silence can check it.
class SilentMessages : public MessageService
{
public:
    int shown = 0;
    QString laatste; // the text of the last box, for a caller that reports it

    void showMessage(const QString &tekst) override
    {
        ++shown;
        laatste = tekst;
    }
    Button ask(const QString &tekst, const QString &, Kind, Buttons buttons, Button defaultButton = NoButton) override
    {
        ++shown;
        laatste = tekst;
        return OnbekekenAntwoord(buttons, defaultButton);
    }
    bool input(const QString &, const QString &, QString &) override { return false; }
};
