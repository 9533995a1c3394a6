/*
 * Changes the look and behaviour of widgets that already exist; apart from the cursor class no
 * function here keeps anything of its own. What must go on working after a call hangs on the
 * widget itself, as a connection with the widget as its context or as an event filter that is its
 * child, and so ends with the widget. The one-character field is built on the general filter for
 * full fields, which picks out the old text just before the edit handles the key.
 */
#include "base/ui/vormgeving.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QWidget>

namespace Vormgeving {

void Vet(QWidget *widget, const char *colour)
{
    // Starts from the widget's own font and palette, so size, family and the other colours stay.
    // Both text roles are set because an edit draws with Text and a label with WindowText.
    QFont f = widget->font();
    f.setBold(true);
    widget->setFont(f);
    QPalette p = widget->palette();
    p.setColor(QPalette::Text, QColor(QLatin1String(colour)));
    p.setColor(QPalette::WindowText, QColor(QLatin1String(colour)));
    widget->setPalette(p);
}

void Hoofdletters(QLineEdit *edit)
{
    // textEdited comes from typing and not from setText, so the setText below does not call this
    // again, and text the program sets keeps its case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &tekst) {
        const QString groot = tekst.toUpper();
        if (groot == tekst)
            return;
        // setText moves the cursor to the end, so the position is read first. A b typed between A
        // and C gives AbC with the cursor at 2, and after ABC is set it goes back to 2.
        const int positie = edit->cursorPosition();
        edit->setText(groot);
        edit->setCursorPosition(positie);
    });
}

void BlauwVet(QWidget *widget)
{
    Vet(widget, "blue");
}

void Grijs(QWidget *widget, bool grijs)
{
    QPalette p = widget->palette();
    // The standard palette for this kind of widget, not the widget's present one, which may be
    // grey already; that is how false finds the normal colour again. Only the colour changes:
    // whether the field takes typing is up to the caller.
    const QPalette standaard = QApplication::palette(widget);
    p.setColor(QPalette::Base, grijs ? standaard.color(QPalette::Button) : standaard.color(QPalette::Base));
    widget->setPalette(p);
}

void RijRaster(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Worked out once from the present font: a font 16 pixels high gives rows of 22. A font set on
    // the grid later does not change them.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->setAlternatingRowColors(false);
}

void HeleItems(QComboBox *combo)
{
    // The list's own size hint follows its items; its minimum is worked out
    // once and kept, so a squeezed row would cut the items.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Measures all items anew at each call, so the minimum also shrinks when the longest item
    // goes.
    const auto pas = [combo]() {
        int tekst = 0;
        for (int i = 0; i < combo->count(); ++i)
            tekst = qMax(tekst, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        // The text field inside the frame and the arrow, with a few pixels
        // either side of the text.
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        opt.rect = QRect(QPoint(), combo->sizeHint());
        const int veld =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
        // With a hint of 100, a field of 76 and a longest text of 90 the minimum is 100 + (90 + 4
        // - 76) = 118; with a text of 60 the difference is negative and it stays 100.
        combo->setMinimumWidth(opt.rect.width() + qMax(0, tekst + 4 - veld));
    };
    // The connections are to the model the list has now; a list given another model needs this
    // call again.
    QAbstractItemModel *model = combo->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, pas);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, pas);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, pas);
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo, pas);
    pas();
}

namespace {

class VolVervangenFilter : public QObject
{
public:
    explicit VolVervangenFilter(QLineEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *toets = static_cast<QKeyEvent *>(event);
        const QString tekst = toets->text();
        // A full field of one character that holds A gets its text selected when B is typed, and
        // the edit then puts B in its place. Keys without a printable character, such as
        // Backspace, pass by, and so does a selection the user made himself.
        if (!tekst.isEmpty() && tekst.at(0).isPrint() && !m_edit->isReadOnly() && !m_edit->hasSelectedText() &&
            m_edit->text().size() >= m_edit->maxLength())
            m_edit->selectAll();
        // The key is not kept back: the edit itself must still do the replacing.
        return false;
    }

private:
    QLineEdit *m_edit;
};

} // namespace

void EenTeken(QLineEdit *edit)
{
    edit->setMaxLength(1);
    VolVervangen(edit);
}

void VolVervangen(QLineEdit *edit)
{
    // The edit is the parent of the filter and deletes it. The maximum length is read at each key,
    // so it may also be set after this call.
    new VolVervangenFilter(edit);
}

void TabVolgorde(const QList<QWidget *> &widgets)
{
    // Links each widget to the one before it: a, b, c gives the pairs a-b and b-c. An empty list
    // or a single widget changes nothing.
    QWidget *vorige = nullptr;
    for (QWidget *w : widgets) {
        if (vorige)
            QWidget::setTabOrder(vorige, w);
        vorige = w;
    }
}

int TitelBreedte(const QString &titel)
{
    // Window managers draw titles a little larger than the dialogs' text,
    // in bold; the icon and the three buttons take about 150 pixels.
    QFont f = QApplication::font();
    f.setBold(true);
    // A font of 10 points is measured at 11; a title that takes 200 pixels there asks for a window
    // of 350.
    f.setPointSizeF(f.pointSizeF() * 1.1);
    return QFontMetrics(f).horizontalAdvance(titel) + 150;
}

WachtCursor::WachtCursor()
{
    // Override cursors are stacked, so with one of these inside another the hourglass stays until
    // the outer one ends too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WachtCursor::~WachtCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace Vormgeving
