// The table object: its address and structure, its fields and their
// conversions, and the order and selection of its rows.
#include "base/tableintern.h"

#include "base/cp1252.h"
#include "base/numberformat.h"
#include "base/paths.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>

using namespace TableIntern;

namespace {

// A name with any suffix stays as it is: "klant" becomes "klant.db", "klant.dat" does not change.
// An empty name becomes ".db".
QString withExtension(const QString &fileName)
{
    if (fileName.isEmpty() || QFileInfo(fileName).suffix().isEmpty())
        return fileName + QLatin1String(".db");
    return fileName;
}

// A whole number for a field of a whole-number type: refused outside the
// type's range.
void requireInRange(const FieldDef &f, qlonglong v)
{
    if (!inWholeNumberRange(f.type, v))
        throw TableError(QStringLiteral("Waarde %1 valt buiten het bereik van veld %2.").arg(QString::number(v), f.name));
}

} // namespace

Table::Table() = default;

Table::Table(const QString &folder, const QString &fileName, const TableDef &definition)
    : m_folder(folder), m_fileName(withExtension(fileName)), m_definition(definition)
{
    // Makes the fields of the definition known at once, so that they can be looked up before the
    // table is opened.
    rebuildClosedFields();
}

Table::~Table()
{
    if (isOpen()) {
        // An exception that leaves a destructor ends the program, so a failing close is swallowed
        // here. The prepared statements are cleared in either case.
        try {
            close();
        } catch (...) {}
    }
    clearPrepared();
}

void Table::setFolder(const QString &folder)
{
    requireClosed("de map te wijzigen");
    m_folder = folder;
}

void Table::setFileName(const QString &fileName)
{
    requireClosed("de naam te wijzigen");
    m_fileName = withExtension(fileName);
}

QString Table::filePath() const
{
    return resolveIgnoringCase(m_folder, m_fileName);
}

void Table::setDefinition(const TableDef &definition)
{
    requireClosed("de structuur te wijzigen");
    m_definition = definition;
    rebuildClosedFields();
}

// Calculated fields stand behind the data fields, in the order in which they were added: field
// number m_dataFieldCount + k belongs to m_calculated[k]. Both lists must therefore grow together.
void Table::addCalculatedField(const FieldDef &field, Compute compute)
{
    m_calculated.append({field, std::move(compute)});
    if (!isOpen())
        rebuildClosedFields();
    else {
        // On an open table the field is appended, which leaves existing positions valid. The name
        // lookups are emptied because they can hold an earlier "not found" for this name.
        m_fields.append(field);
        m_fieldPos.clear();
        m_lastName.clear();
    }
}

// Kept under the lower-case name and apart from the field list, so it can be set before the field
// exists and survives a new definition.
void Table::setFieldDisplay(const QString &field, const FieldDisplay &display)
{
    m_display.insert(field.toLower(), display);
}

FieldDisplay Table::fieldDisplay(const QString &field) const
{
    return m_display.value(field.toLower());
}

// One check per field: a later one replaces the earlier. It sees the normalized value, not the one
// the caller passed, and is skipped for null. A single check on any field sends all setting of
// texts and whole numbers through the slower setFieldValue.
void Table::addFieldCheck(const QString &field, std::function<bool(const QVariant &)> accept, const QString &message)
{
    m_checks.insert(field.toLower(), {std::move(accept), message});
}

void Table::rebuildClosedFields()
{
    // The cached order holds field positions, which the new list can shift.
    resetOrder();
    m_fields = m_definition.fields;
    // Has to be taken before the calculated fields are added, since it marks the border between
    // the two kinds.
    m_dataFieldCount = int(m_fields.size());
    for (const Calculated &c : m_calculated)
        m_fields.append(c.def);
    m_fieldPos.clear();
    m_lastName.clear();
}

void Table::requireOpen(const char *what) const
{
    if (!isOpen())
        throw TableError(QStringLiteral("Tabel \"%1\" is niet geopend (%2).").arg(m_fileName, QString::fromLatin1(what)));
}

void Table::requireClosed(const char *what) const
{
    if (isOpen())
        throw TableError(
            QStringLiteral("Tabel \"%1\" moet gesloten zijn om %2.").arg(m_fileName, QString::fromLatin1(what)));
}

// ----- fields --------------------------------------------------------------

const QList<FieldDef> &Table::fields() const
{
    return m_fields;
}

int Table::fieldCount() const
{
    return int(m_fields.size());
}

// Returns the position of a field, or -1 for an unknown name, whatever the case of its letters.
// Although const, it rewrites the cached name and map, so two threads must not look up fields in
// one table at the same time.
int Table::fieldIndex(const QString &name) const
{
    // The rules of a table ask for the same field row after row: the name
    // asked last is answered without hashing.
    if (!m_lastName.isNull() && name.size() == m_lastName.size() &&
        (name.constData() == m_lastName.constData() || name == m_lastName))
        return m_lastIndex;
    // Names as written are found at once; other spellings through the
    // lower-case entries.
    if (m_fieldPos.isEmpty()) {
        // The map is filled at the first lookup after the fields changed. "Naam" gets the entries
        // "Naam" and "naam", so "NAAM" is found through its lower-case form. Where two fields
        // share a name, the later one takes the entry.
        for (int i = 0; i < m_fields.size(); ++i) {
            m_fieldPos.insert(m_fields[i].name, i);
            m_fieldPos.insert(m_fields[i].name.toLower(), i);
        }
    }
    const auto it = m_fieldPos.constFind(name);
    const int index = it != m_fieldPos.constEnd() ? *it : m_fieldPos.value(name.toLower(), -1);
    // The copy shares its characters with the caller's string, so a repeated call with that same
    // string is recognised by the pointer alone. A failed lookup is remembered too, as -1.
    m_lastName = name;
    m_lastIndex = index;
    return index;
}

// Packs field positions into a mask: the fields at 0 and 3 give 1 + 8 = 9. A field at position 64
// or higher does not fit and is refused like an unknown one.
quint64 Table::fieldBits(const QStringList &names) const
{
    quint64 bits = 0;
    for (const QString &name : names) {
        const int i = fieldIndex(name);
        if (i < 0 || i >= 64)
            throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\" om te lezen.").arg(m_fileName, name));
        bits |= quint64(1) << i;
    }
    return bits;
}

bool Table::hasField(const QString &name) const
{
    return fieldIndex(name) >= 0;
}

// The Field returned keeps the table and a position, not a value, so it must not outlive the table
// and reads whatever row the table stands on when it is asked.
Field Table::field(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(m_fileName, name));
    return Field(this, i);
}

// Chooses where the value comes from: a calculation, the edits laid over the row, the row being
// inserted, or the current row. Without a row the result is an invalid QVariant.
QVariant Table::fieldValue(int index) const
{
    // A detail read after its master moved shows the new master's rows.
    if (m_master && m_state == State::Browse)
        const_cast<Table *>(this)->syncMaster();
    // Tested before the state, so a calculated field works while a row is edited as well. Its
    // function reads its source fields from this table, and thus sees values that are not posted
    // yet.
    if (index >= m_dataFieldCount) {
        const Calculated &c = m_calculated[index - m_dataFieldCount];
        return c.compute ? c.compute(*this) : QVariant();
    }
    if (m_state == State::Edit)
        return editValue(index);
    // A stale field still holds the value object of an earlier row, kept for reuse by putValueAs;
    // until it is set it must read as blank.
    if (m_state == State::Insert)
        return isStale(index) ? blankValue(index) : m_editRow.value(index);
    if (!m_hasRow)
        return {};
    return m_current.value(index);
}

// The steps before putValue can all throw, so a refused value leaves the row as it was.
// Normalizing comes first because the text test and the field's check judge the value in the form
// in which it is stored.
void Table::setFieldValue(int index, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw TableError(QStringLiteral("Tabel \"%1\" staat niet in bewerkmodus.").arg(m_fileName));
    if (index >= m_dataFieldCount)
        throw TableError(
            QStringLiteral("Veld \"%1\" is berekend en kan niet worden gewijzigd.").arg(m_fields[index].name));
    QVariant normalized = normalizeValue(index, value);
    if (m_lineTextOnly && m_fields[index].type == FieldType::Text && normalized.typeId() == QMetaType::QString) {
        const QString refusal = lineTextRefusal(m_fields[index].name,
                                                *static_cast<const QString *>(normalized.constData()));
        if (!refusal.isEmpty())
            throw TableError(refusal);
    }
    if (!m_checks.isEmpty()) {
        auto it = m_checks.constFind(m_fields[index].name.toLower());
        if (it != m_checks.constEnd() && !normalized.isNull() && !it->accept(normalized))
            throw TableError(it->message);
    }
    putValue(index, std::move(normalized));
}

// Gives the value set in this edit, else the one in the row as read. The reference points into
// m_edits or m_current and must not be kept across a change of either.
const QVariant &Table::editValue(int index) const
{
    // Fields 0 to 63 have a bit of their own. Those beyond share one flag, which says just that
    // one of them changed, so the search below can find nothing and falls through to the row as
    // read.
    if (index < 64 ? (m_changed & (quint64(1) << index)) : m_changedBeyond) {
        for (qsizetype i = m_edits.size() - 1; i >= 0; --i)
            if (m_edits[i].first == index)
                return m_edits[i].second;
    }
    static const QVariant none;
    return index < m_current.size() ? m_current.at(index) : none;
}

// Stores a value that is already normalized. A caller must have checked the state: anything other
// than Insert is treated as an edit.
void Table::putValue(int index, QVariant &&value)
{
    if (m_state == State::Insert) {
        m_editRow[index] = std::move(value);
        if (index < 64)
            m_staleFields &= ~(quint64(1) << index);
    } else {
        // An edit keeps the row as read and lays the fields set over it.
        bool found = false;
        // Replacing an existing entry keeps one entry per field, however often it is set. The
        // search is skipped when the mark says that the field was not set before.
        if (index < 64 ? (m_changed & (quint64(1) << index)) : m_changedBeyond) {
            for (auto &edit : m_edits) {
                if (edit.first == index) {
                    edit.second = std::move(value);
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            m_edits.append({index, std::move(value)});
    }
    markChanged(index);
    // Detail tables compare this number in syncMaster, so a value typed into a master field makes
    // them look at their link again, before the row is posted.
    ++m_rowSerial;
}

template <typename T>
void Table::putValueAs(int index, const T &value)
{
    // In an insert the field's value object is kept and given the value when
    // it holds one of the type already (the row before's, or the blank
    // text): bulk work sets the same fields row after row.
    if (m_state != State::Insert) {
        putValue(index, QVariant::fromValue(value));
        return;
    }
    QVariant &slot = m_editRow[index];
    // Writing into the existing object saves building a new QVariant for each field of each row.
    if (slot.typeId() == qMetaTypeId<T>())
        *static_cast<T *>(slot.data()) = value;
    else
        slot = QVariant::fromValue(value);
    // Needed even when the old and new value are equal: while the bit stands, fieldValue reports
    // the field as blank.
    if (index < 64)
        m_staleFields &= ~(quint64(1) << index);
    markChanged(index);
    ++m_rowSerial;
}

void Table::setFieldText(int index, const QString &text)
{
    // The common case of bulk work, a text into a text field, without the
    // round through a QVariant; everything else goes the general way.
    const FieldDef &f = m_fields.at(index);
    // Errors are left to setFieldValue: a wrong state or a calculated field takes that way and
    // gets its message there.
    if (f.type != FieldType::Text || index >= m_dataFieldCount || !m_checks.isEmpty() ||
        (m_state != State::Edit && m_state != State::Insert)) {
        setFieldValue(index, text);
        return;
    }
    const QStringView v = keptText(text, f.size);
    // Repeats the refusal of setFieldValue, which this shorter way does not pass through.
    if (m_lineTextOnly) {
        const QString refusal = lineTextRefusal(f.name, v);
        if (!refusal.isEmpty())
            throw TableError(refusal);
    }
    // A text kept whole is stored as the caller's QString and shares its characters; a shortened
    // one needs a string of its own, since a view owns nothing.
    if (v.isEmpty())
        putValueAs(index, emptyText());
    else if (v.size() == text.size())
        putValueAs(index, text);
    else
        putValueAs(index, v.toString());
}

// Stores a qlonglong, the type normalizeValue gives these fields too, so readers such as
// integerOfValue meet one type whichever way the value came in.
void Table::setFieldInteger(int index, qlonglong value)
{
    // A whole number into a whole-number field, the common case of bulk
    // work, without the general conversion.
    const FieldDef &f = m_fields.at(index);
    if ((f.type != FieldType::SmallInt && f.type != FieldType::Integer) || index >= m_dataFieldCount ||
        !m_checks.isEmpty() || (m_state != State::Edit && m_state != State::Insert)) {
        setFieldValue(index, value);
        return;
    }
    // The range test of normalizeValue is bypassed here and has to be made separately.
    requireInRange(f, value);
    putValueAs(index, value);
}

QVariant Table::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(m_fileName, name));
    return fieldValue(i);
}

QString Table::str(const QString &name) const
{
    // Field works on a table that is not const, but asString merely reads through it. The three
    // readers below do the same.
    return const_cast<Table *>(this)->field(name).asString();
}

int Table::integer(const QString &name) const
{
    return const_cast<Table *>(this)->field(name).asInteger();
}

double Table::number(const QString &name) const
{
    return const_cast<Table *>(this)->field(name).asFloat();
}

bool Table::boolean(const QString &name) const
{
    return const_cast<Table *>(this)->field(name).asBoolean();
}

void Table::setValue(const QString &name, const QVariant &value)
{
    field(name).setValue(value);
}

// Brings a value into the one form in which its field type is stored: texts as QString, whole
// numbers and logicals as qlonglong, floats as double, dates and times as fixed-format text.
// Searches, ranges and filters use it as well, so that they compare like with like. It throws a
// TableError for what does not convert.
QVariant Table::normalizeValue(int index, const QVariant &value) const
{
    const FieldDef &f = m_fields[index];
    auto bad = [&](const QString &text) {
        return TableError(QStringLiteral("'%1' is geen geldige waarde voor veld %2.").arg(text, f.name));
    };
    if (isTextType(f.type)) {
        // A text field is not given a null for a missing value but the empty text.
        if (value.typeId() == QMetaType::UnknownType)
            return emptyText();
        QString s;
        if (value.typeId() == QMetaType::QString)
            s = *static_cast<const QString *>(value.constData());
        else if (value.typeId() == QMetaType::Double)
            s = formatFloat(value.toDouble());
        else if (value.typeId() == QMetaType::Bool)
            s = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (value.isNull())
            return emptyText();
        else
            s = value.toString();
        // Cut first, then trimmed: in a field of size 5 "Jan  de Wit" is cut to "Jan  " and stored
        // as "Jan". The other order would leave blanks at the end. A memo is neither cut nor
        // trimmed.
        if (f.type == FieldType::Text && f.size > 0 && s.size() > f.size)
            s.truncate(wholeCharsLength(s, f.size));
        if (f.type != FieldType::Text)
            return s.isNull() ? emptyText() : s;
        return trimTrailingBlanks(s);
    }
    if (value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    // Blank text in a field that is not text means no value, not an error.
    if (isText && text.trimmed().isEmpty())
        return {};
    switch (f.type) {
    case FieldType::SmallInt:
    case FieldType::Integer: {
        qlonglong v = 0;
        if (isText) {
            bool ok = false;
            v = text.trimmed().toLongLong(&ok);
            if (!ok)
                throw bad(text);
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            // A floating value is rounded, so 2.5 is stored as 3, while the text "2.5" is refused
            // because it is not a whole number.
            v = qRound64(value.toDouble());
        } else {
            bool ok = false;
            v = value.toLongLong(&ok);
            if (!ok)
                throw bad(value.toString());
        }
        // Comes after every conversion, so a rounded value is tested in the form that is stored.
        requireInRange(f, v);
        return v;
    }
    case FieldType::Float: {
        double d = 0;
        if (isText) {
            if (!parseFloat(text, d))
                throw bad(text);
        } else {
            bool ok = false;
            d = value.toDouble(&ok);
            if (!ok)
                throw bad(value.toString());
        }
        return d;
    }
    case FieldType::Logical: {
        if (isText) {
            bool b = false;
            if (!parseBool(text, b))
                throw bad(text);
            // Logicals are stored as 0 or 1, which textOfValue and asBoolean read back as a
            // number.
            return qlonglong(b ? 1 : 0);
        }
        return qlonglong(value.toBool() ? 1 : 0);
    }
    case FieldType::Date: {
        // Besides text a QDate is the one type accepted; a QDateTime stays an invalid date here
        // and is refused.
        QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
        if (isText) {
            // Day-month-year is tried first, then the ISO form. The ISO form is stored because its
            // text order is the order of the dates, which comparisons in SQL rely on.
            d = QDate::fromString(text.trimmed(), QStringLiteral("dd-MM-yyyy"));
            if (!d.isValid())
                d = QDate::fromString(text.trimmed(), Qt::ISODate);
        }
        if (!d.isValid())
            throw bad(value.toString());
        return d.toString(Qt::ISODate);
    }
    case FieldType::Time: {
        QTime t = value.typeId() == QMetaType::QTime ? value.toTime() : QTime();
        if (isText) {
            // Seconds may be left out: "08:30" is stored as "08:30:00".
            t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm:ss"));
            if (!t.isValid())
                t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
        }
        if (!t.isValid())
            throw bad(value.toString());
        return t.toString(QStringLiteral("HH:mm:ss"));
    }
    default:
        return value;
    }
}

// ----- Field -----------------------------------------------------------------

const QString &Field::name() const
{
    return m_table->m_fields[m_index].name;
}
FieldType Field::type() const
{
    return m_table->m_fields[m_index].type;
}
int Field::size() const
{
    return m_table->m_fields[m_index].size;
}
bool Field::isCalculated() const
{
    return m_index >= m_table->m_dataFieldCount;
}
QVariant Field::value() const
{
    return m_table->fieldValue(m_index);
}

// For text and memo fields an empty text counts as null, in line with normalizeValue, which stores
// a missing text as empty.
bool Field::isNull() const
{
    const QVariant v = value();
    if (v.isNull())
        return true;
    return isTextType(type()) && v.toString().isEmpty();
}

// The plain text of a stored value, without the display settings of the field. Null gives an empty
// string for every type.
QString TableIntern::textOfValue(FieldType type, const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Float:
        return formatFloat(v.toDouble());
    case FieldType::Logical:
        return v.toLongLong() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date: {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        // A stored text that is no ISO date is shown as it stands instead of disappearing.
        return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : v.toString();
    }
    case FieldType::Time:
        return v.toString();
    }
    return v.toString();
}

// Null and blank text count as 0, floats are rounded, and text that is not a whole number within
// the range of int throws. The name serves the message alone.
int TableIntern::integerOfValue(FieldType type, const QString &name, const QVariant &v)
{
    // A whole number as it is stored, the common case.
    if (v.typeId() == QMetaType::LongLong && type != FieldType::Float && !isTextType(type))
        return int(*static_cast<const qlonglong *>(v.constData()));
    if (v.isNull())
        return 0;
    switch (type) {
    case FieldType::Float:
        return int(qRound64(v.toDouble()));
    case FieldType::Text:
    case FieldType::Memo: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return 0;
        bool ok = false;
        const int n = s.toInt(&ok);
        if (!ok)
            throw TableError(QStringLiteral("'%1' is geen geldige gehele waarde (veld %2).").arg(s, name));
        return n;
    }
    default:
        return int(v.toLongLong());
    }
}

QString Field::asString() const
{
    return textOfValue(type(), value());
}

int Field::asInteger() const
{
    return integerOfValue(type(), name(), value());
}

// Null and blank text give 0; other text must parse as a number or a TableError names the field.
double TableIntern::floatOfValue(FieldType type, const QString &name, const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (isTextType(type)) {
        double d = 0;
        const QString s = v.toString();
        if (s.trimmed().isEmpty())
            return 0;
        if (!parseFloat(s, d))
            throw TableError(QStringLiteral("'%1' is geen geldig getal (veld %2).").arg(s, name));
        return d;
    }
    return v.toDouble();
}

double Field::asFloat() const
{
    return floatOfValue(type(), name(), value());
}

bool Field::asBoolean() const
{
    // Read once into a local, because each call of value() can sync with the master or run a
    // calculation again.
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (isTextType(type())) {
        bool b = false;
        if (!parseBool(v.toString(), b))
            throw TableError(QStringLiteral("'%1' is geen geldige logische waarde (veld %2).").arg(v.toString(), name()));
        return b;
    }
    return v.toLongLong() != 0;
}

// A display setting applies when it suits the type: the two words for a logical, the format for a
// number. Anything else falls back to asString.
QString Field::displayText() const
{
    const FieldDisplay d = m_table->fieldDisplay(name());
    // One word is enough to choose this way: with "Ja" for true and nothing for false, a false
    // value shows as empty text.
    if (type() == FieldType::Logical && !(d.trueText.isEmpty() && d.falseText.isEmpty()))
        return isNull() ? QString() : (asBoolean() ? d.trueText : d.falseText);
    if (!d.format.isEmpty() &&
        (type() == FieldType::SmallInt || type() == FieldType::Integer || type() == FieldType::Float))
        return isNull() ? QString() : FormatFloat(d.format, asFloat());
    return asString();
}

void Field::setValue(const QVariant &value)
{
    m_table->setFieldValue(m_index, value);
}
void Field::setAsString(const QString &text)
{
    m_table->setFieldText(m_index, text);
}
void Field::setAsInteger(int value)
{
    m_table->setFieldInteger(m_index, value);
}
// Takes the general way, so a float set on a whole-number field is rounded and on a text field is
// written out as text.
void Field::setAsFloat(double value)
{
    m_table->setFieldValue(m_index, value);
}
void Field::setAsBoolean(bool value)
{
    m_table->setFieldValue(m_index, value);
}
// An invalid QVariant is normalized to the empty text for text types and to null for the others.
void Field::clear()
{
    m_table->setFieldValue(m_index, QVariant());
}

// ----- order, selection ------------------------------------------------------

QString Table::quotedName() const
{
    return m_conn ? m_conn->qualified(m_sqlTable) : quoted(m_sqlTable);
}

// Must follow each change of the index or the field list: the cached order, the search text and
// the key of the find statement all derive from them.
void Table::resetOrder()
{
    m_order.reset();
    m_searchSql.clear();
    if (m_statements)
        m_statements->clearFindKey();
}

// Works out by which columns the rows are sorted and keeps the result until resetOrder. The fields
// of the chosen index come first, then those of the primary key, then rowid, so that rows with
// equal index values still have a fixed order. An index name that is not found leaves the key
// order.
const Table::Order &Table::currentOrder() const
{
    if (m_order)
        return *m_order;
    m_order = std::make_shared<Order>();
    Order &o = *m_order;
    auto add = [&](const QString &name, bool nocase) {
        // A column named twice keeps its first place and collation: index (Plaats, Naam) with key
        // (Naam, Nr) sorts by Plaats, Naam, Nr.
        for (const QString &p : o.plain)
            if (p.compare(name, Qt::CaseInsensitive) == 0)
                return;
        const int pos = fieldIndex(name);
        // The lists plain, positions and columns run in parallel and have to be extended together.
        o.plain << name;
        o.positions << pos;
        o.columns << quoted(name) + (nocase ? QStringLiteral(" COLLATE NOCASE") : QString());
    };
    if (!m_indexName.isEmpty()) {
        for (const IndexDef &idx : m_indexes)
            if (idx.name.compare(m_indexName, Qt::CaseInsensitive) == 0) {
                o.caseInsensitive = idx.caseInsensitive;
                for (const QString &f : idx.fields)
                    add(f, idx.caseInsensitive);
            }
    }
    for (const QString &k : m_primaryKey)
        add(k, false);
    if (m_hasRowid) {
        o.plain << QStringLiteral("rowid");
        // This position points into a selected row, where rowid follows the data columns as in
        // columnList below. In m_fields the same number would be the first calculated field.
        o.positions << m_dataFieldCount;
        o.columns << QStringLiteral("rowid");
    }
    QStringList cols;
    // Calculated fields do not exist in the database and must stay out of the selection.
    for (int i = 0; i < m_dataFieldCount; ++i)
        cols << quoted(m_fields[i].name);
    if (m_hasRowid)
        cols << QStringLiteral("rowid");
    o.columnList = cols.join(QStringLiteral(", "));
    o.ascending = o.columns.join(QStringLiteral(", "));
    // In SQL a DESC holds for one column, so each needs its own: "a DESC, b DESC".
    o.descending = o.columns.join(QStringLiteral(" DESC, ")) + QStringLiteral(" DESC");
    return o;
}

// Builds the SQL for changing rows once and keeps it. The parameters follow the text: first the
// fields in field order (for updateInPlace those in inPlaceFields), then the values of the primary
// key in key order, or the rowid. Code that binds values must keep to that order.
Table::Statements &Table::statements()
{
    followRoute();
    if (m_statements)
        return *m_statements;
    auto st = std::make_unique<Statements>();
    QStringList cols, marks, sets, conds, inPlaceSets;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const QString q = quoted(m_fields[i].name);
        cols << q;
        marks << QStringLiteral("?");
        sets << q + QStringLiteral(" = ?");
        // Key columns stay out of updateInPlace and are noted in keyFields instead, as far as a
        // 64-bit mask reaches.
        if (!m_primaryKeyPos.contains(i)) {
            inPlaceSets << q + QStringLiteral(" = ?");
            st->inPlaceFields << i;
        } else if (i < 64) {
            st->keyFields |= quint64(1) << i;
        }
        bool keyOrIndex = m_primaryKey.contains(m_fields[i].name, Qt::CaseInsensitive);
        for (const IndexDef &idx : m_indexes)
            keyOrIndex = keyOrIndex || idx.fields.contains(m_fields[i].name, Qt::CaseInsensitive);
        st->keyOrIndex << keyOrIndex;
        // A number in a key or index gets zero for blank instead of null. normalizeForIndex
        // searches for 0 when it is given a null number, so such rows can be found.
        st->blank << (isTextType(m_fields[i].type) ? Blank::EmptyText : keyOrIndex ? Blank::Zero : Blank::Null);
        // A date or time is kept as its ISO text.
        if (isTextType(m_fields[i].type) || m_fields[i].type == FieldType::Date || m_fields[i].type == FieldType::Time)
            st->textRoom += 3 * qMax(m_fields[i].size, 10);
    }
    if (m_primaryKey.isEmpty())
        conds << QStringLiteral("rowid = ?");
    else
        for (const QString &k : m_primaryKey)
            conds << quoted(k) + QStringLiteral(" = ?");
    const QString name = quotedName();
    const QString where = QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    st->insert = QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                 QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    // An insert that meets an existing key then changes no row and raises no error, so whoever
    // runs it has to look at the number of rows changed.
    if (!m_primaryKey.isEmpty())
        st->insert += QStringLiteral(" ON CONFLICT DO NOTHING");
    // Sets the key columns too. The condition needs the key as it was before the edit, or a row
    // whose key changed is not found.
    st->update = QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + where;
    // SQLite moves a row whose key columns are set, even to the same values.
    if (!m_primaryKey.isEmpty() && !inPlaceSets.isEmpty())
        st->updateInPlace = QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") +
                            inPlaceSets.join(QStringLiteral(", ")) + where;
    st->remove = QStringLiteral("DELETE FROM ") + name + where;
    for (const QString &f : m_afterPostWhenEmpty)
        st->afterPostWhenEmpty << fieldIndex(f);
    st->keyExists = QStringLiteral("SELECT 1 FROM ") + name + where;
    // Stored when complete, so an exception on the way leaves no half-filled set behind.
    m_statements = std::move(st);
    return *m_statements;
}

void Table::setIndexName(const QString &name)
{
    // The name is checked on an open table; on a closed one it is taken as given, and an empty
    // name chooses the primary key order.
    if (isOpen()) {
        bool found = name.isEmpty();
        for (const IndexDef &idx : m_indexes)
            found = found || idx.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!found)
            throw TableError(QStringLiteral("Tabel \"%1\" heeft geen index \"%2\".").arg(m_fileName, name));
    }
    m_indexName = name;
    resetOrder();
    // The bounds of a range belong to the columns of the old index and mean nothing in the new
    // one.
    m_hasRange = false;
    if (isOpen()) {
        // A pending edit is posted or dropped before the rows are selected anew. If the post
        // throws, the table does not move to the first row. The setters below follow the same
        // steps.
        checkBrowseMode();
        first();
    }
}

// The values belong to the leading columns of the current order, and either list may be shorter
// than that order. With 5 as both start and end, the range holds all rows whose first column is 5.
void Table::setRange(const QVariantList &start, const QVariantList &end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
    m_hasRange = true;
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

void Table::cancelRange()
{
    m_hasRange = false;
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

// Replaces the earlier conditions. They become part of the SQL through whereClause and work
// together with the range, the master link and a filter function.
void Table::setFilter(const QList<FilterCondition> &conditions)
{
    m_filter = conditions;
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

// The function is called with the table itself and is not part of the SQL text, unlike the
// conditions of setFilter.
void Table::setFilterFunction(std::function<bool(const Table &)> accept)
{
    m_filterFunction = std::move(accept);
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

// Drops the conditions as well as the function; a range and the link to a master stay in force.
void Table::clearFilter()
{
    m_filter.clear();
    m_filterFunction = nullptr;
    if (isOpen()) {
        checkBrowseMode();
        first();
    }
}

void Table::setMasterSource(DataSource *source, const QStringList &detailFields, const QStringList &masterFields)
{
    m_master = source;
    m_detailFields = detailFields;
    // Fields are paired by position; without master fields both tables use the same names. No rows
    // are loaded here.
    m_masterFields = masterFields.isEmpty() ? detailFields : masterFields;
    m_masterApplied = false;
}

// True when nothing narrows the rows: no range, conditions, filter function or applied master.
bool Table::plainSelection() const
{
    return !m_hasRange && m_filter.isEmpty() && !m_filterFunction && !m_masterApplied;
}

// Has three outcomes. False means that the link is not active, and the detail is not limited by
// it. True with values limits the detail to them, and true with the noMasterRow marker means that
// the master has no row, so the detail must show none.
bool Table::masterValues(QVariantList &values) const
{
    values.clear();
    if (!m_master || !m_master->isEnabled() || !m_master->table() || !m_master->table()->isOpen())
        return false;
    const Table *mt = m_master->table();
    // A master that is being edited or inserted supplies its unposted values. Reading them while
    // it browses can first sync it with a master of its own, so chains of tables follow each
    // other.
    for (const QString &f : m_masterFields)
        values << (mt->hasRow() || mt->state() == State::Edit || mt->state() == State::Insert ? mt->value(f)
                                                                                              : QVariant());
    if (!mt->hasRow() && mt->state() == State::Browse)
        values = {QVariant(noMasterRow())};
    return true;
}

// Follows the master: when it moved (or the link was switched on or off)
// since the rows were last selected, the detail stands on its first row
// again and true is returned.
bool Table::syncMaster()
{
    if (!m_master && !m_masterApplied)
        return false;
    // A cheap comparison of table, switch, open state and serial number, so that the many field
    // reads that pass here seldom have to fetch the master's values.
    MasterSeen seen;
    if (m_master) {
        seen.table = m_master->table();
        seen.enabled = m_master->isEnabled();
        seen.open = seen.table && seen.table->isOpen();
        seen.serial = seen.table ? seen.table->m_rowSerial : 0;
    }
    if (seen == m_masterSeen && (m_master || !m_masterApplied))
        return false;
    // Stored before loadFirst, because a field read during the load, by a filter function for
    // instance, comes back here and must find nothing new.
    m_masterSeen = seen;
    QVariantList values;
    const bool active = masterValues(values);
    if (!active) {
        // A link that was not applied before has no influence on the rows shown, so there is
        // nothing to reload.
        if (!m_masterApplied)
            return false;
        m_masterApplied = false;
        m_appliedMaster.clear();
    } else {
        // The master moved or changed, but its linking fields have the same values: the detail
        // keeps its rows and its position.
        if (m_masterApplied && values == m_appliedMaster)
            return false;
        m_masterApplied = true;
        m_appliedMaster = values;
    }
    loadFirst();
    return true;
}

// Prepares search values for comparison with stored ones, pairing values and fields by position;
// values beyond the fields are dropped.
QVariantList Table::normalizeForIndex(const QStringList &fields, const QVariantList &values) const
{
    QVariantList out;
    out.reserve(values.size());
    for (int i = 0; i < values.size() && i < fields.size(); ++i) {
        const int pos = fieldIndex(fields[i]);
        // Names that are no data field, such as rowid in the order's list, pass unchanged.
        if (pos < 0 || pos >= m_dataFieldCount) {
            out << values[i];
            continue;
        }
        QVariant v;
        // A value that does not fit the type is compared as given instead of stopping the search
        // with an error.
        try {
            v = normalizeValue(pos, values[i]);
        } catch (const TableError &) {
            v = values[i];
        }
        // Null would match nothing in an SQL comparison, so it becomes the blank of the type: 0 or
        // the empty text.
        if (v.isNull())
            v = isNumberType(m_fields[pos].type) ? QVariant(qlonglong(0)) : QVariant(emptyText());
        out << v;
    }
    return out;
}

// Writes the range as SQL and appends its values to params, those of the start before those of the
// end, as the question marks stand in the text.
QString Table::rangeCondition(const QVariantList &start, const QVariantList &end, QVariantList &params) const
{
    const Order &o = currentOrder();
    QStringList parts;
    auto bound = [&](const QVariantList &values, const QString &op) {
        // The bound covers as many leading columns as there are values; an empty list sets no
        // bound on that side.
        const int k = int(std::min<qsizetype>(values.size(), o.columns.size()));
        if (k == 0)
            return;
        QStringList cols, marks;
        for (int i = 0; i < k; ++i) {
            // The column is taken with its collation, so that the bounds compare in the same way
            // as the rows are sorted.
            cols << o.columns[i];
            marks << QStringLiteral("?");
        }
        const QVariantList norm = normalizeForIndex(o.plain.mid(0, k), values.mid(0, k));
        // Several columns are compared as one row value, from left to right: a start of (3, "B")
        // admits (3, "C") and also (4, "A"). Separate conditions per column would drop the last.
        if (k == 1)
            parts << cols[0] + op + QStringLiteral("?");
        else
            parts << QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QStringLiteral(") ") + op +
                         QStringLiteral(" (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        params << norm;
    };
    bound(start, QStringLiteral(" >= "));
    bound(end, QStringLiteral(" <= "));
    return parts.join(QStringLiteral(" AND "));
}

// Gives one SQL condition per filter condition and appends its values to params in step with the
// question marks. A field the table does not know goes into the SQL with its value unchanged.
QStringList Table::conditions(const QList<FilterCondition> &filter, QVariantList &params) const
{
    QStringList parts;
    for (const FilterCondition &c : filter) {
        const QString nocase = c.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString();
        const QString col = quoted(c.field) + nocase;
        const int pos = fieldIndex(c.field);
        QVariant v = c.value;
        if (pos >= 0 && pos < m_dataFieldCount) {
            try {
                v = normalizeValue(pos, c.value);
            } catch (const TableError &) {}
            if (v.isNull() && isTextType(m_fields[pos].type))
                v = emptyText();
        }
        // Compares the first characters: "Jan" becomes substr(field, 1, 3) = "Jan". Unlike with
        // LIKE, a % or _ in the text stands for itself. The length is bound before the text.
        if (c.op == FilterCondition::Op::StartsWith) {
            const QString s = v.toString();
            parts << QStringLiteral("substr(") + quoted(c.field) + QStringLiteral(", 1, ?) = ?") + nocase;
            params << qlonglong(s.size()) << s;
            continue;
        }
        // In SQL a comparison with NULL is not true for any row, so equality needs IS NULL.
        // Smaller or greater than null has no meaning and selects nothing, through the condition
        // "0".
        if (v.isNull()) {
            if (c.op == FilterCondition::Op::Equal)
                parts << quoted(c.field) + QStringLiteral(" IS NULL");
            else if (c.op == FilterCondition::Op::NotEqual)
                parts << quoted(c.field) + QStringLiteral(" IS NOT NULL");
            else
                parts << QStringLiteral("0");
            continue;
        }
        // Indexed by the value of the operator, so this order must match that of Op.
        static const char *ops[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
        parts << col + QLatin1String(ops[int(c.op)]) + QStringLiteral("?");
        params << v;
    }
    return parts;
}

// Joins range, filter, master link and the extra condition with AND, or returns an empty text when
// there are none. The filter function is not in it. The extra condition comes last, so a caller
// adds its parameters after this call.
QString Table::whereClause(QVariantList &params, const QString &extra) const
{
    QStringList parts;
    if (m_hasRange) {
        const QString range = rangeCondition(m_rangeStart, m_rangeEnd, params);
        if (!range.isEmpty())
            parts << range;
    }
    parts << conditions(m_filter, params);
    if (m_masterApplied) {
        if (isNoMasterRow(m_appliedMaster)) {
            // Without a master row the detail must be empty, not unlimited.
            parts << QStringLiteral("0");
        } else {
            // Blank linking values are turned into 0 or empty text, as blanks in an index are, so
            // that they match the detail's blank rows.
            const QVariantList norm = normalizeForIndex(m_detailFields, m_appliedMaster);
            for (int i = 0; i < m_detailFields.size(); ++i) {
                parts << quoted(m_detailFields[i]) + QStringLiteral(" = ?");
                params << norm.value(i);
            }
        }
    }
    if (!extra.isEmpty())
        parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

void Table::checkBrowseMode()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        // An edit or insert in which nothing was set is cancelled, so no empty row is stored. A
        // post can throw; the callers above then skip their move to the first row.
        if (m_modified)
            post();
        else
            cancel();
    }
}
