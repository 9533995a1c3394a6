/*
 * Builds a small modal-style box that shows the program version and the details of the own club,
 * with one button to close it. The constructor lays out the widgets but leaves the version and
 * club labels empty; showEvent fills them from the Hoofd object at each showing and then centres
 * the box. The dialog keeps only a reference to that object, which must therefore outlive it.
 */
#include "app/ui/fminfo.h"

#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "frame/hoofd.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// With CustomizeWindowHint the window gets only the hints named here, so it asks for a title bar
// without a close button. OK or the Escape key closes it.
TfmInfo::TfmInfo(const Hoofd &hoofd, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_hoofd(hoofd)
{
    setObjectName(QStringLiteral("fmInfo"));
    setWindowTitle(QStringLiteral("Info"));

    auto *layout = new QVBoxLayout(this);
    auto *kop = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    kop->addWidget(logo);
    auto *titel = new QLabel(QStringLiteral("Tordel Verenigingsprogramma"), this);
    QFont f = titel->font();
    f.setBold(true);
    // The title is scaled from the font in use, so it follows the user's setting: 10 points
    // becomes 14.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titel->setFont(f);
    kop->addWidget(titel);
    kop->addStretch();
    layout->addLayout(kop);

    // Plain text keeps QLabel from reading a club name with tags in it as markup.
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    lbVersie = label("lbVersie");
    layout->addWidget(lbVersie);

    auto *vereniging = new QGridLayout;
    lbVernum = label("lbVernum");
    lbVernaam = label("lbVernaam");
    lbVerplaats = label("lbVerplaats");
    int rij = 0;
    for (QLabel *l : {lbVernum, lbVernaam, lbVerplaats}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(220);
        Vormgeving::Vet(l, "blue");
        vereniging->addWidget(l, rij++, 0);
    }
    layout->addLayout(vereniging);

    for (const char *regel : {"Leverancier: Tordel", "Ondersteuning via de vereniging of de leverancier"}) {
        auto *l = new QLabel(QString::fromUtf8(regel), this);
        l->setTextFormat(Qt::PlainText);
        layout->addWidget(l);
    }

    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    bbOK->setDefault(true);
    auto *knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(bbOK);
    layout->addLayout(knoppen);
    // Ties the dialog to the size its layout asks for: it grows along when showEvent puts in a
    // long name, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmInfo::showEvent(QShowEvent *event)
{
    lbVersie->setText(QStringLiteral("Versie ") + m_hoofd.GetVersie());
    lbVernum->setText(m_hoofd.GetVerenigingsnummer());
    lbVernaam->setText(m_hoofd.GetVerenigingsnaam());
    lbVerplaats->setText(m_hoofd.GetVerenigingsplaats());
    QDialog::showEvent(event);
    // The centre is that of the screen area outside task bars. With an area of 1920 by 1040 at 0,0
    // and a box of 400 by 300, the centres are 959,519 and 199,149, so the box moves to 760,370.
    if (const QScreen *scherm = screen())
        move(scherm->availableGeometry().center() - rect().center());
}
