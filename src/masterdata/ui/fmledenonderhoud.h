#pragma once

#include "masterdata/ondleden.h"

#include <QDialog>
#include <QList>

struct AppContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TfmLidnummerWijzigingen;
class TfmVerSel;
class VeldKoppelingen;
class VeldVerlaten;

// The member edit dialog: one row of the members table, edited in place.
// The opener prepares it for a new member or for the current member and
// shows it; OK stores the row, Annuleren (and Escape) drops it.
class TfmLedenOnderhoud : public QDialog
{
    Q_OBJECT
public:
    TfmLedenOnderhoud(AppContext &context, TfmVerSel &verSel, QWidget *parent = nullptr);

    // "Nieuw lid invoeren": a new row with its defaults.
    void VoorbereidenNieuw();
    // "Lidgegevens bewerken": the current member. False without a member.
    bool VoorbereidenBewerken();

    QComboBox *dbcVernr;
    QLineEdit *DBEdit2;  // Lidnr
    QLineEdit *DBEdit3;  // Naam
    QLineEdit *DBEdit4;  // Adres
    QLineEdit *DBEdit5;  // Postcode
    QLineEdit *DBEdit6;  // Plaats
    QLineEdit *DBEdit7;  // Latitude
    QLineEdit *DBEdit8;  // Longitude
    QLineEdit *DBEdit9;  // Telefoon1
    QLineEdit *DBEdit10; // Telefoon2
    QLineEdit *DBEdit11; // Mobiel
    QLineEdit *DBEdit12; // Fax
    QLineEdit *DBEdit13; // Email
    QLineEdit *DBEdit14; // Rekeningnr
    QLineEdit *DBEdit15; // LL_Naam
    QPlainTextEdit *DBMemo1;
    QButtonGroup *rgSpelerSoort;
    QPushButton *bbLidnummerBewerken;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Annuleren
    TfmLidnummerWijzigingen *fmLidnummerWijzigingen;

    QCheckBox *vinkje(const QString &veld) const;

public Q_SLOTS:
    void reject() override;

private:
    struct Vinkveld
    {
        QString veld;
        QCheckBox *box;
    };

    void VulVerenigingen();
    void toon();
    void bewaarMemo();
    void BitBtn1Click();
    void bbLidnummerBewerkenClick();

    AppContext &m_ctx;
    LidOnderhoud m_engine;
    VeldKoppelingen *m_velden;
    VeldVerlaten *m_verlaten;
    QList<Vinkveld> m_vinkvelden;
};
