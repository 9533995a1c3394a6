#include "results/ui/fmherrekenvluchten.h"

#include "base/errors.h"
#include "base/ui/knoppen.h"
#include "frame/appcontext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfmHerrekenVluchten::TfmHerrekenVluchten(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_herreken(context)
{
    setObjectName(QStringLiteral("fmHerrekenVluchten"));
    setWindowTitle(QStringLiteral("Herreken alle vluchten"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    auto *knoppen = new QHBoxLayout;
    bbStartRekenen = MaakKnop(this, QStringLiteral("bbStartRekenen"), QStringLiteral("Start &rekenen"));
    bbStoppen = MaakKnop(this, QStringLiteral("bbStoppen"), QStringLiteral("&Stoppen"));
    bbStoppen->setToolTip(QStringLiteral("Stoppen na de vlucht die nu berekend wordt"));
    bbStoppen->setEnabled(false);
    knoppen->addWidget(bbStartRekenen);
    knoppen->addWidget(bbStoppen);
    knoppen->addStretch();
    layout->addLayout(knoppen);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    RichEdit1->setFont(font);
    layout->addWidget(RichEdit1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    connect(bbStartRekenen, &QPushButton::clicked, this, &TfmHerrekenVluchten::bbStartRekenenClick);
    connect(bbStoppen, &QPushButton::clicked, this, [this]() {
        m_stoppen = true;
        bbStoppen->setEnabled(false);
    });
}

void TfmHerrekenVluchten::bbStartRekenenClick()
{
    if (m_bezig)
        return;
    RichEdit1->clear();
    RichEdit1->repaint();
    m_bezig = true;
    m_stoppen = false;
    bbStartRekenen->setEnabled(false);
    bbStoppen->setEnabled(true);
    bool voltooid = false;
    try {
        voltooid = m_herreken.Herreken(
            [this, log = QStringList()](const QStringList &regels) mutable {
                // The log as a whole: an empty first line must stay a line.
                log += regels;
                RichEdit1->setPlainText(log.join(QLatin1Char('\n')));
                RichEdit1->repaint();
            },
            this);
    } catch (const KorvelError &e) {
        ToonFout(m_ctx.msg, e);
    }
    m_bezig = false;
    bbStartRekenen->setEnabled(true);
    bbStoppen->setEnabled(false);
    if (voltooid)
        m_ctx.msg.showMessage(QStringLiteral("Herrekenen voltooid"));
    else if (m_stoppen)
        m_ctx.msg.showMessage(QStringLiteral("Herrekenen is gestopt; de volgende vluchten zijn niet berekend."));
}

void TfmHerrekenVluchten::status(const QString &text)
{
    StatusBar1->showMessage(text);
    StatusBar1->repaint();
    // The stop button and the repaints between two flights.
    QApplication::processEvents();
}

void TfmHerrekenVluchten::reject()
{
    // Closing during a run stops it after the flight being computed.
    if (m_bezig) {
        m_stoppen = true;
        bbStoppen->setEnabled(false);
        return;
    }
    QDialog::reject();
}
