#pragma once

#include <QSettings>
#include <QString>

// The stores of user settings the program reads and writes. Each keeps the
// organisation and program names it always had, so that a user's settings
// of an earlier version are read as they are.

// The program's own settings (on Windows the registry under
// Software\Tordel\Korvel, elsewhere a settings file of the user).
QSettings gebruikersinstellingen();

// The settings of the clock read-out program, which that program writes
// (its folder); read only.
QSettings tramoninstellingen();

// The folder of the program's settings file in the ini format; the files
// that belong beside the settings (the upload account's password) lie here.
QString instellingenmap();

// The path of a program registered with Windows under "App Paths" (the
// program's file name, "Tramon.exe"); empty elsewhere and when it is not
// registered.
QString geregistreerdProgrammapad(const QString &programma);

// Where the user's settings of every store above are kept from now on, in
// place of the user's own: a test points them at its temporary folder.
void ZetInstellingenmap(const QString &map);
