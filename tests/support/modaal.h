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
