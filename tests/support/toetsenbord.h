#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Types keys into whichever widget has the focus, one by one, as a user does
// on the keyboard: what each key set going (a check after a field was left,
// a box that moved on) has run before the next key. "\t" is Tab, "\n" is
// Enter, "↑" and "↓" are the arrow keys; every other character is typed.
inline void typToetsen(const QString &toetsen)
{
    for (const QChar c : toetsen) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus) {
            ADD_FAILURE() << "no widget has the focus for the key " << QString(c).toStdString();
            return;
        }
        switch (c.unicode()) {
        case u'\t':
            QTest::keyClick(focus, Qt::Key_Tab);
            break;
        case u'\n':
            QTest::keyClick(focus, Qt::Key_Return);
            break;
        case u'↑':
            QTest::keyClick(focus, Qt::Key_Up);
            break;
        case u'↓':
            QTest::keyClick(focus, Qt::Key_Down);
            break;
        default:
            QTest::keyClicks(focus, QString(c));
            break;
        }
        QApplication::processEvents();
    }
}
