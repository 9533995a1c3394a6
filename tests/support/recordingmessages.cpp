/*
 * Plays the user's part from a queue of expectations. Each message, question or input box is first
 * recorded, then take() matches it with the front of the queue, which also supplies the answer;
 * with the queue empty the default answer serves. Expectations still queued at verify() fail the
 * test.
 */
#include "recordingmessages.h"

#include <gtest/gtest.h>

RecordingMessages::~RecordingMessages()
{
    if (!m_verified)
        verify();
}

RecordingMessages &RecordingMessages::expect(const QString &text, Button answer)
{
    m_expected.append({text, answer, false, {}, false});
    return *this;
}

RecordingMessages &RecordingMessages::expectInput(const QString &prompt, const QString &input, bool cancel)
{
    m_expected.append({prompt, Ok, true, input, cancel});
    return *this;
}

QStringList RecordingMessages::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

void RecordingMessages::verify()
{
    m_verified = true;
    for (const Expectation &e : m_expected)
        ADD_FAILURE() << "expected message was not shown: " << e.text.toStdString();
    // Emptied so that a second call doesn't report the same ones again.
    m_expected.clear();
}

const RecordingMessages::Expectation *RecordingMessages::take(const QString &text, const QString &title)
{
    if (m_expected.isEmpty()) {
        if (!m_allowAll)
            ADD_FAILURE() << "unexpected message: \"" << text.toStdString() << "\" (title \"" << title.toStdString()
                          << "\")";
        return nullptr;
    }
    // Taken off even when the text differs, so that one wrong message doesn't shift the ones after
    // it. The copy in m_current keeps the returned pointer good until the next take().
    m_current = m_expected.takeFirst();
    if (!text.contains(m_current.text))
        ADD_FAILURE() << "message \"" << text.toStdString() << "\" does not contain the expected \""
                      << m_current.text.toStdString() << "\"";
    return &m_current;
}

void RecordingMessages::showMessage(const QString &text)
{
    m_shown.append({Shown::What::Message, text, QString(), Kind::Plain, Ok});
    take(text, QString());
}

MessageService::Button RecordingMessages::ask(const QString &text, const QString &title, Kind kind, Buttons buttons,
                                              Button)
{
    m_shown.append({Shown::What::Box, text, title, kind, buttons});
    const Expectation *e = take(text, title);
    return e ? e->answer : m_defaultAnswer;
}

bool RecordingMessages::input(const QString &title, const QString &prompt, QString &value)
{
    m_shown.append({Shown::What::Input, prompt, title, Kind::Plain, Ok | Cancel});
    const Expectation *e = take(prompt, title);
    // Unannounced, the box counts as confirmed if the default answer is Ok, and value stays as the
    // caller set it.
    if (!e)
        return m_defaultAnswer == Ok;
    if (!e->isInput)
        ADD_FAILURE() << "an input box was shown where a message was expected: " << prompt.toStdString();
    // Cancelled, value is left untouched too.
    if (e->cancel)
        return false;
    value = e->inputValue;
    return true;
}
