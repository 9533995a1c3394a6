/*
 * Writes each message as one "Herlei - title: text" entry, without the dash part when the title is
 * empty, and never waits for a user.
 */
#include "calculator/meldingen/stderrmessages.h"

#include "base/errors.h"

#include <QTextStream>

namespace {

void schrijf(const QString &titel, const QString &tekst)
{
    QTextStream err(stderr);
    err << "Herlei";
    if (!titel.isEmpty())
        err << " - " << titel;
    err << ": " << tekst << '\n';
}

} // namespace

void StderrMessages::showMessage(const QString &text)
{
    schrijf(QString(), text);
}

MessageService::Button StderrMessages::ask(const QString &text, const QString &title, Kind, Buttons buttons,
                                           Button defaultButton)
{
    schrijf(title, text);
    if (defaultButton != NoButton)
        return defaultButton;
    // Without a default, a box offering no OK counts as cancelled; one naming no buttons counts as
    // OK.
    return (buttons & Ok) || buttons == NoButton ? Ok : Cancel;
}

// Never returns: MeldingenVia::vraag catches the AbortError and reports Onmogelijk.
bool StderrMessages::input(const QString &title, const QString &prompt, QString &)
{
    schrijf(title, prompt);
    schrijf(title, QStringLiteral("Zonder scherm kan niets worden ingevoerd; het programma stopt."));
    throw AbortError();
}
