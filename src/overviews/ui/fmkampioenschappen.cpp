/*
 * The dialog works around the current row of the championship table. The left grid picks that row,
 * and toonHuidig carries it on to the name, the title fields and the flights grid. A standing
 * button copies the options into m_standen, stores pending edits through m_beheer, computes the
 * lines and shows them in m_toon; adding up tours does the same for several championships at once.
 * SetGroep couples the grids to the tables before a showing, and done stores, uncouples and closes
 * them again.
 */
#include "overviews/ui/fmkampioenschappen.h"

#include "base/filenames.h"
#include "base/messages.h"
#include "base/tablemodel.h"
#include "base/ui/knoppen.h"
#include "base/ui/tabelraster.h"
#include "base/ui/veldkoppeling.h"
#include "base/ui/vormgeving.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "masterdata/ui/fmvlusel.h"
#include "overviews/ui/fmkampdialogen.h"
#include "overviews/ui/fmtoonkampioenschap.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

// Builds the widgets and connects them, but couples no table to the grids: that waits for
// SetGroep, which knows the group. The small dialogs are children of this one, so Qt deletes them
// with it and they keep their contents between uses.
TfmKampioenschappen::TfmKampioenschappen(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_beheer(context.dm, context.msg), m_standen(context)
{
    setObjectName(QStringLiteral("fmKampioenschappen"));
    setWindowTitle(QStringLiteral("Kampioenschappen"));
    setWindowState(Qt::WindowMaximized);
    m_toon = new TfmToonKampioenschap(afdrukdiensten, this);
    m_toevoegen = new TfmKampioenschapToevoegen(this);
    m_jaarlingen = new TfmJaarlingen(this);
    // Takes the yearling dialog by reference, so that one has to be made first. Both ways to a
    // yearling standing thus share one digit.
    m_samentellen = new TfmKampioenschappenSamentellen(*m_jaarlingen, this);

    auto *layout = new QHBoxLayout(this);

    // The championships.
    auto *links = new QVBoxLayout;
    dbeKampioenschap = new QLineEdit(this);
    dbeKampioenschap->setObjectName(QStringLiteral("dbeKampioenschap"));
    dbeKampioenschap->setReadOnly(true);
    Vormgeving::BlauwVet(dbeKampioenschap);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Vormgeving::RijRaster(DBGrid1);
    m_raster1 = new TabelRaster(DBGrid1, &context.msg);
    bbKampioenschapToevoegen = MaakKnop(this, QStringLiteral("bbKampioenschapToevoegen"),
                                        QStringLiteral("&Kampioenschap toevoegen"));
    bbKampioenschapVerwijderen = MaakKnop(this, QStringLiteral("bbKampioenschapVerwijderen"),
                                          QStringLiteral("Kampioenschap &verwijderen"));
    links->addWidget(dbeKampioenschap);
    links->addWidget(DBGrid1);
    links->addWidget(bbKampioenschapToevoegen);
    links->addWidget(bbKampioenschapVerwijderen);
    layout->addLayout(links);

    // The flights of the current championship.
    auto *midden = new QVBoxLayout;
    auto *vluchtenTitel = new QLineEdit(QStringLiteral("                        Vluchten"), this);
    vluchtenTitel->setReadOnly(true);
    vluchtenTitel->setFocusPolicy(Qt::NoFocus);
    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    Vormgeving::RijRaster(DBGrid2);
    m_raster2 = new TabelRaster(DBGrid2, &context.msg);
    bbVluchtToevoegen = MaakKnop(this, QStringLiteral("bbVluchtToevoegen"), QStringLiteral("Vlucht &toevoegen"));
    bbVluchtVerwijderen = MaakKnop(this, QStringLiteral("bbVluchtVerwijderen"), QStringLiteral("Vlucht ve&rwijderen"));
    midden->addWidget(vluchtenTitel);
    midden->addWidget(DBGrid2);
    midden->addWidget(bbVluchtToevoegen);
    midden->addWidget(bbVluchtVerwijderen);
    layout->addLayout(midden);

    // The title lines and the standings.
    auto *rechts = new QVBoxLayout;
    grbKampioenschap = new QGroupBox(this);
    grbKampioenschap->setObjectName(QStringLiteral("grbKampioenschap"));
    auto *velden = new QFormLayout(grbKampioenschap);
    auto edit = [this](const char *naam) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(naam));
        return e;
    };
    dbtKopregel1 = edit("dbtKopregel1");
    dbtKopregel2 = edit("dbtKopregel2");
    dbtAantalVervallen = edit("dbtAantalVervallen");
    chkDuifkZonderSlechtste = new QCheckBox(QStringLiteral("tevens voor duifkampioenschap laten vervallen"), this);
    chkDuifkZonderSlechtste->setObjectName(QStringLiteral("chkDuifkZonderSlechtste"));
    velden->addRow(QStringLiteral("Kopregel 1"), dbtKopregel1);
    velden->addRow(QStringLiteral("Kopregel 2"), dbtKopregel2);
    velden->addRow(QStringLiteral("Aantal slechtste vluchten dat vervalt (hokkamp)"), dbtAantalVervallen);
    velden->addRow(chkDuifkZonderSlechtste);
    // The three text fields are tied to columns of the championship row. The check box above is
    // not: it is one option for all championships, read in showEvent and written in done.
    m_velden = new VeldKoppelingen(context.dm.tbKampSrt, context.msg, this);
    m_velden->koppel(dbtKopregel1, QStringLiteral("Kopregel1"));
    m_velden->koppel(dbtKopregel2, QStringLiteral("Kopregel2"));
    m_velden->koppel(dbtAantalVervallen, QStringLiteral("AantalVervallen"));
    rechts->addWidget(grbKampioenschap);

    auto *berekenen = new QGroupBox(QStringLiteral("Berekenen kampioenschap"), this);
    auto *knoppen = new QVBoxLayout(berekenen);
    bbOnaangewezen = MaakKnop(this, knoppen, QStringLiteral("bbOnaangewezen"), QStringLiteral("&Onaangewezen"));
    bbAangewezen = MaakKnop(this, knoppen, QStringLiteral("bbAangewezen"), QStringLiteral("&Aangewezen"));
    bbOnaanAangew = MaakKnop(this, knoppen, QStringLiteral("bbOnaanAangew"),
                             QStringLiteral("O&naangewezen / Aangewezen"));
    bbKeizer = MaakKnop(this, knoppen, QStringLiteral("bbKeizer"), QStringLiteral("K&eizer"));
    bbPerHok = MaakKnop(this, knoppen, QStringLiteral("bbPerHok"),
                        QStringLiteral("Gemiddelde &punten per hok (Grootmeester)"));
    bbDuifkampioenschap = MaakKnop(this, knoppen, QStringLiteral("bbDuifkampioenschap"),
                                   QStringLiteral("&Duifkampioenschap"));
    bbJaarlingenkampioenschap = MaakKnop(this, knoppen, QStringLiteral("bbJaarlingenkampioenschap"),
                                         QStringLiteral("Duifkampioenschap &jaarlingen"));
    bbGemarkeerdeDuiven = MaakKnop(this, knoppen, QStringLiteral("bbGemarkeerdeDuiven"),
                                   QStringLiteral("&Gemarkeerde duiven"));
    bbTourenSamentellen = MaakKnop(this, knoppen, QStringLiteral("bbTourenSamentellen"),
                                   QStringLiteral("&Samengetelde touren"));
    rechts->addWidget(berekenen);
    chkKolomPerVlucht = new QCheckBox(QStringLiteral("Kolommen per vlucht"), this);
    chkKolomPerVlucht->setObjectName(QStringLiteral("chkKolomPerVlucht"));
    rechts->addWidget(chkKolomPerVlucht);
    rechts->addStretch();
    layout->addLayout(rechts);

    connect(bbKampioenschapToevoegen, &QPushButton::clicked, this, &TfmKampioenschappen::bbKampioenschapToevoegenClick);
    connect(bbKampioenschapVerwijderen, &QPushButton::clicked, this,
            &TfmKampioenschappen::bbKampioenschapVerwijderenClick);
    connect(bbVluchtToevoegen, &QPushButton::clicked, this, &TfmKampioenschappen::bbVluchtToevoegenClick);
    connect(bbVluchtVerwijderen, &QPushButton::clicked, this, &TfmKampioenschappen::bbVluchtVerwijderenClick);
    // ZetKnoppen hangs on toggled rather than clicked, so the buttons also follow when the code
    // itself clears the box.
    connect(chkKolomPerVlucht, &QCheckBox::toggled, this, &TfmKampioenschappen::ZetKnoppen);
    // The group box takes its title from the name field, so toonHuidig only has to set that field.
    connect(dbeKampioenschap, &QLineEdit::textChanged, grbKampioenschap, &QGroupBox::setTitle);

    const QString qxpt = FileNames::LidPuntenPrefix;
    using W = Puntenregel::Waarde;
    // Makes the click handler for a members' standing. The kind of points and the prefix are
    // captured by value, because the handler runs long after the constructor's locals are gone.
    auto leden = [this](W waarde, const QString &prefix) {
        return [this, waarde, prefix]() {
            toonStand([this, waarde, prefix](const Kampioenschap &k) { return m_standen.Ledenstand(k, waarde, prefix); });
        };
    };
    connect(bbOnaangewezen, &QPushButton::clicked, this, leden(W::Onaangewezen, qxpt));
    connect(bbAangewezen, &QPushButton::clicked, this, leden(W::Aangewezen, qxpt));
    connect(bbKeizer, &QPushButton::clicked, this, leden(W::Samen, qxpt));
    // The average per loft reads its points under a prefix of its own; the three buttons above
    // share the members' prefix.
    connect(bbPerHok, &QPushButton::clicked, this, leden(Puntenregel::HokGemiddelde, FileNames::HokPuntenPrefix));
    connect(bbOnaanAangew, &QPushButton::clicked, this, [this]() {
        // Has to come before toonStand, whose zetOpties reads this box.
        chkKolomPerVlucht->setChecked(false);
        toonStand([this](const Kampioenschap &k) { return m_standen.NaastElkaar(k); });
    });
    auto duiven = [this](const Kampioenschap &k) { return m_standen.Duivenstand(k); };
    // The filters stay set in m_standen from one click to the next, so the plain pigeon
    // championship has to switch both off explicitly. Without that, a click on the yearlings
    // button would still narrow this standing.
    connect(bbDuifkampioenschap, &QPushButton::clicked, this, [this, duiven]() {
        m_standen.SetFilterJaarlingen(false);
        m_standen.SetFilterGemarkeerd(false);
        toonStand(duiven);
    });
    connect(bbJaarlingenkampioenschap, &QPushButton::clicked, this, [this, duiven]() {
        m_standen.SetFilterJaarlingen(true);
        // The digit is asked for before toonStand, because zetOpties picks it up from this dialog
        // on the way to the computation.
        m_jaarlingen->exec();
        toonStand(duiven);
    });
    connect(bbGemarkeerdeDuiven, &QPushButton::clicked, this, [this, duiven]() {
        m_standen.SetFilterGemarkeerd(true);
        toonStand(duiven);
    });
    connect(bbTourenSamentellen, &QPushButton::clicked, this, &TfmKampioenschappen::bbTourenSamentellenCick);
    resize(1000, 600);
}

TfmKampioenschappen::~TfmKampioenschappen() = default;

// Makes the selector at the first call and returns the same one after that. It therefore still
// holds the chosen flight when bbVluchtToevoegenClick asks for it after exec.
TfmVluSel &TfmKampioenschappen::fmVluSel()
{
    if (!m_vluSel)
        m_vluSel = new TfmVluSel(m_ctx, this);
    return *m_vluSel;
}

// Changes the group for both the standings and the tables. The grids are uncoupled first so that
// they don't follow tables that are being switched, and are coupled again only if the switch
// succeeded. After a failure they stay uncoupled until a later call succeeds.
void TfmKampioenschappen::SetGroep(const QString &letter)
{
    ontkoppelRasters();
    m_standen.SetGroep(letter);
    if (Probeer(m_ctx.msg, [&]() { m_beheer.SetGroep(letter); }))
        koppelRasters();
    toonHuidig();
}

// Couples both grids to their tables. The connection at the end is made anew at each coupling,
// because it belongs to the selection model, which a view has only once it has a model.
void TfmKampioenschappen::koppelRasters()
{
    m_raster1->koppel(m_ctx.dm.tbKampSrt, {QStringLiteral("Kampioenschap")});
    TableModel *vluchten = m_raster2->koppel(
        m_ctx.dm.tbKampVlu, {QStringLiteral("Vluchtcode"), QStringLiteral("Losplaats"), QStringLiteral("Losdatum")});
    Q_UNUSED(vluchten);
    // After the grid has moved the table (and so posted what was typed).
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfmKampioenschappen::toonHuidig);
}

void TfmKampioenschappen::ontkoppelRasters()
{
    m_raster1->ontkoppel();
    m_raster2->ontkoppel();
}

// Brings everything that depends on the current championship up to date. An empty name stands for
// no current row: the title fields are then disabled and emptied instead of being filled from the
// table. Call it after any step that can change the current row, as the add, delete and tour
// handlers do.
void TfmKampioenschappen::toonHuidig()
{
    dbeKampioenschap->setText(m_beheer.HuidigeNaam());
    const bool rij = !dbeKampioenschap->text().isEmpty();
    for (QLineEdit *e : {dbtKopregel1, dbtKopregel2, dbtAantalVervallen})
        e->setEnabled(rij);
    if (rij)
        m_velden->Toon();
    else
        for (QLineEdit *e : {dbtKopregel1, dbtKopregel2, dbtAantalVervallen})
            e->clear();
    m_raster2->herlaad();
}

void TfmKampioenschappen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Reading the option then would overwrite a tick that done has not stored yet.
    if (event->spontaneous())
        return;
    // With no stored option the box keeps the state it has.
    if (const std::optional<bool> optie = Kampioenschapbeheer::LeesDuifkOptie())
        chkDuifkZonderSlechtste->setChecked(*optie);
}

// Every way of closing a QDialog through accept or reject ends here. The order matters: edits are
// stored while the tables are still open, then the grids let go, and only then are the tables
// closed. Storing and closing each have their own Probeer, so a failure in the first doesn't keep
// the dialog open or skip the second.
void TfmKampioenschappen::done(int result)
{
    Probeer(m_ctx.msg, [this]() { m_beheer.Bewaar(); });
    ontkoppelRasters();
    Probeer(m_ctx.msg, [this]() { m_beheer.Sluit(); });
    Kampioenschapbeheer::SchrijfDuifkOptie(chkDuifkZonderSlechtste->isChecked());
    QDialog::done(result);
}

// With columns per flight switched on, only the four members' standings can be asked for; the
// side-by-side, pigeon and tour buttons are disabled.
void TfmKampioenschappen::ZetKnoppen()
{
    const bool aan = !chkKolomPerVlucht->isChecked();
    for (QPushButton *k :
         {bbDuifkampioenschap, bbJaarlingenkampioenschap, bbOnaanAangew, bbTourenSamentellen, bbGemarkeerdeDuiven})
        k->setEnabled(aan);
}

void TfmKampioenschappen::bbKampioenschapToevoegenClick()
{
    if (m_toevoegen->exec() != QDialog::Accepted)
        return;
    Probeer(m_ctx.msg, [this]() {
        // Typed changes belong to the row that is current now, so they are stored before the new
        // championship is added. If storing fails, the remaining steps are skipped and nothing is
        // added.
        m_beheer.Bewaar();
        m_beheer.NieuwKampioenschap(m_toevoegen->GetNaam());
        m_raster1->herlaad();
        toonHuidig();
    });
}

void TfmKampioenschappen::bbKampioenschapVerwijderenClick()
{
    Probeer(m_ctx.msg, [this]() {
        m_beheer.Bewaar();
        // The screen is refreshed only when a championship was really removed; on false the rows
        // are as they were.
        if (m_beheer.VerwijderKampioenschap()) {
            m_raster1->herlaad();
            toonHuidig();
        }
    });
}

void TfmKampioenschappen::bbVluchtToevoegenClick()
{
    // A flight is added to the current championship, so without one the selector isn't even
    // opened.
    if (m_beheer.HuidigeNaam().isEmpty()) {
        m_ctx.msg.showMessage(QStringLiteral("Geen geldig kampioenschap geselecteerd"));
        return;
    }
    if (fmVluSel().exec() != QDialog::Accepted)
        return;
    const QString code = fmVluSel().GetVluchtcode();
    Probeer(m_ctx.msg, [&]() {
        m_beheer.Bewaar();
        m_beheer.VoegVluchtToe(code);
        m_raster2->herlaad();
    });
}

void TfmKampioenschappen::bbVluchtVerwijderenClick()
{
    Probeer(m_ctx.msg, [this]() {
        if (m_beheer.VerwijderVlucht())
            m_raster2->herlaad();
    });
}

// Copies the boxes and the yearling digit into m_standen. Nothing keeps the two in step in
// between, so this has to run before each computation; toonStand and bbTourenSamentellenCick both
// call it.
void TfmKampioenschappen::zetOpties()
{
    m_standen.SetKolomPerVlucht(chkKolomPerVlucht->isChecked());
    m_standen.SetDuifkZonderSlechtste(chkDuifkZonderSlechtste->isChecked());
    m_standen.SetJaar(m_jaarlingen->GetJaar());
}

// The shared path of the single-championship buttons; bereken supplies only the computation.
// Without a current championship it receives an empty Kampioenschap. When it returns no value, or
// when something fails, tekst stays empty and no window opens.
void TfmKampioenschappen::toonStand(const std::function<std::optional<QStringList>(const Kampioenschap &)> &bereken)
{
    zetOpties();
    std::optional<QStringList> tekst;
    {
        // The inner block ends the wait cursor before the result window opens, which would
        // otherwise keep it until the user closes that window.
        Vormgeving::WachtCursor wacht;
        Probeer(m_ctx.msg, [&]() {
            m_beheer.Bewaar();
            tekst = bereken(m_beheer.Huidig().value_or(Kampioenschap{}));
        });
    }
    if (tekst)
        toon(*tekst);
}

void TfmKampioenschappen::toon(const QStringList &tekst)
{
    // The number of title lines is asked from m_standen, so toon belongs after the computation
    // whose text it shows.
    m_toon->SetAantalKopregels(m_standen.AantalKopregels());
    m_toon->SetNaam(QStringLiteral("kampioenschap-") + m_beheer.HuidigeNaam());
    m_toon->SetTekst(tekst);
    m_toon->exec();
}

void TfmKampioenschappen::bbTourenSamentellenCick()
{
    chkKolomPerVlucht->setChecked(false);
    // The tour computations below take no prefix as argument, while the members' buttons pass
    // their own. The prefix is therefore set here, so that an earlier average per loft doesn't
    // leave its prefix behind.
    m_standen.SetPuntenprefix(FileNames::LidPuntenPrefix);
    if (!Probeer(m_ctx.msg, [this]() {
            m_beheer.Bewaar();
            // The names are read after Bewaar and at every use, so the list holds championships
            // added since the last time.
            m_samentellen->SetTouren(m_beheer.Namen());
        }))
        return;
    if (m_samentellen->exec() != QDialog::Accepted)
        return;
    zetOpties();
    const QString kop1 = m_samentellen->edKopregel1->text();
    const QString kop2 = m_samentellen->edKopregel2->text();
    std::optional<QStringList> tekst;
    {
        Vormgeving::WachtCursor wacht;
        // The grids are uncoupled while the table is used to read one championship after another,
        // so they don't follow along.
        ontkoppelRasters();
        Probeer(m_ctx.msg, [&]() {
            QList<Kampioenschap> touren;
            // Keeps the order in which the tours were chosen. A name that can't be read is left
            // out: of three names with one missing, two tours are added up.
            for (const QString &naam : m_samentellen->GetGeselecteerd())
                if (std::optional<Kampioenschap> k = m_beheer.Lees(naam))
                    touren << *k;
            switch (m_samentellen->GetKeuze()) {
            case 0:
                tekst = m_standen.TourenLeden(touren, Puntenregel::Waarde::Onaangewezen, kop1, kop2);
                break;
            case 1:
                tekst = m_standen.TourenLeden(touren, Puntenregel::Waarde::Aangewezen, kop1, kop2);
                break;
            case 2:
                tekst = m_standen.TourenNaastElkaar(touren, kop1, kop2);
                break;
            case 3:
                tekst = m_standen.TourenLeden(touren, Puntenregel::Waarde::Samen, kop1, kop2);
                break;
            default:
                // Kinds 4 and 5 both land here and differ only in the filter: 5 switches the
                // yearlings filter on, 4 switches it off again.
                m_standen.SetFilterJaarlingen(m_samentellen->GetKeuze() == 5);
                tekst = m_standen.TourenDuiven(touren, kop1, kop2);
                break;
            }
            m_beheer.EersteRij();
        });
        // Stands outside Probeer, so the grids come back after a failed computation too.
        koppelRasters();
        toonHuidig();
    }
    if (tekst)
        toon(*tekst);
}
