#pragma once

#include <QString>

#include <array>

class MessageService;
class PagePainter;

// The page printer of the multi-column lists (result lists, statements):
// a page header with up to four title lines, three rules, one or two rows of
// column headings, optional rules between columns and the page number, then
// body rows of cells cut to their column widths, blank rows and free text,
// optionally with a blank gap after every ten rows. Positions are in page
// units (196 across and 290 down in portrait, 290 by 196 in landscape),
// turned into the painter's pixels by truncation, so one layout serves every
// printer.
//
// Use, for one printout of one copy:
//   TPagina p(painter, messages, 0, 3, 10, 1);   // portrait, 3 columns, 10 pt
//   p.SetKopregel1("Uitslag");  p.SetKolom(1, 8, "Lidnr", "", false); ...
//   p.BeginDocument();  p.DrukKop();
//   for each row: p.SetCel(1, ...); ...; p.DrukRegel();
//   p.VolgendeRegel(); p.TelTienRegelGroepen(); p.DrukTekstRegel("...");
//   p.EindDocument();
// Pages break by themselves and repeat the header. Every copy is a TPagina
// of its own on the same painter, so each copy is a job of its own that
// starts at page 1.
//
// With one heading row the first header checks that every column fits the
// page width; when one does not, the message "De gekozen lettergrootte is
// te groot voor deze lijst ..." is shown once, the job is aborted and every
// later call on this object prints nothing. The caller is not told
// (IsAfgebroken says it, for callers that want to stop their copies).
class TPagina
{
public:
    static constexpr int MaxKolommen = 35;

    // afdrukstand 0 portrait, 1 landscape; kolommen is cut to 35;
    // kopRijen 1 gives one heading row, any other value two.
    TPagina(PagePainter &painter, MessageService &messages, int afdrukstand, int kolommen, int lettergrootte,
            int kopRijen);

    void SetMarge(int eenheden);
    void SetTienRegelGroep();
    void SetBovenMarge(int eenheden);
    void SetRegelsPerPagina(int regels);
    void SetKopregel1(const QString &tekst) { m_titels[0] = tekst; }
    void SetKopregel2(const QString &tekst) { m_titels[1] = tekst; }
    void SetKopregel3(const QString &tekst) { m_titels[2] = tekst; }
    void SetKopregel4(const QString &tekst) { m_titels[3] = tekst; }
    // stijl 0 left-aligned, 1 centred, 2 centred in large type.
    void SetKopregelStijl(int regel, int stijl);
    // Ignored for a column number outside 1 to the column count.
    void SetKolom(int kolom, int breedte, const QString &kop1, const QString &kop2, bool lijn);
    void SetPaginanummers(bool aan) { m_paginanummers = aan; }

    // Opens the job (title "Tordel verenigingsprogramma"); prints nothing.
    void BeginDocument();
    // The header of the first page; page breaks print theirs by themselves.
    void DrukKop();
    // Text of one cell of the next row; it stays for later rows until set
    // again. Ignored for a column number outside 1 to the column count.
    void SetCel(int kolom, const QString &tekst);
    void DrukRegel();
    // A blank row.
    void VolgendeRegel();
    // Fixes the ten-row gap shift of the free text lines that follow.
    void TelTienRegelGroepen();
    // One free text line, uncut, as the next row.
    void DrukTekstRegel(const QString &tekst);
    // Ends the job. False when the printer could not start or make its
    // output (the message has then been shown); an abort of the width check
    // is no failure.
    bool EindDocument();

    bool IsAfgebroken() const { return m_afgebroken; }
    double GetRegelHoogte() const { return m_regelHoogte; }
    int GetRegelsPerPagina() const { return m_regelsPerPagina; }

private:
    void berekenRegelHoogte();
    bool volgendeRij();
    void drukOpRij(int x, int groepen, const QString &tekst);
    int px(double eenheden) const { return int(eenheden * m_hSchaal); }
    int py(double eenheden) const { return int(eenheden * m_vSchaal); }
    QString kort(const QString &tekst, int breedte) const;
    bool actief() const;

    PagePainter &m_painter;
    MessageService &m_messages;
    int m_afdrukstand = 0;
    int m_kolommen = 1;
    int m_lettergrootte = 10;
    int m_kopRijen = 1;
    int m_onderLijn = 272;
    int m_paginaHoogte = 290;
    int m_paginaBreedte = 196;
    double m_regelHoogte = 0;
    double m_bovenMarge = 42;
    int m_marge = 2;
    int m_regelsPerPagina = 50;
    std::array<int, MaxKolommen + 1> m_breedtes{};
    std::array<double, MaxKolommen + 1> m_linkerRanden{};
    std::array<QString, 4> m_titels;
    std::array<QString, MaxKolommen + 1> m_kop1;
    std::array<QString, MaxKolommen + 1> m_kop2;
    std::array<QString, MaxKolommen + 1> m_cellen;
    std::array<bool, MaxKolommen + 1> m_lijnen{};
    std::array<int, 4> m_stijlen{};
    bool m_tienRegelGroepen = false;
    double m_hSchaal = 1;
    double m_vSchaal = 1;
    int m_vrijeTekstGroepen = 0;
    int m_huidigeRegel = 0;
    bool m_paginanummers = true;
    bool m_begonnen = false;
    bool m_afgebroken = false;
    bool m_mislukt = false;
};
