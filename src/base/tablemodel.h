#pragma once

#include "base/table.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

class MessageService;

// A grid's view of a table: rows in the table's own order (index, range,
// filter and master link included), columns by field name. An edit in the
// grid goes through the table's post rules like any other post, so a
// duplicate key or a refused value is reported by the table and nothing is
// stored half. The grid's current row and the table's cursor are kept
// together through setCurrentRow / currentRow.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // columns: the fields to show, in this order; all fields when empty.
    // messages: where refused values are reported (may be null).
    TableModel(Table &table, const QStringList &columns = {}, MessageService *messages = nullptr,
               QObject *parent = nullptr);

    // Reads the table's rows again (after the table was changed elsewhere).
    void reload();
    // From now on shows only the cells it has read and neither reads nor
    // moves the table, which may be walked or edited elsewhere meanwhile;
    // until reload.
    void freeze() { m_frozen = true; }

    void setColumnTitle(int column, const QString &title);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    const QStringList &columns() const { return m_columns; }
    const Table &table() const { return m_table; }

    // Moves the table to the row shown at this position.
    bool setCurrentRow(int row);
    // The position of the table's current row, or -1.
    int currentRow() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    struct Cells
    {
        QStringList display;
        QStringList edit;
    };
    const Cells &cells(int row) const;

    Table &m_table;
    QStringList m_columns;
    QHash<int, QString> m_titles;
    MessageService *m_messages;
    bool m_readOnly = false;
    bool m_frozen = false;
    QList<Table::Bookmark> m_rows;
    mutable QHash<int, Cells> m_cache;
};
