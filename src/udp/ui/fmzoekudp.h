#pragma once

#include "base/messages.h"
#include "udp/zoekudp.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TabelRaster;

// "Zoek deelnemer op deze vlucht": finds participants of the flight in the
// flight tables by parts of their member number, name, address, postal code
// or town, and hands the one picked back. The dialog is kept for the whole
// run: the last search is shown again at the next showing.
class TfmZoekUDP : public QDialog, private ProgressSink
{
    Q_OBJECT
public:
    explicit TfmZoekUDP(AppContext &context, QWidget *parent = nullptr);

    // The member key picked in the last OK.
    QString GetLidnummer() const { return m_lidnummer; }

    void ZoekDeelnemers();
    void KiesDeelnemer();

    QLineEdit *edLidnummer;
    QLineEdit *edNaam;
    QLineEdit *edAdres;
    QLineEdit *edPostcode;
    QLineEdit *edWoonplaats;
    QPushButton *bbStartZoeken;
    QTableView *DBGrid1;
    QLabel *StatusBar1[4];

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void koppelRaster();
    // The search's status in the first panel, the count found in the second.
    void status(const QString &text) override;
    void progress(qint64 done, qint64 total) override;

    AppContext &m_ctx;
    DeelnemerZoeker m_zoeker;
    TabelRaster *m_raster;
    QString m_lidnummer;
};
