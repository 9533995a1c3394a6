#include "entry/invduif.h"

#include "base/messages.h"
#include "base/verutil2.h"
#include "frame/datmod.h"

bool VoegDuifToe(TDM &dm, MessageService &messages, int maximum, const QString &getekende)
{
    const int nummer = StriktGetal(getekende).value_or(0);
    bool geweigerd = false;
    if (nummer == 0) {
        messages.inform(QStringLiteral("Ongeldige getekende"), QStringLiteral("Getekende fout"),
                        MessageService::Kind::Error);
        geweigerd = true;
    }
    if (nummer > maximum) {
        messages.inform(QStringLiteral("Getekende mag niet groter zijn dan aantal ingekorfde duiven"),
                        QStringLiteral("Getekende fout"), MessageService::Kind::Error);
        geweigerd = true;
    }
    Table &deelnemer = dm.tbUDP1;
    if (geweigerd || !deelnemer.isOpen() || !deelnemer.hasRow())
        return false;

    Table &duiven = dm.tbUDP4;
    duiven.ensureOpen();
    duiven.insert();
    duiven.setValue(QStringLiteral("Inkorfcentrum"), deelnemer.str(QStringLiteral("Inkorfcentrum")));
    duiven.setValue(QStringLiteral("Lidnummer"), deelnemer.str(QStringLiteral("Lidnummer")));
    duiven.setValue(QStringLiteral("Getekende"), nummer);
    try {
        duiven.post();
    } catch (const TableError &) {
        // The table's rule told the user (a number in use) or kept the row
        // in editing after its message; either way nothing is added.
        if (duiven.state() == Table::State::Insert)
            duiven.cancel();
        return false;
    }
    // A number of 0 or less was removed again by the table's rule.
    return duiven.findKey({deelnemer.str(QStringLiteral("Lidnummer")), nummer});
}
