#pragma once

#include <QAbstractButton>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>

// A button that Enter presses while it has the focus, as Space does, in a
// dialog and in any other window alike. It never becomes a dialog's default
// by having had the focus: Enter in an edit still presses only the default
// button (Qt's auto-default would make the first button of a dialog without
// one the default, and move the default along with the focus).
class Knop : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// A button with its control name; Enter presses it only while it has the
// focus, or where it is the dialog's default button.
inline QPushButton *MaakKnop(QWidget *parent, const QString &naam, const QString &tekst)
{
    auto *knop = new Knop(tekst, parent);
    knop->setObjectName(naam);
    knop->setAutoDefault(false);
    return knop;
}

// The same button, added at the end of its row or column of buttons.
inline QPushButton *MaakKnop(QWidget *parent, QBoxLayout *rij, const QString &naam, const QString &tekst)
{
    QPushButton *knop = MaakKnop(parent, naam, tekst);
    rij->addWidget(knop);
    return knop;
}

// A button that underlines no letter of its own (an icon, a sign, a caption
// whose letters the window uses elsewhere) is pressed by this key, which its
// tooltip names.
inline void GeefToets(QAbstractButton *knop, const QKeySequence &toets)
{
    knop->setShortcut(toets);
    const QString naam = QStringLiteral("(") + toets.toString(QKeySequence::NativeText) + QLatin1Char(')');
    knop->setToolTip(knop->toolTip().isEmpty() ? naam : knop->toolTip() + QLatin1Char(' ') + naam);
}

// The same with Alt and this letter or digit.
inline void GeefToets(QAbstractButton *knop, Qt::Key sleutel)
{
    GeefToets(knop, QKeySequence(Qt::ALT | sleutel));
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
    if (vorm.rechts)
        rij->addStretch();
    rij->addWidget(k.ok);
    rij->addWidget(k.annuleren);
    layout->addLayout(rij);
    return k;
}
