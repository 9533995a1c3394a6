#pragma once

#include <QApplication>

class MessageService;

// The application object of the program. Its last net: an error that a
// command lets through (a table locked by another program, a full disk, a
// library's exception) is told to the user and the program goes on. Ending
// it there would lose every edit not yet saved, and an exception that
// reaches Qt's event loop ends the program with a crash.
class KorvelApplicatie : public QApplication
{
public:
    KorvelApplicatie(int &argc, char **argv);

    // Where the error is told; until then an error ends the program.
    void setMessages(MessageService &messages) { m_messages = &messages; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    MessageService *m_messages = nullptr;
};
