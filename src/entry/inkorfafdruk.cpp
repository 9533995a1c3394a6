/*
 * Prints the basketing and arrival list of one participant as a single job. The levels are counted
 * first, because the heading already states whether he plays poules; then follow heading, clocks,
 * level table and pigeons. Each text line goes through a row number that regel turns into a
 * position, and the number of clocks shifts everything below them on page 1. The printer scale and
 * the page number are shared state: both must be right before a line or a footer is drawn.
 */
#include "entry/inkorfafdruk.h"

#include "base/lidnummer.h"
#include "base/pagepainter.h"
#include "base/verutil2.h"
#include "frame/datmod.h"

#include <array>

namespace {

// The text "Niet gepould op niveau 1 t/m 18" in druk spells this count out, so the two have to
// change together.
constexpr int kNiveaus = 18;
constexpr int kPoules = 32;
constexpr int kLaatsteRij = 59;
constexpr int kVoetRij = 61;
constexpr double kRegelafstand = 4.5;

const QString kSpatie = QStringLiteral(" ");

QString janee(bool ja)
{
    return ja ? QStringLiteral("Ja ") : QStringLiteral("Nee");
}

// "DD-MM hh.mm.ss" of a day DDMM and a time hhmmss; missing digits are zeros.
QString klokmoment(const QString &dag, const QString &tijd)
{
    // Cuts out two digits and pads that pair on its left, so a part that is absent becomes "00".
    // Day "0506" with time "0730" gives "05-06 07.30.00", and a time "7" gives "07.00.00".
    const auto deel = [](const QString &t, int van) { return VulLinksAan(t.mid(van, 2), 2, QStringLiteral("0")); };
    return deel(dag, 0) + QLatin1Char('-') + deel(dag, 2) + QLatin1Char(' ') + deel(tijd, 0) + QLatin1Char('.') +
           deel(tijd, 2) + QLatin1Char('.') + deel(tijd, 4);
}

QString kloktype(int type)
{
    if (type == 1)
        return QStringLiteral("C");
    if (type == 2)
        return QStringLiteral("E");
    return QStringLiteral("M");
}

// Counts per level, indexed by the level and poule numbers themselves; index 0 is unused. All
// counts start at zero, so a level without a row in tbUDP2 keeps 0.
struct Niveautelling
{
    std::array<int, kNiveaus + 1> mee{};
    std::array<int, kNiveaus + 1> uitslagen{};
    std::array<std::array<int, kPoules + 1>, kNiveaus + 1> poules{};
    bool gepould = false;
};

class Afdruk
{
public:
    Afdruk(PagePainter &painter, TDM &dm, const QString &vluchtcode, const QString &versie)
        : m_p(painter), m_dm(dm), m_vluchtcode(vluchtcode), m_versie(versie)
    {}

    bool druk();

private:
    void regel(int rij, const QString &tekst)
    {
        // Rows become page units, then device units through m_h and m_v. Row 1 lies at 4.5 + 5 =
        // 9.5 units and footer row 61 at 279.5 of the 290, which leaves row 60 free below the last
        // body row.
        m_p.drawText(int(5 * m_h), int((kRegelafstand * rij + 5) * m_v), tekst);
    }
    void voet();
    void kop(bool gepould);
    Niveautelling telNiveaus();
    void tekenNiveauRaster(int eersteRij, bool metPoules);
    QString duifregel(const Table &duif) const;

    PagePainter &m_p;
    TDM &m_dm;
    QString m_vluchtcode;
    QString m_versie;
    double m_h = 1;
    double m_v = 1;
    int m_blad = 1;
};

// Walks tbUDP2 without testing the member number, so the table must hold only the current
// participant's rows. When a level occurs twice the later row overwrites the counts of the earlier
// one.
Niveautelling Afdruk::telNiveaus()
{
    Niveautelling telling;
    Table &niveaus = m_dm.tbUDP2;
    for (niveaus.first(); !niveaus.eof(); niveaus.next()) {
        const int niveau = niveaus.integer(QStringLiteral("Niveau"));
        const bool getoond = niveau >= 1 && niveau <= kNiveaus;
        if (getoond) {
            telling.mee[niveau] = niveaus.integer(QStringLiteral("Mee"));
            telling.uitslagen[niveau] = niveaus.integer(QStringLiteral("Uitslagen"));
        }
        // Poules on a level past the printed ones still make a poule player.
        for (int p = 1; p <= kPoules; ++p) {
            const int aantal = niveaus.integer(QStringLiteral("P%1").arg(p));
            if (aantal != 0)
                telling.gepould = true;
            if (getoond)
                telling.poules[niveau][p] = aantal;
        }
    }
    niveaus.first();
    return telling;
}

// Prints m_blad as it stands, so the number has to be raised before this is called for a new page.
void Afdruk::voet()
{
    const Table &deelnemer = m_dm.tbUDP1;
    const Table &lossing = m_dm.tbLossingen;
    const QString lidnummer = deelnemer.str(QStringLiteral("Lidnummer"));
    regel(kVoetRij, QString(15, QLatin1Char(' ')) + m_vluchtcode + kSpatie + lossing.str(QStringLiteral("Losplaats")) +
                        kSpatie + lossing.str(QStringLiteral("Losdatum")) + kSpatie +
                        Lidnummer::Uit(lidnummer).Weergave() + QStringLiteral(" Inko:") +
                        deelnemer.str(QStringLiteral("Inkorfcentrum")) + QStringLiteral("   blad: ") +
                        QString::number(m_blad));
}

void Afdruk::kop(bool gepould)
{
    const Table &d = m_dm.tbUDP1;
    const Table &lossing = m_dm.tbLossingen;
    const auto veld = [&d](const char *naam) { return d.str(QString::fromLatin1(naam)); };
    const Lidnummer lid = Lidnummer::Uit(veld("Lidnummer"));
    regel(1, QString(21, QLatin1Char(' ')) + QStringLiteral("Inkorf-/aankomstlijst  Korvel[") + m_versie +
                 QLatin1Char(']'));
    regel(3, QStringLiteral("Vlucht: ") + m_vluchtcode + QStringLiteral("   ") + lossing.str(QStringLiteral("Losplaats")) +
                 QStringLiteral("  ") + lossing.str(QStringLiteral("Losdatum")));
    regel(5, QStringLiteral("NPO Lidnummer: ") + VulRechtsAan(lid.vernr, 4) + QLatin1Char('.') +
                 VulRechtsAan(lid.lidnr, 4) + QStringLiteral("        Inkorfcentrum: ") + veld("Inkorfcentrum"));
    regel(6, VulRechtsAan(veld("Naam"), 20) + QStringLiteral("            Latitude:  ") + veld("Latitude") +
                 QStringLiteral("   Aantal ingekorfd: ") + VulLinksAan(veld("Mee"), 3));
    regel(7, VulRechtsAan(veld("Adres"), 30) + QStringLiteral("  Longitude: ") + veld("Longitude") +
                 QStringLiteral("   Invliegduiven: ") + janee(veld("Invliegduiven") == QLatin1String("1")));
    // ZondagSpeler runs against its name: "1" marks a member who does not race on Sunday, hence
    // the test for anything but "1" to print "Ja".
    regel(8, VulRechtsAan(veld("Postcode"), 7) + QStringLiteral("  ") + VulRechtsAan(veld("Woonplaats"), 22) +
                 QStringLiteral(" Speelt op zondag: ") + janee(veld("ZondagSpeler") != QLatin1String("1")) +
                 QStringLiteral("   Gepould      : ") + janee(gepould));
    regel(10, QStringLiteral("Klok Type  Aanslag Moederklok     Afslag Moederklok     Afslag Liefhebberklok"));
}

// Draws the lines around text printed separately by druk. The top line lies at 4.5 times
// eersteRij, without the 5 units that regel adds, so eersteRij is one more than the first text
// row. With 2 clocks it is 15: the line is at 67.5 units and the text of row 14 at 68.
void Afdruk::tekenNiveauRaster(int eersteRij, bool metPoules)
{
    // Width of one character, taken as the average over 50 so that rounding in a single
    // measurement hardly counts.
    const double teken = m_p.textWidth(QStringLiteral("12345678901234567890123456789012345678901234567890")) * 0.02;
    const double x0 = 4 * m_h;
    // Seven characters for the row label and four for each level, the same widths druk uses to
    // build its text lines; changing one side alone moves the numbers out of their boxes.
    const double x1 = x0 + 7 * teken;
    const double kolom = 4 * teken;
    const double rechterrand = x1 + kNiveaus * kolom;
    // Three count rows plus 32 poule rows, or a single row for the text that there are no poules.
    const int rijen = metPoules ? 3 + kPoules : 4;
    const double rij = kRegelafstand * m_v;
    const double boven = eersteRij * rij;
    const double onder = boven + rijen * rij;

    for (int i = 0; i <= rijen; ++i)
        m_p.drawLine(int(x0), int(boven + i * rij), int(rechterrand), int(boven + i * rij));
    m_p.drawLine(int(x0), int(boven), int(x0), int(onder));
    for (int j = 1; j <= kNiveaus + 1; ++j) {
        const double x = x1 + (j - 1) * kolom;
        // Without poules the "Niet gepould" text runs through the level
        // columns below the three count rows.
        const bool kort = !metPoules && j >= 2 && j <= kNiveaus;
        m_p.drawLine(int(x), int(boven), int(x), int(kort ? boven + 3 * rij : onder));
    }
}

// Builds the line from fixed widths that match the column heading in druk: the chip ring starts at
// the 23rd character and the compartment at the 55th in both. The dash and points of the arrival
// are printed even when day and time are empty.
QString Afdruk::duifregel(const Table &duif) const
{
    const auto veld = [&duif](const char *naam) { return duif.str(QString::fromLatin1(naam)); };
    const QString dag = veld("Aankomstdag");
    const QString tijd = veld("Aankomsttijd");
    return VulLinksAan(veld("Getekende"), 3) + QStringLiteral("  ") + VulRechtsAan(veld("Landcode"), 2) + kSpatie +
           VulRechtsAan(veld("RingJaar"), 2) + QLatin1Char('-') + VulRechtsAan(veld("RingNummer"), 7) + kSpatie +
           VulRechtsAan(veld("Geslacht"), 1) + QStringLiteral("  ") + VulRechtsAan(veld("Chipring"), 8) +
           QStringLiteral("   ") + VulRechtsAan(dag.left(2), 2) + QLatin1Char('-') + VulRechtsAan(dag.mid(2, 2), 2) +
           QStringLiteral("  ") + VulRechtsAan(tijd.left(2), 2) + QLatin1Char('.') + VulRechtsAan(tijd.mid(2, 2), 2) +
           QLatin1Char('.') + VulRechtsAan(tijd.mid(4, 2), 2) + QStringLiteral("   ") +
           VulRechtsAan(VoorloopnullenWeg(veld("Kloknummer")), 1) + QStringLiteral("  ") +
           VulLinksAan(veld("Vaknummer"), 3);
}

bool Afdruk::druk()
{
    const Niveautelling telling = telNiveaus();

    m_p.setOrientation(PagePainter::Orientation::Portrait);
    // A job that does not begin returns here, before anything is drawn and without endJob.
    if (!m_p.beginJob(QStringLiteral("Korvel")))
        return false;
    // Scale from the 196 by 290 unit layout to the page of this printer; it must be set before the
    // first call of regel.
    m_h = m_p.pageWidth() / 196.0;
    m_v = m_p.pageHeight() / 290.0;
    m_p.setFont(QStringLiteral("Courier New"), 11, false);
    m_blad = 1;

    kop(telling.gepould);

    Table &klokken = m_dm.tbUDP3;
    int c = 0;
    for (klokken.first(); !klokken.eof(); klokken.next()) {
        const auto veld = [&klokken](const char *naam) { return klokken.str(QString::fromLatin1(naam)); };
        ++c;
        // Clocks take rows 11 and up, and c ends as their number, from which all later rows on
        // this page are counted.
        regel(10 + c, QStringLiteral("  ") + VulRechtsAan(veld("Kloknummer"), 1) + QStringLiteral("   ") +
                          kloktype(klokken.integer(QStringLiteral("Kloktype"))) + QString(6, QLatin1Char(' ')) +
                          klokmoment(veld("MKAanslagdag"), veld("MKAanslagtijd")) + QString(9, QLatin1Char(' ')) +
                          klokmoment(veld("MKAfslagdag"), veld("MKAfslagtijd")) + QString(10, QLatin1Char(' ')) +
                          klokmoment(veld("LKAfslagdag"), veld("LKAfslagtijd")));
    }
    klokken.first();

    QString niveau = QStringLiteral("Niveau");
    QString gezet = QStringLiteral("Gezet ");
    QString uitsl = QStringLiteral("Uitsl ");
    for (int n = 1; n <= kNiveaus; ++n) {
        niveau += kSpatie + AantalOfLeeg(n, 3);
        gezet += kSpatie + AantalOfLeeg(telling.mee[n], 3);
        uitsl += kSpatie + AantalOfLeeg(telling.uitslagen[n], 3);
    }
    regel(12 + c, niveau);
    regel(13 + c, gezet);
    regel(14 + c, uitsl);

    int r = 0;
    if (telling.gepould) {
        for (int p = 1; p <= kPoules; ++p) {
            QString poule = QStringLiteral(" P") + AantalOfLeeg(p, 3) + QStringLiteral("  ");
            // The label is 7 characters and the space follows the number, while the count rows
            // have 6 and a space in front; both put the first level's number at the 8th character.
            for (int n = 1; n <= kNiveaus; ++n)
                poule += AantalOfLeeg(telling.poules[n][p], 3) + kSpatie;
            regel(14 + c + p, poule);
        }
        tekenNiveauRaster(13 + c, true);
        // The footer belongs to page 1, so it is drawn before newPage and before the page number
        // goes up.
        voet();
        m_p.newPage();
        m_blad = 2;
        r = 1;
    } else {
        regel(15 + c, QStringLiteral("Poules                   Niet gepould op niveau 1 t/m 18"));
        tekenNiveauRaster(13 + c, false);
        // With 2 clocks the heading comes on row 19 and, after the two increments that follow, the
        // first pigeon on row 21. Rows 21 to 59 hold 39 pigeons; the 40th opens page 2.
        r = 17 + c;
    }

    const QString kolomkop = QStringLiteral("Get    Ringnummer     El.Contr    Aankomsttijd   Klok Vak");
    regel(r, kolomkop);
    voet();
    ++r;
    Table &duiven = m_dm.tbUDP4;
    for (duiven.first(); !duiven.eof(); duiven.next()) {
        if (++r > kLaatsteRij) {
            m_p.newPage();
            ++m_blad;
            regel(1, kolomkop);
            voet();
            // Row 3 again leaves one blank row under the heading, as on a first pigeon page, so a
            // full following page holds 57 pigeons.
            r = 3;
        }
        regel(r, duifregel(duiven));
    }
    duiven.first();
    return m_p.endJob();
}

} // namespace

bool DrukInkorfLijst(PagePainter &painter, TDM &dm, const QString &vluchtcode, const QString &versie)
{
    return Afdruk(painter, dm, vluchtcode, versie).druk();
}
