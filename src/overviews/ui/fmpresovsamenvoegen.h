#pragma once

#include "base/messages.h"
#include "overviews/prestaties.h"

#include <QDialog>
#include <QElapsedTimer>

struct AppContext;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;

// "Samenvoegen gegevens voor prestatie-overzichten": the dated flights on
// the left, the chosen ones on the right, and the merge of the chosen
// flights into the performance table of the current mode. Every showing
// starts with all flights on the left. The merge shows which flight it
// computes and can be stopped between two flights.
class TfmPresOvSamenvoegen : public QDialog, private ProgressSink
{
    Q_OBJECT
public:
    explicit TfmPresOvSamenvoegen(AppContext &context, QWidget *parent = nullptr);

    PrestatieSamenvoeging &samenvoeging() { return m_samenvoeging; }
    bool IsBezig() const { return m_bezig; }
    // Closing during a merge stops it after the flight being computed.
    void reject() override;

    QListWidget *ListBox1;
    QListWidget *ListBox2;
    QPushButton *bbSelect;
    QPushButton *bbUnselect;
    QPushButton *bbSelectAll;
    QPushButton *bbUnselectAll;
    QPushButton *bbSamenvoegen;
    QPushButton *bbStoppen;
    QProgressBar *pbVoortgang;
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void VulVluchten();
    void toonLijsten();
    void bbSamenvoegenClick();

    void status(const QString &text) override;
    void progress(qint64 done, qint64 total) override;
    bool cancelled() const override { return m_stoppen; }

    AppContext &m_ctx;
    Vluchtkeuze m_keuze;
    PrestatieSamenvoeging m_samenvoeging;
    bool m_bezig = false;
    bool m_stoppen = false;
    QElapsedTimer m_getekend; // since the status bar was last drawn
};
