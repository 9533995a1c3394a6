// Build step: makes the template archive "EmptFil.Res" from the data
// module's table definitions and the default files kept in the repository.
//
//   korvel-maakemptfil <archive> <folder of default files>
#include "base/errors.h"
#include "base/filenames.h"
#include "base/textfile.h"
#include "base/ziparchive.h"
#include "frame/datmod.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The default files, as the archive names them.
const char *const kStandaardBestanden[] = {"QXPOULOM.CFG", "QXPOULOM_ZLU.CFG", "PoulUit.CFG", "VerAfd.cfg",
                                           "AfdSec.cfg",   "LabelWr.cfg",      "Label.txt",   "ZLUNeut2017"};

// Ties a table's file name to the function that gives its definition, so the definition is built
// per table inside the loop of main.
struct LegeTabel
{
    // A reference, not a copy: the string it names has to live as long as the array is used.
    const QString &naam;
    TableDef (*definitie)();
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The program's own name counts as the first argument, hence three for two parameters. Wrong
    // use ends with 2, a failure while building with 1.
    if (args.size() != 3) {
        err << "Gebruik: korvel-maakemptfil <archief> <map met standaardbestanden>\n";
        return 2;
    }
    try {
        // Removed with its contents when werk goes out of scope, also when an error leaves the
        // block early.
        QTemporaryDir werk;
        if (!werk.isValid())
            throw FileError(QStringLiteral("Kan geen tijdelijke map maken: %1").arg(werk.errorString()));

        QList<ZipMember> leden;
        const LegeTabel tabellen[] = {{FileNames::LedenTabel, TableDefs::leden},
                                      {FileNames::LosplaatsenSjabloon, TableDefs::losplaatsen},
                                      {FileNames::LossingenTabel, TableDefs::lossingen},
                                      {FileNames::HoklijstenTabel, TableDefs::hoklijsten}};
        for (const LegeTabel &t : tabellen) {
            const QString &naam = t.naam;
            Table tabel(werk.path(), naam, t.definitie());
            tabel.create(true);
            // The table just created exists as a file in the work folder; its bytes go into the
            // archive under the same name.
            leden << ZipMember{naam, readBytes(QDir(werk.path()).filePath(naam))};
        }
        const QDir bron(args[2]);
        for (const char *b : kStandaardBestanden) {
            const QString naam = QString::fromLatin1(b);
            leden << ZipMember{naam, readBytes(bron.filePath(naam))};
        }
        // Comes last, so an error while making a table or reading a default file leaves an archive
        // already at this path as it was.
        writeZip(args[1], leden);
    } catch (const KorvelError &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
