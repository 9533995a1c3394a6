#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QListWidget;
class QPushButton;

// "Selecteer ringnummer": offers lines that the caller made and says which
// one was chosen. It knows nothing of rings: the basketing list fills it
// with the loft-list rings that match a short ring entry. Every showing
// starts on the first line, with a beep; OK, Enter or a double click choose.
class TfmRingSelect : public QDialog
{
    Q_OBJECT
public:
    explicit TfmRingSelect(QWidget *parent = nullptr);

    // Shows the lines; the chosen line's index, nothing when the dialog was
    // closed otherwise.
    std::optional<int> Kies(const QStringList &regels);

    QListWidget *ListBox1;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;
};
