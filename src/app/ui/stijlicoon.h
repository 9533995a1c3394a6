#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

// A standard icon of the widget's style whose pictures are read when the
// icon is first drawn or measured, not when it is made: the tool bar of the
// main window gets its icons at once, and their images are decoded after
// the window is on screen. Drawn, it is the style's own icon, pixel for
// pixel. On a screen of more than one device pixel per point the style's
// icon is returned at once.
QIcon UitgesteldStijlIcoon(QStyle::StandardPixmap welk, QWidget *widget);
