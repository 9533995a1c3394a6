// Prepares a program folder for a first start: the template archive, the
// club tables taken empty from it, and the installation data of an example
// club with a few members, release sites and a release. A folder that holds
// these already is left as it is.
#include "app/datmod.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "app/sjabloon.h"
#include "base/textfile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Expects an open table and posts the five members within one transaction, committed after the
// last row. The numbers and coordinates go in as text, which keeps their leading zeros, as in
// "0001".
void vulLeden(Table &t)
{
    const struct
    {
        const char *lidnr, *naam, *adres, *postcode, *plaats, *lat, *lon;
    } leden[] = {
        {"0001", "Jansen, H.", "Kerkstraat 12", "7121 AB", "Aalten", "5155274", "0063411"},
        {"0002", "Bakker, G.", "Molenweg 3", "7122 CD", "Aalten", "5156012", "0064705"},
        {"0003", "de Vries, J.", "Dorpsstraat 40", "7131 EF", "Lichtenvoorde", "5159348", "0061502"},
        {"0004", "Wolters, A.", "Beatrixlaan 7", "7141 GH", "Groenlo", "5204111", "0063722"},
        {"0005", "Hendriks, M.", "Veldweg 21", "7126 JK", "Bredevoort", "5152463", "0062040"},
    };
    TableTransaction tx{&t};
    for (const auto &l : leden) {
        t.insert();
        // The same number as Verenigingsnummer in the installation file that prepare() writes;
        // change both together, or the members carry another club's number.
        t[QStringLiteral("Vernr")].setAsString(QStringLiteral("1234"));
        t[QStringLiteral("Lidnr")].setAsString(QString::fromUtf8(l.lidnr));
        t[QStringLiteral("Naam")].setAsString(QString::fromUtf8(l.naam));
        t[QStringLiteral("Adres")].setAsString(QString::fromUtf8(l.adres));
        t[QStringLiteral("Postcode")].setAsString(QString::fromUtf8(l.postcode));
        t[QStringLiteral("Plaats")].setAsString(QString::fromUtf8(l.plaats));
        t[QStringLiteral("Latitude")].setAsString(QString::fromUtf8(l.lat));
        t[QStringLiteral("Longitude")].setAsString(QString::fromUtf8(l.lon));
        t[QStringLiteral("OpLedenlijst")].setAsBoolean(true);
        t[QStringLiteral("SpelerSoort")].setAsInteger(0);
        t.post();
    }
    tx.commit();
}

// Works like vulLeden, with one transaction around the three sites. The name "Quievrain" is used
// again by vulLossing, so renaming it here alone would leave the release pointing at a site that
// is not in this table.
void vulLosplaatsen(Table &t)
{
    const struct
    {
        const char *naam, *code, *lat, *lon, *teken;
    } plaatsen[] = {
        {"Quievrain", "0101", "5024160", "0034022", "+"},
        {"Duffel", "0102", "5105363", "0042957", "+"},
        {"Orleans", "0103", "4754204", "0015437", "+"},
    };
    TableTransaction tx{&t};
    for (const auto &p : plaatsen) {
        t.insert();
        t[QStringLiteral("Losplaats")].setAsString(QString::fromUtf8(p.naam));
        t[QStringLiteral("Losplaatscode")].setAsString(QString::fromUtf8(p.code));
        t[QStringLiteral("Latitude")].setAsString(QString::fromUtf8(p.lat));
        t[QStringLiteral("Longitude")].setAsString(QString::fromUtf8(p.lon));
        t[QStringLiteral("LongitudePlusMin")].setAsString(QString::fromUtf8(p.teken));
        t[QStringLiteral("OpAfstandenkaart")].setAsBoolean(true);
        t.post();
    }
    tx.commit();
}

// Adds a single release at 09:30 on 2 May of the current year. Only the year follows the clock: a
// folder prepared in November 2030 gets 2 May 2030, one prepared in January 2031 gets 2 May 2031.
void vulLossing(Table &t)
{
    const QDate dag = QDate::currentDate();
    t.insert();
    t[QStringLiteral("Vluchtcode")].setAsString(QStringLiteral("A01"));
    t[QStringLiteral("LosJaar")].setAsString(QString::number(dag.year()));
    t[QStringLiteral("LosMaand")].setAsString(QStringLiteral("05"));
    t[QStringLiteral("LosDag")].setAsString(QStringLiteral("02"));
    t[QStringLiteral("LosUur")].setAsString(QStringLiteral("09"));
    t[QStringLiteral("LosMinuut")].setAsString(QStringLiteral("30"));
    t[QStringLiteral("Prijsverhouding")].setAsInteger(3);
    t[QStringLiteral("Losplaats")].setAsString(QStringLiteral("Quievrain"));
    t[QStringLiteral("LossingsSoort")].setAsInteger(0);
    t.post();
}

// Returns 0 when the folder is ready and 1 after writing the reason to stderr; a KorvelError
// passes through to main(). The order matters: the archive must be in the folder before tables can
// be taken from it, and the installation file comes last, so a failure earlier on leaves it
// unwritten.
int prepare(const QString &folderPath)
{
    QTextStream err(stderr);
    const QDir folder(folderPath);
    const QDir data(folder.filePath(FileNames::DataFolder));
    // Creates missing parent folders too, so the program folder itself need not exist; a data
    // folder that is already there also counts as success.
    if (!QDir().mkpath(data.path())) {
        err << "Kan map " << data.path() << " niet aanmaken\n";
        return 1;
    }
    const QString archief = folder.filePath(FileNames::EmptFilRes);
    if (!QFileInfo::exists(archief)) {
        // The archive is copied from the folder of this executable, whatever the current folder
        // is.
        const QString bron = QDir(QCoreApplication::applicationDirPath()).filePath(FileNames::EmptFilRes);
        if (!QFile::copy(bron, archief)) {
            err << "Kan " << bron << " niet naar " << folderPath << " kopiëren\n";
            return 1;
        }
    }
    // From here on the relative names in FileNames resolve inside the program folder. With a
    // relative folderPath, folder, data and archief would now point elsewhere, so use them only
    // above this line.
    QDir::setCurrent(folder.path());

    const EmptFil sjabloon(FileNames::EmptFilRes);
    // One row per table: its file name, the pattern of its members in the archive, the function
    // that fills it and its definition.
    struct
    {
        QString bestand;
        QString lid;
        void (*vul)(Table &);
        TableDef def;
    } tabellen[] = {
        {QStringLiteral("Leden.db"), QStringLiteral("Leden.*"), vulLeden, TableDefs::leden()},
        {QStringLiteral("losplts.db"), QStringLiteral("Losplts.*"), vulLosplaatsen, TableDefs::losplaatsen()},
        {QStringLiteral("Lossing.db"), QStringLiteral("Lossing.*"), vulLossing, TableDefs::lossingen()},
    };
    for (auto &t : tabellen) {
        Table tabel(FileNames::DataFolder, t.bestand, t.def);
        // Checked per table, so a second run adds no duplicate rows and a folder lacking one table
        // gets just that one.
        if (tabel.exists())
            continue;
        sjabloon.PakUit(t.lid, FileNames::DataFolder);
        // Looks at the result on disk: an archive without a matching member is noticed here,
        // before the table is opened and filled.
        if (!tabel.exists()) {
            err << "Het sjabloon bevat geen tabel " << t.bestand << "\n";
            return 1;
        }
        tabel.open();
        t.vul(tabel);
        tabel.close();
    }

    const QString installatie = QDir(FileNames::DataFolder).filePath(FileNames::Installatie);
    if (!QFileInfo::exists(installatie)) {
        writeLines(installatie, {QStringLiteral("Verenigingsnummer=1234"),
                                 QStringLiteral("Verenigingsnaam=P.V. De Voorbeeldduif"),
                                 QStringLiteral("Verenigingsplaats=Aalten"), QStringLiteral("Afdruknaam="),
                                 QStringLiteral("ZLUClub=N"), QStringLiteral("InkorfVereniging=1234"),
                                 QStringLiteral("SamenspelVereniging=1234")});
    }
    return 0;
}

} // namespace

// Exits with 2 on wrong usage, otherwise with the result of prepare(), or 1 after a KorvelError.
// The application object has to exist before prepare() asks for applicationDirPath().
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument is the program's own name, so two means exactly one folder was given.
    if (args.size() != 2) {
        QTextStream(stderr) << "Gebruik: korvel-prepare <programmamap>\n";
        return 2;
    }
    try {
        return prepare(args[1]);
    } catch (const KorvelError &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
}
