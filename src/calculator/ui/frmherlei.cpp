/*
 * Builds the calculator's window in code and ties it to the HerleiState of the batch it is given.
 * Text fields backed by a Veld are stored with a function that finds that Veld, so typing writes
 * the state at once and laadVelden can fill the fields from it again. Options and check boxes
 * write the state on their toggled signal, except while m_laden is set. The calculation buttons
 * hand steps to the batch and then load the window anew. The caller of wachtOpGebruiker is held in
 * an event loop until Command5_Click or closeEvent quits it. Until toon or wachtOpGebruiker has
 * passed a batch there is no state, and input goes nowhere.
 */
#include "calculator/ui/frmherlei.h"

#include "base/cp1252.h"
#include "base/ui/knoppen.h"
#include "calculator/getallen.h"
#include "calculator/herleibatch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace {

// The state keeps its texts as Windows-1252 bytes and Qt works in Unicode, so a text passes
// through here on its way to a field and through bytesVan on its way back.
QString tekstVan(const std::string &bytes)
{
    return decodeCp1252(QByteArray::fromStdString(bytes));
}

std::string bytesVan(const QString &tekst)
{
    return encodeCp1252(tekst).toStdString();
}

// Gives names such as "TxtZonOp(3)". The form matters: veldEdit recognises the input fields by a
// name that starts with "TxtEin(".
QString naam(const char *veld, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(veld)).arg(index);
}

// The captions of the rule-set options; the others have none.
QString methodeTekst(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("06/07");
    case Methode::ImssNf14:
        return QStringLiteral("IMSS/NF14");
    case Methode::NvtTm2017:
        return QStringLiteral("NVT tm 2017");
    case Methode::Nfo18:
        return QStringLiteral("NFO18");
    case Methode::IntZlu2017:
        return QStringLiteral("INT ZLU 2017");
    case Methode::Zlu:
        return QStringLiteral("ZLU");
    default:
        return QString();
    }
}

// The highest speeds as the window shows them, "0000.000" at the start.
QString snelheidTekst(double snelheid)
{
    return QString::fromStdString(vastFormaat(snelheid, 4, 3, '.'));
}

// The lengths of the texts the fields show: a moment "DD-MM-YYYY HH:MM:SS",
// a distance "1092,858000", a speed "#000.0000000" up to four digits before
// the comma, a net arrival "DDMMYYYYHHMMSS.ffffff", a highest speed
// "0000.000".
constexpr int kMoment = 19;
constexpr int kGetal = 11;
// Four digits, the point and seven decimals: 4 + 1 + 7 = 12.
constexpr int kSnelheid = 12;
// Fourteen digits of date and time, the point and six decimals: 14 + 1 + 6 = 21.
constexpr int kNettoTijd = 21;
constexpr int kHoogsteSnelheid = 8;

// A field that opens wide enough to show a text of its length whole and is
// never squeezed below that. Its texts are digits and the signs between
// them, none wider than the widest digit.
class Veldregel : public QLineEdit
{
public:
    explicit Veldregel(int tekens) : m_tekens(tekens) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }

    // Both hints give the same width, which is what keeps a layout from squeezing the field; the
    // heights stay those of a plain QLineEdit.
    QSize sizeHint() const override { return {breedte(), QLineEdit::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {breedte(), QLineEdit::minimumSizeHint().height()}; }

private:
    // Worked out on each call rather than stored, so the width follows the font, style and margins
    // the field has at that moment.
    int breedte() const
    {
        const QFontMetrics fm = fontMetrics();
        int cijfer = 0;
        for (char c = '0'; c <= '9'; ++c)
            cijfer = qMax(cijfer, fm.horizontalAdvance(QLatin1Char(c)));
        // As the edit lays its text out: two pixels either side, and the
        // cursor behind the last character.
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        const QMargins marge = textMargins();
        // With digits 8 pixels wide, a 19-character moment and a cursor of 1 pixel this is 152 + 4
        // + 1 + 1 = 158, before the text margins. The style adds its frame to that below.
        const int binnen = cijfer * m_tekens + 2 * 2 + 1 +
                           style()->pixelMetric(QStyle::PM_TextCursorWidth, &opt, this) + marge.left() + marge.right();
        return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(binnen, fm.height()), this).width();
    }

    int m_tekens;
};

// The test values: all four buttons fill the same fields and differ in the
// distance and the arrival only.
struct Testwaarden
{
    const char *afstand;
    const char *aankomst;
};
// Indexed by the button number given to TestData, so the order must match the captions in
// testNamen. With the night windows TestData fills in, the first arrival falls inside the night
// after the release day, the second in daylight the next morning (06:14:40 is past 05:45:00), and
// the last two in daylight on the release day itself, before 22:23:00.
constexpr Testwaarden kTestwaarden[4] = {
    {"1135,197030", "05-08-2017 01:27:41"},
    {"1092,858000", "05-08-2017 06:14:40"},
    {"1092,858000", "04-08-2017 21:10:20"},
    {"1092,858000", "04-08-2017 21:05:20"},
};

} // namespace

FrmHerlei::FrmHerlei(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmHerlei"));
    setWindowTitle(QStringLiteral("HerleidenNeut volgens NPO 2008 - 2021 Versie 1.069"));

    // Rule sets.
    auto *methode = new QGroupBox(QStringLiteral("Methode"));
    auto *methodeLayout = new QGridLayout(methode);
    auto *methodeGroep = new QButtonGroup(this);
    // The index i is the value of OptMethode, while plek counts the buttons placed, so the skipped
    // 9 leaves no hole in the grid: option 8 lands in row 4, column 0 and option 10 beside it in
    // column 1.
    for (int i = 0, plek = 0; i <= 11; ++i) {
        if (i == 9)
            continue;
        auto *optie = new QRadioButton(methodeTekst(i));
        optie->setObjectName(naam("OptMethode", i));
        // Only the rule sets in use can be picked; "NVT tm 2017" only by
        // the method line.
        optie->setEnabled(i == Methode::ImssNf14 || i == Methode::Nfo18 || i == Methode::IntZlu2017 || i == Methode::Zlu);
        methodeGroep->addButton(optie, i);
        methodeLayout->addWidget(optie, plek / 2, plek % 2);
        ++plek;
        // Kept with its index because the position in this list differs from the index after the
        // skipped 9; laadVelden compares the index with OptMethode.
        m_optMethode.emplace_back(i, optie);
    }
    // A change of option fires this twice, for the button going off and for the one going on; only
    // the latter carries the new value.
    connect(methodeGroep, &QButtonGroup::idToggled, this, [this](int id, bool aan) {
        if (aan && !m_laden && state())
            state()->OptMethode = id;
    });

    // Coordinates: a label and its field per row.
    const auto coordinaten = [this](const QString &titel, const char *noord, int latIndex, const char *west,
                                    int lonIndex) {
        // The widgets are made without a parent. Adding them to the layout of the group makes them
        // its children, and the group deletes them.
        auto *groep = new QGroupBox(titel);
        auto *layout = new QGridLayout(groep);
        layout->addWidget(new QLabel(QLatin1String(noord)), 0, 0);
        layout->addWidget(einEdit(latIndex, 9), 0, 1);
        layout->addWidget(new QLabel(QLatin1String(west)), 1, 0);
        layout->addWidget(einEdit(lonIndex, 9), 1, 1);
        return groep;
    };
    auto *liefhebber = coordinaten(QStringLiteral("Liefhebber"), "GPS noord (Latitude)", Ein::LatLiefhebber,
                                   "GPS west (longitude)", Ein::LonLiefhebber);
    auto *losplaats = coordinaten(QStringLiteral("Losplaats"), "GPS noord (Latitude)", Ein::LatLosplaats,
                                  "GPS west (Longitude)", Ein::LonLosplaats);

    // Distance.
    auto *afstand = new QGroupBox(QStringLiteral("Afstand"));
    auto *afstandLayout = new QGridLayout(afstand);
    auto *command2 = MaakKnop(nullptr, QStringLiteral("Command2"), QStringLiteral("Bereken &Afstand"));
    afstandLayout->addWidget(command2, 0, 0);
    afstandLayout->addWidget(
        veldEdit(
            QStringLiteral("TxtAfstand"), [](HerleiState &s) -> Veld & { return s.TxtAfstand; }, kGetal, Invoer::Vrij),
        0, 1);
    afstandLayout->addWidget(new QLabel(QStringLiteral("Kortste Afstand")), 1, 0);
    afstandLayout->addWidget(veldEdit(
                                 QStringLiteral("TxtKorsteAfstand"),
                                 [](HerleiState &s) -> Veld & { return s.TxtKorsteAfstand; }, kGetal, Invoer::Vrij),
                             1, 1);

    // Highest speeds.
    auto *hoogste = new QGroupBox(QStringLiteral("Hoogste Snelheid voor en in neut (2018)"));
    auto *hoogsteLayout = new QGridLayout(hoogste);
    // The two highest speeds are plain numbers in the state, not Velden, so they stay out of
    // m_velden: they have their own handlers here and their own lines in laadVelden.
    m_snelhVoorNeut = new Veldregel(kHoogsteSnelheid);
    m_snelhVoorNeut->setObjectName(QStringLiteral("TxtSnelhVoorNeut"));
    m_snelhInNeut = new Veldregel(kHoogsteSnelheid);
    m_snelhInNeut->setObjectName(QStringLiteral("TxtSnelhInNeut"));
    hoogsteLayout->addWidget(new QLabel(QStringLiteral("Hoogste Snelh VOOR neut")), 0, 0);
    hoogsteLayout->addWidget(m_snelhVoorNeut, 0, 1);
    hoogsteLayout->addWidget(new QLabel(QStringLiteral("Hoogste Snelh IN Neut")), 1, 0);
    hoogsteLayout->addWidget(m_snelhInNeut, 1, 1);
    // textEdited fires for typing only, not for setText, so this needs no m_laden check as the
    // toggled handlers do.
    connect(m_snelhVoorNeut, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (state())
            state()->SnelhVoorNeut = getalOf0(bytesVan(t));
    });
    connect(m_snelhInNeut, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (state())
            state()->SnelhInNeut = getalOf0(bytesVan(t));
    });

    // Sun and night windows: the date and the minutes above the table of
    // the days, whose columns share what room the group gets.
    auto *zon = new QGroupBox(QStringLiteral("Zon op Zon onder"));
    auto *zonLayout = new QVBoxLayout(zon);
    auto *zonInvoer = new QGridLayout;
    zonInvoer->addWidget(new QLabel(QStringLiteral("Datum")), 0, 0);
    zonInvoer->addWidget(einEdit(Ein::Losdatum, 10), 0, 1, Qt::AlignLeft);
    auto *command1 = MaakKnop(nullptr, QStringLiteral("Command1"), QStringLiteral("Bereken &regels NPO 2006/2007"));
    zonInvoer->addWidget(command1, 0, 2, Qt::AlignLeft);
    zonInvoer->addWidget(new QLabel(QStringLiteral("Start neutralisatietijd na zon onder")), 1, 0);
    zonInvoer->addWidget(einEdit(Ein::MinutenNaZonOnder, 2), 1, 1, Qt::AlignLeft);
    zonInvoer->addWidget(new QLabel(QStringLiteral("minuten")), 1, 2);
    zonInvoer->addWidget(new QLabel(QStringLiteral("Einde neutralisatietijd voor zon op")), 2, 0);
    zonInvoer->addWidget(einEdit(Ein::MinutenVoorZonOp, 2), 2, 1, Qt::AlignLeft);
    zonInvoer->addWidget(new QLabel(QStringLiteral("minuten")), 2, 2);
    zonInvoer->setColumnStretch(2, 1);
    zonLayout->addLayout(zonInvoer);
    auto *rijen = new QGridLayout;
    rijen->addWidget(new QLabel(QStringLiteral("Zon")), 0, 1, 1, 2);
    rijen->addWidget(new QLabel(QStringLiteral("Neutralisatie tijd")), 0, 3, 1, 3);
    rijen->addWidget(
        new QLabel(QStringLiteral(
            "    Dag                    Op               Onder          Einde          Start          Sec.")),
        1, 0, 1, 6);
    // Row 7 is filled like the others but not shown.
    using Rij = std::array<Veld, kAantalDagen> HerleiState::*;
    // One entry per column of the day table. The member pointer selects the state's array for that
    // column, and tekens is the width of the field and, for Invoer::Beperkt, also the most
    // characters it accepts.
    const struct
    {
        const char *naam;
        Rij rij;
        int tekens;
        Invoer invoer;
    } kKolommen[] = {
        {"TxtDatumNeut", &HerleiState::TxtDatumNeut, 10, Invoer::Beperkt},
        {"TxtZonOp", &HerleiState::TxtZonOp, 8, Invoer::AlleenLezen},
        {"TxtZonOnder", &HerleiState::TxtZonOnder, 8, Invoer::AlleenLezen},
        {"TxtEindeNeut", &HerleiState::TxtEindeNeut, 8, Invoer::Beperkt},
        {"TxtStartNeut", &HerleiState::TxtStartNeut, 8, Invoer::Beperkt},
        {"TxtNeutVerschil", &HerleiState::TxtNeutVerschil, 6, Invoer::Beperkt},
    };
    // Seven rows, for day rows 0 to 6. The two heading rows come first, so day row i sits in grid
    // row i + 2.
    for (int i = 0; i + 1 < kAantalDagen; ++i)
        for (int k = 0; k < 6; ++k) {
            // Copied to a local so that the lambda holds the pointer by value: kKolommen is gone
            // once the constructor returns, while the lambda lives as long as the field.
            const Rij rij = kKolommen[k].rij;
            QLineEdit *edit = veldEdit(
                naam(kKolommen[k].naam, i), [rij, i](HerleiState &s) -> Veld & { return (s.*rij)[i]; },
                kKolommen[k].tekens, kKolommen[k].invoer);
            rijen->addWidget(edit, i + 2, k);
            // Each column grows by its share (see the groups below).
            if (i == 0)
                rijen->setColumnStretch(k, edit->sizeHint().width());
        }
    zonLayout->addLayout(rijen);
    zonLayout->addStretch();

    // Speed: the moments and the results in the middle column, the options
    // beside the moments.
    auto *snelheid = new QGroupBox(QStringLiteral("Snelheid"));
    auto *snelheidLayout = new QGridLayout(snelheid);
    // The order here is the order on the screen only; the state is reached through index.
    const struct
    {
        Ein::Index index;
        const char *label;
    } kMomenten[] = {{Ein::Lossing, "Los dag/tijd"},
                     {Ein::MKAanslag, "Aanslag  MK"},
                     {Ein::MKAfslag, "Afslag    MK"},
                     {Ein::LKAfslag, "Afslag    LK"},
                     {Ein::Aankomst, "Constatering"}};
    // The next free grid row, carried on through the blocks below, so a block added in between
    // moves the later ones down. The five moments take rows 0 to 4, and the two check boxes and
    // three clock options fill the same rows in column 2.
    int rij = 0;
    for (const auto &m : kMomenten) {
        snelheidLayout->addWidget(new QLabel(QLatin1String(m.label)), rij, 0);
        snelheidLayout->addWidget(einEdit(m.index, kMoment), rij++, 1);
    }
    m_chkMiddagLossing = new QCheckBox(QStringLiteral("Middag Lossing ?"));
    m_chkMiddagLossing->setObjectName(QStringLiteral("ChkMiddagLossing"));
    m_chkZLUvlucht = new QCheckBox(QStringLiteral("ZLU vlucht ?"));
    m_chkZLUvlucht->setObjectName(QStringLiteral("ChkZLUvlucht"));
    snelheidLayout->addWidget(m_chkMiddagLossing, 0, 2);
    snelheidLayout->addWidget(m_chkZLUvlucht, 1, 2);
    auto *klokGroep = new QButtonGroup(this);
    const char *klokken[3] = {"Mechanische kl.", "Computerkl.", "Elec. systseem"};
    // The button number goes into OptKlok as it is, and RekenSnelheid compares that with Kloktype
    // to choose the allowed clock deviation. The captions must therefore stay in the order of
    // those values.
    for (int i = 0; i < 3; ++i) {
        m_optKlok[i] = new QRadioButton(QLatin1String(klokken[i]));
        m_optKlok[i]->setObjectName(naam("OptKlok", i));
        klokGroep->addButton(m_optKlok[i], i);
        snelheidLayout->addWidget(m_optKlok[i], 2 + i, 2);
    }
    connect(klokGroep, &QButtonGroup::idToggled, this, [this](int id, bool aan) {
        if (aan && !m_laden && state())
            state()->OptKlok = id;
    });
    connect(m_chkMiddagLossing, &QCheckBox::toggled, this, [this](bool aan) {
        if (!m_laden && state())
            state()->ChkMiddagLossing = aan;
    });
    connect(m_chkZLUvlucht, &QCheckBox::toggled, this, [this](bool aan) {
        if (!m_laden && state())
            state()->ChkZLUvlucht = aan;
    });
    auto *command3 = MaakKnop(nullptr, QStringLiteral("Command3"), QStringLiteral("Bereken &Snelheid"));
    snelheidLayout->addWidget(command3, rij++, 0, 1, 2);
    const struct
    {
        Ein::Index index;
        const char *label;
    } kVerloop[] = {
        {Ein::Verloop, "Verloop sec"}, {Ein::MaxVerloop, "Max. toegestaan "}, {Ein::VerloopNaStraf, "Verl. Incl straf"}};
    for (const auto &v : kVerloop) {
        // These three go through veldEdit rather than einEdit because RekenSnelheid writes them
        // and the user may only read them; einEdit would make them editable.
        const int index = v.index;
        snelheidLayout->addWidget(new QLabel(QLatin1String(v.label)), rij, 0);
        snelheidLayout->addWidget(veldEdit(
                                      naam("TxtEin", index),
                                      [index](HerleiState &s) -> Veld & { return s.TxtEin[index]; }, 5,
                                      Invoer::AlleenLezen),
                                  rij++, 1, Qt::AlignLeft);
    }
    // The net time and the speed each appear twice: the first copy is read-only, the second can be
    // overtyped. RekenSnelheid writes both copies, so running it again replaces what was typed in
    // the second. For Invoer::Vrij, tekens sets the width but no limit on the length.
    const struct
    {
        const char *naam;
        const char *label;
        Veld HerleiState::*veld;
        int tekens;
        Invoer invoer;
    } kUitkomsten[] = {
        {"TxtZuivTijd", "Zuivere Tijd 1", &HerleiState::TxtZuivTijd, kMoment, Invoer::AlleenLezen},
        {"TxtZuivTijd2", "Zuivere Tijd 2", &HerleiState::TxtZuivTijd2, kMoment, Invoer::Vrij},
        {"TxtSnelheid", "Snelheid 1 Meter/Minuut", &HerleiState::TxtSnelheid, kSnelheid, Invoer::AlleenLezen},
        {"TxtSnelheid2", "Snelheid 2  Meter/Minuut", &HerleiState::TxtSnelheid2, kSnelheid, Invoer::Vrij},
        {"TxtSnelheidMetNeut", "Met neutralisatie. M/Min", &HerleiState::TxtSnelheidMetNeut, kSnelheid,
         Invoer::AlleenLezen},
        {"TxtSnelheidZonderNeut", "Zonder Neut.   M/Min.", &HerleiState::TxtSnelheidZonderNeut, kSnelheid,
         Invoer::AlleenLezen},
    };
    for (const auto &u : kUitkomsten) {
        Veld HerleiState::*veld = u.veld;
        snelheidLayout->addWidget(new QLabel(QLatin1String(u.label)), rij, 0);
        snelheidLayout->addWidget(
            veldEdit(
                QLatin1String(u.naam), [veld](HerleiState &s) -> Veld & { return s.*veld; }, u.tekens, u.invoer),
            rij++, 1);
    }
    // Not only input: the rule set may change ChkNF during the speed step, and the box shows that
    // at the next laadVelden.
    m_chkNF = new QCheckBox(QStringLiteral(" Neutralisatie Factor 2008"));
    m_chkNF->setObjectName(QStringLiteral("ChkNF"));
    connect(m_chkNF, &QCheckBox::toggled, this, [this](bool aan) {
        if (!m_laden && state())
            state()->ChkNF = aan;
    });
    snelheidLayout->addWidget(m_chkNF, rij++, 0, 1, 2);
    snelheidLayout->addWidget(veldEdit(
                                  QStringLiteral("TxtZuivereTijd"),
                                  [](HerleiState &s) -> Veld & { return s.TxtZuivereTijd; }, kNettoTijd, Invoer::Vrij),
                              rij++, 0, 1, 2);
    snelheidLayout->setColumnStretch(1, 1);
    // The first row left empty takes the spare height, so the rows above stay together at the top.
    snelheidLayout->setRowStretch(rij, 1);

    // The bottom row, with the answer code that "Volgende record" will
    // write for the request in hand.
    auto *onder = new QHBoxLayout;
    const char *testNamen[4] = {"T&ESTDATA", "Testdata&1", "Testdata&2", "TestData&3"};
    for (int i = 0; i < 4; ++i) {
        auto *k = MaakKnop(nullptr, QStringLiteral("Command%1").arg(7 + i), QLatin1String(testNamen[i]));
        connect(k, &QPushButton::clicked, this, [this, i] { TestData(i); });
        onder->addWidget(k);
    }
    onder->addStretch();
    onder->addWidget(new QLabel(QStringLiteral("Foutcode")));
    m_foutcode = new Veldregel(3);
    m_foutcode->setObjectName(QStringLiteral("TxtFoutcode"));
    m_foutcode->setReadOnly(true);
    m_foutcode->setFocusPolicy(Qt::NoFocus);
    onder->addWidget(m_foutcode);
    auto *command4 = MaakKnop(nullptr, QStringLiteral("Command4"), QStringLiteral("Bereken a&lles"));
    m_command5 = MaakKnop(nullptr, QStringLiteral("Command5"), QStringLiteral("&Volgende record"));
    // Off until laadVelden takes over the state's Command5Enabled, as there is no request to
    // finish before that.
    m_command5->setEnabled(false);
    m_command6 = MaakKnop(nullptr, QStringLiteral("Command6"), QStringLiteral("S&tart"));
    onder->addWidget(command4);
    onder->addWidget(m_command5);
    onder->addWidget(m_command6);

    connect(command1, &QPushButton::clicked, this, &FrmHerlei::Command1_Click);
    connect(command2, &QPushButton::clicked, this, &FrmHerlei::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &FrmHerlei::Command3_Click);
    connect(command4, &QPushButton::clicked, this, &FrmHerlei::Command4_Click);
    connect(m_command5, &QPushButton::clicked, this, &FrmHerlei::Command5_Click);
    // "Start" runs the batch; the batch disables it before its first request
    // and the program ends with the batch, so it cannot fire while a request
    // waits here.
    connect(m_command6, &QPushButton::clicked, this, [this] {
        // The batch is tested first because state() gives null without one.
        if (m_batch && state()->Command6Enabled)
            m_batch->BeantwoordVerzoeken();
    });

    auto *links = new QVBoxLayout;
    links->addWidget(methode);
    links->addWidget(liefhebber);
    links->addWidget(losplaats);
    links->addWidget(afstand);
    links->addWidget(hoogste);
    links->addStretch();
    // A wider window widens the day table and the speed fields, each by its
    // share of the width: a layout keeps its parts' widths in the ratio of
    // their stretch, so equal factors would give all room to the narrower
    // one first.
    auto *midden = new QHBoxLayout;
    midden->addLayout(links);
    // With preferred widths of 600 and 400, for example, the two groups share the room in the
    // ratio 6 to 4.
    midden->addWidget(zon, zon->sizeHint().width());
    midden->addWidget(snelheid, snelheid->sizeHint().width());
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addLayout(midden);
    hoofd->addLayout(onder);
}

FrmHerlei::~FrmHerlei() = default;

// Makes a field and its binding to the state. The function veld is called anew at each use with
// the current state, so the binding keeps working when another batch is set. The name decides
// whether the field also gets the focus treatment of focusRegel.
QLineEdit *FrmHerlei::veldEdit(const QString &objectNaam, std::function<Veld &(HerleiState &)> veld, int tekens,
                               Invoer invoer)
{
    auto *edit = new Veldregel(tekens);
    edit->setObjectName(objectNaam);
    edit->setReadOnly(invoer == Invoer::AlleenLezen);
    // The limit holds for setText too: a longer text from the state is shown cut off, and the
    // state keeps it whole until the field is edited.
    if (invoer == Invoer::Beperkt)
        edit->setMaxLength(tekens);
    // The lambda takes its own copy of veld, so this must come before veld is moved into m_velden
    // below. As setText does not fire textEdited, loading a field never writes back to the state.
    connect(edit, &QLineEdit::textEdited, this, [this, veld](const QString &tekst) {
        if (HerleiState *s = state())
            veld(*s).zetTekst(bytesVan(tekst));
    });
    if (objectNaam.startsWith(QLatin1String("TxtEin("))) {
        edit->installEventFilter(this);
        m_txtEin.push_back(edit);
    }
    m_velden.push_back({edit, std::move(veld)});
    return edit;
}

QLineEdit *FrmHerlei::einEdit(int index, int tekens)
{
    return veldEdit(
        naam("TxtEin", index), [index](HerleiState &s) -> Veld & { return s.TxtEin[index]; }, tekens, Invoer::Beperkt);
}

// Null until a batch is set, so callers test the result. The window keeps only the address of the
// batch and does not own it; the batch must outlive every event that can still reach the window.
HerleiState *FrmHerlei::state()
{
    return m_batch ? &m_batch->state() : nullptr;
}

// Copies the state to the window, including which of the two batch buttons are enabled. Whatever
// changes the state outside the fields has to call this afterwards, or the window shows old
// values.
void FrmHerlei::laadVelden()
{
    HerleiState *s = state();
    if (!s)
        return;
    // setChecked fires toggled just as a click does; the flag keeps those handlers from writing to
    // the state while it is being shown.
    m_laden = true;
    for (const Binding &b : m_velden) {
        const QString tekst = tekstVan(b.veld(*s).tekst());
        // An unchanged field is left alone, because setText would move the cursor and drop the
        // selection while the user is in it.
        if (b.edit->text() != tekst)
            b.edit->setText(tekst);
    }
    // In an exclusive group Qt ignores setChecked(false) on the checked button; it goes off when
    // the chosen one goes on, so the order of this loop does not matter.
    for (const auto &[index, optie] : m_optMethode)
        optie->setChecked(index == s->OptMethode);
    for (int i = 0; i < 3; ++i)
        m_optKlok[i]->setChecked(i == s->OptKlok);
    m_chkMiddagLossing->setChecked(s->ChkMiddagLossing);
    m_chkZLUvlucht->setChecked(s->ChkZLUvlucht);
    m_chkNF->setChecked(s->ChkNF);
    m_snelhVoorNeut->setText(snelheidTekst(s->SnelhVoorNeut));
    m_snelhInNeut->setText(snelheidTekst(s->SnelhInNeut));
    // Padded to three digits: code 17 shows as "017".
    m_foutcode->setText(QStringLiteral("%1").arg(s->Foutcode, 3, 10, QLatin1Char('0')));
    m_command5->setEnabled(s->Command5Enabled);
    m_command6->setEnabled(s->Command6Enabled);
    m_laden = false;
}

// The batch is remembered even when the window stays hidden. Loading comes before show, so the
// window does not appear with old values.
void FrmHerlei::toon(HerleiBatch &batch, bool zichtbaar)
{
    m_batch = &batch;
    if (zichtbaar) {
        laadVelden();
        show();
        raise();
    } else {
        hide();
    }
}

// Lets the window repaint and react during a long run. A hidden window skips the loading, but
// events are still handled, so clicks or a close may have changed the state by the time this
// returns.
void FrmHerlei::verwerkGebeurtenissen()
{
    if (isVisible())
        laadVelden();
    QCoreApplication::processEvents();
}

// Returns once the user has finished the request or closed the window; it does not tell the caller
// which of the two happened.
void FrmHerlei::wachtOpGebruiker(HerleiBatch &batch)
{
    m_batch = &batch;
    laadVelden();
    QEventLoop lus;
    // Points to a local loop, so it is valid only during this call and is cleared at the end; the
    // handlers that quit the loop test it for null.
    m_wacht = &lus;
    // A directly connected slot runs before exec, when quit has no effect yet; what should end the
    // wait must be queued so that it runs inside the loop.
    Q_EMIT wacht();
    lus.exec();
    m_wacht = nullptr;
}

// Runs the given steps on the request in hand and shows the outcome, the answer code of a failed
// check included.
void FrmHerlei::stappen(std::initializer_list<HerleiBatch::Stap> welke)
{
    if (!m_batch)
        return;
    // The exception has to be caught here, since this runs from a button's slot and Qt does not
    // support exceptions passing through its event loop.
    try {
        m_batch->VensterStappen(welke);
    } catch (const HerleiEinde &) {
        // The yearly table is missing (its message was shown): the
        // calculator ends at once.
        laadVelden();
        // Goes through closeEvent, which informs the batch and releases a waiting
        // wachtOpGebruiker.
        close();
        return;
    }
    laadVelden();
}

void FrmHerlei::Command1_Click()
{
    stappen({HerleiBatch::Stap::ZonTijden});
}

void FrmHerlei::Command2_Click()
{
    stappen({HerleiBatch::Stap::Afstand});
}

void FrmHerlei::Command3_Click()
{
    stappen({HerleiBatch::Stap::Snelheid});
}

void FrmHerlei::Command4_Click()
{
    // The speed comes last because RekenSnelheid reads the night windows and the distance; with a
    // distance of 0 it stops at code 33.
    stappen({HerleiBatch::Stap::ZonTijden, HerleiBatch::Stap::Afstand, HerleiBatch::Stap::Snelheid});
}

void FrmHerlei::Command5_Click()
{
    if (!m_batch)
        return;
    // The batch finishes the request while wachtOpGebruiker is still in its loop; the loop returns
    // only after this handler is done. When nothing waits, m_wacht is null and only the batch is
    // called.
    m_batch->VolgendVerzoek(); // the batch's Command5_Click
    if (m_wacht)
        m_wacht->quit();
}

// Writes the state and then loads the fields from it, the reverse of typing. The argument must be
// 0 to 3, the rows of kTestwaarden. Rule set, clock type and earlier results keep their values.
void FrmHerlei::TestData(int knop)
{
    HerleiState *s = state();
    if (!s)
        return;
    s->TxtEin[Ein::Losdatum] = "04-08-2017";
    s->TxtEin[Ein::Lossing] = "04-08-2017 07:00:00";
    // The clock runs 48 hours, 172800 seconds, which allows a deviation of 144 seconds for a
    // mechanical clock and 6 for the others. Both stop moments below are equal, so the deviation
    // is 0 and the arrival is not corrected.
    s->TxtEin[Ein::MKAanslag] = "03-08-2017 20:00:00";
    s->TxtEin[Ein::MKAfslag] = "05-08-2017 20:00:00";
    s->TxtEin[Ein::LKAfslag] = "05-08-2017 20:00:00";
    for (int i = 0; i + 1 < kAantalDagen; ++i) {
        // The days run from 4 to 10 August, each a valid date, so the result can be used without a
        // test. Day row 7 keeps what it held.
        s->TxtDatumNeut[i].zetDatum(*dagnummer(4 + i, 8, 2017));
        s->TxtEindeNeut[i] = i < 2 ? "05:45:00" : "05:46:00";
        s->TxtStartNeut[i] = i == 0 ? "22:23:00" : "22:24:00";
        // The night from 22:23:00 to 05:45:00 lasts 7 hours and 22 minutes, 26520 seconds; from
        // 22:24:00 to 05:46:00 is just as long, so one value serves each row.
        s->TxtNeutVerschil[i] = "26520";
    }
    s->TxtAfstand = kTestwaarden[knop].afstand;
    s->TxtEin[Ein::Aankomst] = kTestwaarden[knop].aankomst;
    laadVelden();
}

// The batch hears of the closing before the waiting loop is told to quit, so it already knows when
// wachtOpGebruiker returns. The close is not refused, even with a request in hand.
void FrmHerlei::closeEvent(QCloseEvent *event)
{
    if (m_batch)
        m_batch->VensterGesloten(); // Form_Unload
    if (m_wacht)
        m_wacht->quit();
    event->accept();
}

// Sees the events of the TxtEin fields before the fields do. The base class returns false, so the
// field still handles its own focus event.
bool FrmHerlei::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto *edit = qobject_cast<QLineEdit *>(object))
            focusRegel(edit);
    return QWidget::eventFilter(object, event);
}

// A field that gets the focus loses its trailing blanks, and its leading
// ones too when it holds a number other than 0; an empty field becomes one
// blank; then its whole text is selected.
void FrmHerlei::focusRegel(QLineEdit *edit)
{
    QString tekst = edit->text();
    while (tekst.endsWith(QLatin1Char(' ')))
        tekst.chop(1);
    // Trailing blanks are already gone here. "  12 " becomes "12", while "  0 " keeps its leading
    // blanks and becomes "  0".
    if (voorloopGetal(bytesVan(tekst)) != 0)
        while (tekst.startsWith(QLatin1Char(' ')))
            tekst.remove(0, 1);
    if (tekst.isEmpty())
        tekst = QStringLiteral(" ");
    if (tekst != edit->text()) {
        edit->setText(tekst);
        // setText does not fire textEdited, so the changed text is put into the state by hand,
        // through the binding of this field. An empty field thus leaves one blank in the state as
        // well.
        if (HerleiState *s = state())
            for (const Binding &b : m_velden)
                if (b.edit == edit)
                    b.veld(*s).zetTekst(bytesVan(tekst));
    }
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
}
