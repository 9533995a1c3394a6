// The reader of the clock-file engine: InitLezen, LeesUDP and the readers of
// the record types 0 to 4 and the closing record.
#include "udp/verutil.h"

#include "app/appcontext.h"
#include "base/cp1252.h"
#include "app/datmod.h"
#include "base/errors.h"
#include "base/filenames.h"
#include "app/hoofd.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "base/verutil2.h"
#include "udp/udpintern.h"
#include "udp/udplayout.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

using UdpLayout::Record;
using UdpLayout::Veld;

const QString kCrcTitel = QStringLiteral("Regelnummers met onjuiste CRC-code:");
const QString kOudFormaat = QStringLiteral("99");
const QString kNieuwFormaat = QStringLiteral("04");
const QString kOudeVersie = QStringLiteral("00");

// A number in a line that the system's strict conversion refuses: the read
// is abandoned at that line.
class OngeldigGetal : public KorvelError
{
public:
    OngeldigGetal(const QString &veld, const QString &tekst)
        : KorvelError(QStringLiteral("%1 \"%2\" is geen geldig getal").arg(veld, tekst))
    {
    }
};

// The field of a version's layout in the line; no value when the version
// does not carry it.
std::optional<QString> neem(const Record &layout, QStringView naam, const QString &regel)
{
    if (!layout.heeftVeld(naam))
        return std::nullopt;
    return UdpLayout::Lees(layout.veld(naam), regel);
}

QString lees(const Record &layout, QStringView naam, const QString &regel)
{
    return UdpLayout::Lees(layout.veld(naam), regel);
}

// The line without its last 8 characters (its check field).
QString zonderControleveld(const QString &regel)
{
    return regel.left(qMax<qsizetype>(0, regel.size() - UdpLayout::kControleveldBreedte));
}

// The strict 64-bit conversion of a control total: leading blanks, a sign,
// digits and nothing after them.
qint64 striktGetal64(const QString &tekst, const QString &veld)
{
    qsizetype i = 0;
    while (i < tekst.size() && tekst[i] == QLatin1Char(' '))
        ++i;
    const QString rest = tekst.mid(i);
    const QStringView cijfers = rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'))
                                    ? QStringView(rest).mid(1)
                                    : QStringView(rest);
    bool ok = IsNumeriek(cijfers);
    const qint64 waarde = ok ? rest.toLongLong(&ok) : 0;
    if (!ok)
        throw OngeldigGetal(veld, tekst);
    return waarde;
}

// The record types that a version's fields are summed by in the old format,
// as numbers; the pigeon's ring prefix and number count as one field.
const QList<QStringList> &oudeControlevelden()
{
    static const QList<QStringList> velden = {
        {"Recordsoort", "Losdatum", "Lostijd", "Losplaatscode", "LosplaatsX", "LosplaatsY"},
        {"Recordsoort", "Inkorfcentrum", "Lidnummer", "XCoord", "YCoord", "ZondagSpeler", "Mee", "Invliegduiven"},
        {"Recordsoort", "Inkorfcentrum", "Lidnummer", "Niveau", "Uitslagen", "Mee"},
        {"Recordsoort", "Inkorfcentrum", "Lidnummer", "Kloknummer", "MKAanslagdag", "MKAanslagtijd",
         "LKAanslagdag", "LKAanslagtijd", "MKAfslagdag", "MKAfslagtijd", "LKAfslagdag", "LKAfslagtijd"},
        {"Recordsoort", "Inkorfcentrum", "Lidnummer", "RingJaar", "RingVoorloop+RingNummer", "Getekende", "Gummi1",
         "Gummi2", "Kloknummer", "Vaknummer", "Aankomstdag", "Aankomsttijd"},
    };
    return velden;
}

double oudeControlesom(int soort, const QString &regel)
{
    const Record &layout = *UdpLayout::LeesLayout(QChar(u'0' + soort), kOudeVersie);
    double som = 0;
    for (const QString &naam : oudeControlevelden()[soort]) {
        QString tekst;
        if (naam == QLatin1String("RingVoorloop+RingNummer")) {
            // The ring counts as one number, every blank in it read as "0".
            tekst = lees(layout, u"RingVoorloop", regel) + lees(layout, u"RingNummer", regel);
            tekst.replace(QLatin1Char(' '), QLatin1Char('0'));
        } else {
            tekst = lees(layout, naam, regel);
        }
        som += TUdp::NumeriekeWaarde(tekst, naam);
    }
    return som;
}

int alsGetal(const QString &tekst, int standaard = 0)
{
    return StriktGetal(tekst).value_or(standaard);
}


} // namespace

namespace UdpIntern {

QStringList SplitsRegels(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QString tekst = decodeCp1252(nul >= 0 ? bytes.left(nul) : bytes);
    QStringList regels;
    qsizetype begin = 0;
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tekst[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        regels.append(tekst.mid(begin, i - begin));
        if (c == QLatin1Char('\r') && i + 1 < n && tekst[i + 1] == QLatin1Char('\n'))
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        regels.append(tekst.mid(begin));
    return regels;
}

QStringList LeesRegels(const QString &pad)
{
    return SplitsRegels(readBytes(pad));
}

} // namespace UdpIntern

// ---- The object ----------------------------------------------------------------

TUdp::TUdp(MessageService &messages, TDM &dm, const Hoofd &hoofd)
    : m_msg(messages), m_dm(dm), m_hoofd(hoofd), m_klok([] { return QDateTime::currentDateTime(); })
{
}

TUdp::TUdp(AppContext &context) : TUdp(context.msg, context.dm, context.hoofd) {}

QString TUdp::inProgrammamap(const QString &naam) const
{
    return QDir(m_hoofd.GetProgrammamap()).filePath(naam);
}

QString TUdp::vluchtVan(const QString &vluchtcode) const
{
    if (vluchtcode.isEmpty())
        return QString();
    return m_hoofd.GetGroep() + QLatin1Char('/') + vluchtcode.toUpper();
}

void TUdp::RestLijst::voegToe(const QString &regel)
{
    m_regels.try_emplace(regel.toCaseFolded(), regel);
}

QStringList TUdp::RestLijst::regels() const
{
    QStringList out;
    out.reserve(qsizetype(m_regels.size()));
    for (const auto &[sleutel, regel] : m_regels)
        out.append(regel);
    return out;
}

QString VluchtcodeUitNaam(const QString &bestandsnaam)
{
    const QString naam = QFileInfo(bestandsnaam).fileName();
    const QString prefix = FileNames::VluchtbestandPrefix;
    if (naam.size() == prefix.size() + 3 && naam.startsWith(prefix, Qt::CaseInsensitive))
        return naam.mid(prefix.size()).toUpper();
    const bool udpNaam = naam.size() == 12 && naam.endsWith(QStringLiteral(".UDP"), Qt::CaseInsensitive);
    const QChar soort = naam.isEmpty() ? QChar() : naam[0].toUpper();
    if (udpNaam && (soort == QLatin1Char('D') || soort == QLatin1Char('W')))
        return naam.mid(1, 3).toUpper();
    return QString();
}

// ---- InitLezen -------------------------------------------------------------------

void TUdp::InitLezen()
{
    Bulk bulk(*this);
    for (Table *t : {&m_dm.tbUDP1, &m_dm.tbUDP2, &m_dm.tbUDP3, &m_dm.tbUDP4}) {
        if (t->isOpen())
            t->close();
        if (t->exists())
            t->emptyTable();
        else
            t->create(true);
        t->open();
    }
    for (DataSource *ds : {&m_dm.dsUDP1, &m_dm.dsUDP2, &m_dm.dsUDP3, &m_dm.dsUDP4})
        ds->setEnabled(false);
    m_restRegels.wis();
    m_restVlucht.clear();
    m_crcLog = QStringList{kCrcTitel};
}

// ---- LeesUDP ---------------------------------------------------------------------

bool TUdp::LeesUDP(const QString &pad)
{
    Bulk bulk(*this);
    m_foutLijst.clear();
    writeLines(inProgrammamap(FileNames::Foutlst), m_foutLijst);
    const QString bestandsnaam = QFileInfo(pad).fileName();
    m_bestandssoort = bestandsnaam.left(1).toUpper();
    m_formaat.clear();
    m_versie0.clear();
    m_versie1.clear();
    m_versie2.clear();
    m_versie3.clear();
    m_versie4.clear();
    m_versie9.clear();
    for (double &c : m_controle)
        c = 0;
    m_inkorfcontrole = 0;
    m_aantalRecords = 0;
    m_aantalCRCFouten = 0;
    m_eigenVereniging = m_hoofd.GetVerenigingsnummer();
    m_sluitrecordGezien = false;

    const QStringList regels = UdpIntern::LeesRegels(pad);

    TDM &dm = m_dm;
    UdpIntern::OpenAlle({&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4});
    // Lookups must see the rows of every participant, not only the current
    // one's, also when a caller merges a file without InitLezen.
    UdpIntern::DataSourceStand bronnen({&dm.dsUDP1, &dm.dsUDP2, &dm.dsUDP3, &dm.dsUDP4}, false);

    // An abandoned read leaves the engine as it was before it.
    const RestLijst restVoor = m_restRegels;
    const QString restVluchtVoor = m_restVlucht;
    const Record0Gegevens rec0Voor = m_rec0;
    const QStringList crcLogVoor = m_crcLog;
    const auto herstel = [&] {
        m_restRegels = restVoor;
        m_restVlucht = restVluchtVoor;
        m_rec0 = rec0Voor;
        m_crcLog = crcLogVoor;
    };
    const bool eersteLezing = m_restVlucht.isEmpty();
    if (eersteLezing)
        m_restVlucht = vluchtVan(VluchtcodeUitNaam(bestandsnaam));

    std::optional<TableTransaction> transactie;
    transactie.emplace(QList<Table *>{&dm.tbUDP1, &dm.tbUDP2, &dm.tbUDP3, &dm.tbUDP4});
    int n = 0;
    QString afbreekreden;
    try {
        for (const QString &regel : regels) {
            ++n;
            const QString controleveld = UdpLayout::Controleveld(regel);
            if (BerekenCRC(UdpLayout::Datadeel(regel), m_msg) != controleveld) {
                m_crcLog.append(QString::number(n));
                ++m_aantalCRCFouten;
            }
            if (regel.isEmpty())
                continue;
            const QChar soort = regel[0];
            switch (soort.unicode()) {
            case '0':
                LeesRecord0(regel, n);
                break;
            case '1':
            case '2':
            case '3':
            case '4': {
                telRecord(regel);
                const QString club = lees(formaatLayout(soort), u"Lidnummer", regel).left(4);
                if (club != m_eigenVereniging && !m_hoofd.IsVerenigingVanGroep(club))
                    break;
                switch (soort.unicode()) {
                case '1': LeesRecord1(regel, n); break;
                case '2': LeesRecord2(regel, n); break;
                case '3': LeesRecord3(regel, n); break;
                default: LeesRecord4(regel, n); break;
                }
                break;
            }
            case '9':
                LeesSluitrecord(regel, n);
                m_sluitrecordGezien = true;
                break;
            case '5':
            case '6':
            case '8':
                m_restRegels.voegToe(regel);
                break;
            case '7':
                // The program's own record 7 is built anew by every write.
                if (!regel.startsWith(QLatin1String("701C0101KR")) && !regel.startsWith(QLatin1String("702C0101KR")))
                    m_restRegels.voegToe(regel);
                break;
            default:
                m_msg.showMessage(QStringLiteral("Regel %1: Ongeldige recordsoort %2%3")
                                      .arg(n)
                                      .arg(soort)
                                      .arg(soort == QLatin1Char(' ') ? QStringLiteral("  (spatie)") : QString()));
                break;
            }
        }
    } catch (const KorvelError &e) {
        afbreekreden = e.message();
    }

    if (!afbreekreden.isEmpty()) {
        transactie.reset(); // rolls the tables back
        herstel();
        m_status = QStringLiteral("Inlezen afgebroken in regel %1: %2. Het bestand is niet ingelezen.")
                       .arg(n)
                       .arg(afbreekreden);
        m_foutLijst.append(m_status);
        schrijfLeesBestanden();
        return false;
    }

    if (eersteLezing && m_restVlucht.isEmpty())
        m_restVlucht = vluchtVan(VluchtcodeUitNaam(m_rec0.UDPNaam.trimmed()));
    if (!m_sluitrecordGezien)
        m_status = QStringLiteral("Geen sluitrecord gevonden!");
    try {
        schrijfLeesBestanden();
        transactie->commit();
    } catch (const KorvelError &e) {
        // Nothing was stored: the files of the read say so, as after an
        // abandoned read, and the caller hears why.
        transactie.reset();
        herstel();
        m_status = e.message() + QStringLiteral(" Het bestand is niet ingelezen.");
        m_foutLijst = QStringList{m_status};
        try {
            schrijfLeesBestanden();
        } catch (const KorvelError &) {
        }
        throw;
    }
    return true;
}

const UdpLayout::Record &TUdp::formaatLayout(QChar soort) const
{
    return isOudFormaat() ? *UdpLayout::LeesLayout(soort, kOudeVersie) : *UdpLayout::RecordVoorSoort(soort);
}

const UdpLayout::Record *TUdp::leesLayout(QChar soort, const QString &versie, int n)
{
    const Record *layout = UdpLayout::LeesLayout(soort, versie);
    if (!layout)
        m_msg.showMessage(QStringLiteral("Onbekend versienummer voor UDP recordsoort %1\n\nin regel %2").arg(soort).arg(n));
    return layout;
}

QString TUdp::versieVan(const QString &regel) const
{
    return isOudFormaat() ? kOudeVersie : regel.mid(1, 2);
}

void TUdp::schrijfLeesBestanden()
{
    QStringList rest{RestKop() + m_restVlucht};
    rest += m_restRegels.regels();
    writeLines(inProgrammamap(FileNames::UdpRest), rest);
    writeLines(inProgrammamap(FileNames::CrcLog), m_crcLog);
    writeLines(inProgrammamap(FileNames::Foutlst), m_foutLijst);
}

// The record counter and the control total of a line of type 1 to 4; taken
// before the club filter, so the totals cover the lines of every club.
void TUdp::telRecord(const QString &regel)
{
    ++m_aantalRecords;
    const int soort = regel[0].digitValue();
    if (isOudFormaat()) {
        m_controle[soort] += oudeControlesom(soort, regel);
        return;
    }
    m_controle[soort] += Tekensom(regel);
    if (soort == 4)
        m_inkorfcontrole += Tekensom(QStringView(regel).left(UdpLayout::kInkorfcontroleLengte));
}

// ---- Record 0 --------------------------------------------------------------------

void TUdp::LeesRecord0(const QString &regel, int n)
{
    Q_UNUSED(n);
    m_rec0 = Record0Gegevens();
    ++m_aantalRecords;
    m_rec0.Formaatcode = regel.mid(1, 2);
    if (m_rec0.Formaatcode == QLatin1String("00")) {
        m_formaat = kNieuwFormaat;
        m_versie0 = regel.mid(3, 2);
    } else {
        m_formaat = kOudFormaat;
        m_versie0 = kOudeVersie;
    }
    const Record *layout = UdpLayout::LeesLayout(QLatin1Char('0'), m_versie0);
    if (!layout) {
        m_msg.showMessage(QStringLiteral("Onbekend versienummer voor UDP recordsoort 0"));
        return;
    }
    const auto veld = [&](QStringView naam) { return neem(*layout, naam, regel).value_or(QString()); };
    m_rec0.Losdatum = veld(u"Losdatum");
    m_rec0.Lostijd = veld(u"Lostijd");
    if (m_versie0 == QLatin1String("05")) {
        if (m_rec0.Losdatum == QLatin1String("000000"))
            m_rec0.Losdatum = QString(6, QLatin1Char(' '));
        if (m_rec0.Lostijd == QLatin1String("0000"))
            m_rec0.Lostijd = QString(4, QLatin1Char(' '));
    }
    m_rec0.Losplaatscode = veld(u"Losplaatscode");
    m_rec0.Losplaatsnaam = veld(u"Losplaatsnaam");
    m_rec0.Vrijetekst = veld(u"Vrijetekst");
    m_rec0.LosplaatsX = veld(u"LosplaatsX");
    m_rec0.LosplaatsY = veld(u"LosplaatsY");
    m_rec0.LosplaatsLatitude = veld(u"LosplaatsLatitude");
    m_rec0.LosplaatsLongitude = veld(u"LosplaatsLongitude");
    m_rec0.UDPNaam = veld(u"UDPNaam");
    m_rec0.Nulveld = veld(u"Nulveld");
    m_rec0.Verenigingsnummer = veld(u"Verenigingsnummer");
    m_rec0.Weer = veld(u"Weer");

    if (m_versie0 == kOudeVersie) {
        m_controle[0] += oudeControlesom(0, regel);
    } else {
        // Only the total sees the control characters replaced.
        QString kopie = regel;
        ControleerTekens(kopie, m_aantalRecords, m_msg);
        m_controle[0] += Tekensom(kopie);
    }
}

// ---- Record 1 --------------------------------------------------------------------

void TUdp::LeesRecord1(const QString &regel, int n)
{
    const Record &formaat = formaatLayout(QLatin1Char('1'));
    const QString lidnummer = lees(formaat, u"Lidnummer", regel);
    m_versie1 = versieVan(regel);
    const Record *layout = UdpLayout::LeesLayout(QLatin1Char('1'), m_versie1);
    if (!layout) {
        m_msg.showMessage(QStringLiteral("Onbekend versienummer voor UDP recordsoort 1: %1\n\nin regel %2")
                              .arg(m_versie1)
                              .arg(n));
        return;
    }
    const bool metControleveld = m_versie1 >= QLatin1String("02");
    const QString data = metControleveld ? zonderControleveld(regel) : regel;

    Table &t = m_dm.tbUDP1;
    if (t.findKey({lidnummer}))
        t.edit();
    else
        t.insert();
    const auto zet = [&](QStringView naam, const QString &tabelveld) {
        if (const std::optional<QString> w = neem(*layout, naam, data))
            t.setValue(tabelveld, *w);
    };
    for (const char *naam : {"Inkorfcentrum", "Lidnummer", "XCoord", "YCoord", "Latitude", "Longitude", "Naam",
                             "Adres", "Postcode", "Landcode", "Woonplaats", "Spelsoort", "Telefoon", "Email"})
        zet(QString::fromLatin1(naam), QString::fromLatin1(naam));
    // A W-file does not decide who plays on Sunday or flies in.
    if (!(metControleveld && isWBestand())) {
        zet(u"ZondagSpeler", QStringLiteral("ZondagSpeler"));
        zet(u"Invliegduiven", QStringLiteral("Invliegduiven"));
    }
    if (t.integer(QStringLiteral("Mee")) == 0) {
        if (const std::optional<QString> mee = neem(*layout, u"Mee", data)) {
            if (const std::optional<int> waarde = StriktGetal(*mee))
                t.setValue(QStringLiteral("Mee"), *waarde);
        }
    }
    for (const char *naam : {"Voorzitter", "Secretaris", "Penningmeester", "Overig"}) {
        if (const std::optional<QString> w = neem(*layout, QString::fromLatin1(naam), data))
            t.setValue(QString::fromLatin1(naam), *w == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (const std::optional<QString> w = neem(*layout, u"SpelerSoort", data)) {
        const bool geldig = *w == QLatin1String("1") || *w == QLatin1String("2") || *w == QLatin1String("3");
        t.setValue(QStringLiteral("SpelerSoort"), geldig ? *w : QStringLiteral(" "));
    }
    t.post();
}

// ---- Record 2 --------------------------------------------------------------------

void TUdp::LeesRecord2(const QString &regel, int n)
{
    const Record &formaat = formaatLayout(QLatin1Char('2'));
    const QString lidnummer = lees(formaat, u"Lidnummer", regel);
    const int niveau = alsGetal(lees(formaat, u"Niveau", regel));
    m_versie2 = versieVan(regel);
    const Record *layout = leesLayout(QLatin1Char('2'), m_versie2, n);
    if (!layout)
        return;
    const bool versie02 = m_versie2 == QLatin1String("02");
    const QString data = versie02 ? zonderControleveld(regel) : regel;

    Table &t = m_dm.tbUDP2;
    if (t.findKey({lidnummer, niveau}))
        t.edit();
    else
        t.insert();
    t.setValue(QStringLiteral("Inkorfcentrum"), lees(*layout, u"Inkorfcentrum", data));
    t.setValue(QStringLiteral("Lidnummer"), lees(*layout, u"Lidnummer", data));
    t.setValue(QStringLiteral("Niveau"), niveau);
    const QString mee = QStringLiteral("Mee");
    const QString uitslagen = QStringLiteral("Uitslagen");
    const QString foutPrefix = t.str(QStringLiteral("Lidnummer")) + QStringLiteral(" niv. ") + QString::number(niveau);

    if (!versie02) {
        if (t.integer(uitslagen) == 0)
            t.setValue(uitslagen, alsGetal(lees(*layout, u"Uitslagen", data)));
        if (t.integer(mee) == 0)
            t.setValue(mee, alsGetal(lees(*layout, u"Mee", data)));
        for (int i = 1; i <= 32; ++i) {
            const QString p = QStringLiteral("P%1").arg(i);
            if (t.integer(p) != 0)
                continue;
            if (const std::optional<int> waarde = StriktGetal(lees(*layout, p, data)))
                t.setValue(p, *waarde);
        }
        if (const std::optional<QString> bedrag = neem(*layout, u"Poulebedrag", data))
            t.setValue(QStringLiteral("Poulebedrag"), alsGetal(*bedrag));
        t.post();
        return;
    }

    if (t.integer(uitslagen) == 0 && !isWBestand())
        t.setValue(uitslagen, TekstNaarGetal(lees(*layout, u"Uitslagen", data)));
    if (t.integer(uitslagen) > 2)
        m_foutLijst.append(foutPrefix + QStringLiteral(": Aantal uitslagen is ") + t.str(uitslagen));
    if (t.integer(mee) == 0)
        t.setValue(mee, alsGetal(lees(*layout, u"Mee", data)));
    bool wijktAf = false;
    for (int i = 1; i <= 32; ++i) {
        const QString p = QStringLiteral("P%1").arg(i);
        const QString tekst = lees(*layout, p, data);
        const int waarde = IsNumeriek(tekst) ? tekst.toInt() : 0;
        if (isWBestand()) {
            // The poules are the club's business: a W-file never changes them.
            wijktAf = wijktAf || t.integer(p) != waarde;
        } else if (t.integer(p) == 0) {
            t.setValue(p, waarde);
        }
    }
    if (wijktAf)
        m_foutLijst.append(foutPrefix + QStringLiteral(": Poules in W-bestand wijken af! Wijzigingen niet overgenomen. "));
    t.setValue(QStringLiteral("Poulebedrag"), alsGetal(lees(*layout, u"Poulebedrag", data)));
    t.setValue(QStringLiteral("Spelverband"), lees(*layout, u"Spelverband", data));
    t.post();
}

// ---- Record 3 --------------------------------------------------------------------

void TUdp::LeesRecord3(const QString &regel, int n)
{
    const Record &formaat = formaatLayout(QLatin1Char('3'));
    const QString lidnummer = lees(formaat, u"Lidnummer", regel);
    const int kloknummer = alsGetal(lees(formaat, u"Kloknummer", regel));
    m_versie3 = versieVan(regel);
    const Record *layout = leesLayout(QLatin1Char('3'), m_versie3, n);
    if (!layout)
        return;
    // Versions 01 to 03 convert the clock type strictly; a bad one ends the
    // read before the row is touched.
    std::optional<int> kloktype;
    if (const std::optional<QString> tekst = neem(*layout, u"Kloktype", regel)) {
        if (m_versie3 >= QLatin1String("04")) {
            kloktype = TekstNaarGetal(*tekst);
        } else {
            kloktype = StriktGetal(*tekst);
            if (!kloktype)
                throw OngeldigGetal(QStringLiteral("Kloktype"), *tekst);
        }
    }

    Table &t = m_dm.tbUDP3;
    if (t.findKey({lidnummer, kloknummer}))
        t.edit();
    else
        t.insert();
    t.setValue(QStringLiteral("Kloknummer"), kloknummer);
    for (const char *naam : {"Inkorfcentrum", "Lidnummer", "MKAanslagdag", "MKAanslagtijd", "LKAanslagdag",
                             "LKAanslagtijd", "MKAfslagdag", "MKAfslagtijd", "LKAfslagdag", "LKAfslagtijd",
                             "SerienummerKlok", "GewijzigdSindsLezenEC", "ControlegetalEC"}) {
        if (const std::optional<QString> w = neem(*layout, QString::fromLatin1(naam), regel))
            t.setValue(QString::fromLatin1(naam), *w);
    }
    if (kloktype)
        t.setValue(QStringLiteral("Kloktype"), *kloktype);
    t.post(); // the data module drops a clock number outside 1 to 4
}

// ---- Record 4 --------------------------------------------------------------------

void TUdp::LeesRecord4(const QString &regel, int n)
{
    if (isWBestand())
        DuifBijwerken(regel, n);
    else
        DuifToevoegen(regel, n);
}

namespace {

// The arrival and compartment fields of a pigeon with their value rules,
// shared by the insert and the W-file merge.
void zetAankomst(Table &t, const Record &layout, const QString &data)
{
    if (const std::optional<QString> klok = neem(layout, u"Kloknummer", data))
        t.setValue(QStringLiteral("Kloknummer"), alsGetal(*klok));
    if (const std::optional<QString> vak = neem(layout, u"Vaknummer", data)) {
        const int waarde = alsGetal(*vak);
        t.setValue(QStringLiteral("Vaknummer"), waarde == 0 ? QVariant() : QVariant(waarde));
    }
    const std::optional<QString> dag = neem(layout, u"Aankomstdag", data);
    const std::optional<QString> tijd = neem(layout, u"Aankomsttijd", data);
    QString aankomstdag;
    if (dag) {
        aankomstdag = *dag == QLatin1String("0000") ? QString() : *dag;
        t.setValue(QStringLiteral("Aankomstdag"), aankomstdag);
    }
    if (tijd) {
        const bool geenTijd = *tijd == QLatin1String("000000") && aankomstdag.isEmpty();
        t.setValue(QStringLiteral("Aankomsttijd"), geenTijd ? QString() : *tijd);
    }
}

} // namespace

void TUdp::DuifToevoegen(const QString &regel, int n)
{
    const Record &formaat = formaatLayout(QLatin1Char('4'));
    const QString lidnummer = lees(formaat, u"Lidnummer", regel);
    const int getekende = alsGetal(lees(formaat, u"Getekende", regel));
    m_versie4 = versieVan(regel);
    const Record *layout = leesLayout(QLatin1Char('4'), m_versie4, n);
    if (!layout)
        return;
    // Without the check field a field that reaches past the data reads short
    // instead of taking check characters.
    const QString data = m_versie4 >= QLatin1String("02") ? zonderControleveld(regel) : regel;

    Table &t = m_dm.tbUDP4;
    if (t.findKey({lidnummer, getekende}))
        t.del();
    t.insert();
    t.setValue(QStringLiteral("Getekende"), getekende);
    for (const char *naam : {"Inkorfcentrum", "Lidnummer", "Geslacht", "Landcode", "RingJaar", "RingVoorloop",
                             "RingNummer", "Vleugelmerk", "Controletijd", "Controleklok", "Chipring", "InkorfDag",
                             "InkorfTijd", "KlokControle", "GewijzigdSindsLezenEC", "ControlegetalEC", "WCS_Code",
                             "SerienrInkorfantenne", "MerkspecifiekeGegevens", "SerienrDatalogger",
                             "SerienrAankomstantenne", "EntingsDatum"}) {
        if (const std::optional<QString> w = neem(*layout, QString::fromLatin1(naam), data))
            t.setValue(QString::fromLatin1(naam), *w);
    }
    for (const char *naam : {"Gummi1", "Gummi2"}) {
        if (const std::optional<QString> w = neem(*layout, QString::fromLatin1(naam), data))
            t.setValue(QString::fromLatin1(naam), *w == QLatin1String("000000") ? QString() : *w);
    }
    zetAankomst(t, *layout, data);
    if (const std::optional<QString> duivin = neem(*layout, u"GetekendeDuivin", data))
        t.setValue(QStringLiteral("GetekendeDuivin"), TekstNaarGetal(duivin->trimmed()));
    if (const std::optional<QString> hand = neem(*layout, u"KlokHandmatig", data)) {
        if (hand->toUpper() == QLatin1String("KRH"))
            t.setValue(QStringLiteral("KlokHandmatig"), QStringLiteral("KRH"));
    }
    t.post(); // the data module drops a Getekende below 1
}

void TUdp::DuifBijwerken(const QString &regel, int n)
{
    const QString data = zonderControleveld(regel);
    const Record &formaat = formaatLayout(QLatin1Char('4'));
    const QString lidnummer = lees(formaat, u"Lidnummer", data);
    const QString getekendeTekst = lees(formaat, u"Getekende", data);
    m_versie4 = versieVan(data);

    Table &t = m_dm.tbUDP4;
    if (!t.findKey({lidnummer, alsGetal(getekendeTekst)})) {
        m_foutLijst.append(lidnummer + QLatin1Char(' ') + VoorloopnullenWeg(getekendeTekst) +
                           QStringLiteral("e get. niet gevonden in bestaande bestand, ringnummer en tijd niet "
                                          "toegevoegd "));
        return;
    }
    if (m_versie4 < QLatin1String("04")) {
        m_msg.showMessage(QStringLiteral("Onbekend of verouderd versienummer voor UDP recordsoort 4\n\nin regel %1").arg(n));
        return;
    }
    // The merge takes the fields at the places of the newest version; a
    // version above it is read as the newest.
    const Record &layout = UdpLayout::Record4();
    t.edit();
    zetAankomst(t, layout, data);
    t.setValue(QStringLiteral("Vleugelmerk"), lees(layout, u"Vleugelmerk", data));
    t.setValue(QStringLiteral("ControlegetalEC"), lees(layout, u"ControlegetalEC", data));
    if (m_versie4 >= QLatin1String("07")) {
        for (const char *naam : {"WCS_Code", "MerkspecifiekeGegevens", "SerienrDatalogger", "SerienrAankomstantenne"})
            t.setValue(QString::fromLatin1(naam), lees(layout, QString::fromLatin1(naam), data));
    }
    t.post();

    // The ring fixed at basketing stays; a different one is reported.
    const QString wJaar = lees(layout, u"RingJaar", data);
    const QString wNummer = lees(layout, u"RingNummer", data);
    const QString ringJaar = t.str(QStringLiteral("RingJaar"));
    const QString ringNummer = t.str(QStringLiteral("RingNummer"));
    if (ringJaar != wJaar || ringNummer != wNummer) {
        m_foutLijst.append(t.str(QStringLiteral("Lidnummer")) + QLatin1Char(' ') +
                           QString::number(t.integer(QStringLiteral("Getekende"))) +
                           QStringLiteral("e get. ringnummer in W-bestand wijkt af,  D-bestand:") + ringJaar +
                           QLatin1Char('-') + ringNummer + QStringLiteral(" <==> W-bestand:") + wJaar +
                           QLatin1Char('-') + wNummer + QStringLiteral(", ringnummer uit D-bestand blijft ongewijzigd"));
    }
}

// ---- Closing record --------------------------------------------------------------

void TUdp::LeesSluitrecord(const QString &regel, int n)
{
    Q_UNUSED(n);
    const bool oud = isOudFormaat();
    m_versie9 = versieVan(regel);
    const Record &layout = oud ? UdpLayout::OudRecord9() : UdpLayout::Record9();
    qint64 totaal[5];
    for (int i = 0; i < 5; ++i) {
        const QString naam = QStringLiteral("Controle%1").arg(i);
        totaal[i] = striktGetal64(lees(layout, naam, regel), naam);
    }
    qint64 inkorf = 0;
    if (!oud) {
        inkorf = striktGetal64(lees(layout, u"Inkorfcontrole", regel), QStringLiteral("Inkorfcontrole"));
        m_sluitInkorfcontrole = double(inkorf);
    }
    const bool bekend = m_versie9.size() == 2 && m_versie9 >= QLatin1String("00") && m_versie9 <= QLatin1String("04");
    if (!bekend)
        m_msg.showMessage(QStringLiteral("Onbekend versienummer voor UDP recordsoort 9"));

    // The total of record 0 is read but not compared.
    QString fouten;
    for (int i = 1; i <= 4; ++i) {
        if (double(totaal[i]) != m_controle[i])
            fouten += QStringLiteral("\nControle UDP%1 niet correct!").arg(i);
    }
    if (double(inkorf) != (oud ? 0.0 : m_inkorfcontrole))
        fouten += QStringLiteral("\nControlegetal inkorving niet correct!");
    m_status = fouten.isEmpty() ? QStringLiteral("Bestand is correct") : fouten;
}
