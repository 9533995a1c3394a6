#pragma once

class QEvent;

// A club field that is not typed into opens the club picker on a click or
// on a typed character (not on Tab or the arrow keys, which move on).
bool IsKiesgebaar(const QEvent *event);
