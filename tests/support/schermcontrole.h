#pragma once

// What a user would find wrong in a window at a glance: a text cut off by
// the widget that shows it, a grid column headed by a field name, a title
// too long for the window. Used by the tests that walk the dialogs.

#include "base/tablemodel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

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

inline QString rechthoek(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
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

// The cells of a list with columns (a file dialog's detail list) that show
// their text cut off: the text with the margins drawn either side of it,
// and of the icon before it, wider than its column. Each as "column k, row
// r: text (needs n, has m)"; the rows are those under the list's root.
inline QStringList afgekapteCellen(QTreeView *lijst)
{
    QStringList uit;
    const QAbstractItemModel *model = lijst->model();
    QHeaderView *kop = lijst->header();
    if (!model)
        return uit;
    const int marge = 2 * (lijst->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lijst) + 1);
    const int icoon = lijst->iconSize().isValid()
                          ? lijst->iconSize().width()
                          : lijst->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lijst);
    for (int k = 0; k < model->columnCount(lijst->rootIndex()); ++k) {
        if (kop->isSectionHidden(k))
            continue;
        for (int r = 0; r < model->rowCount(lijst->rootIndex()); ++r) {
            const QModelIndex i = model->index(r, k, lijst->rootIndex());
            const QString tekst = i.data().toString();
            int nodig = breedte(lijst, tekst, false) + marge;
            if (!i.data(Qt::DecorationRole).isNull())
                nodig += icoon + marge;
            if (nodig > kop->sectionSize(k))
                uit << QStringLiteral("column %1, row %2: \"%3\" (needs %4, has %5)")
                           .arg(k)
                           .arg(r)
                           .arg(tekst)
                           .arg(nodig)
                           .arg(kop->sectionSize(k));
        }
    }
    return uit;
}

// Runs kijk once more for every other page of each stack shown in gebied
// (the pages of a tab widget, those a list chooses), and for the pages of
// the stacks on each page in turn, each stack back at its own page
// afterwards. The tabs are chosen as a user clicks them, so that what a page
// does when it is shown runs.
inline void perPaginaIn(QWidget *venster, QWidget *gebied, const std::function<void()> &kijk)
{
    auto bijwerken = []() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    for (const QPointer<QStackedWidget> stapel : gebied->findChildren<QStackedWidget *>()) {
        if (!stapel || stapel->window() != venster || !stapel->isVisibleTo(venster))
            continue;
        // A stack on a page of another is walked with that page.
        bool binnenStapel = false;
        for (QWidget *p = stapel->parentWidget(); p && p != gebied; p = p->parentWidget())
            binnenStapel = binnenStapel || qobject_cast<QStackedWidget *>(p);
        if (binnenStapel)
            continue;
        auto *tabs = qobject_cast<QTabWidget *>(stapel->parentWidget());
        auto kies = [&](int i) {
            if (tabs)
                tabs->tabBar()->setCurrentIndex(i);
            else
                stapel->setCurrentIndex(i);
            bijwerken();
        };
        const int eigen = stapel->currentIndex();
        for (int i = 0; stapel && i < stapel->count(); ++i) {
            if (tabs && !tabs->isTabVisible(i))
                continue;
            if (i != eigen) {
                kies(i);
                kijk();
            }
            if (stapel && stapel->widget(i))
                perPaginaIn(venster, stapel->widget(i), kijk);
        }
        if (stapel)
            kies(eigen);
    }
}

// Runs kijk on a window as it is and once more for every other page it can
// show (perPaginaIn).
inline void perPagina(QWidget *venster, const std::function<void()> &kijk)
{
    kijk();
    perPaginaIn(venster, venster, kijk);
}

// What keeps a user from the controls of a window on its screen: the
// window's frame beyond the screen's free part, an enabled control outside
// the part of the window on the screen or cut off by what holds it, unless a
// scroll area it lies in scrolls to it whole. Every page is looked at.
inline QStringList onbereikbaar(QWidget *venster)
{
    QStringList uit;
    const QScreen *scherm = venster->screen();
    if (!scherm)
        return uit;
    const QRect vrij = scherm->availableGeometry();
    QRect buiten = venster->frameGeometry();
    if (venster->windowState() & Qt::WindowMaximized) {
        // A window manager puts a maximised window on the screen's free part,
        // but never makes it smaller than its least size: the rest hangs
        // beyond the screen, whatever the test's platform made of it.
        const QSize rand = venster->frameGeometry().size() - venster->geometry().size();
        const QSize minst = venster->minimumSize().expandedTo(venster->minimumSizeHint()) + rand;
        buiten = QRect(vrij.topLeft(), vrij.size().expandedTo(minst));
    }
    if (!vrij.contains(buiten))
        uit << QStringLiteral("%1: frame %2 beyond the screen's %3").arg(naam(venster), rechthoek(buiten), rechthoek(vrij));
    perPagina(venster, [&]() {
        // A part given less room than its layout needs (a width set by hand,
        // a window squeezed by the platform) squeezes or cuts its controls.
        for (QWidget *deel : venster->findChildren<QWidget *>()) {
            if (deel->window() != venster || !deel->isVisibleTo(venster) || !deel->layout())
                continue;
            const QSize nodig = deel->layout()->minimumSize();
            if (deel->width() < nodig.width() || deel->height() < nodig.height())
                uit << QStringLiteral("%1: %2x%3 where its controls need %4x%5")
                           .arg(naam(deel))
                           .arg(deel->width())
                           .arg(deel->height())
                           .arg(nodig.width())
                           .arg(nodig.height());
        }
        for (QWidget *w : venster->findChildren<QWidget *>()) {
            if (w->window() != venster || !w->isVisibleTo(venster) || !w->isEnabled() ||
                w->focusPolicy() == Qt::NoFocus || qobject_cast<QScrollArea *>(w))
                continue;
            // Editors inside a grid scroll with its rows.
            bool inLijst = false;
            for (QWidget *p = w->parentWidget(); p && p != venster; p = p->parentWidget())
                inLijst = inLijst || qobject_cast<QAbstractItemView *>(p);
            if (inLijst)
                continue;
            QString waar;
            for (QWidget *p = w->parentWidget(); p && waar.isEmpty(); p = p->parentWidget()) {
                // Scrolled to the whole control (ensureWidgetVisible shows
                // only an edit's cursor).
                auto *vlak = qobject_cast<QScrollArea *>(p->parentWidget());
                if (vlak && p == vlak->viewport() && vlak->widget()) {
                    const QRect inhoud(w->mapTo(vlak->widget(), QPoint(0, 0)), w->size());
                    vlak->ensureVisible(inhoud.center().x(), inhoud.center().y(), inhoud.width() / 2 + 1,
                                        inhoud.height() / 2 + 1);
                }
                const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
                const QRect ruimte = p == venster ? QRect(p->mapToGlobal(QPoint(0, 0)), p->size()) & vrij
                                                  : QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
                if (!ruimte.contains(r))
                    waar = QStringLiteral("%1 outside %2 at %3").arg(rechthoek(r), naam(p), rechthoek(ruimte));
                if (p == venster)
                    break;
            }
            if (!waar.isEmpty())
                uit << QStringLiteral("%1: cannot be reached, %2").arg(naam(w), waar);
        }
    });
    return uit;
}

// The letter a caption underlines ("&Afsluiten": a), in lower case; none
// where "&" marks no letter.
inline QChar snelToets(const QString &tekst)
{
    for (qsizetype i = 0; i + 1 < tekst.size(); ++i) {
        if (tekst[i] != QLatin1Char('&'))
            continue;
        if (tekst[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return tekst[i + 1].isLetterOrNumber() ? tekst[i + 1].toLower() : QChar();
    }
    return {};
}

// The key of a caption's underlined letter ("Alt+S" of "&Sluiten"), in the
// form a button's own key is compared with; empty without one.
inline QString letterToets(const QString &tekst)
{
    const QChar letter = snelToets(tekst);
    return letter.isNull() ? QString() : QStringLiteral("Alt+") + letter.toUpper();
}

// The key a button is pressed by: Alt with the letter its caption
// underlines, else its own key; empty when it has neither.
inline QString knopToets(const QAbstractButton *knop)
{
    const QString onderstreept = letterToets(knop->text());
    return onderstreept.isEmpty() ? knop->shortcut().toString(QKeySequence::PortableText) : onderstreept;
}

// The push and tool buttons of a window's own (named, not the parts of a
// tab bar, a spin box or a tool bar, whose actions are the menus' items).
inline bool isEigenKnop(const QAbstractButton *knop)
{
    if (!qobject_cast<const QPushButton *>(knop) && !qobject_cast<const QToolButton *>(knop))
        return false;
    const QWidget *ouder = knop->parentWidget();
    return !knop->objectName().isEmpty() && !knop->objectName().startsWith(QStringLiteral("qt_")) &&
           !qobject_cast<const QTabBar *>(ouder) && !qobject_cast<const QToolBar *>(ouder) &&
           !qobject_cast<const QAbstractSpinBox *>(ouder) && !qobject_cast<const QLineEdit *>(ouder);
}

// The parts of snelToetsGebreken; each adds what it finds to uit.

// A caption with a letter or digit in it and none underlined.
inline void zonderSnelToets(QStringList &uit, const QString &wie, const QString &tekst)
{
    static const QRegularExpression woord(QStringLiteral("[A-Za-z0-9]"));
    if (snelToets(tekst).isNull() && woord.match(tekst).hasMatch())
        uit << QStringLiteral("%1: \"%2\" has no underlined letter").arg(wie, tekst);
}

// Captions of one place that underline the same letter.
inline void dubbeleSnelToetsen(QStringList &uit, const QString &waar, const QStringList &teksten)
{
    std::map<QChar, QString> gezien;
    for (const QString &t : teksten) {
        const QChar letter = snelToets(t);
        if (letter.isNull())
            continue;
        const auto [eerder, nieuw] = gezien.try_emplace(letter, t);
        if (!nieuw)
            uit << QStringLiteral("%1: \"%2\" and \"%3\" underline the same letter").arg(waar, eerder->second, t);
    }
}

// The items of the window's menus (its menu bar's and its context menus'),
// each menu on its own; returns the titles its menu bar shows.
inline QStringList menuSnelToetsGebreken(QWidget *venster, QStringList &uit)
{
    std::function<void(const QString &, const QList<QAction *> &)> menu = [&](const QString &waar,
                                                                              const QList<QAction *> &acties) {
        QStringList teksten;
        for (QAction *a : acties) {
            if (a->isSeparator())
                continue;
            zonderSnelToets(uit, waar + QStringLiteral(" item ") + a->objectName(), a->text());
            teksten << a->text();
            if (a->menu())
                menu(waar + QStringLiteral(" menu ") + a->objectName(), a->menu()->actions());
        }
        dubbeleSnelToetsen(uit, waar, teksten);
    };
    QStringList balkTitels;
    for (QMenuBar *balk : venster->findChildren<QMenuBar *>()) {
        if (balk->window() != venster)
            continue;
        for (QAction *a : balk->actions()) {
            if (a->isSeparator())
                continue;
            zonderSnelToets(uit, naam(balk), a->text());
            if (a->isVisible())
                balkTitels << a->text();
            if (a->menu())
                menu(naam(balk) + QStringLiteral(" menu ") + a->text(), a->menu()->actions());
        }
    }
    dubbeleSnelToetsen(uit, naam(venster) + QStringLiteral(" menu bar"), balkTitels);
    for (QWidget *w : venster->findChildren<QWidget *>())
        if (w->window() == venster && w->contextMenuPolicy() == Qt::ActionsContextMenu && !w->actions().isEmpty())
            menu(naam(w) + QStringLiteral(" context menu"), w->actions());
    return balkTitels;
}

// The keys of what the window shows at once, for every page (perPagina):
// the titles of its menu bar, the letters of its buttons, the labels of its
// fields, its tabs and group boxes, and the buttons' own keys.
inline void paginaSnelToetsGebreken(QWidget *venster, const QStringList &balkTitels, QStringList &uit)
{
    static const QRegularExpression woord(QStringLiteral("[A-Za-z0-9]"));
    perPagina(venster, [&]() {
        // Each key with the text that names it: a caption, or a button's
        // tooltip.
        std::map<QString, QString> toetsen;
        auto toets = [&](const QString &sleutel, const QString &tekst) {
            if (sleutel.isEmpty())
                return;
            const auto [eerder, nieuw] = toetsen.try_emplace(sleutel, tekst);
            if (!nieuw)
                uit << QStringLiteral("%1: \"%2\" and \"%3\" take the same key %4")
                           .arg(naam(venster), eerder->second, tekst, sleutel);
        };
        for (const QString &titel : balkTitels)
            toets(letterToets(titel), titel);
        for (QWidget *w : venster->findChildren<QWidget *>()) {
            if (w->window() != venster || !w->isVisibleTo(venster))
                continue;
            if (auto *knop = qobject_cast<QAbstractButton *>(w)) {
                if (isEigenKnop(knop) && letterToets(knop->text()).isEmpty()) {
                    const QString eigen = knopToets(knop);
                    if (eigen.isEmpty()) {
                        zonderSnelToets(uit, naam(knop), knop->text());
                        if (!woord.match(knop->text()).hasMatch())
                            uit << QStringLiteral("%1: \"%2\" has no key").arg(naam(knop), knop->text());
                    } else if (!knop->toolTip().contains(knop->shortcut().toString(QKeySequence::NativeText))) {
                        uit << QStringLiteral("%1: its tooltip \"%2\" does not name its key %3")
                                   .arg(naam(knop), knop->toolTip(), eigen);
                    }
                    toets(eigen, knop->toolTip());
                    continue;
                }
                toets(letterToets(knop->text()), knop->text());
            } else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy()) {
                toets(letterToets(label->text()), label->text());
            } else if (auto *groep = qobject_cast<QGroupBox *>(w)) {
                toets(letterToets(groep->title()), groep->title());
            } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (!tabs->isTabVisible(i))
                        continue;
                    zonderSnelToets(uit, naam(tabs), tabs->tabText(i));
                    toets(letterToets(tabs->tabText(i)), tabs->tabText(i));
                }
            }
        }
    });
}

// Items of a window's menus and buttons of the window a user cannot reach
// by a key: a menu item or a tab with a letter in its caption and none
// underlined, a push or tool button of the window without a key (an icon or
// a sign only, and no key of its own named in its tooltip), a letter
// underlined twice within one menu, and a key taken twice among what the
// window shows at once (the letters of its buttons, the labels of its
// fields, its tabs and group boxes, the titles of its menu bar, and the
// buttons' own keys): those of each page together with those beside its tab
// widget, for every page, the pages of a tab widget on a page of another
// too.
inline QStringList snelToetsGebreken(QWidget *venster)
{
    QStringList uit;
    const QStringList balkTitels = menuSnelToetsGebreken(venster, uit);
    paginaSnelToetsGebreken(venster, balkTitels, uit);
    uit.removeDuplicates();
    return uit;
}

// Where a dialog did not open centred over the window that opened it: off
// by more than the rounding of a frame, unless the screen pushed it aside
// in that direction. Centred on the screen is fine too: the about box puts
// itself there.
inline QString nietGecentreerdOver(QWidget *dialoog, QWidget *opener)
{
    const QRect d = dialoog->frameGeometry(), o = opener->frameGeometry();
    const QRect vrij = dialoog->screen()->availableGeometry();
    const bool opzij = d.left() == vrij.left() || d.right() == vrij.right();
    const bool opOfNeer = d.top() == vrij.top() || d.bottom() == vrij.bottom();
    auto midden = [&](const QRect &over) {
        return (opzij || qAbs(d.center().x() - over.center().x()) <= 2) &&
               (opOfNeer || qAbs(d.center().y() - over.center().y()) <= 2);
    };
    if (midden(o) || midden(vrij))
        return {};
    return QStringLiteral("%1 \"%2\" at %3 over %4 at %5")
        .arg(naam(dialoog), dialoog->windowTitle(), rechthoek(d), naam(opener), rechthoek(o));
}

// Walks the dialogs a user reaches from a window: the ones an action opens,
// and the ones their buttons open in turn, a few levels deep. Each dialog
// is looked at (gebreken, onbereikbaar, snelToetsGebreken) and closed
// again; what was found is kept per dialog class, with the dialogs that
// opened elsewhere than the first time, and those that did not open
// centred over the window that opened them the first time they were shown
// (with a window handling that remembered no place before the walk).
struct Wandeling
{
    int diepste = 3;
    // The window the walk starts from; without it, where a dialog opens
    // first is not looked at.
    QWidget *hoofdvenster = nullptr;
    // What a user does in a dialog, by class, before it is looked at: what
    // it shows once in use (a grid filled after a choice). The dialogs the
    // step opens are its own to handle.
    std::map<QString, std::function<void(QWidget *)>> inGebruik;
    std::map<QString, QStringList> fouten; // per dialog class
    std::map<QString, QRect> plaatsen;     // where each dialog opened first
    QStringList verschoven;
    QStringList nietGecentreerd;
    std::set<QString> doorlopen; // the dialogs whose buttons were clicked, by class and title
    std::set<QString> getoond;   // the dialogs shown, by class and name
    QList<QWidget *> open;       // the dialogs shown now, outermost first
    bool inStap = false;

    void bekijk(QWidget *dialoog, QWidget *opener = nullptr)
    {
        const QString klasse = QString::fromLatin1(dialoog->metaObject()->className());
        if (klasse.startsWith('Q'))
            return;
        const bool eerst = getoond.insert(klasse + '/' + dialoog->objectName()).second;
        if (eerst && opener && !(dialoog->windowState() & Qt::WindowMaximized))
            if (const QString fout = nietGecentreerdOver(dialoog, opener); !fout.isEmpty())
                nietGecentreerd << fout;
        if (const auto stap = inGebruik.find(klasse); stap != inGebruik.end()) {
            inStap = true;
            stap->second(dialoog);
            inStap = false;
            QCoreApplication::processEvents();
        }
        QStringList &lijst = fouten[klasse];
        for (const QStringList &gevonden : {gebreken(dialoog), onbereikbaar(dialoog), snelToetsGebreken(dialoog)})
            for (const QString &f : gevonden)
                if (!lijst.contains(f))
                    lijst << f;
        if (dialoog->windowState() & Qt::WindowMaximized)
            return;
        const QString sleutel = klasse + " " + dialoog->windowTitle();
        const auto [plaats, nieuw] = plaatsen.try_emplace(sleutel, dialoog->geometry());
        // A dialog grows only where its contents of the moment want more
        // room, and no further than the screen.
        const QRect binnen = dialoog->geometry(), buiten = dialoog->frameGeometry();
        const QSize scherm = dialoog->screen()->availableGeometry().size() - (buiten.size() - binnen.size());
        const QSize nodig =
            plaats->second.size().expandedTo(dialoog->sizeHint().boundedTo(scherm)).expandedTo(dialoog->minimumSize());
        const QRect eerder = plaats->second, nu = dialoog->geometry();
        if (!nieuw && (eerder.topLeft() != nu.topLeft() || nu.size() != nodig))
            verschoven << QStringLiteral("%1: %2, then %3").arg(sleutel, rechthoek(eerder), rechthoek(nu));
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
            if (inStap)
                return;
            if (QWidget *popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            QWidget *dialoog = QApplication::activeModalWidget();
            if (!dialoog || open.contains(dialoog) || !dialoog->isVisible())
                return;
            open << dialoog;
            QPointer<QWidget> bewaakt(dialoog);
            // Settled as a user finds it: what its opening changed in the
            // windows (a window maximised) has reached them.
            QCoreApplication::processEvents();
            if (!bewaakt || !dialoog->isVisible()) {
                open.removeAll(dialoog);
                return;
            }
            bekijk(dialoog, open.size() > 1 ? open[open.size() - 2] : hoofdvenster);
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
