#pragma once

#include <QLocale>
#include <QString>

class QDate;
class QDateTime;
class QTime;

// Both programs show and print their dates and numbers in Dutch, whatever
// the system's locale: the clubs' lists have always read so.

// Dutch as written in the Netherlands.
QLocale Nederlands();

// Makes Dutch the default locale of the process (QLocale()), which Qt's
// widgets follow. Both programs call it before they make their application
// object.
void MaakNederlandsStandaard();

// "15-12-2026"
QString KorteDatum(const QDate &datum);
// "09:05:07": the long time without the zone name that Qt's long form adds.
QString LangeTijd(const QTime &tijd);
// "15-12-2026 09:05": when a file was last changed, in the file dialogs.
QString KorteDatumTijd(const QDateTime &moment);
// "999 byte", "1,50 KiB": the size of a file in the file dialogs.
QString Bestandsgrootte(qint64 bytes);
