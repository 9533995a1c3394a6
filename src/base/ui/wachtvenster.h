#pragma once

#include "base/launcher.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

// The desktop's window while an outside program runs: a modal progress
// window with the program's text and "Stoppen". It appears only when the
// program takes longer than a moment, so that the short runs of the
// calculator do not flash a window.
class WachtVenster : public ProgrammaWachter
{
public:
    WachtVenster() = default;
    ~WachtVenster() override;
    WachtVenster(const WachtVenster &) = delete;
    WachtVenster &operator=(const WachtVenster &) = delete;

    void begin(const QString &omschrijving) override;
    void voortgang(qint64 gedaan, qint64 totaal) override;
    bool stoppen() override;
    void einde() override;

    // After how long the window appears (milliseconds).
    static constexpr int kVertraging = 400;

private:
    QPointer<QProgressDialog> m_venster;
    QElapsedTimer m_klok;
};
