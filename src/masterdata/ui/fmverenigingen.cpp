/*
 * Shows the clubs of tbVerenigingen in a grid, with edits for the current one below it, and lets
 * m_engine add, remove and import clubs. The edits are not bound to the table: laad copies the
 * current row into them and keeps its number in m_geladen, and bewaar hands the texts back under
 * that number. So bewaar has to come before any step that changes the row or reloads the grid, and
 * laad after it. The grid is attached on showing and detached in done.
 */
#include "masterdata/ui/fmverenigingen.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/tablemodel.h"
#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/ui/fmversel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfmVerenigingen::TfmVerenigingen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_engine(context.dm, context.hoofd)
{
    setObjectName(QStringLiteral("fmVerenigingen"));
    setWindowTitle(QStringLiteral("Verenigingen"));
    resize(720, 480);
    fmVerSel = new TfmVerSel(context, this);

    auto *layout = new QVBoxLayout(this);
    auto *balk = new QMenuBar(this);
    layout->setMenuBar(balk);
    QMenu *bestand = balk->addMenu(QStringLiteral("&Bestand"));
    mnImporterenVerenigingen = bestand->addAction(QStringLiteral("&Importeren verenigingsbestand"));
    mnImporterenVerenigingen->setObjectName(QStringLiteral("mnImporterenVerenigingen"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    layout->addWidget(DBGrid1);
    m_raster = new TabelRaster(DBGrid1, &context.msg);

    auto edit = [this](const char *naam, int lengte) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(naam));
        e->setMaxLength(lengte);
        Vormgeving::BlauwVet(e);
        return e;
    };
    DBEdit1 = edit("DBEdit1", 4);
    // The number is the key under which bewaar stores the other fields, so it can be neither typed
    // nor reached with the keyboard.
    DBEdit1->setReadOnly(true);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    Vormgeving::Vet(DBEdit1, "red");
    Vormgeving::Grijs(DBEdit1, true);
    DBEdit2 = edit("DBEdit2", 24);
    DBEdit3 = edit("DBEdit3", 19);
    DBEdit4 = edit("DBEdit4", 20);
    auto *velden = new QFormLayout;
    velden->addRow(QStringLiteral("Verenigingsnummer"), DBEdit1);
    velden->addRow(QStringLiteral("Verenigingsnaam"), DBEdit2);
    velden->addRow(QStringLiteral("Verenigingsplaats"), DBEdit3);
    velden->addRow(QStringLiteral("Organisatie"), DBEdit4);
    layout->addLayout(velden);

    bbToevoegen = MaakKnop(this, QStringLiteral("bbToevoegen"), QStringLiteral("Vereniging &toevoegen"));
    bbVerwijderen = MaakKnop(this, QStringLiteral("bbVerwijderen"), QStringLiteral("Vereniging &verwijderen"));
    BitBtn1 = MaakKnop(this, QStringLiteral("BitBtn1"), QStringLiteral("&OK"));
    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(bbToevoegen);
    knoppen->addWidget(bbVerwijderen);
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);
    layout->addLayout(knoppen);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbToevoegen, &QPushButton::clicked, this, &TfmVerenigingen::bbToevoegenClick);
    connect(bbVerwijderen, &QPushButton::clicked, this, &TfmVerenigingen::bbVerwijderenClick);
    connect(mnImporterenVerenigingen, &QAction::triggered, this, &TfmVerenigingen::mnImporterenVerenigingenClick);
}

// Runs for each showing, within the Probeer of showEvent. A missing table is created instead of
// being treated as an error. The row change can be connected only after the grid has its model,
// because a view without a model has no selection model.
void TfmVerenigingen::koppel()
{
    Table &t = m_ctx.dm.tbVerenigingen;
    if (!t.exists())
        m_engine.MaakVerenigingenTabel();
    else
        t.ensureOpen();
    TableModel *model = m_raster->koppel(t, {QStringLiteral("Verenigingsnummer"), QStringLiteral("Verenigingsnaam"),
                                             QStringLiteral("Verenigingsplaats"), QStringLiteral("Organisatie")});
    model->setColumnTitle(0, QStringLiteral("VerNr"));
    DBGrid1->setColumnWidth(0, 48);
    // A typed change is kept for the club it belongs to before another
    // club's fields are shown.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this]() {
        // The edits still hold the previous club's texts here and m_geladen its number, so the
        // save reaches the right club even if the table already stands on the new row. In the
        // reverse order laad would overwrite the typed texts before they were saved.
        bewaar();
        laad();
    });
    laad();
}

// Without an open table or a current row m_geladen becomes empty and the edits are cleared and
// disabled; an empty m_geladen in turn tells bewaar that there is nothing to save.
void TfmVerenigingen::laad()
{
    const Table &t = m_ctx.dm.tbVerenigingen;
    const bool rij = t.isOpen() && t.hasRow();
    m_geladen = rij ? t.str(QStringLiteral("Verenigingsnummer")) : QString();
    DBEdit1->setText(m_geladen);
    DBEdit2->setText(rij ? t.str(QStringLiteral("Verenigingsnaam")) : QString());
    DBEdit3->setText(rij ? t.str(QStringLiteral("Verenigingsplaats")) : QString());
    DBEdit4->setText(rij ? t.str(QStringLiteral("Organisatie")) : QString());
    for (QLineEdit *e : {DBEdit2, DBEdit3, DBEdit4})
        e->setEnabled(rij);
}

// Gives true when no club is loaded. Otherwise the answer is that of Probeer, which done uses to
// decide whether OK may close the dialog.
bool TfmVerenigingen::bewaar()
{
    if (m_geladen.isEmpty())
        return true;
    return Probeer(m_ctx.msg,
                   [this]() { m_engine.BewaarVelden(m_geladen, DBEdit2->text(), DBEdit3->text(), DBEdit4->text()); });
}

// Both steps share one Probeer, so when the first one throws, the grid is not attached.
void TfmVerenigingen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Probeer(m_ctx.msg, [this]() {
        m_engine.VulVerenigingSelectie();
        koppel();
    });
}

// bewaar stands first in the condition, so typed texts are saved on Escape as well as on OK. A
// refusal stops only OK: with Rejected the dialog goes on closing.
void TfmVerenigingen::done(int result)
{
    // OK keeps the dialog open on a refused text, so that it can be put right.
    if (!bewaar() && result == QDialog::Accepted)
        return;
    m_raster->ontkoppel();
    // From here on bewaar has nothing to do, until laad fills in a number again at the next
    // showing.
    m_geladen.clear();
    Probeer(m_ctx.msg, [this]() { m_engine.SchrijfVerenigingen(); });
    QDialog::done(result);
}

void TfmVerenigingen::bbToevoegenClick()
{
    bewaar();
    // A cancelled choice becomes an empty number and still goes to VoegToe, which decides the
    // outcome as for any other number.
    const QString nummer = fmVerSel->exec() == QDialog::Accepted ? fmVerSel->GetVernum() : QString();
    Probeer(m_ctx.msg, [&]() {
        switch (m_engine.VoegToe(nummer)) {
        case Verenigingen::Toevoeging::OngeldigNummer:
            m_ctx.msg.showMessage(QStringLiteral("Ongeldig verenigingsnummer!"));
            break;
        case Verenigingen::Toevoeging::BestaatAl:
            m_ctx.msg.showMessage(QStringLiteral("Vereniging bestaat al!"));
            break;
        case Verenigingen::Toevoeging::Toegevoegd:
            // laad reads the row on which the table stands, so this counts on that being the new
            // club by now; the focus then goes to the name, ready for typing.
            m_raster->herlaad();
            laad();
            DBEdit2->setFocus();
            break;
        }
    });
}

// Does nothing when there is no club to remove. Typed texts are saved before the question, so they
// are kept if the user decides against it.
void TfmVerenigingen::bbVerwijderenClick()
{
    const Table &t = m_ctx.dm.tbVerenigingen;
    if (!t.isOpen() || !t.hasRow())
        return;
    bewaar();
    if (m_ctx.msg.ask(QStringLiteral("Verwijderen vereniging:") + t.str(QStringLiteral("Verenigingsnummer")),
                      QStringLiteral("Verwijderen?"), MessageService::Kind::Question,
                      MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return;
    Probeer(m_ctx.msg, [this]() {
        // Verwijder gets no number, so the table must not move between the question and this call.
        // laad then replaces the removed club's number in m_geladen; otherwise the next bewaar
        // would still save under it.
        m_engine.Verwijder();
        m_raster->herlaad();
        laad();
    });
}

// The current club is saved before the import, since laad fills the edits anew afterwards. An
// empty file name means that nothing was chosen and skips the import.
void TfmVerenigingen::mnImporterenVerenigingenClick()
{
    bewaar();
    const QString bestand = m_ctx.bestanden.Kies(
        this, {.doel = Bestandsdoel::VerenigingenImport, .titel = QStringLiteral("Importeren verenigingsbestand")});
    if (!bestand.isEmpty())
        Probeer(m_ctx.msg, [&]() {
            m_engine.Importeer(bestand);
            m_raster->herlaad();
            laad();
        });
    // Runs on both paths, after an import as well as without a chosen file.
    m_ctx.hoofd.HerstelWerkmap();
}
