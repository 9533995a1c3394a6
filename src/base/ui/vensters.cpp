#include "base/ui/vensters.h"

#include "base/ui/vormgeving.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

QString sleutel(const QWidget *venster)
{
    return QString::fromLatin1(venster->metaObject()->className()) + QLatin1Char('/') + venster->objectName();
}

// The window a dialog being shown opens over: the modal dialog the user is
// in, else the active window, else the dialog's parent.
const QWidget *opgeroepenDoor(const QWidget *dialoog)
{
    for (const QWidget *w : {QApplication::activeModalWidget(), QApplication::activeWindow(),
                             dialoog->parentWidget() ? dialoog->parentWidget()->window() : nullptr})
        if (w && w != dialoog && w->isVisible())
            return w;
    return nullptr;
}

// The title bar and border the window manager puts around a window; an
// estimate before it framed the window.
QMargins rand(const QWidget *venster)
{
    const QRect binnen = venster->geometry(), buiten = venster->frameGeometry();
    const QMargins m(binnen.left() - buiten.left(), binnen.top() - buiten.top(), buiten.right() - binnen.right(),
                     buiten.bottom() - binnen.bottom());
    if (!m.isNull())
        return m;
    const int kant = venster->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return {kant, venster->style()->pixelMetric(QStyle::PM_TitleBarHeight) + kant, kant, kant};
}

// The geometry r (inside the frame) made to fit the screen the window
// opens on, frame included: smaller where the window's least size allows,
// then moved onto the screen.
QRect opHetScherm(const QWidget *venster, QRect r)
{
    const QScreen *scherm = venster->screen();
    if (!scherm)
        return r;
    const QRect vrij = scherm->availableGeometry() - rand(venster);
    const QSize minst = venster->minimumSize().expandedTo(venster->minimumSizeHint());
    r.setWidth(qMax(qMin(r.width(), vrij.width()), minst.width()));
    r.setHeight(qMax(qMin(r.height(), vrij.height()), minst.height()));
    r.moveLeft(qMax(vrij.left(), qMin(r.left(), vrij.right() + 1 - r.width())));
    r.moveTop(qMax(vrij.top(), qMin(r.top(), vrij.bottom() + 1 - r.height())));
    return r;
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
    // A dialog is placed once its own show handler filled it and its layout
    // took the room that needs, so that it opens centred as it is seen: the
    // handler runs here, and the event goes no further. One that placed
    // itself there stays where it put itself.
    bool gedaan = false;
    if (dialoog && !event->spontaneous()) {
        const QPoint eerder = venster->pos();
        // Placed here, not by QDialog's own centring over its parent.
        venster->setAttribute(Qt::WA_Moved);
        static_cast<QObject *>(venster)->event(event);
        gedaan = true;
        // What the handler filled in a part (a group box) reaches the
        // window's own layout only through the part's posted layout request.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (venster->layout())
            venster->layout()->activate();
        if (!venster->isVisible() ||
            (venster->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            return true;
        if (venster->pos() != eerder) {
            venster->setGeometry(opHetScherm(venster, venster->geometry()));
            return true;
        }
    }
    const auto plaats = m_plaatsen.constFind(sleutel(venster));
    const bool bekend = dialoog && plaats != m_plaatsen.constEnd();
    QRect r = venster->geometry();
    if (bekend) {
        // Larger only where what it shows now wants more room (a longer
        // list item, a part shown that was hidden).
        r = QRect(plaats->topLeft(), plaats->size().expandedTo(venster->sizeHint()));
    } else {
        // Widened about its middle, so that a window Qt placed itself stays
        // where it put it.
        const int breedte = qMin(qMax(r.width(), Vormgeving::TitelBreedte(venster->windowTitle())),
                                 venster->maximumWidth());
        r.setLeft(r.left() - (breedte - r.width()) / 2);
        r.setWidth(breedte);
    }
    if (dialoog && !bekend) {
        // As large as it asks to be, as it will be when it is shown again:
        // Qt keeps a window to two thirds of the screen.
        r.setSize(r.size().expandedTo(venster->sizeHint()).boundedTo(venster->maximumSize()));
        // Not over its parent: a dialog kept by a window below the one in
        // use has the wrong parent to centre over.
        const QMargins m = rand(venster);
        QRect buiten = r + m;
        if (const QWidget *opener = opgeroepenDoor(venster))
            buiten.moveCenter(opener->frameGeometry().center());
        else if (const QScreen *scherm = venster->screen())
            buiten.moveCenter(scherm->availableGeometry().center());
        r = buiten - m;
    }
    if (dialoog || r != venster->geometry())
        venster->setGeometry(opHetScherm(venster, r));
    return gedaan;
}
