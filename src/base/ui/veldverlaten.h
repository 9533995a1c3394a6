#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// The checks a record dialog runs when the user leaves a field, as the
// forms' exit handlers: a check that refuses puts the focus back into its
// field. The check runs once the focus has moved on (so its message box does
// not interrupt the focus change). When the focus goes to the dialog's OK
// button the check is left to OK, which calls Verlaat first; when it goes to
// a cancel button no check runs. A field reached by the keyboard that the
// check fills or shows again has its text selected, as Tab leaves it.
class VeldVerlaten : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // check returns false when the value is refused.
    void bij(QWidget *veld, std::function<bool()> check);
    // The focus moving to this button leaves the check to Verlaat.
    void okKnop(QWidget *knop) { m_ok << knop; }
    // The focus moving to this button runs no check.
    void annuleerKnop(QWidget *knop) { m_annuleer << knop; }

    // For OK: runs the check of the field the user was in, when it has not
    // run yet. False when it refused (the focus is then back in the field).
    bool Verlaat();
    // Forgets the field the user was in (a dialog shown again).
    void Vergeet()
    {
        m_open = nullptr;
        m_wachtend.clear();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Veld
    {
        QWidget *widget;
        std::function<bool()> check;
    };
    const Veld *zoek(QObject *widget) const;
    // metToetsen: the focus left the field by Tab, Backtab or a shortcut.
    bool voerUit(const Veld &veld, bool metToetsen);

    QList<Veld> m_velden;
    QList<QWidget *> m_ok;
    QList<QWidget *> m_annuleer;
    QWidget *m_open = nullptr;   // has or had the focus, its check not yet run
    QList<QWidget *> m_wachtend; // left, their checks about to run
};
