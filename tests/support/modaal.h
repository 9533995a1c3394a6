#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

// Makes the window the active one again after a dialog over it closed: the
// offscreen platform does not always hand the activation back.
inline void activeer(QWidget *venster)
{
    venster->activateWindow();
    QApplication::setActiveWindow(venster);
}

// Runs doe on the next modal dialog of class T once it shows: a dialog
// under test that opens another one modally waits in that dialog's event
// loop, from which the driver runs.
template <class T>
void opModaal(std::function<void(T &)> doe)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, doe]() {
        auto *dialoog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialoog || !dialoog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        // The offscreen platform does not always hand the activation over
        // from the window below.
        activeer(dialoog);
        doe(*dialoog);
    });
    timer->start();
}

// Runs doe on the dialog of class T that open shows modally, and cancels the
// dialog when doe left it open, so that no test waits for ever. False when
// open showed no such dialog.
template <class T>
bool inModaal(const std::function<void()> &open, std::function<void(T &)> doe)
{
    bool gezien = false;
    opModaal<T>([&gezien, doe](T &dialoog) {
        gezien = true;
        doe(dialoog);
        if (dialoog.isVisible())
            dialoog.reject();
    });
    open();
    return gezien;
}
