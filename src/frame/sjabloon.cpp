/*
 * Fills gaps in the data folder from the template archive. The Herstel functions pass their file
 * names to HaalOntbrekende, which looks up which of them are missing, extracts just those through
 * PakUit and then looks again. HaalStandaardBestand extracts without looking first and writes the
 * result on to the current folder as well. In both, a FileError from the archive or the disk ends
 * as the result false.
 */
#include "frame/sjabloon.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/paths.h"
#include "base/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

EmptFil::EmptFil()
{
    m_pad = findIgnoringCase(QString(), FileNames::EmptFilRes);
    if (m_pad.isEmpty() && QCoreApplication::instance())
        m_pad = findIgnoringCase(QCoreApplication::applicationDirPath(), FileNames::EmptFilRes);
    if (m_pad.isEmpty())
        m_pad = FileNames::EmptFilRes;
}

EmptFil::EmptFil(const QString &pad) : m_pad(pad)
{}

bool EmptFil::bestaat() const
{
    return QFileInfo::exists(m_pad);
}

ZipExtraction EmptFil::PakUit(const QString &namen, const QString &doelmap) const
{
    return extractZip(m_pad, namen, doelmap);
}

bool EmptFil::HaalOntbrekende(const QStringList &namen, const QString &doelmap) const
{
    // A file already there under another spelling of upper and lower case counts as present, so no
    // second copy is put beside it.
    QStringList ontbrekend;
    for (const QString &naam : namen)
        if (findIgnoringCase(doelmap, naam).isEmpty())
            ontbrekend << naam;
    if (ontbrekend.isEmpty())
        return true;
    try {
        PakUit(ontbrekend.join(QLatin1Char('|')), doelmap);
    } catch (const FileError &) {
        // The caller goes on without the default file, as with a member the
        // archive lacks; the result says so.
        return false;
    }
    // An archive that lacks a member does not make PakUit throw, so this second look decides the
    // result.
    for (const QString &naam : ontbrekend)
        if (findIgnoringCase(doelmap, naam).isEmpty())
            return false;
    return true;
}

bool HerstelPoulOmCfg(const EmptFil &sjabloon)
{
    return sjabloon.HaalOntbrekende({FileNames::PoulOmCfg}, FileNames::DataFolder);
}

bool HerstelPoulOmZLUCfg(const EmptFil &sjabloon)
{
    return sjabloon.HaalOntbrekende({FileNames::PoulOmZLUCfg}, FileNames::DataFolder);
}

bool HerstelPoulUitCfg(const EmptFil &sjabloon)
{
    return sjabloon.HaalOntbrekende({FileNames::PoulUitCfg}, FileNames::DataFolder);
}

bool HerstelAfdelingsbestanden(const EmptFil &sjabloon)
{
    return sjabloon.HaalOntbrekende({FileNames::VerAfd, FileNames::AfdSec}, FileNames::DataFolder);
}

bool HerstelLabelbestanden(const EmptFil &sjabloon)
{
    return sjabloon.HaalOntbrekende({FileNames::LabelWr, FileNames::Label}, FileNames::DataFolder);
}

bool HaalStandaardBestand(const QString &naam, const EmptFil &sjabloon)
{
    // PakUit reads its argument as a list of masks: a "*" or "|" in the name could extract other
    // members over files in the data folder.
    if (!isPlainFileName(naam) || naam.contains(QLatin1Char('*')) || naam.contains(QLatin1Char('?')) ||
        naam.contains(QLatin1Char('|')))
        return false;
    try {
        sjabloon.PakUit(naam, FileNames::DataFolder);
        const QString inData = findIgnoringCase(FileNames::DataFolder, naam);
        if (inData.isEmpty())
            return false;
        writeBytesAtomic(resolveIgnoringCase(QString(), naam), readBytes(inData));
    } catch (const FileError &) {
        return false;
    }
    return true;
}
