/*
 * Shows a text in a read-only window and prints it or saves it to a file. SetTekst fills the edit
 * box, which holds the text itself: Regels reads the lines back from it for printing and saving.
 * The button first shows the shared printer dialog, whose answer picks between OpslaanTekst and
 * DrukTekst; AfdrukkenTekst skips that dialog and prints one copy.
 */
#include "app/ui/fmafdrukscherm.h"

#include "app/ui/afdrukdiensten.h"
#include "app/ui/fmprinterinstellingen.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/tekstafdruk.h"
#include "base/textfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfmAfdrukScherm::TfmAfdrukScherm(Afdrukdiensten &diensten, MessageService &messages, QWidget *parent)
    : QDialog(parent), m_diensten(diensten), m_messages(messages)
{
    setObjectName(QStringLiteral("fmAfdrukScherm"));
    setWindowTitle(QStringLiteral("Afdrukvoorbeeld"));
    setWindowState(Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);
    auto *paneel = new QHBoxLayout;
    bbAfdrukken = new QPushButton(QStringLiteral("Afdrukken"), this);
    bbAfdrukken->setObjectName(QStringLiteral("bbAfdrukken"));
    paneel->addWidget(bbAfdrukken);
    paneel->addStretch();
    layout->addLayout(paneel);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is missing, the hint asks Qt for another typewriter font, so that columns
    // padded with spaces still line up.
    font.setStyleHint(QFont::TypeWriter);
    RichEdit1->setFont(font);
    layout->addWidget(RichEdit1);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmAfdrukScherm::bbAfdrukkenClick);
}

void TfmAfdrukScherm::SetTekst(const QStringList &regels)
{
    RichEdit1->setPlainText(regels.join(QLatin1Char('\n')));
}

QStringList TfmAfdrukScherm::Regels() const
{
    const QString tekst = RichEdit1->toPlainText();
    // Splitting an empty string would give one empty line, so an empty box is answered with an
    // empty list. Empty lines between others survive: a, an empty line and b come back as three
    // lines.
    return tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char('\n'));
}

void TfmAfdrukScherm::bbAfdrukkenClick()
{
    // The dialog is shared, so what this window needs is set before every showing; a tick for
    // saving to file left from last time would otherwise still stand.
    TfmPrinterInstellingen &dlg = m_diensten.printerInstellingen();
    // The other controls keep what the last caller left.
    dlg.lbLettergrootte->setVisible(false);
    dlg.edLetterGrootte->setVisible(false);
    dlg.rgAfdrukstand->setVisible(false);
    dlg.chkNaarBestand->setChecked(false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (dlg.IsNaarBestand()) {
        OpslaanTekst();
        return;
    }
    m_diensten.DrukTekst(this, Regels(), m_kopRegels, m_titel, dlg.GetAantal());
}

void TfmAfdrukScherm::AfdrukkenTekst()
{
    m_diensten.DrukTekst(this, Regels(), m_kopRegels, m_titel, 1);
}

void TfmAfdrukScherm::OpslaanTekst()
{
    const QString gekozen =
        m_bestandKiezer ? m_bestandKiezer(this)
                        : QFileDialog::getSaveFileName(this, QStringLiteral("Opslaan naar bestand"), QString(),
                                                       QStringLiteral("Tekstbestanden (*.txt);;Alle bestanden (*)"));
    // Empty means no file was chosen: nothing is written and no message follows.
    if (gekozen.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool gelukt = true;
    try {
        writeLines(MetTxtExtensie(gekozen), Regels());
    } catch (const KorvelError &) {
        gelukt = false;
    }
    // Success and a caught error both come through here, so the hourglass is gone before the
    // message shows.
    QApplication::restoreOverrideCursor();
    m_messages.showMessage(gelukt ? QStringLiteral("Opslaan bestand is voltooid")
                                  : QStringLiteral("Het bestand kon niet worden opgeslagen!"));
}
