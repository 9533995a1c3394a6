#pragma once

#include "base/ziparchive.h"

#include <QString>
#include <QStringList>

// The template archive "EmptFil.Res": the default settings and reference
// files and an empty copy of each club table in its current structure. The
// build makes it beside the korvel program (CMake variable
// KORVEL_EMPTFIL_RES); an installation puts it in the program folder.
class EmptFil
{
public:
    // The archive in the program folder (the current folder); when that is
    // missing, the one beside the running program.
    EmptFil();
    explicit EmptFil(const QString &pad);

    const QString &pad() const { return m_pad; }
    bool bestaat() const;

    // Extracts the members named by a "|" list with "*" wildcards into the
    // folder, replacing older copies (see extractZip). Throws FileError when
    // the archive cannot be read or a file cannot be written.
    ZipExtraction PakUit(const QString &namen, const QString &doelmap) const;

    // Extracts each named member whose file is missing from the folder and
    // leaves the files that are there alone. True when every named file is in
    // the folder afterwards; an archive that cannot be read counts as false.
    bool HaalOntbrekende(const QStringList &namen, const QString &doelmap) const;

private:
    QString m_pad;
};

// The default files are taken from the archive into "Data" when they are
// missing. Each returns true when the file (or both files) is in "Data"
// afterwards; the files that are there already are kept as they are, so a
// club's own copy is never overwritten.
bool HerstelPoulOmCfg(const EmptFil &sjabloon = EmptFil());
bool HerstelPoulOmZLUCfg(const EmptFil &sjabloon = EmptFil());
bool HerstelPoulUitCfg(const EmptFil &sjabloon = EmptFil());
bool HerstelAfdelingsbestanden(const EmptFil &sjabloon = EmptFil()); // "VerAfd.cfg" and "AfdSec.cfg"
bool HerstelLabelbestanden(const EmptFil &sjabloon = EmptFil());     // "LabelWr.cfg" and "Label.txt"

// Extracts the member into "Data" (replacing the copy there) and copies it to
// the program folder, replacing the copy there: used for the calculator's
// "ZLUNeut2017" when the program folder lacks it. True when the file is in
// the program folder afterwards.
bool HaalStandaardBestand(const QString &naam, const EmptFil &sjabloon = EmptFil());
