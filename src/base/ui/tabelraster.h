#pragma once

#include "base/tablemodel.h"

#include <QTableView>

// A read-only grid over a table, one whole row selected, as the forms' data
// grids: the row chosen in the grid (by click or arrow keys) becomes the
// table's current row, and Volg shows the table's current row after the
// program moved it.
class TabelRaster : public QTableView
{
    Q_OBJECT
public:
    // columns and titles in display order; a title left empty shows the
    // field name.
    TabelRaster(Table &table, const QStringList &columns, const QStringList &titles = {},
                QWidget *parent = nullptr);

    TableModel &model() const { return *m_model; }
    Table &table() const { return m_table; }

    // Reads the rows again (after the table was changed elsewhere) and shows
    // the table's current row.
    void Vernieuw();
    // Selects the table's current row without reading the rows again.
    void Volg();

private:
    void rijGekozen(const QModelIndex &current);

    Table &m_table;
    TableModel *m_model;
    bool m_volgen = false;
};
