/*
 * Manages the championships of a mode and the flights that count for each, in two tables in that
 * mode's data folder. SetGroep comes first: it points both tables at the folder, makes them when
 * missing and opens them. The other methods then mostly work on the current rows, and an empty
 * name or code stands for "no current row". Lees and Namen walk table objects of their own, which
 * leaves the rows selected in the window alone. Refused input is reported by throwing a message.
 */
#include "overviews/kampioenschappen.h"

#include "base/gebruikersinstellingen.h"
#include "base/messages.h"
#include "base/paths.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"

#include <QDir>
#include <QScopeGuard>
#include <QSettings>

namespace {

const QString kKampioenschap = QStringLiteral("Kampioenschap");
const QString kVluchtcode = QStringLiteral("Vluchtcode");
const QString kKopregel1 = QStringLiteral("Kopregel1");
const QString kKopregel2 = QStringLiteral("Kopregel2");
const QString kAantalVervallen = QStringLiteral("AantalVervallen");
const QString kDuifkOptie = QStringLiteral("DuifkZonderSlechtste");

} // namespace

void Kampioenschapbeheer::SetGroep(const QString &letter)
{
    // A row still in editing is posted to the old folder before the tables are pointed at the new
    // one.
    Sluit();
    m_groep = letter;
    m_datamap = Hoofd::Datamap(letter);
    QDir().mkpath(m_datamap);
    m_dm.tbKampSrt.setFolder(m_datamap);
    m_dm.tbKampVlu.setFolder(m_datamap);
    // Must come before the opening below, since a new data folder holds neither table yet.
    MaakTabellen();
    // MaakTabellen has already opened this table if it had to create it; otherwise it is opened
    // here.
    m_dm.tbKampSrt.ensureOpen();
    m_dm.tbKampSrt.first();
    m_dm.dsKampSrt.setEnabled(true);
    m_dm.tbKampVlu.open();
}

void Kampioenschapbeheer::MaakTabellen()
{
    Table &srt = m_dm.tbKampSrt;
    // The standard championships are added only when the table itself is missing. A table that the
    // user has emptied is not filled again.
    if (!srt.exists()) {
        srt.create(false);
        srt.open();
        TableTransaction tx{&srt};
        for (const char *naam : {"Vitesse", "Midfond", "Fond", "Jong", "Natour", "Oud", "Generaal"})
            VoegKampioenschapToe(QString::fromLatin1(naam));
        tx.commit();
    }
    if (!m_dm.tbKampVlu.exists())
        m_dm.tbKampVlu.create(false);
}

// Does not check the name; NieuwKampioenschap does that for typed names. The first heading is
// derived from it: "Fond" gives "Stand Fond".
void Kampioenschapbeheer::VoegKampioenschapToe(const QString &naam)
{
    Table &t = m_dm.tbKampSrt;
    t.insert();
    // A refused value leaves no row in editing, which the next save would post.
    auto afbreken = qScopeGuard([&t] { t.cancel(); });
    t.setValue(kKampioenschap, naam);
    t.setValue(kKopregel1, QStringLiteral("Stand ") + naam);
    t.setValue(kKopregel2, QString());
    t.setValue(kAantalVervallen, 0);
    t.post();
    // The row is posted, so the guard must no longer cancel.
    afbreken.dismiss();
}

void Kampioenschapbeheer::NieuwKampioenschap(const QString &naam)
{
    // Trimmed for this test only: a name of nothing but spaces is refused, while other names are
    // stored with their spaces as typed.
    if (naam.trimmed().isEmpty())
        throw MeldingsFout(QStringLiteral("Geen naam kampioenschap ingegeven!"));
    for (const QChar c : naam) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('\\'))
            throw MeldingsFout(QStringLiteral("Ongeldige teken in naam kampioenschap!"));
    }
    if (m_dm.tbKampSrt.hasKey({naam}))
        throw MeldingsFout(QStringLiteral("Kampioenschap bestaat al"));
    VoegKampioenschapToe(naam);
}

QString Kampioenschapbeheer::HuidigeNaam() const
{
    const Table &t = m_dm.tbKampSrt;
    return t.isOpen() && t.hasRow() ? t.str(kKampioenschap) : QString();
}

QString Kampioenschapbeheer::HuidigeVlucht() const
{
    const Table &t = m_dm.tbKampVlu;
    // A flight counts as current only together with a current championship, so VerwijderVlucht
    // does nothing without one.
    return t.isOpen() && t.hasRow() && !HuidigeNaam().isEmpty() ? t.str(kVluchtcode) : QString();
}

bool Kampioenschapbeheer::VerwijderKampioenschap()
{
    const QString naam = HuidigeNaam();
    if (naam.isEmpty())
        return false;
    if (m_msg.ask(QStringLiteral("Verwijderen kampioenschap ") + naam + QLatin1Char('?'),
                  QStringLiteral("Verwijderen kampioenschap"), MessageService::Kind::Question,
                  MessageService::Yes | MessageService::No) != MessageService::Yes)
        return false;
    Table &srt = m_dm.tbKampSrt;
    Table &vlu = m_dm.tbKampVlu;
    // One transaction over both tables, so that a failure halfway does not leave a championship
    // stripped of part of its flights.
    TableTransaction tx{&srt, &vlu};
    // Deletes whatever the flights table shows until no row is left, so it depends on that table
    // being limited to the current championship. It starts from the first row again after each
    // deletion.
    for (vlu.first(); vlu.hasRow(); vlu.first())
        vlu.del();
    // Deleted last, so that the championship is still the current row while its flights go.
    srt.del();
    tx.commit();
    return true;
}

void Kampioenschapbeheer::VoegVluchtToe(const QString &vluchtcode)
{
    const QString naam = HuidigeNaam();
    if (vluchtcode.size() < 3)
        throw MeldingsFout(QStringLiteral("Ongeldige vluchtcode "));
    Table &t = m_dm.tbKampVlu;
    // The key is name and code together: the same flight may count for several championships, but
    // only once in each.
    if (t.hasKey({naam, vluchtcode}))
        throw MeldingsFout(QStringLiteral("Vlucht was al toegevoegd"));
    t.insert();
    // Set up after the insert, so that a refused value cancels this new row and it does not stay
    // in editing.
    auto afbreken = qScopeGuard([&t] { t.cancel(); });
    t.setValue(kKampioenschap, naam);
    t.setValue(kVluchtcode, vluchtcode);
    t.post();
    afbreken.dismiss();
}

bool Kampioenschapbeheer::VerwijderVlucht()
{
    const QString code = HuidigeVlucht();
    if (code.isEmpty())
        return false;
    if (m_msg.ask(QStringLiteral("Verwijderen vlucht ") + code + QStringLiteral(" van kampioenschap ") + HuidigeNaam() +
                      QLatin1Char('?'),
                  QStringLiteral("Verwijderen vlucht"), MessageService::Kind::Question,
                  MessageService::Yes | MessageService::No) != MessageService::Yes)
        return false;
    // Takes away only the row that ties the flight to the championship; the releases table is not
    // touched.
    m_dm.tbKampVlu.del();
    return true;
}

void Kampioenschapbeheer::Bewaar()
{
    Table &srt = m_dm.tbKampSrt;
    // Posting makes sense only for a row being edited or added; in other states there is nothing
    // to save.
    if (srt.state() == Table::State::Edit || srt.state() == Table::State::Insert)
        srt.post();
}

std::optional<Kampioenschap> Kampioenschapbeheer::Lees(const QString &naam)
{
    Table &srt = m_dm.tbKampSrt;
    if (naam.isEmpty() || !srt.hasKey({naam}))
        return std::nullopt;
    Kampioenschap k;
    k.naam = naam;
    k.kopregel1 = srt.lookup({kKampioenschap}, {naam}, kKopregel1).toString();
    k.kopregel2 = srt.lookup({kKampioenschap}, {naam}, kKopregel2).toString();
    k.aantalVervallen = srt.lookup({kKampioenschap}, {naam}, kAantalVervallen).toInt();
    // The flights on a table of their own, so that the window's cursors stay.
    const Table &vlu = m_dm.tbKampVlu;
    Table vluchten(vlu.folder(), vlu.fileName(), vlu.definition());
    vluchten.open();
    // Both bounds are the same name, which leaves just the flights of this championship.
    vluchten.setRange({naam}, {naam});
    int rij = 0;
    for (vluchten.first(); !vluchten.eof(); vluchten.next()) {
        const QString code = vluchten.str(kVluchtcode);
        // Counted before the check, so the message gives the row's place among all the flights of
        // the championship. If the second of three codes is invalid, it reports row 2 and the
        // result holds the other two.
        ++rij;
        // The code names the flight's points files. The table's own field
        // width is no check: a restored file keeps the width it was made with.
        if (!isValidStoredValue(StoredField::Vluchtcode, code)) {
            m_msg.showMessage(
                InvalidStoredValue(StoredField::Vluchtcode, code)
                    .skippedMessage(
                        QStringLiteral("%1 (kampioenschap \"%2\", rij %3)").arg(vlu.fileName(), naam).arg(rij)));
            // One invalid code does not stop the reading; the championship is returned without it.
            continue;
        }
        k.vluchtcodes << code;
    }
    return k;
}

std::optional<Kampioenschap> Kampioenschapbeheer::Huidig()
{
    // Without a current row the name is empty, and Lees answers that with no value.
    return Lees(HuidigeNaam());
}

QStringList Kampioenschapbeheer::Namen()
{
    const Table &srt = m_dm.tbKampSrt;
    // A second table object on the same file, so that listing the names does not move the
    // championship selected in the window.
    Table t(srt.folder(), srt.fileName(), srt.definition());
    t.open();
    QStringList namen;
    for (t.first(); !t.eof(); t.next())
        namen << t.str(kKampioenschap);
    return namen;
}

bool Kampioenschapbeheer::GaNaar(const QString &naam)
{
    return m_dm.tbKampSrt.findKey({naam});
}

void Kampioenschapbeheer::EersteRij()
{
    m_dm.tbKampSrt.first();
}

void Kampioenschapbeheer::Sluit()
{
    // Before the closing, while a row in editing can still be posted. If the post throws, both
    // tables stay open.
    Bewaar();
    m_dm.tbKampSrt.close();
    m_dm.tbKampVlu.close();
}

std::optional<bool> Kampioenschapbeheer::LeesDuifkOptie()
{
    const QSettings settings = gebruikersinstellingen();
    // Keeps "never stored" apart from a stored false, so that the caller can choose its own
    // default.
    if (!settings.contains(kDuifkOptie))
        return std::nullopt;
    return settings.value(kDuifkOptie).toBool();
}

void Kampioenschapbeheer::SchrijfDuifkOptie(bool aan)
{
    QSettings settings = gebruikersinstellingen();
    settings.setValue(kDuifkOptie, aan);
}
