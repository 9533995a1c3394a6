#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

// How the windows of a program open, for every dialog alike (those added
// later too), installed on the application object by each program:
// - a window is at least as wide as its whole title needs;
// - a dialog shown for the first time opens centred over the window that
//   opened it (the dialog the user was in, else the active window, else its
//   parent);
// - a dialog shown again opens at the size and place it had when it was last
//   closed in this run, also when it is made anew for each showing or its
//   contents changed in between (larger only where they want more room, and
//   back to its own size once they want less); a maximised one stays
//   maximised; each kind of dialog keeps its own: its class and name, and
//   for one without a name its title as well;
// - a dialog is never larger than the screen it opens on, frame included,
//   as far as its least size allows, and lies on that screen whole;
// - when a dialog closes (a message box too), the window it opened over is
//   the active window again, with the keyboard focus where it was: a window
//   system does not always hand the activation back, and then no window of
//   the program would take a key.
// Qt's message boxes size themselves to their text and are left alone. No
// event is kept from the window or from other filters.
class Vensterbeheer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A dialog whose own show handler is still to fill it, with the place
    // it had before that handler ran.
    struct Wachtend
    {
        QPointer<QWidget> dialoog;
        QPoint plaats;
    };

    void wachtOpVullen(QWidget *dialoog);
    void naHetVullen(const QObject *systeemvenster);
    void vergeetWachtend(const QObject *dialoog);
    void plaats(QWidget *venster);
    void onthoud(const QWidget *dialoog);
    void noteerOpener(QWidget *dialoog);
    void keerTerug(const QObject *dialoog);

    // The window a dialog shown now opened over, and the widget that had the
    // focus there.
    struct Opener
    {
        QPointer<QWidget> venster;
        QPointer<QWidget> focus;
    };

    QHash<QString, QRect> m_plaatsen;
    QList<Wachtend> m_wachtend;
    QHash<const QObject *, Opener> m_openers;
};
