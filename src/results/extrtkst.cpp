/*
 * Finds, reads, splits and writes the free text of a flight: Pad builds the path that Laad and
 * Bewaar work on, and Regels brings an editor's text into the list form that Bewaar takes.
 */
#include "results/extrtkst.h"

#include "base/filenames.h"
#include "base/paths.h"
#include "base/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace ExtraTekst {

QString Pad(const QString &datamap, const QString &vluchtcode)
{
    return QDir(datamap).filePath(fileNameFrom({FileNames::ExtraTekstPrefix, {StoredField::Vluchtcode, vluchtcode}}));
}

QStringList Laad(const QString &pad)
{
    const QFileInfo info(pad);
    const QString gevonden = findIgnoringCase(info.path(), info.fileName());
    if (gevonden.isEmpty())
        return {};
    return readLines(gevonden);
}

QStringList Regels(const QString &tekst)
{
    // split gives at least one element, so last() is valid even for an empty text; "a\r\n" splits
    // into "a\r" and "" and ends as "a".
    QStringList regels = tekst.split(QLatin1Char('\n'));
    if (regels.last().isEmpty())
        regels.removeLast();
    for (QString &regel : regels)
        if (regel.endsWith(QLatin1Char('\r')))
            regel.chop(1);
    return regels;
}

void Bewaar(const QString &pad, const QStringList &regels)
{
    writeLines(pad, regels);
}

} // namespace ExtraTekst
