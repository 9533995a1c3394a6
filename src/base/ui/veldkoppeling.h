#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class Field;
class MessageService;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class Table;

// Ties the controls of a record dialog to the fields of a table's current
// row, as the forms' data-aware controls did: what the user types goes into
// the row at once (the row is put in edit state first), and Toon shows the
// row again after the program changed it. Posting and cancelling stay with
// the dialog.
class VeldKoppelingen : public QObject
{
    Q_OBJECT
public:
    VeldKoppelingen(Table &table, MessageService &messages, QObject *parent = nullptr);

    // A text or number field; hoofdletters turns typed letters into capitals.
    void koppel(QLineEdit *edit, const QString &field, bool hoofdletters = false);
    // A text edited through an input mask ("00:00:00,0"): only the letters
    // and digits typed are stored, the mask's separators are not.
    void koppelMasker(QLineEdit *edit, const QString &field, const QString &masker);
    // An editable list: the choice or the typed text goes into the field.
    void koppel(QComboBox *combo, const QString &field);
    void koppel(QCheckBox *box, const QString &field);
    // Radio buttons: the button's id in the group is the field's value.
    void koppel(QButtonGroup *group, const QString &field);
    // Shown only (a calculated field, say).
    void koppel(QLabel *label, const QString &field);

    // Shows the current row's values in every control.
    void Toon();

    // Puts the row in edit state unless it is being edited or inserted.
    void Bewerk();

Q_SIGNALS:
    // The user changed a field (after it was stored in the row).
    void gewijzigd(const QString &field);

private:
    struct Koppeling
    {
        QWidget *widget = nullptr;
        QButtonGroup *group = nullptr;
        QString field;
        std::function<void()> toon;
    };
    void zet(const QString &field, const QString &text);
    void zet(const QString &field, const std::function<void(Field &)> &setter);

    Table &m_table;
    MessageService &m_messages;
    QList<Koppeling> m_koppelingen;
    bool m_tonen = false;
};
