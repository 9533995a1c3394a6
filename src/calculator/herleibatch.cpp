#include "calculator/herleibatch.h"

#include "base/errors.h"
#include "base/filenames.h"
#include "base/messages.h"
#include "base/textfile.h"
#include "calculator/afstand.h"
#include "calculator/getallen.h"
#include "calculator/snelheid.h"
#include "calculator/zontijden.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// A request file shorter than this holds not even an incomplete record.
constexpr qint64 kMinimumInvoer = 114;

const QString kOnverwacht = QStringLiteral("Onverwachte fout in rekenprocedure.");
const QString kFouteInvoer = QStringLiteral("FOUTE INVOER");

// The shortest distances (km) of the ZLU races that the prompt accepts.
constexpr int kZluAfstanden[] = {910, 795, 1065, 905, 860, 920};

void maakAlsNietBestaat(const QString &naam)
{
    if (!QFileInfo::exists(naam)) {
        QFile f(naam);
        f.open(QIODevice::WriteOnly | QIODevice::Append);
    }
}

// The first line of a file that is created empty when it is missing.
std::optional<QString> eersteRegel(const QString &naam)
{
    maakAlsNietBestaat(naam);
    try {
        const QStringList regels = readLines(naam);
        if (!regels.isEmpty())
            return regels.first();
    } catch (const FileError &) {
    }
    return std::nullopt;
}

// A moment of a request: DDMMHHMMSS and the four digits of the year, every
// character a digit and every part in range.
std::optional<Moment> verzoekMoment(const QString &tekst, const QString &jaar, bool alleenDatum)
{
    const auto cijfers = [](const QString &t, int vanaf, int lengte) -> std::optional<int> {
        if (t.size() < vanaf + lengte)
            return std::nullopt;
        int waarde = 0;
        for (int i = vanaf; i < vanaf + lengte; ++i) {
            const QChar c = t[i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            waarde = waarde * 10 + (c.unicode() - '0');
        }
        return waarde;
    };
    const auto d = cijfers(tekst, 0, 2), m = cijfers(tekst, 2, 2), j = cijfers(jaar, 0, 4);
    if (!d || !m || !j)
        return std::nullopt;
    const auto dag = dagnummer(*d, *m, *j);
    if (!dag)
        return std::nullopt;
    if (alleenDatum)
        return *dag * kSecPerDag;
    const auto u = cijfers(tekst, 4, 2), mi = cijfers(tekst, 6, 2), s = cijfers(tekst, 8, 2);
    if (!u || !mi || !s || *u > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    return *dag * kSecPerDag + *u * 3600 + *mi * 60 + *s;
}

// A distance or speed text as an answer field: empty is 0, above 9999 is
// 9999, four integer digits and six decimals (a minus sign makes it longer;
// the field cuts it).
QString antwoordGetal(const QString &tekst)
{
    double waarde = getalOf0(tekst);
    if (waarde > 9999)
        waarde = 9999;
    return vastFormaat(waarde, 4, 6);
}

} // namespace

// ---------------------------------------------------------------------------

void HerleiVenster::toon(bool) {}

void HerleiVenster::verwerkGebeurtenissen() {}

void HerleiVenster::wachtOpGebruiker(HerleiBatch &batch)
{
    batch.Command5_Click();
}

HerleiBatch::HerleiBatch(MessageService &messages, HerleiVenster *venster)
    : m_messages(messages), m_venster(venster ? venster : &m_zonderVenster)
{
}

HerleiBatch::~HerleiBatch() = default;

void HerleiBatch::Form_Load()
{
    try {
        FrmHerlei_Load();
    } catch (const HerleiEinde &) {
        // Ends at once: the answers written so far stay.
    }
    m_uitvoer.reset();
    m_beeindigd = true;
}

void HerleiBatch::FrmHerlei_Load()
{
    if (const auto regel = eersteRegel(FileNames::HerleiCfg))
        m_isRekenafdeling = *regel == QLatin1String("ORGANISATIE=REKENAFDELING");

    HerleiState &s = m_state;
    s.OptMethode = Methode::ImssNf14;
    s.TxtEin[3] = QStringLiteral("30");
    s.TxtEin[4] = QStringLiteral("30");
    s.SnelhInNeut = 0;
    s.SnelhVoorNeut = 0;

    if (const auto gelezen = eersteRegel(FileNames::RekInCfg)) {
        const QString regel = gelezen->toUpper();
        s.ChkMiddagLossing = regel.startsWith(QLatin1String("ML"));
        if (regel.startsWith(QLatin1String("NVT"))) {
            s.ChkMiddagLossing = false;
            s.OptMethode = Methode::NvtTm2017;
        }
        if (regel.startsWith(QLatin1String("OL"))) {
            s.ChkMiddagLossing = false;
            s.OptMethode = Methode::ImssNf14;
        }
        if (regel.startsWith(QLatin1String("NFO18"))) {
            s.ChkMiddagLossing = false;
            s.OptMethode = Methode::Nfo18;
        }
        if (regel.startsWith(QLatin1String("INT"))) {
            s.ChkMiddagLossing = false;
            s.OptMethode = Methode::IntZlu2017;
            s.TxtEin[3] = QStringLiteral("00");
            s.TxtEin[4] = QStringLiteral("00");
        }
        if (regel.startsWith(QLatin1String("ZLU"))) {
            s.ChkMiddagLossing = false;
            s.ChkZLUvlucht = true;
            s.OptMethode = Methode::Zlu;
            s.TxtEin[3] = QStringLiteral("60");
            s.TxtEin[4] = QStringLiteral("30");
        }
        if (regel.startsWith(QLatin1String("NAT")))
            s.ChkMiddagLossing = true;
    }

    m_startVlag = true;
    Command6_GotFocus();
}

void HerleiBatch::Command6_GotFocus()
{
    if (!m_startVlag)
        return;
    m_startVlag = false;
    maakAlsNietBestaat(FileNames::RekIn);
    if (QFileInfo(FileNames::RekIn).size() >= kMinimumInvoer) {
        bereken();
    } else {
        m_messages.inform(QStringLiteral("Invoerbestand is onvolledig of niet gevonden."),
                          QStringLiteral("Fout met laden bestand."), MessageService::Kind::Error);
        maakAlsNietBestaat(FileNames::RekUit);
    }
    m_beeindigd = true;
}

void HerleiBatch::kanNietSchrijven(const QString &naam, const QString &reden)
{
    m_messages.inform(QStringLiteral("Kan bestand \"%1\" niet schrijven: %2").arg(naam, reden),
                      QStringLiteral("Fout met schrijven bestand."), MessageService::Kind::Error);
}

void HerleiBatch::bereken()
{
    HerleiState &s = m_state;
    m_zonTijdenBerekend = false;

    try {
        if (s.OptMethode == Methode::IntZlu2017)
            kortsteAfstandUitMethode();
        if (s.ChkZLUvlucht) {
            const double kortste = voorloopGetal(s.TxtKorsteAfstand);
            if (kortste == 0 || kortste >= 9999)
                kortsteAfstandUitMethode();
        }
    } catch (const AbortError &) {
        // Nobody can answer the prompt (no display): no answers, and no
        // answers of an earlier call either.
        QFile::remove(FileNames::RekUit);
        maakAlsNietBestaat(FileNames::RekUit);
        throw HerleiEinde();
    }

    // Nobody reads this file; a folder where it cannot be written fails
    // below on the answer file, with a message.
    try {
        writeLines(FileNames::KortsteAfst, {s.TxtKorsteAfstand});
    } catch (const FileError &) {
    }

    s.Command6Enabled = true;
    s.Command5Enabled = false;

    QByteArray invoer;
    try {
        invoer = readBytes(FileNames::RekIn);
    } catch (const FileError &e) {
        m_messages.inform(e.message(), QStringLiteral("Fout met laden bestand."), MessageService::Kind::Error);
        throw HerleiEinde();
    }
    QFile::remove(FileNames::RekUit);
    m_uitvoer = std::make_unique<QFile>(FileNames::RekUit);
    if (!m_uitvoer->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        kanNietSchrijven(FileNames::RekUit, m_uitvoer->errorString());
        throw HerleiEinde();
    }

    const qsizetype aantal = invoer.size() / RekInRecord::kRecordBytes;
    s.Command6Enabled = false;
    for (qsizetype n = 0; n < aantal; ++n)
        verwerkVerzoek(invoer, n);

    s.Command6Enabled = true;
    s.Command5Enabled = false;
    if (!m_uitvoer->flush()) {
        const QString reden = m_uitvoer->errorString();
        m_uitvoer.reset();
        QFile::remove(FileNames::RekUit);
        kanNietSchrijven(FileNames::RekUit, reden);
        throw HerleiEinde();
    }
    m_uitvoer.reset();

    // A bird inside the neutralisation faster than every bird before it:
    // the whole batch once more under "NFO18", which keeps no highest
    // speeds and so never asks for a third pass.
    if (!s.ChkMiddagLossing && s.SnelhInNeut > s.SnelhVoorNeut && !m_tweedeRunGedaan) {
        m_tweedeRunGedaan = true;
        try {
            writeLines(FileNames::RekInCfg, {QStringLiteral("NFO18")});
        } catch (const FileError &e) {
            // Without the method line the start-up would pick the first
            // rule set again: the first pass's answers stand.
            m_messages.inform(e.message(), QStringLiteral("Fout met schrijven bestand."),
                              MessageService::Kind::Error);
            return;
        }
        s.SnelhInNeut = 0;
        s.SnelhVoorNeut = 0;
        FrmHerlei_Load();
        return;
    }

    if (m_isRekenafdeling)
        m_messages.inform(QStringLiteral("Klaar met rekenen!!"), QStringLiteral("Klaar"),
                          MessageService::Kind::Information);
}

void HerleiBatch::kortsteAfstandUitMethode()
{
    const QString regel = eersteRegel(FileNames::RekInCfg).value_or(QString());
    // Characters 4 to 7 are the whole kilometres. A distance of 0 km would
    // reduce every slow bird to nothing: it is asked for like a missing one.
    if (regel.size() > 6 && voorloopGetal(QStringView(regel).mid(3, 4)) > 0)
        m_state.TxtKorsteAfstand = regel.mid(3, 4) + QStringLiteral(",000000");
    else
        vraagKortsteAfstand();
}

void HerleiBatch::vraagKortsteAfstand()
{
    const QString titel = QStringLiteral("Kortste Afstand ZLU invoeren!");
    const QString tekst = QStringLiteral(
        "VUL HIER DE KORSTE AFSTAND IN VOOR DEZE ZLU VLUCHT IN KM.\n"
        "\n"
        "PAU         910  KM\n"
        "BARCELONA   1065 KM\n"
        "ST. VINCENT 905  KM\n"
        "MARSEILLE   860  KM\n"
        "NARBONNE    860  KM\n"
        "PERPIGNAN   920  KM");
    for (;;) {
        QString antwoord;
        if (!m_messages.input(titel, tekst, antwoord))
            antwoord.clear();
        if (antwoord.isEmpty()) {
            m_messages.inform(QStringLiteral("FOUTIEVE INVOER OF GEEN INVOER (MAX 4 POS. EN MIN 3 POS!!) . PROBEER OPNIEUW"),
                              kFouteInvoer, MessageService::Kind::Error);
            continue;
        }
        if (antwoord.size() < 3 || antwoord.size() > 4) {
            m_messages.inform(QStringLiteral("FOUTIEVE INVOER (MAX 4 POS. EN MIN 3 POS!!) . PROBEER OPNIEUW"),
                              kFouteInvoer, MessageService::Kind::Error);
            continue;
        }
        const double km = voorloopGetal(antwoord);
        if (std::find(std::begin(kZluAfstanden), std::end(kZluAfstanden), km) == std::end(kZluAfstanden)) {
            m_messages.inform(QStringLiteral("ONGELDIGE AFSTAND VOOR ZLU (910, 795, 1065, 905, 860, EN 920 ZIJN GELDIG). "
                                             "PROBEER OPNIEUW"),
                              QStringLiteral("FOUTE AFSTAND."), MessageService::Kind::Error);
            continue;
        }
        m_state.TxtKorsteAfstand = antwoord + QStringLiteral(",000000");
        return;
    }
}

void HerleiBatch::verwerkVerzoek(const QByteArray &invoer, qsizetype n)
{
    m_state.Foutcode = 0;
    m_state.Verzoek = RekInRecord::uitBytes(invoer, n * RekInRecord::kRecordBytes);
    Afloop afloop;
    try {
        afloop = verzoekStappen();
    } catch (const RekenFout &) {
        afloop = Afloop::Gestopt;
    } catch (const HerleiEinde &) {
        throw;
    } catch (const std::exception &) {
        afloop = Afloop::Gestopt;
    }
    if (afloop == Afloop::Gestopt)
        meldingsregel();
    schrijfAntwoord();
}

void HerleiBatch::toon(bool zichtbaar)
{
    m_state.Zichtbaar = zichtbaar;
    m_venster->toon(zichtbaar);
}

void HerleiBatch::verwerkGebeurtenissen()
{
    m_venster->verwerkGebeurtenissen();
    if (m_gesloten)
        throw HerleiEinde();
}

void HerleiBatch::Form_Unload()
{
    m_gesloten = true;
    m_uitvoer.reset();
}

HerleiBatch::Afloop HerleiBatch::verzoekStappen()
{
    HerleiState &s = m_state;
    const auto soort = [&s] { return s.Verzoek.veld(RekIn::Soort); };

    s.TxtSnelheid.clear();
    s.TxtZuivTijd.clear();
    s.TxtSnelheid2.clear();
    s.TxtZuivTijd2.clear();
    s.TxtZuivereTijd.clear();
    s.ChkNF = false;

    // A distance request, or another member than the request before: the
    // coordinates are checked and the distance computed anew; otherwise the
    // member's distance stays in TxtAfstand.
    const bool nieuweAfstand = voorloopGetal(soort()) > 1 || !s.HeeftAntwoord
        || s.Verzoek.veld(RekIn::Lidnummer) != s.Antwoord.lidnummer();
    if (nieuweAfstand)
        s.TxtAfstand.clear();

    if (soort() == QLatin1String("0") || soort() == QLatin1String("2")) {
        toon(false);
        s.Command5Enabled = false;
    } else if (soort() == QLatin1String("1") || soort() == QLatin1String("3")) {
        s.Command5Enabled = true;
        toon(true);
    } else {
        s.Command5Enabled = true;
    }

    s.TxtEin[0] = s.Verzoek.veld(RekIn::LatLiefhebber);
    s.TxtEin[1] = s.Verzoek.veld(RekIn::LonLiefhebber);
    s.TxtEin[6] = s.Verzoek.veld(RekIn::LatLosplaats);
    s.TxtEin[7] = s.Verzoek.veld(RekIn::LonLosplaats);

    if (soort() != QLatin1String("2") && soort() != QLatin1String("3")) {
        if (!zetMomenten())
            return Afloop::Gestopt;
        if (soort() == QLatin1String("0") && !m_zonTijdenBerekend) {
            RekenZonTijden(s, m_messages);
            m_zonTijdenBerekend = true;
            if (s.Foutcode != 0)
                return Afloop::Gestopt;
        }
    }

    bool naarWachten = false;
    if (nieuweAfstand) {
        static constexpr struct { RekIn::Veld veld; int index; } kControles[] = {
            {RekIn::LatLosplaats, 2}, {RekIn::LonLosplaats, 3}, {RekIn::LatLiefhebber, 0}, {RekIn::LonLiefhebber, 1}};
        for (const auto &c : kControles) {
            CheckGPS(s, s.Verzoek.veld(c.veld), c.index);
            if (s.Foutcode != 0)
                return Afloop::Klaar;   // no message in any kind
        }
        BerekenAfstand(s);
        if (s.Foutcode != 0)
            return Afloop::Gestopt;
        verwerkGebeurtenissen();
        if (soort() == QLatin1String("2"))
            return Afloop::Klaar;
        if (soort() == QLatin1String("3")) {
            naarWachten = true;
        } else if (voorloopGetal(s.Antwoord.lidnummer()) == 0) {
            // The first request of the run (the window's rule set "06/07",
            // which would skip this, can never be selected).
            RekenZonTijden(s, m_messages);
            m_zonTijdenBerekend = true;
            if (s.Foutcode != 0)
                return Afloop::Gestopt;
        }
    }

    if (!naarWachten) {
        RekenSnelheid(s);
        if (s.Foutcode != 0)
            return Afloop::Gestopt;
        verwerkGebeurtenissen();
    }

    while (soort() == QLatin1String("1") || soort() == QLatin1String("3")) {
        m_venster->wachtOpGebruiker(*this);
        if (m_gesloten)
            throw HerleiEinde();
    }
    return Afloop::Klaar;
}

// Fills the moment fields from the request; false with the code of the
// first moment that is no valid date and time.
bool HerleiBatch::zetMomenten()
{
    HerleiState &s = m_state;
    const QString jaar = s.Verzoek.veld(RekIn::Jaar);
    const QString lossing = s.Verzoek.veld(RekIn::Lossing);

    s.Foutcode = 19;
    const auto losdatum = verzoekMoment(lossing, jaar, true);
    if (!losdatum)
        return false;
    s.TxtEin[2] = datumTekst(dagVan(*losdatum));

    static constexpr struct { int code; int veld; RekIn::Veld bron; } kMomenten[] = {
        {20, 5, RekIn::Lossing}, {6, 8, RekIn::MKAanslag}, {7, 9, RekIn::MKAfslag},
        {21, 10, RekIn::LKAfslag}, {5, 11, RekIn::Aankomst}};
    for (const auto &m : kMomenten) {
        s.Foutcode = m.code;
        const auto moment = verzoekMoment(s.Verzoek.veld(m.bron), jaar, false);
        if (!moment)
            return false;
        s.TxtEin[m.veld] = momentTekst(*moment);
    }

    const QString klok = s.Verzoek.veld(RekIn::Kloktype);
    s.OptKlok = klok == QLatin1String("1") ? Kloktype::Computer
        : klok == QLatin1String("2")       ? Kloktype::Elektronisch
                                           : Kloktype::Mechanisch;
    return true;
}

void HerleiBatch::meldingsregel()
{
    if (m_state.Verzoek.veld(RekIn::Soort) != QLatin1String("1"))
        return;
    const QString tekst = HerleiFoutTekst(m_state.Foutcode);
    if (!tekst.isEmpty())
        m_messages.showMessage(tekst);
}

void HerleiBatch::Command5_Click()
{
    const QString soort = m_state.Verzoek.veld(RekIn::Soort);
    m_state.Verzoek.zetVeld(RekIn::Soort, soort == QLatin1String("3") ? QStringLiteral("2") : QStringLiteral("0"));
}

void HerleiBatch::VulUitvoerRecord()
{
    const HerleiState &s = m_state;
    RekUitRecord a;
    a.zetVeld(RekUit::Verzoek, s.Verzoek.tekst());
    a.zetVeld(RekUit::Afstand, antwoordGetal(s.TxtAfstand));
    a.zetVeld(RekUit::Snelheid1, antwoordGetal(s.TxtSnelheid));

    const QString &zuiver = s.TxtZuivTijd;       // DD-MM-YYYY HH:MM:SS
    const QString &netto = s.TxtZuivereTijd;     // DDMMYYYYHHMMSS.ffffff
    if (!zuiver.trimmed().isEmpty() && !netto.trimmed().isEmpty()) {
        const QString tien = zuiver.mid(0, 2) + zuiver.mid(3, 2) + zuiver.mid(11, 2) + zuiver.mid(14, 2)
            + zuiver.mid(17, 2);
        if (voorloopGetal(a.veld(RekUit::Snelheid1)) >= 0) {
            a.zetVeld(RekUit::ZuivereTijd1, tien + netto.right(7));
        } else {
            const int fractie = netto.right(6).toInt();
            a.zetVeld(RekUit::ZuivereTijd1,
                      tien + QLatin1Char('.') + QStringLiteral("%1").arg(999999 - fractie, 6, 10, QLatin1Char('0')));
        }
    }
    a.zetVeld(RekUit::Foutcode, QStringLiteral("%1").arg(s.Foutcode, 3, 10, QLatin1Char('0')));
    a.zetVeld(RekUit::Snelheid2, antwoordGetal(s.TxtSnelheid2));
    if (!netto.trimmed().isEmpty())
        a.zetVeld(RekUit::ZuivereTijd2, netto.left(4) + netto.right(13));
    a.zetVeld(RekUit::NFVlag, s.ChkNF ? QStringLiteral("N") : QString());

    m_state.Antwoord = a;
    m_state.HeeftAntwoord = true;
}

void HerleiBatch::schrijfAntwoord()
{
    if (!m_uitvoer)
        throw HerleiEinde();
    VulUitvoerRecord();
    const QByteArray regel = m_state.Antwoord.regel();
    if (m_uitvoer->write(regel) != regel.size()) {
        // A half-written answer file would pass for a whole one.
        const QString reden = m_uitvoer->errorString();
        m_uitvoer.reset();
        QFile::remove(FileNames::RekUit);
        kanNietSchrijven(FileNames::RekUit, reden);
        throw HerleiEinde();
    }
}

QString HerleiFoutTekst(int code)
{
    struct Tekst
    {
        int code;
        const char *tekst;
        int breedte;   // filled with blanks to this width
    };
    static constexpr Tekst kTeksten[] = {
        {5, "Ongeldige kloktijd", 47},
        {6, "ongeldige aanslagtijd moederklok", 47},
        {7, "ongeldige afslagtijdtijd moederklok", 47},
        {10, "afslagtijd valt voor aanslagtijd", 46},
        {11, "afslagtijd valt voor lossingstijd", 46},
        {12, "constateringstijd valt voor aanslagtijd", 46},
        {13, "constateringstijd valt na afslagtijd", 46},
        {14, "constateringstijd valt voor lossingstijd", 46},
        {15, "snelheid groter dan 2500 meter/min", 46},
        {16, "extreem verloop   > 3600 sec", 46},
        {17, "er zijn meer dan 7 dagen tussen lossingsdag en constateringsdag ", 0},
        {19, "Ongeldige losdatum", 46},
        {20, "Ongeldige lostijd", 46},
        {21, "Ongeldige afslagtijd liefhebber", 46},
        {22, "Ongeldige Latitude liefhebber", 46},
        {23, "Ongeldige Longitude liefhebber", 46},
        {24, "Ongeldige Latitude losplaats", 46},
        {25, "Ongeldige Longitude losplaats", 46},
        {26, "fout in berekenen zon op/onder", 46},
        {27, "fout in berekenen afstand", 46},
        {28, "fout in berekenen snelheid", 46},
        {29, "ongeldig teken in Liefhebber Latitude", 46},
        {30, "ongeldig teken in Liefhebber Longitude", 46},
        {31, "ongeldig teken in Losplaats Latitude", 46},
        {32, "ongeldig teken in Losplaats Longitude", 46},
        {33, "ongeldige afstand", 46},
        {34, "minuten of seconde groter dan 59 in veld LH Latitude ", 0},
        {35, "minuten of seconde groter dan 59 in veld LH Longitude", 0},
        {36, "minuten of seconde groter dan 59 in veld LP Latitude ", 0},
        {37, "minuten of seconde groter dan 59 in veld LP Longitude", 0},
    };
    if (code == 0 || code > 37)
        return kOnverwacht.leftJustified(45);
    for (const Tekst &t : kTeksten)
        if (t.code == code)
            return QString::fromLatin1(t.tekst).leftJustified(t.breedte);
    return {};
}
