/*
 * Three dialogs around the championships: one asks for a name, one for the last digit of a year,
 * and one adds up several tours into one championship. The last is filled through SetTouren, after
 * which the user moves tours between two lists and ends with one of six calculation buttons. That
 * button's number is kept as the choice and closes the dialog as accepted. The year dialog is
 * passed in by reference and shown in between when the choice is the championship for yearlings.
 */
#include "overviews/ui/fmkampdialogen.h"

#include "base/ui/knoppen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// There is no cancel button; Escape or closing the window rejects, and the caller should use the
// name only after an accepted result.
TfmKampioenschapToevoegen::TfmKampioenschapToevoegen(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmKampioenschapToevoegen"));
    setWindowTitle(QStringLiteral("Nieuw kampioenschap"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Naam kampioenschap"), this);
    edKampioenschap = new QLineEdit(this);
    edKampioenschap->setObjectName(QStringLiteral("edKampioenschap"));
    edKampioenschap->setMaxLength(15);
    label->setBuddy(edKampioenschap);
    layout->addWidget(label);
    layout->addWidget(edKampioenschap);
    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    bbOK->setDefault(true);
    layout->addWidget(bbOK, 0, Qt::AlignRight);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
}

// The text is returned as typed, so it can be empty or hold blanks at the ends.
QString TfmKampioenschapToevoegen::GetNaam() const
{
    return edKampioenschap->text();
}

TfmJaarlingen::TfmJaarlingen(QWidget *parent, const QDate &vandaag) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmJaarlingen"));
    setWindowTitle(QStringLiteral("Filter voor jaarlingen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *regel = new QHBoxLayout;
    // Proposes last year's digit: 10 March 2030 less 365 days is 10 March 2029, and 2029 % 10
    // gives 9. This happens once, at construction, so a later showing of the same dialog keeps
    // what the user last typed.
    edJaar = new QLineEdit(QString::number(vandaag.addDays(-365).year() % 10), this);
    edJaar->setObjectName(QStringLiteral("edJaar"));
    edJaar->setMaxLength(1);
    edJaar->setMaximumWidth(30);
    regel->addWidget(new QLabel(QStringLiteral("Alleen duiven selecteren van het jaar "), this));
    regel->addWidget(edJaar);
    regel->addWidget(new QLabel(QStringLiteral("(laatste cijfer jaartal)"), this));
    layout->addLayout(regel);
    bbOK = MaakKnop(this, QStringLiteral("bbOK"), QStringLiteral("&OK"));
    bbOK->setDefault(true);
    layout->addWidget(bbOK, 0, Qt::AlignRight);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
}

// The box limits the length to one character but not its kind, so the result may also be empty or
// something other than a digit.
QString TfmJaarlingen::GetJaar() const
{
    return edJaar->text();
}

// The reference to the year dialog is only kept, not owned, so that dialog must outlive this one.
TfmKampioenschappenSamentellen::TfmKampioenschappenSamentellen(TfmJaarlingen &jaarlingen, QWidget *parent)
    : QDialog(parent), m_jaarlingen(jaarlingen)
{
    setObjectName(QStringLiteral("fmKampioenschappenSamentellen"));
    setWindowTitle(QStringLiteral("Kampioenschappen touren samentellen"));
    auto *layout = new QVBoxLayout(this);
    auto *koppen = new QGridLayout;
    edKopregel1 = new QLineEdit(this);
    edKopregel1->setObjectName(QStringLiteral("edKopregel1"));
    edKopregel2 = new QLineEdit(this);
    edKopregel2->setObjectName(QStringLiteral("edKopregel2"));
    for (QLineEdit *e : {edKopregel1, edKopregel2})
        e->setMaxLength(50);
    koppen->addWidget(new QLabel(QStringLiteral("Kopregel 1"), this), 0, 0);
    koppen->addWidget(edKopregel1, 0, 1);
    koppen->addWidget(new QLabel(QStringLiteral("Kopregel 2"), this), 1, 0);
    koppen->addWidget(edKopregel2, 1, 1);
    layout->addLayout(koppen);

    auto *lijsten = new QGridLayout;
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    BitBtn1 = MaakKnop(this, QStringLiteral("BitBtn1"), QString());
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    BitBtn1->setToolTip(QStringLiteral("Tour selecteren"));
    // The arrow buttons carry an icon and no caption, so their keys are set here.
    GeefToets(BitBtn1, Qt::Key_Right);
    BitBtn2 = MaakKnop(this, QStringLiteral("BitBtn2"), QString());
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    BitBtn2->setToolTip(QStringLiteral("Tour uit selectie verwijderen"));
    GeefToets(BitBtn2, Qt::Key_Left);
    auto *pijlen = new QVBoxLayout;
    // The stretch above and below keeps the two arrows in the middle beside the lists.
    pijlen->addStretch();
    pijlen->addWidget(BitBtn1);
    pijlen->addWidget(BitBtn2);
    pijlen->addStretch();
    lijsten->addWidget(new QLabel(QStringLiteral("Touren"), this), 0, 0);
    lijsten->addWidget(new QLabel(QStringLiteral("Geselecteerde touren"), this), 0, 2);
    lijsten->addWidget(ListBox1, 1, 0);
    lijsten->addLayout(pijlen, 1, 1);
    lijsten->addWidget(ListBox2, 1, 2);
    layout->addLayout(lijsten);

    auto *groep = new QGroupBox(QStringLiteral("Berekenen kampioenschap"), this);
    auto *knoppen = new QVBoxLayout(groep);
    BitBtn3 = MaakKnop(this, knoppen, QStringLiteral("BitBtn3"), QStringLiteral("&Onaangewezen"));
    BitBtn4 = MaakKnop(this, knoppen, QStringLiteral("BitBtn4"), QStringLiteral("&Aangewezen"));
    bbOnaanAangew = MaakKnop(this, knoppen, QStringLiteral("bbOnaanAangew"),
                             QStringLiteral("O&naangewezen / Aangewezen"));
    BitBtn5 = MaakKnop(this, knoppen, QStringLiteral("BitBtn5"), QStringLiteral("K&eizer"));
    bbDuifkampioenschap = MaakKnop(this, knoppen, QStringLiteral("bbDuifkampioenschap"),
                                   QStringLiteral("&Duifkampioenschap"));
    bbJaarlingenkampioenschap = MaakKnop(this, knoppen, QStringLiteral("bbJaarlingenkampioenschap"),
                                         QStringLiteral("Duifkampioenschap &jaarlingen"));
    layout->addWidget(groep);
    // The buttons in the order of the choices they make.
    const QPushButton *keuzes[] = {
        BitBtn3, BitBtn4, bbOnaanAangew, BitBtn5, bbDuifkampioenschap, bbJaarlingenkampioenschap};
    // The number is captured by value because every button needs its own and the loop variable is
    // gone by the time of a click. The order of the array matters: kies treats number 5, the last
    // button, as the yearlings.
    for (int keuze = 0; keuze < 6; ++keuze)
        connect(keuzes[keuze], &QPushButton::clicked, this, [this, keuze]() { kies(keuze); });

    connect(BitBtn1, &QPushButton::clicked, this, [this]() { verplaats(ListBox1, ListBox2); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this]() { verplaats(ListBox1, ListBox2); });
    connect(BitBtn2, &QPushButton::clicked, this, [this]() { verplaats(ListBox2, ListBox1); });
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this]() { verplaats(ListBox2, ListBox1); });
}

// Both lists are emptied first, so a selection from an earlier showing does not come back or
// appear twice.
void TfmKampioenschappenSamentellen::SetTouren(const QStringList &namen)
{
    ListBox1->clear();
    ListBox2->clear();
    ListBox1->addItems(namen);
}

// The names come in the order in which they were selected, because verplaats adds at the end.
QStringList TfmKampioenschappenSamentellen::GetGeselecteerd() const
{
    QStringList namen;
    for (int i = 0; i < ListBox2->count(); ++i)
        namen << ListBox2->item(i)->text();
    return namen;
}

// Serves both directions, for the arrows as well as for a double click.
void TfmKampioenschappenSamentellen::verplaats(QListWidget *van, QListWidget *naar)
{
    const int rij = van->currentRow();
    // The row is tested first because an empty list has no current item to ask. A current row can
    // also be unselected, and then nothing moves.
    if (rij < 0 || !van->currentItem()->isSelected())
        return;
    naar->addItem(van->item(rij)->text());
    // takeItem hands the item over to the caller, so it must be deleted here; its text was copied
    // just before.
    delete van->takeItem(rij);
    if (van->count() > 0)
        van->setCurrentRow(std::min(rij, van->count() - 1));
}

void TfmKampioenschappenSamentellen::kies(int keuze)
{
    // The choice is stored before the dialog closes, so the caller can read it once exec returns.
    m_keuze = keuze;
    // The year is asked while this dialog is still open. The result of that question is not looked
    // at: the choice stands however it was closed.
    if (keuze == 5)
        m_jaarlingen.exec();
    accept();
}
