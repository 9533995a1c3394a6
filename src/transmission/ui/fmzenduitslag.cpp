/*
 * Lets the user pick a flight and the kind of entry, then hands the upload or the copy to a folder
 * to m_zend. The dialog is also the screen side of that object: m_zend calls back into it for the
 * consignment note, the check of date and code, the error list, the settings, the wait cursor and
 * the status line. Each showing starts with a reset and loads the current flight, or asks for one.
 * While a package is being made or sent m_bezig is set, which blocks closing and the controls.
 */
#include "transmission/ui/fmzenduitslag.h"

#include "base/gebruikersinstellingen.h"
#include "base/ui/klikveld.h"
#include "base/ui/knoppen.h"
#include "frame/appcontext.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmviewer.h"
#include "transmission/ui/fmcontrolegegevens.h"
#include "transmission/uploadaccount.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The folder of "Opslaan naar", kept by its folder dialog for the next send.
QString leesOpslagmap()
{
    // A folder that was never chosen reads as an empty string, which the callers take as "none
    // yet".
    return gebruikersinstellingen().value(Bestandsdoel::UitslagOpslaan).toString();
}

} // namespace

// m_zend receives this dialog twice, in its two roles of Verzendschermen and ProgressSink. Both
// bases exist by then, but the members declared after m_zend do not yet.
TfmZendUitslag::TfmZendUitslag(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : QDialog(parent), fmControleGegevens(new TfmControleGegevens(this)), m_ctx(context),
      m_afdrukdiensten(afdrukdiensten), m_zend(context, *this, *this)
{
    setObjectName(QStringLiteral("fmZendUitslag"));
    setWindowTitle(QStringLiteral("Uitslag naar Tordel"));
    auto *layout = new QVBoxLayout(this);

    auto *vluchtRij = new QHBoxLayout;
    auto *vlucht = new KlikVeld(this);
    vlucht->onClick = [this]() {
        if (!m_bezig)
            SelecteerVlucht();
    };
    edVlucht = vlucht;
    edVlucht->setObjectName(QStringLiteral("edVlucht"));
    edVlucht->setReadOnly(true);
    edVlucht->setMinimumWidth(320);
    bbSelecteerVlucht = MaakKnop(this, QStringLiteral("bbSelecteerVlucht"), QStringLiteral("&Selecteer vlucht"));
    vluchtRij->addWidget(new QLabel(QStringLiteral("Vlucht"), this));
    vluchtRij->addWidget(edVlucht, 1);
    vluchtRij->addWidget(bbSelecteerVlucht);
    layout->addLayout(vluchtRij);

    rgInzending = new QGroupBox(QStringLiteral("Inzending"), this);
    rgInzending->setObjectName(QStringLiteral("rgInzending"));
    auto *soorten = new QVBoxLayout(rgInzending);
    rbDeelname = new QRadioButton(QStringLiteral("Inzending na inkorving    (Deelname bestand)"), rgInzending);
    rbWedvlucht = new QRadioButton(QStringLiteral("Inzending na afslaan       (Wedvlucht bestand)"), rgInzending);
    rbDeelname->setObjectName(QStringLiteral("rbDeelname"));
    rbWedvlucht->setObjectName(QStringLiteral("rbWedvlucht"));
    soorten->addWidget(rbDeelname);
    soorten->addWidget(rbWedvlucht);
    m_inzending = new QButtonGroup(this);
    // The button ids are the enum values themselves, so the idClicked handler can cast an id
    // straight back to an Inzending.
    m_inzending->addButton(rbDeelname, int(ZendUitslag::Inzending::Deelname));
    m_inzending->addButton(rbWedvlucht, int(ZendUitslag::Inzending::Wedvlucht));
    layout->addWidget(rgInzending);

    bbUploaden = MaakKnop(this, QStringLiteral("bbUploaden"), QStringLiteral("&Uploaden naar Tordelserver"));
    layout->addWidget(bbUploaden);
    auto *opslaanRij = new QHBoxLayout;
    bbOpslaan = MaakKnop(this, QStringLiteral("bbOpslaan"), QStringLiteral("&Opslaan naar"));
    edMap = new QLineEdit(this);
    edMap->setObjectName(QStringLiteral("edMap"));
    edMap->setReadOnly(true);
    bbKiesMap = MaakKnop(this, QStringLiteral("bbKiesMap"), QStringLiteral("..."));
    bbKiesMap->setToolTip(QStringLiteral("Map kiezen"));
    GeefToets(bbKiesMap, Qt::Key_M);
    opslaanRij->addWidget(bbOpslaan);
    opslaanRij->addWidget(edMap, 1);
    opslaanRij->addWidget(bbKiesMap);
    layout->addLayout(opslaanRij);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    connect(bbSelecteerVlucht, &QPushButton::clicked, this, &TfmZendUitslag::SelecteerVlucht);
    // idClicked comes from a click and not from setChecked, so the resets that uncheck both
    // buttons do not call SetInzending.
    connect(m_inzending, &QButtonGroup::idClicked, this, [this](int id) {
        m_zend.SetInzending(ZendUitslag::Inzending(id));
        ZetKnoppen();
    });
    connect(bbUploaden, &QPushButton::clicked, this, &TfmZendUitslag::bbUploadenClick);
    connect(bbOpslaan, &QPushButton::clicked, this, &TfmZendUitslag::bbOpslaanClick);
    connect(bbKiesMap, &QPushButton::clicked, this, &TfmZendUitslag::bbKiesMapClick);
}

TfmZendUitslag::~TfmZendUitslag() = default;

void TfmZendUitslag::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfmZendUitslag::closeEvent(QCloseEvent *event)
{
    // A post in progress keeps its body file and the dialog.
    if (m_bezig) {
        event->ignore();
        return;
    }
    // QDialog handles a close through reject, which leads to done, so the clean-up there also runs
    // for the window's close button.
    QDialog::closeEvent(event);
}

void TfmZendUitslag::reject()
{
    if (!m_bezig)
        QDialog::reject();
}

// Accepting and rejecting both end here, so this is the one place for the clean-up. It is refused
// while busy, because RuimOp would run in the middle of a send.
void TfmZendUitslag::done(int result)
{
    if (m_bezig)
        return;
    ZendUitslag::RuimOp();
    QDialog::done(result);
}

void TfmZendUitslag::ZetKnoppen()
{
    const bool aan = m_zend.KnoppenAan();
    for (QWidget *w :
         {static_cast<QWidget *>(bbUploaden), static_cast<QWidget *>(bbOpslaan), static_cast<QWidget *>(bbKiesMap)})
        w->setEnabled(aan);
}

void TfmZendUitslag::FormActivate()
{
    m_zend.Herstel();
    // An exclusive group does not let its checked button be unchecked. Exclusivity is therefore
    // off for a moment, so that the dialog starts with neither kind chosen.
    m_inzending->setExclusive(false);
    rbDeelname->setChecked(false);
    rbWedvlucht->setChecked(false);
    m_inzending->setExclusive(true);
    edMap->setText(QDir::toNativeSeparators(leesOpslagmap()));
    ZetKnoppen();
    // Without a flight the selector opens at once; SelecteerVlucht then does its own reset and
    // load, so nothing is left to do here.
    if (m_zend.GetVluchtcode().isEmpty()) {
        SelecteerVlucht();
        return;
    }
    edVlucht->setText(m_zend.VluchtTekst());
    LaadVlucht(QStringLiteral("Laden vlucht gereed"));
}

void TfmZendUitslag::SelecteerVlucht()
{
    m_zend.Herstel();
    m_inzending->setExclusive(false);
    rbDeelname->setChecked(false);
    rbWedvlucht->setChecked(false);
    m_inzending->setExclusive(true);
    ZetKnoppen();
    // A selector that was never set counts as a cancelled choice. The reset above has been done by
    // then and is not undone.
    const std::optional<VluchtKeuze> keuze = m_kiesVlucht ? m_kiesVlucht() : std::nullopt;
    if (!keuze)
        return;
    m_zend.NeemGekozenVlucht(keuze->vluchtcode, keuze->losdatum);
    edVlucht->setText(m_zend.GetVluchtcode() + QLatin1Char(' ') + keuze->losplaats + QLatin1Char(' ') +
                      m_zend.GetLosdatum());
    LaadVlucht(QStringLiteral("Laden vluchtgereed"));
}

void TfmZendUitslag::LaadVlucht(const QString &gereed)
{
    status(QStringLiteral("Laden vlucht..."));
    bool geweigerd = false;
    Probeer(m_ctx.msg, [&]() {
        try {
            m_zend.LaadVlucht();
        } catch (const VluchtGeweigerd &) {
            // The flag carries the refusal out of the lambda, and the rethrow still leaves the
            // exception to Probeer.
            geweigerd = true;
            throw;
        }
    });
    if (geweigerd) {
        // Loading can run inside showEvent, so the close waits for the event loop instead of
        // hiding a dialog that is still being shown. With this as context the timer does nothing
        // once the dialog is gone.
        QTimer::singleShot(10, this, [this]() { reject(); });
        return;
    }
    status(gereed);
    ZetKnoppen();
}

// Each call with true needs one with false after it, or the dialog can no longer be closed.
// Switching off disables all controls outright; switching on leaves the three send buttons to
// ZetKnoppen, since m_zend may not allow them yet.
void TfmZendUitslag::Bezig(bool bezig)
{
    m_bezig = bezig;
    for (QWidget *w : {static_cast<QWidget *>(edVlucht), static_cast<QWidget *>(bbSelecteerVlucht),
                       static_cast<QWidget *>(rgInzending)})
        w->setEnabled(!bezig);
    if (bezig)
        for (QWidget *w :
             {static_cast<QWidget *>(bbUploaden), static_cast<QWidget *>(bbOpslaan), static_cast<QWidget *>(bbKiesMap)})
            w->setEnabled(false);
    else
        ZetKnoppen();
}

void TfmZendUitslag::bbUploadenClick()
{
    status(QString());
    Bezig(true);
    // The account is read inside the lambda, so an exception from Lees reaches Probeer just like
    // one from the upload.
    Probeer(m_ctx.msg, [this]() { m_zend.Uploaden(UploadAccount::Lees()); });
    Bezig(false);
}

void TfmZendUitslag::bbOpslaanClick()
{
    status(QString());
    if (leesOpslagmap().isEmpty())
        bbKiesMapClick();
    // Read again because bbKiesMapClick returns nothing; a folder that is still empty means the
    // choice was cancelled, and nothing is copied.
    const QString map = leesOpslagmap();
    if (map.isEmpty())
        return;
    Bezig(true);
    Probeer(m_ctx.msg, [this, &map]() { m_zend.OpslaanNaar(map); });
    Bezig(false);
}

void TfmZendUitslag::bbKiesMapClick()
{
    const QString map = m_ctx.bestanden.Kies(this, {.soort = Bestandskiezer::Soort::Map,
                                                    .doel = Bestandsdoel::UitslagOpslaan,
                                                    .titel = QStringLiteral("Opslaan naar")});
    // Stands before the test for an empty choice, so that it runs after a cancelled folder dialog
    // too.
    m_ctx.hoofd.HerstelWerkmap();
    if (map.isEmpty())
        return;
    // Only the display is set here; OpslaanNaar gets the stored setting and not this text, which
    // has native separators.
    edMap->setText(QDir::toNativeSeparators(map));
}

bool TfmZendUitslag::ToonVrachtbrief(const QString &vluchtcode)
{
    // Without a handler the answer is false, the same as a note that was not confirmed.
    return m_vrachtbrief && m_vrachtbrief(vluchtcode);
}

std::optional<Kostenopgave> TfmZendUitslag::ToonControleGegevens(const QString &vluchtcode, const QString &losdatum)
{
    fmControleGegevens->Toon(vluchtcode, losdatum);
    if (fmControleGegevens->exec() != QDialog::Accepted)
        return std::nullopt;
    // On OK the code and date go back to m_zend before the costs are returned, so the caller finds
    // them in place. On cancel m_zend is left as it was.
    m_zend.SetVluchtcode(fmControleGegevens->GetVluchtcode());
    m_zend.SetLosdatum(fmControleGegevens->GetLosdatum());
    return fmControleGegevens->GetKosten();
}

void TfmZendUitslag::ToonFoutlijst(const QStringList &regels)
{
    TfmViewer &viewer = m_afdrukdiensten.viewer();
    viewer.SetTekst(regels);
    viewer.exec();
}

void TfmZendUitslag::OpenInstellingen(int item)
{
    if (m_instellingen)
        m_instellingen(item);
}

void TfmZendUitslag::Zandloper(bool aan)
{
    // Qt stacks override cursors, so each one set needs its own restore. Dropping a repeated
    // request keeps the stack at one: on, on, off gives one set and one restore.
    if (aan == m_zandloper)
        return;
    m_zandloper = aan;
    if (aan)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfmZendUitslag::status(const QString &text)
{
    StatusBar1->showMessage(text);
    // Paints at once, because a caller that keeps the event loop waiting would otherwise show the
    // text only after its work.
    StatusBar1->repaint();
}
