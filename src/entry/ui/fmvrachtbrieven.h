#pragma once

#include "base/messages.h"
#include "entry/vrachtbr.h"

#include <QDialog>

#include <array>

struct AppContext;
class Afdrukdiensten;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// "Vrachtbrief": the consignment note of one flight. Opened from the main
// window and, before a D-file is sent, from the results sending, which goes
// on only when the dialog closes with OK: the note is then written and the
// pigeons in the boxes agree with the pigeons basketed.
class TfmVrachtbrieven : public QDialog, private ProgressSink
{
    Q_OBJECT
public:
    TfmVrachtbrieven(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);

    // The flight of the note; one that is not a release gives "Géén geldige
    // vlucht" and hides the note.
    void SetVluchtcode(const QString &vluchtcode);

    // Leaving any number field.
    void edBoxenVoorInmandenExit();
    void bbBerekenVolBoxTotaalClick(int maat);
    void bbOKClick();
    void bbAfdrukkenClick();

    QLineEdit *edVlucht;
    QWidget *pnVrachtbrief;
    // The number fields by Vrachtbrief::Veld.
    std::array<QLineEdit *, Vrachtbrief::AantalVelden> velden{};
    QLineEdit *edTotaalIngekorfd;
    QLineEdit *edVerschil;
    std::array<QPushButton *, 3> bbBerekenVolBoxTotaal{};
    QPushButton *bbAfdrukken;
    QPushButton *bbOK;
    QPushButton *bbAnnuleren;
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void leesVelden();
    void toonVelden();
    bool schrijf();
    void Afdrukken();
    void status(const QString &text) override;
    void progress(qint64, qint64) override {}

    AppContext &m_ctx;
    Afdrukdiensten &m_afdrukdiensten;
    Vrachtbrief m_brief;
};
