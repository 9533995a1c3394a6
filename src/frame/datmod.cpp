/*
 * Defines the column layouts of the program's tables and turns them into the working tables of
 * TDM. Each TableDefs function builds a fresh layout, and the TDM constructor gives it to a table
 * with a folder and file name, then links detail tables to their masters, adds the calculated
 * fields and sets the rules for display, checks and failed posts. Fields are found by name at run
 * time, so a column renamed in a layout must also be renamed in the links, lambdas and rules
 * below; the compiler will not notice a miss. A failed post ends in an onPostError handler, while
 * some rows are stored first and then deleted again by an afterPost handler.
 */
#include "frame/datmod.h"

#include "base/coordinaat.h"
#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/messages.h"

#include <limits>

namespace {

// Both folder names are objects initialised at program start. The order of such initialisation
// between source files is not fixed, so a TDM must not itself be a global object in another file:
// it could be built with these still unset.
const QString kData = QStringLiteral("Data");
const QString kProgram; // the program folder

// Meant for text shown to the user: a quote inside s is left as it is, so the result does not suit
// a format that needs quotes escaped.
QString dq(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Both ends are included: prefix "P" with 1 and 32 appends P1 to P32, and nothing is added when
// from is larger than to. The fields go at the end of the list, so the place of the call in a
// layout decides the place of the columns.
void addNumbered(QList<FieldDef> &fields, const QString &prefix, int from, int to, FieldType type)
{
    for (int i = from; i <= to; ++i)
        fields << FieldDef{prefix + QString::number(i), type, 0};
}

} // namespace

// ----- structures -------------------------------------------------------------

namespace TableDefs {

// Vernr and Lidnr form the key together, so the same Lidnr may occur under several Vernr. The
// logical fields for groups and roles are read by name in setUpCalculatedFields, which shortens
// them to the letters of Groepen and Status. Jeugdlid and Jeugdlid2 are separate there: the first
// gives a letter in Groepen, the second one in Status.
TableDef leden()
{
    TableDef d;
    d.fields = {textField("Vernr", 4),        textField("Lidnr", 4),          textField("Naam", 20),
                textField("Adres", 30),       textField("Postcode", 7),       textField("Plaats", 22),
                textField("XCoord", 6),       textField("YCoord", 6),         textField("Latitude", 7),
                textField("Longitude", 7),    logicalField("A_Groep"),        logicalField("B_Groep"),
                logicalField("C_Groep"),      logicalField("Jeugdlid"),       logicalField("NietOpZondag"),
                textField("Telefoon1", 20),   textField("Telefoon2", 20),     textField("Fax", 20),
                textField("Mobiel", 20),      textField("Email", 50),         textField("Rekeningnr", 15),
                logicalField("OpLedenlijst"), memoField("Aantekeningen", 50), logicalField("Voorzitter"),
                logicalField("Secretaris"),   logicalField("Penningmeester"), logicalField("Vluchtpenningmeester"),
                logicalField("Overig"),       logicalField("Basislid"),       logicalField("Jeugdlid2"),
                logicalField("Donateur"),     textField("Selectie", 1),       smallIntField("SpelerSoort"),
                textField("LL_Naam", 20)};
    d.primaryKey = {"Vernr", "Lidnr"};
    return d;
}

// The sign of the longitude is kept apart in LongitudePlusMin, because Longitude holds only the
// digits. The releases find their coordinates here by Losplaats, which being the key gives one row
// at most.
TableDef losplaatsen()
{
    TableDef d;
    d.fields = {textField("Losplaats", 20),       textField("Losplaatscode", 4),   integerField("XCoord"),
                integerField("YCoord"),           textField("Latitude", 7),        textField("Longitude", 7),
                textField("LongitudePlusMin", 1), logicalField("OpAfstandenkaart")};
    d.primaryKey = {"Losplaats"};
    return d;
}

TableDef lossingen()
{
    TableDef d;
    d.fields = {textField("Vluchtcode", 3),       textField("LosJaar", 4),    textField("LosMaand", 2),
                textField("LosDag", 2),           textField("LosUur", 2),     textField("LosMinuut", 2),
                smallIntField("Prijsverhouding"), textField("Losplaats", 20), textField("Weer", 30),
                smallIntField("Vrachtgeld")};
    // The two loops add 28 text columns of two characters, moment by moment: VroegsteDag,
    // VroegsteMaand, VroegsteUur, VroegsteMinuut, then Aanslag1Dag and so on to Afslag3Minuut.
    // Changing the order of either list changes the order of the columns in the table.
    for (const QString &moment :
         {QStringLiteral("Vroegste"), QStringLiteral("Aanslag1"), QStringLiteral("Afslag1"), QStringLiteral("Aanslag2"),
          QStringLiteral("Afslag2"), QStringLiteral("Aanslag3"), QStringLiteral("Afslag3")})
        for (const QString &part :
             {QStringLiteral("Dag"), QStringLiteral("Maand"), QStringLiteral("Uur"), QStringLiteral("Minuut")})
            d.fields << textField(moment + part, 2);
    // These come after the generated columns, so they cannot be moved into the list above without
    // changing the layout.
    d.fields << smallIntField("LossingsSoort") << textField("ZLU_Vlucht", 1) << textField("ZLU_KortsteAfstand", 7);
    d.primaryKey = {"Vluchtcode"};
    return d;
}

// The key starts with the member and then takes the three parts of the ring, so one ring can stand
// only once in a member's list but may stand in the lists of two members.
TableDef hoklijsten()
{
    TableDef d;
    d.fields = {textField("Vernr", 4),        textField("Lidnr", 4),       textField("RingJaar", 2),
                textField("RingVoorloop", 3), textField("RingNummer", 7),  textField("Chipring", 10),
                textField("Geslacht", 1),     textField("Land", 4),        textField("Kleur", 10),
                textField("Markering", 1),    logicalField("Hoklijst"),    logicalField("Geent"),
                textField("Entdatum_DD", 2),  textField("Entdatum_MM", 2), textField("Entdatum_JJJJ", 4)};
    // Gives Selectie1 to Selectie10. The loop in setUpRules that gives these fields their display
    // runs over the same ten numbers and must be changed along with this one.
    addNumbered(d.fields, QStringLiteral("Selectie"), 1, 10, FieldType::Logical);
    d.primaryKey = {"Vernr", "Lidnr", "RingJaar", "RingVoorloop", "RingNummer"};
    d.indexes = {IndexDef{"OpLid", {"Vernr", "Lidnr"}, true}, IndexDef{"OpMarkering", {"Markering"}, true}};
    return d;
}

TableDef kampSrt()
{
    TableDef d;
    d.fields = {textField("Kampioenschap", 15), textField("Kopregel1", 50), textField("Kopregel2", 50),
                integerField("AantalVervallen")};
    d.primaryKey = {"Kampioenschap"};
    return d;
}

TableDef kampVlu()
{
    TableDef d;
    d.fields = {textField("Kampioenschap", 15), textField("Vluchtcode", 3), textField("Losplaats", 20),
                textField("LosJaar", 4), textField("Losdatum", 4)};
    d.primaryKey = {"Kampioenschap", "Vluchtcode"};
    return d;
}

// A row is unique only by all five key fields together, so the same ring may occur many times for
// one member, as long as the flight, VluchtVolgnr or Volgnr differs.
TableDef prestaties()
{
    TableDef d;
    // The flight's pigeons and a pigeon's place are integers, as in every
    // work table of the result (see uitslag()).
    d.fields = {textField("Lidnummer", 8),    textField("Ringnummer", 9), smallIntField("VluchtVolgnr"),
                textField("Vluchtcode", 3),   smallIntField("Volgnr"),    smallIntField("Getekende"),
                floatField("Afstand"),        floatField("Snelheid"),     integerField("AantalDuiven"),
                integerField("Plaatscijfer"), floatField("Punten"),       floatField("Bedrag")};
    d.primaryKey = {"Lidnummer", "Ringnummer", "VluchtVolgnr", "Vluchtcode", "Volgnr"};
    return d;
}

// Two tables of the module, tbUDP1 and tbUDP1Z, are opened on the same file with this layout. The
// role fields are one-character texts here, whereas leden() has them as logical fields, so a value
// cannot be carried over without converting it.
TableDef udp1()
{
    TableDef d;
    d.fields = {textField("Lidnummer", 8),    textField("Inkorfcentrum", 4),  textField("XCoord", 7),
                textField("YCoord", 7),       textField("Latitude", 10),      textField("Longitude", 10),
                textField("ZondagSpeler", 1), textField("Naam", 20),          textField("Adres", 30),
                textField("Postcode", 7),     textField("Landcode", 4),       textField("Woonplaats", 22),
                smallIntField("Mee"),         textField("Invliegduiven", 1),  textField("Spelsoort", 10),
                textField("Telefoon", 10),    textField("Email", 48),         textField("Voorzitter", 1),
                textField("Secretaris", 1),   textField("Penningmeester", 1), textField("Vluchtpenningmeester", 1),
                textField("Overig", 1),       textField("Selectie", 1),       textField("SpelerSoort", 1),
                textField("LL_Naam", 20)};
    d.primaryKey = {"Lidnummer"};
    return d;
}

// Several rows per member are possible, one for each Niveau. Lidnummer stands first in the key, as
// it does in udp3() and udp4(), and is the field by which all three are linked to dsUDP1.
TableDef udp2()
{
    TableDef d;
    d.fields = {textField("Lidnummer", 8), smallIntField("Niveau"), textField("Inkorfcentrum", 4),
                smallIntField("Uitslagen"), smallIntField("Mee")};
    addNumbered(d.fields, QStringLiteral("P"), 1, 32, FieldType::SmallInt);
    d.fields << integerField("Poulebedrag") << textField("Spelverband", 4);
    d.primaryKey = {"Lidnummer", "Niveau"};
    return d;
}

// The key admits any Kloknummer, but the afterPost rule in setUpRules keeps only 1 to 4, so a
// member has four rows here at most.
TableDef udp3()
{
    TableDef d;
    d.fields = {
        textField("Lidnummer", 8),        smallIntField("Kloknummer"),           textField("Inkorfcentrum", 4),
        textField("MKAanslagdag", 4),     textField("MKAanslagtijd", 6),         textField("LKAanslagdag", 4),
        textField("LKAanslagtijd", 6),    textField("MKAfslagdag", 4),           textField("MKAfslagtijd", 6),
        textField("LKAfslagdag", 4),      textField("LKAfslagtijd", 6),          smallIntField("Kloktype"),
        textField("SerienummerKlok", 12), textField("GewijzigdSindsLezenEC", 1), textField("ControlegetalEC", 8)};
    d.primaryKey = {"Lidnummer", "Kloknummer"};
    return d;
}

// Getekende numbers the rows within one member and must be 1 or higher; setUpRules deletes a row
// with a lower number after it is posted.
TableDef udp4()
{
    TableDef d;
    d.fields = {textField("Lidnummer", 8),
                smallIntField("Getekende"),
                textField("Inkorfcentrum", 4),
                textField("Geslacht", 1),
                textField("Landcode", 4),
                textField("RingJaar", 2),
                textField("RingVoorloop", 3),
                textField("RingNummer", 7),
                textField("Gummi1", 6),
                textField("Gummi2", 6),
                smallIntField("Kloknummer"),
                smallIntField("Vaknummer"),
                textField("Aankomstdag", 4),
                textField("Aankomsttijd", 6),
                textField("Vleugelmerk", 6),
                textField("Controletijd", 6),
                textField("Controleklok", 2),
                textField("Chipring", 8),
                textField("InkorfDag", 4),
                textField("InkorfTijd", 6),
                textField("KlokControle", 12),
                textField("KlokHandmatig", 3),
                textField("GewijzigdSindsLezenEC", 1),
                textField("ControlegetalEC", 4),
                textField("WCS_Code", 2),
                textField("SerienrInkorfantenne", 8),
                textField("MerkspecifiekeGegevens", 8),
                textField("SerienrDatalogger", 8),
                textField("SerienrAankomstantenne", 8),
                smallIntField("GetekendeDuivin"),
                textField("EntingsDatum", 6)};
    d.primaryKey = {"Lidnummer", "Getekende"};
    return d;
}

// Places, and counts of a flight's pigeons, are integers in the work tables:
// a national centre's flight has more places than a small integer holds.
// What counts one fancier's birds (his basketed birds, the order of a bird
// among them) has three digits in the ranked lines and stays small.
TableDef uitslag()
{
    TableDef d;
    d.fields = {textField("Sleutel", 38),
                integerField("Plaatscijfer"),
                textField("Vernr", 4),
                textField("Lidnr", 4),
                textField("Naam", 20),
                textField("Plaats", 22),
                smallIntField("Getekende"),
                smallIntField("Mee"),
                textField("Ringnummer", 9),
                textField("Tijd", 8),
                textField("Snelheid", 8),
                textField("Afstand", 8),
                floatField("Punten"),
                floatField("PuntenAang"),
                floatField("PuntenDuif"),
                floatField("Bedrag"),
                textField("Poules", 25),
                smallIntField("Snelste"),
                integerField("PlaatscijferGroep"),
                textField("Groep", 1),
                floatField("PuntenGroep"),
                textField("Afstand2", 8),
                smallIntField("AantalPrijs"),
                textField("Inkorfcentrum", 4),
                textField("NeutralisatieFaktor", 1),
                textField("SnelheidWerkelijk", 8),
                integerField("VolgendePlaatscijfer"),
                textField("Geslacht", 1)};
    d.primaryKey = {"Sleutel"};
    return d;
}

TableDef totalen()
{
    TableDef d;
    d.fields = {textField("Lidnummer", 8), integerField("Uitslagen"), integerField("Mee")};
    // The same 32 names as in udp2(), but as Integer where that layout has SmallInt, so these
    // columns can hold larger values.
    addNumbered(d.fields, QStringLiteral("P"), 1, 32, FieldType::Integer);
    d.primaryKey = {"Lidnummer"};
    return d;
}

TableDef stdKosten()
{
    TableDef d;
    // setUpRules repeats these names, without Niveau, to give the columns their display. A column
    // added here gets none until it is added there too.
    for (const char *name :
         {"Niveau", "InlegDuif", "InlegLiefh", "Uitslag", "Klok", "Vracht", "Rekenen", "OnkostDuif", "OnkostLiefh"})
        d.fields << smallIntField(QString::fromLatin1(name));
    d.primaryKey = {"Niveau"};
    return d;
}

TableDef poulNivs()
{
    TableDef d;
    d.fields = {smallIntField("Niveau"), textField("Omschrijving", 10), smallIntField("AantalPoules")};
    d.primaryKey = {"Niveau"};
    return d;
}

// The key allows several Poule rows for one Niveau. The index on Niveau alone is there for the
// link to dsPoulNivs; the constructor selects it by its name, so the name must stay the same in
// both places.
TableDef poulInleg()
{
    TableDef d;
    d.fields = {smallIntField("Niveau"), smallIntField("Poule"), textField("Omschrijving", 6), integerField("Inleg")};
    d.primaryKey = {"Niveau", "Poule"};
    d.indexes = {IndexDef{"PerNiveau", {"Niveau"}, true}};
    return d;
}

TableDef verzamelstaat()
{
    TableDef d;
    // Integers: the totals row of a national centre's flight holds more
    // pigeons than a small integer can.
    d.fields = {textField("Lidnummer", 8), textField("Naam", 20), integerField("Invliegduiven"),
                integerField("Uitslagen"), integerField("Mee")};
    // Only 25 columns here, against 32 in udp2() and totalen(), so code that copies P fields from
    // those tables must stop at P25.
    addNumbered(d.fields, QStringLiteral("P"), 1, 25, FieldType::Integer);
    d.primaryKey = {"Lidnummer"};
    return d;
}

TableDef krantLeden()
{
    TableDef d;
    d.fields = {integerField("EersteDuif"),     textField("Vernr", 4), textField("Lidnr", 4),
                smallIntField("AantalPrijzen"), smallIntField("Mee"),  textField("Naam", 20),
                textField("Plaats", 22)};
    d.primaryKey = {"EersteDuif"};
    return d;
}

// Plaatscijfer is part of the key, so a member can have many rows, one for each place. The link to
// dsKrantLeden runs over Vernr and Lidnr, which are ordinary fields there and not its key.
TableDef krantPlaatsen()
{
    TableDef d;
    d.fields = {textField("Vernr", 4), textField("Lidnr", 4), integerField("Plaatscijfer")};
    d.primaryKey = {"Vernr", "Lidnr", "Plaatscijfer"};
    return d;
}

TableDef series()
{
    TableDef d;
    d.fields = {smallIntField("PouleNr"), textField("Lidnummer", 8), smallIntField("SerieNr"),
                floatField("TotSnelheidInv")};
    // Each turn adds three columns side by side, so the table reads Plaatscijfer1, Getekende1,
    // Snelheid1, Plaatscijfer2 and so on: twelve columns after the four fixed ones.
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString::number(i);
        d.fields << integerField("Plaatscijfer" + n) << smallIntField("Getekende" + n) << floatField("Snelheid" + n);
    }
    d.primaryKey = {"PouleNr", "Lidnummer", "SerieNr"};
    // PouleNr comes first, so the rows of one pool stand together in this index, ordered within
    // the pool by TotSnelheidInv.
    d.indexes = {IndexDef{"OpSnelheid", {"PouleNr", "TotSnelheidInv"}, true}};
    return d;
}

// The key lets each place occur once in a pool. Two birds with an equal result therefore still
// need different values of Plaatscijfer to be stored both.
TableDef prijzen()
{
    TableDef d;
    d.fields = {smallIntField("PouleNr"),  integerField("Plaatscijfer"), textField("PrijsOver", 1),
                textField("Lidnummer", 8), smallIntField("Getekende"),   integerField("Bedrag")};
    d.primaryKey = {"PouleNr", "Plaatscijfer"};
    return d;
}

TableDef punten()
{
    TableDef d;
    d.fields = {textField("Lidnummer", 8), floatField("Onaangewezen"), floatField("Aangewezen"), floatField("Keizer")};
    d.primaryKey = {"Lidnummer"};
    return d;
}

// Plaatscijfer and Punten are texts here, while uitslag() holds them as numbers. Compared as text,
// "10" comes before "9", so they must be converted before they are sorted or added. The key is the
// ring alone, so a ring can have only one Groep.
TableDef groepsPlaatsen()
{
    TableDef d;
    d.fields = {textField("Ringnummer", 9), textField("Groep", 1), textField("Plaatscijfer", 5), textField("Punten", 5)};
    d.primaryKey = {"Ringnummer"};
    return d;
}

TableDef afdSec()
{
    TableDef d;
    d.fields = {textField("Vernr", 4), textField("Afdeling", 2), textField("Sector", 2), textField("Rayon", 2)};
    d.primaryKey = {"Vernr"};
    return d;
}

TableDef plaatsCijfers()
{
    TableDef d;
    d.fields = {textField("Lidnummer", 8), smallIntField("Snelste"), integerField("Plaatscijfer")};
    d.primaryKey = {"Lidnummer", "Snelste"};
    return d;
}

// A row holds nothing besides its key, so whether a row is there is all this table can tell.
TableDef verSel()
{
    TableDef d;
    d.fields = {textField("Vernum", 4)};
    d.primaryKey = {"Vernum"};
    return d;
}

TableDef verenigingen()
{
    TableDef d;
    d.fields = {textField("Verenigingsnummer", 4), textField("Verenigingsnaam", 24), textField("Verenigingsplaats", 19),
                textField("Organisatie", 20)};
    d.primaryKey = {"Verenigingsnummer"};
    return d;
}

} // namespace TableDefs

// ----- the module ---------------------------------------------------------------

QString CoordinaatWeergave(const QString &coordinate, bool negative)
{
    // Without this an absent coordinate would be shown as a sign followed by blanks and
    // separators.
    if (coordinate.isEmpty())
        return {};
    // A value that is too short is filled up with blanks at the end, so Coordinaatbeeld gets at
    // least kCoordinaatBreedte characters; leftJustified leaves a longer value uncut. The sign
    // comes from the caller, since the coordinate itself has none.
    return (negative ? QStringLiteral("-") : QStringLiteral("+")) +
           Coordinaatbeeld(coordinate.leftJustified(kCoordinaatBreedte, QLatin1Char(' ')), u":", u":", u",");
}

// The initialiser list couples each table to its folder, file and layout. Members are initialised
// in the order the class declares them, not the order written here, so no initialiser may count on
// one above it. The body goes from links to calculated fields to rules, and touches the flight
// tables last, once they are fully set up.
TDM::TDM(MessageService &messages, Vluchttabellen vluchttabellen)
    : tbLeden(kData, FileNames::LedenTabel, TableDefs::leden()),
      tbLosplaatsen(kData, FileNames::LosplaatsenTabel, TableDefs::losplaatsen()),
      tbLossingen(kData, FileNames::LossingenTabel, TableDefs::lossingen()),
      tbHoklijsten(kData, FileNames::HoklijstenTabel, TableDefs::hoklijsten()),
      tbKampSrt(kData, FileNames::KampSrtTabel, TableDefs::kampSrt()),
      tbKampVlu(kData, FileNames::KampVluTabel, TableDefs::kampVlu()),
      tbPrestaties(kData, FileNames::PrestatiesTabel, TableDefs::prestaties()),
      tbUDP1(kProgram, QStringLiteral("UDP1.db"), TableDefs::udp1()),
      tbUDP2(kProgram, QStringLiteral("UDP2.db"), TableDefs::udp2()),
      tbUDP3(kProgram, QStringLiteral("UDP3.db"), TableDefs::udp3()),
      tbUDP4(kProgram, QStringLiteral("UDP4.db"), TableDefs::udp4()),
      tbUDP1Z(kProgram, QStringLiteral("UDP1.db"), TableDefs::udp1()),
      tbUitslag(kProgram, QStringLiteral("TmpUitsl.db"), TableDefs::uitslag()),
      tbTotalen(kProgram, QStringLiteral("~TmpTot.db"), TableDefs::totalen()),
      tbStdKosten(kProgram, QStringLiteral("~TmpKost.db"), TableDefs::stdKosten()),
      tbPoulNivs(kProgram, QStringLiteral("~PoulNiv.DB"), TableDefs::poulNivs()),
      tbPoulInleg(kProgram, QStringLiteral("~PoulInl.DB"), TableDefs::poulInleg()),
      tbVerzamelstaat(kProgram, QStringLiteral("~TmpVerz.DB"), TableDefs::verzamelstaat()),
      tbKrantLeden(kProgram, QStringLiteral("~TmpKra1.db"), TableDefs::krantLeden()),
      tbKrantPlaatsen(kProgram, QStringLiteral("~TmpKra2.db"), TableDefs::krantPlaatsen()),
      tbSeries(kProgram, QStringLiteral("~TmpSer.db"), TableDefs::series()),
      tbPrijzen(kProgram, QStringLiteral("~Prijzen.db"), TableDefs::prijzen()),
      tbPunten(kProgram, QStringLiteral("~TmpPunt.db"), TableDefs::punten()),
      tbGroepsPlaatsen(kProgram, QStringLiteral("~GroepPl.db"), TableDefs::groepsPlaatsen()),
      tbAfdSec(kProgram, QStringLiteral("~AfdSec.db"), TableDefs::afdSec()),
      tbPlaatsCijfers(kProgram, QStringLiteral("~PlaatsCijfers.db"), TableDefs::plaatsCijfers()),
      tbVerSel(kProgram, QStringLiteral("~VerSel.db"), TableDefs::verSel()),
      tbVerenigingen(kProgram, QStringLiteral("~Veren.db"), TableDefs::verenigingen()), m_messages(messages)
{
    // Must equal the name of the IndexDef in poulInleg(); the link on Niveau made below uses the
    // field that this index orders by.
    tbPoulInleg.setIndexName(QStringLiteral("PerNiveau"));

    // The field named in each link must exist under the same name in master and detail. These
    // three tables hang on tbUDP1's source, so each shows the rows of one member at a time and not
    // the whole file.
    tbUDP2.setMasterSource(&dsUDP1, {QStringLiteral("Lidnummer")});
    tbUDP3.setMasterSource(&dsUDP1, {QStringLiteral("Lidnummer")});
    tbUDP4.setMasterSource(&dsUDP1, {QStringLiteral("Lidnummer")});
    tbKampVlu.setMasterSource(&dsKampSrt, {QStringLiteral("Kampioenschap")});
    tbPoulInleg.setMasterSource(&dsPoulNivs, {QStringLiteral("Niveau")});
    // Takes both fields, because Lidnr by itself can belong to members of different Vernr.
    tbKrantPlaatsen.setMasterSource(&dsKrantLeden, {QStringLiteral("Vernr"), QStringLiteral("Lidnr")});

    setUpCalculatedFields();
    setUpRules();
    for (Table *t : {&tbUDP1, &tbUDP2, &tbUDP3, &tbUDP4, &tbUitslag, &tbPlaatsCijfers, &tbTotalen, &tbSeries, &tbPrijzen})
        t->setWorkTable(true);
    // With another value neither the tables are made nor their data sources enabled here; both
    // wait for a call of recreateFlightTables.
    if (vluchttabellen == Vluchttabellen::Nu)
        recreateFlightTables();
}

void TDM::recreateFlightTables()
{
    // Nothing of a flight survives a restart but its clock file. A table
    // that is empty and of the layout already stays as it is.
    for (Table *t : {&tbUDP1, &tbUDP2, &tbUDP3, &tbUDP4}) {
        if (!t->isEmptyAsDefined())
            t->create(true);
    }
    // The sources are enabled only after all four tables are in order, so nothing attached to them
    // reads a table that is still to be replaced. If making a table throws, they are not enabled
    // by this call.
    for (DataSource *ds : {&dsUDP1, &dsUDP2, &dsUDP3, &dsUDP4})
        ds->setEnabled(true);
}

// The lambdas work out their value from the row they are given and store nothing. Those that look
// in another table hold a pointer to a member of this TDM, so the object must stay where it is for
// as long as its tables are used.
void TDM::setUpCalculatedFields()
{
    // Adds one letter for each field that is true, in fixed order: a member with A_Groep, C_Groep
    // and Jeugdlid gets "ACD", one with none an empty text. Four letters at most, which is the
    // width of the field.
    tbLeden.addCalculatedField(textField("Groepen", 4), [](const Table &t) {
        QString g;
        if (t.boolean(QStringLiteral("A_Groep")))
            g += QLatin1Char('A');
        if (t.boolean(QStringLiteral("B_Groep")))
            g += QLatin1Char('B');
        if (t.boolean(QStringLiteral("C_Groep")))
            g += QLatin1Char('C');
        // The D comes from Jeugdlid; there is no field D_Groep. In Status the same letter means
        // Donateur.
        if (t.boolean(QStringLiteral("Jeugdlid")))
            g += QLatin1Char('D');
        return QVariant(g);
    });
    tbLeden.addCalculatedField(textField("Status", 8), [](const Table &t) {
        // The order of this list is the order of the letters: Secretaris with Jeugdlid2 gives
        // "SJ". Upper and lower case differ in meaning, P for Penningmeester and p for
        // Vluchtpenningmeester. The eight entries just fill the eight characters of Status, so a
        // ninth role needs a wider field.
        static const std::pair<const char *, char> roles[] = {
            {"Voorzitter", 'V'}, {"Secretaris", 'S'}, {"Penningmeester", 'P'}, {"Vluchtpenningmeester", 'p'},
            {"Overig", 'O'},     {"Basislid", 'B'},   {"Jeugdlid2", 'J'},      {"Donateur", 'D'}};
        QString s;
        for (const auto &[field, letter] : roles)
            if (t.boolean(QString::fromLatin1(field)))
                s += QLatin1Char(letter);
        return QVariant(s);
    });

    // The sign is fixed at plus, because the tables have no sign field for the latitude as they
    // have for the longitude.
    auto latitudeDisp = [](const Table &t) {
        return QVariant(CoordinaatWeergave(t.str(QStringLiteral("Latitude")), false));
    };
    // Only an exact "-" makes the longitude negative; an empty LongitudePlusMin counts as plus.
    auto longitudeDisp = [](const Table &t) {
        return QVariant(CoordinaatWeergave(t.str(QStringLiteral("Longitude")),
                                           t.str(QStringLiteral("LongitudePlusMin")) == QLatin1String("-")));
    };
    // Eleven characters: the sign, seven digits and the three separators, as in +51:59:59,9.
    tbLosplaatsen.addCalculatedField(textField("LatitudeDisp", 11), latitudeDisp);
    tbLosplaatsen.addCalculatedField(textField("LongitudeDisp", 11), longitudeDisp);

    // Day and month must both be filled in, otherwise the date is empty. With LosDag "07",
    // LosMaand "05" and LosJaar "2024" it becomes "07-05-2024", ten characters.
    tbLossingen.addCalculatedField(textField("Losdatum", 10), [](const Table &t) {
        const QString dag = t.str(QStringLiteral("LosDag"));
        const QString maand = t.str(QStringLiteral("LosMaand"));
        if (dag.isEmpty() || maand.isEmpty())
            return QVariant(QString());
        return QVariant(dag + QLatin1Char('-') + maand + QLatin1Char('-') + t.str(QStringLiteral("LosJaar")));
    });
    // The release site's coordinates, looked up by the release's site.
    Table *sites = &tbLosplaatsen;
    // Makes one lookup function per field. The field name is captured by value, because the
    // argument is gone by the time the calculated field is read; the table is captured as a
    // pointer, so that each reading sees the site as it is then.
    auto siteField = [sites](const QString &field) {
        return [sites, field](const Table &t) {
            return QVariant(
                sites->lookup({QStringLiteral("Losplaats")}, {t.str(QStringLiteral("Losplaats"))}, field).toString());
        };
    };
    // The same two lambdas serve tbLosplaatsen, where they read stored columns. This table has no
    // such columns: here they read the calculated Latitude, Longitude and LongitudePlusMin added
    // below, which must therefore keep exactly those names.
    tbLossingen.addCalculatedField(textField("LatitudeDisp", 11), latitudeDisp);
    tbLossingen.addCalculatedField(textField("LongitudeDisp", 11), longitudeDisp);
    tbLossingen.addCalculatedField(textField("Latitude", 11), siteField(QStringLiteral("Latitude")));
    tbLossingen.addCalculatedField(textField("Longitude", 11), siteField(QStringLiteral("Longitude")));
    tbLossingen.addCalculatedField(textField("LongitudePlusMin", 1), siteField(QStringLiteral("LongitudePlusMin")));

    tbHoklijsten.addCalculatedField(textField("Entdatum", 10), [](const Table &t) {
        const QString dd = t.str(QStringLiteral("Entdatum_DD"));
        const QString mm = t.str(QStringLiteral("Entdatum_MM"));
        const QString jj = t.str(QStringLiteral("Entdatum_JJJJ"));
        // An inoculation date is shown only when day, month and year are all there, so a
        // half-typed date never appears as one.
        if (dd.isEmpty() || mm.isEmpty() || jj.isEmpty())
            return QVariant(QString());
        return QVariant(dd + QLatin1Char('-') + mm + QLatin1Char('-') + jj);
    });

    // One letter for each known Kloktype. A new type shows as "-" until it is given a case here.
    tbUDP3.addCalculatedField(textField("KloktypeWeergave", 1), [](const Table &t) {
        switch (t.integer(QStringLiteral("Kloktype"))) {
        case 0:
            return QVariant(QStringLiteral("M"));
        case 1:
            return QVariant(QStringLiteral("C"));
        case 2:
            return QVariant(QStringLiteral("E"));
        default:
            return QVariant(QStringLiteral("-"));
        }
    });

    tbUDP4.addCalculatedField(textField("RingNummerDuits", 15), [](const Table &t) {
        const QString land = t.str(QStringLiteral("Landcode"));
        // Only rings with Landcode "D" get this notation; for any other country the field is
        // empty.
        if (land != QLatin1String("D"))
            return QVariant(QString());
        const QString nummer = t.str(QStringLiteral("RingNummer"));
        // The first digit of the number moves to the group before it. RingJaar "24", RingVoorloop
        // "123" and RingNummer "4567890" give "D24-1234-567890", exactly the fifteen characters of
        // the field.
        return QVariant(land + t.str(QStringLiteral("RingJaar")) + QLatin1Char('-') +
                        t.str(QStringLiteral("RingVoorloop")) + nummer.left(1) + QLatin1Char('-') + nummer.mid(1, 6));
    });

    tbUitslag.addCalculatedField(textField("NFSnelheid", 10), [](const Table &t) {
        // Without the mark two blanks take its place, so the speeds stay aligned below each other.
        // Two characters and the eight of Snelheid make the width of ten.
        const QString prefix = t.str(QStringLiteral("NeutralisatieFaktor")) == QLatin1String("N")
                                   ? QStringLiteral("NF")
                                   : QStringLiteral("  ");
        return QVariant(prefix + t.str(QStringLiteral("Snelheid")));
    });

    // The championship's flights show the release's site and date.
    Table *releases = &tbLossingen;
    // Vluchtcode is the whole key of tbLossingen, so at most one release can match.
    tbKampVlu.addCalculatedField(textField("Losplaats", 20), [releases](const Table &t) {
        return QVariant(releases
                            ->lookup({QStringLiteral("Vluchtcode")}, {t.str(QStringLiteral("Vluchtcode"))},
                                     QStringLiteral("Losplaats"))
                            .toString());
    });
    // Losdatum is itself a calculated field of tbLossingen, so the lookup must be able to return
    // calculated fields, and the date is empty here whenever day or month is missing there.
    tbKampVlu.addCalculatedField(textField("Losdatum", 10), [releases](const Table &t) {
        return QVariant(releases
                            ->lookup({QStringLiteral("Vluchtcode")}, {t.str(QStringLiteral("Vluchtcode"))},
                                     QStringLiteral("Losdatum"))
                            .toString());
    });
}

void TDM::setUpRules()
{
    // The handlers below keep this pointer, so the message service must live at least as long as
    // the tables can post.
    MessageService *msg = &m_messages;

    // What is typed or imported into these tables ends up in the lines of the
    // program's files (flight files, release and member files, club lists,
    // loft lists, the championships and their standings): a line break,
    // another control character or a character that Windows-1252 cannot hold
    // is refused where it enters, not turned into "?" where it is written.
    // The work tables are left out: they are filled from these.
    for (Table *t : {&tbLeden, &tbLosplaatsen, &tbLossingen, &tbHoklijsten, &tbKampSrt, &tbKampVlu, &tbVerenigingen,
                     &tbUDP1, &tbUDP2, &tbUDP3, &tbUDP4, &tbUDP1Z})
        t->setLineTextOnly(true);

    // Displays: logical fields shown as marks, numbers by picture.
    tbLeden.setFieldDisplay(QStringLiteral("NietOpZondag"), {QString(), QStringLiteral("X"), QString()});
    // The braces fill FieldDisplay by position. As the values are all strings, changing the order
    // of its members would give these calls another meaning without an error from the compiler.
    tbLeden.setFieldDisplay(QStringLiteral("OpLedenlijst"), {QString(), QStringLiteral("X"), QString()});
    // Seven digit positions with fixed separators. The 0 in the second part keeps the separators
    // out of the stored value, so what is typed as 51:59:59,9 is kept as 5159599 and fits the
    // seven characters of Latitude and Longitude.
    const QString coordinateMask = QStringLiteral("99\\:99\\:99\\,9;0;_");
    for (Table *t : {&tbLeden, &tbLosplaatsen}) {
        for (const QString &f : {QStringLiteral("Latitude"), QStringLiteral("Longitude")}) {
            FieldDisplay d;
            d.editMask = coordinateMask;
            t->setFieldDisplay(f, d);
        }
    }
    {
        FieldDisplay d;
        d.trueText = QStringLiteral("X");
        d.centred = true;
        tbLosplaatsen.setFieldDisplay(QStringLiteral("OpAfstandenkaart"), d);
    }
    tbHoklijsten.setFieldDisplay(QStringLiteral("Hoklijst"), {QString(), QStringLiteral("J"), QString()});
    tbHoklijsten.setFieldDisplay(QStringLiteral("Geent"), {QString(), QStringLiteral("J"), QString()});
    for (int i = 1; i <= 10; ++i)
        tbHoklijsten.setFieldDisplay(QStringLiteral("Selectie%1").arg(i), {QString(), QStringLiteral("J"), QString()});
    tbUitslag.setFieldDisplay(QStringLiteral("Plaatscijfer"), {QStringLiteral("###")});
    {
        FieldDisplay d;
        d.centred = true;
        tbUitslag.setFieldDisplay(QStringLiteral("Afstand"), d);
    }
    // The third section of the picture is for zero: "#" prints no digit, so zero points leave the
    // cell blank. The picture without sections, used for Onaangewezen and Aangewezen, shows 0.0
    // instead.
    tbUitslag.setFieldDisplay(QStringLiteral("Punten"), {QStringLiteral("#####0.0;;#")});
    tbUitslag.setFieldDisplay(QStringLiteral("Bedrag"), {QStringLiteral("#####0.00;;#")});
    for (const char *f :
         {"InlegDuif", "InlegLiefh", "Uitslag", "Klok", "Vracht", "Rekenen", "OnkostDuif", "OnkostLiefh"}) {
        FieldDisplay d;
        d.format = QStringLiteral("####");
        d.width = 5;
        tbStdKosten.setFieldDisplay(QString::fromLatin1(f), d);
    }
    // Reads the fields from the layout itself, so a number column added to verzamelstaat() gets
    // this display without a change here.
    for (const FieldDef &f : TableDefs::verzamelstaat().fields)
        if (f.type != FieldType::Text)
            tbVerzamelstaat.setFieldDisplay(f.name, {QStringLiteral("###")});
    for (const QString &f : {QStringLiteral("Onaangewezen"), QStringLiteral("Aangewezen")}) {
        FieldDisplay d;
        d.format = QStringLiteral("#####0.0");
        tbPunten.setFieldDisplay(f, d);
        tbPunten.addFieldCheck(
            f, [](const QVariant &v) { return v.toDouble() >= 0 && v.toDouble() < 99999.9; },
            QStringLiteral("Waarde valt buiten bereik!"));
    }
    tbPunten.setFieldDisplay(QStringLiteral("Keizer"), {QStringLiteral("#####0.0;;#")});

    // A post that fails for any reason but a duplicate key: the user is told
    // and the row stays in editing, so nothing typed is lost.
    auto otherFailure = [msg](const TableError &e) {
        // The answer tells the caller who must act. False means a duplicate key, of which the user
        // has not been told yet; true means the message has been shown and the caller has nothing
        // left to do.
        if (dynamic_cast<const DuplicateKeyError *>(&e))
            return false;
        ToonFout(*msg, e.message());
        return true;
    };
    // There is only an Ok button, so the answer of ask is of no use and is dropped.
    auto box = [msg](const QString &text, const QString &title) {
        msg->ask(text, title, MessageService::Kind::Plain, MessageService::Ok, MessageService::Ok);
    };

    // Tables without a rule of their own.
    for (Table *t : allTables())
        t->onPostError = [otherFailure](Table &, const TableError &e) { otherFailure(e); };

    // This handler and those after it replace the general one just set for every table. They must
    // stay below that loop, or it would overwrite them. For members, releases and sites a
    // duplicate is not cancelled, so the user can correct the key and post again.
    tbLeden.onPostError = [otherFailure, box](Table &t, const TableError &e) {
        if (!otherFailure(e))
            box(QStringLiteral("Lidnummer bestaat al"),
                Lidnummer{t.str(QStringLiteral("Vernr")), t.str(QStringLiteral("Lidnr"))}.Weergave());
    };
    tbLossingen.onPostError = [otherFailure, box](Table &t, const TableError &e) {
        if (!otherFailure(e))
            box(QStringLiteral("Fout: Lossing bestaat reeds!"),
                QStringLiteral("Lossing ") + dq(t.str(QStringLiteral("Vluchtcode"))));
    };
    tbLosplaatsen.onPostError = [otherFailure, box](Table &t, const TableError &e) {
        if (!otherFailure(e))
            box(QStringLiteral("Losplaats bestaat al"), dq(t.str(QStringLiteral("Losplaats"))));
    };
    tbUDP3.onPostError = [otherFailure, box](Table &t, const TableError &e) {
        if (otherFailure(e))
            return;
        box(QStringLiteral("Fout: Kloknummer bestaat reeds!"),
            QStringLiteral("Kloknummer ") + dq(t.str(QStringLiteral("Kloknummer"))));
        // Gives up the refused row. The message comes first, because it still needs the Kloknummer
        // from that row.
        t.cancel();
    };
    tbUDP4.onPostError = [otherFailure, box](Table &t, const TableError &e) {
        if (otherFailure(e))
            return;
        box(QStringLiteral("Fout: Getekende bestaat reeds!"),
            QStringLiteral("Getekende ") + dq(t.str(QStringLiteral("Getekende"))));
        t.cancel();
    };
    // A ring already in the member's list is dropped without a message, unlike a duplicate in the
    // tables above.
    tbHoklijsten.onPostError = [otherFailure](Table &t, const TableError &e) {
        if (!otherFailure(e))
            t.cancel();
    };
    // tbPrestaties: a duplicate is passed over without a word (the default).

    tbUDP3.afterPost = [msg](Table &t) {
        const int klok = t.integer(QStringLiteral("Kloknummer"));
        // The row has already been stored when this runs, so refusing it means deleting it. Clock
        // 5, for example, is reported and then removed; the message goes first because it takes
        // the member from the row.
        if (klok < 1 || klok > 4) {
            msg->showMessage(dq(t.str(QStringLiteral("Lidnummer")) + QLatin1Char(' ') + QString::number(klok) +
                                QStringLiteral(" ongeldig kloknummer")));
            t.del();
        }
    };
    tbUDP4.afterPost = [msg](Table &t) {
        const int get = t.integer(QStringLiteral("Getekende"));
        // There is no upper limit: only zero and negative numbers are refused, in the same way as
        // a wrong clock number.
        if (get < 1) {
            msg->showMessage(dq(t.str(QStringLiteral("Lidnummer")) + QLatin1Char(' ') + QString::number(get) +
                                QStringLiteral(" ongeldige get")));
            t.del();
        }
    };
    // Only rows these rules drop need them to look.
    tbUDP3.setAfterPostOnlyOutside(QStringLiteral("Kloknummer"), 1, 4);
    // The bounds must agree with the tests in the handlers: a row within them is not looked at.
    // The largest qlonglong stands for no upper bound, as the handler for Getekende tests only the
    // lower one. A stricter test there has no effect until the range here is narrowed too.
    tbUDP4.setAfterPostOnlyOutside(QStringLiteral("Getekende"), 1, std::numeric_limits<qlonglong>::max());
    // Counts after the row has been added, so the fourteenth row stays and a fifteenth is deleted
    // at once.
    tbStdKosten.afterPost = [](Table &t) {
        if (t.recordCount() > 14)
            t.del();
    };
    // A loft row needs a ring number and both parts of the member's number. An incomplete row is
    // removed without a message, so leaving a blank new line in the list does no harm.
    tbHoklijsten.afterPost = [](Table &t) {
        // A ring number of blanks of any kind is no number.
        if (t.str(QStringLiteral("RingNummer")).trimmed().isEmpty() || t.str(QStringLiteral("Vernr")).isEmpty() ||
            t.str(QStringLiteral("Lidnr")).isEmpty()) {
            // Deletes only when the table still has a row to delete.
            if (!t.isEmpty())
                t.del();
        }
    };
    // These must be the same fields that the handler tests. If the handler gets a condition on
    // another field, that field has to be added here, or the handler is not called for it.
    tbHoklijsten.setAfterPostOnlyWhenEmpty(
        {QStringLiteral("RingNummer"), QStringLiteral("Vernr"), QStringLiteral("Lidnr")});
}

// The pointers lead to members of this TDM and are valid only while it exists. setUpRules goes
// through this list to give each table its general onPostError, so a new table that is left out
// would fail to post without telling the user through it.
QList<Table *> TDM::allTables()
{
    return {&tbLeden,      &tbLosplaatsen,   &tbLossingen, &tbHoklijsten,   &tbKampSrt,   &tbKampVlu,
            &tbPrestaties, &tbUDP1,          &tbUDP2,      &tbUDP3,         &tbUDP4,      &tbUDP1Z,
            &tbUitslag,    &tbTotalen,       &tbStdKosten, &tbPoulNivs,     &tbPoulInleg, &tbVerzamelstaat,
            &tbKrantLeden, &tbKrantPlaatsen, &tbSeries,    &tbPrijzen,      &tbPunten,    &tbGroepsPlaatsen,
            &tbAfdSec,     &tbPlaatsCijfers, &tbVerSel,    &tbVerenigingen, &tbConversie};
}

// Both parts are needed: a Lidnr alone can match members of several Vernr. The result is false
// when tbLeden has no such member.
bool TDM::ZoekLid(const QString &vernr, const QString &lidnr)
{
    return tbLeden.locate({QStringLiteral("Vernr"), QStringLiteral("Lidnr")}, {vernr, lidnr});
}
