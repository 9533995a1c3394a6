#pragma once

#include "base/messages.h"
#include "qtprint.h"

#include <QList>
#include <QString>
#include <QStringList>

// The message service of the tests. Every message, question and input box is
// recorded; each must have been announced with expect(), in order, or the
// test fails. An expectation gives the answer to a question or input box.
class RecordingMessages : public MessageService
{
public:
    struct Shown
    {
        enum class What { Message, Box, Input } what;
        QString text; // message text or input prompt
        QString title;
        Kind kind = Kind::Plain;
        Buttons buttons = NoButton;
    };

    ~RecordingMessages() override;

    // The next message must contain text; box and question answers are
    // given by answer, an input box gets input (or is cancelled when
    // cancelInput is set).
    RecordingMessages &expect(const QString &text, Button answer = Ok);
    RecordingMessages &expectInput(const QString &prompt, const QString &input, bool cancel = false);
    // Record everything without failing (for tests that look at shown() only).
    void allowAll(Button answer = Ok)
    {
        m_allowAll = true;
        m_defaultAnswer = answer;
    }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    // Fails the test for expectations that were not met; called by the
    // destructor as well.
    void verify();

    void showMessage(const QString &text) override;
    Button ask(const QString &text, const QString &title, Kind kind, Buttons buttons,
               Button defaultButton = NoButton) override;
    bool input(const QString &title, const QString &prompt, QString &value) override;

private:
    struct Expectation
    {
        QString text;
        Button answer = Ok;
        bool isInput = false;
        QString inputValue;
        bool cancel = false;
    };
    const Expectation *take(const QString &text, const QString &title);

    QList<Expectation> m_expected;
    QList<Shown> m_shown;
    Expectation m_current;
    bool m_allowAll = false;
    Button m_defaultAnswer = Ok;
    bool m_verified = false;
};
