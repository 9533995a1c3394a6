#include "overviews/ui/fmtoonkampioenschap.h"

#include "app/ui/afdrukdiensten.h"
#include "app/ui/fmprinterinstellingen.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "overviews/kampstand.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitel = QStringLiteral("Tordel verenigingsprogramma");

} // namespace

TfmToonKampioenschap::TfmToonKampioenschap(Afdrukdiensten &diensten, MessageService &messages, QWidget *parent)
    : QDialog(parent), m_diensten(diensten), m_messages(messages)
{
    setObjectName(QStringLiteral("fmToonKampioenschap"));
    setWindowTitle(QStringLiteral("Kampioenschappen"));
    setWindowState(Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);
    auto *balk = new QHBoxLayout;
    bbAfdrukken = MaakKnop(this, QStringLiteral("bbAfdrukken"), QStringLiteral("Afdrukken"));
    balk->addWidget(bbAfdrukken);
    balk->addStretch();
    layout->addLayout(balk);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    RichEdit1->setFont(font);
    layout->addWidget(RichEdit1);
    connect(bbAfdrukken, &QPushButton::clicked, this, &TfmToonKampioenschap::bbAfdrukkenClick);
}

void TfmToonKampioenschap::SetTekst(const QStringList &regels)
{
    RichEdit1->setPlainText(regels.join(QLatin1Char('\n')));
}

QStringList TfmToonKampioenschap::Regels() const
{
    const QString tekst = RichEdit1->toPlainText();
    return tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char('\n'));
}

void TfmToonKampioenschap::bbAfdrukkenClick()
{
    TfmPrinterInstellingen &dlg = m_diensten.printerInstellingen();
    dlg.SetAfdrukSoort(2);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (dlg.IsNaarBestand()) {
        BewaarAlsTekst();
        return;
    }
    const Regelopmaak opmaak = StandAfdrukOpmaak(dlg.GetAfdrukstand() == 1, m_aantalKopregels, dlg.GetLetterGrootte(), dlg.IsVet());
    const QStringList regels = Regels();
    m_diensten.Druk(this, dlg.GetAantal(),
                    [&](PagePainter &painter) { return DrukRegelsAf(painter, regels, opmaak, kTitel); });
}

void TfmToonKampioenschap::DrukAf(const Regelopmaak &opmaak)
{
    const QStringList regels = Regels();
    m_diensten.Druk(this, 1, [&](PagePainter &painter) { return DrukRegelsAf(painter, regels, opmaak, kTitel); });
}

void TfmToonKampioenschap::BewaarAlsTekst()
{
    const QString gekozen =
        m_bestandKiezer ? m_bestandKiezer(this)
                        : QFileDialog::getSaveFileName(this, QStringLiteral("Opslaan naar bestand"));
    if (gekozen.isEmpty())
        return;
    bool gelukt = true;
    {
        Vormgeving::WachtCursor wacht;
        try {
            writeLines(MetTxtExtensie(gekozen), Regels());
        } catch (const KorvelError &) {
            gelukt = false;
        }
    }
    m_messages.showMessage(gelukt ? QStringLiteral("Opslaan bestand is voltooid")
                                  : QStringLiteral("Het bestand kon niet worden opgeslagen!"));
}
