#pragma once

#include "masterdata/ondlossi.h"

#include <QDialog>
#include <QList>

struct AppContext;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TfmLosplaatsen;
class VeldKoppelingen;
class VeldVerlaten;

// The release dialog "Lossingsgegevens": one release row added (mode 0, the
// row already in insert state) or edited (any other mode). It posts or
// cancels the row itself and is left only through OK and Annuleren.
class TfmLossingOnd : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLossingOnd(AppContext &context, QWidget *parent = nullptr);

    void SetModus(int modus) { m_modus = modus; }

    QLineEdit *dbeVluchtcode;
    QComboBox *dbcLosplaats;
    QPushButton *bbOnderhoudLosplaatsen;
    QWidget *pnCoordinaten; // the labels and values below
    QLabel *DBText1;        // LatitudeDisp
    QLabel *DBText2;        // LongitudeDisp
    QLineEdit *DBEdit2;     // LosDag
    QLineEdit *DBEdit3;     // LosMaand
    QLineEdit *dbeLosjaar;
    QLineEdit *DBEdit5;  // LosUur
    QLineEdit *DBEdit6;  // LosMinuut
    QLineEdit *DBEdit7;  // Weer
    QLineEdit *DBEdit8;  // Prijsverhouding
    QLineEdit *DBEdit37; // Vrachtgeld
    // DBEdit9 .. DBEdit36: the earliest pigeon, then the mother clock's set
    // and unset moments, each day, month, hour and minute.
    QList<QLineEdit *> klokvelden;
    QButtonGroup *dbrLossingsSoort;
    QGroupBox *gbZLU;
    QLineEdit *dbeZLU_KortsteAfstand;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;

    // The release-site list opened by bbOnderhoudLosplaatsen.
    TfmLosplaatsen *losplaatsen();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormActivate();
    void VulLosplaatsen();
    void bbOnderhoudLosplaatsenClick();
    bool dbeVluchtcodeExit();
    bool dbeLosjaarExit();
    void dbrLossingsSoortClick();
    void toonVelden();
    void toonCoordinaten();
    void toonZLU();
    void bbOKClick();

    AppContext &m_ctx;
    Lossingbewerking m_bewerking;
    VeldKoppelingen *m_velden;
    VeldVerlaten *m_verlaten;
    TfmLosplaatsen *m_losplaatsen = nullptr;
    int m_modus = 0;
};
