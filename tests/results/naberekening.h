#pragma once

#include "results/ui/fmuitslag.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Waits, inside the window's own event loop, until it has computed, then
// lets check look at it and closes it.
inline void naBerekening(QWidget *ouder, const std::function<void(TfmUitslag &)> &check)
{
    auto *klok = new QTimer;
    auto *tijd = new QElapsedTimer;
    tijd->start();
    QObject::connect(klok, &QTimer::timeout, [=]() {
        auto *venster = ouder ? ouder->findChild<TfmUitslag *>()
                              : qobject_cast<TfmUitslag *>(QApplication::activeModalWidget());
        const bool klaar = venster && venster->isVisible() && venster->IsBerekend();
        if (!klaar && tijd->elapsed() < 60000)
            return;
        klok->stop();
        klok->deleteLater();
        delete tijd;
        if (!klaar) {
            ADD_FAILURE() << "the result window did not compute";
            if (venster)
                venster->reject();
            return;
        }
        check(*venster);
        venster->accept();
    });
    klok->start(20);
}

// The texts of column k of a grid, top to bottom.
inline QStringList kolom(QTableView *grid, int k)
{
    QStringList uit;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        uit << grid->model()->index(r, k).data().toString();
    return uit;
}
