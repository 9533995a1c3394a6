#pragma once

#include <QDialog>

#include <array>

struct AppContext;
class QCheckBox;
class QLabel;
class QPushButton;

// The selection flags of all rings of one member switched on or off at
// once. Made once and kept: the ticks and the choice stay between showings.
// Closing the window is the cancel.
class TfmOnderhoudRingSelecties : public QDialog
{
    Q_OBJECT
public:
    explicit TfmOnderhoudRingSelecties(AppContext &context, QWidget *parent = nullptr);

    // True after "Aanzetten", false after "Uitzetten".
    bool GetAanzetten() const { return m_aanzetten; }
    // The ticked boxes, [0] for S1.
    std::array<bool, 10> GetAangevinkt() const;

    QLabel *lbLidnummer;
    QLabel *lbNaam;
    std::array<QCheckBox *, 10> cbHokSelectie;
    QCheckBox *cbAlleVelden;
    QPushButton *bbVeldenAanzetten;
    QPushButton *bbVeldenUitzetten;

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
    bool m_aanzetten = false;
};
