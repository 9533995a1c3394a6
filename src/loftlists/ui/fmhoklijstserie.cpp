/*
 * Builds and runs the dialog that adds a run of rings for one member to the loft list. SetLid
 * supplies the member, showEvent empties the ring fields, and leaving the year or the first ring
 * runs a handler registered with m_verlaten, whose bool tells whether the value was good. The
 * start button completes that leaving, checks both ring numbers and lets m_serie do the adding.
 * VoegSerieToe is not given the first ring, so ControleerBeginRing must have seen it before.
 */
#include "loftlists/ui/fmhoklijstserie.h"

#include "base/messages.h"
#include "base/ui/doorschuiven.h"
#include "base/ui/knoppen.h"
#include "base/ui/veldverlaten.h"
#include "base/ui/vormgeving.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfmHoklijstSerie::TfmHoklijstSerie(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_serie(context.dm.tbHoklijsten, context.msg)
{
    setObjectName(QStringLiteral("fmHoklijstSerie"));
    setWindowTitle(QStringLiteral("Serie ringnummers toevoegen aan hoklijst"));

    auto *layout = new QVBoxLayout(this);
    auto *raster = new QGridLayout;
    auto label = [this](const char *naam, const QString &tekst = {}) {
        auto *l = new QLabel(tekst, this);
        l->setObjectName(QString::fromLatin1(naam));
        // Left to itself QLabel guesses the format, and a name that looks like markup would be
        // shown as rich text.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto edit = [this](const char *naam, int lengte) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(naam));
        e->setMaxLength(lengte);
        return e;
    };
    lbLidnummer = label("lbLidnummer");
    Vormgeving::BlauwVet(lbLidnummer);
    lbNaam = label("lbNaam");
    Vormgeving::Vet(lbNaam, "red");
    edDuifJaar1 = edit("edDuifJaar1", 2);
    edDuifRing1 = edit("edDuifRing1", 7);
    edDuifJaar2 = edit("edDuifJaar2", 2);
    // The second year is a mirror of the first: a series lies within one year, and bbOKClick
    // passes the first year alone.
    edDuifJaar2->setReadOnly(true);
    edDuifJaar2->setEnabled(false);
    edDuifJaar2->setFocusPolicy(Qt::NoFocus);
    edDuifRing2 = edit("edDuifRing2", 7);
    edLand = edit("edLand", 4);
    edLand->setText(QStringLiteral("NL"));

    raster->addWidget(new QLabel(QStringLiteral("Lidnummer"), this), 0, 0);
    raster->addWidget(lbLidnummer, 0, 1);
    raster->addWidget(lbNaam, 0, 2);
    raster->addWidget(new QLabel(QStringLiteral("van ringnummer"), this), 1, 0);
    raster->addWidget(edDuifJaar1, 1, 1);
    raster->addWidget(edDuifRing1, 1, 2);
    raster->addWidget(new QLabel(QStringLiteral("t/m ringnummer"), this), 2, 0);
    raster->addWidget(edDuifJaar2, 2, 1);
    raster->addWidget(edDuifRing2, 2, 2);
    raster->addWidget(new QLabel(QStringLiteral("Land"), this), 3, 0);
    raster->addWidget(edLand, 3, 1);
    layout->addLayout(raster);
    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    bbOK = knoppen.ok;
    bbOK->setText(QStringLiteral("&Start toevoegen"));
    bbAnnuleren = knoppen.annuleren;
    setTabOrder(edDuifJaar1, edDuifRing1);
    setTabOrder(edDuifRing1, edDuifRing2);
    setTabOrder(edDuifRing2, edLand);
    setTabOrder(edLand, bbOK);

    m_verlaten = new VeldVerlaten(this);
    m_verlaten->bij(edDuifJaar1, [this]() { return edDuifJaar1Exit(); });
    m_verlaten->bij(edDuifRing1, [this]() { return edDuifRing1Exit(); });
    m_verlaten->okKnop(bbOK);
    m_verlaten->annuleerKnop(bbAnnuleren);

    // textChanged also fires for setText, so a year rewritten by edDuifJaar1Exit reaches the
    // second field as well.
    connect(edDuifJaar1, &QLineEdit::textChanged, edDuifJaar2, &QLineEdit::setText);
    // The year of two digits moves on to the number, as in the loft-list
    // window's quick entry.
    Doorschuiven::BijVol(edDuifJaar1, 2, edDuifRing1);
    connect(bbOK, &QPushButton::clicked, this, &TfmHoklijstSerie::bbOKClick);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmHoklijstSerie::SetLid(const Lidnummer &lid, const QString &naam)
{
    // The series is added under this key; the label is for display only.
    m_lid = lid;
    lbLidnummer->setText(lid.Weergave());
    lbNaam->setText(naam);
}

void TfmHoklijstSerie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_verlaten->Vergeet();
    for (QLineEdit *e : {edDuifJaar1, edDuifRing1, edDuifJaar2, edDuifRing2})
        e->clear();
    edDuifJaar1->setFocus();
}

bool TfmHoklijstSerie::edDuifJaar1Exit()
{
    // When BepaalJaar2 throws, setText is not reached: the typed year stays and Probeer returns
    // false.
    return Probeer(m_ctx.msg, [this]() { edDuifJaar1->setText(BepaalJaar2(edDuifJaar1->text())); });
}

bool TfmHoklijstSerie::edDuifRing1Exit()
{
    // The last ring becomes a copy of the first even when the check fails, so a series of one ring
    // needs no more typing. Both fields hold 7 characters, so the copy is whole.
    const bool goed = m_serie.ControleerBeginRing(edDuifRing1->text());
    edDuifRing2->setText(edDuifRing1->text());
    return goed;
}

void TfmHoklijstSerie::bbOKClick()
{
    if (!m_verlaten->Verlaat())
        return;
    // Each refusal sets the focus before it throws, because the throw leaves the lambda at once;
    // Probeer turns it into false.
    const bool gelukt = Probeer(m_ctx.msg, [this]() {
        if (edDuifRing1->text().isEmpty()) {
            edDuifRing1->setFocus();
            throw KorvelError(QStringLiteral(" Geen begin ringnummer ingegeven "));
        }
        if (edDuifRing2->text().isEmpty()) {
            edDuifRing2->setFocus();
            throw KorvelError(QStringLiteral(" Geen eind ringnummer ingegeven "));
        }
        if (!m_serie.ControleerBeginRing(edDuifRing1->text())) {
            edDuifRing1->setFocus();
            throw AbortError();
        }
        int toegevoegd = -1;
        {
            // The inner block ends the wait cursor before the focus moves or a message appears,
            // also when VoegSerieToe throws.
            const Vormgeving::WachtCursor wacht;
            toegevoegd = m_serie.VoegSerieToe(m_lid.vernr, m_lid.lidnr, edDuifJaar1->text(), edDuifRing2->text(),
                                              edLand->text());
        }
        // A negative count means failure. Zero is no failure: the dialog then still closes with
        // the completed message.
        if (toegevoegd < 0) {
            edDuifRing2->setFocus();
            throw AbortError();
        }
    });
    if (!gelukt)
        return;
    m_ctx.msg.showMessage(QStringLiteral("Toevoegen serie voltooid"));
    accept();
}
