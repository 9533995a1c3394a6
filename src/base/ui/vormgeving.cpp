#include "base/ui/vormgeving.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>
#include <QWidget>

namespace Vormgeving {

void Vet(QWidget *widget, const char *colour)
{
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
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &tekst) {
        const QString groot = tekst.toUpper();
        if (groot == tekst)
            return;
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
    const QPalette standaard = QApplication::palette(widget);
    p.setColor(QPalette::Base, grijs ? standaard.color(QPalette::Button) : standaard.color(QPalette::Base));
    widget->setPalette(p);
}

void RijRaster(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->setAlternatingRowColors(false);
}

WachtCursor::WachtCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WachtCursor::~WachtCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace Vormgeving
