#pragma once

#include <QDate>
#include <QString>

// The marker that the old flights of a year have been dealt with: the file
// "Ctrl" + the year in the program folder, holding the year as its one line.
QString OudeVluchtenMarkering(const QDate &today = QDate::currentDate());
void SchrijfOudeVluchtenMarkering(const QDate &today = QDate::currentDate());
