#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>

class MessageService;
class Table;

// The level grid of the basketing list: per level 1 to 18 (columns) the
// pigeons set ("Gezet"), the results wanted ("Uitsl.") and the pigeons
// entered in poules 1 to 27 of the current participant. Cells are text as
// typed; an empty cell stands for no value.
//
// The grid is the layout of the old form: row 0 holds the headers "Niv 1" to
// "Niv 18", column 0 the labels " Gezet", " Uitsl." and " P 01" to " P 27".
// As an item model it shows the value cells only (29 rows by 18 columns) and
// the labels as its headers.
class NiveauRaster : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int Niveaus = 18;
    static constexpr int Poules = 27;
    static constexpr int Rijen = Poules + 3;     // with the header row
    static constexpr int Kolommen = Niveaus + 1; // with the label column
    static constexpr int RijGezet = 1;
    static constexpr int RijUitsl = 2;
    static int RijPoule(int poule) { return poule + 2; }

    explicit NiveauRaster(QObject *parent = nullptr);

    // A cell of the old layout (row 0 and column 0 are the labels).
    QString Cel(int rij, int kolom) const { return m_cellen[rij][kolom]; }
    void SetCel(int rij, int kolom, const QString &tekst);

    // Writes the labels and empties every value cell; the grid then belongs
    // to no participant.
    void Wis();
    // Wis, then the level rows of the participant from the level table
    // (which shows that participant's rows only); the grid belongs to him.
    void Vul(Table &udp2, const QString &lidnummer);
    // The participant whose levels the grid holds, empty for none.
    QString Lidnummer() const { return m_lidnummer; }
    // True when a cell changed since the grid was filled, cleared or saved.
    bool IsGewijzigd() const { return m_gewijzigd; }
    // Drops the pending changes of a grid whose participant is gone.
    void VergeetWijzigingen() { m_gewijzigd = false; }
    // The checks of every level against the number basketed, each with its
    // message; refused cells are corrected in place.
    void Controleer(int aantalIngekorfd, MessageService &messages);
    // Controleer, then writes the grid into the participant's level rows: a
    // level without any number and with an empty Gezet cell loses its row,
    // any other gets its row added or updated; a Gezet of level 1 above the
    // participant's number basketed raises it. Nothing is written without a
    // participant (udp1 on no row). The grid then counts as saved.
    void Bewaar(Table &udp1, Table &udp2, MessageService &messages);

    // The cell chosen last, whose row label and column header are marked.
    void SetGekozen(int rij, int kolom);
    int GekozenRij() const { return m_gekozenRij; }
    int GekozenKolom() const { return m_gekozenKolom; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void meldAlles();

    std::array<std::array<QString, Kolommen>, Rijen> m_cellen;
    QString m_lidnummer;
    bool m_gewijzigd = false;
    int m_gekozenRij = 1;
    int m_gekozenKolom = 1;
};
