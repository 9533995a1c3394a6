/*
 * Brings in a UDP file along one of two routes and leaves the reading itself to m_import. On the
 * file route KiesBestand has the chosen file tested and StartToevoegen imports it; on the download
 * route edVluchtClick fixes the flight and bbBriconClick fetches it. After a success both show the
 * error list, if there is one, and close the dialog. The option flags live in m_import: the check
 * boxes write to them when toggled, toonOpties reads them back, and done() has them written out.
 * After each step that may change m_import, the labels and buttons are set again from its state.
 */
#include "entry/ui/fmleesudp.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/ui/klikveld.h"
#include "base/ui/knoppen.h"
#include "base/ui/vormgeving.h"
#include "base/ui/widgetfabriek.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmviewer.h"
#include "frame/ui/statusvoortgang.h"
#include "masterdata/ledenudp.h"
#include "masterdata/losbst.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A group of the three release items.
QGroupBox *lossingsGroep(QWidget *parent, const char *titel, QLabel *code, QLabel *plaats, QLabel *datum)
{
    auto *g = new QGroupBox(QString::fromUtf8(titel), parent);
    auto *r = new QGridLayout(g);
    r->addWidget(new QLabel(QStringLiteral("Vluchtcode"), g), 0, 0);
    // The labels were made as children of the dialog; adding them to this grid moves them into the
    // group box, which then owns them.
    r->addWidget(code, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("Losplaats"), g), 1, 0);
    r->addWidget(plaats, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("Losdatum"), g), 2, 0);
    r->addWidget(datum, 2, 1);
    return g;
}

} // namespace

TfmLeesUDP::TfmLeesUDP(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_afdrukdiensten(afdrukdiensten), m_import(context)
{
    setObjectName(QStringLiteral("fmLeesUDP"));
    setWindowTitle(QStringLiteral("UDP inlezen"));
    auto *layout = new QVBoxLayout(this);

    chkLossingenBijwerken = MaakVinkje(this, "chkLossingenBijwerken", "Lossingsgegevens overnemen");
    chkLedenBijwerken = MaakVinkje(this, "chkLedenBijwerken", "Ledenbestand bijwerken (zonder overschrijven)");
    chkNiveausAanvullen = MaakVinkje(this, "chkNiveausAanvullen", "Niveaus 2 t/m 6 + 9  gelijk trekken met niveau 1");
    // For display only: the user cannot change it, FormActivate ticks it at each showing, and no
    // field of Opties is tied to it.
    chkNiveausAanvullen->setEnabled(false);
    chkUDPControle = MaakVinkje(this, "chkUDPControle", "Controle op UDP");
    for (QCheckBox *c : {chkLossingenBijwerken, chkLedenBijwerken, chkNiveausAanvullen, chkUDPControle})
        layout->addWidget(c);

    lbUDP_Vluchtcode = MaakLabel(this, "lbUDP_Vluchtcode");
    lbUDP_Losplaats = MaakLabel(this, "lbUDP_Losplaats");
    lbUDP_Losdatum = MaakLabel(this, "lbUDP_Losdatum");
    lbVer_Vluchtcode = MaakLabel(this, "lbVer_Vluchtcode");
    lbVer_Losplaats = MaakLabel(this, "lbVer_Losplaats");
    lbVer_Losdatum = MaakLabel(this, "lbVer_Losdatum");
    for (QLabel *l :
         {lbUDP_Vluchtcode, lbUDP_Losplaats, lbUDP_Losdatum, lbVer_Vluchtcode, lbVer_Losplaats, lbVer_Losdatum})
        l->setMinimumWidth(160);
    auto *lossingen = new QHBoxLayout;
    lossingen->addWidget(
        lossingsGroep(this, "Lossingsgegevens UDP bestand", lbUDP_Vluchtcode, lbUDP_Losplaats, lbUDP_Losdatum));
    lossingen->addWidget(lossingsGroep(this, "Lossingsgegevens in verenigingsprogramma", lbVer_Vluchtcode,
                                       lbVer_Losplaats, lbVer_Losdatum));
    layout->addLayout(lossingen);

    auto *tramon = new QGroupBox(QStringLiteral("UDP-bestand inlezen van Tramon"), this);
    auto *tramonLayout = new QGridLayout(tramon);
    chkUdpUitTramon = MaakVinkje(tramon, "chkUdpUitTramon", "UDP's overnemen van Tramon");
    // The local pointer keeps the KlikVeld type, because onClick is set through it once the other
    // widgets exist.
    auto *bestand = new KlikVeld(tramon);
    bestand->setReadOnly(true);
    edUDPBestand = bestand;
    edUDPBestand->setObjectName(QStringLiteral("edUDPBestand"));
    edUDPBestand->setMinimumWidth(360);
    bbSelecteerUDP = MaakKnop(tramon, QStringLiteral("bbSelecteerUDP"), QStringLiteral("&Selecteer UDP bestand"));
    bbStartToevoegen = MaakKnop(tramon, QStringLiteral("bbStartToevoegen"), QStringLiteral("Start &toevoegen"));
    tramonLayout->addWidget(chkUdpUitTramon, 0, 0, 1, 2);
    tramonLayout->addWidget(edUDPBestand, 1, 0);
    tramonLayout->addWidget(bbSelecteerUDP, 1, 1);
    tramonLayout->addWidget(bbStartToevoegen, 2, 1);
    layout->addWidget(tramon);

    auto *cloud = new QGroupBox(QStringLiteral("UDP-bestand inlezen van Cloudserver klokfabrikant"), this);
    auto *cloudLayout = new QHBoxLayout(cloud);
    auto *soort = new QGroupBox(QStringLiteral("UDP-bestand"), cloud);
    soort->setObjectName(QStringLiteral("rgD_W_Bestand"));
    auto *soortLayout = new QHBoxLayout(soort);
    rbD = new QRadioButton(QStringLiteral("D"), soort);
    rbD->setObjectName(QStringLiteral("rbD"));
    rbW = new QRadioButton(QStringLiteral("W"), soort);
    rbW->setObjectName(QStringLiteral("rbW"));
    // One of the two is checked from the start, and bbBriconClick reads only rbW: whatever is not
    // W is downloaded as D. The choice is not reset between showings.
    rbD->setChecked(true);
    soortLayout->addWidget(rbD);
    soortLayout->addWidget(rbW);
    auto *vlucht = new KlikVeld(cloud);
    vlucht->setReadOnly(true);
    edVlucht = vlucht;
    edVlucht->setObjectName(QStringLiteral("edVlucht"));
    edVlucht->setMinimumWidth(240);
    bbBricon = MaakKnop(cloud, QStringLiteral("bbBricon"), QStringLiteral("&Bricon"));
    cloudLayout->addWidget(soort);
    cloudLayout->addWidget(edVlucht);
    cloudLayout->addWidget(bbBricon);
    layout->addWidget(cloud);

    StatusBar1 = maakStatusbalk(this);
    layout->addWidget(StatusBar1);

    // The progress display needs the status bar, so it can only be made at this point. m_import
    // receives its address, so m_voortgang must not be emplaced again without calling SetVoortgang
    // anew.
    m_import.SetVoortgang(&m_voortgang.emplace(StatusBar1));
    // The import of releases and of members is handed to m_import as two functions. Each makes its
    // worker object for the one call, and the member table is opened first if it is not open yet.
    m_import.SetLossingImport([this](const QString &b) { Lossingenbeheer(m_ctx.dm, m_ctx.msg).ImporteerLossing(b, 1); });
    m_import.SetLedenImport([this](const QString &b) {
        Table &leden = m_ctx.dm.tbLeden;
        leden.ensureOpen();
        LedenImport(leden, m_ctx.hoofd, m_ctx.msg).ImporteerLeden(b, false);
    });

    // Ties a check box to one flag of Opties through a member pointer. The flag is written into
    // m_import at the moment of toggling, so there is no separate step that collects the options
    // before an import.
    const auto optie = [this](QCheckBox *c, bool UdpImport::Opties::*veld) {
        connect(c, &QCheckBox::toggled, this, [this, veld](bool aan) { m_import.GetOpties().*veld = aan; });
    };
    optie(chkLossingenBijwerken, &UdpImport::Opties::LossingenBijwerken);
    optie(chkLedenBijwerken, &UdpImport::Opties::LedenBijwerken);
    optie(chkUDPControle, &UdpImport::Opties::UDPControle);
    optie(chkUdpUitTramon, &UdpImport::Opties::UdpUitTramon);
    // A click on the field works as the select button, but only while that button is visible.
    // FormActivate hides it when the file was chosen automatically, and such a file can then not
    // be replaced by clicking.
    bestand->onClick = [this]() {
        if (bbSelecteerUDP->isVisible())
            KiesBestand();
    };
    vlucht->onClick = [this]() { edVluchtClick(); };
    connect(bbSelecteerUDP, &QPushButton::clicked, this, &TfmLeesUDP::KiesBestand);
    connect(bbStartToevoegen, &QPushButton::clicked, this, &TfmLeesUDP::StartToevoegen);
    connect(bbBricon, &QPushButton::clicked, this, &TfmLeesUDP::bbBriconClick);
}

void TfmLeesUDP::WisVelden()
{
    m_import.WisVelden();
    toonLossingen();
}

void TfmLeesUDP::toonOpties()
{
    // Each setChecked that changes a box fires its toggled handler, which writes the same value
    // back into m_import. Showing the options therefore leaves them as they were.
    const UdpImport::Opties o = m_import.GetOpties();
    chkLossingenBijwerken->setChecked(o.LossingenBijwerken);
    chkLedenBijwerken->setChecked(o.LedenBijwerken);
    chkUDPControle->setChecked(o.UDPControle);
    chkUdpUitTramon->setChecked(o.UdpUitTramon);
}

void TfmLeesUDP::toonLossingen()
{
    const LossingTekst &u = m_import.UdpLossing();
    const LossingTekst &v = m_import.VerLossing();
    lbUDP_Vluchtcode->setText(u.vluchtcode);
    lbUDP_Losplaats->setText(u.losplaats);
    lbUDP_Losdatum->setText(u.losdatum);
    lbVer_Vluchtcode->setText(v.vluchtcode);
    lbVer_Losplaats->setText(v.losplaats);
    lbVer_Losdatum->setText(v.losdatum);
}

void TfmLeesUDP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfmLeesUDP::FormActivate()
{
    // The dialog can be shown again, so the state for choosing by hand is restored first.
    // Otherwise the controls hidden for an automatic file at one showing would stay hidden at the
    // next.
    edUDPBestand->clear();
    bbBricon->setEnabled(false);
    edVlucht->clear();
    chkNiveausAanvullen->setChecked(true);
    bbSelecteerUDP->setVisible(true);
    chkUdpUitTramon->setVisible(true);
    Vormgeving::Grijs(edUDPBestand, false);
    // The outcome is not looked at: the rest of the form is filled from what m_import holds, also
    // when activating failed. The options, the automatic file and the start button must be read
    // after this call.
    Probeer(m_ctx.msg, [this] { m_import.Activeer(); });
    const QString gekozen = m_import.GetAutomatischBestand();
    toonOpties();
    if (!gekozen.isEmpty()) {
        bbSelecteerUDP->setVisible(false);
        chkUdpUitTramon->setVisible(false);
        Vormgeving::Grijs(edUDPBestand, true);
        edUDPBestand->setText(QDir::toNativeSeparators(gekozen));
    }
    bbStartToevoegen->setEnabled(m_import.IsStartMogelijk());
    toonLossingen();
}

void TfmLeesUDP::KiesBestand()
{
    // Clears the releases before the file dialog opens, so that a cancelled choice does not leave
    // the data of an earlier file on screen.
    WisVelden();
    const QString pad = m_ctx.bestanden.Kies(
        this, {.doel = m_import.IsUitTramon() ? Bestandsdoel::UdpInlezenTramon : Bestandsdoel::UdpInlezen,
               .titel = QStringLiteral("Selecteer UDP bestand"),
               .map = m_import.GetStartmap(),
               .filter = QStringLiteral("UDP (W*.UDP D*.UDP w*.udp d*.udp)")});
    // Stands before the test for a cancelled choice, so that the working folder is restored on
    // both ways out.
    m_ctx.hoofd.HerstelWerkmap();
    // A cancelled choice leaves no tested file: the start waits for a new one.
    if (pad.isEmpty()) {
        edUDPBestand->clear();
        bbStartToevoegen->setEnabled(false);
        return;
    }
    // The path is shown before the file is tested. A refused file thus stays readable in the
    // field, while IsStartMogelijk decides whether the start button can be used.
    edUDPBestand->setText(QDir::toNativeSeparators(pad));
    Probeer(m_ctx.msg, [&] { m_import.KiesBestand(pad); });
    toonLossingen();
    bbStartToevoegen->setEnabled(m_import.IsStartMogelijk());
}

void TfmLeesUDP::toonFoutlijst()
{
    const QString pad = QDir(m_ctx.hoofd.GetProgrammamap()).filePath(FileNames::Foutlst);
    // The list in m_import only tells whether there is anything to show; the viewer loads the text
    // from the file in the program folder. The viewer is modal, so the callers close this dialog
    // only after it has been closed.
    if (m_import.GetFoutlijst().isEmpty())
        return;
    TfmViewer &viewer = m_afdrukdiensten.viewer();
    viewer.LaadBestand(pad);
    viewer.exec();
}

void TfmLeesUDP::StartToevoegen()
{
    if (m_import.GetBestand().isEmpty())
        return;
    // On failure the dialog stays open with its fields intact, so that the user can try again or
    // choose another file.
    if (!Probeer(m_ctx.msg, [this] { m_import.StartToevoegen(m_import.GetBestand()); }))
        return;
    toonFoutlijst();
    accept();
}

void TfmLeesUDP::edVluchtClick()
{
    if (!m_kiesVlucht)
        return;
    const std::optional<LossingTekst> keuze = m_kiesVlucht();
    // A cancelled choice keeps the flight chosen before, along with the state of the download
    // button.
    if (!keuze)
        return;
    edVlucht->setText(m_import.SetDownloadVlucht(keuze->vluchtcode, keuze->losplaats, keuze->losdatum));
    // A choice without a flight code is shown, but cannot be downloaded.
    bbBricon->setEnabled(!keuze->vluchtcode.isEmpty());
}

void TfmLeesUDP::bbBriconClick()
{
    const QString soort = rbW->isChecked() ? QStringLiteral("W") : QStringLiteral("D");
    const bool ingelezen = Probeer(m_ctx.msg, [&] { m_import.Download(soort); });
    // Done before the result is tested, so that the screen agrees with m_import also after a
    // failed download.
    toonOpties();
    toonLossingen();
    if (!ingelezen)
        return;
    toonFoutlijst();
    accept();
}

// Accepting, cancelling and closing the window all pass through here. Options ticked before a
// cancel are therefore written as well.
void TfmLeesUDP::done(int resultaat)
{
    m_import.SchrijfOpties();
    QDialog::done(resultaat);
}
