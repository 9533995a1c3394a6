#pragma once

#include "base/ui/vormgeving.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

// The controls of the dialogs, made with their control names (by which the
// tests find them).

inline QLineEdit *MaakEdit(QWidget *ouder, const QString &naam)
{
    auto *e = new QLineEdit(ouder);
    e->setObjectName(naam);
    return e;
}

// An edit for at most lengte characters; one for a short value (up to 20)
// is only as wide as that value needs. What is typed into a full
// one-character field replaces what it held.
inline QLineEdit *MaakEdit(QWidget *ouder, const QString &naam, int lengte)
{
    QLineEdit *e = MaakEdit(ouder, naam);
    if (lengte == 1)
        Vormgeving::EenTeken(e);
    if (lengte > 0) {
        e->setMaxLength(lengte);
        if (lengte <= 20)
            e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * std::max(lengte, 3) + 12);
    }
    return e;
}

// A label that shows its text as plain text, never as rich text.
inline QLabel *MaakLabel(QWidget *ouder, const QString &naam, const QString &tekst = {})
{
    auto *l = new QLabel(tekst, ouder);
    l->setObjectName(naam);
    l->setTextFormat(Qt::PlainText);
    return l;
}

inline QCheckBox *MaakVinkje(QWidget *ouder, const QString &naam, const QString &tekst)
{
    auto *c = new QCheckBox(tekst, ouder);
    c->setObjectName(naam);
    return c;
}

// The member a dialog works on, his number and name in red bold type, in a
// row at the left above the dialog's own controls.
struct LidStrook
{
    QLabel *lidnummer;
    QLabel *naam;
};
inline LidStrook MaakLidStrook(QWidget *ouder, QBoxLayout *layout)
{
    auto *rij = new QHBoxLayout;
    const LidStrook strook{MaakLabel(ouder, QStringLiteral("lbLidnummer")), MaakLabel(ouder, QStringLiteral("lbNaam"))};
    for (QLabel *l : {strook.lidnummer, strook.naam}) {
        Vormgeving::Vet(l, "red");
        rij->addWidget(l);
    }
    rij->addStretch();
    layout->addLayout(rij);
    return strook;
}
