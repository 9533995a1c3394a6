#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QStyle>

class QWidget;

// A standard icon of the widget's style whose pictures are read when the
// icon is first drawn or measured, not when it is made: the tool bar of the
// main window gets its icons at once, and their images are decoded after
// the window is on screen. Drawn, it is the style's own icon, pixel for
// pixel. On a screen of more than one device pixel per point the style's
// icon is returned at once.
QIcon UitgesteldStijlIcoon(QStyle::StandardPixmap welk, QWidget *widget);

// The program's style: the system's own in everything, but that the icon of
// the button that shows what does not fit in a menu bar or tool bar is read
// when that button is first drawn. Every menu bar and tool bar makes one,
// and most never show it; reading it would load the image readers at start.
class UitstelStijl : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap welk, const QStyleOption *optie = nullptr,
                       const QWidget *widget = nullptr) const override;
};
