/*
 * Copies a flight under a new code: a new release, and in each mode folder that holds the old
 * flight file a new file with all pigeons, a maximum per fancier or a selection. Kopieren checks
 * the codes, asks about overwriting, makes the release and calls KopieerMap per folder, which
 * reads the lines, thins them out, passes them to m_udp with the new code and writes them. The
 * first character of a line tells its kind: 1 a participant, 2 his levels, 3 his clocks, 4 a
 * pigeon, 5 and up the closing part.
 */
#include "masterdata/copyvlu.h"

#include "base/errors.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/silentmessages.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/nieuwevlucht.h"
#include "udp/udpbestand.h"
#include "udp/udplayout.h"
#include "udp/udprec.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

namespace {

constexpr int kPoules = 32;

// A line as changed, with a fresh check field when its old one was right;
// a line whose check field was wrong in the source keeps it, so that the
// copy shows the same damage.
QString herzegel(const QString &oud, const QString &nieuw, MessageService &msg)
{
    if (nieuw == oud)
        return oud;
    const QString controle = UdpLayout::Controleveld(oud);
    // Judged on the old line, before the change; the new data could not tell whether the source
    // was right.
    const bool goed = TUdp::BerekenCRC(UdpLayout::Datadeel(oud), msg) == controle;
    const QString data = UdpLayout::Datadeel(nieuw);
    return data + (goed ? TUdp::BerekenCRC(data, msg) : controle);
}

bool isStaart(const QString &regel)
{
    // Needs a line that is not empty; both callers skip empty ones first. Characters after '5',
    // letters included, count too.
    return regel[0] >= QLatin1Char('5');
}

// One held pigeon of the selection: its line and its number in the source.
struct Duif
{
    QString regel;
    int oudNummer = 0;
};

} // namespace

VluchtKopie::VluchtKopie(AppContext &context) : m_ctx(context), m_udp(context)
{}

QStringList VluchtKopie::Mappen()
{
    QStringList mappen;
    for (const char *letter : {"V", "N", "Z", "S", "A", "B", "C", "D"})
        mappen << Hoofd::Datamap(QString::fromLatin1(letter));
    return mappen;
}

// Cuts by the number a pigeon carries, not by counting lines. With n = 10 a count of 14 becomes
// 10, a count of 6 stays 6, and pigeon 11 is dropped. A participant line stays even when no pigeon
// of his is left.
QStringList VluchtKopie::MaximumPerLiefhebber(const QStringList &regels, int n)
{
    // The check field of a changed line is made without a word: BerekenCRC
    // speaks only of a line longer than any record, which the read of the
    // source has reported already.
    SilentMessages stil;
    QStringList uit;
    for (const QString &regel : regels) {
        if (regel.isEmpty())
            continue;
        switch (regel[0].unicode()) {
        case '0':
        case '3':
            uit << regel;
            break;
        case '1': {
            TUDP1Rec r(regel);
            r.SetMee(std::min(n, TekstNaarGetal(r.GetMee(), 0)));
            uit << herzegel(regel, r.GetRecord(), stil);
            break;
        }
        case '2': {
            TUDP2Rec r(regel);
            r.SetMee(std::min(n, TekstNaarGetal(r.GetMee(), 0)));
            for (int k = 1; k <= kPoules; ++k)
                r.SetPoule(k, std::min(n, TekstNaarGetal(r.GetPoule(k), 0)));
            uit << herzegel(regel, r.GetRecord(), stil);
            break;
        }
        case '4':
            // The numbers kept are the lowest, so no renumbering is needed and the line goes over
            // untouched.
            if (TekstNaarGetal(TUDP4Rec(regel).GetGetekende(), 0) <= n)
                uit << regel;
            break;
        default:
            if (isStaart(regel))
                uit << regel;
            break;
        }
    }
    return uit;
}

// The counts in lines of kind 1 and 2 depend on pigeons that come after them, so a participant is
// held back until the next one, the closing part or the end of the lines, and then written by
// sluitDeelnemer.
QStringList VluchtKopie::Selectie(const QStringList &regels, const std::function<bool(const QString &)> &gekozen)
{
    SilentMessages stil;
    QStringList uit;
    std::optional<QString> deelnemer;
    QStringList niveaus, klokken;
    QList<Duif> duiven;

    // The selected pigeons that a count of the source covered.
    const auto gedekt = [&duiven](int aantal) {
        // With chosen old numbers 2, 5 and 9, a count of 6 becomes 2: it covered 2 and 5.
        return int(
            std::count_if(duiven.cbegin(), duiven.cend(), [aantal](const Duif &d) { return d.oudNummer <= aantal; }));
    };
    const auto sluitDeelnemer = [&]() {
        // Without a chosen pigeon nothing of the participant is written, his levels and clocks
        // included.
        if (deelnemer && !duiven.isEmpty()) {
            TUDP1Rec r(*deelnemer);
            r.SetMee(int(duiven.size()));
            uit << herzegel(*deelnemer, r.GetRecord(), stil);
            for (const QString &niveau : std::as_const(niveaus)) {
                TUDP2Rec n(niveau);
                n.SetMee(gedekt(TekstNaarGetal(n.GetMee(), 0)));
                for (int k = 1; k <= kPoules; ++k) {
                    const int pk = TekstNaarGetal(n.GetPoule(k), 0);
                    // Zero stays zero without counting: a pigeon whose old number read as 0 would
                    // otherwise be covered by it.
                    n.SetPoule(k, pk == 0 ? 0 : gedekt(pk));
                }
                uit << herzegel(niveau, n.GetRecord(), stil);
            }
            uit << klokken;
            for (const Duif &d : std::as_const(duiven))
                uit << d.regel;
        }
        // Cleared in both cases, or the lines of a dropped participant would end up under the
        // next.
        deelnemer.reset();
        niveaus.clear();
        klokken.clear();
        duiven.clear();
    };

    for (const QString &regel : regels) {
        if (regel.isEmpty())
            continue;
        switch (regel[0].unicode()) {
        case '0':
            uit << regel;
            break;
        case '1':
            sluitDeelnemer();
            deelnemer = regel;
            break;
        case '2':
            niveaus << regel;
            break;
        case '3':
            klokken << regel;
            break;
        case '4':
            if (gekozen(regel)) {
                TUDP4Rec r(regel);
                // The old number is read before it is overwritten, since gedekt compares with it.
                // New numbers close the gaps: 2, 5 and 9 become 1, 2 and 3.
                const int oud = TekstNaarGetal(r.GetGetekende(), 0);
                r.SetGetekende(int(duiven.size()) + 1);
                duiven.append({herzegel(regel, r.GetRecord(), stil), oud});
            }
            break;
        default:
            if (isStaart(regel)) {
                // The last participant must be out before the closing lines; on further closing
                // lines nothing is held and this does nothing.
                sluitDeelnemer();
                uit << regel;
            }
            break;
        }
    }
    // A file without closing record still ends its last participant.
    sluitDeelnemer();
    return uit;
}

bool VluchtKopie::IsGeselecteerd(const QString &regel, const QString &veld)
{
    const TUDP4Rec r(regel);
    const Lidnummer lid = Lidnummer::Uit(r.GetLidnummer());
    return m_ctx.dm.tbHoklijsten
        .lookup({QStringLiteral("Vernr"), QStringLiteral("Lidnr"), QStringLiteral("RingJaar"),
                 QStringLiteral("RingVoorloop"), QStringLiteral("RingNummer")},
                {lid.vernr, lid.lidnr, r.GetRingJaar(), QString(), r.GetRingNummer()}, veld)
        .toBool();
}

void VluchtKopie::Kopieren(const KopieInvoer &invoer)
{
    MessageService &msg = m_ctx.msg;
    Table &lossingen = m_ctx.dm.tbLossingen;
    const QString nieuw = NieuweVluchtcode(invoer.nieuweCode);
    // A code goes into file names: only a letter and two digits pass.
    if (!TUdp::IsGeldigeVluchtcode(nieuw))
        throw KorvelError(QStringLiteral(" Er is geen geldige vluchtcode ingegeven voor de nieuwe vlucht!"),
                          QStringLiteral("Onjuiste vluchtcode"), MessageService::Kind::Warning);
    if (nieuw == invoer.oudeCode)
        throw KorvelError(
            QStringLiteral(" De vluchtcode voor de nieuwe vlucht is gelijk aan de vluchtcode van de oude vlucht!"),
            QStringLiteral("Onjuiste vluchtcode"), MessageService::Kind::Warning);
    if (!ZoekLossing(lossingen, invoer.oudeCode))
        throw MeldingsFout(QStringLiteral("Vlucht ") + invoer.oudeCode + QStringLiteral(" niet gevonden"));
    // The old code, read from the releases, names the file that is copied:
    // one that is no flight code stops the copy before a release is made.
    VluchtbestandNaam(invoer.oudeCode);
    // From here on the list stands on the old flight again however it ends.
    auto terug = qScopeGuard([&] { ZoekLossing(lossingen, invoer.oudeCode); });
    // Asked before MaakLossingen runs, so a refusal means no release is made.
    if (!MagOverschrijven(lossingen, {nieuw}, msg))
        throw MeldingsFout(QStringLiteral("Het kopiëren van de vlucht is afgebroken!"));

    int gevonden = 0;
    bool alles = true;
    MaakLossingen(lossingen, invoer.oudeCode, {nieuw});
    if (invoer.manier == KopieInvoer::HokSelectie)
        m_ctx.dm.tbHoklijsten.ensureOpen();
    for (const QString &map : Mappen()) {
        bool hier = false;
        // KopieerMap stands left of &&, so a failed folder does not keep the next ones from being
        // tried.
        alles = KopieerMap(map, invoer, nieuw, hier) && alles;
        gevonden += hier ? 1 : 0;
    }
    // The list is put back here, ahead of the closing messages; dismiss keeps the guard from doing
    // it again.
    terug.dismiss();
    ZoekLossing(lossingen, invoer.oudeCode);
    // Each folder that failed has said why.
    if (!alles)
        throw AbortError();
    if (gevonden == 0)
        throw MeldingsFout(QStringLiteral("De lossing ") + nieuw +
                           QStringLiteral(" is aangemaakt, maar er is geen "
                                          "vluchtbestand van vlucht ") +
                           invoer.oudeCode + QStringLiteral(" gevonden.\n\nEr zijn geen vluchtgegevens gekopieerd."));
    msg.showMessage(
        QStringLiteral("Kopiëren is voltooid!\n\nDe vluchtgegevens staan nu onder twee verschillende "
                       "vluchtcodes in het programma.\n\nU kunt de oude vlucht eventueel verwijderen in het "
                       "scherm Lossingen"));
}

// gevonden tells whether the source file is there, the result whether the folder went well. A
// folder without the file gives true with gevonden false; a failed read or write gives false with
// gevonden true.
bool VluchtKopie::KopieerMap(const QString &map, const KopieInvoer &invoer, const QString &nieuw, bool &gevonden)
{
    const QDir dir(map);
    const QString bron = dir.filePath(VluchtbestandNaam(invoer.oudeCode));
    const QString doel = dir.filePath(VluchtbestandNaam(nieuw));
    gevonden = QFileInfo::exists(bron);
    if (!gevonden)
        return true;
    const auto fout = [this](const QString &tekst) {
        m_ctx.msg.inform(tekst, QStringLiteral("Fout bij kopiëren"), MessageService::Kind::Warning);
        return false;
    };
    QStringList regels;
    try {
        regels = readLines(bron);
    } catch (const FileError &e) {
        return fout(e.message());
    }
    switch (invoer.manier) {
    case KopieInvoer::AlleDuiven:
        break;
    case KopieInvoer::MaximumPerLiefhebber:
        regels = MaximumPerLiefhebber(regels, TekstNaarGetal(invoer.maximum, 0));
        break;
    default: {
        // selectie counts from 0 and the field names from 1, so 0 reads Selectie1. Outside 0 to 9
        // no pigeon is chosen, and Selectie then keeps just the lines of kind 0 and the closing
        // part.
        const int s = invoer.selectie;
        const QString veld = QStringLiteral("Selectie%1").arg(s + 1);
        regels = Selectie(regels, [&](const QString &regel) { return s >= 0 && s <= 9 && IsGeselecteerd(regel, veld); });
        break;
    }
    }
    // Comes after the thinning, so it gets the lines that stay and not those of dropped pigeons.
    m_udp.HerberekenKopie(regels, nieuw);
    try {
        writeLines(doel, regels);
    } catch (const FileError &) {
        return fout(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(doel) +
                    QStringLiteral(" kon niet worden aangemaakt!"));
    }
    return true;
}
