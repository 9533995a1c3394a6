#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Lidnummer": the member number of the next reported pigeon. It shows the
// current participant's number; F5 or the grey "+" of the keypad repeats it.
// The dialog checks nothing itself.
class TfmMeldLidnr : public QDialog
{
    Q_OBJECT
public:
    explicit TfmMeldLidnr(QWidget *parent = nullptr);

    void SetLidnummer(const QString &lidnummer) { m_actueelLidnummer = lidnummer; }

    QLabel *Label3;
    QLineEdit *edLidnummer;
    QPushButton *bbOK;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_actueelLidnummer;
};
