#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

// Boxes that move the focus on by themselves once they are full (a day, a
// month, a member number). A secretary who types the whole value and then
// Tab, out of habit, means to leave the full box, not the next one: the
// first key typed in the box the focus moved on to is a Tab, it is taken as
// that move and swallowed. Any other key, a click or the focus leaving the
// box ends this.
namespace Doorschuiven {

// Moves the focus to naar as a box that just filled up does.
void Verder(QWidget *naar);

// van moves on to naar when the user types its lengte-th character.
void BijVol(QLineEdit *van, int lengte, QWidget *naar);

} // namespace Doorschuiven
