#include "base/ui/widgetmessages.h"

#include "base/ui/vormgeving.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace {

QMessageBox::StandardButtons toStandard(MessageService::Buttons buttons)
{
    QMessageBox::StandardButtons out;
    if (buttons & MessageService::Ok)
        out |= QMessageBox::Ok;
    if (buttons & MessageService::Cancel)
        out |= QMessageBox::Cancel;
    if (buttons & MessageService::Yes)
        out |= QMessageBox::Yes;
    if (buttons & MessageService::No)
        out |= QMessageBox::No;
    if (buttons & MessageService::Abort)
        out |= QMessageBox::Abort;
    if (buttons & MessageService::Retry)
        out |= QMessageBox::Retry;
    if (buttons & MessageService::Ignore)
        out |= QMessageBox::Ignore;
    return out ? out : QMessageBox::StandardButtons(QMessageBox::Ok);
}

MessageService::Button fromStandard(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageService::Ok;
    case QMessageBox::Cancel:
        return MessageService::Cancel;
    case QMessageBox::Yes:
        return MessageService::Yes;
    case QMessageBox::No:
        return MessageService::No;
    case QMessageBox::Abort:
        return MessageService::Abort;
    case QMessageBox::Retry:
        return MessageService::Retry;
    case QMessageBox::Ignore:
        return MessageService::Ignore;
    default:
        return MessageService::Cancel;
    }
}

QMessageBox::Icon toIcon(MessageService::Kind kind)
{
    switch (kind) {
    case MessageService::Kind::Information:
        return QMessageBox::Information;
    case MessageService::Kind::Warning:
        return QMessageBox::Warning;
    case MessageService::Kind::Error:
        return QMessageBox::Critical;
    case MessageService::Kind::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// The width a box needs so that its text fits the screen's height: none
// for a text that fits at the width a box wraps it at by itself (about 500
// pixels less its icon). A longer text (a list of what an operation left
// out) is wrapped at the widest the box wraps words at instead: the
// screen's width less 480 pixels, at most 1000, the whole screen on one of
// 1024 pixels or less (Qt's limits; past them a box breaks words anywhere).
int breedteVoor(const QMessageBox &box, const QGridLayout *grid, const QString &text)
{
    const QScreen *scherm = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!scherm)
        return 0;
    const QSize vrij = scherm->availableGeometry().size();
    // What the box holds besides its text: the title bar, the margins and
    // the row of buttons.
    constexpr int kRand = 200, kSmal = 400;
    const QFontMetrics maat(box.font());
    const int hoog = maat.boundingRect(QRect(0, 0, kSmal, 1 << 24), Qt::TextWordWrap | Qt::TextExpandTabs, text).height();
    if (hoog + kRand <= vrij.height())
        return 0;
    const int breedst = vrij.width() <= 1024 ? vrij.width() : std::min(vrij.width() - 480, 1000);
    const QMargins marge = grid->contentsMargins();
    return breedst - marge.left() - marge.right();
}

} // namespace

void WidgetMessages::showMessage(const QString &text)
{
    ask(text, QApplication::applicationName(), Kind::Plain, Ok, Ok);
}

MessageService::Button WidgetMessages::ask(const QString &text, const QString &title, Kind kind, Buttons buttons,
                                           Button defaultButton)
{
    QMessageBox box(toIcon(kind), title, text, toStandard(buttons), m_parent);
    box.setTextFormat(Qt::PlainText);
    // A box sizes itself to its text; a title longer than the text would be
    // cut in the title bar.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(std::max(Vormgeving::TitelBreedte(title), breedteVoor(box, grid, text)), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    if (defaultButton != NoButton)
        box.setDefaultButton(static_cast<QMessageBox::StandardButton>(toStandard(defaultButton).toInt()));
    return fromStandard(box.exec());
}

bool WidgetMessages::input(const QString &title, const QString &prompt, QString &value)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = typed;
    return ok;
}
