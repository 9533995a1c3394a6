#pragma once

#include "base/messages.h"

#include <QApplication>
#include <QStatusBar>

// The status text of a maintenance dialog as the progress of its work; the
// bar is redrawn at once, as the work blocks the screen until it is done.
// Waiting work shows the hourglass. A dialog without a status bar passes
// none and gets only the hourglass.
class StatusVoortgang : public ProgressSink
{
public:
    explicit StatusVoortgang(QStatusBar *balk) : m_balk(balk) {}
    void status(const QString &text) override
    {
        if (!m_balk)
            return;
        m_balk->showMessage(text);
        m_balk->repaint();
    }
    void progress(qint64, qint64) override {}
    void busy(bool aan) override
    {
        if (aan) {
            ++m_wachtend;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (m_wachtend > 0) {
            --m_wachtend;
            QApplication::restoreOverrideCursor();
        }
    }

private:
    QStatusBar *m_balk;
    int m_wachtend = 0;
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
