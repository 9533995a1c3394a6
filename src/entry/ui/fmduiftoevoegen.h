#pragma once

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPushButton;

// "Duif toevoegen": one pigeon for the current participant of the basketing
// list, its number proposed and selected so that typing replaces it. OK
// closes the dialog also when the number was refused; nothing is added then.
class TfmDuifToevoegen : public QDialog
{
    Q_OBJECT
public:
    explicit TfmDuifToevoegen(AppContext &context, QWidget *parent = nullptr);

    // The participant's number basketed and the proposed number.
    void SetVoorstel(int maximum, int voorstel);

    QLineEdit *edGetekende;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bbOKClick();

    AppContext &m_ctx;
    int m_maximum = 0;
    int m_voorstel = 0;
};
