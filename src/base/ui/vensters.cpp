#include "base/ui/vensters.h"

#include "base/ui/vormgeving.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

// Maximised, full screen or minimised: the window system gives its size.
bool vasteStaat(const QWidget *venster)
{
    return venster->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

// The window an event is about, when it is one that is placed here: a
// window with a title bar (not a menu, tool tip or pop-up list), not one of
// Qt's message boxes, and not one whose size the window system gives.
QWidget *beheerd(QObject *watched)
{
    if (!watched->isWidgetType())
        return nullptr;
    auto *venster = static_cast<QWidget *>(watched);
    const Qt::WindowType type = venster->windowType();
    if (!venster->isWindow() || (type != Qt::Window && type != Qt::Dialog) || qobject_cast<QMessageBox *>(venster) ||
        vasteStaat(venster))
        return nullptr;
    return venster;
}

bool isDialoog(const QWidget *venster)
{
    return qobject_cast<const QDialog *>(venster) != nullptr;
}

// The kind of dialog a place is remembered for. A named dialog is known by
// its class and name alone: its title may carry what it shows (a member, a
// flight). Two dialogs of one class without a name (the input boxes that Qt
// makes for every question) are told apart by their titles, which are what
// the user knows them by, and fixed texts of the program: the same in every
// run, as the window that opened a dialog need not be.
QString soort(const QWidget *dialoog)
{
    QString sleutel = QString::fromLatin1(dialoog->metaObject()->className()) + QLatin1Char('/') + dialoog->objectName();
    if (dialoog->objectName().isEmpty())
        sleutel += QLatin1Char('/') + dialoog->windowTitle();
    return sleutel;
}

// The window a dialog being shown opens over: the modal dialog the user is
// in, else the active window, else the dialog's parent.
QWidget *opgeroepenDoor(const QWidget *dialoog)
{
    for (QWidget *w : {QApplication::activeModalWidget(), QApplication::activeWindow(),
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

// At least as wide as the whole title needs, widened about its middle, so
// that a window Qt placed itself stays where it put it.
QRect breedGenoegVoorTitel(const QWidget *venster, QRect r)
{
    const int breedte = qMin(qMax(r.width(), Vormgeving::TitelBreedte(venster->windowTitle())), venster->maximumWidth());
    r.setLeft(r.left() - (breedte - r.width()) / 2);
    r.setWidth(breedte);
    return r;
}

// A dialog's first showing: as large as it asks to be, as it will be when it
// is shown again (Qt keeps a window to two thirds of the screen), and centred
// over the window that opened it. Not over its parent: a dialog kept by a
// window below the one in use has the wrong parent to centre over.
QRect gecentreerd(const QWidget *dialoog, QRect r)
{
    r.setSize(r.size().expandedTo(dialoog->sizeHint()).boundedTo(dialoog->maximumSize()));
    const QMargins m = rand(dialoog);
    QRect buiten = r + m;
    if (const QWidget *opener = opgeroepenDoor(dialoog))
        buiten.moveCenter(opener->frameGeometry().center());
    else if (const QScreen *scherm = dialoog->screen())
        buiten.moveCenter(scherm->availableGeometry().center());
    return buiten - m;
}

// A dialog shown again: where it was closed last, larger only where what it
// shows now wants more room (a longer list item, a part shown that was
// hidden).
QRect zoalsLaatst(const QWidget *dialoog, const QRect &laatst)
{
    return {laatst.topLeft(), laatst.size().expandedTo(dialoog->sizeHint())};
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

// What is remembered of a dialog that closes: the size it was given (by the
// user, by its own code), not the size it grew to for what it showed this
// time. A side of exactly what the contents needed keeps the size it had
// before.
QRect teOnthouden(const QWidget *dialoog, const std::optional<QRect> &eerder)
{
    const QRect nu = dialoog->geometry();
    if (!eerder)
        return nu;
    const QSize nodig = dialoog->sizeHint();
    QSize maat = eerder->size();
    if (nu.width() != nodig.width())
        maat.setWidth(nu.width());
    if (nu.height() != nodig.height())
        maat.setHeight(nu.height());
    return {nu.topLeft(), maat};
}

} // namespace

bool Vensterbeheer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!event->spontaneous() && watched->isWidgetType())
            noteerOpener(static_cast<QWidget *>(watched));
        if (QWidget *venster = beheerd(watched)) {
            if (isDialoog(venster) && !event->spontaneous())
                wachtOpVullen(venster);
            else
                plaats(venster);
        } else if (watched->isWindowType() && !m_wachtend.isEmpty()) {
            naHetVullen(watched);
        }
        break;
    case QEvent::Hide:
        vergeetWachtend(watched);
        if (const QWidget *venster = beheerd(watched); venster && isDialoog(venster))
            onthoud(venster);
        if (!event->spontaneous())
            keerTerug(watched);
        break;
    default:
        break;
    }
    return false;
}

// A dialog is placed once its own show handler filled it and its layout
// took the room that needs, so that it opens centred as it is seen. Qt runs
// that handler on the dialog's Show; the window system's window is shown
// after it, and that window's own Show comes just before it is on the
// screen.
void Vensterbeheer::wachtOpVullen(QWidget *dialoog)
{
    // Placed here, not by QDialog's own centring over its parent.
    dialoog->setAttribute(Qt::WA_Moved);
    m_wachtend.append({dialoog, dialoog->pos()});
}

void Vensterbeheer::naHetVullen(const QObject *systeemvenster)
{
    m_wachtend.removeIf([](const Wachtend &w) { return w.dialoog.isNull(); });
    const auto gevonden = std::find_if(m_wachtend.cbegin(), m_wachtend.cend(), [systeemvenster](const Wachtend &w) {
        return w.dialoog->windowHandle() == systeemvenster;
    });
    if (gevonden == m_wachtend.cend())
        return;
    QWidget *dialoog = gevonden->dialoog;
    const QPoint voorHetVullen = gevonden->plaats;
    m_wachtend.erase(gevonden);
    // What the handler filled in a part (a group box) reaches the window's
    // own layout only through the part's posted layout request.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (dialoog->layout())
        dialoog->layout()->activate();
    if (!dialoog->isVisible() || vasteStaat(dialoog))
        return;
    // One that placed itself in its handler stays where it put itself.
    if (dialoog->pos() != voorHetVullen)
        dialoog->setGeometry(opHetScherm(dialoog, dialoog->geometry()));
    else
        plaats(dialoog);
}

void Vensterbeheer::vergeetWachtend(const QObject *dialoog)
{
    if (!m_wachtend.isEmpty())
        m_wachtend.removeIf([dialoog](const Wachtend &w) { return w.dialoog.isNull() || w.dialoog.data() == dialoog; });
}

void Vensterbeheer::plaats(QWidget *venster)
{
    const bool dialoog = isDialoog(venster);
    const auto laatst = dialoog ? m_plaatsen.constFind(soort(venster)) : m_plaatsen.constEnd();
    QRect r;
    if (laatst != m_plaatsen.constEnd()) {
        r = zoalsLaatst(venster, *laatst);
    } else {
        r = breedGenoegVoorTitel(venster, venster->geometry());
        if (dialoog)
            r = gecentreerd(venster, r);
    }
    if (dialoog || r != venster->geometry())
        venster->setGeometry(opHetScherm(venster, r));
}

void Vensterbeheer::onthoud(const QWidget *dialoog)
{
    const QString sleutel = soort(dialoog);
    const auto eerder = m_plaatsen.constFind(sleutel);
    m_plaatsen.insert(
        sleutel, teOnthouden(dialoog, eerder == m_plaatsen.constEnd() ? std::nullopt : std::optional<QRect>(*eerder)));
}

void Vensterbeheer::noteerOpener(QWidget *dialoog)
{
    if (!dialoog->isWindow() || !isDialoog(dialoog))
        return;
    if (QWidget *opener = opgeroepenDoor(dialoog))
        m_openers.insert(dialoog, {opener, opener->focusWidget()});
    else
        m_openers.remove(dialoog);
}

void Vensterbeheer::keerTerug(const QObject *dialoog)
{
    const auto gevonden = m_openers.constFind(dialoog);
    if (gevonden == m_openers.constEnd())
        return;
    const Opener opener = *gevonden;
    m_openers.erase(gevonden);
    if (!opener.venster)
        return;
    // Once the code that opened the dialog has gone on, as a window system
    // hands the activation back: that code may have put the focus elsewhere
    // in the window, or opened the next dialog, which then has the say; so
    // has another window the user went to.
    QTimer::singleShot(0, opener.venster, [opener]() {
        QWidget *venster = opener.venster;
        if (!venster || !venster->isVisible())
            return;
        const QWidget *modaal = QApplication::activeModalWidget();
        const QWidget *actief = QApplication::activeWindow();
        if ((modaal && modaal != venster) || (actief && actief != venster && actief->isVisible()))
            return;
        if (actief != venster) {
            venster->activateWindow();
            QApplication::setActiveWindow(venster);
        }
        QWidget *focus = opener.focus;
        const QWidget *nu = venster->focusWidget();
        if ((!nu || !nu->isVisible()) && focus && focus->window() == venster && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    });
}
