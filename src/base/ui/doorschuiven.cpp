/*
 * Moves the focus on from a full box and swallows a Tab when that is the next key pressed. BijVol
 * calls Verder, which arms an event filter living as a child of the box.
 */
#include "base/ui/doorschuiven.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

// Watches the box the focus moved on to, until the first key.
class TabNaVol : public QObject
{
public:
    explicit TabNaVol(QWidget *box) : QObject(box) { box->installEventFilter(this); }

    void wacht() { m_wacht = true; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!m_wacht)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            m_wacht = false;
            const auto *toets = static_cast<QKeyEvent *>(event);
            // Waiting has ended by now, so a second Tab moves on as usual; Ctrl+Tab passes
            // through.
            return toets->key() == Qt::Key_Tab && !(toets->modifiers() & ~Qt::KeypadModifier);
        }
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            m_wacht = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_wacht = false;
};

} // namespace

namespace Doorschuiven {

void Verder(QWidget *naar)
{
    // An editable list takes its keys through its own edit.
    QWidget *doel = naar->focusProxy() ? naar->focusProxy() : naar;
    TabNaVol *wacht = nullptr;
    for (QObject *kind : doel->children())
        if ((wacht = dynamic_cast<TabNaVol *>(kind)))
            break;
    // One filter per box is reused, so repeated moves don't stack them.
    if (!wacht)
        wacht = new TabNaVol(doel);
    // Arming comes after the move and only if the focus arrived; otherwise a disabled box would
    // swallow a later Tab.
    naar->setFocus(Qt::TabFocusReason);
    if (doel->hasFocus() || naar->hasFocus())
        wacht->wacht();
}

void BijVol(QLineEdit *van, int lengte, QWidget *naar)
{
    // textEdited stays silent on setText, so filling the box from code moves nothing.
    QObject::connect(van, &QLineEdit::textEdited, naar, [van, lengte, naar](const QString &tekst) {
        if (van->hasFocus() && tekst.size() == lengte)
            Verder(naar);
    });
}

} // namespace Doorschuiven
