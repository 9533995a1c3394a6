#pragma once

#include "base/messages.h"

#include <QStatusBar>

// The status text of a maintenance dialog as the progress of its work; the
// bar is redrawn at once, as the work blocks the screen until it is done.
class StatusVoortgang : public ProgressSink
{
public:
    explicit StatusVoortgang(QStatusBar *balk) : m_balk(balk) {}
    void status(const QString &text) override
    {
        m_balk->showMessage(text);
        m_balk->repaint();
    }
    void progress(qint64, qint64) override {}

private:
    QStatusBar *m_balk;
};

// The one-panel status bar of a maintenance dialog.
inline QStatusBar *maakStatusbalk(QWidget *ouder, int breedte = 360)
{
    auto *balk = new QStatusBar(ouder);
    balk->setObjectName(QStringLiteral("StatusBar1"));
    balk->setSizeGripEnabled(false);
    balk->setMinimumWidth(breedte);
    return balk;
}
