#include "base/ui/tabelraster.h"

#include <QHeaderView>
#include <QItemSelectionModel>

TabelRaster::TabelRaster(Table &table, const QStringList &columns, const QStringList &titles, QWidget *parent)
    : QTableView(parent), m_table(table), m_model(new TableModel(table, columns, nullptr, this))
{
    m_model->setReadOnly(true);
    for (int i = 0; i < titles.size(); ++i)
        if (!titles[i].isEmpty())
            m_model->setColumnTitle(i, titles[i]);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { rijGekozen(current); });
    Volg();
}

void TabelRaster::rijGekozen(const QModelIndex &current)
{
    if (m_volgen || !current.isValid())
        return;
    m_model->setCurrentRow(current.row());
}

void TabelRaster::Vernieuw()
{
    m_volgen = true;
    m_model->reload();
    m_volgen = false;
    Volg();
}

void TabelRaster::Volg()
{
    const int row = m_model->currentRow();
    m_volgen = true;
    if (row < 0) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex index = m_model->index(row, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    m_volgen = false;
}
