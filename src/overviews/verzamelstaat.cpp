#include "overviews/verzamelstaat.h"

#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/nederlands.h"
#include "base/pagina.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"

#include <QDir>

#include <array>
#include <vector>

namespace {

constexpr int kKolommen = 5 + Verzamelstaat::AantalPoules;

// A number as a cell shows it: "0" and an empty field both blank.
QString getalTekst(const QVariant &waarde)
{
    const QString tekst = waarde.isNull() ? QString() : waarde.toString();
    return tekst == QLatin1String("0") ? QString() : tekst;
}

} // namespace

Verzamelstaat::Verzamelstaat(AppContext &context) : m_ctx(context), m_udp(context)
{}

void Verzamelstaat::SetVluchtcode(const QString &code)
{
    m_lossing = ZoekStaatLossing(m_ctx.dm, code);
}

void Verzamelstaat::SetGroep(const QString &groep)
{
    static const QString letters = QStringLiteral("VABCDNZS");
    m_groep = groep;
    if (groep.size() == 1 && letters.contains(groep[0]))
        m_datamap = Hoofd::Datamap(groep);
}

QString Verzamelstaat::VluchtBestand() const
{
    return QDir(m_datamap).filePath(FileNames::VluchtbestandPrefix + m_lossing.vluchtcode);
}

void Verzamelstaat::maakTabel()
{
    Table &t = m_ctx.dm.tbVerzamelstaat;
    t.close();
    t.create(true);
    t.open();
}

void Verzamelstaat::Leeg()
{
    maakTabel();
}

void Verzamelstaat::LaadVlucht(ProgressSink *voortgang)
{
    maakTabel();
    LaadStaatBestand(m_ctx, m_udp, VluchtBestand(), m_lossing.vluchtcode, voortgang);
}

void Verzamelstaat::MaakVerzamelstaat(int niveau, bool invliegers)
{
    const StaatVlucht vlucht = LeesStaatVlucht(m_ctx.dm);
    maakTabel();
    Table &t = m_ctx.dm.tbVerzamelstaat;
    const int fLid = t.fieldIndex(QStringLiteral("Lidnummer"));
    const int fNaam = t.fieldIndex(QStringLiteral("Naam"));
    const int fInvlieg = t.fieldIndex(QStringLiteral("Invliegduiven"));
    const int fUitslagen = t.fieldIndex(QStringLiteral("Uitslagen"));
    const int fMee = t.fieldIndex(QStringLiteral("Mee"));
    std::array<int, AantalPoules + 1> fP{};
    for (int i = 1; i <= AantalPoules; ++i)
        fP[std::size_t(i)] = t.fieldIndex(QStringLiteral("P") + QString::number(i));

    std::array<int, AantalPoules + 1> pouleTotaal{};
    int uitslagen = 0;
    int invlieg = 0;
    int mee = 0;
    int spelers = 0;
    const bool geldigNiveau = niveau >= 1 && niveau <= kStaatNiveaus;
    TableTransaction tx{&t};
    for (const StaatDeelnemer &d : vlucht) {
        t.insert();
        t.fieldAt(fLid).setAsString(d.lidnummer);
        t.fieldAt(fNaam).setAsString(d.naam);
        if (d.invlieg) {
            if (invliegers)
                t.fieldAt(fInvlieg).setAsInteger(d.mee);
            invlieg += d.mee;
        } else if (geldigNiveau && d.niveaus[std::size_t(niveau)].aanwezig) {
            const StaatNiveau &n = d.niveaus[std::size_t(niveau)];
            ++spelers;
            const int inv = d.mee > n.mee ? d.mee - n.mee : 0;
            invlieg += inv;
            if (invliegers)
                t.fieldAt(fInvlieg).setAsInteger(inv);
            t.fieldAt(fUitslagen).setAsInteger(n.uitslagen);
            uitslagen += n.uitslagen;
            t.fieldAt(fMee).setAsInteger(n.mee);
            mee += n.mee;
            for (int i = 1; i <= AantalPoules; ++i) {
                t.fieldAt(fP[std::size_t(i)]).setAsInteger(n.p[std::size_t(i)]);
                pouleTotaal[std::size_t(i)] += n.p[std::size_t(i)];
            }
        }
        t.post();
    }
    t.insert();
    t.fieldAt(fLid).setAsString(TotaalLidnummer);
    t.fieldAt(fNaam).setAsString(QStringLiteral("Totaal:   ") + QString::number(spelers) + QLatin1Char(' '));
    t.fieldAt(fMee).setAsInteger(mee);
    if (invliegers)
        t.fieldAt(fInvlieg).setAsInteger(invlieg);
    t.fieldAt(fUitslagen).setAsInteger(uitslagen);
    for (int i = 1; i <= AantalPoules; ++i)
        t.fieldAt(fP[std::size_t(i)]).setAsInteger(pouleTotaal[std::size_t(i)]);
    t.post();
    tx.commit();
    t.first();
}

QString Verzamelstaat::Clubregel() const
{
    Hoofd &h = m_ctx.hoofd;
    if (m_groep == QLatin1String("S"))
        return QStringLiteral("Samenspel ") + h.GetAfdruknaam();
    QString regel = h.GetVerenigingsnummer() + QStringLiteral("   ") + h.GetVerenigingsnaam() + QLatin1Char(' ') +
                    h.GetVerenigingsplaats();
    if (m_groep == QLatin1String("N"))
        regel.prepend(QStringLiteral("Inkorfcentrum "));
    else if (m_groep.size() == 1 && m_groep[0] >= QLatin1Char('A') && m_groep[0] <= QLatin1Char('D'))
        regel += m_ctx.instellingen.edGroepsNaam;
    return regel;
}

bool Verzamelstaat::DrukVerzamelstaat(PagePainter &painter, const Afdruk &afdruk)
{
    // The rows first: a number column is widened where a value does not fit
    // (a hundred result lists, a large total), never cut.
    struct Kolomdef
    {
        int breedte;
        const char *kop;
    };
    std::array<Kolomdef, kKolommen + 1> kolommen{};
    kolommen[1] = {9, "Lidnr"};
    kolommen[2] = {20, "Naam"};
    kolommen[3] = {4, "  AD"};
    kolommen[4] = {4, "Invl"};
    kolommen[5] = {2, "Us"};
    for (int i = 1; i <= AantalPoules; ++i)
        kolommen[std::size_t(5 + i)] = {3, nullptr};

    Table &t = m_ctx.dm.tbVerzamelstaat;
    t.ensureOpen();
    const bool bron = m_ctx.dm.dsVerzamelstaat.isEnabled();
    m_ctx.dm.dsVerzamelstaat.setEnabled(false);
    const int fLid = t.fieldIndex(QStringLiteral("Lidnummer"));
    const int fNaam = t.fieldIndex(QStringLiteral("Naam"));
    std::array<int, kKolommen + 1> veld{};
    veld[3] = t.fieldIndex(QStringLiteral("Mee"));
    veld[4] = t.fieldIndex(QStringLiteral("Invliegduiven"));
    veld[5] = t.fieldIndex(QStringLiteral("Uitslagen"));
    for (int i = 1; i <= AantalPoules; ++i)
        veld[std::size_t(5 + i)] = t.fieldIndex(QStringLiteral("P") + QString::number(i));

    struct Rij
    {
        bool totaal = false;
        std::array<QString, kKolommen + 1> cellen;
    };
    std::vector<Rij> rijen;
    std::array<int, kKolommen + 1> breedte{};
    for (int k = 1; k <= kKolommen; ++k)
        breedte[std::size_t(k)] = kolommen[std::size_t(k)].breedte;
    for (t.first(); !t.eof(); t.next()) {
        Rij r;
        const QString lid = t.fieldAt(fLid).asString();
        r.totaal = lid == TotaalLidnummer;
        r.cellen[1] = Lidnummer::Uit(lid).Weergave();
        r.cellen[2] = t.fieldAt(fNaam).asString();
        for (int k = 3; k <= kKolommen; ++k) {
            const QString tekst = getalTekst(t.fieldAt(veld[std::size_t(k)]).value());
            breedte[std::size_t(k)] = qMax(breedte[std::size_t(k)], int(tekst.size()));
            r.cellen[std::size_t(k)] = tekst;
        }
        rijen.push_back(std::move(r));
    }
    t.first();

    TPagina p(painter, m_ctx.msg, 1, kKolommen + 1, afdruk.lettergrootte, 1);
    p.SetMarge(1);
    p.SetKopregel1(QStringLiteral("Verzamelstaat  "));
    p.SetKopregelStijl(1, 2);
    p.SetKopregel2(Clubregel());
    p.SetKopregelStijl(2, 2);
    p.SetKopregel3(m_lossing.Tekst() + QStringLiteral("     ") + afdruk.niveauTekst +
                   QStringLiteral("     (afgedrukt op: ") + KorteDatum(afdruk.vandaag) + QLatin1Char(')'));
    for (int k = 1; k <= kKolommen; ++k) {
        const Kolomdef &def = kolommen[std::size_t(k)];
        const QString kop = def.kop ? QString::fromLatin1(def.kop) : QStringLiteral("P") + QString::number(k - 5);
        p.SetKolom(k, breedte[std::size_t(k)], kop, QString(), afdruk.lijnen);
    }
    p.BeginDocument();
    p.DrukKop();
    for (const Rij &r : rijen) {
        if (r.totaal)
            p.VolgendeRegel();
        for (int k = 1; k <= kKolommen; ++k) {
            const QString &cel = r.cellen[std::size_t(k)];
            p.SetCel(k, k >= 3 ? cel.rightJustified(breedte[std::size_t(k)], QLatin1Char(' ')) : cel);
        }
        p.DrukRegel();
    }
    const bool gelukt = p.EindDocument();
    m_ctx.dm.dsVerzamelstaat.setEnabled(bron);
    return gelukt && !p.IsAfgebroken();
}
