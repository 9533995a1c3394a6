/*
 * Edits one row of the shared members table in place. Most controls are bound to a field through
 * m_velden; the club box and the notes are not and are carried over by hand. The opener calls one
 * of the two Voorbereiden methods, which has the engine start the new or existing row and fills
 * the controls, and then runs the dialog. OK checks the field being left, writes the notes to the
 * row and lets the engine store it, closing only when that succeeded. Cancelling goes through
 * reject, where the engine drops the change first.
 */
#include "masterdata/ui/fmledenonderhoud.h"

#include "base/messages.h"
#include "base/ui/knoppen.h"
#include "base/ui/veldkoppeling.h"
#include "base/ui/veldverlaten.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "masterdata/ui/fmlidnummerwijzigingen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Coordinates are typed as 99:99:99,9; the colons and the comma are not stored.
const QString kCoordinaatMasker = QStringLiteral("99:99:99,9;_");

} // namespace

// The window flags leave out the close button, so OK, Annuleren and Escape are the ways out.
// m_velden and m_verlaten are made in the initialiser list because the body starts binding
// controls to them at once.
TfmLedenOnderhoud::TfmLedenOnderhoud(AppContext &context, TfmVerSel &verSel, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      m_ctx(context), m_engine(context.dm.tbLeden, context.hoofd, context.msg),
      m_velden(new VeldKoppelingen(context.dm.tbLeden, context.msg, this)), m_verlaten(new VeldVerlaten(this))
{
    setObjectName(QStringLiteral("fmLedenOnderhoud"));
    fmLidnummerWijzigingen = new TfmLidnummerWijzigingen(context, verSel, this);

    // Makes a line edit bound to one field. A length of 0 sets no limit here: Adres stops at 25
    // characters, while Naam gets no limit from this helper.
    auto edit = [this](const char *naam, const char *veld, int lengte = 0) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(naam));
        m_velden->koppel(e, QString::fromLatin1(veld));
        if (lengte > 0)
            e->setMaxLength(lengte); // what the dialog lets one type
        return e;
    };
    // Not bound to Vernr: toon fills it for an existing member, and BitBtn1Click hands its text to
    // the engine when storing.
    dbcVernr = new QComboBox(this);
    dbcVernr->setObjectName(QStringLiteral("dbcVernr"));
    dbcVernr->setMinimumWidth(80);
    DBEdit2 = edit("DBEdit2", "Lidnr");
    DBEdit2->setFixedWidth(60);
    DBEdit3 = edit("DBEdit3", "Naam");
    DBEdit4 = edit("DBEdit4", "Adres", 25);
    DBEdit5 = edit("DBEdit5", "Postcode");
    DBEdit6 = edit("DBEdit6", "Plaats", 20);
    DBEdit13 = edit("DBEdit13", "Email");
    DBEdit15 = edit("DBEdit15", "LL_Naam");
    DBEdit15->setToolTip(QStringLiteral("LadiesLeague naam"));
    DBEdit9 = edit("DBEdit9", "Telefoon1");
    DBEdit10 = edit("DBEdit10", "Telefoon2");
    DBEdit11 = edit("DBEdit11", "Mobiel");
    DBEdit12 = edit("DBEdit12", "Fax");
    DBEdit14 = edit("DBEdit14", "Rekeningnr");
    DBEdit7 = new QLineEdit(this);
    DBEdit7->setObjectName(QStringLiteral("DBEdit7"));
    DBEdit8 = new QLineEdit(this);
    DBEdit8->setObjectName(QStringLiteral("DBEdit8"));
    // Coordinates need the mask and so bypass the edit helper. Typed as 52:05:12,3, a latitude is
    // kept as the seven digits 5205123.
    m_velden->koppelMasker(DBEdit7, QStringLiteral("Latitude"), kCoordinaatMasker);
    m_velden->koppelMasker(DBEdit8, QStringLiteral("Longitude"), kCoordinaatMasker);
    // The check reads the coordinate from the row and not from the box, so it relies on the
    // binding having written the typed value there first.
    m_verlaten->bij(DBEdit7,
                    [this]() { return m_engine.ControleerLatitude(m_ctx.dm.tbLeden.str(QStringLiteral("Latitude"))); });
    m_verlaten->bij(
        DBEdit8, [this]() { return m_engine.ControleerLongitude(m_ctx.dm.tbLeden.str(QStringLiteral("Longitude"))); });

    auto *velden = new QFormLayout;
    auto *sleutel = new QHBoxLayout;
    sleutel->addWidget(dbcVernr);
    sleutel->addWidget(DBEdit2);
    bbLidnummerBewerken = MaakKnop(this, QStringLiteral("bbLidnummerBewerken"), QStringLiteral("..."));
    bbLidnummerBewerken->setToolTip(QStringLiteral("Lidnummer wijzigen"));
    // The caption has no letter that could serve as a shortcut, so the button is given its key
    // separately.
    GeefToets(bbLidnummerBewerken, Qt::Key_W);
    sleutel->addWidget(bbLidnummerBewerken);
    sleutel->addStretch();
    velden->addRow(QStringLiteral("Ver/lidnummer"), sleutel);
    velden->addRow(QStringLiteral("Naam"), DBEdit3);
    velden->addRow(QStringLiteral("Adres"), DBEdit4);
    velden->addRow(QStringLiteral("Postcode"), DBEdit5);
    velden->addRow(QStringLiteral("Woonplaats"), DBEdit6);
    velden->addRow(QStringLiteral("Email"), DBEdit13);
    // Puts a fixed plus sign in front of a coordinate. It is display only: it cannot be edited or
    // focused and is bound to no field.
    auto coordinaat = [this](QLineEdit *e) {
        auto *rij = new QHBoxLayout;
        auto *teken = new QLineEdit(QStringLiteral("+"), this);
        teken->setReadOnly(true);
        teken->setFocusPolicy(Qt::NoFocus);
        teken->setFixedWidth(24);
        rij->addWidget(teken);
        rij->addWidget(e);
        return rij;
    };
    velden->addRow(QStringLiteral("Latitude"), coordinaat(DBEdit7));
    velden->addRow(QStringLiteral("Longitude"), coordinaat(DBEdit8));
    velden->addRow(QStringLiteral("LL_Naam"), DBEdit15);
    velden->addRow(QStringLiteral("Telefoon privé"), DBEdit9);
    velden->addRow(QStringLiteral("Telefoon werk"), DBEdit10);
    velden->addRow(QStringLiteral("Mobiel"), DBEdit11);
    velden->addRow(QStringLiteral("Fax"), DBEdit12);
    velden->addRow(QStringLiteral("Rekeningnr"), DBEdit14);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // Tab moves on to the next control instead of putting a tab in the notes, so the tab order set
    // below also holds here.
    DBMemo1->setTabChangesFocus(true);
    velden->addRow(QStringLiteral("Aantekeningen"), DBMemo1);

    // Makes a check box bound to a field and records it in m_vinkvelden under the field name, by
    // which vinkje finds it again for the tab order.
    auto vink = [this](QWidget *ouder, const char *veld, const char *tekst) {
        auto *box = new QCheckBox(QString::fromUtf8(tekst), ouder);
        box->setObjectName(QStringLiteral("chk") + QString::fromLatin1(veld));
        m_velden->koppel(box, QString::fromLatin1(veld));
        m_vinkvelden.append({QString::fromLatin1(veld), box});
        return box;
    };
    // Mind the names: the field Jeugdlid is shown as group D here, while the status box captioned
    // Jeugdlid further down belongs to the field Jeugdlid2.
    auto *groepen = new QGroupBox(QStringLiteral("Speelt in groep"), this);
    auto *groepenLayout = new QHBoxLayout(groepen);
    for (const auto &[veld, tekst] :
         {std::pair{"A_Groep", "A"}, std::pair{"B_Groep", "B"}, std::pair{"C_Groep", "C"}, std::pair{"Jeugdlid", "D"}})
        groepenLayout->addWidget(vink(groepen, veld, tekst));
    auto *status = new QGroupBox(QStringLiteral("Status"), this);
    auto *statusLayout = new QVBoxLayout(status);
    for (const auto &[veld, tekst] :
         {std::pair{"Voorzitter", "Voorzitter"}, std::pair{"Secretaris", "Secretaris"},
          std::pair{"Penningmeester", "Penningmeester"}, std::pair{"Vluchtpenningmeester", "Vluchtpen.meester"},
          std::pair{"Overig", "Overig bestuurslid"}, std::pair{"Basislid", "Basislid"},
          std::pair{"Jeugdlid2", "Jeugdlid"}, std::pair{"Donateur", "Donateur"}})
        statusLayout->addWidget(vink(status, veld, tekst));
    auto *soort = new QGroupBox(QStringLiteral("Soort jeugdlid"), this);
    auto *soortLayout = new QVBoxLayout(soort);
    rgSpelerSoort = new QButtonGroup(this);
    rgSpelerSoort->setObjectName(QStringLiteral("rgSpelerSoort"));
    const char *soorten[] = {"Geen jeugdlid", "Jeugdlid individueel spelend", "Jeugdlid in combinatie met seniorlid",
                             "Jeugdlid in combinatie met jeugdlid"};
    // The position in the array becomes the button id, from 0 for "Geen jeugdlid" to 3 for the
    // last text. Reordering the texts would give them other ids in the group that is bound to
    // SpelerSoort.
    for (int i = 0; i < 4; ++i) {
        auto *knop = new QRadioButton(QString::fromUtf8(soorten[i]), soort);
        knop->setObjectName(QStringLiteral("rbSpelerSoort%1").arg(i));
        rgSpelerSoort->addButton(knop, i);
        soortLayout->addWidget(knop);
    }
    m_velden->koppel(rgSpelerSoort, QStringLiteral("SpelerSoort"));

    auto *rechts = new QVBoxLayout;
    rechts->addWidget(groepen);
    rechts->addWidget(vink(this, "NietOpZondag", "Niet op zondag"));
    rechts->addWidget(vink(this, "OpLedenlijst", "Afdrukken op ledenlijst"));
    rechts->addWidget(status);
    rechts->addWidget(soort);
    rechts->addStretch();

    auto *midden = new QHBoxLayout;
    midden->addLayout(velden, 2);
    midden->addLayout(rechts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(midden);
    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    BitBtn1 = knoppen.ok;
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = knoppen.annuleren;
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    m_verlaten->okKnop(BitBtn1);
    m_verlaten->annuleerKnop(BitBtn2);

    // Tab follows the screen: the fields on the left from top to bottom,
    // then the boxes on the right, then the buttons.
    QList<QWidget *> volgorde{dbcVernr, DBEdit2,  bbLidnummerBewerken,
                              DBEdit3,  DBEdit4,  DBEdit5,
                              DBEdit6,  DBEdit13, DBEdit7,
                              DBEdit8,  DBEdit15, DBEdit9,
                              DBEdit10, DBEdit11, DBEdit12,
                              DBEdit14, DBMemo1};
    // Each name must belong to a box made with vink above, since vinkje returns null for any
    // other. A new check box has to be added here as well to get its place in the tab order.
    for (const char *veld :
         {"A_Groep", "B_Groep", "C_Groep", "Jeugdlid", "NietOpZondag", "OpLedenlijst", "Voorzitter", "Secretaris",
          "Penningmeester", "Vluchtpenningmeester", "Overig", "Basislid", "Jeugdlid2", "Donateur"})
        volgorde << vinkje(QString::fromLatin1(veld));
    for (QAbstractButton *knop : rgSpelerSoort->buttons())
        volgorde << knop;
    Vormgeving::TabVolgorde(volgorde << BitBtn1 << BitBtn2);

    // Picking a club leads straight to the number. Code that fills the combo itself blocks this
    // signal, or it would move the focus too.
    connect(dbcVernr, &QComboBox::currentTextChanged, this, [this]() { DBEdit2->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfmLedenOnderhoud::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfmLedenOnderhoud::reject);
    connect(bbLidnummerBewerken, &QPushButton::clicked, this, &TfmLedenOnderhoud::bbLidnummerBewerkenClick);
}

// Searches the recorded boxes for an exact field name and gives null when none matches.
QCheckBox *TfmLedenOnderhoud::vinkje(const QString &veld) const
{
    for (const Vinkveld &v : m_vinkvelden)
        if (v.veld == veld)
            return v.box;
    return nullptr;
}

void TfmLedenOnderhoud::VulVerenigingen()
{
    // Clearing and filling the list change the current text, which would otherwise move the focus
    // to the number box.
    const QSignalBlocker blocker(dbcVernr);
    dbcVernr->clear();
    dbcVernr->addItems(m_engine.VulVerenigingen());
}

// Fills all controls from the row, so the row must have been started by the engine first. Anything
// typed in the notes but not yet written to the row is lost here.
void TfmLedenOnderhoud::toon()
{
    m_velden->Toon();
    DBMemo1->setPlainText(m_ctx.dm.tbLeden.str(QStringLiteral("Aantekeningen")));
    // The combo is editable only for an existing member, whose club is then shown as plain text
    // even if the list does not hold it. For a new member the choice comes from the list.
    if (dbcVernr->isEditable()) {
        const QSignalBlocker blocker(dbcVernr);
        dbcVernr->setEditText(m_ctx.dm.tbLeden.str(QStringLiteral("Vernr")));
    }
}

// The dialog is reused, so whatever VoorbereidenBewerken left behind is undone first: the
// editable, disabled and grey club box. NieuwLid comes before toon, which reads the new row.
void TfmLedenOnderhoud::VoorbereidenNieuw()
{
    setWindowTitle(QStringLiteral("Nieuw lid invoeren"));
    m_verlaten->Vergeet();
    dbcVernr->setEditable(false);
    dbcVernr->setEnabled(true);
    Vormgeving::Grijs(dbcVernr, false);
    m_engine.NieuwLid();
    VulVerenigingen();
    toon();
    dbcVernr->setFocus();
    if (dbcVernr->count() > 0) {
        // The first club is preset without the signal, so the focus stays on the club box. Only a
        // fixed club sends the focus on to the number, as there is nothing to choose.
        const QSignalBlocker blocker(dbcVernr);
        dbcVernr->setCurrentIndex(0);
        if (m_engine.IsVerenigingVast())
            DBEdit2->setFocus();
    } else {
        // With no clubs in the list nothing is selected.
        dbcVernr->setCurrentIndex(-1);
    }
    bbLidnummerBewerken->hide();
}

// Returns false before anything is changed when there is no current row, and the opener then does
// not show the dialog.
bool TfmLedenOnderhoud::VoorbereidenBewerken()
{
    if (!m_ctx.dm.tbLeden.isOpen() || !m_ctx.dm.tbLeden.hasRow())
        return false;
    setWindowTitle(QStringLiteral("Lidgegevens bewerken"));
    m_verlaten->Vergeet();
    VulVerenigingen();
    // The club of an existing member is shown, not changed here.
    dbcVernr->setEditable(true);
    dbcVernr->setEnabled(false);
    Vormgeving::Grijs(dbcVernr, true);
    m_engine.BewerkLid();
    // Depends on two steps above: BewerkLid has started the edit, and the combo was made editable,
    // without which toon would leave out the club.
    toon();
    DBEdit2->setFocus();
    bbLidnummerBewerken->show();
    return true;
}

void TfmLedenOnderhoud::BitBtn1Click()
{
    // Leaving a coordinate field for OK checks it here.
    if (!m_verlaten->Verlaat())
        return;
    // The notes reach the row only through this call, so it has to come before Opslaan.
    bewaarMemo();
    // The club travels as an argument because the combo is not bound. Any outcome other than
    // Opgeslagen keeps the dialog open with the entries still on screen.
    if (m_engine.Opslaan(dbcVernr->currentText()) == LidOnderhoud::Uitkomst::Opgeslagen)
        accept();
}

// Annuleren and Escape both end here. The engine drops the change before the dialog closes, so the
// edit is over by the time the opener binds its grid again.
void TfmLedenOnderhoud::reject()
{
    m_engine.Annuleer();
    QDialog::reject();
}

void TfmLedenOnderhoud::bewaarMemo()
{
    m_ctx.dm.tbLeden.setValue(QStringLiteral("Aantekeningen"), DBMemo1->toPlainText());
}

void TfmLedenOnderhoud::bbLidnummerBewerkenClick()
{
    bewaarMemo(); // the fields are shown again from the row afterwards
    fmLidnummerWijzigingen->exec();
    // The number dialog may have changed the row, so all controls, the club included, are read
    // from it again.
    toon();
}
