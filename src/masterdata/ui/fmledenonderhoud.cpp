#include "masterdata/ui/fmledenonderhoud.h"

#include "app/appcontext.h"
#include "app/datmod.h"
#include "base/ui/vormgeving.h"
#include "masterdata/ui/fmlidnummerwijzigingen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Coordinates are typed as 99:99:99,9; the colons and the comma are not stored.
const QString kCoordinaatMasker = QStringLiteral("99:99:99,9;_");

QString zonderScheiding(const QString &tekst)
{
    QString s = tekst;
    s.remove(QLatin1Char(':')).remove(QLatin1Char(',')).remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    return s;
}

} // namespace

TfmLedenOnderhoud::TfmLedenOnderhoud(AppContext &context, TfmVerSel &verSel, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      m_ctx(context), m_engine(context.dm.tbLeden, context.hoofd, context.msg)
{
    setObjectName(QStringLiteral("fmLedenOnderhoud"));
    fmLidnummerWijzigingen = new TfmLidnummerWijzigingen(context, verSel, this);

    auto edit = [this](const char *naam, const char *veld, int lengte) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(naam));
        e->setMaxLength(lengte);
        m_tekstvelden.append({QString::fromLatin1(veld), e, lengte});
        return e;
    };
    dbcVernr = new QComboBox(this);
    dbcVernr->setObjectName(QStringLiteral("dbcVernr"));
    dbcVernr->setMinimumWidth(80);
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(4);
    DBEdit2->setFixedWidth(60);
    DBEdit3 = edit("DBEdit3", "Naam", 20);
    DBEdit4 = edit("DBEdit4", "Adres", 25);
    DBEdit5 = edit("DBEdit5", "Postcode", 7);
    DBEdit6 = edit("DBEdit6", "Plaats", 20);
    DBEdit13 = edit("DBEdit13", "Email", 50);
    DBEdit7 = edit("DBEdit7", "Latitude", 10);
    DBEdit8 = edit("DBEdit8", "Longitude", 10);
    DBEdit15 = edit("DBEdit15", "LL_Naam", 20);
    DBEdit9 = edit("DBEdit9", "Telefoon1", 20);
    DBEdit10 = edit("DBEdit10", "Telefoon2", 20);
    DBEdit11 = edit("DBEdit11", "Mobiel", 20);
    DBEdit12 = edit("DBEdit12", "Fax", 20);
    DBEdit14 = edit("DBEdit14", "Rekeningnr", 15);
    DBEdit15->setToolTip(QStringLiteral("LadiesLeague naam"));
    for (QLineEdit *e : {DBEdit7, DBEdit8}) {
        e->setInputMask(kCoordinaatMasker);
        e->installEventFilter(this);
    }

    auto *velden = new QFormLayout;
    auto *sleutel = new QHBoxLayout;
    sleutel->addWidget(dbcVernr);
    sleutel->addWidget(DBEdit2);
    bbLidnummerBewerken = new QPushButton(QStringLiteral("..."), this);
    bbLidnummerBewerken->setObjectName(QStringLiteral("bbLidnummerBewerken"));
    bbLidnummerBewerken->setToolTip(QStringLiteral("Lidnummer wijzigen"));
    bbLidnummerBewerken->setAutoDefault(false);
    sleutel->addWidget(bbLidnummerBewerken);
    sleutel->addStretch();
    velden->addRow(QStringLiteral("Ver/lidnummer"), sleutel);
    velden->addRow(QStringLiteral("Naam"), DBEdit3);
    velden->addRow(QStringLiteral("Adres"), DBEdit4);
    velden->addRow(QStringLiteral("Postcode"), DBEdit5);
    velden->addRow(QStringLiteral("Woonplaats"), DBEdit6);
    velden->addRow(QStringLiteral("Email"), DBEdit13);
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
    DBMemo1->setTabChangesFocus(true);
    velden->addRow(QStringLiteral("Aantekeningen"), DBMemo1);

    auto vink = [this](QWidget *ouder, const char *veld, const char *tekst) {
        auto *box = new QCheckBox(QString::fromUtf8(tekst), ouder);
        box->setObjectName(QStringLiteral("chk") + QString::fromLatin1(veld));
        m_vinkvelden.append({QString::fromLatin1(veld), box});
        return box;
    };
    auto *groepen = new QGroupBox(QStringLiteral("Speelt in groep"), this);
    auto *groepenLayout = new QHBoxLayout(groepen);
    for (const auto &[veld, tekst] : {std::pair{"A_Groep", "A"}, std::pair{"B_Groep", "B"}, std::pair{"C_Groep", "C"},
                                      std::pair{"Jeugdlid", "D"}})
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
    for (int i = 0; i < 4; ++i) {
        auto *knop = new QRadioButton(QString::fromUtf8(soorten[i]), soort);
        rgSpelerSoort->addButton(knop, i);
        soortLayout->addWidget(knop);
    }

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

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annuleren"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    // Annuleren drops the row anyway: leaving a coordinate field for it
    // should not check that field first.
    BitBtn2->setFocusPolicy(Qt::NoFocus);
    auto *knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);
    knoppen->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(midden);
    layout->addLayout(knoppen);

    connect(dbcVernr, &QComboBox::currentTextChanged, this, [this]() { DBEdit2->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfmLedenOnderhoud::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfmLedenOnderhoud::reject);
    connect(bbLidnummerBewerken, &QPushButton::clicked, this, &TfmLedenOnderhoud::bbLidnummerBewerkenClick);
}

QCheckBox *TfmLedenOnderhoud::vinkje(const QString &veld) const
{
    for (const Vinkveld &v : m_vinkvelden)
        if (v.veld == veld)
            return v.box;
    return nullptr;
}

void TfmLedenOnderhoud::VulVerenigingen()
{
    const QSignalBlocker blocker(dbcVernr);
    dbcVernr->clear();
    dbcVernr->addItems(m_engine.VulVerenigingen());
}

void TfmLedenOnderhoud::VoorbereidenNieuw()
{
    setWindowTitle(QStringLiteral("Nieuw lid invoeren"));
    dbcVernr->setEditable(false);
    dbcVernr->setEnabled(true);
    Vormgeving::Grijs(dbcVernr, false);
    m_engine.NieuwLid();
    laadVelden();
    VulVerenigingen();
    dbcVernr->setFocus();
    if (dbcVernr->count() > 0) {
        const QSignalBlocker blocker(dbcVernr);
        dbcVernr->setCurrentIndex(0);
        if (m_engine.IsVerenigingVast())
            DBEdit2->setFocus();
    } else {
        dbcVernr->setCurrentIndex(-1);
    }
    bbLidnummerBewerken->hide();
}

bool TfmLedenOnderhoud::VoorbereidenBewerken()
{
    if (!m_ctx.dm.tbLeden.isOpen() || !m_ctx.dm.tbLeden.hasRow())
        return false;
    setWindowTitle(QStringLiteral("Lidgegevens bewerken"));
    VulVerenigingen();
    // The club of an existing member is shown, not changed here.
    dbcVernr->setEditable(true);
    dbcVernr->setEnabled(false);
    Vormgeving::Grijs(dbcVernr, true);
    m_engine.BewerkLid();
    laadVelden();
    DBEdit2->setFocus();
    bbLidnummerBewerken->show();
    return true;
}

void TfmLedenOnderhoud::laadSleutel()
{
    const Table &t = m_ctx.dm.tbLeden;
    if (dbcVernr->isEditable()) {
        const QSignalBlocker blocker(dbcVernr);
        dbcVernr->setEditText(t.str(QStringLiteral("Vernr")));
    }
    DBEdit2->setText(t.str(QStringLiteral("Lidnr")));
}

void TfmLedenOnderhoud::laadVelden()
{
    const Table &t = m_ctx.dm.tbLeden;
    laadSleutel();
    for (const Tekstveld &v : m_tekstvelden) {
        const QString waarde = t.str(v.veld);
        // A longer value stored by an import is shown and kept whole; the
        // limit is on typing.
        if (v.edit->inputMask().isEmpty())
            v.edit->setMaxLength(std::max<int>(v.lengte, waarde.size()));
        v.edit->setText(waarde);
    }
    DBMemo1->setPlainText(t.str(QStringLiteral("Aantekeningen")));
    for (const Vinkveld &v : m_vinkvelden)
        v.box->setChecked(t.boolean(v.veld));
    // No kind chosen yet: no button on.
    rgSpelerSoort->setExclusive(false);
    for (QAbstractButton *b : rgSpelerSoort->buttons())
        b->setChecked(false);
    rgSpelerSoort->setExclusive(true);
    Table &rij = m_ctx.dm.tbLeden;
    if (!rij.field(QStringLiteral("SpelerSoort")).isNull())
        if (QAbstractButton *b = rgSpelerSoort->button(rij.integer(QStringLiteral("SpelerSoort"))))
            b->setChecked(true);
}

void TfmLedenOnderhoud::schrijfVelden()
{
    Table &t = m_ctx.dm.tbLeden;
    t.setValue(QStringLiteral("Lidnr"), DBEdit2->text());
    for (const Tekstveld &v : m_tekstvelden) {
        const bool coordinaat = v.edit == DBEdit7 || v.edit == DBEdit8;
        t.setValue(v.veld, coordinaat ? zonderScheiding(v.edit->text()) : v.edit->text());
    }
    t.setValue(QStringLiteral("Aantekeningen"), DBMemo1->toPlainText());
    for (const Vinkveld &v : m_vinkvelden)
        t.setValue(v.veld, v.box->isChecked());
    if (rgSpelerSoort->checkedId() >= 0)
        t.setValue(QStringLiteral("SpelerSoort"), rgSpelerSoort->checkedId());
}

void TfmLedenOnderhoud::BitBtn1Click()
{
    schrijfVelden();
    if (m_engine.Opslaan(dbcVernr->currentText()) == LidOnderhoud::Uitkomst::Opgeslagen)
        accept();
}

void TfmLedenOnderhoud::reject()
{
    m_engine.Annuleer();
    QDialog::reject();
}

void TfmLedenOnderhoud::bbLidnummerBewerkenClick()
{
    // What was typed so far stays in the row while the key changes.
    schrijfVelden();
    fmLidnummerWijzigingen->exec();
    laadSleutel();
}

bool TfmLedenOnderhoud::controleerCoordinaat(QLineEdit *edit)
{
    const QString waarde = zonderScheiding(edit->text());
    return edit == DBEdit7 ? m_engine.ControleerLatitude(waarde) : m_engine.ControleerLongitude(waarde);
}

bool TfmLedenOnderhoud::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == DBEdit7 || watched == DBEdit8) && event->type() == QEvent::FocusIn) {
        // An empty coordinate is typed from its first digit on.
        auto *edit = static_cast<QLineEdit *>(watched);
        if (zonderScheiding(edit->text()).isEmpty())
            QTimer::singleShot(0, edit, [edit]() { edit->setCursorPosition(0); });
    }
    if ((watched == DBEdit7 || watched == DBEdit8) && event->type() == QEvent::FocusOut && !m_controleert) {
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        // Only leaving the field within the dialog checks it, not another
        // window coming to the front.
        if (reden != Qt::ActiveWindowFocusReason && reden != Qt::PopupFocusReason && isVisible()) {
            auto *edit = static_cast<QLineEdit *>(watched);
            m_controleert = true;
            if (!controleerCoordinaat(edit))
                QTimer::singleShot(0, edit, [edit]() { edit->setFocus(); });
            m_controleert = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}
