// The commands of the main window that stand apart from the dialogs already
// hung on it in the constructor: the statements, the performance overview,
// the help text, and the items whose function comes with a later version.

#include "app/ui/fmhoofd.h"

#include "base/messages.h"
#include "frame/hoofd.h"
#include "frame/ui/afdrukdiensten.h"
#include "frame/ui/fmviewer.h"

#include <QAction>

namespace {

// The contents page of the help: what each command of the main window is
// for, in the order of the menus.
const char *const Helptekst = R"(VERENIGINGSPROGRAMMA HELP - INHOUD

HET HOOFDSCHERM
  Actuele vlucht        De vlucht waarmee de meeste functies beginnen. Kies
                        een andere vlucht met "Selecteer vlucht" of door op
                        het vlucht-vak te klikken.
  Programma             Kiest de module: Vereniging, Groep A t/m D, Inkorf
                        (nationaal inkorfcentrum), Samenspel en ZLU. Elke
                        module heeft een eigen map in Data met eigen
                        instellingen; de menu's tonen wat in die module kan.

BESTAND
  Beveiliging gegevens  "Maken beveiliging" zet alle gegevens van Data in
                        het archief Korvel.bck in een map die u kiest.
                        "Terugzetten beveiliging" zet de gegevens van zo'n
                        archief terug in Data.
  Indexeren bestanden   Bouwt de indexen van de bestanden opnieuw op.
  Afsluiten             Sluit het programma.

BASISGEGEVENS
  Ledenadministratie    De leden met adres, coördinaten en functies.
  Ringenadministratie   De hoklijsten: de duiven van de leden.
  Losplaatsen           De losplaatsen met hun coördinaten.
  Afstandenkaarten      De afstanden per liefhebber of per losplaats.
  Verenigingen          De deelnemende verenigingen (Inkorf, Samenspel, ZLU).
  Instellingen          Puntentelling, kampioenschappen, uitslag, inlezen
                        van UDP-bestanden, kosten, poules, vrachtbrieven,
                        hoklijsten en upload.

VLUCHTGEGEVENS
  Lossingsgegevens      De lossingen met vluchtcode, datum, tijd en
                        losplaats. De lossing waarop de lijst staat als u
                        het scherm sluit, wordt de actuele vlucht.
  Tramon voor Windows   Start het uitleesprogramma van de klokken, als het
                        is geïnstalleerd.
  UDP inlezen           Leest een D- of W-bestand van de klokken in bij de
                        vlucht; die vlucht wordt daarna de actuele vlucht.
  Inkorflijsten         Het inkorven: deelnemers, klokken, duiven en
                        aankomsttijden van de vlucht.

LIJSTEN
  Uitslag               Berekent en toont de uitslag van de actuele vlucht.
  Kampioenschappen      De kampioenschappen van het seizoen.
  Verzamelstaat         De verzamelstaat van een vlucht.
  Financiële overzichten
                        De totaalstaten per niveau, van alle niveau's, per
                        lid en (voor een ZLU-vereniging) voor de ZLU.

EXTRA
  Uitslag naar Tordel   Verzendt de gegevens van een vlucht.
  Exporteren UDP        Schrijft het D-bestand (na het inkorven) of het
                        W-bestand (na het kloklichten) van een vlucht.
  Herreken alle vluchten
                        Berekent de uitslag van elke vlucht opnieuw.
  Selecteren en berekenen groepen
                        Neemt de vlucht over in de groepen A t/m D en
                        berekent hun uitslagen.
  Handmatig toekennen kampioenspunten
                        Punten die niet uit een uitslag komen.
  Splits vlucht in oud en jong
                        Maakt van één vlucht een vlucht voor de oude en een
                        voor de jonge duiven.
  Kopieer vlucht naar andere vluchtcode
                        Maakt een kopie van een vlucht onder een nieuwe code.
  Prestatie-overzichten Voegt de gegevens van de vluchten samen en drukt per
                        lid een prestatie-overzicht af.
  Seizoensafsluiting    Ruimt de vluchten van het afgelopen seizoen op; de
                        leden en de hoklijsten blijven bewaard.

HELP
  Controleren op updates
                        Kijkt of er een nieuwere versie is.
  Info                  De versie van het programma.

DE WERKBALK
  Leden, Instellingen, Lossingen, Tramon, UDP lezen, Inkorflijsten, Uitslag,
  Kampioen, Verzenden en Sluiten doen hetzelfde als hun menu-item.
  UDP uit Nic           Neemt de actuele vlucht over uit de module
                        Nationaal inkorfcentrum.
  Meldingen             De meldingen van aankomsten (module Inkorf).
  Selecteer             Neemt de gegevens van de actuele vlucht over voor
                        de gekozen groep (groepen A t/m D).
)";

// The main window names a function by its menu caption.
void functieNogNiet(MessageService &messages, const QString &functie)
{
    // Puts the caption between quotes in the sentence that ToonNogNiet shows: a caption Uitslag
    // gives De functie "Uitslag".
    ToonNogNiet(messages, QStringLiteral("De functie \"%1\"").arg(functie));
}

} // namespace

// Hangs commands by control name through setCommando. The working commands come first and the
// table of later items last, because nogNiet skips a control that already has a command. An item
// that occurs in both places therefore keeps its working command; with the order reversed, the
// placeholder would be hung first and then replaced.
void TfmHoofd::bouwCommandos()
{
    // The statement items share one handler, and the control name handed to it is what tells them
    // apart.
    for (const char *item : TotaalStaatItems) {
        // The name becomes a QString of its own that the lambda captures by value, since the
        // command runs long after this loop and its variables are gone.
        const QString naam = QString::fromLatin1(item);
        setCommando(naam, [this, naam]() { mnTotaalStaatClick(naam); });
    }
    setCommando(QStringLiteral("mnAfdrukkenPrestatieOverzichten"), [this]() { mnAfdrukkenPrestatieOverzichtenClick(); });
    setCommando(QStringLiteral("mnHelpBestand"), [this]() { mnHelpBestandClick(); });

    // The functions of the season overviews come with a later version; so do
    // those below whose dialogs are not here yet. A tool button says what
    // its menu item says.
    const struct
    {
        // The menu item that supplies the caption for the message, also when the command hangs on
        // a tool button.
        const char *item;
        // The tool button that does the same as the item, or nullptr when no button goes with it.
        const char *knop;
    } later[] = {
        {"mnHerrekenUitslagen", nullptr},
    };
    for (const auto &l : later) {
        const QString item = QString::fromLatin1(l.item);
        // The item serves twice here: as the control that gets the command and as the source of
        // the caption. For a tool button the two differ.
        nogNiet(item, item);
        if (l.knop)
            nogNiet(QString::fromLatin1(l.knop), item);
    }
}

// The item must be a name known to actie(), which gives a null pointer for an unknown name, and
// its text is read straight away. That lookup is skipped when the control already has a command.
void TfmHoofd::nogNiet(const QString &name, const QString &item)
{
    if (heeftCommando(name))
        return;
    // The ampersand in a caption marks its shortcut letter and would show up in the message, so
    // &Uitslag becomes Uitslag. The caption is read now and not at the click: a text that the item
    // gets later does not reach the message.
    const QString functie = actie(item)->text().remove(QLatin1Char('&'));
    setCommando(name, [this, functie]() { functieNogNiet(m_ctx.msg, functie); });
}

// Works in two steps: BereidTotaalStaatVoor turns the item into a preparation, and the function
// set with setToonTotaalStaat shows it.
void TfmHoofd::mnTotaalStaatClick(const QString &item)
{
    // Mode and flight code are asked for at the click, so the statement follows the mode and
    // flight that are current then, not those at start-up.
    const std::optional<TotaalStaatVoorbereiding> v = BereidTotaalStaatVoor(item, m_ctx.hoofd.GetGroep(),
                                                                            m_ctx.hoofd.GetVluchtcode());
    // An empty preparation means there is no statement to show, and the click ends here without a
    // message from this method.
    if (!v)
        return;
    // Calling an empty std::function throws, hence the test. Without a dialog the message names
    // the statement by the title from its preparation instead of the menu caption.
    if (m_toonTotaalStaat)
        m_toonTotaalStaat(*v);
    else
        functieNogNiet(m_ctx.msg, v->titel);
}

// The data is opened before the test for a dialog, so OpenPrestaties does its work even when only
// the message follows. An exception from it leaves the method before either branch, and neither
// dialog nor message appears.
void TfmHoofd::mnAfdrukkenPrestatieOverzichtenClick()
{
    const Prestatiebron bron = OpenPrestaties(m_ctx);
    if (m_toonPrestaties)
        m_toonPrestaties(bron);
    else
        functieNogNiet(m_ctx.msg, QStringLiteral("Prestatie-overzicht per lid"));
}

// Shows the built-in help text in the viewer that belongs to the shared print services. As that
// viewer is not made anew here, the text has to be set at each call, before exec.
void TfmHoofd::mnHelpBestandClick()
{
    TfmViewer &viewer = afdrukdiensten().viewer();
    // The text holds accented letters, so it is decoded as UTF-8. Trimming drops the line break at
    // the end, which would otherwise give an empty last line: "a\nb\n" splits into a and b, not
    // into a, b and an empty string. The indentation inside the text stays, because only the two
    // ends are trimmed.
    viewer.SetTekst(QString::fromUtf8(Helptekst).trimmed().split(QLatin1Char('\n')));
    viewer.exec();
}
