#include "masterdata/oudevlu.h"

#include "app/filenames.h"
#include "app/textfile.h"
#include "app/verutil2.h"

QString OudeVluchtenMarkering(const QDate &today)
{
    return FileNames::SeizoenMarkeringPrefix + GetHuidigJaar(today);
}

void SchrijfOudeVluchtenMarkering(const QDate &today)
{
    writeLines(OudeVluchtenMarkering(today), {GetHuidigJaar(today)});
}
