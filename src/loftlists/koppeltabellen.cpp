#include "loftlists/koppeltabellen.h"

#include "base/cp1252.h"
#include "base/lidnummer.h"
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

// A field of the line without its trailing blanks.
QStringView koppelveld(QStringView regel, Koppelregel::Veld veld)
{
    const RecordVeld &v = kKoppelregel[veld];
    return ZonderSlotspaties(regel.mid(v.begin(), v.breedte));
}

} // namespace

QString KoppeltabelPad(const QString &stammap, const QString &vernr, const QString &lidnr)
{
    if (stammap.isEmpty() || vernr.size() != 4 || !isValidStoredValue(StoredField::Lidnummer, vernr + lidnr))
        return {};
    const QString map = resolveIgnoringCase(stammap, fileNameFrom({QStringLiteral("0"), {StoredField::Vernr, vernr}}));
    // The member's own number is split over the name: its four digits are
    // checked with the club's as the member number.
    const QString lid = fileNameFrom({{StoredField::Lidnummer, vernr + lidnr}});
    return resolveIgnoringCase(map, QStringLiteral("S0") + lid.left(4) + QLatin1Char('0') + lid.at(4) +
                                        QLatin1Char('.') + lid.mid(5));
}

// What writes the rings of the open register: new rings in one go, rings
// that are there found by key with only the fields compared fetched.
struct KoppeltabelImport::Schrijver
{
    explicit Schrijver(Table &hok) : nieuw(hok), bestaand(hok)
    {
        const Hoklijst::Velden &v = nieuw.velden;
        bestaand.useFields((quint64(1) << v.chipring) | (quint64(1) << v.geent) | (quint64(1) << v.dag) |
                           (quint64(1) << v.maand) | (quint64(1) << v.jaartal));
    }
    Hoklijst::NieuweRingen nieuw;
    KeyedRow bestaand;
};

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
        Schrijver schrijver(hok);
        leesLid(vernr, lidnr, schrijver);
        tx.commit();
    } catch (...) {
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
        Schrijver schrijver(hok);
        for (leden.first(); !leden.eof(); leden.next()) {
            const QString vernr = leden.str(QStringLiteral("Vernr"));
            const QString lidnr = leden.str(QStringLiteral("Lidnr"));
            voortgang.status(QStringLiteral("Importeren koppeltabel ") + Lidnummer{vernr, lidnr}.Weergave());
            leesLid(vernr, lidnr, schrijver);
            voortgang.progress(++gedaan, aantal);
        }
        tx.commit();
    } catch (...) {
        hok.cancel();
        throw;
    }
    leden.first();
}

void KoppeltabelImport::leesLid(const QString &vernr, const QString &lidnr, Schrijver &schrijver)
{
    const QString pad = KoppeltabelPad(m_stammap, vernr, lidnr);
    if (pad.isEmpty() || !QFileInfo(pad).isFile())
        return;
    ++AantalLiefhebbers;
    Table &hok = m_dm.tbHoklijsten;
    Hoklijst::NieuweRingen &nieuw = schrijver.nieuw;
    KeyedRow &bestaand = schrijver.bestaand;
    const Hoklijst::Velden &velden = nieuw.velden;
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
        using namespace Koppelregel;
        const QStringView kop = regel.left(kKoppelregelKop);
        const QStringView jaar = koppelveld(kop, RingJaar), voorloop = koppelveld(kop, RingVoorloop),
                          nummer = koppelveld(kop, RingNummer), chip = koppelveld(kop, Chipring);
        // A number of blanks, tabs or non-breaking spaces is no ring.
        if (nummer.trimmed().isEmpty())
            continue;
        const RecordVeld &datumveld = kKoppelregel[Entdatum];
        const Hoklijst::Entdatum datum(regel.mid(datumveld.begin(), datumveld.breedte));
        const auto voegToe = [&]() {
            nieuw.Begin(vernr, lidnr, jaar, voorloop, nummer);
            nieuw.Zet(velden.chipring, chip);
            nieuw.Zet(velden.geslacht, koppelveld(kop, Geslacht));
            nieuw.Zet(velden.land, koppelveld(kop, Land));
            nieuw.ZetEntdatum(datum);
            return nieuw.VoegToe();
        };
        if (nieuwLid) {
            if (voegToe()) {
                ++AantalRingen;
                continue;
            }
            nieuwLid = false;
        }
        const RowValue sleutel[] = {RowValue::of(vernr), RowValue::of(lidnr), RowValue::of(jaar),
                                    RowValue::of(voorloop), RowValue::of(nummer)};
        if (bestaand.find(sleutel)) {
            // Only a ring whose chip ring or date is new is written.
            const bool zelfdeDatum = datum.leeg() ||
                                     (bestaand.integer(velden.geent) != 0 && bestaand.text(velden.dag) == datum.dag &&
                                      bestaand.text(velden.maand) == datum.maand &&
                                      bestaand.text(velden.jaartal) == datum.jaar);
            if (bestaand.text(velden.chipring) == chip && zelfdeDatum)
                continue;
            bestaand.set(velden.chipring, RowValue::of(chip));
            if (!datum.leeg()) {
                bestaand.set(velden.dag, RowValue::of(datum.dag));
                bestaand.set(velden.maand, RowValue::of(datum.maand));
                bestaand.set(velden.jaartal, RowValue::of(datum.jaar));
                bestaand.set(velden.geent, RowValue::number(1));
            }
            bestaand.post();
        } else if (voegToe()) {
            ++AantalRingen;
        }
    }
}
