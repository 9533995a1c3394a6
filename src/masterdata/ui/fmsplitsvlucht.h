#pragma once

#include "base/messages.h"
#include "masterdata/splits.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Splits vlucht in oud en jong": splits the flight on which the releases
// table stands into an old-bird and a young-bird flight. The dialog stays
// open after a split; the poule choice holds between showings.
class TfmSplitsVlucht : public QDialog, private ProgressSink
{
    Q_OBJECT
public:
    explicit TfmSplitsVlucht(AppContext &context, QWidget *parent = nullptr);

    // Puts the releases table on the flight; when it has none, the message
    // and the table stays where it was. The dialog shows the row on which
    // the table stands.
    void ZoekVlucht(const QString &vluchtcode);
    // The start button.
    void BitBtn1Click();

    QLineEdit *edVluchtcodeTotaal;
    QLineEdit *edLosplaatsTotaal;
    QLineEdit *edDatumTotaal;
    QLineEdit *edJongJaar;
    QLineEdit *edVluchtcodeOudeDuiven;
    QLineEdit *edVluchtcodeJongeDuiven;
    QLineEdit *edLosplaatsOudeDuiven;
    QLineEdit *edLosplaatsJongeDuiven;
    QRadioButton *rbPoulesSplitsen;
    QRadioButton *rbPoulesNietSplitsen;
    QPushButton *BitBtn1;
    QLabel *lbStatus;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void status(const QString &text) override;
    void progress(qint64, qint64) override {}

    AppContext &m_ctx;
    VluchtSplitsing m_splitsing;
};
