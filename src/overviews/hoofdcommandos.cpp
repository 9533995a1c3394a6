/*
 * Prepares the season overviews as plain values, so that the choices for a dialog are made apart
 * from the dialog itself. A menu item and mode are turned into the settings of the statement
 * dialog. For the performance overview the club list is worked out first, and then the table is
 * pointed at the folder of the current mode.
 */
#include "overviews/hoofdcommandos.h"

#include "base/messages.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/versel.h"

std::optional<TotaalStaatVoorbereiding> BereidTotaalStaatVoor(const QString &item, const QString &modus,
                                                              const QString &vluchtcode)
{
    // Each branch sets only what differs from the defaults in the struct.
    TotaalStaatVoorbereiding v;
    v.vluchtcode = vluchtcode;
    if (item == QLatin1String("mnTotaalstaatPerNiveau")) {
        v.titel = QStringLiteral("Totaalstaat per niveau");
        v.soort = 1;
        v.niveauZichtbaar = true;
        // Only the cooperation mode adds up several clubs.
        v.perVerenigingZichtbaar = modus == QLatin1String("S");
    } else if (item == QLatin1String("mnTotaalstaatAlleNiveaus")) {
        v.titel = QStringLiteral("Totaalstaat alle niveau's");
        v.soort = 2;
    } else if (item == QLatin1String("mnTotaalstaatPerLid")) {
        v.titel = QStringLiteral("Totaalstaat per lid");
        v.soort = 3;
        v.afrekenstrookUit = true;
        v.lidZichtbaar = true;
        v.wisLidnummer = true;
    } else if (item == QLatin1String("mnTotaalstaatZLU")) {
        v.titel = QStringLiteral("Totaalstaat ZLU");
        v.soort = 4;
    } else {
        // The names are compared exactly, so a difference in case also ends here.
        return std::nullopt;
    }
    return v;
}

QStringList OverzichtVerenigingen(const Hoofd &hoofd)
{
    if (hoofd.IsVerenigingenModus())
        return VerSelectie::ModusVerenigingen(hoofd);
    return {hoofd.GetVerenigingsnummer()};
}

Prestatiebron OpenPrestaties(AppContext &ctx)
{
    Prestatiebron bron{ctx.hoofd.GetDatamap(), OverzichtVerenigingen(ctx.hoofd)};
    Table &t = ctx.dm.tbPrestaties;
    // Closed first, so that the folder is not changed under an open table.
    if (t.isOpen())
        t.close();
    t.setFolder(bron.datamap);
    // Looks in the folder just set. After the throw the table stays closed and keeps that folder.
    if (!t.exists())
        throw MeldingsFout(QStringLiteral("Er zijn nog geen gegevens samengevoegd voor prestatie-overzichten!"));
    // The table is still closed here; opening it is left to the caller.
    return bron;
}
