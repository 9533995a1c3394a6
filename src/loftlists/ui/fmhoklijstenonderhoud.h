#pragma once

#include "base/table.h"
#include "loftlists/hoklijstafdruk.h"
#include "loftlists/hoklond.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <functional>
#include <memory>

struct AppContext;
class Afdrukdiensten;
class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QModelIndex;
class QPushButton;
class QStatusBar;
class QTableView;
class TableModel;
class TfmEntingenZetten;
class TfmHoklijstSerie;
class TfmLidSel;
class TfmOnderhoudRingSelecties;
class VeldKoppelingen;

// "Hoklijsten": the loft lists member by member. The member is chosen on the
// left; the middle edits and the grid on the right show and change the
// member's rings; the menus carry the imports, the reorganisation, the
// deletes, the vaccinations and the selections. Made once and kept, so the
// last ring year and ring number carry over to the next showing.
//
// The register's view is the member shown while the window is open; closing
// stores the row being edited and shows every member again.
//
// The member's lists are shown in the print preview; the NPO forms and the
// runs over all members go to the printer after the printer dialog.
class TfmHoklijstenOnderhoud : public QDialog
{
    Q_OBJECT
public:
    TfmHoklijstenOnderhoud(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);
    ~TfmHoklijstenOnderhoud() override;

    HoklijstOnderhoud &Onderhoud() { return m_onderhoud; }

    // Shows the member of edVernum and edLidnum: name, rings and totals.
    void ToonHoklijstLid();
    void TelAantallen();
    void WisAantallen();

    // A menu item or button by its control name.
    QAction *actie(const QString &naam) const { return m_acties.value(naam); }
    // The upload of the register comes from the main window: until its
    // command hangs here, its item says it is not part of this version.
    void setCommando(const QString &naam, std::function<void()> commando);
    // While this says so (an upload of the register runs), the window does
    // not close.
    void setBezig(std::function<bool()> bezig) { m_bezig = std::move(bezig); }

    TfmLidSel &fmLidSel();
    TfmHoklijstSerie &fmHoklijstSerie();
    TfmEntingenZetten &fmEntingenZetten();
    TfmOnderhoudRingSelecties &fmOnderhoudRingSelecties();

    // Member.
    QPushButton *nbFirst;
    QPushButton *nbPrior;
    QPushButton *nbNext;
    QPushButton *nbLast;
    QLineEdit *edVernum;
    QLineEdit *edLidnum;
    QPushButton *bbZoekLid;
    QLabel *lbNaam;
    QLabel *lbAantalDuiven;
    QLabel *lbAantalGeent;
    std::array<QLabel *, 10> lbHokSelectie;
    std::array<QLabel *, 10> lbAantalHokSelectie;
    QPushButton *bbControleerAantallen;
    QPushButton *bbSerieToevoegen;
    QPushButton *bbAfdrukkenHoklijst;
    QPushButton *bbAfdrukkenHoklijstNPO;
    QPushButton *bbAfdrukkenEntingslijst;
    QPushButton *bbAfdrukkenEntingslijstNPO;
    QPushButton *bbAfdrukkenTotaallijst;
    // Pigeon.
    QPushButton *bbDuifToevoegen;
    QPushButton *BitBtn1; // "Duif verwijderen"
    QLineEdit *dbeRingJaar;
    QLineEdit *dbeRingNummer;
    QButtonGroup *rgGeslacht;  // ids 0..2: " ", "M", "V"
    QButtonGroup *rgMarkering; // ids 0..1: " ", "X"
    QLineEdit *dbeKleur;
    QLineEdit *dbeLand;
    QCheckBox *dbcGeent;
    QLineEdit *dbEntdatum_DD;
    QLineEdit *dbeEntdatum_MM;
    QLineEdit *dbeEntdatum_JJJJ;
    std::array<QCheckBox *, 10> dbcHokSelectie;
    // Rings.
    QTableView *DBGrid1;
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenuBar *bouwMenu();
    QAction *maakActie(QMenu *menu, const QString &naam, const QString &tekst);
    void nogNiet(QAction *item, const QString &naam, const QString &functie);
    void voer(const QString &naam);

    // The data source's state on the screen: the edits follow the current
    // row, the grid the member's rows; with the source off both go blank.
    void toonRij();
    void koppelRaster();
    void ontkoppelRaster();
    void herlaadRaster();
    void rijGekozen(const QModelIndex &index);
    void dataSourceUit();
    // Stores the row being edited; a refused store was told already.
    bool bewaar();
    bool lidBekend();
    void onbekendLid();
    void zetLidnum(const QString &lidnr);

    void edLidnumChange(const QString &tekst);
    void bbZoekLidClick();
    void DBNavigator1Click(void (Table::*stap)());
    void bbDuifToevoegenClick();
    void bbDuifVerwijderenClick();
    void dbeRingJaarChange(const QString &tekst);
    void dbeRingNummerChange(const QString &tekst);
    void dbcGeentClick(bool aan);
    void DBGrid1CellClick();
    void bbSerieToevoegenClick();
    void VerwijderenhoklijstvanlidClick();
    void VerwijderenallehoklijstenClick();
    void mnZetEntingenClick();
    void mnVerwijderEntingenClick();
    void mnOnderhoudRingSelectiesClick();
    void mnImporterenHoklijstClick();
    void mnImporterenTramonClick(bool alleLeden);
    void mnReorganisatieHoklijstenClick();

    // Kinds 1 to 3 of the member in the print preview; a caption given
    // becomes the preview's.
    void MaakLijst(int soort, const QString &titel = {});
    // Kinds 4 and 5 of the member, after the printer dialog.
    void DrukNPO(int soort);
    void DrukAlleLeden(int soort);
    // The printer dialog as these printouts show it; the copies, or 0 when
    // it was cancelled.
    int PrinterInstellingen(bool zonderBestand);
    void toonAantallen(const HoklijstTotalen &totalen);
    // The rings stored for the member ("Aantal duiven").
    void toonAantalDuiven();

    AppContext &m_ctx;
    Afdrukdiensten &m_diensten;
    HoklijstOnderhoud m_onderhoud;
    HoklijstAfdruk m_afdruk;
    Table m_tbTmpHok;
    VeldKoppelingen *m_velden = nullptr;
    TableModel *m_model = nullptr;
    QHash<QString, QAction *> m_acties;
    QHash<QString, std::function<void()>> m_commandos;
    std::function<bool()> m_bezig;
    std::unique_ptr<TfmLidSel> m_fmLidSel;
    std::unique_ptr<TfmHoklijstSerie> m_fmHoklijstSerie;
    std::unique_ptr<TfmEntingenZetten> m_fmEntingenZetten;
    std::unique_ptr<TfmOnderhoudRingSelecties> m_fmOnderhoudRingSelecties;
    bool m_sluiten = false;
};
