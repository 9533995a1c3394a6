#pragma once

#include <QDialog>

class Hoofd;
class QLabel;
class QPushButton;

// The about box "Info": the program's version and the own club's identity.
class TfmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfmInfo(const Hoofd &hoofd, QWidget *parent = nullptr);

    QLabel *lbVersie;
    QLabel *lbVernum;
    QLabel *lbVernaam;
    QLabel *lbVerplaats;
    QPushButton *bbOK;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const Hoofd &m_hoofd;
};
