#include "overviews/handpunten.h"

#include "base/cp1252.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "base/lidnummer.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "frame/appcontext.h"
#include "frame/datmod.h"
#include "frame/hoofd.h"
#include "results/puntenregel.h"
#include "results/uitslagpunten.h"
#include "udp/tudp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kLidnummer = QStringLiteral("Lidnummer");
const QString kOnaangewezen = QStringLiteral("Onaangewezen");
const QString kAangewezen = QStringLiteral("Aangewezen");
const QString kKeizer = QStringLiteral("Keizer");

// Appends a value of tenths in its field of the points line. The grid keeps
// the points below 99999.9, so a value that does not fit is a fault of ours.
void voegPuntenToe(QString &regel, const Puntenregel::PuntenVeld &veld, qint64 tienden)
{
    if (!Puntenregel::VoegToe(regel, veld, tienden))
        throw KorvelError(QStringLiteral("De punten %1 passen niet in %2 posities.")
                              .arg(double(tienden) / 10, 0, 'f', 1)
                              .arg(veld.breedte));
}

// The release row of the flight put in editing with its description (added
// when the code has none); not posted. A description that the table refuses
// throws, with the row cancelled.
void zetLossing(Table &lossingen, const QString &vluchtcode, const QString &omschrijving)
{
    lossingen.ensureOpen();
    if (lossingen.findKey({vluchtcode})) {
        lossingen.edit();
    } else {
        lossingen.insert();
        lossingen.setValue(QStringLiteral("Vluchtcode"), vluchtcode);
    }
    try {
        lossingen.setValue(QStringLiteral("Losplaats"), omschrijving);
    } catch (...) {
        lossingen.cancel();
        throw;
    }
}

// The names of a flight's files: its code becomes part of each.
QString bestand(const QString &prefix, const QString &vluchtcode)
{
    return fileNameFrom({prefix, {StoredField::Vluchtcode, vluchtcode}});
}

// The files of the set of a flight's hand-given points.
QStringList setLeden(const QString &vluchtcode)
{
    return {bestand(FileNames::LidPuntenPrefix, vluchtcode), bestand(FileNames::LossingNotitiePrefix, vluchtcode)};
}

// A row that cannot be written now (its file in use) is not left in editing:
// the note in the folder writes it at the next MaakHeel.
void postOfAnnuleer(Table &lossingen)
{
    try {
        lossingen.post();
    } catch (...) {
        lossingen.cancel();
        throw;
    }
}

} // namespace

void HandmatigePunten::Activeer()
{
    Table &t = m_ctx.dm.tbPunten;
    t.close();
    t.create(true);
    m_geladen.clear();
    m_omschrijving.clear();
    m_datamap = Hoofd::Datamap(m_ctx.hoofd.GetGroep());
    // A save cut off before its release row was written: the flight may be
    // missing from the flight selector until the row is there.
    const QStringList filters{FileNames::HandpuntenSetPrefix + QLatin1Char('*'),
                              FileNames::LossingNotitiePrefix + QLatin1Char('*')};
    for (const QString &naam :
         QDir(m_datamap).entryList(filters, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive)) {
        const QString &prefix = naam.startsWith(FileNames::HandpuntenSetPrefix) ? FileNames::HandpuntenSetPrefix
                                                                                : FileNames::LossingNotitiePrefix;
        const QString code = naam.mid(prefix.size());
        // Temporary files of a set carry a dot: a set never decided.
        if (!code.contains(QLatin1Char('.')) && TUdp::IsGeldigeVluchtcode(code))
            MaakHeel(m_ctx.dm, m_datamap, code);
    }
}

void HandmatigePunten::MaakHeel(TDM &dm, const QString &datamap, const QString &vluchtcode)
{
    // The file may also be a computed result's, of a code once raced.
    PuntenTelling::MaakBestandenHeel(datamap, vluchtcode);
    FileSet::complete(datamap, bestand(FileNames::HandpuntenSetPrefix, vluchtcode), setLeden(vluchtcode));
    // The note is this program's own, under its own name: no look through
    // the folder for it at every flight of a standing.
    const QString notitie = QDir(datamap).filePath(bestand(FileNames::LossingNotitiePrefix, vluchtcode));
    if (!QFileInfo::exists(notitie))
        return;
    const QString omschrijving = QString::fromUtf8(readBytes(notitie));
    if (!lineTextRefusal(QStringLiteral("Losplaats"), omschrijving).isEmpty()) {
        // Not a description this program wrote: the row stays as it is.
        QFile::remove(notitie);
        return;
    }
    Table &lossingen = dm.tbLossingen;
    zetLossing(lossingen, vluchtcode, omschrijving);
    postOfAnnuleer(lossingen);
    QFile::remove(notitie);
}

bool HandmatigePunten::IsOpen() const
{
    return m_ctx.dm.tbPunten.isOpen();
}

bool HandmatigePunten::IsFictief(const QString &losdatum) const
{
    if (losdatum.size() < 3)
        return true;
    m_ctx.msg.showMessage(QStringLiteral("Deze vluchtcode wordt voor een echte vlucht gebruikt!"));
    return false;
}

void HandmatigePunten::opnieuw()
{
    Table &t = m_ctx.dm.tbPunten;
    t.close();
    t.create(true);
    t.open();
}

void HandmatigePunten::LaadPunten(const QString &vluchtcode, const QString &omschrijving)
{
    if (vluchtcode.size() < 2)
        return;
    // A code that is no flight code is refused before the table of the
    // flight shown is emptied.
    const QString naam = bestand(FileNames::LidPuntenPrefix, vluchtcode);
    opnieuw();
    Table &t = m_ctx.dm.tbPunten;
    MaakHeel(m_ctx.dm, m_datamap, vluchtcode);
    const QString pad = findIgnoringCase(m_datamap, naam);
    if (!pad.isEmpty()) {
        auto getal = [](const QString &regel, Puntenregel::Waarde w) {
            const QStringView deel = Puntenregel::Lees(regel, Puntenregel::Waardeveld(w));
            return IsNumeriek(deel) ? deel.toInt() / 10.0 : 0.0;
        };
        TableTransaction tx{&t};
        for (const QString &regel : readLines(pad)) {
            const QString lidnummer =
                Puntenregel::Lees(regel, Puntenregel::kLidregel[Puntenregel::Lidregel::Sleutel]).toString();
            // A member twice in a file keeps his first line.
            if (t.hasKey({lidnummer}))
                continue;
            t.insert();
            t.setValue(kLidnummer, lidnummer);
            t.setValue(kOnaangewezen, getal(regel, Puntenregel::Waarde::Onaangewezen));
            t.setValue(kAangewezen, getal(regel, Puntenregel::Waarde::Aangewezen));
            t.setValue(kKeizer, getal(regel, Puntenregel::Waarde::Samen));
            t.post();
        }
        tx.commit();
        t.first();
    }
    m_geladen = rijen();
    m_omschrijving = omschrijving;
}

void HandmatigePunten::NieuweVlucht(const QString &omschrijving)
{
    opnieuw();
    m_geladen.clear();
    m_omschrijving = omschrijving;
}

QList<HandmatigePunten::Rij> HandmatigePunten::rijen()
{
    QList<Rij> uit;
    Table &t = m_ctx.dm.tbPunten;
    if (!t.isOpen())
        return uit;
    const Table::Bookmark hier = t.bookmark();
    for (t.first(); !t.eof(); t.next())
        uit.append({t.str(kLidnummer), t.number(kOnaangewezen), t.number(kAangewezen)});
    if (hier.valid)
        t.gotoBookmark(hier);
    return uit;
}

bool HandmatigePunten::IsGewijzigd(const QString &omschrijving)
{
    Table &t = m_ctx.dm.tbPunten;
    if (!t.isOpen())
        return false;
    if (t.state() == Table::State::Edit || t.state() == Table::State::Insert)
        t.post();
    return omschrijving != m_omschrijving || rijen() != m_geladen;
}

QString HandmatigePunten::ControleerNieuweCode(const QString &invoer)
{
    if (invoer.size() < 2) {
        m_ctx.msg.showMessage(QStringLiteral("Ongeldige vluchtcode"));
        return {};
    }
    QString code = invoer.toUpper();
    if (code.size() == 2)
        code = code.left(1) + QLatin1Char('0') + code.mid(1);
    if (!TUdp::IsGeldigeVluchtcode(code)) {
        m_ctx.msg.showMessage(QStringLiteral("Ongeldige vluchtcode"));
        return {};
    }
    Table &lossingen = m_ctx.dm.tbLossingen;
    lossingen.ensureOpen();
    if (lossingen.hasKey({code})) {
        m_ctx.msg.showMessage(QStringLiteral("Deze vlucht bestaat reeds!!"));
        return {};
    }
    return code;
}

bool HandmatigePunten::VoegLidToe(const QString &lidnummer)
{
    Table &t = m_ctx.dm.tbPunten;
    if (!t.isOpen())
        return false;
    if (t.hasKey({lidnummer})) {
        m_ctx.msg.showMessage(QStringLiteral("Lidnummer bestaat al"));
        return false;
    }
    t.insert();
    t.setValue(kLidnummer, lidnummer);
    t.setValue(kOnaangewezen, 0.0);
    t.setValue(kAangewezen, 0.0);
    t.setValue(kKeizer, 0.0);
    t.post();
    return true;
}

bool HandmatigePunten::VerwijderLid()
{
    Table &t = m_ctx.dm.tbPunten;
    if (!t.isOpen() || !t.hasRow())
        return false;
    if (m_ctx.msg.ask(QStringLiteral("Punten voor lidnummer ") + t.str(kLidnummer) + QStringLiteral(" verwijderen?"),
                      QStringLiteral("Regel verwijderen?"), MessageService::Kind::Plain,
                      MessageService::Yes | MessageService::No) != MessageService::Yes)
        return false;
    t.del();
    return true;
}

bool HandmatigePunten::IsLid(const QString &lidnummer)
{
    Table &leden = m_ctx.dm.tbLeden;
    leden.ensureOpen();
    const Lidnummer lid = Lidnummer::Uit(lidnummer);
    return leden.hasKey({lid.vernr, lid.lidnr});
}

int HandmatigePunten::TiendenGetal(double punten)
{
    // Through the decimal text, so that 0.7 (0.69999... as a double) gives 7.
    const QString tekst = QString::number(punten, 'f', 6);
    const qsizetype punt = tekst.indexOf(QLatin1Char('.'));
    return tekst.left(punt).toInt() * 10 + (tekst.at(punt + 1).unicode() - '0');
}

QString HandmatigePunten::Tienden(double punten)
{
    QString tekst;
    voegPuntenToe(tekst, Puntenregel::Waardeveld(Puntenregel::Waarde::Onaangewezen), TiendenGetal(punten));
    return tekst;
}

void HandmatigePunten::BewaarPunten(const QString &vluchtcode, const QString &omschrijving)
{
    Table &t = m_ctx.dm.tbPunten;
    if (vluchtcode.size() > 1) {
        MaakHeel(m_ctx.dm, m_datamap, vluchtcode);
        FileSet set(m_datamap, bestand(FileNames::HandpuntenSetPrefix, vluchtcode), setLeden(vluchtcode));
        if (t.isOpen()) {
            if (t.state() == Table::State::Edit || t.state() == Table::State::Insert)
                t.post();
            QStringList regels;
            for (t.first(); !t.eof(); t.next()) {
                const QString lidnummer = t.str(kLidnummer);
                if (lidnummer.size() != Puntenregel::SleutelBreedte || !IsLid(lidnummer))
                    continue;
                const int onaangewezen = TiendenGetal(t.number(kOnaangewezen));
                const int aangewezen = TiendenGetal(t.number(kAangewezen));
                namespace L = Puntenregel::Lidregel;
                using Puntenregel::kLidregel;
                QString regel;
                Puntenregel::VoegToe(regel, kLidregel[L::Sleutel], lidnummer);
                voegPuntenToe(regel, kLidregel[L::Onaangewezen], onaangewezen);
                voegPuntenToe(regel, kLidregel[L::Aangewezen], aangewezen);
                voegPuntenToe(regel, kLidregel[L::Samen], onaangewezen + aangewezen);
                regels << regel;
            }
            set.write(bestand(FileNames::LidPuntenPrefix, vluchtcode), regels);
        }
        const QString notitie = bestand(FileNames::LossingNotitiePrefix, vluchtcode);
        set.writeBytes(notitie, omschrijving.toUtf8());

        // The row is checked before the set is decided, and written once it is.
        Table &lossingen = m_ctx.dm.tbLossingen;
        zetLossing(lossingen, vluchtcode, omschrijving);
        try {
            set.commit();
        } catch (...) {
            lossingen.cancel();
            throw;
        }
        postOfAnnuleer(lossingen);
        QFile::remove(QDir(m_datamap).filePath(notitie));
    }
    t.close();
    m_geladen.clear();
    m_omschrijving.clear();
}

void HandmatigePunten::Annuleer()
{
    Table &t = m_ctx.dm.tbPunten;
    if (t.state() == Table::State::Edit || t.state() == Table::State::Insert)
        t.cancel();
    t.close();
    m_geladen.clear();
}
