#pragma once

#include <QString>

struct AppContext;
class QLineEdit;
class QWidget;

// What the dialogs that make a new flight from an existing one (split,
// copy) share.

// An edit of the dialog; a read-only one is greyed.
QLineEdit *maakVluchtVeld(QWidget *parent, const char *naam, bool alleenLezen, int lengte = 0);

// Puts the releases table on the flight; when it has none, the message
// "Vlucht <code> niet gevonden" and the table stays where it was.
void ZoekVluchtVoorDialoog(AppContext &context, const QString &vluchtcode);

// Code, site and date ("DD-MM-YYYY") of the release on which the releases
// table stands; empty when it stands on none.
struct GekozenLossing
{
    QString vluchtcode;
    QString losplaats;
    QString losdatum;
};
GekozenLossing HuidigeLossing(AppContext &context);
