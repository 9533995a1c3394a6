#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct AppContext;
class Hoofd;

// What the main window's commands work out before they show a dialog of the
// season overviews; the dialogs apply it.

// The preparation of the statement dialog for one of the four items of
// "Financiële overzichten", applied in this order: the caption, the
// settlement strip switched off (per member only), the kind, the controls
// shown or hidden, the member number emptied, the dialog not yet active,
// the current flight (unchanged, also when empty), the flight field
// emptied, the club numbers filled.
struct TotaalStaatVoorbereiding
{
    QString titel;
    int soort = 0;                       // 1 per level, 2 all levels, 3 per member, 4 ZLU
    bool afrekenstrookUit = false;       // SetAfrekenstrook(false) comes first
    bool niveauZichtbaar = false;        // cbNiveau
    bool lidZichtbaar = false;           // lbLidnummer, cbVernr, edLidnum, bbZoekLid, rgAfdrukLayout
    bool perVerenigingZichtbaar = false; // chkPerVereniging
    bool wisLidnummer = false;           // edLidnum
    QString vluchtcode;
};

// The four statement items by control name, in menu order.
inline constexpr const char *TotaalStaatItems[] = {"mnTotaalstaatPerNiveau", "mnTotaalstaatAlleNiveaus",
                                                   "mnTotaalstaatPerLid", "mnTotaalstaatZLU"};

// The preparation of a statement item in a mode; nothing for a name that is
// not one of the four items.
std::optional<TotaalStaatVoorbereiding> BereidTotaalStaatVoor(const QString &item, const QString &modus,
                                                              const QString &vluchtcode);

// The club numbers an overview offers in the current mode: the own club in
// V and A to D (the one to select), the mode's list in N, Z and S.
QStringList OverzichtVerenigingen(const Hoofd &hoofd);

// Where the performance overview per member prints from: the current
// mode's data folder, which holds the merged data "~Prestat.db", and the
// club numbers to choose from.
struct Prestatiebron
{
    QString datamap;
    QStringList verenigingen;
};

// Points the merged performance data (tbPrestaties) at the current mode's
// data folder. Throws "Er zijn nog geen gegevens samengevoegd voor
// prestatie-overzichten!" when no data has been merged there yet: the
// overview is then not shown.
Prestatiebron OpenPrestaties(AppContext &context);
