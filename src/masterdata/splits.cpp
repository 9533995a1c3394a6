/*
 * Splits the file of a total flight into an old-bird and a young-bird file by working in the
 * shared flight tables. Start runs the checks, has the two releases made and calls SplitsUDP,
 * which goes through the same sequence twice: load the total flight, cut it down with one Pass,
 * write what is left. The tables hold one version of the flight at a time, so this order must stay
 * as it is. Failures travel as exceptions up to the caller of Start.
 */
#include "masterdata/splits.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/nieuwevlucht.h"
#include "udp/udpbestand.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr int kPoules = 32;

QString poule(int k)
{
    return QStringLiteral("P%1").arg(k);
}

// The pigeons of one participant in number order: their number and whether
// they are young.
struct Duif
{
    int getekende = 0;
    bool jong = false;
};

// The young pigeons among those that a count covers: the pigeons numbered
// up to the count.
int jongeTot(const QList<Duif> &duiven, int aantal)
{
    // Relies on the list being in ascending number order, since it stops at the first number above
    // the count. With pigeons 2 and 4 young among five, a count of 3 gives 1 and a count of 4
    // gives 2.
    int n = 0;
    for (const Duif &d : duiven) {
        if (d.getekende > aantal)
            break;
        if (d.jong)
            ++n;
    }
    return n;
}

// A count of the total flight in the old-bird or the young-bird flight, with
// c the count and jc the young pigeons it covers.
int nieuweTelling(bool jong, int c, int jc)
{
    // With five pigeons counted of which two are young, the young flight gets 2 and the old flight
    // 5 - 2 = 3. The floor of 0 matters when more young pigeons are passed in than the count
    // holds.
    return jong ? jc : std::max(0, c - jc);
}

} // namespace

VluchtSplitsing::VluchtSplitsing(AppContext &context) : m_ctx(context), m_udp(context)
{}

QString VluchtSplitsing::Vluchtmap(const QString &groep)
{
    if (groep == QLatin1String("N") || groep == QLatin1String("Z") || groep == QLatin1String("S"))
        return Hoofd::Datamap(groep);
    return FileNames::DataFolder;
}

void VluchtSplitsing::status(const QString &tekst)
{
    if (m_voortgang)
        m_voortgang->status(tekst);
}

void VluchtSplitsing::Start(const SplitsInvoer &invoer)
{
    MessageService &msg = m_ctx.msg;
    status(QString());
    Table &lossingen = m_ctx.dm.tbLossingen;
    // The lookup comes first because the date is read from the row it finds; an unknown code and
    // an empty date give the same message.
    if (!ZoekLossing(lossingen, invoer.totaalcode) || lossingen.str(QStringLiteral("Losdatum")).isEmpty())
        throw MeldingsFout(
            QStringLiteral("Er is geen lossingsdatum ingegeven!\n\nZonder de lossingsdatum kan de vlucht niet "
                           "worden gesplitst!"));
    // Only the length is tested here; SplitsUDP takes the third and fourth character, so 2023
    // selects ring year 23.
    if (invoer.splitsjaar.size() != 4)
        throw MeldingsFout(
            QStringLiteral("Er is geen geldig splitsjaar ingegeven!\n\nDe vlucht kan niet worden gesplitst!"));

    const QString afgebroken = QStringLiteral("Het splitsen van de vluchten is afgebroken!");
    const QString oud = NieuweVluchtcode(invoer.codeOud);
    const QString jong = NieuweVluchtcode(invoer.codeJong);
    if (!ControleerCodes(invoer.totaalcode, oud, jong))
        throw MeldingsFout(afgebroken);
    // The total flight's file is looked for before anything is replaced, so
    // that a missing file costs no existing release.
    const QString totaal = QDir(Vluchtmap(m_ctx.hoofd.GetGroep())).filePath(VluchtbestandNaam(invoer.totaalcode));
    if (!QFileInfo::exists(totaal))
        throw MeldingsFout(QStringLiteral("UDP-bestand niet gevonden\n\n") + QDir::toNativeSeparators(totaal));
    // From here on the list stands on the total flight again however it ends.
    auto terug = qScopeGuard([&] { ZoekLossing(lossingen, invoer.totaalcode); });
    if (!MagOverschrijven(lossingen, {oud, jong}, msg))
        throw MeldingsFout(afgebroken);

    MaakLossingen(lossingen, invoer.totaalcode, {oud, jong});
    SplitsUDP(invoer, oud, jong);
    // The guard is released and the lookup done by hand, so that the list already stands on the
    // total flight while the closing message is shown.
    terug.dismiss();
    ZoekLossing(lossingen, invoer.totaalcode);
    msg.showMessage(QStringLiteral("Splitsen is voltooid!\n\nControleer de aantallen.\n\nDe vereniging blijft zelf "
                                   "verantwoordelijk voor \nhet inzenden van de juiste gegevens."));
    status(QString());
}

bool VluchtSplitsing::ControleerCodes(const QString &totaal, const QString &oud, const QString &jong)
{
    // Returning false from the helper lets each check warn and leave in one statement. The user
    // gets one warning, for the first check that fails, and Start then throws its abort text.
    const auto fout = [this](const QString &tekst) {
        m_ctx.msg.inform(tekst, QStringLiteral("Onjuiste vluchtcode"), MessageService::Kind::Warning);
        return false;
    };
    // A code goes into file names: only a letter and two digits pass.
    if (!TUdp::IsGeldigeVluchtcode(oud))
        return fout(QStringLiteral(" Er is geen geldige vluchtcode ingegeven voor de oude duiven!"));
    if (!TUdp::IsGeldigeVluchtcode(jong))
        return fout(QStringLiteral(" Er is geen geldige vluchtcode ingegeven voor de jonge duiven!"));
    // The three codes must differ because each names a release and a file in the same folder. An
    // old-bird code equal to the total code would overwrite the file that SplitsUDP still has to
    // read a second time.
    if (oud == totaal)
        return fout(
            QStringLiteral(" De vluchtcode voor de oude duiven is gelijk aan de vluchtcode van de totale vlucht!"));
    if (jong == totaal)
        return fout(
            QStringLiteral(" De vluchtcode voor de jonge duiven is gelijk aan de vluchtcode van de totale vlucht!"));
    if (jong == oud)
        return fout(
            QStringLiteral(" De vluchtcode voor de jonge duiven is gelijk aan de vluchtcode voor de oude duiven!"));
    return true;
}

void VluchtSplitsing::SplitsUDP(const SplitsInvoer &invoer, const QString &oud, const QString &jong)
{
    status(QStringLiteral("Status: 101"));
    m_udp.InitLezen();
    const QDir map(Vluchtmap(m_ctx.hoofd.GetGroep()));
    const QString totaalPad = map.filePath(VluchtbestandNaam(invoer.totaalcode));
    const QString oudPad = map.filePath(VluchtbestandNaam(oud));
    const QString jongPad = map.filePath(VluchtbestandNaam(jong));
    status(QStringLiteral("Status: 102"));
    const QString ringjaar = invoer.splitsjaar.mid(2, 2);

    status(QStringLiteral("Status: 103"));
    LeesTotaal(totaalPad);
    status(QStringLiteral("Status: 104"));
    Pass(false, ringjaar, invoer.poulesSplitsen);
    status(QStringLiteral("Status: 106"));
    Schrijf(oudPad, oud);

    status(QStringLiteral("Status: 107"));
    // The first Pass has deleted the young pigeons and changed the counts in the tables, so the
    // second part needs a fresh load of the total flight.
    LeesTotaal(totaalPad);
    Pass(true, ringjaar, invoer.poulesSplitsen);
    Schrijf(jongPad, jong);
    status(QStringLiteral("Status: 108"));
}

void VluchtSplitsing::LeesTotaal(const QString &pad)
{
    m_udp.InitLezen();
    if (!QFileInfo::exists(pad))
        throw MeldingsFout(QStringLiteral("UDP-bestand niet gevonden\n\n") + QDir::toNativeSeparators(pad));
    if (!m_udp.LeesUDP(pad))
        throw KorvelError(QStringLiteral("Het UDP-bestand ") + QDir::toNativeSeparators(pad) +
                          QStringLiteral(" kon niet worden gelezen:\n\n") + m_udp.GetStatus());
}

void VluchtSplitsing::Schrijf(const QString &pad, const QString &code)
{
    // The other programs' records of the total flight belong to both parts.
    m_udp.RestRegelsOvernemen(code);
    // The writer has said why it wrote nothing.
    if (!m_udp.MaakUDPW(pad, code))
        throw AbortError();
}

void VluchtSplitsing::Pass(bool jong, const QString &ringjaar, bool poulesSplitsen)
{
    TDM &dm = m_ctx.dm;
    Table &udp1 = dm.tbUDP1;
    Table &udp2 = dm.tbUDP2;
    Table &udp4 = dm.tbUDP4;
    for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
        ds->setEnabled(true);
    QStringList zonderDuiven;
    {
        TableTransaction transactie{&udp1, &udp2, &dm.tbUDP3, &udp4};
        for (udp1.first(); !udp1.eof(); udp1.next()) {
            const QString lidnummer = udp1.str(QStringLiteral("Lidnummer"));
            QList<Duif> duiven;
            // No filter is set here: the walk counts on the table showing only the rows of the
            // participant on which udp1 stands. The list is a snapshot, so the counts below still
            // use the old numbering and the later deletions do not disturb a walk over udp4.
            for (udp4.first(); !udp4.eof(); udp4.next())
                duiven.append(
                    {udp4.integer(QStringLiteral("Getekende")), udp4.str(QStringLiteral("RingJaar")) == ringjaar});
            const int jongen = int(std::count_if(duiven.cbegin(), duiven.cend(), [](const Duif &d) { return d.jong; }));

            const int mee = udp1.integer(QStringLiteral("Mee"));
            const int nieuweMee = jong ? jongen : nieuweTelling(false, mee, jongen);
            if (nieuweMee != mee) {
                udp1.edit();
                udp1.setValue(QStringLiteral("Mee"), nieuweMee);
                udp1.post();
            }
            if (nieuweMee == 0)
                zonderDuiven << lidnummer;

            for (udp2.first(); !udp2.eof(); udp2.next()) {
                // Changes are gathered first, so a row is edited and posted once, and not at all
                // when nothing differs.
                QList<std::pair<QString, int>> wijzigingen;
                const int niveauMee = udp2.integer(QStringLiteral("Mee"));
                // Example: pigeons 1 to 5 with 2 and 4 young, and a level count of 3. One young
                // pigeon lies within it, so the young flight gets 1 and the old flight 2, covering
                // the old pigeons 1 and 3.
                const int nieuw = nieuweTelling(jong, niveauMee, jongeTot(duiven, niveauMee));
                if (nieuw != niveauMee)
                    wijzigingen.append({QStringLiteral("Mee"), nieuw});
                for (int k = 1; k <= kPoules; ++k) {
                    const int pk = udp2.integer(poule(k));
                    // A poule without a count stays 0 in both parts.
                    if (pk == 0)
                        continue;
                    const int p = poulesSplitsen ? nieuweTelling(jong, pk, jongeTot(duiven, pk)) : 0;
                    if (p != pk)
                        wijzigingen.append({poule(k), p});
                }
                if (wijzigingen.isEmpty())
                    continue;
                udp2.edit();
                for (const auto &[veld, waarde] : wijzigingen)
                    udp2.setValue(veld, waarde);
                udp2.post();
            }

            // The pigeons of the other part go; those that stay are numbered
            // 1, 2, 3 ... in their order. Renumbering upwards never meets a
            // number still in use.
            int volgnummer = 0;
            for (const Duif &d : duiven) {
                if (!udp4.findKey({lidnummer, d.getekende}))
                    continue;
                // In the young pass over pigeons 1 to 5 with 2 and 4 young, 1 is deleted, 2
                // becomes 1, 3 is deleted, 4 becomes 2 and 5 is deleted.
                if (d.jong != jong) {
                    udp4.del();
                } else if (++volgnummer != d.getekende) {
                    udp4.edit();
                    udp4.setValue(QStringLiteral("Getekende"), volgnummer);
                    udp4.post();
                }
            }
        }
        transactie.commit();
    }
    // Participants go only after the walk has ended, so that udp1 loses no rows under its own
    // loop. VerwijderDeelnemer takes no argument, so findKey must first place the table on the
    // right row.
    for (const QString &lidnummer : zonderDuiven) {
        if (udp1.findKey({lidnummer}))
            m_udp.VerwijderDeelnemer();
    }
}
