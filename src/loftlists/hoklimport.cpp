/*
 * Takes the pigeon records out of import lines and adds their rings to the register.
 * LeesHoklijstImport delivers the lines; ImporteerHoklijstUdp finds the columns by a line's length
 * or version, has SplitsRingveld take the ring apart and fills one reused NieuweRingen row. The
 * texts in that row are views into the line and into locals of the loop, so a ring must be added
 * within its own turn. One transaction spans all lines, so an exception undoes the rings added
 * before it.
 */
#include "loftlists/hoklimport.h"

#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "loftlists/hoklijst.h"
#include "udp/sudp.h"
#include "udp/udplayout.h"
#include "udp/udprec.h"

#include <QFileInfo>
#include <QHash>

namespace {

// The old format's lines are exactly this long and carry no version.
constexpr int kOudeRegelLengte = 128;

// Where a pigeon record of one layout holds what the import reads.
struct Kolommen
{
    // The pointers lead into the layout record, which must outlive them. The ring is held by value
    // because it is put together here and is no field of the layout.
    const UdpLayout::Veld *lidnummer;
    const UdpLayout::Veld *geslacht;
    const UdpLayout::Veld *land;
    const UdpLayout::Veld *jaar;
    UdpLayout::Veld ring;         // the prefix and the number as one field
    const UdpLayout::Veld *datum; // nullptr when the version has no vaccination date
};

UdpLayout::Veld ringVeld(const UdpLayout::Record &r)
{
    // Both ends count: a prefix starting at, say, 20 and a number ending at 29 give 29 - 20 + 1 =
    // 10 characters. The number must directly follow the prefix for this to hold.
    const UdpLayout::Veld &voorloop = r.veld(u"RingVoorloop");
    const UdpLayout::Veld &nummer = r.veld(u"RingNummer");
    return {QStringLiteral("Ring"), voorloop.positie, nummer.einde() - voorloop.positie + 1, UdpLayout::Vulling::Tekst,
            QString()};
}

Kolommen KolommenVan(const UdpLayout::Record &r)
{
    return {&r.veld(u"Lidnummer"), &r.veld(u"Geslacht"),
            &r.veld(u"Landcode"),  &r.veld(u"RingJaar"),
            ringVeld(r),           r.heeftVeld(u"EntingsDatum") ? &r.veld(u"EntingsDatum") : nullptr};
}

QStringView Veld(const QString &regel, const UdpLayout::Veld *veld)
{
    // Positions count from 1, the view from 0. A line that ends early gives a shorter or empty
    // view, not an error, and the view lives no longer than regel.
    return QStringView(regel).mid(veld->positie - 1, veld->breedte);
}

// The layout of a line, or nullptr for a version the import does not know.
const Kolommen *LayoutVan(const QString &regel)
{
    // The layouts are worked out on the first call only; later lines just choose among them, which
    // also keeps the returned pointers valid.
    static const Kolommen oud = KolommenVan(*UdpLayout::LeesLayout(QLatin1Char('4'), u"00"));
    static const Kolommen nieuw[7] = {KolommenVan(*UdpLayout::LeesLayout(QLatin1Char('4'), u"01")),
                                      KolommenVan(*UdpLayout::LeesLayout(QLatin1Char('4'), u"02")),
                                      KolommenVan(*UdpLayout::LeesLayout(QLatin1Char('4'), u"03")),
                                      KolommenVan(*UdpLayout::LeesLayout(QLatin1Char('4'), u"04")),
                                      KolommenVan(*UdpLayout::LeesLayout(QLatin1Char('4'), u"05")),
                                      KolommenVan(*UdpLayout::LeesLayout(QLatin1Char('4'), u"06")),
                                      KolommenVan(*UdpLayout::LeesLayout(QLatin1Char('4'), u"07"))};
    // The length is tested first, because what an old line has in the version's place is no
    // version.
    if (regel.size() == kOudeRegelLengte)
        return &oud;
    const QStringView versie = Veld(regel, &UdpLayout::VersieVeld());
    // The test keeps the index within 0 to 6: version "03" gives '3' - '1' = 2, the third layout.
    if (versie.size() == 2 && versie.at(0) == QLatin1Char('0') && versie.at(1) >= QLatin1Char('1') &&
        versie.at(1) <= QLatin1Char('7'))
        return &nieuw[versie.at(1).unicode() - '1'];
    return nullptr;
}

} // namespace

Ringveld SplitsRingveld(const QString &land, const QString &veld)
{
    if (IsDuitseRing(land))
        return {DuitsRingnummer(veld), QString()};
    // Filled up to 10 characters, because first() and sliced() require that the positions exist.
    const QString r = VulRechtsAan(veld, int(kRingVoorloop + kRingNummer));
    // "1234567   " and "0001234567" both end as number 1234567 without a prefix, thus as the same
    // key; "1231234567" keeps 123 as its prefix.
    if (r.sliced(kRingNummer) == QLatin1String("   "))
        return {r.first(kRingNummer), QString()};
    QString voorloop = r.first(kRingVoorloop);
    if (voorloop == QLatin1String("000") || voorloop == QLatin1String("   "))
        voorloop.clear();
    return {RingZonderVoorloop(r), voorloop};
}

QStringList LeesHoklijstImport(const QString &pad)
{
    const QStringList regels = readLines(pad);
    if (QFileInfo(pad).suffix().toLower() != QLatin1String("sudp"))
        return regels;
    TSudp sudp;
    return sudp.LeesSudp(regels);
}

int ImporteerHoklijstUdp(TDM &dm, MessageService &messages, const QStringList &regels)
{
    Table &leden = dm.tbLeden;
    Table &hok = dm.tbHoklijsten;
    leden.open();
    hok.open();
    // Stores a row still being edited before the view changes. If that fails, the exception comes
    // before anything is imported.
    Hoklijst::Bewaar(hok);
    // The lines hold rings of many members, so the view of one member is lifted. It is not set
    // again here; that is left to the caller.
    hok.clearFilter();
    Hoklijst::NieuweRingen nieuw(hok);
    const Hoklijst::Velden &velden = nieuw.velden;
    int toegevoegd = 0;
    QHash<QString, bool> ledenBekend;
    try {
        TableTransaction tx{&hok};
        TableTransaction ledenLezen{&leden}; // locked once for all its lookups
        for (const QString &regel : regels) {
            if (!regel.startsWith(QLatin1Char('4')))
                continue;
            const Kolommen *k = LayoutVan(regel);
            if (!k) {
                const MessageService::Button antwoord = messages.ask(
                    QStringLiteral("Onbekend versienummer voor UDP-4 record\r\rDoorgaan?"),
                    QStringLiteral("Onbekend versienummer"), MessageService::Kind::Question,
                    MessageService::Yes | MessageService::No, MessageService::Yes);
                if (antwoord == MessageService::Yes)
                    continue;
                break;
            }
            const QStringView lidnummer = Veld(regel, k->lidnummer);
            const QStringView vernr = Lidnummer::VernrVan(lidnummer);
            const QStringView lidnr = Lidnummer::LidnrVan(lidnummer);
            const QString land = Veld(regel, k->land).toString().toUpper();
            const Ringveld ring = SplitsRingveld(land, Veld(regel, &k->ring).toString());
            if (ZonderSlotspaties(ring.nummer).isEmpty())
                continue;
            // A member's pigeons follow each other: the members table is
            // asked once per member.
            const QString lid = lidnummer.toString();
            // A member that is not there is remembered too, as false, so the rest of its pigeons
            // need no lookup either.
            auto bekend = ledenBekend.constFind(lid);
            if (bekend == ledenBekend.constEnd()) {
                const RowValue sleutel[] = {RowValue::of(vernr), RowValue::of(lidnr)};
                bekend = ledenBekend.insert(lid, leden.hasKey(sleutel));
            }
            if (!*bekend)
                continue;
            // Trailing blanks do not count in the key: the register stores
            // none.
            nieuw.Begin(vernr, lidnr, Veld(regel, k->jaar), ring.voorloop, ring.nummer);
            // A named local, since the row only looks at the text until VoegToe and a temporary
            // would be gone by then. The same goes for ring, land and datum.
            const QString geslacht = Veld(regel, k->geslacht).toString().toUpper();
            // A sex of "0" or blank, like a country of zeros or blanks below, leaves the field
            // empty as Begin made it.
            if (geslacht != QLatin1String("0") && geslacht != QLatin1String(" ") && !geslacht.isEmpty())
                nieuw.Zet(velden.geslacht, geslacht);
            if (land != QLatin1String("    ") && land != QLatin1String("0000") && !land.isEmpty())
                nieuw.Zet(velden.land, land);
            // A version without a date column gives an empty date, with which ZetEntdatum changes
            // nothing.
            const Hoklijst::Entdatum datum(k->datum ? Veld(regel, k->datum) : QStringView());
            nieuw.ZetEntdatum(datum);
            if (nieuw.VoegToe())
                ++toegevoegd;
        }
        ledenLezen.commit();
        tx.commit();
    } catch (...) {
        // Both transactions are locals of the try block and have ended before this cancels a row
        // left open.
        hok.cancel();
        throw;
    }
    return toegevoegd;
}
