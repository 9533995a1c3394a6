#pragma once

#include <QLineEdit>
#include <QMouseEvent>

#include <functional>

// A line edit that acts on a click, as the forms' read-only fields that open
// a choice (a flight, a file) when clicked.
class KlikVeld : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QLineEdit::mousePressEvent(event);
        if (onClick)
            onClick();
    }
};
