#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

// "Nieuw kampioenschap": the name of a new championship. The text stays
// from one use to the next.
class TfmKampioenschapToevoegen : public QDialog
{
    Q_OBJECT
public:
    explicit TfmKampioenschapToevoegen(QWidget *parent = nullptr);
    QString GetNaam() const;

    QLineEdit *edKampioenschap;
    QPushButton *bbOK;
};

// "Filter voor jaarlingen": the last digit of the ring year of the yearlings,
// at first that of the year a year before today; what is typed stays for the
// rest of the run.
class TfmJaarlingen : public QDialog
{
    Q_OBJECT
public:
    explicit TfmJaarlingen(QWidget *parent = nullptr, const QDate &vandaag = QDate::currentDate());
    QString GetJaar() const;

    QLineEdit *edJaar;
    QPushButton *bbOK;
};

// "Kampioenschappen touren samentellen": the championships to add up, in
// the order chosen, the two title lines and the kind of standing, which a
// kind button stores before it closes the dialog with OK. The title lines
// and the kind stay from one use to the next.
class TfmKampioenschappenSamentellen : public QDialog
{
    Q_OBJECT
public:
    TfmKampioenschappenSamentellen(TfmJaarlingen &jaarlingen, QWidget *parent = nullptr);

    // At every showing: every championship in "Touren", none selected.
    void SetTouren(const QStringList &namen);
    QStringList GetGeselecteerd() const;
    // 0 undesignated, 1 designated, 2 both side by side, 3 both added,
    // 4 pigeons, 5 yearlings.
    int GetKeuze() const { return m_keuze; }

    QLineEdit *edKopregel1;
    QLineEdit *edKopregel2;
    QListWidget *ListBox1;
    QListWidget *ListBox2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    QPushButton *BitBtn4;
    QPushButton *bbOnaanAangew;
    QPushButton *BitBtn5;
    QPushButton *bbDuifkampioenschap;
    QPushButton *bbJaarlingenkampioenschap;

private:
    // Moves the selected name to the end of the other list and selects the
    // same place in its own list again (its last name past the end).
    static void verplaats(QListWidget *van, QListWidget *naar);
    void kies(int keuze);

    TfmJaarlingen &m_jaarlingen;
    int m_keuze = 0;
};
