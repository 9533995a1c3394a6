#pragma once

#include <QDialog>

#include <functional>

class MessageService;
class QCheckBox;
class QPushButton;

// The warning at the first start of a season that flights of an earlier
// season are still present; it offers the season closing.
class TfmOudeVluchten : public QDialog
{
    Q_OBJECT
public:
    TfmOudeVluchten(MessageService &messages, QWidget *parent = nullptr);

    // Shows the season closing; set by the main window.
    void setSeizoensafsluiting(std::function<void()> show) { m_seizoensafsluiting = std::move(show); }

    QCheckBox *chkMeldingUitschakelen;
    QPushButton *bbOK;
    QPushButton *bbSeizoensafsluiting;

protected:
    void done(int result) override;

private:
    void bbSeizoensafsluitingClick();

    MessageService &m_messages;
    std::function<void()> m_seizoensafsluiting;
};
