#include "base/ui/tabelraster.h"

#include "base/tablemodel.h"

#include <QItemSelectionModel>
#include <QTableView>

TabelRaster::TabelRaster(QTableView *grid, MessageService *messages)
    : QObject(grid), m_grid(grid), m_messages(messages)
{
}

TabelRaster::~TabelRaster() = default;

TableModel *TabelRaster::koppel(Table &table, const QStringList &columns)
{
    ontkoppel();
    m_model = new TableModel(table, columns, m_messages, this);
    m_model->setReadOnly(true);
    m_grid->setModel(m_model);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TabelRaster::rijGekozen);
    volg();
    return m_model;
}

void TabelRaster::ontkoppel()
{
    if (!m_model)
        return;
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void TabelRaster::herlaad()
{
    if (!m_model)
        return;
    m_model->reload();
    volg();
}

void TabelRaster::volg()
{
    if (!m_model)
        return;
    const int row = m_model->currentRow();
    // Those who listen to the grid's choice hear nothing of a move the table
    // made itself; the grid does not hear it either, so it is repainted
    // here, or the row it showed selected before would stay highlighted.
    m_grid->viewport()->update();
    const QSignalBlocker blocker(m_grid->selectionModel());
    if (row < 0) {
        m_grid->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    m_grid->setCurrentIndex(index);
    m_grid->selectRow(row);
    m_grid->scrollTo(index);
}

void TabelRaster::rijGekozen()
{
    if (m_model)
        m_model->setCurrentRow(m_grid->currentIndex().row());
}
