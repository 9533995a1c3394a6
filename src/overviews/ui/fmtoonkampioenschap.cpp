/*
 * Holds a standing as plain text in one text box and prints it or saves it from there. SetTekst
 * fills the box, and printing and saving both read the lines back through Regels, so the box is
 * the only store of the text. The name and the number of heading lines are remembered apart from
 * it and have to be set before the print button is used.
 */
#include "overviews/ui/fmtoonkampioenschap.h"

#include "base/ui/knoppen.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmprinterinstellingen.h"
#include "overviews/kampstand.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitel = QStringLiteral("Tordel verenigingsprogramma");

} // namespace

TfmToonKampioenschap::TfmToonKampioenschap(Afdrukdiensten &diensten, QWidget *parent)
    : QDialog(parent), m_diensten(diensten)
{
    setObjectName(QStringLiteral("fmToonKampioenschap"));
    setWindowTitle(QStringLiteral("Kampioenschappen"));
    setWindowState(Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);
    auto *balk = new QHBoxLayout;
    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("&Afdrukken"));
    balk->addWidget(bbAfdrukken);
    balk->addStretch();
    layout->addLayout(balk);
    RichEdit1 = MaakTekstvak(this);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(RichEdit1);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmToonKampioenschap::bbAfdrukkenClick);
}

void TfmToonKampioenschap::SetTekst(const QStringList &regels)
{
    RichEdit1->setPlainText(regels.join(QLatin1Char('\n')));
}

QStringList TfmToonKampioenschap::Regels() const
{
    return TekstvakRegels(RichEdit1);
}

void TfmToonKampioenschap::bbAfdrukkenClick()
{
    // The kind of print job is set before the dialog opens. Saving to a file is decided before the
    // layout is built, so copies, font size and orientation play no part in it.
    TfmPrinterInstellingen &dlg = m_diensten.printerInstellingen();
    dlg.SetAfdrukSoort(2);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (dlg.IsNaarBestand()) {
        BewaarAlsTekst();
        return;
    }
    const Regelopmaak opmaak = StandAfdrukOpmaak(dlg.GetAfdrukstand() == 1, m_aantalKopregels, dlg.GetLetterGrootte(),
                                                 dlg.IsVet());
    const QStringList regels = Regels();
    // The lambda borrows regels and opmaak by reference, so it may only run while this call lasts.
    m_diensten.Druk(this, m_naam, dlg.GetAantal(),
                    [&](PagePainter &painter) { return DrukRegelsAf(painter, regels, opmaak, kTitel); });
}

// Prints without asking anything: the layout, heading lines included, is the caller's, and
// m_aantalKopregels is not consulted here.
void TfmToonKampioenschap::DrukAf(const Regelopmaak &opmaak)
{
    const QStringList regels = Regels();
    m_diensten.Druk(this, m_naam, 1, [&](PagePainter &painter) { return DrukRegelsAf(painter, regels, opmaak, kTitel); });
}

void TfmToonKampioenschap::BewaarAlsTekst()
{
    m_diensten.BewaarTekstAls(this, Regels());
}
