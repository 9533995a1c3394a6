#pragma once

#include "base/errors.h"

#include <QString>

// Every message box, question and input box of the system goes through one
// message service, so that texts appear exactly as written and tests can read
// and answer them without a display. Widgets implement it with plain-text
// message boxes; tests with a recorder.
class MessageService
{
public:
    using Kind = Berichtsoort;

    enum Button {
        NoButton = 0,
        Ok = 0x01,
        Cancel = 0x02,
        Yes = 0x04,
        No = 0x08,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
    };
    using Buttons = int;

    virtual ~MessageService() = default;

    // A plain message under the program's name with only an OK button.
    virtual void showMessage(const QString &text) = 0;

    // A message box with a title, an icon kind and a set of buttons; returns
    // the button chosen (the escape button when the box was closed).
    virtual Button ask(const QString &text, const QString &title, Kind kind, Buttons buttons,
                       Button defaultButton = NoButton) = 0;

    // An input box; value holds the default on entry and the text typed on
    // OK. Returns false when the user cancelled (value is then unchanged).
    virtual bool input(const QString &title, const QString &prompt, QString &value) = 0;

    // A message box with only an OK button.
    void inform(const QString &text, const QString &title, Kind kind = Kind::Information)
    {
        ask(text, title, kind, Ok, Ok);
    }
};

// Shows an error text in a box titled "Fout!".
inline void ToonFout(MessageService &messages, const QString &tekst)
{
    messages.inform(tekst, QStringLiteral("Fout!"), MessageService::Kind::Error);
}

// Shows an error the user has not been told of yet, in the box it names,
// then the messages that follow it.
inline void ToonFout(MessageService &messages, const KorvelError &error)
{
    if (!error.isReported()) {
        if (error.kind() == MessageService::Kind::Plain && error.title().isEmpty())
            messages.showMessage(error.message());
        else
            messages.inform(error.message(), error.title(), error.kind());
    }
    for (const QString &vervolg : error.followUps())
        messages.showMessage(vervolg);
}

// What a function says when it is asked for before this version holds it:
// one text for every such function, worded as "<what> is nog geen onderdeel
// van deze versie.".
inline QString NogNietTekst(const QString &wat)
{
    return wat + QStringLiteral(" is nog geen onderdeel van deze versie.");
}

inline void ToonNogNiet(MessageService &messages, const QString &wat)
{
    messages.showMessage(NogNietTekst(wat));
}

// Runs work that may fail; a failure is shown (unless it was already) and
// gives false. Whatever was thrown ends the work here: what a library throws
// is shown as the error it stands for (OnverwachteFout).
template <typename Werk>
bool Probeer(MessageService &messages, Werk &&werk)
{
    try {
        werk();
        return true;
    } catch (const KorvelError &e) {
        ToonFout(messages, e);
        return false;
    } catch (...) {
        ToonFout(messages, OnverwachteFout(std::current_exception()));
        return false;
    }
}

// Long work reports how far it is and may be stopped by the user.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    // A short status text ("Bezig met inlezen...").
    virtual void status(const QString &text) = 0;
    // done out of total steps; total 0 means unknown.
    virtual void progress(qint64 done, qint64 total) = 0;
    // True when the user asked to stop.
    virtual bool cancelled() const { return false; }
    // Work that keeps the user waiting starts (true) and ends (false): the
    // hourglass. An end without its start is ignored.
    virtual void busy(bool) {}
};

// A sink that shows nothing, for callers that do not need progress.
class NoProgress : public ProgressSink
{
public:
    void status(const QString &) override {}
    void progress(qint64, qint64) override {}
};
