/*
 * Asks for a member number of at most eight characters and offers the current one for repeating.
 * The caller supplies that number before showing the dialog and reads edLidnummer after
 * acceptance; the keys and a full field only lead to OK, which does the accepting.
 */
#include "entry/ui/fmmeldlidnr.h"

#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmMeldLidnr::TfmMeldLidnr(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmMeldLidnr"));
    setWindowTitle(QStringLiteral("Lidnummer"));
    auto *layout = new QGridLayout(this);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Shows the number literally, never as rich text.
    Label3->setTextFormat(Qt::PlainText);
    Label3->setStyleSheet(QStringLiteral("color: blue"));
    edLidnummer = new QLineEdit(this);
    edLidnummer->setObjectName(QStringLiteral("edLidnummer"));
    edLidnummer->setMaxLength(8);
    Vormgeving::BlauwVet(edLidnummer);
    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    layout->addWidget(new QLabel(QStringLiteral("Actuele lidnummer"), this), 0, 0);
    layout->addWidget(Label3, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("(klik grijze '+' of F5 om actuele lidnummer te herhalen)"), this), 1,
                      0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Lidnummer"), this), 2, 0);
    layout->addWidget(edLidnummer, 2, 1);
    layout->addWidget(bbOK, 3, 1);

    edLidnummer->installEventFilter(this);
    connect(edLidnummer, &QLineEdit::textChanged, this, [this](const QString &tekst) {
        // Eight is also the maximum length, so a full field moves on by itself.
        if (edLidnummer->hasFocus() && tekst.size() == 8)
            bbOK->setFocus();
    });
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmMeldLidnr::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Refreshed at each showing, because the dialog is kept and reused.
    Label3->setText(m_actueelLidnummer);
    edLidnummer->clear();
    edLidnummer->setFocus();
}

bool TfmMeldLidnr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edLidnummer && event->type() == QEvent::KeyPress) {
        const auto *toets = static_cast<QKeyEvent *>(event);
        // The plus of the main keyboard lacks the keypad modifier and is typed as text.
        const bool grijzePlus = toets->key() == Qt::Key_Plus && (toets->modifiers() & Qt::KeypadModifier);
        if (toets->key() == Qt::Key_F5 || grijzePlus) {
            edLidnummer->setText(m_actueelLidnummer);
            // Needed for a number shorter than eight, which the textChanged handler does not move
            // on.
            bbOK->setFocus();
            return true;
        }
        if (toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter) {
            bbOK->setFocus();
            // Keeps Enter from pressing the dialog's default button at once.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
