#pragma once

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

// A button with its control name that Enter does not press (only the
// dialog's default button answers Enter).
inline QPushButton *MaakKnop(QWidget *parent, const QString &naam, const QString &tekst)
{
    auto *knop = new QPushButton(tekst, parent);
    knop->setObjectName(naam);
    knop->setAutoDefault(false);
    return knop;
}

// How a dialog's row of OK and Annuleren looks and answers Enter, where it
// differs from the usual row: "OK" (the default button) and "Annuleren" at
// the bottom right, Enter pressing only OK.
struct OkAnnulerenVorm
{
    QString okNaam = QStringLiteral("bbOK");
    QString okTekst = QStringLiteral("&OK");
    QString annulerenNaam = QStringLiteral("bbAnnuleren");
    // OK is the dialog's default button.
    bool okIsStandaard = true;
    // The row stands at the right; else at the left.
    bool rechts = true;
    // Enter presses the one of the two that has the focus, as a dialog's
    // buttons do by themselves.
    bool enterOpFocus = false;
};

// The two buttons, and their row, where a dialog may add a button of its own
// beside them.
struct OkAnnuleren
{
    QPushButton *ok;
    QPushButton *annuleren;
    QHBoxLayout *rij;
};
inline OkAnnuleren MaakOkAnnuleren(QWidget *dialoog, QBoxLayout *layout, const OkAnnulerenVorm &vorm = {})
{
    auto *rij = new QHBoxLayout;
    OkAnnuleren k{MaakKnop(dialoog, vorm.okNaam, vorm.okTekst),
                  MaakKnop(dialoog, vorm.annulerenNaam, QStringLiteral("&Annuleren")), rij};
    k.ok->setDefault(vorm.okIsStandaard);
    if (vorm.enterOpFocus) {
        k.ok->setAutoDefault(true);
        k.annuleren->setAutoDefault(true);
    }
    if (vorm.rechts)
        rij->addStretch();
    rij->addWidget(k.ok);
    rij->addWidget(k.annuleren);
    layout->addLayout(rij);
    return k;
}
