#include "loftlists/koppeltabellen.h"

#include "app/datmod.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "loftlists/hoklijst.h"

#include <QFileInfo>

namespace {

constexpr int kKortsteRegel = 30;
constexpr int kLangsteRegel = 599;
constexpr int kVeldenTot = 32; // the fields are taken from the first 32 characters
constexpr int kDatumPositie = 213;

bool IsNummer4(const QString &tekst) { return tekst.size() == 4 && IsNumeriek(tekst); }

} // namespace

QString KoppeltabelPad(const QString &stammap, const QString &vernr, const QString &lidnr)
{
    if (stammap.isEmpty() || !IsNummer4(vernr) || !IsNummer4(lidnr))
        return {};
    const QString map = resolveIgnoringCase(stammap, QStringLiteral("0") + vernr);
    return resolveIgnoringCase(map, QStringLiteral("S0") + vernr + QLatin1Char('0') + lidnr.at(0) +
                                        QLatin1Char('.') + lidnr.mid(1));
}

KoppeltabelImport::KoppeltabelImport(TDM &dm, const QString &stammap) : m_dm(dm), m_stammap(stammap) {}

void KoppeltabelImport::ImporteerLid(const QString &vernr, const QString &lidnr)
{
    Table &hok = m_dm.tbHoklijsten;
    hok.open();
    Hoklijst::Bewaar(hok);
    hok.clearFilter();
    try {
        TableTransaction tx{&hok};
        leesLid(vernr, lidnr);
        tx.commit();
    } catch (const KorvelError &) {
        hok.cancel();
        throw;
    }
}

void KoppeltabelImport::ImporteerAlleLeden(ProgressSink &voortgang)
{
    Table &hok = m_dm.tbHoklijsten;
    Table &leden = m_dm.tbLeden;
    hok.open();
    leden.open();
    Hoklijst::Bewaar(hok);
    hok.clearFilter();
    const qint64 aantal = leden.recordCount();
    qint64 gedaan = 0;
    try {
        TableTransaction tx{&hok};
        for (leden.first(); !leden.eof(); leden.next()) {
            const QString vernr = leden.str(QStringLiteral("Vernr"));
            const QString lidnr = leden.str(QStringLiteral("Lidnr"));
            voortgang.status(QStringLiteral("Importeren koppeltabel ") + vernr + QLatin1Char('.') + lidnr);
            leesLid(vernr, lidnr);
            voortgang.progress(++gedaan, aantal);
        }
        tx.commit();
    } catch (const KorvelError &) {
        hok.cancel();
        throw;
    }
    leden.first();
}

void KoppeltabelImport::leesLid(const QString &vernr, const QString &lidnr)
{
    const QString pad = KoppeltabelPad(m_stammap, vernr, lidnr);
    if (pad.isEmpty() || !QFileInfo(pad).isFile())
        return;
    ++AantalLiefhebbers;
    Table &hok = m_dm.tbHoklijsten;
    const QString kChipring = QStringLiteral("Chipring");
    for (const QString &regel : readLines(pad)) {
        if (regel.size() > kLangsteRegel)
            break;
        if (regel.size() < kKortsteRegel || regel.startsWith(QLatin1Char('0')))
            continue;
        const QString kop = regel.left(kVeldenTot);
        const auto veld = [&kop](int positie, int breedte) {
            return Hoklijst::ZonderSlotspaties(kop.mid(positie - 1, breedte));
        };
        const Hoklijst::Ringsleutel sleutel{vernr, lidnr, veld(3, 2), veld(5, 3), veld(9, 7)};
        if (sleutel.nummer.isEmpty())
            continue;
        const QString datum = regel.mid(kDatumPositie - 1, 6);
        if (hok.findKey(sleutel.waarden())) {
            hok.edit();
            hok.setValue(kChipring, veld(21, 10));
            Hoklijst::ZetEntdatumDDMMJJ(hok, datum);
            Hoklijst::Bewaar(hok);
            continue;
        }
        Hoklijst::NieuweRing(hok, sleutel);
        hok.setValue(kChipring, veld(21, 10));
        hok.setValue(QStringLiteral("Geslacht"), veld(16, 1));
        hok.setValue(QStringLiteral("Land"), veld(1, 2));
        Hoklijst::ZetEntdatumDDMMJJ(hok, datum);
        if (Hoklijst::Bewaar(hok))
            ++AantalRingen;
    }
}
