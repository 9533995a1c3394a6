#pragma once

#include "frame/ui/statusvoortgang.h"
#include "udp/leesudp.h"

#include <QDialog>

#include <functional>
#include <optional>

struct AppContext;
class Afdrukdiensten;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

// The clock-file import "UDP inlezen": the D- or W-file of a flight, picked
// automatically, chosen by hand or fetched from the clock maker's server, is
// tested against the release data and merged into the flight's stored file.
// When the dialog closes the release table stands on the flight of the last
// tested file, which the main window makes its current flight.
class TfmLeesUDP : public QDialog
{
    Q_OBJECT
public:
    TfmLeesUDP(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);

    // The flight selector: the chosen flight, nothing when cancelled.
    void setVluchtKiezer(std::function<std::optional<LossingTekst>()> kiezer) { m_kiesVlucht = std::move(kiezer); }
    // Reads the clock read-out program's folders afresh.
    void setTramonZoeker(std::function<void()> zoeker) { m_import.SetTramonZoeker(std::move(zoeker)); }

    // From the main window before the showing.
    void WisVelden();
    void ZoekVlucht(const QString &vluchtcode) { m_import.ZoekVlucht(vluchtcode); }

    UdpImport &Import() { return m_import; }

    QCheckBox *chkLossingenBijwerken;
    QCheckBox *chkLedenBijwerken;
    QCheckBox *chkNiveausAanvullen;
    QCheckBox *chkUDPControle;
    QLabel *lbUDP_Vluchtcode;
    QLabel *lbUDP_Losplaats;
    QLabel *lbUDP_Losdatum;
    QLabel *lbVer_Vluchtcode;
    QLabel *lbVer_Losplaats;
    QLabel *lbVer_Losdatum;
    QCheckBox *chkUdpUitTramon;
    QLineEdit *edUDPBestand;
    QPushButton *bbSelecteerUDP;
    QPushButton *bbStartToevoegen;
    QRadioButton *rbD;
    QRadioButton *rbW;
    QLineEdit *edVlucht;
    QPushButton *bbBricon;
    QStatusBar *StatusBar1;

    void KiesBestand();
    void StartToevoegen();
    void edVluchtClick();
    void bbBriconClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultaat) override;

private:
    void FormActivate();
    void toonOpties();
    void toonLossingen();
    void toonFoutlijst();

    AppContext &m_ctx;
    Afdrukdiensten &m_afdrukdiensten;
    UdpImport m_import;
    std::optional<StatusVoortgang> m_voortgang;
    std::function<std::optional<LossingTekst>()> m_kiesVlucht;
};
