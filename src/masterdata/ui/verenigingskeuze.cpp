/*
 * Tells whether an event counts as a wish to choose.
 */
#include "masterdata/ui/verenigingskeuze.h"

#include <QKeyEvent>

bool IsKiesgebaar(const QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    // Tab yields a control character and the arrows no text.
    const QString tekst = static_cast<const QKeyEvent *>(event)->text();
    return !tekst.isEmpty() && tekst[0].isPrint();
}
