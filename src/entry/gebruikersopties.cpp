/*
 * Reads and writes dialog options in the user's settings store. Both lees overloads fetch through
 * volgende and share m_gestopt, so one missing or unusable value ends the reading for later calls
 * of either type. The order of the calls therefore decides which options are still read.
 */
#include "entry/gebruikersopties.h"

#include "base/gebruikersinstellingen.h"

#include <QVariant>

OptieLezer::OptieLezer() : m_settings(gebruikersinstellingen())
{}

// Once stopped, the store is not consulted again: if the second of three options is missing, the
// third is skipped even when present.
std::optional<QVariant> OptieLezer::volgende(const QString &naam)
{
    if (!m_gestopt && m_settings.contains(naam))
        return m_settings.value(naam);
    m_gestopt = true;
    return std::nullopt;
}

// A settings file keeps every value as text, the registry keeps its own
// types; both forms of a boolean and of a whole number count.
void OptieLezer::lees(const QString &naam, bool &doel)
{
    const std::optional<QVariant> waarde = volgende(naam);
    if (!waarde)
        return;
    const QVariant &v = *waarde;
    if (v.typeId() == QMetaType::Bool) {
        doel = v.toBool();
        return;
    }
    // Other types become an empty text and so end the reading, as do "1" and "True", since the
    // match is exact.
    const QString tekst = v.typeId() == QMetaType::QString ? v.toString() : QString();
    if (tekst == QLatin1String("true"))
        doel = true;
    else if (tekst == QLatin1String("false"))
        doel = false;
    else
        m_gestopt = true;
}

void OptieLezer::lees(const QString &naam, int &doel)
{
    const std::optional<QVariant> waarde = volgende(naam);
    if (!waarde)
        return;
    const QVariant &v = *waarde;
    bool ok = false;
    int getal = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        getal = v.toInt(&ok);
        break;
    case QMetaType::QString:
        // Text such as "12a", or a number too large for an int, leaves ok false; doel then keeps
        // the caller's value.
        getal = v.toString().toInt(&ok);
        break;
    default:
        break;
    }
    if (ok)
        doel = getal;
    else
        m_gestopt = true;
}

OptieSchrijver::OptieSchrijver() : m_settings(gebruikersinstellingen())
{}
