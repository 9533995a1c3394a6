/*
 * Shows lines of text in an editor and prints them through the shared printer object. LaadBestand
 * passes its lines through SetTekst, and Regels reads them back from the editor, so a printout has
 * what the editor holds at that moment. The printer position is kept in the combo box, in
 * SharedPrinter and in the user's settings: showEvent brings a stored position into the first two,
 * and a choice by the user goes into the last two.
 */
#include "frame/ui/fmviewer.h"

#include "base/errors.h"
#include "base/gebruikersinstellingen.h"
#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/tekstafdruk.h"
#include "base/textfile.h"
#include "base/ui/knoppen.h"
#include "base/ui/sharedprinter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString kSleutel = QStringLiteral("PrinterIndexViewer");

} // namespace

TfmViewer::TfmViewer(SharedPrinter &printer, MessageService &messages, QWidget *parent)
    : QDialog(parent), m_printer(printer), m_messages(messages)
{
    setObjectName(QStringLiteral("fmViewer"));
    setWindowTitle(QStringLiteral("Weergave"));
    resize(900, 650);
    auto *layout = new QVBoxLayout(this);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::TypeWriter);
    RichEdit1->setFont(font);
    layout->addWidget(RichEdit1);

    auto *paneel = new QHBoxLayout;
    auto *printerBox = new QGroupBox(QStringLiteral("Printer"), this);
    auto *printerLayout = new QHBoxLayout(printerBox);
    cbPrinters = new QComboBox(printerBox);
    cbPrinters->setObjectName(QStringLiteral("cbPrinters"));
    cbPrinters->setMinimumWidth(300);
    printerLayout->addWidget(cbPrinters);
    paneel->addWidget(printerBox);
    bbPrinten = MaakKnop(this, QStringLiteral("bbPrinten"), QStringLiteral("&Afdrukken"));
    paneel->addWidget(bbPrinten);
    paneel->addStretch();
    layout->addLayout(paneel);

    // Every printer of the system, unfiltered.
    cbPrinters->addItems(m_printer.Namen());
    if (cbPrinters->count() > 0)
        cbPrinters->setCurrentIndex(m_printer.GetPrinterIndex());
    connect(cbPrinters, &QComboBox::activated, this, &TfmViewer::cbPrintersChange);
    connect(bbPrinten, &QPushButton::clicked, this, &TfmViewer::bbPrintenClick);
}

bool TfmViewer::LaadBestand(const QString &pad)
{
    try {
        SetTekst(readLines(pad));
        // Must follow SetTekst, which has just set the name to "tekst". Only the last suffix is
        // dropped: "lijst.oud.txt" gives "lijst.oud".
        m_naam = QFileInfo(pad).completeBaseName();
        return true;
    } catch (const KorvelError &) {
        RichEdit1->clear();
        return false;
    }
}

void TfmViewer::SetTekst(const QStringList &regels)
{
    m_naam = QStringLiteral("tekst");
    RichEdit1->setPlainText(regels.join(QLatin1Char('\n')));
}

QStringList TfmViewer::Regels() const
{
    const QString tekst = RichEdit1->toPlainText();
    // Splitting an empty string would give a list with one empty line, so empty text gets an empty
    // list.
    return tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char('\n'));
}

void TfmViewer::showEvent(QShowEvent *event)
{
    // A stored position that is no longer in the list (a printer was
    // removed) leaves the current printer.
    QSettings settings = gebruikersinstellingen();
    bool ok = false;
    const int index = settings.value(kSleutel).toInt(&ok);
    // A missing or non-numeric setting leaves ok false. With three printers, positions 0 to 2 are
    // taken and 3 is ignored.
    if (ok && index >= 0 && index < cbPrinters->count()) {
        cbPrinters->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so cbPrintersChange does not run here and the
        // shared printer has to be told separately.
        m_printer.SetPrinterIndex(index);
    }
    QDialog::showEvent(event);
}

void TfmViewer::cbPrintersChange(int index)
{
    m_printer.SetPrinterIndex(index);
    QSettings settings = gebruikersinstellingen();
    settings.setValue(kSleutel, index);
}

void TfmViewer::bbPrintenClick()
{
    std::unique_ptr<PagePainter> painter = m_printer.open(this, m_naam);
    // Without a painter the click ends here, with no message from the viewer.
    if (!painter)
        return;
    // The painter has to outlive the printing, since the message takes its cause from lastError.
    if (!DrukViewerTekstAf(*painter, Regels()))
        ToonFout(m_messages, QStringLiteral("Het afdrukken is mislukt.\n\n") + painter->lastError());
}
