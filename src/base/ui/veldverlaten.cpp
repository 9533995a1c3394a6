#include "base/ui/veldverlaten.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The edit that takes what is typed in the widget that has the focus.
QLineEdit *invoerVan(QWidget *widget)
{
    if (auto *lijst = qobject_cast<QComboBox *>(widget))
        return lijst->lineEdit();
    return qobject_cast<QLineEdit *>(widget);
}

} // namespace

void VeldVerlaten::bij(QWidget *veld, std::function<bool()> check)
{
    m_velden.append({veld, std::move(check)});
    veld->installEventFilter(this);
}

const VeldVerlaten::Veld *VeldVerlaten::zoek(QObject *widget) const
{
    for (const Veld &v : m_velden)
        if (v.widget == widget)
            return &v;
    return nullptr;
}

bool VeldVerlaten::voerUit(const Veld &veld, bool metToetsen)
{
    if (m_open == veld.widget)
        m_open = nullptr;
    m_wachtend.removeAll(veld.widget);
    // The check runs after the focus moved on, and may fill or show again
    // the field the user is now in, which puts its cursor at the end. Reached
    // by Tab, that field had its whole text selected (or nothing in it), or
    // with an input mask its cursor on the first place to type: it gets that
    // back, so that what is typed next replaces its text rather than being
    // added to it or refused by a full field.
    const QPointer<QLineEdit> naar = metToetsen ? invoerVan(QApplication::focusWidget()) : nullptr;
    const bool heel = naar && naar->selectedText() == naar->text();
    const QString voor = naar ? naar->text() : QString();
    const int cursor = naar ? naar->cursorPosition() : 0;
    if (veld.check()) {
        if (!naar || !naar->hasFocus())
            return true;
        if (heel && !naar->text().isEmpty() && (naar->text() != voor || !naar->hasSelectedText()))
            naar->selectAll();
        else if (!heel && !naar->hasSelectedText() && naar->cursorPosition() != cursor)
            naar->setCursorPosition(cursor);
        return true;
    }
    // Back into the field as if it had never been left: the field the focus
    // had gone to is not checked.
    veld.widget->setFocus(Qt::OtherFocusReason);
    m_wachtend.clear();
    m_open = veld.widget;
    return false;
}

bool VeldVerlaten::Verlaat()
{
    const Veld *veld = zoek(m_open);
    return !veld || voerUit(*veld, false);
}

bool VeldVerlaten::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (zoek(watched))
            m_open = static_cast<QWidget *>(watched);
    } else if (event->type() == QEvent::FocusOut) {
        const auto *focus = static_cast<QFocusEvent *>(event);
        // Another window (a message box) or a menu took the focus: the user
        // has not left the field.
        if (focus->reason() == Qt::ActiveWindowFocusReason || focus->reason() == Qt::PopupFocusReason)
            return false;
        QWidget *nieuw = QApplication::focusWidget();
        if (m_open == watched && !m_ok.contains(nieuw)) {
            if (m_annuleer.contains(nieuw)) {
                m_open = nullptr;
            } else {
                QWidget *veld = static_cast<QWidget *>(watched);
                const bool metToetsen = focus->reason() == Qt::TabFocusReason ||
                                        focus->reason() == Qt::BacktabFocusReason ||
                                        focus->reason() == Qt::ShortcutFocusReason;
                m_open = nullptr;
                m_wachtend.append(veld);
                QTimer::singleShot(0, this, [this, veld = QPointer<QWidget>(veld), metToetsen]() {
                    // A dialog that closed meanwhile checks nothing more.
                    if (!veld || !m_wachtend.contains(veld.data()) || !veld->isVisible()) {
                        m_wachtend.removeAll(veld.data());
                        return;
                    }
                    if (const Veld *v = zoek(veld.data()))
                        voerUit(*v, metToetsen);
                });
            }
        }
    }
    return false;
}
