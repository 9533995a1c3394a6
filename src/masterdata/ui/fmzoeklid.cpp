/*
 * Searches the members table by the texts of five fields and lets the user take one of the rows
 * found. Enter in a field or the start button runs ZoekLeden, which unbinds the grid, lets the
 * engine search and binds the grid again. Enter or a double click in the grid runs KiesLid, which
 * keeps the member number and accepts. The engine's filter lies on the shared table from showEvent
 * to done, so those two must stay a pair.
 */
#include "masterdata/ui/fmzoeklid.h"

#include "base/messages.h"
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
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The count of members found, in the second panel as the search goes.
class Teller : public ProgressSink
{
public:
    explicit Teller(QLabel *paneel) : m_paneel(paneel) {}
    void status(const QString &text) override
    {
        m_paneel->setText(text);
        // The search runs inside a slot, so without a direct repaint the new count would wait for
        // the event loop.
        m_paneel->repaint();
    }
    void progress(qint64, qint64) override {}

private:
    QLabel *m_paneel;
};

} // namespace

TfmZoekLid::TfmZoekLid(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_engine(context.dm.tbLeden)
{
    setObjectName(QStringLiteral("fmZoekLid"));
    setWindowTitle(QStringLiteral("Zoeken liefhebber"));
    resize(800, 500);

    // A length of 0 sets no limit of its own, as for address and place. Enter in any of the five
    // fields starts the search.
    auto edit = [this](const char *naam, int lengte) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(naam));
        if (lengte > 0)
            e->setMaxLength(lengte);
        connect(e, &QLineEdit::returnPressed, this, &TfmZoekLid::ZoekLeden);
        return e;
    };
    edVernr = edit("edVernr", 4);
    edNaam = edit("edNaam", 20);
    edAdres = edit("edAdres", 0);
    edPostcode = edit("edPostcode", 6);
    edWoonplaats = edit("edWoonplaats", 0);
    auto *velden = new QFormLayout;
    velden->addRow(QStringLiteral("Verenigingsnummer"), edVernr);
    velden->addRow(QStringLiteral("Naam"), edNaam);
    velden->addRow(QStringLiteral("Adres"), edAdres);
    velden->addRow(QStringLiteral("Postcode"), edPostcode);
    velden->addRow(QStringLiteral("Woonplaats"), edWoonplaats);
    bbStartZoeken = MaakKnop(this, QStringLiteral("bbStartZoeken"), QStringLiteral("&Start zoeken"));
    auto *boven = new QHBoxLayout;
    boven->addLayout(velden);
    boven->addWidget(bbStartZoeken, 0, Qt::AlignBottom);
    boven->addStretch();

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    DBGrid1->installEventFilter(this);
    m_raster = new TabelRaster(DBGrid1, &context.msg);

    auto *status = new QHBoxLayout;
    const int breedtes[4] = {200, 200, 200, 50};
    // Panel 0 takes the state of the search and panel 1 the text that Teller passes on.
    for (int i = 0; i < 4; ++i) {
        StatusBar1[i] = new QLabel(this);
        StatusBar1[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        StatusBar1[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1[i]->setFixedWidth(breedtes[i]);
        status->addWidget(StatusBar1[i]);
    }
    status->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boven);
    layout->addWidget(DBGrid1);
    layout->addLayout(status);

    connect(bbStartZoeken, &QPushButton::clicked, this, &TfmZoekLid::ZoekLeden);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfmZoekLid::KiesLid);
}

void TfmZoekLid::koppel()
{
    TableModel *model = m_raster->koppel(m_ctx.dm.tbLeden,
                                         {QStringLiteral("Vernr"), QStringLiteral("Lidnr"), QStringLiteral("Naam"),
                                          QStringLiteral("Adres"), QStringLiteral("Postcode"), QStringLiteral("Plaats"),
                                          QStringLiteral("Telefoon1"), QStringLiteral("Mobiel")});
    // Columns count from 0, so 6 is Telefoon1; a change in the order of the fields above must
    // change this index too.
    model->setColumnTitle(6, QStringLiteral("Telefoon privé"));
}

void TfmZoekLid::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The filter goes on before the grid is bound, so the grid starts on the filtered rows.
    m_engine.FilterAan();
    koppel();
}

// Undoes showEvent in reverse order: the grid lets go first, so it does not have to follow the
// table when the filter goes off.
void TfmZoekLid::done(int result)
{
    m_raster->ontkoppel();
    m_engine.FilterUit();
    QDialog::done(result);
}

void TfmZoekLid::ZoekLeden()
{
    // The values are matched by position, so their order must stay that of the members of Velden.
    const LedenZoeker::Velden zoek{edVernr->text(), edNaam->text(), edAdres->text(), edPostcode->text(),
                                   edWoonplaats->text()};
    // Refused before the grid is unbound, so the result of the previous search stays on view.
    if (zoek.isLeeg()) {
        m_ctx.msg.showMessage(QStringLiteral("Geen zoekveld opgegeven!"));
        DBGrid1->setFocus();
        return;
    }
    {
        Vormgeving::WachtCursor wacht;
        // The grid is off the table while the engine works through it, and koppel() below brings
        // it back; the wait cursor lasts until the end of this block.
        m_raster->ontkoppel();
        StatusBar1[0]->setText(QStringLiteral("Bezig met zoeken ..."));
        StatusBar1[0]->repaint();
        Teller teller(StatusBar1[1]);
        Probeer(m_ctx.msg, [&]() { m_engine.ZoekLeden(zoek, teller); });
        koppel();
        StatusBar1[0]->setText(QStringLiteral("Zoeken voltooid!"));
    }
    DBGrid1->setFocus();
}

void TfmZoekLid::KiesLid()
{
    // Without a row, as after a search that found nobody, the dialog stays open and m_lidnummer
    // keeps its earlier value.
    if (!m_ctx.dm.tbLeden.hasRow())
        return;
    // Copied before accept(), since done() then takes the filter off and the table's row is no
    // longer a reliable record of the choice.
    m_lidnummer = m_engine.GetLidnummer();
    accept();
}

bool TfmZoekLid::eventFilter(QObject *watched, QEvent *event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. The event is consumed, so
    // neither the grid nor the dialog acts on it as well.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            KiesLid();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
