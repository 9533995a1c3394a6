#pragma once

// What a user would find wrong in a window at a glance: a text cut off by
// the widget that shows it, a grid column headed by a field name, a title
// too long for the window. Used by the tests that walk the dialogs.

#include "base/tablemodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace schermcontrole {

// The widest line of a text as the widget's font draws it; "&" marks a
// shortcut and takes no room.
inline int breedte(const QWidget *w, QString tekst, bool snelToets = true)
{
    if (snelToets)
        tekst.replace(QRegularExpression(QStringLiteral("&(?!&)")), QString());
    int b = 0;
    for (const QString &regel : tekst.split(QLatin1Char('\n')))
        b = qMax(b, w->fontMetrics().horizontalAdvance(regel));
    return b;
}

inline QString naam(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

// A field name shown as if it were a caption: a column without a title of
// its own whose field name is not a plain word ("SerienummerKlok",
// "LL_Naam", "Telefoon1"). A poule column's "P1" to "P32" is the heading the
// statements print over it.
inline bool isVeldnaam(const QString &kop, const QString &veld)
{
    static const QRegularExpression woord(QStringLiteral("^[A-Z]?[a-z]+$"));
    static const QRegularExpression poule(QStringLiteral("^P([1-9]|[12][0-9]|3[0-2])$"));
    return kop == veld && !woord.match(veld).hasMatch() && !poule.match(veld).hasMatch();
}

// The texts of the window and its widgets shown cut off, each as "class
// name: text (needs n, has m)", and the grid columns headed by a field name.
inline QStringList gebreken(QWidget *venster)
{
    QStringList uit;
    auto meld = [&uit](const QWidget *w, const QString &tekst, int nodig, int ruimte) {
        if (nodig > ruimte)
            uit << QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(naam(w), tekst).arg(nodig).arg(ruimte);
    };
    // Shown in this window: not a widget of a dialog kept as its child.
    auto zichtbaar = [venster](const QWidget *w) {
        return w->window() == venster->window() && w->isVisibleTo(venster) && w->width() > 0;
    };

    if (venster->isWindow() && !(venster->windowState() & Qt::WindowMaximized)) {
        static const QRegularExpression vormnaam(QStringLiteral("^T?fm[A-Z]"));
        if (venster->windowTitle().trimmed().isEmpty())
            uit << naam(venster) + QStringLiteral(": no title");
        else if (vormnaam.match(venster->windowTitle()).hasMatch())
            uit << naam(venster) + QStringLiteral(": titled by its name \"%1\"").arg(venster->windowTitle());
        QFont vet = QApplication::font();
        vet.setBold(true);
        meld(venster, venster->windowTitle(), QFontMetrics(vet).horizontalAdvance(venster->windowTitle()) + 100,
             venster->width());
    }
    for (QLabel *l : venster->findChildren<QLabel *>()) {
        if (!zichtbaar(l) || l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        int ruimte = l->contentsRect().width() - 2 * l->margin();
        if (l->indent() > 0)
            ruimte -= l->indent();
        else if (l->indent() < 0 && l->frameWidth() > 0)
            ruimte -= l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        meld(l, l->text(), breedte(l, l->text(), l->buddy() != nullptr), ruimte);
    }
    for (QAbstractButton *b : venster->findChildren<QAbstractButton *>()) {
        if (!zichtbaar(b) || b->text().isEmpty())
            continue;
        const int icoon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QRect inhoud;
        if (qobject_cast<QPushButton *>(b))
            inhoud = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        else if (qobject_cast<QCheckBox *>(b))
            inhoud = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
        else if (qobject_cast<QRadioButton *>(b))
            inhoud = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
        else if (auto *t = qobject_cast<QToolButton *>(b); t && t->toolButtonStyle() != Qt::ToolButtonIconOnly)
            inhoud = b->rect().adjusted(3, 0, -3, 0);
        else
            continue;
        const bool onder = qobject_cast<QToolButton *>(b) &&
                           static_cast<QToolButton *>(b)->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
        meld(b, b->text(), breedte(b, b->text()) + (onder ? 0 : icoon), inhoud.width());
    }
    for (QGroupBox *g : venster->findChildren<QGroupBox *>()) {
        if (!zichtbaar(g) || g->title().isEmpty())
            continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        meld(g, g->title(), label.left() + breedte(g, g->title()), g->width());
    }
    for (QComboBox *c : venster->findChildren<QComboBox *>()) {
        if (!zichtbaar(c))
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const int ruimte = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() -
                           4;
        for (int i = 0; i < c->count(); ++i)
            meld(c, c->itemText(i), breedte(c, c->itemText(i), false), ruimte);
    }
    for (QListView *lijst : venster->findChildren<QListView *>()) {
        // The drop-down list of a combo box is a window of its own.
        if (!zichtbaar(lijst) || !lijst->model() || lijst->viewMode() != QListView::ListMode)
            continue;
        const int ruimte = lijst->viewport()->width() - 2 * lijst->spacing();
        for (int r = 0; r < lijst->model()->rowCount(lijst->rootIndex()); ++r) {
            const QModelIndex i = lijst->model()->index(r, lijst->modelColumn(), lijst->rootIndex());
            const QString tekst = i.data().toString();
            // The text with the margins a list draws either side of it.
            const int marge = 2 * (lijst->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lijst) + 1);
            meld(lijst, tekst, breedte(lijst, tekst, false) + marge, ruimte);
        }
    }
    for (QTabBar *t : venster->findChildren<QTabBar *>()) {
        if (!zichtbaar(t))
            continue;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i))
                meld(t, t->tabText(i), breedte(t, t->tabText(i)), t->tabRect(i).width() - 8);
    }
    for (QTableView *grid : venster->findChildren<QTableView *>()) {
        QHeaderView *kop = grid->horizontalHeader();
        if (!zichtbaar(grid) || !grid->model() || kop->isHidden())
            continue;
        const auto *tabel = qobject_cast<const TableModel *>(grid->model());
        const int marge = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kop);
        for (int k = 0; k < grid->model()->columnCount(); ++k) {
            if (kop->isSectionHidden(k))
                continue;
            const QString tekst = grid->model()->headerData(k, Qt::Horizontal).toString();
            meld(kop, tekst, kop->fontMetrics().horizontalAdvance(tekst) + marge, kop->sectionSize(k));
            if (tabel && isVeldnaam(tekst, tabel->columns().value(k)))
                uit << QStringLiteral("%1: column headed by the field name \"%2\"").arg(naam(grid), tekst);
        }
    }
    return uit;
}

// Walks the dialogs a user reaches from a window: the ones an action opens,
// and the ones their buttons open in turn, a few levels deep. Each dialog
// is looked at (gebreken) and closed again; what was found is kept per
// dialog class, with the dialogs that opened elsewhere than the first time.
struct Wandeling
{
    int diepste = 3;
    std::map<QString, QStringList> fouten; // per dialog class
    std::map<QString, QRect> plaatsen;     // where each dialog opened first
    QStringList verschoven;
    std::set<QString> doorlopen; // the dialogs whose buttons were clicked, by class and title
    QList<QWidget *> open;       // the dialogs shown now, outermost first

    void bekijk(QWidget *dialoog)
    {
        const QString klasse = QString::fromLatin1(dialoog->metaObject()->className());
        if (klasse.startsWith('Q'))
            return;
        QStringList &lijst = fouten[klasse];
        for (const QString &f : gebreken(dialoog))
            if (!lijst.contains(f))
                lijst << f;
        if (dialoog->windowState() & Qt::WindowMaximized)
            return;
        const QString sleutel = klasse + " " + dialoog->windowTitle();
        const auto [plaats, nieuw] = plaatsen.try_emplace(sleutel, dialoog->geometry());
        // A dialog grows only where its contents of the moment want more room.
        const QSize nodig = plaats->second.size().expandedTo(dialoog->sizeHint());
        const QRect eerst = plaats->second, nu = dialoog->geometry();
        if (!nieuw && (eerst.topLeft() != nu.topLeft() || nu.size() != nodig))
            verschoven << QStringLiteral("%1: %2,%3 %4x%5, then %6,%7 %8x%9")
                              .arg(sleutel)
                              .arg(eerst.x())
                              .arg(eerst.y())
                              .arg(eerst.width())
                              .arg(eerst.height())
                              .arg(nu.x())
                              .arg(nu.y())
                              .arg(nu.width())
                              .arg(nu.height());
    }

    // The buttons of a dialog that lead elsewhere: not the ones that close it.
    static QList<QAbstractButton *> knoppen(QWidget *dialoog)
    {
        static const QStringList sluitend = {"OK", "Annuleren", "Sluiten", "Afsluiten"};
        QList<QAbstractButton *> uit;
        for (QAbstractButton *k : dialoog->findChildren<QAbstractButton *>()) {
            if (k->objectName().isEmpty() || k->window() != dialoog || !k->isVisibleTo(dialoog) || !k->isEnabled() ||
                !(qobject_cast<QPushButton *>(k) || qobject_cast<QToolButton *>(k)))
                continue;
            const auto *p = qobject_cast<QPushButton *>(k);
            if ((p && p->isDefault()) || sluitend.contains(k->text().remove('&')))
                continue;
            uit << k;
        }
        return uit;
    }

    // The items of a dialog's own menu bar, under menus that are reachable.
    static QList<QAction *> menuItems(QWidget *dialoog)
    {
        QList<QAction *> uit;
        const std::function<void(const QList<QAction *> &)> loop = [&](const QList<QAction *> &acties) {
            for (QAction *a : acties) {
                if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                    continue;
                if (a->menu())
                    loop(a->menu()->actions());
                else
                    uit << a;
            }
        };
        for (QMenuBar *balk : dialoog->findChildren<QMenuBar *>())
            if (balk->window() == dialoog)
                loop(balk->actions());
        return uit;
    }

    // Handles the dialogs that open at this depth until the timer is
    // deleted (by whoever started the action that opens them).
    QTimer *wachtOp(int diepte)
    {
        auto *timer = new QTimer;
        timer->setInterval(2);
        QObject::connect(timer, &QTimer::timeout, [this, diepte]() {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            QWidget *dialoog = QApplication::activeModalWidget();
            if (!dialoog || open.contains(dialoog) || !dialoog->isVisible())
                return;
            open << dialoog;
            QPointer<QWidget> bewaakt(dialoog);
            bekijk(dialoog);
            const QString klasse = QString::fromLatin1(dialoog->metaObject()->className());
            // Qt's own dialogs (a file dialog) are not walked.
            if (diepte < diepste && !klasse.startsWith('Q') &&
                doorlopen.insert(klasse + " " + dialoog->windowTitle()).second) {
                for (const QPointer<QAbstractButton> knop : knoppen(dialoog)) {
                    if (!bewaakt || !dialoog->isVisible())
                        break;
                    if (!knop || !knop->isVisible() || !knop->isEnabled())
                        continue;
                    std::unique_ptr<QTimer> volgende(wachtOp(diepte + 1));
                    knop->click();
                }
                for (const QPointer<QAction> item : menuItems(dialoog)) {
                    if (!bewaakt || !dialoog->isVisible())
                        break;
                    if (!item || !item->isEnabled())
                        continue;
                    std::unique_ptr<QTimer> volgende(wachtOp(diepte + 1));
                    item->trigger();
                }
            }
            if (bewaakt && dialoog->isVisible()) {
                if (auto *d = qobject_cast<QDialog *>(dialoog))
                    d->reject();
                else
                    dialoog->close();
            }
            open.removeAll(dialoog);
        });
        timer->start();
        return timer;
    }
};

} // namespace schermcontrole
