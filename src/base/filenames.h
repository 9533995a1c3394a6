#pragma once

#include "base/plainfilenames.h"

#include <QString>

// Every fixed file name of the system, spelled once. Windows ignores the case
// of file names and the old program spelled some of them two ways; here each
// has one spelling, and files that come from outside are found ignoring case
// (base/paths.h).
namespace FileNames {

inline const QString DataFolder = QStringLiteral("Data");

// The frame: installation data, season marker, club lists, outside programs.
inline const QString Installatie = QStringLiteral("Installatie.cfg"); // in Data
inline const QString VerAfd = QStringLiteral("VerAfd.cfg");           // in Data
inline const QString AfdSec = QStringLiteral("AfdSec.cfg");           // in Data
inline const QString VerRay = QStringLiteral("VerRay.cfg");           // in Data
inline const QString LabelCtr = QStringLiteral("LabelCtr.cfg");       // in Data
inline const QString Label = QStringLiteral("Label.txt");             // in Data
inline const QString Veren = QStringLiteral("Veren.cfg");             // in a mode folder
inline const QString KorvelCfg = QStringLiteral("Korvel.cfg");        // in a mode folder
inline const QString TstUdpBestand = QStringLiteral("TstUdpBestand");
inline const QString ZLUNeut2017 = QStringLiteral("ZLUNeut2017");
inline const QString NuwerVersie = QStringLiteral("Nuwer/Versie.txt");
inline const QString KRVersie = QStringLiteral("KRVersie");
inline const QString KRVers2 = QStringLiteral("KRVers2");
inline const QString SeizoenMarkeringPrefix = QStringLiteral("Ctrl"); // + the year
// Flight files of a mode folder: "QXDN" + the flight code.
inline const QString VluchtbestandPrefix = QStringLiteral("QXDN");

// Exchange with the calculator and its own files (base/plainfilenames.h).
inline const QString RekIn = QString::fromLatin1(PlainFileNames::RekIn);
inline const QString RekUit = QString::fromLatin1(PlainFileNames::RekUit);
inline const QString RekInCfg = QString::fromLatin1(PlainFileNames::RekInCfg);
inline const QString HerleiCfg = QString::fromLatin1(PlainFileNames::HerleiCfg);
inline const QString KortsteAfst = QString::fromLatin1(PlainFileNames::KortsteAfst);
inline const QString ZLUNeutPrefix = QString::fromLatin1(PlainFileNames::ZLUNeutPrefix);
// The result computation's files, in the program folder.
inline const QString Uitslag = QStringLiteral("~uitslag");     // the ranked result lines
inline const QString Fouten = QStringLiteral("~fouten");       // the error report of the last computation
inline const QString GemAfst = QStringLiteral("~GemAfst");     // the flight's average distance
inline const QString Duivinnen = QStringLiteral("~Duivinnen"); // the rings of the flight's hens
inline const QString Vroegste = QStringLiteral("~Vroegste");   // the earliest allowed arrival
// Per-flight points files of a mode folder: the prefix + the flight code.
inline const QString DuifPuntenPrefix = QStringLiteral("QXDK");    // points per pigeon
inline const QString LidPuntenPrefix = QStringLiteral("QXPT");     // points per member
inline const QString HokPuntenPrefix = QStringLiteral("QXPH");     // loft average per member
inline const QString GroepPlaatsenPrefix = QStringLiteral("QXPL"); // group places (modes A to D)
inline const QString ExtraTekstPrefix = QStringLiteral("QXTX");    // the text under the result lists
// The note of a flight's points files while they are replaced as one set
// (+ the flight code), and the prefix of their temporary names.
inline const QString PuntenSetPrefix = QStringLiteral("~Punten");
// The hand-given points file of a fictitious flight and the note of its
// release row (the row's description), replaced as one set: the set's note
// and the prefix of its temporary names, and the row's note (each + the
// flight code).
inline const QString HandpuntenSetPrefix = QStringLiteral("~Handpunten");
inline const QString LossingNotitiePrefix = QStringLiteral("~Lossing");

// The distance map of a flight, in the program folder.
inline const QString AfstKrt = QStringLiteral("~AfstKrt.txt");

// The template archive and the settings files of the frame.
inline const QString EmptFilRes = QStringLiteral("EmptFil.Res"); // in the program folder
// Held by the running Korvel: one Korvel per program folder.
inline const QString Slotbestand = QStringLiteral("Korvel.lck");        // in the program folder
inline const QString LabelWr = QStringLiteral("LabelWr.cfg");           // in Data
inline const QString KostenCfg = QStringLiteral("Kosten.cfg");          // in Data
inline const QString PoulOmCfg = QStringLiteral("QXPOULOM.CFG");        // in Data
inline const QString PoulOmZLUCfg = QStringLiteral("QXPOULOM_ZLU.CFG"); // in Data
inline const QString PoulUitCfg = QStringLiteral("PoulUit.cfg");        // in Data, mode S in its folder
inline const QString GavrentCfg = QStringLiteral("Gavrent.cfg");        // in the program folder

// The clock-file engine's files, in the program folder.
inline const QString Foutlst = QStringLiteral("Foutlst.txt");   // errors and changes of the last read
inline const QString FoutLst2 = QStringLiteral("FoutLst2.txt"); // errors of the last write
inline const QString UdpRest = QStringLiteral("~UDP_Rest");     // rest lines of the last read
inline const QString CrcLog = QStringLiteral("~CRC_Log");       // lines whose check field was wrong

// The loft lists, in the program folder: the reorganisation's scratch table
// and the files of the loft-list upload that the loft-list window removes
// when it closes (found ignoring case).
inline const QString TmpHok = QStringLiteral("~TmpHok.db");
inline const QString HokUploadAntwoord = QStringLiteral("tmpHokUplRes");
inline const QString HokUploadLog = QStringLiteral("UploadHoklijsten.log");
inline const QString UploadStatusLog = QStringLiteral("_UplStatus.log");
inline const QString HokUploadBestand = QStringLiteral("TstHokl");
inline const QString HokLijstBestand = QStringLiteral("TmpHokLst");

// Sending a flight, in the program folder (the loft-list upload's files and
// the upload trace above).
inline const QString TmpFolder = QStringLiteral("Tmp");                          // the send packages
inline const QString UploadUdpAntwoord = QStringLiteral("UploadUdpBestand.log"); // the answer of a results upload
inline const QString UploadUdpKopie = QStringLiteral("tmpUdpUplRes");            // its lines, kept

// The tables of the data folder (the championships and members also in the
// folders of the modes), as the data module makes them; a table is found
// ignoring case.
inline const QString LedenTabel = QStringLiteral("Leden.db");
inline const QString LosplaatsenTabel = QStringLiteral("losplts.db");
inline const QString LossingenTabel = QStringLiteral("Lossing.db");
inline const QString HoklijstenTabel = QStringLiteral("Hoklijst.db");
inline const QString KampSrtTabel = QStringLiteral("KampSrt.DB");
inline const QString KampVluTabel = QStringLiteral("KampVlu.DB");
// The merged results of the performance overviews, in each mode's folder.
inline const QString PrestatiesTabel = QStringLiteral("~Prestat.db");
// Their spelling in the template archive and the re-index's list.
inline const QString LosplaatsenSjabloon = QStringLiteral("Losplts.db");
inline const QString KampSrtSjabloon = QStringLiteral("KampSrt.db");
inline const QString KampVluSjabloon = QStringLiteral("KampVlu.db");

// The outside programs, as programmaBestand (base/launcher.h) takes them.
inline const QString Herlei = QStringLiteral("Herlei");
inline const QString Tramon = QStringLiteral("Tramon");
inline const QString Nuwer = QStringLiteral("Nuwer");
inline const QString KRUpdate = QStringLiteral("KRUpdate");
inline const QString Ophaler = QStringLiteral("Ophaler");
inline const QString Rolvak = QStringLiteral("Rolvak");
inline const QString Tipes = QStringLiteral("KR-Tipes");
inline const QString HuisAfslag = QStringLiteral("KRTHuisAfslag");

} // namespace FileNames
