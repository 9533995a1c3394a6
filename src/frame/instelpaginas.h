#pragma once

#include <QList>
#include <QString>

#include <array>

// What the settings dialog shows per mode, without a screen: its caption,
// the items of its page list with the page each names, and the controls that
// only some modes show.
namespace InstelPaginas {

// The dialog's ten pages, by index.
enum Pagina {
    Puntentelling = 0,
    Kampioenschappen = 1,
    Uitslag = 2,
    ElConst = 3,
    Kosten = 4,
    Inleg = 5,
    Uitkering = 6,
    Vrachtbrieven = 7,
    Hoklijsten = 8,
    UploadenUdp = 9,
};

struct Item
{
    QString tekst;
    int pagina;
};

QString Titel(const QString &groep);
// The list items in order; in the modes N and Z list index 6 names page 7
// and list index 7 page 9.
QList<Item> Items(const QString &groep);
// The list item selected when the dialog opens: the start page when the
// list has that many items, else the first.
int StartItem(int startPagina, int aantalItems);

struct Modusvelden
{
    bool plaatscijfersGroepen; // chkPlaatscijfersGroepenOvernemen enabled (then subject to the place-figure rule)
    bool groepsNaam;           // lbGroepsNaam and edGroepsNaam shown
    bool samenspelNiveau;      // lbSamenspelNiveau and cbSamenspelNiveau shown
    bool woonplaats;           // chkWoonplaatsInUitslagNaarBestand shown
};
Modusvelden Velden(const QString &groep);

// The labels of the payout parameters and which edits are shown, by payout
// kind ("Niet uitkeren" 0 .. "Natura" 5).
struct Uitkeringslabels
{
    std::array<QString, 5> lbParam;
    QString lbOpmerking;
    int aantalParameters; // edParam1 .. edParamN shown; -1 for no kind, which changes nothing
};
Uitkeringslabels Labels(int uitkeringssoort);

} // namespace InstelPaginas
