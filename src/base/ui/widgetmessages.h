#pragma once

#include "base/messages.h"

class QWidget;

// The message service of the desktop: message boxes and input boxes of Qt
// Widgets. Texts are always shown as plain text, never as rich text, since
// they may come from files or from a server.
class WidgetMessages : public MessageService
{
public:
    explicit WidgetMessages(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void showMessage(const QString &text) override;
    Button ask(const QString &text, const QString &title, Kind kind, Buttons buttons,
               Button defaultButton = NoButton) override;
    bool input(const QString &title, const QString &prompt, QString &value) override;

private:
    QWidget *m_parent;
};
