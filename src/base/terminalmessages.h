#pragma once

#include "base/messages.h"

#include <utility>

// The message service of a run without a display: every text goes to the
// standard error stream, as "<program> - <title>: <text>" (the parts that
// are empty left out), a box is taken as answered with its default (or OK),
// and an input box, which nobody can fill in, ends the run by throwing
// AbortError.
class TerminalMessages : public MessageService
{
public:
    explicit TerminalMessages(QString programma = QString()) : m_programma(std::move(programma)) {}

    void showMessage(const QString &text) override;
    Button ask(const QString &text, const QString &title, Kind kind, Buttons buttons,
               Button defaultButton = NoButton) override;
    bool input(const QString &title, const QString &prompt, QString &value) override;

private:
    void schrijf(const QString &titel, const QString &tekst) const;

    QString m_programma;
};
