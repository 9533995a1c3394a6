/*
 * Builds each printing dialog on its first request and runs print jobs on the one printer they
 * share. DrukTekst packs its text layout into a function and hands it to Druk. Druk opens a
 * painter, runs the layout on it once per copy and reports a failed one.
 */
#include "app/ui/afdrukdiensten.h"

#include "app/ui/fmafdrukscherm.h"
#include "app/ui/fmprinterinstellingen.h"
#include "app/ui/fmviewer.h"
#include "base/messages.h"
#include "base/pagepainter.h"
#include "base/tekstafdruk.h"
#include "base/ui/sharedprinter.h"

Afdrukdiensten::Afdrukdiensten(MessageService &messages, QWidget *parent, std::unique_ptr<SharedPrinter> printer)
    : m_messages(messages), m_parent(parent), m_printer(std::move(printer))
{
    if (!m_printer)
        m_printer = std::make_unique<SharedPrinter>();
}

// The header only declares the dialog classes, and unique_ptr needs them complete to delete them,
// so the destructor stands here.
Afdrukdiensten::~Afdrukdiensten() = default;

TfmPrinterInstellingen &Afdrukdiensten::printerInstellingen()
{
    if (!m_printerInstellingen)
        m_printerInstellingen = std::make_unique<TfmPrinterInstellingen>(*m_printer, m_messages, m_parent);
    return *m_printerInstellingen;
}

TfmAfdrukScherm &Afdrukdiensten::afdrukScherm()
{
    if (!m_afdrukScherm)
        m_afdrukScherm = std::make_unique<TfmAfdrukScherm>(*this, m_messages, m_parent);
    return *m_afdrukScherm;
}

TfmViewer &Afdrukdiensten::viewer()
{
    if (!m_viewer)
        m_viewer = std::make_unique<TfmViewer>(*m_printer, m_messages, m_parent);
    return *m_viewer;
}

bool Afdrukdiensten::DrukTekst(QWidget *parent, const QStringList &regels, int kopregels, const QString &titel,
                               int exemplaren, bool liggend, int regelsPerPagina)
{
    return Druk(parent, exemplaren, [&](PagePainter &painter) {
        return DrukTekstAf(painter, regels, kopregels, titel, liggend, regelsPerPagina);
    });
}

bool Afdrukdiensten::Druk(QWidget *parent, int exemplaren, const std::function<bool(PagePainter &)> &opmaak)
{
    if (exemplaren < 1)
        return false;
    // A null painter ends the call with false and no message from here.
    std::unique_ptr<PagePainter> painter = m_printer->open(parent);
    if (!painter)
        return false;
    // One painter serves all copies. If copy 2 of 3 fails, copy 3 is not tried and the result is
    // false, though copy 1 went through.
    for (int i = 0; i < exemplaren; ++i) {
        if (!opmaak(*painter)) {
            m_messages.inform(QStringLiteral("Het afdrukken is mislukt.\n\n") + painter->lastError(),
                              QStringLiteral("Fout!"), MessageService::Kind::Error);
            return false;
        }
    }
    return true;
}
