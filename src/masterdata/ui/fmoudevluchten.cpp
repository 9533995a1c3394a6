/*
 * Warns that flights of an earlier season are still present and offers the season closing, which
 * comes in as a callback so that the dialog need not know how it is shown. Both OK and closing the
 * window pass through done, where the check box takes effect.
 */
#include "masterdata/ui/fmoudevluchten.h"

#include "base/ui/knoppen.h"
#include "masterdata/oudevlu.h"

#include "base/errors.h"
#include "base/messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmOudeVluchten::TfmOudeVluchten(MessageService &messages, QWidget *parent) : QDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("fmOudeVluchten"));
    setWindowTitle(QStringLiteral("Oude vluchten gevonden"));
    auto *layout = new QVBoxLayout(this);
    for (const QString &text :
         {QStringLiteral("Waarschuwing:"),
          QStringLiteral("In het verenigingsprogramma bevinden zich nog vluchten van een eerder seizoen."),
          QStringLiteral("U kunt alle vluchten verwijderen via Seizoensafsluiting in menu Extra of door"),
          QStringLiteral("in dit scherm op Seizoensafsluiting klikken."),
          QStringLiteral("(Let op: hiermee worden ook eventuele vluchten van het actuele seizoen verwijderd!)")}) {
        auto *label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        layout->addWidget(label);
    }
    chkMeldingUitschakelen = new QCheckBox(QStringLiteral("Deze waarschuwing niet meer tonen bij het opstarten"), this);
    chkMeldingUitschakelen->setObjectName(QStringLiteral("chkMeldingUitschakelen"));
    layout->addWidget(chkMeldingUitschakelen);

    auto *buttons = new QHBoxLayout;
    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    bbOK->setDefault(true);
    bbSeizoensafsluiting = MaakKnop(this, QStringLiteral("bbSeizoensafsluiting"), QStringLiteral("&Seizoensafsluiting"));
    buttons->addStretch();
    buttons->addWidget(bbOK);
    buttons->addWidget(bbSeizoensafsluiting);
    layout->addLayout(buttons);

    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbSeizoensafsluiting, &QPushButton::clicked, this, &TfmOudeVluchten::bbSeizoensafsluitingClick);
}

// Without a callback the click does nothing; calling an empty std::function would throw. The
// method itself does not close the warning.
void TfmOudeVluchten::bbSeizoensafsluitingClick()
{
    if (m_seizoensafsluiting)
        m_seizoensafsluiting();
}

// As reject() also ends here, a ticked box counts even when the user leaves with Escape. An
// unticked box writes nothing.
void TfmOudeVluchten::done(int result)
{
    // OK and the close box both end here.
    if (chkMeldingUitschakelen->isChecked()) {
        // A KorvelError from writing the mark is shown and goes no further, so the dialog still
        // closes; escaping from here it would skip QDialog::done.
        try {
            SchrijfOudeVluchtenMarkering();
        } catch (const KorvelError &e) {
            ToonFout(m_messages, e.message());
        }
    }
    QDialog::done(result);
}
