#include "overviews/verzamelstaat.h"

#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/nederlands.h"
#include "base/pagina.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "frame/instellingen.h"
#include "udp/udpbestand.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <optional>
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
    // Without a flight the bare prefix: the name that the message of a
    // missing file shows.
    const QString &code = m_lossing.vluchtcode;
    return QDir(m_datamap).filePath(code.isEmpty() ? FileNames::VluchtbestandPrefix : VluchtbestandNaam(code));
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
    TDM &dm = m_ctx.dm;
    Table &udp1 = dm.tbUDP1;
    Table &udp2 = dm.tbUDP2;
    udp1.ensureOpen();
    udp2.ensureOpen();
    maakTabel();
    Table &t = dm.tbVerzamelstaat;
    // The statement's rows by field position.
    std::vector<RowValue> rij(std::size_t(t.fieldCount()));
    const auto veld = [&](const QString &naam) -> RowValue & { return rij.at(std::size_t(t.fieldIndex(naam))); };
    RowValue &lidnummer = veld(QStringLiteral("Lidnummer"));
    RowValue &naam = veld(QStringLiteral("Naam"));
    RowValue &invliegduiven = veld(QStringLiteral("Invliegduiven"));
    RowValue &uitslagenV = veld(QStringLiteral("Uitslagen"));
    RowValue &meeV = veld(QStringLiteral("Mee"));
    std::array<RowValue *, AantalPoules + 1> p{};
    for (int i = 1; i <= AantalPoules; ++i)
        p[std::size_t(i)] = &veld(QStringLiteral("P") + QString::number(i));

    const int lLid = udp1.fieldIndex(QStringLiteral("Lidnummer"));
    const int lNaam = udp1.fieldIndex(QStringLiteral("Naam"));
    const int lMee = udp1.fieldIndex(QStringLiteral("Mee"));
    const int lInvlieg = udp1.fieldIndex(QStringLiteral("Invliegduiven"));
    const int nLid = udp2.fieldIndex(QStringLiteral("Lidnummer"));
    const int nMee = udp2.fieldIndex(QStringLiteral("Mee"));
    const int nUitslagen = udp2.fieldIndex(QStringLiteral("Uitslagen"));
    QStringList niveauVelden{QStringLiteral("Lidnummer"), QStringLiteral("Mee"), QStringLiteral("Uitslagen")};
    std::array<int, AantalPoules + 1> pVeld{};
    for (int i = 1; i <= AantalPoules; ++i) {
        niveauVelden << QStringLiteral("P") + QString::number(i);
        pVeld[std::size_t(i)] = udp2.fieldIndex(niveauVelden.last());
    }

    std::array<int, AantalPoules + 1> pouleTotaal{};
    int uitslagen = 0;
    int invlieg = 0;
    int mee = 0;
    int spelers = 0;
    {
        DataSourceStand uit({&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4}, false);
        RowReader deelnemers(udp1, udp1.fieldBits({QStringLiteral("Lidnummer"), QStringLiteral("Naam"),
                                                   QStringLiteral("Mee"), QStringLiteral("Invliegduiven")}));
        // The participants' rows at the level, in the same order: only a
        // level of the statements has players.
        std::optional<RowReader> niveaus;
        if (niveau >= 1 && niveau <= kStaatNiveaus)
            niveaus.emplace(
                udp2, udp2.fieldBits(niveauVelden), QVariantList(), QVariantList(),
                QList<FilterCondition>{FilterCondition{QStringLiteral("Niveau"), FilterCondition::Op::Equal, niveau}});
        bool opNiveau = niveaus && niveaus->next();
        TableTransaction tx{&t};
        while (deelnemers.next()) {
            const QStringView lid = deelnemers.text(lLid);
            while (opNiveau && niveaus->text(nLid) < lid)
                opNiveau = niveaus->next(); // a level row without its participant
            const bool speelt = opNiveau && niveaus->text(nLid) == lid;
            std::fill(rij.begin(), rij.end(), RowValue());
            lidnummer = RowValue::of(lid);
            naam = RowValue::of(deelnemers.text(lNaam));
            const int deelnemerMee = deelnemers.integer(lMee);
            if (deelnemers.text(lInvlieg) == QLatin1String("1")) {
                if (invliegers)
                    invliegduiven = RowValue::number(deelnemerMee);
                invlieg += deelnemerMee;
            } else if (speelt) {
                ++spelers;
                const int niveauMee = niveaus->integer(nMee);
                const int inv = deelnemerMee > niveauMee ? deelnemerMee - niveauMee : 0;
                invlieg += inv;
                if (invliegers)
                    invliegduiven = RowValue::number(inv);
                const int us = niveaus->integer(nUitslagen);
                uitslagenV = RowValue::number(us);
                uitslagen += us;
                meeV = RowValue::number(niveauMee);
                mee += niveauMee;
                for (int i = 1; i <= AantalPoules; ++i) {
                    const int aantal = niveaus->integer(pVeld[std::size_t(i)]);
                    *p[std::size_t(i)] = RowValue::number(aantal);
                    pouleTotaal[std::size_t(i)] += aantal;
                }
            }
            t.insertRow(rij);
            if (speelt)
                opNiveau = niveaus->next();
        }
        const QString totaalNaam = QStringLiteral("Totaal:   ") + QString::number(spelers) + QLatin1Char(' ');
        std::fill(rij.begin(), rij.end(), RowValue());
        lidnummer = RowValue::of(TotaalLidnummer);
        naam = RowValue::of(totaalNaam);
        meeV = RowValue::number(mee);
        if (invliegers)
            invliegduiven = RowValue::number(invlieg);
        uitslagenV = RowValue::number(uitslagen);
        for (int i = 1; i <= AantalPoules; ++i)
            *p[std::size_t(i)] = RowValue::number(pouleTotaal[std::size_t(i)]);
        t.insertRow(rij);
        tx.commit();
    }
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
