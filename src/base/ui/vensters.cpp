#include "base/ui/vensters.h"

#include "base/ui/vormgeving.h"

#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace {

QString sleutel(const QWidget *venster)
{
    return QString::fromLatin1(venster->metaObject()->className()) + QLatin1Char('/') + venster->objectName();
}

} // namespace

bool Vensterbeheer::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type soort = event->type();
    if ((soort != QEvent::Show && soort != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto *venster = static_cast<QWidget *>(watched);
    // Windows with a title bar only: not menus, tool tips or pop-up lists.
    const Qt::WindowType type = venster->windowType();
    if (!venster->isWindow() || (type != Qt::Window && type != Qt::Dialog) || qobject_cast<QMessageBox *>(venster))
        return false;
    if (venster->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return false;
    const bool dialoog = qobject_cast<QDialog *>(venster) != nullptr;

    if (soort == QEvent::Hide) {
        if (!dialoog)
            return false;
        // The size it was given (by the user, by its own code), not the size
        // it grew to for what it showed this time: a side of exactly what
        // the contents needed keeps the size it had before.
        const QRect nu = venster->geometry();
        const QSize nodig = venster->sizeHint();
        const auto eerder = m_plaatsen.constFind(sleutel(venster));
        QSize maat = eerder == m_plaatsen.constEnd() ? nu.size() : eerder->size();
        if (nu.width() != nodig.width() || eerder == m_plaatsen.constEnd())
            maat.setWidth(nu.width());
        if (nu.height() != nodig.height() || eerder == m_plaatsen.constEnd())
            maat.setHeight(nu.height());
        m_plaatsen.insert(sleutel(venster), QRect(nu.topLeft(), maat));
        return false;
    }
    if (const auto plaats = m_plaatsen.constFind(sleutel(venster)); dialoog && plaats != m_plaatsen.constEnd()) {
        // Larger only where what it shows now wants more room (a longer
        // list item, a part shown that was hidden).
        venster->setGeometry(QRect(plaats->topLeft(), plaats->size().expandedTo(venster->sizeHint())));
    } else {
        // The first showing of a dialog: Qt centred it over its parent; it
        // stays centred when it widens for its title.
        const int nodig = Vormgeving::TitelBreedte(venster->windowTitle());
        const int breedte = qMin(qMax(venster->width(), nodig), venster->maximumWidth());
        if (breedte > venster->width()) {
            QRect r = venster->geometry();
            r.setLeft(r.left() - (breedte - r.width()) / 2);
            r.setWidth(breedte);
            // On the screen still, with room for the frame.
            if (const QScreen *scherm = venster->screen()) {
                const QRect vrij = scherm->availableGeometry().adjusted(8, 8, -8, -8);
                r.moveLeft(qMax(vrij.left(), qMin(r.left(), vrij.right() + 1 - r.width())));
                r.moveTop(qMax(vrij.top(), r.top()));
            }
            venster->setGeometry(r);
        }
    }
    return false;
}
