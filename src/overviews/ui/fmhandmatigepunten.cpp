/*
 * Lets the user give championship points by hand to members in a fictitious flight and keep them
 * per flight. The main form passes all the work on the points to m_punten and puts the table
 * tbPunten in the grid while a flight is open. A flight comes in either through the flight
 * selector or through the small dialog that has a new code checked. The grid is detached before
 * the table is loaded, saved or cancelled, and koppel attaches it again afterwards. Work that can
 * fail runs inside Probeer, whose false result tells BewaarPunten that the flight must stay on
 * screen.
 */
#include "overviews/ui/fmhandmatigepunten.h"

#include "base/messages.h"
#include "base/tablemodel.h"
#include "base/ui/klikveld.h"
#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "masterdata/ui/fmlidsel.h"
#include "masterdata/ui/fmvlusel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

TfmHandmatigePuntenNieuw::TfmHandmatigePuntenNieuw(HandmatigePunten &punten, QWidget *parent)
    : QDialog(parent), m_punten(punten)
{
    setObjectName(QStringLiteral("fmHandmatigePuntenNieuw"));
    setWindowTitle(QStringLiteral("Nieuwe fictieve vluchtcode"));
    // With only the title hint the window has no close button, which leaves OK, Annuleren and
    // Escape as ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *velden = new QFormLayout;
    edVluchtcode = new QLineEdit(this);
    edVluchtcode->setObjectName(QStringLiteral("edVluchtcode"));
    edVluchtcode->setMaxLength(3);
    velden->addRow(QStringLiteral("Vluchtcode"), edVluchtcode);
    layout->addLayout(velden);
    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    bbOK = knoppen.ok;
    bbAnnuleren = knoppen.annuleren;
    connect(bbOK, &QPushButton::clicked, this, &TfmHandmatigePuntenNieuw::bbOKClick);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmHandmatigePuntenNieuw::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; a code half typed must survive those.
    if (event->spontaneous())
        return;
    // Emptied at each opening because bbOKClick takes a filled m_code as proof that the check
    // succeeded.
    m_code.clear();
    edVluchtcode->clear();
    edVluchtcode->setFocus();
}

void TfmHandmatigePuntenNieuw::bbOKClick()
{
    // When the check throws, the assignment is never reached, so m_code stays empty and the dialog
    // remains open for another try.
    Probeer(m_punten.context().msg, [this]() { m_code = m_punten.ControleerNieuweCode(edVluchtcode->text()); });
    if (!m_code.isEmpty())
        accept();
}

TfmHandmatigePunten::TfmHandmatigePunten(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_punten(context)
{
    setObjectName(QStringLiteral("fmHandmatigePunten"));
    setWindowTitle(QStringLiteral("Handmatig toekennen kampioenspunten"));
    m_nieuw = new TfmHandmatigePuntenNieuw(m_punten, this);
    auto *layout = new QVBoxLayout(this);

    auto *vlucht = new QHBoxLayout;
    edVluchtcode = new KlikVeld(this);
    edVluchtcode->setObjectName(QStringLiteral("edVluchtcode"));
    // The code cannot be typed here: it comes from the flight selector or from the dialog for a
    // new code.
    edVluchtcode->setReadOnly(true);
    edVluchtcode->setMaxLength(3);
    edVluchtcode->setMaximumWidth(60);
    Vormgeving::BlauwVet(edVluchtcode);
    bbSelecteerVlucht = MaakKnop(this, QStringLiteral("bbSelecteerVlucht"), QStringLiteral("..."));
    bbSelecteerVlucht->setToolTip(QStringLiteral("Zoeken vluchtcode"));
    // The caption "..." has no letter to mark with an ampersand, so the key is given separately.
    GeefToets(bbSelecteerVlucht, Qt::Key_Z);
    bbToevoegen = MaakKnop(this, QStringLiteral("bbToevoegen"), QStringLiteral("&Toevoegen"));
    bbToevoegen->setToolTip(QStringLiteral("Maak nieuwe vlucht voor extra punten"));
    edOmschrijving = new QLineEdit(this);
    edOmschrijving->setObjectName(QStringLiteral("edOmschrijving"));
    edOmschrijving->setMaxLength(20);
    auto *velden = new QFormLayout;
    auto *code = new QHBoxLayout;
    code->addWidget(edVluchtcode);
    code->addWidget(bbSelecteerVlucht);
    code->addWidget(bbToevoegen);
    code->addStretch();
    velden->addRow(QStringLiteral("Vluchtcode"), code);
    velden->addRow(QStringLiteral("Omschrijving"), edOmschrijving);
    vlucht->addLayout(velden);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    Memo1->setPlainText(QStringLiteral("Gebruik voor extra punten een vluchtcode die niet in het vliegprogramma "
                                       "voorkomt, en geef bij een fictieve vlucht geen lossingsdatum op."));
    vlucht->addWidget(Memo1);
    layout->addLayout(vlucht);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_raster = new TabelRaster(DBGrid1, &context.msg);
    layout->addWidget(DBGrid1);
    auto *leden = new QHBoxLayout;
    // The marked letter is the e, since the button for a new flight already uses the T of the same
    // word.
    bbLidToevoegen = MaakKnop(this, QStringLiteral("bbLidToevoegen"), QStringLiteral("To&evoegen"));
    bbLidToevoegen->setToolTip(QStringLiteral("Lidnummer met extra punten toevoegen"));
    bbLidVerwijderen = MaakKnop(this, QStringLiteral("bbLidVerwijderen"), QStringLiteral("&Verwijderen"));
    bbLidVerwijderen->setToolTip(QStringLiteral("Verwijderen puntenrecord van dit lid"));
    leden->addWidget(bbLidToevoegen);
    leden->addWidget(bbLidVerwijderen);
    leden->addStretch();
    layout->addLayout(leden);
    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    bbOK = knoppen.ok;
    bbAnnuleren = knoppen.annuleren;
    resize(520, 480);

    edVluchtcode->onClick = [this]() { SelecteerVlucht(); };
    connect(bbSelecteerVlucht, &QPushButton::clicked, this, &TfmHandmatigePunten::SelecteerVlucht);
    connect(bbToevoegen, &QPushButton::clicked, this, &TfmHandmatigePunten::bbToevoegenClick);
    connect(bbLidToevoegen, &QPushButton::clicked, this, &TfmHandmatigePunten::bbLidToevoegenClick);
    connect(bbLidVerwijderen, &QPushButton::clicked, this, &TfmHandmatigePunten::bbLidVerwijderenClick);
    // The form closes only after a successful save; otherwise it stays open with the points still
    // in the grid.
    connect(bbOK, &QPushButton::clicked, this, [this]() {
        if (BewaarPunten())
            accept();
    });
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

TfmHandmatigePunten::~TfmHandmatigePunten() = default;

// The selector is made at its first use and then kept, with this form as its parent and owner.
TfmVluSel &TfmHandmatigePunten::fmVluSel()
{
    if (!m_vluSel)
        m_vluSel = new TfmVluSel(m_ctx, this);
    return *m_vluSel;
}

TfmLidSel &TfmHandmatigePunten::fmLidSel()
{
    if (!m_lidSel)
        m_lidSel = new TfmLidSel(m_ctx, this);
    return *m_lidSel;
}

void TfmHandmatigePunten::WisVelden()
{
    edVluchtcode->clear();
    edOmschrijving->clear();
}

void TfmHandmatigePunten::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The grid lets go of the table before Activeer prepares the points for a new session.
    m_raster->ontkoppel();
    Probeer(m_ctx.msg, [this]() { m_punten.Activeer(); });
}

// Both accept and reject end here, Escape included, so detaching and cancelling need to be written
// only once.
void TfmHandmatigePunten::done(int result)
{
    // OK has saved; every other close drops what was typed.
    m_raster->ontkoppel();
    Probeer(m_ctx.msg, [this]() { m_punten.Annuleer(); });
    QDialog::done(result);
}

// Brings the grid in line with the engine: attached and editable when a points table is open,
// detached when not. Callers can therefore use it after a failed action too.
void TfmHandmatigePunten::koppel()
{
    if (!m_punten.IsOpen()) {
        m_raster->ontkoppel();
        return;
    }
    TableModel *model = m_raster->koppel(
        m_ctx.dm.tbPunten, {QStringLiteral("Lidnummer"), QStringLiteral("Onaangewezen"), QStringLiteral("Aangewezen")});
    model->setReadOnly(false);
    // Column 1 is Onaangewezen, counted from 0 in the field list above; the shorter title goes
    // with its width of 70.
    model->setColumnTitle(1, QStringLiteral("Onaangewez"));
    m_raster->kolomBreedte(1, 70);
    m_raster->kolomBreedte(2, 70);
}

// Replaces the flight on screen by a chosen one. A flight whose release date IsFictief turns down
// changes nothing, and neither does a cancelled selector.
void TfmHandmatigePunten::SelecteerVlucht()
{
    TfmVluSel &selectie = fmVluSel();
    if (selectie.exec() != QDialog::Accepted)
        return;
    if (!m_punten.IsFictief(selectie.GetLosdatum()))
        return;
    // The conditions run from left to right: the question appears only when something was changed,
    // and saving starts only after Yes. After No the changes are dropped by the load; after a
    // failed save the method stops and the old flight stays.
    Probeer(m_ctx.msg, [&]() {
        // Points typed for the flight shown are not lost by choosing another.
        if (m_punten.IsGewijzigd(edOmschrijving->text()) &&
            m_ctx.msg.ask(QStringLiteral("De punten van vlucht ") + edVluchtcode->text() +
                              QStringLiteral(" zijn gewijzigd.\n\nWijzigingen bewaren?"),
                          QStringLiteral("Punten gewijzigd"), MessageService::Kind::Question,
                          MessageService::Yes | MessageService::No) == MessageService::Yes &&
            !BewaarPunten())
            return;
        m_raster->ontkoppel();
        edVluchtcode->setText(selectie.GetVluchtcode());
        edOmschrijving->setText(selectie.GetLosplaats());
        // The rethrow hands the error to the surrounding Probeer and skips koppel, so the grid
        // stays detached from the cancelled table.
        try {
            m_punten.LaadPunten(edVluchtcode->text(), edOmschrijving->text());
        } catch (...) {
            // A flight that could not be loaded is not shown, so that no
            // save writes the empty table over its file.
            m_punten.Annuleer();
            WisVelden();
            throw;
        }
        koppel();
    });
}

// Shared by OK, the flight selector and the button for a new flight. Success leaves the fields
// empty and the grid detached; the caller then closes the form or attaches another flight.
bool TfmHandmatigePunten::BewaarPunten()
{
    m_raster->ontkoppel();
    // A points file that cannot be written keeps the flight on screen.
    if (!Probeer(m_ctx.msg, [this]() { m_punten.BewaarPunten(edVluchtcode->text(), edOmschrijving->text()); })) {
        // The fields were not cleared, so attaching the grid again gives the user back the same
        // flight to retry.
        koppel();
        return false;
    }
    WisVelden();
    return true;
}

void TfmHandmatigePunten::bbToevoegenClick()
{
    // A flight on screen is saved without a question, unlike in SelecteerVlucht. After that save
    // the fields are empty, so the new flight does not inherit the old description.
    if (edVluchtcode->text().size() > 1 && !BewaarPunten())
        return;
    if (m_nieuw->exec() != QDialog::Accepted)
        return;
    m_raster->ontkoppel();
    edVluchtcode->setText(m_nieuw->GetVluchtcode());
    Probeer(m_ctx.msg, [this]() { m_punten.NieuweVlucht(edOmschrijving->text()); });
    // Also right when NieuweVlucht failed, since koppel looks at whether the table is open.
    koppel();
    edOmschrijving->setFocus();
}

void TfmHandmatigePunten::bbLidToevoegenClick()
{
    if (!m_punten.IsOpen())
        return;
    TfmLidSel &kiezer = fmLidSel();
    // The selector is reused, so without this it would open with the club and member parts of the
    // previous choice.
    kiezer.edVernum->clear();
    kiezer.edLidnum->clear();
    if (kiezer.exec() != QDialog::Accepted)
        return;
    Probeer(m_ctx.msg, [&]() {
        // The grid is reloaded only when a member was really added.
        if (m_punten.VoegLidToe(kiezer.GetLidnummer()))
            m_raster->herlaad();
    });
}

void TfmHandmatigePunten::bbLidVerwijderenClick()
{
    Probeer(m_ctx.msg, [this]() {
        // VerwijderLid reports whether a record went; only then do the rows on screen need reading
        // again.
        if (m_punten.VerwijderLid())
            m_raster->herlaad();
    });
}
