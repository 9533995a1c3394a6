#pragma once

#include "calculator/herleibatch.h"
#include "calculator/herleimeldingen.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QEventLoop;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct HerleiState;
class Veld;

// The calculator's window: every working value of the request in hand, the
// buttons that recompute single steps, the test values, and "Volgende
// record", which lets the batch go on. The batch shows it for requests of
// kind "1" and "3" and waits in it; the wait handles the window's events in
// a local event loop, so nothing blocks while the user works. Closing the
// window ends the run with the answers written so far.
//
// Widgets carry the control names of the calculator's window as object
// names ("TxtEin(0)", "Command5", "OptMethode(2)", ...).
class FrmHerlei : public QWidget, public HerleiVenster
{
    Q_OBJECT

public:
    explicit FrmHerlei(QWidget *parent = nullptr);
    ~FrmHerlei() override;

    // HerleiVenster
    void toon(HerleiBatch &batch, bool zichtbaar) override;
    void verwerkGebeurtenissen() override;
    void wachtOpGebruiker(HerleiBatch &batch) override;

    // The window shows the state's values again.
    void laadVelden();

    // The buttons.
    void Command1_Click();   // "Bereken regels NPO 2006/2007"
    void Command2_Click();   // "Bereken Afstand"
    void Command3_Click();   // "Bereken Snelheid"
    void Command4_Click();   // "Bereken alles"
    void Command5_Click();   // "Volgende record"
    void TestData(int knop); // "TESTDATA", "Testdata1", "Testdata2", "TestData3": 0 to 3

Q_SIGNALS:
    // The request in hand waits for the user.
    void wacht();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    struct Binding
    {
        QLineEdit *edit;
        std::function<Veld &(HerleiState &)> veld;
    };

    // What the user may type into a field: at most its length, any text,
    // or nothing.
    enum class Invoer { Beperkt, Vrij, AlleenLezen };

    // A field as wide as a text of the given length needs.
    QLineEdit *veldEdit(const QString &naam, std::function<Veld &(HerleiState &)> veld, int tekens, Invoer invoer);
    QLineEdit *einEdit(int index, int tekens);
    HerleiState *state();
    // Runs the steps on the request in hand and shows the outcome.
    void stappen(std::initializer_list<HerleiBatch::Stap> welke);
    void focusRegel(QLineEdit *edit);

    HerleiBatch *m_batch = nullptr;
    QEventLoop *m_wacht = nullptr;
    std::vector<Binding> m_velden;
    std::vector<QLineEdit *> m_txtEin;
    std::vector<std::pair<int, QRadioButton *>> m_optMethode;
    QRadioButton *m_optKlok[3] = {};
    QCheckBox *m_chkMiddagLossing = nullptr;
    QCheckBox *m_chkZLUvlucht = nullptr;
    QCheckBox *m_chkNF = nullptr;
    QLineEdit *m_snelhVoorNeut = nullptr;
    QLineEdit *m_snelhInNeut = nullptr;
    QLineEdit *m_foutcode = nullptr;
    QPushButton *m_command5 = nullptr;
    QPushButton *m_command6 = nullptr;
    bool m_laden = false;
};
