#pragma once

#include "entry/meld.h"
#include "frame/ui/statusvoortgang.h"

#include <QDialog>

#include <functional>
#include <optional>

struct AppContext;
class Afdrukdiensten;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TabelRaster;
class TfmMeldLidnr;
class TfmOndInko2;
class TfmZoekUDP;
class VeldKoppelingen;

// "Meldingen": the arrival reports of the national basketing centre. Per
// participant of a flight the pigeons reported as arrived, with their
// arrival day and time and ring, the distance and speed of the current
// pigeon, and the NPO arrivals import. The flight is written back to its
// stored file when the dialog closes or another flight is chosen.
class TfmMeldingen : public QDialog, private UdpBulkLuisteraar
{
    Q_OBJECT
public:
    TfmMeldingen(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);
    ~TfmMeldingen() override;

    void SetVluchtcode(const QString &vluchtcode) { m_meld.SetVluchtcode(vluchtcode); }

    void setVluchtKiezer(std::function<std::optional<VluchtKeuze>()> kiezer)
    {
        m_meld.SetVluchtKiezer(std::move(kiezer));
    }
    // The participant dialog in its mode for this form: the chosen key
    // (replaced in tests).
    void setDeelnemerKiezer(std::function<std::optional<QString>()> kiezer) { m_kiesDeelnemer = std::move(kiezer); }
    // The participant search: the key picked (replaced in tests).
    void setDeelnemerZoeker(std::function<std::optional<QString>()> zoeker) { m_zoekDeelnemer = std::move(zoeker); }

    Meldingen &Meld() { return m_meld; }
    TfmMeldLidnr *fmMeldLidnr() const { return m_fmMeldLidnr; }

    QLineEdit *edVlucht;
    QPushButton *bbZoekVlucht;
    QPushButton *bbImportNPO;
    QPushButton *bbOK;
    QLineEdit *edLiefhebberNaam;
    QTableView *DBGrid1;
    QPushButton *bbInkorflijstToevoegen;
    QPushButton *BitBtn2;
    QPushButton *bbVergrootScherm;
    QPushButton *bbVerkleinScherm;
    QPushButton *bbZoekLidInVlucht;
    QTableView *DBGrid2;
    QLabel *lbLidnummer;
    QLabel *lbLiefhebberNaam;
    QGroupBox *gbDuifgegevens;
    QLineEdit *dbeInkorfcentrum;
    QLineEdit *dbeGetekende;
    QLineEdit *dbeAankomsttijd;
    QLineEdit *DBEdit4;
    QLineEdit *dbeRingJaar;
    QLineEdit *dbeRingNummer;
    QPushButton *bbDuifToevoegen;
    QPushButton *bbDuifVerwijderen;
    QLabel *lbAfstand;
    QLabel *lbSnelheid;

    void bbDuifToevoegenClick();
    void bbDuifVerwijderenClick();
    void bbInkorflijstToevoegenClick();
    void BitBtn2Click();
    void bbZoekLidInVluchtClick();
    void bbImportNPOClick();
    void ZetLedenScherm(bool groot);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultaat) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BulkBegint() override;
    void BulkKlaar() override {}
    void koppelRasters();
    void ontkoppelRasters();
    void vernieuw();
    void toonPaneel();
    void toonSnelheid();
    void deelnemerGekozen();
    void duifGekozen();
    // Stores what was typed in the pigeon or participant row.
    void bewaarInvoer();
    void verlaten(QWidget *veld);

    AppContext &m_ctx;
    Afdrukdiensten &m_afdrukdiensten;
    StatusVoortgang m_zandloper{nullptr};
    Meldingen m_meld;
    TfmMeldLidnr *m_fmMeldLidnr;
    TfmOndInko2 *m_fmOndInko2 = nullptr;
    TfmZoekUDP *m_fmZoekUDP = nullptr;
    TabelRaster *m_deelnemers;
    TabelRaster *m_duiven;
    VeldKoppelingen *m_duifVelden;
    VeldKoppelingen *m_deelnemerVelden;
    QWidget *pnLeden;
    std::function<std::optional<QString>()> m_kiesDeelnemer;
    std::function<std::optional<QString>()> m_zoekDeelnemer;
    bool m_gekoppeld = false;
    bool m_geactiveerd = false;
    bool m_groot = false;
    bool m_volgNiet = false;
};
