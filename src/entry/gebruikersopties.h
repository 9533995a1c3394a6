#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>

// The options that the flight dialogs keep in the user's settings store
// (the registry key Software\Tordel\Korvel on Windows).
//
// Reading follows the old forms: the values are read in a fixed order and
// the first value that is missing or of another type ends the reading
// silently; the values read before it apply, the later ones keep what the
// caller had. A store that holds nothing reads nothing.
class OptieLezer
{
public:
    OptieLezer();

    // Each sets doel only while the reading has not stopped.
    void lees(const QString &naam, bool &doel);
    void lees(const QString &naam, int &doel);

    bool gestopt() const { return m_gestopt; }

private:
    // The value when the reading goes on and the store holds it; otherwise
    // the reading stops here.
    std::optional<QVariant> volgende(const QString &naam);

    QSettings m_settings;
    bool m_gestopt = false;
};

// Writing creates the store when it is missing.
class OptieSchrijver
{
public:
    OptieSchrijver();
    void schrijf(const QString &naam, bool waarde) { m_settings.setValue(naam, waarde); }
    void schrijf(const QString &naam, int waarde) { m_settings.setValue(naam, waarde); }

private:
    QSettings m_settings;
};
