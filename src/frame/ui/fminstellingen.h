#pragma once

#include "frame/appcontext.h"
#include "frame/instellingen.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class TableModel;

// A radio group: the box with its caption and the buttons, whose ids are the
// item indexes.
struct Radiogroep
{
    QGroupBox *box = nullptr;
    QButtonGroup *knoppen = nullptr;
    int itemIndex() const;
    void setItemIndex(int index) const;
};

// The settings dialog: the user edits the settings of the current mode on
// ten pages, chosen in the list on the left. It shows and edits the one
// settings model of the run (AppContext::instellingen); every close writes
// the mode's settings file and the shared files, there is no cancel.
class TfmInstellingen : public QDialog
{
    Q_OBJECT
public:
    TfmInstellingen(AppContext &context, QWidget *parent = nullptr);
    ~TfmInstellingen() override;

    // The list item to select when the dialog is next shown.
    void SetStartPagina(int index) { m_startPagina = index; }

    // The handlers of leaving a field (also run when the field loses the
    // keyboard focus to another control of the dialog).
    void edStartpuntenExit();
    void edEindpuntenExit();
    void edAantalDuifkampioenenExit();
    void edParamExit(QLineEdit *edit);
    void edUplUdpReplyExit();

    QPushButton *bbOK;
    QListWidget *ListBox1;
    QStackedWidget *PageControl1;

    // Page 0: points
    Radiogroep rgPuntenaftrek;
    QLineEdit *edStartpunten;
    QLineEdit *edEindpunten;
    QCheckBox *chkPlusAfstand;
    QCheckBox *chkPlusAftrekgetal;
    Radiogroep rgAfronding;
    QCheckBox *chkPortievliegen;
    QLineEdit *edPortiePercentage;
    QLineEdit *edPortieExtraDuiven;
    QLineEdit *edPortieMinimum;
    QCheckBox *chkBuitenPortieOnderdrukken;

    // Page 1: championships
    QRadioButton *rbOnaan1;
    QRadioButton *rbOnaan2;
    QRadioButton *rbOnaan1op4;
    QRadioButton *rbOnaan1op5;
    QRadioButton *rbOnaan1op10;
    QLineEdit *edOnaan1Aant;
    QLineEdit *edOnaan2Aant;
    QLineEdit *edOnaan2Max;
    Radiogroep rgKampAfronden;
    Radiogroep rgExtraDuivenPlusMin;
    QLineEdit *edOnaangewExtraDuiven;
    QLineEdit *edOnaangewMinimumDuiven;
    QLineEdit *edOnaanJMax;
    QLineEdit *edOnaanNMax;
    QLineEdit *edOnaanOverigMax;
    QCheckBox *chkKampCompensatie;
    QLineEdit *edAangewAant;
    QLineEdit *edAangewMax;
    QCheckBox *chkAangewGemiddeld;
    QLineEdit *edAantalDuifkampioenen;
    Radiogroep rgHokGemiddeldeMinimum;

    // Page 2: result
    QCheckBox *chkKopregelsVet;
    QCheckBox *chkPaginanummersAfdrukken;
    Radiogroep rgSorteringVakGet;
    Radiogroep rgUitslagDuifSelectie;
    Radiogroep rgUitslagLayout;
    Radiogroep rgMeldingslijstLayout;
    QCheckBox *chkVolgendePlaatscijferAfdrukken;
    QCheckBox *chkPlaatscijfersGroepenOvernemen;
    QLabel *lbPlaatscijfersGroepenOvernemen;
    QLabel *lbGroepsNaam;
    QLineEdit *edGroepsNaam;
    QLineEdit *edKranteUitslagMax;
    QLabel *lbSamenspelNiveau;
    QComboBox *cbSamenspelNiveau;
    QCheckBox *chkWoonplaatsInUitslagNaarBestand;

    // Page 3: reading UDP files
    Radiogroep rgUDPImportMap;
    QLineEdit *edTramonSichernMap;
    QLineEdit *edTramonDir;
    QCheckBox *chkUDPActueleVluchtcode;
    QLineEdit *edUDP_Afdeling;
    QLineEdit *edUDP_Kring;
    QLineEdit *edUDP_CC;

    // Page 4: standard costs
    QTableView *dbgridLiefh;
    QTableView *dbgridDuif;
    QComboBox *cbVrachtkostenNiveau;

    // Page 5: poule levels and stakes
    QTableView *dbgridPoulNivs;
    QTableView *dbgridPoulInleg;
    QGroupBox *GroupBox7;
    QLabel *lbNiveauNr;
    QLineEdit *DBEdit1; // level name
    QGroupBox *GroupBox6;
    QLabel *lbPouleNr;
    QLineEdit *DBEdit2; // poule name
    QLineEdit *DBEdit3; // stake

    // Page 6: poule payouts
    QTableView *dbgridPoulInleg2;
    QLineEdit *DBEdit4; // poule number
    QLineEdit *DBEdit5; // poule name
    QLineEdit *edUitkCode;
    QComboBox *cbSerieSoort;
    Radiogroep rgSerieInlegPer;
    QComboBox *cbUitkeringsSoort;
    QLabel *lbOpmerking;
    std::array<QLineEdit *, 5> edParam{};
    std::array<QLabel *, 5> lbParam{};
    QLineEdit *edWaarborg;

    // Page 7: consignment notes
    QCheckBox *chkVrachtbrieven;
    // Page 8: names of the ring-selection fields
    std::array<QLineEdit *, 10> edHokSelectie{};
    // Page 9: receipt addresses of an upload
    QLineEdit *edUplUdpReply1;
    QLineEdit *edUplUdpReply2;
    QLineEdit *edUplUdpReply3;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bouwPuntentelling();
    void bouwKampioenschappen();
    void bouwUitslag();
    void bouwElConst();
    void bouwKosten();
    void bouwInleg();
    void bouwUitkering();
    void bouwOverige();
    void verbind();

    void FormShow();
    void FormActivate();
    void FormClose();
    void ListBox1Click();
    void tbUitkeringShow();

    // The model's values into the controls, and back.
    void uitModel();
    void naarModel();
    void ZetUitslagSelectie();

    // Poule levels and stakes.
    void kiesNiveau(int row);
    void kiesPoule(int row);
    void toonNiveauEnPoule();
    void bewaarNiveau();
    void bewaarPoule();

    // Poule payouts.
    void kiesUitkeringsPoule(int row);
    // The payout array that an edit of page 6 shows, or null.
    std::optional<Instellingen::Uitkeringsveld> uitkeringsveld(QLineEdit *edit) const;
    void toonParameters();
    void ToonPouleUitkering();
    void ZetSerieInlegZichtbaar();
    void ZetUitkeringsLabels();

    AppContext &m_ctx;
    int m_startPagina = 0;
    int m_poule = 0;      // the poule number whose payout page 6 shows
    QList<int> m_paginas; // the page each list item names
    std::unique_ptr<TableModel> m_liefhModel;
    std::unique_ptr<TableModel> m_duifModel;
    std::unique_ptr<TableModel> m_nivsModel;
    std::unique_ptr<TableModel> m_inlegModel;
    std::unique_ptr<TableModel> m_inleg2Model;
};
