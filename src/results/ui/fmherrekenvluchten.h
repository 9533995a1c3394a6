#pragma once

#include "base/messages.h"
#include "results/herreken.h"

#include <QDialog>

struct AppContext;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// "Herreken alle vluchten": computes every dated flight again in one run,
// with a log of the flights whose computation reported problems. The run
// shows which flight it computes and can be stopped between two flights.
class TfmHerrekenVluchten : public QDialog, private ProgressSink
{
    Q_OBJECT
public:
    explicit TfmHerrekenVluchten(AppContext &context, QWidget *parent = nullptr);

    HerrekenVluchten &herreken() { return m_herreken; }
    void bbStartRekenenClick();
    bool IsBezig() const { return m_bezig; }
    // Closing during a run stops it after the flight being computed.
    void reject() override;

    QPlainTextEdit *RichEdit1;
    QPushButton *bbStartRekenen;
    QPushButton *bbStoppen;
    QStatusBar *StatusBar1;

private:
    void status(const QString &text) override;
    void progress(qint64, qint64) override {}
    bool cancelled() const override { return m_stoppen; }

    AppContext &m_ctx;
    HerrekenVluchten m_herreken;
    bool m_bezig = false;
    bool m_stoppen = false;
};
