/*
 * Connects edits, combo boxes, check boxes, button groups and labels to fields of a table's
 * current row, in both directions. Each koppel call adds an entry with a closure that shows the
 * field, and for controls that take input also connects a signal that ends in zet. Storing goes
 * through zet, which puts the row in edit state, sets the field and refreshes the labels; Toon
 * runs the closures to fill the controls again. The flag m_tonen keeps values being shown from
 * being stored as if typed. Table and controls are held by reference or plain pointer, so they
 * must still exist whenever a closure runs.
 */
#include "base/ui/veldkoppeling.h"

#include "base/messages.h"
#include "base/table.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

bool isGetal(FieldType type)
{
    return type == FieldType::SmallInt || type == FieldType::Integer;
}

} // namespace

VeldKoppelingen::VeldKoppelingen(Table &table, MessageService &messages, QObject *parent)
    : QObject(parent), m_table(table), m_messages(messages)
{}

void VeldKoppelingen::Bewerk()
{
    // A row already being edited or inserted is left alone, so each further keystroke goes into
    // the same pending change.
    if (m_table.state() != Table::State::Edit && m_table.state() != Table::State::Insert)
        m_table.edit();
}

void VeldKoppelingen::zet(const QString &field, const QString &text)
{
    // Emptying a number or other non-text field makes it null; a text or memo field gets the empty
    // string instead.
    zet(field, [&text](Field &f) {
        if (text.isEmpty() && f.type() != FieldType::Text && f.type() != FieldType::Memo)
            f.clear();
        else
            f.setAsString(text);
    });
}

void VeldKoppelingen::zet(const QString &field, const std::function<void(Field &)> &setter)
{
    if (m_tonen)
        return;
    try {
        Bewerk();
        Field f = m_table.field(field);
        setter(f);
    } catch (const KorvelError &e) {
        // A refused value is reported first, then the controls go back to what the row holds;
        // gewijzigd is not sent.
        ToonFout(m_messages, e);
        Toon();
        return;
    }
    // Calculated fields follow what was typed.
    m_tonen = true;
    // Just the labels are refreshed: setting the text of the edit being typed in would move its
    // cursor to the end.
    for (const Koppeling &k : std::as_const(m_koppelingen))
        if (qobject_cast<QLabel *>(k.widget))
            k.toon();
    m_tonen = false;
    // The flag is down again by now, so a listener that changes an editable combo's text gets that
    // stored too.
    Q_EMIT gewijzigd(field);
}

void VeldKoppelingen::koppel(QLineEdit *edit, const QString &field, bool hoofdletters)
{
    const int pos = m_table.fieldIndex(field);
    if (pos >= 0) {
        const FieldDef &def = m_table.fields()[pos];
        if (def.type == FieldType::Text && def.size > 0)
            edit->setMaxLength(def.size);
        // The pattern also accepts empty text, so a number can be erased; zet then stores null.
        if (isGetal(def.type))
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
    }
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field, hoofdletters](const QString &text) {
        QString waarde = text;
        if (hoofdletters && waarde != waarde.toUpper()) {
            const int cursor = edit->cursorPosition();
            waarde = waarde.toUpper();
            // setText does not send textEdited, so this does not come back here, but it does put
            // the cursor at the end; hence the saved position.
            edit->setText(waarde);
            edit->setCursorPosition(cursor);
        }
        zet(field, waarde);
    });
    m_koppelingen.append({edit, nullptr, field,
                          [this, edit, field]() { edit->setText(m_table.isOpen() ? m_table.str(field) : QString()); }});
}

void VeldKoppelingen::koppelMasker(QLineEdit *edit, const QString &field, const QString &masker)
{
    edit->setInputMask(masker);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
        QString waarde;
        // With the mask 00:00:00,0 the text 12:34:56,7 is stored as 1234567.
        for (const QChar c : text)
            if (c.isLetterOrNumber())
                waarde += c;
        zet(field, waarde);
    });
    m_koppelingen.append({edit, nullptr, field,
                          [this, edit, field]() { edit->setText(m_table.isOpen() ? m_table.str(field) : QString()); }});
}

void VeldKoppelingen::koppel(QComboBox *combo, const QString &field)
{
    const int pos = m_table.fieldIndex(field);
    // Only an editable combo has a line edit; a fixed list needs no length limit.
    if (combo->lineEdit() && pos >= 0 && m_table.fields()[pos].size > 0)
        combo->lineEdit()->setMaxLength(m_table.fields()[pos].size);
    // Typing, completing and choosing all change the edit text.
    if (combo->isEditable())
        connect(combo, &QComboBox::editTextChanged, this, [this, field](const QString &text) { zet(field, text); });
    else
        connect(combo, &QComboBox::activated, this,
                [this, combo, field](int index) { zet(field, combo->itemText(index)); });
    m_koppelingen.append({combo, nullptr, field, [this, combo, field]() {
                              const QString text = m_table.isOpen() ? m_table.str(field) : QString();
                              // A value that is not in the list gives -1, so no item is chosen; an
                              // editable combo still shows the value through its edit text.
                              const int index = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
                              combo->setCurrentIndex(index);
                              if (combo->isEditable())
                                  combo->setEditText(text);
                          }});
}

void VeldKoppelingen::koppel(QCheckBox *box, const QString &field)
{
    connect(box, &QCheckBox::clicked, this,
            [this, field](bool checked) { zet(field, [checked](Field &f) { f.setAsBoolean(checked); }); });
    m_koppelingen.append(
        {box, nullptr, field, [this, box, field]() { box->setChecked(m_table.isOpen() && m_table.boolean(field)); }});
}

void VeldKoppelingen::koppel(QButtonGroup *group, const QString &field)
{
    connect(group, &QButtonGroup::idClicked, this,
            [this, field](int id) { zet(field, [id](Field &f) { f.setAsInteger(id); }); });
    m_koppelingen.append({nullptr, group, field, [this, group, field]() {
                              // The button is found by its id, so a null field, a closed table or
                              // a value without a button ends in the branch that clears the group.
                              const bool exclusive = group->exclusive();
                              QAbstractButton *button = m_table.isOpen() && !m_table.field(field).isNull()
                                                            ? group->button(m_table.integer(field))
                                                            : nullptr;
                              if (button) {
                                  button->setChecked(true);
                              } else {
                                  // No value: no button chosen.
                                  group->setExclusive(false);
                                  // An exclusive group does not let its checked button be
                                  // unchecked, so exclusivity is lifted for the loop and put back
                                  // afterwards.
                                  for (QAbstractButton *b : group->buttons())
                                      b->setChecked(false);
                                  group->setExclusive(exclusive);
                              }
                          }});
}

void VeldKoppelingen::koppel(QLabel *label, const QString &field)
{
    // Plain text keeps a value containing markup characters from being shown as rich text.
    label->setTextFormat(Qt::PlainText);
    m_koppelingen.append({label, nullptr, field, [this, label, field]() {
                              label->setText(m_table.isOpen() ? m_table.str(field) : QString());
                          }});
}

void VeldKoppelingen::Toon()
{
    // The old value is put back at the end, so a call made while values are already being shown
    // does not lift the guard early.
    const bool was = m_tonen;
    m_tonen = true;
    for (const Koppeling &k : std::as_const(m_koppelingen)) {
        // An entry for a button group has no widget, so the group itself is silenced.
        QObject *blocked = k.group ? static_cast<QObject *>(k.group) : k.widget;
        const bool oud = blocked->blockSignals(true);
        k.toon();
        blocked->blockSignals(oud);
    }
    m_tonen = was;
}
