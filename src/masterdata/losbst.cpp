/*
 * Manages releases and the files of their flights: starting a new row, deleting a release with its
 * flight files in the mode folders, and importing releases from clock files. ImporteerLossing
 * reads the lines and hands a record-0 line to neemRecordOver, which fills the release row and,
 * through ZoekLosplaats, finds or adds the release site; ImporteerLossing then posts the release.
 * Both tables belong to the data module, so their position and edit state are shared with its
 * other users, and an import changes both in a single transaction.
 */
#include "masterdata/losbst.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "masterdata/ondlospl.h"
#include "udp/tudp.h"
#include "udp/udplayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool inBewerking(const Table &t)
{
    return t.state() == Table::State::Edit || t.state() == Table::State::Insert;
}

// A coordinate of a release record: its first six characters, a number when
// they are one. Five digits and a blank are the number of those five digits.
int Coordinaatgetal(const QString &veld)
{
    QString tekst = veld.left(6);
    if (!tekst.trimmed().isEmpty() && tekst.size() == 6 && tekst[5] == QLatin1Char(' '))
        tekst = QLatin1Char('0') + tekst.left(5);
    // A text that is no number gives no value here and counts 0. "12345 " has become "012345" by
    // now and gives 12345; "123456" goes in unchanged.
    return StriktGetal(tekst).value_or(0);
}

} // namespace

// Leaves the row in insert state with its defaults set; the caller fills in the rest and posts or
// cancels.
void Lossingenbeheer::Toevoegen()
{
    Table &t = m_dm.tbLossingen;
    t.ensureOpen();
    t.insert();
    t.field(QStringLiteral("Prijsverhouding")).setAsInteger(3);
    t.field(QStringLiteral("LossingsSoort")).setAsInteger(0);
}

void Lossingenbeheer::BereidBewerkenVoor()
{
    Table &t = m_dm.tbLossingen;
    if (!t.hasRow() || t.integer(QStringLiteral("LossingsSoort")) != 0)
        return;
    t.edit();
    t.field(QStringLiteral("LossingsSoort")).setAsInteger(0);
    t.post();
}

QStringList Lossingenbeheer::Datamappen()
{
    // A mode folder may exist in another spelling ("Data/inkorf"): its files
    // go as well.
    QStringList mappen;
    for (const char *letter : {"V", "A", "B", "C", "D", "N", "Z", "S"}) {
        const QString map = Hoofd::Datamap(QString::fromLatin1(letter));
        mappen << (map == FileNames::DataFolder ? map
                                                : resolveIgnoringCase(FileNames::DataFolder, QFileInfo(map).fileName()));
    }
    return mappen;
}

void Lossingenbeheer::VerwijderVluchtbestanden(const QString &vluchtcode, const QString &map)
{
    // A code that is no flight code names no file: the row goes alone.
    if (!isValidStoredValue(StoredField::Vluchtcode, vluchtcode))
        return;
    QStringList namen;
    for (const char *voorvoegsel : {"qxdn", "qxpt", "qxdk", "qxtx", "qxpl"})
        namen << fileNameFrom({QString::fromLatin1(voorvoegsel), {StoredField::Vluchtcode, vluchtcode}});
    // Every spelling of the name goes: the other subsystems write these files
    // with capitals, older versions did not.
    const QDir dir(map);
    // The listing is complete before the first removal, so deleting files does not disturb the
    // walk.
    for (const QString &naam : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        for (const QString &gezocht : namen) {
            if (sameFileName(naam, gezocht)) {
                QFile::remove(dir.filePath(naam));
                break;
            }
        }
    }
}

bool Lossingenbeheer::Verwijder()
{
    Table &t = m_dm.tbLossingen;
    if (!t.isOpen() || !t.hasRow())
        return false;
    // Code and title are taken before the deletion, since afterwards the table no longer stands on
    // this row while the code is still needed for the files.
    const QString code = t.str(QStringLiteral("Vluchtcode"));
    const QString titel = QStringLiteral("Lossing ") + code + QLatin1Char(' ') + t.str(QStringLiteral("Losplaats")) +
                          QLatin1Char(' ') + t.str(QStringLiteral("LosDag")) + QLatin1Char('-') +
                          t.str(QStringLiteral("LosMaand")) + QLatin1Char('-') + t.str(QStringLiteral("LosJaar"));
    if (m_msg.ask(QStringLiteral("Vlucht verwijderen (in alle aanwezige modules)?"), titel, MessageService::Kind::Question,
                  MessageService::Yes | MessageService::No, MessageService::No) != MessageService::Yes)
        return false;
    t.del();
    for (const QString &map : Datamappen())
        if (QFileInfo(map).isDir())
            VerwijderVluchtbestanden(code, map);
    return true;
}

// Compares without regard to case or to blanks after the given name, walking the table from the
// start. On a match naam is replaced by the stored spelling, so that the release refers to the
// site exactly as it is stored; otherwise naam stays as given. The site table ends on its first
// row either way.
bool Lossingenbeheer::ZoekLosplaats(QString &naam)
{
    Table &sites = m_dm.tbLosplaatsen;
    sites.ensureOpen();
    const QString gezocht = ZonderSlotspaties(naam).toUpper();
    bool gevonden = false;
    for (sites.first(); !sites.eof(); sites.next()) {
        const QString opgeslagen = sites.str(QStringLiteral("Losplaats"));
        if (opgeslagen.toUpper() == gezocht) {
            naam = opgeslagen;
            gevonden = true;
            break;
        }
    }
    sites.first();
    return gevonden;
}

// Fills a release row from one record-0 line and leaves it in edit or insert state for
// ImporteerLossing to post. False means that the user kept the existing release; that answer comes
// before edit(), so no change is pending then.
bool Lossingenbeheer::neemRecordOver(const QString &regel, const QString &vluchtcode, bool oudFormaat, Variant variant)
{
    const UdpLayout::Record &layout = oudFormaat ? *UdpLayout::LeesLayout(QLatin1Char('0'), u"00") : UdpLayout::Record0();
    auto lees = [&](const char *veld) { return UdpLayout::Lees(layout.veld(QString::fromLatin1(veld)), regel); };

    TUdp::EisVluchtcode(vluchtcode);

    Table &t = m_dm.tbLossingen;
    if (t.findKey({vluchtcode})) {
        if (variant == Variant::UitMenu &&
            m_msg.ask(QStringLiteral("Lossing overschrijven?"),
                      QStringLiteral("Vluchtcode ") + vluchtcode + QStringLiteral(" bestaat al!"),
                      MessageService::Kind::Question, MessageService::Yes | MessageService::No,
                      MessageService::No) != MessageService::Yes)
            return false;
        t.edit();
    } else {
        t.insert();
        t.setValue(QStringLiteral("Vluchtcode"), vluchtcode);
        t.field(QStringLiteral("Prijsverhouding")).setAsInteger(3);
    }

    // Padded to six so that the parts can be cut at fixed places: "140624" gives day 14, month 06
    // and year 2024.
    QString datum = lees("Losdatum").leftJustified(6, QLatin1Char(' '));
    // A file made before the release has "000000"; its release is left
    // without a date rather than the 0th of month 0 of 2000.
    if (datum == QLatin1String("000000"))
        datum = QString(6, QLatin1Char(' '));
    const QString tijd = lees("Lostijd");
    t.setValue(QStringLiteral("LosJaar"), QStringLiteral("20") + datum.mid(4, 2));
    t.setValue(QStringLiteral("LosMaand"), datum.mid(2, 2));
    t.setValue(QStringLiteral("LosDag"), datum.mid(0, 2));
    t.setValue(QStringLiteral("LosUur"), tijd.mid(0, 2));
    t.setValue(QStringLiteral("LosMinuut"), tijd.mid(2, 2));

    QString naam = lees("Losplaatsnaam");
    // A site already known keeps its stored coordinates; those of the record are used just for a
    // new site.
    if (!ZoekLosplaats(naam)) {
        Table &sites = m_dm.tbLosplaatsen;
        sites.insert();
        sites.setValue(QStringLiteral("Losplaats"), naam);
        sites.field(QStringLiteral("XCoord")).setAsInteger(Coordinaatgetal(lees("LosplaatsX")));
        sites.field(QStringLiteral("YCoord")).setAsInteger(Coordinaatgetal(lees("LosplaatsY")));
        // From the old layout just X and Y are read, so such a site gets a plus sign and no
        // latitude or longitude.
        if (oudFormaat) {
            sites.setValue(QStringLiteral("LongitudePlusMin"), QStringLiteral("+"));
        } else {
            const QString longitude = lees("LosplaatsLongitude");
            sites.setValue(QStringLiteral("Latitude"), UdpLayout::CoordinaatUit(lees("LosplaatsLatitude")));
            sites.setValue(QStringLiteral("Longitude"), UdpLayout::CoordinaatUit(longitude));
            sites.setValue(QStringLiteral("LongitudePlusMin"),
                           longitude.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QStringLiteral("+"));
            sites.setValue(QStringLiteral("Losplaatscode"), lees("Losplaatscode"));
        }
        sites.field(QStringLiteral("OpAfstandenkaart")).setAsBoolean(true);
        // Posted at once, so a later record in the same file finds this site instead of adding it
        // again.
        sites.post();
    }
    t.setValue(QStringLiteral("Losplaats"), naam);
    return true;
}

void Lossingenbeheer::ImporteerLossing(const QString &bestand, int variant)
{
    Table &t = m_dm.tbLossingen;
    Table &sites = m_dm.tbLosplaatsen;
    t.ensureOpen();
    sites.ensureOpen();
    const QStringList regels = readLines(bestand);

    try {
        // Declared inside the try block, so on a failure it is rolled back before the handler
        // cancels the open rows.
        TableTransaction transactie{&t, &sites};
        for (const QString &regel : std::as_const(regels)) {
            if (!regel.startsWith(QLatin1Char('0')))
                continue;
            static const UdpLayout::Veld &formaatcode = UdpLayout::Record0().veld(u"Formaatcode");
            const bool huidig = UdpLayout::Lees(formaatcode, regel) == formaatcode.vast;
            bool verder = true;
            // Variant 1 takes the code from the file name and stops after the first record 0.
            // Otherwise the code comes from the record itself, as characters two to four of its
            // field ("AU01" gives "U01"), and a line in the old format is passed over.
            if (variant == 1) {
                const QString code = huidig ? GetBestandsnaam(bestand).mid(1, 3) : bestand.right(3);
                neemRecordOver(regel, code.toUpper(), !huidig, Variant::UitImport);
                verder = false;
            } else if (huidig) {
                const QString code = UdpLayout::Lees(UdpLayout::Record0().veld(u"UDPNaam"), regel).mid(1, 3);
                verder = neemRecordOver(regel, code.toUpper(), false, Variant::UitMenu);
            }
            // After a refusal neemRecordOver has opened no row, so there is nothing of it to post;
            // the loop then stops, and releases taken from earlier lines are still committed.
            if (inBewerking(t))
                t.post();
            if (!verder)
                break;
        }
        transactie.commit();
    } catch (...) {
        t.cancel();
        sites.cancel();
        sites.first();
        throw;
    }
    sites.first();
}
