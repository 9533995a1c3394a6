/*
 * Shows prepared lines in a read-only box and passes them to the shared Afdrukdiensten to print or
 * save. What is printed is read back from the box, so SetTekst must come before a print or save;
 * the heading count, title and name go along with each print. The button asks the shared printer
 * dialog first, while AfdrukkenTekst prints without asking.
 */
#include "frame/ui/fmafdrukscherm.h"

#include "base/tekstafdruk.h"
#include "base/ui/knoppen.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfmAfdrukScherm::TfmAfdrukScherm(Afdrukdiensten &diensten, QWidget *parent) : QDialog(parent), m_diensten(diensten)
{
    setObjectName(QStringLiteral("fmAfdrukScherm"));
    setWindowTitle(QStringLiteral("Afdrukvoorbeeld"));
    setWindowState(Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);
    auto *paneel = new QHBoxLayout;
    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("&Afdrukken"));
    paneel->addWidget(bbAfdrukken);
    paneel->addStretch();
    layout->addLayout(paneel);
    RichEdit1 = MaakTekstvak(this);
    layout->addWidget(RichEdit1);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmAfdrukScherm::bbAfdrukkenClick);
}

void TfmAfdrukScherm::SetTekst(const QStringList &regels)
{
    // Regels splits at the same line feed, so lines that hold none themselves come back as given,
    // except that a list of one empty line comes back as an empty list.
    RichEdit1->setPlainText(regels.join(QLatin1Char('\n')));
}

QStringList TfmAfdrukScherm::Regels() const
{
    return TekstvakRegels(RichEdit1);
}

void TfmAfdrukScherm::bbAfdrukkenClick()
{
    TfmPrinterInstellingen &dlg = m_diensten.printerInstellingen();
    // The other controls keep what the last caller left.
    dlg.lbLettergrootte->setVisible(false);
    dlg.edLetterGrootte->setVisible(false);
    dlg.rgAfdrukstand->setVisible(false);
    // The dialog object lives on between showings, so a tick for saving to a file from an earlier
    // use would still stand here.
    dlg.chkNaarBestand->setChecked(false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (dlg.IsNaarBestand()) {
        OpslaanTekst();
        return;
    }
    m_diensten.DrukTekst(this, m_naam, Regels(), m_kopRegels, m_titel, dlg.GetAantal());
}

void TfmAfdrukScherm::AfdrukkenTekst()
{
    m_diensten.DrukTekst(this, m_naam, Regels(), m_kopRegels, m_titel, 1);
}

void TfmAfdrukScherm::OpslaanTekst()
{
    m_diensten.BewaarTekstAls(this, Regels());
}
