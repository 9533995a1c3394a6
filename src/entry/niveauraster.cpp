/*
 * Holds the levels of one participant as a grid of texts, offers it to a table view and moves it
 * to and from the level table. Vul empties the grid and reads the rows, edits arrive through
 * setData and SetCel, and Bewaar runs Controleer itself before it writes. Row 0 and column 0 of
 * m_cellen hold the labels, so model indexes are one lower than the cell numbers. Filling, wiping
 * and checking write m_cellen directly and report once through meldAlles, while SetCel reports the
 * single cell and marks the grid as changed.
 */
#include "entry/niveauraster.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/table.h"
#include "base/verutil2.h"

#include <limits>

namespace {

// A cell as a number: the empty text and any text that is not all digits
// give 0. Digits beyond the range of a number count as the largest, so such
// a cell fails every upper bound instead of stopping the check.
int getal(const QString &tekst)
{
    return TekstNaarGetal(tekst, std::numeric_limits<int>::max());
}

bool alleenCijfers(const QString &tekst)
{
    // The empty text passes, as it has no character to refuse, while a sign, a space or a letter
    // does not. Empty cells therefore need no case of their own in Controleer.
    for (QChar c : tekst)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Levels 1 to 7 check poules 2 to 8 against the poule above, levels 8 to 10
// poules 2 to 7: those are the contiguous poules of each level.
bool aaneengesloten(int niveau, int poule)
{
    // Poule 1 is not part of any range, so a caller may look at the poule above without ending up
    // in the row of the results.
    if (niveau >= 1 && niveau <= 7)
        return poule >= 2 && poule <= 8;
    if (niveau >= 8 && niveau <= 10)
        return poule >= 2 && poule <= 7;
    return false;
}

QString poulveld(int poule)
{
    // The field name has no leading zero, unlike the row label: poule 3 is "P3" here and " P 03"
    // in the grid.
    return QStringLiteral("P%1").arg(poule);
}

void fout(MessageService &messages, const QString &tekst, const QString &titel)
{
    messages.inform(tekst, titel, MessageService::Kind::Error);
}

} // namespace

NiveauRaster::NiveauRaster(QObject *parent) : QAbstractTableModel(parent)
{
    Wis();
}

void NiveauRaster::SetCel(int rij, int kolom, const QString &tekst)
{
    // Equal text returns early, so a view that hands back an unedited cell does not mark the grid
    // as changed.
    if (rij < 0 || rij >= Rijen || kolom < 0 || kolom >= Kolommen || m_cellen[rij][kolom] == tekst)
        return;
    m_cellen[rij][kolom] = tekst;
    // Labels lie outside the model and are no user data, so they send no signal and set no change
    // mark. Cell 1, 1 is model index 0, 0.
    if (rij > 0 && kolom > 0) {
        m_gewijzigd = true;
        const QModelIndex i = index(rij - 1, kolom - 1);
        Q_EMIT dataChanged(i, i);
    }
}

void NiveauRaster::Wis()
{
    m_cellen[0][0].clear();
    for (int c = 1; c < Kolommen; ++c)
        m_cellen[0][c] = QStringLiteral("Niv %1").arg(c);
    m_cellen[RijGezet][0] = QStringLiteral(" Gezet");
    m_cellen[RijUitsl][0] = QStringLiteral(" Uitsl.");
    for (int p = 1; p <= Poules; ++p)
        m_cellen[RijPoule(p)][0] = QStringLiteral(" P %1").arg(p, 2, 10, QLatin1Char('0'));
    // Cleared directly, since SetCel would mark the grid as changed and send a signal for each
    // filled cell.
    for (int r = 1; r < Rijen; ++r)
        for (int c = 1; c < Kolommen; ++c)
            m_cellen[r][c].clear();
    m_lidnummer.clear();
    m_gewijzigd = false;
    meldAlles();
}

void NiveauRaster::Vul(Table &udp2, const QString &lidnummer)
{
    // Wis has already reported the emptied grid, so the return on a closed table leaves the view
    // with empty cells that belong to this participant.
    Wis();
    m_lidnummer = lidnummer;
    if (!udp2.isOpen())
        return;
    for (udp2.first(); !udp2.eof(); udp2.next()) {
        if (udp2.str(QStringLiteral("Lidnummer")) != lidnummer)
            continue;
        const int niveau = udp2.integer(QStringLiteral("Niveau"));
        if (niveau < 1 || niveau > Niveaus)
            continue;
        Field mee = udp2.field(QStringLiteral("Mee"));
        // A null Mee gives an empty cell and a stored 0 gives "0". Bewaar needs the difference: it
        // removes a level without numbers only when its Gezet cell is empty.
        m_cellen[RijGezet][niveau] = mee.isNull() ? QString() : QString::number(mee.asInteger());
        const int uitslagen = udp2.integer(QStringLiteral("Uitslagen"));
        m_cellen[RijUitsl][niveau] = uitslagen != 0 ? QString::number(uitslagen) : QString();
        for (int p = 1; p <= Poules; ++p) {
            const int aantal = udp2.integer(poulveld(p));
            m_cellen[RijPoule(p)][niveau] = aantal != 0 ? QString::number(aantal) : QString();
        }
    }
    meldAlles();
}

void NiveauRaster::Controleer(int aantalIngekorfd, MessageService &messages)
{
    // The texts before the checks, compared at the end to find out whether any cell was corrected.
    const auto voor = m_cellen;
    for (int c = 1; c <= Niveaus; ++c) {
        if (getal(m_cellen[RijUitsl][c]) > 2) {
            fout(messages, QStringLiteral("Aantal uitslagen is groter dan 2!"), QStringLiteral("Aantal uitslagen fout"));
            // A refused number becomes 1 and not the maximum, so "5" ends as "1".
            m_cellen[RijUitsl][c] = QStringLiteral("1");
        }
        // Level 1 may exceed the number basketed: saving raises the number.
        // The flight file holds three digits, so a longer or non-numeric
        // entry is emptied, as a poule cell is.
        if (c == 1 && (m_cellen[RijGezet][c].size() > 3 || !alleenCijfers(m_cellen[RijGezet][c])))
            m_cellen[RijGezet][c].clear();
        if (c >= 2 && getal(m_cellen[RijGezet][c]) > aantalIngekorfd) {
            fout(messages, QStringLiteral("Aantal duiven gezet voor niveau %1 is groter dan aantal ingekorfd!").arg(c),
                 QStringLiteral("Aantal duiven fout"));
            // Lowered to the bound instead of emptied: with 20 basketed, "25" at level 4 becomes
            // "20".
            m_cellen[RijGezet][c] = QString::number(aantalIngekorfd);
        }
        for (int p = 1; p <= Poules; ++p) {
            QString t = m_cellen[RijPoule(p)][c];
            if (t.size() > 3 || !alleenCijfers(t))
                t.clear();
            const int v = t.isEmpty() ? 0 : t.toInt();
            // Levels 13 and 14 are exempt from this bound. As the contiguous check ends at level
            // 10, their poules only have to pass the length and digit test.
            if (v > aantalIngekorfd && c != 13 && c != 14) {
                fout(messages, QStringLiteral("Poule is hoger dan aantal duiven!"), QStringLiteral("Poule-fout"));
                t.clear();
            }
            // Compared with the value before the first check emptied it, so
            // one cell can earn both messages.
            if (aaneengesloten(c, p) && getal(m_cellen[RijPoule(p - 1)][c]) < v) {
                fout(messages, QStringLiteral("Aaneengesloten poule hoger dan bovenliggende poule!"),
                     QStringLiteral("Poule-fout"));
                t.clear();
            }
            // Stored before the next poule is looked at, so a refusal works downwards. With 10
            // basketed, level 3 and poules "12" and "5", poule 1 is emptied for exceeding 10, and
            // poule 2 then for exceeding the 0 above it.
            m_cellen[RijPoule(p)][c] = t;
        }
    }
    // A corrected cell is a change that has still to be saved.
    if (m_cellen != voor)
        m_gewijzigd = true;
    meldAlles();
}

void NiveauRaster::Bewaar(Table &udp1, Table &udp2, MessageService &messages)
{
    const bool deelnemer = udp1.isOpen() && udp1.hasRow();
    // Runs without a participant too, with 0 as the number basketed, so the cells are corrected
    // even when nothing can be written.
    Controleer(deelnemer ? udp1.integer(QStringLiteral("Mee")) : 0, messages);
    if (!deelnemer || !udp2.isOpen())
        return;
    // The key comes from the current row of udp1 and not from m_lidnummer, so udp1 has to stand on
    // the participant for whom the grid was filled.
    const QString lidnummer = udp1.str(QStringLiteral("Lidnummer"));
    if (lidnummer.isEmpty())
        return;
    const QString inkorfcentrum = udp1.str(QStringLiteral("Inkorfcentrum"));

    TableTransaction transactie{&udp1, &udp2};
    for (int c = 1; c <= Niveaus; ++c) {
        std::array<int, Rijen> n{};
        // Gezet is tested as text: a typed "0" keeps the level row although all its numbers are 0.
        bool leeg = m_cellen[RijGezet][c].isEmpty();
        for (int r = 1; r < Rijen; ++r) {
            n[r] = getal(m_cellen[r][c]);
            leeg = leeg && n[r] == 0;
        }
        // Also places udp2 on the row that del or edit then works on.
        const bool bestaat = udp2.findKey({lidnummer, c});
        if (leeg) {
            if (bestaat)
                udp2.del();
            continue;
        }
        if (bestaat) {
            udp2.edit();
        } else {
            udp2.insert();
            udp2.setValue(QStringLiteral("Inkorfcentrum"), inkorfcentrum);
            udp2.setValue(QStringLiteral("Lidnummer"), lidnummer);
            udp2.setValue(QStringLiteral("Niveau"), c);
        }
        udp2.setValue(QStringLiteral("Mee"), n[RijGezet]);
        udp2.setValue(QStringLiteral("Uitslagen"), n[RijUitsl]);
        for (int p = 1; p <= Poules; ++p)
            udp2.setValue(poulveld(p), n[RijPoule(p)]);
        udp2.post();
        // Raises and never lowers: with Mee 8, a Gezet of 10 makes it 10, while 6 leaves it at 8.
        if (c == 1 && udp1.integer(QStringLiteral("Mee")) < n[RijGezet]) {
            udp1.edit();
            udp1.setValue(QStringLiteral("Mee"), n[RijGezet]);
            udp1.post();
        }
    }
    transactie.commit();
    // Reached only after the commit, so the early returns above leave changes pending.
    m_gewijzigd = false;
}

void NiveauRaster::SetGekozen(int rij, int kolom)
{
    // Both numbers count in the old layout, where 1 is the first value row or column. All headers
    // are reported, which covers the mark that disappears as well as the new one.
    m_gekozenRij = rij;
    m_gekozenKolom = kolom;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, Niveaus - 1);
    Q_EMIT headerDataChanged(Qt::Vertical, 0, Rijen - 2);
}

void NiveauRaster::meldAlles()
{
    // The last index is row 28, column 17: one less for the label and one less for counting from
    // 0.
    Q_EMIT dataChanged(index(0, 0), index(Rijen - 2, Niveaus - 1));
}

int NiveauRaster::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : Rijen - 1;
}

int NiveauRaster::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Niveaus;
}

QVariant NiveauRaster::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Display and edit get the same text, so an editor opens with exactly what the cell shows.
    return m_cellen[index.row() + 1][index.column() + 1];
}

bool NiveauRaster::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The text is taken as typed; the limits are applied later by Controleer, so a cell may hold a
    // refused value until then.
    SetCel(index.row() + 1, index.column() + 1, value.toString());
    return true;
}

QVariant NiveauRaster::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The label cells serve as headers, shifted by one like the values; a section outside the grid
    // gives an empty text.
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < Niveaus ? m_cellen[0][section + 1] : QString();
    return section >= 0 && section < Rijen - 1 ? m_cellen[section + 1][0] : QString();
}

Qt::ItemFlags NiveauRaster::flags(const QModelIndex &index) const
{
    // Without this flag a view opens no editor, and setData would not be reached by typing.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}
