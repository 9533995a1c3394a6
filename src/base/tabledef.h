#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A table's structure as data: fields in structure order, the primary key
// and the secondary indexes. The data module holds every definition once;
// tables are created from these definitions, and the template archive's
// empty tables are made from the same definitions.

enum class FieldType {
    Text,     // text N: at most N characters, trailing blanks dropped
    SmallInt, // 16-bit signed integer
    Integer,  // 32-bit signed integer
    Float,    // 8-byte floating point
    Logical,  // true / false
    Memo,     // memo text; size is the part kept in the row by the old engine
    Date,
    Time,
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters, for Text and Memo

    bool operator==(const FieldDef &) const = default;
};

struct IndexDef
{
    QString name;
    QStringList fields;
    bool caseInsensitive = false;

    bool operator==(const IndexDef &) const = default;
};

struct TableDef
{
    QList<FieldDef> fields;
    QStringList primaryKey;
    QList<IndexDef> indexes;

    // Position of the field (name compared without regard to case), or -1.
    int indexOf(const QString &name) const;
    bool hasField(const QString &name) const { return indexOf(name) >= 0; }
    const IndexDef *index(const QString &name) const;
};

// Short builders for the definitions of the data module.
inline FieldDef textField(const QString &name, int size)
{
    return {name, FieldType::Text, size};
}
inline FieldDef smallIntField(const QString &name)
{
    return {name, FieldType::SmallInt, 0};
}
inline FieldDef integerField(const QString &name)
{
    return {name, FieldType::Integer, 0};
}
inline FieldDef floatField(const QString &name)
{
    return {name, FieldType::Float, 0};
}
inline FieldDef logicalField(const QString &name)
{
    return {name, FieldType::Logical, 0};
}
inline FieldDef memoField(const QString &name, int size)
{
    return {name, FieldType::Memo, size};
}
inline FieldDef dateField(const QString &name)
{
    return {name, FieldType::Date, 0};
}
inline FieldDef timeField(const QString &name)
{
    return {name, FieldType::Time, 0};
}

// The column type written into the database file for a field, and back. The
// declared type keeps the field's kind and size, so a table opened from its
// file knows its own structure.
QString sqlTypeFor(const FieldDef &field);
FieldDef fieldFromSqlType(const QString &name, const QString &declaredType);
