/*
 * Makes the printing dialogs when first asked for and sends text or any layout to the current
 * printer. A print call goes from DrukTekst into Druk, which opens a painter on the shared printer
 * and runs the layout once per copy. The PDF file and the text file are both asked for through the
 * Bestandskiezer given at construction, each with its own purpose and title. The free functions at
 * the top make the text box, read it back as lines and turn a list's name into a file name.
 */
#include "frame/ui/afdrukdiensten.h"

#include "base/bestandskiezer.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/tekstafdruk.h"
#include "base/textfile.h"
#include "base/ui/sharedprinter.h"
#include "base/ui/vormgeving.h"
#include "frame/ui/fmafdrukscherm.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "frame/ui/fmviewer.h"

#include <QPlainTextEdit>

QPlainTextEdit *MaakTekstvak(QWidget *parent)
{
    auto *vak = new QPlainTextEdit(parent);
    vak->setObjectName(QStringLiteral("RichEdit1"));
    vak->setReadOnly(true);
    vak->setLineWrapMode(QPlainTextEdit::NoWrap);
    vak->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another typewriter face, so
    // that columns made with blanks still line up.
    font.setStyleHint(QFont::TypeWriter);
    vak->setFont(font);
    return vak;
}

QString PdfNaam(const QString &naam)
{
    if (naam.isEmpty())
        return {};
    QString uit = naam;
    // Letters and digits are judged by Unicode, so an accented letter stays. "A02/Jonge.1" becomes
    // "A02_Jonge_1.pdf": the dot goes too, and the ending is added afterwards.
    for (QChar &c : uit)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char(' '))
            c = QLatin1Char('_');
    return uit + QStringLiteral(".pdf");
}

QStringList TekstvakRegels(const QPlainTextEdit *vak)
{
    const QString tekst = vak->toPlainText();
    // Splitting an empty text would give a list of one empty line; an empty box has to give no
    // lines.
    return tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char('\n'));
}

Afdrukdiensten::Afdrukdiensten(MessageService &messages, Bestandskiezer &bestanden, QWidget *parent,
                               std::unique_ptr<SharedPrinter> printer)
    : m_messages(messages), m_bestanden(bestanden), m_parent(parent), m_printer(std::move(printer))
{
    if (!m_printer)
        m_printer = std::make_unique<SharedPrinter>();
    m_printer->setPdfBestandKiezer([this](QWidget *ouder, const QString &naam) {
        QString pad = m_bestanden.Kies(ouder, {.soort = Bestandskiezer::Soort::Opslaan,
                                               .doel = Bestandsdoel::PdfAfdruk,
                                               .titel = QStringLiteral("Afdrukken naar PDF-bestand"),
                                               .naam = PdfNaam(naam),
                                               .filter = QStringLiteral("PDF-bestanden (*.pdf)")});
        // A name typed without the ending gets it and "lijst.PDF" stays as it is. An empty path,
        // which means that nothing was chosen, is passed on empty.
        if (!pad.isEmpty() && !pad.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            pad += QStringLiteral(".pdf");
        return pad;
    });
}

Afdrukdiensten::~Afdrukdiensten() = default;

TfmPrinterInstellingen &Afdrukdiensten::printerInstellingen()
{
    // The dialog is given a reference to the printer object; m_printer is declared before the
    // dialogs in the class and so is destroyed after them.
    if (!m_printerInstellingen)
        m_printerInstellingen = std::make_unique<TfmPrinterInstellingen>(*m_printer, m_messages, m_parent);
    return *m_printerInstellingen;
}

TfmAfdrukScherm &Afdrukdiensten::afdrukScherm()
{
    if (!m_afdrukScherm)
        m_afdrukScherm = std::make_unique<TfmAfdrukScherm>(*this, m_parent);
    return *m_afdrukScherm;
}

TfmViewer &Afdrukdiensten::viewer()
{
    if (!m_viewer)
        m_viewer = std::make_unique<TfmViewer>(*m_printer, m_messages, m_parent);
    return *m_viewer;
}

bool Afdrukdiensten::DrukTekst(QWidget *parent, const QString &naam, const QStringList &regels, int kopregels,
                               const QString &titel, int exemplaren, bool liggend, int regelsPerPagina)
{
    return Druk(parent, naam, exemplaren, [&](PagePainter &painter) {
        return DrukTekstAf(painter, regels, kopregels, titel, liggend, regelsPerPagina);
    });
}

bool Afdrukdiensten::Druk(QWidget *parent, const QString &naam, int exemplaren,
                          const std::function<bool(PagePainter &)> &opmaak)
{
    if (exemplaren < 1)
        return false;
    std::unique_ptr<PagePainter> painter = m_printer->open(parent, naam);
    if (!painter)
        return false;
    for (int i = 0; i < exemplaren; ++i) {
        // The first copy that fails ends the run: with three copies and a failure at the second,
        // the first has been run and the third is not tried.
        if (!opmaak(*painter)) {
            ToonFout(m_messages, QStringLiteral("Het afdrukken is mislukt.\n\n") + painter->lastError());
            return false;
        }
    }
    return true;
}

void Afdrukdiensten::BewaarTekstAls(QWidget *parent, const QStringList &regels)
{
    const QString gekozen = m_bestanden.Kies(parent,
                                             {.soort = Bestandskiezer::Soort::Opslaan,
                                              .doel = Bestandsdoel::TekstOpslaan,
                                              .titel = QStringLiteral("Opslaan naar bestand"),
                                              .filter = QStringLiteral("Tekstbestanden (*.txt);;Alle bestanden (*)")});
    if (gekozen.isEmpty())
        return;
    bool gelukt = true;
    {
        // This block ends the life of the wait cursor object before the message box below waits
        // for the user.
        Vormgeving::WachtCursor wacht;
        try {
            writeLines(MetTxtExtensie(gekozen), regels);
        } catch (const KorvelError &) {
            gelukt = false;
        }
    }
    m_messages.showMessage(gelukt ? QStringLiteral("Opslaan bestand is voltooid")
                                  : QStringLiteral("Het bestand kon niet worden opgeslagen!"));
}
