#pragma once

#include "frame/sjabloon.h"

#include <QString>
#include <QStringList>

#include <array>

class MessageService;
class TDM;

// "Kosten.cfg", "QXPOULOM.CFG" and "PoulUit.cfg" as their lines, for the
// readers and writers of Instellingen and their tests. The poules are
// numbered 1 to AantalPoules.
namespace PoulBestand {
inline constexpr int RegelbreedtePoulOm = 50;
inline constexpr int RegelbreedtePoulUit = 70;
inline constexpr int AantalNiveaus = 14;
inline constexpr int AantalPoules = 30;
// The payout kinds 0..5 as the file spells them.
const QStringList &Uitkeringssoorten();
// The series kinds 1..6 as the file spells them ("2O" .. "4A").
const QStringList &Seriesoorten();
} // namespace PoulBestand

// What the settings need of the main window.
class Modusbron
{
public:
    virtual ~Modusbron() = default;
    // The current mode letter ("V", "A".."D", "N", "Z", "S").
    virtual QString GetGroep() const = 0;
    // The data folder of the current mode ("Data", "Data/GroepA", ...,
    // "Data/Samensp").
    virtual QString GetDatamap() const = 0;
};

// A drop-down list of levels: its items (the level names) and the selected
// item, -1 for none.
struct NiveauLijst
{
    QStringList Items;
    int ItemIndex = -1;
};

// The settings of the club administration, without a screen. The members
// carry the names of the controls of the settings dialog that shows them (a
// check box is a bool, a radio group its item index with -1 for no item, an
// edit its text, a level list a NiveauLijst); every subsystem reads them here.
//
// The main settings file "Korvel.cfg" (one per mode folder) holds Key=Value
// lines; the shared files "Kosten.cfg", "QXPOULOM.CFG" and "PoulUit.cfg" hold
// the money settings. The standard costs and the poule levels and stakes are
// kept in the data module's tables tbStdKosten, tbPoulNivs and tbPoulInleg,
// the payout rules per poule number in the arrays below.
class Instellingen
{
public:
    // The model keeps references to the data module, the message service and
    // the mode source, which must outlive it.
    Instellingen(TDM &dm, MessageService &messages, const Modusbron &modus, const EmptFil &sjabloon = EmptFil());

    // ----- the settings of "Korvel.cfg", in the order of the file ---------
    QString edTramonDir = QStringLiteral("c:\\Tramon");
    QString edUDP_Afdeling;
    QString edUDP_Kring;
    QString edUDP_CC;
    int rgUDPImportMap = 0; // 0 from the clock read-out program, 1 from edTramonDir
    bool chkUDPActueleVluchtcode = false;
    int rgPuntenaftrek = 0; // deduction system, items 0..5
    QString edStartpunten;
    QString edEindpunten;
    bool chkPlusAftrekgetal = false;
    bool chkPlusAfstand = false;
    int rgAfronding = 0; // prizes rounded up from x,1 (0) or x,5 (1)

    // Which of the five radio buttons of the undesignated championship is
    // checked: rbOnaan1, rbOnaan2, rbOnaan1op4, rbOnaan1op10, rbOnaan1op5.
    enum class Onaangewezen { Onaan1 = 1, Onaan2, Onaan1op4, Onaan1op10, Onaan1op5 };
    Onaangewezen OnaangewKeuze = Onaangewezen::Onaan1;
    bool rbOnaan1() const { return OnaangewKeuze == Onaangewezen::Onaan1; }
    bool rbOnaan2() const { return OnaangewKeuze == Onaangewezen::Onaan2; }
    bool rbOnaan1op4() const { return OnaangewKeuze == Onaangewezen::Onaan1op4; }
    bool rbOnaan1op10() const { return OnaangewKeuze == Onaangewezen::Onaan1op10; }
    bool rbOnaan1op5() const { return OnaangewKeuze == Onaangewezen::Onaan1op5; }
    QString edOnaan1Aant;
    QString edOnaan2Aant;
    QString edOnaan2Max;

    int rgKampAfronden = 0; // 0 no rounding, 1 round up
    int rgHokGemiddeldeMinimum = 0;
    bool chkKampCompensatie = false;
    bool chkAangewGemiddeld = false;
    QString edAangewAant;
    QString edAangewMax;
    QString edOnaangewExtraDuiven;
    int rgExtraDuivenPlusMin = 0; // 0 "Plus", 1 "Min"
    QString edOnaangewMinimumDuiven;
    QString edOnaanJMax;
    QString edOnaanNMax;
    QString edOnaanOverigMax;
    QString edAantalDuifkampioenen;
    bool chkPortievliegen = false;
    QString edPortiePercentage;
    QString edPortieExtraDuiven;
    QString edPortieMinimum;
    bool chkBuitenPortieOnderdrukken = false;
    QString edKranteUitslagMax;     // 99 means all
    int rgUitslagLayout = -1;       // items 0..4
    int rgUitslagDuifSelectie = 0;  // 0 standard result, 1 arrival list
    int rgSorteringVakGet = 0;      // 0 "Vaknummer", 1 "Getekende"
    int rgMeldingslijstLayout = -1; // items 0..4
    bool chkVolgendePlaatscijferAfdrukken = false;
    bool chkPlaatscijfersGroepenOvernemen = false;
    bool chkWoonplaatsInUitslagNaarBestand = false;
    bool chkKopregelsVet = true;
    bool chkPaginanummersAfdrukken = true;
    bool chkVrachtbrieven = false;
    // Names of the ten ring-selection fields of the loft lists:
    // edHokSelectie[0] is edHokSelectie1.
    std::array<QString, 10> edHokSelectie{QStringLiteral("Vitesse"),    QStringLiteral("Midfond"),
                                          QStringLiteral("Selectie 3"), QStringLiteral("Selectie 4"),
                                          QStringLiteral("Selectie 5"), QStringLiteral("Selectie 6"),
                                          QStringLiteral("Selectie 7"), QStringLiteral("Selectie 8"),
                                          QStringLiteral("Selectie 9"), QStringLiteral("Selectie 10")};
    NiveauLijst cbVrachtkostenNiveau; // level of the freight costs
    NiveauLijst cbSamenspelNiveau;    // calculation level of joint play
    QString edGroepsNaam;
    QString edUplUdpReply1; // receipt addresses after an upload; the first is required
    QString edUplUdpReply2;
    QString edUplUdpReply3;

    // Control states that the rules below set and the dialog shows.
    bool edEindpuntenReadOnly = false; // "NVT" for the deduction systems 1, 2 and 4
    bool chkPlusAftrekgetalEnabled = true;
    bool chkVolgendePlaatscijferAfdrukkenEnabled = true;
    bool chkPlaatscijfersGroepenOvernemenEnabled = true;
    // The three portion edits and chkBuitenPortieOnderdrukken follow chkPortievliegen.
    bool PortieveldenActief() const { return chkPortievliegen; }

    // The level numbers last read from "VrachtkostenNiveau" and
    // "SamenspelNiveau" (0 until read); they select the list items again
    // after the lists are refilled.
    int VrachtkostenNiveauNummer = 0;
    int SamenspelNiveauNummer = 0;

    // The mode letter noted when the dialog was last activated (empty until
    // then) and the settings file of that mode, which the dialog's close saves.
    QString ActieveGroep;
    QString Instellingenbestand;
    // Activation of the dialog: notes the mode and its settings file and
    // applies the place-figure rule for that mode.
    void ZetActieveGroep(const QString &groep, const QString &datamap);

    // ----- the money settings --------------------------------------------
    QString PoulKop; // header text of "QXPOULOM.CFG", written back unchanged

    // Payout rules per poule number 1..AantalPoules (entry 0 is not used).
    // The payout of a poule number is the same on every level.
    template <typename T>
    using PerPoule = std::array<T, PoulBestand::AantalPoules + 1>;
    PerPoule<QString> UitkeringsCode{};  // one character printed for a won poule
    PerPoule<QString> UitkeringParam1{}; // whole numbers as text
    PerPoule<QString> UitkeringParam2{};
    PerPoule<QString> UitkeringParam3{};
    PerPoule<QString> UitkeringParam4{};
    PerPoule<QString> UitkeringParam5{};
    PerPoule<QString> Waarborg{};    // guaranteed stake in euro cents
    PerPoule<int> SerieSoort{};      // 0 none, 1..3 undesignated 2..4, 4..6 designated 2..4
    PerPoule<int> SerieInlegPer{};   // 0 stake per pigeon, 1 per series
    PerPoule<int> UitkeringsSoort{}; // 0 "Niet uitkeren" .. 5 "Natura"

    // Payout accessors; a poule number outside 1..AantalPoules gives 0 or
    // the empty text.
    int GetUitkeringsSoort(int poule) const;
    QString GetUitkeringParam1(int poule) const;
    QString GetUitkeringParam2(int poule) const;
    QString GetUitkeringParam3(int poule) const;
    QString GetUitkeringParam4(int poule) const;
    QString GetUitkeringParam5(int poule) const;
    QString GetWaarborg(int poule) const;
    int GetSerieSoort(int poule) const;
    int GetSerieInlegPer(int poule) const;
    QString GetUitkeringsCode(int poule) const;

    // ----- operations ----------------------------------------------------

    // Start-up: moves an old "Korvel.cfg" out of the program folder, loads
    // "Data/Korvel.cfg" and the shared files, and writes them all back at
    // once (normalised, missing keys added). A file that cannot be read
    // throws FileError before anything is written.
    void LaadEnBewaarBijStart();

    // When "Data/Korvel.cfg" is missing, an old "Korvel.cfg" in the program
    // folder is copied there; the old file is then removed, but only once
    // "Data/Korvel.cfg" exists, so a failed copy loses nothing.
    static void VerplaatsOudKorvelCfg();

    // Loads a settings file: the keys present are applied in file order, the
    // others keep their values. A value the save would refuse (a control
    // character) is passed over with a message naming its key. A missing
    // file reads as an empty one; one that cannot be read throws FileError.
    void LeesInstellingen(const QString &pad);
    // LeesInstellingen, then the costs, the poule levels and stakes (the two
    // level lists select the levels read) and the payouts.
    void LaadAlleInstellingen(const QString &pad);

    // Writes the settings file, then "Kosten.cfg", "QXPOULOM.CFG" and, in the
    // modes V and S, the payout file. A file that cannot be written, or that
    // would hold a value too wide for its column, is not written and a
    // message says why; the others are written all the same. True when all
    // were written.
    bool SchrijfInstellingen(const QString &pad);
    // The first half: the settings file alone, keys in the file's order with
    // the conditions of the current mode. Throws FileError; a value that a
    // line of the file cannot hold (a line break or another control
    // character, a character Windows-1252 lacks) throws a KorvelError naming
    // its key, and nothing is written.
    void SchrijfInstellingenbestand(const QString &pad);

    // The standard costs: "Data/Kosten.cfg" into tbStdKosten (14 levels), and back.
    // The table is made anew, unless the start finds it filled from the same
    // lines already (see TabellenInBewerking).
    void LeesKosten();
    void SchrijfKosten(); // throws KorvelError when a value does not fit, FileError

    // The poule levels and stakes: "Data/QXPOULOM.CFG" into tbPoulNivs and
    // tbPoulInleg and the two level lists, and back. As LeesKosten, the start
    // keeps the tables when they were filled from the same lines.
    void LeesPoulOmCfg();
    // The settings dialog is about to let the user change the tables of the
    // costs and the poules: from now on they need not hold what their files
    // say, and the next start fills them again.
    void TabellenInBewerking();
    void SchrijfPoulOmCfg(); // throws KorvelError when a value does not fit, FileError
    // The lines of an old poule file (fewer than 450 lines) completed with the
    // levels of the template "QXPOULOM_ZLU.CFG": the lines from the first
    // "N11" line on are replaced by the template's lines. When the template
    // cannot be had, a message says so and the lines stay as they are.
    QStringList VoegZLUNiveausIn(const QStringList &regels);

    // The payouts: the payout file of the current mode into the arrays, and back.
    void LeesPoulUitkering();
    void SchrijfPoulUitkering(); // throws KorvelError when a value does not fit, FileError

    // The fourth line of "Gavrent.cfg" in the program folder, right-trimmed,
    // becomes edUplUdpReply1 when the file has four lines or more.
    void HaalReplyAdres();

    // The checks that normalise a typed or loaded value (the dialog calls
    // them when the user leaves the field).
    void ControleerStartpunten();          // 1..9999, else "1000"
    void ControleerEindpunten();           // "NVT" for systems 1, 2, 4; else 0..9998, else "0"
    void ControleerAantalDuifkampioenen(); // 0..999, else "50"
    void ControleerKranteUitslagMax();     // 1..99, else "99"
    // The two place-figure boxes exclude each other.
    void ControleerPlaatscijferOpties();

    // ----- rules of the settings dialog -----------------------------------

    // The fields of a poule's payout that the dialog edits as text.
    enum class Uitkeringsveld { Code, Param1, Param2, Param3, Param4, Param5, Waarborg };
    // A new payout kind for a poule number: its five parameters become "0".
    // False, and nothing changed, for a number outside 1..AantalPoules.
    bool ZetUitkeringsSoort(int poule, int soort);
    // A payout field, the series kind and the stake unit of a series as
    // typed or chosen; a number outside 1..AantalPoules changes nothing.
    void ZetUitkeringsveld(int poule, Uitkeringsveld veld, const QString &tekst);
    void ZetSerieSoort(int poule, int soort);
    void ZetSerieInlegPer(int poule, int per);
    // The check when a parameter or the guaranteed stake is left: a whole
    // number stands; any other text says "Ongeldige waarde" and the field
    // becomes "0". Returns the text the field holds afterwards.
    QString ControleerUitkeringswaarde(int poule, Uitkeringsveld veld, const QString &tekst);
    // The description and stake typed for the row of tbPoulInleg in hand; a
    // stake that is no whole number is stored as 0. False when there is no
    // row or both are as stored (nothing written). Throws TableError, the
    // edit cancelled.
    bool WijzigPouleInleg(const QString &omschrijving, const QString &inleg);
    // The reply addresses take receipts of an upload only, never the
    // receivers of UDP files: every address that contains "tordel" in any
    // mix of case is emptied, except for the clubs 1540 and 1554. True when
    // one was emptied.
    bool ControleerReplyAdressen(const QString &verenigingsnummer);

    // The folder and path of the payout file of the current mode.
    QString PoulUitkeringsbestand() const;

private:
    struct Sleutel;
    static const QList<Sleutel> &sleutels();
    void selecteerNiveaus();
    // Makes the poule tables anew from the lines, under the stamp.
    void vulPoultabellen(const QStringList &regels, qint32 stempel);
    QString pouleRegel(int poule) const;
    PerPoule<QString> &uitkeringsReeks(Uitkeringsveld veld);

    TDM &m_dm;
    MessageService &m_messages;
    const Modusbron &m_modus;
    EmptFil m_sjabloon;
    // Set while the start loads: tables filled from the same lines are kept.
    bool m_houdGevuldeTabellen = false;
};
