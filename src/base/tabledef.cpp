/*
 * Translates field definitions to the column types declared in the database file and back, and
 * finds fields and indexes by name without regard to case. The two translations must stay in step:
 * a type written by sqlTypeFor has to be recognised by fieldFromSqlType, or the field comes back
 * as text of 255 characters.
 */
#include "base/tabledef.h"

#include <QRegularExpression>

int TableDef::indexOf(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into the indexes list, so it is valid only while the definition lives and that
// list is unchanged.
const IndexDef *TableDef::index(const QString &name) const
{
    for (const IndexDef &idx : indexes)
        if (idx.name.compare(name, Qt::CaseInsensitive) == 0)
            return &idx;
    return nullptr;
}

QString sqlTypeFor(const FieldDef &field)
{
    // The names are chosen for SQLite's type affinity: TEXT(n) and MEMOTEXT
    // keep text, SMALLINT and INTEGER integers, FLOAT reals; LOGICAL, DATETEXT
    // and TIMETEXT are stored as the layer writes them.
    switch (field.type) {
    case FieldType::Text:
        return QStringLiteral("TEXT(%1)").arg(field.size);
    case FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("FLOAT");
    case FieldType::Logical:
        return QStringLiteral("LOGICAL");
    case FieldType::Memo:
        return QStringLiteral("MEMOTEXT(%1)").arg(field.size);
    case FieldType::Date:
        return QStringLiteral("DATETEXT");
    case FieldType::Time:
        return QStringLiteral("TIMETEXT");
    }
    return QStringLiteral("TEXT");
}

FieldDef fieldFromSqlType(const QString &name, const QString &declaredType)
{
    // TEXT(30) gives TEXT and 30. Without a size the second capture is empty and converts to 0.
    static const QRegularExpression sized(QStringLiteral("^\\s*([A-Za-z]+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?"));
    const auto m = sized.match(declaredType);
    const QString kind = m.captured(1).toUpper();
    const int size = m.captured(2).toInt();
    // A text column declared without a size, such as VARCHAR, gets 255 characters.
    if (kind == QLatin1String("TEXT") || kind == QLatin1String("VARCHAR") || kind == QLatin1String("CHAR"))
        return {name, FieldType::Text, size > 0 ? size : 255};
    if (kind == QLatin1String("MEMOTEXT"))
        return {name, FieldType::Memo, size};
    if (kind == QLatin1String("SMALLINT"))
        return {name, FieldType::SmallInt, 0};
    if (kind == QLatin1String("INTEGER") || kind == QLatin1String("INT"))
        return {name, FieldType::Integer, 0};
    if (kind == QLatin1String("FLOAT") || kind == QLatin1String("REAL") || kind == QLatin1String("DOUBLE"))
        return {name, FieldType::Float, 0};
    if (kind == QLatin1String("LOGICAL"))
        return {name, FieldType::Logical, 0};
    if (kind == QLatin1String("DATETEXT"))
        return {name, FieldType::Date, 0};
    if (kind == QLatin1String("TIMETEXT"))
        return {name, FieldType::Time, 0};
    // Any type name not listed above, or none at all, is read as text.
    return {name, FieldType::Text, 255};
}
