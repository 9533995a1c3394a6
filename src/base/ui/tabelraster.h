#pragma once

#include <QObject>
#include <QStringList>

class MessageService;
class QTableView;
class Table;
class TableModel;

// A grid bound to a table: the grid shows the table through a TableModel,
// and the grid's current row and the table's cursor move together (a row
// chosen in the grid moves the table; volg() shows where the table went).
// Unbinding drops the model, so walks over the table repaint nothing.
class TabelRaster : public QObject
{
    Q_OBJECT
public:
    TabelRaster(QTableView *grid, MessageService *messages);
    ~TabelRaster() override;

    // Binds the grid to the table with these columns, read-only, and shows
    // the table's current row. The table must be open.
    TableModel *koppel(Table &table, const QStringList &columns);
    void ontkoppel();
    // Keeps showing the rows in sight without reading the table any more,
    // while a dialog over the grid walks or edits it; koppel binds it again.
    void bevries();
    TableModel *model() const { return m_model; }

    // Gives a column a width of its own, never narrower than its caption.
    void kolomBreedte(int kolom, int breedte);
    // Makes each text column as wide as its field's characters (up to
    // maxTekens) and each whole-number column four digits wide, so that
    // every value shows whole whatever rows there are.
    void kolommenOpVeldbreedte(int maxTekens = 30);

    // Reads the rows again and shows the table's current row.
    void herlaad();
    // Selects the table's current row in the grid.
    void volg();

private:
    void rijGekozen();
    void breedKoppen(int eerste, int laatste);

    QTableView *m_grid;
    MessageService *m_messages;
    TableModel *m_model = nullptr;
};
