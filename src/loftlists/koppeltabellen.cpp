#include "loftlists/koppeltabellen.h"

#include "base/cp1252.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "loftlists/hoklijst.h"

#include <QFileInfo>

namespace {

constexpr int kKortsteRegel = 30;
constexpr int kLangsteRegel = 599;
constexpr int kVeldenTot = 32; // the fields are taken from the first 32 characters
constexpr int kDatumPositie = 213;

bool IsNummer4(const QString &tekst)
{
    return tekst.size() == 4 && IsNumeriek(tekst);
}

} // namespace

QString KoppeltabelPad(const QString &stammap, const QString &vernr, const QString &lidnr)
{
    if (stammap.isEmpty() || !IsNummer4(vernr) || !IsNummer4(lidnr))
        return {};
    const QString map = resolveIgnoringCase(stammap, QStringLiteral("0") + vernr);
    return resolveIgnoringCase(map, QStringLiteral("S0") + vernr + QLatin1Char('0') + lidnr.at(0) + QLatin1Char('.') +
                                        lidnr.mid(1));
}

KoppeltabelImport::KoppeltabelImport(TDM &dm, const QString &stammap) : m_dm(dm), m_stammap(stammap)
{}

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
    const Hoklijst::Velden velden(hok);
    // A member without rings gets every line as a new ring; a ring that is
    // there already (or twice in the file) is looked up and brought up to
    // date.
    bool nieuwLid = hok.lookup({QStringLiteral("Vernr"), QStringLiteral("Lidnr")}, {vernr, lidnr},
                               QStringLiteral("RingNummer"))
                        .isNull();
    // The file is decoded once and its lines taken as views of it.
    const QString tekst = decodeCp1252(readBytes(pad));
    for (QStringView regel : QStringView(tekst).tokenize(QLatin1Char('\n'))) {
        if (regel.endsWith(QLatin1Char('\r')))
            regel.chop(1);
        if (regel.size() > kLangsteRegel)
            break;
        if (regel.size() < kKortsteRegel || regel.startsWith(QLatin1Char('0')))
            continue;
        const QStringView kop = regel.left(kVeldenTot);
        const auto veld = [&kop](int positie, int breedte) {
            QStringView w = kop.mid(positie - 1, breedte);
            while (!w.isEmpty() && w.back() == QLatin1Char(' '))
                w.chop(1);
            return w.toString();
        };
        const Hoklijst::Ringsleutel sleutel{vernr, lidnr, veld(3, 2), veld(5, 3), veld(9, 7)};
        // A number of blanks, tabs or non-breaking spaces is no ring.
        if (sleutel.nummer.trimmed().isEmpty())
            continue;
        const QString datum = regel.mid(kDatumPositie - 1, 6).toString();
        const auto voegToe = [&]() {
            Hoklijst::NieuweRing(hok, velden, sleutel);
            hok.fieldAt(velden.chipring).setAsString(veld(21, 10));
            hok.fieldAt(velden.geslacht).setAsString(veld(16, 1));
            hok.fieldAt(velden.land).setAsString(veld(1, 2));
            Hoklijst::ZetEntdatumDDMMJJ(hok, velden, datum);
            return Hoklijst::Bewaar(hok);
        };
        if (nieuwLid) {
            if (voegToe()) {
                ++AantalRingen;
                continue;
            }
            nieuwLid = false;
        }
        if (hok.findKey(sleutel.waarden())) {
            // Only a ring whose chip ring or date is new is written.
            const QString chip = veld(21, 10);
            if (hok.fieldAt(velden.chipring).asString() == chip && Hoklijst::HeeftEntdatumDDMMJJ(hok, velden, datum))
                continue;
            hok.edit();
            hok.fieldAt(velden.chipring).setAsString(chip);
            Hoklijst::ZetEntdatumDDMMJJ(hok, velden, datum);
            Hoklijst::Bewaar(hok);
        } else if (voegToe()) {
            ++AantalRingen;
        }
    }
}
