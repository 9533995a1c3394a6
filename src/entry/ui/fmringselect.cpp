/*
 * Lets the user pick one line from a modal list and hands back its row: Kies fills the list,
 * exec() shows it, and showEvent puts the selection on the first row before the user can act.
 */
#include "entry/ui/fmringselect.h"

#include "base/ui/knoppen.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmRingSelect::TfmRingSelect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmRingSelect"));
    setWindowTitle(QStringLiteral("Selecteer ringnummer"));
    // A fixed border and no close button: the dialog is left by a choice.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(ListBox1, 1);
    auto *onder = new QHBoxLayout;
    onder->setContentsMargins(4, 4, 4, 4);
    BitBtn1 = MaakKnop(this, QStringLiteral("BitBtn1"), QStringLiteral("&OK"));
    BitBtn1->setDefault(true);
    onder->addStretch();
    onder->addWidget(BitBtn1);
    onder->addStretch();
    layout->addLayout(onder);
    // Measured after the layout is complete; a smaller size hint is raised to 121 by 186.
    setFixedSize(sizeHint().expandedTo(QSize(121, 186)));

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// The result counts from 0 and matches the index in regels. An empty list gives nothing even after
// OK, because currentRow() is then -1.
std::optional<int> TfmRingSelect::Kies(const QStringList &regels)
{
    ListBox1->clear();
    ListBox1->addItems(regels);
    if (exec() != QDialog::Accepted || ListBox1->currentRow() < 0)
        return std::nullopt;
    return ListBox1->currentRow();
}

void TfmRingSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QApplication::beep();
    ListBox1->setFocus();
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}
