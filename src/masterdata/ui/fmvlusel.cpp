#include "masterdata/ui/fmvlusel.h"

#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfmVluSel::TfmVluSel(AppContext &context, QWidget *parent) : QDialog(parent), m_ctx(context), m_selectie(context.dm)
{
    setObjectName(QStringLiteral("fmVluSel"));
    setWindowTitle(QStringLiteral("Selecteer vluchtcode"));
    auto *layout = new QVBoxLayout(this);
    auto *paneel = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Vluchtcode"), this);
    edVlucode = new QLineEdit(this);
    edVlucode->setObjectName(QStringLiteral("edVlucode"));
    edVlucode->setMaxLength(3);
    label->setBuddy(edVlucode);
    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    bbOK->setDefault(true);
    paneel->addWidget(label);
    paneel->addWidget(edVlucode);
    paneel->addStretch();
    paneel->addWidget(bbOK);
    layout->addLayout(paneel);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    // Bound when the release table has been opened at activation.
    m_raster = new TabelRaster(DBGrid1, &context.msg);
    layout->addWidget(DBGrid1);
    resize(360, 420);

    // The list has the focus; a code typed there goes to the code box, the
    // arrows in the code box move through the list.
    DBGrid1->installEventFilter(this);
    edVlucode->installEventFilter(this);

    connect(edVlucode, &QLineEdit::textEdited, this, &TfmVluSel::edVlucodeChange);
    connect(DBGrid1, &QAbstractItemView::clicked, this, &TfmVluSel::neemRij);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this]() {
        neemRij();
        accept();
    });
    connect(bbOK, &QPushButton::clicked, this, &TfmVluSel::bbOKClick);
}

void TfmVluSel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfmVluSel::FormActivate()
{
    m_selectie.SetTekst(edVlucode->text());
    m_selectie.Activeer();
    m_raster->koppel(m_ctx.dm.tbLossingen,
                     {QStringLiteral("Vluchtcode"), QStringLiteral("Losplaats"), QStringLiteral("Losdatum")});
    // The code box shows the flight the list stands on once the user moves
    // through the list; while a code is typed the list follows the box.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this]() {
        if (!edVlucode->hasFocus())
            neemRij();
    });
    edVlucode->setText(m_selectie.GetVluchtcode());
    // On the flight offered: the arrows choose another, Enter takes it.
    DBGrid1->setFocus();
}

bool TfmVluSel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *toets = static_cast<QKeyEvent *>(event);
    QKeyEvent kopie(toets->type(), toets->key(), toets->modifiers(), toets->text(), toets->isAutoRepeat(),
                    toets->count());
    if (watched == DBGrid1) {
        // A character starts a new code in place of the one shown.
        const QString tekst = toets->text();
        const bool teken = !tekst.isEmpty() && tekst.at(0).isPrint() &&
                           !(toets->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (teken) {
            edVlucode->setFocus(Qt::OtherFocusReason);
            edVlucode->selectAll();
            QCoreApplication::sendEvent(edVlucode, &kopie);
            return true;
        }
    } else if (watched == edVlucode) {
        switch (toets->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            DBGrid1->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(DBGrid1, &kopie);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmVluSel::edVlucodeChange(const QString &text)
{
    m_selectie.Filter(text);
    m_raster->herlaad();
}

void TfmVluSel::neemRij()
{
    m_selectie.NeemRij();
    edVlucode->setText(m_selectie.GetVluchtcode());
}

void TfmVluSel::bbOKClick()
{
    neemRij();
    accept();
}

void TfmVluSel::done(int result)
{
    // OK, the close box and Escape all end here.
    m_selectie.SetTekst(edVlucode->text());
    m_selectie.Sluit();
    m_raster->ontkoppel();
    QDialog::done(result);
}
