#include "results/hoklijstcontrole.h"

#include "app/datmod.h"
#include "base/filenames.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "loftlists/hoklijst.h"

#include <QDir>

QStringList ControleerHoklijst(TDM &dm)
{
    Table &duiven = dm.tbUDP4;
    Table &hoklijst = dm.tbHoklijsten;
    duiven.ensureOpen();
    hoklijst.ensureOpen();
    const int lidnummer = duiven.fieldIndex(QStringLiteral("Lidnummer"));
    const int getekende = duiven.fieldIndex(QStringLiteral("Getekende"));
    const int ringJaar = duiven.fieldIndex(QStringLiteral("RingJaar"));
    const int ringNummer = duiven.fieldIndex(QStringLiteral("RingNummer"));

    // Every participant's pigeons: the walk goes without the link to the
    // participant, which is restored whatever happens.
    struct Ontkoppeld
    {
        TDM &dm;
        const bool zichtbaar = dm.dsUDP4.isEnabled();
        explicit Ontkoppeld(TDM &d) : dm(d)
        {
            dm.tbUDP4.setMasterSource(nullptr, {});
            dm.dsUDP4.setEnabled(false);
        }
        ~Ontkoppeld()
        {
            dm.tbUDP4.setMasterSource(&dm.dsUDP1, {QStringLiteral("Lidnummer")});
            dm.dsUDP4.setEnabled(zichtbaar);
        }
    } ontkoppeld(dm);

    QStringList regels;
    Hoklijst::Ringsleutel sleutel;
    for (duiven.first(); !duiven.eof(); duiven.next()) {
        const QString lid = duiven.fieldAt(lidnummer).asString();
        sleutel.vernr = lid.left(4);
        sleutel.lidnr = lid.mid(4, 4);
        sleutel.jaar = duiven.fieldAt(ringJaar).asString();
        sleutel.nummer = duiven.fieldAt(ringNummer).asString();
        if (!hoklijst.hasKey(sleutel.waarden()))
            regels << lid + QLatin1Char('.') + duiven.fieldAt(getekende).asString().rightJustified(3, QLatin1Char('0')) +
                          QStringLiteral("  ") + sleutel.jaar + QLatin1Char('-') + sleutel.nummer +
                          QStringLiteral("  staat niet op hoklijst");
    }
    if (regels.isEmpty())
        regels << QStringLiteral("*** Alle duiven staan op de hoklijst ***");
    return regels;
}

QStringList HoklijstRapport(TDM &dm, const QString &programmamap)
{
    QStringList regels = ControleerHoklijst(dm);
    const QString fouten = findIgnoringCase(programmamap, FileNames::Fouten);
    if (!fouten.isEmpty())
        regels += readLines(fouten);
    return regels;
}
