/*
 * Writes messages to standard error through schrijf and waits for nobody: ask leaves the choice of
 * button to OnbekekenAntwoord, and input throws instead of returning.
 */
#include "base/terminalmessages.h"

#include "base/errors.h"
#include "base/silentmessages.h"

#include <QTextStream>

void TerminalMessages::schrijf(const QString &titel, const QString &tekst) const
{
    // The stream lives for this call only and is flushed when it is destroyed, so input's texts
    // are out before it throws.
    QTextStream err(stderr);
    err << m_programma;
    if (!titel.isEmpty())
        err << (m_programma.isEmpty() ? QString() : QStringLiteral(" - ")) << titel;
    if (!m_programma.isEmpty() || !titel.isEmpty())
        err << ": ";
    err << tekst << '\n';
}

void TerminalMessages::showMessage(const QString &text)
{
    schrijf(QString(), text);
}

MessageService::Button TerminalMessages::ask(const QString &text, const QString &title, Kind, Buttons buttons,
                                             Button defaultButton)
{
    schrijf(title, text);
    return OnbekekenAntwoord(buttons, defaultButton);
}

bool TerminalMessages::input(const QString &title, const QString &prompt, QString &)
{
    schrijf(title, prompt);
    schrijf(title, QStringLiteral("Zonder scherm kan niets worden ingevoerd; het programma stopt."));
    throw AbortError();
}
