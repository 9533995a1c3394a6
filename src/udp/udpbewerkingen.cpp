// The flight operations of the clock-file engine: the flight-code check, the
// level totals, removing a participant and the level completion.
#include "udp/tudp.h"

#include "base/messages.h"
#include "base/paths.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "udp/udpintern.h"
#include "udp/udprec.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <array>
#include <bitset>
#include <vector>

namespace {

constexpr int kPoules = 32;
constexpr int kHoogsteNiveau = 9;
const QString kTotaalregel = QStringLiteral("99999999");

QString poule(int i)
{
    return QStringLiteral("P%1").arg(i);
}

// Throws for a missing field, so that code reading by position does not go on with -1.
int veldPositie(const Table &t, const QString &naam)
{
    const int i = t.fieldIndex(naam);
    if (i < 0)
        throw TableError(QStringLiteral("Tabel \"%1\" heeft geen veld \"%2\".").arg(t.fileName(), naam));
    return i;
}

// The positions of the fields of a level row (and of a row of the level
// totals, which has the same names).
struct VeldPosities
{
    // Niveau is looked up with fieldIndex because the totals lack that field; a missing field of
    // the others ends the construction with a TableError.
    explicit VeldPosities(const Table &t)
        : lidnummer(veldPositie(t, QStringLiteral("Lidnummer"))), niveau(t.fieldIndex(QStringLiteral("Niveau"))),
          mee(veldPositie(t, QStringLiteral("Mee"))), uitslagen(veldPositie(t, QStringLiteral("Uitslagen")))
    {
        // The "::" is needed: inside the struct the name poule means the array and hides the
        // function.
        for (int i = 1; i <= kPoules; ++i)
            poule[i] = veldPositie(t, ::poule(i));
    }
    int lidnummer;
    int niveau; // -1 in the totals
    int mee;
    int uitslagen;
    // Element 0 is unused, so that the poule number is the index: P1 stands at 1 and P32 at 32.
    std::array<int, kPoules + 1> poule{};
};

} // namespace

// ---- Flight code -----------------------------------------------------------------

bool TUdp::ControleerVluchtcode(const QString &vluchtcode) const
{
    return ControleerVluchtcode(vluchtcode, m_msg);
}

bool TUdp::IsGeldigeVluchtcode(QStringView vluchtcode)
{
    return isValidStoredValue(StoredField::Vluchtcode, vluchtcode);
}

bool TUdp::ControleerVluchtcode(const QString &vluchtcode, MessageService &messages)
{
    // The test stands once, in EisVluchtcode; Probeer turns its exception into the message and the
    // result false.
    return Probeer(messages, [&] { EisVluchtcode(vluchtcode); });
}

void TUdp::EisVluchtcode(const QString &vluchtcode)
{
    if (!IsGeldigeVluchtcode(vluchtcode))
        throw KorvelError(QStringLiteral("Vluchtcode moet uit 1 letter + 2 cijfers bestaan!"),
                          QStringLiteral("Ongeldige vluchtcode"), MessageService::Kind::Plain);
}

bool IsSpeciaalVluchtcode(const QString &bestandsnaam)
{
    static const QStringList speciaal = {
        QStringLiteral("A23"), QStringLiteral("A24"), QStringLiteral("A27"), QStringLiteral("A29"),
        QStringLiteral("A30"), QStringLiteral("M22"), QStringLiteral("M24"), QStringLiteral("E27"),
        QStringLiteral("E29"), QStringLiteral("F34"), QStringLiteral("F36"), QStringLiteral("J34"),
        QStringLiteral("J36"),
    };
    // Behind the code of a D- or W-file stand the club number and ".UDP";
    // in the old format the extension is the code.
    const bool udp = fileNameEndsWith(bestandsnaam, u".UDP");
    // The last 11 characters are the code (3), the club number (4) and ".UDP" (4). For
    // "DA121234.UDP", 12 characters long, the code starts at position 1 and is "A12". For a
    // shorter name qMax keeps the start at 0, as a negative start would make mid return fewer
    // characters.
    const QString code = udp ? bestandsnaam.mid(qMax<qsizetype>(0, bestandsnaam.size() - 11), 3) : bestandsnaam.right(3);
    return speciaal.contains(code);
}

// ---- Level totals ----------------------------------------------------------------

int TUdp::GetPouleTotaal(int p) const
{
    return p >= 1 && p <= kPoules ? m_pouleTotaal[p] : 0;
}

void TUdp::BerekenTotalen(int niveau)
{
    Bulk bulk(*this);
    // The sums behind the getters start from zero on each call, so they describe the level asked
    // for last and do not add up over levels.
    m_totaalMee = 0;
    m_totaalUitslagen = 0;
    m_aantalDeelnemers = 0;
    m_pouleTotaal.fill(0);

    TDM &dm = m_dm;
    Table &totalen = dm.tbTotalen;
    totalen.openAsDefined();

    for (Table *t : {&dm.tbUDP1, &dm.tbUDP2})
        t->ensureOpen();
    for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
        ds->setEnabled(false);

    Table &udp1 = dm.tbUDP1;
    Table &udp2 = dm.tbUDP2;
    // The fields by position, found once, and only they read: a name lookup
    // or a value object per field per row costs more than the rest.
    const VeldPosities uit2(udp2), uitTotalen(totalen);
    const int lidnummer1 = veldPositie(udp1, QStringLiteral("Lidnummer"));
    const int invliegduiven = veldPositie(udp1, QStringLiteral("Invliegduiven"));
    // Fly-in participants do not compete: the others, from one walk.
    QSet<QString> meedoend;
    // Exactly "0" marks an ordinary participant; any other text, an empty one included, keeps his
    // level rows out of the totals.
    for (RowReader lid(udp1, udp1.fieldBits({QStringLiteral("Lidnummer"), QStringLiteral("Invliegduiven")})); lid.next();)
        if (lid.text(invliegduiven) == QLatin1String("0"))
            meedoend.insert(lid.text(lidnummer1).toString());
    QStringList namen2{QStringLiteral("Lidnummer"), QStringLiteral("Niveau"), QStringLiteral("Mee"),
                       QStringLiteral("Uitslagen")};
    for (int i = 1; i <= kPoules; ++i)
        namen2 << poule(i);
    const quint64 velden2 = udp2.fieldBits(namen2);

    // Emptying and refilling the totals are committed as one, total row included.
    TableTransaction transactie{&totalen};
    totalen.emptyTable();
    // One row buffer serves all inserts. Each pass sets the same fields again, so nothing of the
    // previous participant stays behind.
    std::vector<RowValue> rij(std::size_t(totalen.fieldCount()));
    const auto zet = [&rij](int veld, RowValue waarde) { rij[std::size_t(veld)] = waarde; };
    QString lidnummer;
    for (RowReader niveaurij(udp2, velden2); niveaurij.next();) {
        if (niveaurij.integer(uit2.niveau) != niveau)
            continue;
        lidnummer = niveaurij.text(uit2.lidnummer).toString();
        if (!meedoend.contains(lidnummer))
            continue;
        const int mee = niveaurij.integer(uit2.mee);
        const int uitslagen = niveaurij.integer(uit2.uitslagen);
        zet(uitTotalen.lidnummer, RowValue::of(lidnummer));
        zet(uitTotalen.mee, RowValue::number(mee));
        zet(uitTotalen.uitslagen, RowValue::number(uitslagen));
        for (int i = 1; i <= kPoules; ++i) {
            const int aantal = niveaurij.integer(uit2.poule[i]);
            zet(uitTotalen.poule[i], RowValue::number(aantal));
            m_pouleTotaal[i] += aantal;
        }
        totalen.insertRow(rij);
        m_totaalMee += mee;
        m_totaalUitslagen += uitslagen;
        // A participant with no pigeons at this level still gets his row but is not counted. Three
        // rows with mee 5, 0 and 3 give a total of 8 and 2 participants.
        if (mee > 0)
            ++m_aantalDeelnemers;
    }
    // The total row goes through the same buffer, with every field that the loop sets overwritten
    // by its sum. When no participant qualifies it is the one row in the table, with zeros.
    zet(uitTotalen.lidnummer, RowValue::of(kTotaalregel));
    zet(uitTotalen.mee, RowValue::number(m_totaalMee));
    zet(uitTotalen.uitslagen, RowValue::number(m_totaalUitslagen));
    for (int i = 1; i <= kPoules; ++i)
        zet(uitTotalen.poule[i], RowValue::number(m_pouleTotaal[i]));
    totalen.insertRow(rij);
    transactie.commit();

    for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
        ds->setEnabled(true);
}

// ---- Removing a participant --------------------------------------------------------

void TUdp::VerwijderDeelnemer()
{
    TDM &dm = m_dm;
    // The link must be on before anything is deleted: the loops below empty whatever the detail
    // tables show, which without the link would be the rows of all participants.
    for (DataSource *ds : {&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4})
        ds->setEnabled(true);
    Table &udp1 = dm.tbUDP1;
    if (!udp1.isOpen() || !udp1.hasRow())
        return;
    TableTransaction transactie{&udp1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4};
    // With the link on, each detail table shows only this participant's rows.
    for (Table *detail : {&dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4}) {
        if (!detail->isOpen())
            continue;
        while (!detail->isEmpty()) {
            detail->last();
            detail->del();
        }
    }
    // The participant's own row goes last, because the link takes the member number from it.
    // Deleted earlier, it would leave the detail tables showing the rows of another participant.
    udp1.del();
    transactie.commit();
}

// ---- Level completion --------------------------------------------------------------

void TUdp::NiveausAanvullen(const QString &pad)
{
    Bulk bulk(*this);
    const bool speciaal = IsSpeciaalVluchtcode(QFileInfo(pad).fileName());
    QStringList regels = UdpIntern::LeesRegels(pad);
    // The main loop depends on the order of the lines: a participant's record 1 has to come before
    // his record-2 lines, and those have to stand together. The order of the levels within such a
    // group does not matter, as vulAan runs after its last line.
    TUDPRec::SorteerUDP(regels);

    TDM &dm = m_dm;
    Table &udp1 = dm.tbUDP1;
    Table &udp2 = dm.tbUDP2;
    for (Table *t : {&udp1, &udp2})
        t->ensureOpen();
    // Both tables are searched over all participants.
    DataSourceStand bronnen({&dm.dsUDP1}, false);
    TableTransaction transactie{&udp1, &udp2};

    const VeldPosities v2(udp2);
    const int inkorfcentrumVeld = veldPositie(udp2, QStringLiteral("Inkorfcentrum"));

    // The participant being collected from his record-2 lines.
    struct Deelnemer
    {
        QString lidnummer;
        QString inkorfcentrum;
        // The level-1 count that the other levels are compared with; 0 until a level-1 line is
        // met.
        int mee = 0;
        // Bit n stands for a line of level n in the file; bit 0 is unused.
        std::bitset<kHoogsteNiveau + 1> gezien;
        bool invlieger = false;
    };
    std::optional<Deelnemer> huidig;
    TUDP1Rec laatsteRecord1;
    int record1Mee = 0;

    // The missing level rows are added after all searches: an added row
    // makes the table drop the rows it fetched ahead, so that every next
    // search would fetch again, while the searches of a sorted file go
    // forward and are answered from those rows. A participant whose lines
    // come in two groups (two basketing centres) finds the rows his first
    // group added here.
    struct NieuweRij
    {
        QString lidnummer;
        QString inkorfcentrum;
        int niveau = 0;
        int mee = 0;
    };
    QList<NieuweRij> nieuw;
    // Maps member number and level to an index in nieuw. An index stays right when the list grows
    // and moves its elements, which a stored pointer would not.
    QHash<std::pair<QString, int>, qsizetype> nieuwOp;
    // The pointer returned is good until the next append to nieuw, so use it at once and do not
    // keep it.
    const auto toegevoegd = [&](const QString &lidnummer, int niveau) -> NieuweRij * {
        if (nieuwOp.isEmpty())
            return nullptr;
        const auto it = nieuwOp.constFind({lidnummer, niveau});
        return it == nieuwOp.constEnd() ? nullptr : &nieuw[*it];
    };

    // Brings one participant's levels into line with level 1. With 5 at level 1, a level 3 holding
    // 8 becomes 5, a level 7 holding 8 becomes 5 but one holding 3 stays, and a level 4 with
    // neither line nor row is added with 5. A level that has a row but no line, or a line but no
    // row, is left alone.
    const auto vulAan = [&](const Deelnemer &d) {
        for (int niveau = 1; niveau <= kHoogsteNiveau; ++niveau) {
            // A successful search also puts udp2 on the row that the edits below change, so
            // nothing may move the table in between. The waiting rows are consulted when the table
            // has none.
            const bool gevonden = udp2.findKey({d.lidnummer, niveau});
            NieuweRij *eerder = gevonden ? nullptr : toegevoegd(d.lidnummer, niveau);
            const bool heeftRij = gevonden || eerder;
            if (d.invlieger) {
                // A fly-in participant's pigeons do not compete at any level.
                if (!d.gezien[niveau] || !heeftRij)
                    continue;
                if (eerder) {
                    // A waiting row holds no other counts: its uitslagen and poules are written as
                    // 0 when it is inserted.
                    eerder->mee = 0;
                    continue;
                }
                udp2.edit();
                udp2.fieldAt(v2.mee).setValue(0);
                udp2.fieldAt(v2.uitslagen).setValue(0);
                for (int i = 1; i <= kPoules; ++i)
                    udp2.fieldAt(v2.poule[i]).setValue(0);
                udp2.post();
                continue;
            }
            const bool niveau7of8 = niveau == 7 || niveau == 8;
            if (d.gezien[niveau] && heeftRij) {
                const int mee = eerder ? eerder->mee : udp2.fieldAt(v2.mee).asInteger();
                // Levels 7 and 8 are lowered to level 1, never raised.
                if (mee != d.mee && (!niveau7of8 || mee > d.mee)) {
                    if (eerder) {
                        eerder->mee = d.mee;
                        continue;
                    }
                    udp2.edit();
                    udp2.fieldAt(v2.mee).setValue(d.mee);
                    udp2.post();
                }
            } else if (!d.gezien[niveau] && !niveau7of8 && !heeftRij) {
                // The size before the append is the index that the new row is about to get.
                nieuwOp.insert({d.lidnummer, niveau}, nieuw.size());
                nieuw.append({d.lidnummer, d.inkorfcentrum, niveau, d.mee});
            }
        }
    };

    for (const QString &regel : regels) {
        if (regel.startsWith(QLatin1Char('1'))) {
            laatsteRecord1.SetRecord(regel);
            record1Mee = TekstNaarGetal(laatsteRecord1.GetMee());
            if (speciaal && laatsteRecord1.HeeftInvliegduiven() && udp1.findKey({laatsteRecord1.GetLidnummer()})) {
                // On a special flight fly-in participants compete.
                udp1.edit();
                udp1.setValue(QStringLiteral("Invliegduiven"), QStringLiteral("0"));
                udp1.post();
                // The copy in memory must change along with the table: the record-2 lines that
                // follow take the fly-in flag from it, and would otherwise have their levels set
                // to zero.
                laatsteRecord1.SetInvliegduiven(false);
            }
        } else if (regel.startsWith(QLatin1Char('2'))) {
            const TUDP2Rec rec(regel);
            const QString lidnummer = rec.GetLidnummer();
            // Another member number closes the group. The previous participant is completed here,
            // before his data are replaced.
            if (!huidig || huidig->lidnummer != lidnummer) {
                if (huidig)
                    vulAan(*huidig);
                huidig = Deelnemer{};
                huidig->lidnummer = lidnummer;
                huidig->inkorfcentrum = rec.GetInkorfcentrum();
                // The flag counts when the last record 1 carries this member number; without such
                // a record the participant is treated as an ordinary one.
                huidig->invlieger = laatsteRecord1.GetLidnummer() == lidnummer && laatsteRecord1.HeeftInvliegduiven();
            }
            const int niveau = TekstNaarGetal(rec.GetNiveau());
            if (niveau == 1) {
                // The table goes before the file, since its count may differ from the line; next
                // comes a row still waiting to be added, and the line's own count is the last
                // resort.
                if (udp2.findKey({lidnummer, 1}))
                    huidig->mee = udp2.fieldAt(v2.mee).asInteger();
                else if (const NieuweRij *eerder = toegevoegd(lidnummer, 1))
                    huidig->mee = eerder->mee;
                else
                    huidig->mee = TekstNaarGetal(rec.GetMee());
                // On a special flight the record-1 count is a lower bound. With 0 at level 1 and
                // 12 in record 1 the count becomes 12, and vulAan then writes it to level 1 too.
                if (speciaal && huidig->mee < record1Mee)
                    huidig->mee = record1Mee;
            }
            // The range test guards the bitset, whose index operator does not check its bounds; a
            // line with another level number is passed over.
            if (niveau >= 1 && niveau <= kHoogsteNiveau)
                huidig->gezien[niveau] = true;
        }
    }
    // No line follows the last group to close it, so its participant is completed here.
    if (huidig)
        vulAan(*huidig);
    // By now later groups have made their changes to the waiting rows, so each is inserted once
    // with its final count.
    for (const NieuweRij &rij : std::as_const(nieuw)) {
        udp2.insert();
        udp2.fieldAt(v2.lidnummer).setValue(rij.lidnummer);
        udp2.fieldAt(inkorfcentrumVeld).setValue(rij.inkorfcentrum);
        udp2.fieldAt(v2.niveau).setValue(rij.niveau);
        udp2.fieldAt(v2.mee).setValue(rij.mee);
        udp2.fieldAt(v2.uitslagen).setValue(0);
        for (int i = 1; i <= kPoules; ++i)
            udp2.fieldAt(v2.poule[i]).setValue(0);
        udp2.post();
    }
    // The lifted fly-in marks in udp1 and the level rows in udp2 take effect together.
    transactie.commit();
}
