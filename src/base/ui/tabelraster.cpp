#include "base/ui/tabelraster.h"

#include "base/tablemodel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTableView>

TabelRaster::TabelRaster(QTableView *grid, MessageService *messages) : QObject(grid), m_grid(grid), m_messages(messages)
{}

TabelRaster::~TabelRaster() = default;

TableModel *TabelRaster::koppel(Table &table, const QStringList &columns)
{
    ontkoppel();
    m_model = new TableModel(table, columns, m_messages, this);
    m_model->setReadOnly(true);
    m_grid->setModel(m_model);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TabelRaster::rijGekozen);
    // A column is at least as wide as its caption, also one given later; a
    // caller may still set a width of its own.
    breedKoppen(0, m_model->columnCount() - 1);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation richting, int eerste, int laatste) {
                if (richting == Qt::Horizontal)
                    breedKoppen(eerste, laatste);
            });
    volg();
    return m_model;
}

void TabelRaster::breedKoppen(int eerste, int laatste)
{
    QHeaderView *koppen = m_grid->horizontalHeader();
    for (int k = eerste; k <= laatste; ++k)
        koppen->resizeSection(k, qMax(koppen->sectionSize(k), koppen->sectionSizeHint(k)));
}

void TabelRaster::kolomBreedte(int kolom, int breedte)
{
    QHeaderView *koppen = m_grid->horizontalHeader();
    koppen->resizeSection(kolom, qMax(breedte, koppen->sectionSizeHint(kolom)));
}

void TabelRaster::kolommenOpVeldbreedte(int maxTekens)
{
    if (!m_model)
        return;
    const Table &tabel = m_model->table();
    QHeaderView *koppen = m_grid->horizontalHeader();
    const int marge = 2 * m_grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, koppen) + 4;
    const int teken = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int k = 0; k < m_model->columnCount(); ++k) {
        const int veld = tabel.fieldIndex(m_model->columns().value(k));
        if (veld < 0)
            continue;
        const FieldDef &def = tabel.fields()[veld];
        // Whole numbers here are counts and numbers of a few digits.
        const int tekens = def.type == FieldType::Text                                         ? def.size
                           : def.type == FieldType::SmallInt || def.type == FieldType::Integer ? 4
                                                                                               : 0;
        if (tekens <= 0)
            continue;
        const int breedte = teken * qMin(tekens, maxTekens) + marge;
        koppen->resizeSection(k, qMax(breedte, koppen->sectionSizeHint(k)));
    }
}

void TabelRaster::ontkoppel()
{
    if (!m_model)
        return;
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void TabelRaster::bevries()
{
    if (!m_model)
        return;
    // The rows in sight are read now, while the table may still be read.
    const int eerste = m_grid->rowAt(0);
    int laatste = m_grid->rowAt(m_grid->viewport()->height() - 1);
    if (laatste < 0)
        laatste = m_model->rowCount() - 1;
    for (int rij = qMax(eerste, 0); eerste >= 0 && rij <= laatste; ++rij)
        m_model->data(m_model->index(rij, 0));
    m_model->freeze();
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
