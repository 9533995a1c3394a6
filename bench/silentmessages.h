#pragma once

#include "base/messages.h"

// Counts what would have been shown; a benchmark that shows anything failed.
class SilentMessages : public MessageService
{
public:
    int shown = 0;
    void showMessage(const QString &) override { ++shown; }
    Button ask(const QString &, const QString &, Kind, Buttons, Button) override
    {
        ++shown;
        return Ok;
    }
    bool input(const QString &, const QString &, QString &) override { return false; }
};
