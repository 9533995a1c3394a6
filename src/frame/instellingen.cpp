/*
 * Moves the settings between the fields of Instellingen and the Key=Value lines of Korvel.cfg. One
 * table, sleutels, ties each key to a function that applies a line and one that produces it;
 * LeesInstellingen walks the file and looks keys up in the table, while SchrijfInstellingenbestand
 * walks the table and builds the file. The checks normalise fields and run from both directions,
 * and the mode decides which keys are written. LaadAlleInstellingen and SchrijfInstellingen add
 * the cost and pool settings to this, and LaadEnBewaarBijStart runs the whole round at start: move
 * an old file, load, save.
 */
#include "frame/instellingen.h"

#include "base/cp1252.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/terugzetplan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

QString jn(bool waarde)
{
    return waarde ? QStringLiteral("J") : QStringLiteral("N");
}

// Exactly a capital J counts as on; "j", "1" and an empty value all read as off.
bool isJ(const QString &waarde)
{
    return waarde == QLatin1String("J");
}

// A radio group's item from the file: a whole number 0..hoogste, else 0.
int keuze(const QString &waarde, int hoogste)
{
    // With hoogste 5, "5" gives 5, while "6", "-1" and text that is no number give 0.
    const std::optional<int> n = StriktGetal(waarde);
    return n && *n >= 0 && *n <= hoogste ? *n : 0;
}

// A radio group without a selected item gets item 0 when it is saved.
QString keuzeTekst(int &item)
{
    // The item comes in by reference, so saving also corrects the field itself: -1 becomes 0 both
    // in memory and in the file.
    if (item < 0)
        item = 0;
    return QString::number(item);
}

bool isGroepsmodus(const QString &groep)
{
    return groep == QLatin1String("A") || groep == QLatin1String("B") || groep == QLatin1String("C") ||
           groep == QLatin1String("D");
}

// The modes that send flights and so get receipts of an upload.
bool metReplyAdressen(const QString &groep)
{
    return groep == QLatin1String("V") || groep == QLatin1String("N") || groep == QLatin1String("Z");
}

void selecteer(NiveauLijst &lijst, int niveau)
{
    // Levels count from 1 and list items from 0. With three items, level 3 selects index 2, while
    // levels 0 and 4 select nothing (-1).
    lijst.ItemIndex = niveau - 1 >= 0 && niveau - 1 < lijst.Items.size() ? niveau - 1 : -1;
}

// The path of a file in its folder, found ignoring case when it exists.
QString inMap(const QString &pad)
{
    const QFileInfo info(pad);
    return resolveIgnoringCase(info.path(), info.fileName());
}

} // namespace

// One key of "Korvel.cfg": how a line is applied and what is written. lees
// is null for a key that is only read back from old files; schrijf gives no
// value when the key is not written in the current mode.
struct Instellingen::Sleutel
{
    const char *naam;
    // A plain function pointer: the table's lambdas capture nothing and get the settings object as
    // an argument, so one table can serve every instance.
    void (*lees)(Instellingen &, const QString &);
    // Takes the settings non-const because producing a value may first normalise the field. A null
    // pointer marks a key that is not written at all, unlike nullopt, which depends on the state
    // at that moment.
    std::optional<QString> (*schrijf)(Instellingen &);
};

// Plain text, taken over and written without a check of its own. The general test on line text in
// the load and the save still applies.
#define TEKST(key, member)                                                                                             \
    Sleutel                                                                                                            \
    {                                                                                                                  \
        key, [](Instellingen &s, const QString &v) { s.member = v; },                                                  \
            [](Instellingen &s) { return std::optional<QString>(s.member); }                                           \
    }
// A check box, in the file as J or N; see isJ for how other values read.
#define VINKJE(key, member)                                                                                            \
    Sleutel                                                                                                            \
    {                                                                                                                  \
        key, [](Instellingen &s, const QString &v) { s.member = isJ(v); },                                             \
            [](Instellingen &s) { return std::optional<QString>(jn(s.member)); }                                       \
    }
// A radio group with items 0 to hoogste. The limit is applied to the value from the file; the save
// only replaces a negative item by 0.
#define KEUZE(key, member, hoogste)                                                                                    \
    Sleutel                                                                                                            \
    {                                                                                                                  \
        key, [](Instellingen &s, const QString &v) { s.member = keuze(v, hoogste); },                                  \
            [](Instellingen &s) { return std::optional<QString>(keuzeTekst(s.member)); }                               \
    }
// Text that a check normalises when it is loaded and before it is saved.
#define GECONTROLEERD(key, member, check)                                                                              \
    Sleutel                                                                                                            \
    {                                                                                                                  \
        key,                                                                                                           \
            [](Instellingen &s, const QString &v) {                                                                    \
                s.member = v;                                                                                          \
                s.check();                                                                                             \
            },                                                                                                         \
            [](Instellingen &s) {                                                                                      \
                s.check();                                                                                             \
                return std::optional<QString>(s.member);                                                               \
            }                                                                                                          \
    }
// Read in each mode but written only in V, N and Z. Because the file is rebuilt from the table, a
// save in another mode leaves the line out.
#define REPLYADRES(key, member)                                                                                        \
    Sleutel                                                                                                            \
    {                                                                                                                  \
        key, [](Instellingen &s, const QString &v) { s.member = v; }, [](Instellingen &s) {                            \
            return metReplyAdressen(s.m_modus.GetGroep()) ? std::optional<QString>(s.member) : std::nullopt;           \
        }                                                                                                              \
    }
// The key counts from 1 and the array from 0, so "HokSelectie10" belongs to index 9. The line is
// written in mode V only.
#define HOKSELECTIE(key, i)                                                                                            \
    Sleutel                                                                                                            \
    {                                                                                                                  \
        key, [](Instellingen &s, const QString &v) { s.edHokSelectie[i] = v; }, [](Instellingen &s) {                  \
            return s.m_modus.GetGroep() == QLatin1String("V") ? std::optional<QString>(s.edHokSelectie[i])             \
                                                              : std::nullopt;                                          \
        }                                                                                                              \
    }

// The order of the table is the order of the lines in a saved file, and loading follows the file.
// Where one key depends on another, the key it depends on must therefore come first here:
// Puntenaftrek before Eindpunten, and OnaangewType before OnaangewAant.
const QList<Instellingen::Sleutel> &Instellingen::sleutels()
{
    using Opt = std::optional<QString>;
    // Built once, at the first call, and shared afterwards; it can be shared because it holds no
    // state of a particular settings object.
    static const QList<Sleutel> lijst{
        TEKST("TramonDir", edTramonDir),
        TEKST("UDPAfdeling", edUDP_Afdeling),
        TEKST("UDPKring", edUDP_Kring),
        TEKST("UDPCC", edUDP_CC),
        KEUZE("UDPImportMap", rgUDPImportMap, 1),
        VINKJE("UDPActueleVluchtcode", chkUDPActueleVluchtcode),
        KEUZE("Puntenaftrek", rgPuntenaftrek, 5),
        GECONTROLEERD("Startpunten", edStartpunten, ControleerStartpunten),
        // The end-points check depends on the deduction system read before it.
        GECONTROLEERD("Eindpunten", edEindpunten, ControleerEindpunten),
        VINKJE("PlusAftrekgetal", chkPlusAftrekgetal),
        VINKJE("PlusAfstand", chkPlusAfstand),
        KEUZE("AfrondingPrijzenNaarBoven", rgAfronding, 1),
        Sleutel{"OnaangewType",
                [](Instellingen &s, const QString &v) {
                    static const QStringList waarden{"1", "2", "3", "4", "5"};
                    // The enum counts from 1: "3" is found at index 2 and becomes value 3. A value
                    // outside the list gives -1 and leaves the current choice alone.
                    const int i = int(waarden.indexOf(v));
                    if (i >= 0)
                        s.OnaangewKeuze = Onaangewezen(i + 1);
                },
                [](Instellingen &s) { return Opt(QString::number(int(s.OnaangewKeuze))); }},
        // The count goes to the edit of the button checked when its line is read.
        Sleutel{"OnaangewAant",
                [](Instellingen &s, const QString &v) {
                    // When neither button is checked the count is dropped, so an OnaangewAant line
                    // placed before its OnaangewType line is judged by the previous choice.
                    if (s.rbOnaan1())
                        s.edOnaan1Aant = v;
                    else if (s.rbOnaan2())
                        s.edOnaan2Aant = v;
                },
                [](Instellingen &s) {
                    if (s.rbOnaan1())
                        return Opt(s.edOnaan1Aant);
                    if (s.rbOnaan2())
                        return Opt(s.edOnaan2Aant);
                    // No count belongs to the other choices, so the line is left out of the file.
                    return Opt();
                }},
        Sleutel{"OnaangewMax", [](Instellingen &s, const QString &v) { s.edOnaan2Max = v; },
                [](Instellingen &s) { return s.rbOnaan2() ? Opt(s.edOnaan2Max) : Opt(); }},
        Sleutel{"KampAfronden",
                [](Instellingen &s, const QString &v) {
                    // Accepts J and N beside the item number: J gives 1, N gives 0, "1" gives 1
                    // and "2" falls back to 0. The save writes the number form.
                    s.rgKampAfronden = v == QLatin1String("J") ? 1 : v == QLatin1String("N") ? 0 : keuze(v, 1);
                },
                [](Instellingen &s) { return Opt(keuzeTekst(s.rgKampAfronden)); }},
        KEUZE("HokGemiddeldeMinimum", rgHokGemiddeldeMinimum, 1),
        VINKJE("KampCompensatie", chkKampCompensatie),
        VINKJE("AangewGemiddeld", chkAangewGemiddeld),
        TEKST("AangewAant", edAangewAant),
        TEKST("AangewMax", edAangewMax),
        TEKST("OnaangewExtraDuiven", edOnaangewExtraDuiven),
        KEUZE("ExtraDuivenPlusMin", rgExtraDuivenPlusMin, 1),
        TEKST("OnaangewMinimumDuiven", edOnaangewMinimumDuiven),
        TEKST("OnaangewJMax", edOnaanJMax),
        TEKST("OnaangewNMax", edOnaanNMax),
        TEKST("OnaangewOverigMax", edOnaanOverigMax),
        GECONTROLEERD("AantalDuifkampioenen", edAantalDuifkampioenen, ControleerAantalDuifkampioenen),
        VINKJE("Portievliegen", chkPortievliegen),
        TEKST("PortiePercentage", edPortiePercentage),
        TEKST("PortieExtraDuiven", edPortieExtraDuiven),
        TEKST("PortieMinimum", edPortieMinimum),
        VINKJE("BuitenPortieOnderdrukken", chkBuitenPortieOnderdrukken),
        // Loaded as it stands; the check runs when it is saved.
        Sleutel{"KranteUitslagMax", [](Instellingen &s, const QString &v) { s.edKranteUitslagMax = v; },
                [](Instellingen &s) {
                    s.ControleerKranteUitslagMax();
                    return Opt(s.edKranteUitslagMax);
                }},
        KEUZE("UitslagLayout", rgUitslagLayout, 4),
        KEUZE("UitslagDuifSelectie", rgUitslagDuifSelectie, 1),
        KEUZE("SorteringVakGet", rgSorteringVakGet, 1),
        KEUZE("MeldingslijstLayout", rgMeldingslijstLayout, 4),
        Sleutel{"VolgendePlaatscijferAfdrukken",
                [](Instellingen &s, const QString &v) { s.chkVolgendePlaatscijferAfdrukken = isJ(v); },
                [](Instellingen &s) {
                    // The check runs first because this option and the group option exclude each
                    // other; the value written is the one left after it.
                    s.ControleerPlaatscijferOpties();
                    return Opt(jn(s.chkVolgendePlaatscijferAfdrukken));
                }},
        Sleutel{"PlaatscijfersGroepenOvernemen",
                [](Instellingen &s, const QString &v) { s.chkPlaatscijfersGroepenOvernemen = isJ(v); },
                [](Instellingen &s) {
                    // Outside mode V the file gets N, but the field keeps its value. An empty
                    // ActieveGroep, before ZetActieveGroep has run, counts as V.
                    const bool v = s.ActieveGroep.isEmpty() || s.ActieveGroep == QLatin1String("V");
                    return Opt(jn(v && s.chkPlaatscijfersGroepenOvernemen));
                }},
        Sleutel{"WoonplaatsInUitslagNaarBestand",
                [](Instellingen &s, const QString &v) { s.chkWoonplaatsInUitslagNaarBestand = isJ(v); },
                [](Instellingen &s) {
                    // Written as J only in N and S; in the other modes the file gets N while the
                    // field stays as it is.
                    const bool ns = s.ActieveGroep == QLatin1String("N") || s.ActieveGroep == QLatin1String("S");
                    return Opt(jn(ns && s.chkWoonplaatsInUitslagNaarBestand));
                }},
        VINKJE("KopregelsVet", chkKopregelsVet),
        VINKJE("PaginanummersAfdrukken", chkPaginanummersAfdrukken),
        VINKJE("Vrachtbrieven", chkVrachtbrieven),
        HOKSELECTIE("HokSelectie1", 0),
        HOKSELECTIE("HokSelectie2", 1),
        HOKSELECTIE("HokSelectie3", 2),
        HOKSELECTIE("HokSelectie4", 3),
        HOKSELECTIE("HokSelectie5", 4),
        HOKSELECTIE("HokSelectie6", 5),
        HOKSELECTIE("HokSelectie7", 6),
        HOKSELECTIE("HokSelectie8", 7),
        HOKSELECTIE("HokSelectie9", 8),
        HOKSELECTIE("HokSelectie10", 9),
        Sleutel{"VrachtkostenNiveau",
                [](Instellingen &s, const QString &v) {
                    // The number is kept beside the selection so that selecteerNiveaus can select
                    // it again later in the load. Text that is no number counts as level 1. The
                    // save writes the selected index plus 1, so no selection is written as 0.
                    s.VrachtkostenNiveauNummer = StriktGetal(v).value_or(1);
                    selecteer(s.cbVrachtkostenNiveau, s.VrachtkostenNiveauNummer);
                },
                [](Instellingen &s) { return Opt(QString::number(s.cbVrachtkostenNiveau.ItemIndex + 1)); }},
        Sleutel{"SamenspelNiveau",
                [](Instellingen &s, const QString &v) {
                    // Unlike the freight level, an unreadable value becomes 0 here, which selects
                    // nothing.
                    s.SamenspelNiveauNummer = StriktGetal(v).value_or(0);
                    selecteer(s.cbSamenspelNiveau, s.SamenspelNiveauNummer);
                },
                [](Instellingen &s) {
                    // The level is a matter of mode S; a save in another mode leaves the line out.
                    return s.m_modus.GetGroep() == QLatin1String("S")
                               ? Opt(QString::number(s.cbSamenspelNiveau.ItemIndex + 1))
                               : Opt();
                }},
        Sleutel{"GroepsNaam", [](Instellingen &s, const QString &v) { s.edGroepsNaam = v; },
                [](Instellingen &s) {
                    const QString groep = s.m_modus.GetGroep();
                    if (!isGroepsmodus(groep))
                        return Opt();
                    // An empty name is written as the default, so in mode A the line becomes
                    // "GroepsNaam=Groep A". The field itself stays empty.
                    return Opt(s.edGroepsNaam.isEmpty() ? QStringLiteral("Groep ") + groep : s.edGroepsNaam);
                }},
        // The first address is required: an empty one is taken from the mail program first.
        Sleutel{"UplUdpReply1", [](Instellingen &s, const QString &v) { s.edUplUdpReply1 = v; },
                [](Instellingen &s) {
                    if (!metReplyAdressen(s.m_modus.GetGroep()))
                        return Opt();
                    // An address of spaces alone counts as empty too. HaalReplyAdres may find
                    // nothing, and then the field is written as it stands.
                    if (RechtsGetrimd(s.edUplUdpReply1).isEmpty())
                        s.HaalReplyAdres();
                    return Opt(s.edUplUdpReply1);
                }},
        REPLYADRES("UplUdpReply2", edUplUdpReply2),
        REPLYADRES("UplUdpReply3", edUplUdpReply3),
        // An older form of the result layout: read, never written.
        Sleutel{"UitslagLandscape",
                [](Instellingen &s, const QString &v) {
                    // J selects layout 3 and any other value changes nothing. If a file holds this
                    // key and UitslagLayout, the later line decides.
                    if (isJ(v))
                        s.rgUitslagLayout = 3;
                },
                nullptr},
    };
    return lijst;
}

#undef TEKST
#undef VINKJE
#undef KEUZE
#undef GECONTROLEERD
#undef REPLYADRES
#undef HOKSELECTIE

Instellingen::Instellingen(TDM &dm, MessageService &messages, const Modusbron &modus, const EmptFil &sjabloon)
    : m_dm(dm), m_messages(messages), m_modus(modus), m_sjabloon(sjabloon)
{}

void Instellingen::ZetActieveGroep(const QString &groep, const QString &datamap)
{
    // The group must be set before the check at the end, which reads ActieveGroep to decide
    // whether the group option may be enabled.
    ActieveGroep = groep;
    Instellingenbestand = QDir(datamap).filePath(FileNames::KorvelCfg);
    chkPlaatscijfersGroepenOvernemenEnabled = groep == QLatin1String("V");
    ControleerPlaatscijferOpties();
}

// ----- checks -------------------------------------------------------------

void Instellingen::ControleerStartpunten()
{
    const std::optional<int> n = StriktGetal(edStartpunten);
    // Accepts 1 to 9999: "9999" stays, while "0", "10000" and an empty text become "1000".
    edStartpunten = n && *n >= 1 && *n <= 9999 ? QString::number(*n) : QStringLiteral("1000");
}

void Instellingen::ControleerEindpunten()
{
    // For these three deduction systems the end points do not apply, so whatever was entered is
    // replaced by "NVT" and locked. The entered number is not remembered.
    if (rgPuntenaftrek == 1 || rgPuntenaftrek == 2 || rgPuntenaftrek == 4) {
        edEindpunten = QStringLiteral("NVT");
        edEindpuntenReadOnly = true;
        chkPlusAftrekgetalEnabled = false;
        return;
    }
    edEindpuntenReadOnly = false;
    const std::optional<int> n = StriktGetal(edEindpunten);
    // Accepts 0 to 9998. Going back from a system with "NVT" lands here as well: that text is no
    // number, so the field becomes "0".
    edEindpunten = n && *n >= 0 && *n <= 9998 ? QString::number(*n) : QStringLiteral("0");
    // System 3 does use end points but leaves the option for the deduction number disabled, as the
    // three systems above do.
    chkPlusAftrekgetalEnabled = rgPuntenaftrek != 3;
}

// Accepts 0 to 999, so "0" is a valid count, while "1000", an empty text and letters become "50".
void Instellingen::ControleerAantalDuifkampioenen()
{
    // All digits, but possibly more than an int holds: such a number is out of range.
    std::optional<int> n = IsNumeriek(edAantalDuifkampioenen) ? StriktGetal(edAantalDuifkampioenen) : 50;
    edAantalDuifkampioenen = n && *n >= 0 && *n <= 999 ? QString::number(*n) : QStringLiteral("50");
}

void Instellingen::ControleerKranteUitslagMax()
{
    const std::optional<int> n = StriktGetal(edKranteUitslagMax);
    // Accepts 1 to 99; "0", "100" and text that is no number all become "99".
    edKranteUitslagMax = n && *n >= 1 && *n <= 99 ? QString::number(*n) : QStringLiteral("99");
}

void Instellingen::ControleerPlaatscijferOpties()
{
    // This option is looked at first, so it wins when both are on: the other is switched off and
    // disabled, and the second test then finds it off.
    if (chkPlaatscijfersGroepenOvernemen) {
        chkVolgendePlaatscijferAfdrukken = false;
        chkVolgendePlaatscijferAfdrukkenEnabled = false;
    } else {
        chkVolgendePlaatscijferAfdrukkenEnabled = true;
    }
    if (chkVolgendePlaatscijferAfdrukken) {
        chkPlaatscijfersGroepenOvernemen = false;
        chkPlaatscijfersGroepenOvernemenEnabled = false;
    } else if (ActieveGroep == QLatin1String("V")) {
        // Enabled again in mode V only. In other modes the flag keeps what ZetActieveGroep gave
        // it, which is false.
        chkPlaatscijfersGroepenOvernemenEnabled = true;
    }
}

// ----- Korvel.cfg ----------------------------------------------------------

void Instellingen::LeesInstellingen(const QString &pad)
{
    const QString bestand = findIgnoringCase(QFileInfo(pad).path(), QFileInfo(pad).fileName());
    // A missing file counts as an empty one: no line is applied and the settings keep their
    // values.
    const QStringList regels = bestand.isEmpty() ? QStringList() : readLines(bestand);

    const QString groep = m_modus.GetGroep();
    // Set before the lines are applied, so that the name of another group does not remain when the
    // file has no GroepsNaam line; if it has one, that line replaces the default.
    if (isGroepsmodus(groep))
        edGroepsNaam = QStringLiteral("Groep ") + groep;

    for (const QString &regel : regels) {
        // Split at the first equals sign, so a value may contain more of them. A line without the
        // sign is skipped silently.
        const qsizetype is = regel.indexOf(QLatin1Char('='));
        if (is < 0)
            continue;
        const QString sleutel = regel.left(is);
        const QString waarde = regel.mid(is + 1);
        // Lines are applied in file order, and a repeated key is applied again, so the last one
        // wins. A key that the table lacks is ignored, and the next save drops its line.
        for (const Sleutel &k : sleutels()) {
            if (k.lees && sleutel == QLatin1String(k.naam)) {
                // What the save would refuse is not taken either (a file from
                // a backup or another computer): else no save of the settings
                // could succeed again.
                const QString weigering = lineTextRefusal(sleutel, waarde);
                if (weigering.isEmpty())
                    k.lees(*this, waarde);
                else
                    m_messages.inform(weigering + QStringLiteral("\n\nDeze waarde uit het bestand \"%1\" is niet "
                                                                 "overgenomen; de instelling houdt haar vorige waarde.")
                                                      .arg(bestand),
                                      QStringLiteral("Waarschuwing!"), MessageService::Kind::Warning);
                break;
            }
        }
    }
}

void Instellingen::SchrijfInstellingenbestand(const QString &pad)
{
    // The complete set of lines is gathered before anything is written. A refused value throws
    // from the loop and leaves the existing file untouched.
    QStringList regels;
    for (const Sleutel &k : sleutels()) {
        // Passes over keys that are only read, such as UitslagLandscape.
        if (!k.schrijf)
            continue;
        const std::optional<QString> waarde = k.schrijf(*this);
        if (!waarde)
            continue;
        // Each value is the text of one line of Windows-1252: a line break
        // would split it, another control character is no text (a NUL ends a
        // value read as a C string), and a character the code page lacks
        // would come back as "?".
        const QString naam = QLatin1String(k.naam);
        const QString weigering = lineTextRefusal(naam, *waarde);
        if (!weigering.isEmpty())
            throw KorvelError(weigering + QStringLiteral("\n\nHet bestand \"%1\" is niet opgeslagen.").arg(pad));
        regels << naam + QLatin1Char('=') + *waarde;
    }
    // inMap finds an existing file whose name differs in case, so that one is updated and no
    // second file appears beside it.
    writeLinesIfChanged(inMap(pad), regels);
}

void Instellingen::LaadAlleInstellingen(const QString &pad)
{
    // Comes first because it reads the level numbers that selecteerNiveaus needs. The selection is
    // repeated after the cost and pool settings are loaded, since an index is valid only for the
    // list as it is at that moment.
    LeesInstellingen(pad);
    LeesKosten();
    LeesPoulOmCfg();
    selecteerNiveaus();
    LeesPoulUitkering();
}

void Instellingen::selecteerNiveaus()
{
    selecteer(cbVrachtkostenNiveau, VrachtkostenNiveauNummer);
    selecteer(cbSamenspelNiveau, SamenspelNiveauNummer);
}

bool Instellingen::SchrijfInstellingen(const QString &pad)
{
    bool alles = true;
    // Runs one part of the save and shows its KorvelError, so that a refused value in one file
    // does not keep the other three from being saved. Other exceptions pass through and end the
    // save.
    auto stap = [&](auto &&schrijf) {
        try {
            schrijf();
        } catch (const KorvelError &e) {
            alles = false;
            ToonFout(m_messages, e.message());
        }
    };
    stap([&] { SchrijfInstellingenbestand(pad); });
    stap([&] { SchrijfKosten(); });
    stap([&] { SchrijfPoulOmCfg(); });
    stap([&] { SchrijfPoulUitkering(); });
    // False as soon as one part failed; the message has been shown by then, so a caller need not
    // show it again.
    return alles;
}

void Instellingen::VerplaatsOudKorvelCfg()
{
    const QString oud = findIgnoringCase(QString(), FileNames::KorvelCfg);
    if (oud.isEmpty())
        return;
    // A file already in the data folder takes precedence: the old one is then removed without
    // being copied over it.
    if (findIgnoringCase(FileNames::DataFolder, FileNames::KorvelCfg).isEmpty()) {
        try {
            QDir().mkpath(FileNames::DataFolder);
            // Copy first, remove afterwards. If the write fails the function returns before the
            // removal, so the settings still exist in one place, and the next start tries again.
            writeBytesAtomic(QDir(FileNames::DataFolder).filePath(FileNames::KorvelCfg), readBytes(oud));
        } catch (const FileError &) {
            return; // the old file stays where it is until it can be moved
        }
    }
    QFile::remove(oud);
}

void Instellingen::LaadEnBewaarBijStart()
{
    // A data folder that is a loop of links holds no settings and takes
    // none: the start named the loop.
    if (VindGegevensplek().kring)
        return;
    VerplaatsOudKorvelCfg();
    const QString pad = QDir(FileNames::DataFolder).filePath(FileNames::KorvelCfg);
    // Holds for the load alone. It has to be reset on both ways out, hence the catch that
    // rethrows; the save after it already runs with the flag off.
    m_houdGevuldeTabellen = true;
    try {
        LaadAlleInstellingen(pad);
    } catch (...) {
        m_houdGevuldeTabellen = false;
        throw;
    }
    m_houdGevuldeTabellen = false;
    // Saving straight after the load puts normalised values and defaults in the file. The result
    // is not used here, because SchrijfInstellingen shows its own errors. A load that throws does
    // not get this far, so the file is not overwritten then.
    SchrijfInstellingen(pad);
}

void Instellingen::HaalReplyAdres()
{
    const QString bestand = findIgnoringCase(QString(), FileNames::GavrentCfg);
    // Without the file, or when it cannot be read, the address stays as it was; no error is shown,
    // since this is only an attempt to fill in an empty field.
    if (bestand.isEmpty())
        return;
    QStringList regels;
    try {
        regels = readLines(bestand);
    } catch (const FileError &) {
        return;
    }
    // The address is the fourth line, index 3, so a shorter file gives nothing. Spaces at its end
    // are removed.
    if (regels.size() >= 4)
        edUplUdpReply1 = RechtsGetrimd(regels[3]);
}

bool Instellingen::ControleerReplyAdressen(const QString &verenigingsnummer)
{
    // For these two club numbers the addresses are left as they are.
    if (verenigingsnummer == QLatin1String("1540") || verenigingsnummer == QLatin1String("1554"))
        return false;
    bool geleegd = false;
    for (QString *adres : {&edUplUdpReply1, &edUplUdpReply2, &edUplUdpReply3}) {
        // The text may stand anywhere in the address and in any case. The whole address is
        // cleared, and the result tells the caller that at least one was; the file changes only
        // with a later save.
        if (adres->contains(QLatin1String("tordel"), Qt::CaseInsensitive)) {
            adres->clear();
            geleegd = true;
        }
    }
    return geleegd;
}
