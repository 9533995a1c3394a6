#pragma once

#include "base/messages.h"
#include "entry/geopendevlucht.h"
#include "transmission/zenduitslag.h"

#include <QDialog>

#include <functional>
#include <optional>

struct AppContext;
class Afdrukdiensten;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class TfmControleGegevens;

// "Uitslag naar Tordel": sends the clock data of one flight to the computing
// service, or copies the package into a folder for sending by other means.
// Opened from the main window on its current flight; made once and kept.
class TfmZendUitslag : public QDialog, private Verzendschermen, private ProgressSink
{
    Q_OBJECT
public:
    TfmZendUitslag(AppContext &context, Afdrukdiensten &afdrukdiensten, QWidget *parent = nullptr);
    ~TfmZendUitslag() override;

    // The flight to send, before the dialog is shown.
    void KiesVlucht(const QString &code) { m_zend.KiesVlucht(code); }
    ZendUitslag &Zender() { return m_zend; }

    // The flight selector: the flight chosen, none when cancelled.
    void SetVluchtKiezer(std::function<std::optional<VluchtKeuze>()> kiezer) { m_kiesVlucht = std::move(kiezer); }
    // The consignment note of a flight, shown modally; true on OK.
    void SetVrachtbrief(std::function<bool(const QString &)> toon) { m_vrachtbrief = std::move(toon); }
    // The settings dialog opened on a list item.
    void SetInstellingen(std::function<void(int)> open) { m_instellingen = std::move(open); }
    TfmControleGegevens *fmControleGegevens;
    QLineEdit *edVlucht;
    QPushButton *bbSelecteerVlucht;
    QGroupBox *rgInzending;
    QRadioButton *rbDeelname;
    QRadioButton *rbWedvlucht;
    QPushButton *bbUploaden;
    QPushButton *bbOpslaan;
    QLineEdit *edMap;
    QPushButton *bbKiesMap;
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void done(int result) override;

private:
    void FormActivate();
    void SelecteerVlucht();
    void LaadVlucht(const QString &gereed);
    void ZetKnoppen();
    void bbUploadenClick();
    void bbOpslaanClick();
    void bbKiesMapClick();
    // Everything off while a package is built or sent, on again afterwards.
    void Bezig(bool bezig);

    bool ToonVrachtbrief(const QString &vluchtcode) override;
    std::optional<Kostenopgave> ToonControleGegevens(const QString &vluchtcode, const QString &losdatum) override;
    void ToonFoutlijst(const QStringList &regels) override;
    void OpenInstellingen(int item) override;
    void Zandloper(bool aan) override;
    void status(const QString &text) override;
    void progress(qint64, qint64) override {}

    AppContext &m_ctx;
    Afdrukdiensten &m_afdrukdiensten;
    ZendUitslag m_zend;
    QButtonGroup *m_inzending;
    bool m_bezig = false;
    bool m_zandloper = false;
    std::function<std::optional<VluchtKeuze>()> m_kiesVlucht;
    std::function<bool(const QString &)> m_vrachtbrief;
    std::function<void(int)> m_instellingen;
};
