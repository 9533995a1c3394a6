#pragma once

#include "frame/appcontext.h"

#include <QDialog>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QStringList>

struct Beveiliging;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class ProgressSink;
class QPushButton;
class QStatusBar;
class QTreeView;

// A path under the folder list may be far longer than the dialog is wide:
// the label takes the width the dialog gives it and shortens the path in
// the middle, so that its start and its end (the folder chosen) stay in
// sight; what stands before and after it (the archive's name and date)
// stays whole. The path shows through Zichtbaar, so that the label stays one
// line and a folder's name shows every character; it is never cut inside an
// escape. Its text stays whole, and shows whole as the tooltip when it was
// shortened.
class PadLabel : public QLabel
{
public:
    explicit PadLabel(QWidget *parent);
    // The text: voor, pad and na in a row, pad the part to shorten.
    void toon(const QString &voor, const QString &pad = {}, const QString &na = {});
    // The text as it shows in the label's width.
    QString getoond() const { return kort(contentsRect().width()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The text as it is shown in the width given.
    QString kort(int breedte) const;

    QString m_voor;
    QStringList m_pad; // as Zichtbaar shows it, a piece a character
    QString m_na;
};

// What the backup and the restore dialog share: a drive list and a folder
// list to choose the folder of "Korvel.bck", the whole path of the folder
// chosen, two buttons and a status bar. Both open on the folder that either
// used last (the nearest folder above it where it is gone, the user's home
// folder the first time or where only a root is left), chosen and in the
// middle of the list, and keep the folder they used for the next time.
class TBeveiligingsmap : public QDialog
{
    Q_OBJECT
public:
    // The folder chosen in the folder list (the drive's root when none is).
    QString GekozenMap() const;
    // Chooses a folder in the lists, as the user would, and shows it in the
    // middle of the folder list.
    void KiesMap(const QString &map);

    QGroupBox *GroupBox1;
    QComboBox *DriveComboBox1;
    QTreeView *DirectoryListBox1;
    PadLabel *lbMap;
    QPushButton *bbStart;
    QPushButton *BitBtn1;
    QStatusBar *StatusBar1;

protected:
    TBeveiligingsmap(AppContext &context, const QString &naam, const QString &titel, const QString &groep,
                     const QString &knop, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    virtual void Start() = 0;
    // Runs the backup or restore on the archive of the chosen folder with
    // the hourglass and the status text, the data folder's tables closed;
    // its outcome tells the files it took. Returns the error text, empty
    // when it succeeded.
    template <class Uitkomst>
    QString Werk(Uitkomst (*werk)(const QString &archief, ProgressSink &voortgang), Uitkomst &uitkomst);
    // The folder chosen is shown; a dialog adds what it shows of it.
    virtual void MapGekozen();

    AppContext &m_ctx;

private:
    void kiesDrive(int index);

    QFileSystemModel *m_mappen;
    // The folder chosen for the user, kept in the middle of the list while
    // the list is read.
    QPersistentModelIndex m_inHetMidden;
};

// "Maken beveiliging": packs everything below "Data" into "Korvel.bck" in the
// chosen folder.
class TfmBackup : public TBeveiligingsmap
{
    Q_OBJECT
public:
    explicit TfmBackup(AppContext &context, QWidget *parent = nullptr);
    QPushButton *bbStartBeveiligen;

protected:
    void Start() override;
};

// "Terugzetten beveiligde bestanden": puts the files of "Korvel.bck" from the
// chosen folder back into "Data".
class TfmRestore : public TBeveiligingsmap
{
    Q_OBJECT
public:
    explicit TfmRestore(AppContext &context, QWidget *parent = nullptr);
    QPushButton *bbStartRestore;
    // The archive that "Start terugzetten" reads, with its date, or that the
    // folder holds none, or none that can be restored.
    PadLabel *lbArchief;

protected:
    void Start() override;
    void MapGekozen() override;

private:
    void toonArchief(const Beveiliging &beveiliging);
    // " van " and the date the backup was made; empty when it is unknown.
    static QString van(const Beveiliging &beveiliging);
    // Asks, naming the archive and its date, whether what was entered since
    // may be replaced ("Nee" the default).
    bool Bevestigd(const Beveiliging &beveiliging);
};
