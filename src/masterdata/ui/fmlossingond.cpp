/*
 * Builds the release dialog, ties its widgets to fields of tbLossingen through m_velden, and
 * leaves the rules on the release row to m_bewerking. The constructor does the layout, bindings
 * and signal wiring once; every show event then resets the leave checks, shows the row again and
 * refills the site list. The handlers let m_bewerking work on the row first and call toonVelden
 * after it, with toonZLU where the kind of release may differ, so that the screen follows the row.
 * OK closes only when the leave checks pass and m_bewerking answers Sluiten, and done drops what
 * is still pending on the way out.
 */
#include "masterdata/ui/fmlossingond.h"

#include "base/messages.h"
#include "base/ui/doorschuiven.h"
#include "base/ui/knoppen.h"
#include "base/ui/veldkoppeling.h"
#include "base/ui/veldverlaten.h"
#include "base/ui/vormgeving.h"
#include "base/ui/widgetfabriek.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "masterdata/ui/fmlosplaatsen.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// CustomizeWindowHint takes away the default title bar buttons and WindowTitleHint brings back the
// title alone, so there is no close box to click. The helpers m_velden and m_verlaten get the
// dialog as their parent. The bindings are on the shared tbLossingen, so the table must stand on
// the wanted row before the dialog is shown.
TfmLossingOnd::TfmLossingOnd(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(context),
      m_bewerking(context.dm, context.msg), m_velden(new VeldKoppelingen(context.dm.tbLossingen, context.msg, this)),
      m_verlaten(new VeldVerlaten(this))
{
    setObjectName(QStringLiteral("fmLossingOnd"));
    setWindowTitle(QStringLiteral("Lossingsgegevens"));
    auto *layout = new QVBoxLayout(this);
    constexpr int kKort = 36;

    // ----- "Lossing"
    auto *gbLossing = new QGroupBox(QStringLiteral("Lossing"), this);
    auto *lossing = new QGridLayout(gbLossing);
    dbeVluchtcode = MaakEdit(gbLossing, QStringLiteral("dbeVluchtcode"));
    dbeVluchtcode->setMaximumWidth(60);
    Vormgeving::Vet(dbeVluchtcode, "red");
    dbcLosplaats = new QComboBox(gbLossing);
    dbcLosplaats->setObjectName(QStringLiteral("dbcLosplaats"));
    dbcLosplaats->setEditable(true);
    // With NoInsert a typed name that is not in the list stays plain text: Enter does not add it,
    // and the entries come from VulLosplaatsen alone.
    dbcLosplaats->setInsertPolicy(QComboBox::NoInsert);
    bbOnderhoudLosplaatsen = MaakKnop(gbLossing, QStringLiteral("bbOnderhoudLosplaatsen"), QStringLiteral("..."));
    bbOnderhoudLosplaatsen->setToolTip(QStringLiteral("Bewerken losplaatsentabel"));
    // The caption "..." has no letter that could carry an & mnemonic, so the key is given
    // separately.
    GeefToets(bbOnderhoudLosplaatsen, Qt::Key_B);
    bbOnderhoudLosplaatsen->setMaximumWidth(32);
    DBText1 = MaakLabel(gbLossing, {});
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText2 = MaakLabel(gbLossing, {});
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBEdit2 = MaakEdit(gbLossing, QStringLiteral("DBEdit2"));
    DBEdit2->setMaximumWidth(kKort);
    DBEdit3 = MaakEdit(gbLossing, QStringLiteral("DBEdit3"));
    DBEdit3->setMaximumWidth(kKort);
    dbeLosjaar = MaakEdit(gbLossing, QStringLiteral("dbeLosjaar"));
    dbeLosjaar->setMaximumWidth(56);
    DBEdit5 = MaakEdit(gbLossing, QStringLiteral("DBEdit5"));
    DBEdit5->setMaximumWidth(kKort);
    DBEdit6 = MaakEdit(gbLossing, QStringLiteral("DBEdit6"));
    DBEdit6->setMaximumWidth(kKort);
    DBEdit7 = MaakEdit(gbLossing, QStringLiteral("DBEdit7"));

    lossing->addWidget(MaakLabel(gbLossing, {}, QStringLiteral("Vluchtcode")), 0, 0);
    lossing->addWidget(dbeVluchtcode, 0, 1);
    lossing->addWidget(MaakLabel(gbLossing, {}, QStringLiteral("Losplaats")), 1, 0);
    auto *plaats = new QHBoxLayout;
    plaats->addWidget(dbcLosplaats, 1);
    plaats->addWidget(bbOnderhoudLosplaatsen);
    lossing->addLayout(plaats, 1, 1);
    // The site's coordinates; without a site that has them there is nothing
    // to label, and the row keeps its room so that nothing below moves.
    pnCoordinaten = new QWidget(gbLossing);
    pnCoordinaten->setObjectName(QStringLiteral("pnCoordinaten"));
    QSizePolicy ruimte = pnCoordinaten->sizePolicy();
    ruimte.setRetainSizeWhenHidden(true);
    pnCoordinaten->setSizePolicy(ruimte);
    auto *coordinaten = new QHBoxLayout(pnCoordinaten);
    coordinaten->setContentsMargins(0, 0, 0, 0);
    // Both value labels were made under gbLossing, before this panel existed. As children of the
    // panel they hide and show together with their captions, which toonCoordinaten relies on.
    DBText1->setParent(pnCoordinaten);
    DBText2->setParent(pnCoordinaten);
    coordinaten->addWidget(MaakLabel(pnCoordinaten, {}, QStringLiteral("Latitude: ")));
    coordinaten->addWidget(DBText1);
    coordinaten->addWidget(MaakLabel(pnCoordinaten, {}, QStringLiteral("Longitude:")));
    coordinaten->addWidget(DBText2);
    coordinaten->addStretch();
    lossing->addWidget(pnCoordinaten, 2, 1);
    lossing->addWidget(MaakLabel(gbLossing, {}, QStringLiteral("Losdatum")), 3, 0);
    auto *datum = new QHBoxLayout;
    datum->addWidget(DBEdit2);
    datum->addWidget(DBEdit3);
    datum->addWidget(dbeLosjaar);
    datum->addStretch();
    lossing->addLayout(datum, 3, 1);
    lossing->addWidget(MaakLabel(gbLossing, {}, QStringLiteral("Lostijd")), 4, 0);
    auto *tijd = new QHBoxLayout;
    tijd->addWidget(DBEdit5);
    tijd->addWidget(DBEdit6);
    tijd->addStretch();
    lossing->addLayout(tijd, 4, 1);
    lossing->addWidget(MaakLabel(gbLossing, {}, QStringLiteral("Weer")), 5, 0);
    lossing->addWidget(DBEdit7, 5, 1);

    // ----- "Gegevens voor rekenen"
    auto *gbRekenen = new QGroupBox(QStringLiteral("Gegevens voor rekenen"), this);
    auto *rekenen = new QGridLayout(gbRekenen);
    DBEdit8 = MaakEdit(gbRekenen, QStringLiteral("DBEdit8"));
    DBEdit8->setMaximumWidth(60);
    DBEdit37 = MaakEdit(gbRekenen, QStringLiteral("DBEdit37"));
    DBEdit37->setMaximumWidth(60);
    rekenen->addWidget(MaakLabel(gbRekenen, {}, QStringLiteral("Prijsverhouding    1 op")), 0, 0);
    rekenen->addWidget(DBEdit8, 0, 1);
    rekenen->addWidget(MaakLabel(gbRekenen, {}, QStringLiteral("Vrachtkosten (in Euro-centen)")), 1, 0);
    rekenen->addWidget(DBEdit37, 1, 1);

    // ----- earliest pigeon and mother clock
    const QStringList delen = {QStringLiteral("Dag"), QStringLiteral("Maand"), QStringLiteral("Uur"),
                               QStringLiteral("Minuut")};
    auto *gbVroegste = new QGroupBox(QStringLiteral("Vroegste duif  (voor controle)"), this);
    auto *vroegste = new QGridLayout(gbVroegste);
    vroegste->addWidget(MaakLabel(gbVroegste, {}, QStringLiteral("Datum")), 0, 0, 1, 2);
    vroegste->addWidget(MaakLabel(gbVroegste, {}, QStringLiteral("Tijd")), 0, 2, 1, 2);
    vroegste->addWidget(MaakLabel(gbVroegste, {}, QStringLiteral("(dd mm)")), 1, 0, 1, 2);
    vroegste->addWidget(MaakLabel(gbVroegste, {}, QStringLiteral("(uu mm)")), 1, 2, 1, 2);
    QStringList klokvelden_namen;
    // The numbering runs on through both groups: the earliest pigeon takes DBEdit9 to DBEdit12,
    // the mother clock's 6 rows of 4 take DBEdit13 to DBEdit36. DBEdit37 is already in use for the
    // freight costs, so one more row here would give two widgets the same name.
    int nummer = 9;
    for (int d = 0; d < 4; ++d) {
        QLineEdit *e = MaakEdit(gbVroegste, QStringLiteral("DBEdit%1").arg(nummer++));
        e->setMaximumWidth(kKort);
        vroegste->addWidget(e, 2, d);
        klokvelden << e;
        // klokvelden and klokvelden_namen must grow in step, because the binding loop further down
        // pairs them by index. With d = 2 the name becomes VroegsteUur.
        klokvelden_namen << QStringLiteral("Vroegste") + delen[d];
    }
    auto *gbMoederklok = new QGroupBox(QStringLiteral("Moederklok"), this);
    auto *moederklok = new QGridLayout(gbMoederklok);
    moederklok->addWidget(MaakLabel(gbMoederklok, {}, QStringLiteral("(alleen voor handmatige invoer tijden)")), 0, 0,
                          1, 5);
    // The first text of each pair is the start of the field name, the second the caption of the
    // row. Aanslag2 with d = 1 gives the field Aanslag2Maand, edited in DBEdit22. Renaming a first
    // text therefore changes which field is bound, while a caption can be changed freely.
    const char *momenten[][2] = {{"Aanslag1", "1e aanslag"}, {"Afslag1", "1e afslag"},   {"Aanslag2", "2e aanslag"},
                                 {"Afslag2", "2e afslag"},   {"Aanslag3", "3e aanslag"}, {"Afslag3", "3e afslag"}};
    int rij = 1;
    for (const auto &moment : momenten) {
        moederklok->addWidget(MaakLabel(gbMoederklok, {}, QString::fromLatin1(moment[1])), rij, 0);
        for (int d = 0; d < 4; ++d) {
            QLineEdit *e = MaakEdit(gbMoederklok, QStringLiteral("DBEdit%1").arg(nummer++));
            e->setMaximumWidth(kKort);
            moederklok->addWidget(e, rij, d + 1);
            klokvelden << e;
            klokvelden_namen << QString::fromLatin1(moment[0]) + delen[d];
        }
        ++rij;
    }

    // ----- kind of release and the ZLU shortest distance
    auto *gbSoort = new QGroupBox(QStringLiteral("Deze vlucht is"), this);
    auto *soort = new QVBoxLayout(gbSoort);
    dbrLossingsSoort = new QButtonGroup(this);
    dbrLossingsSoort->setObjectName(QStringLiteral("dbrLossingsSoort"));
    const char *soorten[] = {"geen overnachtvlucht", "een overnachtvlucht met ochtendlossing",
                             "een overnachtvlucht met middaglossing", "ZLU vlucht"};
    for (int i = 0; i < 4; ++i) {
        auto *knop = new QRadioButton(QString::fromLatin1(soorten[i]), gbSoort);
        knop->setObjectName(QStringLiteral("dbrLossingsSoort%1").arg(i));
        // The button's id is its index in soorten, so "ZLU vlucht" has id 3, the number toonZLU
        // tests for. Putting the captions in another order would make that test pick a different
        // kind.
        dbrLossingsSoort->addButton(knop, i);
        soort->addWidget(knop);
    }
    gbZLU = new QGroupBox(QStringLiteral("ZLU"), this);
    gbZLU->setObjectName(QStringLiteral("gbZLU"));
    auto *zlu = new QHBoxLayout(gbZLU);
    dbeZLU_KortsteAfstand = MaakEdit(gbZLU, QStringLiteral("dbeZLU_KortsteAfstand"));
    dbeZLU_KortsteAfstand->setMaximumWidth(90);
    zlu->addWidget(MaakLabel(gbZLU, {}, QStringLiteral("Kortste afstand (in m)")));
    zlu->addWidget(dbeZLU_KortsteAfstand);
    zlu->addStretch();

    auto *boven = new QHBoxLayout;
    auto *links = new QVBoxLayout;
    links->addWidget(gbLossing);
    links->addWidget(gbRekenen);
    links->addWidget(gbSoort);
    links->addWidget(gbZLU);
    links->addStretch();
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(gbVroegste);
    rechts->addWidget(gbMoederklok);
    rechts->addStretch();
    boven->addLayout(links);
    boven->addLayout(rechts);
    layout->addLayout(boven);

    const OkAnnuleren knoppen = MaakOkAnnuleren(this, layout);
    bbOK = knoppen.ok;
    bbAnnuleren = knoppen.annuleren;

    // ----- the fields
    m_velden->koppel(dbeVluchtcode, QStringLiteral("Vluchtcode"), true);
    m_velden->koppel(dbcLosplaats, QStringLiteral("Losplaats"));
    m_velden->koppel(DBText1, QStringLiteral("LatitudeDisp"));
    m_velden->koppel(DBText2, QStringLiteral("LongitudeDisp"));
    m_velden->koppel(DBEdit2, QStringLiteral("LosDag"));
    m_velden->koppel(DBEdit3, QStringLiteral("LosMaand"));
    m_velden->koppel(dbeLosjaar, QStringLiteral("LosJaar"));
    m_velden->koppel(DBEdit5, QStringLiteral("LosUur"));
    m_velden->koppel(DBEdit6, QStringLiteral("LosMinuut"));
    m_velden->koppel(DBEdit7, QStringLiteral("Weer"));
    m_velden->koppel(DBEdit8, QStringLiteral("Prijsverhouding"));
    m_velden->koppel(DBEdit37, QStringLiteral("Vrachtgeld"));
    // Index 0 pairs DBEdit9 with VroegsteDag and index 27, the last, pairs DBEdit36 with
    // Afslag3Minuut.
    for (int i = 0; i < klokvelden.size(); ++i)
        m_velden->koppel(klokvelden[i], klokvelden_namen[i]);
    m_velden->koppel(dbrLossingsSoort, QStringLiteral("LossingsSoort"));
    m_velden->koppel(dbeZLU_KortsteAfstand, QStringLiteral("ZLU_KortsteAfstand"));

    // Two fields have a check on leaving. The one for the flight code can refuse by returning
    // false; the one for the year returns true in all cases. bbOKClick asks m_verlaten for the
    // verdict before it does anything else.
    m_verlaten->bij(dbeVluchtcode, [this]() { return dbeVluchtcodeExit(); });
    m_verlaten->bij(dbeLosjaar, [this]() { return dbeLosjaarExit(); });
    m_verlaten->okKnop(bbOK);
    m_verlaten->annuleerKnop(bbAnnuleren);

    // Typing a whole part moves on to the next one.
    Doorschuiven::BijVol(dbeVluchtcode, 3, dbcLosplaats);
    Doorschuiven::BijVol(DBEdit2, 2, DBEdit3);
    Doorschuiven::BijVol(DBEdit3, 2, dbeLosjaar);
    Doorschuiven::BijVol(dbeLosjaar, 4, DBEdit5);
    Doorschuiven::BijVol(DBEdit5, 2, DBEdit6);
    Doorschuiven::BijVol(DBEdit6, 2, DBEdit7);
    // The bound i + 1 keeps the last edit without a successor. The chain crosses from one group to
    // the other: index 3, the minute of the earliest pigeon, moves on to index 4, the day of the
    // first mother clock row.
    for (int i = 0; i + 1 < klokvelden.size(); ++i)
        Doorschuiven::BijVol(klokvelden[i], 2, klokvelden[i + 1]);

    // Qt runs the slots of one signal in the order in which they were connected. These connections
    // come after koppel, bij and the two button calls, so anything those connected to the same
    // signals runs first; keep that order when adding handlers.
    connect(m_velden, &VeldKoppelingen::gewijzigd, this, &TfmLossingOnd::toonCoordinaten);
    connect(bbOnderhoudLosplaatsen, &QPushButton::clicked, this, &TfmLossingOnd::bbOnderhoudLosplaatsenClick);
    // idClicked follows a click and not setChecked, so checking a button from code does not run
    // dbrLossingsSoortClick.
    connect(dbrLossingsSoort, &QButtonGroup::idClicked, this, &TfmLossingOnd::dbrLossingsSoortClick);
    connect(bbOK, &QPushButton::clicked, this, &TfmLossingOnd::bbOKClick);
    connect(bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

// Made on first use and then kept, so each later call gives the same dialog. It is a child of this
// one and is deleted with it; callers must not delete it.
TfmLosplaatsen *TfmLossingOnd::losplaatsen()
{
    if (!m_losplaatsen)
        m_losplaatsen = new TfmLosplaatsen(m_ctx, this);
    return m_losplaatsen;
}

// FormShow reads m_modus, so SetModus has to be called before the dialog is shown. An instance
// that is shown again without it keeps the mode of the last time.
void TfmLossingOnd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
    FormActivate();
}

// In mode 0 the flight code can be typed and gets the focus. In any other mode, say 1, it is
// read-only and grey, and the focus starts at the site instead.
void TfmLossingOnd::FormShow()
{
    // Drops what the leave checks may still hold from an earlier showing, before the setFocus
    // calls below move the focus.
    m_verlaten->Vergeet();
    dbeLosjaar->setEnabled(true);
    const bool toevoegen = m_modus == 0;
    dbeVluchtcode->setReadOnly(!toevoegen);
    Vormgeving::Grijs(dbeVluchtcode, !toevoegen);
    toonVelden();
    // Must follow toonVelden, because it looks at the checked radio button and that has to be the
    // one of the present row.
    toonZLU();
    if (toevoegen)
        dbeVluchtcode->setFocus();
    else
        dbcLosplaats->setFocus();
}

void TfmLossingOnd::FormActivate()
{
    VulLosplaatsen();
    m_bewerking.Jaarwaarschuwing();
}

// Walks the shared tbLosplaatsen from first to last row and puts it back on the first, so a caller
// cannot count on the site row it had before. The names are gathered before the box is touched; if
// reading breaks off and Probeer returns, the list gets the names read up to then.
void TfmLossingOnd::VulLosplaatsen()
{
    Table &sites = m_ctx.dm.tbLosplaatsen;
    QStringList namen;
    Probeer(m_ctx.msg, [&]() {
        sites.ensureOpen();
        for (sites.first(); !sites.eof(); sites.next())
            namen << sites.str(QStringLiteral("Losplaats"));
        sites.first();
    });
    {
        // Filling the list must not change the release's site.
        const QSignalBlocker blocker(dbcLosplaats);
        // clear() also empties the text, and adding items to an empty box makes the first one
        // current, so for a moment the box shows the wrong site. The block ends the signal
        // blocker, and toonVelden then shows the release's own site again.
        dbcLosplaats->clear();
        dbcLosplaats->addItems(namen);
    }
    toonVelden();
}

// exec() returns only when the site list is closed. The names are read again whatever the result,
// since sites may have changed even if that dialog was cancelled.
void TfmLossingOnd::bbOnderhoudLosplaatsenClick()
{
    losplaatsen()->exec();
    VulLosplaatsen();
}

// The row is shown again before the verdict is returned, so the screen also follows it when the
// code is refused. toonZLU is included in case the kind of release is now another one.
bool TfmLossingOnd::dbeVluchtcodeExit()
{
    const bool goed = m_bewerking.VerlaatVluchtcode();
    toonVelden();
    toonZLU();
    return goed;
}

// Never holds the user back: whatever VerlaatLosjaar does to the row becomes visible through
// toonVelden, and the answer is true.
bool TfmLossingOnd::dbeLosjaarExit()
{
    m_bewerking.VerlaatLosjaar();
    toonVelden();
    return true;
}

// The distance is determined on the row and not in the edit, so it appears only once toonVelden
// has run.
void TfmLossingOnd::dbrLossingsSoortClick()
{
    m_bewerking.BepaalZLUKortsteAfstand();
    toonVelden();
    toonZLU();
}

// The order matters: toonCoordinaten judges by the text of the labels, which Toon has to fill
// first.
void TfmLossingOnd::toonVelden()
{
    m_velden->Toon();
    toonCoordinaten();
}

// One filled value is enough to keep the panel visible; it is hidden only when latitude and
// longitude are both empty.
void TfmLossingOnd::toonCoordinaten()
{
    pnCoordinaten->setVisible(!DBText1->text().isEmpty() || !DBText2->text().isEmpty());
}

// checkedId() is -1 when no button is checked, so a row without a kind hides the group as well.
// Unlike the coordinates panel, the hidden group gives up its room in the layout.
void TfmLossingOnd::toonZLU()
{
    gbZLU->setVisible(dbrLossingsSoort->checkedId() == 3);
}

// The leave checks come first; when they refuse, OK() is not called and the dialog stays as it is.
void TfmLossingOnd::bbOKClick()
{
    if (!m_verlaten->Verlaat())
        return;
    const Lossingbewerking::OKUitkomst uitkomst = m_bewerking.OK();
    // Shown for every outcome and before the focus is set, so that a field that is to be put right
    // already shows what the row holds and the ZLU group is visible when its edit is to get the
    // focus.
    toonVelden();
    toonZLU();
    // Only Sluiten closes; Blijven leaves the focus where it is. accept() ends in done, which
    // calls Annuleer, so OK() must have finished with the row by the time it answers Sluiten.
    // There is no default branch: a new outcome without its own case would silently keep the
    // dialog open.
    switch (uitkomst) {
    case Lossingbewerking::OKUitkomst::Sluiten:
        accept();
        break;
    case Lossingbewerking::OKUitkomst::FocusVluchtcode:
        dbeVluchtcode->setFocus();
        break;
    case Lossingbewerking::OKUitkomst::FocusLosplaats:
        dbcLosplaats->setFocus();
        break;
    case Lossingbewerking::OKUitkomst::FocusKortsteAfstand:
        dbeZLU_KortsteAfstand->setFocus();
        break;
    case Lossingbewerking::OKUitkomst::Blijven:
        break;
    }
}

// accept() and reject() both come through done(), and Escape does so by way of reject(), so this
// one override serves all of them. The base call stays last because it hides the dialog and ends
// exec(): the caller goes on only after the row has been dealt with.
void TfmLossingOnd::done(int result)
{
    // Whatever closed the dialog, a change still pending is dropped, and no
    // field is checked any more.
    m_verlaten->Vergeet();
    m_bewerking.Annuleer();
    QDialog::done(result);
}
