/*
 * Lays out a multi-column list in page units and draws it row by row on a PagePainter. The
 * constructor fixes the page size and the scales, and the setters fill the column tables and
 * titles. BeginDocument then opens the job, and DrukKop must follow before the first row, since it
 * computes the column edges and sets the font that the rows use. Each row passes through
 * volgendeRij, which counts it and breaks the page when it is full.
 */
#include "base/pagina.h"

#include "base/jtstring.h"
#include "base/messages.h"
#include "base/pagepainter.h"

namespace {

const QString kCourier = QStringLiteral("Courier New");

// The body band between the heading rule at 46 and the bottom rule.
int bandHoogte(int afdrukstand)
{
    return afdrukstand == 1 ? 138 : 226;
}

} // namespace

// Column numbers start at 1 and index the tables directly, slot 0 staying unused; the bound on
// kolommen keeps them inside the arrays. An afdrukstand other than 1 counts as portrait.
TPagina::TPagina(PagePainter &painter, MessageService &messages, int afdrukstand, int kolommen, int lettergrootte,
                 int kopRijen)
    : m_painter(painter), m_messages(messages), m_afdrukstand(afdrukstand == 1 ? 1 : 0),
      m_kolommen(qBound(0, kolommen, MaxKolommen)), m_lettergrootte(lettergrootte), m_kopRijen(kopRijen)
{
    const bool liggend = m_afdrukstand == 1;
    m_painter.setOrientation(liggend ? PagePainter::Orientation::Landscape : PagePainter::Orientation::Portrait);
    m_onderLijn = liggend ? 184 : 272;
    m_paginaHoogte = liggend ? 196 : 290;
    m_paginaBreedte = liggend ? 290 : 196;
    m_regelsPerPagina = liggend ? 30 : 50;
    // The scales are read after the orientation is set.
    m_hSchaal = double(m_painter.pageWidth()) / m_paginaBreedte;
    m_vSchaal = double(m_painter.pageHeight()) / m_paginaHoogte;
    berekenRegelHoogte();
}

void TPagina::berekenRegelHoogte()
{
    const double hoogte = bandHoogte(m_afdrukstand) - 3;
    // Every ten rows add a blank one, except after the last group: 50 rows take 54 heights, so the
    // 223 units in portrait give 4.13 a row instead of 4.46.
    const int rijen = m_tienRegelGroepen ? m_regelsPerPagina / 10 + m_regelsPerPagina - 1 : m_regelsPerPagina;
    m_regelHoogte = rijen > 0 ? hoogte / rijen : hoogte;
}

void TPagina::SetMarge(int eenheden)
{
    m_marge = eenheden;
}

void TPagina::SetTienRegelGroep()
{
    m_tienRegelGroepen = true;
    // SetRegelsPerPagina recomputes the height as well, so the two may be called in either order.
    berekenRegelHoogte();
}

void TPagina::SetBovenMarge(int eenheden)
{
    m_bovenMarge = eenheden;
}

void TPagina::SetRegelsPerPagina(int regels)
{
    m_regelsPerPagina = regels;
    berekenRegelHoogte();
}

void TPagina::SetKopregelStijl(int regel, int stijl)
{
    if (regel >= 1 && regel <= 4)
        m_stijlen[regel - 1] = stijl;
}

void TPagina::SetKolom(int kolom, int breedte, const QString &kop1, const QString &kop2, bool lijn)
{
    if (kolom < 1 || kolom > m_kolommen)
        return;
    m_breedtes[kolom] = breedte;
    m_kop1[kolom] = kop1;
    m_kop2[kolom] = kop2;
    m_lijnen[kolom] = lijn;
}

void TPagina::SetCel(int kolom, const QString &tekst)
{
    if (kolom < 1 || kolom > m_kolommen)
        return;
    m_cellen[kolom] = tekst;
}

// The printing methods ask this first, so after a failed start, an abort or the end of the job
// they do nothing.
bool TPagina::actief() const
{
    return m_begonnen && !m_afgebroken && m_painter.isPrinting();
}

void TPagina::BeginDocument()
{
    m_begonnen = m_painter.beginJob(QStringLiteral("Tordel verenigingsprogramma"));
    if (!m_begonnen) {
        m_afgebroken = true;
        m_mislukt = true;
        ToonFout(m_messages, QStringLiteral("Het afdrukken kon niet worden gestart.\n\n") + m_painter.lastError());
    }
}

QString TPagina::kort(const QString &tekst, int breedte) const
{
    // At most the text's own length from position 1, so Deel never complains.
    const int aantal = qMax(0, qMin(breedte, int(tekst.size())));
    return JTstring(tekst).Deel(1, aantal, m_messages);
}

void TPagina::DrukKop()
{
    if (!actief())
        return;
    PagePainter &p = m_painter;

    p.setFont(kCourier, m_lettergrootte, false);
    // Column widths count characters. Courier New has a fixed pitch, so the W stands for any of
    // them; c is in pixels.
    const double c = p.textWidth(QStringLiteral("W"));
    p.setFont(kCourier, 12, true);

    static const int hoogtes[4] = {7, 15, 20, 25};
    for (int i = 0; i < 4; ++i) {
        const QString &titel = m_titels[i];
        if (m_stijlen[i] > 0) {
            // The large font is set before measuring, so that the title is centred on its real
            // width. The end of each turn sets the normal title font again.
            if (m_stijlen[i] == 2)
                p.setFont(QStringLiteral("Arial"), 18, true);
            const double breedte = p.textWidth(titel) / m_hSchaal;
            // In portrait a title 180 units wide starts at 98 - 90 = 8; one of 190 would start at
            // 3 and is held at 5.
            const double x = qMax(5.0, double(m_paginaBreedte / 2) - breedte / 2);
            if (!titel.isEmpty())
                p.drawText(px(x), py(hoogtes[i] - 3), titel);
        } else if (!titel.isEmpty()) {
            p.drawText(px(5), py(hoogtes[i]), titel);
        }
        p.setFont(kCourier, 12, true);
    }

    const int rechts = px(m_paginaBreedte);
    for (int y : {33, 46, m_onderLijn})
        p.drawLine(0, py(y), rechts, py(y));

    m_linkerRanden[1] = 0;
    // Edges are in pixels: the margins are scaled from units, while the text width already is in
    // pixels. With margin 2, scale 10 and 8 characters of 20 pixels, column 2 starts at 40 + 160 =
    // 200.
    for (int k = 2; k <= m_kolommen; ++k)
        m_linkerRanden[k] = m_linkerRanden[k - 1] + 2 * m_marge * m_hSchaal + m_breedtes[k - 1] * c;

    // This font stays set after the header, and the rows are printed in it, as they set none
    // themselves.
    p.setFont(kCourier, m_lettergrootte, true);
    for (int k = 2; k <= m_kolommen; ++k)
        if (m_lijnen[k])
            p.drawLine(int(m_linkerRanden[k]), py(33), int(m_linkerRanden[k]), py(m_onderLijn));

    const bool eersteBlad = p.pageNumber() == 1;
    for (int k = 1; k <= m_kolommen; ++k) {
        const int x = int(m_linkerRanden[k] + m_marge * m_hSchaal);
        if (m_kopRijen == 1) {
            const QString kop = kort(m_kop1[k], m_breedtes[k]);
            if (!kop.isEmpty())
                p.drawText(x, py(37), kop);
            if (eersteBlad) {
                // Turned back into units to compare with the page width. Only the left margin
                // counts, so the right margin of the last column may fall off the page.
                const double rechterEinde = m_linkerRanden[k] / m_hSchaal + m_marge + m_breedtes[k] * c / m_hSchaal;
                if (rechterEinde > m_paginaBreedte) {
                    m_messages.showMessage(QStringLiteral("De gekozen lettergrootte is te groot voor deze lijst\n\n"
                                                          "waardoor een gedeelte mogelijk buiten de rechtermarge "
                                                          "valt!\n"));
                    p.abortJob();
                    m_afgebroken = true;
                    return;
                }
            }
        } else {
            const QString kop1 = kort(m_kop1[k], m_breedtes[k]);
            const QString kop2 = kort(m_kop2[k], m_breedtes[k]);
            if (!kop1.isEmpty())
                p.drawText(x, py(34), kop1);
            if (!kop2.isEmpty())
                p.drawText(x, py(40), kop2);
        }
    }

    if (m_paginanummers) {
        const double x = m_afdrukstand == 1 ? 135 : 92;
        p.drawText(px(x), py(m_onderLijn + 4 + m_regelHoogte), QStringLiteral("Blad ") + QString::number(p.pageNumber()));
    }
    m_huidigeRegel = 0;
}

bool TPagina::volgendeRij()
{
    if (!actief())
        return false;
    ++m_huidigeRegel;
    // With 50 rows a page, row 51 becomes row 1 of the next. The new page has no gaps yet, so the
    // shift of the free text starts again at 0.
    if (m_huidigeRegel > m_regelsPerPagina) {
        m_painter.newPage();
        DrukKop();
        m_huidigeRegel = 1;
        m_vrijeTekstGroepen = 0;
    }
    // Asked again, because the job may have ended during the page break.
    return actief();
}

void TPagina::drukOpRij(int x, int groepen, const QString &tekst)
{
    if (tekst.isEmpty())
        return;
    // Measured on a fixed sample, so that texts on one row line up whatever letters they hold.
    const double h = m_painter.textHeight(QStringLiteral("Hi there")) / m_vSchaal;
    // Rows count from 1, so with the default margin and 50 portrait rows the first one lies at 42
    // + 4.46 = 46.46, just below the heading rule at 46.
    const double top = m_bovenMarge + m_huidigeRegel * m_regelHoogte + groepen * m_regelHoogte;
    m_painter.drawText(x, py(top + (4.9 - h) / 2), tekst);
}

void TPagina::DrukRegel()
{
    if (!volgendeRij())
        return;
    // Rows 1 to 10 give 0 and row 11 gives 1: each full ten above moves the row down one height.
    const int groepen = m_tienRegelGroepen ? (m_huidigeRegel - 1) / 10 : 0;
    for (int k = 1; k <= m_kolommen; ++k)
        drukOpRij(int(m_linkerRanden[k] + m_marge * m_hSchaal), groepen, kort(m_cellen[k], m_breedtes[k]));
}

void TPagina::VolgendeRegel()
{
    volgendeRij();
}

void TPagina::TelTienRegelGroepen()
{
    // Keeps the shift of the current row: after row 23 it is 2, and free text on row 31 still uses
    // 2, so no gap splits it. Before the first row, -1 / 10 truncates to 0.
    m_vrijeTekstGroepen = m_tienRegelGroepen ? (m_huidigeRegel - 1) / 10 : 0;
}

void TPagina::DrukTekstRegel(const QString &tekst)
{
    if (!volgendeRij())
        return;
    drukOpRij(int(m_linkerRanden[1] + m_marge * m_hSchaal), m_vrijeTekstGroepen, tekst);
}

bool TPagina::EindDocument()
{
    // The width check leaves m_mislukt false, so an aborted list gives true here; a failed start
    // gives false without a second message.
    if (!actief())
        return !m_mislukt;
    if (m_painter.endJob())
        return true;
    m_mislukt = true;
    ToonFout(m_messages, QStringLiteral("Het afdrukken is mislukt.\n\n") + m_painter.lastError());
    return false;
}
