/*
 * Names and writes a small marker file for one year; the same year string ends its name and fills
 * it.
 */
#include "masterdata/oudevlu.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "base/verutil2.h"

QString OudeVluchtenMarkering(const QDate &today)
{
    return FileNames::SeizoenMarkeringPrefix + GetHuidigJaar(today);
}

void SchrijfOudeVluchtenMarkering(const QDate &today)
{
    writeLines(OudeVluchtenMarkering(today), {GetHuidigJaar(today)});
}
