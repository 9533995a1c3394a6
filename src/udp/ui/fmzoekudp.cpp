/*
 * Modal-style search for a participant: the user fills in one or more fields, the search object
 * fills tbUDP1Z, and the grid shows that table so a row can be picked. Showing the dialog opens
 * the search and attaches the grid, while closing it detaches the grid and then closes the search.
 * A successful pick leaves the chosen Lidnummer in m_lidnummer and ends the dialog as accepted.
 */
#include "udp/ui/fmzoekudp.h"

#include "base/tablemodel.h"
#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

TfmZoekUDP::TfmZoekUDP(AppContext &context, QWidget *parent) : QDialog(parent), m_ctx(context), m_zoeker(context.dm)
{
    setObjectName(QStringLiteral("fmZoekUDP"));
    setWindowTitle(QStringLiteral("Zoek deelnemer op deze vlucht"));
    auto *layout = new QVBoxLayout(this);
    auto *velden = new QFormLayout;
    // Builds one labelled input row. A lengte of 0 sets no maximum, so Adres and Woonplaats keep
    // the QLineEdit default, while Postcode stops at 6 characters. Each field gets the event
    // filter, so Enter in it starts a search.
    const auto veld = [&](const char *naam, const char *label, int lengte) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(naam));
        if (lengte > 0)
            e->setMaxLength(lengte);
        velden->addRow(QString::fromLatin1(label), e);
        e->installEventFilter(this);
        return e;
    };
    edLidnummer = veld("edLidnummer", "Lidnummer", 8);
    edNaam = veld("edNaam", "Naam", 20);
    edAdres = veld("edAdres", "Adres", 0);
    edPostcode = veld("edPostcode", "Postcode", 6);
    edWoonplaats = veld("edWoonplaats", "Woonplaats", 0);
    auto *boven = new QHBoxLayout;
    boven->addLayout(velden);
    bbStartZoeken = MaakKnop(this, QStringLiteral("bbStartZoeken"), QStringLiteral("&Start zoeken"));
    boven->addWidget(bbStartZoeken, 0, Qt::AlignBottom);
    boven->addStretch();
    layout->addLayout(boven);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    m_raster = new TabelRaster(DBGrid1, &m_ctx.msg);

    auto *balk = new QStatusBar(this);
    const int breedtes[4] = {200, 200, 200, 50};
    for (int i = 0; i < 4; ++i) {
        StatusBar1[i] = new QLabel(balk);
        StatusBar1[i]->setFixedWidth(breedtes[i]);
        StatusBar1[i]->setTextFormat(Qt::PlainText);
        balk->addWidget(StatusBar1[i]);
    }
    layout->addWidget(balk);
    resize(760, 480);

    connect(bbStartZoeken, &QPushButton::clicked, this, &TfmZoekUDP::ZoekDeelnemers);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfmZoekUDP::KiesDeelnemer);
}

void TfmZoekUDP::koppelRaster()
{
    // Column numbers below follow the order of this list, counted from 0: 1 is Inkorfcentrum.
    // Reordering the list means changing both the title and the width call.
    TableModel *model = m_raster->koppel(m_ctx.dm.tbUDP1Z, {QStringLiteral("Lidnummer"), QStringLiteral("Inkorfcentrum"),
                                                            QStringLiteral("Naam"), QStringLiteral("Adres"),
                                                            QStringLiteral("Postcode"), QStringLiteral("Woonplaats"),
                                                            QStringLiteral("Latitude"), QStringLiteral("Longitude")});
    model->setColumnTitle(1, QStringLiteral("Inko"));
    DBGrid1->setColumnWidth(1, 40);
}

void TfmZoekUDP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // done() undoes both steps, so doing them here instead of in the constructor lets the same
    // dialog be shown again. The table is opened before the grid is attached to it.
    m_zoeker.Open();
    koppelRaster();
}

void TfmZoekUDP::ZoekDeelnemers()
{
    const ZoekVelden velden{edLidnummer->text(), edNaam->text(), edAdres->text(), edPostcode->text(),
                            edWoonplaats->text()};
    if (!velden.isLeeg()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The grid is detached while the search works on the table and attached again afterwards,
        // which also reapplies the column title and width.
        m_raster->ontkoppel();
        m_zoeker.ZoekDeelnemers(velden, this);
        koppelRaster();
        QApplication::restoreOverrideCursor();
    } else {
        Probeer(m_ctx.msg, [&] { m_zoeker.ZoekDeelnemers(velden); });
    }
    DBGrid1->setFocus();
}

void TfmZoekUDP::status(const QString &text)
{
    StatusBar1[0]->setText(text);
}

void TfmZoekUDP::progress(qint64 done, qint64)
{
    StatusBar1[1]->setText(QStringLiteral("Aantal gevonden: %1").arg(done));
    // repaint() draws at once, so the count stays visible during a search that does not return to
    // the event loop.
    StatusBar1[1]->repaint();
}

void TfmZoekUDP::KiesDeelnemer()
{
    const Table &t = m_ctx.dm.tbUDP1Z;
    // Without an open table or a current row, a double click or Enter does nothing and the dialog
    // stays open.
    if (!t.isOpen() || !t.hasRow())
        return;
    // Read the value before accept(), because that runs done(), which closes the search.
    m_lidnummer = t.str(QStringLiteral("Lidnummer"));
    accept();
}

bool TfmZoekUDP::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int toets = static_cast<QKeyEvent *>(event)->key();
        if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
            if (watched == DBGrid1)
                KiesDeelnemer();
            else
                ZoekDeelnemers();
            // Consuming the key keeps QDialog from also handling Enter by pressing its default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmZoekUDP::done(int result)
{
    // Accepting and rejecting both pass through here, so cleanup happens either way; the grid lets
    // go of the table before the search is closed.
    m_raster->ontkoppel();
    m_zoeker.Sluit();
    QDialog::done(result);
}
