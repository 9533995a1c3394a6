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

// The row "OK" (the default button) and "Annuleren" at the bottom right of a
// dialog.
struct OkAnnuleren
{
    QPushButton *ok;
    QPushButton *annuleren;
};
inline OkAnnuleren MaakOkAnnuleren(QWidget *dialoog, QBoxLayout *layout)
{
    auto *rij = new QHBoxLayout;
    OkAnnuleren k{MaakKnop(dialoog, QStringLiteral("bbOK"), QStringLiteral("OK")),
                  MaakKnop(dialoog, QStringLiteral("bbAnnuleren"), QStringLiteral("Annuleren"))};
    k.ok->setDefault(true);
    rij->addStretch();
    rij->addWidget(k.ok);
    rij->addWidget(k.annuleren);
    layout->addLayout(rij);
    return k;
}
