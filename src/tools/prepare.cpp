// Prepares a program folder for a first start: the template archive, the
// club tables taken empty from it, and the installation data of an example
// club with a few members, release sites and two releases: A01 still to be
// basketed, A02 flown, whose race is stored with its basketed pigeons, clocks
// and arrivals so that a result can be computed at once. Its settings count
// birds for the championships, so that a standing of A02 has rows. A folder
// that holds these already is left as it is.
#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/terminalmessages.h"
#include "base/textfile.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/sjabloon.h"
#include "udp/tudp.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Adds the five members of club 1234. The race of A02 looks them up again by these club and member
// numbers, so a number changed here must be changed in schrijfVoorbeeldvlucht too.
void vulLeden(Table &t)
{
    const struct
    {
        // Numbers and coordinates are kept as text because their zeros in front count: "0001" or
        // "0634110" would lose them as an integer.
        const char *lidnr, *naam, *adres, *postcode, *plaats, *lat, *lon;
    } leden[] = {
        {"0001", "Jansen, H.", "Kerkstraat 12", "7121 AB", "Aalten", "5155274", "0634110"},
        {"0002", "Bakker, G.", "Molenweg 3", "7122 CD", "Aalten", "5156012", "0647050"},
        {"0003", "de Vries, J.", "Dorpsstraat 40", "7131 EF", "Lichtenvoorde", "5159348", "0615020"},
        {"0004", "Wolters, A.", "Beatrixlaan 7", "7141 GH", "Groenlo", "5204111", "0637220"},
        {"0005", "Hendriks, M.", "Veldweg 21", "7126 JK", "Bredevoort", "5152463", "0620400"},
    };
    // The rows are posted inside one transaction and committed after the last one; an error
    // halfway leaves the function before the commit.
    TableTransaction tx{&t};
    for (const auto &l : leden) {
        t.insert();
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

// Adds the release sites. The releases refer to a site by its name, so "Quievrain" must be spelled
// here as it is in vulLossing.
void vulLosplaatsen(Table &t)
{
    const struct
    {
        // The sign of the longitude is a text of its own and goes to LongitudePlusMin; the digits
        // in lon carry no sign.
        const char *naam, *code, *lat, *lon, *teken;
    } plaatsen[] = {
        {"Quievrain", "0101", "5024160", "0340220", "+"},
        {"Duffel", "0102", "5105363", "0429570", "+"},
        {"Orleans", "0103", "4754204", "0154370", "+"},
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

// Adds the releases A01 and A02. Only the year comes from the clock, month and day are fixed: a
// folder prepared in 2025 gets A01 on 2 May 2025 and A02 on 25 April 2025.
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
    // The flight already flown, whose race is stored below.
    t.insert();
    // This code is the key schrijfVoorbeeldvlucht searches for and the end of its race file's
    // name. The day and month below must agree with the "2504" given there to the arrivals.
    t[QStringLiteral("Vluchtcode")].setAsString(QStringLiteral("A02"));
    t[QStringLiteral("LosJaar")].setAsString(QString::number(dag.year()));
    t[QStringLiteral("LosMaand")].setAsString(QStringLiteral("04"));
    t[QStringLiteral("LosDag")].setAsString(QStringLiteral("25"));
    t[QStringLiteral("LosUur")].setAsString(QStringLiteral("09"));
    t[QStringLiteral("LosMinuut")].setAsString(QStringLiteral("30"));
    t[QStringLiteral("Prijsverhouding")].setAsInteger(3);
    t[QStringLiteral("Losplaats")].setAsString(QStringLiteral("Quievrain"));
    t[QStringLiteral("LossingsSoort")].setAsInteger(0);
    t.post();
}

// The race of flight A02 from Quievrain (about 250 to 280 km), released on
// 25 April at 09:30 and clocked by electronic systems: each member's basketed pigeons,
// the hens marked "V", the arrivals in the early afternoon; a few birds did
// not come home in time.
void schrijfVoorbeeldvlucht()
{
    // The race file itself is the mark that this work is done: when it exists, the function
    // returns before it opens a table.
    const QString pad = QDir(FileNames::DataFolder).filePath(FileNames::VluchtbestandPrefix + QStringLiteral("A02"));
    if (QFileInfo::exists(pad))
        return;
    TerminalMessages meldingen; // the clock-file writer speaks to the terminal
    Hoofd hoofd;
    // The same club number and name as in the installation data written by prepare; set before
    // hoofd is handed to the race object.
    hoofd.SetVereniging(QStringLiteral("1234"), QStringLiteral("P.V. De Voorbeeldduif"), QStringLiteral("Aalten"));
    TDM dm(meldingen);
    // The loft register is not among the tables prepare takes from the template, so it is made
    // here when it is missing, before the loop opens it with the others.
    if (!dm.tbHoklijsten.exists())
        dm.tbHoklijsten.create(false);
    for (Table *t : {&dm.tbLeden, &dm.tbLosplaatsen, &dm.tbLossingen, &dm.tbHoklijsten})
        t->open();
    // A folder prepared before the example race existed keeps its releases.
    if (!dm.tbLossingen.findKey({QStringLiteral("A02")}))
        return;
    TUdp udp(meldingen, dm, hoofd);
    udp.InitLezen();

    // The basketed birds, grouped by member. Within a member they stand in order of arrival, with
    // the birds that stayed out at the end, so the box numbers handed out below rise with the
    // clock time.
    const struct
    {
        const char *lidnr;
        int getekende;
        // The arrival is HHMMSS: "124812" is 12:48:12. The ring is text, as "0945512" begins with
        // a zero.
        const char *geslacht, *ringjaar, *ring, *aankomst; // aankomst empty: not home in time
    } duiven[] = {
        {"0001", 1, "M", "23", "1187341", "124812"}, {"0001", 2, "V", "23", "1187355", "124940"},
        {"0001", 3, "M", "24", "1612004", "125503"}, {"0001", 4, "V", "24", "1612017", "130227"},
        {"0001", 5, "M", "24", "1612023", ""},       {"0002", 1, "M", "22", "0945512", "125831"},
        {"0002", 2, "M", "23", "1190260", "130105"}, {"0002", 3, "V", "23", "1190271", "130948"},
        {"0002", 4, "M", "24", "1598830", ""},       {"0003", 1, "V", "23", "1201117", "124055"},
        {"0003", 2, "M", "23", "1201120", "124410"}, {"0003", 3, "M", "24", "1633452", "125236"},
        {"0004", 1, "M", "22", "0950070", "130002"}, {"0004", 2, "M", "23", "1176619", "130444"},
        {"0004", 3, "V", "23", "1176624", "130619"}, {"0004", 4, "M", "24", "1620981", "131550"},
        {"0005", 1, "M", "23", "1214435", "123920"}, {"0005", 2, "V", "24", "1644710", "124708"},
        {"0005", 3, "M", "24", "1644726", ""},
    };
    // One transaction over the four race tables, so that a member's rows in them are committed
    // together.
    TableTransaction tx{&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
    // A member gets one row in each of the first three tables and one row per bird in the fourth.
    // Lidnummer ties them together: club and member number joined, "12340001" for the first
    // member.
    for (const char *lidnr : {"0001", "0002", "0003", "0004", "0005"}) {
        const QString lidnummer = QStringLiteral("1234") + QString::fromLatin1(lidnr);
        int mee = 0;
        // Adds 1 for each bird of this member, home or not: 5 for member 0001, of whom one bird
        // has no arrival, and 3 for member 0005.
        for (const auto &d : duiven)
            mee += qstrcmp(d.lidnr, lidnr) == 0;
        // Has to come before the name and place are read below, as those are taken from the
        // current row of tbLeden.
        dm.ZoekLid(QStringLiteral("1234"), QString::fromLatin1(lidnr));
        Table &u1 = dm.tbUDP1;
        u1.insert();
        u1.setValue(QStringLiteral("Lidnummer"), lidnummer);
        u1.setValue(QStringLiteral("Inkorfcentrum"), QStringLiteral("1234"));
        u1.setValue(QStringLiteral("Naam"), dm.tbLeden.str(QStringLiteral("Naam")));
        u1.setValue(QStringLiteral("Woonplaats"), dm.tbLeden.str(QStringLiteral("Plaats")));
        u1.setValue(QStringLiteral("Mee"), mee);
        u1.setValue(QStringLiteral("Invliegduiven"), QStringLiteral("0"));
        u1.post();
        Table &u2 = dm.tbUDP2;
        u2.insert();
        u2.setValue(QStringLiteral("Lidnummer"), lidnummer);
        // The example has one level, so the number basketed in it equals the member's total in the
        // first table.
        u2.setValue(QStringLiteral("Niveau"), 1);
        u2.setValue(QStringLiteral("Inkorfcentrum"), QStringLiteral("1234"));
        u2.setValue(QStringLiteral("Mee"), mee);
        u2.post();
        Table &u3 = dm.tbUDP3;
        u3.insert();
        u3.setValue(QStringLiteral("Lidnummer"), lidnummer);
        u3.setValue(QStringLiteral("Kloknummer"), 1);
        u3.setValue(QStringLiteral("Inkorfcentrum"), QStringLiteral("1234"));
        // Days are DDMM, times HHMMSS. Both sets of fields start equal, at 20:00:00 on 24 April; a
        // day later the LK fields say 20:00:03 where the MK fields say 20:00:00, a difference of
        // three seconds over 24 hours.
        for (const auto &[veld, waarde] :
             std::initializer_list<std::pair<const char *, const char *>>{{"MKAanslagdag", "2404"},
                                                                          {"MKAanslagtijd", "200000"},
                                                                          {"LKAanslagdag", "2404"},
                                                                          {"LKAanslagtijd", "200000"},
                                                                          {"MKAfslagdag", "2504"},
                                                                          {"MKAfslagtijd", "200000"},
                                                                          {"LKAfslagdag", "2504"},
                                                                          {"LKAfslagtijd", "200003"}})
            u3.setValue(QString::fromLatin1(veld), QString::fromLatin1(waarde));
        u3.setValue(QStringLiteral("Kloktype"), 2);
        u3.post();
        // Starts again for each member and is raised before use, so a member's first arrival gets
        // box 1.
        int vak = 0;
        for (const auto &d : duiven) {
            if (qstrcmp(d.lidnr, lidnr) != 0)
                continue;
            Table &u4 = dm.tbUDP4;
            u4.insert();
            u4.setValue(QStringLiteral("Lidnummer"), lidnummer);
            u4.setValue(QStringLiteral("Getekende"), d.getekende);
            u4.setValue(QStringLiteral("Inkorfcentrum"), QStringLiteral("1234"));
            u4.setValue(QStringLiteral("Geslacht"), QString::fromLatin1(d.geslacht));
            u4.setValue(QStringLiteral("Landcode"), QStringLiteral("NL"));
            u4.setValue(QStringLiteral("RingJaar"), QString::fromLatin1(d.ringjaar));
            u4.setValue(QStringLiteral("RingNummer"), QString::fromLatin1(d.ring));
            // The clock number must be the one given to the member's row in the third table, which
            // is 1 throughout.
            u4.setValue(QStringLiteral("Kloknummer"), 1);
            // A bird that did not come home keeps its row, since it counts as basketed, but gets
            // no box, day or time. Member 0001 thus fills boxes 1 to 4 for five birds.
            if (*d.aankomst) {
                u4.setValue(QStringLiteral("Vaknummer"), ++vak);
                u4.setValue(QStringLiteral("Aankomstdag"), QStringLiteral("2504"));
                u4.setValue(QStringLiteral("Aankomsttijd"), QString::fromLatin1(d.aankomst));
            }
            u4.post();
        }
    }
    // The commit goes before the writing of the race file: MaakUDPW is handed the path and the
    // flight code but no rows.
    tx.commit();
    if (!udp.MaakUDPW(pad, QStringLiteral("A02")))
        throw KorvelError(QStringLiteral("De voorbeeldvlucht A02 kon niet worden geschreven."));
}

// Builds the folder step by step and returns the exit code. Steps test for the file they would
// make, so a second run passes over what is there. A step that fails prints its reason and gives
// 1, or throws a KorvelError that main reports; what earlier steps made stays.
int prepare(const QString &folderPath)
{
    QTextStream err(stderr);
    const QDir folder(folderPath);
    // The current folder is not changed yet, so the data folder is named here through the program
    // folder.
    const QDir data(folder.filePath(FileNames::DataFolder));
    // Makes missing parent folders as well, so the program folder itself need not exist; a folder
    // that is already there counts as success.
    if (!QDir().mkpath(data.path())) {
        err << "Kan map " << data.path() << " niet aanmaken\n";
        return 1;
    }
    const QString archief = folder.filePath(FileNames::EmptFilRes);
    if (!QFileInfo::exists(archief)) {
        // The archive is expected beside this executable, not in the folder the command is started
        // from.
        const QString bron = QDir(QCoreApplication::applicationDirPath()).filePath(FileNames::EmptFilRes);
        if (!QFile::copy(bron, archief)) {
            err << "Kan " << bron << " niet naar " << folderPath << " kopiëren\n";
            return 1;
        }
    }
    // From here on names such as FileNames::DataFolder are relative to the program folder. A
    // relative folderPath would now point elsewhere, so the paths built from it above are not used
    // any more.
    QDir::setCurrent(folder.path());

    const EmptFil sjabloon(FileNames::EmptFilRes);
    // What is needed per table: the file looked for in the data folder, the name pattern of its
    // members in the archive, the function that adds the example rows, and the definition to open
    // it with.
    struct
    {
        QString bestand;
        QString lid;
        void (*vul)(Table &);
        TableDef def;
    } tabellen[] = {
        {FileNames::LedenTabel, QStringLiteral("Leden.*"), vulLeden, TableDefs::leden()},
        {FileNames::LosplaatsenTabel, QStringLiteral("Losplts.*"), vulLosplaatsen, TableDefs::losplaatsen()},
        {FileNames::LossingenTabel, QStringLiteral("Lossing.*"), vulLossing, TableDefs::lossingen()},
    };
    for (auto &t : tabellen) {
        Table tabel(FileNames::DataFolder, t.bestand, t.def);
        // An existing table is passed over whole, so example rows do not mix with a club's own.
        if (tabel.exists())
            continue;
        sjabloon.PakUit(t.lid, FileNames::DataFolder);
        // Looking for the file again tells whether the unpacking brought the table; without this
        // check a pattern that matches nothing would only show up when the table is opened.
        if (!tabel.exists()) {
            err << "Het sjabloon bevat geen tabel " << t.bestand << "\n";
            return 1;
        }
        tabel.open();
        t.vul(tabel);
        // Closed before the next step, because schrijfVoorbeeldvlucht opens these same tables
        // through its own data module.
        tabel.close();
    }

    const QString installatie = QDir(FileNames::DataFolder).filePath(FileNames::Installatie);
    if (!QFileInfo::exists(installatie)) {
        // The club number in these lines must stay the one used in the member rows and the race,
        // "1234".
        writeLines(installatie,
                   {QStringLiteral("Verenigingsnummer=1234"), QStringLiteral("Verenigingsnaam=P.V. De Voorbeeldduif"),
                    QStringLiteral("Verenigingsplaats=Aalten"), QStringLiteral("Afdruknaam="), QStringLiteral("ZLUClub=N"),
                    QStringLiteral("InkorfVereniging=1234"), QStringLiteral("SamenspelVereniging=1234")});
    }
    // The defaults count no bird for a championship: every standing would be
    // its heading only. The example counts the two fastest of all basketed
    // pigeons and the fastest two of the first two designated; every other
    // setting takes its default at the first start.
    const QString instellingen = QDir(FileNames::DataFolder).filePath(FileNames::KorvelCfg);
    // A settings file that exists is left alone as a whole, also when it lacks some of these keys.
    if (!QFileInfo::exists(instellingen)) {
        writeLines(instellingen, {QStringLiteral("OnaangewType=1"), QStringLiteral("OnaangewAant=2"),
                                  QStringLiteral("AangewAant=2"), QStringLiteral("AangewMax=2")});
    }
    // Must be last: it needs the member, release site and release tables filled above, and reads
    // them through the folder set as current.
    schrijfVoorbeeldvlucht();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name is the first of the two. Wrong use gives 2, a failed preparation 1.
    if (args.size() != 2) {
        QTextStream(stderr) << "Gebruik: korvel-prepare <programmamap>\n";
        return 2;
    }
    try {
        // Returns the code of prepare, which has already printed its reason when that is 1; errors
        // thrown further down are printed here.
        return prepare(args[1]);
    } catch (const KorvelError &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
}
