#include "results/hoklijstcontrole.h"

#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "frame/datmod.h"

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
    // The register's primary key: club, member, ring year, prefix (always
    // empty here), ring number; one list filled anew for every pigeon.
    QVariantList sleutel{QString(), QString(), QString(), QString(), QString()};
    TableTransaction lezen{&duiven, &hoklijst}; // both files locked once for the walk
    for (duiven.first(); !duiven.eof(); duiven.next()) {
        const QString lid = duiven.fieldAt(lidnummer).asString();
        const QString jaar = duiven.fieldAt(ringJaar).asString();
        const QString nummer = duiven.fieldAt(ringNummer).asString();
        const Lidnummer delen = Lidnummer::Uit(lid);
        sleutel[0] = delen.vernr;
        sleutel[1] = delen.lidnr;
        sleutel[2] = jaar;
        sleutel[4] = nummer;
        if (!hoklijst.hasKey(sleutel))
            regels << lid + QLatin1Char('.') + duiven.fieldAt(getekende).asString().rightJustified(3, QLatin1Char('0')) +
                          QStringLiteral("  ") + jaar + QLatin1Char('-') + nummer +
                          QStringLiteral("  staat niet op hoklijst");
    }
    lezen.commit();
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
