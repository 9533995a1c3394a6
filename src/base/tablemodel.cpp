/*
 * Shows a Table in a Qt view and writes edited cells back to it. A reload walks the whole table
 * and keeps a bookmark for each row, whose place in that list is the row number. Cell texts are
 * read when first asked for, by moving the table's cursor to the row and back, and are then
 * cached. The cursor is the table's own, so reading, editing and selecting a row all work through
 * it. Rows added or removed elsewhere appear only after a reload.
 */
#include "base/tablemodel.h"

#include "base/messages.h"

namespace {

// Rows read for display are kept up to this many; a grid shows far fewer.
constexpr int kCachedRows = 2000;

} // namespace

TableModel::TableModel(Table &table, const QStringList &columns, MessageService *messages, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(columns), m_messages(messages)
{
    // Without a choice of columns the model shows each field of the table.
    if (m_columns.isEmpty())
        for (const FieldDef &f : m_table.fields())
            m_columns << f.name;
    reload();
}

// Rebuilds the row list between the two reset signals, so that views drop their old indexes. The
// cursor returns to where it stood, or to the first row if that place cannot be found again.
void TableModel::reload()
{
    beginResetModel();
    m_frozen = false;
    m_rows.clear();
    m_cache.clear();
    if (m_table.isOpen()) {
        const Table::Bookmark here = m_table.bookmark();
        for (m_table.first(); !m_table.eof(); m_table.next())
            m_rows << m_table.bookmark();
        if (!here.valid || !m_table.gotoBookmark(here))
            m_table.first();
    }
    endResetModel();
}

void TableModel::setColumnTitle(int column, const QString &title)
{
    m_titles.insert(column, title);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

bool TableModel::setCurrentRow(int row)
{
    if (m_frozen || row < 0 || row >= m_rows.size())
        return false;
    return m_table.gotoBookmark(m_rows[row]);
}

// Compares row by row, so the cost grows with the table. It gives -1 when there is no current row
// or the list does not have it.
int TableModel::currentRow() const
{
    const Table::Bookmark here = m_table.bookmark();
    if (!here.valid)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].order == here.order)
            return i;
    return -1;
}

// A valid parent is a cell, and cells have no rows below them.
int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// The reference points into the cache, so it must be used before the next call, which may empty or
// extend the cache.
const TableModel::Cells &TableModel::cells(int row) const
{
    auto it = m_cache.constFind(row);
    if (it != m_cache.constEnd())
        return *it;
    static const Cells leeg;
    if (m_frozen)
        return leeg;
    if (m_cache.size() >= kCachedRows)
        m_cache.clear();
    Cells c;
    const Table::Bookmark here = m_table.bookmark();
    if (m_table.gotoBookmark(m_rows[row])) {
        for (const QString &column : m_columns) {
            Field f = m_table.field(column);
            c.display << f.displayText();
            c.edit << f.asString();
        }
    }
    // Painting a cell must not change the current row, so the cursor is put back.
    if (here.valid)
        m_table.gotoBookmark(here);
    return *m_cache.insert(row, c);
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const QString &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return cells(index.row()).display.value(index.column());
    case Qt::EditRole:
        return cells(index.row()).edit.value(index.column());
    case Qt::TextAlignmentRole: {
        if (m_table.fieldDisplay(column).centred)
            return int(Qt::AlignCenter);
        const int pos = m_table.fieldIndex(column);
        const FieldType t = pos >= 0 ? m_table.fields()[pos].type : FieldType::Text;
        if (t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::Float)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (m_titles.contains(section))
        return m_titles.value(section);
    return m_columns.value(section);
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || m_readOnly)
        return f;
    const int pos = m_table.fieldIndex(m_columns.value(index.column()));
    if (pos >= 0 && !Field(&m_table, pos).isCalculated())
        f |= Qt::ItemIsEditable;
    return f;
}

// Writes one cell as an edit and post of its own and leaves the cursor on that row. When the table
// or field refuses the value, the edit is cancelled and the view keeps the old text.
bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_frozen || role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (!setCurrentRow(index.row()))
        return false;
    const Table::Bookmark before = m_table.bookmark();
    try {
        m_table.edit();
        m_table.field(m_columns[index.column()]).setAsString(value.toString());
        m_table.post();
    } catch (const TableError &e) {
        // A post the table refused was reported by its own rule; a value
        // that the field refused is reported here. The row is not stored.
        if (m_messages)
            ToonFout(*m_messages, e);
        m_table.cancel();
        return false;
    }
    const Table::Bookmark after = m_table.bookmark();
    if (after.order != before.order) {
        // The key changed, so the row's place may have too.
        reload();
        return true;
    }
    // The whole row is read again and announced, since calculated fields may show another value
    // after the change.
    m_cache.remove(index.row());
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}
