/*
 * Looks up each pigeon of the loaded flight in the ring register and reports the ones not found.
 * ControleerHoklijst unlinks the pigeon table from its participant, walks it with a reader while
 * testing keys in the register, and links it again on leaving; HoklijstRapport puts those lines
 * above the stored error report. Both tables are shared through the data module, so their link
 * state matters to other users of it.
 */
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
        // Initialised from the member dm, so it must stay declared after it; both are set before
        // the constructor body switches the source off.
        const bool zichtbaar = dm.dsUDP4.isEnabled();
        explicit Ontkoppeld(TDM &d) : dm(d)
        {
            dm.tbUDP4.setMasterSource(nullptr, {});
            dm.dsUDP4.setEnabled(false);
        }
        ~Ontkoppeld()
        {
            dm.tbUDP4.setMasterSource(&dm.dsUDP1, {QStringLiteral("Lidnummer")});
            // The enabled state returns to what it was on entry, whereas the link is set to dsUDP1
            // on Lidnummer whatever stood there before.
            dm.dsUDP4.setEnabled(zichtbaar);
        }
    } ontkoppeld(dm);

    QStringList regels;
    {
        // The register's primary key: club, member, ring year, prefix
        // (always empty here), ring number.
        RowValue sleutel[5];
        // Each file locked once for the walk, on its own handle.
        TableTransaction lezenDuiven{&duiven};
        // Both transactions and the reader live in this inner block, so they are gone before
        // ontkoppeld restores the link at the end of the function.
        TableTransaction lezenHoklijst{&hoklijst};
        RowReader rij(duiven, duiven.fieldBits({QStringLiteral("Lidnummer"), QStringLiteral("Getekende"),
                                                QStringLiteral("RingJaar"), QStringLiteral("RingNummer")}));
        while (rij.next()) {
            const QStringView lid = rij.text(lidnummer);
            const QStringView jaar = rij.text(ringJaar);
            const QStringView nummer = rij.text(ringNummer);
            sleutel[0] = RowValue::of(Lidnummer::VernrVan(lid));
            sleutel[1] = RowValue::of(Lidnummer::LidnrVan(lid));
            sleutel[2] = RowValue::of(jaar);
            // Index 3, the prefix, is never assigned and keeps its default value; the other four
            // are overwritten for each pigeon.
            sleutel[4] = RowValue::of(nummer);
            // Member number 12340567 with marking number 7, year 2021 and ring 1234567 gives
            // "12340567.007  2021-1234567  staat niet op hoklijst".
            if (!hoklijst.hasKey(sleutel))
                regels << lid.toString() + QLatin1Char('.') +
                              rij.text(getekende).toString().rightJustified(3, QLatin1Char('0')) +
                              QStringLiteral("  ") + jaar.toString() + QLatin1Char('-') + nummer.toString() +
                              QStringLiteral("  staat niet op hoklijst");
        }
        lezenHoklijst.commit();
        lezenDuiven.commit();
    }
    if (regels.isEmpty())
        regels << QStringLiteral("*** Alle duiven staan op de hoklijst ***");
    return regels;
}

QStringList HoklijstRapport(TDM &dm, const QString &programmamap)
{
    QStringList regels = ControleerHoklijst(dm);
    // The check's list is never empty, so the report has at least one line even when this file is
    // missing.
    const QString fouten = findIgnoringCase(programmamap, FileNames::Fouten);
    if (!fouten.isEmpty())
        regels += readLines(fouten);
    return regels;
}
