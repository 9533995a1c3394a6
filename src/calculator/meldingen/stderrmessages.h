#pragma once

#include "base/messages.h"

// The message service of a run without a display: every text goes to the
// standard error stream, a box is taken as answered with its default (or
// OK), and an input box, which nobody can fill in, ends the run by throwing
// AbortError.
class StderrMessages : public MessageService
{
public:
    void showMessage(const QString &text) override;
    Button ask(const QString &text, const QString &title, Kind kind, Buttons buttons,
               Button defaultButton = NoButton) override;
    bool input(const QString &title, const QString &prompt, QString &value) override;
};
